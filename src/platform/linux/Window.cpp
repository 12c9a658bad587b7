// XCB rather than Xlib: it has no process-wide error handler or lock to share with the host. An error is just an
// event on our own connection, and a lost connection makes every call fail quietly.

#include "platform/Window.h"

#include "platform/linux/Xcb.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The bits of colour in a pixel. `Present` still sends four bytes for each.
constexpr uint8_t kDepth = 24;
// The core X protocol has no such setting to ask for, so the value is fixed.
constexpr uint32_t kDoubleClickMs = 400;
/// Pixels in one request, well below the size that every server accepts.
constexpr int kStripPixels = 32768;
constexpr uint32_t kEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_BUTTON_PRESS |
                             XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                             XCB_EVENT_MASK_LEAVE_WINDOW;
/// Only while capturing; otherwise keys must go on to the host.
constexpr uint32_t kKeyboardEvents =
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE;

// Translates X's state mask and drops bits without a counterpart, such as Num Lock. Shift with the
// left button held is 0x101, which gives `kShift | kLButton`, or 9.
int ButtonsOf(uint16_t state)
{
    constexpr std::pair<uint16_t, int> kBits[] = {
        {XCB_BUTTON_MASK_1, kLButton}, {XCB_BUTTON_MASK_2, kMButton},    {XCB_BUTTON_MASK_3, kRButton},
        {XCB_MOD_MASK_SHIFT, kShift},  {XCB_MOD_MASK_CONTROL, kControl}, {XCB_MOD_MASK_1, kAlt},
    };
    int buttons = 0;
    for (const auto& [mask, bit] : kBits)
        if (state & mask)
            buttons |= bit;
    return buttons;
}

// Serves presses and releases, which share one layout. X reports the wheel as buttons 4 and 5,
// with a press and a release for each notch, so the release is dropped to count a notch once.
// Other buttons give nothing.
std::optional<MouseEvent> TranslateButton(const xcb_button_press_event_t& event, bool pressed)
{
    // The state is the one before the event.
    MouseEvent mouse{.pointer = {event.event_x, event.event_y, ButtonsOf(event.state)}, .timeMs = event.time};
    if (event.detail >= XCB_BUTTON_INDEX_1 && event.detail <= XCB_BUTTON_INDEX_3) {
        mouse.kind = pressed ? MouseEvent::kPress : MouseEvent::kRelease;
        // Moves the mask to the button's own bit: for button 3, 0x100 << 2 is 0x400, which becomes
        // `kRButton`.
        mouse.button = ButtonsOf(XCB_BUTTON_MASK_1 << (event.detail - XCB_BUTTON_INDEX_1));
        // Brings the state up to date: a first left press turns 0 into 1, and its release turns 1
        // back into 0.
        mouse.pointer.buttons = pressed ? mouse.pointer.buttons | mouse.button : mouse.pointer.buttons & ~mouse.button;
        return mouse;
    }
    if (pressed && (event.detail == XCB_BUTTON_INDEX_4 || event.detail == XCB_BUTTON_INDEX_5)) {
        mouse.kind = MouseEvent::kWheel;
        mouse.wheelDistance = event.detail == XCB_BUTTON_INDEX_4 ? 1 : -1;
        return mouse;
    }
    return std::nullopt;
}

/// The character of the server's cursor font; nothing for the arrow, which is the parent's cursor.
std::optional<uint16_t> CursorGlyph(int cursorId)
{
    constexpr std::pair<int, uint16_t> kGlyphs[] = {
        {kCursorCross, 34}, {kCursorSizeAll, 52}, {kCursorHand, 60}, {kCursorSizeNS, 116}};
    for (const auto& [id, glyph] : kGlyphs)
        if (id == cursorId)
            return glyph;
    return std::nullopt;
}

/// A visual whose pixels are laid out like ours, on the screen with this root window.
std::optional<xcb_visualid_t> FindVisual(xcb_connection_t* connection, xcb_window_t root)
{
    // The visual must belong to the parent's own screen. Red at 0xFF0000 fits 0x00RRGGBB and rules
    // out visuals with red and blue swapped.
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem; xcb_screen_next(&screen))
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth))
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
                if (screen.data->root == root && depth.data->depth == kDepth &&
                    visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual.data->red_mask == 0xFF0000)
                    return visual.data->visual_id;
    return std::nullopt;
}

