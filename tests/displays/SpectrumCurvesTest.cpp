/*
 * Checks the code that turns a frame of bin powers into one amplitude per column, either along a
 * logarithmic frequency axis or in bands such as octaves and Barks. A test fills a Frame,
 * describes the axis with a SpectrumView, extracts into an array of floats and compares columns
 * with known values. That array is output and memory at once: with smoothing on, a call starts
 * from what the one before left there. Band edges and the peak hold are checked on their own.
 */
#include "displays/SpectrumCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kSampleRate = 44100;
constexpr int kHalfSize = 2048;
constexpr int kColumns = 472;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// A frame of powers, of exactly the bins a store holds, so that the address sanitizer sees any read past them.
struct Frame {
    // Bins run from 0 to halfSize inclusive, hence the one extra value; a halfSize of 1 gives two
    // powers.
    explicit Frame(int halfSize, double power = 0) : powers(halfSize + 1, power) {}
    const double* data() const { return powers.data(); }

    std::vector<double> powers;
};

SpectrumView View(float low, float high, double sampleRate = kSampleRate, int halfSize = kHalfSize)
{
    return {halfSize, sampleRate, low, high, kColumns};
}

/// The column whose range of frequencies holds f, by the axis alone.
int ColumnOf(float f, const SpectrumView& view)
{
    // On a logarithmic axis equal ratios of frequency take equal numbers of columns. With a view
    // from 20 to 20000 Hz, 4306.6 Hz gives 0.7777 * 472 = 367.08, so column 367. The cast drops
    // the fraction, and f must be above zero.
    return static_cast<int>(std::log(f / view.low) / std::log(view.high / view.low) * view.columns);
}

} // namespace

TEST(SpectrumCurves, AColumnShowsTheAmplitudeOfTheBinItCovers)
{
    const SpectrumView view = View(20, 20000);
    Frame frame(kHalfSize);
    constexpr int kBin = 400; // 4306.6 Hz
    frame.powers[kBin] = 9e6;
    std::vector<float> values(kColumns);
    ExtractFullScale(frame.data(), view, {}, false, values.data());

    const double f = kBin * kSampleRate / (2 * kHalfSize);
    const auto peak = std::max_element(values.begin(), values.end());
    // Columns show amplitude, the square root of power: 9e6 becomes 3000.
    EXPECT_FLOAT_EQ(*peak, 3000);
    EXPECT_NEAR(peak - values.begin(), ColumnOf(static_cast<float>(f), view), 1);
}

TEST(SpectrumCurves, NoBinPastTheLastIsReadAtAnySampleRateOrView)
{
    // Some ranges lie wholly above half the sample rate, such as 15000 to 30000 Hz at 8000 Hz.
    // Others are hardly wider than a bin or narrower, such as 10 to 12 Hz, so that many columns
    // share one.
    const struct {
        float low, high;
    } views[] = {{10, 30000}, {20, 22000}, {15000, 30000}, {22000, 30000}, {100, 110}, {10, 12}};
    for (const double sampleRate : {8000.0, 22050.0, 44100.0, 96000.0, 192000.0}) {
        for (const auto& range : views) {
            for (const int halfSize : {1, 2, 64, kHalfSize}) {
                const Frame frame(halfSize, 1.0);
                const SpectrumView view = View(range.low, range.high, sampleRate, halfSize);
                std::vector<float> values(kColumns);
                ExtractFullScale(frame.data(), view, {}, true, values.data());
                for (int scale = kBandScaleOctaves; scale < kNumBandScales; ++scale)
                    ExtractBandScale(frame.data(), view, static_cast<EBandScale>(scale), {}, values.data());
                EXPECT_LE(*std::max_element(values.begin(), values.end()), 1.01f)
                    << sampleRate << " Hz, " << range.low << " to " << range.high << ", " << halfSize << " bins";
            }
        }
    }
}

TEST(SpectrumCurves, ColumnsFromTheLastBinOnAreZeroOrRepeatTheLastValue)
{
    const SpectrumView view = View(10, 30000);
    const Frame frame(kHalfSize, 4.0);
    // Half the sample rate, 22050 Hz, falls in column 453 of 472. Five columns earlier there are
    // still bins to show, while the last column lies past them all.
    const int nyquist = ColumnOf(static_cast<float>(kSampleRate / 2), view);
    for (const bool keepBeyond : {false, true}) {
        // No amplitude is negative, so a column that the call leaves untouched can't pass for a
        // zero or for a repeated 2.
        std::vector<float> values(kColumns, -1);
        ExtractFullScale(frame.data(), view, {}, keepBeyond, values.data());
        EXPECT_FLOAT_EQ(values[nyquist - 5], 2);
        EXPECT_FLOAT_EQ(values[kColumns - 1], keepBeyond ? 2 : 0);
    }
}

