// How the frame hands out mouse and keyboard input.

#include "toolkit/Frame.h"
#include "toolkit/MouseMoveAwayHook.h"

#include <utility>

namespace VSTGUI {

using platform::MouseEvent;

constinit thread_local int gCursorId = kCursorArrow;

namespace {

/// The frame that is handling input on this thread.
constinit thread_local CFrame* gInputFrame = nullptr;

} // namespace

void showCursor(int cursorId)
{
    if (gInputFrame)
        gInputFrame->setCursor(cursorId);
}

/// While it lives, the views' code may be on the stack, and the thread's globals are this frame's.
class CFrame::InputScope {
public:
    explicit InputScope(CFrame& frame)
        : m_frame(frame), m_outerFrame(std::exchange(gInputFrame, &frame)),
          m_outerClient(std::exchange(gMouseMoveAwayHook, frame.m_hoverClient))
    {
        m_frame.m_handlingInput = true;
    }

    ~InputScope()
    {
        gInputFrame = m_outerFrame;
        m_frame.m_hoverClient = std::exchange(gMouseMoveAwayHook, m_outerClient);
        m_frame.m_mouse.endDrag();
        m_frame.m_handlingInput = false;
        m_frame.destroyRetiredViews();
    }

    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;

private:
    CFrame& m_frame;
    CFrame* const m_outerFrame;
    MouseMoveAwayHook* const m_outerClient;
};

bool CFrame::OnMouse(const MouseEvent& event)
{
    bool used = false;
    enter([&] {
        m_mouse.push(event);
        used = handleWaitingInput();
    });
    return used;
}

bool CFrame::hostWheel(float distance)
{
    bool used = false;
    enter([&] {
        if (m_open)
            used =
                OnMouse({.kind = MouseEvent::kWheel, .pointer = m_window->QueryPointer(), .wheelDistance = distance});
    });
    return used;
}

void CFrame::OnKeyboardLost()
{
    enter([&] {
        m_keyboardLost = true;
        handleWaitingInput();
    });
}

bool CFrame::OnKey(const KeyEvent& key)
{
    bool used = false;
    enter([&] {
        CView* const focusView = m_focusView;
        if (!focusView || m_handlingInput)
            return;
        const InputScope scope(*this);
        CDrawContext context(m_pixels, this);
        used = focusView->onKeyDown(&context, key);
    });
    return used;
}

/// Input that arrives while other input is being handled waits: for the drag to poll it, or for its turn here.
bool CFrame::handleWaitingInput()
{
    if (m_handlingInput)
        return true;

    CDrawContext context(m_pixels, this);
    bool used = false;
    while (m_open && !m_aborted) {
        const InputScope scope(*this);
        CView* const focusView = m_focusView;
        if (std::exchange(m_keyboardLost, false) && focusView)
            focusView->looseFocus(&context);
        else if (const auto event = m_mouse.pop(m_window->DoubleClickMs()))
            used = handleMouse(context, *event);
        else
            break;
    }
    return used;
}

bool CFrame::handleMouse(CDrawContext& context, const MouseEvent& event)
{
    const CPoint where(event.pointer.x, event.pointer.y);
    switch (event.kind) {
    case MouseEvent::kPress:
        handlePress(context, where);
        return true;
    case MouseEvent::kMove:
        handleMove(context, where);
        return true;
    case MouseEvent::kWheel:
        return m_focusView || onWheel(&context, where, event.wheelDistance);
    case MouseEvent::kLeave:
        handleLeave(context);
        return true;
    case MouseEvent::kRelease:
        break;
    }
    return false;
}

void CFrame::handlePress(CDrawContext& context, CPoint where)
{
    if (m_popup)
        return m_popup->mouse(&context, where, getMouseButtons());

    if (CView* const focusView = m_focusView) {
        if (focusView->hitTest(where - focusView->getParentOrigin(), getMouseButtons()))
            return;
        focusView->looseFocus(&context);
        if (m_aborted)
            return;
    }
    mouse(&context, where, kCurrentButtons);
}

void CFrame::handleMove(CDrawContext& context, CPoint where)
{
    gCursorId = kCursorArrow;
    MouseMoveAwayHook* const previous = std::exchange(gMouseMoveAwayHook, nullptr);
    if (m_popup)
        m_popup->mouseMove(&context, where, getMouseButtons());
    else
        mouseMove(&context, where, kCurrentButtons);
    if (previous && previous != gMouseMoveAwayHook)
        previous->MouseMovedAway(&context);
    setCursor(gCursorId);
}

/// Outside the window the pointer is over no view, so the hover ends as on a move onto the background, and views that
/// keep the last place the pointer was near let it go. The cursor is another window's business by now.
void CFrame::handleLeave(CDrawContext& context)
{
    if (MouseMoveAwayHook* const previous = std::exchange(gMouseMoveAwayHook, nullptr))
        previous->MouseMovedAway(&context);
    for (int index = 0; index < getNbViews(); ++index) {
        if (auto* const view = dynamic_cast<MouseMoveAwayHook*>(getView(index)))
            view->MouseLeftWindow(&context);
    }
}

int CFrame::getMouseButtons()
{
    if (!m_open || m_aborted)
        return 0;
    const int buttons = m_mouse.pollButtons(*m_window);
    return m_aborted ? 0 : buttons;
}

void CFrame::setCursor(int cursorId)
{
    if (m_open)
        m_window->SetCursor(cursorId);
}

void CFrame::setFocusView(CView* view, CView* popup)
{
    if (m_popup)
        invalidate(m_popup->getViewSize());
    m_popup = popup;
    const bool hadFocusView = m_focusView.exchange(view) != nullptr;
    if (m_open && hadFocusView != (view != nullptr))
        m_window->CaptureKeyboard(view != nullptr);
}

} // namespace VSTGUI
