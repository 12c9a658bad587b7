#include "editor/ColorControls.h"

#include "tests/common/FakeWindow.h"

#include <gtest/gtest.h>

#include <limits>

TEST(LookupColours, ALevelGivesItsEntryOfThePalette)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr CColor kFirstEntry{255, 178, 178};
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
    const ColorBoundary stops[] = {
        {-1, kBlackCColor}, {0, {0, 150, 0}}, {0.6f, {255, 255, 0}}, {1, {255, 0, 0}}, {kEndOfGradient, kWhiteCColor},
    };
    const struct {
        float level;
        CColor colour;
    } levels[] = {{0.3f, {127, 202, 0}}, {0.6f, {255, 255, 0}}, {1, {255, 0, 0}}};
    for (const auto& level : levels)
        EXPECT_EQ(GetColorForLevel(level.level, stops), level.colour) << level.level;
}
