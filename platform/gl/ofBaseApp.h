#pragma once

#include "ofBaseSoundInput.h"
#include "ofBaseSoundOutput.h"
#include "ofDragInfo.h"
#include "ofMessage.h"

// The application the window loop runs. Every callback does nothing by default.
// The loop calls setup once, then update and draw every frame, and the input
// callbacks between frames, all on the main thread. Coordinates are window pixels,
// origin at the top left; mouse buttons are 0 (left), 1 (middle) and 2 (right).
class ofBaseApp : public ofBaseSoundInput, public ofBaseSoundOutput {
public:
    ~ofBaseApp() override = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    // Called once when the loop ends, before the application object is deleted.
    virtual void exit() {}

    virtual void windowResized(int /*w*/, int /*h*/) {}

    virtual void keyPressed(int /*key*/) {}
    virtual void keyReleased(int /*key*/) {}

    virtual void mouseMoved(int /*x*/, int /*y*/) {}
    virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased() {}
    // The loop calls this one; unless overridden it passes the release on without arguments.
    virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) { mouseReleased(); }

    virtual void dragEvent(ofDragInfo /*dragInfo*/) {}
    virtual void gotMessage(ofMessage /*msg*/) {}
    // 1 when the pointer enters the window, 0 when it leaves.
    virtual void windowEntry(int /*state*/) {}
};
