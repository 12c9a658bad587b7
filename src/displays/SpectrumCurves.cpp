#include "displays/SpectrumCurves.h"

#include "equaliser/BandLayouts.h"
#include "support/Numeric.h"

#include <algorithm>
#include <cmath>
#include <span>

const float gBandScaleRatios[kNumBandScales] = {0, 2, 1.2599211f, 1.1224620f, 1.0594631f, -1, -1, -1, -1};
const float gBandScaleRefFreqs[kNumBandScales] = {1000, 440, 440, 440, 440, 1000, 1000, 1000, 1000};

namespace {

using EdgeTable = float[kNumBandScales][kMaxBandEdges];

/// The critical-band edges.
constexpr float gBarkEdges[] = {100,  200,  300,  400,  510,  630,  770,  920,  1080, 1270,  1480,  1720, 2000,
                                2320, 2700, 3150, 3700, 4400, 5300, 6400, 7700, 9500, 12000, 15500, 20500};

/// Band values below this are taken as silence.
constexpr double kSilence = 1e-10;
/// Bands that read the same bin differ by this factor, so that the bar drawing still sees their boundaries.
constexpr float kSameBinFactor = 1.000001f;
/// Added to the fractional bin position of a column.
constexpr double kBinOffset = 1.0;
/// The grid scales centre their bands on the reference divided by this times a whole power of the ratio.
constexpr float kGridDivisor = 64;

void FillRow(float* row, std::span<const float> edges)
{
    std::ranges::copy(edges, row);
    row[edges.size()] = kBandEdgeSentinel;
    row[edges.size() + 1] = kBandEdgeSentinel;
}

/// The edges between the band centres of a layout, each the geometric mean of its two neighbours; `end` is where
/// the centre after the last would lie, if the row is to reach that far.
void FillRowBetween(float* row, const BandLayout& layout, float end = 0)
{
    float centres[kMaxBands + 1];
    int count = layout.numBands;
    std::copy_n(layout.centres.begin(), count, centres);
    if (end > 0)
        centres[count++] = end;

    float edges[kMaxBands];
    for (int i = 0; i + 1 < count; ++i)
        edges[i] = static_cast<float>(std::sqrt(static_cast<double>(centres[i]) * centres[i + 1]));
    FillRow(row, {edges, static_cast<size_t>(count - 1)});
}

const EdgeTable& MakeEdgeTable()
{
    static EdgeTable table = {};
    FillRow(table[kBandScaleBarks], gBarkEdges);
    FillRowBetween(table[kBandScaleBarkThirds], GetBandLayout(kBarkThirds));
    FillRowBetween(table[kBandScaleMels], GetBandLayout(kMel), kMelBandsEnd);
    FillRowBetween(table[kBandScaleMelThirds], GetBandLayout(kMelThirds));
    return table;
}

bool UsesEdgeTable(EBandScale scale)
{
    return gBandScaleRatios[scale] < 0;
}

/// The largest power of bins [from, to), as the curves keep it.
float LargestPower(const double* powers, int from, int to)
{
    float largest = 0;
    for (int k = from; k < to; ++k) {
        const auto power = static_cast<float>(powers[k]);
        if (power > largest)
            largest = power;
    }
    return largest;
}

} // namespace

const float (&gBandScaleEdges)[kNumBandScales][kMaxBandEdges] = MakeEdgeTable();

bool SpectrumView::IsUsable() const
{
    return halfSize > 0 && columns > 0 && sampleRate > 0 && std::isfinite(sampleRate) && low > 0 && high > low &&
           std::isfinite(high);
}

float CurveSmoothing::Blend(float old, float value) const
{
    const float keep = averaging ? averageKeep : value > old ? rise : fall;
    const double blended = static_cast<double>(keep) * old + (1.0 - keep) * value;
    if (!std::isfinite(blended) || std::abs(blended) < kSilence)
        return 0;
    return static_cast<float>(blended);
}

