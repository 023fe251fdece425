/*
 * Draws a source into the hit area on a black background. Alpha blending is on and the tint is
 * white, so the source keeps its own colours. Hits change nothing because updateGui is empty.
 */
#include "guiTypeDrawable.h"

#include <GL/gl.h>

#include "ofGraphics.h"

guiTypeDrawable::guiTypeDrawable() {
    bgColor.setColor(0, 0, 0, 255);
    bgColor.setSelectedColor(0, 0, 0, 255);
}

void guiTypeDrawable::setup(std::string viewName, ofBaseDraws* source, float width, float height) {
    drawable = source;
    name = std::move(viewName);
    updateText();
    setDimensions(width, height);
}

void guiTypeDrawable::updateGui(float, float, bool, bool) {}

void guiTypeDrawable::render() {
    ofPushStyle();
    ofPushMatrix();
    renderText(0, 0);

    ofFill();
    glColor4fv(bgColor.getColorF().data());
    ofRect(hitArea.x, hitArea.y, hitArea.width, hitArea.height);

    ofEnableAlphaBlending();
    ofSetColor(255, 255, 255);
    // Without a source the view stays an empty black box.
    if (drawable != nullptr) drawable->draw(hitArea.x, hitArea.y, hitArea.width, hitArea.height);

    ofPopMatrix();
    ofPopStyle();
}
