#pragma once

#include <string>
#include <vector>

#include "guiBaseObject.h"
#include "ofRectangle.h"

// One tab of the control panel: elements stacked in columns, with a padlock that locks the tab.
class guiTypePanel : public guiBaseObject {
public:
    ofRectangle lockRect;  // the padlock, relative to the box corner
    float columnStartX = 10;
    float columnStartY = 0;
    float spacingX = 16;
    float spacingY = 8;
    std::vector<ofRectangle> columns;  // x, next free y and width of each column
    std::vector<int> whichColumn;      // the column of each element, parallel to children
    int currentColumn = 0;

    guiTypePanel();

    void setup(std::string panelName);
    void addColumn(float width);
    bool selectColumn(int which);
    void addElement(guiBaseObject* element);

    bool checkHit(float x, float y, bool isRelative) override;
    void updateGui(float x, float y, bool firstHit, bool isRelative) override;
    void update() override;
    void render() override;

    void drawLocked();
    void drawUnlocked();

private:
    void drawPadlock(bool isLocked);
};
