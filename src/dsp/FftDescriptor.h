#pragma once

#include "dsp/Complex.h"

#include <memory>

/// A planned pair of real transforms, for `float` or `double`: the only door to the FFT library.
/// Descriptors may be created and destroyed on several threads at once; each is used by one thread at a time.
/// Samples and spectrum are separate arrays, each the start of an AlignedBuffer.
template <typename T>
class FftDescriptor {
public:
    /// Throws std::bad_alloc when the transforms can't be planned.
    explicit FftDescriptor(int length);
    ~FftDescriptor();

    /// [audio] N samples to N/2 + 1 bins, unscaled.
    void Forward(Complex<T>* spectrum, const T* samples) const;

    /// [audio] N/2 + 1 bins to N samples, scaled by 1/N so that it undoes Forward. The spectrum is used up.
    void Backward(Complex<T>* spectrum, T* samples) const;

    /// [audio] Backward without the 1/N, for a caller that can fold it into a pass of its own.
    void BackwardUnscaled(Complex<T>* spectrum, T* samples) const;

private:
    class Plans;

    int m_length;
    std::unique_ptr<Plans> m_plans;
};
