/*
 * Opens an effect's editor in a parent window made to the size the effect reports, and passes on
 * events and idle calls until it is destroyed.
 */
#include "tools/host/EditorWindow.h"

#include <stdexcept>

namespace host {
namespace {

ERect EditorRectangle(const Plugin& plugin)
{
    ERect* rectangle = nullptr;
    plugin.Dispatch(effEditGetRect, 0, 0, &rectangle);
    if (!rectangle)
        throw std::runtime_error("the effect has no editor");
    return *rectangle;
}

} // namespace

EditorWindow::EditorWindow(Plugin& plugin, int x, int y)
    : m_plugin(plugin), m_rectangle(EditorRectangle(plugin)),
      m_parent(plugin.Text(effGetEffectName).c_str(), x, y, m_rectangle.right - m_rectangle.left,
               m_rectangle.bottom - m_rectangle.top)
{
    // If this throws, the destructor doesn't run, so no `effEditClose` follows an open that
    // failed.
    if (!plugin.Dispatch(effEditOpen, 0, 0, m_parent.Handle()))
        throw std::runtime_error("the editor didn't open");
}

EditorWindow::~EditorWindow()
{
    // Runs before `m_parent` is destroyed, so the editor closes while its parent window still
    // exists.
    m_plugin.Dispatch(effEditClose);
}

bool EditorWindow::Idle()
{
    const bool wanted = m_parent.HandleEvents();
    m_plugin.Dispatch(effEditIdle);
    return wanted;
}

} // namespace host
