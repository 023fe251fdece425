/*
 * Opens a 1300 by 900 window and runs the application in it.
 */
#include "ofAppRunner.h"
#include "testApp.h"

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1300, 900, OF_WINDOW);
    ofRunApp(new testApp());
    return 0;
}
