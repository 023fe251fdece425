/*
 * Holds one constant table of every tuning control and turns the rows of a chosen group into panel
 * toggles or sliders, in table order. add filters the table by group, so a row's position in the
 * table is its position on the panel. addAll calls add for the four groups in enum order, which
 * keeps each group's rows together even if the table mixed them.
 */
#include "tuningControls.h"

namespace {

// For a toggle only the default counts: any nonzero value starts it on, and min, max and isInt are
// never passed to the panel.
struct control {
    tuningControls::group group;
    const char* label;
    const char* xmlName;
    float value, min, max;
    bool isInt;
    bool isToggle;
};

using g = tuningControls::group;

// Moving a row within its group moves that control on the panel. The XML name is the key the
// tracking code reads values by, so renaming a row cuts it off from its readers.
const control kControls[] = {
    {g::capture, "send osc", "sendOSC", 0, 0, 1, false, true},
    {g::capture, "flip horiz", "flipVideoH", 0, 0, 1, false, true},
    {g::capture, "flip vert", "flipVideoV", 0, 0, 1, false, true},
    {g::capture, "clipMin (cm)", "clipMin", 80, 0, 400, true, false},
    {g::capture, "clipMax (cm)", "clipMax", 180, 0, 400, true, false},
    {g::capture, "filter 255 pixels", "bFilterWhitePixels", 0, 0, 1, false, true},
    {g::bodyStage, "arm smoothAmnt", "smoothAmnt", 11, 3, 20, true, false},
    {g::bodyStage, "arm smoothThresh", "smoothThresh", 70, 20, 200, true, false},
    {g::bodyStage, "minArmLength", "minArmLength", 100, 20, 400, false, false},
    {g::bodyStage, "maxPercentInPoly", "maxPercentInPoly", 0.6f, 0, 1, false, false},
    {g::bodyStage, "peakSkipForArm", "peakSkipAllowedForArm", 4, 0, 10, true, false},
    {g::bodyStage, "blur_bounds_thresh", "blur_bounds_thresh", 160, 0, 255, true, false},
    {g::bodyStage, "minBlobSizePct", "minBlobSizePct", 1, 0.1f, 4, false, false},
    {g::bodyStage, "maxBlobSizePct", "maxBlobSizePct", 1, 0.1f, 4, false, false},
    {g::handImage, "skelThresh", "skelThresh", 7, 3, 15, true, false},
    {g::handImage, "skelThresh2", "skelThresh2", 1, 1, 7, true, false},
    {g::handImage, "skelHandBlur", "skelHandBlur", 5, 1, 11, true, false},
    {g::handImage, "handPostBlurThresh", "handPostBlurThresh", 170, 0, 255, true, false},
    {g::handImage, "handContourSmooth", "handContourSmooth", 7, 1, 200, true, false},
    {g::armAndTilt, "LegRemoveYStartPct", "LegRemoveYStartPct", 0.7f, 0, 1, false, false},
    {g::armAndTilt, "LegRemoveYEndPct", "LegRemoveYEndPct", 0.9f, 0, 1, false, false},
    {g::armAndTilt, "LegRemoveYReducePct", "LegRemoveYReducePct", 0.8f, 0, 1, false, false},
    {g::armAndTilt, "numSegments", "numSegments", 5, 2, 12, true, false},
    {g::armAndTilt, "backHandCuttof", "backHandCuttof", -7, -30, 30, true, false},
    {g::armAndTilt, "thumbMaxY", "thumbMaxY", 1.2f, 0.7f, 3, false, false},
    {g::armAndTilt, "thumbAngleThresh", "thumbAngleThresh", 100, 50, 140, false, false},
    {g::armAndTilt, "thumbAngleThresh2", "thumbAngleThresh2", 3, 0.1f, 20, false, false},
    {g::armAndTilt, "thumbAngleThresh2Inner", "thumbAngleThresh2Inner", 3, 0.1f, 20, false, false},
    {g::armAndTilt, "handNumPts", "handNumPts", 15, 3, 30, true, false},
    {g::armAndTilt, "peakSkipForHand", "peakSkipAllowedForHand", 4, 0, 10, true, false},
    {g::armAndTilt, "avgThumbLen", "avgThumbLen", 0.2f, 0.01f, 1, false, false},
    {g::armAndTilt, "elbowSmooth", "elbowSmooth", 0.4f, 0, 1, false, false},
    {g::armAndTilt, "shoulderSmooth", "shoulderSmooth", 0.4f, 0, 1, false, false},
    {g::armAndTilt, "wristSmooth", "wristSmooth", 0.4f, 0, 1, false, false},
    {g::armAndTilt, "kinectTopPt", "kinectTopPt", 0.15f, 0, 1, false, false},
    {g::armAndTilt, "kinectBotPt", "kinectBotPt", 0.45f, 0, 1, false, false},
    {g::armAndTilt, "kinectBotMax", "kinectBotMax", 0.55f, 0, 1, false, false},
};

}  // namespace

void tuningControls::add(ofControlPanel& panel, group which) {
    for (const control& c : kControls) {
        // Rows of other groups are skipped, so each call walks the whole table once.
        if (c.group != which) continue;
        if (c.isToggle) {
            panel.addToggle(c.label, c.xmlName, c.value != 0);
        } else {
            panel.addSlider(c.label, c.xmlName, c.value, c.min, c.max, c.isInt);
        }
    }
}

void tuningControls::addAll(ofControlPanel& panel) {
    // Calling add for a group as well as addAll adds that group's controls a second time, under
    // the same XML names.
    for (group which : {capture, bodyStage, handImage, armAndTilt}) add(panel, which);
}
