/*
 * Reads and writes sound files through libsndfile and makes the test signal. In memory a sound has
 * two channels of equal length, even when it is mono; its channel count tells the writer how many
 * to store. Files are read and written in blocks, and output goes to a temporary file that takes
 * the final name only when it is complete.
 */
#include "tools/host/cli/Sound.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <numeric>
#include <random>
#include <stdexcept>

#include <sndfile.h>
#include <unistd.h>

namespace host {
namespace {

namespace fs = std::filesystem;

using SoundFile = std::unique_ptr<SNDFILE, decltype(&sf_close)>;

constexpr size_t kFramesAtOnce = 4096;

void WriteWave(const std::string& path, const Sound& sound)
{
    constexpr size_t kLargestPlainWave = 4'000'000'000;
    const size_t frames = sound.audio[0].size();
    // A plain WAV file holds its sizes in 32 bits, so the limit stays below 4 GiB. Stereo takes 8
    // bytes a frame and changes to RF64 above 500 million frames.
    const bool huge = frames * sound.channelCount * sizeof(float) > kLargestPlainWave;

    SF_INFO info{};
    info.samplerate = sound.sampleRate;
    info.channels = sound.channelCount;
    info.format = (huge ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | SF_FORMAT_FLOAT;
    SoundFile file(sf_open(path.c_str(), SFM_WRITE, &info), sf_close);
    if (!file)
        throw std::runtime_error(sf_strerror(nullptr));

    std::vector<float> block;
    for (size_t start = 0; start < frames; start += kFramesAtOnce) {
        block.clear();
        // Interleaves the channels, left before right. The last block may be shorter than the
        // others.
        for (size_t frame = start; frame < std::min(frames, start + kFramesAtOnce); ++frame) {
            for (int channel = 0; channel < sound.channelCount; ++channel)
                block.push_back(sound.audio[channel][frame]);
        }
        if (sf_write_float(file.get(), block.data(), std::ssize(block)) != std::ssize(block))
            throw std::runtime_error(sf_strerror(file.get()));
    }
    // Closed by hand, because the deleter would drop the error. `release` keeps the file from
    // being closed twice.
    if (const int error = sf_close(file.release()))
        throw std::runtime_error(sf_error_number(error));
}

/// Each row of white noise is held for twice as long as the one before; their sum falls by 3 dB an octave.
std::vector<float> PinkNoise(size_t frames, unsigned seed)
{
    // The seed alone decides the sequence, so each run makes the same noise.
    std::minstd_rand generator(seed);
    std::uniform_real_distribution<float> white(-0.025f, 0.025f);
    std::array<float, 12> rows{};
    std::vector<float> noise(frames);
    for (size_t frame = 0; frame < frames; ++frame) {
        // The number of trailing zero bits picks the row: frames 1, 3 and 5 renew row 0, frames 2
        // and 6 row 1, frame 4 row 2. Frame 0 has 64 of them and is held to the last row, 11.
        rows[std::min<size_t>(std::countr_zero(frame), rows.size() - 1)] = white(generator);
        // Twelve rows and one fresh value of at most 0.025 each keep the sum within 0.325.
        noise[frame] = std::accumulate(rows.begin(), rows.end(), white(generator));
    }
    return noise;
}

} // namespace

Sound ReadSound(const std::string& path)
{
    const auto failure = [&](const std::string& why) { return std::runtime_error("can't read " + path + ": " + why); };

    SF_INFO info{};
    const SoundFile file(sf_open(path.c_str(), SFM_READ, &info), sf_close);
    if (!file)
        throw failure(sf_strerror(nullptr));
    if (info.channels > 2)
        throw failure("it has " + std::to_string(info.channels) + " channels, and only mono and stereo will do");

    Sound sound{info.samplerate, info.channels, {}};
    std::vector<float> block(kFramesAtOnce * info.channels);
    // Zero frames can mean the end or a failure; the check after the loop tells them apart.
    while (const sf_count_t frames = sf_readf_float(file.get(), block.data(), kFramesAtOnce)) {
        if (sf_error(file.get()))
            break;
        for (sf_count_t frame = 0; frame < frames; ++frame) {
            sound.audio[0].push_back(block[frame * info.channels]);
            // The last channel of the frame: for frame 5, index 11 in stereo, beside 10 on the
            // left, but 5 in mono, the same sample as on the left.
            sound.audio[1].push_back(block[(frame + 1) * info.channels - 1]);
        }
    }
    if (sf_error(file.get()))
        throw failure(sf_strerror(file.get()));
    return sound;
}

void WriteSound(const std::string& path, const Sound& sound)
{
    // In the same directory, so that the rename stays within one file system, and with the process
    // id, so that two runs at once don't share it.
    const std::string unfinished = path + ".part" + std::to_string(getpid());
    try {
        // Renaming would put a file in the place of a device such as `/dev/null`.
        if (fs::exists(path) && !fs::is_regular_file(path))
            throw std::runtime_error("it isn't an ordinary file");
        WriteWave(unfinished, sound);
        // Until this succeeds, a file already at `path` keeps its content.
        fs::rename(unfinished, path);
    } catch (const std::exception& error) {
        unlink(unfinished.c_str());
        throw std::runtime_error("can't write " + path + ": " + error.what());
    }
}

Sound TestSignal()
{
    constexpr int kSampleRate = 48000;
    constexpr size_t kFrames = 8 * kSampleRate;
    constexpr double kLowestHz = 40, kHighestHz = 16000, kToneLevel = 0.2;

    // Different seeds, so that the channels don't carry the same noise.
    Sound sound{kSampleRate, 2, {PinkNoise(kFrames, 1), PinkNoise(kFrames, 2)}};
    double phase = 0;
    for (size_t frame = 0; frame < kFrames; ++frame) {
        const double progress = static_cast<double>(frame) / kFrames;
        // The frequency rises by equal ratios: 40 Hz at the start, 800 halfway, almost 16000 at
        // the end. Adding up the phase keeps the sine unbroken while it changes.
        phase += 2 * std::numbers::pi * kLowestHz * std::pow(kHighestHz / kLowestHz, progress) / kSampleRate;
        // The first sine fades the tone in from nothing and out again, so it doesn't jump where
        // `Play` starts over.
        const double tone = kToneLevel * std::sin(std::numbers::pi * progress) * std::sin(phase);
        for (std::vector<float>& channel : sound.audio)
            channel[frame] += static_cast<float>(tone);
    }
    return sound;
}

} // namespace host
