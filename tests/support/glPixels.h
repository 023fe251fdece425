#pragma once

// Reading back what a test drew: the framebuffer object bound for reading (see
// glOffscreenTarget.h), or else the back buffer of the current window, before any swap.

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <ostream>
#include <vector>

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << '(' << c.r << ", " << c.g << ", " << c.b << ')';
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The window's pixels with y counted downwards from the top, like the drawing calls.
class Frame {
public:
    Frame(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
        glFinish();
        GLint target = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &target);
        glReadBuffer(target != 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }

    Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
        const unsigned char* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    // Pixels in [x0, x1) by [y0, y1) that differ from the background colour.
    int inkIn(int x0, int y0, int x1, int y1, const Rgb& background) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height && !near(at(x, y), background, 8)) ++count;
        return count;
    }

    const int width, height;

private:
    std::vector<unsigned char> rgba;
};
