#include "framework/OAEffect.h"

#include "dsp/Dither.h"
#include "framework/HostDetection.h"
#include "framework/PersistantStorage.h"
#include "platform/Clock.h"
#include "support/Guarded.h"

#include <algorithm>
#include <array>

namespace {

struct QualityMode {
    int rating;
    const char* name;
    int fftSize;
    int kernelSize;
};

constexpr QualityMode kQualityModes[] = {
    {10, "Minimum", 2048, 1024},   //
    {20, "Low", 4096, 2048},       //
    {30, "Medium", 8192, 4096},    //
    {40, "High 1", 16384, 8192},   //
    {50, "High 2", 32768, 16384},  //
    {60, "High 3", 65536, 32768},  //
    {70, "High 4", 131072, 65536}, //
    {80, "Maximum", 131072, 98304},
};

const QualityMode* FindQualityMode(int rating)
{
    const auto* mode = std::ranges::find(kQualityModes, rating, &QualityMode::rating);
    return mode != std::end(kQualityModes) ? mode : nullptr;
}

constexpr const char* kOffOnNames[] = {"Off", "On"};
constexpr const char* kBitDepthNames[] = {"32-bit", "64-bit"};

/// Step 0 chooses nothing, and neither does a step past the last choice.
constexpr bool IsChoiceStep(int step, int numSteps)
{
    return step >= 1 && step < numSteps;
}

/// Gives a setting the choice that `step` stands for. False when that changes nothing or there is no such choice.
template <class Choice>
bool TakeStep(std::atomic<Choice>& setting, int step, int numSteps)
{
    if (!IsChoiceStep(step, numSteps))
        return false;
    const auto choice = static_cast<Choice>(step - 1);
    return setting.exchange(choice) != choice;
}

} // namespace

/// One quality setting: its parameter, its name in the shared storage, and the setter that takes its step.
struct OAEffect::QualityParameter {
    int (OAEffect::*index)() const;
    int numSteps;
    const char* storedName;
    bool (OAEffect::*set)(int step);
    const char* const* choiceNames; ///< Of the choices in their order, each its step less one.

    int StepOf(float value) const { return NormalisedToStep(value, numSteps); }
    float ValueOf(int step) const { return static_cast<float>(StepToNormalised(step, numSteps)); }
};

const OAEffect::QualityParameter OAEffect::kQualityParameters[kNumQualitySettings] = {
    {&OAEffect::GetQualityRatingParamIndex, kQualityRatingSteps, "QR", &OAEffect::SetQualityRating, nullptr},
    {&OAEffect::GetDitherModeParamIndex, kDitherModeSteps, "DM", &OAEffect::SetDitherMode, kDitherTypeNames},
    {&OAEffect::GetBitDepthParamIndex, kTwoChoiceSteps, "BD", &OAEffect::SetBitDepth, kBitDepthNames},
    {&OAEffect::GetReportLatencyParamIndex, kTwoChoiceSteps, "RL", &OAEffect::SetReportLatency, kOffOnNames},
    {&OAEffect::GetOfflineRenderParamIndex, kTwoChoiceSteps, "OFR", &OAEffect::SetOfflineRender, kOffOnNames},
    {&OAEffect::GetWysiwygParamIndex, kTwoChoiceSteps, "WY", &OAEffect::SetWysiwyg, kOffOnNames},
};
static_assert(std::size(kDitherTypeNames) - 1 == kDitherModeSteps - 1);
static_assert(std::size(kBitDepthNames) == kTwoChoiceSteps - 1 && std::size(kOffOnNames) == kTwoChoiceSteps - 1);

// Choosing a setting

bool OAEffect::SetQualityRating(int rating)
{
    if (rating == 0 || m_nQualityRating.exchange(rating) == rating)
        return false;
    m_bQualityRatingPending = true;
    m_bRetryAwaitsResume = false;
    return true;
}

bool OAEffect::SetDitherMode(int step)
{
    if (!TakeStep(m_nDitherMode, step, kDitherModeSteps))
        return false;
    InPlaceApplyQualityModeSettings();
    return true;
}

