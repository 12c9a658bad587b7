/*
 * Plays the window system for tests: an editor opens its child window here, scripted input goes
 * straight to the child's listener, and presented pixels are copied into a buffer. A press queues
 * the steps that follow it. A control that loops while the button is down pulls one step per
 * ProcessMouse, and whatever is left runs once the press has returned. FakeWindow and Child point
 * at each other, and closing the child clears both links. PNG images for tests are made here too.
 */
#include "tests/common/FakeWindow.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <utility>

#include <png.h>

using namespace VSTGUI;
using platform::MouseEvent;

namespace {

// Event times are built from this: separate presses are 1000 ms apart, the two of a double click
// 125 ms.
constexpr uint32_t kDoubleClickMs = 500;

} // namespace

class FakeWindow::Child final : public platform::Window {
public:
    explicit Child(FakeWindow& parent) : m_parent(&parent) {}

    ~Child() override { Close(); }

    void Close() override
    {
        // Null after the first Close, so the destructor can follow an explicit Close, or the one
        // in DestroyChild, without touching the parent again.
        if (!m_parent)
            return;
        m_parent->m_child = nullptr;
        m_parent->m_hasKeyboard = false;
        m_parent = nullptr;
    }

    void Present(const uint32_t* pixels, const platform::Area& area) override
    {
        // The source is a whole window of pixels, as wide as the buffer, so one offset serves both
        // sides. In a window 581 wide, an area at (32, 35) starts at pixel 35 * 581 + 32 = 20367.
        for (int y = area.y; m_parent && y < area.y + area.height; ++y) {
            PixelBuffer& shown = m_parent->m_pixels;
            std::copy_n(pixels + y * shown.width() + area.x, area.width, shown.row(y) + area.x);
        }
    }

    void SetCursor(int cursorId) override
    {
        if (m_parent)
            m_parent->m_cursorId = cursorId;
    }

    void CaptureKeyboard(bool capture) override
    {
        if (m_parent)
            m_parent->m_hasKeyboard = capture;
    }

    void ProcessEvents() override {}
    void ProcessPaint() override {}

    void ProcessMouse() override
    {
        // One step per call, so a control's own loop sees the positions of a drag one at a time.
        if (m_parent)
            m_parent->RunNextStep();
    }

    platform::Pointer QueryPointer() override { return m_parent ? m_parent->m_pointer : platform::Pointer{}; }
    uint32_t DoubleClickMs() override { return kDoubleClickMs; }

private:
    FakeWindow* m_parent;
};

FakeWindow::FakeWindow() = default;

FakeWindow::~FakeWindow()
{
    DestroyChild();
}

std::unique_ptr<platform::Window> FakeWindow::Open(const platform::WindowOptions& options,
                                                   std::weak_ptr<platform::WindowListener> listener)
{
    // Of several fakes the newest is asked, so the parent may be another one.
    FakeWindow& parent = *static_cast<FakeWindow*>(options.parent);
    auto child = std::make_unique<Child>(parent);
    parent.m_listener = std::move(listener);
    parent.m_pixels = PixelBuffer(options.width, options.height);
    // The caller owns the child; this raw pointer is valid until Close resets it.
    parent.m_child = child.get();
    return child;
}

std::shared_ptr<platform::WindowListener> FakeWindow::Listener() const
{
    // Null once the child has closed, even if the listener itself still exists. The shared pointer
    // keeps the listener alive through an event that closes the editor.
    return IsOpen() ? m_listener.lock() : nullptr;
}

bool FakeWindow::Send(MouseEvent::Kind kind, int button, float wheelDistance)
{
    const auto listener = Listener();
    return listener && listener->OnMouse({kind, m_pointer, button, m_eventTimeMs, wheelDistance});
}

void FakeWindow::Move(CPoint where, int buttons)
{
    m_pointer = {where.x, where.y, buttons};
    Send(MouseEvent::kMove);
}

bool FakeWindow::Wheel(CPoint where, float distance, int modifiers)
{
    m_pointer = {where.x, where.y, modifiers};
    return Send(MouseEvent::kWheel, 0, distance);
}

void FakeWindow::Drag(CPoint from, std::vector<Step> steps, int buttons)
{
    m_eventTimeMs += 2 * kDoubleClickMs;
    PressAndFollow(from, std::move(steps), buttons);
}

void FakeWindow::DoubleClick(CPoint where)
{
    Click(where);
    // The second press skips Drag, which would put it beyond the double-click time.
    m_eventTimeMs += kDoubleClickMs / 4;
    PressAndFollow(where, {}, kLButton);
}

