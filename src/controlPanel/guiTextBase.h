#pragma once

#include <string>

class ofTrueTypeFont;

// Measures and draws the toolkit's text: with a loaded TrueType font, or with the bitmap text
// and fixed metrics (13 pixels a line, 13 * 0.615 pixels a character).
class guiTextBase {
public:
    ofTrueTypeFont* font = nullptr;  // not owned; must outlive this text
    std::string text;
    int numNewLines = 0;
    int bitmapSize = 13;
    bool bRealFont = false;

    virtual void setFont(ofTrueTypeFont* fontPtr);
    virtual float getTextWidth(std::string str);
    virtual float getTextWidth();
    virtual float getTextHeight();
    virtual float getTextSingleLineHeight();
    virtual void setText(std::string str);
    virtual void renderText(float x, float y);
    virtual void renderString(std::string str, float x, float y);
    virtual float stringHeight(std::string str);
    virtual float stringWidth(std::string str);
    virtual bool usingTTF();
};
