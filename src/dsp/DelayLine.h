#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/RingCursor.h"

/// Delays a stream of `float` or `double` samples by a whole number of samples. One thread uses it at a time.
template <typename T>
class DelayLine {
public:
    /// A silent line whose delay is `capacity` if `startFull`, else 0. Throws std::bad_alloc when there is no room.
    DelayLine(int capacity, bool startFull);

    /// Forgets all samples, and keeps the delay.
    void Clear();

    /// The delay is limited to 0..capacity.
    void SetDelay(int delay);

    /// [audio] Stores a sample and returns the one stored `delay` samples before it.
    T Tick(T sample);

    /// [audio] Tick for a block. `in` and `out` may be the same buffer.
    void Process(const T* in, T* out, int count);

    /// [audio] Stores a block without reading, which keeps the line ready to take over.
    void Write(const T* in, int count);

private:
    /// The ring's room beyond its capacity: this many samples can be written before the oldest have to be read.
    static constexpr int kHeadroom = 512;

    int m_capacity;
    int m_delay;
    AlignedBuffer<T> m_ring;
    RingCursor m_write;
};
