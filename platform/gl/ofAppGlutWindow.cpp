/*
 * Runs one freeglut window and the application's frame loop. setupOpenGL creates or replaces the
 * window and registers the callbacks. runAppViaInfiniteLoop then calls the app's setup, and on
 * each frame it pumps freeglut's events (which reach the app and ofEvents through those
 * callbacks), updates, draws, swaps buffers and sleeps to the target frame rate, until an exit is
 * requested or the window closes. All state sits in one never-destroyed WindowState reached
 * through W(), which the loop, the callbacks and the public setters share. setupOpenGL must run
 * first, or the loop refuses to start.
 */
#include "ofAppGlutWindow.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ordinary keys 0 to 255, special keys OF_KEY_MODIFIER + 0 to 255.
constexpr int kKeyCount = 512;

// windowId 0 means there is no window. contextGeneration goes up with each window created, so
// callers of getContextGeneration can detect that the GL context was replaced. keysHeld is kept
// equal to the number of true entries in keys.
struct WindowState {
    bool glutInitialised = false;
    int windowId = 0;
    int contextGeneration = 0;
    int width = 0;
    int height = 0;
    std::string title;
    bool fullscreen = false;
    float targetFrameRate = 60;
    int verticalSync = -1;  // -1: leave the driver's choice

    ofBaseApp* app = nullptr;
    bool looping = false;
    bool exitRequested = false;
    int exitStatus = 0;

    bool keys[kKeyCount] = {};
    int keysHeld = 0;
    // Bit b of heldButtons is set while mouse button b is down; dragButton is the button reported
    // with drag events.
    unsigned heldButtons = 0;
    int dragButton = 0;
};

// Never destroyed: the main thread may still run the loop while another thread ends the process.
WindowState& W() {
    static WindowState* state = new WindowState;
    return *state;
}

