/*
 * Tests the level meter from the inside out: LevelFeed, which turns audio blocks into peaks, clip
 * maxima and RMS values, then the ballistics and hold of a bar, the scale's texts and colours, and
 * at last the whole meter on a simulated window. There a test feeds a block, advances the fake
 * clock and redraws, and looks at the bar's state, at single pixels or at the reports of a drag.
 * The feed gathers between redraws, so the order of feeding and redrawing matters throughout.
 */
#include "tests/common/Allocations.h"
#include "tests/displays/Displays.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Half of the 1024 samples an RMS measurement needs, so a fresh feed still reads 0 after one such
// block and has a value after two.
constexpr int kBlock = 512;

/// A block for both channels.
struct Block {
    Block(int n, float leftValue, float rightValue) : left(n, leftValue), right(n, rightValue) {}
    Block(std::vector<float> l, std::vector<float> r) : left(std::move(l)), right(std::move(r)) {}
    // Taken from the left channel alone. Feeding passes this one count for both channels, so the
    // two vectors must be equally long.
    int Size() const { return static_cast<int>(left.size()); }

    std::vector<float> left;
    std::vector<float> right;
};

// The cycles are spread over the whole vector; a whole number of them gives a mean square of half
// the squared amplitude.
std::vector<float> Sine(int n, float amplitude, int cycles)
{
    std::vector<float> samples(n);
    for (int i = 0; i < n; ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * cycles * i / n));
    return samples;
}

void Feed(LevelFeed& feed, const Block& block)
{
    feed.Store(block.left.data(), block.right.data(), block.Size());
}

// Fixture for the tests that need the drawn meter. Its own Feed goes to the meter and hides the
// free function of that name, which feeds a bare LevelFeed.
class LevelMeter : public DisplayTest {
protected:
    static constexpr int kBarTop = DisplayEditor::kReadoutHeight + 5;
    static constexpr int kBarBottom = 228 - 2;

    void Feed(const Block& block) { Meter().StoreValues(block.left.data(), block.right.data(), block.Size()); }
    /// One idle interval: a block of audio, then a redraw.
    void Frame(const Block& block, uint32_t milliseconds = 10)
    {
        Feed(block);
        // The clock moves before the redraw, because the hold of a bar is timed by it.
        fake.clock.Advance(milliseconds);
        Redraw(&Meter());
    }
    const MeterBar& Main(int channel) { return Meter().GetBar(channel, CLevelMeter::kMainBar); }

    /// Whether any pixel of the main bar's column of channel 0 between these rows is lit. The scale's ticks run
    /// behind the bars.
    bool BarLitBetween(int top, int bottom) const
    {
        constexpr CColor kTick{120, 120, 120};
        for (int y = top; y < bottom; ++y) {
            // Column 7 lies inside the first channel's main bar. The top row is included and the
            // bottom row is not.
            const CColor colour = ColourAt(*editor.meter, 7, y);
            if (colour != kBlackCColor && colour != kTick)
                return true;
        }
        return false;
    }
    /// A pixel of the box below its text.
    CColor ReadoutColour(int channel) const { return ColourAt(*editor.meter, channel == 0 ? 2 : 41, 11); }
};

} // namespace

TEST(LevelFeed, ASampleAtTheClipLevelMarksTheClip)
{
    // The clip level is 0.999 and counts as a clip itself, while 0.9989 does not. A sample that is
    // not a number adds nothing, so the block's peak falls back to the 0.1 of its neighbours; an
    // infinite one counts with its magnitude.
    const struct {
        float sample;
        float peak;
        bool clips;
    } samples[] = {{1.0f, 1.0f, true},        {-1.5f, 1.5f, true}, {0.999f, 0.999f, true},
                   {0.9989f, 0.9989f, false}, {kNaN, 0, false},    {-kInfinity, kInfinity, true}};
    for (const auto& sample : samples) {
        LevelFeed feed;
        Block block(kBlock, 0.1f, 0.1f);
        block.left[100] = sample.sample;
        Feed(feed, block);
        EXPECT_EQ(feed.BlockPeak(0), std::max(sample.peak, 0.1f)) << sample.sample;
        EXPECT_EQ(feed.ClipMaximum(0) >= 0.999f, sample.clips) << sample.sample;
        // The second channel got no odd sample, so its peak shows that the channels are kept
        // apart.
        EXPECT_EQ(feed.BlockPeak(1), 0.1f) << sample.sample;
        EXPECT_EQ(feed.RmsValue(0), 0) << sample.sample; // less than a window
    }
}

