#pragma once

#include "framework/BlockSizeLearner.h"
#include "framework/EditorLink.h"
#include "framework/OAEffectProgram.h"
#include "framework/ParameterSpace.h"
#include "framework/Quality.h"
#include "framework/SignalWork.h"
#include "framework/UndoHistory.h"
#include "platform/Thread.h"
#include "vst/AudioEffectX.h"

#include <array>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <optional>

class FftFilterBase;

/// What every stereo effect of ours shares: parameters and programs, A/B sets, undo, stored settings, quality
/// settings, latency reporting and idle work. Each section below has a source file of its own.
///
/// Parameters 0 to numParams - 1 are live. The first numABParams of them belong to the active A/B set, and the
/// other set's values follow from index numParams on. Calls are [any] unless marked otherwise.
class OAEffect : public AudioEffectX {
public:
    static constexpr int kNumChannels = 2;

    OAEffect(audioMasterCallback audioMaster, int numParams, int numABParams);
    ~OAEffect() override;

    // Parameters and programs (OAEffect.cpp)

    /// The one road of every change. Finite values are stored as they come, also outside 0..1.
    void setParameter(int index, float value) override;
    float getParameter(int index) const override;
    bool isHostParameter(int index) const override { return index >= 0 && index < kMaxParams; }
    /// Sets a parameter as if the user had moved it, and tells the host whatever the index.
    void SetParameterAutomatedUngated(int index, float value);
    /// `SetParameterAutomatedUngated` for a change that follows from the change of `cause` being announced: one undo
    /// step takes back both, in a gesture or not.
    void SetParameterFollowing(int cause, int index, float value);
    void SetParameterFromChoice(int index, int choice, int numChoices);

    int GetParamSteps(int index, int numSteps) const { return NormalisedToStep(getParameter(index), numSteps); }
    bool IsParamOn(int index) const { return getParameter(index) != 0; }
    /// The value that `index` had before it was last set.
    float GetSnapshotParam(int index) const { return m_SnapshotProgram.GetParam(index); }
    const OAEffectProgram* GetDefaultProgramRecord() const { return &m_DefaultProgram; }

    int getProgram() const override { return m_nCurrentProgram; }
    void setProgram(int program) override;
    void setProgramName(const char* name) override;
    void getProgramName(char* name) const override;
    bool getProgramNameIndexed(int category, int index, char* text) const override;
    bool beginSetProgram() override { return true; }
    bool endSetProgram() override { return true; }

    /// Never above 1. `index` counts from `kPersistantParamBase`.
    float GetPersistantParam(int index) const;
    void SetPersistantParam(int index, float value);
    bool IsPersistantParamOn(int index) const { return GetPersistantParam(index) != 0; }

    bool getVendorString(char* text) const override;
    int getVendorVersion() const override { return 1000; }
    int getPlugCategory() const override { return kPlugCategEffect; }
    intptr_t vendorSpecific(int lArg, intptr_t lArg2, void* ptr, float floatArg) override;
    void process(float** inputs, float** outputs, int sampleFrames) override;

    bool GetIsProcessingLocked() const { return m_bProcessing; }

    // Undo and A/B (OAEffectUndo.cpp)

    /// [ui] All changes between the two are one undo step; pairs may nest. `kUndoTag` and `kRedoTag` are the press
    /// and release of those buttons instead.
    bool beginEdit(int index) override;
    bool endEdit(int index) override;

    /// [ui] Takes back one change or one gesture. With `inGroup`, everything back to the start of the gesture.
    virtual void Undo(bool inGroup);
    virtual void Redo(bool inGroup);
    virtual void StoreUndoPoint(int index, float value);
    virtual void ClearUndos();
    /// [ui] Makes the other set the active one. The host isn't told: it knows both sets.
    virtual void SwitchABProgram();
    /// [ui] Copies the active set, with its history, onto the other.
    virtual void CopyAtoB();

