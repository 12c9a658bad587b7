#pragma once

#include "editor/ColorControls.h"
#include "editor/DerivedControls.h"
#include "editor/PendingTags.h"
#include "editor/TextDrag.h"
#include "framework/EditorLink.h"
#include "platform/Thread.h"
#include "toolkit/AEffGUIEditor.h"
#include "toolkit/AnimKnob.h"

#include <array>
#include <atomic>
#include <optional>

class OAEffect;
struct QualityStatus;

/// An entry of the editor's bitmap cache.
struct CBitmapResource {
    SharedBitmap bitmap;
    int id = 0;

    void ForgetAndClear() { *this = {}; }
};

/// An editor with two sides on one frame: the product's controls on the front, the about page and the quality settings
/// on the back. A side is never patched; to flip or refresh, every control is removed and the side is built again.
///
/// Calls are [ui] unless marked otherwise. Other threads only leave requests, which `idle` carries out.
/// The host may close the editor from inside any call that reaches it, such as an automated parameter change. All
/// control pointers are null after that, so test them again. A product's destructor must call `close`.
class FlipEditor : public AEffGUIEditor, public CControlListener, public EditorLink {
public:
    static constexpr int NUM_GENERIC_CONTROLS = 200;
    static constexpr int NUM_GENERIC_BITMAPS = 200;
    static constexpr int kNoBitmap = -1;
    static constexpr uint32_t kFlipDelayMs = 100;

    enum BACK_VIEW_TYPE { kBackViewAbout = 0, kBackViewCustom = 19 };

    /// What an owner-drawn control reports. The sender says what the three numbers mean.
    enum EControlCallback { kFreqRangeChanged, kDbRangeChanged, kGenerateTone, kHandleDragged };

    /// `owner` may be null. The front bitmap gives the editor its size.
    FlipEditor(OAEffect* owner, int frontBitmapId, int backBitmapId, const CRect& flipRect, int backTextTop);
    ~FlipEditor() override;

    // Opening, closing, building and idling (FlipEditor.cpp)

    bool open(void* parentWindow) override;
    /// [any]
    void close() override;
    void idle() override;

    void AddFrontViews();
    void AddBackViews(BACK_VIEW_TYPE type);
    void ToggleFrontAndBack();
    void RefreshFrontOrBack();
    /// Flips at the first idle after the delay at which the user is not in the middle of something.
    void RequestFlip(uint32_t delayMs);
    bool IsFrontShown() const { return m_bFrontShown; }

    // These are [any].
    bool GetIsOpen() const override { return m_bIsOpen; }
    /// Whether the editor is open and the calling thread is the one that opened it.
    bool IsUiThread() const { return m_bIsOpen && m_uiThread == platform::CurrentThreadId(); }
    void SetUpdateUiPending() override { m_bUpdateUiPending = true; }
    void SetUndoRedoUpdatePending() override { m_bUndoRedoUpdatePending = true; }
    void SetQMUpdatePending() override { m_bQMUpdatePending = true; }
    void SetRefreshPending() override { m_bRefreshPending = true; }

    // Between the controls and the effect (FlipEditorBinding.cpp)

    void valueChanged(CDrawContext* context, CControl* control) override;
    void ControlCallback(EControlCallback kind, CControl* control, float a, float b, float c);
    /// [any] Moves the controls with this tag and calls `setParameterInner`: at once on the UI thread, otherwise at
    /// the next idle. An override may touch controls only if `GetIsChangeFromGui`.
    void setParameter(long index, float value) override;
    /// [any]
    bool GetIsChangeFromGui() const override { return m_changeFromGuiThread == platform::CurrentThreadId(); }
    /// Knobs stay linear whatever the host asks for.
    bool setKnobMode(int mode) override;

protected:
    // What a product fills in