TEST(LevelFeed, MidAndSideSeparateWhatTheChannelsShare)
{
    // Mid is half the sum and side half the difference, as a magnitude: 0.8 and 0.2 give 0.5 and
    // 0.3.
    const struct {
        float left, right;
        float mid, side;
    } signals[] = {{0.5f, 0.5f, 0.5f, 0}, {0.5f, -0.5f, 0, 0.5f}, {0.8f, 0.2f, 0.5f, 0.3f}};
    for (const auto& signal : signals) {
        LevelFeed feed;
        feed.SetMidSide(true);
        Feed(feed, Block(kBlock, signal.left, signal.right));
        EXPECT_FLOAT_EQ(feed.BlockPeak(0), signal.mid) << signal.left << ", " << signal.right;
        EXPECT_FLOAT_EQ(feed.BlockPeak(1), signal.side) << signal.left << ", " << signal.right;
    }
}

TEST(LevelFeed, TheRmsLevelPutsAFullScaleSineAtZeroDecibels)
{
    constexpr int kWindow = 1024;
    std::vector<float> square(kWindow);
    // The square wave has the sine's period, 1024 / 16 = 64 samples, and a mean square of exactly
    // 1, so its reading is the bare gain factor.
    for (int i = 0; i < kWindow; ++i)
        square[i] = i % 64 < 32 ? 1.0f : -1.0f;
    LevelFeed feed;
    Feed(feed, Block(Sine(kWindow, 1, 16), square));
    // The factor is 10^(3 / 20), a little less than the square root of 2, which is why a
    // full-scale sine ends just short of 1.
    EXPECT_NEAR(feed.RmsValue(0), 1.4125376 / std::sqrt(2.0), 1e-5); // -0.01 dB
    EXPECT_NEAR(feed.RmsValue(1), 1.4125376, 1e-5);                  // +3 dB
}

TEST(LevelFeed, AnRmsMeasurementTakesTheFirstWholeBlocksToReachTheWindow)
{
    // Blocks are not split: two blocks of 1000 samples make one measurement of 2000, and a block
    // of 4096 is one by itself.
    const struct {
        int blockSize;
        int blocksPerMeasurement;
    } sizes[] = {{256, 4}, {512, 2}, {1000, 2}, {1024, 1}, {4096, 1}};
    for (const auto& size : sizes) {
        LevelFeed feed;
        float lastMeasured = 0;
        for (int block = 1; block <= 12; ++block) {
            const float level = static_cast<float>(block) / 100;
            // A reset before each block must disturb neither the RMS value last measured nor the
            // window being filled.
            feed.RequestReset();
            Feed(feed, Block(size.blockSize, level, level));
            if (block % size.blocksPerMeasurement == 0) {
                // A constant reads as its magnitude, but for the sine's gain; the window's blocks weigh alike.
                float sum = 0;
                // The sum takes the squared levels of the window's blocks. For blocks of 1000 the
                // first measurement is sqrt((0.01² + 0.02²) / 2) * 1.4125 = 0.0223, and it stands
                // until block 4 completes the next.
                for (int i = block - size.blocksPerMeasurement + 1; i <= block; ++i)
                    sum += static_cast<float>(i * i) / 10000;
                lastMeasured = std::sqrt(sum / static_cast<float>(size.blocksPerMeasurement)) * 1.4125376f;
            }
            EXPECT_NEAR(feed.RmsValue(0), lastMeasured, lastMeasured * 1e-4) << size.blockSize << ", block " << block;
        }
    }
}

