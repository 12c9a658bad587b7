/*
 * Holds the state behind a log-frequency graph: the shown ranges with their limits, and for each
 * curve one value, peak and peak time per pixel column. A new range is first fitted to the limits,
 * then the peaks restart and the background is marked dirty, as both belong to the old scale.
 * ExtractGraphFromDataStore turns the front buffer of a store into column values, with the
 * smoothing or averaging that Smoothing works out. Limits should be set before ranges, because a
 * range is checked against the limits of that moment.
 */
#include "displays/FreqGraphs.h"

#include "dsp/FrequencyDataStore.h"
#include "support/Assert.h"
#include "support/Guarded.h"
#include "support/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

ZIL2_SOURCE_BANNER("FreqGraphs");

namespace {

/// Logarithms are taken of frequencies, so none may reach 0.
constexpr float kLowestFrequency = 0.001f;

// Swaps the marker kDefaultIsLimit for the limit: with a limit of 20, the marker gives 20 while a
// default of 50 stays 50. The exact float comparison works because callers pass the same constant.
float DefaultOr(float value, float limit)
{
    return value == CFreqGraph::kDefaultIsLimit ? limit : value;
}

} // namespace

// A negative width counts as 0 columns. The column count is const, so the arrays keep their size
// for the life of the graph, and make_unique zeroes the values, peaks and times.
CFreqGraph::CFreqGraph(const CRect& size, FlipEditor* editor, CControlListener* listener)
    : CLayeredOwnerDrawControl(size, editor, listener), m_nColumns(std::max(size.width(), 0))
{
    for (int curve = 0; curve < kNumCurves; ++curve) {
        m_values[curve] = std::make_unique<float[]>(m_nColumns);
        m_peaks[curve] = std::make_unique<float[]>(m_nColumns);
        m_peakTimes[curve] = std::make_unique<uint32_t[]>(m_nColumns);
        m_points[curve] = std::make_unique<CPoint[]>(m_nColumns);
        m_peakPoints[curve] = std::make_unique<CPoint[]>(m_nColumns);
    }
    m_freqLines = std::make_unique<FreqLineEntry[]>(kMaxFreqLines);
    m_dbLines = std::make_unique<DbLineEntry[]>(kMaxDbLines);
    m_colour = kBlackCColor;
}

CFreqGraph::~CFreqGraph() = default;

void CFreqGraph::SetDataStore(int curve, CFrequencyDataStore* store)
{
    if (curve >= 0 && curve < kNumCurves)
        m_stores[curve] = store;
}

CFrequencyDataStore* CFreqGraph::GetDataStore(int curve) const
{
    return curve >= 0 && curve < kNumCurves ? m_stores[curve] : nullptr;
}

void CFreqGraph::SetFreqLimits(float min, float max, float defaultLow, float defaultHigh)
{
    Guarded([&] {
        const ValueRange limits = InOrder(min, max, {m_fFreqMin, m_fFreqMax});
        // Zero or a negative low limit becomes 0.001. The high limit is then lifted to at least
        // the new low one, so raising the low can't turn the pair round.
        m_fFreqMin = std::max(limits.low, kLowestFrequency);
        m_fFreqMax = std::max(limits.high, m_fFreqMin);
        // The defaults come last because the marker must resolve to the corrected limits, not to
        // the arguments.
        m_fFreqDefaultLow = DefaultOr(defaultLow, m_fFreqMin);
        m_fFreqDefaultHigh = DefaultOr(defaultHigh, m_fFreqMax);
    });
}

void CFreqGraph::SetFreqRange(float low, float high, bool)
{
    Guarded([&] {
        const ValueRange range =
            ShownRange(low, high, {m_fFreqMin, m_fFreqMax}, kMinFreqSpan, {m_fFreqDefaultLow, m_fFreqDefaultHigh});
        // Leaving here keeps the peak lines and the averaged curve when a request ends in the same
        // range, as in a drag held against a limit.
        if (range.low == m_fFreqLow && range.high == m_fFreqHigh)
            return;
        m_fFreqLow = range.low;
        m_fFreqHigh = range.high;
        RestartPeaks();
        // The columns now stand for other frequencies, so the mean must start afresh: the next
        // count is 1, which keeps nothing of the old values.
        if (m_bTimeAveraging)
            m_nAveragingCount = 0;
    });
}

void CFreqGraph::SetDbLimits(float min, float max, float defaultLow, float defaultHigh)
{
    Guarded([&] {
        const ValueRange limits = InOrder(min, max, {m_fDbMin, m_fDbMax});
        m_fDbMin = limits.low;
        m_fDbMax = limits.high;
        m_fDbDefaultLow = DefaultOr(defaultLow, m_fDbMin);
        m_fDbDefaultHigh = DefaultOr(defaultHigh, m_fDbMax);
    });
}

void CFreqGraph::SetDbRange(float bottom, float top)
{
    Guarded([&] {
        const ValueRange range =
            ShownRange(bottom, top, {m_fDbMin, m_fDbMax}, kMinDbSpan, {m_fDbDefaultLow, m_fDbDefaultHigh});
        m_fDbBottom = range.low;
        m_fDbTop = range.high;
        // The averaging count stays, unlike in SetFreqRange, because each column still stands for
        // the same frequency.
        RestartPeaks();
    });
}

void CFreqGraph::SetSpectrumDbRange(float bottom, float top)
{
    // An empty or reversed range, or one with a NaN, fails this test and the previous range stays.
    if (bottom < top) {
        m_fSpectrumDbBottom = bottom;
        m_fSpectrumDbTop = top;
    }
}

