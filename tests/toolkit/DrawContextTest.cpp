/*
 * Draws fills and graphs into small black pixel buffers and compares the exact set of changed
 * pixels with the expected one. Painted collects what is no longer black and PointsOf lists the
 * pixels of a rectangle, both row by row, so the two lists can be compared directly.
 */
#include "toolkit/DrawContext.h"
#include "tests/common/FakeWindow.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VSTGUI;

namespace {

// Must differ from black, which Painted takes for untouched.
constexpr CColor kInk{200, 100, 50};

/// The pixels that are no longer black, row by row.
std::vector<CPoint> Painted(const PixelBuffer& pixels)
{
    std::vector<CPoint> painted;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.colorAt(x, y) != kBlackCColor)
                painted.emplace_back(x, y);
    return painted;
}

// The right and bottom edges are excluded, so {1, 1, 10, 10} gives 9 × 9 points and an empty
// rectangle none.
std::vector<CPoint> PointsOf(const CRect& area)
{
    std::vector<CPoint> points;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            points.emplace_back(x, y);
    return points;
}

} // namespace

// The displays size their bars and cells by this rule.
TEST(Drawing, AFillLeavesOutTheTopRowAndTheLeftColumnOfItsRectangle)
{
    const struct {
        const char* name;
        CRect rect;
        CPoint origin;
        // The rectangle moved by the origin, less its first row and column: {0, 0, 4, 4} at {5, 3}
        // covers {5, 3, 9, 7} and paints {6, 4, 9, 7}. With a single row or column nothing is
        // left.
        CRect painted;
    } fills[] = {
        {"a square", {0, 0, 10, 10}, {}, {1, 1, 10, 10}},
        {"a square, drawn with an origin", {0, 0, 4, 4}, {5, 3}, {6, 4, 9, 7}},
        {"a column one pixel wide", {2, 3, 3, 8}, {}, {}},
        {"a row one pixel high", {2, 3, 8, 4}, {}, {}},
    };
    for (const auto& fill : fills) {
        SCOPED_TRACE(fill.name);
        PixelBuffer pixels(12, 12);
        CDrawContext context(pixels);
        // The scope needs a name so that it lives, and keeps the origin in force, until the end of
        // the loop body.
        const CDrawContext::Scope moved(context, pixels.bounds(), fill.origin);

        context.fillRect(fill.rect, kInk);

        EXPECT_EQ(Painted(pixels), PointsOf(fill.painted));
        EXPECT_EQ(context.getFillColor(), kInk);
    }
}

TEST(Drawing, AGraphDrawnAsPointsOrAsALineReachesAllItsPoints)
{
    const CPoint points[] = {{1, 1}, {5, 1}, {5, 4}};
    const struct {
        const char* name;
        bool asLine;
        // How many of `points` are used; 0 must paint nothing.
        int count;
        // In the order of Painted, not of drawing. The line includes both its ends and its corner:
        // five pixels along the top, then three down to {5, 4}.
        std::vector<CPoint> painted;
    } graphs[] = {
        {"three points", false, 3, {{1, 1}, {5, 1}, {5, 4}}},
        {"one point", false, 1, {{1, 1}}},
        {"no point", false, 0, {}},
        {"a line through three", true, 3, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}},
    };
    for (const auto& graph : graphs) {
        SCOPED_TRACE(graph.name);
        PixelBuffer pixels(8, 8);
        CDrawContext context(pixels);

        if (graph.asLine)
            context.drawGraphPolyLine(points, kInk, graph.count);
        else
            context.drawGraphPolyPoint(points, kInk, graph.count);

        EXPECT_EQ(Painted(pixels), graph.painted);
    }
}
