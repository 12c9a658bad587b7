#include "dsp/StereoSpectrum.h"

namespace {

/// In the spectrum's own precision: a single-precision product rounds no worse than narrowing a double one, and the
/// processor does twice as many at a time. Both parts are written as x * re + y * z, so that the compiler computes them
/// side by side in one vector.
template <typename T, typename K>
Complex<T> Times(Complex<T> a, const Complex<K>& kernel)
{
    const auto re = static_cast<T>(kernel.re);
    const auto im = static_cast<T>(kernel.im);
    return {a.re * re + a.im * -im, a.im * re + a.re * im};
}

template <typename T, typename K>
void Multiply(Complex<T>* __restrict spectrum, const Complex<K>* __restrict kernel, int bins)
{
    for (int i = 0; i < bins; ++i)
        spectrum[i] = Times(spectrum[i], kernel[i]);
}

template <typename T>
Complex<T> Plus(Complex<T> a, Complex<T> b)
{
    return {a.re + b.re, a.im + b.im};
}

template <typename T>
Complex<T> Minus(Complex<T> a, Complex<T> b)
{
    return {a.re - b.re, a.im - b.im};
}

template <typename T>
Complex<T> Halved(Complex<T> a)
{
    constexpr T kHalf = 0.5;
    return {a.re * kHalf, a.im * kHalf};
}

} // namespace

template <typename T, typename K>
void MultiplyLeftRight(Complex<T>* left, Complex<T>* right, const Complex<K>* kernel0, const Complex<K>* kernel1,
                       int bins)
{
    Multiply(left, kernel0, bins);
    Multiply(right, kernel1, bins);
}

template <typename T, typename K>
void MultiplyMidSide(Complex<T>* __restrict left, Complex<T>* __restrict right, const Complex<K>* __restrict kernel0,
                     const Complex<K>* __restrict kernel1, int bins)
{
    for (int i = 0; i < bins; ++i) {
        const Complex<T> mid = Times(Halved(Plus(left[i], right[i])), kernel0[i]);
        const Complex<T> side = Times(Halved(Minus(left[i], right[i])), kernel1[i]);
        left[i] = Plus(mid, side);
        right[i] = Minus(mid, side);
    }
}

template void MultiplyLeftRight(Complex<float>*, Complex<float>*, const Complex<float>*, const Complex<float>*, int);
template void MultiplyLeftRight(Complex<float>*, Complex<float>*, const Complex<double>*, const Complex<double>*, int);
template void MultiplyLeftRight(Complex<double>*, Complex<double>*, const Complex<double>*, const Complex<double>*,
                                int);
template void MultiplyMidSide(Complex<float>*, Complex<float>*, const Complex<float>*, const Complex<float>*, int);
template void MultiplyMidSide(Complex<float>*, Complex<float>*, const Complex<double>*, const Complex<double>*, int);
template void MultiplyMidSide(Complex<double>*, Complex<double>*, const Complex<double>*, const Complex<double>*, int);
