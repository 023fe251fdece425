#pragma once

#include <string>

#include "guiBaseObject.h"

// A small square holding one on/off value; the name is written to its right.
class guiTypeToggle : public guiBaseObject {
public:
    int labelWidth = 0;

    void setup(std::string toggleName, std::string toggleXmlName, bool on);

    void updateGui(float x, float y, bool firstHit, bool isRelative) override;
    float getWidth() override;
    void notify() override;
    void updateText() override;
    void updateBoundingBox() override;
    void render() override;
    void updateValue() override;
};
