#pragma once

#include "displays/GraphScales.h"
#include "editor/ToolkitNames.h"
#include "equaliser/GuideTable.h"

#include <array>
#include <span>

/// One stretch of columns that a guide shades alike, first to last inclusive.
struct GuideRun {
    int first;
    int last;
    float weight;
};

/// How strongly each column is shaded: 1 in the middle third of a range, 3 for the hovered one, ramps over the outer
/// thirds, and overlapping ranges added. `weights` is cleared first; ranges beyond its end are cut off.
void AccumulateGuideWeights(const GuideEntry& guide, int hovered, const FreqAxis& axis, std::span<float> weights);

/// The runs of equal, non-zero weight that start below `limit`. A run that starts below it may end beyond it.
template <class Visit>
void ForEachGuideRun(std::span<const float> weights, int limit, Visit visit)
{
    const int width = static_cast<int>(weights.size());
    for (int p = 0; p < width && p < limit; ++p) {
        if (weights[p] == 0)
            continue;
        const int first = p;
        while (p + 1 < width && weights[p + 1] == weights[first])
            ++p;
        visit(GuideRun{first, p, weights[first]});
    }
}

/// Grey that brightens with the weight, up to a weight of 2.
CColor GuideBarColour(float weight);

/// The frequency regions of an instrument, shaded behind the response graph with a numbered marker above each; the
/// region whose marker the mouse rests on is named at the bottom. [ui]
class CZilGuide {
public:
    /// Wider graphs are shaded only this far.
    static constexpr int kMaxColumns = 2048;
    static constexpr int kNoRange = -1;

    /// `guide` indexes `gGuideTable`; other values choose no guide.
    void SetGuide(int guide);
    int GetHovered() const { return m_hovered; }

    /// Nothing is shaded from half the sample rate up, and nothing at all at a rate of 0.
    void DrawGuideBars(CDrawContext* context, const CRect& rect, float minFreq, float maxFreq, float sampleRate);
    /// Also notes where the markers are, for `SetMouseHover`.
    void DrawGuideNums(CDrawContext* context, const CRect& rect, float minFreq, float maxFreq);
    /// `where` is in the graph's own coordinates. True when the hovered range has changed.
    bool SetMouseHover(const CPoint& where);
    /// The pointer has left the graph. True when a range was hovered.
    bool EndMouseHover();
    /// The hovered range's label, if the current guide has that range.
    void DrawGuideInfo(CDrawContext* context, const CRect& rect);

private:
    /// Lets the tests read which guide is chosen, which the panel shows only as pixels.
    friend struct CZilGuideProbe;

    std::span<const GuideRange> Ranges() const { return gGuideTable[m_guide].UsedRanges(); }

    /// Kept across a change of guide, so it may name a range that the current guide lacks.
    int m_hovered = kNoRange;
    int m_guide = 0;
    std::array<CPoint, kMaxGuideRanges> m_markers{};
    std::array<float, kMaxColumns> m_weights{};
};
