#include "toolkit/MouseTracker.h"

#include "platform/Clock.h"

#include <cstdlib>

namespace VSTGUI {
namespace {

using platform::MouseEvent;

/// More than the polls on the way from a press to its loop's first pass, yet a loop that reads no location still ends.
constexpr int kPollsPerUnreadState = 8;
constexpr uint32_t kRestMs = 2;
constexpr int kDoubleClickReach = 3;

} // namespace

void MouseTracker::push(const MouseEvent& event)
{
    const bool supersedesLast = event.kind == MouseEvent::kMove && !m_waiting.empty() &&
                                m_waiting.back().kind == MouseEvent::kMove &&
                                m_waiting.back().pointer.buttons == event.pointer.buttons;
    if (supersedesLast)
        m_waiting.back() = event;
    else
        m_waiting.push_back(event);
}

std::optional<MouseEvent> MouseTracker::pop(uint32_t doubleClickMs)
{
    if (m_waiting.empty())
        return std::nullopt;
    const MouseEvent event = m_waiting.front();
    m_waiting.pop_front();

    m_pointer = event.pointer;
    m_dragButton = event.kind == MouseEvent::kPress ? event.button : 0;
    m_pollsLeft = kPollsPerUnreadState;
    if (event.kind == MouseEvent::kPress)
        notePress(event, doubleClickMs);
    return event;
}

void MouseTracker::notePress(const MouseEvent& press, uint32_t doubleClickMs)
{
    m_isDoubleClick = m_firstClick && m_firstClick->button == press.button &&
                      press.timeMs - m_firstClick->timeMs <= doubleClickMs &&
                      std::abs(press.pointer.x - m_firstClick->pointer.x) <= kDoubleClickReach &&
                      std::abs(press.pointer.y - m_firstClick->pointer.y) <= kDoubleClickReach;
    if (m_isDoubleClick)
        m_firstClick.reset();
    else
        m_firstClick = press;
}

int MouseTracker::pollButtons(platform::Window& window)
{
    if (m_dragButton != 0 && m_pollsLeft-- <= 0) {
        m_pollsLeft = kPollsPerUnreadState;
        advance(window);
    }
    return m_pointer.buttons;
}

CPoint MouseTracker::readLocation()
{
    m_pollsLeft = 0;
    return {m_pointer.x, m_pointer.y};
}

void MouseTracker::endDrag()
{
    m_dragButton = 0;
    m_pointer.buttons &= kModifiers;
}

void MouseTracker::advance(platform::Window& window)
{
    if (m_waiting.empty())
        window.ProcessMouse();
    if (m_waiting.empty() && m_dragButton != 0) {
        // No event tells of a modifier key, or of a release that went elsewhere.
        const int held = window.QueryPointer().buttons;
        if (held & m_dragButton) {
            m_pointer.buttons = (m_pointer.buttons & kMouseButtons) | (held & kModifiers);
            platform::Sleep(kRestMs);
            return;
        }
        window.ProcessMouse(); // The release may have come just now.
    }

    if (m_waiting.empty() || m_dragButton == 0)
        endDrag();
    else
        follow(m_waiting.front());
}

/// Takes the oldest waiting event into the drag.
void MouseTracker::follow(const MouseEvent& event)
{
    const bool isOwnButton = event.button == m_dragButton;
    if (isOwnButton && event.kind == MouseEvent::kRelease) {
        // The loop gets one more pass at the place of the release.
        const bool moved = event.pointer.x != m_pointer.x || event.pointer.y != m_pointer.y;
        m_pointer.x = event.pointer.x;
        m_pointer.y = event.pointer.y;
        if (!moved)
            endDrag();
    } else if (isOwnButton || !(event.pointer.buttons & m_dragButton)) {
        endDrag(); // The release was missed, and this event belongs to what came after it.
    } else {
        m_pointer = event.pointer;
        m_waiting.pop_front();
    }
}

} // namespace VSTGUI
