#include "framework/OAEffect.h"

#include "dsp/FftFilterBase.h"
#include "framework/HostDetection.h"
#include "platform/Clock.h"

#include <algorithm>

void OAEffect::RegisterProcessBlockSizeToReduceLatency(float** inputs, int sampleFrames)
{
    m_nLastProcessTick = platform::TickCount();
    if (m_bOfflineRender || sampleFrames <= 0 || !m_blockSizeLearner.Qualifies(sampleFrames) || !IsAudioPlaying())
        return;

    // Hosts run silence through an effect in blocks of sizes that they never use for playback.
    const bool isSilent = inputs[0] && inputs[0][0] == 0 && inputs[0][sampleFrames - 1] == 0;
    if (m_blockSizeLearner.Count(sampleFrames, isSilent)) {
        m_bLatencyUpdatePending = true;
        Request(&EditorLink::SetQMUpdatePending);
    }
}

void OAEffect::UpdateFFTSettings(std::initializer_list<FftFilterBase*> filters)
{
    // Other threads may change these at any moment. Each is read once, so that all channels agree, and after its
    // pending flag is cleared, so that no change is lost.
    const bool reportingChanged = m_bReportLatencyPending.exchange(false);
    const bool offlineChanged = m_bOfflineRenderPending.exchange(false);
    m_bLatencyUpdatePending = false;
    const bool isReported = m_bReportLatency;
    const bool keepsFullLatency = m_bOfflineRender || (isReported && !HostIsNotCubaseVst());
    const int blockSize = keepsFullLatency ? 0 : m_blockSizeLearner.GetBlockSize();

    for (FftFilterBase* filter : filters) {
        filter->NotifyOfProcessingBlockSize(blockSize);
        SetFilterDitherType(filter);
    }
    const int filterLatency = (*filters.begin())->GetOutputLatency();
    SetLatencyFromFilter(isReported ? filterLatency : 0, reportingChanged || offlineChanged);

    if (m_bPadLatency) {
        m_nCurrentLatency = std::max(m_nFirstReportedLatency, filterLatency);
        for (FftFilterBase* filter : filters)
            filter->PadWithExtraLatency(m_nCurrentLatency - filterLatency);
    }
    Request(&EditorLink::SetQMUpdatePending);
}

void OAEffect::SetLatencyFromFilter(int latency, bool settingsChanged)
{
    m_nCurrentLatency = latency;
    const bool isFirstReport = m_nFirstReportedLatency < 0;
    if (!isFirstReport && !settingsChanged) {
        if (latency == m_nNetLatency)
            return;
        if (!HostIsNotCubaseVst()) {
            m_bPadLatency = true;
            return;
        }
    }
    // Told of a new setting, this host still keeps the first latency it read. A shorter one is padded up to that,
    // which is then the latency in force.
    if (!isFirstReport && !HostIsNotCubaseVst() && latency > 0 && latency < m_nFirstReportedLatency) {
        m_bPadLatency = true;
        latency = m_nFirstReportedLatency;
    }

    setInitialDelay(latency);
    m_nNetLatency = latency;
    if (isFirstReport)
        m_nFirstReportedLatency = latency;
    else
        m_bHostUnawareOfLatency = true;
}

/// Called with no lock held and the processing flag free, since the host may restart the effect from inside.
void OAEffect::TellHostOfNewLatency()
{
    if (m_bHostUnawareOfLatency.exchange(false) && HostIsNotCubaseVst() && canHostDo("acceptIOChanges") == 1)
        AudioEffectX::ioChanged();
}

void OAEffect::SetFilterDitherType(FftFilterBase* filter) const
{
    filter->SetDitherType(static_cast<EDitherType>(m_nDitherMode.load()));
}
