// The frame's life, its drawing and its idle work. Its input is in FrameInput.cpp.

#include "toolkit/Frame.h"

#include "framework/IdlePacing.h"
#include "support/ScopedFlag.h"
#include "toolkit/AEffGUIEditor.h"
#include "toolkit/MouseMoveAwayHook.h"

#include <utility>

namespace VSTGUI {

constinit thread_local bool gInTimerIdle = false;

std::shared_ptr<CFrame> CFrame::create(const CRect& size, void* parentWindow, AEffGUIEditor* editor)
{
    // The frame and its views count from (0, 0), wherever the parent places the window: a size of
    // (10, 20, 110, 70) becomes (0, 0, 100, 50).
    const std::shared_ptr<CFrame> frame(new CFrame(size.movedTo({}), editor));
    if (parentWindow) {
        // A call from the window that arrives on another thread waits here until `m_window` and
        // `m_open` are set.
        const LockHolder hold(&frame->m_entryLock);
        // Shares ownership with `frame`, so whoever holds the listener keeps the whole frame
        // alive.
        const std::shared_ptr<platform::WindowListener> listener(frame, static_cast<WindowListener*>(frame.get()));
        const platform::WindowOptions options{parentWindow, size.width(), size.height(), gUseIdleTimer};
        frame->m_window = platform::Use<platform::WindowSystem>().Open(options, listener);
        frame->m_open = frame->m_window != nullptr;
    }
    return frame;
}

CFrame::CFrame(const CRect& size, AEffGUIEditor* editor)
    : CViewContainer(size), m_editor(editor), m_pixels(size.width(), size.height())
{
    constexpr size_t kUsualInvalidRects = 64;
    m_invalid.reserve(kUsualInvalidRects);
}

CFrame::~CFrame()
{
    // Both run here because in a base class's destructor this class's members would already be
    // gone.
    abort();
    removeAll();
}

void CFrame::abort()
{
    m_aborted = true; // Before the lock: this is what ends a drag on another thread.
    {
        const LockHolder hold(&m_entryLock);
        stopInteracting();
    }
    // Outside the lock, because closing may have to wait for the window's own thread.
    if (m_window)
        m_window->Close();
}

void CFrame::OnDestroyed()
{
    // Does nothing after `abort`, which has stopped the interaction itself.
    enter([&] { stopInteracting(); });
}

void CFrame::stopInteracting()
{
    // Cleared first, so that `setFocusView` no longer calls the window and a drag loop sees no
    // buttons.
    m_open = false;
    m_mouse.endDrag();
    setFocusView(nullptr);
}

void CFrame::retire(std::unique_ptr<CView> view)
{
    if (view.get() == m_focusView)
        setFocusView(nullptr);
    m_mouse.endDrag();
    m_retired.push_back(std::move(view));
    // During input the view's own code may still be on the stack, so it is only parked, and the
    // end of the input scope destroys it.
    if (!m_handlingInput)
        destroyRetiredViews();
}

void CFrame::destroyRetiredViews()
{
    // The list is emptied first, so a view retired from within `removed` can't disturb this loop.
    for (auto& view : std::exchange(m_retired, {})) {
        // The two pointers have different base types. Casting to void gives the address of the
        // complete object, which can be compared.
        if (dynamic_cast<void*>(m_hoverClient) == dynamic_cast<void*>(view.get()))
            m_hoverClient = nullptr;
        if (view.get() == m_focusView)
            setFocusView(nullptr);
        Guarded([&] { view->removed(view->getParentView()); });
        view.reset();
    }
}

void CFrame::invalidate(const CRect& rect)
{
    // Overlapping rectangles are merged, so that a display which advances with each draw is drawn once.
    CRect merged = rect.intersected(m_size);
    if (merged.isEmpty())
        return;
    for (auto other = m_invalid.begin(); other != m_invalid.end();) {
        if (!other->overlaps(merged)) {
            ++other;
            continue;
        }
        // The grown rectangle may now reach one that was already passed, so the search restarts.
        // With (0, 0, 10, 10) and (5, 20, 30, 30) listed, (20, 5, 25, 25) misses the first, merges
        // with the second into (5, 5, 30, 30), and then takes in the first as (0, 0, 30, 30). Each
        // merge shortens the list, so this ends.
        merged = merged.united(*other);
        m_invalid.erase(other);
        other = m_invalid.begin();
    }
    m_invalid.push_back(merged);
}

void CFrame::collectDirtyViews()
{
    // The qualified call bypasses overrides, so only the frame's own flag causes a full redraw.
    if (CView::isDirty())
        invalidate(m_size);
    for (const auto& view : views())
        if (view->isDirty())
            invalidate(view->getViewSize());
    setDirty(false);

    if (m_popup && m_popup->isDirty()) {
        invalidate(m_popup->getViewSize());
        m_popup->setDirty(false);
    }
}

void CFrame::idle()
{
    const LockHolder hold(&containerLock);
    if (m_aborted || m_drawing)
        return;
    const ScopedFlag drawing(m_drawing);

    collectDirtyViews();
    while (!m_invalid.empty()) {
        const CRect rect = m_invalid.back();
        // Taken off before drawing, because drawing may call `invalidate`, which changes the list.
        // What it adds is handled by this same loop.
        m_invalid.pop_back();
        redraw(rect);
        present(rect);
    }
}

void CFrame::redraw(const CRect& rect)
{
    CDrawContext context(m_pixels, this);
    const SharedBitmap& background = getBackground();
    // The black fill is skipped only if an opaque background reaches past the area's right and
    // bottom edges; left and top need no test, as areas are clipped to a frame that starts at (0,
    // 0).
    const bool covered = background && background->getNoAlpha() && !getTransparency() &&
                         rect.right <= background->getWidth() && rect.bottom <= background->getHeight();
    if (!covered)
        context.fillArea(rect, kBlackCColor);
    drawRect(&context, rect);

    if (m_popup) {
        const CDrawContext::Scope withinPopup(context, rect.intersected(m_popup->getViewSize()));
        m_popup->draw(&context);
    }
}

void CFrame::present(const CRect& rect)
{
    if (m_open && !rect.isEmpty())
        m_window->Present(m_pixels.row(0), {rect.left, rect.top, rect.width(), rect.height()});
}

void CFrame::OnPaint(const platform::Area& area)
{
    enter([&] {
        // Without pending changes of the frame's own, the stored pixels are shown again and no
        // view draws.
        if (CView::isDirty())
            idle();
        present(CRect(0, 0, area.width, area.height).movedTo({area.x, area.y}).intersected(m_size));
    });
}

void CFrame::processPaint()
{
    if (m_open)
        m_window->ProcessPaint();
}

void CFrame::doIdleStuff()
{
    if (m_editor && !m_aborted)
        m_editor->doIdleStuff();
}

void CFrame::OnTimer()
{
    // The flag belongs to the thread, so a tick for another frame is dropped too while one is
    // running.
    if (gInTimerIdle)
        return;
    const ScopedFlag inTimer(gInTimerIdle);
    enter([&] { doIdleStuff(); });
}

void CFrame::hostIdle()
{
    enter([&] {
        // A host may idle us from inside our own call to it; input has to wait until that has returned.
        const bool nested = m_inHostIdle || m_handlingInput;
        const ScopedFlag inHostIdle(m_inHostIdle);
        if (m_open && !nested)
            m_window->ProcessEvents();
        // Tested again, since the events just processed may have aborted the frame.
        if (m_editor && !m_aborted)
            m_editor->idle();
    });
}

void CFrame::beginEdit(int tag)
{
    if (m_editor)
        m_editor->beginEdit(tag);
}

void CFrame::endEdit(int tag)
{
    if (m_editor)
        m_editor->endEdit(tag);
}

} // namespace VSTGUI
