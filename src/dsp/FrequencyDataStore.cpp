#include "dsp/FrequencyDataStore.h"

#include <algorithm>
#include <limits>
#include <thread>

namespace {

// The fields of the shared state.
constexpr std::uint32_t kFrontIndex = 1 << 0;
constexpr std::uint32_t kSwapPending = 1 << 1; ///< a finished frame waits in the back buffer
constexpr std::uint32_t kConsumed = 1 << 2;    ///< the front buffer was shown since the writer last swapped
constexpr std::uint32_t kSwapping = 1 << 3;    ///< the writer may be reading the front buffer, to keep its peaks
constexpr std::uint32_t kOneReader = 1 << 4;   ///< the bits from here up count the readers

constexpr bool HasReaders(std::uint32_t state)
{
    return state >= kOneReader;
}

constexpr std::size_t Front(std::uint32_t state)
{
    return state & kFrontIndex;
}

constexpr std::size_t Back(std::uint32_t state)
{
    return 1 - Front(state);
}

template <typename T>
void WritePowers(double* __restrict powers, const Complex<T>* __restrict bins, int count)
{
    constexpr T kLargestPower = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        const T power = bins[i].MagnitudeSquared();
        powers[i] = power <= kLargestPower ? power : T{0};
    }
}

void KeepPeaks(double* __restrict frame, const double* __restrict earlier, int count)
{
    for (int i = 0; i < count; ++i)
        frame[i] = frame[i] > earlier[i] ? frame[i] : earlier[i];
}

} // namespace

CFrequencyDataStore::CFrequencyDataStore(int fftSize)
    : m_halfSize(fftSize / 2), m_buffers{AlignedBuffer<double>(BinCount(fftSize)),
                                         AlignedBuffer<double>(BinCount(fftSize))}
{
}

/// Replaces the state by `change(state)` in one atomic step, and returns the new state.
template <typename Change>
std::uint32_t CFrequencyDataStore::ChangeState(Change change)
{
    std::uint32_t state = m_state.load();
    while (!m_state.compare_exchange_weak(state, change(state))) {
    }
    return change(state);
}

template <typename T>
void CFrequencyDataStore::Store(const Complex<T>* bins, int fftSize)
{
    if (fftSize / 2 < m_halfSize)
        return;

    // With no swap pending, no reader can turn the back buffer to the front under us.
    const std::uint32_t state = m_state.fetch_and(~kSwapPending);
    WritePowers(m_buffers[Back(state)].data(), bins, m_halfSize + 1);
    SwapBuffers();
}

void CFrequencyDataStore::StoreValuesForGraph(const Complex<float>* bins, int fftSize)
{
    Store(bins, fftSize);
}

void CFrequencyDataStore::StoreValuesForGraph(const Complex<double>* bins, int fftSize)
{
    Store(bins, fftSize);
}

void CFrequencyDataStore::SwapBuffers()
{
    const std::uint32_t begun =
        ChangeState([](std::uint32_t state) { return state | (HasReaders(state) ? kSwapPending : kSwapping); });
    if (HasReaders(begun))
        return;

    if (!(begun & kConsumed))
        KeepPeaks(m_buffers[Back(begun)].data(), m_buffers[Front(begun)].data(), m_halfSize + 1);

    // A reader may have come in the meantime.
    ChangeState([](std::uint32_t state) {
        state &= ~kSwapping;
        return HasReaders(state) ? state | kSwapPending : (state ^ kFrontIndex) & ~kConsumed;
    });
}

void CFrequencyDataStore::BeginRead()
{
    ChangeState([](std::uint32_t state) {
        if ((state & kSwapPending) && !HasReaders(state))
            state = (state ^ kFrontIndex) & ~kSwapPending;
        return state + kOneReader;
    });
}

void CFrequencyDataStore::EndRead()
{
    ChangeState([](std::uint32_t state) { return HasReaders(state) ? state - kOneReader : state; });
}

const double* CFrequencyDataStore::GetFrontBuffer() const
{
    return m_buffers[Front(m_state.load())].data();
}

void CFrequencyDataStore::MarkConsumed()
{
    m_state.fetch_or(kConsumed);
}

void CFrequencyDataStore::Clear()
{
    BeginRead();
    // No swap begins while we are registered, but one that has begun is still looking at the front buffer.
    while (m_state.load() & kSwapping)
        std::this_thread::yield();
    m_buffers[Front(m_state.fetch_and(~kSwapPending))].Clear();
    EndRead();
}
