#pragma once

#include "displays/ChannelModes.h"
#include "displays/GraphScales.h"
#include "displays/SpectrumCurves.h"
#include "displays/ZoomDrag.h"
#include "editor/FlipEditor.h"
#include "editor/OwnerDrawControls.h"

#include <memory>
#include <span>

class CFrequencyDataStore;

/// The base of the log-frequency graphs: frequency across on a logarithmic scale, level in dB upwards. It keeps up to
/// four spectrum stores and a curve for each, with peak-hold lines; the visible frequency and dB ranges with their
/// limits and defaults; a hover read-out, a right-button tone request, a frequency zoom strip along the bottom and a
/// dB zoom strip along the left edge.
///
/// Whatever a caller sets, the graph shows a range that is within its limits and not empty.
/// Calls are [ui].
class CFreqGraph : public CLayeredOwnerDrawControl {
public:
    static constexpr int kNumCurves = 4;
    static constexpr int kMaxFreqLines = 200;
    static constexpr int kMaxDbLines = 100;
    static constexpr int kHoverTextSize = 80;
    /// As a default of `SetFreqLimits` or `SetDbLimits`: the limit itself.
    static constexpr float kDefaultIsLimit = -100000;
    /// The drags never make a view narrower than these.
    static constexpr float kMinFreqSpan = 10;
    static constexpr float kMinDbSpan = 5;

    enum EMouseZone { kZoneNone, kZoneFreqHover, kZoneDbHover, kZoneFreqDrag, kZoneDbDrag };

    ~CFreqGraph() override;

    /// Curve `curve` reads `store`, which may be null and which the graph doesn't own.
    void SetDataStore(int curve, CFrequencyDataStore* store);
    CFrequencyDataStore* GetDataStore(int curve) const;

    // Ranges. Frequencies are in Hz.

    virtual void SetFreqLimits(float min, float max, float defaultLow = kDefaultIsLimit,
                               float defaultHigh = kDefaultIsLimit);
    /// Nothing happens when the range shown doesn't change. Otherwise the peak lines restart.
    virtual void SetFreqRange(float low, float high, bool = true);
    virtual void SetDbLimits(float min, float max, float defaultLow = kDefaultIsLimit,
                             float defaultHigh = kDefaultIsLimit);
    /// The peak lines restart.
    virtual void SetDbRange(float bottom, float top);
    float GetFreqLow() const { return m_fFreqLow; }
    float GetFreqHigh() const { return m_fFreqHigh; }
    float GetFreqMin() const { return m_fFreqMin; }
    float GetFreqMax() const { return m_fFreqMax; }
    float GetDbTop() const { return m_fDbTop; }
    float GetDbBottom() const { return m_fDbBottom; }
    float GetDbMin() const { return m_fDbMin; }
    float GetDbMax() const { return m_fDbMax; }
    float GetFreqDefaultLow() const { return m_fFreqDefaultLow; }
    float GetFreqDefaultHigh() const { return m_fFreqDefaultHigh; }
    float GetDbDefaultLow() const { return m_fDbDefaultLow; }
    float GetDbDefaultHigh() const { return m_fDbDefaultHigh; }

    /// When set, the curves map to the spectrum dB range rather than to the dB view.
    void SetUseSpectrumDbRange(bool use) { m_bUseSpectrumDbRange = use; }
    bool GetUseSpectrumDbRange() const { return m_bUseSpectrumDbRange; }
    void SetSpectrumDbRange(float bottom, float top);
    float GetSpectrumDbBottom() const { return m_fSpectrumDbBottom; }
    float GetSpectrumDbTop() const { return m_fSpectrumDbTop; }
    /// The dB range the curves are mapped with.
    float GetCurveDbBottom() const { return m_bUseSpectrumDbRange ? m_fSpectrumDbBottom : m_fDbBottom; }
    float GetCurveDbTop() const { return m_bUseSpectrumDbRange ? m_fSpectrumDbTop : m_fDbTop; }

    // What is shown

