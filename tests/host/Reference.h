#pragma once

// What the library's output should be, worked out the slow and obvious way with none of its code.

#include "tools/host/Plugin.h"

#include <string>
#include <utility>
#include <vector>

/// A curve with a closed formula: both filters, which fall by 24 dB an octave, around a level plateau. Each channel's
/// is different.
struct ReferenceCurve {
    /// The parameters that select it, by name.
    static std::vector<std::pair<std::string, float>> Settings();

    /// The input convolved with the curve's kernel for a transform of `fftSize` (the default quality's unless given),
    /// in time with the input and as long.
    static host::Stereo Apply(const host::Stereo& input, double sampleRate, int fftSize = kDefaultFftSize);

    static constexpr int kDefaultFftSize = 8192;
};

/// White noise, other in each channel and the same on every build.
host::Stereo Noise(size_t frames);

/// The energy of the difference, relative to that of `expected`. Infinite if the lengths differ.
double ErrorDb(const std::vector<float>& actual, const std::vector<float>& expected);
