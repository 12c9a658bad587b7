#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/// What the level meter measures of the audio, per channel: the largest sample magnitude and the RMS level over
/// windows of at least `RmsWindow` samples. The audio thread stores; the user-interface thread reads and asks for
/// fresh maxima. Every value that crosses is a single atomic.
class LevelFeed {
public:
    static constexpr int kChannels = 2;
    static constexpr int kDefaultRmsWindow = 1024;
    /// 10^(3/20): puts a full-scale sine at -0.01 dB and a full-scale square at +3 dB.
    static constexpr float kRmsSineGain = 1.4125376f;

    /// [audio] Allocates nothing and never waits. A NaN sample counts as silence; an infinite one as a clip.
    /// Nothing happens for n <= 0, not even a pending reset.
    void Store(const float* left, const float* right, int n);

    /// [ui] The next block starts the digital and RMS maxima afresh.
    void RequestReset();

    // [any]
    /// Largest magnitude since the last reset; not limited.
    float BlockPeak(int channel) const { return m_blockPeak[channel].load(std::memory_order_relaxed); }
    /// Largest RMS measurement since the last reset, or the last one.
    float RmsValue(int channel) const { return m_rmsValue[channel].load(std::memory_order_relaxed); }
    /// Largest magnitude since construction or the last `ClearClipMaxima`.
    float ClipMaximum(int channel) const { return m_clipMaximum[channel].load(std::memory_order_relaxed); }
    void ClearClipMaxima();

    /// Set before the meter is shown: measure (L+R)/2 and (L-R)/2.
    void SetMidSide(bool midSide) { m_bMidSide.store(midSide, std::memory_order_relaxed); }
    bool IsMidSide() const { return m_bMidSide.load(std::memory_order_relaxed); }
    /// Set before the meter is shown.
    void SetRmsWindow(int samples) { m_nRmsWindow = samples > 0 ? samples : 1; }
    int RmsWindow() const { return m_nRmsWindow; }

private:
    template <class Sample>
    bool StoreChannel(int channel, Sample sample, int n, bool peakReset, bool rmsReset);

    std::array<std::atomic<float>, kChannels> m_blockPeak{};
    std::array<std::atomic<float>, kChannels> m_rmsValue{};
    std::array<std::atomic<float>, kChannels> m_clipMaximum{};
    std::atomic<bool> m_bPeakReset{false};
    std::atomic<bool> m_bRmsReset{false};
    std::atomic<bool> m_bMidSide{false};

    // The audio thread's alone
    std::array<float, kChannels> m_sumOfSquares{};
    std::array<int, kChannels> m_sampleCount{};
    int m_nRmsWindow = kDefaultRmsWindow;
};
