#pragma once

#include <GL/gl.h>

// A GL texture name and the context it was made in. A texture cannot be used in another
// context (a window opened anew), so its owner makes a fresh one there and fills it again.
class ofGLTextureName {
public:
    ofGLTextureName() = default;
    ofGLTextureName(const ofGLTextureName&) = delete;
    ofGLTextureName& operator=(const ofGLTextureName&) = delete;
    ~ofGLTextureName() { release(); }

    // The name exists in the current context.
    bool usableHere() const;
    // A new, bound 2-D texture in the current context, linear and clamped to its edges; its
    // owner fills it. False without a current context.
    bool makeHere();
    // Deletes the texture where its context is still current; otherwise forgets it.
    void release();

    GLuint id = 0;

private:
    void* context = nullptr;
    int contextGeneration = 0;  // the window's context generation then (a new context may reuse the address)
};
