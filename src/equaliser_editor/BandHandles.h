#pragma once

// Where the response graph puts the square handle of each band, which band the pointer is nearest to, and what a drag
// across the bands sets. Drawing lives in the graph.

#include "editor/ToolkitNames.h"
#include "equaliser/Parameters.h"

#include <array>
#include <cstdlib>
#include <span>

/// The x of a handle that is not shown: its band lies beyond the layout.
constexpr int kHiddenHandle = 1000000;

/// Handles shrink where neighbouring bands come closer than these.
constexpr int kMediumHandleGap = 10;
constexpr int kSmallHandleGap = 5;

struct HandleLayout {
    /// By `GetBandChannelIndex`, in frame coordinates.
    std::array<CPoint, kNumBandGains> positions;
    /// The side of each square: 3, 2 or 1 pixels.
    int size = 3;
};

/// What a handle's position depends on.
struct HandleScale {
    float logFreqLow;  ///< ln of the lowest frequency shown
    float logFreqSpan; ///< ln of the ratio of the highest frequency shown to the lowest; above 0
    float dbTop;
    float dbBottom; ///< below `dbTop`
    CRect plot;     ///< in frame coordinates
};

/// `centres` in Hz, `kUnusedBandFrequency` or more for a band beyond the layout; `gainsDb` by `GetBandChannelIndex`.
HandleLayout ComputeHandles(std::span<const float, kMaxBands> centres, std::span<const float, kNumBandGains> gainsDb,
                            const HandleScale& scale);

/// The band whose handle is nearest to column `x`, searching the channel-0 handles from the left; a tie goes to the
/// lower band. Right of the last shown handle, that handle's band.
int GetNearestHandle(std::span<const CPoint, kNumBandGains> handles, int x);

/// The pixels that the handle at `centre` covers: 3 by 3 around it, 2 by 2 up and left of it, or the centre alone.
CRect HandleSquare(const CPoint& centre, int size);

/// The level at `y` in a plot that shows `top` to `bottom` dB.
float DbAtRow(int y, const CRect& plot, float dbTop, float dbBottom);

/// Turns the positions of a drag over the graph into band gains: the band nearest the pointer takes its level, and
/// the bands that a quick movement jumps over are set on a straight line in dB between the two. [ui]
class HandleDrag {
public:
    /// Calls `set(band, dB)` for every band that this position of the pointer reaches, in the order of the movement.
    /// With `toZero` the pointer's level counts as 0 dB.
    template <class Set>
    void MoveTo(int band, float db, bool toZero, Set set)
    {
        if (toZero)
            db = m_prevDb = 0;
        if (m_prevBand != kNone && std::abs(band - m_prevBand) > 1) {
            const int step = band > m_prevBand ? 1 : -1;
            const float span = static_cast<float>(band - m_prevBand);
            for (int j = m_prevBand + step; j != band; j += step)
                set(j, m_prevDb + (db - m_prevDb) * static_cast<float>(j - m_prevBand) / span);
        }
        m_prevBand = band;
        m_prevDb = db;
        set(band, db);
    }

private:
    static constexpr int kNone = -1;

    int m_prevBand = kNone;
    float m_prevDb = 0;
};
