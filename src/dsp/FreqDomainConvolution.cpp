/*
 * Designs a kernel's spectrum by the window method and hands it to the audio thread. Setup takes
 * the wanted bins to an impulse response, centres and windows it, and transforms it back, all in
 * the buffers that m_active doesn't select. A commit then flips m_active under a spin lock, so
 * whoever holds the lock keeps one response throughout. A deferred design is lost if Setup runs
 * again before the commit.
 */
#include "dsp/FreqDomainConvolution.h"

#include "platform/Clock.h"

#include <algorithm>

namespace {

/// Some tens of microseconds: far longer than a commit holds the lock, so the audio thread doesn't get to sleeping.
constexpr int kLockAttemptsBeforeSleep = 100'000;

template <typename T>
void FillFlat(Complex<T>* response, int fftSize)
{
    std::fill_n(response, BinCount(fftSize), Complex<T>(1.0, 0.0));
}

} // namespace

// `power` must be at least 1. The integer division drops a remainder: 1000 with power 3 gives
// stages of 333, so 3 * 333 + 1 = 1000 taps in all.
template <typename T>
FreqDomainConvolution<T>::FreqDomainConvolution(int fftSize, int kernelLength, int power, bool forSingle)
    : m_transform(fftSize), m_responses{AlignedBuffer<Complex<T>>(BinCount(fftSize)),
                                        AlignedBuffer<Complex<T>>(BinCount(fftSize))},
      m_stageLength(kernelLength / power), m_power(power)
{
    FillFlat(m_responses[m_active].data(), fftSize);
    if (forSingle) {
        m_singleResponses.emplace_back(BinCount(fftSize));
        m_singleResponses.emplace_back(BinCount(fftSize));
        FillFlat(m_singleResponses[m_active].data(), fftSize);
    }
}

template <typename T>
void FreqDomainConvolution<T>::SetIdealisedFreqResponse(Complex<T>* response)
{
    FillFlat(response, GetFftSize());
}

template <typename T>
void FreqDomainConvolution<T>::Setup(bool defer)
{
    AlignedBuffer<T> impulse(GetFftSize());
    Complex<T>* pending = m_responses[1 - m_active].data();

    SetIdealisedFreqResponse(pending);
    m_transform.Backward(pending, impulse.data());
    ShiftAndApplyWindow(impulse.data());
    m_transform.Forward(pending, impulse.data());
    // Multiplying spectra convolves the stages. Narrowing to float comes after it, so the products
    // are formed in full precision.
    if (m_power > 1)
        RaiseToPower(pending);
    if (!m_singleResponses.empty())
        std::transform(pending, pending + BinCount(GetFftSize()), m_singleResponses[1 - m_active].data(),
                       [](const Complex<T>& bin) { return Complex<float>(bin); });

    if (!defer)
        CommitSetup();
}

/// A zero-phase impulse response is symmetric about sample 0, with its negative times at the end of the array.
/// Moving its centre to the middle tap makes it causal, and the window cuts it to length.
template <typename T>
void FreqDomainConvolution<T>::ShiftAndApplyWindow(T* impulse)
{
    T* end = impulse + GetFftSize();
    // With 16 samples and a stage of 8, samples 12 to 15 move to 0 to 3 and sample 0 lands on 4,
    // the middle of taps 0 to 8.
    std::rotate(impulse, end - m_stageLength / 2, end);
    std::fill(impulse + m_stageLength + 1, end, T{0});
    FFT<T>::ApplyWindow(impulse, m_stageLength, EWindowType::BlackmanHarris, &m_windowCache);
}

template <typename T>
void FreqDomainConvolution<T>::RaiseToPower(Complex<T>* response) const
{
    for (int bin = 0; bin < BinCount(GetFftSize()); ++bin) {
        // The copy keeps the factor fixed while the bin changes; squaring in place would give the
        // fourth power for an m_power of 3.
        const Complex<T> stage = response[bin];
        for (int i = 1; i < m_power; ++i)
            response[bin] *= stage;
    }
}

template <typename T>
void FreqDomainConvolution<T>::CommitSetup()
{
    Lock();
    ExchangeResponses();
    Unlock();
}

template <typename T>
void FreqDomainConvolution<T>::CommitTogether(FreqDomainConvolution& first, FreqDomainConvolution& second)
{
    // Taking the two locks in the opposite order elsewhere could deadlock with this, and passing
    // one object twice would wait for ever.
    first.Lock();
    second.Lock();
    first.ExchangeResponses();
    second.ExchangeResponses();
    second.Unlock();
    first.Unlock();
}

template <typename T>
void FreqDomainConvolution<T>::ExchangeResponses()
{
    m_active = 1 - m_active;
    m_isSetUp = true;
}

template <typename T>
void FreqDomainConvolution<T>::Lock()
{
    const auto tryLock = [this] {
        // The plain load spares the shared flag a write on every failed try. The acquire pairs
        // with the release in Unlock.
        return !m_isLocked.load(std::memory_order_relaxed) && !m_isLocked.exchange(true, std::memory_order_acquire);
    };
    for (int attempt = 0; attempt < kLockAttemptsBeforeSleep; ++attempt) {
        if (tryLock())
            return;
    }
    while (!tryLock())
        platform::Sleep(1);
}

template <typename T>
void FreqDomainConvolution<T>::Unlock()
{
    m_isLocked.store(false, std::memory_order_release);
}

template class FreqDomainConvolution<double>;
