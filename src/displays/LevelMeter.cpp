/*
 * Runs a level meter's scale settings, bar values and mouse handling on top of a LevelFeed. A
 * volume scale picks which measurement drives the main bar and whether the feed works in mid/side;
 * editing a colour or the bar style turns the scale into a custom one. ExtractValue moves the
 * feed's readings through the ballistics into bar states, which GetBar reads back. A press on the
 * dB strip goes from mouse to captureMouse and on to DragDbRange, which loops until the left
 * button is released and reports the bounds to the editor.
 */
#include "displays/LevelMeter.h"

#include "displays/ZoomDrag.h"
#include "editor/DerivedControls.h"
#include "editor/FlipEditor.h"
#include "support/Assert.h"
#include "support/Guarded.h"

#include <algorithm>
#include <cmath>

ZIL2_SOURCE_BANNER("LevelMeter");

namespace {

/// How the colours of a scale are given.
enum class ScaleColours { Kept, Palette, Toolkit };

constexpr int kPaletteHigh = 2;
constexpr int kPaletteMiddle = 26;
constexpr int kPaletteLow = 42;

// The dB drag
constexpr float kNarrowestDb = 2;
constexpr float kLowestBottomDb = -120;
// This lies 2 dB above the lowest bottom, so a range pushed against both lower limits keeps its
// narrowest width.
constexpr float kLowestTopDb = -118;
constexpr float kHighestBottomDb = -2;

CColor PaletteEntry(int index)
{
    return CLookupColorUser::GetLookupColor(static_cast<float>(index) / CLookupColorUser::kNumColors);
}

/// What a scale applies. The kept scales leave reference, bounds, bar style and colours as they were.
struct ScaleRow {
    ScaleColours colours;
    float reference, middleBound, lowBound;
    int barStyle;
    bool secondBar, rmsPrimary, midSide;
};

// SetVolScale indexes this table with the scale's value, so the rows must stand in the order of
// EVolScale.
constexpr ScaleRow kScaleRows[kNumVolScales] = {
    {ScaleColours::Palette, 0, -3, -9, CLevelMeter::kBarStyleGradient, true, false, false},  // kVolScaleDigitalFsRms
    {ScaleColours::Palette, 0, -3, -9, CLevelMeter::kBarStyleGradient, false, false, false}, // kVolScaleDigitalFs
    {ScaleColours::Palette, 0, -3, -9, CLevelMeter::kBarStyleGradient, false, true, false},  // kVolScaleRms
    {ScaleColours::Toolkit, 12, 4, 0, CLevelMeter::kBarStyleZones, false, true, false},      // kVolScaleK12
    {ScaleColours::Toolkit, 14, 4, 0, CLevelMeter::kBarStyleZones, false, true, false},      // kVolScaleK14
    {ScaleColours::Toolkit, 20, 4, 0, CLevelMeter::kBarStyleZones, false, true, false},      // kVolScaleK20
    {ScaleColours::Kept, 0, 0, 0, 0, false, false, false},                                   // kVolScaleCustomDig
    {ScaleColours::Kept, 0, 0, 0, 0, true, false, false},                                    // kVolScaleCustomDigRms
    {ScaleColours::Kept, 0, 0, 0, 0, false, true, false},                                    // kVolScaleCustomRms
    {ScaleColours::Kept, 0, 0, 0, 0, true, true, false},                                     // kVolScaleCustomRmsDig
    {ScaleColours::Kept, 0, 0, 0, 0, false, false, true},                                    // kVolScaleMsDig
    {ScaleColours::Kept, 0, 0, 0, 0, true, false, true},                                     // kVolScaleMsDigRms
    {ScaleColours::Kept, 0, 0, 0, 0, false, true, true},                                     // kVolScaleMsRms
    {ScaleColours::Kept, 0, 0, 0, 0, true, true, true},                                      // kVolScaleMsRmsDig
};

} // namespace

// Both strips are relative to the control's own corner, so points must pass through LocalPoint
// before a test. They overlap at the top right, where the dB strip wins while its drag is enabled.
CLevelMeter::CLevelMeter(const CRect& size, int readoutHeight, FlipEditor* editor, CControlListener* listener)
    : CLayeredOwnerDrawControl(size, editor, listener), m_nReadoutHeight(readoutHeight),
      m_readoutStrip(0, 0, size.width(), readoutHeight),
      m_dbStrip(size.width() - m_nStripWidth, 0, size.width(), size.height())
{
    m_colour = gLevelMeterBackColour;
    m_readoutColour[0] = m_readoutColour[1] = m_colour;
}