    bool CanUndo() const { return m_bCanUndo; }
    bool CanRedo() const { return m_bCanRedo; }
    bool IsInUndoGesture() const { return m_undoHistory.IsInGesture(); }
    bool IsUndoRedoButtonDown() const { return m_bUndoRedoButtonDown; }
    /// 0 for A, 1 for B.
    int GetABSet() const { return m_undoHistory.GetActiveSet(); }
    bool IsSwitchingAB() const { return m_bSwitchingAB; }
    /// While undo or redo stores the value on record of `index`, on the thread that does so. What the host does when it
    /// hears of that value is not part of it.
    bool IsUndoPuttingBack(int index) const
    {
        return m_nUndoPutBackIndex == index && m_undoPuttingBackThread == platform::CurrentThreadId();
    }

    // Quality settings (OAEffectQuality.cpp)

    /// Puts pending quality settings in force and finishes pending filter work, so that the next block is right.
    void resume() override;
    /// [idle] Restarts processing to put pending settings in force. The host hears of a new latency afterwards.
    bool ioChanged() override;

    QualityStatus GetQualityStatus() const;
    bool IsWysiwyg() const { return m_bWysiwyg; }
    bool IsQualitySettingLinked() const { return IsParamOn(GetLinkQualitySettingsParamIndex()); }
    /// A host that gives no time info counts as playing.
    bool IsAudioPlaying();

    /// The chosen rating if it is allowed. Any other is replaced by the default.
    int GetNearestAllowableQualityRating();
    /// Ends with `kEndOfRatings`.
    virtual const int* GetAllowableQualityRatings() const { return gAllowedQualityRatings; }
    virtual const char* GetQualityModeStringFromRating(int rating) const;
    virtual const char* GetCurrentQualityModeString();
    /// [any] The name of the choice that `value` of a quality setting's parameter stands for; a value that chooses
    /// nothing names the choice in force. Null for the rating and for any other parameter.
    const char* GetQualityChoiceName(int index, float value) const;
    virtual void GetQualityModeFFTSettings(int* fftSize, int* kernelSize, int* power);
    /// For a quality setting's parameter, whether its value chooses what a new program chooses; a value that chooses
    /// nothing stands for the choice in force. Nothing for any other parameter.
    std::optional<bool> ChoosesAsNewProgram(int index) const;

    // A product with quality settings says where it keeps them.
    virtual int GetLinkQualitySettingsParamIndex() const { return -1; }
    virtual int GetLinkQualitySettingsBitmapId() const { return -1; }
    virtual int GetQualityRatingParamIndex() const { return -1; }
    virtual int GetDitherModeParamIndex() const { return -1; }
    virtual int GetBitDepthParamIndex() const { return -1; }
    virtual int GetReportLatencyParamIndex() const { return -1; }
    virtual int GetOfflineRenderParamIndex() const { return -1; }
    virtual int GetWysiwygParamIndex() const { return -1; }

    // Idle work (OAEffectIdle.cpp)

    /// [idle] Does nothing while another idle call is running.
    int fxIdle() override;
    /// [idle] `fxIdle`, unless it has just run. The editor calls this while it is open, and the worker otherwise.
    void CallIdleIfDue();

protected:
    // What a product fills in

    /// The parameter has been set, perhaps to the value it had. `differs` says so reliably, whereas the previous value
    /// in the snapshot may already have been overwritten by another thread.
    virtual void ParameterChanged(int index, bool differs) = 0;
    virtual bool ShouldStoreUndoPoint(int /*index*/) const { return true; }
    virtual void Init() {}
    virtual void InitAfterProgramsSet() {}
    virtual void InitAfterParametersSet();
    virtual void Cleanup() {}
    /// [idle] Runs on every idle call.
    virtual void fxIdleInner() {}
    /// The dither type has changed.
    virtual void InPlaceApplyQualityModeSettings() {}
    /// Completes all that `fxIdleInner` still has to do. Runs as `SignalWork`.
    virtual void FinishPendingWork() {}
    /// [ui] Undo or redo has put back a step, in `walked`. What the product sets here with `SetParameterWithWalkedStep`
    /// becomes part of that step; nothing else is recorded.
    virtual void UndoStepPutBack(UndoHistory::Direction /*walked*/) {}

