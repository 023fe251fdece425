/*
 * A slider element holding one value in its range, set from the absolute mouse position or nudged
 * by relative drags. It is drawn as a bar filled to the value's share of the range, with the name
 * on the left and the value text on the right.
 */
#include "guiTypeSlider.h"

#include <GL/gl.h>

#include "ofGraphics.h"

void guiTypeSlider::setup(std::string sliderName, std::string sliderXmlName, float defaultValue, float minValue,
                          float maxValue) {
    // Index 0 holds the only number; updateGui and render read and write only that index.
    value.addValue(defaultValue, minValue, maxValue);
    name = std::move(sliderName);
    xmlName = std::move(sliderXmlName);
    // 180 by 14 holds until updateBoundingBox sets the height from the text.
    setDimensions(180, 14);
}

void guiTypeSlider::updateGui(float x, float, bool firstHit, bool isRelative) {
    if (state != 1) return;
    if (!isRelative) {
        // The absolute x maps linearly onto the bar: the left edge gives the minimum and the right
        // edge the maximum, and setValueAsPct clamps anything beyond.
        value.setValueAsPct((x - hitArea.x) / hitArea.width, 0);
    } else if (!firstHit) {
        // Fine adjustment: the bar's full width moves the value by 2 % of its range.
        double pct = double(value.getPct(0)) + double(x) * 0.02 / double(hitArea.width);
        value.setValueAsPct(float(pct), 0);
    }
    // notify runs after every call that passes the state check, even when the value did not move.
    notify();
}

void guiTypeSlider::updateBoundingBox() {
    hitArea.y = boundingBox.y;
    if (bShowText) {
        // With text shown, the box and the hit area are both as tall as the text plus 3.
        float h = displayText.getTextHeight() + 3;
        boundingBox.height = h;
        hitArea.height = h;
    }
}

void guiTypeSlider::render() {
    ofPushStyle();
    ofPushMatrix();

    ofFill();
    glColor4fv(bgColor.getColorF().data());
    ofRect(hitArea.x, hitArea.y, hitArea.width, hitArea.height);
    glColor4fv(fgColor.getColorF().data());
    // The fill is the bar width times the value's fraction, e.g. 180 * 0.25 gives 45.
    ofRect(hitArea.x, hitArea.y, hitArea.width * value.getPct(0), hitArea.height);

    ofNoFill();
    glColor4fv(outlineColor.getColorF().data());
    ofRect(hitArea.x, hitArea.y, hitArea.width, hitArea.height);

    glColor4fv(textColor.getColorF().data());
    float baseline = hitArea.y + displayText.getTextSingleLineHeight();
    displayText.renderString(name, hitArea.x + 2, baseline);
    // The value text is right-aligned 2 units inside the bar's right end.
    float valueX = hitArea.x + hitArea.width - displayText.getTextWidth(varsString) - 2;
    displayText.renderString(varsString, valueX, baseline);

    ofPopMatrix();
    ofPopStyle();
}

// Values reapplied from settings are announced through notify.
void guiTypeSlider::updateValue() { notify(); }
