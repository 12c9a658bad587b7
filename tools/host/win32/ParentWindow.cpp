/*
 * Opens a borderless popup for an editor and treats a hidden window as a closed one. `WM_CLOSE`
 * hides it, `HandleEvents` then returns false, and the destructor finally destroys it. Messages
 * must be pumped on the thread that created the window.
 */
#include "tools/host/ParentWindow.h"

#include <stdexcept>

#include <windows.h>

namespace host {
namespace {

constexpr const char* kClassName = "ZIL2HostWindow";

// Closing only hides the window: the editor must leave it before it is destroyed.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_CLOSE)
        return DefWindowProcA(window, message, wParam, lParam);
    ShowWindow(window, SW_HIDE);
    return 0;
}

HWND Create(const char* title, DWORD style, int x, int y, int width, int height)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    // Fails from the second call on, as the class already exists; `CreateWindowA` then uses the
    // earlier registration.
    RegisterClassA(&windowClass);
    return CreateWindowA(kClassName, title, style, x, y, width, height, nullptr, nullptr, windowClass.hInstance,
                         nullptr);
}

} // namespace

struct ParentWindow::Native {
    HWND window;
};

bool ParentWindow::HasDisplay()
{
    // Probes by creating a 1 by 1 popup, which stays invisible without `WS_VISIBLE`.
    const HWND window = Create("", WS_POPUP, 0, 0, 1, 1);
    return window && DestroyWindow(window);
}

// `WS_CLIPCHILDREN` keeps the parent from painting over child windows.
ParentWindow::ParentWindow(const char* title, int x, int y, int width, int height)
    : m_native(std::make_unique<Native>(Create(title, WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, x, y, width, height)))
{
    if (!m_native->window)
        throw std::runtime_error("there is no display to open a window on");
    SetForegroundWindow(m_native->window);
}

ParentWindow::~ParentWindow()
{
    DestroyWindow(m_native->window);
}

void* ParentWindow::Handle() const
{
    return m_native->window;
}

bool ParentWindow::HandleEvents()
{
    // Bounded, because a timer whose work takes longer than its period would keep the queue from ever emptying.
    constexpr int kMostMessagesAtOnce = 32;
    MSG message;
    // The null filter takes messages for every window of this thread, child windows included. With
    // 40 waiting, 32 are handled now and 8 stay for the next call.
    for (int count = 0; count < kMostMessagesAtOnce && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return IsWindowVisible(m_native->window);
}

} // namespace host