void FakeWindow::PressAndFollow(CPoint from, std::vector<Step> steps, int buttons)
{
    const int button = buttons & kMouseButtons;
    m_steps.assign(steps.begin(), steps.end());
    // The release waits behind the steps, where a control's loop can meet it. The button is
    // cleared even when the event is lost, so a loop that polls QueryPointer still sees it go up.
    m_steps.emplace_back([this, button] {
        m_pointer.buttons &= ~button;
        if (!std::exchange(m_loseRelease, false))
            Send(MouseEvent::kRelease, button);
    });

    m_pointer = {from.x, from.y, buttons};
    Send(MouseEvent::kPress, button);
    // The press may have used up some steps, or all of them, in a loop of its own.
    while (!m_steps.empty())
        RunNextStep();
}

void FakeWindow::RunNextStep()
{
    if (m_steps.empty())
        return;
    // Taken off the queue before it runs, because its move or action may lead back here through
    // ProcessMouse, which must then get the next step.
    const Step step = std::move(m_steps.front());
    m_steps.pop_front();

    // Set before the move, so that the move event already carries the new modifiers.
    if (step.modifiers)
        m_pointer.buttons = (m_pointer.buttons & kMouseButtons) | *step.modifiers;
    if (step.to)
        Move(*step.to, m_pointer.buttons);
    if (step.action)
        step.action();
}

void FakeWindow::SendKey(const KeyEvent& key)
{
    if (const auto listener = Listener(); listener && m_hasKeyboard)
        listener->OnKey(key);
}

void FakeWindow::PressKey(KeyEvent::Key key)
{
    SendKey({key});
}

void FakeWindow::Type(std::string_view text)
{
    // Each character is checked anew: after one that closes the window or gives up the keyboard,
    // the rest are dropped.
    for (const char character : text)
        SendKey(character == '\b'     ? KeyEvent{KeyEvent::kBackspace}
                : character == '\n'   ? KeyEvent{KeyEvent::kEnter}
                : character == '\x1b' ? KeyEvent{KeyEvent::kEscape}
                                      : KeyEvent{KeyEvent::kCharacter, character});
}

void FakeWindow::TakeKeyboardAway()
{
    if (const auto listener = Listener(); listener && std::exchange(m_hasKeyboard, false))
        listener->OnKeyboardLost();
}

void FakeWindow::DestroyChild()
{
    // Held in a local, since Listener() returns null once Close has run and OnDestroyed still has
    // to be sent.
    if (const auto listener = Listener()) {
        m_child.load()->Close();
        listener->OnDestroyed();
    }
}

bool FakeWindow::SavePng(const std::string& path) const
{
    return ::SavePng(m_pixels, path);
}

void FakeResources::AddImage(int id, int width, int height, const std::vector<CColor>& bands)
{
    PixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y) {
        // Needs at least one band. With 3 bands and a height of 10, rows 0 to 3 take the first, 4
        // to 6 the second and 7 to 9 the third.
        const CColor& color = bands[y * bands.size() / height];
        std::fill_n(pixels.row(y), width, (toPixel(color) & ~kOpaque) | Pixel{color.alpha} << 24);
    }
    AddFile(id, EncodePng(pixels, std::ranges::any_of(bands, [](const CColor& color) { return color.alpha < 255; })));
}

platform::Resources::Bytes FakeResources::FindImage(int id)
{
    const auto file = m_files.find(id);
    return file != m_files.end() ? Bytes(file->second) : Native().FindImage(id);
}

std::vector<uint8_t> EncodePng(const PixelBuffer& pixels, bool withAlpha)
{
    std::vector<uint8_t> samples;
    // The rows lie back to back, so the row after the last one marks the end.
    for (const Pixel pixel : std::span(pixels.row(0), pixels.row(pixels.height()))) {
        const CColor color = toColor(pixel);
        samples.insert(samples.end(), {color.red, color.green, color.blue});
        if (withAlpha)
            samples.push_back(color.alpha);
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = pixels.width();
    image.height = pixels.height();
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> file(size);
    // Goes in with the upper bound in `size` and comes back with the real length. A failure gives
    // an empty vector.
    const bool written = png_image_write_to_memory(&image, file.data(), &size, 0, samples.data(), 0, nullptr);
    file.resize(written ? size : 0);
    return file;
}

bool SavePng(const PixelBuffer& pixels, const std::string& path)
{
    const std::vector<uint8_t> png = EncodePng(pixels, false);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing first lets a failed write show in the result.
    return !png.empty() && file.flush();
}

namespace VSTGUI {

// The plus signs turn 8-bit channels into integers, which would otherwise print as characters.
void PrintTo(const CColor& color, std::ostream* out)
{
    *out << "rgba(" << +color.red << ", " << +color.green << ", " << +color.blue << ", " << +color.alpha << ")";
}

void PrintTo(const CPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

void PrintTo(const CRect& area, std::ostream* out)
{
    *out << "(" << area.left << ", " << area.top << ", " << area.right << ", " << area.bottom << ")";
}

} // namespace VSTGUI
