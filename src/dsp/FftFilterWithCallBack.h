#pragma once

#include "dsp/AlignedBuffer.h"
#include "dsp/FftFilter.h"

/// Linear convolution by overlap-add. A block leaves `kernelSize` samples of the transform free, so the call-back can
/// multiply its spectrum by that of a kernel of kernelSize + 1 taps without wrapping round.
template <typename T>
class FftFilterWithCallBack : public FftFilter<T> {
public:
    /// `kernelSize` is less than `fftSize`; a longer one is reported and cut to leave one new sample a block. Throws
    /// std::bad_alloc when there is no room.
    FftFilterWithCallBack(int fftSize, int kernelSize, FftFilterCallBack<T>* callBack, OAEffect* effect);

    void Clear() override;

    /// Includes the delay of a kernel that is symmetric about its middle tap.
    int GetOutputLatency() const override;

private:
    void OperateOverlap(T* result, int length) override;

    AlignedBuffer<T> m_tail; ///< what earlier blocks add to the next kernelSize samples
};
