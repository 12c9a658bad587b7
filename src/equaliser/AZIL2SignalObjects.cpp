/*
 * Manages the lifetime of the objects whose sizes follow the quality settings. A change of
 * settings drops the old set first, builds a new one, swaps it in under the display lock and then
 * sets up the filters and bypass lines for it. The methods that set up or clear the filters do
 * nothing while there is no set.
 */
#include "equaliser/AZIL2.h"

#include "dsp/FFT.h"
#include "equaliser/SignalObjects.h"

void AZIL2::ApplyQualityModeSettings()
{
    CleanupFFTObjects();
    try {
        BuildSignalObjects();
    } catch (...) {
        // Half a set would play the audio unequalised and out of time. Silence is noticed.
        CleanupFFTObjects();
        throw;
    }
}

void AZIL2::BuildSignalObjects()
{
    const SignalObjects::Format format{m_nFftSize, m_nKernelSize, m_nResponsePower, m_nBitDepth == kBitDepth64};
    // Built before the lock is taken, so a failed allocation leaves `m_signal` as it was and
    // others wait for the lock only during the swap.
    auto objects = std::make_unique<SignalObjects>(format, this);
    {
        const LockHolder hold(&m_displayDataLock);
        m_signal = std::move(objects);
    }
    UpdateAllFFTSettings();
    SetFiltersNeedUpdating();
    FinishPendingWork();
}

void AZIL2::UpdateAllFFTSettings()
{
    if (!m_signal)
        return;
    UpdateFFTSettings({&m_signal->filters->Left(), &m_signal->filters->Right()});
    for (auto& line : m_signal->bypassLines)
        line.emplace(m_nCurrentLatency, true);
}

void AZIL2::ClearAllFFTFilters()
{
    if (!m_signal)
        return;
    m_signal->filters->Left().Clear();
    m_signal->filters->Right().Clear();
    for (auto& line : m_signal->bypassLines) {
        if (line)
            line->Clear();
    }
}

void AZIL2::CleanupFFTObjects()
{
    const LockHolder hold(&m_displayDataLock);
    m_signal.reset();
}

void AZIL2::Cleanup()
{
    const SignalWork work(m_signalWork, SignalWork::kWaitForTurn);
    CleanupFFTObjects();
    FFT_Deinit();
}

std::shared_ptr<CFrequencyDataStore> AZIL2::GetAnalyserStore(int index) const
{
    const LockHolder hold(&m_displayDataLock);
    // The copy shares ownership, so a caller can go on using its store after the set is replaced.
    return m_signal ? m_signal->analyserStores[index] : nullptr;
}
