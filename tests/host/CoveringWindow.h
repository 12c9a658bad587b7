#pragma once

// A window of the host's own that lies over part of an editor, as a floating mixer may.

#include <memory>

class CoveringWindow {
public:
    /// On the screen, above every window there is, and showing when this returns. Its events are handled on this
    /// thread, along with the editor's.
    CoveringWindow(int x, int y, int width, int height);
    ~CoveringWindow();

    /// How often it was told that the pointer had left it while the pointer was still over it. Like any window that
    /// shows a hover, it asks to be told at each move of the pointer over it.
    int FalseLeaves() const;

private:
    struct Native;
    std::unique_ptr<Native> m_native;
};
