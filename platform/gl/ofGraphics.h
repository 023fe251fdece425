#pragma once

// Immediate drawing in window pixels: origin at the top left, y growing downwards.
// Every call here needs the window's GL context (ofSetupOpenGL makes it current).
// Code that calls GL directly (glColor4fv, glScissor, glPushMatrix ...) mixes freely
// with these calls; a colour set with glColor is not part of the saved style.

#include <GL/gl.h>

#include <string>

#include "ofRectangle.h"
#include "ofStyle.h"
#include "ofVec3f.h"

// The 2-D projection for the window's current size. The loop sets it before each frame.
void ofSetupScreen();

// The colour the loop clears the window to before each frame; also clears at once
// when a window exists. Components 0 to 255.
void ofBackground(int r, int g, int b, int a = 255);
void ofBackground(int grey);
// The background colour as four floats 0 to 1 (red, green, blue, alpha).
float* ofBgColorPtr();

// Colours 0 to 255; the grey and three-component forms are opaque.
void ofSetColor(int r, int g, int b);
void ofSetColor(int r, int g, int b, int a);
void ofSetColor(int grey);

void ofFill();
void ofNoFill();
bool ofGetFill();
void ofSetLineWidth(float width);
void ofSetRectMode(ofRectMode mode);
ofRectMode ofGetRectMode();
// Points around each circle and ellipse (at least 3; 20 at start).
void ofSetCircleResolution(int resolution);
int ofGetCircleResolution();
void ofEnableAlphaBlending();
void ofDisableAlphaBlending();

// The style stack: colour, fill, blending, line width and rect mode.
void ofPushStyle();
void ofPopStyle();
ofStyle ofGetStyle();
// Makes the style current, GL state included.
void ofSetStyle(const ofStyle& style);

void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0);
void ofTranslate(const ofPoint& p);
void ofScale(float x, float y, float z = 1);

// x, y is the corner or the centre, as ofSetRectMode says.
void ofRect(float x, float y, float w, float h);
void ofRect(const ofRectangle& r);
void ofRect(const ofPoint& p, float w, float h);
// x, y is always the centre.
void ofEllipse(float x, float y, float w, float h);
void ofEllipse(const ofPoint& p, float w, float h);
void ofCircle(float x, float y, float radius);
void ofCircle(const ofPoint& p, float radius);
void ofLine(float x1, float y1, float x2, float y2);
void ofLine(const ofPoint& a, const ofPoint& b);
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
void ofTriangle(const ofPoint& a, const ofPoint& b, const ofPoint& c);

// A shape of any number of vertices: filled (concave shapes included) or, with fill
// off, a line through the vertices, back to the first when close is true.
void ofBeginShape();
void ofVertex(float x, float y);
void ofVertex(const ofPoint& p);
void ofEndShape(bool close = false);

// GLUT's 8 by 13 bitmap font in the current colour, unscaled. (x, y) is the first line's
// baseline, moved by the current transformation; each "\n" starts a line 13 pixels lower.
void ofDrawBitmapString(const std::string& text, float x, float y);
void ofDrawBitmapString(const std::string& text, const ofPoint& p);
