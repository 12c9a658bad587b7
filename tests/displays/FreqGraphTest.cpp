/*
 * Drives the spectrum graph through its setters and through mouse input, then reads the outcome
 * back from its pixels, its value arrays and the reports it sends. A typical test fills the left
 * or right store with a made spectrum, redraws, and searches the picture for a curve's colour. The
 * fixture reduces the graph to one plain, unsmoothed curve, so a test that needs fill, smoothing
 * or a second channel turns it on itself. Channel modes are set before the stores are filled,
 * because a mode change empties them.
 */
#include "tests/displays/Displays.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// The curves' level of an amplitude, as the analyser's scale reads it: close to dB of the amplitude less 58.6 dB.
double DisplayedDb(double amplitude)
{
    // Worked example: 0.01 * 2048 = 20.48 has the natural logarithm 3.02, and 8.75 * (3.02 - 6.7)
    // gives about -32.2 dB.
    return 8.75 * (std::log(amplitude) - 6.7);
}

class Analyser : public DisplayTest {
protected:
    // Without peak lines and fill, the topmost pixel in the left colour belongs to the curve
    // itself, and with both smoothing factors at 0 a single redraw shows the full level. Tests
    // that compare exact rows or values after one Redraw depend on this.
    Analyser()
    {
        Graph().SetChannelMode(kChannelModeLeft);
        Graph().SetShowPeakLines(false);
        Graph().SetFill(false);
        Graph().SetSmoothing(0, 0);
    }

    /// The column of a frequency on the graph's axis.
    int ColumnOf(float frequency) const
    {
        const CCompositeGraph& graph = *editor.graph;
        // The axis is logarithmic: on a view from 20 to 20000 Hz, 1000 Hz lies ln 50 / ln 1000 =
        // 0.566 of the way across. The cast drops the fraction, so turning the column back into a
        // frequency can give slightly less than went in.
        return static_cast<int>(std::log(frequency / graph.GetFreqLow()) /
                                std::log(graph.GetFreqHigh() / graph.GetFreqLow()) * graph.getWidth());
    }

    /// The topmost pixel of the graph in the colour, in the graph's own coordinates.
    std::optional<CPoint> Highest(const CColor& colour) const
    {
        const CCompositeGraph& graph = *editor.graph;
        // Rows form the outer loop, so the first match is the topmost one, and the leftmost within
        // its row. The match is exact; a scaled shade of the colour does not count.
        for (int y = 0; y < graph.getHeight(); ++y) {
            for (int x = 0; x < graph.getWidth(); ++x) {
                if (ColourAt(graph, x, y) == colour)
                    return CPoint(x, y);
            }
        }
        return std::nullopt;
    }

    /// The rightmost column of the graph that shows the colour, or -1.
    int RightmostColumnIn(const CColor& colour) const
    {
        const CCompositeGraph& graph = *editor.graph;
        // Columns form the outer loop and start at the right edge, so the first match at whatever
        // height already settles the answer.
        for (int x = graph.getWidth() - 1; x >= 0; --x) {
            for (int y = 0; y < graph.getHeight(); ++y) {
                if (ColourAt(graph, x, y) == colour)
                    return x;
            }
        }
        return -1;
    }

    // Gives each bin from 0 up to half the transform the magnitude sqrt(power), carried by the
    // real part alone: a power of 1e4 stores 100, and one of 4 stores 2. The array holds half the
    // transform plus one bin, while the store is told the full transform size.
    void StoreFlatSpectrum(CFrequencyDataStore& store, double power)
    {
        std::vector<Complex<double>> bins(kFftSize / 2 + 1, Complex<double>{std::sqrt(power), 0});
        store.StoreValuesForGraph(bins.data(), kFftSize);
    }
};

} // namespace

