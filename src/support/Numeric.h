#pragma once

/// Truncates toward zero like a cast, but is defined for every input: NaN gives 0, and the result stays within
/// ±10^9, so that two results can still be added or subtracted.
constexpr int TruncateToInt(double value)
{
    constexpr int kLimit = 1'000'000'000;
    if (value > -kLimit && value < kLimit)
        return static_cast<int>(value);
    return value > 0 ? kLimit : value < 0 ? -kLimit : 0;
}
