/*
 * Fills one level per graph column for both channels, either by asking the designed response at
 * each column's frequency or by walking the kernels' bins. The walk keeps a fractional bin
 * position that grows by a constant factor, since equal steps on a log axis are equal ratios in
 * Hz.
 */
#include "equaliser_editor/ResponseCurves.h"

#include "equaliser/Parameters.h"
#include "support/Numeric.h"

#include <algorithm>
#include <cmath>

namespace {

/// Levels this close to 0 dB are drawn as 0 dB, so a flat kernel draws a straight line.
constexpr double kFlatDb = 0.0001;
/// A bin of nothing at all would be minus infinity, which no interpolation survives.
constexpr double kLowestDb = -300;

double LevelDb(const Complex<double>& bin)
{
    return std::max(LinearToDb(std::sqrt(bin.MagnitudeSquared())), kLowestDb);
}

double Flattened(double db)
{
    return std::abs(db) < kFlatDb ? 0.0 : db;
}

} // namespace

int ColumnsBelowHalfRate(const CurveAxis& axis, double sampleRate, int columns)
{
    // Written as negations so that a NaN also gives 0 columns.
    if (!(sampleRate > 0) || !(axis.logFreqSpan > 0))
        return 0;
    const int below = TruncateToInt((std::log(sampleRate * 0.5) - axis.logFreqLow) * columns / axis.logFreqSpan);
    return std::clamp(below, 0, columns);
}

void SampleDesignedResponse(const IdealResponse& response, const CurveAxis& axis, ResponseCurves& curves)
{
    for (int x = 0; x < kResponseColumns; ++x) {
        const float logFreq = static_cast<float>(x) / kResponseColumns * axis.logFreqSpan + axis.logFreqLow;
        // The axis may be zoomed, so ln Hz becomes a position on the full frequency scale.
        const IdealResponse::ChannelLevels levels = response.CalcResponseAt((logFreq - gLogMinFreq) / gLogFreqRange);
        for (int channel = 0; channel < kNumEqChannels; ++channel)
            curves[channel][x] = levels[channel];
    }
}

void SampleAppliedResponse(std::span<const Complex<double>> channel0, std::span<const Complex<double>> channel1,
                           double sampleRate, const CurveAxis& axis, ResponseCurves& curves)
{
    // Serves the early return below and the columns that the loop does not reach.
    for (ResponseCurve& curve : curves)
        curve.fill(0.0);
    const int lastBin = static_cast<int>(std::min(channel0.size(), channel1.size())) - 1;
    const int columns = ColumnsBelowHalfRate(axis, sampleRate, kResponseColumns);
    if (lastBin < 1 || columns == 0)
        return;

    const double fftSize = 2.0 * lastBin;
    double p = std::exp(static_cast<double>(axis.logFreqLow)) * fftSize / sampleRate; // a column's bin position
    const double step = std::exp(static_cast<double>(axis.logFreqSpan) / kResponseColumns);
    // Starting one bin low makes the first column count as entering a new bin; below bin 1 it
    // interpolates from bin 0 at once.
    int k0 = std::clamp(TruncateToInt(p) - 1, 0, lastBin);
    double prev0 = LevelDb(channel0[k0]);
    double prev1 = LevelDb(channel1[k0]);
    for (int x = 0; x < columns; ++x, p *= step) {
        int k = TruncateToInt(p);
        const bool betweenBins = k == k0;
        if (betweenBins)
            k = k0 + 1;
        k = std::clamp(k, 0, lastBin);
        double a = LevelDb(channel0[k]);
        double b = LevelDb(channel1[k]);
        // A column that enters a new bin takes that bin's level as it is; later ones blend towards
        // the next bin. At p = 2.6 with k0 = 2, t is 0.6: 60% of bin 3 and 40% of bin 2.
        if (betweenBins) {
            const double t = p - (k - 1);
            a = t * a + (1 - t) * prev0;
            b = t * b + (1 - t) * prev1;
        } else {
            k0 = k;
            prev0 = a;
            prev1 = b;
        }
        curves[0][x] = Flattened(a);
        curves[1][x] = Flattened(b);
    }
}
