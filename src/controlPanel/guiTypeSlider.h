#pragma once

#include <string>

#include "guiBaseObject.h"

// A horizontal bar holding one number in a range, its name and value written inside the bar.
class guiTypeSlider : public guiBaseObject {
public:
    void setup(std::string sliderName, std::string sliderXmlName, float defaultValue, float minValue, float maxValue);

    void updateGui(float x, float y, bool firstHit, bool isRelative) override;
    void updateBoundingBox() override;
    void render() override;
    void updateValue() override;
};
