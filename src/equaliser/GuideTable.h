#pragma once

#include <span>

/// A region of the spectrum in Hz, and what one hears there.
struct GuideRange {
    float lo = 0;
    float hi = 0;
    const char* label = "";
};

constexpr int kMaxGuideRanges = 10;

struct GuideEntry {
    const char* name;
    GuideRange ranges[kMaxGuideRanges]; ///< Up to the first whose `hi` is 0.

    constexpr std::span<const GuideRange> UsedRanges() const
    {
        size_t count = 0;
        while (count < kMaxGuideRanges && ranges[count].hi != 0)
            ++count;
        return {ranges, count};
    }
};

constexpr int kNumGuides = 12;

/// Guide 0 is "no guide".
extern const GuideEntry gGuideTable[kNumGuides];
