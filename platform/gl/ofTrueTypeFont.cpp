/*
 * Renders the ASCII or Latin-1 glyphs of a font with FreeType. The metrics are stored per
 * character code, and the coverage bitmaps are packed into one byte atlas. stringWidth and
 * stringHeight read only those metrics. drawString first calls makeTexture, which uploads the
 * atlas as an alpha texture in the current context. It then emits one quad per inked glyph, tinted
 * by the current colour through modulate and blending. Copies take the atlas but not the GL
 * texture, so each object uploads its own.
 */
#include "ofTrueTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>

#include "ofFileUtils.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace {

// One glyph's coverage as bytes 0 to 255, rows top-down and packed.
std::vector<unsigned char> coverageOf(const FT_Bitmap& bitmap) {
    int width = static_cast<int>(bitmap.width);
    int rows = static_cast<int>(bitmap.rows);
    std::vector<unsigned char> out(static_cast<size_t>(width) * rows);
    // A negative pitch means the rows are stored bottom-up, so output row r is read from stored
    // row rows-1-r.
    int pitch = std::abs(bitmap.pitch);
    for (int r = 0; r < rows; ++r) {
        const unsigned char* row = bitmap.pitch >= 0 ? bitmap.buffer + r * pitch : bitmap.buffer + (rows - 1 - r) * pitch;
        for (int c = 0; c < width; ++c) {
            unsigned char value;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Mono rows hold one bit per pixel, most significant bit first. For c = 10, byte 1
                // is read with mask 0x20.
                value = (row[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays > 1 && bitmap.num_grays != 256) {
                // Scales other grey counts to 0..255: with num_grays 16, a value of 15 gives 255
                // and a value of 8 gives 136.
                value = static_cast<unsigned char>(row[c] * 255 / (bitmap.num_grays - 1));
            } else {
                value = row[c];
            }
            out[static_cast<size_t>(r) * width + c] = value;
        }
    }
    return out;
}

}  // namespace

// texture stays default, so the copy makes its own at its first drawString.
ofTrueTypeFont::ofTrueTypeFont(const ofTrueTypeFont& other)
    : bLoadedOk(other.bLoadedOk),
      lineHeight(other.lineHeight),
      glyphs(other.glyphs),
      atlas(other.atlas),
      atlasWidth(other.atlasWidth),
      atlasHeight(other.atlasHeight) {}

ofTrueTypeFont& ofTrueTypeFont::operator=(const ofTrueTypeFont& other) {
    if (this == &other) return *this;
    // Releasing the texture makes the next drawString upload the newly assigned atlas.
    texture.release();
    bLoadedOk = other.bLoadedOk;
    lineHeight = other.lineHeight;
    glyphs = other.glyphs;
    atlas = other.atlas;
    atlasWidth = other.atlasWidth;
    atlasHeight = other.atlasHeight;
    return *this;
}

