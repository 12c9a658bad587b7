/*
 * Opens child windows inside a host's window and passes their messages to a listener. Procedure
 * finds the window object in the handle's user data, holds the listener for the length of one
 * message and lets Handle translate it; what Handle leaves unanswered goes to the default
 * procedure. Drawing runs the other way, from Present straight to the device. Close may come from
 * another thread than the one that owns the window, so the handle is atomic and the user data
 * changes under a lock. The window class is shared by the windows and counted by its uses.
 */
#include "platform/Window.h"

#include "platform/Thread.h"
#include "platform/win32/Module.h"

#include <atomic>
#include <cstdio>
#include <optional>
#include <utility>

#include <windows.h>
#include <windowsx.h>

namespace platform {
namespace {

constexpr UINT_PTR kIdleTimerId = 4951;
// A wish rather than a promise: WM_TIMER is made only when the queue has nothing more urgent, and
// ticks missed meanwhile merge into one.
constexpr UINT kIdleTimerMs = 10;

/// Guards the window class and every window's user data.
class RegistryLock {
public:
    // This kind of lock is not recursive. Code that holds it must not call anything that sends a
    // message to one of our windows, since Procedure takes it too.
    RegistryLock() { AcquireSRWLockExclusive(&s_lock); }
    ~RegistryLock() { ReleaseSRWLockExclusive(&s_lock); }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

private:
    static constinit inline SRWLOCK s_lock = SRWLOCK_INIT;
};

/// One use of the window class, which is registered for as long as there is any.
class WindowClassUse {
public:
    explicit WindowClassUse(WNDPROC procedure)
    {
        // The class is visible to the whole process, so its name carries the module's address: two
        // libraries loaded at once cannot share an address, and hence not a name.
        std::snprintf(name, sizeof name, "Plugin%p", static_cast<void*>(module));

        const RegistryLock lock;
        // Only the first use registers, so the procedure given by later ones is ignored; they all
        // have to pass the same one.
        if (s_uses++ > 0)
            return;
        WNDCLASSA windowClass{};
        // Without CS_DBLCLKS the second press of a double click arrives as an ordinary button-down
        // message, the only kind of press that TranslateMouse knows.
        windowClass.style = CS_GLOBALCLASS;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = module;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = name;
        UnregisterClassA(name, module); // It is left over if a window of another thread outlived its last use.
        RegisterClassA(&windowClass);
    }

    ~WindowClassUse()
    {
        const RegistryLock lock;
        if (--s_uses == 0)
            UnregisterClassA(name, module);
    }

    WindowClassUse(const WindowClassUse&) = delete;
    WindowClassUse& operator=(const WindowClassUse&) = delete;

    const HMODULE module = ThisModule();
    char name[32];

private:
    static constinit inline int s_uses = 0;
};

// The top bit marks a key that is down and makes the SHORT negative. The lowest bit, as in 0x0001,
// has another meaning and does not count.
bool IsDown(SHORT keyState)
{
    return keyState < 0;
}

int ButtonsOf(WPARAM keys)
{
    constexpr std::pair<WPARAM, int> kBits[] = {{MK_LBUTTON, kLButton},
                                                {MK_MBUTTON, kMButton},
                                                {MK_RBUTTON, kRButton},
                                                {MK_SHIFT, kShift},
                                                {MK_CONTROL, kControl}};
    // The message's key flags have no bit for Alt, so it is read separately. With MK_LBUTTON and
    // MK_SHIFT set and Alt up, the result is kLButton | kShift.
    int buttons = IsDown(GetKeyState(VK_MENU)) ? kAlt : 0;
    for (const auto& [mask, bit] : kBits)
        if (keys & mask)
            buttons |= bit;
    return buttons;
}

std::optional<MouseEvent> TranslateMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    struct Meaning {
        UINT message;
        MouseEvent::Kind kind;
        int button;
    };
    constexpr Meaning kMeanings[] = {
        {WM_MOUSEMOVE, MouseEvent::kMove, 0},           {WM_MOUSEWHEEL, MouseEvent::kWheel, 0},
        {WM_LBUTTONDOWN, MouseEvent::kPress, kLButton}, {WM_LBUTTONUP, MouseEvent::kRelease, kLButton},
        {WM_MBUTTONDOWN, MouseEvent::kPress, kMButton}, {WM_MBUTTONUP, MouseEvent::kRelease, kMButton},
        {WM_RBUTTONDOWN, MouseEvent::kPress, kRButton}, {WM_RBUTTONUP, MouseEvent::kRelease, kRButton},
    };

