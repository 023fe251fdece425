#pragma once

#include <string>
#include <vector>

#include "guiCallbackData.h"
#include "guiColor.h"
#include "guiTextBase.h"
#include "guiValue.h"
#include "ofEvents.h"
#include "ofRectangle.h"

class ofTrueTypeFont;

// The base of every panel element: names, box and hit area, colours, label text, values and children.
// Coordinates are in the parent's frame; an element hands its children coordinates relative to its hit area.
class guiBaseObject {
public:
    std::string name;
    std::string drawStr;
    std::string varsString;
    std::string xmlName;

    ofRectangle boundingBox;  // the whole element, label band included
    ofRectangle hitArea;      // the interactive part below the label band

    guiColor fgColor;
    guiColor bgColor;
    guiColor outlineColor;
    guiColor textColor;

    int numDecimalPlaces = 2;
    guiTextBase displayText;

    std::vector<guiBaseObject*> children;  // not owned
    ofEvent<guiCallbackData> guiEvent;

    bool locked = false;
    bool bKeepColumnWidth = false;
    float titleSpacing = 5;
    bool bShowText = true;
    bool readOnly = false;
    int state = 0;     // 0 normal, 1 selected from a hit until the release
    int dataType = 0;  // 0 float, 1 int, 2 bool
    guiValue value;

    guiBaseObject();
    virtual ~guiBaseObject() = default;

    virtual void setXmlName(std::string newName);
    virtual void setFont(ofTrueTypeFont* fontPtr);
    virtual bool checkHit(float x, float y, bool isRelative);
    virtual void updateGui(float x, float y, bool firstHit, bool isRelative);
    virtual void release();
    virtual bool keyPressed(int key);
    virtual void keyReleased(int key);
    virtual void saveSettings(std::string filename);
    virtual void reloadSettings();
    virtual void saveSettings();
    virtual void loadSettings(std::string filename);
    virtual void lock();
    virtual void unlock();
    virtual void makeXmlNameFromDisplayName();
    virtual void setShowText(bool showText);
    virtual void setTypeInt();
    virtual void setTypeFloat();
    virtual void setTypeBool();
    virtual void setPosition(float x, float y);
    virtual void setDimensions(float width, float height);
    virtual float getPosX();
    virtual float getPosY();
    virtual float getWidth();
    virtual float getHeight();
    virtual void update();
    virtual bool hasValueChanged(int which);
    virtual void notify();
    virtual void checkPrescison();
    virtual void updateText();
    virtual void updateBoundingBox();
    virtual void renderText(float x = 0, float y = 0);
    virtual void render();
    virtual void setSelected();
    virtual void setNormal();
    virtual void setForegroundColor(int r, int g, int b, int a = 255);
    virtual void setForegroundSelectColor(int r, int g, int b, int a = 255);
    virtual void setBackgroundColor(int r, int g, int b, int a = 255);
    virtual void setBackgroundSelectColor(int r, int g, int b, int a = 255);
    virtual void setOutlineColor(int r, int g, int b, int a = 255);
    virtual void setOutlineSelectColor(int r, int g, int b, int a = 255);
    virtual void setTextColor(int r, int g, int b, int a = 255);
    virtual void setTextSelectColor(int r, int g, int b, int a = 255);
    virtual void setValue(float newValue, int which);
    virtual void updateValue();

    std::string getVarsAsString();

protected:
    // Inclusive on all four edges, unlike the platform's rectangle test.
    bool isInsideHitArea(float x, float y) const;
    // Builds the change event's payload carrying one value.
    guiCallbackData makeCallbackData(float valF) const;
};
