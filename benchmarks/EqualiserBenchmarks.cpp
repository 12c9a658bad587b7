// What the equaliser costs. Each time is set beside the least that its work can cost: the transforms of the same size,
// on the same library, measured in the same run.

#include "benchmarks/LiveAllocations.h"
#include "benchmarks/Measuring.h"
#include "dsp/AlignedBuffer.h"
#include "dsp/FFT.h"
#include "equaliser/AZIL2.h"
#include "tests/common/FakeHost.h"
#include "tests/common/FakePlatform.h"
#include "tests/dsp/Reference.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

using Clock = std::chrono::steady_clock;

/// What the heap holds, FFTW's own allocations and the largest blocks included. Freed blocks that the allocator keeps
/// for reuse count as held, so this is for sizes, not for finding leaks.
double HeapBytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

/// The least that a hop of stereo can cost: the block of each channel transformed forward and back.
class BareTransforms {
public:
    explicit BareTransforms(int fftSize) : m_transform(fftSize), m_channels{Channel(fftSize, 1), Channel(fftSize, 2)} {}

    void Hop()
    {
        for (Channel& channel : m_channels)
            m_transform.Forward(channel.spectrum.data(), channel.samples.data());
        for (Channel& channel : m_channels)
            m_transform.BackwardUnscaled(channel.spectrum.data(), channel.result.data());
        benchmark::ClobberMemory();
    }

private:
    struct Channel {
        Channel(int fftSize, unsigned seed) : samples(fftSize), spectrum(BinCount(fftSize)), result(fftSize)
        {
            const std::vector<float> noise = Noise(fftSize, seed);
            std::copy(noise.begin(), noise.end(), samples.data());
        }

        AlignedBuffer<float> samples;
        AlignedBuffer<Complex<float>> spectrum;
        AlignedBuffer<float> result;
    };

    FFT<float> m_transform;
    std::array<Channel, 2> m_channels;
};

/// Times a piece of work and its reference by turns, so that both meet the same load of the machine, and gives the
/// ratio of their medians, which a moment of interference hardly moves.
class Comparison {
public:
    explicit Comparison(const benchmark::State& state)
    {
        m_work.reserve(state.max_iterations);
        m_reference.reserve(state.max_iterations);
    }

    /// Returns the time of the work.
    template <typename Work, typename Reference>
    double Time(Work&& work, Reference&& reference)
    {
        m_reference.push_back(SecondsFor(reference));
        m_work.push_back(SecondsFor(work));
        return m_work.back();
    }

    double Ratio() { return Median(m_work) / Median(m_reference); }
    double ReferenceMicroseconds() { return Median(m_reference) * 1e6; }

private:
    template <typename Work>
    static double SecondsFor(Work& work)
    {
        const Clock::time_point start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    std::vector<double> m_work;
    std::vector<double> m_reference;
};

/// Noise to play, and room for what comes out, for hops of any rating.
struct Audio {
    static constexpr int kFrames = 65536;

    std::array<std::vector<float>, 2> input{Noise(kFrames, 1), Noise(kFrames, 2)};
    std::array<std::vector<float>, 2> output{std::vector<float>(kFrames), std::vector<float>(kFrames)};
};

/// An equaliser in a host of its own. No worker thread runs, so filter updates happen only when called for.
class Rig {
public:
    Rig(int rating, int bitDepth)
    {
        m_host.recordsCalls = false;
        m_effect = std::make_unique<AZIL2>(FakeHost::Callback);
        m_effect->setParameter(kQualityModeLink, 0);
        SetQuality(rating, bitDepth);
    }

    AZIL2* operator->() { return m_effect.get(); }

    void SetQuality(int rating, int bitDepth)
    {
        m_effect->setParameter(kQualityModeRating, static_cast<float>(rating) / (kQualityRatingSteps - 1));
        m_effect->setParameter(kBitDepth, static_cast<float>(bitDepth + 1) / (kTwoChoiceSteps - 1));
        m_effect->resume();
    }

    /// A rugged curve, different in each channel. The update is left pending.
    void DrawCurve(float seed) { DrawRuggedCurve(*m_effect, seed); }

    void FinishFilterUpdate()
    {
        while (m_effect->IsFilterUpdatePending())
            m_effect->UpdateFilters();
    }

    int GetHopSize() const
    {
        const QualityStatus status = m_effect->GetQualityStatus();
        return status.fftSize - status.kernelSize;
    }