// A child window on a connection of its own. `m_window` is set once the window is made and mapped,
// and goes back to `XCB_NONE` when it is closed, destroyed or cut off from the server; the public
// calls test it through `Exists` before they use the connection. Input arrives when the owner
// calls `ProcessEvents`, which passes each event through `Deliver` to the listener.
class X11Window final : public Window {
public:
    // The strip holds at least one full row, so `Present` gets at least one row into each request:
    // a window 40000 pixels wide gets 40000 pixels rather than 32768.
    X11Window(const WindowOptions& options, std::weak_ptr<WindowListener> listener)
        : m_listener(std::move(listener)), m_width(options.width), m_height(options.height),
          m_strip(std::max(kStripPixels, options.width)), m_connection(xcb_connect(nullptr, nullptr))
    {
        // `xcb_connect` returns an object even when it fails, so the error has to be asked for.
        // The window then doesn't exist, and `Open` returns null.
        if (!xcb_connection_has_error(m_connection))
            Create(static_cast<xcb_window_t>(reinterpret_cast<uintptr_t>(options.parent)), options.height);
    }

    ~X11Window() override { Close(); }

    bool Exists() const { return m_window != XCB_NONE; }

    // May run again, as it does from the destructor: each handle is cleared as it is given up. The
    // connection is closed even if the window went earlier.
    void Close() override
    {
        if (Exists()) {
            // Has to come before the id is cleared, since it does nothing once `Exists` is false.
            CaptureKeyboard(false);
            // Waits, so that the window is gone by the time the host looks.
            Succeeded(xcb_destroy_window_checked(m_connection, std::exchange(m_window, XCB_NONE)));
        }
        // The server frees everything else along with the connection.
        if (m_connection)
            xcb_disconnect(std::exchange(m_connection, nullptr));
    }

    // Sends the area in strips, each with as many whole rows as fit. An area of 600 by 200 gets
    // 32768 / 600 = 54 rows to a strip, so it goes out as 54, 54, 54 and 38 rows. The width must
    // be above zero, because it divides.
    void Present(const uint32_t* pixels, const Area& area) override
    {
        if (!Exists())
            return;
        const int rowsPerStrip = static_cast<int>(m_strip.size()) / area.width;
        for (int done = 0; done < area.height; done += rowsPerStrip) {
            const int top = area.y + done;
            const int rows = std::min(rowsPerStrip, area.height - done);
            // Source rows lie `m_width` pixels apart, but the request expects them without gaps,
            // so they are packed to `area.width`.
            for (int row = 0; row < rows; ++row)
                std::copy_n(pixels + (top + row) * m_width + area.x, area.width, m_strip.data() + row * area.width);
            xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_context, area.width, rows, area.x, top,
                          0, kDepth, rows * area.width * sizeof(uint32_t),
                          reinterpret_cast<const uint8_t*>(m_strip.data()));
        }
        // XCB only queues requests; without this the picture could wait until some later call.
        xcb_flush(m_connection);
    }

    void SetCursor(int cursorId) override
    {
        // Setting the same cursor again, as on every mouse move, costs no request.
        if (!Exists() || std::exchange(m_cursorId, cursorId) == cursorId)
            return;
        constexpr uint16_t kFull = 0xFFFF;
        // As a window's cursor, `XCB_NONE` means that of the parent.
        xcb_cursor_t cursor = XCB_NONE;
        if (const auto glyph = CursorGlyph(cursorId)) {
            cursor = xcb_generate_id(m_connection);
            // In the cursor font the glyph after each shape is its mask, hence the `+ 1`. The
            // colours are black on white.
            xcb_create_glyph_cursor(m_connection, cursor, m_cursorFont, m_cursorFont, *glyph, *glyph + 1, 0, 0, 0,
                                    kFull, kFull, kFull);
        }
        xcb_change_window_attributes(m_connection, m_window, XCB_CW_CURSOR, &cursor);
        if (cursor != XCB_NONE)
            xcb_free_cursor(m_connection, cursor); // The window holds on to it.
        xcb_flush(m_connection);
    }

    void CaptureKeyboard(bool capture) override
    {
        // A repeated capture must not get as far as storing the focus, or the window to give it
        // back to could be lost.
        if (!Exists() || std::exchange(m_capturing, capture) == capture)
            return;
        // The new mask replaces the old one whole, so `kEvents` has to be in both.
        const uint32_t events = capture ? kEvents | kKeyboardEvents : kEvents;
        xcb_change_window_attributes(m_connection, m_window, XCB_CW_EVENT_MASK, &events);

        // Asks the server, because the focus may have moved since the last call. It is handed back
        // only while this window still has it; if the user has gone elsewhere, it stays there.
        const xcb_window_t focus = Focus();
        if (capture && focus != m_window) {
            m_previousFocus = focus;
            xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, m_window, XCB_CURRENT_TIME);
        } else if (!capture && focus == m_window) {
            xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, m_previousFocus, XCB_CURRENT_TIME);
        }
        xcb_flush(m_connection);
    }

    void ProcessEvents() override
    {
        // The listener owns this window, so holding it keeps `this` alive too, even if an event
        // makes the owner let go of both.
        const auto listener = m_listener.lock();
        while (listener && Exists()) { // Any event may close the window.
            // A null event means either an empty queue or a lost connection, and the error test
            // tells them apart. After a loss, `NoteDestroyed` clears `m_window`, which ends the
            // loop.
            if (const auto event = OwnReply(xcb_poll_for_event(m_connection)))
                Deliver(*event, *listener);
            else if (xcb_connection_has_error(m_connection))
                NoteDestroyed(*listener);
            else
                break;
        }
    }

    // There is one queue for everything, so a drag gets its exposures along with the mouse.
    void ProcessMouse() override { ProcessEvents(); }
    void ProcessPaint() override {}

    // Waits for the server's answer. Without a window or an answer, the result is the origin with
    // no buttons.
    Pointer QueryPointer() override
    {
        if (!Exists())
            return {};
        const auto state =
            OwnReply(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_window), nullptr));
        return state ? Pointer{state->win_x, state->win_y, ButtonsOf(state->mask)} : Pointer{};
    }

    uint32_t DoubleClickMs() override { return kDoubleClickMs; }

