/*
 * Draws what surrounds the curves: background, grid, frequency labels, hover text and strip
 * highlights. ClearBackground comes first, since it stores the colour that the label strip and the
 * hover text use later. DrawFreqLines and CalcDbLines rebuild the line lists, and labels are
 * placed from the list as last built, so the lines must be listed again after a range change
 * before DrawFreqValues runs. Curves are drawn from points that the caller has filled in.
 */
#include "displays/FreqGraphs.h"

#include "editor/ColorControls.h"
#include "support/Guarded.h"
#include "support/Text.h"

#include <algorithm>

#include <cstdio>

namespace {

constexpr CColor kGridColour{80, 80, 80};
constexpr int kGridLineWidth = 2;

// Frequency labels
constexpr int kLabelSpacing = 20; ///< labels begin at least this far apart
// The label box reaches 13 pixels left and 17 right of its line, so a text is centred 2 pixels
// right of the line.
constexpr int kLabelLeft = 13;
constexpr int kLabelRight = 17;
constexpr int kLabelHeight = 10;
constexpr int kLabelGap = 3; ///< between two labels' texts, about a space
constexpr int kStripRaise = 2;

constexpr int kMouseInfoFontSize = 11;
constexpr int kMouseInfoHeight = 12;
constexpr int kMouseInfoRightMargin = 2;

constexpr int kTextSize = 80;

// Each part should be within 0 … 255; the casts wrap anything else, so 256 becomes 0.
CColor Rgb(int red, int green, int blue)
{
    return {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)};
}

} // namespace

void CFreqGraph::ClearBackground(CDrawContext* context, int red, int green, int blue)
{
    m_colour = Rgb(red, green, blue);
    const CRect plot = m_drawRect;
    // Clamped to the plot, so a view that ends below half the sample rate gets the plain colour
    // right across.
    const int nyquist = std::clamp(plot.left + NyquistColumn(Axis(), GetSampleRate()), plot.left, plot.right);
    context->fillRect(CRect(plot.left, plot.top, nyquist, plot.bottom), m_colour);
    // A fill leaves out its left column; this one must cover the Nyquist column, or a stale grid line stays there.
    context->fillRect(CRect(std::max(nyquist - 1, plot.left), plot.top, plot.right, plot.bottom),
                      CColorScale(m_colour, 2));
}

void CFreqGraph::DrawFreqLines(CDrawContext* context, bool listOnly)
{
    const CRect plot = m_drawRect;
    if (!listOnly)
        context->setFillColor(kGridColour);

    // The list starts over with each call. With listOnly the context isn't touched; only the list
    // is rebuilt.
    m_nFreqLines = 0;
    FreqLineWalker walker(Axis(), IsChromatic(), kMaxFreqLines);
    for (FreqLine line; walker.Next(line);) {
        if (!listOnly) {
            const int x = plot.left + line.drawX;
            context->fillRect(CRect(x, plot.top, x + kGridLineWidth, plot.bottom));
        }
        // Some lines may be drawn but not listed, and those get no label. The walker is given the
        // capacity of the array as its limit.
        if (line.listed)
            m_freqLines[m_nFreqLines++] = line.entry;
    }
}

void CFreqGraph::DrawFreqValues(CDrawContext* context, int red, int green, int blue, int offsetX, int offsetY,
                                bool fillStrip)
{
    const CRect plot = m_drawRect;
    const CPoint offset(offsetX, offsetY);
    const int y = plot.height() - m_nLabelStripHeight;
    const CRect strip = CRect(plot.left, y - kStripRaise, plot.right, y + kLabelHeight).movedBy(offset);
    // The highlight wins over fillStrip, and it is drawn before the texts so that they stay on
    // top.
    if (m_nMouseZone == kZoneFreqHover)
        context->fillRect(strip, gZoomStripHoverColour);
    else if (m_nMouseZone == kZoneFreqDrag)
        context->fillRect(strip, gZoomStripDragColour);
    else if (fillStrip)
        context->fillRect(strip, m_colour);

    const CColor colour = Rgb(red, green, blue);
    context->setFontColor(colour);
    context->setFont(kNormalFontVerySmall);

    // Starting from 0 means that a line in the first 20 pixels gets no label.
    int lastX = 0;
    int lastRight = plot.left - kLabelGap; // the first may start at the left edge
    // Kept outside the loop because FormatFrequencyLabel carries it from one label to the next.
    char previousKilo[16] = {};
    const float nyquist = GetSampleRate() * 0.5f;
    for (int i = 0; i < m_nFreqLines; ++i) {
        const FreqLineEntry& entry = m_freqLines[i];
        // Measured from the last label drawn, not the last line: after a label at 100, a line at
        // 115 is passed over and one at 120 may be labelled.
        if (entry.x < lastX + kLabelSpacing)
            continue;
        // Leave room for a major neighbour.
        if (i + 1 < m_nFreqLines && m_freqLines[i + 1].major && m_freqLines[i + 1].x - entry.x < kLabelSpacing)
            continue;

        char text[kTextSize];
        if (IsChromatic())
            CopyText(text, entry.noteName);
        else
            FormatFrequencyLabel(entry.frequency, previousKilo, text, sizeof text);
        // Centred on its box; a label that the plot would cut, or that would run into the previous one, is left out.
        const int x = plot.left + entry.x;
        const int width = context->getStringWidth(text);
        // The 1 rounds the half margin up. A text 20 pixels wide gets a margin of (30 - 20 + 1) /
        // 2 = 5 and runs from x - 8 to x + 12.
        const int left = x - kLabelLeft + (kLabelLeft + kLabelRight - width + 1) / 2;
        if (left < lastRight + kLabelGap || left + width > plot.right)
            continue;
        // Labels above half the sample rate are dimmed. The colour isn't set back afterwards,
        // which relies on the list running upwards in frequency.
        if (entry.frequency > nyquist)
            context->setFontColor(CColorScale(colour, 0.5f));
        context->drawString(text, CRect(left, y, left + width, y + kLabelHeight).movedBy(offset), false, kCenterText);
        // Updated only for a label that was drawn, so one left out takes no room from the next.
        lastX = entry.x;
        lastRight = left + width;
    }
}