// The extension list is separated by spaces, and one name can be the prefix of another, so a match
// counts only when a space or an end of the list bounds it on both sides.
bool hasGlxExtension(Display* display, const char* name) {
    const char* list = glXQueryExtensionsString(display, DefaultScreen(display));
    if (!list) return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        bool startsWord = at == list || at[-1] == ' ';
        bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

void applyVerticalSync() {
    WindowState& w = W();
    // Acts only once setVerticalSync has chosen a value and a window exists; setupOpenGL calls
    // this again, so a choice made earlier reaches each new context.
    if (w.verticalSync < 0 || w.windowId == 0) return;
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return;
    int interval = w.verticalSync;
    auto address = [](const char* name) { return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)); };
    // The EXT entry point takes the display and drawable, the MESA one only the interval; the
    // first one that is both advertised and resolvable is used.
    if (hasGlxExtension(display, "GLX_EXT_swap_control")) {
        auto swapInterval = reinterpret_cast<void (*)(Display*, GLXDrawable, int)>(address("glXSwapIntervalEXT"));
        if (swapInterval) {
            swapInterval(display, drawable, interval);
            return;
        }
    }
    if (hasGlxExtension(display, "GLX_MESA_swap_control")) {
        auto swapInterval = reinterpret_cast<int (*)(unsigned)>(address("glXSwapIntervalMESA"));
        if (swapInterval) {
            swapInterval(static_cast<unsigned>(interval));
            return;
        }
    }
    // The SGI form cannot switch synchronisation off.
    if (interval > 0 && hasGlxExtension(display, "GLX_SGI_swap_control")) {
        auto swapInterval = reinterpret_cast<int (*)(int)>(address("glXSwapIntervalSGI"));
        if (swapInterval) swapInterval(interval);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// Mesa unloads its GL driver while the process exits, before the leak check runs; the
// driver's own allocations then have no module name and slip past the suppressions for
// it. Keeping the driver loaded to the end lets them be named.
void keepGlDriverLoaded() {
    // dl_iterate_phdr visits every loaded object; the callback collects the names containing
    // _dri.so and returns 0 to keep the iteration going.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD only takes a new reference to a library that is already loaded, and
    // RTLD_NODELETE keeps it mapped past any dlclose.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void keepGlDriverLoaded() {}
#endif

void setKeyHeld(int key, bool held) {
    WindowState& w = W();
    // Out-of-range keys and repeated presses or releases are ignored, so keysHeld moves only on a
    // real change and auto-repeat presses do not inflate it.
    if (key < 0 || key >= kKeyCount || w.keys[key] == held) return;
    w.keys[key] = held;
    w.keysHeld += held ? 1 : -1;
}

bool isLetter(int key) { return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'); }

void pressKey(int key) {
    setKeyHeld(key, true);
    if (ofBaseApp* app = W().app) app->keyPressed(key);
    ofKeyEventArgs args;
    args.key = key;
    ofNotifyEvent(ofEvents().keyPressed, args);
}

void releaseKey(int key) {
    setKeyHeld(key, false);
    // Shift may be let go before the letter, so the release names the other case.
    if (isLetter(key)) setKeyHeld(key ^ 0x20, false);
    if (ofBaseApp* app = W().app) app->keyReleased(key);
    ofKeyEventArgs args;
    args.key = key;
    ofNotifyEvent(ofEvents().keyReleased, args);
}

ofMouseEventArgs mouseArgs(int x, int y, int button) {
    ofMouseEventArgs args;
    args.x = x;
    args.y = y;
    args.button = button;
    return args;
}

// freeglut reports wheel turns as presses and releases of buttons 3 and 4 (vertical)
// and 5 and 6 (horizontal).
bool isWheel(int button) { return button >= 3 && button <= 6; }

void glutDisplay() {
    // Frames are drawn by the loop itself; an exposed window is repainted by the next frame.
}

void glutClose() {
    WindowState& w = W();
    w.windowId = 0;
    // Clearing windowId is enough for the loop's checks to end it; an exit status is requested
    // only while the loop runs.
    if (w.looping) ofAppGlutWindow::requestExit(0);
}

void makeWindowCurrent() {
    int id = W().windowId;
    // glutSetWindow is called only when another window is current, since freeglut calls act on the
    // current window.
    if (id != 0 && glutGetWindow() != id) glutSetWindow(id);
}

void drawFrame(ofBaseApp* app) {
    makeWindowCurrent();
    ofSetupScreen();
    const float* bg = ofBgColorPtr();
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    app->draw();
    ofEventArgs args;
    ofNotifyEvent(ofEvents().draw, args);
    // The app's draw or a draw listener may have closed the window, and there is then nothing to
    // swap.
    if (W().windowId != 0) glutSwapBuffers();
}

void closeWindow() {
    WindowState& w = W();
    if (w.windowId == 0) return;
    glutDestroyWindow(w.windowId);
    // freeglut closes windows while it handles events.
    glutMainLoopEvent();
    w.windowId = 0;
}

}  // namespace

void ofAppGlutWindow::setupOpenGL(int w, int h, int screenMode) {
    WindowState& s = W();
    if (!s.glutInitialised) {
        // glutInit may rewrite argc and argv, so they are writable locals; initialisation happens
        // once per process.
        int argc = 1;
        char name[] = "strivex";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        // The loop, not freeglut, decides what a closed window means.
        glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
        s.glutInitialised = true;
    }
    // A second setupOpenGL replaces the existing window rather than adding another.
    closeWindow();
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(w, h);
    s.windowId = glutCreateWindow(s.title.c_str());
    // Each window brings a new GL context, and objects made in the old context do not carry over.
    ++s.contextGeneration;
    s.width = w;
    s.height = h;
    keepGlDriverLoaded();

    glutDisplayFunc(glutDisplay);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboardDown);
    glutKeyboardUpFunc(keyboardUp);
    glutSpecialFunc(specialDown);
    glutSpecialUpFunc(specialUp);
    glutMouseFunc(mouseButton);
    glutMotionFunc(mouseMotion);
    glutPassiveMotionFunc(mousePassiveMotion);
    glutEntryFunc(entry);
    glutCloseFunc(glutClose);

    s.fullscreen = screenMode == OF_FULLSCREEN;
    if (s.fullscreen) {
        glutFullScreen();
        // The window system reports the new size a frame or two later; setup already
        // lays out for the screen.
        s.width = glutGet(GLUT_SCREEN_WIDTH);
        s.height = glutGet(GLUT_SCREEN_HEIGHT);
    }
    applyVerticalSync();
    // A new context starts from GL's defaults; give it the current style.
    ofSetStyle(ofGetStyle());
    ofSetupScreen();
}

int ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
    WindowState& s = W();
    if (!app) {
        ofLog(OF_LOG_ERROR, "ofRunApp: no application");
        // bExitProcessAtEnd chooses between ending the process with the status and returning it to
        // the caller.
        if (bExitProcessAtEnd) std::exit(1);
        return 1;
    }
    if (s.windowId == 0) {
        ofLog(OF_LOG_ERROR, "ofRunApp: no window; call ofSetupOpenGL first");
        // The call owns the app: it is deleted here on failure, and after exit() on success.
        delete app;
        if (bExitProcessAtEnd) std::exit(1);
        return 1;
    }
    s.app = app;
    s.looping = true;
    s.exitRequested = false;
    s.exitStatus = 0;
    ofSetFrameNum(0);

    makeWindowCurrent();
    ofSetupScreen();
    app->setup();
    ofEventArgs args;
    ofNotifyEvent(ofEvents().setup, args);

    Clock::time_point nextFrame = Clock::now();
    Clock::time_point previousStart{};
    double smoothedInterval = 0;
    // Ends when requestExit has set the flag or the window has closed; both are checked again
    // after the events and after update, because either can end the frame midway.
    while (!s.exitRequested && s.windowId != 0) {
        Clock::time_point start = Clock::now();
        // The first frame has no previous start, so the first estimate is written on the second
        // frame.
        if (previousStart != Clock::time_point{}) {
            double interval = std::chrono::duration<double>(start - previousStart).count();
            // Exponential smoothing with weight 0.1 on the newest interval: a smoothed 0.02 s and
            // a 0.03 s frame give 0.021 s, an estimate of about 47.6 fps.
            smoothedInterval = smoothedInterval == 0 ? interval : 0.9 * smoothedInterval + 0.1 * interval;
            if (smoothedInterval > 0) ofSetFrameRateEstimate(static_cast<float>(1.0 / smoothedInterval));
        }
        previousStart = start;

        glutMainLoopEvent();
        if (s.exitRequested || s.windowId == 0) break;

        app->update();
        ofNotifyEvent(ofEvents().update, args);
        if (s.windowId == 0) break;
        drawFrame(app);
        ofSetFrameNum(ofGetFrameNum() + 1);

        if (s.targetFrameRate > 0) {
            auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / s.targetFrameRate));
            // Deadlines advance by whole periods, so a short overrun is absorbed by a shorter
            // sleep on the next frames.
            nextFrame += period;
            Clock::time_point now = Clock::now();
            // At 60 fps the period is about 16.7 ms; a deadline 40 ms in the past restarts the
            // schedule from now instead of running frames back to back.
            if (nextFrame < now - period) nextFrame = now;  // fell behind: do not race to catch up
            std::this_thread::sleep_until(nextFrame);
        }
    }
    s.looping = false;

    app->exit();
    ofNotifyEvent(ofEvents().exit, args);
    // The application's textures go while their context still exists.
    makeWindowCurrent();
    delete app;
    s.app = nullptr;
    closeWindow();

    int status = s.exitStatus;
    if (bExitProcessAtEnd) std::exit(status);
    return status;
}

