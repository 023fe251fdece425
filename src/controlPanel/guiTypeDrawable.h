#pragma once

#include <string>

#include "guiBaseObject.h"
#include "ofBaseTypes.h"

// An image view: draws any drawable into its hit area, under its label, on black.
class guiTypeDrawable : public guiBaseObject {
public:
    ofBaseDraws* drawable = nullptr;  // not owned

    guiTypeDrawable();

    void setup(std::string viewName, ofBaseDraws* source, float width, float height);

    void updateGui(float x, float y, bool firstHit, bool isRelative) override;
    void render() override;
};
