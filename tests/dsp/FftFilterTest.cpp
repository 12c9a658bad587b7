/*
 * Checks block-wise FFT filtering against direct convolution, for one filter and for a stereo
 * pair, in both precisions. Samples go in with ValuesIn, CompleteProcessing transforms a block
 * when one is due and lets a call-back change its spectrum, and ValuesOut delivers the result late
 * by the latency. The fixtures multiply the spectrum by that of a random kernel, so the output
 * must equal a convolution shifted by the reported latency. Filters keep state between calls, so a
 * new rendering needs a Clear or a newly announced block size first.
 */
#include "dsp/FftFilterWithCallBack.h"
#include "dsp/StereoSpectrum.h"
#include "tests/common/FakePlatform.h"

#include "Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

namespace {

constexpr int kFftSize = 128;
// A block takes what the kernel leaves of the transform, so these give hops of 64, 32 and 96
// samples.
constexpr int kKernelSizes[] = {kFftSize / 2, kFftSize * 3 / 4, kFftSize / 4};
constexpr int kFrames = 1500;
// As a ratio of amplitudes this is one to a million.
constexpr double kExactDb = -120;

using Blocks = std::vector<int>;
using Stereo = std::array<std::vector<float>, 2>;

/// Whole hops, sizes that don't divide the hop, a short block at a loop point, and blocks of several hops.
const Blocks kHostBlocks[] = {{16}, {32}, {15}, {27}, {16, 16, 16, 5}, {1}, {313}, {32, 6, 7, 1, 0, 31, 200}};
// 0 stands for no announced size, and 313 is longer than any hop here.
constexpr int kLearnedSizes[] = {0, 1, 15, 16, 32, 64, 313};

/// Calls `process(start, count)` for one host block after another.
template <typename Process>
void ForEachBlock(const Blocks& blocks, int longest, Process process)
{
    // The sizes are used in rotation. An empty block moves on only the turn, so a list needs at
    // least one size above zero, or the loop never ends.
    for (int start = 0, turn = 0; start < kFrames; ++turn) {
        const int count = std::min({blocks[turn % blocks.size()], longest, kFrames - start});
        process(start, count);
        start += count;
    }
}

/// Runs one filter in place.
std::vector<float> Render(FftFilterBase& filter, std::vector<float> audio, const Blocks& blocks)
{
    // A filter takes at most one block at a time, so longer host blocks are cut: 313 with a hop of
    // 64 becomes pieces of 64.
    ForEachBlock(blocks, filter.GetBlockSize(), [&](int start, int count) {
        filter.ValuesIn(&audio[start], count);
        // This has to come between the two copies: the output for these samples may depend on a
        // block that they have just filled.
        filter.CompleteProcessing();
        filter.ValuesOut(&audio[start], count);
    });
    return audio;
}

/// Random taps, which show any slip in time or any part of the tail that is lost.
struct Kernel {
    // One tap more than the size gives the kernel a middle tap. 65 taps on a block of 64 samples
    // yield 64 + 65 - 1 = 128, which just fits the transform without wrapping round.
    Kernel(int size, unsigned seed) : taps(Noise(size + 1, seed))
    {
        for (int bin = 0; bin < BinCount(kFftSize); ++bin) {
            const std::complex<double> value = DirectBin(taps, bin, kFftSize);
            spectrum.emplace_back(value.real(), value.imag());
        }
    }

    /// What a filter that reports `latency` must make of the input. That latency counts up to the middle tap.
    std::vector<double> Expect(const std::vector<float>& input, int latency) const
    {
        // Convolve counts its shift from the first tap, so half the kernel comes off: with a hop
        // of 64 and 65 taps, a latency of 96 becomes a shift of 64.
        return Convolve(input, taps, latency - static_cast<int>(taps.size()) / 2);
    }

    std::vector<float> taps;
    std::vector<Complex<double>> spectrum;
};

// Filters one channel with its own kernel. The filter holds a pointer to this object as its
// call-back, so a Mono must stay where it was constructed.
template <typename T>
struct Mono : FftFilterCallBack<T> {
    explicit Mono(int kernelSize) : kernel(kernelSize, 1), filter(kFftSize, kernelSize, this, nullptr) {}

    void Apply(int fftSize, Complex<T>* spectrum, OAEffect*) override
    {
        // The product is formed in double even for float spectra and rounded only once, on the way
        // back.
        for (int bin = 0; bin < BinCount(fftSize); ++bin)
            spectrum[bin] = Complex<T>(Complex<double>(spectrum[bin]) * kernel.spectrum[bin]);
        ++blocksTransformed;
    }

