/*
 * Keeps a CPU copy of the pixels together with a GL texture that is made lazily. allocate sets the
 * size and format and drops both the pixels and the texture. loadData copies the pixels and marks
 * an upload as pending. draw calls prepare, which makes the texture in the current context if it
 * is not usable there, then uploads any pending pixels before drawing one quad.
 */
#include "ofTexture.h"

#include "ofGraphics.h"
#include "ofLog.h"

namespace {
// Returns the bytes per pixel of a format. A result of 0 marks an unsupported format, which
// allocate treats as a failure.
int channelsOf(int glFormat) {
    switch (glFormat) {
        case GL_LUMINANCE: return 1;
        case GL_RGB: return 3;
        case GL_RGBA: return 4;
        default: return 0;
    }
}
}  // namespace

// Only the size and format are copied; the pixels stay behind until loadData.
ofTexture::ofTexture(const ofTexture& other) : ofBaseDraws() { allocate(other.width, other.height, other.format); }

ofTexture& ofTexture::operator=(const ofTexture& other) {
    if (this != &other) allocate(other.width, other.height, other.format);
    return *this;
}

void ofTexture::allocate(int w, int h, int glFormat) {
    texture.release();
    pixels.clear();
    bNeedsUpload = false;
    // A zero by zero request is the silent clear() path, and every other invalid request is
    // logged.
    if (w <= 0 || h <= 0 || channelsOf(glFormat) == 0) {
        if (w != 0 || h != 0) ofLog(OF_LOG_ERROR, "ofTexture::allocate: cannot allocate %d by %d in format %d", w, h, glFormat);
        width = height = format = 0;
        return;
    }
    width = w;
    height = h;
    format = glFormat;
}

void ofTexture::loadData(const unsigned char* data, int w, int h, int glFormat) {
    if (!data) return;
    if (w != width || h != height || glFormat != format) allocate(w, h, glFormat);
    if (!isAllocated()) return;
    // For example, 4 by 2 RGB reads 24 bytes from data.
    pixels.assign(data, data + static_cast<size_t>(width) * height * channelsOf(format));
    bNeedsUpload = true;
}

void ofTexture::clear() { allocate(0, 0, 0); }

bool ofTexture::prepare() {
    if (!texture.usableHere()) {
        if (!texture.makeHere()) return false;
        // The storage is made without data, so the pixels are uploaded again in every new context.
        glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
        bNeedsUpload = !pixels.empty();
    }
    if (bNeedsUpload) {
        glBindTexture(GL_TEXTURE_2D, texture.id);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        // An alignment of 1 keeps odd-width RGB rows packed. The push and pop restore the caller's
        // pixel store.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
        glPopClientAttrib();
        bNeedsUpload = false;
    }
    return true;
}

void ofTexture::draw(float x, float y) { draw(x, y, static_cast<float>(width), static_cast<float>(height)); }

void ofTexture::draw(float x, float y, float w, float h) {
    if (!isAllocated() || !prepare()) return;
    if (ofGetRectMode() == OF_RECTMODE_CENTER) {
        // In centre mode, drawing 100 by 50 at (200, 200) puts the corner at (150, 175).
        x -= w / 2;
        y -= h / 2;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x, y);
    glTexCoord2f(1, 0);
    glVertex2f(x + w, y);
    glTexCoord2f(1, 1);
    glVertex2f(x + w, y + h);
    glTexCoord2f(0, 1);
    glVertex2f(x, y + h);
    glEnd();
    glPopAttrib();
}
