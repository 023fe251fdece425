// Font metrics need no window: they come from the glyphs rendered into memory at load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "ofTrueTypeFont.h"
#include "ofUtils.h"

namespace {

const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The result is checked with EXPECT, because gtest's ASSERT cannot be used in a function that
// returns a value; dpi 0 is taken as 72, as the resolution test checks.
ofTrueTypeFont loadMono(int size, bool fullSet = false, int dpi = 0, bool antialiased = true) {
    ofTrueTypeFont font;
    EXPECT_TRUE(font.loadFont(kMono, size, antialiased, fullSet, false, 0.3f, dpi));
    return font;
}

TEST(ofTrueTypeFontMetrics, MonoAtSevenPointsHasTheKnownLineHeightAndAdvance) {
    ofTrueTypeFont font = loadMono(7);
    ASSERT_TRUE(font.isLoaded());
    EXPECT_FLOAT_EQ(font.getLineHeight(), 8);
    // Every glyph of a monospace font advances 4 pixels at this size.
    struct Case { const char* text; float width; };
    // The width is that of the widest line: "ab\nabcde\nx" measures abcde, 5 × 4 = 20; the empty
    // line after a trailing newline adds nothing, and spaces advance like any glyph.
    for (Case c : {Case{"", 0}, Case{"save", 16}, Case{"restore", 28}, Case{"   ", 12}, Case{"ab\nabcde\nx", 20},
                   Case{"abc\n", 12}}) {
        EXPECT_FLOAT_EQ(font.stringWidth(c.text), c.width) << '"' << c.text << '"';
    }
}

TEST(ofTrueTypeFontMetrics, HeightIsTheBoxOfTheInkAcrossLines) {
    ofTrueTypeFont font = loadMono(20);
    float capital = font.stringHeight("A");
    EXPECT_GT(capital, 10);
    EXPECT_LT(capital, font.getLineHeight());
    // A descender reaches below the baseline; a lower-case x is shorter than a capital.
    EXPECT_GT(font.stringHeight("Ag"), capital + 2);
    EXPECT_LT(font.stringHeight("x"), capital);
    // The height is that of the box around the ink, so repeating a glyph leaves it unchanged.
    EXPECT_FLOAT_EQ(font.stringHeight("AAAA"), capital);
    // A second line adds one line height to the box.
    EXPECT_FLOAT_EQ(font.stringHeight("A\nA"), font.getLineHeight() + capital);
    // No ink, no height, whatever the layout.
    EXPECT_FLOAT_EQ(font.stringHeight(""), 0);
    EXPECT_FLOAT_EQ(font.stringHeight("   "), 0);
    EXPECT_FLOAT_EQ(font.stringHeight(" \n "), 0);
}

TEST(ofTrueTypeFontMetrics, SizeAndResolutionScaleTheMetrics) {
    ofTrueTypeFont at72 = loadMono(10);
    ofTrueTypeFont at144 = loadMono(10, false, 144);
    ofTrueTypeFont twice = loadMono(20);
    // Ten points at 144 dpi give the same pixel size as twenty points at 72, so both metrics must
    // match exactly.
    EXPECT_FLOAT_EQ(at144.getLineHeight(), twice.getLineHeight());
    EXPECT_FLOAT_EQ(at144.stringWidth("abc"), twice.stringWidth("abc"));
    // Only approximate, with a tolerance of 10 pixels over ten glyphs, since each glyph's advance
    // is rounded at its own size.
    EXPECT_NEAR(twice.stringWidth("abcdefghij"), 2 * at72.stringWidth("abcdefghij"), 10);
    // dpi 0 means 72.
    ofTrueTypeFont explicit72 = loadMono(10, false, 72);
    EXPECT_FLOAT_EQ(explicit72.stringWidth("abc"), at72.stringWidth("abc"));
    // Without anti-aliasing the layout is the same.
    ofTrueTypeFont mono = loadMono(10, false, 0, false);
    EXPECT_FLOAT_EQ(mono.stringWidth("abc"), at72.stringWidth("abc"));
    EXPECT_GT(mono.stringHeight("A"), 0);
}

TEST(ofTrueTypeFontMetrics, OnlyTheFullCharacterSetKnowsLatinOne) {
    const std::string eAcute = "\xE9";  // Latin-1 e with acute
    ofTrueTypeFont ascii = loadMono(12);
    ofTrueTypeFont full = loadMono(12, true);
    // Outside the ASCII set the glyph is absent and is skipped: it adds no width, so "aéb"
    // measures like "ab".
    EXPECT_FLOAT_EQ(ascii.stringWidth(eAcute), 0);
    EXPECT_FLOAT_EQ(ascii.stringWidth("a" + eAcute + "b"), ascii.stringWidth("ab"));
    EXPECT_FLOAT_EQ(full.stringWidth(eAcute), full.stringWidth("e"));
    // In the monospace font the accented e advances like e, but its accent raises the top of the
    // ink box.
    EXPECT_GT(full.stringHeight(eAcute), full.stringHeight("e"));
}

TEST(ofTrueTypeFontMetrics, FileIsLookedUpInTheDataFolder) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps concurrent runs apart; overwrite_existing below lets
    // a copy left by an earlier run be replaced.
    fs::path folder = fs::temp_directory_path() / ("strivex-font-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::copy_file(kMono, folder / "PANEL.TTF", fs::copy_options::overwrite_existing);
    // The root is saved and set back after the checks, which are non-fatal and cannot skip the
    // restore.
    std::string oldRoot = ofGetDataPathRoot();
    ofSetDataPathRoot(folder.string());

    ofTrueTypeFont font;
    EXPECT_TRUE(font.loadFont("PANEL.TTF", 7));
    EXPECT_TRUE(font.isLoaded());
    // Two glyphs of 4 pixels at size 7 give 8, the same as the system copy of the font.
    EXPECT_FLOAT_EQ(font.stringWidth("ab"), 8);

    ofSetDataPathRoot(oldRoot);
    fs::remove_all(folder);
}

TEST(ofTrueTypeFontMetrics, AFailedLoadLeavesNoFontBehind) {
    ofTrueTypeFont font = loadMono(7);
    ASSERT_TRUE(font.isLoaded());
    // A FIFO in the font's place would hold the loader forever.
    const std::string fifo =
        (std::filesystem::temp_directory_path() / ("strivex-fifo-" + std::to_string(::getpid()))).string();
    // The FIFO is removed at the end of the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case { const char* file; int size; };
    for (Case c :
         {Case{"/nonexistent/MONACO.TTF", 7}, Case{"/etc/hostname", 7}, Case{kMono, 0}, Case{fifo.c_str(), 7}}) {
        EXPECT_FALSE(font.loadFont(c.file, c.size)) << c.file << " at " << c.size;
        EXPECT_FALSE(font.isLoaded());
        EXPECT_FLOAT_EQ(font.stringWidth("abc"), 0);
        EXPECT_FLOAT_EQ(font.stringHeight("abc"), 0);
        ASSERT_TRUE(font.loadFont(kMono, 7));
    }
    std::filesystem::remove(fifo);
    // A font that was never loaded also reports not loaded and measures 0.
    ofTrueTypeFont never;
    EXPECT_FALSE(never.isLoaded());
    EXPECT_FLOAT_EQ(never.stringWidth("abc"), 0);
}

TEST(ofTrueTypeFontMetrics, CopiesMeasureAlike) {
    ofTrueTypeFont original = loadMono(9);
    ofTrueTypeFont copy(original);
    ofTrueTypeFont assigned;
    assigned = original;
    // Both the copy constructor and copy assignment must carry over the loaded state and every
    // metric.
    for (const ofTrueTypeFont* font : {&copy, &assigned}) {
        EXPECT_TRUE(font->isLoaded());
        EXPECT_FLOAT_EQ(font->getLineHeight(), original.getLineHeight());
        EXPECT_FLOAT_EQ(font->stringWidth("hello"), original.stringWidth("hello"));
        EXPECT_FLOAT_EQ(font->stringHeight("hello"), original.stringHeight("hello"));
    }
}

}  // namespace
