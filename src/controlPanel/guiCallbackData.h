#pragma once

#include <string>
#include <vector>

// One value carried by an element's change event.
class cbValue {
public:
    int type = 0;
    float valF = 0;
    int valI = 0;
    std::string valStr;
};

// The payload of an element's change event.
class guiCallbackData {
public:
    std::string name;
    std::string xmlName;
    std::vector<cbValue> values;
};