bool ofAppGlutWindow::isOpen() { return W().windowId != 0; }
int ofAppGlutWindow::getContextGeneration() { return W().contextGeneration; }
bool ofAppGlutWindow::isLooping() { return W().looping; }

void ofAppGlutWindow::requestExit(int status) {
    WindowState& s = W();
    // Only the first request counts, so its status is the one the loop returns.
    if (s.exitRequested) return;
    s.exitRequested = true;
    s.exitStatus = status;
}

void ofAppGlutWindow::setWindowTitle(const std::string& title) {
    W().title = title;
    if (W().windowId != 0) {
        makeWindowCurrent();
        glutSetWindowTitle(title.c_str());
    }
}

void ofAppGlutWindow::setFullscreen(bool fullscreen) {
    // Compared with the stored flag, so a call that asks for the current mode does not toggle.
    if (fullscreen != W().fullscreen) toggleFullscreen();
}

void ofAppGlutWindow::toggleFullscreen() {
    WindowState& s = W();
    s.fullscreen = !s.fullscreen;
    if (s.windowId != 0) {
        makeWindowCurrent();
        // width and height are not changed here; reshape records the size when the window system
        // reports it.
        glutFullScreenToggle();
    }
}

bool ofAppGlutWindow::isFullscreen() { return W().fullscreen; }
int ofAppGlutWindow::getWidth() { return W().width; }
int ofAppGlutWindow::getHeight() { return W().height; }
void ofAppGlutWindow::setFrameRate(float framesPerSecond) { W().targetFrameRate = framesPerSecond; }
float ofAppGlutWindow::getTargetFrameRate() { return W().targetFrameRate; }

