#include "framework/OAEffect.h"

#include "platform/Clock.h"
#include "support/Guarded.h"

#include <utility>

namespace {

constexpr uint32_t kTimedPassIntervalMs = 50;
constexpr uint32_t kOwnIdleIntervalMs = 100;
constexpr uint32_t kLinkPollIntervalMs = 500;
constexpr uint32_t kSilenceMeansStoppedMs = 500;
constexpr uint32_t kWorkerStartDelayMs = 250;
constexpr uint32_t kWorkerHeadStartMs = 100;

/// Reads the clock last, so that a tick which another thread has just written can't lie in the future.
uint32_t MillisecondsSince(uint32_t tick)
{
    return platform::TickCount() - tick;
}

} // namespace

int OAEffect::fxIdle()
{
    if (m_bInFxIdle.exchange(true))
        return 0;
    Guarded([&] {
        WriteStoredSettings();
        // A change recorded for undo while the history was busy reaches it only when the other thread lets go.
        CheckForChangeCanUndoOrRedo();
        fxIdleInner();
        if (MillisecondsSince(m_nLastIdleTick) > kTimedPassIntervalMs)
            RunTimedIdlePass();
    });
    m_bInFxIdle = false;
    return 0;
}

void OAEffect::CallIdleIfDue()
{
    if (MillisecondsSince(m_nLastIdleTick) > kOwnIdleIntervalMs)
        fxIdle();
}

void OAEffect::RunTimedIdlePass()
{
    m_nLastIdleTick = platform::TickCount();
    if (!m_bQualityModesSupported)
        return;

    if (IsQualitySettingLinked() && MillisecondsSince(m_nLastLinkPollTick) >= kLinkPollIntervalMs) {
        m_nLastLinkPollTick = m_nLastIdleTick;
        MaybeCheckForChangedLinkedQualitySetting();
    }

    if (IsAudioPlaying() && MillisecondsSince(m_nLastProcessTick) <= kSilenceMeansStoppedMs)
        m_bStoppedHandled = false;
    else
        WorkWhileStopped();
}

/// All that interrupts the audio or changes the latency waits for the transport to stop.
void OAEffect::WorkWhileStopped()
{
    // A quality change also rebuilds the editor's panel, so it lets the user finish an edit first.
    const bool mayChangeQuality = !IsInUndoGesture();
    const bool needsRestart = m_bQualityRatingPending || m_bReportLatencyPending || m_bOfflineRenderPending;
    if (mayChangeQuality && needsRestart && !m_bFirstResumePending && !m_bRetryAwaitsResume)
        ioChanged();

    if (const SignalWork work(m_signalWork, SignalWork::kOnlyIfFree); work) {
        if (mayChangeQuality && m_bBitDepthPending)
            ApplyQualityModeSettingsOuter();

        // Once for each stop, the filters forget the audio that was still on its way through them.
        if (!std::exchange(m_bStoppedHandled, true) && !m_bOfflineRender && !m_bRetryAwaitsResume)
            ChangeSignalObjects(&OAEffect::RestartFilters);
        if (m_bLatencyUpdatePending && !m_bRetryAwaitsResume)
            ChangeSignalObjects(&OAEffect::UpdateAllFFTSettings);
    }
    TellHostOfNewLatency();
}

void OAEffect::RestartFilters()
{
    ClearAllFFTFilters();
    UpdateAllFFTSettings();
}

// The worker stands in for the idle calls that most hosts make only while an editor is open.

void OAEffect::StartIdleThread()
{
    Guarded([&] { m_hIdleThread = platform::Use<platform::ThreadStarter>().Start(IdleThreadProc, this); });
    platform::Sleep(kWorkerHeadStartMs);
}

void OAEffect::StopIdleThread()
{
    m_bStopIdleThread = true;
    m_hIdleThread.reset();
}

unsigned OAEffect::IdleThreadProc(void* effect)
{
    OAEffect& self = *static_cast<OAEffect*>(effect);
    const uint32_t start = platform::TickCount();
    while (!self.m_bStopIdleThread && MillisecondsSince(start) < kWorkerStartDelayMs)
        platform::Sleep(1);

    while (!self.m_bStopIdleThread) {
        if (!self.m_editorLink || !self.m_editorLink->GetIsOpen())
            self.CallIdleIfDue();
        platform::Sleep(1);
    }
    return 0;
}
