/*
 * Delays samples through one ring: writing moves a cursor, and each read position is worked out
 * afresh from that cursor and the delay, so a new delay applies from the next piece.
 */
#include "dsp/DelayLine.h"

#include "support/Assert.h"

#include <algorithm>

ZIL2_SOURCE_BANNER("RecursiveFilter");

template <typename T>
DelayLine<T>::DelayLine(int capacity, bool startFull)
    : m_capacity(std::max(capacity, 0)), m_delay(startFull ? m_capacity : 0), m_ring(m_capacity + kHeadroom),
      m_write(m_ring.size(), 0)
{
}

template <typename T>
void DelayLine<T>::Clear()
{
    m_ring.Clear();
}

template <typename T>
void DelayLine<T>::SetDelay(int delay)
{
    m_delay = std::clamp(delay, 0, m_capacity);
}

template <typename T>
T DelayLine<T>::Tick(T sample)
{
    Process(&sample, &sample, 1);
    return sample;
}

template <typename T>
void DelayLine<T>::Process(const T* in, T* out, int count)
{
    // The ring exceeds the capacity by one piece, so storing a piece first can't overwrite what a
    // full delay has yet to read. Storing first also lets a delay of 0 return the new samples.
    for (int start = 0; start < count; start += kHeadroom) {
        const int piece = std::min(count - start, kHeadroom);
        RingCursor read = m_write.Behind(m_delay);
        Write(in + start, piece);
        read.Advance(piece,
                     [&](int slot, int done, int length) { std::copy_n(&m_ring[slot], length, out + start + done); });
    }
}

template <typename T>
void DelayLine<T>::Write(const T* in, int count)
{
    m_write.Advance(count, [&](int slot, int done, int length) { std::copy_n(in + done, length, &m_ring[slot]); });
}

template class DelayLine<float>;
template class DelayLine<double>;
