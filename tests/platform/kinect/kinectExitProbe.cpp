// A program that replays a Kinect recording while its main thread goes on using process-wide
// state, as the application's frame loop does: the data folder and the application-wide
// events (first used after the Kinect opened) and a static of its own (made before). Run on a
// recording the replay library cannot read, the library ends the process from the capture
// thread; the main thread must not find any of that state destroyed under it.
#include <cstdio>
#include <string>

#include "ofEvents.h"
#include "ofUtils.h"
#include "ofxKinect.h"

namespace {
const std::string madeBeforeTheKinect(64, 'k');

class Listener {
public:
    void update(ofEventArgs&) { ++calls; }
    long calls = 0;
};
}  // namespace

int main() {
    ofxKinect kinect;
    if (!kinect.init(true, false, false) || !kinect.open(0)) {
        std::printf("not opened\n");
        return 2;
    }
    Listener listener;
    ofAddListener(ofEvents().update, &listener, &Listener::update);
    ofEventArgs args;
    size_t seen = 0;
    float end = ofGetElapsedTimef() + 20;
    while (ofGetElapsedTimef() < end) {
        seen += ofToDataPath("controlPanelSettings.xml").size();
        seen += madeBeforeTheKinect.back();
        ofNotifyEvent(ofEvents().update, args);
        kinect.update();
    }
    ofRemoveListener(ofEvents().update, &listener, &Listener::update);
    std::printf("still running after 20 s (%zu, %ld)\n", seen, listener.calls);
    return 2;
}