TEST(SpectrumCurves, SmoothingRisesTowardsANewValueByItsCoefficient)
{
    const SpectrumView view = View(20, 20000);
    const Frame frame(kHalfSize, 1.0);
    std::vector<float> values(kColumns);
    const CurveSmoothing smoothing{0.9f, 0.9f};
    for (int k = 1; k <= 20; ++k) {
        ExtractFullScale(frame.data(), view, smoothing, false, values.data());
        // A call keeps 0.9 of the old value and adds 0.1 of the new one, so the column reads 0.1,
        // 0.19, 0.271 and so on. This works only because the array lives on from call to call.
        EXPECT_NEAR(values[200], 1 - std::pow(0.9, k), 1e-5) << k;
    }
}

TEST(SpectrumCurves, TimeAveragingGivesTheMeanOfTheFramesSoFar)
{
    const SpectrumView view = View(20, 20000);
    std::vector<float> values(kColumns);
    const double amplitudes[] = {4, 1, 7, 2, 6};
    double sum = 0;
    for (int count = 1; count <= 5; ++count) {
        const Frame frame(kHalfSize, amplitudes[count - 1] * amplitudes[count - 1]);
        // The last coefficient is the share of the old mean that is kept. For 4, 1, 7 it is 0, 1/2
        // and 2/3, which gives 4, then 2.5, then 2.5 * 2/3 + 7/3 = 4. The two 0.9s must have no
        // effect while averaging is on.
        const CurveSmoothing smoothing{0.9f, 0.9f, true, 1.0f - 1.0f / static_cast<float>(count)};
        ExtractFullScale(frame.data(), view, smoothing, false, values.data());
        sum += amplitudes[count - 1];
        EXPECT_NEAR(values[300], sum / count, 1e-5) << count;
    }
}

TEST(SpectrumCurves, AnInfiniteFrameLeavesTheCurvesFiniteAndTheyRecover)
{
    const SpectrumView view = View(20, 20000);
    std::vector<float> values(kColumns);
    const CurveSmoothing smoothing{0.5f, 0.5f};
    const Frame bad(kHalfSize, kInfinity);
    const Frame good(kHalfSize, 1.0);
    for (const EBandScale scale : {kBandScaleFull, kBandScaleOctaveThirds}) {
        const auto extract = [&](const Frame& frame) {
            if (scale == kBandScaleFull)
                ExtractFullScale(frame.data(), view, smoothing, false, values.data());
            else
                ExtractBandScale(frame.data(), view, scale, smoothing, values.data());
        };
        // Infinity must not get into the array, because smoothing would carry it into the later
        // frames: half of infinity is still infinity.
        extract(bad);
        EXPECT_TRUE(std::isfinite(values[100])) << scale;
        // Forty halvings shrink the distance to 1 by a factor of about 1e12, so a leftover near
        // the top of the float range would still fail the check below.
        for (int i = 0; i < 40; ++i)
            extract(good);
        EXPECT_NEAR(values[100], 1, 1e-4) << scale;
    }
}

TEST(SpectrumCurves, BandScalesStartAtTheGridEdgeBelowTheView)
{
    EXPECT_FLOAT_EQ(FirstBandEdge(kBandScaleOctaves, 20), 19.445436f);
    EXPECT_FLOAT_EQ(FirstBandEdge(kBandScaleOctaves, 20) * 2, 38.890873f);
    // The next semitone edge is 18.891878 * 1.05946 = 20.015 Hz, already past the start of the
    // view.
    EXPECT_FLOAT_EQ(FirstBandEdge(kBandScaleChromatic, 20), 18.891878f);
    // No Bark edge lies as low as 10 Hz, so the first edge of the table is returned, although it
    // is above the start of the view.
    EXPECT_FLOAT_EQ(FirstBandEdge(kBandScaleBarks, 10), 100);
}