TEST(LevelFeed, AnEmptyBlockLeavesAPendingResetPending)
{
    LevelFeed feed;
    Feed(feed, Block(kBlock, 0.8f, 0.8f));
    // The request alone changes nothing; the next block that has samples carries it out. The empty
    // one in between comes with null pointers, so the feed must not read through them.
    feed.RequestReset();
    feed.Store(nullptr, nullptr, 0);
    EXPECT_EQ(feed.BlockPeak(0), 0.8f);
    Feed(feed, Block(kBlock, 0.3f, 0.3f));
    EXPECT_EQ(feed.BlockPeak(0), 0.3f);
    Feed(feed, Block(kBlock, 0.2f, 0.2f));
    EXPECT_EQ(feed.BlockPeak(0), 0.3f) << "without a reset, the maximum goes on";
}

TEST(LevelFeed, FeedingAllocatesNothing)
{
    LevelFeed feed;
    // The blocks are built before the counter starts, or their vectors would be counted. They
    // bring a single sample, a clip beside a channel of no numbers, and a block longer than the
    // window.
    const Block blocks[] = {Block(1, 0.5f, 0.2f), Block(kBlock, 1.5f, kNaN), Block(4096, 0.1f, 0.3f)};
    const AllocationCounter allocations;
    for (const bool midSide : {false, true}) {
        feed.SetMidSide(midSide);
        for (const Block& block : blocks) {
            Feed(feed, block);
            feed.RequestReset();
        }
    }
    EXPECT_EQ(allocations.Count(), 0);
}

TEST(MeterBallistics, ABarMovesTowardsTheLevelByItsCoefficients)
{
    // A coefficient is the share of the distance that remains after a step, so 0 jumps straight to
    // the level. With a fall of 0.84, a bar going from 1 to 0 stands at 0.84^10 = 0.17 after ten
    // steps.
    const struct {
        Ballistics ballistics;
        float from, to;
    } moves[] = {{{0.0f, 0.84f}, 1, 0}, {{0.0f, 0.84f}, 0.2f, 0.9f}, {{0.8f, 0.5f}, 0, 1}, {{0.8f, 0.5f}, 1, 0.25f}};
    for (const auto& move : moves) {
        float shown = move.from;
        for (int k = 1; k <= 10; ++k) {
            shown = ApplyBallistics(shown, move.to, move.ballistics);
            const float keep = move.to > move.from ? move.ballistics.rise : move.ballistics.fall;
            EXPECT_NEAR(shown, move.to + (move.from - move.to) * std::pow(keep, k), 1e-6) << k;
        }
    }
    // The result stays at full scale for a level of 3, and a bar that holds no number starts again
    // from 0.
    EXPECT_EQ(ApplyBallistics(0.5f, 3.0f, {0, 0}), 1.0f);
    EXPECT_EQ(ApplyBallistics(kNaN, kNaN, {0.5f, 0.5f}), 0.0f);
}

