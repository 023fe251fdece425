/*
 * Ties a GL texture name to the GLX context that was current when it was made, and to the window's
 * context generation, and checks both before using or deleting it.
 */
#include "ofGLTextureName.h"

#include <GL/glx.h>

#include "ofAppGlutWindow.h"

bool ofGLTextureName::usableHere() const {
    return id != 0 && context != nullptr && glXGetCurrentContext() == context &&
           contextGeneration == ofAppGlutWindow::getContextGeneration();
}

bool ofGLTextureName::makeHere() {
    void* current = glXGetCurrentContext();
    // With no current context nothing changes, and id keeps its old value.
    if (!current) return false;
    // A name of another context is that context's to keep.
    id = 0;
    glGenTextures(1, &id);
    context = current;
    contextGeneration = ofAppGlutWindow::getContextGeneration();
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void ofGLTextureName::release() {
    // Only the context that made the name deletes it; otherwise the name is just forgotten.
    if (usableHere()) glDeleteTextures(1, &id);
    id = 0;
    context = nullptr;
}
