/*
 * An on/off element: a 14-unit square that flips between 0 and 1 on each press and fills with the
 * foreground colour while on. Its label, drawn to the right, counts toward its width, so the
 * panel's column widens to fit it.
 */
#include "guiTypeToggle.h"

#include <GL/gl.h>

#include "ofGraphics.h"

void guiTypeToggle::setup(std::string toggleName, std::string toggleXmlName, bool on) {
    // Stored as 0 or 1 in a 0 to 1 range, so the setters can move it.
    value.addValue(on ? 1 : 0, 0, 1);
    name = std::move(toggleName);
    xmlName = std::move(toggleXmlName);
    setDimensions(14, 14);
}

void guiTypeToggle::updateGui(float, float, bool firstHit, bool) {
    // Flips on the press only; drags over it change nothing.
    if (!firstHit || state != 1) return;
    // Any non-zero integer value counts as on and is switched off.
    if (value.getValueI(0) == 0) {
        setValue(1, 0);
    } else {
        setValue(0, 0);
    }
    notify();
}

// Includes labelWidth, so addElement widens a column for the label; updateText must have measured
// it first.
float guiTypeToggle::getWidth() { return boundingBox.width + float(labelWidth); }

void guiTypeToggle::notify() {
    // Listeners get data built from the integer view, 0 or 1.
    guiCallbackData data = makeCallbackData(value.getValueI(0));
    ofNotifyEvent(guiEvent, data, this);
}

void guiTypeToggle::updateText() {
    displayText.setText(name);
    // This measurement feeds getWidth.
    labelWidth = int(displayText.getTextWidth());
    updateBoundingBox();
}

// Only the hit area's top follows the box; the label is not part of the hit area.
void guiTypeToggle::updateBoundingBox() { hitArea.y = boundingBox.y; }

void guiTypeToggle::render() {
    ofPushStyle();
    ofPushMatrix();

    ofFill();
    glColor4fv(bgColor.getColorF().data());
    ofRect(hitArea.x, hitArea.y, hitArea.width, hitArea.height);
    if (value.getValueI(0) != 0) {
        ofFill();
        glColor4fv(fgColor.getColorF().data());
        ofRect(hitArea.x, hitArea.y, hitArea.width, hitArea.height);
    }
    ofNoFill();
    glColor4fv(outlineColor.getColorF().data());
    ofRect(hitArea.x, hitArea.y, hitArea.width, hitArea.height);

    if (bShowText) {
        glColor4fv(textColor.getColorF().data());
        // The label starts 2 units right of the square, its baseline 2 above one line height below
        // the top.
        displayText.renderText(hitArea.x + hitArea.width + 2, hitArea.y + displayText.getTextSingleLineHeight() - 2);
    }

    ofPopMatrix();
    ofPopStyle();
}

void guiTypeToggle::updateValue() { notify(); }
