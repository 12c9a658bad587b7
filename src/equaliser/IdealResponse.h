#pragma once

#include "equaliser/BandLayouts.h"
#include "equaliser/Parameters.h"

#include <array>

/// Fills the table behind `BellLookup`, once for the process, so that no later call has to.
void InitBellGraph();

/// exp(-t * t) in steps of 0.001. Beyond |t| = 5 it stays at its last value, so it is never 0.
double BellLookup(double t);

/// The response that the user has drawn, for both channels: a smooth curve through the band gains, less the skirts
/// of the high-pass and low-pass filters. A plain value, so a copy can be evaluated on any thread.
class IdealResponse {
public:
    static constexpr double kFilterOff = -1;

    /// A channel's cut-offs on the frequency axis.
    struct CutOffs {
        double highPass = kFilterOff;
        double lowPass = kFilterOff;
    };

    using ChannelLevels = std::array<double, kNumEqChannels>;
    using BandGains = std::array<ChannelLevels, kMaxBands>;

    /// Flat.
    IdealResponse();
    /// `contour` is the parameter's value: 0 for the sharpest curve, 1 for the smoothest.
    IdealResponse(const BandLayout& layout, const BandGains& gainsDb, float contour,
                  const std::array<CutOffs, kNumEqChannels>& cutOffs);

    /// In dB, at `x` on the frequency axis. Both channels cost hardly more than one.
    ChannelLevels CalcResponseAt(float x) const;
    double CalcResponseAt(float x, int channel) const { return CalcResponseAt(x)[channel]; }

private:
    struct BandCacheEntry {
        double position;
        double sharpness; ///< Turns a distance on the axis into the argument of the bell.
        ChannelLevels gainDb;
    };

    ChannelLevels WeightedMeanOfGains(double x) const;

    int m_numBands;
    std::array<BandCacheEntry, kMaxBands> m_bands{};
    std::array<CutOffs, kNumEqChannels> m_cutOffs;

    // Far from a band its weight is a constant, so only the nearby bands are visited. These say which those are.
    std::array<double, kMaxBands> m_reachOfBandsUpTo{}; ///< Above this, no band up to this one is near.
    std::array<double, kMaxBands> m_reachOfBandsFrom{}; ///< Below this, no band from this one on is near.
    std::array<ChannelLevels, kMaxBands + 1> m_sumOfGainsBelow{};
};
