#pragma once

#include <string>

#include "guiCustomImpl.h"
#include "guiQuad.h"
#include "ofRectangle.h"
#include "ofxCvColorImage.h"
#include "ofxCvGrayscaleImage.h"

// Perspective correction of an input image: the quad, dragged over the image as drawn,
// is taken onto dstQuad in warpedGray (or warpedColor in colour mode). The warped images
// and dstQuad are the user's to allocate and set; until then every warp is refused.
class videoWarper : public guiQuad, public guiCustomImpl {
public:
    videoWarper();
    ~videoWarper() override;

    // Keeps a copy of the input and warps it into warpedGray (grey mode only).
    void updatePixels(ofxCvGrayscaleImage& input);

    void draw(float x, float y, float w, float h) override;
    void mousePressed(float x, float y) override;
    void mouseDragged(float x, float y) override;
    // Writes the corners to a dated file in saveDirectory (when it and savePrefix are
    // set) and to settingsFile.
    void saveSettings() override;
    void reloadSettings() override;
    void update() override;

    // Both bases name loadSettings and saveSettings; keep every form callable.
    using guiCustomImpl::loadSettings;
    using guiCustomImpl::saveSettings;
    using guiQuad::loadSettings;

    ofRectangle drawRect;
    bool bColorMode;
    ofPoint srcQuad[4];
    ofPoint dstQuad[4];
    float warpWidth;
    float warpHeight;
    int cornerPicked;
    std::string settingsFile;
    std::string saveDirectory;
    std::string savePrefix;
    ofxCvGrayscaleImage warpedGray;
    ofxCvColorImage warpedColor;
    ofxCvGrayscaleImage inputGray;
    ofxCvColorImage inputColor;

private:
    void copySourceQuad();
};
