/*
 * Checks guiTextBase text metrics in two modes. Without a loaded font, width is the byte count
 * times 7.995 and height is 13 per line. With a loaded TrueType font, the metrics come from that
 * font. setFont ignores a null or unloaded font but keeps any font it already holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "guiTextBase.h"
#include "ofTrueTypeFont.h"

namespace {

// The TrueType fixture fails in SetUp when this font can't be loaded at 7 points.
const char* dejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

TEST(guiTextBase, bitmapMetrics) {
    struct Case {
        std::string text;
        float width, height;
    };
    // Every byte, newline included, adds 7.995: "ab\ncd" has five bytes, so 5 × 7.995 = 39.975.
    // Height is 13 per line: "\n\n" makes three lines, 39.
    const Case cases[] = {
        {"", 0, 13},
        {"A", 7.995f, 13},
        {"ab\ncd", 39.975f, 26},  // the newline counts as a byte of one long line
        {"\n\n", 15.99f, 39},
        {"arm smoothAmnt 11", 17 * 7.995f, 13},
    };
    for (const Case& c : cases) {
        guiTextBase t;
        t.setText(c.text);
        EXPECT_FLOAT_EQ(t.getTextWidth(), c.width) << c.text;
        EXPECT_FLOAT_EQ(t.stringWidth(c.text), c.width) << c.text;
        EXPECT_FLOAT_EQ(t.getTextHeight(), c.height) << c.text;
        EXPECT_FLOAT_EQ(t.stringHeight(c.text), c.height) << c.text;
        EXPECT_FLOAT_EQ(t.getTextSingleLineHeight(), 13);
    }
}

TEST(guiTextBase, heightFollowsTheLastSetText) {
    guiTextBase t;
    t.setText("a\nb");
    EXPECT_EQ(t.numNewLines, 1);
    t.text = "a\nb\nc";  // written past setText: the count stays
    // Height uses the newline count from the last setText (one), so 2 × 13 = 26, not the 39 the
    // new text would give.
    EXPECT_FLOAT_EQ(t.getTextHeight(), 26);
    t.setText("x");
    EXPECT_FLOAT_EQ(t.getTextHeight(), 13);
}

TEST(guiTextBase, onlyALoadedFontIsTaken) {
    ofTrueTypeFont unloaded;
    guiTextBase t;
    t.setFont(nullptr);
    EXPECT_FALSE(t.bRealFont);
    t.setFont(&unloaded);
    EXPECT_FALSE(t.bRealFont);
    EXPECT_FALSE(t.usingTTF());
    EXPECT_EQ(t.font, nullptr);
}

struct guiTextBaseTrueType : public ::testing::Test {
    ofTrueTypeFont font;
    void SetUp() override { ASSERT_TRUE(font.loadFont(dejaVuMono, 7)); }
};

TEST_F(guiTextBaseTrueType, metricsComeFromTheFont) {
    guiTextBase t;
    t.setFont(&font);
    ASSERT_TRUE(t.bRealFont);
    EXPECT_TRUE(t.usingTTF());
    t.setText("Ag\nx");
    EXPECT_FLOAT_EQ(t.getTextWidth(), font.stringWidth("Ag\nx"));
    EXPECT_FLOAT_EQ(t.getTextHeight(), font.stringHeight("Ag\nx"));
    EXPECT_FLOAT_EQ(t.getTextSingleLineHeight(), font.stringHeight("A"));
    EXPECT_FLOAT_EQ(t.stringHeight("gg"), font.stringHeight("gg"));
    // A monospace font at 7 points: 4 pixels a character, far from the bitmap's 7.995.
    EXPECT_FLOAT_EQ(t.stringWidth("save"), 16);
    EXPECT_GT(t.getTextSingleLineHeight(), 0);
    EXPECT_LT(t.getTextSingleLineHeight(), 13);
}

TEST_F(guiTextBaseTrueType, anUnloadedFontReturnsToBitmapMetricsButIsRemembered) {
    ofTrueTypeFont unloaded;
    guiTextBase t;
    t.setFont(&font);
    t.setFont(&unloaded);
    EXPECT_FALSE(t.bRealFont);
    EXPECT_TRUE(t.usingTTF());
    // bRealFont drops for the unloaded font, but the earlier loaded font is still held and
    // usingTTF stays true, while metrics fall back to the bitmap ones.
    EXPECT_EQ(t.font, &font);
    t.setText("save");
    EXPECT_FLOAT_EQ(t.getTextWidth(), 4 * 7.995f);
    EXPECT_FLOAT_EQ(t.getTextSingleLineHeight(), 13);
}

}  // namespace
