#pragma once

#include "ofVec3f.h"

class armModel;
class ofxOscMessage;

// The one OSC message of the program: address "strivex" (no slash), then the directions
// of the upper arm, the forearm and the hand, and the thumb angle, as four floats.
class armMessage {
public:
    static const char* const address;  // "strivex"

    // atan2 of the segment from `from` to `to` in degrees, minus 180, brought into
    // -180..180: pointing left in the image 0, down -90, up 90, right -180.
    static float segmentDirection(const ofVec3f& from, const ofVec3f& to);

    // Replaces the message's content with the model's segment directions and thumb angle.
    static void build(const armModel& model, ofxOscMessage& message);
};
