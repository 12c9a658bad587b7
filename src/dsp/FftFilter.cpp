/*
 * Gathers floats into blocks, lets a call-back change each block's spectrum, and queues the result
 * for reading. The base class decides when each step runs: Gather fills m_block, TransformBlock
 * takes it to m_spectrum, QueueBlock brings it back through m_block into the ring, and Dequeue
 * reads from there. Because input and result share m_block, a transformed block must be queued
 * before more input is gathered.
 */
#include "dsp/FftFilter.h"

#include "support/SampleCopy.h"

#include <algorithm>

namespace {

/// The queue never holds more than its latency and the piece about to be read, and each is at most a block.
constexpr int kBlocksInRing = 2;

template <typename T>
void CopyScaled(T* __restrict dst, const T* __restrict src, int count, T scale)
{
    for (int i = 0; i < count; ++i)
        dst[i] = src[i] * scale;
}

} // namespace

template <typename T>
FftFilter<T>::FftFilter(int fftSize, FftFilterCallBack<T>* callBack, OAEffect* effect)
    : FftFilter(fftSize, fftSize, callBack, effect)
{
}

template <typename T>
FftFilter<T>::FftFilter(int fftSize, int blockLength, FftFilterCallBack<T>* callBack, OAEffect* effect)
    : FftFilterBase(blockLength), m_transform(fftSize), m_block(fftSize), m_spectrum(BinCount(fftSize)),
      m_ring(kBlocksInRing * blockLength), m_ringWrite(m_ring.size(), 0),
      m_ringRead(m_ringWrite.Behind(GetQueueLatency())), m_callBack(callBack), m_effect(effect)
{
}

template <typename T>
void FftFilter<T>::Clear()
{
    FftFilterBase::Clear();
    if (m_padding)
        m_padding->Clear();
}

template <typename T>
void FftFilter<T>::ClearOutput()
{
    m_ring.Clear();
    // The reader starts its latency behind the writer, so that many zeros come out before the
    // first result.
    m_ringRead = m_ringWrite.Behind(GetQueueLatency());
}

template <typename T>
void FftFilter<T>::PadWithExtraLatency(int samples)
{
    // A line that starts full delays by `samples` at once; 0 or less removes the padding.
    m_padding = samples > 0 ? std::make_unique<DelayLine<T>>(samples, true) : nullptr;
}

template <typename T>
void FftFilter<T>::Gather(const float* samples, int count, int fill)
{
    T* gathered = m_block.data() + fill;
    my_typed_memcpy(gathered, samples, count);
    if (m_padding)
        m_padding->Process(gathered, gathered, count);
}

template <typename T>
void FftFilter<T>::TransformBlock(int length)
{
    // The tail may still hold the previous block's result, which would leak into this spectrum.
    // With 1024 points and a length of 256, points 256 to 1023 are zeroed.
    std::fill(m_block.data() + length, m_block.data() + m_block.size(), T{0});
    m_transform.Forward(m_spectrum.data(), m_block.data());
    FrequencyDomainTransform();
}

template <typename T>
void FftFilter<T>::FrequencyDomainTransform()
{
    if (m_callBack)
        m_callBack->Apply(m_transform.GetSize(), m_spectrum.data(), m_effect);
}

template <typename T>
void FftFilter<T>::QueueBlock(int length)
{
    m_transform.BackwardUnscaled(m_spectrum.data(), m_block.data());
    OperateOverlap(m_block.data(), length);

    // Scaling on the way into the queue saves a pass over the whole block.
    const T scale = T{1} / static_cast<T>(m_transform.GetSize());
    m_ringWrite.Advance(length,
                        [&](int slot, int done, int run) { CopyScaled(&m_ring[slot], &m_block[done], run, scale); });
}

template <typename T>
void FftFilter<T>::Dequeue(float* out, int count, EDitherType dither)
{
    // Without an output buffer the cursor still moves, so the reader keeps its distance from the
    // writer.
    m_ringRead.Advance(count, [&](int slot, int done, int run) {
        if (out)
            my_typed_memcpy_with_dither(out + done, &m_ring[slot], run, dither);
    });
}

template class FftFilter<float>;
template class FftFilter<double>;