TEST_F(Analyser, ASineShowsAtItsFrequencyAndItsLevel)
{
    const struct {
        float frequency, amplitude;
    } sines[] = {{1000, 0.01f}, {5000, 0.001f}, {250, 0.02f}};
    for (const auto& sine : sines) {
        Spectra::StoreSine(left, kFftSize, kSampleRate, sine.frequency, sine.amplitude);
        Redraw(&Graph());
        SaveForReview("graph-sine-" + std::to_string(static_cast<int>(sine.frequency)));

        // An unscaled transform gives a bin-centred sine the magnitude A·N/2 in its bin.
        const double dB = DisplayedDb(sine.amplitude * kFftSize / 2);
        // The view spans 100 dB from 0 down to -100, so (dB + 100) / 100 is the share of the plot
        // below the curve. For 1000 Hz at 0.01 that is (-32.2 + 100) / 100 = 0.678. The product is
        // truncated before it is taken from the height; the exact comparison of rows below relies
        // on that order.
        const int height = Graph().getHeight() - 3;
        const int y = Graph().getHeight() - static_cast<int>(height * (dB + 100) / 100);
        const std::optional<CPoint> peak = Highest(Graph().GetLeftColour());
        ASSERT_TRUE(peak) << sine.frequency;
        // The column comes from the bin's frequency and not from the nominal one, since the stored
        // sine sits on a bin. The column itself and the two to its right are accepted.
        EXPECT_NEAR(peak->x, 1 + ColumnOf(Spectra::BinFrequency(kFftSize, kSampleRate, sine.frequency)), 1)
            << sine.frequency;
        EXPECT_EQ(peak->y, y) << sine.frequency;
    }
}

TEST_F(Analyser, ColumnsAboveHalfTheSampleRateAreNotDrawn)
{
    Graph().SetFreqLimits(10, 30000);
    // The view reaches 30000 Hz, beyond half of both rates below, so its right end has columns
    // without data behind them.
    Graph().SetFreqRange(10, 30000);
    Graph().SetFill(true);
    for (const float rate : {44100.0f, 32000.0f}) {
        SetSampleRate(rate);
        // The magnitude of 100 reads as about -18 dB, well inside the view, so a missing curve
        // cannot be put down to a low level.
        StoreFlatSpectrum(left, 1e4);
        Redraw(&Graph());
        // On this view 22050 Hz lies at ln 2205 / ln 3000 = 0.962 of the width and 16000 Hz at
        // 0.921, so the two rates must end the curve at clearly different columns.
        const int nyquist = ColumnOf(rate / 2);
        EXPECT_NEAR(RightmostColumnIn(Graph().GetLeftColour()), nyquist, 2) << rate;
    }
}

TEST_F(Analyser, WithTheAnalyserOffTheScalesAreDrawnButNoCurve)
{
    Graph().SetAnalyserOn(false);
    Spectra::StoreSine(left, kFftSize, kSampleRate, 1000, 0.01f);
    Redraw(&Graph());
    EXPECT_FALSE(Highest(Graph().GetLeftColour()));
    // Counts bright pixels in the bottom ten rows, where the frequency labels stand; each
    // comparison adds 0 or 1. This proves that the graph was still drawn, which the missing curve
    // alone would not.
    int labelPixels = 0;
    for (int y = Graph().getHeight() - 10; y < Graph().getHeight(); ++y) {
        for (int x = 0; x < Graph().getWidth(); ++x)
            labelPixels += ColourAt(Graph(), x, y).red > 200;
    }
    EXPECT_GT(labelPixels, 100);
}

TEST_F(Analyser, EveryFrequencyLabelIsWholeAndApartFromTheNext)
{
    Graph().SetAnalyserOn(false);
    Graph().SetFreqLimits(10, 30000);
    // The first two views end on a labelled line; on the last, labels at 10 Hz steps are 21 pixels apart and wider.
    const struct {
        float low, high;
        bool lineAtRightEdge;
    } views[] = {{10, 30000, true}, {20, 20000, true}, {1000, 1250, false}};
    for (const auto& view : views) {
        Graph().SetFreqRange(view.low, view.high);
        Redraw(&Graph());
        // The strip's columns of text, in runs that a space or more parts; the grid lines are darker.
        constexpr int kSpace = 3;
        std::vector<std::pair<int, int>> runs;
        // The count of blank columns starts at kSpace, so ink in column 0 already opens a run.
        // That also makes the first inked column add an entry before runs.back() is used.
        for (int x = 0, blank = kSpace; x < Graph().getWidth(); ++x) {
            bool ink = false;
            for (int y = Graph().getHeight() - 10; y < Graph().getHeight(); ++y)
                ink |= ColourAt(Graph(), x, y).red > 100;
            if (!ink) {
                ++blank;
                continue;
            }
            // One or two blank columns are taken as gaps between the letters of a label and extend
            // the current run. Labels that touch or overlap therefore merge into one run, which
            // the width test below then finds too long.
            if (blank >= kSpace)
                runs.emplace_back(x, x);
            runs.back().second = x;
            blank = 0;
        }
        // Too few labels stop the test here, before the checks on the runs could pass over an
        // empty list or read its last entry.
        ASSERT_GE(runs.size(), 3u) << view.low;
        for (const auto& [first, last] : runs)
            EXPECT_LT(last - first, 30) << view.low << ": one label at most, from " << first;
        if (view.lineAtRightEdge) {
            EXPECT_LT(runs.back().second, Graph().getWidth() - 8) << view.low << ": no half label at the edge";
        }
        SaveForReview("graph-labels-" + std::to_string(static_cast<int>(view.low)));
    }
}

