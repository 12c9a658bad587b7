#pragma once

#include <algorithm>

/// A position in a ring buffer that moves in unbroken runs, so that the ring is copied in blocks.
class RingCursor {
public:
    RingCursor(int ringSize, int position) : m_ringSize(ringSize), m_position(position) {}

    /// Moves on by `count` slots, calling `visit(firstSlot, slotsBefore, length)` for each unbroken run of them.
    template <typename Visit>
    void Advance(int count, Visit visit)
    {
        for (int done = 0; done < count;) {
            const int length = std::min(count - done, m_ringSize - m_position);
            visit(m_position, done, length);
            done += length;
            m_position += length;
            if (m_position == m_ringSize)
                m_position = 0;
        }
    }

    /// The position `distance` slots back, which is at most once round the ring.
    RingCursor Behind(int distance) const
    {
        const int position = m_position - distance;
        return {m_ringSize, position < 0 ? position + m_ringSize : position};
    }

private:
    int m_ringSize;
    int m_position;
};
