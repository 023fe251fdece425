/*
 * Implements the behaviour shared by all panel elements. Each element copies the global default
 * colours when it is built. A mouse hit becomes selection plus an updateGui call, and is then
 * passed on to the children. The label is rebuilt from the name and the current values. The label
 * also drives layout: updateText measures it and moves the hit area down below it. Most virtual
 * hooks are empty here and left to the element types.
 */
#include "guiBaseObject.h"

#include <GL/gl.h>

#include <cmath>

#include "ofUtils.h"

namespace {
// Fills the four shared defaults once. The flag it sets stops later constructors from overwriting
// colours the program has since changed on the globals.
void loadInitialColors() {
    gFgColor.setColor(130, 130, 130, 255);
    gFgColor.setSelectedColor(100, 140, 220, 255);
    gOutlineColor.setColor(70, 70, 70, 255);
    gOutlineColor.setSelectedColor(70, 70, 70, 255);
    gBgColor.setColor(30, 30, 30, 80);
    gBgColor.setSelectedColor(30, 30, 30, 80);
    gTextColor.setColor(255, 255, 255, 255);
    gTextColor.setSelectedColor(255, 255, 255, 255);
    initialColorsLoaded = true;
}
}  // namespace

guiBaseObject::guiBaseObject() {
    // The element takes copies, so a global changed afterwards only affects elements built later.
    if (!initialColorsLoaded) loadInitialColors();
    fgColor = gFgColor;
    bgColor = gBgColor;
    outlineColor = gOutlineColor;
    textColor = gTextColor;
}

void guiBaseObject::setXmlName(std::string newName) { xmlName = std::move(newName); }

void guiBaseObject::setFont(ofTrueTypeFont* fontPtr) { displayText.setFont(fontPtr); }

bool guiBaseObject::isInsideHitArea(float x, float y) const {
    return x >= hitArea.x && x <= hitArea.x + hitArea.width && y >= hitArea.y && y <= hitArea.y + hitArea.height;
}

// Read-only elements and misses return false. A hit selects the element and lets the subclass
// react as a first hit. It then offers the point to every child relative to this hit area: a hit
// at (120, 80) on an area at (100, 50) reaches the children as (20, 30).
bool guiBaseObject::checkHit(float x, float y, bool isRelative) {
    if (readOnly) return false;
    if (!isInsideHitArea(x, y)) return false;
    state = 1;
    setSelected();
    updateGui(x, y, true, isRelative);
    for (guiBaseObject* child : children) {
        child->checkHit(x - hitArea.x, y - hitArea.y, isRelative);
    }
    return true;
}

void guiBaseObject::updateGui(float, float, bool, bool) {}

// Clears the selected state on the whole subtree, whichever child was hit.
void guiBaseObject::release() {
    state = 0;
    setNormal();
    for (guiBaseObject* child : children) child->release();
}

bool guiBaseObject::keyPressed(int key) {
    // Children are asked in order, and the first one that reports the key as consumed ends the
    // search.
    for (guiBaseObject* child : children) {
        if (child->keyPressed(key)) return true;
    }
    return false;
}

void guiBaseObject::keyReleased(int key) {
    for (guiBaseObject* child : children) child->keyReleased(key);
}

void guiBaseObject::saveSettings(std::string) {}
void guiBaseObject::reloadSettings() {}
void guiBaseObject::saveSettings() {}
void guiBaseObject::loadSettings(std::string) {}

void guiBaseObject::lock() { locked = true; }
void guiBaseObject::unlock() { locked = false; }

