/*
 * Opens a topmost white popup and counts the WM_MOUSELEAVE messages that reach it while the
 * pointer is still over it. The constructor stores the Native object in the window's user data,
 * the window procedure finds it there and raises the count, and FalseLeaves reads it.
 */
#include "tests/host/CoveringWindow.h"

#include <stdexcept>

#include <windows.h>

namespace {

constexpr const char* kClassName = "ZIL2CoveringWindow";

} // namespace

struct CoveringWindow::Native {
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Messages sent while CreateWindowExA runs arrive before the constructor has stored the
        // pointer, so null must be expected here.
        if (auto* const native = reinterpret_cast<Native*>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
            if (message == WM_MOUSEMOVE) {
                // Windows sends WM_MOUSELEAVE only on request and each one uses the request up, so
                // every move asks again.
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
                TrackMouseEvent(&track);
            } else if (POINT where{};
                       message == WM_MOUSELEAVE && GetCursorPos(&where) && WindowFromPoint(where) == window) {
                ++native->falseLeaves;
            }
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND window = nullptr;
    int falseLeaves = 0;
};

CoveringWindow::CoveringWindow(int x, int y, int width, int height) : m_native(std::make_unique<Native>())
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Native::Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kClassName;
    // When an earlier window has registered the class, this call fails and CreateWindowExA uses
    // the existing class.
    RegisterClassA(&windowClass);
    m_native->window = CreateWindowExA(WS_EX_TOPMOST, kClassName, "mixer", WS_POPUP | WS_VISIBLE, x, y, width, height,
                                       nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!m_native->window)
        throw std::runtime_error("there is no display to open a window on");
    SetWindowLongPtrA(m_native->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_native.get()));
    UpdateWindow(m_native->window);
}

CoveringWindow::~CoveringWindow()
{
    DestroyWindow(m_native->window);
}

int CoveringWindow::FalseLeaves() const
{
    return m_native->falseLeaves;
}