bool ofTrueTypeFont::loadFont(const std::string& filename, int fontsize, bool bAntiAliased, bool bFullCharacterSet,
                              bool /*makeContours*/, float /*simplifyAmt*/, int dpi) {
    // Everything is reset first, so every failure return leaves the font unloaded.
    texture.release();
    bLoadedOk = false;
    lineHeight = 0;
    glyphs.clear();
    atlas.clear();
    atlasWidth = atlasHeight = 0;

    std::string path = ofToDataPath(filename, true);
    if (fontsize <= 0) {
        ofLog(OF_LOG_ERROR, "ofTrueTypeFont::loadFont: size %d is not a font size", fontsize);
        return false;
    }
    if (dpi <= 0) dpi = 72;
    // FreeType would wait forever on a FIFO in the font's place.
    if (!ofIsRegularFileOrReport(path)) return false;

    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        ofLog(OF_LOG_ERROR, "ofTrueTypeFont::loadFont: FreeType did not start");
        return false;
    }
    FT_Face face;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        ofLog(OF_LOG_ERROR, "ofTrueTypeFont::loadFont: could not load font \"%s\"", path.c_str());
        FT_Done_FreeType(library);
        return false;
    }
    // The size is in 26.6 fixed point: 12 points becomes 768.
    if (FT_Set_Char_Size(face, fontsize << 6, fontsize << 6, dpi, dpi) != 0) {
        ofLog(OF_LOG_ERROR, "ofTrueTypeFont::loadFont: \"%s\" has no size %d", path.c_str(), fontsize);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return false;
    }
    // FreeType metrics are in 1/64 pixel.
    lineHeight = face->size->metrics.height / 64.0f;

    const int count = bFullCharacterSet ? 256 : 128;
    glyphs.assign(count, Glyph());
    std::vector<std::vector<unsigned char>> coverage(count);
    FT_Int32 flags = FT_LOAD_RENDER | (bAntiAliased ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
    // Codes below 32 keep empty glyphs with zero advance, so they draw nothing and take no room.
    for (int c = 32; c < count; ++c) {
        // A character the font lacks draws nothing and takes no room.
        if (FT_Get_Char_Index(face, static_cast<FT_ULong>(c)) == 0) continue;
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), flags) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        Glyph& g = glyphs[c];
        g.width = static_cast<int>(slot->bitmap.width);
        g.rows = static_cast<int>(slot->bitmap.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.advance = slot->advance.x / 64.0f;
        coverage[c] = coverageOf(slot->bitmap);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Shelf packing into one texture, a pixel of space around every glyph so that
    // linear filtering never reaches a neighbour.
    size_t area = 0;
    int widest = 0;
    for (const Glyph& g : glyphs) {
        // Each glyph's area includes a one-pixel gap to its right and below.
        area += static_cast<size_t>(g.width + 1) * (g.rows + 1);
        widest = std::max(widest, g.width);
    }
    atlasWidth = 64;
    while (static_cast<size_t>(atlasWidth) * atlasWidth < area * 2 || atlasWidth < widest + 2) atlasWidth *= 2;
    // Positions start at 1 for the leading border. shelf holds the tallest glyph in the current
    // row.
    int x = 1, y = 1, shelf = 0;
    for (Glyph& g : glyphs) {
        if (g.width == 0 || g.rows == 0) continue;
        // When a glyph and its gap would pass the right edge, a new shelf starts below the tallest
        // glyph of this one.
        if (x + g.width + 1 > atlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g.atlasX = x;
        g.atlasY = y;
        x += g.width + 1;
        shelf = std::max(shelf, g.rows);
    }
    // The height is not rounded to a power of two; it ends one border row past the last shelf.
    atlasHeight = y + shelf + 1;
    atlas.assign(static_cast<size_t>(atlasWidth) * atlasHeight, 0);
    for (int c = 0; c < count; ++c) {
        const Glyph& g = glyphs[c];
        // Empty glyphs have 0 rows, so nothing is copied for them.
        for (int r = 0; r < g.rows; ++r)
            std::copy_n(coverage[c].data() + static_cast<size_t>(r) * g.width, g.width,
                        atlas.data() + static_cast<size_t>(g.atlasY + r) * atlasWidth + g.atlasX);
    }

    bLoadedOk = true;
    return true;
}

const ofTrueTypeFont::Glyph* ofTrueTypeFont::glyphFor(unsigned char c) const {
    // Codes at or past the glyph count return null: with 128 glyphs, bytes above 127 are skipped
    // by every caller.
    return c < glyphs.size() ? &glyphs[c] : nullptr;
}

float ofTrueTypeFont::stringWidth(const std::string& text) const {
    float widest = 0, line = 0;
    for (char ch : text) {
        if (ch == '\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        // For example, with advances of 7, 3 and 7, "a b" measures 17.
        if (const Glyph* g = glyphFor(static_cast<unsigned char>(ch))) line += g->advance;
    }
    return std::max(widest, line);
}

float ofTrueTypeFont::stringHeight(const std::string& text) const {
    bool ink = false;
    float top = 0, bottom = 0, baseline = 0;
    for (char ch : text) {
        if (ch == '\n') {
            baseline += lineHeight;
            continue;
        }
        const Glyph* g = glyphFor(static_cast<unsigned char>(ch));
        if (!g || g->rows == 0) continue;
        // y grows downwards, so a glyph's top is its bearing above the baseline. The ink flag lets
        // the first inked glyph seed the bounds, so lines without ink only move the baseline.
        float glyphTop = baseline - g->top;
        float glyphBottom = glyphTop + g->rows;
        top = ink ? std::min(top, glyphTop) : glyphTop;
        bottom = ink ? std::max(bottom, glyphBottom) : glyphBottom;
        ink = true;
    }
    return ink ? bottom - top : 0;
}

bool ofTrueTypeFont::makeTexture() {
    // The atlas is uploaded once per context; later calls return early.
    if (texture.usableHere()) return true;
    if (!texture.makeHere()) return false;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // GL_ALPHA with modulate draws in the current colour, with the glyph coverage as alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, atlasWidth, atlasHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE, atlas.data());
    glPopClientAttrib();
    return true;
}

void ofTrueTypeFont::drawString(const std::string& text, float x, float y) {
    if (!bLoadedOk || text.empty() || !makeTexture()) return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // These are the sizes of one texel in texture coordinates, so the atlas pixel positions map
    // straight to u and v.
    const float du = 1.0f / atlasWidth, dv = 1.0f / atlasHeight;
    float penX = x, baseline = y;
    glBegin(GL_QUADS);
    for (char ch : text) {
        if (ch == '\n') {
            penX = x;
            baseline += lineHeight;
            continue;
        }
        const Glyph* g = glyphFor(static_cast<unsigned char>(ch));
        if (!g) continue;
        if (g->width > 0 && g->rows > 0) {
            // The bitmap sits left of the pen by the bearing and reaches up from the baseline by
            // top.
            float x0 = penX + g->left, y0 = baseline - g->top;
            float x1 = x0 + g->width, y1 = y0 + g->rows;
            float u0 = g->atlasX * du, v0 = g->atlasY * dv;
            float u1 = (g->atlasX + g->width) * du, v1 = (g->atlasY + g->rows) * dv;
            glTexCoord2f(u0, v0);
            glVertex2f(x0, y0);
            glTexCoord2f(u1, v0);
            glVertex2f(x1, y0);
            glTexCoord2f(u1, v1);
            glVertex2f(x1, y1);
            glTexCoord2f(u0, v1);
            glVertex2f(x0, y1);
        }
        // The pen advances for empty glyphs too, so a space moves the following text.
        penX += g->advance;
    }
    glEnd();
    glPopAttrib();
}
