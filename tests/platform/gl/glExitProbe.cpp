// A tiny windowed program for the end-of-program tests: it opens a window, draws into it
// and is ended as its argument says ("esc": the Esc key through GLUT's key callback;
// "exit5": ofExit(5)). It reports on standard output what it saw, line by line.
#include <cstdio>
#include <cstring>

#include "glOffscreenTarget.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofUtils.h"

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class ExitListener {
public:
    ExitListener() { ofAddListener(ofEvents().exit, this, &ExitListener::exit); }
    ~ExitListener() { ofRemoveListener(ofEvents().exit, this, &ExitListener::exit); }

private:
    void exit(ofEventArgs&) { say("exit event"); }
};

class ProbeApp : public ofBaseApp {
public:
    explicit ProbeApp(bool byEsc) : esc(byEsc) {}
    ~ProbeApp() override { say("deleted"); }

    // Drawn into a framebuffer object, so that the pixels read back are the ones drawn
    // whichever windows cover this one.
    void setup() override {
        if (glOffscreenTarget::bindNew(ofGetWidth(), ofGetHeight()) == 0) say("no framebuffer object");
        ofBackground(0, 0, 255);
        say("setup");
    }
    void update() override {
        if (ofGetFrameNum() != 3) return;
        if (esc) ofAppGlutWindow::keyboardDown(OF_KEY_ESC, 0, 0);
        else ofExit(5);
    }
    void draw() override {
        ofSetColor(255, 0, 0);
        ofRect(0, 0, 32, 48);
        if (ofGetFrameNum() == 2) {
            unsigned char left[4], right[4];
            glFinish();
            glReadPixels(16, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
            glReadPixels(48, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
            std::printf("drawn %d %d %d | %d %d %d\n", left[0], left[1], left[2], right[0], right[1], right[2]);
        }
    }
    void keyPressed(int key) override { std::printf("key %d\n", key); }
    void exit() override { say("exit"); }

private:
    bool esc;
};

}  // namespace

int main(int argc, char** argv) {
    bool esc = argc > 1 && std::strcmp(argv[1], "esc") == 0;
    static ExitListener listener;
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 64, 48, OF_WINDOW);
    ofRunApp(new ProbeApp(esc));
    say("ofRunApp returned");
    return 99;
}
