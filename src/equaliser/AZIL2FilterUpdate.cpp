// A change only raises a flag. Idle time then turns the parameters into an ideal response, samples that at every bin,
// designs a kernel for each channel, and swaps both in between two blocks' spectra without costing a sample.

#include "equaliser/AZIL2.h"

#include "equaliser/SignalObjects.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

constexpr int kBinsPerSlice = 1024;
constexpr uint32_t kTimeBudgetMs = 50;

} // namespace

void AZIL2::UpdateFilters()
{
    if (m_updatesDisabled || !IsFilterUpdatePending())
        return;
    // After Cancel in the out-of-memory box, a try on every pass would bring the box straight back.
    if (m_designFailed && !m_filtersNeedUpdating)
        return;
    if (const SignalWork work(m_signalWork, SignalWork::kOnlyIfFree); work)
        AdvanceUpdate();
}

void AZIL2::FinishPendingWork()
{
    if (m_filtersNeedUpdating)
        m_updateStage = UpdateStage::Idle; // an update under way is out of date already
    else if (m_updateStage == UpdateStage::Idle)
        return;

    do
        AdvanceUpdate();
    while (m_updateStage != UpdateStage::Idle);
}

/// After an exception the stage stays as it is, and the next call goes on from there.
void AZIL2::AdvanceUpdate()
{
    // A new request after a design that failed starts afresh: the old design is out of date, and finishing it first
    // would try the allocation that failed once more before the request is even looked at.
    if (m_designFailed && m_filtersNeedUpdating)
        m_updateStage = UpdateStage::Idle;
    if (m_updateStage == UpdateStage::Idle) {
        m_updateStage = UpdateStage::ComputingResponse;
        m_filtersNeedUpdating = false;
        m_nextBin = 0;
        UpdateFilterCalcCache();
        if (m_displays && !IsWysiwyg())
            m_displays->MarkCurvesStale();
    }

    const uint32_t start = platform::TickCount();
    while (m_updateStage == UpdateStage::ComputingResponse) {
        if (UpdateCachedIdealisedResponse(kBinsPerSlice))
            m_updateStage = UpdateStage::DesigningKernels;
        else if (platform::TickCount() - start >= kTimeBudgetMs)
            return;
    }

    m_designFailed = true; // until the kernels are in, which an exception prevents
    CommitKernels();
    m_designFailed = false;
    m_updateStage = UpdateStage::Idle;
    if (m_displays && IsWysiwyg())
        m_displays->MarkCurvesStale();
}

void AZIL2::UpdateFilterCalcCache()
{
    const auto cutOff = [this](const FilterParams& filter) {
        return IsParamOn(filter.on) ? getParameter(filter.frequency) : IdealResponse::kFilterOff;
    };
    std::array<IdealResponse::CutOffs, kNumEqChannels> cutOffs;
    for (int channel = 0; channel < kNumEqChannels; ++channel)
        cutOffs[channel] = {cutOff(kHighPassParams[channel]), cutOff(kLowPassParams[channel])};

    const float depth = 2 * getParameter(kDepth);
    const IdealResponse response(GetBandLayout(GetBandType()), GetBandGains(depth), getParameter(kContour), cutOffs);
    const LockHolder hold(&m_displayDataLock);
    m_idealResponse = response;
}

IdealResponse::BandGains AZIL2::GetBandGains(float scale) const
{
    IdealResponse::BandGains gainsDb;
    for (int band = 0; band < kMaxBands; ++band) {
        for (int channel = 0; channel < kNumEqChannels; ++channel)
            gainsDb[band][channel] = GetBandGainDb(GetBandChannelIndex(band, channel)) * scale;
    }
    return gainsDb;
}

/// Computes up to `count` further bins of both response buffers. True when none is left.
bool AZIL2::UpdateCachedIdealisedResponse(int count)
{
    if (!m_signal)
        return true;

    const int fftSize = m_signal->kernels[0].GetFftSize();
    const int numBins = fftSize / 2 + 1;
    const float binHz = getSampleRate() / static_cast<float>(fftSize);
    for (const int end = std::min(m_nextBin + count, numBins); m_nextBin < end; ++m_nextBin) {
        const float hz = static_cast<float>(m_nextBin) * binHz;
        const IdealResponse::ChannelLevels levels = m_idealResponse.CalcResponseAt(hz > 0 ? FreqToGraphX(hz) : 0);
        for (int channel = 0; channel < kNumEqChannels; ++channel)
            m_signal->kernels[channel].responseBuffer[m_nextBin] = DbToLinear(levels[channel]);
    }
    return m_nextBin >= numBins;
}

void AZIL2::CommitKernels()
{
    if (!m_signal)
        return;
    auto& [kernel0, kernel1] = m_signal->kernels;
    kernel0.Setup(/*defer=*/true);
    kernel1.Setup(/*defer=*/true);
    FftZIL2::CommitTogether(kernel0, kernel1);
}

IdealResponse AZIL2::GetIdealResponse() const
{
    const LockHolder hold(&m_displayDataLock);
    return m_idealResponse;
}

AZIL2::AppliedResponse AZIL2::GetAppliedResponse(int channel) const
{
    const FftZIL2& kernel = m_signal->kernels[channel];
    return {kernel.GetActiveResponse(), kernel.responseBuffer.size()};
}
