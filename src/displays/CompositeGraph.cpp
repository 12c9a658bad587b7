/*
 * Draws the analyser's spectrum over a decibel grid and lets the mouse read, zoom and pan the
 * level range. A redraw takes both channels' columns from the data stores, updates the held peaks,
 * merges the channels as the channel mode says and leaves the resulting rows in point arrays, from
 * which the curve and peak lines are then drawn. The scales and hover text come last, on top. A
 * drag on the level range runs in a polling loop of its own until the left button is released.
 */
#include "displays/FreqGraphs.h"

#include "dsp/FrequencyDataStore.h"
#include "platform/Clock.h"
#include "support/Guarded.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kBrightFactor = 2.0f;

// The curve colours: entries of the lookup palette, by base colour and shade.
constexpr int kLeftBase = 2;
constexpr int kRightBase = 9;
constexpr int kCombinedBase = 14;
constexpr int kLeftShade = 4;
constexpr int kOtherShade = 3;
constexpr int kPeakShade = 7;

CColor Palette(int base, int shade)
{
    return CLookupColorUser::GetLookupColor(CLookupColorUser::GetLevel(base, shade));
}

/// The curves' level scale: 8.75·(ln v − 6.7) dB, close to 20·log10 of the amplitude less 58.6 dB.
constexpr float kLevelScale = 17.5f * 0.5f;
constexpr float kLevelOffset = 6.7f;
/// Rows kept free above the plot's bottom edge.
constexpr int kCurveBottomMargin = 3;
/// Bands wider than this are drawn as bars with gaps.
constexpr int kBarBandWidth = 8;

constexpr int kMouseInfoRightOffset = 150;
constexpr int kMouseInfoTop = 5;
constexpr CColor kMouseInfoColour{220, 220, 220};
// Relative to a grid line's y, so that the label is centred on its line: a line at 100 gets a box
// from 96 to 104.
constexpr CRect kDbLabelBox{3, -4, 30, 4};

/// Registers as the stores' reader for its lifetime.
class ReadingStores {
public:
    ReadingStores(CFrequencyDataStore& left, CFrequencyDataStore& right) : m_left(left), m_right(right)
    {
        m_left.BeginRead();
        m_right.BeginRead();
    }
    ~ReadingStores()
    {
        m_left.EndRead();
        m_right.EndRead();
    }
    // A copy would end the same read twice, so copying is ruled out.
    ReadingStores(const ReadingStores&) = delete;
    ReadingStores& operator=(const ReadingStores&) = delete;

private:
    CFrequencyDataStore& m_left;
    CFrequencyDataStore& m_right;
};

} // namespace

CFreqSpectrumGraph::CFreqSpectrumGraph(const CRect& size, FlipEditor* editor, CControlListener* listener)
    : CFreqGraph(size, editor, listener), m_leftPeak(Palette(kLeftBase, kPeakShade)),
      m_rightPeak(Palette(kRightBase, kPeakShade)), m_combinedPeak(Palette(kCombinedBase, kPeakShade))
{
    SetLeftColour(Palette(kLeftBase, kLeftShade));
    SetRightColour(Palette(kRightBase, kOtherShade));
    SetCombinedColour(Palette(kCombinedBase, kOtherShade));
}

CFreqSpectrumGraph::~CFreqSpectrumGraph() = default;

// Sets the bright shade along with the plain one, so the outline of a filled curve keeps matching
// its colour.
void CFreqSpectrumGraph::SetLeftColour(const CColor& colour)
{
    m_left = colour;
    m_leftBright = CColorScale(colour, kBrightFactor);
}

void CFreqSpectrumGraph::SetRightColour(const CColor& colour)
{
    m_right = colour;
    m_rightBright = CColorScale(colour, kBrightFactor);
}

void CFreqSpectrumGraph::SetCombinedColour(const CColor& colour)
{
    m_combined = colour;
    m_combinedBright = CColorScale(colour, kBrightFactor);
}

CCompositeGraph::CCompositeGraph(const CRect& size, FlipEditor* editor, CControlListener* listener)
    : CFreqSpectrumGraph(size, editor, listener)
{
}

