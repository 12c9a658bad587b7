/*
 * Tests the colour palette, gradients and the picker that chooses from the palette. A level from 0
 * to 1 selects one of 128 entries, and the picker's value is such a level, so picking and looking
 * up must agree on the numbering. The drawing tests render into a pixel buffer and compare colours
 * there, including pixels that must stay black.
 */
#include "editor/ColorControls.h"
#include "framework/ParameterSpace.h"

#include "tests/common/FakeWindow.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <vector>

namespace {

/// Counts the picks that it is told of.
class RecordingPicks final : public CControlListener {
public:
    void valueChanged(CDrawContext*, CControl*) override { ++count; }

    int count = 0;
};

} // namespace

TEST(LookupColours, ALevelGivesItsEntryOfThePalette)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr CColor kFirstEntry{255, 178, 178};
    // The index is the level times 128, limited to 0 to 127: 1 gives 128 and so 127. Levels of
    // ±1e30 are too large for an int, so they have to be limited before the conversion, and NaN
    // has to end at 0.
    const struct {
        float level;
        int index;
        CColor colour;
    } levels[] = {
        {-1e30f, 0, kFirstEntry},
        {-1, 0, kFirstEntry},
        {-0.001f, 0, kFirstEntry},
        {kNaN, 0, kFirstEntry},
        {0, 0, kFirstEntry},
        {2 / 128.0f, 2, {255, 0, 0}},
        {4 / 128.0f, 4, {127, 0, 0}},
        {48 / 128.0f, 48, {178, 255, 224}},
        {108 / 128.0f, 108, {85, 65, 50}},
        {120 / 128.0f, 120, {255, 255, 255}},
        {124 / 128.0f, 124, {150, 150, 150}},
        {127 / 128.0f, 127, {0, 0, 0}},
        {1, 127, {0, 0, 0}},
        {1.06f, 127, {0, 0, 0}},
        {1e30f, 127, {0, 0, 0}},
    };
    for (const auto& level : levels) {
        EXPECT_EQ(CLookupColorUser::GetLookupIndex(level.level), level.index) << level.level;
        EXPECT_EQ(CLookupColorUser::GetLookupColor(level.level), level.colour) << level.level;
    }
}

TEST(LookupColours, AGradientBlendsBetweenItsStops)
{
    // The function gets only a pointer, so the last stop marks the end. Level 1 must give the red
    // of its own stop and nothing of the white behind it.
    const ColorBoundary stops[] = {
        {-1, kBlackCColor}, {0, {0, 150, 0}}, {0.6f, {255, 255, 0}}, {1, {255, 0, 0}}, {kEndOfGradient, kWhiteCColor},
    };
    // 0.3 lies halfway between the stops at 0 and 0.6, where red is 127.5 and green 202.5; both
    // fractions are cut off.
    const struct {
        float level;
        CColor colour;
    } levels[] = {{0.3f, {127, 202, 0}}, {0.6f, {255, 255, 0}}, {1, {255, 0, 0}}};
    for (const auto& level : levels)
        EXPECT_EQ(GetColorForLevel(level.level, stops), level.colour) << level.level;
}

TEST(LookupColours, ScalingAndAddingLimitEachColourTo255AndKeepTheFirstAlpha)
{
    // Doubling 200 gives 400, which is limited to 255. The alpha is neither scaled nor added: 77
    // stays 77 at half scale, and 128 stays 128 in the sum.
    EXPECT_EQ(CColorScale({200, 100, 50, 255}, 2), CColor(255, 200, 100, 255));
    EXPECT_EQ(CColorScale({200, 100, 50, 77}, 0.5f), CColor(100, 50, 25, 77));
    EXPECT_EQ(CColorAdd({200, 10, 0, 128}, {100, 10, 255, 0}), CColor(255, 20, 255, 128));
}

// A fill leaves out the top row and the left column of its rectangle, so the bar's rows reach one above its top.
TEST(LookupColours, AGradientBarShowsItsFirstLevelAtTheBottomAndEachRowOneStepOn)
{
    constexpr CRect kBar(2, 4, 6, 8);
    // Blue rises by 40 for each level, and 4 levels over a height of 4 make one level a row.
    // Upwards the rows show 40, 40, 80, 120 and 160: level 0 fills the two lowest, and the 200 of
    // level 4 is not reached.
    const ColorBoundary stops[] = {{0, {0, 0, 40}}, {4, {0, 0, 200}}, {kEndOfGradient, kWhiteCColor}};
    const ColorBoundary plain[] = {{0, kRedCColor}, {8, kRedCColor}, {kEndOfGradient, kWhiteCColor}};
    const struct {
        const char* name;
        const ColorBoundary* stops;
        std::vector<CColor> rows; ///< From the row above the top down to the bottom row.
    } bars[] = {
        {"of one colour", plain, {kRedCColor, kRedCColor, kRedCColor, kRedCColor, kRedCColor}},
        {"of four colours", stops, {{0, 0, 160}, {0, 0, 120}, {0, 0, 80}, {0, 0, 40}, {0, 0, 40}}},
    };
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.name);
        PixelBuffer pixels(10, 12);
        CDrawContext context(pixels);

        DrawSmoothColourBarVert(&context, kBar, bar.stops, 0, 4);

        std::vector<CColor> shown, expected;
        // The whole buffer is compared, so a pixel drawn outside the bar fails as well. The bar
        // covers x from 3 to 5 and y from 3 to 7.
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                const bool inBar = x > kBar.left && x < kBar.right && y >= kBar.top - 1 && y < kBar.bottom;
                shown.push_back(pixels.colorAt(x, y));
                expected.push_back(inBar ? bar.rows[y - (kBar.top - 1)] : kBlackCColor);
            }
        }
        EXPECT_EQ(shown, expected);
    }
}

