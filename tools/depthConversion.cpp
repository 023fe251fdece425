/*
 * Maps centimetres to raw Kinect disparity by inverting the fit, then checks the neighbouring raw
 * values against the Kinect layer's own conversion. The grey table is built once, with the layer's
 * clipping set to 80..180 cm only while it is filled.
 */
#include "depthConversion.h"

#include "ofxKinectCalibration.h"

#include <cmath>

namespace scenes {

namespace {
// The fit the Kinect layer uses: cm = 100 / (raw * slope + offset).
constexpr double fitSlope = -0.0030711016;
constexpr double fitOffset = 3.3309495161;
}  // namespace

unsigned short depthConversion::rawFromCentimetres(float cm) {
    // Written negated so that NaN also returns noReading.
    if (!(cm > 0.0f)) return noReading;
    // Solves cm = 100 / (raw·slope + offset) for raw. For example, 100 cm gives (1 − 3.3309) /
    // −0.0030711 ≈ 759.
    double raw = (100.0 / cm - fitOffset) / fitSlope;
    if (raw < 0.0) return 0;
    long nearest = std::lround(raw);
    // Both neighbours of the real-valued solution: pick the one whose distance is nearer.
    long best = nearest;
    double bestError = 1e30;
    for (long candidate = nearest - 1; candidate <= nearest + 1; ++candidate) {
        if (candidate < 0 || candidate >= noReading) continue;
        double candidateCm = ofxKinectCalibration::rawDepthToCentimeters(static_cast<unsigned short>(candidate));
        if (candidateCm <= 0.0) continue;
        double error = std::fabs(candidateCm - cm);
        if (error < bestError) {
            bestError = error;
            best = candidate;
        }
    }
    // No candidate mapped to a positive distance.
    if (bestError >= 1e30) return noReading;
    return static_cast<unsigned short>(best);
}

const std::array<unsigned char, 2048>& depthConversion::greyTable() {
    // The lambda runs once, on the first call.
    static const std::array<unsigned char, 2048> table = [] {
        std::array<unsigned char, 2048> grey{};
        float oldNear = ofxKinectCalibration::getNearClipping();
        float oldFar = ofxKinectCalibration::getFarClipping();
        ofxKinectCalibration::setClippingInCentimeters(nearClipCm, farClipCm);
        for (int raw = 0; raw < 2048; ++raw) {
            grey[raw] = ofxKinectCalibration::rawDepthToGrey(static_cast<unsigned short>(raw));
        }
        // Restores the clipping that was read before the table was filled.
        ofxKinectCalibration::setClippingInCentimeters(oldNear, oldFar);
        return grey;
    }();
    return table;
}

}  // namespace scenes
