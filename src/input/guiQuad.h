#pragma once

#include <string>

#include "ofVec3f.h"
#include "ofxXmlSettings.h"

// A quadrilateral whose four corners are kept as fractions of the rectangle it is drawn
// in, so it survives any change of that rectangle's size. The mouse picks the nearest
// corner and drags it; the corners are kept in an XML document under names built from
// keyPrefix ("QUAD_0_X", "QUAD_0_Y", ... "QUAD_3_Y").
class guiQuad {
public:
    guiQuad();

    // Picks the corner nearest to the pointer, if it lies within hitDistance pixels
    // (measured against the rectangle's width on both axes), and moves it onto the
    // pointer. Every call first clears the selection. The rectangle's edges count as inside.
    bool selectPoint(float mx, float my, float x, float y, float w, float h, float hitDistance);
    // Moves the selected corner to the pointer, clamped into the rectangle.
    bool updatePoint(float mx, float my, float x, float y, float w, float h);
    // The corners in pixels for a w by h area (kept in scaledCorners).
    ofPoint* getScaledQuadPoints(float w, float h);

    // Outline in the given colour and line width, and a square handle at each corner:
    // corner 0 red, 1 green, 2 blue, 3 cyan.
    void draw(float x, float y, float w, float h, int red, int green, int blue, int thickness);

    // Reads the corners back from cornerXml (a value above 1 becomes 1); a corner whose
    // values are missing keeps its place.
    void loadSettings();
    // Stores the corners in cornerXml under the prefix and writes it to the file (a name
    // in the data folder); false when the file could not be written.
    bool saveToFile(std::string file, std::string prefix);
    // The same with keyPrefix, and a console line that says whether it was saved.
    void saveToFile(std::string file);

    ofxXmlSettings cornerXml;
    ofPoint corners[4];
    ofPoint scaledCorners[4];
    std::string keyPrefix;
    int selectedCorner;
};
