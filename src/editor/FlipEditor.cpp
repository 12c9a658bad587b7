#include "editor/FlipEditor.h"

#include "framework/IdlePacing.h"
#include "framework/OAEffect.h"
#include "platform/Clock.h"
#include "support/Assert.h"
#include "support/Guarded.h"
#include "support/ScopedFlag.h"

ZIL2_SOURCE_BANNER("FlipEditor");

namespace {

/// Negative while `deadline` lies ahead, also across the wrap of the tick count.
int32_t MsSince(uint32_t deadline, uint32_t now)
{
    return static_cast<int32_t>(now - deadline);
}

} // namespace

/// Keeps every other thread away from the controls. The frame's lock comes first, because a drag already holds it
/// when the host closes the editor from inside that drag.
class FlipEditor::ControlsLock {
public:
    explicit ControlsLock(FlipEditor& editor) : m_frame(editor.frame)
    {
        if (m_frame)
            m_views.emplace(&m_frame->containerLock);
        m_first.emplace(&editor.m_editorLock);
        m_second.emplace(&editor.m_editorLock2);
    }

private:
    const std::shared_ptr<CFrame> m_frame;
    std::optional<LockHolder> m_views, m_first, m_second;
};

FlipEditor::FlipEditor(OAEffect* owner, int frontBitmapId, int backBitmapId, const CRect& flipRect, int backTextTop)
    : AEffGUIEditor(owner), m_pEffect(owner), m_rectFlip(flipRect), m_rectBackFlip(flipRect),
      m_nBackTextTop(backTextTop), m_pFrontBitmap(std::make_shared<CBitmap>(frontBitmapId)),
      m_pBackBitmap(std::make_shared<CBitmap>(backBitmapId))
{
    platform::MaskFloatingPointExceptions();
    rect.right = static_cast<int16_t>(m_pFrontBitmap->getWidth());
    rect.bottom = static_cast<int16_t>(m_pFrontBitmap->getHeight());
}

FlipEditor::~FlipEditor()
{
    // Not `close`: the product, whose hooks that calls, is gone by now.
    m_bIsOpen = false;
    abortFrame();
    DropFrame();
}

bool FlipEditor::open(void* parentWindow)
{
    Guarded([&] { OpenFrame(parentWindow); });
    return true;
}

void FlipEditor::OpenFrame(void* parentWindow)
{
    if (m_bIsOpen)
        close();

    AEffGUIEditor::open(parentWindow);
    ZeroControlPtrs();
    m_nFlipTime.reset();
    m_nNextIdleInnerTime.reset();
    createFrame({0, 0, m_pFrontBitmap->getWidth(), m_pFrontBitmap->getHeight()});
    m_uiThread = platform::CurrentThreadId();
    m_bIsOpen = true;

    if (!SkipDefaultFirstView())
        AddFrontViews();
    if (m_bIsOpen)
        UpdateUi();
}

void FlipEditor::close()
{
    m_bIsOpen = false;
    abortFrame();
    Guarded([&] { RemoveAllControls(); });
    DropFrame();
}

void FlipEditor::DropFrame()
{
    std::shared_ptr<CFrame> detached; // Destroyed after the locks are released.
    const ControlsLock hold(*this);
    if (frame) {
        const LockHolder holdFrame(&frame->frameLock);
        detached = detachFrame();
    }
    for (CBitmapResource& entry : m_GenericBitmaps)
        entry.ForgetAndClear();
    m_nGenericBitmapsAdded = 0;
    AEffGUIEditor::close();
}

void FlipEditor::RemoveAllControls()
{
    const ControlsLock hold(*this);
    ZeroControlPtrs();
    if (frame)
        frame->removeAll();
}

void FlipEditor::ZeroControlPtrs()
{
    const ControlsLock hold(*this);
    m_pFlipButton = m_pReturnButton = nullptr;
    m_pABButton = m_pCopyButton = m_pUndoButton = m_pRedoButton = nullptr;
    m_pQualityMenu = m_pBitDepthMenu = m_pReportLatencyMenu = nullptr;
    m_pOfflineRenderMenu = m_pDitherMenu = m_pWysiwygMenu = nullptr;
    m_pQualityStatusText = nullptr;
    m_pQualityInfoTexts = {};
    m_pGenericControls = {};
    m_nGenericControlsAdded = 0;
    InnerZeroControlPtrs();
}