TEST(MeterBallistics, AHoldStaysForItsTimeThenSinks)
{
    MeterBar bar{0.5f, 0, 0};
    // 1296 ms before the 32-bit count runs over. The wrap falls among the sinking steps, between
    // 1200 and 1300 ms, so the elapsed time must come from an unsigned difference and not from
    // comparing the two counts.
    constexpr uint32_t kStart = 4'294'966'000u; // the tick count wraps meanwhile
    AdvanceHold(bar, kStart, 1000);
    EXPECT_EQ(bar.hold, 0.5f);
    bar.shown = 0.1f;
    // The bar has dropped to 0.1, yet the hold must stay up to and including the 1000th
    // millisecond.
    for (uint32_t t = 10; t <= 1000; t += 10) {
        AdvanceHold(bar, kStart + t, 1000);
        ASSERT_EQ(bar.hold, 0.5f) << t;
    }
    for (int k = 1; k <= 5; ++k) {
        AdvanceHold(bar, kStart + 1000 + 100 * k, 1000);
        EXPECT_NEAR(bar.hold, 0.5 * std::pow(100.0, -0.005 * k), 1e-6) << k; // 0.2 dB a redraw
    }
    // Five steps have brought the hold down to 0.5 * 10^-0.05 = 0.446, so a bar at 0.45 has just
    // overtaken it. The call comes 1000 ms or less after the last step, and the hold must follow
    // the bar upwards at once.
    bar.shown = 0.45f;
    AdvanceHold(bar, kStart + 2000, 1000);
    EXPECT_EQ(bar.hold, 0.45f) << "reached again, it holds again";
}

TEST(MeterScale, ReadOutsPrintTheMagnitudeOrADash)
{
    // The sign is turned round, so a level of 10 above the reference prints as -10.0, and 0 must
    // print without a minus. At 140 below and beyond, the dash replaces the number.
    const struct {
        float level;
        const char* text;
    } levels[] = {{-6.2f, "6.2"}, {-140, "-"}, {-139.9f, "139.9"}, {-200, "-"}, {10, "-10.0"}, {0, "0.0"}};
    for (const auto& level : levels) {
        char text[32];
        FormatMeterReadout(text, sizeof text, "%.1f", level.level, 140);
        EXPECT_STREQ(text, level.text) << level.level;
    }
}

TEST(MeterScale, TheColourStopsLieAThirdOfTheWayAroundTheBounds)
{
    const MeterColours colours{kRedCColor, kYellowCColor, kGreenCColor};
    // Levels are relative to the reference, and the offset is a third of the distance from low to
    // middle. In the first scale that is (-3 + 9) / 3 = 2, which puts the stops at -9 and -3, each
    // 2 less and 2 more. In the second, low and middle lie 12 and 8 below the reference and the
    // offset is 4 / 3.
    const struct {
        float reference, middle, low;
        float stops[4];
    } scales[] = {{0, -3, -9, {-11, -7, -5, -1}}, {12, 4, 0, {-40.0f / 3, -32.0f / 3, -28.0f / 3, -20.0f / 3}}};
    for (const auto& scale : scales) {
        const MeterStops stops = MakeMeterStops(scale.reference, scale.middle, scale.low, colours);
        // The outer two of the six stops are fixed ends, so a level has a stop below and above it.
        EXPECT_EQ(stops[0].level, -200);
        EXPECT_EQ(stops[5].level, kEndOfGradient);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(stops[i + 1].level, scale.stops[i]) << scale.reference << ", stop " << i + 1;
        EXPECT_EQ(stops[0].colour, kGreenCColor);
        EXPECT_EQ(stops[2].colour, kYellowCColor);
        EXPECT_EQ(stops[4].colour, kRedCColor);
    }
}

