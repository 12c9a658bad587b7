#pragma once

// Slow and obvious versions of what the code under test does quickly.

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

inline std::vector<float> Noise(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> noise(count);
    for (float& value : noise)
        value = sample(generator);
    return noise;
}

/// One bin of the discrete Fourier transform of `samples`, padded with zeros to `fftSize`.
template <typename T>
std::complex<double> DirectBin(const std::vector<T>& samples, int bin, int fftSize)
{
    std::complex<double> sum;
    for (int i = 0; i < std::ssize(samples); ++i)
        sum +=
            static_cast<double>(samples[i]) * std::polar(1.0, -2.0 * std::numbers::pi * (i * bin % fftSize) / fftSize);
    return sum;
}

/// The input convolved with the taps and delayed, cut to the input's length.
inline std::vector<double> Convolve(const std::vector<float>& input, const std::vector<float>& taps, int delay)
{
    std::vector<double> output(input.size());
    for (int i = delay; i < std::ssize(output); ++i) {
        for (int tap = 0; tap < std::ssize(taps) && tap <= i - delay; ++tap)
            output[i] += static_cast<double>(taps[tap]) * input[i - delay - tap];
    }
    return output;
}

/// The energy of the difference, relative to that of what was expected, from sample `start` on.
inline double ErrorDb(const std::vector<float>& actual, const std::vector<double>& expected, int start = 0)
{
    double error = 0.0;
    double energy = 0.0;
    for (size_t i = start; i < expected.size(); ++i) {
        error += (actual[i] - expected[i]) * (actual[i] - expected[i]);
        energy += expected[i] * expected[i];
    }
    return 10.0 * std::log10(error / energy);
}
