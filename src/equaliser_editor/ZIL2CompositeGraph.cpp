/*
 * Draws the equaliser's response and its handles together with the inherited analyser, and turns
 * drags over the plot into gain edits that go to the editor. A drag marks the curves stale after
 * each movement, and the next drawing has the editor recompute them before it uses them. Handles
 * are kept in frame coordinates, like the pointer, while drawing uses the control's own, so
 * m_plotRect links the two and is refreshed at the start of a drawing and of a drag.
 */
#include "equaliser_editor/ZIL2CompositeGraph.h"

#include "editor/ColorControls.h"
#include "equaliser_editor/ResponseFill.h"
#include "equaliser_editor/ZIL2Editor.h"
#include "support/Assert.h"
#include "support/Guarded.h"
#include "support/Numeric.h"

#include <cmath>
#include <cstdio>

ZIL2_SOURCE_BANNER("ZIL2CompositeGraph");

namespace {

/// The curves and handles stand out from their fills.
constexpr float kCurveBrightness = 2.0f;
constexpr float kHandleBrightness = 2.2f;

// The analyser's own dB scale, along the right edge.
constexpr int kSpectrumLabelsFromRight = 30;
constexpr int kSpectrumLabelWidth = 27;
constexpr int kSpectrumLabelHalfHeight = 4;
constexpr int kSpectrumLabelStepDb = 10;
constexpr int kSpectrumLabelCount = 9;

} // namespace

ZIL2CompositeGraph::ZIL2CompositeGraph(const CRect& size, ZIL2Editor* editor)
    : CCompositeGraph(size, editor, nullptr), m_pZilEditor(editor), m_plotRect(size)
{
    SetDbStripHitWidth(kDbStripHitWidth);
    // Passes the default colours back in so that m_mixedColour is worked out from them before
    // anyone else sets colours.
    SetColours(m_colours[0], m_colours[1], m_colours[2]);
}

ZIL2CompositeGraph::~ZIL2CompositeGraph() = default;

void ZIL2CompositeGraph::SetColours(const CColor& channel0, const CColor& channel1, const CColor& both)
{
    m_colours = {channel0, channel1, both};
    m_mixedColour = CColorAdd(CColorScale(channel0, 0.5f), CColorScale(channel1, 0.5f));
}

void ZIL2CompositeGraph::CacheHandles()
{
    if (!m_pZilEditor)
        return;

    const AZIL2& equaliser = m_pZilEditor->Equaliser();
    std::array<float, kMaxBands> centres;
    for (int band = 0; band < kMaxBands; ++band)
        centres[band] = equaliser.GetBandFrequency(band);
    std::array<float, kNumBandGains> gainsDb;
    for (int index = 0; index < kNumBandGains; ++index)
        gainsDb[index] = equaliser.GetBandGainDb(index);

    const CurveAxis axis = m_pZilEditor->GetCurveAxis();
    m_handles =
        ComputeHandles(centres, gainsDb, {axis.logFreqLow, axis.logFreqSpan, GetDbTop(), GetDbBottom(), getViewSize()});
}

// Input

void ZIL2CompositeGraph::mouse(CDrawContext* context, CPoint& where, int buttons)
{
    Guarded([&] { Press(context, where, buttons); });
}

// Shares presses between two uses: the left strip, the label strip at the bottom and a disabled
// mouse go to the base class, and a left press on the rest starts a handle drag. Other buttons do
// nothing there.
void ZIL2CompositeGraph::Press(CDrawContext* context, CPoint& where, int buttons)
{
    CRect dragArea = getViewSize();
    dragArea.left += GetDbStripHitWidth();
    dragArea.bottom -= GetLabelStripHeight();
    if (!getMouseEnabled() || !dragArea.pointInside(where)) {
        CFreqGraph::mouse(context, where, buttons); // the zoom strips
        return;
    }
    // The caller gave no button state, so it is read from the context before the test for the left
    // button.
    if (buttons == kCurrentButtons)
        buttons = context->getMouseButtons();
    if (!(buttons & kLButton))
        return;
    // The parameters may have changed since the handles were last drawn.
    m_plotRect = getViewSize();
    CacheHandles();
    DragHandles(context, where);
}

