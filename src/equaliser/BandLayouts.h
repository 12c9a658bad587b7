#pragma once

#include "equaliser/Parameters.h"

#include <array>

/// The centre of every band that a layout doesn't use.
constexpr float kUnusedBandFrequency = 1000000.0f;

/// Where the band after the last would lie, in Hz.
constexpr float kBarkBandsEnd = 22000.0f;
constexpr float kMelBandsEnd = 21290.0f;

struct BandLayout {
    int numBands;
    std::array<float, kMaxBands> centres; ///< In Hz, ascending.
    std::array<float, kMaxBands> widths;  ///< A larger factor makes the band's bell narrower.
};

/// Safe to call from static initialisers.
const BandLayout& GetBandLayout(EBandType type);