TEST(MeterScale, LabelsStepByWhatTheBarHeightAllows)
{
    const auto texts = [](const MeterGeometry& geometry, float reference) {
        MeterLabel labels[64];
        std::vector<std::string> found;
        const int count = MakeMeterLabels(geometry, reference, labels, 64);
        for (int i = 0; i < count; ++i)
            found.push_back(std::to_string(labels[i].y) + ":" + labels[i].text);
        return found;
    };
    // The geometry is the top row, the bottom row and the levels there. Steps of 4 dB take 209 * 4
    // / 60 = 13.9 pixels, so -4 lands on row 30 after truncation, and 0 to -60 makes 16 labels.
    const std::vector<std::string> digital = texts({17, 226, 0, -60}, 0);
    ASSERT_EQ(digital.size(), 16u);
    EXPECT_EQ(digital.front(), "17:0");
    EXPECT_EQ(digital[1], "30:-4");
    EXPECT_EQ(digital.back(), "226:-60");

    // With a reference of 12, the texts count from 12 dB below the top. The labels above the
    // reference come first, working upwards from +4, and then 0 and those below it.
    const std::vector<std::string> k12 = texts({17, 226, 0, -60}, 12);
    ASSERT_GE(k12.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(k12.begin(), k12.begin() + 5)),
              (std::vector<std::string>{"44:+4", "30:+8", "17:+12", "58:0", "72:-4"}));
    EXPECT_EQ(k12.back(), "226:-48");

    // Over 3 dB the step shrinks to half a decibel, 34.8 pixels, and the texts gain a decimal.
    const std::vector<std::string> fine = texts({17, 226, 0, -3}, 0);
    EXPECT_EQ(fine, (std::vector<std::string>{"17:0.0", "51:-0.5", "86:-1.0", "121:-1.5", "156:-2.0", "191:-2.5",
                                              "226:-3.0"}));
    // A bar without height and a range without span have no scale to label.
    EXPECT_TRUE(texts({17, 17, 0, -60}, 0).empty());
    EXPECT_TRUE(texts({17, 226, -60, -60}, 0).empty());
}

TEST_F(LevelMeter, AFreshMeterShowsEmptyBarsAndNoLevel)
{
    Meter().SetVolScale(kVolScaleDigitalFs);
    Meter().SetBarStyle(CLevelMeter::kBarStylePlain);
    Redraw(&Meter());
    SaveForReview("meter-empty");
    EXPECT_FALSE(BarLitBetween(kBarTop, kBarBottom - 1));
    EXPECT_EQ(ReadoutColour(0), kBlackCColor);
    EXPECT_EQ(Main(0).shown, 0);
}

TEST_F(LevelMeter, AClipFillsTheBarAndTurnsItsReadOutRedUntilClicked)
{
    Meter().SetVolScale(kVolScaleDigitalFs);
    Meter().SetDbDragEnabled(false);
    // A rise of 0 lets the bar reach the level in one redraw, and 0.84 sets the fall checked
    // below.
    Meter().SetDigitalBallistics(0, 0.84f);
    Block clip(kBlock, 0.1f, 0.1f);
    // A single sample in the block is enough, and its 1.2 shows as 1, the top of the bar.
    clip.left[7] = 1.2f;
    Frame(clip);
    SaveForReview("meter-clip");
    EXPECT_EQ(Main(0).shown, 1);
    EXPECT_EQ(ColourAt(Meter(), 7, kBarTop + 1), kWhiteCColor) << "the hold marker at the top";
    // Starts below the hold marker, so that the bar itself must be lit.
    EXPECT_TRUE(BarLitBetween(kBarTop + 3, kBarBottom));
    EXPECT_EQ(ReadoutColour(0), gLevelMeterHighlightColour);
    EXPECT_EQ(ReadoutColour(1), kBlackCColor);

    // The level falls by the fall coefficient at each redraw; the box stays red.
    for (int k = 1; k <= 10; ++k) {
        Frame(Block(kBlock, 0, 0));
        EXPECT_NEAR(Main(0).shown, std::pow(0.84, k), 1e-6) << k;
    }
    EXPECT_EQ(ReadoutColour(0), gLevelMeterHighlightColour);

    // Opposite corners of the read-outs' area. The clip is fed again for each, so that there is
    // something to clear both times, and the redraw after the click brings the box up to date.
    for (const CPoint corner : {CPoint(0, 0), CPoint(42, 12)}) {
        Frame(clip);
        window.Click(At(Meter(), corner.x, corner.y), kRButton);
        Redraw(&Meter());
        EXPECT_EQ(ReadoutColour(0), kBlackCColor) << corner.x;
        EXPECT_EQ(Meter().GetFeed().ClipMaximum(0), 0) << corner.x;
    }
}