void CFreqGraph::RestartPeaks()
{
    ClearGraphPeaks(0);
    ClearGraphPeaks(1);
    SetBackgroundDirty(true); // It holds the grid.
}

void CFreqGraph::SetBandScale(int scale)
{
    // The scale indexes the ratio table, so it must be clamped first. A ratio of 0 is what
    // UsesBandScale takes as no bands.
    m_nBandScale = std::clamp(scale, 0, kNumBandScales - 1);
    m_fBandRatio = gBandScaleRatios[m_nBandScale];
    RestartPeaks();
}

void CFreqGraph::SetSmoothing(float rise, float fall)
{
    m_fRise = rise;
    m_fFall = fall;
}

void CFreqGraph::SetZoomZone(int zone)
{
    if (zone != m_nMouseZone)
        setDirty(true);
    m_nMouseZone = zone;
}

FreqAxis CFreqGraph::Axis() const
{
    return {m_fFreqLow, m_fFreqHigh, m_drawRect.width()};
}

float CFreqGraph::FrequencyAtColumn(int x) const
{
    return FreqAxis{m_fFreqLow, m_fFreqHigh, getWidth()}.FrequencyAt(static_cast<float>(x));
}

// Changes state while averaging is on: each call moves the count on, so call it once per
// extraction and not just to look at the settings.
CurveSmoothing CFreqGraph::Smoothing(bool smooth)
{
    CurveSmoothing smoothing;
    if (smooth) {
        smoothing.rise = m_fRise;
        smoothing.fall = m_fFall;
    }
    if (m_bTimeAveraging) {
        // The count rises with every extraction, so the second curve of a frame takes the next count.
        if (m_nAveragingCount < INT_MAX)
            ++m_nAveragingCount;
        smoothing.averaging = true;
        // The share kept makes a running mean: counts 1, 2 and 4 keep 0, 0.5 and 0.75. The count
        // is at least 1 here, so the division is defined.
        smoothing.averageKeep = 1.0f - 1.0f / static_cast<float>(m_nAveragingCount);
    }
    return smoothing;
}

void CFreqGraph::ExtractGraphFromDataStore(int curve, bool smooth, bool keepBeyond)
{
    Guarded([&] {
        CFrequencyDataStore* store = GetDataStore(curve);
        // GetDataStore also gives null for a curve out of range, so this test guards the array
        // index further down. The old values stay.
        if (!store || store->GetHalfFftSize() == 0)
            return;
        store->MarkConsumed();
        const SpectrumView view{store->GetHalfFftSize(), GetSampleRate(), m_fFreqLow, m_fFreqHigh, m_nColumns};
        if (view.sampleRate == 0)
            return;

        // Asked for only after the early returns, so an extraction that is skipped doesn't use up
        // an averaging count.
        const CurveSmoothing smoothing = Smoothing(smooth);
        if (UsesBandScale()) {
            m_nFirstBandWidth = ExtractBandScale(store->GetFrontBuffer(), view, static_cast<EBandScale>(m_nBandScale),
                                                 smoothing, m_values[curve].get());
        } else {
            ExtractFullScale(store->GetFrontBuffer(), view, smoothing, keepBeyond, m_values[curve].get());
        }
    });
}

void CFreqGraph::UpdatePeakHold(float value, int curve, int column, uint32_t now)
{
    if (curve >= 0 && curve < kNumCurves && column >= 0 && column < m_nColumns)
        m_peakHold.Update(value, m_peaks[curve][column], m_peakTimes[curve][column], now);
}

void CFreqGraph::ClearGraphPeaks(int curve)
{
    if (curve < 0 || curve >= kNumCurves)
        return;
    std::fill_n(m_peaks[curve].get(), m_nColumns, 0.0f);
    std::fill_n(m_peakTimes[curve].get(), m_nColumns, 0u);
}

void CFreqGraph::ClearAllGraphValues()
{
    Guarded([&] {
        for (int curve = 0; curve < kNumCurves; ++curve) {
            if (!m_stores[curve])
                continue;
            m_stores[curve]->Clear();
            std::fill_n(m_values[curve].get(), m_nColumns, 0.0f);
            ClearGraphPeaks(curve);
        }
        m_nAveragingCount = 0;
    });
}

// The curve index isn't checked and must be within 0 … kNumCurves - 1. The span views the graph's
// own array, so it shows later extractions and must not outlive the graph.
std::span<const float> CFreqGraph::GetValues(int curve) const
{
    return {m_values[curve].get(), static_cast<size_t>(m_nColumns)};
}

std::span<const float> CFreqGraph::GetPeaks(int curve) const
{
    return {m_peaks[curve].get(), static_cast<size_t>(m_nColumns)};
}

float CFreqGraph::LevelToY(float v, float s, float o, float h)
{
    // Written as a negation so that NaN is caught along with zero and negative levels.
    if (!(v > 0))
        return 0;
    // o is the logarithm that lands at the full height h. With o = 0, h = 100 and s = 100 / ln
    // 1000, a level of 1 gives 100, 0.1 gives 66.7 and 0.001 gives 0.
    const float y = (std::log(v) - o) * s + h;
    // Only NaN differs from itself, and clamp would let it through.
    return y == y ? std::clamp(y, 0.0f, h) : 0.0f;
}

void CFreqGraph::SetMouseInfo(const char* text)
{
    // The pointer reports many moves with the same text, and only a changed one is worth a redraw.
    if (std::strcmp(text, m_szMouseInfo) == 0)
        return;
    CopyText(m_szMouseInfo, text);
    setDirty(true);
}

void CFreqGraph::ReportRange(FlipEditor::EControlCallback kind, float state)
{
    if (m_pEditor)
        m_pEditor->ControlCallback(kind, this, state, 0, 0);
}
