#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/Complex.h"
#include "dsp/DelayLine.h"
#include "dsp/FFT.h"
#include "dsp/FftFilterBase.h"
#include "dsp/RingCursor.h"

#include <memory>

class OAEffect;

/// What a filter calls with the spectrum of each block.
template <typename T>
class FftFilterCallBack {
public:
    virtual ~FftFilterCallBack() = default;

    /// [audio] Changes the fftSize / 2 + 1 bins in place. They stay valid until the filter's CompleteProcessing.
    virtual void Apply(int fftSize, Complex<T>* spectrum, OAEffect* effect) = 0;

    // For call-backs that work in pairs: the first parks its spectrum, and the second finds it through its partner.
    FftFilterCallBack* partner = nullptr;
    Complex<T>* parkedSpectrum = nullptr;
};

/// A block filter for one channel that computes in `float` or `double`. Its blocks fill the transform and don't
/// overlap; FftFilterWithCallBack makes a convolution of it.
template <typename T>
class FftFilter : public FftFilterBase {
public:
    /// The call-back may be null; the effect is only passed on to it. Throws std::bad_alloc when there is no room.
    FftFilter(int fftSize, FftFilterCallBack<T>* callBack, OAEffect* effect);

    void Clear() override;
    void PadWithExtraLatency(int samples) override;

protected:
    /// A filter whose blocks have `blockLength` new samples, and zeros for the rest of the transform.
    FftFilter(int fftSize, int blockLength, FftFilterCallBack<T>* callBack, OAEffect* effect);

    /// [audio] Changes the spectrum of a block.
    virtual void FrequencyDomainTransform();

    /// [audio] Works on the whole result of a block of `length` new samples, before its first `length` are queued.
    /// The result still lacks the backward transform's 1/N.
    virtual void OperateOverlap(T* /*result*/, int /*length*/) {}

private:
    void Gather(const float* samples, int count, int fill) final;
    void TransformBlock(int length) final;
    void QueueBlock(int length) final;
    void Dequeue(float* out, int count, EDitherType dither) final;
    void ClearOutput() final;

    FFT<T> m_transform;
    AlignedBuffer<T> m_block; ///< the input being gathered, and after the backward transform its result
    AlignedBuffer<Complex<T>> m_spectrum;
    AlignedBuffer<T> m_ring; ///< the output queue
    RingCursor m_ringWrite;
    RingCursor m_ringRead;
    FftFilterCallBack<T>* m_callBack;
    OAEffect* m_effect;
    std::unique_ptr<DelayLine<T>> m_padding;
};
