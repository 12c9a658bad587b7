/*
 * Opens a fixed-size X11 window for an editor and notes when the user asks to close it. The
 * constructor opens a connection and creates the window on it; later calls use that same
 * connection. A close request is only noticed inside `HandleEvents`, so the caller must keep
 * calling it.
 */
#include "tools/host/ParentWindow.h"

#include <stdexcept>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace host {
namespace {

using Connection = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

Connection Connect()
{
    // Null when no display can be opened; the pointer then skips `XCloseDisplay`.
    return {XOpenDisplay(nullptr), XCloseDisplay};
}

} // namespace

struct ParentWindow::Native {
    Connection connection = Connect(); ///< Closing it destroys the window.
    Window window = 0;
    Atom closeRequest = 0;
    bool closed = false;
};

bool ParentWindow::HasDisplay()
{
    return Connect() != nullptr;
}

ParentWindow::ParentWindow(const char* title, int x, int y, int width, int height)
    : m_native(std::make_unique<Native>())
{
    Display* display = m_native->connection.get();
    if (!display)
        throw std::runtime_error("there is no display to open a window on");

    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, 0, 0, 0);
    m_native->window = window;
    m_native->closeRequest = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // With this the window manager sends a close request as a message, instead of cutting the
    // connection.
    XSetWMProtocols(display, window, &m_native->closeRequest, 1);
    XStoreName(display, window, title);

    XSizeHints fixedSize{};
    // Equal minimum and maximum sizes ask the window manager to forbid resizing.
    fixedSize.flags = PMinSize | PMaxSize;
    fixedSize.min_width = fixedSize.max_width = width;
    fixedSize.min_height = fixedSize.max_height = height;
    XSetWMNormalHints(display, window, &fixedSize);

    // The editor has a connection of its own, so the server must know the window before the editor hears of it.
    XMapWindow(display, window);
    XSync(display, False);
}

ParentWindow::~ParentWindow() = default;

void* ParentWindow::Handle() const
{
    return reinterpret_cast<void*>(m_native->window);
}

bool ParentWindow::HandleEvents()
{
    Display* display = m_native->connection.get();
    // `XNextEvent` blocks on an empty queue, so it is called only while events are pending.
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == m_native->closeRequest)
            m_native->closed = true;
    }
    return !m_native->closed;
}

} // namespace host
