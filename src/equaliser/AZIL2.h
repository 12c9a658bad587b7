#pragma once

#include "dsp/Complex.h"
#include "equaliser/EqualiserEditorLink.h"
#include "equaliser/IdealResponse.h"
#include "equaliser/Parameters.h"
#include "framework/OAEffect.h"

#include <array>
#include <atomic>
#include <memory>
#include <span>

class CFrequencyDataStore;
struct SignalObjects;

/// The equaliser. Each section below has a source file of its own. Calls are [any] unless marked otherwise.
class AZIL2 final : public OAEffect {
public:
    /// Makes an editor that also implements `EditorLink` and `EqualiserEditorLink`. It runs while the effect is
    /// being constructed, before the parameters have their values.
    using EditorFactory = std::unique_ptr<AEffEditor> (*)(AZIL2& effect);

    /// The audio feeds the first two, one for each channel.
    static constexpr int kNumAnalyserStores = 4;

    // Identity and programs (AZIL2.cpp)

    explicit AZIL2(audioMasterCallback audioMaster, EditorFactory makeEditor = nullptr);
    ~AZIL2() override;

    bool getEffectName(char* text) const override;
    bool getProductString(char* text) const override;
    void setSampleRate(float rate) override;
    /// A program that was never edited takes over the settings in use and brings only its guide.
    void setProgram(int program) override;

    int GetLinkQualitySettingsParamIndex() const override { return kQualityModeLink; }
    int GetLinkQualitySettingsBitmapId() const override;
    int GetQualityRatingParamIndex() const override { return kQualityModeRating; }
    int GetDitherModeParamIndex() const override { return kDitherMode; }
    int GetBitDepthParamIndex() const override { return kBitDepth; }
    int GetReportLatencyParamIndex() const override { return kReportLatency; }
    int GetOfflineRenderParamIndex() const override { return kOfflineRender; }
    int GetWysiwygParamIndex() const override { return kWysiwyg; }

    // Names, defaults and display texts (AZIL2ParameterTable.cpp)

    /// Also names the persistent settings.
    void getParameterName(int index, char* text) override;
    void getParameterLabel(int index, char* text) override;
    void getParameterDisplay(int index, char* text) override;
    static float GetPersistantParamDefault(int index);

    // Decoded parameters

    EBandType GetBandType() const { return ValueToBandType(getParameter(kBandType)); }
    EControlMode GetControlMode() const { return ValueToControlMode(getParameter(kControlMode)); }
    void SetControlMode(EControlMode mode) { SetParameterFromChoice(kControlMode, mode, kNumControlModes); }
    int GetGuideIndex() const { return ValueToGuideIndex(getParameter(kGuideDisplay)); }
    float GetTrimLeftDb() const { return ValueToTrimDb(getParameter(kTrimLeft)); }
    float GetTrimRightDb() const { return ValueToTrimDb(getParameter(kTrimRight)); }
    /// In Hz; `kUnusedBandFrequency` for a band beyond the current layout.
    float GetBandFrequency(int band) const { return GetBandLayout(GetBandType()).centres[band]; }
    float GetBandGainDb(int bandChannelIndex) const
    {
        return ValueToGainDb(getParameter(gBandGainParam[bandChannelIndex]));
    }

    // What a change means (AZIL2ParameterChanges.cpp)

    /// Whether the latest `setParameter` of `index` changed it. Always true for a persistent setting.
    bool ParamDiffersFromSnapshot(int index) const;
    /// "Trim Right" less "Trim Left" when "Trim Link" was switched on.
    float GetTrimLinkOffset() const { return trimLinkOffset; }
    /// Parameter `a` less parameter `b` when "Control Mode" was set to "Linked".
    float GetLinkOffset(int a, int b) const { return linkedSnapshot.GetParam(a) - linkedSnapshot.GetParam(b); }
    /// The gains being set carry each channel's curve over to a new layout, and must not be mirrored.
    bool IsDerivingBandGains() const { return m_updatesDisabled; }

    // From the parameters to the kernels (AZIL2FilterUpdate.cpp)