    /// When true, `open` builds no side.
    virtual bool SkipDefaultFirstView() { return false; }
    virtual void PreAddFrontViewsInner() {}
    /// Runs with `m_editorLock` held, as do the other hooks that build a side.
    virtual void AddFrontViewsInner() = 0;
    virtual void PreAddBackViewsInner() {}
    virtual void AddBackViewCustomInner() {}
    virtual void AddBackViewsInner() {}
    /// Forgets the product's control pointers. Runs with `m_editorLock` held, on the thread that builds or closes.
    virtual void InnerZeroControlPtrs() = 0;
    /// Brings the controls that have no tag in line with the effect.
    virtual void UpdateUi() {}
    /// Runs once per `gIdleRate` at most.
    virtual void IdleInner() {}
    /// Follows a change on the UI thread, whichever thread made it. It must not call the host.
    virtual void setParameterInner(long /*index*/, float /*value*/) {}
    virtual void ControlCallbackInner(EControlCallback, CControl*, float /*a*/, float /*b*/, float /*c*/) {}

    // What a product may replace or extend

    virtual void RemoveAllControls();
    virtual void UpdateABControls();
    virtual void UpdateUndoRedoControls();
    virtual void AddBackAboutPage();
    /// `qualityNames` ends with null.
    virtual void DisplayQualityModeControlsInner(const char* const* qualityNames);

    /// For its own lifetime, makes `GetIsChangeFromGui` true on the calling thread. These may nest.
    class ChangeFromGui {
    public:
        explicit ChangeFromGui(FlipEditor& editor) : m_mark(editor.m_changeFromGuiThread) {}

    private:
        platform::ThreadMark m_mark;
    };

    // Controls that are bound by their tag (FlipEditorGenericControls.cpp). None of these returns null.

    /// Loads each bitmap once per opening.
    SharedBitmap GetBitmap(int resourceId);

    /// Adds a view to the frame and nothing more. If the editor has been closed, throws, which ends the build.
    template <class View>
    View* AddView(std::unique_ptr<View> view)
    {
        return RequireFrame().addView(std::move(view));
    }
    /// Adds a control to the frame and binds it. A null control is ignored.
    template <class Control>
    Control* AddControl(std::unique_ptr<Control> control, int tag)
    {
        Control* added = control ? AddView(std::move(control)) : nullptr;
        BindControl(added, tag);
        return added;
    }
    /// Gives a control the tag, and the tag's current and default values.
    void SetValuesFromTag(CControl* control, int tag);

    COnOffButtonExtended* AddOnOffButton(const CPoint& where, int bitmapId, int tag);
    CKickButton* AddKickButton(const CPoint& where, int bitmapId, int tag);
    CAnimKnob* AddAnimKnob(const CPoint& where, int bitmapId, int tag, int frames);
    CStaticText* AddStaticText(const CRect& size, const char* text, CFont font, CTxtFace face, CHoriTxtAlign align);
    CTextButton* AddTextButton(const CRect& size, const char* text, CFont font, CTxtFace face, int tag);
    /// `items` ends with null.
    COptionMenuExtended* AddOptionMenu(const CRect& size, const char* const* items, int tag);
    CColorPicker* AddColorPicker(const CRect& size, int tag);
    /// Takes its format and range from the defaults of `CTextDrag`. `bitmapId` may be `kNoBitmap`.
    CTextDrag* AddTextDrag(const CRect& size, int tag, CFont font, CTxtFace face, int bitmapId,
                           CTextDrag::ETextDragType type);

    // The back side's lines of text (FlipEditorBackViews.cpp). Each moves the text cursor `m_rectText` first.

    CStaticText* AddNewText(int lineStep, const char* text, CFont font, CTxtFace face, CHoriTxtAlign align);
    CStaticText* AddNewText(const CRect& line, const char* text, CFont font, CTxtFace face, CHoriTxtAlign align);
    CTextButton* AddNewTextButton(int lineStep, const char* text, CFont font, CTxtFace face);

    // The quality-mode panel (FlipEditorQualityPanel.cpp)

    void DisplayQualityModeControls();
    /// Does nothing while the panel isn't shown.
    void UpdateQMControls();

    OAEffect* const m_pEffect;

    /// Held while a side is built and while control pointers are forgotten. So the audio thread may use a control
    /// pointer while it holds this lock, which it must only ever try for.
    Lock m_editorLock;

