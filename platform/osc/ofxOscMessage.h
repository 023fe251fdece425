#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum ofxOscArgType {
    OFXOSC_TYPE_INT32,
    OFXOSC_TYPE_FLOAT,
    OFXOSC_TYPE_STRING,
    OFXOSC_TYPE_INDEXOUTOFBOUNDS,
};

// One OSC message: an address and its arguments in order.
class ofxOscMessage {
public:
    void clear();

    void setAddress(const std::string& address);
    const std::string& getAddress() const;

    void addIntArg(int32_t value);
    void addFloatArg(float value);
    void addStringArg(const std::string& value);

    int getNumArgs() const;
    ofxOscArgType getArgType(int index) const;
    // An index out of range or an argument of another type logs an error
    // and gives 0 (or the empty string).
    int32_t getArgAsInt32(int index) const;
    float getArgAsFloat(int index) const;
    std::string getArgAsString(int index) const;

private:
    struct Arg {
        ofxOscArgType type;
        int32_t intValue;
        float floatValue;
        std::string stringValue;
    };
    const Arg* argOfType(int index, ofxOscArgType type) const;

    std::string address;
    std::vector<Arg> args;
};