    // These three run as `SignalWork` with the processing flag held.

    /// Builds the signal objects for `m_nFftSize`, `m_nKernelSize`, `m_nResponsePower` and `m_nBitDepth`.
    virtual void ApplyQualityModeSettings() {}
    /// Passes the filters to `UpdateFFTSettings`.
    virtual void UpdateAllFFTSettings() {}
    /// Forgets all audio still on its way through the filters and the bypass lines. Their latency stays.
    virtual void ClearAllFFTFilters() {}

    // What a product may use

    /// While one of these lives, no change is recorded for undo.
    class NoUndoRecording {
    public:
        explicit NoUndoRecording(OAEffect& effect) : m_pauses(effect.m_nUndoRecordingPauses) { ++m_pauses; }
        ~NoUndoRecording() { --m_pauses; }
        NoUndoRecording(const NoUndoRecording&) = delete;

    private:
        std::atomic<int>& m_pauses;
    };

    /// Runs the three `Init` hooks and lets `ParameterChanged` see every parameter once. For the product's
    /// constructor, once the default record is filled and the stored settings are loaded.
    void InitProgramsAndParameters();
    /// Loads a stored setting whose name is in `m_pPersistantParamNames`.
    void InitPersistantParam(int index, float defaultValue);
    void InstallEditor(std::unique_ptr<AEffEditor> editor);
    /// Null without an editor.
    EditorLink* GetEditor() const { return m_editorLink; }
    /// [ui] Only from `UndoStepPutBack`: `SetParameterAutomatedUngated`, and a walk back over the step gives back the
    /// value that the parameter had before.
    void SetParameterWithWalkedStep(UndoHistory::Direction walked, int index, float value);

    OAEffectProgram* GetProgramRecord(int program) { return &m_Programs[program]; }
    OAEffectProgram* GetCurrentProgramRecord() { return GetProgramRecord(m_nCurrentProgram); }
    std::atomic<float>* GetParamPtr(int index) { return GetCurrentProgramRecord()->GetParamPtr(index); }
    /// Makes `program` current, with the values in use so far as the snapshot.
    void SelectProgram(int program);
    /// Announces every parameter as changed from its snapshot value.
    virtual void RefreshAllParameters();

    /// The last step of a product's constructor, and the first of its destructor.
    void StartIdleThread();
    void StopIdleThread();

    /// Waits for the processing flag, which keeps the audio thread away from the signal objects.
    void LockProcessing();
    /// [audio]
    bool TryLockProcessing() { return !m_bProcessing.exchange(true); }
    void UnlockProcessing() { m_bProcessing = false; }

    // Latency (OAEffectLatency.cpp)

    /// [audio] To be called for every block, before it is processed.
    void RegisterProcessBlockSizeToReduceLatency(float** inputs, int sampleFrames);
    /// Gives the filters of all channels the same block size, padding and dither, and reports their latency.
    void UpdateFFTSettings(std::initializer_list<FftFilterBase*> filters);
    void SetFilterDitherType(FftFilterBase* filter) const;

    OAEffectProgram m_DefaultProgram;
    int m_nNumPersistantParams = 0;
    std::array<const char*, kMaxPersistantParams> m_pPersistantParamNames{};

    bool m_bQualityModesSupported = false;
    SignalWorkLock m_signalWork;
    std::atomic<int> m_nFftSize{4096};
    std::atomic<int> m_nKernelSize{2048};
    std::atomic<int> m_nResponsePower{1};
    std::atomic<int> m_nBitDepth{kBitDepth32};
    /// How far bypassed audio must be delayed to stay in time. Belongs to `SignalWork`.
    int m_nCurrentLatency = 0;

private:
    static constexpr int kNumQualitySettings = 6;
    struct QualityParameter;
    static const QualityParameter kQualityParameters[kNumQualitySettings];

