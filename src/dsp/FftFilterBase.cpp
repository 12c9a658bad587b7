#include "dsp/FftFilterBase.h"

#include <algorithm>
#include <utility>

void FftFilterBase::ValuesIn(const float* samples, int count)
{
    const LockHolder holder(&m_lock);
    // Anything beyond a block is left out: the ValuesOut that follows feeds what is left pending only once, so more
    // would stay pointing into the caller's buffer after the caller has moved on.
    count = std::min(count, m_blockLength);
    const int taken = std::clamp(count, 0, GetRoomInBlock());
    Gather(samples, taken, m_fill);
    m_fill += taken;
    if (!IsBlockDue())
        return;

    m_transformedLength = std::exchange(m_fill, 0);
    m_pendingInput = samples + taken;
    m_pendingCount = count - taken;
    TransformBlock(m_transformedLength);
}

/// The queue is short of what was fed by the samples still being gathered, and ahead of it by its latency. So once
/// those samples outnumber the latency, the coming read would pass the writer, and the block can't wait to be full.
bool FftFilterBase::IsBlockDue() const
{
    return m_fill == m_blockLength || m_fill > GetQueueLatency();
}

bool FftFilterBase::CompleteProcessing()
{
    const LockHolder holder(&m_lock);
    if (m_transformedLength == 0)
        return false;

    QueueBlock(std::exchange(m_transformedLength, 0));
    return true;
}

void FftFilterBase::ValuesOut(float* out, int count)
{
    const LockHolder holder(&m_lock);
    if (m_pendingCount > 0) {
        ValuesIn(m_pendingInput, std::exchange(m_pendingCount, 0));
        CompleteProcessing();
    }
    Dequeue(out, count, m_dither.load(std::memory_order_relaxed));
}

void FftFilterBase::Clear()
{
    m_fill = 0;
    m_transformedLength = 0;
    m_pendingCount = 0;
    ClearOutput();
}

bool FftFilterBase::NotifyOfProcessingBlockSize(int hostBlockSize)
{
    m_latencyReduction = std::clamp(hostBlockSize, 1, m_blockLength) - 1;
    Clear();
    return true;
}

void ProcessPair(FftFilterBase& left, FftFilterBase& right, const float* const* inputs, float* const* outputs,
                 int frames)
{
    for (int done = 0; done < frames;) {
        // A chunk that ends with the block leaves no input pending, which each filter would finish on its own.
        const int chunk = std::min(frames - done, left.GetRoomInBlock());
        left.ValuesIn(inputs[0] + done, chunk);
        right.ValuesIn(inputs[1] + done, chunk);
        left.CompleteProcessing();
        right.CompleteProcessing();
        left.ValuesOut(outputs ? outputs[0] + done : nullptr, chunk);
        right.ValuesOut(outputs ? outputs[1] + done : nullptr, chunk);
        done += chunk;
    }
}