bool OAEffect::SetBitDepth(int step)
{
    if (!TakeStep(m_nBitDepth, step, kTwoChoiceSteps))
        return false;
    m_bBitDepthPending = true;
    m_bRetryAwaitsResume = false;
    return true;
}

bool OAEffect::SetReportLatency(int step)
{
    if (!TakeStep(m_bReportLatency, step, kTwoChoiceSteps))
        return false;
    m_bReportLatencyPending = true;
    m_bRetryAwaitsResume = false;
    return true;
}

bool OAEffect::SetOfflineRender(int step)
{
    if (!TakeStep(m_bOfflineRender, step, kTwoChoiceSteps))
        return false;
    m_bOfflineRenderPending = true;
    m_bRetryAwaitsResume = false;
    return true;
}

bool OAEffect::SetWysiwyg(int step)
{
    return TakeStep(m_bWysiwyg, step, kTwoChoiceSteps);
}

void OAEffect::ForwardQualityParameter(int index, float value, HostEcho echo)
{
    const QualityParameter* setting = FindQualityParameter(index);
    if (!setting)
        return;
    // The value that chose the step is on record for undo already, with the choice in force before it.
    const int step = setting->StepOf(value);
    if (ChooseQualityStep(*setting, step))
        ShowQualityStep(*setting, step, echo, std::nullopt);
}

const OAEffect::QualityParameter* OAEffect::FindQualityParameter(int index) const
{
    if (!m_bQualityModesSupported)
        return nullptr;
    for (const QualityParameter& setting : kQualityParameters) {
        if (index == (this->*setting.index)())
            return &setting;
    }
    return nullptr;
}

/// Once linked again, the instance takes whatever the machine's settings are.
void OAEffect::ForgetStoredQualitySteps()
{
    for (std::atomic<int>& step : m_nLastKnownStoredSteps)
        step = 0;
}

/// What undo is to give back to a quality parameter: the choice in force, which a parameter that still holds 0 (no
/// choice) would not bring back. Nothing for other parameters.
std::optional<float> OAEffect::GetQualityChoiceInForce(int index) const
{
    const QualityParameter* setting = FindQualityParameter(index);
    if (!setting)
        return std::nullopt;
    return setting->ValueOf(GetQualityStep(*setting));
}

/// A value that chooses no quality setting would bring back none, so the way back keeps the choice in force instead.
/// A value that chooses one, between two choices say, goes back as it was.
float OAEffect::GetValueToGiveBack(int index) const
{
    const float value = getParameter(index);
    const QualityParameter* setting = FindQualityParameter(index);
    if (!setting || IsChoiceStep(setting->StepOf(value), setting->numSteps))
        return value;
    return setting->ValueOf(GetQualityStep(*setting));
}

/// The step that `value` stands for, or the choice in force where it stands for none.
int OAEffect::GetStepChosenBy(const QualityParameter& setting, float value) const
{
    const int step = setting.StepOf(value);
    return IsChoiceStep(step, setting.numSteps) ? step : GetQualityStep(setting);
}

/// Before any parameter has reached a setter, the choices in force are the ones that a default value of 0 leaves.
void OAEffect::NoteNewProgramQualitySteps()
{
    for (const QualityParameter& setting : kQualityParameters) {
        m_nNewProgramQualitySteps[&setting - kQualityParameters] =
            GetStepChosenBy(setting, m_DefaultProgram.GetParam((this->*setting.index)()));
    }
}

std::optional<bool> OAEffect::ChoosesAsNewProgram(int index) const
{
    const QualityParameter* setting = FindQualityParameter(index);
    if (!setting)
        return std::nullopt;
    return GetStepChosenBy(*setting, getParameter(index)) == m_nNewProgramQualitySteps[setting - kQualityParameters];
}

/// [any] The caller may be the audio thread, so a linked choice is written to the shared storage at the next idle.
/// The linked poll keeps away from a setting while a choice is underway.
bool OAEffect::ChooseQualityStep(const QualityParameter& setting, int step)
{
    const size_t slot = &setting - kQualityParameters;
    ++m_nQualityChoicesUnderway[slot];
    const bool changed = (this->*setting.set)(step);
    if (changed && IsQualitySettingLinked())
        m_nQualityStepsToStore[slot] = step;
    --m_nQualityChoicesUnderway[slot];
    return changed;
}