    int GetNumHostParams() const { return m_nNumParams + m_nNumABParams; }
    bool IsPersistantParam(int index) const;
    /// [idle] Writes the stored settings that have changed since the last write. The setters leave that to idle,
    /// because hosts may call them on their audio thread.
    void WriteStoredSettings();
    /// Whether a quality setting that a parameter change puts in force is echoed to the host. A caller that tells the
    /// host of the value itself leaves it to itself, so that the host hears of it once.
    enum class HostEcho { kTellHost, kLeaveToCaller };
    void SetParameterEchoing(int index, float value, HostEcho echo, int cause = ParkedChange::kNoCause);
    /// What undo is to give back to a changed parameter: the value before, or a quality setting's choice in force.
    /// `kOnRecord`: nothing is recorded, since the caller records the change itself or the value that brought it has
    /// been recorded already.
    enum class UndoValue { kChoiceInForce, kOnRecord };
    bool StoreParameter(int index, float value, UndoValue undo, int cause = ParkedChange::kNoCause);
    void RecordUndoPoint(int index, float value, int cause);
    void AnnounceParameter(int index, float value, bool differs, HostEcho echo);
    void AnnounceChangeFromSnapshot(int index, HostEcho echo);
    void AnnounceAllParameters(HostEcho echo);
    void NotifyProductAndEditor(int index, float value, bool differs);
    void Request(void (EditorLink::*request)());

    void WalkUndoHistory(UndoHistory::Direction direction, bool inGroup);
    void PutBack(int index, float value);
    /// What a walk keeps for the way back over an entry of `index`.
    float GetValueToGiveBack(int index) const;
    void CheckForChangeCanUndoOrRedo();

    // Each setter answers whether the setting has changed.
    bool SetQualityRating(int rating);
    bool SetDitherMode(int step);
    bool SetBitDepth(int step);
    bool SetReportLatency(int step);
    bool SetOfflineRender(int step);
    bool SetWysiwyg(int step);
    void ForwardQualityParameter(int index, float value, HostEcho echo);
    /// The setting whose parameter `index` is, or null, as it is for every index of a product without quality settings.
    const QualityParameter* FindQualityParameter(int index) const;
    std::optional<float> GetQualityChoiceInForce(int index) const;
    bool ChooseQualityStep(const QualityParameter& setting, int step);
    void WriteQualitySettings();
    void KeepNewerQualityChoice(const QualityParameter& setting, int* taken);
    int GetQualityStep(const QualityParameter& setting) const;
    int GetStepChosenBy(const QualityParameter& setting, float value) const;
    void ShowQualityStep(const QualityParameter& setting, int step, HostEcho echo, std::optional<int> stepBefore);
    bool IsAllowableQualityRating(int rating) const;
    bool IsStoredStepTakeable(const QualityParameter& setting, int step) const;
    void TakeLinkedQualitySettingsAsDefaults();
    void NoteNewProgramQualitySteps();
    void ForgetStoredQualitySteps();
    void MaybeCheckForChangedLinkedQualitySetting();
    /// Whether a restart empties the filters and the bypass lines. A rebuild always gives empty ones.
    enum class AudioOnItsWay { kForget, kKeep };
    void Restart(AudioOnItsWay audio);
    void MaybeUpdateQualityModeSettings();
    ELatencyWarning JudgeFilterLatency(int latency);
    void ApplyQualityModeSettingsOuter();
    void ChangeSignalObjects(void (OAEffect::*change)());

    void SetLatencyFromFilter(int latency, bool settingsChanged);
    void TellHostOfNewLatency();

    static unsigned IdleThreadProc(void* effect);
    void RunTimedIdlePass();
    void WorkWhileStopped();
    void RestartFilters();

