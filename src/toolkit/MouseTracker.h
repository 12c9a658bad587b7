#pragma once

#include "toolkit/Geometry.h"
#include "toolkit/Input.h"

#include <deque>
#include <optional>

namespace VSTGUI {

/// [ui] Turns a window's mouse events into the state that a drag loop polls. The loop uses up the events as far as the
/// release; those after it wait for their turn, so the second press of a double click is never lost.
class MouseTracker {
public:
    void push(const platform::MouseEvent& event);
    /// Makes the oldest waiting event the current state. A press starts a drag.
    std::optional<platform::MouseEvent> pop(uint32_t doubleClickMs);

    /// During a drag, first moves on to the next state if the current location has been read.
    int pollButtons(platform::Window& window);
    CPoint readLocation();
    void endDrag();

    bool isDoubleClick() const { return m_isDoubleClick; }

private:
    void advance(platform::Window& window);
    void follow(const platform::MouseEvent& event);
    void notePress(const platform::MouseEvent& press, uint32_t doubleClickMs);

    std::deque<platform::MouseEvent> m_waiting;
    platform::Pointer m_pointer;
    int m_dragButton = 0; ///< 0 outside a drag.
    int m_pollsLeft = 0;  ///< How often the current state is still reported if nobody reads its location.
    std::optional<platform::MouseEvent> m_firstClick;
    bool m_isDoubleClick = false;
};

} // namespace VSTGUI