/// [idle] Under the storage lock.
void OAEffect::WriteQualitySettings()
{
    for (const QualityParameter& setting : kQualityParameters) {
        const size_t slot = &setting - kQualityParameters;
        // A write that fails leaves the stored step as we last knew it, so that the poll doesn't take it back.
        if (const int step = m_nQualityStepsToStore[slot].exchange(0);
            step != 0 && StoreProductInt(setting.storedName, step))
            m_nLastKnownStoredSteps[slot] = step;
    }
}

void OAEffect::MaybeCheckForChangedLinkedQualitySetting()
{
    if (!IsQualitySettingLinked())
        return;
    std::array<int, kNumQualitySettings> taken{};
    std::array<int, kNumQualitySettings> before{};
    {
        // Our own choices go out first: otherwise the poll would read back the older values that they replace.
        const LockHolder hold(&m_storageLock);
        WriteStoredSettings();
        for (const QualityParameter& setting : kQualityParameters) {
            const size_t slot = &setting - kQualityParameters;
            // A choice made since the write is newer than anything stored. One that comes while we read is kept below.
            if (m_nQualityStepsToStore[slot] != 0 || m_nQualityChoicesUnderway[slot] != 0)
                continue;
            int step = 0;
            if (!QueryProductInt(setting.storedName, &step) || !IsStoredStepTakeable(setting, step))
                continue;
            // Only another instance's change is taken, and not the older step that our own failed write left there.
            if (m_nLastKnownStoredSteps[slot].exchange(step) == step)
                continue;
            before[slot] = GetQualityStep(setting);
            if ((this->*setting.set)(step))
                taken[slot] = step;
            KeepNewerQualityChoice(setting, &taken[slot]);
        }
    }
    // The host may answer by resuming us on another thread, whose poll would wait for the lock. A choice made since
    // has been shown by its own caller, and is not to be shown over with the step it replaced.
    for (const QualityParameter& setting : kQualityParameters) {
        const size_t slot = &setting - kQualityParameters;
        if (taken[slot] != 0 && taken[slot] == GetQualityStep(setting))
            ShowQualityStep(setting, taken[slot], HostEcho::kTellHost, before[slot]);
    }
}

/// A new instance starts from the machine's linked settings as from its defaults: no edit, and nothing to undo.
void OAEffect::TakeLinkedQualitySettingsAsDefaults()
{
    const int link = GetLinkQualitySettingsParamIndex();
    if (link < 0 || m_DefaultProgram.GetParam(link) == 0)
        return;
    for (const QualityParameter& setting : kQualityParameters) {
        int step = 0;
        if (!QueryProductInt(setting.storedName, &step) || !IsStoredStepTakeable(setting, step))
            continue;
        m_nLastKnownStoredSteps[&setting - kQualityParameters] = step;
        // A default that the product chose away from ours, such as a host's own, wins over the machine's.
        const int index = (this->*setting.index)();
        const float productDefault = m_DefaultProgram.GetParam(index);
        if (productDefault != 0 && setting.StepOf(productDefault) != GetQualityStep(setting))
            continue;
        m_DefaultProgram.SetParam(index, setting.ValueOf(step));
    }
}

bool OAEffect::IsStoredStepTakeable(const QualityParameter& setting, int step) const
{
    // Taking an unknown rating would fall back to the default, and so differ again at the next poll.
    if (setting.set == &OAEffect::SetQualityRating)
        return IsAllowableQualityRating(step);
    return IsChoiceStep(step, setting.numSteps);
}

/// A choice that came while the poll was taking a stored step may have been overwritten by it, and must win.
void OAEffect::KeepNewerQualityChoice(const QualityParameter& setting, int* taken)
{
    const size_t slot = &setting - kQualityParameters;
    // A choice takes a few instructions and calls nothing that could wait for idle.
    while (m_nQualityChoicesUnderway[slot] != 0)
        platform::Sleep(1);
    const int newer = m_nQualityStepsToStore[slot];
    if (newer != 0 && (this->*setting.set)(newer))
        *taken = newer;
}