void ExtractFullScale(const double* powers, const SpectrumView& view, const CurveSmoothing& smoothing, bool keepBeyond,
                      float* values)
{
    if (!view.IsUsable())
        return;

    const int n = view.halfSize;
    const double binsLow = view.BinsPerHz() * view.low;
    const double binsHigh = view.BinsPerHz() * view.high;
    const double ratio = std::exp(std::log(binsHigh / binsLow) / view.columns);

    double position = binsLow * ratio;
    // Bin 0 is never shown. A view above half the sample rate starts beyond the last bin, which it mustn't read.
    int k = std::clamp(TruncateToInt(binsLow - 1), 1, n);
    float previous = std::sqrt(static_cast<float>(powers[k]));
    float last = 0;

    for (int x = 0; x < view.columns; ++x) {
        const double fraction = position + kBinOffset;
        const int next = TruncateToInt(fraction);
        if (next >= n - 1) {
            values[x] = keepBeyond ? last : 0;
            continue;
        }

        int count = next - k;
        double t = 0;
        if (count < 1) {
            // The column begins no new bin: it lies part of the way from the last one to the next.
            t = fraction - k;
            count = 1;
            k = next;
        }
        k = std::max(k, 0);
        float value = std::sqrt(LargestPower(powers, k, k + count));
        k = next;
        position *= ratio;

        if (t > 0) {
            previous = std::max(previous, kLogFloor);
            value = std::max(value, kLogFloor);
            value = static_cast<float>(std::exp(t * std::log(value) + (1 - t) * std::log(previous)));
        } else {
            previous = value;
        }
        values[x] = smoothing.Blend(values[x], value);
        last = values[x];
    }
}

float FirstBandEdge(EBandScale scale, float viewLow)
{
    if (UsesEdgeTable(scale))
        return gBandScaleEdges[scale][0];

    const float ratio = gBandScaleRatios[scale];
    float edge = gBandScaleRefFreqs[scale] / kGridDivisor / std::sqrt(ratio);
    while (edge <= viewLow)
        edge *= ratio;
    return edge / ratio;
}

int ExtractBandScale(const double* powers, const SpectrumView& view, EBandScale scale, const CurveSmoothing& smoothing,
                     float* values)
{
    if (!view.IsUsable() || scale <= kBandScaleFull || scale >= kNumBandScales)
        return 0;

    const int n = view.halfSize;
    const int columns = view.columns;
    const double binsPerHz = view.BinsPerHz();
    const float* edges = gBandScaleEdges[scale];
    const bool fromTable = UsesEdgeTable(scale);
    const float ratio = gBandScaleRatios[scale];

    float edge = FirstBandEdge(scale, view.low);
    int k = TruncateToInt(edge * binsPerHz);
    const double lnLow = std::log(view.low);
    const double lnRange = std::log(view.high) - lnLow;
    int xPrevious = 0;
    int firstBandWidth = 0;
    float gain = 1;

    for (int band = 0; edge <= view.high; ++band) {
        if (fromTable && band + 1 >= kMaxBandEdges)
            break;
        const float upper = fromTable ? edges[band + 1] : edge * ratio;
        if (!(upper > edge))
            break;

        k = std::max(k, 0);
        const int kRaw = TruncateToInt(upper * binsPerHz);
        // A band narrower than a bin still reads one; bins n - 1 and n are never read.
        const int end = std::min(std::max(kRaw, k + 1), n - 1);
        const float largest = LargestPower(powers, k, end);
        k = kRaw;

        // The band that reaches past the view fills up to the last column, which would otherwise keep whatever
        // the scale before drew there.
        const int x = std::min(TruncateToInt((std::log(upper) - lnLow) / lnRange * columns), columns);
        if (firstBandWidth == 0 && xPrevious > 0)
            firstBandWidth = x - xPrevious;

        const float value = std::sqrt(largest) * gain;
        gain = end == kRaw ? 1.0f : gain * kSameBinFactor;

        xPrevious = std::max(xPrevious, 0);
        if (xPrevious < columns) {
            const float blended = smoothing.Blend(values[xPrevious], value);
            for (int column = xPrevious; column < x; ++column)
                values[column] = blended;
        }
        xPrevious = x;
        edge = upper;
    }
    return firstBandWidth;
}

void PeakHold::Update(float value, float& peak, uint32_t& peakTime, uint32_t now) const
{
    // A difference of tick counts stays right when the count wraps.
    const auto elapsed = static_cast<int32_t>(now - peakTime);
    if (elapsed > 0) {
        const float held = peak > kLogFloor ? peak : kLogFloor;
        peak = static_cast<float>(std::exp(std::log(held) - decayExponent * std::log(static_cast<double>(elapsed))));
        peakTime = now;
    }
    if (value >= peak) {
        peak = value;
        peakTime = now + holdTimeMs;
    }
}