    void SetAnalyserOn(bool on) { m_bAnalyserOn = on; }
    bool IsAnalyserOn() const { return m_bAnalyserOn; }
    void SetShowPeakLines(bool show) { m_bShowPeakLines = show; }
    bool GetShowPeakLines() const { return m_bShowPeakLines; }
    void SetHoverReadoutEnabled(bool enabled) { m_bHoverReadoutEnabled = enabled; }
    bool IsHoverReadoutEnabled() const { return m_bHoverReadoutEnabled; }
    /// An `EBandScale`. The peak lines restart.
    void SetBandScale(int scale);
    int GetBandScale() const { return m_nBandScale; }
    bool UsesBandScale() const { return m_fBandRatio != 0; }
    bool IsChromatic() const { return m_nBandScale == kBandScaleChromatic; }
    /// The shares of the old value kept as a curve rises and falls; 0.9 each unless set.
    void SetSmoothing(float rise, float fall);
    void SetTimeAveraging(bool on) { m_bTimeAveraging = on; }
    bool GetTimeAveraging() const { return m_bTimeAveraging; }
    void SetPeakHoldTime(int milliseconds) { m_peakHold.holdTimeMs = static_cast<uint32_t>(milliseconds); }

    // Layout

    int GetLabelStripHeight() const { return m_nLabelStripHeight; }
    int GetDbStripWidth() const { return m_nDbStripWidth; }
    /// A press or hover with 0 <= x <= this is on the dB strip.
    void SetDbStripHitWidth(int width) { m_nDbStripHitWidth = width; }
    int GetDbStripHitWidth() const { return m_nDbStripHitWidth; }
    int GetColumnCount() const { return m_nColumns; }
    int GetMouseZone() const { return m_nMouseZone; }
    void SetZoomZone(int zone);
    /// Shows the cursor at once.
    void SetCursorId(int id);

    // Curves

    /// Brings the curve up to date with the front of its store; the caller holds the store for reading.
    void ExtractGraphFromDataStore(int curve, bool smooth, bool keepBeyond);
    void UpdatePeakHold(float value, int curve, int column, uint32_t now);
    void ClearGraphPeaks(int curve);
    /// Zeroes every curve, its peaks and its store, and restarts time averaging.
    void ClearAllGraphValues();
    std::span<const float> GetValues(int curve) const;
    std::span<const float> GetPeaks(int curve) const;
    /// Of the latest band extraction: the width in columns of the first band that begins right of column 0.
    int GetFirstBandWidth() const { return m_nFirstBandWidth; }

    // Scales and texts

    /// The plot in the colour, and right of half the sample rate in the colour at twice the brightness.
    void ClearBackground(CDrawContext* context, int red, int green, int blue);
    /// Rebuilds the frequency-line list and, unless `listOnly`, draws the lines in grey.
    void DrawFreqLines(CDrawContext* context, bool listOnly);
    /// Labels the frequency lines along the bottom strip.
    void DrawFreqValues(CDrawContext* context, int red, int green, int blue, int offsetX, int offsetY, bool fillStrip);
    /// Rebuilds the dB-line list for the dB view.
    void CalcDbLines(int panels);
    /// Rebuilds both lists and draws their lines in grey, unlabelled.
    void DrawGrid(CDrawContext* context);
    std::span<const FreqLineEntry> GetFreqLines() const { return {m_freqLines.get(), size_t(m_nFreqLines)}; }
    std::span<const DbLineEntry> GetDbLines() const { return {m_dbLines.get(), size_t(m_nDbLines)}; }
    /// The note with its octave, such as "C4"; true for a C.
    static bool NoteName(char* out, int key);
    /// A note name on the chromatic scale, else whole Hz. The text lasts until the next call on this thread.
    const char* FrequencyText(float frequency) const;
    /// On the chromatic scale, the nearest note.
    float SnapFrequency(float frequency) const;
    /// The pixel height of an amplitude: (ln v - o)·s + h, within 0 … h; 0 for v <= 0.
    static float LevelToY(float v, float s, float o, float h);
    const char* GetMouseInfo() const { return m_szMouseInfo; }