TEST_F(LevelMeter, TheTwoReadOutsNeverRunTogether)
{
    // Both channels print the same texts. A text takes the largest size, from its line's own down, that leaves a pixel
    // free at either side of its box. The holds only rise, so the levels do too.
    const struct {
        EVolScale scale;
        float amplitude;
        const char* main;
        int mainSize;
        const char* second = nullptr; ///< on the scales with a second bar
        int secondSize = 0;
    } cases[] = {{kVolScaleDigitalFsRms, 5e-6f, "106.0", 8, "103.0", 8},
                 {kVolScaleDigitalFs, 1e-5f, "100.0", 8},
                 {kVolScaleDigitalFs, 0.2f, "14.0", 9},
                 {kVolScaleDigitalFsRms, 0.25f, "12.0", 9, "9.0", 9},
                 {kVolScaleDigitalFs, 0.5f, "6.0", 11},
                 {kVolScaleDigitalFsRms, 0.6f, "4.4", 11, "1.4", 9}};
    // With a rise of 0 the second bar shows a new measurement at once, so three frames are enough
    // for its text to settle.
    Meter().SetRmsBallistics(0, 0.5f);
    const CRect box(0, 0, 22, DisplayEditor::kReadoutHeight);
    for (const auto& c : cases) {
        Meter().SetVolScale(c.scale);
        for (int i = 0; i < 3; ++i) // an RMS window is two blocks
            Frame(Block(kBlock, c.amplitude, c.amplitude));
        SaveForReview(std::string("meter-readouts-") + c.main + (c.second ? "-rms" : ""));

        // From the top down to the bars, the columns around the boxes' shared one stay background.
        for (int y = 0; y < kBarTop; ++y) {
            for (int x = 20; x <= 22; ++x)
                ASSERT_EQ(ColourAt(Meter(), x, y), kBlackCColor) << c.main << " at " << x << ", " << y;
        }
        // The first channel's texts as they should be; its box's last column is the next box's.
        COffscreenContext expected(box.width() - 1, kBarTop);
        expected.setFont(kNormalFontSmall, c.mainSize);
        // On the scales with two bars, the main text moves up by 5 rows and the second one goes 7
        // rows below the box's position, in grey. A scale with one bar keeps its text in the
        // middle.
        expected.drawString(c.main, c.second ? box.movedBy({0, -5}) : box);
        if (c.second) {
            expected.setFont(kNormalFontSmall, c.secondSize);
            expected.setFontColor({178, 178, 178});
            expected.drawString(c.second, box.movedBy({0, 7}));
        }
        for (int y = 0; y < kBarTop; ++y) {
            for (int x = 0; x < box.width() - 1; ++x)
                ASSERT_EQ(ColourAt(Meter(), x, y), expected.pixels().colorAt(x, y))
                    << c.main << " at " << x << ", " << y;
        }
    }
}

TEST_F(LevelMeter, TheHoldMarkerKeepsThePeakForASecondThenSinks)
{
    Meter().SetVolScale(kVolScaleDigitalFs);
    Meter().SetDigitalBallistics(0, 0.84f);
    Frame(Block(kBlock, 0.5f, 0.5f));
    // The loop's last frame comes exactly 1000 ms after the peak and must still hold; the one
    // after it, at 1010 ms, is the first to sink.
    for (int t = 10; t <= 1000; t += 10) {
        Frame(Block(kBlock, 0.01f, 0.01f));
        ASSERT_EQ(Main(0).hold, 0.5f) << t;
    }
    Frame(Block(kBlock, 0.01f, 0.01f));
    EXPECT_NEAR(Main(0).hold, 0.5 * std::pow(10.0, -0.005), 1e-6);
}

