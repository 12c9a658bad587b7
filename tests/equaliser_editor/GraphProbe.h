#pragma once

// What the response graph and its guide keep and show only as pixels, for the tests that need the exact figure.

#include "equaliser_editor/ZIL2CompositeGraph.h"

struct ZIL2CompositeGraphProbe {
    static const HandleLayout& Handles(const ZIL2CompositeGraph& graph) { return graph.m_handles; }
    /// -1 for none.
    static int HoveredBand(const ZIL2CompositeGraph& graph) { return graph.m_nHoveredBand; }
    static bool AreCurvesStale(const ZIL2CompositeGraph& graph) { return graph.m_bCurvesStale; }
};

struct CZilGuideProbe {
    /// The index into `gGuideTable`.
    static int Guide(const CZilGuide& guide) { return guide.m_guide; }
};
