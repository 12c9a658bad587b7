#pragma once

#include "dsp/Complex.h"

// Both are instantiated for `float` and `double`. No two of the four arrays may overlap.

/// [audio] Multiplies the left spectrum by `kernel0` and the right one by `kernel1`.
template <typename T>
void MultiplyLeftRight(Complex<T>* left, Complex<T>* right, const Complex<double>* kernel0,
                       const Complex<double>* kernel1, int bins);

/// [audio] Multiplies the mid spectrum (L + R) / 2 by `kernel0` and the side spectrum (L - R) / 2 by `kernel1`, and
/// leaves the result as left and right again.
template <typename T>
void MultiplyMidSide(Complex<T>* left, Complex<T>* right, const Complex<double>* kernel0,
                     const Complex<double>* kernel1, int bins);