TEST_F(LevelMeter, AMeterRecoversFromSamplesThatAreNoNumber)
{
    Meter().SetVolScale(kVolScaleDigitalFsRms);
    // One channel gets no numbers, the other infinities. At 2048 samples each block completes an
    // RMS window, so a bad sum has to be gone with the next block, and the bars must then settle
    // on the new level.
    Frame(Block(2048, kNaN, kInfinity));
    for (int i = 0; i < 200; ++i)
        Frame(Block(2048, 0.25f, 0.25f));
    for (int channel = 0; channel < 2; ++channel) {
        EXPECT_NEAR(Meter().GetBar(channel, CLevelMeter::kMainBar).shown, 0.25f, 1e-4) << channel;
        EXPECT_NEAR(Meter().GetBar(channel, CLevelMeter::kSecondBar).shown, 0.25f * 1.4125376f, 1e-4) << channel;
    }
}

TEST_F(LevelMeter, AScaleChangeOnlyTakesEffectForAnotherScale)
{
    Meter().SetVolScale(kVolScaleDigitalFs);
    // The full-scale block leaves a clip maximum behind that tells whether a later SetVolScale has
    // reset the feed: the same scale keeps the 1, and another one clears it.
    Feed(Block(kBlock, 1, 1));
    Meter().SetVolScale(kVolScaleDigitalFs);
    EXPECT_EQ(Meter().GetFeed().ClipMaximum(0), 1);

    Meter().SetVolScale(kVolScaleMsDig);
    EXPECT_EQ(Meter().GetFeed().ClipMaximum(0), 0);
    EXPECT_TRUE(Meter().IsMidSide());
    // A colour of one's own turns the scale into the matching custom one, which must keep the mid
    // and side mode it started from.
    Meter().SetHighColour(kWhiteCColor);
    EXPECT_EQ(Meter().GetVolScale(), kVolScaleCustomDig);
    EXPECT_TRUE(Meter().IsMidSide());

    // A table of what each scale brings along: a second bar, RMS in the main bar, the reference
    // level and the bar style. None of the four is a mid and side scale, so the mode set above
    // must be gone.
    const struct {
        EVolScale scale;
        bool secondBar, rmsPrimary;
        float reference;
        int barStyle;
    } scales[] = {{kVolScaleDigitalFsRms, true, false, 0, CLevelMeter::kBarStyleGradient},
                  {kVolScaleRms, false, true, 0, CLevelMeter::kBarStyleGradient},
                  {kVolScaleK14, false, true, 14, CLevelMeter::kBarStyleZones},
                  {kVolScaleCustomRmsDig, true, true, 14, CLevelMeter::kBarStyleZones}};
    for (const auto& scale : scales) {
        Meter().SetVolScale(scale.scale);
        EXPECT_EQ(Meter().HasSecondBar(), scale.secondBar) << scale.scale;
        EXPECT_EQ(Meter().IsRmsPrimary(), scale.rmsPrimary) << scale.scale;
        EXPECT_EQ(Meter().GetReference(), scale.reference) << scale.scale;
        EXPECT_EQ(Meter().GetBarStyle(), scale.barStyle) << scale.scale;
        EXPECT_FALSE(Meter().IsMidSide()) << scale.scale;
    }
}

TEST_F(LevelMeter, EveryScaleAndStyleDraws)
{
    for (int scale = 0; scale < kNumVolScales; ++scale) {
        for (const int style : {0, 1, 2}) {
            Meter().SetVolScale(static_cast<EVolScale>(scale));
            // Set after the scale, because a change of scale chooses a bar style of its own.
            Meter().SetBarStyle(style);
            Frame(Block(Sine(2048, 0.7f, 20), Sine(2048, 0.2f, 20)));
            Frame(Block(Sine(2048, 0.7f, 20), Sine(2048, 0.2f, 20)));
            EXPECT_TRUE(BarLitBetween(kBarTop, kBarBottom)) << scale << ", style " << style;
        }
        SaveForReview("meter-scale-" + std::to_string(scale));
    }
}

