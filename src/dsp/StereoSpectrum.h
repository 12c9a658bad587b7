#pragma once

#include "dsp/Complex.h"

// The spectra are `float` or `double`, and the kernels are `double` or the spectra's own type. The arithmetic is in the
// spectra's precision. No two of the four arrays may overlap.

/// [audio] Multiplies the left spectrum by `kernel0` and the right one by `kernel1`.
template <typename T, typename K = double>
void MultiplyLeftRight(Complex<T>* left, Complex<T>* right, const Complex<K>* kernel0, const Complex<K>* kernel1,
                       int bins);

/// [audio] Multiplies the mid spectrum (L + R) / 2 by `kernel0` and the side spectrum (L - R) / 2 by `kernel1`, and
/// leaves the result as left and right again.
template <typename T, typename K = double>
void MultiplyMidSide(Complex<T>* left, Complex<T>* right, const Complex<K>* kernel0, const Complex<K>* kernel1,
                     int bins);
