#pragma once

namespace VSTGUI {

class CDrawContext;

/// [ui] Lets a view learn that the pointer has left it. The view claims the role of hover client on every move over
/// itself, and is told of the first move on which it doesn't. Derive from it virtually.
class MouseMoveAwayHook {
public:
    virtual ~MouseMoveAwayHook();

    virtual void SetMouseMoveAwayHook();
    virtual void MouseMovedAway(CDrawContext*) {}
    /// The pointer has left the window, wherever it was before. A view that keeps the last place the pointer was near
    /// while the pointer is elsewhere in the window lets it go here.
    virtual void MouseLeftWindow(CDrawContext*) {}
    /// Sets `gCursorId`, and with `registerHover` claims the role.
    virtual void ShowHandCursor(int cursorId, bool registerHover);
};

/// [ui] The hover client of the frame that is handling input on this thread. Between events the frame keeps it, so
/// that one editor never calls into the views of another.
extern constinit thread_local MouseMoveAwayHook* gMouseMoveAwayHook;

} // namespace VSTGUI
