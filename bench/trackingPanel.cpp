#include "trackingPanel.h"

namespace {

struct control {
    const char* label;
    const char* xmlName;
    float value, min, max;
    bool isInt;
    bool isToggle;
};

// Label, XML name, default, range and kind, as the program's panel lays them out.
const control kControls[] = {
    {"send osc", "sendOSC", 0, 0, 1, false, true},
    {"flip horiz", "flipVideoH", 0, 0, 1, false, true},
    {"flip vert", "flipVideoV", 0, 0, 1, false, true},
    {"clipMin (cm)", "clipMin", 80, 0, 400, true, false},
    {"clipMax (cm)", "clipMax", 180, 0, 400, true, false},
    {"filter 255 pixels", "bFilterWhitePixels", 0, 0, 1, false, true},
    {"arm smoothAmnt", "smoothAmnt", 11, 3, 20, true, false},
    {"arm smoothThresh", "smoothThresh", 70, 20, 200, true, false},
    {"minArmLength", "minArmLength", 100, 20, 400, false, false},
    {"maxPercentInPoly", "maxPercentInPoly", 0.6f, 0, 1, false, false},
    {"peakSkipForArm", "peakSkipAllowedForArm", 4, 0, 10, true, false},
    {"blur_bounds_thresh", "blur_bounds_thresh", 160, 0, 255, true, false},
    {"minBlobSizePct", "minBlobSizePct", 1, 0.1f, 4, false, false},
    {"maxBlobSizePct", "maxBlobSizePct", 1, 0.1f, 4, false, false},
    {"skelThresh", "skelThresh", 7, 3, 15, true, false},
    {"skelThresh2", "skelThresh2", 1, 1, 7, true, false},
    {"skelHandBlur", "skelHandBlur", 5, 1, 11, true, false},
    {"handPostBlurThresh", "handPostBlurThresh", 170, 0, 255, true, false},
    {"handContourSmooth", "handContourSmooth", 7, 1, 200, true, false},
    {"LegRemoveYStartPct", "LegRemoveYStartPct", 0.7f, 0, 1, false, false},
    {"LegRemoveYEndPct", "LegRemoveYEndPct", 0.9f, 0, 1, false, false},
    {"LegRemoveYReducePct", "LegRemoveYReducePct", 0.8f, 0, 1, false, false},
    {"numSegments", "numSegments", 5, 2, 12, true, false},
    {"backHandCuttof", "backHandCuttof", -7, -30, 30, true, false},
    {"thumbMaxY", "thumbMaxY", 1.2f, 0.7f, 3, false, false},
    {"thumbAngleThresh", "thumbAngleThresh", 100, 50, 140, false, false},
    {"thumbAngleThresh2", "thumbAngleThresh2", 3, 0.1f, 20, false, false},
    {"thumbAngleThresh2Inner", "thumbAngleThresh2Inner", 3, 0.1f, 20, false, false},
    {"handNumPts", "handNumPts", 15, 3, 30, true, false},
    {"peakSkipForHand", "peakSkipAllowedForHand", 4, 0, 10, true, false},
    {"avgThumbLen", "avgThumbLen", 0.2f, 0.01f, 1, false, false},
    {"elbowSmooth", "elbowSmooth", 0.4f, 0, 1, false, false},
    {"shoulderSmooth", "shoulderSmooth", 0.4f, 0, 1, false, false},
    {"wristSmooth", "wristSmooth", 0.4f, 0, 1, false, false},
    {"kinectTopPt", "kinectTopPt", 0.15f, 0, 1, false, false},
    {"kinectBotPt", "kinectBotPt", 0.45f, 0, 1, false, false},
    {"kinectBotMax", "kinectBotMax", 0.55f, 0, 1, false, false},
};

}  // namespace

void trackingPanel::addDefaults(ofControlPanel& panel) {
    panel.setup("kinect", 0, 0, 1300, 900, true, false);
    for (const control& c : kControls) {
        if (c.isToggle) {
            panel.addToggle(c.label, c.xmlName, c.value != 0);
        } else {
            panel.addSlider(c.label, c.xmlName, c.value, c.min, c.max, c.isInt);
        }
    }
}

bool trackingPanel::set(ofControlPanel& panel, const std::string& xmlName, float value) {
    for (xmlAssociation& entry : panel.xmlAssociations) {
        if (entry.element != nullptr && entry.xmlName == xmlName) {
            entry.element->setValue(value, 0);
            return true;
        }
    }
    return false;
}
