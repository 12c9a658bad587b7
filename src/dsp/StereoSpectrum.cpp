#include "dsp/StereoSpectrum.h"

namespace {

using Bin = Complex<double>;

template <typename T>
void Multiply(Complex<T>* __restrict spectrum, const Bin* __restrict kernel, int bins)
{
    for (int i = 0; i < bins; ++i)
        spectrum[i] = Complex<T>(Bin(spectrum[i]) * kernel[i]);
}

} // namespace

template <typename T>
void MultiplyLeftRight(Complex<T>* left, Complex<T>* right, const Bin* kernel0, const Bin* kernel1, int bins)
{
    Multiply(left, kernel0, bins);
    Multiply(right, kernel1, bins);
}

template <typename T>
void MultiplyMidSide(Complex<T>* __restrict left, Complex<T>* __restrict right, const Bin* __restrict kernel0,
                     const Bin* __restrict kernel1, int bins)
{
    for (int i = 0; i < bins; ++i) {
        const Bin mid = (Bin(left[i]) + Bin(right[i])) * 0.5 * kernel0[i];
        const Bin side = (Bin(left[i]) - Bin(right[i])) * 0.5 * kernel1[i];
        left[i] = Complex<T>(mid + side);
        right[i] = Complex<T>(mid - side);
    }
}

template void MultiplyLeftRight(Complex<float>*, Complex<float>*, const Bin*, const Bin*, int);
template void MultiplyLeftRight(Complex<double>*, Complex<double>*, const Bin*, const Bin*, int);
template void MultiplyMidSide(Complex<float>*, Complex<float>*, const Bin*, const Bin*, int);
template void MultiplyMidSide(Complex<double>*, Complex<double>*, const Bin*, const Bin*, int);