TEST_F(Analyser, CurvesRecoverFromAFrameThatIsNoNumber)
{
    Graph().SetSmoothing(0.5f, 0.5f);
    const Complex<float> poisoned[kFftSize / 2 + 1] = {{kNaN, kInfinity}, {kInfinity, 0}, {kNaN, 0}};
    std::vector<Complex<float>> bins(std::begin(poisoned), std::end(poisoned));
    // The initialiser leaves the rest of the array at zero, so these bins are overwritten as well
    // and the frame holds no finite magnitude anywhere.
    std::fill(bins.begin() + 3, bins.end(), Complex<float>{kInfinity, kNaN});
    left.StoreValuesForGraph(bins.data(), kFftSize);
    Redraw(&Graph());
    for (const float value : Graph().GetValues(0))
        ASSERT_TRUE(std::isfinite(value));

    StoreFlatSpectrum(left, 4);
    // If half of the distance to the level remains after each frame, 40 frames leave 2 * 0.5^40 of
    // a start at zero, about 2e-12. A value that had stayed not a number or infinite would never
    // come down to 2, the square root of the stored power.
    for (int frame = 0; frame < 40; ++frame)
        Redraw(&Graph());
    EXPECT_NEAR(Graph().GetValues(0)[200], 2, 1e-4);
}

TEST_F(Analyser, AnyRangeIsShownInOrderAndWithinTheLimits)
{
    Graph().SetFreqLimits(10, 30000);
    Graph().SetDbLimits(-20, 20);
    // Empty, reversed, out of limits, not a number and infinite ranges. Divided by 1000 the same
    // pairs serve the dB range, where -10 and 40000 become -0.01 and 40, the latter above the
    // limit of 20.
    const struct {
        float low, high;
    } ranges[] = {
        {1000, 1000},   {5000, 500},   {0, 0}, {-10, 40000}, {kNaN, 1000}, {100, kNaN}, {kInfinity, -kInfinity},
        {29999, 40000}, {30000, 30000}};
    for (const auto& range : ranges) {
        Graph().SetFreqRange(range.low, range.high);
        Graph().SetDbRange(range.low / 1000, range.high / 1000);
        // Comparisons with a value that is not a number are false, so such an end of the range
        // would fail these checks too.
        EXPECT_GE(Graph().GetFreqLow(), 10) << range.low << " to " << range.high;
        EXPECT_LE(Graph().GetFreqHigh(), 30000) << range.low << " to " << range.high;
        EXPECT_GE(Graph().GetFreqHigh() - Graph().GetFreqLow(), CFreqGraph::kMinFreqSpan) << range.low;
        EXPECT_GE(Graph().GetDbBottom(), -20) << range.low << " to " << range.high;
        EXPECT_LE(Graph().GetDbTop(), 20) << range.low << " to " << range.high;
        EXPECT_GE(Graph().GetDbTop() - Graph().GetDbBottom(), CFreqGraph::kMinDbSpan) << range.low;
        Spectra::StoreSine(left, kFftSize, kSampleRate, 1000, 0.01f);
        // Drawing on each resulting range also exercises the axis arithmetic at the smallest
        // spans.
        Redraw(&Graph());
    }
    Graph().SetFreqRange(5000, 500);
    EXPECT_EQ(Graph().GetFreqLow(), 500);
    EXPECT_EQ(Graph().GetFreqHigh(), 5000);
}

