/*
 * Checks how the frequency guide shades its ranges, places their numbered markers, follows the
 * pointer and names the hovered range. Apart from the weights, checked as plain numbers, what it
 * draws goes to an offscreen picture whose pixels are then read. The guide keeps the chosen guide
 * and the hovered range between calls, and the hover tests draw the numbers before they move the
 * pointer.
 */
#include "equaliser_editor/ZilGuide.h"

#include "tests/equaliser_editor/EditorFixture.h"
#include "toolkit/DrawContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kWidth = 472;
constexpr int kHeight = 228;
// Indices into gGuideTable; 0 stands for no guide.
constexpr int kKick = 1;
constexpr int kVocals = 7;
constexpr int kMix = 11;

int CountPixels(const COffscreenContext& offscreen, const CRect& area, const CColor& colour)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            count += offscreen.pixels().colorAt(x, y) == colour;
    }
    return count;
}

} // namespace

TEST(FrequencyGuide, ShadesARangeFullyInItsMiddleThirdAndRampsOverTheOuterThirds)
{
    const FreqAxis axis{10, 30000, kWidth};
    // ln(80 / 10) / ln(30000 / 10) * 472 is 122.6, and for 100 Hz it is 135.7; both are cut to
    // whole columns, which gives the 13 columns used below.
    ASSERT_EQ(axis.X(80), ColumnOf(80, kWidth));
    ASSERT_EQ(axis.X(80), 122);
    ASSERT_EQ(axis.X(100), 135);

    std::vector<float> weights(kWidth);
    AccumulateGuideWeights(gGuideTable[kKick], CZilGuide::kNoRange, axis, weights);
    // The kick drum's "Bottom / Punch" is 13 columns wide, so each ramp is 4 columns long.
    const float expected[] = {0, 0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(weights[121 + i], expected[i]) << "column " << 121 + i;

    // The weights still hold the first pass, which left 1 at column 128; this one, with range 0
    // hovered, brings it to 3.
    AccumulateGuideWeights(gGuideTable[kKick], 0, axis, weights);
    EXPECT_FLOAT_EQ(weights[128], 3) << "hovered";
    EXPECT_EQ(GuideBarColour(1), CColor(72, 72, 72));
    EXPECT_EQ(GuideBarColour(3), CColor(112, 112, 112)) << "brightness stops at a weight of 2";
}

TEST(FrequencyGuide, ShadesNothingFromHalfTheSampleRateUp)
{
    const CRect rect(0, 0, kWidth, kHeight);
    const int mixAir = ColumnOf(19000, kWidth); // within "Air", 16 to 22 kHz
    // Half of 32000 is 16 kHz, the very bottom of "Air", so the whole range drops out; half of
    // 48000 lies above its top. A rate of 0 leaves no frequency to shade.
    const struct {
        float sampleRate;
        bool shaded;
    } rates[] = {{32000, false}, {48000, true}, {0, false}};
    for (const auto& rate : rates) {
        CZilGuide guide;
        guide.SetGuide(kMix);
        COffscreenContext offscreen(kWidth, kHeight);
        guide.DrawGuideBars(&offscreen, rect, 10, 30000, rate.sampleRate);
        EXPECT_EQ(offscreen.pixels().colorAt(mixAir, 100) != kBlackCColor, rate.shaded) << rate.sampleRate;
    }
}

TEST(FrequencyGuide, ShowsNothingWithoutAGuideOrAView)
{
    const CRect rect(0, 0, kWidth, kHeight);
    // In turn: no guide, a view of no width, a view back to front, and one from 0 Hz, which has no
    // logarithm.
    const struct {
        int guide;
        float low;
        float high;
    } cases[] = {{0, 10, 30000}, {kVocals, 1000, 1000}, {kVocals, 5000, 100}, {kVocals, 0, 30000}};
    for (const auto& each : cases) {
        CZilGuide guide;
        guide.SetGuide(each.guide);
        COffscreenContext offscreen(kWidth, kHeight);
        guide.DrawGuideBars(&offscreen, rect, each.low, each.high, 44100);
        guide.DrawGuideNums(&offscreen, rect, each.low, each.high);
        guide.DrawGuideInfo(&offscreen, rect);
        EXPECT_EQ(CountPixels(offscreen, rect, kBlackCColor), kWidth * kHeight) << each.guide << " " << each.low;
    }
}

TEST(FrequencyGuide, TheMarkerUnderThePointerIsHoveredAndNamed)
{
    const CRect rect(0, 0, kWidth, kHeight);
    CZilGuide guide;
    guide.SetGuide(kVocals);
    COffscreenContext offscreen(kWidth, kHeight);
    guide.DrawGuideNums(&offscreen, rect, 10, 30000);

    const CPoint sibilance((ColumnOf(3000, kWidth) + ColumnOf(7000, kWidth)) / 2, 12); // marker 7
    const CPoint air((ColumnOf(8000, kWidth) + ColumnOf(15000, kWidth)) / 2, 12);      // marker 8
    // The result tells whether the hovered range changed, not whether there is one: a second move
    // onto the same marker gives false, and leaving it for nothing gives true.
    EXPECT_TRUE(guide.SetMouseHover(sibilance + CPoint(4, 4)));
    EXPECT_EQ(guide.GetHovered(), 6);
    EXPECT_FALSE(guide.SetMouseHover(sibilance));
    EXPECT_TRUE(guide.SetMouseHover(air)) << "from one marker to the next";
    EXPECT_TRUE(guide.SetMouseHover(sibilance));
    EXPECT_TRUE(guide.SetMouseHover(sibilance + CPoint(6, 5))) << "just too far away";
    EXPECT_EQ(guide.GetHovered(), CZilGuide::kNoRange);
    EXPECT_FALSE(guide.SetMouseHover(CPoint(5, 200)));

    guide.SetMouseHover(sibilance);
    const CRect infoArea(35, kHeight - 35, kWidth, kHeight - 20);
    guide.DrawGuideInfo(&offscreen, rect);
    EXPECT_GT(CountPixels(offscreen, infoArea, kWhiteCColor), 20) << "Sibilance";
}

TEST(FrequencyGuide, AHoveredRangeThatTheNewGuideLacksIsNotNamed)
{
    const CRect rect(0, 0, kWidth, kHeight);
    CZilGuide guide;
    guide.SetGuide(kVocals);
    COffscreenContext offscreen(kWidth, kHeight);
    guide.DrawGuideNums(&offscreen, rect, 10, 30000);
    // "Detail", the ninth
    ASSERT_TRUE(guide.SetMouseHover(CPoint((ColumnOf(16000, kWidth) + ColumnOf(18000, kWidth)) / 2, 12)));

    // The hovered index, 8, outlives the change of guide, so drawing has to check it against the
    // new guide's three ranges before it looks one up.
    guide.SetGuide(kKick); // three ranges
    COffscreenContext after(kWidth, kHeight);
    guide.DrawGuideBars(&after, rect, 10, 30000, 44100);
    guide.DrawGuideInfo(&after, rect);
    EXPECT_EQ(CountPixels(after, rect, kWhiteCColor), 0);
    EXPECT_EQ(guide.GetHovered(), 8) << "until the pointer moves";
}
