#include "depthScene.h"

#include <cmath>

namespace scenes {

cv::Point2f shoulderFor(cv::Point2f torsoCentre) {
    return {torsoCentre.x - 50.0f, torsoCentre.y - 88.0f};
}

namespace {

struct pointD {
    double x, y;
};

pointD stepFrom(pointD from, float oscDegrees, float length) {
    // The OSC direction is the image direction turned by 180 degrees.
    double radians = (oscDegrees + 180.0) * M_PI / 180.0;
    return {from.x + length * std::cos(radians), from.y + length * std::sin(radians)};
}

cv::Point2f rounded(pointD p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

}  // namespace

cv::Point2f stepInDirection(cv::Point2f from, float oscDegrees, float length) {
    return rounded(stepFrom({from.x, from.y}, oscDegrees, length));
}

void placeArm(depthScene& scene, const armDirections& directions, const armLengths& lengths) {
    // Each joint follows from the one before it in double precision and is rounded only where it
    // is stored. The optimiser made this of a chain of stepInDirection calls; a build without
    // that (the sanitizers) rounded every joint before the next step and drew other frames.
    const pointD elbow = stepFrom({scene.shoulder.x, scene.shoulder.y}, directions.upperArm, lengths.upperArm);
    const pointD wrist = stepFrom(elbow, directions.forearm, lengths.forearm);
    const pointD hand = stepFrom(wrist, directions.hand, lengths.hand);
    scene.elbow = rounded(elbow);
    scene.wrist = rounded(wrist);
    scene.hand = rounded(hand);
}

}  // namespace scenes