TEST_F(Analyser, OnlyAChangedRangeRestartsThePeakLines)
{
    Graph().SetFreqRange(20, 20000);
    Graph().UpdatePeakHold(0.5f, 0, 10, fake.clock.TickCount());
    // The draw leaves the graph clean, so the dirty flag checked below can come from nothing but
    // the second SetFreqRange.
    Draw();
    Graph().SetFreqRange(20, 20000);
    EXPECT_EQ(Graph().GetPeaks(0)[10], 0.5f);
    EXPECT_FALSE(Graph().isDirty());

    Graph().SetFreqRange(20, 10000);
    EXPECT_EQ(Graph().GetPeaks(0)[10], 0);
    EXPECT_TRUE(Graph().isDirty());
}

TEST(ChannelModes, EachModeCombinesTheChannelsAndTheirPeaks)
{
    // Each row holds the mode, the two channels' values and their peaks, then the expected number
    // of curves, values and peaks. The maximum mode takes the larger value, 0.5, but the mean of
    // the peaks, (0.3 + 0.6) / 2 = 0.45. Mid is half the sum and side half the difference; the
    // last row shows that the side's value loses its sign, 0.15, while its peak keeps it, (0.3 -
    // 0.6) / 2 = -0.15.
    const struct {
        int mode;
        float a, b, p0, p1;
        CombinedColumn expected;
    } columns[] = {
        {kChannelModeLeft, 0.2f, 0.5f, 0.3f, 0.6f, {1, {0.2f, 0}, {0.3f, 0}}},
        {kChannelModeRight, 0.2f, 0.5f, 0.3f, 0.6f, {1, {0.5f, 0}, {0.6f, 0}}},
        {kChannelModeLeftAndRight, 0.2f, 0.5f, 0.3f, 0.6f, {2, {0.2f, 0.5f}, {0.3f, 0.6f}}},
        {kChannelModeMaximum, 0.2f, 0.5f, 0.3f, 0.6f, {1, {0.5f, 0}, {0.45f, 0}}},
        {kChannelModeAverage, 0.2f, 0.5f, 0.3f, 0.6f, {1, {0.35f, 0}, {0.45f, 0}}},
        {kChannelModeAverageTimeAv, 0.2f, 0.5f, 0.3f, 0.6f, {1, {0.35f, 0}, {0.45f, 0}}},
        {kChannelModeMidSide, 0.5f, 0.2f, 0.6f, 0.3f, {2, {0.35f, 0.15f}, {0.45f, 0.15f}}},
        {kChannelModeMidSideTimeAv, 0.2f, 0.5f, 0.3f, 0.6f, {2, {0.35f, 0.15f}, {0.45f, -0.15f}}},
    };
    for (const auto& column : columns) {
        const CombinedColumn combined = CombineChannels(column.mode, column.a, column.b, column.p0, column.p1);
        EXPECT_EQ(combined.curves, column.expected.curves) << column.mode;
        // Entries beyond the number of curves are not compared, so the zeros in the one-curve rows
        // are mere filling.
        for (int curve = 0; curve < combined.curves; ++curve) {
            EXPECT_FLOAT_EQ(combined.value[curve], column.expected.value[curve]) << column.mode;
            EXPECT_FLOAT_EQ(combined.peak[curve], column.expected.peak[curve]) << column.mode;
        }
    }
}

