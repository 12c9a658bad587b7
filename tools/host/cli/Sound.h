#pragma once

#include "tools/host/Plugin.h"

#include <string>

namespace host {

struct Sound {
    int sampleRate;
    int channelCount; ///< 1 or 2. A mono sound has its samples in both halves of `audio`.
    Stereo audio;
};

/// Throws `std::runtime_error` unless the file is a mono or stereo sound.
Sound ReadSound(const std::string& path);

/// Writes 32-bit float WAV, so that a boost never clips. On an error it throws, and leaves `path` as it was.
void WriteSound(const std::string& path, const Sound& sound);

/// A few seconds of pink noise and a tone that sweeps through it; good to loop.
Sound TestSignal();

} // namespace host