CCompositeGraph::~CCompositeGraph() = default;

void CCompositeGraph::SetChannelMode(int mode)
{
    m_nChannelMode = mode;
    // Averaging follows from the mode and is set nowhere else here, so a new averaged mode has to
    // be added to IsTimeAveragedMode.
    SetTimeAveraging(IsTimeAveragedMode(mode));
    ClearAllGraphValues();
}

void CCompositeGraph::DoDrawBackground(CDrawContext* context)
{
    Guarded([&] {
        ClearBackground(context, 0, 0, 0);
        DrawGrid(context);
    });
}

void CCompositeGraph::DoOwnerDrawInner(CDrawContext* context)
{
    Guarded([&] {
        // Without both stores nothing is drawn over the background, not even the scales.
        if (!GetDataStore(0) || !GetDataStore(1))
            return;
        if (IsAnalyserOn())
            DrawAnalyser(context);
        DrawScales(context, {0, 0});
        DrawMouseInfo(context, m_drawRect.width() - kMouseInfoRightOffset, kMouseInfoTop, kMouseInfoColour.red,
                      kMouseInfoColour.green, kMouseInfoColour.blue);
    });
}

/// Maps amplitudes to rows of the plot.
struct CCompositeGraph::Mapping {
    float scale;
    float offset;
    float height;
    int bottom;

    // Rows count downwards, so the height above the bottom edge is subtracted and a louder value
    // gets a smaller row.
    int Row(float value) const { return bottom - static_cast<int>(LevelToY(value, scale, offset, height)); }
};

void CCompositeGraph::DrawAnalyser(CDrawContext* context)
{
    // One time for the whole pass, so that the peaks of all columns are aged from the same moment.
    const uint32_t now = platform::TickCount();
    {
        // The inner scope ends the read as soon as the columns are extracted, so the stores are
        // not held during the slower drawing.
        const ReadingStores reading(*GetDataStore(0), *GetDataStore(1));
        ExtractGraphFromDataStore(0, true, false);
        ExtractGraphFromDataStore(1, true, false);
    }

    // Columns above half the sample rate are not drawn.
    int columns = std::min(GetColumnCount(), m_drawRect.width());
    // The axis is built from the full column count before the Nyquist limit cuts it. Built
    // afterwards, it would squeeze the whole frequency range into fewer columns and shift the
    // curve against the frequency scale.
    const FreqAxis axis{GetFreqLow(), GetFreqHigh(), columns};
    columns = std::clamp(NyquistColumn(axis, GetSampleRate()), 0, columns);

    const float height = static_cast<float>(m_drawRect.height() - kCurveBottomMargin);
    const float range = GetCurveDbTop() - GetCurveDbBottom();
    // The scale is the rows per unit of ln v, and the offset is the ln v that lies at the top of
    // the range. A range of 87.5 dB over 300 rows gives 8.75 / 87.5 * 300 = 30 rows; a top of 17.5
    // dB gives 17.5 / 8.75 + 6.7 = 8.7.
    const Mapping mapping{kLevelScale / range * height, GetCurveDbTop() / kLevelScale + kLevelOffset, height,
                          m_drawRect.bottom};
    const bool bars = UsesBandScale() && GetFirstBandWidth() > kBarBandWidth;

    const float* left = Values(0);
    const float* right = Values(1);
    const bool twoCurves = IsTwoCurveMode(m_nChannelMode);
    const ChannelColours colours = m_nChannelMode == kChannelModeLeft ? ChannelColours{m_left, m_leftPeak, m_leftBright}
                                   : m_nChannelMode == kChannelModeRight
                                       ? ChannelColours{m_right, m_rightPeak, m_rightBright}
                                       : ChannelColours{m_combined, m_combinedPeak, m_combinedBright};
    if (!twoCurves)
        context->setFillColor(colours.plain);

    for (int x = 0; x < columns; ++x) {
        const int px = m_drawRect.left + 1 + x;
        // Both peaks must be brought up to date before the channels are combined, since the
        // combining reads them back for this column.
        UpdatePeakHold(left[x], 0, x, now);
        UpdatePeakHold(right[x], 1, x, now);
        const CombinedColumn column = CombineChannels(m_nChannelMode, left[x], right[x], Peaks(0)[x], Peaks(1)[x]);
        for (int curve = 0; curve < column.curves; ++curve) {
            CurvePoints(curve)[x] = {px, mapping.Row(column.value[curve])};
            PeakPoints(curve)[x] = {px, mapping.Row(column.peak[curve])};
        }
        // A two-curve fill waits for DrawTwoCurves, which paints it in one colour up to the higher
        // curve.
        if (twoCurves || !m_bFill)
            continue;
        // A bar ends where both curves change value.
        const bool gap = bars && x + 1 < columns && left[x] != left[x + 1] && right[x] != right[x + 1];
        if (!gap)
            context->fillRect(CRect(px - 1, CurvePoints(0)[x].y, px + 1, m_drawRect.bottom));
    }

    if (twoCurves)
        DrawTwoCurves(context, columns, bars);
    else
        DrawOneCurve(context, colours, columns, bars);
}

