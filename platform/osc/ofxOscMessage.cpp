/*
 * Holds an OSC message as an address plus a vector of tagged arguments. Each argument records its
 * type and keeps a value slot for each type, of which only its own is set. The typed getters go
 * through argOfType, which checks the index and the stored type together and logs an error on a
 * mismatch, so callers get 0 or an empty string instead of reading the wrong slot.
 */
#include "ofxOscMessage.h"

#include "ofLog.h"

void ofxOscMessage::clear() {
    address.clear();
    args.clear();
}

void ofxOscMessage::setAddress(const std::string& newAddress) { address = newAddress; }

const std::string& ofxOscMessage::getAddress() const { return address; }

// Only the slot matching the type is set and the others are zeroed, so getArgType alone decides
// which slot holds the value.
void ofxOscMessage::addIntArg(int32_t value) { args.push_back({OFXOSC_TYPE_INT32, value, 0, {}}); }

void ofxOscMessage::addFloatArg(float value) { args.push_back({OFXOSC_TYPE_FLOAT, 0, value, {}}); }

void ofxOscMessage::addStringArg(const std::string& value) { args.push_back({OFXOSC_TYPE_STRING, 0, 0, value}); }

int ofxOscMessage::getNumArgs() const { return int(args.size()); }

ofxOscArgType ofxOscMessage::getArgType(int index) const {
    // This also serves as the bounds check for argOfType: OFXOSC_TYPE_INDEXOUTOFBOUNDS never
    // equals the types the getters ask for, so index -1 or getNumArgs() fails there.
    if (index < 0 || index >= getNumArgs()) return OFXOSC_TYPE_INDEXOUTOFBOUNDS;
    return args[size_t(index)].type;
}

const ofxOscMessage::Arg* ofxOscMessage::argOfType(int index, ofxOscArgType type) const {
    if (getArgType(index) != type) {
        ofLog(OF_LOG_ERROR, "ofxOscMessage: argument %d of \"%s\" is missing or of another type", index,
              address.c_str());
        return nullptr;
    }
    return &args[size_t(index)];
}

int32_t ofxOscMessage::getArgAsInt32(int index) const {
    const Arg* arg = argOfType(index, OFXOSC_TYPE_INT32);
    return arg ? arg->intValue : 0;
}

float ofxOscMessage::getArgAsFloat(int index) const {
    const Arg* arg = argOfType(index, OFXOSC_TYPE_FLOAT);
    return arg ? arg->floatValue : 0;
}

std::string ofxOscMessage::getArgAsString(int index) const {
    const Arg* arg = argOfType(index, OFXOSC_TYPE_STRING);
    return arg ? arg->stringValue : std::string();
}