TEST_F(LevelMeter, TheDbStripDragsTheRangeWithinItsLimits)
{
    const CPoint strip = At(Meter(), 38, 120);
    window.Move(strip);
    Redraw(&Meter());
    // Hovering alone lights the strip; no button has been pressed yet.
    EXPECT_EQ(ColourAt(Meter(), 33, 150), (CColor{100, 100, 100, 255}));

    // A drag that ends where it started reports at every pass and changes nothing.
    window.Drag(strip, {strip, strip});
    auto reports = TakeReports();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports.back().a, 1);
    // Written as i + 1 < size, since size - 1 would wrap round for an empty list.
    for (size_t i = 0; i + 1 < reports.size(); ++i)
        EXPECT_EQ(reports[i].a, 0);
    EXPECT_EQ(Meter().GetTopDb(), 0);
    EXPECT_EQ(Meter().GetBottomDb(), -60);

    // Far beyond the strip in each direction: the range has to stop at 0 and -120 and keep its top
    // above its bottom. The frame afterwards draws the meter on whatever range is left.
    window.Drag(strip, {strip + CPoint(300, 0), strip + CPoint(300, 500), strip + CPoint(-300, -900)});
    EXPECT_GE(Meter().GetBottomDb(), -120);
    EXPECT_LE(Meter().GetTopDb(), 0);
    EXPECT_GT(Meter().GetTopDb(), Meter().GetBottomDb());
    Frame(Block(kBlock, 0.5f, 0.5f));

    // Throws away the reports of the long drag, so that the one from the click is counted alone.
    TakeReports();
    window.Click(strip, kLButton | kControl);
    EXPECT_EQ(Meter().GetTopDb(), 0);
    EXPECT_EQ(Meter().GetBottomDb(), -60);
    reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, FlipEditor::kDbRangeChanged);
    EXPECT_EQ(reports[0].a, 1);
}

TEST_F(LevelMeter, WithTheDragOffTheStripIsPartOfTheMeter)
{
    Meter().SetDbDragEnabled(false);
    const CPoint strip = At(Meter(), 38, 120);
    window.Move(strip);
    // The moves and clicks that work in the test above must now leave both the reports and the
    // range untouched.
    window.Drag(strip, {strip + CPoint(0, 50)});
    window.Click(strip, kLButton | kControl);
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_EQ(Meter().GetBottomDb(), -60);
}

TEST_F(LevelMeter, OverTheReadOutsItOffersAReset)
{
    window.Move(At(Meter(), 20, 5));
    EXPECT_EQ(window.Cursor(), kCursorHand);
    // The frame is drawn while the pointer rests there, which takes the picture with the offer
    // showing.
    Frame(Block(kBlock, 0.3f, 0.3f));
    SaveForReview("meter-reset");
    window.Move(At(Meter(), 20, 100));
    EXPECT_NE(window.Cursor(), kCursorHand);
}

TEST_F(LevelMeter, ARedrawOfGraphAndMeterAllocatesNothing)
{
    Graph().SetChannelMode(kChannelModeMidSide);
    Graph().SetBandScale(kBandScaleBarks);
    Spectra::StoreSine(left, kFftSize, kSampleRate, 1000, 0.01f);
    Meter().SetVolScale(kVolScaleDigitalFsRms);
    const Block block(kBlock, 0.3f, 0.2f);
    // Created before the counter starts, as is the test block, so that their memory does not
    // count.
    COffscreenContext screen(DisplayEditor::kPanelWidth, DisplayEditor::kPanelHeight);
    const auto redraw = [&] {
        Feed(block);
        // Makes each pass draw the graph's background again, so that the grid and the labels are
        // measured along with the curves.
        Graph().SetBackgroundDirty(true);
        Graph().draw(&screen);
        Meter().draw(&screen);
    };
    redraw(); // the fonts' first use
    const AllocationCounter allocations;
    for (int i = 0; i < 10; ++i)
        redraw();
    EXPECT_EQ(allocations.Count(), 0);
}