void CCompositeGraph::DrawOneCurve(CDrawContext* context, const ChannelColours& colours, int columns, bool bars)
{
    // The peaks go first, so that the curve is drawn over them where they meet.
    if (GetShowPeakLines())
        DrawGraphPolyLine(context, PeakPoints(0), colours.peak, columns, !bars);
    // Filled bars stand alone.
    if (!(m_bFill && UsesBandScale()))
        DrawGraphPolyLine(context, CurvePoints(0), m_bFill ? colours.bright : colours.plain, columns, true);
}

void CCompositeGraph::DrawTwoCurves(CDrawContext* context, int columns, bool bars)
{
    if (GetShowPeakLines()) {
        DrawGraphPolyLine(context, PeakPoints(0), m_leftPeak, columns, !bars);
        DrawGraphPolyLine(context, PeakPoints(1), m_rightPeak, columns, !bars);
    }
    if (!m_bFill) {
        DrawGraphPolyLine(context, CurvePoints(0), m_left, columns, true);
        DrawGraphPolyLine(context, CurvePoints(1), m_right, columns, true);
        return;
    }
    // The grid is hidden under the spectrum.
    context->setFillColor(m_colour);
    for (int x = 0; x < columns; ++x) {
        const CPoint& first = CurvePoints(0)[x];
        // The smaller row is the higher on screen: curves at rows 120 and 90 are filled from 90
        // down. The bright outlines follow the fill, which would otherwise cover the lower one.
        const int top = std::min(first.y, CurvePoints(1)[x].y);
        context->fillRect(CRect(first.x - 1, top, first.x + 1, m_drawRect.bottom));
    }
    DrawGraphPolyLine(context, CurvePoints(0), m_leftBright, columns, true);
    DrawGraphPolyLine(context, CurvePoints(1), m_rightBright, columns, true);
}

void CCompositeGraph::DrawScales(CDrawContext* context, CPoint offset)
{
    DrawFreqValues(context, 255, 255, 255, offset.x, offset.y, false);
    DrawZoomDbBar(context, offset);
    context->setFontColor(kWhiteCColor);
    for (const DbLineEntry& line : GetDbLines()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0fdB", line.dB);
        context->drawString(text, kDbLabelBox.movedBy({offset.x, offset.y + line.y}), false, kCenterText);
    }
}

float CCompositeGraph::DbAtY(int y) const
{
    // Linear from the top of the plot, with y counted from there: in a plot 300 high showing 0 to
    // -90 dB, y = 100 reads -30 dB.
    return GetDbTop() - static_cast<float>(y) / static_cast<float>(m_drawRect.height()) * (GetDbTop() - GetDbBottom());
}

