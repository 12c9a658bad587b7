#pragma once

// Link `zil2_test_window`.

#include "platform/Resources.h"
#include "platform/Window.h"
#include "toolkit/Input.h"
#include "toolkit/PixelBuffer.h"

#include <atomic>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A host's window, with a scripted mouse and keyboard. Open the editor in `Parent()`.
/// Input is handled within the call that makes it, as on Windows. Use it with a `FakeClock`, since drags sleep.
class FakeWindow final : private platform::Replacement<platform::WindowSystem> {
public:
    using CPoint = VSTGUI::CPoint;

    /// What happens during a drag: each step is seen by exactly one pass of the control's loop.
    struct Step {
        /// The pointer moves, with the modifiers of the press.
        Step(int x, int y) : to(CPoint(x, y)) {}
        Step(CPoint point) : to(point) {}
        /// The pointer moves, and from now on these modifiers are held.
        Step(CPoint point, int modifiersHeld) : to(point), modifiers(modifiersHeld) {}
        /// The pointer rests while `run` is called: for a check, to advance the clock, or to close the editor.
        template <std::invocable Action>
        Step(Action run) : action(std::move(run))
        {
        }

        std::optional<CPoint> to;
        std::optional<int> modifiers;
        std::function<void()> action;
    };

    FakeWindow();
    ~FakeWindow();

    void* Parent() { return this; }
    /// Whether a child window exists in this one.
    bool IsOpen() const { return m_child != nullptr; }
    bool HasKeyboard() const { return m_hasKeyboard; }
    int Cursor() const { return m_cursorId; }

    /// `buttons` are one mouse button and any modifiers. Only `DoubleClick` is quick enough to make a double click.
    void Click(CPoint where, int buttons = VSTGUI::kLButton) { Drag(where, {}, buttons); }
    void DoubleClick(CPoint where);
    /// A press, the steps, and a release at the last position. Steps that no loop asks for follow as plain events.
    void Drag(CPoint from, std::vector<Step> steps, int buttons = VSTGUI::kLButton);
    void Move(CPoint where, int buttons = 0);
    /// The pointer leaves the child window, as the window system tells of it.
    void Leave() { Send(platform::MouseEvent::kLeave); }
    /// True when a view used it.
    bool Wheel(CPoint where, float distance, int modifiers = 0);
    /// Keys only arrive while the child has the keyboard. '\b' is Backspace, '\n' Enter and '\x1b' Escape.
    void Type(std::string_view text);
    void PressKey(platform::KeyEvent::Key key);
    void TakeKeyboardAway();
    /// As when the host destroys its window before it closes the editor.
    void DestroyChild();
    /// The next drag's release never arrives as an event.
    void LoseNextRelease() { m_loseRelease = true; }

    /// What the child has presented so far; it stays after the child has closed.
    const VSTGUI::PixelBuffer& Pixels() const { return m_pixels; }
    VSTGUI::CColor ColorAt(CPoint where) const { return m_pixels.colorAt(where.x, where.y); }
    bool SavePng(const std::string& path) const;

private:
    class Child;

    std::unique_ptr<platform::Window> Open(const platform::WindowOptions& options,
                                           std::weak_ptr<platform::WindowListener> listener) override;
    std::shared_ptr<platform::WindowListener> Listener() const;
    bool Send(platform::MouseEvent::Kind kind, int button = 0, float wheelDistance = 0);
    void SendKey(const platform::KeyEvent& key);
    void PressAndFollow(CPoint from, std::vector<Step> steps, int buttons);
    void RunNextStep();

    std::atomic<Child*> m_child{nullptr};
    std::weak_ptr<platform::WindowListener> m_listener;
    VSTGUI::PixelBuffer m_pixels;
    platform::Pointer m_pointer;
    std::deque<Step> m_steps;
    uint32_t m_eventTimeMs = 0;
    int m_cursorId = VSTGUI::kCursorArrow;
    bool m_hasKeyboard = false;
    bool m_loseRelease = false;
};

/// Images of a test's own, in front of the library's.
class FakeResources final : private platform::Replacement<platform::Resources> {
public:
    FakeResources() = default;

    void AddFile(int id, std::vector<uint8_t> png) { m_files[id] = std::move(png); }
    /// A plain bitmap of equal bands, the first colour at the top; with alpha if any colour is less than opaque.
    void AddImage(int id, int width, int height, const std::vector<VSTGUI::CColor>& bands);

private:
    Bytes FindImage(int id) override;
    Bytes FindFont(bool bold) override { return Native().FindFont(bold); }

    std::map<int, std::vector<uint8_t>> m_files;
};

std::vector<uint8_t> EncodePng(const VSTGUI::PixelBuffer& pixels, bool withAlpha);
/// Writes the pixels, of an offscreen for instance, to a file to look at.
bool SavePng(const VSTGUI::PixelBuffer& pixels, const std::string& path);

namespace VSTGUI {

// For GoogleTest's messages.
void PrintTo(const CColor& color, std::ostream* out);
void PrintTo(const CPoint& point, std::ostream* out);
void PrintTo(const CRect& area, std::ostream* out);

} // namespace VSTGUI
