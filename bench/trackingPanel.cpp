/*
 * Sets up the standalone tuning panel and changes single controls on it by their XML name.
 */
#include "trackingPanel.h"

#include "tuningControls.h"

void trackingPanel::addDefaults(ofControlPanel& panel) {
    panel.setup("kinect", 0, 0, 1300, 900, true, false);
    tuningControls::addAll(panel);
}

bool trackingPanel::set(ofControlPanel& panel, const std::string& xmlName, float value) {
    for (xmlAssociation& entry : panel.xmlAssociations) {
        // Only the first association that has an element and this name is changed, at value index
        // 0.
        if (entry.element != nullptr && entry.xmlName == xmlName) {
            entry.element->setValue(value, 0);
            return true;
        }
    }
    return false;
}
