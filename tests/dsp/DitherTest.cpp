/*
 * Checks dithered conversion from double to float against a copy of the random generator behind
 * it. CatchUp first brings the copy level with the process's generator, and from then on both must
 * draw equally often, or each later comparison fails.
 */
#include "dsp/Dither.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Generator {
    int Rand()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the sequence depends on. From state 1 the
        // first result is 16838.
        state = state * 1103515245u + 12345u;
        return static_cast<int>(state / 65536 % 32768);
    }
    // Rand gives 0 to 32767, so the noise runs from -1 to slightly above 1.
    double Noise() { return Rand() / 16383.0 - 1.0; }

    uint32_t state = 1;
};

/// Other tests draw from the process's generator too, so we look for the place it has got to.
Generator CatchUp()
{
    // A single value recurs by chance about once in 32768 draws; three in a row make a false match
    // very unlikely.
    const int drawn[] = {DitherRand(), DitherRand(), DitherRand()};
    Generator start;
    for (int skipped = 0; skipped < 1'000'000; ++skipped, start.Rand()) {
        Generator ahead = start;
        if (ahead.Rand() == drawn[0] && ahead.Rand() == drawn[1] && ahead.Rand() == drawn[2])
            return ahead;
    }
    ADD_FAILURE() << "not the expected sequence";
    return start;
}

TEST(Dither, AddsTheNoiseOfItsTypeInSampleOrder)
{
    const struct {
        EDitherType type;
        int draws;
        // The scale halves as the draws double, so the greatest sum stays the same: 4 * 1.49e-8 =
        // 5.96e-8.
        double scale;
    } kTypes[] = {
        {EDitherType::Off, 0, 0.0},
        {EDitherType::Rectangular, 1, 5.960464477539e-08},
        {EDitherType::Triangular, 2, 2.9802322387695e-08},
        {EDitherType::Gaussian, 4, 1.49011611938475e-08},
        {static_cast<EDitherType>(kDitherTypeCount), 0, 0.0},
    };
    const std::vector<double> input = {0.0, 1e-7, -1e-7, 0.1, -0.3, 1e-9, 0.0, 1e-6, 0.0};
    const int count = static_cast<int>(input.size());
    Generator reference = CatchUp();
    for (const auto& [type, draws, scale] : kTypes) {
        std::vector<float> output(input.size(), 9.0f);
        // An empty conversion must draw nothing, or the reference falls out of step.
        my_typed_memcpy_with_dither(output.data(), input.data(), 0, type);
        my_typed_memcpy_with_dither(output.data(), input.data(), count, type);
        for (int i = 0; i < count; ++i) {
            double noise = 0.0;
            for (int draw = 0; draw < draws; ++draw)
                noise += draws == 1 ? reference.Noise() : static_cast<float>(reference.Noise());
            EXPECT_EQ(output[i], static_cast<float>(input[i] + noise * scale)) << static_cast<int>(type) << ", " << i;
        }
        // One more draw from both generators shows that the conversion used exactly `draws`
        // numbers per sample.
        EXPECT_EQ(DitherNoise(), reference.Noise());
    }
}

} // namespace
