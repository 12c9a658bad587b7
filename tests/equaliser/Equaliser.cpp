/*
 * Drives one effect instance for the tests and measures its output against a reference worked out
 * independently in double precision. ErrorDb ties the parts together: it renders noise, reads the
 * frequency responses in force, turns them into taps with a plain inverse transform and convolves
 * the input with them directly. The responses are read after the rendering, so the filters must
 * not change in between.
 */
#include "tests/equaliser/Equaliser.h"

#include "tests/dsp/Reference.h"

#include <algorithm>
#include <complex>
#include <numbers>

namespace {

using Spectrum = std::vector<std::complex<double>>;

/// The textbook inverse transform, unscaled, for a power of two.
Spectrum InverseTransform(Spectrum bins)
{
    const size_t size = bins.size();
    // Each pass writes to a second buffer and swaps, which leaves the result in natural order
    // without a bit reversal. The groups halve down to one, so the size must be a power of two.
    Spectrum next(size);
    for (size_t groups = size / 2, length = 1; groups > 0; groups /= 2, length *= 2) {
        for (size_t k = 0; k < length; ++k) {
            const auto twiddle =
                std::polar(1.0, std::numbers::pi * static_cast<double>(k) / static_cast<double>(length));
            for (size_t g = 0; g < groups; ++g) {
                const auto even = bins[2 * k * groups + g];
                const auto odd = twiddle * bins[(2 * k + 1) * groups + g];
                next[k * groups + g] = even + odd;
                next[(k + length) * groups + g] = even - odd;
            }
        }
        std::swap(bins, next);
    }
    return bins;
}

std::vector<double> TapsOf(AZIL2::AppliedResponse response, int kernelSize)
{
    // The response holds only the bins from zero to half the size, so 1025 bins stand for a
    // transform of 2048.
    const size_t size = 2 * (response.size() - 1);
    Spectrum bins(size);
    for (size_t k = 0; k < response.size(); ++k) {
        bins[k] = {response[k].re, response[k].im};
        // The mirrored conjugates make the impulse real. The remainder keeps bin 0 on itself
        // instead of one past the end.
        bins[(size - k) % size] = std::conj(bins[k]);
    }
    const Spectrum impulse = InverseTransform(bins);
    std::vector<double> taps(kernelSize + 1);
    for (size_t i = 0; i < taps.size(); ++i)
        taps[i] = impulse[i].real() / static_cast<double>(size);
    return taps;
}

Stereo ToMidSide(Stereo audio)
{
    // The pair is complete before either sample is assigned, so the new mid does not spoil the
    // side.
    for (size_t i = 0; i < audio[0].size(); ++i)
        std::tie(audio[0][i], audio[1][i]) =
            std::pair((audio[0][i] + audio[1][i]) / 2, (audio[0][i] - audio[1][i]) / 2);
    return audio;
}

} // namespace

Stereo StereoNoise(int frames)
{
    // Different seeds keep the channels apart, so that swapped channels show up as an error.
    return {Noise(frames, 1), Noise(frames, 2)};
}

double ConvolutionErrorDb(const Stereo& input, const Stereo& output, const Kernels& kernels, int latency, int start)
{
    constexpr double kMultiplications = 3e6;
    const int frames = static_cast<int>(input[0].size());
    const int numTaps = static_cast<int>(kernels[0].size());
    // Checks only every so many samples, to keep long kernels near the limit for each channel. The
    // last bit makes the stride at least 1 and odd, so that it does not keep hitting the same
    // place in blocks of even size.
    const int stride = static_cast<int>(static_cast<double>(frames - start) * numTaps / kMultiplications) | 1;

    double error = 0;
    double energy = 0;
    for (int channel = 0; channel < 2; ++channel) {
        for (int i = start; i < frames; i += stride) {
            // The centre tap accounts for half the kernel's length, and the rest of the latency is
            // plain delay. With 1025 taps and a latency of 1536, output 2000 starts from input
            // 2000 - (1536 - 512) = 976. The latency must be at least half the taps, or this could
            // run past the input.
            const int newest = i - (latency - numTaps / 2);
            double expected = 0;
            for (int tap = 0; tap < numTaps && tap <= newest; ++tap)
                expected += kernels[channel][tap] * input[channel][newest - tap];
            error += std::pow(output[channel][i] - expected, 2);
            energy += expected * expected;
        }
    }
    // An exact match gives minus infinity, which passes. A NaN in a checked sample makes the
    // result NaN, which fails every less-than check.
    return 10 * std::log10(error / energy);
}