    Kernel kernel;
    FftFilterWithCallBack<T> filter;
    int blocksTransformed = 0;
};

// Call-back of the left filter. It changes nothing and only leaves the spectrum for the right
// filter's call-back to find.
template <typename T>
struct Parker : FftFilterCallBack<T> {
    void Apply(int, Complex<T>* spectrum, OAEffect*) override { this->parkedSpectrum = spectrum; }
};

// Filters two channels together. The left spectrum waits in the parker until the right one is
// ready, and then one call multiplies both in place. The left filter must therefore transform
// first, and must not turn its spectrum back before the right call-back has run.
template <typename T>
struct Pair : FftFilterCallBack<T> {
    Pair(int kernelSize, bool midSide)
        : multiply(midSide ? MultiplyMidSide<T> : MultiplyLeftRight<T>), kernels{Kernel(kernelSize, 1),
                                                                                 Kernel(kernelSize, 2)},
          left(kFftSize, kernelSize, &parker, nullptr), right(kFftSize, kernelSize, this, nullptr)
    {
    }

    void Apply(int fftSize, Complex<T>* spectrum, OAEffect*) override
    {
        ASSERT_NE(parker.parkedSpectrum, nullptr);
        // Taking the pointer out leaves null, so a right transform without a fresh left one fails
        // the assertion instead of using a stale spectrum.
        multiply(std::exchange(parker.parkedSpectrum, nullptr), spectrum, kernels[0].spectrum.data(),
                 kernels[1].spectrum.data(), BinCount(fftSize));
    }

    /// Each output goes into the other channel's input buffer. Blocks that start before `discardUntil` have no output.
    Stereo Render(Stereo audio, int learnedSize, const Blocks& blocks, int discardUntil = 0)
    {
        // Both filters need the same size to keep their blocks aligned. Announcing it also has to
        // empty them, as the tests render repeatedly without calling Clear.
        left.NotifyOfProcessingBlockSize(learnedSize);
        right.NotifyOfProcessingBlockSize(learnedSize);
        ForEachBlock(blocks, kFrames, [&](int start, int count) {
            const float* inputs[] = {&audio[0][start], &audio[1][start]};
            // Writing the left output before the right input has been read would destroy that
            // input, so this layout exposes a wrong order of copies.
            float* outputs[] = {&audio[1][start], &audio[0][start]};
            ProcessPair(left, right, inputs, start < discardUntil ? nullptr : outputs, count);
        });
        // The buffers were crossed, so they are swapped back into channel order.
        return {audio[1], audio[0]};
    }