/// The first pass sets the band under the pointer at once; later passes only when the pointer has moved.
void ZIL2CompositeGraph::DragHandles(CDrawContext* context, CPoint& where)
{
    const Gesture gesture(*this); // one undo step
    HandleDrag drag;
    CPoint last = where;
    bool first = true;
    // The loop keeps control until the left button is released, so idle work has to be run from
    // inside it. The buttons are read afresh on each pass, so Control can be pressed or released
    // in mid-drag, though it counts only at the next movement.
    for (int held = context->getMouseButtons(); held & kLButton; held = context->getMouseButtons()) {
        SetCursorId(kCursorCross);
        getMouseLocation(context, where);
        if (first || where != last) {
            first = false;
            const int band = GetNearestHandle(where.x);
            HoverBand(band);
            // The pointer may leave the plot during a drag; the level then lies beyond the shown
            // range and is passed on as it is.
            const float db = DbAtRow(where.y, m_plotRect, GetDbTop(), GetDbBottom());
            if (m_pZilEditor) {
                // A jump from band 4 at 0 dB to band 7 at 6 dB calls back with 2 dB for band 5, 4
                // dB for band 6 and then 6 dB for band 7. The drag object is new for each press,
                // so nothing is joined to an earlier drag.
                drag.MoveTo(band, db, held & kControl, [&](int reached, float reachedDb) {
                    m_pZilEditor->ControlCallback(FlipEditor::kHandleDragged, this, static_cast<float>(reached),
                                                  reachedDb, 0);
                });
            }
            last = where;
            m_bCurvesStale = true;
        }
        if (IsHoverReadoutEnabled()) {
            CPoint local = where - m_plotRect.topLeft();
            const CurveAxis axis = m_pZilEditor ? m_pZilEditor->GetCurveAxis() : CurveAxis{gLogMinFreq, gLogFreqRange};
            // Inverts the handles' log mapping: on an axis from 20 Hz to 20 kHz, the middle column
            // gives about 632 Hz, the geometric mean.
            FillInMouseInfoFor(local, std::exp(static_cast<float>(local.x) * axis.logFreqSpan /
                                                   static_cast<float>(m_plotRect.width()) +
                                               axis.logFreqLow));
        }
        doIdleStuff();
    }
}

void ZIL2CompositeGraph::mouseMove(CDrawContext* context, CPoint& where, int buttons)
{
    Guarded([&] {
        const bool hovering = getMouseEnabled() && buttons == 0;
        if (hovering) {
            // The guide is drawn into the background.
            if (m_guide.SetMouseHover(where - getViewSize().topLeft()))
                SetBackgroundDirty(true);
            HoverBand(GetNearestHandle(where.x));
        }
        CFreqGraph::mouseMove(context, where, buttons);
        // The read-out would cover the markers, and the range's name says more.
        if (hovering && m_guide.GetHovered() != CZilGuide::kNoRange)
            SetMouseInfo("");
    });
}

void ZIL2CompositeGraph::MouseMovedAway(CDrawContext* context)
{
    CCompositeGraph::MouseMovedAway(context);
    Guarded([&] {
        if (m_guide.EndMouseHover())
            SetBackgroundDirty(true);
    });
}

void ZIL2CompositeGraph::MouseLeftWindow(CDrawContext*)
{
    HoverBand(-1);
}

// Asks for a redraw only when the band changes, as pointer movements within one band would look
// the same.
void ZIL2CompositeGraph::HoverBand(int band)
{
    if (band == m_nHoveredBand)
        return;
    m_nHoveredBand = band;
    setDirty(true);
}

// Drawing, in the control's own coordinates

void ZIL2CompositeGraph::DoDrawBackground(CDrawContext* context)
{
    ClearBackground(context, 0, 0, 0);
    if (!m_pZilEditor)
        return;

    m_guide.DrawGuideBars(context, m_drawRect, GetFreqLow(), GetFreqHigh(), GetSampleRate());
    DrawGrid(context);
    m_guide.DrawGuideNums(context, m_drawRect, GetFreqLow(), GetFreqHigh());
}

void ZIL2CompositeGraph::DoOwnerDrawInner(CDrawContext* context)
{
    m_plotRect = getViewSize();
    if (!m_pZilEditor)
        return;

    // This must come before DrawResponse, which reads the editor's curves and the cached handles.
    // The flag is not cleared here; ClearCurvesStale does that.
    if (m_bCurvesStale)
        m_pZilEditor->CacheFilterGraph();
    const DrawnChannels drawn = ChannelsToDraw();
    DrawResponse(context, drawn);
    CCompositeGraph::DoOwnerDrawInner(context); // the analyser over the response
    m_guide.DrawGuideInfo(context, m_drawRect);
}

ZIL2CompositeGraph::DrawnChannels ZIL2CompositeGraph::ChannelsToDraw() const
{
    const int channel = m_pZilEditor->GetControlChannel();
    // The control channel comes last, so its curve and handles lie on top.
    if (m_pZilEditor->IsDisplayingLeftRight())
        return {{1 - channel, channel}, 2, true};
    // The channel is repeated because the row loop in DrawResponse walks both entries whatever the
    // count; the second pass just writes the same values again.
    return {{channel, channel}, 1, false};
}

