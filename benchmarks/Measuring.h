#pragma once

// What the benchmarks share: the host's block size, the median of their times, and the curve that they play through.

#include "equaliser/AZIL2.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

inline constexpr int kHostBlockSize = 512;

/// Reorders the values.
inline double Median(std::vector<double>& values)
{
    const auto middle = values.begin() + std::ssize(values) / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

/// A rugged curve, different in each channel; each seed gives another. The filter update is left pending.
inline void DrawRuggedCurve(AZIL2& effect, float seed = 0)
{
    for (int index = 0; index < kNumBandGains; ++index)
        effect.setParameter(index, 0.5f + 0.3f * std::sin(static_cast<float>(index) * 0.7f + seed));
}