/// The step that a setting's current choice stands for.
int OAEffect::GetQualityStep(const QualityParameter& setting) const
{
    const QualityStatus status = GetQualityStatus();
    // In the order of `kQualityParameters`.
    const int steps[kNumQualitySettings] = {
        status.rating,
        status.ditherMode + 1,
        status.bitDepth + 1,
        status.reportLatency + 1,
        status.offlineRender + 1,
        status.wysiwyg + 1,
    };
    return steps[&setting - kQualityParameters];
}

/// Brings the parameter, the host and the editor in line with a setting, without setting it a second time. Undo is to
/// give back the choice of `stepBefore`, where there is one; else the change is on record already.
void OAEffect::ShowQualityStep(const QualityParameter& setting, int step, HostEcho echo, std::optional<int> stepBefore)
{
    const int index = (this->*setting.index)();
    const float value = setting.ValueOf(step);
    if (value != getParameter(index)) {
        // The parameter may still hold 0, which chooses nothing, so the choice itself is what undo gives back.
        if (stepBefore && ShouldStoreUndoPoint(index))
            StoreUndoPoint(index, setting.ValueOf(*stepBefore));
        NotifyProductAndEditor(index, value, StoreParameter(index, value, UndoValue::kOnRecord));
    }
    if (echo == HostEcho::kTellHost)
        callHost(audioMasterAutomate, index, 0, nullptr, value);
    Request(&EditorLink::SetQMUpdatePending);
}

// Reading the settings

bool OAEffect::IsAllowableQualityRating(int rating) const
{
    for (const int* allowed = GetAllowableQualityRatings(); *allowed != kEndOfRatings; ++allowed) {
        if (*allowed == rating)
            return true;
    }
    return false;
}

int OAEffect::GetNearestAllowableQualityRating()
{
    int rating = m_nQualityRating;
    if (IsAllowableQualityRating(rating))
        return rating;
    m_nQualityRating.compare_exchange_strong(rating, kDefaultQualityRating);
    return kDefaultQualityRating;
}

const char* OAEffect::GetQualityModeStringFromRating(int rating) const
{
    const QualityMode* mode = FindQualityMode(rating);
    return mode ? mode->name : "UNKNOWN";
}

const char* OAEffect::GetCurrentQualityModeString()
{
    return GetQualityModeStringFromRating(GetNearestAllowableQualityRating());
}

void OAEffect::GetQualityModeFFTSettings(int* fftSize, int* kernelSize, int* power)
{
    *power = 1;
    if (const QualityMode* mode = FindQualityMode(GetNearestAllowableQualityRating())) {
        *fftSize = mode->fftSize;
        *kernelSize = mode->kernelSize;
    }
}

// A step that chooses nothing leaves the setting as it is, so it names the choice in force.
const char* OAEffect::GetQualityChoiceName(int index, float value) const
{
    const QualityParameter* setting = FindQualityParameter(index);
    if (!setting || !setting->choiceNames)
        return nullptr;
    int step = setting->StepOf(value);
    if (!IsChoiceStep(step, setting->numSteps))
        step = GetQualityStep(*setting);
    return setting->choiceNames[step - 1];
}

QualityStatus OAEffect::GetQualityStatus() const
{
    return {
        .rating = m_nQualityRating,
        .ditherMode = m_nDitherMode,
        .bitDepth = m_nBitDepth,
        .reportLatency = m_bReportLatency,
        .offlineRender = m_bOfflineRender,
        .wysiwyg = m_bWysiwyg,
        .ratingPending = m_bQualityRatingPending,
        .bitDepthPending = m_bBitDepthPending,
        .reportLatencyPending = m_bReportLatencyPending,
        .offlineRenderPending = m_bOfflineRenderPending,
        .latencyWarning = m_nLatencyWarning,
        .fftSize = m_nFftSize,
        .kernelSize = m_nKernelSize,
        .minProcessBlock = m_blockSizeLearner.GetBlockSize(),
        .minProcessBlockChanges = m_blockSizeLearner.GetTimesLearned(),
        .latencyUpdatePending = m_bLatencyUpdatePending,
        .netLatency = m_nNetLatency,
    };
}

bool OAEffect::IsAudioPlaying()
{
    const VstTimeInfo* time = getTimeInfo(kVstTransportPlaying);
    return !time || (time->flags & kVstTransportPlaying) != 0;
}

