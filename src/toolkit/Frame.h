#pragma once

#include "support/Guarded.h"
#include "toolkit/MouseTracker.h"
#include "toolkit/ViewContainer.h"

#include <atomic>

namespace VSTGUI {

class AEffGUIEditor;
class MouseMoveAwayHook;

/// [ui] True while a timer tick runs an editor's idle work on this thread.
extern constinit thread_local bool gInTimerIdle;

/// [ui] The root of the views: it owns the window and its pixels, redraws what is dirty and hands out the input.
///
/// It is shared, because every call from the window or the host keeps it alive: the editor can let go of it at any
/// time, even from inside a drag.
class CFrame final : public CViewContainer,
                     public std::enable_shared_from_this<CFrame>,
                     private platform::WindowListener {
public:
    /// Without a parent window the frame only draws into its pixels. `editor` may be null.
    static std::shared_ptr<CFrame> create(const CRect& size, void* parentWindow, AEffGUIEditor* editor);
    ~CFrame() override;

    /// [any] Ends any drag and removes the window; from now on no input or idle call gets through. On another thread
    /// than the one that is inside the frame, waits until that one has left it.
    void abort();
    /// [any] Whether the window exists.
    bool getOpenFlag() const { return m_open; }
    /// [any] True while input is being handled, which includes a whole drag, and while a menu or a text box is open.
    bool isInteracting() const { return m_handlingInput || m_focusView; }

    /// Draws what is dirty and shows it.
    void idle();
    void invalidate(const CRect& rect);
    /// The editor's `doIdleStuff`.
    void doIdleStuff();
    /// Lets a window of this thread paint itself while a drag keeps the thread busy.
    void processPaint();
    const PixelBuffer& pixels() const { return m_pixels; }

    /// The buttons and modifiers held. A drag is a loop, inside `CView::mouse`, of this form:
    ///
    ///     while (context->getMouseButtons() & kLButton) {
    ///         getMouseLocation(context, where);
    ///         ...
    ///         doIdleStuff();
    ///     }
    ///
    /// The state moves on only after its location has been read. So the first pass sees the press itself and the last
    /// sees where the button was released, however quick the click. When nothing has changed, the call sleeps briefly.
    /// No button is held once the frame is aborted, its window is gone or a view has been removed.
    int getMouseButtons();
    CPoint readMouseLocation() { return m_mouse.readLocation(); }
    /// Whether the press being handled is the second of a double click.
    bool isDoubleClick() const { return m_mouse.isDoubleClick(); }
    void setCursor(int cursorId);

    /// The focus view gets the keys, and `looseFocus` on a press elsewhere. Its `popup`, which it owns, is drawn above
    /// everything, in window coordinates, and gets all mouse input. Null ends both.
    void setFocusView(CView* view, CView* popup = nullptr);
    CView* getFocusView() const { return m_focusView; }

    /// Both go to the editor.
    void beginEdit(int tag);
    void endEdit(int tag);

    /// The host's calls, by way of the editor.
    void hostIdle();
    bool hostKey(const KeyEvent& key) { return OnKey(key); }
    bool hostWheel(float distance);

    CFrame* getFrame() override { return this; }

    /// For the editor to hold while it lets go of the frame.
    Lock frameLock;

private:
    friend class CViewContainer;
    class InputScope;

    CFrame(const CRect& size, AEffGUIEditor* editor);

    bool OnMouse(const platform::MouseEvent& event) override;
    bool OnKey(const KeyEvent& key) override;
    void OnKeyboardLost() override;
    void OnPaint(const platform::Area& area) override;
    void OnTimer() override;
    void OnDestroyed() override;

    /// Runs a call from the window or the host, unless the frame is aborted. True when it ran to its end.
    template <class Body>
    bool enter(Body body, std::source_location caller = std::source_location::current())
    {
        const LockHolder hold(&m_entryLock);
        return !m_aborted && Guarded(body, caller);
    }

    bool handleWaitingInput();
    bool handleMouse(CDrawContext& context, const platform::MouseEvent& event);
    void handlePress(CDrawContext& context, CPoint where);
    void handleMove(CDrawContext& context, CPoint where);
    void handleLeave(CDrawContext& context);

    void retire(std::unique_ptr<CView> view);
    void destroyRetiredViews();
    void stopInteracting();
    void collectDirtyViews();
    void redraw(const CRect& rect);
    void present(const CRect& rect);

    AEffGUIEditor* const m_editor;
    std::unique_ptr<platform::Window> m_window;
    Lock m_entryLock; ///< Held by every call from the window or the host.
    std::atomic<bool> m_aborted{false};
    std::atomic<bool> m_open{false};
    bool m_inHostIdle = false;

    PixelBuffer m_pixels;
    std::vector<CRect> m_invalid; ///< No two overlap.
    bool m_drawing = false;

    MouseTracker m_mouse;
    std::atomic<bool> m_handlingInput{false};
    bool m_keyboardLost = false;
    std::atomic<CView*> m_focusView{nullptr};
    CView* m_popup = nullptr;
    MouseMoveAwayHook* m_hoverClient = nullptr;
    Views m_retired; ///< Removed while input was being handled.
};

} // namespace VSTGUI