    // Input

    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
    void mouseMove(CDrawContext* context, CPoint& where, int buttons) override;
    /// True exactly for left button + Control; changes nothing.
    bool checkDefaultValue(CDrawContext* context, int buttons) override;
    void MouseMovedAway(CDrawContext* context) override;
    /// The frequency drag: sideways moves the view, up and down zooms about the pointer. Reports
    /// `kFreqRangeChanged` with 0 during the drag and 1 at its end or after a reset.
    virtual void captureMouse(CDrawContext* context, CPoint& where, int buttons);
    /// The dB drag; nothing here.
    virtual void captureMouseDb(CDrawContext* /*context*/, CPoint& /*where*/, int /*buttons*/) {}
    /// Fills the hover text for a local point; nothing here.
    virtual void FillInMouseInfoFor(CPoint& /*where*/, float /*frequency*/) {}
    /// A right press on the plot; nothing here.
    virtual void TriggerGenerateToneFor(CPoint& /*where*/, float /*frequency*/) {}
    /// The hover text, right-aligned from x to the plot's right edge.
    virtual void DrawMouseInfo(CDrawContext* context, int x, int y, int red, int green, int blue);
    /// The highlight of the dB strip while the pointer is over it or drags it.
    virtual void DrawZoomDbBar(CDrawContext* context, CPoint offset);

    /// As a line through the points, or as single pixels but the last. -1 points means a whole curve.
    void DrawGraphPolyLine(CDrawContext* context, const CPoint* points, int red, int green, int blue, int count,
                           bool asLine);
    void DrawGraphPolyLine(CDrawContext* context, const CPoint* points, const CColor& colour, int count, bool asLine);

protected:
    /// The drags of both strips: the pause between two looks at the pointer.
    static constexpr uint32_t kDragPollMs = 10;

    /// Only derived graphs are made. `editor` and `listener` may be null.
    CFreqGraph(const CRect& size, FlipEditor* editor, CControlListener* listener);

    FreqAxis Axis() const;
    CurveSmoothing Smoothing(bool smooth);
    /// The frequency at a local column, for a view as wide as the control.
    float FrequencyAtColumn(int x) const;
    void SetMouseInfo(const char* text);
    void ReportRange(FlipEditor::EControlCallback kind, float state);

    /// Per curve, a polyline point per column, for the derived graphs to fill.
    CPoint* CurvePoints(int curve) { return m_points[curve].get(); }
    CPoint* PeakPoints(int curve) { return m_peakPoints[curve].get(); }
    float* Values(int curve) { return m_values[curve].get(); }
    float* Peaks(int curve) { return m_peaks[curve].get(); }

private:
    void FollowFreqDrag(CDrawContext* context, CPoint& where);
    bool IsOnFreqStrip(const CPoint& local) const;
    bool IsOnDbStrip(const CPoint& local) const;
    void RestartPeaks();

    float m_fFreqMin = 20;
    float m_fFreqMax = 22000;
    float m_fFreqDefaultLow = 20;
    float m_fFreqDefaultHigh = 22000;
    float m_fFreqLow = 20;
    float m_fFreqHigh = 22000;
    float m_fDbMin = -100;
    float m_fDbMax = 0;
    float m_fDbDefaultLow = -100;
    float m_fDbDefaultHigh = 0;
    float m_fDbTop = 0;
    float m_fDbBottom = -100;
    bool m_bUseSpectrumDbRange = false;
    float m_fSpectrumDbBottom = -100;
    float m_fSpectrumDbTop = 0;
    float m_fRise = 0.9f;
    float m_fFall = 0.9f;
    float m_fBandRatio = 0;
    int m_nBandScale = kBandScaleFull;
    bool m_bAnalyserOn = true;
    bool m_bTimeAveraging = false;
    int m_nAveragingCount = 0;
    bool m_bShowPeakLines = true;

