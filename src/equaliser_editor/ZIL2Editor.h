#pragma once

#include "editor/FlipEditor.h"
#include "equaliser/AZIL2.h"
#include "equaliser/Parameters.h"
#include "equaliser_editor/ResponseCurves.h"

#include <array>
#include <atomic>
#include <memory>

class CFrequencyDataStore;
class CLevelMeter;
class ZIL2CompositeGraph;

/// Where the response graph lies; its width is that of the curves.
constexpr CRect gGraphRect(32, 35, 32 + kResponseColumns, 263);
/// While colours are edited, the picker takes the right of the graph's place and the slot buttons the left.
constexpr CRect gColorPickerRect(304, 35, 504, 263);
constexpr CRect gLevelMeterRect(504, 35, 547, 263);

/// The equaliser's editor: the flip-over editor with the equaliser's front panel. An edit of one channel reaches the
/// other by "Control Mode"; the response graph draws the curves that this editor works out.
///
/// Calls are [ui] unless marked otherwise.
class ZIL2Editor final : public FlipEditor, public EqualiserEditorLink {
public:
    explicit ZIL2Editor(AZIL2& owner);
    ~ZIL2Editor() override;

    /// The handle last edited takes the control channel, so that opening the editor is no edit.
    bool open(void* parentWindow) override;

    // What the effect calls

    /// [any] The response to be shown has changed. The graph takes it at the next idle step.
    void MarkCurvesStale() override;
    /// [audio] Skipped while the controls are being built or removed.
    void FeedLevelMeter(const float* left, const float* right, int sampleFrames) override;
    /// [any] Mirrors an edit made with this editor to the other channel, then shows the change.
    void setParameter(long index, float value) override;

    // What the controls call

    void valueChanged(CDrawContext* context, CControl* control) override;

    // What the response graph reads

    AZIL2& Equaliser() const { return m_equaliser; }
    /// 1 while "Control Channel" is on, else 0.
    int GetControlChannel() const;
    /// For `band` of `channel`, or of the control channel for -1.
    int GetHandleIndex(int band, int channel) const;
    /// Whether the two channels are shown with a curve and handles each.
    bool IsDisplayingLeftRight() const { return m_bDisplayLeftRight; }
    const ResponseCurves& GetResponseCurves() const { return m_dResponseDb; }
    CurveAxis GetCurveAxis() const { return {m_fLogFreqLow, m_fLogFreqSpan}; }
    /// Recomputes the handles and both curves. While the kernels being shown are out of date, the graph's curves stay
    /// stale, and the next drawing tries again.
    void CacheFilterGraph();

private:
    void AddFrontViewsInner() override;
    void InnerZeroControlPtrs() override;
    void AddBackViewsInner() override {}
    void UpdateUi() override;
    void IdleInner() override;
    void setParameterInner(long index, float value) override;
    void ControlCallbackInner(EControlCallback kind, CControl* control, float a, float b, float c) override;
    void UpdateABControls() override;

    // The front panel (ZIL2Editor.cpp)
    void AddGraph();
    void SetupColorControls();
    void AddLevelMeter();
    void AddTrimControls();
    void AddAnalyserControls();
    void AddResponseControls();
    void AddHistoryControls();
    void AddChannelControls();
    void AddFilterControls();

    // Edits and their mirroring (ZIL2EditorEdits.cpp)
    void MaybeMirror(int index, float value);
    void FollowEdit(int index);
    void MaybeRebuildForWysiwyg();
    void valueChangedInner(CDrawContext* context, CControl* control);
    void KeepTrimsLinked(CControl& control);
    bool HandleChannelButton(const CControl& control);
    bool HandleFilterControl(const CControl& control);
    bool HandleColorControl(const CControl& control);
    void Reset();
    void SetParam(int index, float value);

    // Bringing the panel in line with the parameters (ZIL2EditorUpdates.cpp)
    bool CheckShouldDisplayLeftRightInner();
    bool CheckShouldDisplayLeftRight();
    void UpdateChannelButtons(int channel);
    void UpdateFilterControls(int channel);
    void UpdateColorControls();
    void UpdateGraph(bool force);
    void TakeAxisFromGraph();
    void UpdateBandScale();

    float Param(int index) const;
    bool IsOn(int index) const { return Param(index) != 0; }

    AZIL2& m_equaliser;

    /// [any] Band and channel of the handle last edited.
    std::atomic<int> m_nSelectedHandle{2};
    int m_nLastSeenSelectedHandle = -1;
    bool m_bDisplayLeftRight = true;
    /// [any]
    std::atomic<bool> m_bLeftRightCheckPending{false};
    /// Set while an edit is being mirrored, which only ever happens on the UI thread.
    bool m_bMirroring = false;
    /// Set while Reset puts every control back, which mirrors nothing.
    bool m_bResetting = false;
    /// [any]
    std::atomic<bool> m_bCurvesStalePending{false};
    /// [any] Whether the panel as built shows mid and side.
    std::atomic<bool> m_bPanelShowsMidSide{false};
    /// Whether the graph as built shows the kernels in use rather than the designed response.
    bool m_bGraphShowsWysiwyg = false;
    int m_nSelectedColorSlot = 0;

    ZIL2CompositeGraph* m_pGraph = nullptr;
    /// [any] The audio thread reads it while holding `m_editorLock`.
    std::atomic<CLevelMeter*> m_pLevelMeter{nullptr};
    CKickButton* m_pResetButton = nullptr;
    COptionMenuExtended* m_pBandTypeMenu = nullptr;
    COnOffButtonExtended* m_pChannelsButton = nullptr;
    COnOffButtonExtended* m_pLeftButton = nullptr;
    COnOffButtonExtended* m_pRightButton = nullptr;
    COnOffButtonExtended* m_pLinkButton = nullptr;
    COnOffButtonExtended* m_pHpfButton = nullptr;
    CTextDrag* m_pHpfFreqDrag = nullptr;
    COnOffButtonExtended* m_pLpfButton = nullptr;
    CTextDrag* m_pLpfFreqDrag = nullptr;
    COnOffButtonExtended* m_pColorsButton = nullptr;
    CColorPicker* m_pColorPicker = nullptr;
    std::array<CTextButton*, kNumColourSettings> m_pColorSlotButtons{};
    CTextButton* m_pResetColorsButton = nullptr;
    CTextButton* m_pFillButton = nullptr;
    bool m_bColorEditing = false;

    /// The graph reads the stores; they stay alive until the panel is built again.
    std::array<std::shared_ptr<CFrequencyDataStore>, AZIL2::kNumAnalyserStores> m_analyserStores;

    ResponseCurves m_dResponseDb{};
    float m_fLogFreqLow = gLogMinFreq;
    float m_fLogFreqSpan = gLogFreqRange;
};
