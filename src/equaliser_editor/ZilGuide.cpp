/*
 * Turns a guide's frequency ranges into shaded columns, numbered markers and a label for the range
 * under the mouse. `DrawGuideBars` has `AccumulateGuideWeights` add up a weight for each column,
 * then fills each run of equal weight with one grey. `DrawGuideNums` notes the centre of every
 * marker it draws, and `SetMouseHover` tests the pointer against those notes, so it depends on an
 * earlier draw. The hovered index it sets feeds back into the next drawing of bars, markers and
 * label.
 */
#include "equaliser_editor/ZilGuide.h"

#include "editor/ColorControls.h"
#include "support/Assert.h"
#include "support/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

ZIL2_SOURCE_BANNER("ZilGuide");

namespace {

constexpr float kPlainWeight = 1.0f;
constexpr float kHoveredWeight = 3.0f;
constexpr float kBrightestWeight = 2.0f;
constexpr CColor kBarBase(32, 32, 32);
constexpr CColor kBarStep(40, 40, 40);

constexpr CColor kMarkerBack(32, 32, 32);
constexpr CColor kMarkerColour(200, 200, 200);
constexpr CColor kHoveredColour(255, 255, 255);
constexpr int kMarkerRadius = 7;
constexpr int kMarkerTop = 5;
constexpr int kMarkerSize = 2 * kMarkerRadius;
/// Within about the marker's radius.
constexpr int kHoverDistanceSquared = 50;

constexpr int kInfoIndent = 35;
constexpr int kInfoAboveBottom = 20;
constexpr int kInfoHeight = 15;

} // namespace

void AccumulateGuideWeights(const GuideEntry& guide, int hovered, const FreqAxis& axis, std::span<float> weights)
{
    // Cleared before the axis is tested, so an unusable axis leaves zeros and not the weights of
    // an earlier call.
    std::ranges::fill(weights, 0.0f);
    if (!axis.IsUsable())
        return;

    const int width = static_cast<int>(weights.size());
    const std::span<const GuideRange> ranges = guide.UsedRanges();
    for (int r = 0; r < static_cast<int>(ranges.size()); ++r) {
        const int p0 = axis.X(ranges[r].lo);
        const int p1 = axis.X(ranges[r].hi);
        // With p0 = 100 and p1 = 130 the ramp is 10: the weight rises from 0 at 100 to full at
        // 110, holds to 120 and falls to 0 at 130. A range less than three columns wide has a ramp
        // of 0; neither ramp branch is then taken, so nothing is divided by zero.
        const int ramp = (p1 - p0) / 3;
        const float w = r == hovered ? kHoveredWeight : kPlainWeight;
        // Starts at column 0 at the earliest to stay inside the span. The ramps are still measured
        // from p0 and p1, so a range cut off at the left begins part of the way up.
        for (int p = std::max(p0, 0); p <= p1 && p < width; ++p) {
            if (p < p0 + ramp)
                weights[p] += static_cast<float>(p - p0) * w / static_cast<float>(ramp);
            else if (p > p1 - ramp)
                weights[p] += static_cast<float>(p1 - p) * w / static_cast<float>(ramp);
            else
                weights[p] += w;
        }
    }
}

CColor GuideBarColour(float weight)
{
    // A hovered range reaches weight 3, which is cut to 2: 32 + 2 * 40 = 112, the same grey as two
    // plain ranges that overlap fully.
    return CColorAdd(kBarBase, CColorScale(kBarStep, std::min(weight, kBrightestWeight)));
}

void CZilGuide::SetGuide(int guide)
{
    // Any index out of range becomes 0, so `m_guide` can index the table everywhere else without a
    // check.
    m_guide = guide >= 0 && guide < kNumGuides ? guide : 0;
}

