#pragma once

#include <GL/gl.h>

#include <vector>

#include "ofBaseTypes.h"
#include "ofGLTextureName.h"

// Pixels on the graphics card, drawn stretched into a rectangle. Grey (GL_LUMINANCE),
// RGB (GL_RGB) or RGBA (GL_RGBA) bytes, rows packed, top row first.
//
// The texture keeps a copy of the pixels it was given; the GL texture is made and
// filled lazily, at the first draw after new pixels, in the GL context current then.
// Pixels may therefore be loaded without a context, and a texture drawn in another
// context (a window opened anew) fills a GL texture of that context too.
// A copy has the same size and format but no pixels until loadData.
class ofTexture : public ofBaseDraws {
public:
    ofTexture() = default;
    ofTexture(const ofTexture& other);
    ofTexture& operator=(const ofTexture& other);

    // glFormat: GL_LUMINANCE, GL_RGB or GL_RGBA. Drops earlier pixels.
    void allocate(int w, int h, int glFormat);
    // data holds w by h pixels in glFormat (GL_LUMINANCE, GL_RGB or GL_RGBA); a size or
    // format other than the allocated one allocates anew.
    void loadData(const unsigned char* data, int w, int h, int glFormat);
    void clear();
    bool isAllocated() const { return width > 0 && height > 0; }

    // Drawn in the current colour (white shows the pixels as they are); x, y is the corner
    // or the centre as ofSetRectMode says.
    void draw(float x, float y) override;
    void draw(float x, float y, float w, float h) override;
    using ofBaseDraws::draw;
    float getWidth() override { return static_cast<float>(width); }
    float getHeight() override { return static_cast<float>(height); }

private:
    // A GL texture of the current context holding the pixels; false without a context.
    bool prepare();

    int width = 0;
    int height = 0;
    int format = 0;
    std::vector<unsigned char> pixels;  // empty until loadData
    ofGLTextureName texture;
    bool bNeedsUpload = false;
};
