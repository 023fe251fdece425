/*
 * Keeps a quadrilateral's corners as fractions of a display rectangle, lets the mouse pick and
 * drag one corner, draws the outline with coloured handles, and stores the corners in an XML
 * document. selectPoint must succeed before updatePoint moves anything, because it sets
 * selectedCorner. getScaledQuadPoints and draw both refill scaledCorners, which callers read back
 * as pixel positions.
 */
#include "guiQuad.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "ofGraphics.h"
#include "ofLog.h"
#include "ofUtils.h"

// A selectedCorner of -1 means no corner is held, so updatePoint refuses to move anything until
// selectPoint picks one.
guiQuad::guiQuad() : keyPrefix("QUAD_"), selectedCorner(-1) {}

bool guiQuad::selectPoint(float mx, float my, float x, float y, float w, float h, float hitDistance) {
    selectedCorner = -1;
    // A zero-sized rectangle would divide by zero in the fractions below.
    if (w == 0 || h == 0) return false;
    if (mx < x || mx > x + w || my < y || my > y + h) return false;

    const float nx = (mx - x) / w;
    const float ny = (my - y) / h;
    // Normalised by the width alone, so a corner is picked from farther away
    // horizontally than vertically when the rectangle is wider than high.
    const float hitNormalised = hitDistance / w;

    // With hitDistance 20 and w 320 the threshold is 0.0625, that is 20 px across but 15 px down
    // in a 240-high rectangle; among corners inside it the strictly nearest wins, so a tie keeps
    // the lower index.
    float best = 9999999.0f;
    for (int i = 0; i < 4; i++) {
        const float dist = std::hypot(nx - corners[i].x, ny - corners[i].y);
        if (dist <= hitNormalised && dist < best) {
            best = dist;
            selectedCorner = i;
        }
    }
    if (selectedCorner == -1) return false;
    // The picked corner jumps onto the pointer at once, so a click alone already moves it.
    corners[selectedCorner].x = nx;
    corners[selectedCorner].y = ny;
    return true;
}

bool guiQuad::updatePoint(float mx, float my, float x, float y, float w, float h) {
    if (selectedCorner == -1 || w == 0 || h == 0) return false;
    // Clamping keeps the fractions within 0 to 1: a pointer 10 px left of x gives 0.
    const float px = std::min(x + w, std::max(x, mx));
    const float py = std::min(y + h, std::max(y, my));
    corners[selectedCorner].x = (px - x) / w;
    corners[selectedCorner].y = (py - y) / h;
    return true;
}

ofPoint* guiQuad::getScaledQuadPoints(float w, float h) {
    // A corner at (0.5, 0.25) in a 320 by 240 area becomes (160, 60).
    for (int i = 0; i < 4; i++) scaledCorners[i].set(corners[i].x * w, corners[i].y * h, 0);
    return scaledCorners;
}

void guiQuad::draw(float x, float y, float w, float h, int red, int green, int blue, int thickness) {
    ofPushStyle();
    // Points are relative to the area, so the translation below places them at x, y.
    getScaledQuadPoints(w, h);
    glPushMatrix();
    glTranslatef(x, y, 0);

    ofNoFill();
    ofSetColor(red, green, blue);
    glLineWidth(float(thickness));
    glBegin(GL_LINE_LOOP);
    for (const ofPoint& p : scaledCorners) glVertex2f(p.x, p.y);
    glEnd();
    glLineWidth(1);

    // Centre mode puts each 8 px handle centred on its corner; corner mode is restored afterwards
    // for later drawing.
    ofSetRectMode(OF_RECTMODE_CENTER);
    const int handleColours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}};
    for (int i = 0; i < 4; i++) {
        ofSetColor(handleColours[i][0], handleColours[i][1], handleColours[i][2]);
        ofRect(scaledCorners[i].x, scaledCorners[i].y, 8, 8);
    }

    ofSetRectMode(OF_RECTMODE_CORNER);
    ofFill();
    glPopMatrix();
    ofPopStyle();
}

void guiQuad::loadSettings() {
    for (int i = 0; i < 4; i++) {
        const std::string name = keyPrefix + ofToString(i);
        corners[i].x = float(cornerXml.getValue(name + "_X", double(corners[i].x), 0));
        corners[i].y = float(cornerXml.getValue(name + "_Y", double(corners[i].y), 0));
        if (corners[i].x > 1) corners[i].x = 1;
        if (corners[i].y > 1) corners[i].y = 1;
    }
}

bool guiQuad::saveToFile(std::string file, std::string prefix) {
    for (int i = 0; i < 4; i++) {
        const std::string name = prefix + ofToString(i);
        cornerXml.setValue(name + "_X", double(corners[i].x), 0);
        cornerXml.setValue(name + "_Y", double(corners[i].y), 0);
    }
    // The values stay in cornerXml even when the write fails.
    return cornerXml.saveFile(file);
}

void guiQuad::saveToFile(std::string file) {
    if (saveToFile(file, keyPrefix)) {
        std::cout << "guiQuad - saving xml for quad" << std::endl;
    } else {
        ofLog(OF_LOG_ERROR, "guiQuad - could not save xml for quad to %s", ofToDataPath(file).c_str());
    }
}
