/*
 * Checks the FFT against a direct Fourier sum and its windows against tabulated points. A round
 * trip sends noise through Forward and Backward of a transform built for that call and returns the
 * remaining error in decibels; both the size test and the thread test judge by it. The typed tests
 * run once for float and once for double, with limits derived from the epsilon of the type.
 */
#include "dsp/FFT.h"

#include "Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

template <typename T>
double RoundTripErrorDb(int size)
{
    const FFT<T> transform(size);
    const std::vector<float> input = Noise(size, 1);
    AlignedBuffer<T> samples(size);
    AlignedBuffer<Complex<T>> spectrum(BinCount(size));
    std::ranges::copy(input, samples.data());

    transform.Forward(spectrum.data(), samples.data());
    // Wipes the input, so that a Backward that wrote nothing could not pass for a perfect round
    // trip.
    samples.Clear();
    transform.Backward(spectrum.data(), samples.data());
    return ErrorDb(input, {samples.data(), samples.data() + size});
}

template <typename T>
class Transform : public testing::Test {
};
using Precisions = testing::Types<float, double>;
TYPED_TEST_SUITE(Transform, Precisions);

TYPED_TEST(Transform, ForwardIsTheUnscaledFourierTransformFromDcToNyquist)
{
    constexpr int kSize = 64;
    const std::vector<float> input = Noise(kSize, 1);
    AlignedBuffer<TypeParam> samples(kSize);
    AlignedBuffer<Complex<TypeParam>> spectrum(BinCount(kSize));
    std::ranges::copy(input, samples.data());

    FFT<TypeParam>(kSize).Forward(spectrum.data(), samples.data());

    const double tolerance = 100 * std::numeric_limits<TypeParam>::epsilon();
    for (int bin = 0; bin < spectrum.size(); ++bin) {
        EXPECT_NEAR(spectrum[bin].re, DirectBin(input, bin, kSize).real(), tolerance) << bin;
        EXPECT_NEAR(spectrum[bin].im, DirectBin(input, bin, kSize).imag(), tolerance) << bin;
    }
}

TYPED_TEST(Transform, BackwardUndoesForwardAtEverySize)
{
    // ErrorDb is 10·log10 of an energy ratio, so a ratio of amplitudes takes the factor 20: ten
    // epsilons are about -118.5 dB for float and -293 dB for double.
    const double limitDb = 20 * std::log10(10 * std::numeric_limits<TypeParam>::epsilon());
    for (int size = 2048; size <= 131072; size *= 2)
        EXPECT_LT(RoundTripErrorDb<TypeParam>(size), limitDb) << size;
}

TEST(Planner, ServesSeveralThreadsAtOnce)
{
    const auto work = [] {
        for (int round = 0; round < 20; ++round) {
            // The remainder binds tighter than the shift, so the sizes cycle through 64, 128, 256
            // and 512, and below through 64, 128 and 256.
            EXPECT_LT(RoundTripErrorDb<float>(64 << round % 4), -120);
            EXPECT_LT(RoundTripErrorDb<double>(64 << round % 3), -120);
        }
    };
    // The destructors of the jthreads join them, so the test ends only after all three have
    // finished.
    const std::jthread threads[] = {std::jthread(work), std::jthread(work), std::jthread(work)};
}

TEST(Window, HasItsShapeWhateverTheCacheHeldBefore)
{
    const struct {
        EWindowType type;
        std::vector<double> points;
    } kWindows[] = {
        {EWindowType::Rectangle, {1}},
        {EWindowType::Rectangle, {1, 1, 1, 1, 1}},
        {EWindowType::Hamming, {0.07672, 0.53836, 1, 0.53836, 0.07672}},
        {EWindowType::Hann, {0, 0.5, 1, 0.5, 0}},
        {EWindowType::Hann, {0, 0.75, 0.75, 0}},
        {EWindowType::Blackman, {0, 0.34, 1, 0.34, 0}},
        {EWindowType::BlackmanHarris, {0.00006, 0.21747, 1, 0.21747, 0.00006}},
        {EWindowType::BlackmanHarris, {0.00006, 0.520575, 0.520575, 0.00006}},
    };
    WindowCache<double> cache;
    for (const auto& [type, points] : kWindows) {
        // The second pass can reuse what the first left in the cache, and the null pass works
        // without one. Neighbouring rows change the type at one size, or the size of one type, so
        // a stale entry would show.
        for (WindowCache<double>* through : {&cache, &cache, static_cast<WindowCache<double>*>(nullptr)}) {
            std::vector<double> data(points.size() + 1, 2.0);
            // The length passed is the index of the last point, so both ends are included: Hann
            // over 3 intervals gives 0, 0.75, 0.75, 0. The extra element behind them must keep its
            // 2.0.
            FFT<double>::ApplyWindow(data.data(), static_cast<int>(points.size()) - 1, type, through);
            for (size_t i = 0; i < points.size(); ++i)
                EXPECT_NEAR(data[i], 2 * points[i], 1e-7) << kWindowTypeNames[static_cast<int>(type)] << ' ' << i;
            EXPECT_EQ(data.back(), 2.0);
        }
    }
}

} // namespace
