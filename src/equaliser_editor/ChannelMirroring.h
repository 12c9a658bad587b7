#pragma once

// How an edit of one channel reaches the other, by "Control Mode".

#include "equaliser/Parameters.h"

#include <optional>

/// 1 above 1, 0 below 0 or for a NaN.
constexpr float Clamp01(float value)
{
    return value > 1 ? 1 : value >= 0 ? value : 0;
}

/// The change that the other channel follows an edit with.
struct MirroredEdit {
    int index;
    float value;
    /// Under "Linked", the handle of the band edited, which becomes the selected one.
    std::optional<int> selectedHandle;

    bool operator==(const MirroredEdit&) const = default;
};

/// The parameter of the other channel that goes with `index`, if any: a band's gain, a filter's switch or cut-off.
std::optional<int> GetChannelPartner(int index);

/// What follows the edit of `index` to `value`. `linkOffset(a, b)` gives a less b as they were when "Linked" was
/// chosen: under "Linked" a gain or a cut-off keeps that difference to its partner, within 0..1.
template <class LinkOffset>
std::optional<MirroredEdit> MirrorEdit(EControlMode mode, int index, float value, LinkOffset linkOffset)
{
    const std::optional<int> partner = GetChannelPartner(index);
    if (!partner || mode == kControlSeperate)
        return std::nullopt;
    if (mode == kControlSnap)
        return MirroredEdit{*partner, value, std::nullopt};

    const bool isSwitch = index == kHpf0 || index == kHpf1 || index == kLpf0 || index == kLpf1;
    if (isSwitch)
        return MirroredEdit{*partner, value, std::nullopt};
    const float linked = Clamp01(value + linkOffset(*partner, index));
    std::optional<int> handle;
    if (index < kNumBandGains)
        handle = GetBandChannelIndex(index / kNumEqChannels, index % kNumEqChannels);
    return MirroredEdit{*partner, linked, handle};
}
