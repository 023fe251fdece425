#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

namespace scenes {

constexpr int frameWidth = 640;
constexpr int frameHeight = 480;
constexpr double framesPerSecond = 30.0;

// Which part of the person a pixel shows (the label image of a render).
enum class bodyPart : std::uint8_t {
    none = 0,
    head,
    neck,
    torso,
    leftLeg,
    rightLeg,
    otherArm,
    upperArm,  // the reaching arm: shoulder to elbow
    forearm,   // elbow to wrist
    hand,      // palm and the fingers held together, wrist to hand point
    thumb,
};

// Sensor-like faults, all off by default. They act on the raw disparity, so the movie and
// the recording of a scene show the same faults.
struct sensorFaults {
    int noiseRaw = 0;          // per-pixel jitter of the disparity on the body, +-this many raw units
    float edgeDropout = 0.0f;  // chance that a body pixel within 2 px of a depth edge has no reading
    std::uint32_t seed = 1;    // the same seed and frame give the same faults

    bool any() const { return noiseRaw > 0 || edgeDropout > 0.0f; }
};

// Distances of the body parts from the camera in centimetres (the program clips 80..180).
// The reaching arm's depth runs linearly along each segment between the joint depths.
struct partDepths {
    float head = 151.0f;
    float torso = 148.0f;
    float legs = 152.0f;
    float otherArm = 146.0f;
    float shoulder = 142.0f;
    float elbow = 139.0f;
    float wrist = 136.0f;
    float hand = 135.5f;
};

// Sizes in pixels. The hand is laid out along wrist -> hand point: palm, fingers together
// tapering to a point, and the thumb on the lower side when the hand points left.
struct bodySizes {
    float torsoWidth = 140.0f;        // at the shoulders
    float torsoHeight = 220.0f;
    float upperArmThickness = 32.0f;
    float forearmThickness = 25.0f;
    float handWidth = 28.0f;          // palm and fingers together, across
    float thumbLength = 38.0f;        // from its pivot in the palm to the tip
    float thumbThickness = 14.0f;     // at its base; it tapers to half of this
};

// One frame's scene: a person standing before the camera with the reaching arm to the left
// of the body as the image shows it. All points are in image pixels of the frame as the
// program sees it (pixel column x, row y; y down).
struct depthScene {
    int frame = 0;                 // picks the faults' random pattern
    bool person = true;            // false: nobody in front of the camera (an all-empty frame)
    cv::Point2f torsoCentre{440.0f, 265.0f};
    // The reaching arm. The shoulder should lie near the torso's upper left corner
    // (shoulderFor gives the usual place).
    cv::Point2f shoulder{390.0f, 177.0f};
    cv::Point2f elbow{285.0f, 177.0f};
    cv::Point2f wrist{190.0f, 177.0f};
    cv::Point2f hand{110.0f, 177.0f};  // the end of the fingers
    // Angle between the fingers and the opened thumb, degrees in image pixels; 0 = the thumb
    // lies along the hand inside its outline.
    float thumbOpening = 40.0f;
    partDepths depthCm;
    bodySizes sizes;
    sensorFaults faults;
};

// Directions in the OSC message's convention: the segment's atan2 direction in degrees minus
// 180, brought into -180..180; 0 points left, -90 down, 90 up.
struct armDirections {
    float upperArm = 0.0f;
    float forearm = 0.0f;
    float hand = 0.0f;
};

struct armLengths {
    float upperArm = 105.0f;
    float forearm = 95.0f;
    float hand = 80.0f;
};

// Where the reaching shoulder sits for a torso centred at `torsoCentre` with default sizes.
cv::Point2f shoulderFor(cv::Point2f torsoCentre);

// The point `length` pixels from `from` in the direction `oscDegrees` (OSC convention).
cv::Point2f stepInDirection(cv::Point2f from, float oscDegrees, float length);

// Sets elbow, wrist and hand from the scene's shoulder, the directions and the lengths: each joint
// steps from the one before it unrounded, so that every build places them alike.
void placeArm(depthScene& scene, const armDirections& directions, const armLengths& lengths = armLengths());

}  // namespace scenes
