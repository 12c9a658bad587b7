#include "dsp/FftFilterWithCallBack.h"

#include "support/Assert.h"

#include <algorithm>

namespace {

/// A kernel as long as the transform would leave blocks with no room for a new sample, and nothing could ever be fed
/// to the filter. Such a kernel is cut to leave one.
int KernelThatLeavesRoom(int fftSize, int kernelSize)
{
    if (ZIL2_ASSERT(kernelSize >= 0 && kernelSize < fftSize, "FftFilterWithCallBack::FftFilterWithCallBack"))
        return kernelSize;
    return std::clamp(kernelSize, 0, fftSize - 1);
}

} // namespace

template <typename T>
FftFilterWithCallBack<T>::FftFilterWithCallBack(int fftSize, int kernelSize, FftFilterCallBack<T>* callBack,
                                                OAEffect* effect)
    : FftFilter<T>(fftSize, fftSize - KernelThatLeavesRoom(fftSize, kernelSize), callBack, effect),
      m_tail(fftSize - this->GetBlockSize())
{
}

template <typename T>
void FftFilterWithCallBack<T>::Clear()
{
    FftFilter<T>::Clear();
    m_tail.Clear();
}

template <typename T>
int FftFilterWithCallBack<T>::GetOutputLatency() const
{
    return FftFilter<T>::GetOutputLatency() + m_tail.size() / 2;
}

/// The result starts where the tail does, and all that lies beyond the block's own length is the next tail. That holds
/// for a block of any length, also one shorter than the tail.
template <typename T>
void FftFilterWithCallBack<T>::OperateOverlap(T* result, int length)
{
    const int kernelSize = m_tail.size();
    T* tail = m_tail.data();
    for (int i = 0; i < kernelSize; ++i)
        result[i] += tail[i];
    std::copy_n(result + length, kernelSize, tail);
}

template class FftFilterWithCallBack<float>;
template class FftFilterWithCallBack<double>;
