#pragma once

#include "platform/Window.h"

namespace VSTGUI {

using enum platform::ButtonBits; // kLButton, kMButton, kRButton, kShift, kControl, kAlt, kApple
using enum platform::CursorId;   // kCursorArrow, kCursorCross, kCursorSizeNS, kCursorSizeAll, kCursorHand
using platform::KeyEvent;
using platform::kModifiers;
using platform::kMouseButtons;

/// In place of a set of buttons: ask the context.
constexpr int kCurrentButtons = -1;
/// Control-click, alone: back to the default.
constexpr int kResetButtons = kLButton | kControl;

/// [ui] The cursor that the window shows once the current mouse move is handled. Each move starts with the arrow.
/// There is one for each thread, since two editors may run on two threads.
extern constinit thread_local int gCursorId;

/// [ui] Shows a cursor at once in the window whose input is being handled, without changing `gCursorId`.
void showCursor(int cursorId);

} // namespace VSTGUI
