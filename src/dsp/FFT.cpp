#include "dsp/FFT.h"

#include "support/Assert.h"

#include <cmath>
#include <numbers>

ZIL2_SOURCE_BANNER("FFT");

namespace {

/// Every window is a0 + a1 cos(x) + a2 cos(2x) + a3 cos(3x), with x running from 0 to 2 pi.
constexpr int kWindowTerms = 4;
constexpr float kWindowCoefficients[][kWindowTerms] = {
    {1.0f, 0.0f, 0.0f, 0.0f},                   // Rectangle
    {0.53836f, -0.46164f, 0.0f, 0.0f},          // Hamming
    {0.5f, -0.5f, 0.0f, 0.0f},                  // Hann
    {0.42f, -0.5f, 0.08f, 0.0f},                // Blackman
    {0.35875f, -0.48829f, 0.14128f, -0.01168f}, // BlackmanHarris
};

double WindowValue(EWindowType type, double angle)
{
    const auto& coefficients = kWindowCoefficients[static_cast<int>(type)];
    double value = coefficients[0];
    for (int term = 1; term < kWindowTerms; ++term)
        value += static_cast<double>(coefficients[term]) * std::cos(term * angle);
    return value;
}

template <typename T>
WindowCache<T> MakeWindow(int length, EWindowType type)
{
    // A window of a single point has no slope: that point is its centre.
    if (length == 0)
        return {{static_cast<T>(WindowValue(type, std::numbers::pi))}, length, type};

    const double step = static_cast<T>(2.0 * std::numbers::pi / length);
    std::vector<T> values;
    values.reserve(static_cast<std::size_t>(length) + 1);
    for (int i = 0; i <= length; ++i)
        values.push_back(static_cast<T>(WindowValue(type, i * step)));
    return {std::move(values), length, type};
}

} // namespace

template <typename T>
void FFT<T>::ApplyWindow(T* data, int length, EWindowType type, WindowCache<T>* cache)
{
    WindowCache<T> uncached;
    WindowCache<T>& window = cache ? *cache : uncached;
    if (window.values.empty() || window.length != length || window.type != type)
        window = MakeWindow<T>(length, type);

    const T* values = window.values.data();
    for (int i = 0; i <= length; ++i)
        data[i] *= values[i];
}

template class FFT<float>;
template class FFT<double>;
