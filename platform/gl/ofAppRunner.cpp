/*
 * Free functions that remember the one window given to ofSetupOpenGL and forward everything else
 * to the window class, whose static operations work whether or not a window was registered.
 */
#include "ofAppRunner.h"

#include <cstdlib>

#include "ofLog.h"

namespace {
// A function-local static, so the pointer is null until ofSetupOpenGL sets it.
ofAppGlutWindow*& currentWindow() {
    static ofAppGlutWindow* window = nullptr;
    return window;
}
}  // namespace

void ofSetupOpenGL(ofAppGlutWindow* window, int w, int h, int screenMode) {
    currentWindow() = window;
    if (window) window->setupOpenGL(w, h, screenMode);
}

int ofRunApp(ofBaseApp* app) {
    ofAppGlutWindow* window = currentWindow();
    // With no window, app is deleted and the process exits with status 1, so ofRunApp does not
    // return.
    if (!window) {
        ofLog(OF_LOG_ERROR, "ofRunApp: no window; call ofSetupOpenGL first");
        delete app;
        std::exit(1);
    }
    return window->runAppViaInfiniteLoop(app);
}

void ofExit(int status) {
    // Outside the loop there is no frame to finish, so the process ends at once.
    if (ofAppGlutWindow::isLooping()) {
        ofAppGlutWindow::requestExit(status);
    } else {
        std::exit(status);
    }
}

void ofSetFrameRate(int targetRate) { ofAppGlutWindow::setFrameRate(static_cast<float>(targetRate)); }
float ofGetTargetFrameRate() { return ofAppGlutWindow::getTargetFrameRate(); }
void ofSetVerticalSync(bool sync) { ofAppGlutWindow::setVerticalSync(sync); }
void ofSetWindowTitle(const std::string& title) { ofAppGlutWindow::setWindowTitle(title); }
void ofToggleFullscreen() { ofAppGlutWindow::toggleFullscreen(); }
void ofSetFullscreen(bool fullscreen) { ofAppGlutWindow::setFullscreen(fullscreen); }
int ofGetWidth() { return ofAppGlutWindow::getWidth(); }
int ofGetHeight() { return ofAppGlutWindow::getHeight(); }
bool ofGetKeyPressed(int key) { return ofAppGlutWindow::getKeyPressed(key); }
