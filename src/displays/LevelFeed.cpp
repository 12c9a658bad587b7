/*
 * Measures blocks of audio into per-channel maxima that another thread reads through atomics.
 * Store turns each block into either left and right or mid and side samples and hands both
 * channels to StoreChannel, which keeps the running sums. Resets travel the other way, as flags
 * that a later Store picks up.
 */
#include "displays/LevelFeed.h"

#include <cmath>

namespace {

/// The magnitude of a sample, as the peak takes it: NaN gives 0, so it can never become the maximum.
inline float Magnitude(float sample)
{
    const float magnitude = std::abs(sample);
    return magnitude == magnitude ? magnitude : 0.0f;
}

/// A sample's square for the RMS sum; NaN counts as silence.
inline float Square(float sample)
{
    const float square = sample * sample;
    return square == square ? square : 0.0f;
}

} // namespace

void LevelFeed::Store(const float* left, const float* right, int n)
{
    if (n <= 0)
        return;

    // A reset asked for while this block is measured applies to the next one.
    const bool peakReset = m_bPeakReset.exchange(false, std::memory_order_relaxed);
    // Only read here, unlike the peak flag: a window may need several blocks to fill, so the
    // request stays pending until one has closed.
    const bool rmsReset = m_bRmsReset.load(std::memory_order_relaxed);
    bool measured = false;
    if (IsMidSide()) {
        measured |= StoreChannel(
            0, [&](int i) { return (left[i] + right[i]) * 0.5f; }, n, peakReset, rmsReset);
        measured |= StoreChannel(
            1, [&](int i) { return (left[i] - right[i]) * 0.5f; }, n, peakReset, rmsReset);
    } else {
        measured |= StoreChannel(
            0, [&](int i) { return left[i]; }, n, peakReset, rmsReset);
        measured |= StoreChannel(
            1, [&](int i) { return right[i]; }, n, peakReset, rmsReset);
    }
    // Both channels count the same samples, so their windows close in the same block and one flag
    // serves both.
    if (measured && rmsReset)
        m_bRmsReset.store(false, std::memory_order_relaxed);
}

template <class Sample>
bool LevelFeed::StoreChannel(int channel, Sample sample, int n, bool peakReset, bool rmsReset)
{
    float peak = peakReset ? 0.0f : m_blockPeak[channel].load(std::memory_order_relaxed);
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const float x = sample(i);
        const float magnitude = Magnitude(x);
        peak = magnitude > peak ? magnitude : peak;
        sum += Square(x);
    }
    m_blockPeak[channel].store(peak, std::memory_order_relaxed);

    m_sumOfSquares[channel] += sum;
    m_sampleCount[channel] += n;
    bool measured = false;
    // Windows close only at block ends: with 1024 samples asked for and blocks of 300, each holds
    // 1200.
    if (m_sampleCount[channel] >= m_nRmsWindow) {
        float rms = std::sqrt(m_sumOfSquares[channel] / static_cast<float>(m_sampleCount[channel])) * kRmsSineGain;
        const float previous = m_rmsValue[channel].load(std::memory_order_relaxed);
        // Without a reset the larger value stays, so a reader slower than the windows still sees
        // the maximum.
        if (!rmsReset && previous > rms)
            rms = previous;
        m_rmsValue[channel].store(rms, std::memory_order_relaxed);
        m_sumOfSquares[channel] = 0;
        m_sampleCount[channel] = 0;
        measured = true;
    }

    // This maximum outlives RequestReset; ClearClipMaxima is what lowers it.
    if (peak > m_clipMaximum[channel].load(std::memory_order_relaxed))
        m_clipMaximum[channel].store(peak, std::memory_order_relaxed);
    return measured;
}

void LevelFeed::RequestReset()
{
    m_bPeakReset.store(true, std::memory_order_relaxed);
    m_bRmsReset.store(true, std::memory_order_relaxed);
}

void LevelFeed::ClearClipMaxima()
{
    for (auto& maximum : m_clipMaximum)
        maximum.store(0, std::memory_order_relaxed);
}