    for (const Meaning& meaning : kMeanings) {
        if (meaning.message != message)
            continue;
        // The macros keep the sign, which matters during a capture: left of or above the window
        // the coordinates are negative.
        POINT where{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MouseEvent event{meaning.kind, {}, meaning.button, static_cast<uint32_t>(GetMessageTime())};
        if (message == WM_MOUSEWHEEL) {
            // Unlike the other mouse messages, the wheel's carries screen coordinates.
            ScreenToClient(window, &where);
            // One notch is 120 units, so 120 gives 1.0, and a fine wheel's -60 gives -0.5.
            event.wheelDistance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        }
        event.pointer = {where.x, where.y, ButtonsOf(GET_KEYSTATE_WPARAM(wParam))};
        // Ensures that a press lists its own button among those held. A release gets no such
        // addition, as HandleMouse ends the capture once no button is left.
        if (event.kind == MouseEvent::kPress)
            event.pointer.buttons |= event.button;
        return event;
    }
    return std::nullopt;
}

std::optional<KeyEvent> TranslateKey(UINT message, WPARAM code)
{
    constexpr std::pair<WPARAM, KeyEvent::Key> kKeys[] = {
        {VK_BACK, KeyEvent::kBackspace}, {VK_DELETE, KeyEvent::kDelete}, {VK_RETURN, KeyEvent::kEnter},
        {VK_ESCAPE, KeyEvent::kEscape},  {VK_LEFT, KeyEvent::kLeft},     {VK_RIGHT, KeyEvent::kRight},
        {VK_UP, KeyEvent::kUp},          {VK_DOWN, KeyEvent::kDown},     {VK_HOME, KeyEvent::kHome},
        {VK_END, KeyEvent::kEnd},
    };
    // Text comes from WM_CHAR and the editing keys from WM_KEYDOWN. The message has to be checked
    // as well as the code, because the numbers overlap: 0x2E is a full stop in one and VK_DELETE
    // in the other. Backspace also produces a WM_CHAR, but its code lies below the space and is
    // not reported twice.
    if (message == WM_CHAR && code >= ' ' && code <= '~')
        return KeyEvent{KeyEvent::kCharacter, static_cast<char>(code)};
    for (const auto& [virtualKey, key] : kKeys)
        if (message == WM_KEYDOWN && code == virtualKey)
            return KeyEvent{key};
    return std::nullopt;
}

class Win32Window final : public Window {
public:
    Win32Window(const WindowOptions& options, std::weak_ptr<WindowListener> listener)
        : m_listener(std::move(listener)), m_width(options.width), m_class(std::in_place, Procedure)
    {
        // The class has to be registered by now, which m_class has done in the initializer list.
        // Messages sent during creation still find no user data and get the default handling.
        m_handle = CreateWindowExA(
            0, m_class->name, "Window", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, options.width,
            options.height, static_cast<HWND>(options.parent), nullptr, m_class->module, nullptr);
        if (!Exists())
            return;
        SetUserData(m_handle, this);
        if (options.idleTimer)
            SetTimer(m_handle, kIdleTimerId, kIdleTimerMs, nullptr);
    }

    ~Win32Window() override { Close(); }

    bool Exists() const { return m_handle != nullptr; }