CLevelMeter::~CLevelMeter() = default;

void CLevelMeter::SetVolScale(EVolScale scale)
{
    Guarded([&] {
        if (scale == m_nScale)
            return;
        m_nScale = scale;
        m_feed.ClearClipMaxima();
        m_readoutColour[0] = m_readoutColour[1] = m_colour;
        SetBackgroundDirty(true);
        m_feed.SetMidSide(false);
        // A value outside the table is remembered, but changes neither the roles nor the colours
        // of the bars, and mid/side stays off.
        if (scale < 0 || scale >= kNumVolScales)
            return;

        const ScaleRow& row = kScaleRows[scale];
        m_bSecondBar = row.secondBar;
        m_bRmsPrimary = row.rmsPrimary;
        m_feed.SetMidSide(row.midSide);
        if (row.colours == ScaleColours::Kept)
            return;
        m_fReference = row.reference;
        m_fMiddleBound = row.middleBound;
        m_fLowBound = row.lowBound;
        m_nBarStyle = row.barStyle;
        m_mainColours =
            row.colours == ScaleColours::Palette
                ? MeterColours{PaletteEntry(kPaletteHigh), PaletteEntry(kPaletteMiddle), PaletteEntry(kPaletteLow)}
                : MeterColours{kRedCColor, kYellowCColor, kGreenCColor};
        m_secondColours = m_mainColours;
        m_holdMarkerColour = kWhiteCColor;
    });
}

void CLevelMeter::SetCustomVolScale()
{
    // The four custom scales are laid out as two bits: 1 for a second bar and 2 for RMS on the
    // main bar, so both together give kVolScaleCustomRmsDig. As m_nScale then no longer names the
    // preset, choosing that preset again applies it in full.
    m_nScale = static_cast<EVolScale>(kVolScaleCustomDig + (m_bSecondBar ? 1 : 0) + (m_bRmsPrimary ? 2 : 0));
    SetBackgroundDirty(true);
}

void CLevelMeter::SetBarStyle(int style)
{
    m_nBarStyle = style;
    SetCustomVolScale();
}

void CLevelMeter::SetHighColour(const CColor& colour)
{
    m_mainColours.high = colour;
    SetCustomVolScale();
}

void CLevelMeter::SetMidColour(const CColor& colour)
{
    m_mainColours.middle = colour;
    SetCustomVolScale();
}

void CLevelMeter::SetLowColour(const CColor& colour)
{
    m_mainColours.low = colour;
    SetCustomVolScale();
}

void CLevelMeter::SetColour(unsigned char red, unsigned char green, unsigned char blue)
{
    CLayeredOwnerDrawControl::SetColour(red, green, blue);
    m_readoutColour[0] = m_readoutColour[1] = m_colour;
}

float CLevelMeter::ExtractValue(int channel, int bar, MeterBar*& state)
{
    // True for the main bar when RMS is primary and for the second bar when it is not. The state
    // is indexed by measurement, not by bar, so a level keeps its ballistics when the bars swap
    // roles.
    const bool rms = (bar == kMainBar) == m_bRmsPrimary;
    const float source = rms ? m_feed.RmsValue(channel) : m_feed.BlockPeak(channel);
    state = &m_bars[channel][rms ? 1 : 0];
    // Feeds the last shown value back in, so each call moves the bar a step on; GetBar looks
    // without moving it.
    state->shown = ApplyBallistics(state->shown, source, rms ? m_rmsBallistics : m_digitalBallistics);
    RequestPeakReset();
    return state->shown;
}

const MeterBar& CLevelMeter::GetBar(int channel, int bar) const
{
    const bool rms = (bar == kMainBar) == m_bRmsPrimary;
    return m_bars[channel][rms ? 1 : 0];
}

CPoint CLevelMeter::LocalPoint(const CPoint& where) const
{
    return where - m_size.topLeft();
}

void CLevelMeter::mouse(CDrawContext* context, CPoint& where, int buttons)
{
    Guarded([&] {
        const CPoint local = LocalPoint(where);
        if (m_bDbDragEnabled && local.isInside(m_dbStrip)) {
            SetMouseMoveAwayHook();
            SetCursorId(kCursorSizeAll);
            m_nStripState = kStripDrag;
            SetBackgroundDirty(true);
            // The real buttons must be fetched here, as captureMouse tests them against the reset
            // combination and the left button.
            captureMouse(context, where, buttons == kCurrentButtons ? context->getMouseButtons() : buttons);
        } else if (local.isInside(m_readoutStrip)) {
            m_readoutColour[0] = m_readoutColour[1] = m_colour;
            m_feed.ClearClipMaxima();
        }
    });
}

