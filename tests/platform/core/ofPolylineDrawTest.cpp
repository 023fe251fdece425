#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <vector>

#include "glOffscreenTarget.h"
#include "ofPolyline.h"

namespace {
constexpr int kSize = 64;

// Mesa unloads its driver at exit before the leak check, which then cannot name (nor
// suppress) the driver's own allocations: pin every loaded driver for the whole run.
void pinGlDrivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// A small window; the tests draw into a framebuffer object of its size and read that back.
class ofPolylineDraw : public testing::Test {
protected:
    static void SetUpTestSuite() {
        int argc = 1;
        char name[] = "ofPolylineDraw";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
        glutInitWindowSize(kSize, kSize);
        glutCreateWindow(name);
        pinGlDrivers();
        target = glOffscreenTarget::bindNew(kSize, kSize);
    }

    void SetUp() override {
        ASSERT_NE(target, 0u) << "no framebuffer object in this context";
        glOffscreenTarget::bind(target);
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSize, kSize, 0, -1, 1);  // y down, as the panel draws
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LINE_SMOOTH);
        glLineWidth(1);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
    }

    // Brightness of pixel (x, y), y counted from the top.
    int pixel(const std::vector<unsigned char>& rgba, int x, int y) {
        return rgba[size_t(((kSize - 1 - y) * kSize + x) * 4)];
    }

    std::vector<unsigned char> readBack() {
        glFinish();
        std::vector<unsigned char> rgba(size_t(kSize * kSize * 4));
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    static inline GLuint target = 0;

    static ofPolyline square(bool closed) {
        ofPolyline line;
        // Pixel centres, so each side covers one row or column of pixels exactly.
        line.addVertex(10.5f, 10.5f);
        line.addVertex(50.5f, 10.5f);
        line.addVertex(50.5f, 50.5f);
        line.addVertex(10.5f, 50.5f);
        line.setClosed(closed);
        return line;
    }
};
}  // namespace

TEST_F(ofPolylineDraw, ClosedLineDrawsItsClosingSideOpenLineDoesNot) {
    square(false).draw();
    std::vector<unsigned char> open = readBack();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_GT(pixel(open, 30, 10), 200) << "top side";
    EXPECT_GT(pixel(open, 50, 30), 200) << "right side";
    EXPECT_GT(pixel(open, 30, 50), 200) << "bottom side";
    EXPECT_EQ(pixel(open, 10, 30), 0) << "no closing side on an open line";
    EXPECT_EQ(pixel(open, 30, 30), 0) << "outline only";

    glClear(GL_COLOR_BUFFER_BIT);
    square(true).draw();
    std::vector<unsigned char> closed = readBack();
    EXPECT_GT(pixel(closed, 10, 30), 200) << "closing side";
    EXPECT_GT(pixel(closed, 30, 10), 200);
    EXPECT_EQ(pixel(closed, 30, 30), 0);
}

TEST_F(ofPolylineDraw, EmptyAndSinglePointLinesDrawNothingAndLeaveNoError) {
    ofPolyline().draw();
    ofPolyline single;
    single.addVertex(20.5f, 20.5f);
    single.setClosed(true);
    single.draw();
    std::vector<unsigned char> rgba = readBack();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (size_t i = 0; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 0) << "pixel " << i / 4;
}