    void Close() override
    {
        // Must be worked out while the handle is still set; the exchange below clears it.
        const bool onOwnThread = Exists() && GetWindowThreadProcessId(m_handle, nullptr) == GetCurrentThreadId();
        // CaptureKeyboard does nothing without a handle, so the focus is handed back before the
        // exchange.
        if (onOwnThread)
            CaptureKeyboard(false);

        // The exchange lets one caller through, so a second Close, or one after WM_DESTROY,
        // destroys nothing.
        if (const HWND handle = m_handle.exchange(nullptr)) {
            KillTimer(handle, kIdleTimerId);
            // From here on Procedure finds no object, so the listener hears no OnDestroyed for a
            // window that we close ourselves.
            SetUserData(handle, nullptr);
            if (onOwnThread)
                DestroyWindow(handle);
            else
                AskOwnThreadToDestroy(handle);
        }
        // Comes last because Windows refuses to unregister a class that still has windows. The
        // reset also makes a repeated Close give up its use only once.
        m_class.reset();
    }

    void Present(const uint32_t* pixels, const Area& area) override
    {
        const HWND handle = m_handle;
        // GetDC would take a null handle to mean the whole screen.
        const HDC device = handle ? GetDC(handle) : nullptr;
        if (!device)
            return;
        // The bitmap is just the area's rows, which spares us GDI's rules for a part of a top-down bitmap.
        BITMAPINFO rows{};
        rows.bmiHeader.biSize = sizeof rows.bmiHeader;
        rows.bmiHeader.biWidth = m_width;
        // A negative height means that the first row in memory is the top one.
        rows.bmiHeader.biHeight = -area.height;
        rows.bmiHeader.biPlanes = 1;
        rows.bmiHeader.biBitCount = 32;
        // `pixels` is the whole window's image, m_width pixels to a row. For an area at x 10, y 20
        // that is 30 wide and 5 high, in a window 400 wide, the source starts 20 * 400 = 8000
        // pixels in, has 5 rows, and is read from column 10.
        SetDIBitsToDevice(device, area.x, area.y, area.width, area.height, area.x, 0, 0, area.height,
                          pixels + area.y * m_width, &rows, DIB_RGB_COLORS);
        ReleaseDC(handle, device);
    }

    void SetCursor(int cursorId) override
    {
        // Kept even without a window, and applied again at each WM_SETCURSOR.
        m_cursorId = cursorId;
        if (Exists())
            ::SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(cursorId)));
    }

    void CaptureKeyboard(bool capture) override
    {
        // The flag changes before the focus does. When we give the focus away ourselves,
        // WM_KILLFOCUS thus finds the flag down and does not report the keyboard as lost.
        if (!Exists() || m_capturing.exchange(capture) == capture)
            return;
        if (capture && GetFocus() != m_handle)
            m_previousFocus = SetFocus(m_handle);
        else if (!capture && GetFocus() == m_handle)
            SetFocus(IsWindow(m_previousFocus) ? m_previousFocus : GetParent(m_handle));
    }

    void ProcessEvents() override {}

