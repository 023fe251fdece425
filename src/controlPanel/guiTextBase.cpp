/*
 * Switches between a loaded TrueType font and the bitmap text. setFont turns on the font path only
 * for a loaded font, and every measure and draw checks that flag, so text stays drawable when no
 * font loads.
 */
#include "guiTextBase.h"

#include <algorithm>

#include "ofGraphics.h"
#include "ofTrueTypeFont.h"

namespace {
int countNewLines(const std::string& str) { return int(std::count(str.begin(), str.end(), '\n')); }
}  // namespace

void guiTextBase::setFont(ofTrueTypeFont* fontPtr) {
    // A null or unloaded font switches back to bitmap text but leaves the previous pointer in
    // place.
    if (fontPtr != nullptr && fontPtr->isLoaded()) {
        font = fontPtr;
        bRealFont = true;
    } else {
        bRealFont = false;
    }
}

float guiTextBase::getTextWidth(std::string str) { return stringWidth(str); }

float guiTextBase::getTextWidth() { return getTextWidth(text); }

float guiTextBase::getTextHeight() {
    if (bRealFont) return font->stringHeight(text);
    return float(numNewLines + 1) * float(bitmapSize);
}

float guiTextBase::getTextSingleLineHeight() {
    if (bRealFont) return font->stringHeight("A");
    return float(bitmapSize);
}

void guiTextBase::setText(std::string str) {
    text = std::move(str);
    numNewLines = countNewLines(text);
}

void guiTextBase::renderText(float x, float y) { renderString(text, x, y); }

void guiTextBase::renderString(std::string str, float x, float y) {
    if (bRealFont) {
        font->drawString(str, x, y);
    } else {
        ofDrawBitmapString(str, x, y);
    }
}

float guiTextBase::stringHeight(std::string str) {
    if (bRealFont) return font->stringHeight(str);
    return float(1 + countNewLines(str)) * float(bitmapSize);
}

float guiTextBase::stringWidth(std::string str) {
    if (bRealFont) return font->stringWidth(str);
    // Bitmap width is estimated from the character count alone, newlines included: 10 characters
    // give 13 * 0.615 * 10, about 80 pixels.
    return float(double(bitmapSize) * 0.615 * double(str.size()));
}

bool guiTextBase::usingTTF() { return font != nullptr; }