// Spaces become underscores and ASCII lowercase letters become uppercase, so "clip Min" gives
// "CLIP_MIN"; other characters pass through unchanged.
void guiBaseObject::makeXmlNameFromDisplayName() {
    std::string made = name;
    for (char& c : made) {
        if (c == ' ') c = '_';
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    xmlName = made;
}

void guiBaseObject::setShowText(bool showText) { bShowText = showText; }

void guiBaseObject::setTypeInt() { dataType = 1; }
void guiBaseObject::setTypeFloat() { dataType = 0; }
void guiBaseObject::setTypeBool() { dataType = 2; }

void guiBaseObject::setPosition(float x, float y) {
    boundingBox.x = x;
    boundingBox.y = y;
    hitArea.x = x;
    hitArea.y = y;
}

void guiBaseObject::setDimensions(float width, float height) {
    boundingBox.width = width;
    boundingBox.height = height;
    hitArea.width = width;
    hitArea.height = height;
}

float guiBaseObject::getPosX() { return boundingBox.x; }
float guiBaseObject::getPosY() { return boundingBox.y; }
float guiBaseObject::getWidth() { return boundingBox.width; }
float guiBaseObject::getHeight() { return boundingBox.height; }

void guiBaseObject::update() { updateText(); }

bool guiBaseObject::hasValueChanged(int which) {
    return which >= 0 && value.hasValueChanged((unsigned int)which);
}

guiCallbackData guiBaseObject::makeCallbackData(float valF) const {
    guiCallbackData data;
    data.name = name;
    data.xmlName = xmlName;
    cbValue carried;
    // The single value goes out with type 2, and only valF is filled.
    carried.type = 2;
    carried.valF = valF;
    data.values.push_back(carried);
    return data;
}

void guiBaseObject::notify() {
    guiCallbackData data = makeCallbackData(value.getValueF(0));
    ofNotifyEvent(guiEvent, data, this);
}

// Picks the label's decimals from the width of value 0's range, one more place for each power of
// ten smaller. A 0 to 255 slider shows 1 decimal; a 0 to 1 slider, range exactly 1, shows 2.
void guiBaseObject::checkPrescison() {
    // The range is single precision; the thresholds are not (0.01f lies below 0.01).
    float range = std::fabs(value.getMax(0) - value.getMin(0));
    double r = range;
    if (r < 0.001) {
        numDecimalPlaces = 6;
    } else if (r < 0.01) {
        numDecimalPlaces = 5;
    } else if (r < 0.1) {
        numDecimalPlaces = 4;
    } else if (r < 1) {
        numDecimalPlaces = 3;
    } else if (r < 10) {
        numDecimalPlaces = 2;
    } else {
        numDecimalPlaces = 1;
    }
}

std::string guiBaseObject::getVarsAsString() {
    std::string str;
    // Values are joined by single spaces. Ints and bools print without decimals, and floats
    // recompute their decimals on every call, so a changed range shows at once.
    for (int i = 0; i < value.getNumValues(); i++) {
        if (i > 0) str += " ";
        unsigned int which = (unsigned int)i;
        if (dataType == 1) {
            str += ofToString(value.getValueI(which), 0);
        } else if (dataType == 2) {
            str += ofToString(value.getValueB(which), 0);
        } else {
            checkPrescison();
            str += ofToString(value.getValueF(which), numDecimalPlaces);
        }
    }
    return str;
}

void guiBaseObject::updateText() {
    varsString = getVarsAsString();
    drawStr = name + " " + varsString;
    displayText.setText(drawStr);
    updateBoundingBox();
}

// Depends only on boundingBox.y and hitArea.height, so repeated calls give the same layout. A
// 13-pixel bitmap label with spacing 5 puts the hit area 18 pixels below the box top and makes the
// box 18 pixels taller than the hit area.
void guiBaseObject::updateBoundingBox() {
    if (bShowText) {
        float h = displayText.getTextHeight();
        hitArea.y = boundingBox.y + h + titleSpacing;
        boundingBox.height = hitArea.height + h + titleSpacing;
    } else {
        hitArea.y = boundingBox.y;
    }
}

void guiBaseObject::renderText(float x, float y) {
    if (!bShowText) return;
    glColor4fv(textColor.getColorF().data());
    // Shifts down by one line height so the first line lands inside the label band, not above the
    // box.
    displayText.renderText(boundingBox.x + x, boundingBox.y + displayText.getTextSingleLineHeight() + y);
}

void guiBaseObject::render() {}

void guiBaseObject::setSelected() {
    fgColor.setGuiColorMode(1);
    bgColor.setGuiColorMode(1);
    outlineColor.setGuiColorMode(1);
    textColor.setGuiColorMode(1);
}

void guiBaseObject::setNormal() {
    fgColor.setGuiColorMode(0);
    bgColor.setGuiColorMode(0);
    outlineColor.setGuiColorMode(0);
    textColor.setGuiColorMode(0);
}

void guiBaseObject::setForegroundColor(int r, int g, int b, int a) { fgColor.setColor(r, g, b, a); }
void guiBaseObject::setForegroundSelectColor(int r, int g, int b, int a) { fgColor.setSelectedColor(r, g, b, a); }
void guiBaseObject::setBackgroundColor(int r, int g, int b, int a) { bgColor.setColor(r, g, b, a); }
void guiBaseObject::setBackgroundSelectColor(int r, int g, int b, int a) { bgColor.setSelectedColor(r, g, b, a); }
void guiBaseObject::setOutlineColor(int r, int g, int b, int a) { outlineColor.setColor(r, g, b, a); }
void guiBaseObject::setOutlineSelectColor(int r, int g, int b, int a) { outlineColor.setSelectedColor(r, g, b, a); }
void guiBaseObject::setTextColor(int r, int g, int b, int a) { textColor.setColor(r, g, b, a); }
void guiBaseObject::setTextSelectColor(int r, int g, int b, int a) { textColor.setSelectedColor(r, g, b, a); }

void guiBaseObject::setValue(float newValue, int which) {
    if (which < 0) return;
    value.setValue(newValue, (unsigned int)which);
}

void guiBaseObject::updateValue() {}
