#pragma once

/// The noise added to double-precision output before it is rounded to 32-bit float.
enum class EDitherType {
    Off,
    Rectangular,
    Triangular,
    Gaussian,
};

inline constexpr int kDitherTypeCount = 4;

/// The display names of EDitherType, in its order, followed by a null entry.
inline constexpr const char* kDitherTypeNames[kDitherTypeCount + 1] = {"Off", "Rectangular", "Triangular", "Gaussian",
                                                                       nullptr};

/// [any] The next value, 0..32767, of the one generator that all filters of the process draw from.
int DitherRand();

/// [any] The next value of that generator as noise between -1 and a hair above 1.
double DitherNoise();

/// [audio] Single precision is not rounded, so there is nothing to dither: a plain copy.
void my_typed_memcpy_with_dither(float* dst, const float* src, int count, EDitherType type);

/// [audio] Narrows to float after adding the type's noise. An unknown type adds none.
void my_typed_memcpy_with_dither(float* dst, const double* src, int count, EDitherType type);
