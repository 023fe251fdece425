// Bytes as the settings file, loaded into the program's tuning panel as the start-up loads
// it; then the lookups, a save, the restore button and a fresh load of what was saved.
// What a user relies on: every value within its range after a load, the defaults kept when
// the file does not parse, a saved file that loads again with the same values, and saving
// what was loaded leaves the file as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzzCheck.h"
#include "fuzzDataFolder.h"
#include "ofControlPanel.h"
#include "ofLog.h"
#include "ofxXmlSettings.h"
#include "trackingPanel.h"

namespace {

const char* const settingsFile = "controlPanelSettings.xml";

std::string settingsPath() { return (fuzzDataFolder::path() / settingsFile).string(); }

void writeSettings(const std::uint8_t* data, size_t size) {
    std::ofstream out(settingsPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

std::string readSettings() {
    std::ifstream in(settingsPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<float> valuesOf(const ofControlPanel& panel) {
    std::vector<float> values;
    for (const xmlAssociation& entry : panel.xmlAssociations) values.push_back(entry.element->value.getValueF(0));
    return values;
}

// Each value finite and within its range, and the three lookups answering with it.
void checkValues(ofControlPanel& panel) {
    for (const xmlAssociation& entry : panel.xmlAssociations) {
        const guiValue& value = entry.element->value;
        const float v = value.getValueF(0);
        fuzzCheck::require(std::isfinite(v) && v >= value.getMin(0) && v <= value.getMax(0),
                           "a loaded value is outside its range");
        fuzzCheck::require(panel.getValueF(entry.xmlName) == v, "getValueF does not give the value");
        fuzzCheck::require(panel.getValueI(entry.xmlName) == int(std::trunc(v)), "getValueI does not give the value");
        fuzzCheck::require(panel.getValueB(entry.xmlName) == (v != 0), "getValueB does not give the value");
    }
}

// The file keeps 6 significant digits; a value so small that its text underflows reads as 0.
bool sameToSixDigits(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::fabs(a) + 1e-30f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    ofSetLogLevel(OF_LOG_SILENT);
    writeSettings(data, size);
    ofxXmlSettings probe;
    const bool parses = probe.loadFile(settingsFile);

    ofControlPanel panel;
    trackingPanel::addDefaults(panel);
    const std::vector<float> defaults = valuesOf(panel);
    panel.loadSettings(settingsFile);
    checkValues(panel);
    const std::vector<float> loaded = valuesOf(panel);
    if (!parses) fuzzCheck::require(loaded == defaults, "a file that does not parse changed a value");

    panel.saveSettings();
    ofxXmlSettings saved;
    fuzzCheck::require(saved.loadFile(settingsFile), "the saved settings file does not load");

    // The restore button reads the saved file back.
    panel.reloadSettings();
    checkValues(panel);
    const std::vector<float> restored = valuesOf(panel);
    for (size_t i = 0; i < restored.size(); i++) {
        fuzzCheck::require(sameToSixDigits(loaded[i], restored[i]), "a restored value differs from the saved one");
    }

    // Values that went through the file once come back exactly, and so does the file.
    panel.saveSettings();
    const std::string firstSave = readSettings();
    ofControlPanel fresh;
    trackingPanel::addDefaults(fresh);
    fresh.loadSettings(settingsFile);
    fuzzCheck::require(valuesOf(fresh) == restored, "a fresh load of the saved file gives other values");
    fresh.saveSettings();
    fuzzCheck::require(readSettings() == firstSave, "saving what was loaded changed the file");
    return 0;
}
