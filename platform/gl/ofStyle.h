#pragma once

// How the next shapes are drawn: ofPushStyle saves it, ofPopStyle restores it.
enum ofRectMode {
    OF_RECTMODE_CORNER = 0,  // ofRect's x, y is the top-left corner
    OF_RECTMODE_CENTER = 1,  // ofRect's x, y is the centre
};

class ofStyle {
public:
    int r = 255, g = 255, b = 255, a = 255;  // colour, 0 to 255
    bool bFill = true;                       // filled shapes, else outlines
    bool bBlending = false;                  // alpha blending
    float lineWidth = 1;
    ofRectMode rectMode = OF_RECTMODE_CORNER;
};
