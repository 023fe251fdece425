/*
 * Turns an arm model into the program's OSC message: three joint-to-joint directions in image
 * degrees, then the thumb angle.
 */
#include "armMessage.h"

#include <cmath>

#include "armModel.h"
#include "ofConstants.h"
#include "ofxOscMessage.h"

const char* const armMessage::address = "strivex";

float armMessage::segmentDirection(const ofVec3f& from, const ofVec3f& to) {
    // atan2's -180..180 minus 180 lies in -360..0, so values below -180 wrap: dx -1, dy -1 gives
    // -135, -315, then 45.
    float d = float(double(atan2f(to.y - from.y, to.x - from.x)) * RAD_TO_DEG - 180.0);
    if (d > 180) {
        d -= 360;
    } else if (d < -180) {
        d += 360;
    }
    return d;
}

void armMessage::build(const armModel& model, ofxOscMessage& message) {
    message.clear();
    message.setAddress(address);
    message.addFloatArg(segmentDirection(model.shoulder, model.elbow));
    message.addFloatArg(segmentDirection(model.elbow, model.wrist));
    message.addFloatArg(segmentDirection(model.wrist, model.hand));
    message.addFloatArg(model.thumbAngle);
}