// Putting the settings in force

// Hosts suspend and resume around a bounce or a change of rate or block size, and what follows is to start from
// silence, also when no stop came between to clear the filters.
void OAEffect::resume()
{
    Restart(AudioOnItsWay::kForget);
}

// Idle restarts us while the transport is stopped, but a host may play then too, as in an export, and its own resume
// may have put the change in force since idle saw it pending. Then nothing is left to do, and the audio goes on.
bool OAEffect::ioChanged()
{
    Guarded([&] {
        suspend();
        Restart(AudioOnItsWay::kKeep);
    });
    return true;
}

// The host is called only before and after the work, with no lock held: it may answer by resuming the effect again,
// on this thread or on another.
void OAEffect::Restart(AudioOnItsWay audio)
{
    if (!m_bQualityModesSupported)
        return;
    m_bRetryAwaitsResume = false;
    MaybeCheckForChangedLinkedQualitySetting();
    if (const SignalWork work(m_signalWork, SignalWork::kWaitForTurn); work) {
        MaybeUpdateQualityModeSettings();
        Guarded([&] { FinishPendingWork(); });
        if (audio == AudioOnItsWay::kForget)
            ChangeSignalObjects(&OAEffect::ClearAllFFTFilters);
    }
    TellHostOfNewLatency();
}

void OAEffect::MaybeUpdateQualityModeSettings()
{
    m_bQualityRatingPending = false;
    int fftSize = m_nFftSize;
    int kernelSize = m_nKernelSize;
    int power = m_nResponsePower;
    GetQualityModeFFTSettings(&fftSize, &kernelSize, &power);

    if (m_nFirstFilterLatency < 0) {
        m_nFirstFftSize = fftSize;
        m_nFirstKernelSize = kernelSize;
    }
    m_nLatencyWarning = JudgeFilterLatency(fftSize - kernelSize / 2);
    if (m_nLatencyWarning == kLatencyGrowthRefused) {
        // A rating chosen while the latency went unreported is in force already and may be the longer one. Then
        // only the first filters are in time with what the host knows.
        const bool isLongerInForce = m_nFftSize - m_nKernelSize / 2 > m_nFirstFilterLatency;
        fftSize = isLongerInForce ? m_nFirstFftSize : m_nFftSize.load();
        kernelSize = isLongerInForce ? m_nFirstKernelSize : m_nKernelSize.load();
        power = m_nResponsePower;
    }
    const bool differs = fftSize != m_nFftSize || kernelSize != m_nKernelSize || power != m_nResponsePower;
    if (differs) {
        m_nFftSize = fftSize;
        m_nKernelSize = kernelSize;
        m_nResponsePower = power;
        m_bRebuildNeeded = true;
    }

    if (m_bRebuildNeeded || m_bBitDepthPending || m_bReportLatencyPending || m_bOfflineRenderPending)
        ApplyQualityModeSettingsOuter();
    m_bFirstResumePending = false;
    Request(&EditorLink::SetQMUpdatePending);
}

/// In the host that reads the latency only once, a shorter one can be padded but a longer one would be out of time.
ELatencyWarning OAEffect::JudgeFilterLatency(int latency)
{
    if (m_nFirstFilterLatency < 0)
        m_nFirstFilterLatency = latency;
    if (HostIsNotCubaseVst() || !m_bReportLatency || latency == m_nFirstFilterLatency)
        return kNoLatencyWarning;
    return latency > m_nFirstFilterLatency ? kLatencyGrowthRefused : kLatencyWouldShrink;
}

void OAEffect::ApplyQualityModeSettingsOuter()
{
    m_bBitDepthPending = false;
    m_bRebuildNeeded = false;
    ChangeSignalObjects(&OAEffect::ApplyQualityModeSettings);
    Request(&EditorLink::SetRefreshPending);
}

/// Runs `change` with the audio thread kept away. If it fails, the next `resume` builds everything afresh.
void OAEffect::ChangeSignalObjects(void (OAEffect::*change)())
{
    LockProcessing();
    if (!Guarded([&] { (this->*change)(); })) {
        m_bRebuildNeeded = true;
        m_bRetryAwaitsResume = true;
    }
    UnlockProcessing();
}
