#pragma once

#include <memory>

namespace host {

/// A top-level window for an editor to open in. Where no window manager runs, its content starts at exactly (x, y) on
/// the screen. It belongs to the thread that made it.
class ParentWindow {
public:
    /// Whether there is a screen to open a window on.
    static bool HasDisplay();

    /// The window is showing when this returns. Throws `std::runtime_error` when there is no display.
    ParentWindow(const char* title, int x, int y, int width, int height);
    ~ParentWindow();

    /// What an editor is opened with: an `HWND`, or an X window id.
    void* Handle() const;

    /// Delivers what is waiting, without blocking. False once the user has asked to close the window.
    bool HandleEvents();

private:
    struct Native;
    std::unique_ptr<Native> m_native;
};

} // namespace host
