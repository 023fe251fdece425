#include "ofxKinectCalibration.h"

#include <cmath>

namespace {
// Defaults until the program sets its own range: roughly the sensor's usable depth.
float nearClip = 50.0f;
float farClip = 400.0f;

// A common fit of disparity to distance; its pole lies near raw 1084.6, so raw values
// from 1084 on give no usable distance.
const double fitSlope = -0.0030711016;
const double fitOffset = 3.3309495161;
const unsigned short firstRawPastPole = 1084;
}  // namespace

void ofxKinectCalibration::setClippingInCentimeters(float nearClipping, float farClipping) {
    nearClip = nearClipping;
    farClip = farClipping;
}

float ofxKinectCalibration::getNearClipping() { return nearClip; }
float ofxKinectCalibration::getFarClipping() { return farClip; }

double ofxKinectCalibration::rawDepthToCentimeters(unsigned short raw) {
    if (raw == noReading || raw >= firstRawPastPole) return 0.0;
    return 100.0 / (raw * fitSlope + fitOffset);
}

unsigned char ofxKinectCalibration::rawDepthToGrey(unsigned short raw) {
    double cm = rawDepthToCentimeters(raw);
    if (cm <= 0.0) return 0;
    double nearCm = nearClip;
    double farCm = farClip;
    // An empty (or unset) range has no slope: all or nothing at the near clip.
    if (!(nearCm < farCm)) return cm <= nearCm ? 255 : 0;
    if (cm <= nearCm) return 255;
    if (cm >= farCm) return 0;
    return static_cast<unsigned char>(std::lround(255.0 * (farCm - cm) / (farCm - nearCm)));
}
