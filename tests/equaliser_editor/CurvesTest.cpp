/*
 * Checks how frequency bins become one dB value per graph column, and how a pair of parameter
 * values becomes the range that the graph shows. The curve tests feed SampleAppliedResponse with
 * bins of known level, so that the expected value of a column follows from its bin position alone.
 * The last test gives the two view functions reversed, equal, out-of-range and NaN pairs.
 */
#include "equaliser_editor/GraphView.h"
#include "equaliser_editor/ResponseCurves.h"

#include "equaliser/Parameters.h"
#include "tests/equaliser_editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The lowest frequency and the width of the view, both as natural logarithms: 10 Hz, and a ratio
// of 3000 that ends at 30000 Hz.
const CurveAxis kFullView{std::log(10.0f), std::log(3000.0f)};

/// Bins whose level rises by `dbPerBin` from 0 dB at 0 Hz. Exactly as many as a transform of `fftSize` gives, so that
/// a read past the last shows under the address sanitizer.
std::vector<Complex<double>> RampBins(int fftSize, double dbPerBin)
{
    std::vector<Complex<double>> bins(fftSize / 2 + 1);
    // Converts dB to amplitude: at 0.5 dB a bin, bin 4 stands at 2 dB, which is 10^0.1 or about
    // 1.26.
    for (size_t k = 0; k < bins.size(); ++k)
        bins[k] = {std::pow(10, dbPerBin * static_cast<double>(k) / 20), 0};
    return bins;
}

/// The bin position of column x, by the definition of the axis.
double BinAt(int x, const CurveAxis& axis, int fftSize, double sampleRate)
{
    // The result has a fraction. With 64 points at 640 Hz, column 0 of the full view is 10 Hz and
    // so position 1.0.
    return std::exp(axis.logFreqLow + axis.logFreqSpan * x / kResponseColumns) * fftSize / sampleRate;
}

} // namespace

TEST(AppliedResponse, IsReadFromTheBinsAndInterpolatedInDbBetweenThem)
{
    constexpr int kFftSize = 64;
    constexpr double kRate = 640; // 10 Hz a bin
    const auto bins = RampBins(kFftSize, 0.5);
    ResponseCurves curves;
    SampleAppliedResponse(bins, bins, kRate, kFullView, curves);

    const int belowNyquist = ColumnOf(320, kResponseColumns);
    ASSERT_EQ(ColumnsBelowHalfRate(kFullView, kRate, kResponseColumns), belowNyquist);
    for (int x = 0; x < belowNyquist; ++x) {
        const double p = BinAt(x, kFullView, kFftSize, kRate);
        // At position 3.7 the test expects 1.85 dB if the column before also fell in bin 3, and
        // 1.5 dB if this is the first column there. Column 0 has none before it and counts as a
        // first.
        const bool sameBinAsBefore = x > 0 && std::floor(BinAt(x - 1, kFullView, kFftSize, kRate)) == std::floor(p);
        // The first column in a bin shows that bin; the others lie on the line to the next.
        const double expected = sameBinAsBefore ? 0.5 * p : 0.5 * std::floor(p);
        EXPECT_NEAR(curves[0][x], expected, 1e-4) << "column " << x;
        EXPECT_EQ(curves[1][x], curves[0][x]);
    }
    for (int x = belowNyquist; x < kResponseColumns; ++x)
        EXPECT_EQ(curves[0][x], 0) << "column " << x << " lies above half the sample rate";
}

TEST(AppliedResponse, NeverReadsPastTheLastBin)
{
    constexpr int kFftSize = 256;
    const auto bins = RampBins(kFftSize, 0.1);
    // The ramp reaches 0.1 * 128 = 12.8 dB at the last bin, which lies at half the sample rate.
    const double lastDb = 0.1 * kFftSize / 2;
    const struct {
        const char* name;
        CurveAxis axis;
        double sampleRate;
        double highestDb;
        double within; ///< a column spans two bins near half the rate on the whole view
    } views[] = {
        {"the whole view at 32 kHz", kFullView, 32000, lastDb, 0.6},
        {"the whole view at 44.1 kHz", kFullView, 44100, lastDb, 0.6},
        {"a view that starts above half the rate", {std::log(20000.0f), std::log(1.5f)}, 32000, 0, 0},
        {"a view that ends just above half the rate", {std::log(15000.0f), std::log(1.1f)}, 32000, lastDb, 0.11},
        {"no sample rate", kFullView, 0, 0, 0},
    };
    for (const auto& view : views) {
        ResponseCurves curves;
        SampleAppliedResponse(bins, bins, view.sampleRate, view.axis, curves);
        double highest = 0;
        for (double db : curves[0]) {
            // Checked apart from the maximum, because std::max(highest, db) keeps the old value
            // when db is NaN and would hide it.
            EXPECT_TRUE(std::isfinite(db)) << view.name;
            highest = std::max(highest, db);
        }
        EXPECT_NEAR(highest, view.highestDb, view.within) << view.name;
    }
}

TEST(AppliedResponse, StaysFiniteWhereAKernelHasNoGain)
{
    // A gain of zero has no finite level in dB, so the columns on both sides of bin 1 run between
    // a bin at 0 dB and one without a level.
    std::vector<Complex<double>> bins(129, Complex<double>(0, 0));
    bins[1] = {1, 0};
    ResponseCurves curves;
    SampleAppliedResponse(bins, bins, 4000, kFullView, curves);
    for (double db : curves[0])
        EXPECT_TRUE(std::isfinite(db));
}

TEST(GraphView, AlwaysShowsARangeWithinTheLimits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Reversed ends are swapped. Ends that meet are held 10 Hz or 5 dB apart by raising the upper
    // one, or at the top of the range by lowering the lower one: 1 to 1 gives 29990 to 30000 Hz
    // and 15 to 20 dB. NaN gives the full range.
    const struct {
        float min;
        float max;
        FreqView freq;
        DbView db;
    } cases[] = {
        {0, 1, {10, 30000}, {-20, 20}},
        {0.5f, 0.25f, {GraphXToFreq(0.25f), GraphXToFreq(0.5f)}, {-10, 0}},
        {0.5f, 0.5f, {GraphXToFreq(0.5f), GraphXToFreq(0.5f) + 10}, {0, 5}},
        {1, 1, {29990, 30000}, {15, 20}},
        {0, 0, {10, 20}, {-20, -15}},
        {-3, 7, {10, 30000}, {-20, 20}},
        {nan, nan, {10, 30000}, {-20, 20}},
    };
    for (const auto& each : cases) {
        const FreqView freq = FreqViewFromParams(each.min, each.max);
        // The tolerance grows with the frequency, from 0.0001 Hz at 10 Hz to 0.3 Hz at 30000 Hz.
        EXPECT_NEAR(freq.low, each.freq.low, each.freq.low * 1e-5) << each.min << " to " << each.max;
        EXPECT_NEAR(freq.high, each.freq.high, each.freq.high * 1e-5) << each.min << " to " << each.max;
        const DbView db = DbViewFromParams(each.min, each.max);
        EXPECT_NEAR(db.bottom, each.db.bottom, 1e-5) << each.min << " to " << each.max;
        EXPECT_NEAR(db.top, each.db.top, 1e-5) << each.min << " to " << each.max;
    }
}
