#pragma once

#include "ofConstants.h"

// Linear map of value from [inputMin, inputMax] onto [outputMin, outputMax].
// An empty input range gives outputMin. With clamp the result stays inside the
// output range, whichever way round that range is given.
float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax, bool clamp = false);

// value limited to [min, max]; below min gives min, above max gives max.
float ofClamp(float value, float min, float max);

// start + (stop - start) * amount.
float ofLerp(float start, float stop, float amount);

// targetAngle - currentAngle brought into -180..180 (degrees). A difference already
// inside that range is returned as it is, so 180 stays 180.
float ofAngleDifferenceDegrees(float currentAngle, float targetAngle);

// currentAngle + amount * ofAngleDifferenceDegrees(currentAngle, targetAngle); the result
// is not wrapped again.
float ofLerpDegrees(float currentAngle, float targetAngle, float amount);

// angle wrapped into [from, to) (degrees by default); an empty range gives from.
float ofWrapDegrees(float angle, float from = -180, float to = 180);

// Uniform random numbers in [0, max) and [min, max).
float ofRandom(float max);
float ofRandom(float min, float max);
// Seeds the generator from the system's entropy source, or with a fixed seed for a
// repeatable sequence. Both also seed the C library's rand().
void ofSeedRandom();
void ofSeedRandom(int seed);

float ofDist(float x1, float y1, float x2, float y2);
float ofDegToRad(float degrees);
float ofRadToDeg(float radians);
