#pragma once

#include "dsp/Dither.h"
#include "support/Lock.h"

#include <atomic>

/// The timing of a block filter, which is the same in either precision.
///
/// Input is gathered into blocks; each block is transformed, changed, transformed back and queued for output. The
/// queue starts with as much silence as the filter is late, and the caller reads as many samples as it feeds. For each
/// piece of at most GetBlockSize() samples: ValuesIn, CompleteProcessing, ValuesOut.
///
/// A known host block size shortens that silence, on the bet that the host's blocks end where ours do. When they
/// don't, a block is finished short instead: the latency is always the one reported, and only the load varies.
///
/// What isn't marked [audio] or [any] runs only while the audio thread is kept away from the filter.
class FftFilterBase {
public:
    virtual ~FftFilterBase() = default;

    FftFilterBase(const FftFilterBase&) = delete;
    FftFilterBase& operator=(const FftFilterBase&) = delete;

    /// [audio] Feeds at most GetBlockSize() samples, which must stay in place until the ValuesOut that follows. Any
    /// beyond a block are left out.
    void ValuesIn(const float* samples, int count);

    /// [audio] Queues the output of a block that ValuesIn transformed; false when there was none.
    bool CompleteProcessing();

    /// [audio] Takes as many samples as ValuesIn was given. A null `out` discards them.
    void ValuesOut(float* out, int count);

    /// The new samples in a full block: the hop.
    int GetBlockSize() const { return m_blockLength; }

    /// [audio] The samples that the block being gathered still takes; at least 1.
    int GetRoomInBlock() const { return m_blockLength - m_fill; }

    /// [any] Only a double-precision filter dithers.
    void SetDitherType(EDitherType type) { m_dither.store(type, std::memory_order_relaxed); }

    /// Forgets all audio. The latency and the padding stay.
    virtual void Clear();

    /// Clears the filter and takes what the host's block size allows off the latency; 0 means unknown. Returns true.
    bool NotifyOfProcessingBlockSize(int hostBlockSize);

    /// The delay from input to output in samples, not counting the padding.
    virtual int GetOutputLatency() const { return GetQueueLatency(); }

    /// Delays the input by `samples` more, in place of any earlier padding. Throws std::bad_alloc.
    virtual void PadWithExtraLatency(int samples) = 0;

protected:
    explicit FftFilterBase(int blockLength) : m_blockLength(blockLength) {}

    /// How far the output lags through gathering alone: the silence that an empty queue starts with.
    int GetQueueLatency() const { return m_blockLength - m_latencyReduction; }

    /// Puts input into the block, after the `fill` samples that are there.
    virtual void Gather(const float* samples, int count, int fill) = 0;

    /// Turns the `length` gathered samples into a spectrum and has it changed.
    virtual void TransformBlock(int length) = 0;

    /// Turns the spectrum back, and appends `length` finished samples to the queue.
    virtual void QueueBlock(int length) = 0;

    /// Takes samples off the queue; a null `out` discards them.
    virtual void Dequeue(float* out, int count, EDitherType dither) = 0;

    /// Leaves the queue holding GetQueueLatency() samples of silence.
    virtual void ClearOutput() = 0;

private:
    bool IsBlockDue() const;

    const int m_blockLength;
    int m_latencyReduction = 0;
    int m_fill = 0;
    int m_transformedLength = 0;           ///< of the block that awaits CompleteProcessing; 0 for none
    const float* m_pendingInput = nullptr; ///< what didn't fit into that block, still in the caller's buffer
    int m_pendingCount = 0;
    std::atomic<EDitherType> m_dither{EDitherType::Off};
    VSTGUI::Lock m_lock;
};

/// [audio] Runs any number of stereo frames through two filters that were built, set up and fed alike. Their blocks are
/// transformed together, the left one first, before either is turned back, so a call-back can work on both spectra.
/// An output may be either input's buffer. Null `outputs` discards the result.
void ProcessPair(FftFilterBase& left, FftFilterBase& right, const float* const* inputs, float* const* outputs,
                 int frames);