private:
    // Waits until the server has handled the request. The only thing that can come back is an
    // error, so nothing means success.
    bool Succeeded(xcb_void_cookie_t request) { return !OwnReply(xcb_request_check(m_connection, request)); }

    // Returns early, leaving `m_window` unset, when the parent is unknown or its screen has no
    // fitting visual. `m_window` is assigned last, so a window that exists also has its graphics
    // context and cursor font.
    void Create(xcb_window_t parent, int height)
    {
        const auto geometry =
            OwnReply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, parent), nullptr));
        const auto visual = geometry ? FindVisual(m_connection, geometry->root) : std::nullopt;
        if (!visual)
            return;

        // With a border pixel and a colour map of its own, the window suits a parent of any depth.
        const xcb_colormap_t colorMap = xcb_generate_id(m_connection);
        xcb_create_colormap(m_connection, XCB_COLORMAP_ALLOC_NONE, colorMap, geometry->root, *visual);
        // The values must follow the order of the mask bits: border pixel, event mask, colour map.
        const uint32_t attributes[] = {0, kEvents, colorMap};
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, kDepth, window, parent, 0, 0, m_width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          *visual, XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, attributes);

        m_context = xcb_generate_id(m_connection);
        xcb_create_gc(m_connection, m_context, window, 0, nullptr);
        constexpr std::string_view kFontName = "cursor";
        m_cursorFont = xcb_generate_id(m_connection);
        xcb_open_font(m_connection, m_cursorFont, kFontName.size(), kFontName.data());

        // Waits, since hosts look for the child as soon as the editor is open.
        if (Succeeded(xcb_map_window_checked(m_connection, window)))
            m_window = window;
    }

    // The last pixel inside is the size minus one: in a window 600 wide, x = 599 is inside and x =
    // 600 outside.
    bool IsOutside(const Pointer& pointer) const
    {
        return pointer.x < 0 || pointer.y < 0 || pointer.x >= m_width || pointer.y >= m_height;
    }

    // `XCB_NONE` when the server doesn't answer, which matches no existing window.
    xcb_window_t Focus()
    {
        const auto reply =
            OwnReply(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return reply ? reply->focus : xcb_window_t{XCB_NONE};
    }

    void NoteDestroyed(WindowListener& listener)
    {
        // Cleared before the call, so that whatever the listener does in it, `Close` included,
        // sends nothing to a window that is gone.
        m_window = XCB_NONE;
        listener.OnDestroyed();
    }

    // The type in the first byte tells which structure the event really is. An error has type 0,
    // matches no case and is dropped.
    void Deliver(const xcb_generic_event_t& event, WindowListener& listener)
    {
        constexpr uint8_t kSentByClient = 0x80;
        // The top bit marks events that another client sent. It is masked out so that these are
        // handled like the server's own.
        switch (const int type = event.response_type & ~kSentByClient) {
        case XCB_EXPOSE: {
            const auto& exposed = reinterpret_cast<const xcb_expose_event_t&>(event);
            listener.OnPaint({exposed.x, exposed.y, exposed.width, exposed.height});
            break;
        }
        case XCB_MOTION_NOTIFY: {
            const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
            listener.OnMouse({.pointer = {motion.event_x, motion.event_y, ButtonsOf(motion.state)}});
            break;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            if (const auto mouse = TranslateButton(reinterpret_cast<const xcb_button_press_event_t&>(event),
                                                   type == XCB_BUTTON_PRESS)) {
                listener.OnMouse(*mouse);
                // The leave event is passed over while a button is held, so a drag that ends
                // outside reports its leaving here, after the release.
                if (mouse->kind == MouseEvent::kRelease && IsOutside(mouse->pointer))
                    listener.OnMouse({.kind = MouseEvent::kLeave, .pointer = mouse->pointer, .timeMs = mouse->timeMs});
            }
            break;
        case XCB_LEAVE_NOTIFY: {
            // While a button is held the window keeps the pointer, and the release tells where it went.
            const auto& leave = reinterpret_cast<const xcb_leave_notify_event_t&>(event);
            const Pointer pointer{leave.event_x, leave.event_y, ButtonsOf(leave.state)};
            // `INFERIOR` means that the pointer went into a child of this window, so it is still
            // within its bounds.
            if (leave.detail != XCB_NOTIFY_DETAIL_INFERIOR && !(pointer.buttons & kMouseButtons))
                listener.OnMouse({.kind = MouseEvent::kLeave, .pointer = pointer, .timeMs = leave.time});
            break;
        }
        case XCB_KEY_PRESS:
            if (const auto key = TranslateKey(m_connection, reinterpret_cast<const xcb_key_press_event_t&>(event)))
                listener.OnKey(*key);
            break;
        case XCB_FOCUS_OUT:
            if (m_capturing && Focus() != m_window) // The event may be left over from an earlier capture.
                listener.OnKeyboardLost();
            break;
        // Comes when the window goes along with its parent. `Close` drops the connection, so it
        // doesn't lead here.
        case XCB_DESTROY_NOTIFY:
            NoteDestroyed(listener);
            break;
        }
    }

    // Weak, because the listener owns this window: a strong pointer would keep both alive for
    // good.
    const std::weak_ptr<WindowListener> m_listener;
    const int m_width;
    const int m_height;
    // Scratch space for `Present`, kept so that painting doesn't allocate.
    std::vector<uint32_t> m_strip;
    xcb_connection_t* m_connection;
    xcb_window_t m_window = XCB_NONE;
    xcb_gcontext_t m_context = XCB_NONE;
    xcb_font_t m_cursorFont = XCB_NONE;
    // The window that gets the focus back when the capture ends.
    xcb_window_t m_previousFocus = XCB_NONE;
    // Starts as the arrow because a new window shows its parent's cursor.
    int m_cursorId = kCursorArrow;
    bool m_capturing = false;
};

class X11WindowSystem final : public WindowSystem {
    std::unique_ptr<Window> Open(const WindowOptions& options, std::weak_ptr<WindowListener> listener) override
    {
        auto window = std::make_unique<X11Window>(options, std::move(listener));
        // The constructor reports failure only through `Exists`. Dropping the object here also
        // closes its connection.
        if (!window->Exists())
            return nullptr;
        return window;
    }
};

} // namespace

WindowSystem& WindowSystem::Native()
{
    static constinit X11WindowSystem system;
    return system;
}

} // namespace platform