    decltype(&MultiplyMidSide<T>) multiply;
    Kernel kernels[2];
    Parker<T> parker;
    FftFilterWithCallBack<T> left;
    FftFilterWithCallBack<T> right;
};

/// (a + sign * b) * gain
template <typename T>
std::vector<T> Mix(std::vector<T> a, int sign, const std::vector<T>& b, T gain)
{
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = (a[i] + static_cast<T>(sign) * b[i]) * gain;
    return a;
}

template <typename T>
class Filter : public testing::Test {
protected:
    const Stereo input{Noise(kFrames, 3), Noise(kFrames, 4)};
};
using Precisions = testing::Types<float, double>;
TYPED_TEST_SUITE(Filter, Precisions);

TYPED_TEST(Filter, WithoutACallBackOnlyDelays)
{
    FftFilter<TypeParam> filter(kFftSize, nullptr, nullptr);
    EXPECT_FALSE(filter.CompleteProcessing());
    EXPECT_LT(ErrorDb(Render(filter, this->input[0], {50}), Convolve(this->input[0], {1}, kFftSize)), kExactDb);

    // The announced size shortens the delay by 50 - 1 samples, from 128 to 79.
    filter.NotifyOfProcessingBlockSize(50);
    EXPECT_LT(ErrorDb(Render(filter, this->input[0], {50}), Convolve(this->input[0], {1}, kFftSize - 49)), kExactDb);
}

TYPED_TEST(Filter, IsTheConvolutionAtItsReportedLatencyForAnyBlocks)
{
    for (const int kernelSize : kKernelSizes) {
        Mono<TypeParam> mono(kernelSize);
        for (const int learnedSize : kLearnedSizes) {
            mono.filter.NotifyOfProcessingBlockSize(learnedSize);
            const std::vector<double> expected = mono.kernel.Expect(this->input[0], mono.filter.GetOutputLatency());
            for (const Blocks& blocks : kHostBlocks) {
                EXPECT_LT(ErrorDb(Render(mono.filter, this->input[0], blocks), expected), kExactDb)
                    << kernelSize << ", " << learnedSize << ", " << testing::PrintToString(blocks);
                mono.filter.Clear();
            }
        }
    }
}

TYPED_TEST(Filter, PairIsTheConvolutionOfLeftAndRightOrOfMidAndSide)
{
    const auto& [left, right] = this->input;
    for (const bool midSide : {false, true}) {
        Pair<TypeParam> pair(kFftSize * 3 / 4, midSide);
        // Mid is half the sum and side half the difference. For left 1 and right 0.5 they are 0.75
        // and 0.25, and the plain sum and difference taken below restore 1 and 0.5.
        const Stereo filtered = midSide ? Stereo{Mix(left, 1, right, 0.5f), Mix(left, -1, right, 0.5f)} : this->input;
        for (const int learnedSize : kLearnedSizes) {
            // The latency depends on the announced size, so it has to be set before the
            // expectation is computed.
            pair.left.NotifyOfProcessingBlockSize(learnedSize);
            const std::vector<double> first = pair.kernels[0].Expect(filtered[0], pair.left.GetOutputLatency());
            const std::vector<double> second = pair.kernels[1].Expect(filtered[1], pair.left.GetOutputLatency());
            for (const Blocks& blocks : kHostBlocks) {
                SCOPED_TRACE(testing::PrintToString(std::tuple(midSide, learnedSize, blocks)));
                const Stereo output = pair.Render(this->input, learnedSize, blocks);
                EXPECT_LT(ErrorDb(output[0], midSide ? Mix(first, 1, second, 1.0) : first), kExactDb);
                EXPECT_LT(ErrorDb(output[1], midSide ? Mix(first, -1, second, 1.0) : second), kExactDb);
            }
        }
    }
}

TYPED_TEST(Filter, PairKeepsInStepWhileItsOutputIsDiscarded)
{
    constexpr int kBlock = 27;
    constexpr int kDiscarded = 20 * kBlock;
    Pair<TypeParam> pair(kFftSize / 2, false);
    const Stereo output = pair.Render(this->input, kBlock, {kBlock}, kDiscarded);
    // Blocks of 27 start exactly at sample 540, where output begins. Before that the buffers still
    // hold input, so the comparison skips them.
    EXPECT_LT(ErrorDb(output[0], pair.kernels[0].Expect(this->input[0], pair.left.GetOutputLatency()), kDiscarded),
              kExactDb);
}

TYPED_TEST(Filter, PaddingAddsToTheDelayUntilItIsReplaced)
{
    Mono<TypeParam> mono(kFftSize / 2);
    const int latency = mono.filter.GetOutputLatency();
    // The values fall from step to step to show that a new padding replaces the old one and isn't
    // added to it.
    for (const int padding : {700, 1, 0}) {
        mono.filter.PadWithExtraLatency(padding);
        // This fills the filter and its padding with other noise, which Clear must remove while
        // keeping the padding's length.
        Render(mono.filter, this->input[1], {27});
        mono.filter.Clear();
        // The reported latency leaves the padding out, so a caller has to add it.
        EXPECT_EQ(mono.filter.GetOutputLatency(), latency);
        EXPECT_LT(
            ErrorDb(Render(mono.filter, this->input[0], {27}), mono.kernel.Expect(this->input[0], latency + padding)),
            kExactDb)
            << padding;
    }
}

TYPED_TEST(Filter, RecoversFromInputThatIsNotFinite)
{
    constexpr int kLastBadSample = 200;
    std::vector<float> damaged = this->input[0];
    damaged[100] = std::numeric_limits<float>::infinity();
    damaged[kLastBadSample] = std::numeric_limits<float>::quiet_NaN();
    for (const int kernelSize : kKernelSizes) {
        Mono<TypeParam> mono(kernelSize);
        mono.filter.NotifyOfProcessingBlockSize(15);
        const std::vector<double> expected = mono.kernel.Expect(this->input[0], mono.filter.GetOutputLatency());
        // One bad sample spoils every bin of a transform that contains it. Two transform lengths
        // later, from sample 456 on, nothing of it may remain, and the undamaged input gives the
        // right answer again.
        EXPECT_LT(ErrorDb(Render(mono.filter, damaged, {15}), expected, kLastBadSample + 2 * kFftSize), kExactDb);
    }
}

TYPED_TEST(Filter, DithersOnlyInDoublePrecision)
{
    FftFilter<TypeParam> filter(kFftSize, nullptr, nullptr);
    filter.SetDitherType(EDitherType::Triangular);
    const std::vector<float> silence(kFrames);
    // Silence stays exactly zero in float, while the double filter adds noise when it converts its
    // output to float.
    EXPECT_EQ(Render(filter, silence, {50}) != silence, (std::is_same_v<TypeParam, double>));
}

TEST(FilterTiming, NoBlockIsCutShortWhileTheHostKeepsToADivisorOfTheHop)
{
    Mono<float> mono(kFftSize / 2);
    mono.filter.NotifyOfProcessingBlockSize(16);
    Render(mono.filter, Noise(kFrames, 1), {16});
    // A hop of 64 gives 1500 / 64 = 23 full blocks. A block transformed before it is full would
    // raise the count.
    EXPECT_EQ(mono.blocksTransformed, kFrames / mono.filter.GetBlockSize());
}

TEST(FilterTiming, LatencyIsTheHopLessTheHostBlockPlusHalfTheKernel)
{
    const struct {
        int fftSize, kernelSize, hostBlock, latency;
    } kCases[] = {
        {2048, 1024, 0, 1536},   {2048, 1024, 1, 1536},   {2048, 1024, 480, 1057},
        {2048, 1024, 1024, 513}, {2048, 1024, 5000, 513}, {131072, 98304, 512, 81409},
    };
    // For 480 the result is 1024 - 479 + 512 = 1057. Sizes from one hop upwards count as a whole
    // hop, so 1024 and 5000 both give 513.
    for (const auto& [fftSize, kernelSize, hostBlock, latency] : kCases) {
        FftFilterWithCallBack<float> filter(fftSize, kernelSize, nullptr, nullptr);
        EXPECT_TRUE(filter.NotifyOfProcessingBlockSize(hostBlock));
        EXPECT_EQ(filter.GetOutputLatency(), latency);
    }
}

TEST(FilterTiming, PaddingCanSpanTheWidestGapBetweenTwoLatencies)
{
    constexpr int kBlock = 2048;
    constexpr int kPadding = 98304;
    FftFilter<float> filter(kBlock, nullptr, nullptr);
    filter.PadWithExtraLatency(kPadding);

    // Two blocks beyond the padding leave room for the pulse, which is due at 98304 + 2048 =
    // 100352 of 102400 samples.
    std::vector<float> audio(kPadding + 2 * kBlock);
    audio[0] = 1.0f;
    for (size_t start = 0; start < audio.size(); start += kBlock) {
        filter.ValuesIn(&audio[start], kBlock);
        filter.CompleteProcessing();
        filter.ValuesOut(&audio[start], kBlock);
    }
    EXPECT_EQ(std::ranges::max_element(audio) - audio.begin(), kPadding + kBlock);
}

// A caller that breaks the contract and feeds more than a block gets on with its buffer afterwards; nothing of it may
// be read later.
TEST(FilterContract, APieceLongerThanABlockLeavesNothingPendingInTheCallersBuffer)
{
    FftFilter<float> filter(kFftSize, nullptr, nullptr);
    std::vector<float> piece(3 * kFftSize, 1.0f);
    std::vector<float> out(piece.size());
    filter.ValuesIn(piece.data(), std::ssize(piece));
    filter.CompleteProcessing();
    filter.ValuesOut(out.data(), std::ssize(piece));
    // Samples already taken in may still come out, but they are 1. A 99 could only come from
    // reading this buffer again.
    std::ranges::fill(piece, 99.0f);

    float loudest = 0;
    const std::vector<float> silence(16);
    for (int fed = 0; fed < 4 * kFftSize; fed += std::ssize(silence)) {
        filter.ValuesIn(silence.data(), std::ssize(silence));
        filter.CompleteProcessing();
        filter.ValuesOut(out.data(), std::ssize(silence));
        for (const float sample : std::span(out).first(silence.size()))
            loudest = std::max(loudest, std::abs(sample));
    }
    EXPECT_LT(loudest, 1.01f);
}

// Such a kernel would leave no room in a block for a new sample, and a pair of filters would wait for ever to take one.
TEST(FilterContract, AKernelAsLongAsTheTransformIsReportedAndStillLeavesRoomForInput)
{
    // It has to exist before the filters, whose constructors report the unusable kernel size.
    FakeDialogs dialogs;
    FftFilterWithCallBack<float> left(kFftSize, kFftSize, nullptr, nullptr);
    FftFilterWithCallBack<float> right(kFftSize, kFftSize, nullptr, nullptr);
    ASSERT_GE(left.GetBlockSize(), 1);
    ASSERT_GE(right.GetRoomInBlock(), 1);
    EXPECT_FALSE(dialogs.Messages().empty());

    const Stereo input{Noise(kFrames, 3), Noise(kFrames, 4)};
    Stereo output{std::vector<float>(kFrames), std::vector<float>(kFrames)};
    const float* inputs[] = {input[0].data(), input[1].data()};
    float* outputs[] = {output[0].data(), output[1].data()};
    ProcessPair(left, right, inputs, outputs, kFrames);

    // Without a call-back each only delays, by its block.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LT(ErrorDb(output[channel], Convolve(input[channel], {1}, left.GetBlockSize())), kExactDb) << channel;
}

} // namespace
