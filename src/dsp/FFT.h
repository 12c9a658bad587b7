#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/Complex.h"
#include "dsp/FftDescriptor.h"

#include <vector>

enum class EWindowType {
    Rectangle,
    Hamming,
    Hann,
    Blackman,
    BlackmanHarris,
};

/// The display names of EWindowType, in its order.
inline constexpr const char* kWindowTypeNames[] = {"Rectangle", "Hamming", "Hann", "Blackman", "Blackman-Harris"};

/// The window last applied through this cache.
template <typename T>
struct WindowCache {
    std::vector<T> values; ///< length + 1 points, or none
    int length = 0;
    EWindowType type = EWindowType::Rectangle;
};

/// The real transform of one size, for `float` or `double`. See FftDescriptor for layout, scaling and alignment.
template <typename T>
class FFT {
public:
    explicit FFT(int size) : m_size(size), m_descriptor(size) {}

    int GetSize() const { return m_size; }

    void Forward(Complex<T>* spectrum, const T* samples) const { m_descriptor.Forward(spectrum, samples); }
    void Backward(Complex<T>* spectrum, T* samples) const { m_descriptor.Backward(spectrum, samples); }
    void BackwardUnscaled(Complex<T>* spectrum, T* samples) const { m_descriptor.BackwardUnscaled(spectrum, samples); }

    /// Multiplies the `length` + 1 points data[0..length] by a symmetric window. The cache may be null.
    static void ApplyWindow(T* data, int length, EWindowType type, WindowCache<T>* cache);

private:
    int m_size;
    FftDescriptor<T> m_descriptor;
};

/// Start-up and shut-down hooks of the transform code. FFTW needs neither: its planner comes with the first
/// FftDescriptor and goes with the last.
inline void FFT_Init() {}
inline void FFT_Deinit() {}
