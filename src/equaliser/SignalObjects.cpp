/*
 * Builds the equaliser's processing set and joins its two block filters, so that both channels are
 * equalised together in the frequency domain. For each block the left filter's call-back parks its
 * spectrum, and the right one's picks it up, multiplies both by the kernels and feeds the analyser
 * before or after that. The left filter must therefore run before the right one. The precision is
 * chosen once, at construction, for kernels and filters alike.
 */
#include "equaliser/SignalObjects.h"

#include "dsp/FftFilterWithCallBack.h"
#include "dsp/StereoSpectrum.h"

#include <type_traits>
#include <utility>

namespace {

/// The kernel in the precision of the filters.
template <typename T>
const Complex<T>* ActiveResponseOf(const FftZIL2& kernel)
{
    if constexpr (std::is_same_v<T, float>)
        return kernel.GetActiveSingleResponse();
    else
        return kernel.GetActiveResponse();
}

/// The left filter's call-back. Mid/side needs both spectra at once, so this one only parks its own.
template <typename T>
class FilterCallBack0 final : public FftFilterCallBack<T> {
    void Apply(int /*fftSize*/, Complex<T>* spectrum, OAEffect* /*effect*/) override
    {
        // Only the pointer is kept, so the left spectrum must stay valid until the right call-back
        // has run.
        this->parkedSpectrum = spectrum;
    }
};

/// The right filter's call-back, which equalises both channels.
template <typename T>
class FilterCallBack1 final : public FftFilterCallBack<T> {
public:
    FilterCallBack1(FilterCallBack0<T>& left, SignalObjects& objects) : m_objects(objects) { this->partner = &left; }

private:
    void Apply(int fftSize, Complex<T>* right, OAEffect* effect) override
    {
        // Taking the pointer also clears it, so a parked spectrum is used once. If the left filter
        // hasn't run since, the right spectrum is left as it is.
        Complex<T>* const left = std::exchange(this->partner->parkedSpectrum, nullptr);
        if (!left)
            return;

        // Read once for the block, so a change of the parameter midway can't feed the analyser
        // twice or not at all.
        const bool analysesOutput = effect->IsParamOn(kFftSource);
        if (!analysesOutput)
            FeedAnalyser(left, right, fftSize);
        // A real signal's spectrum is determined by its first half plus one bin, 2049 for a size
        // of 4096. `responseBuffer` has the same length.
        MultiplyByKernels(left, right, fftSize / 2 + 1, effect->IsParamOn(kMidSideMode));
        if (analysesOutput)
            FeedAnalyser(left, right, fftSize);
    }

    void FeedAnalyser(const Complex<T>* left, const Complex<T>* right, int fftSize)
    {
        m_objects.analyserStores[0]->StoreValuesForGraph(left, fftSize);
        m_objects.analyserStores[1]->StoreValuesForGraph(right, fftSize);
    }

    void MultiplyByKernels(Complex<T>* left, Complex<T>* right, int bins, bool midSide)
    {
        auto& [kernel0, kernel1] = m_objects.kernels;
        // Both locks are held across the multiplication, so neither response is replaced halfway
        // through a block by code that takes them.
        kernel0.Lock();
        kernel1.Lock();
        // Until both kernels are set up, the spectra pass through unchanged.
        if (kernel0.IsSetUp() && kernel1.IsSetUp()) {
            const auto multiply = midSide ? MultiplyMidSide<T, T> : MultiplyLeftRight<T, T>;
            multiply(left, right, ActiveResponseOf<T>(kernel0), ActiveResponseOf<T>(kernel1), bins);
        }
        kernel0.Unlock();
        kernel1.Unlock();
    }

    SignalObjects& m_objects;
};

template <typename T>
class FilterPairOf final : public FilterPair {
public:
    FilterPairOf(const SignalObjects::Format& format, SignalObjects& objects, OAEffect* effect)
        : m_rightCallBack(m_leftCallBack, objects), m_left(format.fftSize, format.kernelSize, &m_leftCallBack, effect),
          m_right(format.fftSize, format.kernelSize, &m_rightCallBack, effect)
    {
    }

    FftFilterBase& Left() override { return m_left; }
    FftFilterBase& Right() override { return m_right; }

private:
    // The call-backs are declared before the filters, which receive their addresses, so they are
    // constructed first and destroyed last.
    FilterCallBack0<T> m_leftCallBack;
    FilterCallBack1<T> m_rightCallBack;
    FftFilterWithCallBack<T> m_left;
    FftFilterWithCallBack<T> m_right;
};

} // namespace

FftZIL2::FftZIL2(int fftSize, int kernelLength, int power, bool forSingle)
    : FreqDomainConvolution(fftSize, kernelLength, power, forSingle), responseBuffer(fftSize / 2 + 1)
{
}

void FftZIL2::SetIdealisedFreqResponse(Complex<double>* response)
{
    // The imaginary part is 0, so the wanted response has no phase shift. `response` must have
    // room for `fftSize / 2 + 1` values.
    for (const double gain : responseBuffer)
        *response++ = {gain, 0};
}

// The right call-back keeps a reference to this object, so it must not be moved or copied once
// built.
SignalObjects::SignalObjects(const Format& format, OAEffect* effect)
    : kernels{FftZIL2(format.fftSize, format.kernelSize, format.power, !format.doublePrecision),
              FftZIL2(format.fftSize, format.kernelSize, format.power, !format.doublePrecision)}
{
    for (auto& store : analyserStores)
        store = std::make_shared<CFrequencyDataStore>(format.fftSize);
    // The type must agree with the `forSingle` flag given to the kernels above, as it decides
    // which of their responses the filters read.
    if (format.doublePrecision)
        filters = std::make_unique<FilterPairOf<double>>(format, *this, effect);
    else
        filters = std::make_unique<FilterPairOf<float>>(format, *this, effect);
}
