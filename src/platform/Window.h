#pragma once

#include "platform/Service.h"

#include <cstdint>
#include <memory>

namespace platform {

/// The mouse buttons and modifier keys, as bits of one set.
enum ButtonBits : int { kLButton = 1, kMButton = 2, kRButton = 4, kShift = 8, kControl = 16, kAlt = 32, kApple = 64 };
constexpr int kMouseButtons = kLButton | kMButton | kRButton;
constexpr int kModifiers = kShift | kControl | kAlt | kApple;

/// The ids are those of Windows' system cursors.
enum CursorId : int {
    kCursorArrow = 32512,
    kCursorCross = 32515,
    kCursorSizeNS = 32645,
    kCursorSizeAll = 32646,
    kCursorHand = 32649,
};

/// The mouse in window coordinates, which are negative left of and above the window.
struct Pointer {
    int x = 0;
    int y = 0;
    int buttons = 0;
};

struct MouseEvent {
    /// `kLeave`: the pointer has gone from the window. During a drag the window keeps the pointer, and only tells of
    /// its leaving once the drag is over.
    enum Kind { kMove, kPress, kRelease, kWheel, kLeave };

    Kind kind = kMove;
    Pointer pointer;         ///< The state after the event.
    int button = 0;          ///< The one pressed or released.
    uint32_t timeMs = 0;     ///< When it happened, which may be well before it is delivered.
    float wheelDistance = 0; ///< In notches, positive away from the user.
};

struct KeyEvent {
    enum Key { kCharacter, kBackspace, kDelete, kEnter, kEscape, kLeft, kRight, kUp, kDown, kHome, kEnd };

    Key key = kCharacter;
    char character = 0; ///< Printable ASCII, for `kCharacter`.
};

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// [ui] What a window reports. Any call may come while another is still running, and none may throw.
class WindowListener {
public:
    /// True when a wheel event was used.
    virtual bool OnMouse(const MouseEvent& event) = 0;
    /// Only while the window captures the keyboard. True when the key was used.
    virtual bool OnKey(const KeyEvent& event) = 0;
    virtual void OnKeyboardLost() = 0;
    /// The area must be presented again.
    virtual void OnPaint(const Area& area) = 0;
    virtual void OnTimer() = 0;
    /// The window has gone without `Close`, along with its parent.
    virtual void OnDestroyed() = 0;

protected:
    ~WindowListener() = default;
};

/// [ui] A child window that shows pixels and reports input. Once it is closed or destroyed, its calls do nothing.
class Window {
public:
    virtual ~Window() = default;

    /// Removes the window from the screen. May be called from inside a listener call, or on another thread.
    virtual void Close() = 0;

    /// Shows `area`, which lies within the window, of `pixels`: the whole window's 0x00RRGGBB values, top row first.
    virtual void Present(const uint32_t* pixels, const Area& area) = 0;
    virtual void SetCursor(int cursorId) = 0;
    /// Takes the keyboard focus, or gives it back.
    virtual void CaptureKeyboard(bool capture) = 0;

    /// Delivers the waiting events, on systems where the host's own message loop doesn't.
    virtual void ProcessEvents() = 0;
    /// Delivers the waiting mouse events while a drag keeps the thread from its message loop.
    virtual void ProcessMouse() = 0;
    /// Lets one of the thread's windows paint itself, for the same reason.
    virtual void ProcessPaint() = 0;

    /// The mouse at this moment, whatever events are still waiting.
    virtual Pointer QueryPointer() = 0;
    virtual uint32_t DoubleClickMs() = 0;
};

struct WindowOptions {
    void* parent = nullptr; ///< The host's window: an `HWND`, or an X window id.
    int width = 0;
    int height = 0;
    bool idleTimer = false; ///< Calls `OnTimer` every 10 ms. Only Windows has such a timer.
};

class WindowSystem {
public:
    static WindowSystem& Native();

    /// Null when the window can't be made. The listener must own the window: it is kept alive during each event.
    virtual std::unique_ptr<Window> Open(const WindowOptions& options, std::weak_ptr<WindowListener> listener) = 0;

protected:
    ~WindowSystem() = default;
};

} // namespace platform