void CFreqGraph::CalcDbLines(int panels)
{
    m_nDbLines = ::CalcDbLines(m_fDbTop, m_fDbBottom, m_drawRect.height(), panels, m_dbLines.get(), kMaxDbLines);
}

void CFreqGraph::DrawGrid(CDrawContext* context)
{
    DrawFreqLines(context, false);
    // One panel over the full height. The lines must be calculated before the loop below reads
    // them through GetDbLines.
    CalcDbLines(1);
    context->setFillColor(kGridColour);
    for (const DbLineEntry& line : GetDbLines())
        context->fillRect(CRect(m_drawRect.left, line.y, m_drawRect.right, line.y + kGridLineWidth));
}

// The caller's buffer must hold at least kNoteNameSize characters.
bool CFreqGraph::NoteName(char* out, int key)
{
    char name[kNoteNameSize];
    const bool isC = ::NoteName(name, key);
    CopyText(out, name, kNoteNameSize);
    return isC;
}

const char* CFreqGraph::FrequencyText(float frequency) const
{
    // One text for all graphs of a thread: each editor draws on its own.
    static thread_local char text[kTextSize];
    // Off the chromatic scale the frequency is rounded to whole Hz: 440.4 gives "440Hz".
    if (IsChromatic())
        NoteName(text, KeyOfFrequency(frequency));
    else
        std::snprintf(text, sizeof text, "%.0fHz", frequency);
    return text;
}

float CFreqGraph::SnapFrequency(float frequency) const
{
    // Goes to the key number and back. FrequencyText uses the same key, so the snapped tone and
    // the note name shown agree.
    return IsChromatic() ? FrequencyOfKey(KeyOfFrequency(frequency)) : frequency;
}

void CFreqGraph::DrawMouseInfo(CDrawContext* context, int x, int y, int red, int green, int blue)
{
    // Empty text means no read-out, as mouseMove sets it over the strips and MouseMovedAway when
    // the pointer leaves.
    if (m_szMouseInfo[0] == '\0')
        return;
    context->setFontColor(Rgb(red, green, blue));
    context->setFont(kNormalFont, kMouseInfoFontSize);
    context->setFillColor(m_colour);
    context->drawString(m_szMouseInfo, CRect(x, y, m_drawRect.right - kMouseInfoRightMargin, y + kMouseInfoHeight),
                        false, kRightText);
}

void CFreqGraph::DrawZoomDbBar(CDrawContext* context, CPoint offset)
{
    const CRect plot = m_drawRect;
    // Drawn to the strip's drawn width, which is separate from the hit width that decides where a
    // press counts.
    const CRect bar = CRect(plot.left, plot.top, plot.left + m_nDbStripWidth, plot.bottom).movedBy(offset);
    if (m_nMouseZone == kZoneDbHover)
        context->fillRect(bar, gZoomStripHoverColour);
    else if (m_nMouseZone == kZoneDbDrag)
        context->fillRect(bar, gZoomStripDragColour);
}

void CFreqGraph::DrawGraphPolyLine(CDrawContext* context, const CPoint* points, int red, int green, int blue, int count,
                                   bool asLine)
{
    DrawGraphPolyLine(context, points, Rgb(red, green, blue), count, asLine);
}

void CFreqGraph::DrawGraphPolyLine(CDrawContext* context, const CPoint* points, const CColor& colour, int count,
                                   bool asLine)
{
    // A negative count means the whole curve. A larger one is cut to the column count, which is
    // the size of the graph's own point arrays.
    const int n = count < 0 ? m_nColumns : std::min(count, m_nColumns);
    // The caller's alpha is dropped, so curve lines are drawn opaque.
    const CColor opaque{colour.red, colour.green, colour.blue, 255};
    if (asLine)
        context->drawGraphPolyLine(points, opaque, n);
    else
        context->drawGraphPolyPoint(points, opaque, n);
}