    CFrequencyDataStore* m_stores[kNumCurves] = {};
    const int m_nColumns;
    std::unique_ptr<float[]> m_values[kNumCurves];
    std::unique_ptr<float[]> m_peaks[kNumCurves];
    std::unique_ptr<uint32_t[]> m_peakTimes[kNumCurves];
    PeakHold m_peakHold;
    std::unique_ptr<CPoint[]> m_points[kNumCurves];
    std::unique_ptr<CPoint[]> m_peakPoints[kNumCurves];

    int m_nLabelStripHeight = 10;
    int m_nDbStripWidth = 30;
    int m_nDbStripHitWidth = 30;
    int m_nMouseZone = kZoneNone;

    int m_nFreqLines = 0;
    std::unique_ptr<FreqLineEntry[]> m_freqLines;
    int m_nDbLines = 0;
    std::unique_ptr<DbLineEntry[]> m_dbLines;

    bool m_bHoverReadoutEnabled = true;
    char m_szMouseInfo[kHoverTextSize] = {};
    int m_nFirstBandWidth = 0;
};

/// A frequency graph with curve colours and the choice of filling the area under a spectrum.
class CFreqSpectrumGraph : public CFreqGraph {
public:
    ~CFreqSpectrumGraph() override;

    /// Each sets the plain colour and its companion at twice the brightness, with which lines are drawn over a fill.
    void SetLeftColour(const CColor& colour);
    void SetRightColour(const CColor& colour);
    void SetCombinedColour(const CColor& colour);
    const CColor& GetLeftColour() const { return m_left; }
    const CColor& GetRightColour() const { return m_right; }
    const CColor& GetCombinedColour() const { return m_combined; }

    void SetFill(bool fill) { m_bFill = fill; }
    bool GetFill() const { return m_bFill; }

protected:
    CFreqSpectrumGraph(const CRect& size, FlipEditor* editor, CControlListener* listener);

    bool m_bFill = true;
    CColor m_leftBright, m_rightBright, m_combinedBright;
    CColor m_left, m_right, m_combined;
    CColor m_leftPeak, m_rightPeak, m_combinedPeak;
};

/// The analyser: at each drawing it reads the left and right stores, combines their curves by the channel mode, and
/// draws them filled or as lines with their peak lines, then the scales and the hover read-out. Derived graphs draw
/// their own content and call its `DoOwnerDrawInner` for the analyser on top.
class CCompositeGraph : public CFreqSpectrumGraph {
public:
    CCompositeGraph(const CRect& size, FlipEditor* editor, CControlListener* listener);
    ~CCompositeGraph() override;

    /// An `EChannelMode`. Curves, peaks and stores start from zero.
    void SetChannelMode(int mode);
    int GetChannelMode() const { return m_nChannelMode; }

    /// "%s, %.1fdB" of the frequency's text and the level under the point; empty below the view.
    void FillInMouseInfoFor(CPoint& where, float frequency) override;
    /// Reports `kGenerateTone` with the frequency and the level under the point.
    void TriggerGenerateToneFor(CPoint& where, float frequency) override;
    /// The dB drag: sideways zooms about the level under the pointer, up and down moves the view.
    void captureMouseDb(CDrawContext* context, CPoint& where, int buttons) override;

protected:
    void DoOwnerDrawInner(CDrawContext* context) override;
    void DoDrawBackground(CDrawContext* context) override;
    /// Frequency labels, the dB strip's highlight and the dB labels.
    virtual void DrawScales(CDrawContext* context, CPoint offset);

private:
    struct Mapping;

    void DrawAnalyser(CDrawContext* context);
    void DrawOneCurve(CDrawContext* context, const ChannelColours& colours, int columns, bool bars);
    void DrawTwoCurves(CDrawContext* context, int columns, bool bars);
    void FollowDbDrag(CDrawContext* context, CPoint& where);
    float DbAtY(int y) const;

    int m_nChannelMode = kChannelModeAverage;
};
