#pragma once

#include "displays/FreqGraphs.h"
#include "equaliser_editor/BandHandles.h"
#include "equaliser_editor/ResponseCurves.h"
#include "equaliser_editor/ResponseFill.h"
#include "equaliser_editor/ZilGuide.h"

#include <array>

class ZIL2Editor;

/// The analyser with the equaliser drawn into it: each channel's response, filled to the 0 dB row if the user likes,
/// a handle on the curve at every band, and the instrument guide behind. Dragging over the plot sets the gains of the
/// bands under the pointer; Control sets 0 dB. [ui]
class ZIL2CompositeGraph final : public CCompositeGraph {
public:
    /// Only the leftmost columns start a dB zoom, so that the lowest bands can be dragged.
    static constexpr int kDbStripHitWidth = 10;

    /// `editor` may be null, for a graph of nothing but the analyser.
    ZIL2CompositeGraph(const CRect& size, ZIL2Editor* editor);
    ~ZIL2CompositeGraph() override;

    /// The colours of channel 0, of channel 1, and of both while they are shown together.
    void SetColours(const CColor& channel0, const CColor& channel1, const CColor& both);
    CZilGuide& Guide() { return m_guide; }
    const CZilGuide& Guide() const { return m_guide; }

    /// The editor recomputes the curves and handles before the next drawing.
    void MarkCurvesStale() { m_bCurvesStale = true; }
    void ClearCurvesStale() { m_bCurvesStale = false; }

    void CacheHandles();
    /// The band whose handle lies nearest to frame column `x`.
    int GetNearestHandle(int x) const { return ::GetNearestHandle(m_handles.positions, x); }

    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
    void mouseMove(CDrawContext* context, CPoint& where, int buttons) override;
    /// The guide's range is named only while the pointer rests on its marker.
    void MouseMovedAway(CDrawContext* context) override;
    /// The last handle the pointer was near stays lit while the pointer is elsewhere on the panel, and goes out when
    /// the pointer leaves the window.
    void MouseLeftWindow(CDrawContext* context) override;

protected:
    void DoOwnerDrawInner(CDrawContext* context) override;
    void DoDrawBackground(CDrawContext* context) override;

private:
    /// Lets the tests read where the handles lie, which band is lit and whether the curves wait to be recomputed,
    /// which the panel shows only as pixels.
    friend struct ZIL2CompositeGraphProbe;

    /// The drawn channels, the one drawn last on top.
    struct DrawnChannels {
        std::array<int, kNumEqChannels> channels;
        int count;
        bool separate;
    };

    void Press(CDrawContext* context, CPoint& where, int buttons);
    void DragHandles(CDrawContext* context, CPoint& where);
    void HoverBand(int band);
    DrawnChannels ChannelsToDraw() const;
    void DrawResponse(CDrawContext* context, const DrawnChannels& drawn);
    void DrawSpectrumScale(CDrawContext* context);
    void DrawHandle(CDrawContext* context, int index);
    const CColor& ColourOf(EFillColour colour) const;

    ZIL2Editor* const m_pZilEditor;
    /// The view rectangle, in frame coordinates.
    CRect m_plotRect;
    HandleLayout m_handles;
    CZilGuide m_guide;
    /// The band last nearest to the pointer; -1 before the pointer has been over the graph, or once it has left the
    /// editor's window.
    int m_nHoveredBand = -1;
    bool m_bCurvesStale = true;
    std::array<CColor, 3> m_colours{CColor(96, 48, 24), CColor(16, 32, 64), CColor(120, 100, 80)};
    /// Colours of both channels half and half, where the two fills overlap.
    CColor m_mixedColour;
    std::array<std::array<CPoint, kResponseColumns>, kNumEqChannels> m_curvePoints{};
};
