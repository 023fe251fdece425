#pragma once

#include <cstdint>
#include <string>
#include <utility>

class guiBaseObject;

// One registry entry of the control panel: an element's values under an XML name.
class xmlAssociation {
public:
    guiBaseObject* element = nullptr;  // not owned; entries with no element are skipped
    std::string xmlName;
    int32_t numValues = 0;

    xmlAssociation() = default;
    xmlAssociation(guiBaseObject* obj, std::string name, int32_t count)
        : element(obj), xmlName(std::move(name)), numValues(count) {}
};
