#pragma once

#include "ofRectangle.h"
#include "ofVec3f.h"

// Anything that can be drawn into a box: images, trackers' debug views.
class ofBaseDraws {
public:
    virtual ~ofBaseDraws() = default;
    virtual void draw(float x, float y) = 0;
    virtual void draw(float x, float y, float w, float h) = 0;
    virtual void draw(const ofPoint& point) { draw(point.x, point.y); }
    virtual void draw(const ofRectangle& rect) { draw(rect.x, rect.y, rect.width, rect.height); }
    virtual void draw(const ofPoint& point, float w, float h) { draw(point.x, point.y, w, h); }
    virtual float getHeight() = 0;
    virtual float getWidth() = 0;
    // Drawables here are placed by their top-left corner; the anchor calls are accepted and ignored.
    virtual void setAnchorPercent(float /*xPct*/, float /*yPct*/) {}
    virtual void setAnchorPoint(float /*x*/, float /*y*/) {}
    virtual void resetAnchor() {}
};
