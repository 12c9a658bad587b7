/*
 * Paints a two-channel level meter in one pass: background and dB scale first, then for each
 * channel its bars, hold markers and read-outs. The background step stores the bar rows, and
 * DoOwnerDrawInner the colour-zone rows, in members that the bar drawing reads afterwards, so
 * these steps must keep their order. A redraw also changes state: it advances the bars and their
 * holds, can turn a read-out to the clip colour, and ends by asking the feed to restart its
 * maxima. Levels become rows, labels and colour stops through the MeterScale functions.
 */
#include "displays/LevelMeter.h"

#include "editor/ColorControls.h"
#include "platform/Clock.h"
#include "support/Guarded.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Layout, in the meter's own pixels
constexpr int kBarGap = 5; ///< between the read-outs and the bar tops
constexpr int kBarBottomMargin = 2;
constexpr int kBarLeft = 4;
constexpr int kBarWidth = 7;
constexpr int kChannelPitch = 9;
constexpr int kSecondBarWidth = 4;
constexpr int kSecondBarPitch = 24;
constexpr int kSecondBarShift = 6; ///< of the main bars, while the second bars are shown
// 4 + 7 + 9 + 2 = 22, two pixels past the right-hand main bar, which spans 13 to 20 while the
// second bars are hidden.
constexpr int kScaleX = kBarLeft + kBarWidth + kChannelPitch + 2;
constexpr int kTickLeft = 2;
constexpr int kTickHeight = 2;
constexpr int kLabelHalfHeight = 4;
constexpr int kHoldMarkerHeight = 3;
constexpr int kSegmentLineHeight = 2;
/// Segment lines appear when a dB has more pixels than this.
constexpr float kSegmentPixelsPerDb = 8;
constexpr int kMainTextRaise = 5;
constexpr int kSecondTextDrop = 7;
constexpr int kResetFontSize = 8;
/// The read-outs' sizes, from the largest down; a text takes the first, from its own on, that fits its box.
constexpr int kReadoutFontSizes[] = {11, 10, 9, 8};
constexpr int kMainReadoutSize = 11;
constexpr int kSecondReadoutSize = 9;
/// Free on either side of a read-out's text, so that the two channels' texts never run together.
constexpr int kReadoutMargin = 1;
constexpr int kMaxLabels = 64;

// Just under full scale, by about 0.009 dB, so a sample need not reach exactly 1 to count as a
// clip.
constexpr float kClipLevel = 0.999f;

constexpr CColor kTickColour{120, 120, 120};
constexpr CColor kLabelColour{180, 180, 180};
constexpr float kSecondTextBrightness = 0.7f;

// A hold of 0 becomes -200 dB plus the reference instead of minus infinity. With a reference of 20
// that is -180, still under the read-out floor of 140, so FormatMeterReadout prints "-".
float HoldToReadout(float hold, float reference)
{
    constexpr float kFloor = 1e-10f;
    return 20 * std::log10(hold > 0 ? hold : kFloor) + reference;
}

/// Sets the largest read-out size from `largest` down in which the text fits the box, or else the smallest.
void SetReadoutFont(CDrawContext* context, const char* text, const CRect& box, int largest)
{
    for (const int size : kReadoutFontSizes) {
        if (size > largest)
            continue;
        // The font is set before measuring because the width depends on it. When no size fits, the
        // loop simply ends with the smallest one still set.
        context->setFont(kNormalFontSmall, size);
        if (context->getStringWidth(text) + 2 * kReadoutMargin <= box.width())
            return;
    }
}

} // namespace

MeterGeometry CLevelMeter::Geometry() const
{
    return {m_nReadoutHeight + kBarGap, getHeight() - kBarBottomMargin, m_fTop, m_fBottom};
}

CRect CLevelMeter::ReadoutBox(int channel) const
{
    const int half = getWidth() / 2;
    // The two boxes share one column, so an odd width leaves no gap: at a width of 61 they span 0
    // to 31 and 30 to 61. Channel 1 is drawn later and covers the shared column.
    return channel == 0 ? CRect(0, 0, half + 1, m_nReadoutHeight) : CRect(half, 0, getWidth(), m_nReadoutHeight);
}

void CLevelMeter::FillRect(CDrawContext* context, const CRect& rect)
{
    context->fillRect(rect);
}

void CLevelMeter::FillRect(CDrawContext* context, const CRect& rect, const CColor& colour)
{
    context->fillRect(rect, colour);
}

void CLevelMeter::DrawString(CDrawContext* context, const char* text, const CRect& box, bool opaque,
                             CHoriTxtAlign align)
{
    context->drawString(text, box, opaque, align);
}

void CLevelMeter::SetClipColour(int channel)
{
    // The colour stays after the clip has passed, since nothing in the drawing code sets it back.
    m_readoutColour[channel] = gLevelMeterHighlightColour;
}

