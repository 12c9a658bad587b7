/*
 * Evaluates the drawn curve as a weighted mean of the band gains, where each weight is a bell
 * around the band's position on the frequency axis. The constructor prepares positions, reaches
 * and running sums of the gains. An evaluation then finds the few nearby bands by binary search,
 * takes the rest from the sums, and finally subtracts the filter skirts. The bell comes from a
 * table shared by the whole process, filled on first use.
 */
#include "equaliser/IdealResponse.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBellTableSize = 10000;
constexpr int kBellTableCentre = kBellTableSize / 2;
constexpr int kBellStepsPerUnit = 1000;

/// From this argument on the bell is constant. It lies a little beyond the table's ends, to be safe from rounding.
constexpr double kBellReach = 5.001;

using BellTable = std::array<double, kBellTableSize>;

const BellTable& GetBellTable()
{
    static const BellTable gBellTable = [] {
        BellTable table;
        for (int i = 0; i < kBellTableSize; ++i) {
            // Runs from -5 at index 0 to 4.999 at index 9999, so the two end values differ
            // slightly.
            const float t = static_cast<float>(i - kBellTableCentre) / kBellStepsPerUnit;
            table[i] = std::exp(-t * t);
        }
        return table;
    }();
    return gBellTable;
}

double LookUp(const BellTable& table, double t)
{
    const int index = TruncateToInt(t * kBellStepsPerUnit) + kBellTableCentre;
    return table[std::clamp(index, 0, kBellTableSize - 1)];
}

/// How many dB a filter takes off at `distance` beyond its cut-off.
double Skirt(double cutOff, double distance)
{
    // The test for `kFilterOff` matters for the low-pass: with a cut-off of -1 the whole axis
    // would count as beyond it. One octave of distance gives 24 dB.
    return cutOff != IdealResponse::kFilterOff && distance > 0 ? distance * gFilterSlope : 0;
}

} // namespace

void InitBellGraph()
{
    GetBellTable();
}

double BellLookup(double t)
{
    return LookUp(GetBellTable(), t);
}

IdealResponse::IdealResponse() : IdealResponse(GetBandLayout(kSixths), {}, 0, {}) {}

IdealResponse::IdealResponse(const BandLayout& layout, const BandGains& gainsDb, float contour,
                             const std::array<CutOffs, kNumEqChannels>& cutOffs)
    : m_numBands(layout.numBands), m_cutOffs(cutOffs)
{
    // Gives 55 for a contour of 0 and 15 for 1. It is a divisor below, so it must not become 0.
    const double sharpness = std::abs((1.1 - 0.8 * contour) * 50);
    for (int band = 0; band < m_numBands; ++band) {
        const BandCacheEntry entry{FreqToGraphX(layout.centres[band]), sharpness * layout.widths[band], gainsDb[band]};
        m_bands[band] = entry;
        // With a sharpness of 55 a bell reaches 5.001 / 55, or about 0.09 of the axis, to each
        // side.
        m_reachOfBandsUpTo[band] = entry.position + kBellReach / entry.sharpness;
        m_reachOfBandsFrom[band] = entry.position - kBellReach / entry.sharpness;
        for (int channel = 0; channel < kNumEqChannels; ++channel)
            m_sumOfGainsBelow[band + 1][channel] = m_sumOfGainsBelow[band][channel] + entry.gainDb[channel];
    }

    // A wide bell reaches past its narrower neighbours.
    for (int band = 1; band < m_numBands; ++band)
        m_reachOfBandsUpTo[band] = std::max(m_reachOfBandsUpTo[band], m_reachOfBandsUpTo[band - 1]);
    // Like the pass above, this leaves its array in ascending order, which the binary search in
    // `WeightedMeanOfGains` relies on.
    for (int band = m_numBands - 2; band >= 0; --band)
        m_reachOfBandsFrom[band] = std::min(m_reachOfBandsFrom[band], m_reachOfBandsFrom[band + 1]);
}

IdealResponse::ChannelLevels IdealResponse::CalcResponseAt(float x) const
{
    ChannelLevels levels = WeightedMeanOfGains(x);
    for (int channel = 0; channel < kNumEqChannels; ++channel) {
        const auto [highPass, lowPass] = m_cutOffs[channel];
        levels[channel] -= Skirt(highPass, highPass - x) + Skirt(lowPass, x - lowPass);
    }
    return levels;
}

IdealResponse::ChannelLevels IdealResponse::WeightedMeanOfGains(double x) const
{
    const auto countBelowX = [&](const std::array<double, kMaxBands>& reaches) {
        return static_cast<int>(std::lower_bound(reaches.begin(), reaches.begin() + m_numBands, x) - reaches.begin());
    };
    // Bands before `firstNear` lie wholly below `x`, and those from `endOfNear` on wholly above
    // it. Only the ones between need a look-up.
    const int firstNear = countBelowX(m_reachOfBandsUpTo);
    const int endOfNear = std::max(firstNear, countBelowX(m_reachOfBandsFrom));

    const BellTable& bell = GetBellTable();
    // Seen from a band below `x` the bell's argument is positive, so it is stuck at the table's
    // last entry; for a band above, at the first. The shortcut thus gives the same weights as
    // `LookUp` would.
    const double weightOfLower = bell.back();
    const double weightOfHigher = bell.front();
    double sumOfWeights = weightOfLower * firstNear + weightOfHigher * (m_numBands - endOfNear);
    ChannelLevels sums;
    for (int channel = 0; channel < kNumEqChannels; ++channel) {
        const double higherGains = m_sumOfGainsBelow[m_numBands][channel] - m_sumOfGainsBelow[endOfNear][channel];
        sums[channel] = weightOfLower * m_sumOfGainsBelow[firstNear][channel] + weightOfHigher * higherGains;
    }

    for (int band = firstNear; band < endOfNear; ++band) {
        const BandCacheEntry& entry = m_bands[band];
        const double weight = LookUp(bell, (x - entry.position) * entry.sharpness);
        sumOfWeights += weight;
        for (int channel = 0; channel < kNumEqChannels; ++channel)
            sums[channel] += weight * entry.gainDb[channel];
    }
    // The smallest weight is exp(-25), not 0, so with at least one band the divisor is positive
    // even far from every centre.
    return {sums[0] / sumOfWeights, sums[1] / sumOfWeights};
}