void ofAppGlutWindow::setVerticalSync(bool sync) {
    // Stores 1 or 0, which also lets a later setupOpenGL apply the choice to a new context.
    W().verticalSync = sync ? 1 : 0;
    applyVerticalSync();
}

bool ofAppGlutWindow::getKeyPressed(int key) {
    const WindowState& s = W();
    // -1 asks whether any key at all is held.
    if (key == -1) return s.keysHeld > 0;
    return key >= 0 && key < kKeyCount && s.keys[key];
}

void ofAppGlutWindow::keyboardDown(unsigned char key, int, int) {
    // Escape never reaches the app: its press requests an exit with status 0, and its release is
    // dropped to match.
    if (key == OF_KEY_ESC) {
        requestExit(0);
        return;
    }
    pressKey(key);
}

void ofAppGlutWindow::keyboardUp(unsigned char key, int, int) {
    if (key == OF_KEY_ESC) return;
    releaseKey(key);
}

// Special keys are offset by OF_KEY_MODIFIER, so they share the key table with characters without
// colliding.
void ofAppGlutWindow::specialDown(int key, int, int) { pressKey(OF_KEY_MODIFIER + key); }
void ofAppGlutWindow::specialUp(int key, int, int) { releaseKey(OF_KEY_MODIFIER + key); }

void ofAppGlutWindow::mouseButton(int button, int state, int x, int y) {
    // Wheel turns are dropped, and buttons outside 0 to 31 do not fit the 32-bit mask.
    if (isWheel(button) || button < 0 || button >= 32) return;
    WindowState& s = W();
    ofMouseEventArgs args = mouseArgs(x, y, button);
    if (state == GLUT_DOWN) {
        s.heldButtons |= 1u << button;
        s.dragButton = button;
        if (s.app) s.app->mousePressed(x, y, button);
        ofNotifyEvent(ofEvents().mousePressed, args);
    } else {
        s.heldButtons &= ~(1u << button);
        // With another button still held, drags go on with that one.
        if (s.dragButton == button && s.heldButtons != 0) s.dragButton = __builtin_ctz(s.heldButtons);
        if (s.app) s.app->mouseReleased(x, y, button);
        ofNotifyEvent(ofEvents().mouseReleased, args);
    }
}

void ofAppGlutWindow::mouseMotion(int x, int y) {
    WindowState& s = W();
    // The button from the latest press, or the lowest still held after that one was released.
    ofMouseEventArgs args = mouseArgs(x, y, s.dragButton);
    if (s.app) s.app->mouseDragged(x, y, s.dragButton);
    ofNotifyEvent(ofEvents().mouseDragged, args);
}

void ofAppGlutWindow::mousePassiveMotion(int x, int y) {
    ofMouseEventArgs args = mouseArgs(x, y, 0);
    if (ofBaseApp* app = W().app) app->mouseMoved(x, y);
    ofNotifyEvent(ofEvents().mouseMoved, args);
}

void ofAppGlutWindow::reshape(int w, int h) {
    WindowState& s = W();
    s.width = w;
    s.height = h;
    // The viewport is set only while a window exists; the size is stored either way.
    if (s.windowId != 0) glViewport(0, 0, w, h);
    if (s.app) s.app->windowResized(w, h);
}

void ofAppGlutWindow::entry(int state) {
    // GLUT_ENTERED maps to 1 and leaving maps to 0.
    if (ofBaseApp* app = W().app) app->windowEntry(state == GLUT_ENTERED ? 1 : 0);
}
