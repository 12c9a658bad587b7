#include "dsp/Dither.h"

#include "support/SampleCopy.h"

#include <atomic>
#include <cstdint>

namespace {

// The more draws are summed, the smaller each, so that every type peaks at about 2^-24.
constexpr double kRectangularScale = 5.960464477539e-08;
constexpr double kTriangularScale = 2.9802322387695e-08;
constexpr double kGaussianScale = 1.49011611938475e-08;

std::atomic<std::uint32_t> gNoiseState{1};

/// Borrows the process's generator for a run of draws, so that audio threads don't fight over it for each sample.
/// Two threads that borrow it at the same moment draw the same stretch of noise, which does no harm.
class NoiseRun {
public:
    NoiseRun() = default;
    ~NoiseRun() { gNoiseState.store(m_state, std::memory_order_relaxed); }

    NoiseRun(const NoiseRun&) = delete;
    NoiseRun& operator=(const NoiseRun&) = delete;

    int Rand()
    {
        m_state = m_state * kMultiplier + kIncrement;
        return static_cast<int>((m_state >> kDiscardedBits) & kLargestValue);
    }

    double Noise() { return Rand() / kMiddleValue - 1.0; }

    /// The sum of several draws, each rounded to single precision.
    double SumOf(int draws)
    {
        double sum = 0.0;
        for (int i = 0; i < draws; ++i)
            sum += static_cast<double>(static_cast<float>(Noise()));
        return sum;
    }

private:
    static constexpr std::uint32_t kMultiplier = 1103515245;
    static constexpr std::uint32_t kIncrement = 12345;
    static constexpr int kDiscardedBits = 16;
    static constexpr std::uint32_t kLargestValue = 32767;
    static constexpr double kMiddleValue = 16383.0;

    std::uint32_t m_state = gNoiseState.load(std::memory_order_relaxed);
};

template <typename Draw>
void NarrowWithNoise(float* dst, const double* src, int count, Draw draw)
{
    NoiseRun noise;
    for (int i = 0; i < count; ++i)
        dst[i] = static_cast<float>(src[i] + draw(noise));
}

} // namespace

int DitherRand()
{
    return NoiseRun().Rand();
}

double DitherNoise()
{
    return NoiseRun().Noise();
}

void my_typed_memcpy_with_dither(float* dst, const float* src, int count, EDitherType)
{
    my_typed_memcpy(dst, src, count);
}

void my_typed_memcpy_with_dither(float* dst, const double* src, int count, EDitherType type)
{
    switch (type) {
    case EDitherType::Rectangular:
        return NarrowWithNoise(dst, src, count, [](NoiseRun& noise) { return noise.Noise() * kRectangularScale; });
    case EDitherType::Triangular:
        return NarrowWithNoise(dst, src, count, [](NoiseRun& noise) { return noise.SumOf(2) * kTriangularScale; });
    case EDitherType::Gaussian:
        return NarrowWithNoise(dst, src, count, [](NoiseRun& noise) { return noise.SumOf(4) * kGaussianScale; });
    default:
        return my_typed_memcpy(dst, src, count);
    }
}