void CZilGuide::DrawGuideBars(CDrawContext* context, const CRect& rect, float minFreq, float maxFreq, float sampleRate)
{
    // Keeps the span within `m_weights`; a negative width becomes an empty span.
    const int width = std::clamp(rect.width(), 0, kMaxColumns);
    const FreqAxis axis{minFreq, maxFreq, width};
    const std::span<float> weights(m_weights.data(), static_cast<size_t>(width));
    AccumulateGuideWeights(gGuideTable[m_guide], m_hovered, axis, weights);
    if (!axis.IsUsable())
        return;

    const int nyquist = NyquistColumn(axis, sampleRate);
    ForEachGuideRun(weights, nyquist, [&](const GuideRun& run) {
        // The fill leaves out its left column, so this covers the run's own columns.
        context->fillRect(CRect(rect.left + run.first - 1, rect.top, rect.left + run.last + 1, rect.bottom),
                          GuideBarColour(run.weight));
    });
}

void CZilGuide::DrawGuideNums(CDrawContext* context, const CRect& rect, float minFreq, float maxFreq)
{
    const FreqAxis axis{minFreq, maxFreq, rect.width()};
    if (!axis.IsUsable())
        return;

    context->setFillColor(kMarkerBack);
    context->setFont(kNormalFont, 0, kNormalFace);
    const std::span<const GuideRange> ranges = Ranges();
    for (int r = 0; r < static_cast<int>(ranges.size()); ++r) {
        const CColor colour = r == m_hovered ? kHoveredColour : kMarkerColour;
        context->setFrameColor(colour);
        context->setFontColor(colour);
        // The middle is taken between the two columns, not between the two frequencies, so the
        // marker sits centrally over the shaded bar.
        const int c = (axis.X(ranges[r].lo) + axis.X(ranges[r].hi)) / 2;
        const CRect circle(rect.left + c - kMarkerRadius, rect.top + kMarkerTop, rect.left + c + kMarkerRadius,
                           rect.top + kMarkerTop + kMarkerSize);
        context->drawEllipse(circle);
        // Twelve characters hold any 32-bit integer with its sign and the terminator.
        char number[12];
        std::snprintf(number, sizeof number, "%i", r + 1);
        context->drawString(number, CRect(circle.left, circle.top, circle.right + 1, circle.bottom), false,
                            kCenterText);
        m_markers[r] = CPoint(c, rect.top + kMarkerTop + kMarkerRadius);
    }
}

bool CZilGuide::SetMouseHover(const CPoint& where)
{
    const std::span<const GuideRange> ranges = Ranges();
    for (int r = 0; r < static_cast<int>(ranges.size()); ++r) {
        const int dx = where.x - m_markers[r].x;
        const int dy = where.y - m_markers[r].y;
        // The limit itself is outside: offsets of 7 and 0 give 49 and hit, while 5 and 5 give 50
        // and miss. Where markers overlap, the lowest range wins, because the loop ends at the
        // first hit.
        if (dx * dx + dy * dy < kHoverDistanceSquared) {
            if (r == m_hovered)
                return false;
            m_hovered = r;
            return true;
        }
    }
    // No marker is near, so a hover that was in force ends, and that counts as a change.
    return EndMouseHover();
}

bool CZilGuide::EndMouseHover()
{
    if (m_hovered == kNoRange)
        return false;
    m_hovered = kNoRange;
    return true;
}

void CZilGuide::DrawGuideInfo(CDrawContext* context, const CRect& rect)
{
    const std::span<const GuideRange> ranges = Ranges();
    // This rejects `kNoRange` as well as an index left over from a guide with more ranges.
    if (m_hovered < 0 || m_hovered >= static_cast<int>(ranges.size()))
        return;

    // For a rectangle that ends at 200, the label's box runs from 165 to 180.
    const int bottom = rect.bottom - kInfoAboveBottom;
    context->setFontColor(kHoveredColour);
    context->setFont(kNormalFont, 0, kNormalFace);
    context->drawString(ranges[m_hovered].label,
                        CRect(rect.left + kInfoIndent, bottom - kInfoHeight, rect.right, bottom), false, kLeftText);
}