MeterGeometry CLevelMeter::ClearToBackground(CDrawContext* context)
{
    const MeterGeometry geometry = Geometry();
    m_nBarTop = geometry.barTop;
    m_nBarBottom = geometry.barBottom;
    FillRect(context, CRect(0, 0, getWidth(), getHeight()), m_colour);
    return geometry;
}

void CLevelMeter::DoDrawBackground(CDrawContext* context)
{
    Guarded([&] { ClearToBackground(context); });
}

void CLevelMeter::DoDrawBackgroundDummy(CDrawContext* context)
{
    const MeterGeometry geometry = ClearToBackground(context);

    context->setFillColor(kTickColour);
    context->setFontColor(kLabelColour);
    context->setFont(kNormalFontVerySmall);
    // The ticks of this redraw take the highlight too.
    if (m_nStripState == kStripHover)
        FillRect(context, m_dbStrip, gZoomStripHoverColour);
    else if (m_nStripState == kStripDrag)
        FillRect(context, m_dbStrip, gZoomStripDragColour);

    // The second bars push the scale right by 12, to 34, which clears the right-hand second bar
    // ending at 32.
    const int scaleX = m_bSecondBar ? kScaleX + 2 * kSecondBarShift : kScaleX;
    MeterLabel labels[kMaxLabels];
    const int count = MakeMeterLabels(geometry, m_fReference, labels, kMaxLabels);
    for (int i = 0; i < count; ++i) {
        const int y = labels[i].y;
        // Ticks run across the whole bar area; the bars are drawn later and cover them, leaving
        // them visible in the gaps and above the levels.
        FillRect(context, CRect(kTickLeft, y, scaleX + 1, y + kTickHeight));
        DrawString(context, labels[i].text, CRect(scaleX, y - kLabelHalfHeight, getWidth(), y + kLabelHalfHeight),
                   false, kRightText);
    }
}

void CLevelMeter::DoOwnerDrawInner(CDrawContext* context)
{
    Guarded([&] {
        DoDrawBackgroundDummy(context);
        // One time for all the bars, so that their holds age by the same clock within a redraw.
        const uint32_t now = platform::TickCount();
        context->setFontColor(kWhiteCColor);
        context->setFont(kNormalFontSmall);

        const MeterStops mainStops = MakeMeterStops(m_fReference, m_fMiddleBound, m_fLowBound, m_mainColours);
        const MeterStops secondStops = MakeMeterStops(m_fReference, m_fMiddleBound, m_fLowBound, m_secondColours);
        // The bounds count from the reference while rows count in dBFS, hence the subtraction: a
        // bound of -3 with a reference of 20 lies at -23 dBFS. DrawBar's zone style reads both
        // rows, so they must be set before the channels are drawn.
        m_nMiddleY = DbToY(m_fMiddleBound - m_fReference, false);
        m_nLowY = DbToY(m_fLowBound - m_fReference, false);

        for (int channel = 0; channel < kChannels; ++channel)
            DrawChannel(context, channel, now, mainStops, secondStops);

        // DrawReadouts leaves out its texts while hovering, which frees both boxes for this one
        // word.
        if (m_bHovering) {
            context->setFont(static_cast<CFont>(m_nResetFont), kResetFontSize, kUnderlineFace);
            context->setFontColor(kWhiteCColor);
            DrawString(context, "RESET", CRect(ReadoutBox(0).left, 0, ReadoutBox(1).right, m_nReadoutHeight), true,
                       kCenterText);
        }
        // Comes after both channels have checked their clip maximum; requested earlier, a block
        // arriving during the redraw could clear a clip before it was seen.
        RequestPeakReset();
    });
}

void CLevelMeter::DrawChannel(CDrawContext* context, int channel, uint32_t now, const MeterStops& mainStops,
                              const MeterStops& secondStops)
{
    // With the shift the main bars start at 10 and 19, between the second bars at 4 and 28.
    const int shift = m_bSecondBar ? kSecondBarShift : 0;
    const int mainLeft = kBarLeft + kChannelPitch * channel + shift;
    const int secondLeft = kBarLeft + kSecondBarPitch * channel;
    const struct {
        int bar;
        CRect rect;
        const MeterStops& stops;
    } bars[] = {
        {kMainBar, CRect(mainLeft, m_nBarTop, mainLeft + kBarWidth, m_nBarBottom), mainStops},
        {kSecondBar, CRect(secondLeft, m_nBarTop, secondLeft + kSecondBarWidth, m_nBarBottom), secondStops},
    };
    for (const auto& bar : bars) {
        // The second bar is the last entry, so leaving the loop skips just that one. While hidden,
        // its hold is not advanced here.
        if (bar.bar == kSecondBar && !m_bSecondBar)
            break;
        MeterBar* state = nullptr;
        ExtractValue(channel, bar.bar, state);
        // Must follow ExtractValue, because the hold is compared with the level just shown and
        // restarts its hold time when that level reaches it.
        AdvanceHold(*state, now, static_cast<uint32_t>(m_nHoldTimeMs));
        // The marker is capped at full scale, but DrawReadouts takes the hold uncapped.
        DrawBar(context, bar.rect, AmplitudeToDb(state->shown), AmplitudeToDb(std::min(state->hold, 1.0f)), bar.stops);
    }
    DrawReadouts(context, channel);
}

