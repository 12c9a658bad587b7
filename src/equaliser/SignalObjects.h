#pragma once

#include "dsp/DelayLine.h"
#include "dsp/FftFilterBase.h"
#include "dsp/FreqDomainConvolution.h"
#include "dsp/FrequencyDataStore.h"
#include "equaliser/AZIL2.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

/// The kernel builder of one channel.
class FftZIL2 final : public FreqDomainConvolution<double> {
public:
    FftZIL2(int fftSize, int kernelLength, int power, bool forSingle);

    /// The linear gain wanted at each bin. `Setup` designs from it.
    std::vector<double> responseBuffer;

private:
    void SetIdealisedFreqResponse(Complex<double>* response) override;
};

/// The two block filters, of either precision, with the call-backs that join them.
class FilterPair {
public:
    virtual ~FilterPair() = default;

    virtual FftFilterBase& Left() = 0;
    virtual FftFilterBase& Right() = 0;
};

/// All whose size depends on the quality setting. A change of setting replaces the whole set.
struct SignalObjects {
    struct Format {
        int fftSize;
        int kernelSize;
        int power;
        bool doublePrecision;
    };

    /// The filters read "M/S Mode" and "FFT Source" from `effect`. Throws std::bad_alloc.
    SignalObjects(const Format& format, OAEffect* effect);

    std::array<FftZIL2, kNumEqChannels> kernels;
    std::array<std::shared_ptr<CFrequencyDataStore>, AZIL2::kNumAnalyserStores> analyserStores;
    /// They always hold the latest input, so that bypass can take over at any block.
    std::array<std::optional<DelayLine<float>>, kNumEqChannels> bypassLines;
    std::unique_ptr<FilterPair> filters;
};