    /// Plays in host blocks.
    void Play(Audio& audio, int frames)
    {
        for (int done = 0; done < frames; done += kHostBlockSize) {
            float* inputs[] = {&audio.input[0][done], &audio.input[1][done]};
            float* outputs[] = {&audio.output[0][done], &audio.output[1][done]};
            m_effect->processReplacing(inputs, outputs, std::min(kHostBlockSize, frames - done));
        }
    }

private:
    FakePlatform m_platform;
    FakeHost m_host;
    std::unique_ptr<AZIL2> m_effect;
};

/// Stereo audio, 32-bit filters, host blocks of 512. Time per hop; "ratio" to the four transforms of a hop.
void Processing(benchmark::State& state)
{
    Rig rig(static_cast<int>(state.range(0)), kBitDepth32);
    rig.DrawCurve(0);
    rig.FinishFilterUpdate();
    const int hop = rig.GetHopSize();
    Audio audio;
    rig.Play(audio, hop);
    BareTransforms transforms(rig->GetQualityStatus().fftSize);

    Comparison comparison(state);
    for (auto _ : state)
        state.SetIterationTime(comparison.Time([&] { rig.Play(audio, hop); }, [&] { transforms.Hop(); }));
    state.counters["ratio"] = comparison.Ratio();
    state.counters["transforms_us"] = comparison.ReferenceMicroseconds();
    state.SetLabel("target: ratio <= 1.6");
}
BENCHMARK(Processing)->ArgName("rating")->Arg(10)->Arg(30)->Arg(70)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// Everything from new band gains to both kernels in use, at rating 70 with the layout of the most bands. "ratio" to
/// the four transforms of one hop.
void FilterUpdate(benchmark::State& state)
{
    Rig rig(70, kBitDepth32);
    rig->setParameter(kBandType, static_cast<float>(StepToNormalised(kChromatic, kBandTypeSteps)));
    rig.DrawCurve(0);
    rig.FinishFilterUpdate();
    BareTransforms transforms(rig->GetQualityStatus().fftSize);

    Comparison comparison(state);
    float seed = 0;
    for (auto _ : state) {
        rig.DrawCurve(++seed);
        state.SetIterationTime(comparison.Time([&] { rig.FinishFilterUpdate(); }, [&] { transforms.Hop(); }));
    }
    state.counters["ratio"] = comparison.Ratio();
    state.counters["transforms_us"] = comparison.ReferenceMicroseconds();
    state.SetLabel("target: ratio <= 15");
}
BENCHMARK(FilterUpdate)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The heap that an instance holds at the largest rating with 64-bit filters, having played.
void Memory(benchmark::State& state)
{
    Audio audio;
    for (auto _ : state) {
        const double before = HeapBytes();
        Rig rig(80, kBitDepth64);
        rig.Play(audio, rig.GetHopSize());
        state.counters["MiB"] = (HeapBytes() - before) / kMiB;
    }
    state.SetLabel("target: <= 40 MiB");
}
BENCHMARK(Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Each iteration is one quality change, followed by a block of audio. "leaked_allocations" and "leaked_bytes" are what
/// is still allocated after them all and a return to the first setting, and wasn't before.
void QualityChanges(benchmark::State& state)
{
    // Every step changes the rating, and each round of ratings the bit depth.
    static constexpr std::array kRatings = {80, 10, 70, 20, 60, 30, 50, 40};
    constexpr int kNumRatings = kRatings.size();
    Audio audio;
    const auto change = [&](Rig& rig, int number) {
        rig.SetQuality(kRatings[number % kNumRatings], number / kNumRatings % 2 == 0 ? kBitDepth64 : kBitDepth32);
        rig.Play(audio, kHostBlockSize);
    };

    Rig rig(80, kBitDepth64);
    // A first round lets every table that is made on first use come into being.
    for (int number = 0; number <= 2 * kNumRatings; ++number)
        change(rig, number);
    const LiveAllocations before = LiveAllocations::Now();

    int number = 0;
    for (auto _ : state)
        change(rig, ++number);
    change(rig, 0);
    const LiveAllocations after = LiveAllocations::Now();
    state.counters["leaked_allocations"] = static_cast<double>(after.count - before.count);
    state.counters["leaked_bytes"] = static_cast<double>(after.bytes - before.bytes);
    state.SetLabel("target: 0 leaked");
}
BENCHMARK(QualityChanges)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
