#include "dsp/FrequencyDataStore.h"

#include <algorithm>
#include <bit>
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

double PowerOf(const Complex<double>& bin)
{
    constexpr double kLargestPower = std::numeric_limits<float>::max();
    const double power = bin.MagnitudeSquared();
    return power <= kLargestPower ? power : 0;
}

/// A float's power is in range exactly when its exponent bits aren't all set. Testing them, where a comparison would
/// do, lets the compiler handle several bins at a time.
double PowerOf(const Complex<float>& bin)
{
    constexpr std::uint32_t kExponentBits = 0x7f800000;
    const auto bits = std::bit_cast<std::uint32_t>(bin.MagnitudeSquared());
    const std::uint32_t mask = (bits & kExponentBits) != kExponentBits ? ~0u : 0u;
    return std::bit_cast<float>(bits & mask);
}

template <typename T>
void WritePowers(double* __restrict powers, const Complex<T>* __restrict bins, int count)
{
    for (int i = 0; i < count; ++i)
        powers[i] = PowerOf(bins[i]);
}

/// Each bin keeps the larger of its new power and its peak so far.
template <typename T>
void WritePowers(double* __restrict powers, const Complex<T>* __restrict bins, int count,
                 const double* __restrict peaks)
{
    for (int i = 0; i < count; ++i) {
        const double power = PowerOf(bins[i]);
        powers[i] = power > peaks[i] ? power : peaks[i];
    }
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

    // With no swap pending, no reader can turn the back buffer to the front under us. Without readers, we may also
    // read the front for its peaks, and Clear waits until we have finished.
    const std::uint32_t begun =
        ChangeState([](std::uint32_t state) { return (state & ~kSwapPending) | (HasReaders(state) ? 0 : kSwapping); });
    double* const frame = m_buffers[Back(begun)].data();
    if ((begun & kSwapping) && !(begun & kConsumed))
        WritePowers(frame, bins, m_halfSize + 1, m_buffers[Front(begun)].data());
    else
        WritePowers(frame, bins, m_halfSize + 1);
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
    // A reader may have come in the meantime, or those there were may have gone.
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