    void ProcessMouse() override
    {
        MSG message;
        // A handler may close the window, so its existence is checked each time round: with a null
        // handle, PeekMessage would take the mouse messages of every window on this thread.
        while (Exists() && PeekMessageA(&message, m_handle, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            if (message.message == WM_QUIT) // It passes every filter, and is meant for the host's loop.
                return PostQuitMessage(static_cast<int>(message.wParam));
            DispatchMessageA(&message);
        }
    }

    void ProcessPaint() override
    {
        MSG message;
        // The null handle matches any window of this thread, so the one paint message handled here
        // may be for another window than ours.
        if (!PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            return;
        if (message.message == WM_QUIT)
            PostQuitMessage(static_cast<int>(message.wParam));
        else
            DispatchMessageA(&message);
    }

    Pointer QueryPointer() override
    {
        POINT where{};
        if (!Exists() || !GetCursorPos(&where) || !ScreenToClient(m_handle, &where))
            return {};

        // Unlike the messages, these are the physical buttons.
        const bool swapped = GetSystemMetrics(SM_SWAPBUTTON);
        // With the buttons swapped, the physical left one counts as kRButton, which agrees with
        // what the messages report.
        const std::pair<int, int> keys[] = {{VK_LBUTTON, swapped ? kRButton : kLButton},
                                            {VK_RBUTTON, swapped ? kLButton : kRButton},
                                            {VK_MBUTTON, kMButton},
                                            {VK_SHIFT, kShift},
                                            {VK_CONTROL, kControl},
                                            {VK_MENU, kAlt}};
        Pointer pointer{where.x, where.y};
        for (const auto& [key, bit] : keys)
            if (IsDown(GetAsyncKeyState(key)))
                pointer.buttons |= bit;
        return pointer;
    }

    uint32_t DoubleClickMs() override { return GetDoubleClickTime(); }

private:
    static void SetUserData(HWND handle, Win32Window* window)
    {
        const RegistryLock lock;
        SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }

    /// Only a window's own thread can destroy it, and that thread may be waiting for this one. So the window is first
    /// cut loose from the library, which may then be unloaded before the thread gets round to it.
    static void AskOwnThreadToDestroy(HWND handle)
    {
        constexpr UINT kPatienceMs = 200;
        // Taken from user32 itself, since the address of the linked function could be that of a
        // jump stub inside this library.
        const FARPROC defaultProcedure = GetProcAddress(GetModuleHandleA("user32.dll"), "DefWindowProcA");
        SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(defaultProcedure));
        // The default procedure answers WM_CLOSE by destroying the window. If the thread does not
        // respond within the time limit, the posted message waits until it next handles its queue.
        if (!SendMessageTimeoutA(handle, WM_CLOSE, 0, 0, SMTO_NORMAL, kPatienceMs, nullptr))
            PostMessageA(handle, WM_CLOSE, 0, 0);
    }

    static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) noexcept
    {
        Win32Window* window;
        std::shared_ptr<WindowListener> listener; // Keeps the window's object alive, too.
        {
            // Clearing the user data takes the same lock, so the object cannot go away between
            // reading the pointer and locking its listener. The lock ends with this block because
            // Handle may need it again, and so may Close if letting go of the listener destroys
            // the window object.
            const RegistryLock lock;
            window = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(handle, GWLP_USERDATA));
            if (window)
                listener = window->m_listener.lock();
        }
        if (listener)
            if (const auto result = window->Handle(*listener, handle, message, wParam, lParam))
                return *result;
        return DefWindowProcA(handle, message, wParam, lParam);
    }

    /// Nothing when the default handling should follow.
    std::optional<LRESULT> Handle(WindowListener& listener, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (const auto mouse = TranslateMouse(handle, message, wParam, lParam))
            return HandleMouse(listener, handle, *mouse);
        // A key that the listener declines, or that comes while the keyboard is not captured, goes
        // on to the default handling.
        if (const auto key = TranslateKey(message, wParam); key && m_capturing && listener.OnKey(*key))
            return 0;

        switch (message) {
        case WM_TIMER:
            if (wParam != kIdleTimerId)
                break;
            LowerThreadPriority();
            listener.OnTimer();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // The pair marks the stale part as valid, without which WM_PAINT would keep coming.
            // The drawing itself goes through a device of its own in Present.
            BeginPaint(handle, &paint);
            EndPaint(handle, &paint);
            const RECT& stale = paint.rcPaint;
            // The rectangle's right and bottom edges are exclusive: 10, 20, 110, 70 becomes an
            // area at 10, 20 of 100 by 50.
            listener.OnPaint({stale.left, stale.top, stale.right - stale.left, stale.bottom - stale.top});
            return 0;
        }
        case WM_ERASEBKGND: // Every pixel is painted, so erasing would only flicker.
            return TRUE;
        case WM_SETCURSOR: // The default handling would put the arrow back.
            SetCursor(m_cursorId);
            return TRUE;
        case WM_MOUSELEAVE:
            // The system drops its tracking when it sends this message, so the next move has to
            // ask anew.
            m_trackingLeave = false;
            // It may have waited behind a drag, which keeps the pointer and may have brought it back.
            if (GetCapture() != handle)
                NoteWhetherPointerLeft(listener, handle);
            return 0;
        case WM_GETDLGCODE:
            if (!m_capturing)
                break;
            // Keeps a host's dialog from using the arrows, Enter or Escape for its own navigation
            // while we capture the keyboard.
            return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KILLFOCUS:
            if (m_capturing.exchange(false))
                listener.OnKeyboardLost();
            break;
        case WM_DESTROY:
            // Reached when something other than Close destroys the window, such as the end of its
            // parent. Clearing the handle first keeps a Close made from OnDestroyed from
            // destroying it again.
            m_handle = nullptr;
            SetUserData(handle, nullptr);
            listener.OnDestroyed();
            break;
        }
        return std::nullopt;
    }

    std::optional<LRESULT> HandleMouse(WindowListener& listener, HWND handle, const MouseEvent& event)
    {
        // The capture brings us the moves and the release outside the window.
        bool released = false;
        if (event.kind == MouseEvent::kPress) {
            // Held until no mouse button is down. If left and right are pressed and left is let
            // go, kRButton is still set and the capture stays; it ends with the right button's
            // release.
            SetCapture(handle);
        } else if (!(event.pointer.buttons & kMouseButtons) && GetCapture() == handle) {
            ReleaseCapture();
            released = true;
        }

        // The default handling passes the wheel on to the host.
        const bool used = listener.OnMouse(event);
        // No leaving is tracked during a drag, so the pointer's place is checked at its end.
        // Otherwise the first move after an untracked spell starts the tracking.
        if (released || (event.kind == MouseEvent::kMove && !m_trackingLeave && GetCapture() != handle))
            NoteWhetherPointerLeft(listener, handle);
        if (!used && event.kind == MouseEvent::kWheel)
            return std::nullopt;
        return 0;
    }

    /// The system tells of the pointer's leaving only once it has been asked to, and only once each time. The pointer
    /// may lie within our rectangle and yet over another window, such as a host's floating one: then it has left us
    /// too. Asking then would take the tracking from that window, and Windows would answer at once that the pointer
    /// is gone, over and over.
    void NoteWhetherPointerLeft(WindowListener& listener, HWND handle)
    {
        if (!Exists()) // the event may have closed it
            return;
        POINT screen{};
        if (!GetCursorPos(&screen) || WindowFromPoint(screen) != handle) {
            listener.OnMouse({.kind = MouseEvent::kLeave, .pointer = QueryPointer()});
            return;
        }
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle, 0};
        // If the request fails, the flag stays down and the next move tries again.
        m_trackingLeave = TrackMouseEvent(&track);
    }

    // Weak, so that an open window does not keep its listener alive.
    const std::weak_ptr<WindowListener> m_listener;
    const int m_width;
    std::optional<WindowClassUse> m_class;
    std::atomic<HWND> m_handle{nullptr};
    std::atomic<bool> m_capturing{false};
    // True while the system still owes us a WM_MOUSELEAVE.
    bool m_trackingLeave = false;
    HWND m_previousFocus = nullptr;
    int m_cursorId = kCursorArrow;
};

class Win32WindowSystem final : public WindowSystem {
    std::unique_ptr<Window> Open(const WindowOptions& options, std::weak_ptr<WindowListener> listener) override
    {
        auto window = std::make_unique<Win32Window>(options, std::move(listener));
        // Dropping the failed object also gives back its use of the window class.
        if (!window->Exists())
            return nullptr;
        return window;
    }
};

} // namespace

WindowSystem& WindowSystem::Native()
{
    static constinit Win32WindowSystem system;
    return system;
}

} // namespace platform
