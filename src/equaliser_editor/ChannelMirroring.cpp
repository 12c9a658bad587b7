#include "equaliser_editor/ChannelMirroring.h"

namespace {

constexpr int kFilterPairs[][2] = {{kHpf0, kHpf1}, {kHpf0Freq, kHpf1Freq}, {kLpf0, kLpf1}, {kLpf0Freq, kLpf1Freq}};

} // namespace

std::optional<int> GetChannelPartner(int index)
{
    if (index >= 0 && index < kNumBandGains)
        return index ^ 1; // the two channels' gains of a band are neighbours
    for (const auto& [first, second] : kFilterPairs) {
        if (index == first)
            return second;
        if (index == second)
            return first;
    }
    return std::nullopt;
}