Equaliser::Equaliser()
    : m_effect(std::make_unique<AZIL2>(FakeHost::Callback, [](AZIL2& effect) -> std::unique_ptr<AEffEditor> {
          return std::make_unique<StubEditor>(&effect);
      }))
{
}

void Equaliser::SetRating(int rating)
{
    m_effect->setParameter(kQualityModeRating, static_cast<float>(rating) / 999);
}

void Equaliser::Choose(EParameter setting, int choice)
{
    // Picks the top of each choice's share of the range: 0.5 and 1 for two choices, 0.25 to 1 for
    // the four of dither.
    m_effect->setParameter(setting, static_cast<float>(choice + 1) / (setting == kDitherMode ? 4 : 2));
}

void Equaliser::DrawCurve(int seed)
{
    // Gains swing between 0.2 and 0.8. Odd indices run through the sine twice as fast as even
    // ones, so the two sets differ.
    for (int index = 0; index < kNumBandGains; ++index)
        m_effect->setParameter(index,
                               0.5f + 0.3f * std::sin(static_cast<float>(index / 2 * (1 + index % 2) + seed) * 0.7f));
}

Stereo Equaliser::Render(Stereo input, const Blocks& blocks, bool separateBuffers)
{
    const int frames = static_cast<int>(input[0].size());
    Stereo separate;
    if (separateBuffers)
        separate.fill(std::vector<float>(frames, NAN));
    Stereo& output = separateBuffers ? separate : input;

    for (int done = 0, block = 0; done < frames; ++block) {
        // The sizes repeat until the input is used up, and the last block is cut to fit. A size of
        // 0 makes no progress, so the list needs at least one that is positive.
        const int count = std::min(blocks[block % blocks.size()], frames - done);
        float* inputs[] = {&input[0][done], &input[1][done]};
        float* outputs[] = {&output[0][done], &output[1][done]};
        m_effect->processReplacing(inputs, outputs, count);
        done += count;
    }
    return std::move(output);
}

void Equaliser::LearnBlockSize(FakeHost& host, FakeClock& clock, int frames)
{
    host.playing = true;
    // 25 equal blocks while playing let the effect see the size. The idle at the stop is the one
    // that can put it in force, and the host is left stopped.
    Render(StereoNoise(25 * frames), {frames});
    Idle(clock);
    host.playing = false;
    Idle(clock);
}

void Equaliser::Idle(FakeClock& clock)
{
    clock.Advance(60);
    m_effect->fxIdle();
}

Kernels Equaliser::AppliedKernels()
{
    const int kernelSize = m_effect->GetQualityStatus().kernelSize;
    Kernels kernels;
    EXPECT_TRUE(m_effect->ReadAppliedResponses([&](auto channel0, auto channel1) {
        kernels = {TapsOf(channel0, kernelSize), TapsOf(channel1, kernelSize)};
    }));
    return kernels;
}

double Equaliser::ErrorDb(const Blocks& blocks, int latency, int start)
{
    // Leaves two transforms' worth of audio to measure after the skipped start and the latency.
    const Stereo input = StereoNoise(start + latency + 2 * m_effect->GetQualityStatus().fftSize);
    const Stereo output = Render(input, blocks);
    // In this mode the kernels act on mid and side, so both signals are converted before they are
    // compared.
    if (m_effect->IsParamOn(kMidSideMode))
        return ConvolutionErrorDb(ToMidSide(input), ToMidSide(output), AppliedKernels(), latency, start);
    return ConvolutionErrorDb(input, output, AppliedKernels(), latency, start);
}