TEST_F(Analyser, AChannelModeChangeStartsCurvesPeaksAndStoresFromZero)
{
    Graph().SetSmoothing(0.9f, 0.9f);
    Spectra::StoreSine(left, kFftSize, kSampleRate, 1000, 0.01f);
    Redraw(&Graph());
    ASSERT_GT(*std::max_element(Graph().GetValues(0).begin(), Graph().GetValues(0).end()), 0);

    // The mode change must clear the values at once, without a redraw in between, and switch time
    // averaging on with the mode.
    Graph().SetChannelMode(kChannelModeLeftRightTimeAv);
    EXPECT_TRUE(Graph().GetTimeAveraging());
    EXPECT_EQ(*std::max_element(Graph().GetValues(0).begin(), Graph().GetValues(0).end()), 0);
    left.BeginRead();
    // Bin 93 is the one that held the sine: at 44100 Hz, 1000 * 4096 / 44100 = 92.9. The front
    // buffer is read between BeginRead and EndRead.
    EXPECT_EQ(left.GetFrontBuffer()[93], 0);
    left.EndRead();

    // Averaging replaces the first frame's values outright.
    Spectra::StoreSine(left, kFftSize, kSampleRate, 1000, 0.01f);
    Redraw(&Graph());
    // The full 20.48 appears after one frame although the smoothing is still set to 0.9; a start
    // smoothed up from zero would show less.
    EXPECT_FLOAT_EQ(*std::max_element(Graph().GetValues(0).begin(), Graph().GetValues(0).end()), 0.01f * 2048);
    Graph().SetChannelMode(kChannelModeLeftAndRight);
    EXPECT_FALSE(Graph().GetTimeAveraging());
}

TEST_F(Analyser, TheHoverReadOutGivesFrequencyAndLevel)
{
    Graph().SetDbLimits(-20, 20);
    Graph().SetDbRange(-20, 20);
    const int y = Graph().getHeight() / 4; // 10 dB
    const int x = ColumnOf(1000);
    window.Move(At(Graph(), x, y));
    // The text is built from the column's own frequency, low * (high / low)^(x / width), because
    // ColumnOf truncated 1000 Hz to a whole column.
    const std::string expected =
        std::string(Graph().FrequencyText(Graph().GetFreqLow() * std::pow(Graph().GetFreqHigh() / Graph().GetFreqLow(),
                                                                          float(x) / Graph().getWidth()))) +
        ", 10.0dB";
    EXPECT_EQ(Graph().GetMouseInfo(), expected);
    EXPECT_EQ(window.Cursor(), kCursorCross);

    // Three rows above the bottom edge the pointer is over the frequency strip, where the read-out
    // is empty and the cursor changes.
    window.Move(At(Graph(), 200, Graph().getHeight() - 3));
    EXPECT_STREQ(Graph().GetMouseInfo(), "");
    EXPECT_EQ(Graph().GetMouseZone(), CFreqGraph::kZoneFreqHover);
    EXPECT_EQ(window.Cursor(), kCursorSizeAll);
    window.Move(At(Graph(), 30, 100));
    EXPECT_EQ(Graph().GetMouseZone(), CFreqGraph::kZoneDbHover);
    // Moving on to the meter must make the graph give up its hover zone.
    window.Move(At(Meter(), 20, 100));
    EXPECT_EQ(Graph().GetMouseZone(), CFreqGraph::kZoneNone);
}

TEST_F(Analyser, TheStripsStartTheirDragsAndThePlotRestartsThePeaks)
{
    // Columns 30 and 31 lie on either side of the dB strip's edge: the first starts a drag, the
    // second already belongs to the plot.
    const struct {
        CPoint where;
        std::optional<FlipEditor::EControlCallback> report;
    } presses[] = {
        {{200, 218}, FlipEditor::kFreqRangeChanged},
        {{30, 100}, FlipEditor::kDbRangeChanged},
        {{31, 100}, std::nullopt},
    };
    for (const auto& press : presses) {
        // Sets a held peak anew for each press, as the press on the plot clears it and the presses
        // on the strips must leave it alone.
        Graph().UpdatePeakHold(0.5f, 1, 100, fake.clock.TickCount());
        window.Click(At(Graph(), press.where.x, press.where.y));
        const auto reports = TakeReports();
        if (press.report) {
            ASSERT_FALSE(reports.empty()) << press.where.x;
            EXPECT_EQ(reports.back().kind, *press.report) << press.where.x;
            EXPECT_EQ(reports.back().a, 1) << press.where.x;
            EXPECT_EQ(Graph().GetPeaks(1)[100], 0.5f) << press.where.x;
        } else {
            EXPECT_TRUE(reports.empty());
            EXPECT_EQ(Graph().GetPeaks(1)[100], 0);
        }
    }
}

