#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/Complex.h"

#include <array>
#include <atomic>
#include <cstdint>

/// Hands the power spectrum of one channel from the audio thread to the displays. The writer never waits.
///
/// The writer fills the back buffer and swaps it to the front; while a reader is registered it leaves the swap to the
/// next one. Until the front has been consumed each bin keeps its largest value, so a peak between two display frames
/// is still seen.
class CFrequencyDataStore {
public:
    /// Throws std::bad_alloc when there is no room.
    explicit CFrequencyDataStore(int fftSize);

    /// [audio] Stores re^2 + im^2 of each bin. A power that is NaN or beyond the range of a float is stored as 0, since
    /// it would stay in the displays' averages for good. A spectrum smaller than the store's is ignored.
    void StoreValuesForGraph(const Complex<float>* bins, int fftSize);
    void StoreValuesForGraph(const Complex<double>* bins, int fftSize);

    /// [ui] Registers a reader, which keeps the front buffer as it is until EndRead. Readers may nest.
    void BeginRead();
    void EndRead();

    /// [ui] The GetHalfFftSize() + 1 powers from DC to Nyquist; only for a registered reader.
    const double* GetFrontBuffer() const;

    /// [ui] Says that the front buffer was shown, so the next frame replaces it rather than adding its peaks.
    void MarkConsumed();

    /// [ui] Readers see zeros until the next frame.
    void Clear();

    /// [any] The index of the last bin.
    int GetHalfFftSize() const { return m_halfSize; }

private:
    template <typename T>
    void Store(const Complex<T>* bins, int fftSize);
    void SwapBuffers();

    template <typename Change>
    std::uint32_t ChangeState(Change change);

    int m_halfSize;
    std::array<AlignedBuffer<double>, 2> m_buffers;
    std::atomic<std::uint32_t> m_state{0}; ///< the front's index, the flags and the reader count, changed as one
};
