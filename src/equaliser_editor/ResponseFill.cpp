/*
 * Splits the space between the curves and the 0 dB row into at most two rectangles per column,
 * chosen by the side of that row each curve lies on.
 */
#include "equaliser_editor/ResponseFill.h"

ColumnFills FillOneCurve(int y0, int y)
{
    if (y > y0)
        return {{{{y0 + 1, y + 1, kFillShared}}}, 1};
    if (y < y0)
        return {{{{y - 1, y0 + 1, kFillShared}}}, 1};
    return {};
}

ColumnFills FillTwoCurves(int y0, int yL, int yR)
{
    const auto two = [](ColumnFill first, ColumnFill second) { return ColumnFills{{first, second}, 2}; };
    if (yL <= y0 && yR >= y0)
        return two({yL - 1, y0 + 1, kFillChannel0}, {y0 + 1, yR + 1, kFillChannel1});
    // With y0 = 50, yL = 30 and yR = 40, the shared fill runs from 40 to 51 and channel 0's from
    // 29 to 40, meeting without overlap.
    if (yL <= y0) // both boosted
        return yL <= yR ? two({yR, y0 + 1, kFillShared}, {yL - 1, yR, kFillChannel0})
                        : two({yL, y0 + 1, kFillShared}, {yR - 1, yL, kFillChannel1});
    if (yR <= y0)
        return two({y0 + 1, yL + 1, kFillChannel0}, {yR - 1, y0 + 1, kFillChannel1});
    // both cut
    return yL >= yR ? two({y0 + 1, yR, kFillShared}, {yR, yL + 1, kFillChannel0})
                    : two({y0 + 1, yL, kFillShared}, {yL, yR + 1, kFillChannel1});
}