void FlipEditor::AddFrontViews()
{
    m_bFrontShown = true;
    BuildSide(m_pFrontBitmap, &FlipEditor::AddFrontSide);
    idle();
}

void FlipEditor::AddBackViews(BACK_VIEW_TYPE type)
{
    m_nBackViewType = type;
    m_bFrontShown = false;
    BuildSide(m_pBackBitmap, &FlipEditor::AddBackSide);
}

void FlipEditor::ToggleFrontAndBack()
{
    if (m_bFrontShown)
        AddBackViews(kBackViewAbout);
    else
        AddFrontViews();
}

void FlipEditor::RefreshFrontOrBack()
{
    if (m_bFrontShown)
        AddFrontViews();
    else
        AddBackViews(m_nBackViewType);
}

// This never waits for the effect. Displays share the ownership of what they read, and if the effect replaces that
// meanwhile, it asks for another refresh.
void FlipEditor::BuildSide(const SharedBitmap& background, void (FlipEditor::*addViews)())
{
    if (!m_bIsOpen)
        return;

    const ScopedFlag building(m_bBuildingView);
    const ControlsLock hold(*this);
    m_bRefreshPending = false;
    Guarded([&] {
        RemoveAllControls();
        frame->setBackground(background);
        frame->invalidate(frame->getViewSize());
        (this->*addViews)();
    });
}

void FlipEditor::AddFrontSide()
{
    PreAddFrontViewsInner();
    AddFrontViewsInner();
    UpdateABControls();
    AddFlipButton(m_rectFlip);
    UpdateUndoRedoControls();
}

void FlipEditor::AddBackSide()
{
    PreAddBackViewsInner();
    AddBackViewTypeContent();
    if (m_bQualityModeOnBack && m_nBackViewType == kBackViewAbout)
        DisplayQualityModeControls();
    AddBackViewsInner();
    UpdateUi();
}

void FlipEditor::AddFlipButton(const CRect& area)
{
    m_pFlipButton = AddView(std::make_unique<CInvisibleButton>(area, this, true));
    m_pFlipButton->setTag(kNoParamTag);
}

void FlipEditor::RequestFlip(uint32_t delayMs)
{
    m_nFlipTime = platform::TickCount() + delayMs;
}

// Any step from here on may reach the host, which may close the editor, or call it again from inside.
void FlipEditor::idle()
{
    if (!m_bIsOpen || m_bInIdle || m_bBuildingView)
        return;

    {
        const ScopedFlag inIdle(m_bInIdle);
        AEffGUIEditor::idle();
        CarryOutUpdateRequests();
        CarryOutRebuildRequests();
        MaybeCallIdleInner();
    }
    if (m_pEffect && m_bIsOpen)
        m_pEffect->CallIdleIfDue();
}

// Each request is cleared first, so that one that arrives during the work gets a turn of its own.
void FlipEditor::CarryOutUpdateRequests()
{
    ShowPendingParameters();
    if (m_bUpdateUiPending.exchange(false))
        UpdateUi();
    if (m_bUndoRedoUpdatePending.exchange(false))
        UpdateUndoRedoControls();
    if (m_bQMUpdatePending.exchange(false))
        UpdateQMControls();
}

void FlipEditor::CarryOutRebuildRequests()
{
    if (IsUserBusy())
        return;

    if (m_bRefreshPending)
        RefreshFrontOrBack();
    if (m_nFlipTime && MsSince(*m_nFlipTime, platform::TickCount()) > 0) {
        m_nFlipTime.reset();
        ToggleFrontAndBack();
    }
}

bool FlipEditor::IsUserBusy() const
{
    return isInteracting() || (m_pEffect && (m_pEffect->IsInUndoGesture() || m_pEffect->IsUndoRedoButtonDown()));
}

void FlipEditor::MaybeCallIdleInner()
{
    const uint32_t now = platform::TickCount();
    if (!m_bIsOpen || (m_nNextIdleInnerTime && MsSince(*m_nNextIdleInnerTime, now) < 0))
        return;

    m_nNextIdleInnerTime = now + gIdleRate;
    IdleInner();
    platform::Sleep(1); // Gives way to other threads in a host that idles without a pause.
}