    const int m_nNumParams;
    const int m_nNumABParams;
    std::array<OAEffectProgram, kNumPrograms> m_Programs;
    OAEffectProgram m_SnapshotProgram;
    std::atomic<int> m_nCurrentProgram{0};
    mutable VSTGUI::Lock m_programNameLock;
    std::array<std::atomic<float>, kMaxPersistantParams> m_fPersistantParams{};
    std::array<std::atomic<bool>, kMaxPersistantParams> m_bPersistantParamUnwritten{};
    EditorLink* m_editorLink = nullptr;
    std::atomic<bool> m_bProcessing{false};

    UndoHistory m_undoHistory;
    std::atomic<int> m_nUndoRecordingPauses{0};
    std::atomic<bool> m_bCanUndo{false};
    std::atomic<bool> m_bCanRedo{false};
    std::atomic<bool> m_bUndoRedoButtonDown{false};
    std::atomic<bool> m_bSwitchingAB{false};
    std::atomic<platform::ThreadId> m_undoPuttingBackThread{platform::kNoThread};
    std::atomic<int> m_nUndoPutBackIndex{-1};

    std::atomic<int> m_nQualityRating{kDefaultQualityRating};
    std::atomic<int> m_nDitherMode{0};
    std::atomic<bool> m_bReportLatency{true};
    std::atomic<bool> m_bOfflineRender{false};
    std::atomic<bool> m_bWysiwyg{false};
    std::atomic<bool> m_bQualityRatingPending{false};
    std::atomic<bool> m_bBitDepthPending{false};
    std::atomic<bool> m_bReportLatencyPending{false};
    std::atomic<bool> m_bOfflineRenderPending{false};
    std::atomic<bool> m_bFirstResumePending{true};
    /// Work on the signal objects failed after the user chose Cancel. Idle leaves the next try to `resume` or a new
    /// quality choice, since trying on every pass would bring the out-of-memory box straight back.
    std::atomic<bool> m_bRetryAwaitsResume{false};
    std::atomic<ELatencyWarning> m_nLatencyWarning{kNoLatencyWarning};
    /// For each quality setting, the step that is still to be written to the shared storage, or 0.
    std::array<std::atomic<int>, kNumQualitySettings> m_nQualityStepsToStore{};
    /// For each quality setting, the step that this instance last read from the shared storage or wrote there, or 0.
    std::array<std::atomic<int>, kNumQualitySettings> m_nLastKnownStoredSteps{};
    /// For each quality setting, the step that a new program chooses.
    std::array<int, kNumQualitySettings> m_nNewProgramQualitySteps{};
    /// For each quality setting, how many calls are choosing a step right now.
    std::array<std::atomic<int>, kNumQualitySettings> m_nQualityChoicesUnderway{};
    /// Keeps the writes and the linked poll in order when idle and `resume` run on two threads, which may be a host's
    /// audio thread that resumes the effect. `processReplacing` never takes it.
    VSTGUI::Lock m_storageLock;

    BlockSizeLearner m_blockSizeLearner;
    std::atomic<uint32_t> m_nLastProcessTick{0};
    std::atomic<bool> m_bLatencyUpdatePending{false};
    std::atomic<int> m_nNetLatency{0};
    std::atomic<bool> m_bHostUnawareOfLatency{false};

    // These belong to `SignalWork`.
    bool m_bRebuildNeeded = false; ///< The signal objects don't exist yet, or the last work on them failed.
    int m_nFirstFilterLatency = -1;
    int m_nFirstFftSize = -1; ///< With `m_nFirstKernelSize`, the settings that had the first latency.
    int m_nFirstKernelSize = -1;
    int m_nFirstReportedLatency = -1;
    bool m_bPadLatency = false;

    std::atomic<bool> m_bInFxIdle{false};
    std::atomic<uint32_t> m_nLastIdleTick{0};
    uint32_t m_nLastLinkPollTick = 0;
    bool m_bStoppedHandled = false;
    std::atomic<bool> m_bStopIdleThread{false};
    std::unique_ptr<platform::Thread> m_hIdleThread;
};
