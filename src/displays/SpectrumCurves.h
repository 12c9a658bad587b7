#pragma once

// The arithmetic that turns a power spectrum into the curves of a log-frequency graph: one amplitude per pixel
// column, smoothed from frame to frame, with peak-hold lines. Nothing here draws or allocates.

#include <cstdint>

/// How the analyser groups the bins of a spectrum. The grid scales, octaves to chromatic, have bands of equal ratio
/// about 440 Hz; the Bark and Mel scales take their bands from tables of edges.
enum EBandScale {
    kBandScaleFull, ///< one value per column
    kBandScaleOctaves,
    kBandScaleOctaveThirds,
    kBandScaleOctaveSixths,
    kBandScaleChromatic, ///< a band per note of equal temperament
    kBandScaleBarks,
    kBandScaleBarkThirds,
    kBandScaleMels,
    kBandScaleMelThirds,
    kNumBandScales
};

/// The width ratio of each scale's bands: 0 for the full scale, -1 where a table of edges gives the bands.
extern const float gBandScaleRatios[kNumBandScales];
/// The grid scales centre their bands on this frequency over 64 times a whole power of the ratio.
extern const float gBandScaleRefFreqs[kNumBandScales];

constexpr int kMaxBandEdges = 100;
/// Far above any view: the edge tables end with two of these.
constexpr float kBandEdgeSentinel = 1000000.0f;
/// The band edges of the table scales in Hz, ascending, then two sentinels, then zeros. Rows without a table are 0.
/// Filled at start-up.
extern const float (&gBandScaleEdges)[kNumBandScales][kMaxBandEdges];

/// Where a curve's columns lie in the spectrum.
struct SpectrumView {
    int halfSize = 0;      ///< the index of the last bin, at half the sample rate
    double sampleRate = 0; ///< Hz
    float low = 20;        ///< Hz, at the left edge of column 0
    float high = 22000;    ///< Hz, at the right edge of the last column
    int columns = 0;

    /// Whether a curve can be extracted at all.
    bool IsUsable() const;
    double BinsPerHz() const { return 2.0 * halfSize / sampleRate; }
};

/// How a new value blends into the one a column showed before.
struct CurveSmoothing {
    float rise = 0; ///< the share of the old value kept when the new one is larger
    float fall = 0; ///< and when it isn't
    bool averaging = false;
    float averageKeep = 0; ///< with averaging, the share kept whichever way the value moves

    /// A result that isn't finite is 0, so one bad frame can't stay in the curve.
    float Blend(float old, float value) const;
};

/// Whatever a frame of bins holds, the curve's values stay finite.
///
/// Full scale: a column takes the strongest bin it covers; where columns are narrower than bins, they move
/// logarithmically from one bin's value to the next. `values` has `view.columns` entries; `powers` has
/// `view.halfSize + 1`. Columns from the last bin below half the sample rate on get 0, or with `keepBeyond` the last
/// value computed.
void ExtractFullScale(const double* powers, const SpectrumView& view, const CurveSmoothing& smoothing, bool keepBeyond,
                      float* values);

/// Band scale: every band takes the strongest bin it covers and fills the columns it spans. Bands that read the
/// same bin differ by a tiny factor, so that their boundaries still show. Returns the width in columns of the first
/// band that begins right of column 0, or 0.
int ExtractBandScale(const double* powers, const SpectrumView& view, EBandScale scale, const CurveSmoothing& smoothing,
                     float* values);

/// The lower edge of the band a scale starts with, for a view that begins at `viewLow`.
float FirstBandEdge(EBandScale scale, float viewLow);

/// Peak-hold lines: a new peak stays for the hold time, then sinks on each frame by a power of the time since the
/// frame before.
struct PeakHold {
    uint32_t holdTimeMs = 5000;
    float decayExponent = 0.02f;

    /// `now` is a tick count in ms, which may wrap.
    void Update(float value, float& peak, uint32_t& peakTime, uint32_t now) const;
};

/// Smallest value whose logarithm is taken.
constexpr float kLogFloor = 1e-10f;
