/*
 * Checks the design of linear-phase kernels by comparing the active response with one computed
 * directly. Builder feeds chosen gains into the design through its override. Setup(false) makes
 * the new response active at once, while Setup(true) holds it back until CommitSetup, or
 * CommitTogether for a pair of builders. Readers on another thread hold the locks while they look
 * at the active response.
 */
#include "dsp/FreqDomainConvolution.h"

#include "Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

constexpr int kFftSize = 64;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

class Builder : public FreqDomainConvolution<double> {
public:
    using FreqDomainConvolution::FreqDomainConvolution;

    std::vector<float> gains = Noise(BinCount(kFftSize), 1);

private:
    void SetIdealisedFreqResponse(Complex<double>* response) override
    {
        // Writes one value for each gain, so the gains must number BinCount(kFftSize). The
        // response is real, without phase; the delay comes from centring the taps.
        std::ranges::transform(gains, response, [](float gain) { return Complex<double>(gain, 0.0); });
    }
};

/// The window method: the cosine series of the gains, centred on the middle tap, under a Blackman-Harris window.
std::vector<double> DirectTaps(const std::vector<float>& gains, int length)
{
    std::vector<double> taps;
    for (int tap = 0; tap <= length; ++tap) {
        double sum = 0.0;
        // The gains cover only DC to Nyquist, so the upper bins are mirrored: bin 40 takes gain
        // 24. With length 32, tap 16 is the centre, where every cosine is 1.
        for (int bin = 0; bin < kFftSize; ++bin)
            sum += gains[std::min(bin, kFftSize - bin)] * std::cos(kTwoPi * bin * (tap - length / 2) / kFftSize);
        const double x = kTwoPi * tap / length;
        taps.push_back(sum / kFftSize *
                       (0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x)));
    }
    return taps;
}

std::complex<double> ActiveBin(const FreqDomainConvolution<double>& builder, int bin)
{
    return {builder.GetActiveResponse()[bin].re, builder.GetActiveResponse()[bin].im};
}

TEST(KernelBuilder, DesignsTheWindowedLinearPhaseKernel)
{
    const struct {
        int length, power;
    } kCases[] = {{kFftSize / 2, 1}, {kFftSize * 3 / 4, 1}, {kFftSize / 2, 2}, {kFftSize / 2, 3}};
    // A power above 1 stands for a shorter kernel applied that many times, so its response is
    // raised to the power. Length 32 gives taps over 16 intervals for power 2, and over 10 for
    // power 3, as the division drops the remainder.
    for (const auto& [length, power] : kCases) {
        Builder builder(kFftSize, length, power);
        // Designing three times with one builder shows that nothing of an earlier design leaks
        // into the next.
        for (unsigned design = 0; design < 3; ++design) {
            builder.gains = Noise(BinCount(kFftSize), design);
            builder.Setup(false);
            const std::vector<double> taps = DirectTaps(builder.gains, length / power);
            for (int bin = 0; bin < BinCount(kFftSize); ++bin)
                ASSERT_LT(std::abs(ActiveBin(builder, bin) - std::pow(DirectBin(taps, bin, kFftSize), power)), 1e-7)
                    << length << ", " << power << ", " << design << ", " << bin;
        }
    }
}

TEST(KernelBuilder, PassesAudioUnchangedUntilTheFirstCommitAndThenDelaysItByHalfTheKernel)
{
    constexpr int kLength = kFftSize / 2;
    FreqDomainConvolution<double> builder(kFftSize, kLength, 1);
    builder.Setup(true);
    EXPECT_FALSE(builder.IsSetUp());
    for (int bin = 0; bin < BinCount(kFftSize); ++bin)
        EXPECT_EQ(ActiveBin(builder, bin), 1.0);

    // From here on the response is a pure delay of 16 samples, which turns the phase by a quarter
    // circle from one bin to the next: bin 1 is -i.
    builder.CommitSetup();
    EXPECT_TRUE(builder.IsSetUp());
    for (int bin = 0; bin < BinCount(kFftSize); ++bin)
        EXPECT_LT(std::abs(ActiveBin(builder, bin) - std::polar(1.0, -kTwoPi * bin * (kLength / 2) / kFftSize)), 1e-7);
}

TEST(KernelBuilder, TwoChannelsCommittedTogetherAreNeverSeenApart)
{
    Builder first(kFftSize, kFftSize / 2, 1);
    Builder second(kFftSize, kFftSize / 2, 1);
    std::atomic<bool> isDesigning{true};
    const std::jthread designer([&] {
        for (unsigned design = 0; design < 300; ++design) {
            // Equal gains give both builders identical responses, so the reader can compare the
            // bins exactly.
            first.gains = second.gains = Noise(BinCount(kFftSize), design);
            first.Setup(true);
            second.Setup(true);
            Builder::CommitTogether(first, second);
        }
        isDesigning = false;
    });

    int mismatches = 0;
    while (isDesigning) {
        // Both locks are held throughout the comparison, so that no commit can fall between the
        // reading of the first and of the second.
        first.Lock();
        second.Lock();
        for (int bin = 0; bin < BinCount(kFftSize); ++bin)
            mismatches += ActiveBin(first, bin) != ActiveBin(second, bin);
        first.Unlock();
        second.Unlock();
        // Gives the designer a chance to take the locks that this loop would otherwise grab again
        // at once.
        std::this_thread::yield();
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(first.IsSetUp() && second.IsSetUp());
}

} // namespace
