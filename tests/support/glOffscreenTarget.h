#pragma once

// A framebuffer object of the test's own for drawing that the test reads back. The pixels of
// a window's own buffers that another window covers are left undefined by GL (the pixel
// ownership test), and every window test of a run shares one display; a framebuffer object
// belongs to its context alone, so what is read from it is what was drawn, whatever covers
// the window.

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glext.h>

class glOffscreenTarget {
public:
    // In the current context: a colour buffer of the given size, bound for drawing and
    // reading until something binds another. Its name, 0 when the context cannot make one.
    static GLuint bindNew(int width, int height) {
        const Functions& gl = functions();
        if (!gl.complete()) return 0;
        GLuint colour = 0, target = 0;
        gl.genRenderbuffers(1, &colour);
        gl.bindRenderbuffer(GL_RENDERBUFFER, colour);
        gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        gl.genFramebuffers(1, &target);
        gl.bindFramebuffer(GL_FRAMEBUFFER, target);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
            return 0;
        }
        return target;
    }

    // Binds a target made by bindNew in the current context again.
    static void bind(GLuint target) {
        if (functions().bindFramebuffer) functions().bindFramebuffer(GL_FRAMEBUFFER, target);
    }

private:
    struct Functions {
        PFNGLGENRENDERBUFFERSPROC genRenderbuffers = load<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
        PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = load<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
        PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage =
            load<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
        PFNGLGENFRAMEBUFFERSPROC genFramebuffers = load<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = load<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
        PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer =
            load<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
        PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus =
            load<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");

        bool complete() const {
            return genRenderbuffers && bindRenderbuffer && renderbufferStorage && genFramebuffers && bindFramebuffer &&
                   framebufferRenderbuffer && checkFramebufferStatus;
        }

        template <typename F>
        static F load(const char* name) {
            return reinterpret_cast<F>(glutGetProcAddress(name));
        }
    };

    // Loaded on first use, when a window's context exists.
    static const Functions& functions() {
        static const Functions loaded;
        return loaded;
    }
};
