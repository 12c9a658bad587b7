#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/Complex.h"
#include "dsp/FFT.h"

#include <array>
#include <atomic>
#include <vector>

/// Turns an ideal zero-phase response into the spectrum of a linear-phase kernel, for FftFilterWithCallBack.
///
/// A design goes into a pending response while the audio thread uses the active one, and a commit exchanges the two.
/// One thread designs and commits at a time. Instantiated for `double`.
template <typename T>
class FreqDomainConvolution {
public:
    /// The kernel has kernelLength + 1 taps. With `power` above 1 it is that many shorter kernels in series.
    /// `forSingle` keeps every design in single precision as well, for filters that compute in it. Throws
    /// std::bad_alloc when there is no room.
    FreqDomainConvolution(int fftSize, int kernelLength, int power, bool forSingle = false);
    virtual ~FreqDomainConvolution() = default;

    /// [idle] Designs the pending response, and commits it unless `defer` is set. Throws std::bad_alloc.
    void Setup(bool defer);

    /// [idle] Makes the pending response the active one.
    void CommitSetup();

    /// [idle] Commits two designs in one step, as seen by whoever locks `first` and then `second`.
    static void CommitTogether(FreqDomainConvolution& first, FreqDomainConvolution& second);

    /// [any] Holds commits off. Not re-entrant. Only the audio thread may hold it for longer than a moment.
    void Lock();
    void Unlock();

    /// [any] Whether a design has been committed. Until then the active response is 1 in every bin.
    bool IsSetUp() const { return m_isSetUp.load(); }

    /// [any] The fftSize / 2 + 1 bins in use. They don't change while the lock is held; without it, they last until
    /// the design that follows the next commit.
    const Complex<T>* GetActiveResponse() const { return m_responses[m_active.load()].data(); }

    /// [any] The same, narrowed to float, for a builder made `forSingle`; null otherwise.
    const Complex<float>* GetActiveSingleResponse() const
    {
        return m_singleResponses.empty() ? nullptr : m_singleResponses[m_active.load()].data();
    }

    int GetFftSize() const { return m_transform.GetSize(); }

protected:
    /// Fills bins 0..fftSize / 2 with the wanted response, which here is flat.
    virtual void SetIdealisedFreqResponse(Complex<T>* response);

private:
    void ShiftAndApplyWindow(T* impulse);
    void RaiseToPower(Complex<T>* response) const;
    void ExchangeResponses();

    FFT<T> m_transform;
    std::array<AlignedBuffer<Complex<T>>, 2> m_responses;
    /// A single-precision filter multiplies by these in half the time: it reads half the memory and converts nothing.
    std::vector<AlignedBuffer<Complex<float>>> m_singleResponses; ///< none, or one for each response
    std::atomic<std::size_t> m_active{0};                         ///< which of the two; the other is pending
    std::atomic<bool> m_isSetUp{false};
    std::atomic<bool> m_isLocked{false};
    int m_stageLength; ///< of each of the `m_power` kernels in series
    int m_power;
    WindowCache<T> m_windowCache;
};
