/*
 * Implements the math helpers declared in ofMath.h. Random numbers come from one process-wide
 * Mersenne Twister with a fixed initial seed, so runs repeat until ofSeedRandom reseeds it.
 */
#include "ofMath.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>

namespace {
std::mt19937& randomEngine() {
    static std::mt19937 engine(5489u);
    return engine;
}
}  // namespace

float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax, bool clamp) {
    // An input range narrower than FLT_EPSILON would divide by almost zero, so it maps straight to
    // outputMin.
    if (std::fabs(inputMin - inputMax) < FLT_EPSILON) return outputMin;
    float result = (value - inputMin) / (inputMax - inputMin) * (outputMax - outputMin) + outputMin;
    if (clamp) {
        float low = outputMin < outputMax ? outputMin : outputMax;
        float high = outputMin < outputMax ? outputMax : outputMin;
        result = ofClamp(result, low, high);
    }
    return result;
}

float ofClamp(float value, float min, float max) {
    return value < min ? min : value > max ? max : value;
}

float ofLerp(float start, float stop, float amount) { return start + (stop - start) * amount; }

float ofAngleDifferenceDegrees(float currentAngle, float targetAngle) {
    float difference = targetAngle - currentAngle;
    if (difference > 180 || difference < -180) {
        // fmod rather than repeated steps: a huge difference must not loop for long.
        difference = std::fmod(difference + 180.0f, 360.0f);
        if (difference < 0) difference += 360;
        difference -= 180;
    }
    return difference;
}

float ofLerpDegrees(float currentAngle, float targetAngle, float amount) {
    return currentAngle + amount * ofAngleDifferenceDegrees(currentAngle, targetAngle);
}

float ofWrapDegrees(float angle, float from, float to) {
    float range = to - from;
    if (range == 0) return from;
    // Same sign fix-up as above. For example, an angle of -190 in [-180, 180) gives offset -10,
    // then 350, so the result is 170.
    float offset = std::fmod(angle - from, range);
    if (offset < 0) offset += range;
    // A tiny negative offset plus the range can round up to the range itself.
    if (offset >= range) offset -= range;
    return from + offset;
}

float ofRandom(float max) { return ofRandom(0, max); }

float ofRandom(float min, float max) {
    // The 32-bit engine output divided by 2^32 lies in [0, 1); the scaling is done in double.
    double unit = randomEngine()() / 4294967296.0;  // [0, 1)
    // When min is above max the range runs the other way, and the result lies in (max, min].
    float value = float(min + (double(max) - min) * unit);
    // Rounding to float can reach the excluded end of the range; step back inside.
    if (min != max && value == max) value = std::nextafter(max, min);
    return value;
}

void ofSeedRandom() {
    std::random_device device;
    unsigned seed = device();
    randomEngine().seed(seed);
    // The C library's rand() gets the same seed, so code using rand() repeats along with ofRandom.
    std::srand(seed);
}

void ofSeedRandom(int seed) {
    randomEngine().seed(unsigned(seed));
    std::srand(unsigned(seed));
}

float ofDist(float x1, float y1, float x2, float y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// The product is formed in double and only then narrowed to float.
float ofDegToRad(float degrees) { return float(degrees * DEG_TO_RAD); }
float ofRadToDeg(float radians) { return float(radians * RAD_TO_DEG); }
