/*
 * Places the bands' handles on a log-frequency plot, picks one size for all of them, and turns a
 * pointer's column and row back into a band and a level. Hidden handles keep a huge x, so the
 * nearest-handle search settles on the last shown band instead.
 */
#include "equaliser_editor/BandHandles.h"

#include "equaliser/BandLayouts.h"
#include "support/Numeric.h"

#include <cmath>
#include <cstdlib>

HandleLayout ComputeHandles(std::span<const float, kMaxBands> centres, std::span<const float, kNumBandGains> gainsDb,
                            const HandleScale& scale)
{
    HandleLayout layout;
    const int width = scale.plot.width();
    const int height = scale.plot.height();
    int minGap = 100;
    // The first handle has no neighbour, so this start keeps it from counting as a narrow gap.
    int prevX = -kHiddenHandle;
    for (int i = 0; i < kNumBandGains; ++i) {
        const float hz = centres[i % kMaxBands];
        if (hz >= kUnusedBandFrequency) {
            layout.positions[i] = CPoint(kHiddenHandle, kHiddenHandle);
            continue;
        }
        const int x = hz > 0 ? scale.plot.left + TruncateToInt((std::log(hz) - scale.logFreqLow) / scale.logFreqSpan *
                                                               static_cast<float>(width))
                             : scale.plot.left;
        const int y = TruncateToInt(scale.plot.bottom - (gainsDb[i] - scale.dbBottom) * static_cast<float>(height) /
                                                            (scale.dbTop - scale.dbBottom));
        layout.positions[i] = CPoint(x, y);
        minGap = std::min(minGap, std::abs(x - prevX));
        prevX = x;
    }
    // A smallest gap of 7 pixels is not below 5 but is below 10, so the side is 2.
    layout.size = minGap < kSmallHandleGap ? 1 : minGap < kMediumHandleGap ? 2 : 3;
    return layout;
}

int GetNearestHandle(std::span<const CPoint, kNumBandGains> handles, int x)
{
    for (int i = 0; i < kMaxBands; ++i) {
        if (x < handles[i].x) {
            if (i == 0)
                return 0;
            return handles[i].x - x < x - handles[i - 1].x ? i : i - 1;
        }
    }
    return kMaxBands - 1;
}

CRect HandleSquare(const CPoint& centre, int size)
{
    // The division truncates towards zero: sizes 3 and 2 both shift by -1, size 1 by 0.
    const int shift = -size / 2;
    return CRect(0, 0, size, size).movedBy(centre + CPoint(shift, shift));
}

float DbAtRow(int y, const CRect& plot, float dbTop, float dbBottom)
{
    // Not clamped: a row outside the plot gives a level beyond the range.
    return dbBottom + (dbTop - dbBottom) * static_cast<float>(plot.bottom - y) / static_cast<float>(plot.height());
}