    void SetFiltersNeedUpdating() { m_filtersNeedUpdating = true; }
    /// Whether an update is wanted or under way.
    bool IsFilterUpdatePending() const { return m_filtersNeedUpdating || m_updateStage != UpdateStage::Idle; }
    /// [idle] Advances a pending update for about 50 ms at most. Does nothing while another thread is at it, nor after
    /// a design that failed until something asks for a new one.
    void UpdateFilters();

    /// The response that the latest update set out to build.
    IdealResponse GetIdealResponse() const;

    /// The bins of a kernel, from 0 Hz to half the sample rate.
    using AppliedResponse = std::span<const Complex<double>>;

    /// [ui] Calls `read(channel0, channel1)` with the two `AppliedResponse`s that the audio is multiplied by. Never
    /// waits: returns false instead while they are out of date, being replaced or missing.
    template <class Reader>
    bool ReadAppliedResponses(Reader&& read)
    {
        const SignalWork work(m_signalWork, SignalWork::kOnlyIfFree);
        if (!work || !m_signal || IsFilterUpdatePending())
            return false;
        read(GetAppliedResponse(0), GetAppliedResponse(1));
        return true;
    }

    // Signal objects (AZIL2SignalObjects.cpp)

    /// A display shares in a store, so it stays valid when a quality change replaces it. Null when there is none.
    std::shared_ptr<CFrequencyDataStore> GetAnalyserStore(int index) const;

    // Audio (AZIL2AudioPath.cpp)

    void processReplacing(float** inputs, float** outputs, int sampleFrames) override;

private:
    /// A design that failed stays at `DesigningKernels`, so that `resume` tries it again; idle waits for a new request.
    enum class UpdateStage { Idle, ComputingResponse, DesigningKernels };

    void Init() override;
    void InitAfterProgramsSet() override;
    void InitAfterParametersSet() override;
    void InitDefaults();

    void ParameterChanged(int index, bool differs) override;
    bool IsEditOfTheProgram(int index) const;
    bool HoldsEdit() const;
    void MaybeEndPreset(int index);
    void UndoStepPutBack(UndoHistory::Direction walked) override;
    bool IsNewLayoutFromEditor() const;
    void DeriveGainsForNewLayout();

    void fxIdleInner() override { UpdateFilters(); }
    void FinishPendingWork() override;
    void AdvanceUpdate();
    void UpdateFilterCalcCache();
    bool UpdateCachedIdealisedResponse(int count);
    IdealResponse::BandGains GetBandGains(float scale) const;
    void CommitKernels();
    AppliedResponse GetAppliedResponse(int channel) const;

    void ApplyQualityModeSettings() override;
    void UpdateAllFFTSettings() override;
    void InPlaceApplyQualityModeSettings() override { m_ditherChanged = true; }
    void ClearAllFFTFilters() override;
    void CleanupFFTObjects();
    void Cleanup() override;
    void BuildSignalObjects();

    void RunSignalObjects(float** inputs, float** outputs, int sampleFrames, bool bypass) noexcept;
    void ApplyTrims(float* left, float* right, int sampleFrames) const;

    const char* const effectName = "ZIL2 Corvan";
    const EditorFactory m_makeEditor;
    EqualiserEditorLink* m_displays = nullptr;

    std::atomic<float> trimLinkOffset{0};
    OAEffectProgram linkedSnapshot;

    /// Replaced only as `SignalWork`, with the processing flag and `m_displayDataLock` held. Any one of the three
    /// therefore keeps it alive.
    std::unique_ptr<SignalObjects> m_signal;
    std::atomic<bool> m_ditherChanged{false};

    std::atomic<bool> m_filtersNeedUpdating{true};
    std::atomic<bool> m_updatesDisabled{false};
    std::atomic<UpdateStage> m_updateStage{UpdateStage::Idle};
    /// The latest kernel design threw, most likely after Cancel in the out-of-memory box. Idle leaves the next try to
    /// a new request (a change of the response, a quality change or `resume`), and the audio keeps the kernels it has.
    std::atomic<bool> m_designFailed{false};
    int m_nextBin = 0;

    /// Guards what the editor copies, against the `SignalWork` that writes it.
    mutable VSTGUI::Lock m_displayDataLock;
    IdealResponse m_idealResponse;
};
