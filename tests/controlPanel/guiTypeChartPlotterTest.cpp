/*
 * Checks guiTypeChartPlotter, which on each update reads the variable behind its
 * guiStatVarPointer. It refreshes the value text and appends a sample to a history of at most 100
 * entries. Sampling happens on every update when autoUpdate is set, or once when updateOnce is
 * set. Without a variable pointer, update logs and changes nothing. Also checks the label band
 * above the plot and guiTypeDrawable's layout and colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guiTypeChartPlotter.h"
#include "guiTypeDrawable.h"

namespace {

TEST(guiTypeChartPlotter, historyKeepsTheNewestSamplesOldestFirst) {
    float fps = 0;
    guiTypeChartPlotter chart;
    EXPECT_EQ(chart.var.displayName, "none");
    EXPECT_TRUE(chart.var.autoUpdate);
    // Going by the cases below, the arguments are the name, the address, a type code (1 int, 2
    // float), autoUpdate and precision.
    chart.var = guiStatVarPointer("app fps", &fps, 2, true, 2);
    for (int i = 0; i < 150; i++) {
        fps = float(i);
        chart.update();
    }
    // 150 samples into a 100-slot history drop the oldest 50, leaving 50 through 149 in order.
    ASSERT_EQ(chart.history.size(), 100u);
    EXPECT_FLOAT_EQ(chart.history.front(), 50);
    EXPECT_FLOAT_EQ(chart.history.back(), 149);
}

TEST(guiTypeChartPlotter, updateOnceTakesOneSample) {
    int count = 7;
    guiTypeChartPlotter chart;
    chart.var = guiStatVarPointer("n", &count, 1, false, 7);
    // With autoUpdate off, update takes no sample. updateOnce then allows exactly one sample and
    // clears itself, though valueText is refreshed on every update.
    chart.update();
    EXPECT_TRUE(chart.history.empty());
    chart.var.updateOnce = true;
    chart.update();
    count = 9;
    chart.update();
    EXPECT_EQ(chart.history, (std::vector<float>{7}));
    EXPECT_FALSE(chart.var.updateOnce);
    EXPECT_EQ(chart.var.valueText, "9") << "the text follows on every update";
}

TEST(guiTypeChartPlotter, textAndSampleByType) {
    struct Case {
        int type;
        float precision;
        const char* text;
        float sample;
    };
    float f = 29.973f;
    int i = 42;
    // Precision acts as whole digits: 2.9 prints like 2, and 0 rounds 29.973 to "30". Type 3 is
    // not read, so the text stays "before" and the sample is 0.
    const Case cases[] = {
        {2, 2, "29.97", 29.973f},
        {2, 2.9f, "29.97", 29.973f},
        {2, 0, "30", 29.973f},
        {1, 2, "42", 42},
        {3, 2, "before", 0},
    };
    for (const Case& c : cases) {
        guiTypeChartPlotter chart;
        void* address = c.type == 1 ? static_cast<void*>(&i) : static_cast<void*>(&f);
        chart.var = guiStatVarPointer("v", address, c.type, true, c.precision);
        chart.var.valueText = "before";
        chart.update();
        EXPECT_EQ(chart.var.valueText, c.text) << c.type << " " << c.precision;
        ASSERT_EQ(chart.history.size(), 1u);
        EXPECT_FLOAT_EQ(chart.history[0], c.sample);
    }
}

TEST(guiTypeChartPlotter, missingVariableLogsAndKeepsItsState) {
    guiTypeChartPlotter chart;
    chart.history = {1, 2};
    chart.var.valueText = "old";
    ::testing::internal::CaptureStderr();
    chart.update();
    chart.update();
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(chart.history, (std::vector<float>{1, 2}));
    EXPECT_EQ(chart.var.valueText, "old");
    size_t first = log.find("guiTypeChartPlotter::update - variable ptr is not set!");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find("variable ptr is not set!", first + 1), std::string::npos) << "once per update";
}

TEST(guiTypeChartPlotter, labelBandButNoValueText) {
    guiTypeChartPlotter chart;
    chart.name = "some chart";
    chart.hitArea.width = 200;
    chart.hitArea.height = 50;
    // The label band adds 18 above the 50-high hit area, giving a box 68 high with the hit area at
    // y 18. Only the name and a space appear, with no value text.
    chart.updateText();
    EXPECT_EQ(chart.drawStr, "some chart ");
    EXPECT_FLOAT_EQ(chart.boundingBox.height, 68);
    EXPECT_FLOAT_EQ(chart.hitArea.y, 18);
}

TEST(guiTypeDrawable, backgroundIsBlackSelectedOrNot) {
    guiTypeDrawable view;
    simpleColor black;
    black.setColor(0, 0, 0, 255);
    EXPECT_EQ(view.bgColor.getColorF(), black.getColorF());
    view.setSelected();
    EXPECT_EQ(view.bgColor.getColorF(), black.getColorF());

    // A 150-high view under the same 18-pixel band. A press at y 20 lands 2 pixels into the hit
    // area and sets state to 1.
    view.setup("preview", nullptr, 200, 150);
    view.setPosition(0, 0);
    view.updateText();
    EXPECT_EQ(view.hitArea, ofRectangle(0, 18, 200, 150));
    EXPECT_EQ(view.boundingBox, ofRectangle(0, 0, 200, 168));
    EXPECT_TRUE(view.checkHit(10, 20, false));
    EXPECT_EQ(view.state, 1);
}

}  // namespace
