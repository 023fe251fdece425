#pragma once

#include <string>

#include "ofBaseApp.h"
#include "ofWindowConstants.h"

// The program's window and frame loop over freeglut.
//
// freeglut drives one window per process, so the window's settings, its input state and
// its loop are process-wide and most operations are static; an object of this class stands
// for the window in ofSetupOpenGL and ofRunApp, and must live as long as the loop runs.
//
// Each frame of the loop: pending window-system events are handled (the input callbacks
// below run here, between frames); the application's update, then the update event; the
// window is cleared to the background colour and set up for 2-D drawing; the application's
// draw, then the draw event; the buffers are swapped; the frame number advances; the loop
// sleeps until the next frame is due at the target frame rate.
//
// For every input the application's callback runs first, then the matching event of
// ofEvents(); the event's listeners run in the order in which they were added.
class ofAppGlutWindow {
public:
    // When true (the default), the loop ends the process with exit(status) once the
    // application object is deleted; tests that run a loop inside their own process
    // turn it off and get the status back from ofRunApp.
    bool bExitProcessAtEnd = true;

    // Opens the window (closing one opened before) and makes its GL context current.
    void setupOpenGL(int w, int h, int screenMode);
    // Takes ownership of app. Calls setup once, then runs frames until ofExit, Esc or the
    // window's close button; then calls app->exit, fires the exit event, deletes app and
    // closes the window. Returns the exit status (0 for Esc and the close button).
    int runAppViaInfiniteLoop(ofBaseApp* app);

    static bool isOpen();
    // Changes whenever a window, and with it a GL context, is opened: a GL object made
    // under another number belongs to a context that is gone.
    static int getContextGeneration();
    static bool isLooping();
    // Asks the loop to end. The loop looks after handling input and after each frame:
    // a request from input comes before that frame's update; one from update or draw
    // lets its frame finish.
    static void requestExit(int status);

    static void setWindowTitle(const std::string& title);
    static void setFullscreen(bool fullscreen);
    static void toggleFullscreen();
    static bool isFullscreen();
    static int getWidth();
    static int getHeight();
    // Frames per second; 0 or less runs frames as fast as they come. 60 at start.
    static void setFrameRate(float framesPerSecond);
    static float getTargetFrameRate();
    // Takes effect at once when the window is open, else when it opens.
    static void setVerticalSync(bool sync);

    // Held keys, in the codes that keyPressed reports; -1 asks whether any key is held.
    static bool getKeyPressed(int key);

    // GLUT's input callbacks. They translate GLUT's codes, keep the held keys and the
    // pressed mouse button, and call the application and the events. Tests call them
    // directly to feed input without an X server event.
    // Ordinary keys: character codes; Esc ends the loop with status 0 and reaches no callback.
    static void keyboardDown(unsigned char key, int x, int y);
    static void keyboardUp(unsigned char key, int x, int y);
    // Special keys (GLUT_KEY_*): reported as OF_KEY_MODIFIER + the GLUT code.
    static void specialDown(int key, int x, int y);
    static void specialUp(int key, int x, int y);
    // GLUT_DOWN or GLUT_UP. Wheel turns (buttons 3 to 6) are dropped.
    static void mouseButton(int button, int state, int x, int y);
    // Motion with a button held: a drag, carrying the button that was pressed.
    static void mouseMotion(int x, int y);
    // Motion with no button held.
    static void mousePassiveMotion(int x, int y);
    static void reshape(int w, int h);
    static void entry(int state);
};