    // A product may set these in its constructor.
    const char* m_szEffectName = "VST Plugin";
    CRect m_rectFlip;
    CRect m_rectBackFlip;
    int m_nBackTextTop;
    int m_nTextButtonHalfWidth = 60;
    CColor m_colourPanelBack = kBlackCColor;
    bool m_bQualityModeOnBack = false;
    bool m_bQualityModeAdvice = false;

    // A product may provide these with its front side.
    CControl* m_pABButton = nullptr;
    CControl* m_pCopyButton = nullptr;
    CControl* m_pUndoButton = nullptr;
    CControl* m_pRedoButton = nullptr;
    int m_nUndoBitmapId = kNoBitmap;
    int m_nUndoDisabledBitmapId = kNoBitmap;
    int m_nRedoBitmapId = kNoBitmap;
    int m_nRedoDisabledBitmapId = kNoBitmap;

    // The back side. A product's own layout fills these in.
    CRect m_rectText;
    CTextButton* m_pReturnButton = nullptr;
    COptionMenuExtended* m_pQualityMenu = nullptr;
    COptionMenuExtended* m_pBitDepthMenu = nullptr;
    COptionMenuExtended* m_pReportLatencyMenu = nullptr;
    COptionMenuExtended* m_pOfflineRenderMenu = nullptr;
    COptionMenuExtended* m_pDitherMenu = nullptr;
    COptionMenuExtended* m_pWysiwygMenu = nullptr;
    CStaticText* m_pQualityStatusText = nullptr;
    std::array<CStaticText*, 5> m_pQualityInfoTexts{};

private:
    class ControlsLock;

    void OpenFrame(void* parentWindow);
    void DropFrame();
    void ZeroControlPtrs();
    void BuildSide(const SharedBitmap& background, void (FlipEditor::*addViews)());
    void AddFrontSide();
    void AddBackSide();
    void AddFlipButton(const CRect& area);
    void MaybeCallIdleInner();
    void CarryOutUpdateRequests();
    void CarryOutRebuildRequests();
    bool IsUserBusy() const;

    void HandleABButtons(const CControl& control);
    void SendToEffect(CControl& control);
    bool TryShowParameterNow(int index, float value);
    void ShowParameter(int index, float value);
    void ShowPendingParameters();
    float GetValueOfTag(int tag) const;

    CFrame& RequireFrame();
    std::optional<int> UseGenericControlSlot();
    void EnterInControlTable(CControl* control);
    void BindControl(CControl* control, int tag);

    void AddBackViewTypeContent();

    COptionMenuExtended* AddQualityMenu(const CRect& size, const char* label, const char* const* entries);
    void UpdateQualityMenus(const QualityStatus& status, int rating);
    void UpdateQualityInfoTexts(const QualityStatus& status);
    bool HandleQualityMenu(const CControl& control);

    const SharedBitmap m_pFrontBitmap;
    const SharedBitmap m_pBackBitmap;
    CInvisibleButton* m_pFlipButton = nullptr;
    BACK_VIEW_TYPE m_nBackViewType = kBackViewAbout;
    bool m_bFrontShown = false;
    bool m_bBuildingView = false;
    bool m_bInIdle = false;
    std::optional<uint32_t> m_nFlipTime;
    std::optional<uint32_t> m_nNextIdleInnerTime;

    /// Keeps a thread that closes the editor from removing controls under the UI thread's `setParameter`.
    Lock m_editorLock2;
    std::atomic<bool> m_bIsOpen{false};
    std::atomic<platform::ThreadId> m_uiThread{platform::kNoThread};
    std::atomic<platform::ThreadId> m_changeFromGuiThread{platform::kNoThread};

    PendingTags m_pendingTags;
    std::atomic<bool> m_bUpdateUiPending{false};
    std::atomic<bool> m_bUndoRedoUpdatePending{false};
    std::atomic<bool> m_bQMUpdatePending{false};
    std::atomic<bool> m_bRefreshPending{false};

    std::array<CControl*, NUM_GENERIC_CONTROLS> m_pGenericControls{};
    int m_nGenericControlsAdded = 0;
    std::array<CBitmapResource, NUM_GENERIC_BITMAPS> m_GenericBitmaps;
    int m_nGenericBitmapsAdded = 0;
};
