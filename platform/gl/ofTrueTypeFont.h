#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

#include "ofGLTextureName.h"

// A TrueType font rendered by FreeType at one size.
//
// loadFont renders every glyph of the character set into memory, so the metrics work
// without a window; the glyphs go to a texture in the GL context of the first drawString.
// Text is bytes: with the full character set a byte is its Latin-1 character, otherwise
// only the ASCII bytes (below 128) are drawn and the others are skipped. "\n" starts a
// new line getLineHeight() lower.
class ofTrueTypeFont {
public:
    ofTrueTypeFont() = default;
    ofTrueTypeFont(const ofTrueTypeFont& other);
    ofTrueTypeFont& operator=(const ofTrueTypeFont& other);

    // filename is looked up in the data folder; fontsize in points; dpi 0 means 72.
    // makeContours and simplifyAmt are accepted for callers that pass them: outlines of
    // the glyphs are never needed here. False, with an error line, when the file does
    // not load; the font is then not loaded, whatever it held before.
    bool loadFont(const std::string& filename, int fontsize, bool bAntiAliased = true,
                  bool bFullCharacterSet = false, bool makeContours = false, float simplifyAmt = 0.3f,
                  int dpi = 0);
    bool isLoaded() const { return bLoadedOk; }

    // Distance between baselines of successive lines, as the font's designer set it.
    float getLineHeight() const { return lineHeight; }
    // The width of the widest line, by the glyphs' advances (so spaces count).
    float stringWidth(const std::string& text) const;
    // The height of the bounding box of the glyphs' bitmaps, lines getLineHeight() apart:
    // "A" measures its cap height, "Ag" also its descender; a text without ink measures 0.
    float stringHeight(const std::string& text) const;

    // (x, y) is the first line's baseline; drawn in the current colour, alpha blended.
    void drawString(const std::string& text, float x, float y);

private:
    struct Glyph {
        int width = 0, rows = 0;  // bitmap size
        int left = 0, top = 0;    // bitmap offset from the pen: right of it, above the baseline
        float advance = 0;
        int atlasX = 0, atlasY = 0;
    };

    const Glyph* glyphFor(unsigned char c) const;
    bool makeTexture();

    bool bLoadedOk = false;
    float lineHeight = 0;
    std::vector<Glyph> glyphs;  // indexed by character code
    std::vector<unsigned char> atlas;  // all bitmaps, alpha, atlasWidth by atlasHeight
    int atlasWidth = 0, atlasHeight = 0;
    ofGLTextureName texture;  // the atlas, made at the first drawString in a context
};