TEST(SpectrumCurves, TheEdgeTablesLieBetweenTheBandCentres)
{
    const struct {
        EBandScale scale;
        int edges;
        float first, second, last;
    } rows[] = {
        {kBandScaleBarks, 25, 100, 200, 20500},
        {kBandScaleBarkThirds, 77, 28.061552f, 35.355343f, 19339.068f},
        {kBandScaleMels, 32, 51.720398f, 145.18604f, 20101.318f},
        {kBandScaleMelThirds, 95, 31.855217f, 51.720398f, 20101.318f},
    };
    for (const auto& row : rows) {
        const float* edges = gBandScaleEdges[row.scale];
        EXPECT_NEAR(edges[0], row.first, 1e-3) << row.scale;
        EXPECT_NEAR(edges[1], row.second, 1e-3) << row.scale;
        EXPECT_NEAR(edges[row.edges - 1], row.last, row.last * 1e-6) << row.scale;
        // Two sentinels and a zero follow the last edge, so a table holds three entries more than
        // it has edges.
        EXPECT_EQ(edges[row.edges], kBandEdgeSentinel) << row.scale;
        EXPECT_EQ(edges[row.edges + 1], kBandEdgeSentinel) << row.scale;
        EXPECT_EQ(edges[row.edges + 2], 0) << row.scale;
    }
}

TEST(SpectrumCurves, ABandFillsItsColumnsWithItsStrongestBin)
{
    const SpectrumView view = View(10, 30000);
    Frame frame(kHalfSize);
    const double binsPerHz = view.BinsPerHz();
    // The cast rounds down, but with bins about 10.8 Hz apart the chosen one stays within its
    // band: 150 Hz gives bin 13, at 140 Hz.
    frame.powers[static_cast<int>(150 * binsPerHz)] = 25;  // in the Bark band from 100 to 200 Hz
    frame.powers[static_cast<int>(1000 * binsPerHz)] = 16; // from 920 to 1080 Hz
    std::vector<float> values(kColumns);
    const int firstBandWidth = ExtractBandScale(frame.data(), view, kBandScaleBarks, {}, values.data());

    // The first band fills from column 0, even though its lower edge lies inside the view.
    for (int x = 0; x < ColumnOf(200, view); ++x)
        EXPECT_FLOAT_EQ(values[x], 5) << x;
    // The width returned is that of the band from 200 to 300 Hz, 200 - 176 = 24 columns, and not
    // the 176 columns that the stretched first band fills.
    EXPECT_EQ(firstBandWidth, ColumnOf(300, view) - ColumnOf(200, view));
    for (int x = ColumnOf(920, view); x < ColumnOf(1080, view); ++x)
        EXPECT_FLOAT_EQ(values[x], 4) << x;
    EXPECT_FLOAT_EQ(values[ColumnOf(2000, view)], 0);
}

// The columns still hold what the scale before drew; on every band scale the bands cover them all, the last too.
TEST(SpectrumCurves, TheBandsOfEveryScaleFillTheCurveToItsLastColumn)
{
    const Frame frame(kHalfSize, 4.0);
    // The view up to 30000 Hz needs the higher sample rate: at 44100 Hz its last columns would lie
    // beyond the bins and have nothing to show.
    for (const auto& range : {View(20, 20000), View(10, 30000, 96000)}) {
        for (int scale = kBandScaleOctaves; scale < kNumBandScales; ++scale) {
            std::vector<float> values(kColumns, 7.0f);
            ExtractBandScale(frame.data(), range, static_cast<EBandScale>(scale), {}, values.data());
            for (int x = 0; x < kColumns; ++x)
                ASSERT_NEAR(values[x], 2, 1e-3) << "scale " << scale << ", up to " << range.high << " Hz, column " << x;
        }
    }
}

TEST(SpectrumCurves, APeakHoldsThenSinksByAPowerOfTheFrameInterval)
{
    const PeakHold hold;
    float peak = 0;
    uint32_t peakTime = 0;
    constexpr uint32_t kStart = 4'294'960'000u; // the tick count wraps during the hold
    // The caller owns peak and peakTime, and Update changes them in place. 0.8 exceeds the initial
    // 0, so it becomes the peak and its hold begins.
    hold.Update(0.8f, peak, peakTime, kStart);
    // The hold includes tick 5000 itself, and the lower values fed meanwhile must not alter the
    // peak at all.
    for (uint32_t t = 10; t <= 5000; t += 10) {
        hold.Update(0.1f, peak, peakTime, kStart + t);
        ASSERT_EQ(peak, 0.8f) << t;
    }
    hold.Update(0.1f, peak, peakTime, kStart + 5010);
    // The factor is the interval to the power -0.02. The first step, of 10 ticks, gives 0.8 *
    // 0.955 = 0.764, and the next, of 100 ticks, multiplies that by 0.912.
    EXPECT_NEAR(peak, 0.8 * std::pow(10.0, -0.02), 1e-6);
    hold.Update(0.1f, peak, peakTime, kStart + 5110);
    EXPECT_NEAR(peak, 0.8 * std::pow(10.0, -0.02) * std::pow(100.0, -0.02), 1e-6);
}
