#pragma once

#include "tools/host/ParentWindow.h"
#include "tools/host/Plugin.h"

namespace host {

/// An effect's editor, open in a window of its size for as long as this lives.
class EditorWindow {
public:
    /// Throws `std::runtime_error` when there is no display or the editor doesn't open.
    explicit EditorWindow(Plugin& plugin, int x = 0, int y = 0);
    ~EditorWindow();

    const ERect& Rectangle() const { return m_rectangle; }

    /// One turn of a host's event loop. False once the user has asked to close the window.
    bool Idle();

private:
    Plugin& m_plugin;
    ERect m_rectangle;
    ParentWindow m_parent;
};

} // namespace host