void CLevelMeter::mouseMove(CDrawContext* context, CPoint& where, int buttons)
{
    Guarded([&] {
        const CPoint local = LocalPoint(where);
        if (m_bDbDragEnabled && local.isInside(m_dbStrip)) {
            // With a button held the strip keeps its state, so a drag is not shown as hovering.
            if ((buttons & kMouseButtons) == 0) {
                m_nStripState = kStripHover;
                SetBackgroundDirty(true);
                SetCursorId(kCursorSizeAll);
            }
            SetMouseMoveAwayHook();
        } else if (local.isInside(m_readoutStrip)) {
            if (!m_bHovering)
                setDirty(true);
            m_bHovering = true;
            ShowHandCursor(kCursorHand, true);
        } else {
            if (m_bHovering)
                setDirty(true);
            m_bHovering = false;
        }
        CLayeredOwnerDrawControl::mouseMove(context, where, buttons);
    });
}

void CLevelMeter::MouseMovedAway(CDrawContext*)
{
    Guarded([&] {
        if (m_bHovering)
            setDirty(true);
        m_bHovering = false;
        m_nStripState = kStripNone;
        SetBackgroundDirty(true);
    });
}

void CLevelMeter::captureMouse(CDrawContext* context, CPoint& where, int buttons)
{
    Guarded([&] {
        if (listenerTakesPress(context, buttons))
            return;
        // The reset needs this exact combination, whereas the drag tests only for the left button,
        // so Shift may be held with it for fine movement.
        if (buttons == kResetButtons) {
            m_fBottom = kDefaultBottomDb;
            m_fTop = kDefaultTopDb;
            SetBackgroundDirty(true);
            ReportDbRange(1);
            doIdleStuff();
            return;
        }
        if (!(buttons & kLButton))
            return;
        DragDbRange(context, where);
        m_nStripState = kStripNone;
        ReportDbRange(1);
    });
}

// Rightwards widens the range about the level under the pointer, leftwards narrows it; upwards lowers both bounds.
void CLevelMeter::DragDbRange(CDrawContext* context, CPoint& where)
{
    CPoint start = where;
    const double height = getHeight() > 0 ? getHeight() : 1;
    for (int buttons = context->getMouseButtons(); buttons & kLButton; buttons = context->getMouseButtons()) {
        getMouseLocation(context, where);
        const double top = m_fTop;
        const double bottom = m_fBottom;
        // The level under the pointer: a third of the way down a range of 0 to -60 dB it is -20. A
        // zoom of 0.5 about it gives -10 to -40, where a third of the way down is still -20.
        const double pivot = top + (where.y - m_size.top) / height * (bottom - top);
        const double speed = buttons & kShift ? kFineSpeed : 1.0;
        if (where != start) {
            double zoom = std::exp((where.x - start.x) * kZoomPerPixel * speed);
            // At 2 dB or less, narrowing is refused, but widening and shifting go on.
            if (zoom < 1 && top - kNarrowestDb <= bottom)
                zoom = 1;
            // Moving up by a tenth of the height lowers both bounds by a tenth of the range,
            // before the limits apply.
            const double shift = (top - bottom) * speed * (start.y - where.y) / height;
            m_fBottom = static_cast<float>(
                std::clamp((bottom - pivot) * zoom + pivot - shift, double(kLowestBottomDb), double(kHighestBottomDb)));
            m_fTop = static_cast<float>(
                std::clamp((top - pivot) * zoom + pivot - shift, double(kLowestTopDb), double(kDefaultTopDb)));
            SetBackgroundDirty(true);
            // Each pass measures only the movement since the last one, so pressing Shift midway
            // changes the speed of what follows without making the range jump.
            start = where;
        }
        // Sent on each pass, even without movement, with 0 for a drag in progress; captureMouse
        // sends 1 once it is over.
        ReportDbRange(0);
        doIdleStuff();
    }
}

void CLevelMeter::ReportDbRange(float state)
{
    if (m_pEditor)
        m_pEditor->ControlCallback(FlipEditor::kDbRangeChanged, this, state, 0, 0);
}
