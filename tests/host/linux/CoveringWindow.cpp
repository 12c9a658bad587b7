#include "tests/host/CoveringWindow.h"

#include "tools/host/ParentWindow.h"

// The X server tells each window of the pointer's crossings itself, so no window can take them from another.
struct CoveringWindow::Native {
    Native(int x, int y, int width, int height) : window("mixer", x, y, width, height) {}

    host::ParentWindow window;
};

CoveringWindow::CoveringWindow(int x, int y, int width, int height)
    : m_native(std::make_unique<Native>(x, y, width, height))
{
}

CoveringWindow::~CoveringWindow() = default;

int CoveringWindow::FalseLeaves() const
{
    return 0;
}
