#include "dsp/FftDescriptor.h"

#include "dsp/AlignedBuffer.h"

#include <fftw3.h>

#include <mutex>
#include <new>

namespace {

template <typename T>
struct Fftw;

template <>
struct Fftw<float> {
    using Plan = fftwf_plan;
    using Bin = fftwf_complex;
    static constexpr auto PlanForward = fftwf_plan_dft_r2c_1d;
    static constexpr auto PlanBackward = fftwf_plan_dft_c2r_1d;
    static constexpr auto Forward = fftwf_execute_dft_r2c;
    static constexpr auto Backward = fftwf_execute_dft_c2r;
    static constexpr auto Destroy = fftwf_destroy_plan;
    static constexpr auto Cleanup = fftwf_cleanup;
};

template <>
struct Fftw<double> {
    using Plan = fftw_plan;
    using Bin = fftw_complex;
    static constexpr auto PlanForward = fftw_plan_dft_r2c_1d;
    static constexpr auto PlanBackward = fftw_plan_dft_c2r_1d;
    static constexpr auto Forward = fftw_execute_dft_r2c;
    static constexpr auto Backward = fftw_execute_dft_c2r;
    static constexpr auto Destroy = fftw_destroy_plan;
    static constexpr auto Cleanup = fftw_cleanup;
};

/// Measuring finds slightly faster plans, but takes seconds and makes the rounding differ from run to run.
constexpr unsigned kPlanningEffort = FFTW_ESTIMATE;

/// Of FFTW's calls only executing a plan is thread-safe; all the others share the planner.
std::mutex gPlannerLock;

template <typename T>
typename Fftw<T>::Bin* AsFftwBins(Complex<T>* spectrum)
{
    return reinterpret_cast<typename Fftw<T>::Bin*>(spectrum);
}

/// FFTW aborts the process when it runs out of memory, so we ask for what it will need first, and fail our own way.
template <typename T>
void RequireRoomToPlan(int length)
{
    constexpr std::size_t kPlannerBytes = 1 << 20;
    constexpr std::size_t kTwiddleBytesPerSample = 4 * sizeof(T);
    ::operator delete(::operator new(kPlannerBytes + kTwiddleBytesPerSample * static_cast<std::size_t>(length)));
}

} // namespace

template <typename T>
class FftDescriptor<T>::Plans {
public:
    explicit Plans(int length)
    {
        // The plans keep nothing of these arrays but their alignment.
        AlignedBuffer<T> samples(length);
        AlignedBuffer<Complex<T>> spectrum(BinCount(length));
        RequireRoomToPlan<T>(length);

        const std::lock_guard lock(gPlannerLock);
        forward = Fftw<T>::PlanForward(length, samples.data(), AsFftwBins(spectrum.data()), kPlanningEffort);
        backward = Fftw<T>::PlanBackward(length, AsFftwBins(spectrum.data()), samples.data(), kPlanningEffort);
        ++s_liveCount;
    }

    ~Plans()
    {
        const std::lock_guard lock(gPlannerLock);
        Fftw<T>::Destroy(forward);
        Fftw<T>::Destroy(backward);
        // Otherwise the planner's own tables would outlive the plug-in in a host that unloads it.
        if (--s_liveCount == 0)
            Fftw<T>::Cleanup();
    }

    Plans(const Plans&) = delete;
    Plans& operator=(const Plans&) = delete;

    typename Fftw<T>::Plan forward;
    typename Fftw<T>::Plan backward;

private:
    static inline int s_liveCount = 0;
};

template <typename T>
FftDescriptor<T>::FftDescriptor(int length) : m_length(length), m_plans(std::make_unique<Plans>(length))
{
    if (!m_plans->forward || !m_plans->backward)
        throw std::bad_alloc();
}

template <typename T>
FftDescriptor<T>::~FftDescriptor() = default;

template <typename T>
void FftDescriptor<T>::Forward(Complex<T>* spectrum, const T* samples) const
{
    // An out-of-place forward plan only reads its input, though the signature doesn't say so.
    Fftw<T>::Forward(m_plans->forward, const_cast<T*>(samples), AsFftwBins(spectrum));
}

template <typename T>
void FftDescriptor<T>::Backward(Complex<T>* spectrum, T* samples) const
{
    BackwardUnscaled(spectrum, samples);
    const T scale = T{1} / static_cast<T>(m_length);
    for (int i = 0; i < m_length; ++i)
        samples[i] *= scale;
}

template <typename T>
void FftDescriptor<T>::BackwardUnscaled(Complex<T>* spectrum, T* samples) const
{
    Fftw<T>::Backward(m_plans->backward, AsFftwBins(spectrum), samples);
}

template class FftDescriptor<float>;
template class FftDescriptor<double>;