// A press in the strip that the cells leave below or to the right of the grid picks the nearest cell.
TEST(ColourPicker, APressPicksTheCellUnderItOrTheNearestOne)
{
    // As in the equaliser's colour editor: cells of 25 × 14, and four rows of pixels below the last cell; and three
    // columns more, which are left over to the right.
    constexpr CRect kSize(10, 20, 210, 248);
    constexpr CRect kWider(10, 20, 213, 248);
    PixelBuffer pixels(1, 1);
    CDrawContext context(pixels);
    // The index is row · 8 + column. At (130, 226) the column is 5 and the row would be 16, which
    // is limited to 15, giving 125. At (202, 0) the column would be 8, the first cell of the next
    // row, unless it is limited to 7.
    const struct {
        CRect size;
        CPoint where; ///< Within the picker.
        float level;
    } presses[] = {
        {kSize, {0, 0}, 0},
        {kSize, {24, 13}, 0},
        {kSize, {25, 0}, 1 / 128.0f},
        {kSize, {0, 14}, 8 / 128.0f},
        {kSize, {199, 223}, 127 / 128.0f},
        {kSize, {0, 224}, 120 / 128.0f},
        {kSize, {130, 226}, 125 / 128.0f},
        {kSize, {199, 227}, 127 / 128.0f},
        {kWider, {202, 0}, 7 / 128.0f},
        {kWider, {202, 227}, 127 / 128.0f},
    };
    for (const auto& press : presses) {
        RecordingPicks picks;
        CColorPicker picker(press.size, nullptr, &picks, kNoParamTag);
        // The picker does not lie at the origin, so it has to take off its own corner before it
        // divides by the cell size.
        CPoint where = press.where + press.size.topLeft();
        picker.mouse(&context, where, kLButton);
        EXPECT_EQ(picker.getValue(), press.level)
            << press.size.width() << " wide, at " << press.where.x << ", " << press.where.y;
        EXPECT_EQ(picks.count, 1);
    }
    // An unlimited row would give 16 · 8 + 7 = 135, which the lookup quietly turns into 127. That
    // is why the presses above check the value and not the colour.
    EXPECT_EQ(CLookupColorUser::GetLookupIndex(135 / 128.0f), 127);
}

TEST(ColourPicker, ShowsEachEntryInACellOnBlackAndFramesThePickedOne)
{
    constexpr CRect kSize(0, 0, 200, 228);
    CColorPicker picker(kSize, nullptr, nullptr, kNoParamTag);
    picker.setValue(9 / 128.0f); // The second column of the second row: its cell's corner is at (25, 14).
    PixelBuffer pixels(kSize.width(), kSize.height());
    CDrawContext context(pixels);
    picker.attached(nullptr);

    picker.draw(&context);

    // A cell's colour starts 2 pixels from its corner: entry 0 fills (2, 2) to (23, 12), and entry
    // 127, with its corner at (175, 210), starts at (177, 212). The white frame of the picked cell
    // runs from (25, 14) to (50, 28), one pixel into the next cells, with a black line between it
    // and the colour.
    const struct {
        CPoint where;
        CColor colour;
    } points[] = {
        {{0, 0}, kBlackCColor},
        {{1, 1}, kBlackCColor},
        {{2, 2}, CLookupColorUser::GetLookupColor(0)},
        {{23, 12}, CLookupColorUser::GetLookupColor(0)},
        {{24, 12}, kBlackCColor},
        {{23, 13}, kBlackCColor},
        {{177, 212}, CLookupColorUser::GetLookupColor(127 / 128.0f)},
        {{25, 14}, kWhiteCColor},
        {{50, 28}, kWhiteCColor},
        {{26, 15}, kBlackCColor},
        {{49, 27}, kBlackCColor},
        {{27, 16}, CLookupColorUser::GetLookupColor(9 / 128.0f)},
        {{48, 26}, CLookupColorUser::GetLookupColor(9 / 128.0f)},
    };
    for (const auto& point : points)
        EXPECT_EQ(pixels.colorAt(point.where.x, point.where.y), point.colour) << point.where.x << ", " << point.where.y;
    picker.removed(nullptr);
}
