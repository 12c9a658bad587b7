#pragma once

/// One spectrum bin. An array of them is the interleaved layout that the transforms read and write.
/// A real transform of N samples has N/2 + 1 bins, from DC to Nyquist.
template <typename T>
struct Complex {
    Complex() = default;
    constexpr Complex(double real, double imaginary) : re(static_cast<T>(real)), im(static_cast<T>(imaginary)) {}

    /// Widens or narrows a bin of the other precision.
    template <typename U>
    constexpr explicit Complex(const Complex<U>& other) : re(static_cast<T>(other.re)), im(static_cast<T>(other.im))
    {
    }

    constexpr T MagnitudeSquared() const { return re * re + im * im; }

    T re;
    T im;
};

static_assert(sizeof(Complex<float>) == 2 * sizeof(float) && sizeof(Complex<double>) == 2 * sizeof(double));

constexpr int BinCount(int fftSize)
{
    return fftSize / 2 + 1;
}

// Arithmetic is in double precision only: single-precision bins are widened for it and narrowed back.

constexpr Complex<double> operator+(Complex<double> a, Complex<double> b)
{
    return {a.re + b.re, a.im + b.im};
}

constexpr Complex<double> operator-(Complex<double> a, Complex<double> b)
{
    return {a.re - b.re, a.im - b.im};
}

constexpr Complex<double> operator*(Complex<double> a, double factor)
{
    return {a.re * factor, a.im * factor};
}

constexpr Complex<double> operator*(Complex<double> a, Complex<double> b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

constexpr Complex<double>& operator*=(Complex<double>& a, Complex<double> b)
{
    return a = a * b;
}
