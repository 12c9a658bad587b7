/*
 * Keeps, for each thread, the one object to be told when the pointer moves away; a new
 * registration replaces the last.
 */
#include "toolkit/MouseMoveAwayHook.h"

#include "support/Assert.h"
#include "toolkit/Input.h"

ZIL2_SOURCE_BANNER("MouseMoveAwayHook");

namespace VSTGUI {

constinit thread_local MouseMoveAwayHook* gMouseMoveAwayHook = nullptr;

MouseMoveAwayHook::~MouseMoveAwayHook()
{
    // Otherwise the next mouse move would call a destroyed object.
    if (gMouseMoveAwayHook == this)
        gMouseMoveAwayHook = nullptr;
}

void MouseMoveAwayHook::SetMouseMoveAwayHook()
{
    gMouseMoveAwayHook = this;
}

void MouseMoveAwayHook::ShowHandCursor(int cursorId, bool registerHover)
{
    gCursorId = cursorId;
    if (registerHover)
        SetMouseMoveAwayHook();
}

} // namespace VSTGUI