void CLevelMeter::DrawReadouts(CDrawContext* context, int channel)
{
    const float digital = HoldToReadout(m_bars[channel][0].hold, m_fReference);
    const float rms = HoldToReadout(m_bars[channel][1].hold, m_fReference);
    // The bars are stored as digital and RMS whatever their role, so the main and second values
    // are picked here.
    const float mainValue = m_bRmsPrimary ? rms : digital;
    const float secondValue = m_bRmsPrimary ? digital : rms;

    if (m_feed.ClipMaximum(channel) >= kClipLevel)
        SetClipColour(channel);
    const CRect box = ReadoutBox(channel);
    FillRect(context, box, m_readoutColour[channel]);
    if (m_bHovering)
        return;

    char text[32];
    FormatMeterReadout(text, sizeof text, m_szReadoutFormat, mainValue, m_fReadoutFloor);
    SetReadoutFont(context, text, box, kMainReadoutSize);
    context->setFontColor(kWhiteCColor);
    if (!m_bSecondBar) {
        DrawString(context, text, box, false, kCenterText);
        return;
    }
    DrawString(context, text, box.movedBy({0, -kMainTextRaise}), false, kCenterText);
    FormatMeterReadout(text, sizeof text, "%.1f", secondValue, m_fReadoutFloor);
    SetReadoutFont(context, text, box, kSecondReadoutSize);
    context->setFontColor(CColorScale(kWhiteCColor, kSecondTextBrightness));
    DrawString(context, text, box.movedBy({0, kSecondTextDrop}), false, kCenterText);
}

void CLevelMeter::DrawBar(CDrawContext* context, const CRect& bar, float levelDb, float holdDb, const MeterStops& stops)
{
    // Clamped to the bar, so a level at or below the bottom of the range gives an empty bar.
    const int top = DbToY(levelDb, true);
    const int holdY = DbToY(holdDb, true);
    switch (m_nBarStyle) {
    case kBarStylePlain:
        // The whole bar takes the colour of its hold, not of its own level.
        FillRect(context, CRect(bar.left, top, bar.right, bar.bottom), GetColorForLevel(holdDb, stops.data()));
        break;
    case kBarStyleZones: {
        const int middleY = m_nMiddleY;
        const int lowY = m_nLowY;
        if (top < middleY)
            FillRect(context, CRect(bar.left, top, bar.right, middleY + 1), stops[4].colour);
        // With the middle row 6 and the low row 18 pixels below the bar top, a level 10 below it
        // skips the high colour, fills the middle from 10 and the low from 18. Each upper zone
        // runs one row into the next, which then paints over it.
        const int middleTop = std::max(middleY, std::min(top, lowY));
        if (middleTop < lowY)
            FillRect(context, CRect(bar.left, middleTop, bar.right, lowY + 1), stops[2].colour);
        FillRect(context, CRect(bar.left, std::max(top, lowY), bar.right, bar.bottom), stops[0].colour);
        break;
    }
    case kBarStyleGradient:
        // The level is capped at the top of the range just as its row is, so above the range the
        // dB values still match the rectangle's ends.
        DrawSmoothColourBarVert(context, CRect(bar.left, top, bar.right, bar.bottom), stops.data(), m_fBottom,
                                std::min(levelDb, m_fTop));
        break;
    default:
        break;
    }

    FillRect(context, CRect(bar.left, holdY, bar.right, holdY + kHoldMarkerHeight), m_holdMarkerColour);

    // Needs a top above the bottom. At the default 60 dB range, segment lines appear once the bars
    // are taller than 480 pixels.
    const float pixelsPerDb = static_cast<float>(m_nBarBottom - m_nBarTop) / (m_fTop - m_fBottom);
    if (pixelsPerDb > kSegmentPixelsPerDb) {
        // Starts at a whole dB, for example -12 when the bottom is -12.5, and climbs one dB at a
        // time until it reaches the bar's top. The position stays fractional so that rounding to
        // rows doesn't add up.
        for (float y = static_cast<float>(DbToY(std::trunc(m_fBottom), false)); std::trunc(y) > top; y -= pixelsPerDb) {
            const int row = static_cast<int>(y);
            FillRect(context, CRect(bar.left, row, bar.right, row + kSegmentLineHeight), kBlackCColor);
        }
    }
}
