/*
 * Samples a watched variable into a bounded history and draws it as a line over the hit area, with
 * the variable's current text and the min and max labels. update has to run before render for the
 * text and the history to change. The history is trimmed from the front.
 */
#include "guiTypeChartPlotter.h"

#include <GL/gl.h>

#include "ofGraphics.h"
#include "ofLog.h"
#include "ofMath.h"
#include "ofUtils.h"

guiTypeChartPlotter::guiTypeChartPlotter() : var("none", nullptr, 2, true, 7) {}

float guiTypeChartPlotter::sample() const {
    if (var.varType == 2) return *static_cast<const float*>(var.valuePtr);
    if (var.varType == 1) return float(*static_cast<const int*>(var.valuePtr));
    return 0;
}

void guiTypeChartPlotter::update() {
    updateBoundingBox();
    if (var.valuePtr == nullptr) {
        ofLog(OF_LOG_ERROR, "guiTypeChartPlotter::update - variable ptr is not set!");
        return;
    }

    if (var.varType == 2) {
        var.valueText = ofToString(*static_cast<const float*>(var.valuePtr), int(var.precision));
    } else if (var.varType == 1) {
        var.valueText = ofToString(*static_cast<const int*>(var.valuePtr));
    }

    // With autoUpdate off, updateOnce records exactly one sample and is then cleared.
    if (var.autoUpdate || var.updateOnce) {
        history.push_back(sample());
        // At most one sample is dropped per update. Shrinking historyLength by several therefore
        // trims over several updates, and a length of zero or less keeps nothing.
        if (history.size() > size_t(historyLength > 0 ? historyLength : 0)) history.erase(history.begin());
        var.updateOnce = false;
    }
}

void guiTypeChartPlotter::render() {
    float left = hitArea.x;
    float bottom = hitArea.y + hitArea.height;
    float line = displayText.getTextSingleLineHeight();

    ofPushStyle();
    ofPushMatrix();
    glColor4fv(textColor.getColorF().data());
    renderText(0, 0);

    ofFill();
    glColor4fv(bgColor.getColorF().data());
    ofRect(hitArea.x, hitArea.y, hitArea.width, hitArea.height);

    if (!history.empty()) {
        glColor4fv(fgColor.getSelectedColorF().data());
        ofNoFill();
        ofBeginShape();
        for (size_t i = 0; i < history.size(); i++) {
            // Both axes are clamped. x spreads samples over historyLength slots, so a short
            // history fills only the left part: 50 of 100 samples reach halfway. Values beyond min
            // or max sit on the edges.
            float x = ofMap(float(i), 0, float(historyLength), left, left + hitArea.width, true);
            float y = ofMap(history[i], min, max, bottom, bottom - hitArea.height, true);
            ofVertex(x, y);
        }
        ofEndShape(false);
    }

    ofFill();
    glColor4fv(textColor.getColorF().data());
    displayText.renderString(var.displayName + ": " + var.valueText, left + 2, bottom - 3 * line);
    displayText.renderString("max: " + ofToString(max, 0), left + 2, hitArea.y + line + 2);
    displayText.renderString("min: " + ofToString(min, 0), left + 2, bottom - 8);

    ofNoFill();
    glColor4fv(outlineColor.getColorF().data());
    ofRect(hitArea.x, hitArea.y, hitArea.width, hitArea.height);

    ofPopMatrix();
    ofPopStyle();
}
