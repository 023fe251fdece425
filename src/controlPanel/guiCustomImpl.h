#pragma once

#include <string>

// Custom panel content: draws itself into the rectangle its host gives it and takes plain window coordinates.
// Every operation has a default, so an implementation overrides only what it needs.
class guiCustomImpl {
public:
    guiCustomImpl() = default;
    virtual ~guiCustomImpl() = default;

    virtual void saveSettings(std::string file);
    virtual void reloadSettings();
    virtual void saveSettings();
    virtual void loadSettings(std::string file);
    virtual void update();
    virtual void draw(float x, float y, float w, float h);
    virtual void mousePressed(float x, float y);
    virtual void mouseDragged(float x, float y);
    virtual void mouseReleased();
};
