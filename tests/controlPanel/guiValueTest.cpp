/*
 * Checks guiValue, which holds values by index, each with its own min and max. Its setters clamp
 * to that range and refuse non-finite input or a zero-width range, returning false. The getters
 * give float, truncated int, nonzero-as-true and fraction-of-range views, and out-of-range indices
 * read 0. Also checks simpleColor's 0..255 scaling and guiColor's choice between normal, selected
 * and disabled colours.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <limits>

#include "guiColor.h"
#include "guiValue.h"
#include "simpleColor.h"

namespace {

// Chooses whether a table row calls setValue or setValueAsPct.
enum class Op { set, setPct };

struct SetterCase {
    const char* what;
    float initial, min, max;
    Op op;
    float input;
    bool accepted;
    // Expected views after the call: float, int truncated toward zero, bool as nonzero, and
    // fraction of the range.
    float valueF, valueI, valueB, pct;
};

class guiValueSetters : public ::testing::TestWithParam<SetterCase> {};

TEST_P(guiValueSetters, storesClampedValueAndItsViews) {
    const SetterCase& c = GetParam();
    guiValue v;
    v.addValue(c.initial, c.min, c.max);
    bool accepted = c.op == Op::set ? v.setValue(c.input, 0) : v.setValueAsPct(c.input, 0);
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_FLOAT_EQ(v.getValueF(0), c.valueF);
    EXPECT_FLOAT_EQ(v.getValueI(0), c.valueI);
    EXPECT_FLOAT_EQ(v.getValueB(0), c.valueB);
    // The fraction is (value - min)/(max - min): 2.7 in -10..10 gives 12.7 / 20 = 0.635. Refused
    // input leaves the earlier value and its fraction.
    EXPECT_FLOAT_EQ(v.getPct(0), c.pct);
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    guiValueTable, guiValueSetters,
    ::testing::Values(
        SetterCase{"above max clamps", 50, 0, 100, Op::set, 150, true, 100, 100, 1, 1},
        SetterCase{"below min clamps", 50, 0, 100, Op::set, -3, true, 0, 0, 0, 0},
        SetterCase{"positive truncates toward zero", 0, -10, 10, Op::set, 2.7f, true, 2.7f, 2, 1, 0.635f},
        SetterCase{"negative truncates toward zero", 0, -10, 10, Op::set, -2.7f, true, -2.7f, -2, 1, 0.365f},
        SetterCase{"fraction is true", 0, 0, 1, Op::set, 0.3f, true, 0.3f, 0, 1, 0.3f},
        SetterCase{"zero is false", 1, 0, 1, Op::set, 0, true, 0, 0, 0, 0},
        SetterCase{"pct above 1 clamps", 15, 10, 20, Op::setPct, 1.4f, true, 20, 20, 1, 1},
        SetterCase{"pct quarter", 15, 10, 20, Op::setPct, 0.25f, true, 12.5f, 12, 1, 0.25f},
        SetterCase{"pct below 0 clamps", 15, 10, 20, Op::setPct, -0.5f, true, 10, 10, 1, 0},
        SetterCase{"empty range refuses set", 4, 4, 4, Op::set, 7, false, 4, 4, 1, 0},
        SetterCase{"empty range refuses pct", 4, 4, 4, Op::setPct, 0.5f, false, 4, 4, 1, 0},
        SetterCase{"NaN refused", 30, 0, 100, Op::set, nan, false, 30, 30, 1, 0.3f},
        SetterCase{"infinity refused", 30, 0, 100, Op::set, inf, false, 30, 30, 1, 0.3f},
        SetterCase{"negative infinity refused", 30, 0, 100, Op::set, -inf, false, 30, 30, 1, 0.3f},
        SetterCase{"NaN pct refused", 30, 0, 100, Op::setPct, nan, false, 30, 30, 1, 0.3f}),
    [](const ::testing::TestParamInfo<SetterCase>& info) {
        // Test names may hold only letters, digits and underscores, so every other character of
        // the description becomes '_'.
        std::string name = info.param.what;
        for (char& ch : name) {
            if (!std::isalnum((unsigned char)ch)) ch = '_';
        }
        return name;
    });

TEST(guiValue, addStoresUnclampedUntilTheFirstSet) {
    guiValue v;
    // addValue keeps 5 outside 0..1, and getPct returns 5 unclamped. Setting that value back
    // through setValue clamps it to 1.
    v.addValue(5, 0, 1);
    EXPECT_FLOAT_EQ(v.getValueF(0), 5);
    EXPECT_FLOAT_EQ(v.getPct(0), 5);
    EXPECT_TRUE(v.setValue(v.getValueF(0), 0));
    EXPECT_FLOAT_EQ(v.getValueF(0), 1);
}

TEST(guiValue, emptyRangeAtAddKeepsAFinitePercentage) {
    guiValue v;
    v.addValue(3, 3, 3);
    // A zero-width range at add time still yields a finite percentage rather than a division by
    // zero.
    EXPECT_TRUE(std::isfinite(v.getPct(0)));
}

TEST(guiValue, badIndexChangesNothingAndReadsZero) {
    guiValue v;
    EXPECT_EQ(v.getNumValues(), 0);
    EXPECT_FALSE(v.setValue(1, 0));
    EXPECT_FALSE(v.hasValueChanged(0));

    v.addValue(0.5f, 0, 1);
    v.addValue(7, 5, 10);
    EXPECT_EQ(v.getNumValues(), 2);
    EXPECT_FALSE(v.setValue(1, 2));
    EXPECT_FALSE(v.setValueAsPct(1, 2));
    EXPECT_FALSE(v.hasValueChanged(2));
    // Reads past the last index return 0 for every view instead of failing.
    for (unsigned int bad : {2u, 100u}) {
        EXPECT_EQ(v.getValueF(bad), 0);
        EXPECT_EQ(v.getValueI(bad), 0);
        EXPECT_EQ(v.getValueB(bad), 0);
        EXPECT_EQ(v.getMin(bad), 0);
        EXPECT_EQ(v.getMax(bad), 0);
        EXPECT_EQ(v.getPct(bad), 0);
    }
    // The second value keeps its own range.
    EXPECT_TRUE(v.setValue(100, 1));
    EXPECT_FLOAT_EQ(v.getValueF(1), 10);
    EXPECT_FLOAT_EQ(v.getValueF(0), 0.5f);
}

TEST(guiValue, changedFlagIsSetByAddAndNeverCleared) {
    guiValue v;
    v.addValue(2, 0, 10);
    EXPECT_TRUE(v.hasValueChanged(0));
    EXPECT_TRUE(v.setValue(2, 0));
    EXPECT_TRUE(v.hasValueChanged(0));

    // With the flag cleared by hand, setting the stored value again leaves it clear; a change sets it.
    v.changed[0] = false;
    EXPECT_TRUE(v.setValue(2, 0));
    EXPECT_FALSE(v.hasValueChanged(0));
    // 0.2 of 0..10 is 2, the stored value, so the flag stays clear.
    EXPECT_TRUE(v.setValueAsPct(0.2f, 0));
    EXPECT_FALSE(v.hasValueChanged(0));
    EXPECT_TRUE(v.setValue(3, 0));
    EXPECT_TRUE(v.hasValueChanged(0));
    v.changed[0] = false;
    // 0.9 of 0..10 is 9, a change from 3, so the flag is set.
    EXPECT_TRUE(v.setValueAsPct(0.9f, 0));
    EXPECT_TRUE(v.hasValueChanged(0));
}

struct ColorCase {
    int r, g, b, a;
    float er, eg, eb, ea;
};

TEST(simpleColor, componentsAreScaledAndClamped) {
    simpleColor fresh;
    EXPECT_EQ(fresh.getColorF(), (std::array<float, 4>{1, 1, 1, 1}));
    // A fresh colour is opaque white. Components are clamped to 0..255 and divided by 255: 300 and
    // 256 become 1, and -5 becomes 0.
    const ColorCase cases[] = {
        {300, -5, 128, 255, 1, 0, 128 / 255.0f, 1},
        {0, 255, 256, 1, 0, 1, 1, 1 / 255.0f},
        {100, 140, 220, 80, 100 / 255.0f, 140 / 255.0f, 220 / 255.0f, 80 / 255.0f},
    };
    for (const ColorCase& c : cases) {
        simpleColor color;
        color.setColor(c.r, c.g, c.b, c.a);
        std::array<float, 4> f = color.getColorF();
        EXPECT_FLOAT_EQ(f[0], c.er);
        EXPECT_FLOAT_EQ(f[1], c.eg);
        EXPECT_FLOAT_EQ(f[2], c.eb);
        EXPECT_FLOAT_EQ(f[3], c.ea);
    }
}

TEST(guiColor, modePicksAVariantOnlyOnceItWasSet) {
    guiColor c;
    c.setColor(10, 20, 30, 255);
    std::array<float, 4> normal = c.color.getColorF();

    // Mode 1 picks the selected colour and mode 2 the disabled one, each only once its flag is
    // set; otherwise the normal colour is used.
    c.setGuiColorMode(1);
    EXPECT_EQ(c.getColorF(), normal) << "selected never set";
    c.setSelectedColor(100, 140, 220, 255);
    EXPECT_TRUE(c.selectedSet);
    EXPECT_EQ(c.getColorF(), c.selected.getColorF());
    EXPECT_NE(c.getColorF(), normal);

    c.setGuiColorMode(2);
    EXPECT_EQ(c.getColorF(), normal) << "no operation sets the disabled colour";
    c.setGuiColorMode(0);
    EXPECT_EQ(c.getColorF(), normal);
    EXPECT_EQ(c.getSelectedColorF(), c.selected.getColorF());

    // Changing the normal colour leaves the flags alone.
    c.setColor(1, 2, 3, 4);
    EXPECT_TRUE(c.selectedSet);
    EXPECT_FALSE(c.disabledSet);
}

}  // namespace