TEST_F(Analyser, LeftWithControlOnAStripRestoresItsDefaultRange)
{
    // The last two arguments are the range that the click restores, here narrower than the limits.
    Graph().SetFreqLimits(10, 30000, 20, 20000);
    Graph().SetFreqRange(100, 1000);
    Graph().SetDbRange(-50, -10);
    window.Click(At(Graph(), 200, 220), kLButton | kControl);
    window.Click(At(Graph(), 10, 100), kLButton | kControl);
    EXPECT_EQ(Graph().GetFreqLow(), 20);
    EXPECT_EQ(Graph().GetFreqHigh(), 20000);
    EXPECT_EQ(Graph().GetDbBottom(), -100);
    EXPECT_EQ(Graph().GetDbTop(), 0);
    const auto reports = TakeReports();
    // One report for each click, in the order of the clicks.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].kind, FlipEditor::kFreqRangeChanged);
    EXPECT_EQ(reports[0].a, 1);
    EXPECT_EQ(reports[1].kind, FlipEditor::kDbRangeChanged);
    EXPECT_EQ(reports[1].a, 1);
}

TEST_F(Analyser, DragsMoveAndZoomTheViewButNeverLeaveTheLimits)
{
    Graph().SetFreqLimits(10, 30000);
    Graph().SetFreqRange(100, 10000);
    const CPoint strip = At(Graph(), 236, 220);

    // Sideways, the spectrum follows the pointer: the frequency under it stays under it.
    const float before = Graph().GetFreqLow();
    window.Drag(strip, {strip + CPoint(47, 0)});
    // A move right by 47 of 472 columns shifts the view down by 100^(47 / 472) = 1.58, as 10000 /
    // 100 is the ratio of its ends. The low edge goes from 100 to about 63 Hz.
    EXPECT_NEAR(std::log(before / Graph().GetFreqLow()), std::log(100.0) * 47 / 472, 1e-3);

    // Upwards narrows, but never below 10 Hz; downwards widens up to the limits.
    window.Drag(strip, {strip + CPoint(0, -200), strip + CPoint(0, -400), strip + CPoint(0, -600)});
    // The small allowance covers the rounding of the difference between two floats.
    EXPECT_GE(Graph().GetFreqHigh() - Graph().GetFreqLow(), 10 - 1e-3);
    window.Drag(strip, {strip + CPoint(0, 400), strip + CPoint(0, 800), strip + CPoint(-900, 800)});
    EXPECT_GE(Graph().GetFreqLow(), 10);
    EXPECT_LE(Graph().GetFreqHigh(), 30000);

    // The dB strip: rightwards narrows about the level under the pointer, never below 5 dB.
    const CPoint dbStrip = At(Graph(), 15, 114);
    window.Drag(dbStrip, {dbStrip + CPoint(300, 0), dbStrip + CPoint(600, 0)});
    EXPECT_NEAR(Graph().GetDbTop() - Graph().GetDbBottom(), 5, 1);
    // Widens to the limits first, then pulls far along the strip, so both a change of span and a
    // shift run against the bounds.
    window.Drag(dbStrip, {dbStrip + CPoint(-900, 0), dbStrip + CPoint(-900, 900)});
    EXPECT_GE(Graph().GetDbBottom(), -100);
    EXPECT_LE(Graph().GetDbTop(), 0);
    EXPECT_GE(Graph().GetDbTop() - Graph().GetDbBottom(), 5);

    const auto reports = TakeReports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().kind, FlipEditor::kFreqRangeChanged);
    EXPECT_EQ(reports.front().a, 0);
}

TEST_F(Analyser, ARightPressAsksForATone)
{
    Graph().SetBandScale(kBandScaleChromatic);
    const int x = ColumnOf(450);
    // On the chromatic scale 450 Hz snaps to the nearest note, A4 at 440 Hz. Row 57 is a quarter
    // of the way down from 0 to -100 dB, hence -25.
    window.Click(At(Graph(), x, 57), kRButton);
    const auto reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, FlipEditor::kGenerateTone);
    EXPECT_NEAR(reports[0].a, 440, 0.01);
    EXPECT_NEAR(reports[0].b, -25, 0.5);
    EXPECT_EQ(Graph().GetFreqLow(), 20);
}

