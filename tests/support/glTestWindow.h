#pragma once

// One window per test program, opened by the first suite that needs it; every test starts
// from the default style, the screen projection and a black background.

#include <gtest/gtest.h>

#include "glPixels.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"

template <int Width, int Height>
class glWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static ofAppGlutWindow window;
        if (!ofAppGlutWindow::isOpen()) ofSetupOpenGL(&window, Width, Height, OF_WINDOW);
    }
    void SetUp() override {
        ASSERT_TRUE(ofAppGlutWindow::isOpen());
        ofSetStyle(ofStyle());
        ofSetupScreen();
        ofBackground(0, 0, 0);
    }
    static Frame frame() { return Frame(Width, Height); }
};