/// Fills first, then the analyser's scale, then each curve with its handles over them.
void ZIL2CompositeGraph::DrawResponse(CDrawContext* context, const DrawnChannels& drawn)
{
    const int height = m_plotRect.height();
    const float bottom = GetDbBottom();
    const float pxPerDb = static_cast<float>(height) / (GetDbTop() - bottom);
    // The row of 0 dB, by the same formula as the curves' rows: a height of 240 showing -20 to 20
    // dB has 6 pixels per dB, so y0 is 120 and a level of 12 dB lands on row 48.
    const int y0 = TruncateToInt(height + bottom * pxPerDb);
    const bool fill = m_pZilEditor->Equaliser().IsPersistantParamOn(kGraphFill);
    // Bounds both the fills and the lines. ColumnsBelowHalfRate returns at most kResponseColumns,
    // which keeps the index within the curve and point arrays, and a narrower plot cuts it
    // further.
    const int count = std::min(ColumnsBelowHalfRate(m_pZilEditor->GetCurveAxis(), GetSampleRate(), kResponseColumns),
                               m_plotRect.width());

    const ResponseCurves& curves = m_pZilEditor->GetResponseCurves();
    for (int x = 0; x < count; ++x) {
        // Indexed by channel, not by drawing order, since FillTwoCurves expects channel 0 first.
        std::array<int, kNumEqChannels> rows{};
        for (int c : drawn.channels) {
            rows[c] = TruncateToInt(height - (curves[c][x] - bottom) * pxPerDb);
            m_curvePoints[c][x] = CPoint(x, rows[c]);
        }
        if (!fill)
            continue;
        const ColumnFills fills =
            drawn.separate ? FillTwoCurves(y0, rows[0], rows[1]) : FillOneCurve(y0, rows[drawn.channels[0]]);
        for (int i = 0; i < fills.count; ++i) {
            const ColumnFill& part = fills.fills[i];
            // A shared fill means two things: the overlap of two curves, drawn in the mixed
            // colour, or a single curve, drawn in the colour set for both channels.
            const CColor& colour = drawn.separate || part.colour != kFillShared ? ColourOf(part.colour) : m_colours[2];
            context->fillRect(CRect(x - 1, part.top, x + 1, part.bottom), colour);
        }
    }

    if (IsAnalyserOn())
        DrawSpectrumScale(context);
    for (int i = 0; i < drawn.count; ++i) {
        const int c = drawn.channels[i];
        context->setFrameColor(CColorScale(m_colours[drawn.separate ? c : 2], kCurveBrightness));
        context->polyLine(m_curvePoints[c].data(), count);
        for (int band = 0; band < kMaxBands; ++band)
            DrawHandle(context, GetBandChannelIndex(band, c));
    }
}

const CColor& ZIL2CompositeGraph::ColourOf(EFillColour colour) const
{
    // The enum values of the two channels double as indices into m_colours, so their order
    // matters.
    return colour == kFillShared ? m_mixedColour : m_colours[colour];
}

/// The analyser keeps its own range of levels, so it has labels of its own.
void ZIL2CompositeGraph::DrawSpectrumScale(CDrawContext* context)
{
    context->setFontColor(CColorAdd(CColorScale(GetLeftColour(), 0.5f), CColorScale(GetRightColour(), 0.5f)));
    context->setFont(kNormalFontVerySmall, 0, kNormalFace);
    const int top = m_drawRect.top;
    const int height = m_drawRect.height() - GetLabelStripHeight();
    const float range = GetSpectrumDbTop() - GetSpectrumDbBottom();
    const int left = m_drawRect.right - kSpectrumLabelsFromRight;
    for (int k = 1; k <= kSpectrumLabelCount; ++k) {
        // Measured down from the top: with a range of 100 dB over 200 pixels, label 3 sits 60
        // pixels below it.
        const int y = TruncateToInt(top + static_cast<float>(k * kSpectrumLabelStepDb * height) / range);
        char text[16];
        // The final zero is literal, so 3 reads "-30dB"; the text holds only while the step is 10.
        std::snprintf(text, sizeof text, "-%i0dB", k);
        context->drawString(
            text, CRect(left, y - kSpectrumLabelHalfHeight, left + kSpectrumLabelWidth, y + kSpectrumLabelHalfHeight),
            false, kCenterText);
    }
}

/// Handles right of the plot or above it are drawn, and clipped to the control.
void ZIL2CompositeGraph::DrawHandle(CDrawContext* context, int index)
{
    CPoint p = m_handles.positions[index];
    // Compared in frame coordinates, so this has to come before the shift to the control's own.
    if (p.x == kHiddenHandle || p.x < m_plotRect.left || p.y > m_plotRect.bottom)
        return;

    const bool separate = m_pZilEditor->IsDisplayingLeftRight();
    const int hoverChannel = separate && m_pZilEditor->GetControlChannel() == 1 ? 1 : 0;
    p = p - m_plotRect.topLeft();
    // The quotient is the channel: the first kMaxBands indices are channel 0's handles, the rest
    // channel 1's.
    CColor colour = CColorScale(m_colours[separate ? index / kMaxBands : 2], kHandleBrightness);
    if (m_nHoveredBand >= 0 && index == GetBandChannelIndex(m_nHoveredBand, hoverChannel))
        colour = kWhiteCColor;
    context->fillArea(HandleSquare(p, m_handles.size), colour);
}
