#pragma once

// One window per test program, opened by the first suite that needs it, and drawn into
// through a framebuffer object of the window's size, so that what the tests read back is
// what they drew whichever windows of other tests cover this one; every test starts from
// the default style, the screen projection and a black background.

#include <gtest/gtest.h>

#include "glOffscreenTarget.h"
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
        if (ofAppGlutWindow::isOpen() && target() == 0) target() = glOffscreenTarget::bindNew(Width, Height);
    }
    void SetUp() override {
        ASSERT_TRUE(ofAppGlutWindow::isOpen());
        ASSERT_NE(target(), 0u) << "no framebuffer object in this context";
        glOffscreenTarget::bind(target());
        ofSetStyle(ofStyle());
        ofSetupScreen();
        ofBackground(0, 0, 0);
    }
    static Frame frame() { return Frame(Width, Height); }

private:
    // The window's target, made with the window (one size of window per test program).
    static GLuint& target() {
        static GLuint name = 0;
        return name;
    }
};
