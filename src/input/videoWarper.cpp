/*
 * Warps a grey frame by the guiQuad corners: the quad, scaled to the warp size (320 by 240 by
 * default), is the source area mapped onto dstQuad into warpedGray. Mouse handling uses the
 * rectangle recorded by the last draw, so draw must run before clicks land in the right place;
 * dragging a corner warps again at once. Settings go to settingsFile and, with a prefix and
 * directory set, also to a dated copy.
 */
#include "videoWarper.h"

#include <iostream>

#include "ofGraphics.h"
#include "ofUtils.h"

namespace {
// Pixels on screen, measured against the drawn width on both axes.
const float pickDistance = 20;
}

videoWarper::videoWarper() : bColorMode(false), warpWidth(320), warpHeight(240), cornerPicked(0) {}

videoWarper::~videoWarper() = default;

void videoWarper::copySourceQuad() {
    // Corner fractions become warp pixels: corner (1, 1) gives (320, 240).
    const ofPoint* scaled = getScaledQuadPoints(warpWidth, warpHeight);
    for (int i = 0; i < 4; i++) srcQuad[i] = scaled[i];
}

void videoWarper::updatePixels(ofxCvGrayscaleImage& input) {
    // Colour mode leaves warpedGray as it was.
    if (bColorMode) return;
    inputGray = input;
    copySourceQuad();
    warpedGray.warpIntoMe(inputGray, srcQuad, dstQuad);
}

void videoWarper::draw(float x, float y, float w, float h) {
    drawRect.set(x, y, w, h);
    ofSetColor(255, 255, 255);
    ofxCvImage& shown = bColorMode ? static_cast<ofxCvImage&>(inputColor) : static_cast<ofxCvImage&>(inputGray);
    // Before the first frame there is nothing to show but the quad.
    if (shown.isAllocated()) shown.draw(x, y, w, h);
    guiQuad::draw(x, y, w, h, 255, 255, 0, 1);
}

void videoWarper::mousePressed(float x, float y) {
    std::cout << " x is y is " << x << " " << y << std::endl;
    std::cout << " drawpos is " << drawRect.x << " , " << drawRect.y << std::endl;
    // cornerPicked stays 1 once set; a later press that misses clears the guiQuad selection, so
    // dragging then moves no corner.
    if (selectPoint(x, y, drawRect.x, drawRect.y, drawRect.width, drawRect.height, pickDistance)) cornerPicked = 1;
}

void videoWarper::mouseDragged(float x, float y) {
    if (cornerPicked == 0) return;
    updatePoint(x, y, drawRect.x, drawRect.y, drawRect.width, drawRect.height);
    copySourceQuad();
    if (bColorMode) {
        warpedColor.warpIntoMe(inputColor, srcQuad, dstQuad);
    } else {
        warpedGray.warpIntoMe(inputGray, srcQuad, dstQuad);
    }
}

void videoWarper::saveSettings() {
    if (!savePrefix.empty() && !saveDirectory.empty()) {
        // Year, month, day, hours, minutes and seconds are joined by hyphens without zero padding,
        // giving one dated file per second.
        const std::string dated = saveDirectory + savePrefix + ofToString(ofGetYear()) + "-" + ofToString(ofGetMonth()) +
                                  "-" + ofToString(ofGetDay()) + "-" + ofToString(ofGetHours()) + "-" +
                                  ofToString(ofGetMinutes()) + "-" + ofToString(ofGetSeconds()) + ".xml";
        saveToFile(dated);
    }
    saveToFile(settingsFile);
}

// Reads the corners back from the in-memory cornerXml; no file is read here.
void videoWarper::reloadSettings() { guiQuad::loadSettings(); }

void videoWarper::update() {}
