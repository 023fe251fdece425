#include "depthScene.h"

#include <cmath>

namespace scenes {

cv::Point2f shoulderFor(cv::Point2f torsoCentre) {
    return {torsoCentre.x - 50.0f, torsoCentre.y - 88.0f};
}

cv::Point2f stepInDirection(cv::Point2f from, float oscDegrees, float length) {
    // The OSC direction is the image direction turned by 180 degrees.
    double radians = (oscDegrees + 180.0) * M_PI / 180.0;
    return {static_cast<float>(from.x + length * std::cos(radians)),
            static_cast<float>(from.y + length * std::sin(radians))};
}

void placeArm(depthScene& scene, const armDirections& directions, const armLengths& lengths) {
    scene.elbow = stepInDirection(scene.shoulder, directions.upperArm, lengths.upperArm);
    scene.wrist = stepInDirection(scene.elbow, directions.forearm, lengths.forearm);
    scene.hand = stepInDirection(scene.wrist, directions.hand, lengths.hand);
}

}  // namespace scenes