TEST_F(Analyser, BarsOfABandScaleShowTheirBands)
{
    Graph().SetBandScale(kBandScaleOctaves);
    Graph().SetFill(true);
    Graph().SetChannelMode(kChannelModeAverage);
    Spectra::StoreSine(left, kFftSize, kSampleRate, 1000, 0.01f);
    Spectra::StoreSine(right, kFftSize, kSampleRate, 3000, 0.01f);
    Redraw(&Graph());
    SaveForReview("graph-octaves");
    // The octave about 880 Hz is lit across.
    const int from = ColumnOf(630);
    const int to = ColumnOf(1240);
    for (int x = from; x < to; x += 5)
        EXPECT_FLOAT_EQ(Graph().GetValues(0)[x], 0.01f * 2048) << x;
    EXPECT_GT(Graph().GetFirstBandWidth(), 8);
}

TEST_F(Analyser, TwoCurveModesDrawEachCurveInItsColour)
{
    // As the equaliser's panel shows it: the curves keep their own range while the view serves the response.
    Graph().SetDbLimits(-20, 20);
    Graph().SetDbRange(-20, 20);
    // By DisplayedDb the two sines below read about -26 and -38 dB. Both lie under the view's -20
    // dB, so they can only rise from the bottom line if the curves have a range of their own.
    Graph().SetUseSpectrumDbRange(true);
    Graph().SetFreqLimits(10, 30000);
    Graph().SetFreqRange(10, 30000);

    Graph().SetChannelMode(kChannelModeLeftAndRight);
    Spectra::StoreSine(left, kFftSize, kSampleRate, 300, 0.02f);
    Spectra::StoreSine(right, kFftSize, kSampleRate, 3000, 0.005f);
    Redraw(&Graph());
    SaveForReview("graph-left-right");
    const std::optional<CPoint> leftPeak = Highest(Graph().GetLeftColour());
    const std::optional<CPoint> rightPeak = Highest(Graph().GetRightColour());
    ASSERT_TRUE(leftPeak && rightPeak);
    EXPECT_NEAR(leftPeak->x, 1 + ColumnOf(Spectra::BinFrequency(kFftSize, kSampleRate, 300)), 1);
    EXPECT_NEAR(rightPeak->x, 1 + ColumnOf(Spectra::BinFrequency(kFftSize, kSampleRate, 3000)), 1);
    EXPECT_LT(leftPeak->y, rightPeak->y) << "the louder sine is higher";

    // The same signal in both channels is all mid: the side curve lies on the bottom line.
    Graph().SetChannelMode(kChannelModeMidSide);
    Graph().SetFill(true);
    Spectra::StoreSine(left, kFftSize, kSampleRate, 1000, 0.01f);
    Spectra::StoreSine(right, kFftSize, kSampleRate, 1000, 0.01f);
    Redraw(&Graph());
    SaveForReview("graph-mid-side");
    // The filled two-curve picture is searched for the scaled shades, since Highest matches
    // colours exactly.
    const CColor midColour = CColorScale(Graph().GetLeftColour(), 2);
    const CColor sideColour = CColorScale(Graph().GetRightColour(), 2);
    const std::optional<CPoint> mid = Highest(midColour);
    ASSERT_TRUE(mid);
    EXPECT_NEAR(mid->x, 1 + ColumnOf(Spectra::BinFrequency(kFftSize, kSampleRate, 1000)), 1);
    EXPECT_FALSE(Highest(sideColour)) << "a curve at 0 lies on the line below the plot";
}

TEST_F(Analyser, ANewRangeLeavesNoTraceOfTheOldGrid)
{
    Graph().SetFreqLimits(10, 30000);
    Graph().SetFreqRange(10, 30000);
    Redraw(&Graph());
    Graph().SetDbRange(-60, 0);
    Redraw(&Graph());
    for (int x = 40; x < Graph().getWidth(); ++x) { // right of the dB labels
        // A frequency line fills nearly the whole of the rows counted here, which are 13 fewer
        // than the height. In the other columns each dB line adds one pixel, so a line left over
        // from the old range would make the count too high.
        int grid = 0;
        for (int y = 1; y < Graph().getHeight() - 12; ++y)
            grid += ColourAt(Graph(), x, y) == CColor{80, 80, 80};
        // A column holds a frequency line from top to bottom, or the dB lines alone.
        if (grid < Graph().getHeight() - 20) {
            EXPECT_EQ(grid, static_cast<int>(Graph().GetDbLines().size())) << x;
        }
    }
}