void CCompositeGraph::FillInMouseInfoFor(CPoint& where, float frequency)
{
    Guarded([&] {
        const float dB = DbAtY(where.y);
        // The height is tested after DbAtY has divided by it, which is harmless in floating point.
        // The negated comparison also rejects a NaN, which 0 / 0 gives and which a plain "less
        // than" would let through.
        if (m_drawRect.height() <= 0 || frequency < GetFreqLow() || !(dB >= GetDbBottom())) {
            SetMouseInfo("");
            return;
        }
        char text[kHoverTextSize];
        std::snprintf(text, sizeof text, "%s, %.1fdB", FrequencyText(frequency), dB);
        SetMouseInfo(text);
    });
}

void CCompositeGraph::TriggerGenerateToneFor(CPoint& where, float frequency)
{
    Guarded([&] {
        const float dB = DbAtY(where.y);
        if (m_pEditor)
            m_pEditor->ControlCallback(FlipEditor::kGenerateTone, this, frequency, dB, dB);
    });
}

void CCompositeGraph::captureMouseDb(CDrawContext* context, CPoint& where, int buttons)
{
    Guarded([&] {
        if (listenerTakesPress(context, buttons))
            return;
        // A default-value click restores the default range and reports it as a finished change,
        // without starting a drag.
        if (checkDefaultValue(context, buttons)) {
            SetDbRange(GetDbDefaultLow(), GetDbDefaultHigh());
            ReportRange(FlipEditor::kDbRangeChanged, 1);
            doIdleStuff();
            return;
        }
        if (!(buttons & kLButton))
            return;
        {
            // The gesture lasts exactly as long as the drag and ends before the zoom zone is
            // cleared.
            const Gesture gesture(*this);
            FollowDbDrag(context, where);
        }
        SetZoomZone(kZoneNone);
        setDirty(true);
    });
}

// Sideways zooms about the level under the pointer, rightwards narrowing; up and down moves the view.
void CCompositeGraph::FollowDbDrag(CDrawContext* context, CPoint& where)
{
    CPoint start = where;
    const double height = getHeight() > 0 ? getHeight() : 1;
    // This blocks until the left button is up. The idle call in each pass does the editor's
    // periodic work meanwhile, and the sleep keeps the loop from spinning.
    for (int buttons = context->getMouseButtons(); buttons & kLButton; buttons = context->getMouseButtons()) {
        getMouseLocation(context, where);
        const double top = GetDbTop();
        const double bottom = GetDbBottom();
        // The level under the pointer, worked out afresh in each pass because the last one may
        // have moved the range. It stays in place while zooming, as both ends are scaled about it.
        const double anchor = top + (where.y - m_size.top) * (bottom - top) / height;
        const double fine = buttons & kShift ? kFineSpeed : 1.0;
        if (where != start) {
            // The exponential turns distances into factors that multiply, so moving 10 pixels one
            // way and 10 back gives a product of 1.
            double zoom = std::exp((start.x - where.x) * kZoomPerPixel * fine);
            // A span already at the minimum may still widen or move, but not narrow.
            if (zoom < 1 && top - kMinDbSpan <= bottom)
                zoom = 1;
            // The view follows the pointer: 30 pixels down in a height of 300 over 90 dB gives a
            // shift of -9, which raises both ends by 9 dB.
            const double shift = (start.y - where.y) * (top - bottom) / height * fine;
            const double lowest = GetDbMin();
            const double highest = GetDbMax();
            // Each end is limited on its own, leaving room for the minimum span beside it. At a
            // limit one end stops while the other can still move, so the span changes.
            const double newBottom =
                std::min(std::max((bottom - anchor) * zoom + anchor - shift, lowest), highest - kMinDbSpan);
            const double newTop =
                std::max(std::min((top - anchor) * zoom + anchor - shift, highest), lowest + kMinDbSpan);
            SetDbRange(static_cast<float>(newBottom), static_cast<float>(newTop));
            // Each step is measured from the last position, because the range already includes the
            // earlier steps.
            start = where;
            ReportRange(FlipEditor::kDbRangeChanged, 0);
            setDirty(true);
        }
        ReportRange(FlipEditor::kDbRangeChanged, 1);
        doIdleStuff();
        platform::Sleep(kDragPollMs);
    }
}
