/*
 * Owns child views and passes drawing and input on to them in coordinates that start at its own
 * top left corner. Children are drawn from first to last and searched for input from last to
 * first, so the one on top gets it. `viewAt` and `getView` take no lock themselves; the methods
 * here call them with `containerLock` held.
 */
#include "toolkit/ViewContainer.h"

#include "support/Guarded.h"
#include "toolkit/Frame.h"

#include <utility>

namespace VSTGUI {
namespace {

// Settles the placeholder before views are tested and called. Without a context it is passed on as
// it is.
int resolved(int buttons, CDrawContext* context)
{
    return buttons == kCurrentButtons && context ? context->getMouseButtons() : buttons;
}

} // namespace

CViewContainer::~CViewContainer()
{
    removeAll();
}

void CViewContainer::adopt(std::unique_ptr<CView> view)
{
    const LockHolder hold(&containerLock);
    CView& added = *m_views.emplace_back(std::move(view));
    // The parent must be set before `attached`, so that the view can already reach its frame
    // there. `added` refers to the view and not to its slot, so it stays valid if the list grows
    // meanwhile.
    added.m_parent = this;
    added.attached(this);
    added.setDirty(true);
}

void CViewContainer::release(std::unique_ptr<CView> view)
{
    setDirty(true);
    // The frame takes over the view's ownership. Without a frame the view is told here and
    // destroyed on return.
    if (CFrame* frame = getFrame())
        frame->retire(std::move(view));
    else
        view->removed(this);
}

void CViewContainer::removeView(CView* view)
{
    const LockHolder hold(&containerLock);
    const auto place = std::ranges::find(m_views, view, &std::unique_ptr<CView>::get);
    if (place == m_views.end())
        return;
    // The view leaves the list before it is released, so anything called from there no longer
    // finds it.
    auto owned = std::move(*place);
    m_views.erase(place);
    release(std::move(owned));
}

void CViewContainer::removeAll()
{
    const LockHolder hold(&containerLock);
    // Empties the list before the first release, so the loop isn't disturbed if a view changes the
    // container from `removed`.
    for (auto& view : std::exchange(m_views, {}))
        release(std::move(view));
}

CView* CViewContainer::getView(int index) const
{
    return index >= 0 && index < getNbViews() ? m_views[index].get() : nullptr;
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, m_size);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    const LockHolder hold(&containerLock);
    const CDrawContext::Scope withinUpdate(*context, updateRect);
    drawBackground(context);

    const CDrawContext::Scope inside(*context, m_size, m_size.topLeft());
    // An index, not an iterator, because a view may add or remove views while it draws. `getView`
    // checks the range anew and ends the loop with null.
    for (int i = 0; CView* view = getView(i); ++i) {
        // `updateRect` is in the coordinates of the container's parent. A child at (5, 5) in a
        // container at (100, 50) is tested at (105, 55).
        if (!view->getViewSize().movedBy(m_size.topLeft()).overlaps(updateRect))
            continue;
        const CDrawContext::Scope withinView(*context, view->getViewSize());
        Guarded([&] { view->draw(context); }); // A view that fails doesn't blank the others.
    }
}

CView* CViewContainer::viewAt(const CPoint& where, int buttons) const
{
    for (auto view = m_views.rbegin(); view != m_views.rend(); ++view)
        if ((*view)->getMouseEnabled() && (*view)->hitTest(where, buttons))
            return view->get();
    return nullptr;
}

void CViewContainer::mouse(CDrawContext* context, CPoint& where, int buttons)
{
    const LockHolder hold(&containerLock);
    // The view gets a copy, so what it does to the point doesn't reach the caller.
    CPoint local = where - m_size.topLeft();
    buttons = resolved(buttons, context);
    if (CView* view = viewAt(local, buttons))
        view->mouse(context, local, buttons);
}

void CViewContainer::mouseMove(CDrawContext* context, CPoint& where, int buttons)
{
    const LockHolder hold(&containerLock);
    CPoint local = where - m_size.topLeft();
    buttons = resolved(buttons, context);
    if (CView* view = viewAt(local, buttons))
        view->mouseMove(context, local, buttons);
}

bool CViewContainer::onWheel(CDrawContext* context, const CPoint& where, float distance)
{
    const LockHolder hold(&containerLock);
    const CPoint local = where - m_size.topLeft();
    // A wheel event brings no buttons, so the context is asked for them.
    CView* view = viewAt(local, resolved(kCurrentButtons, context));
    return view && view->onWheel(context, local, distance);
}

bool CViewContainer::isDirty() const
{
    const LockHolder hold(&containerLock);
    return CView::isDirty() || std::ranges::any_of(m_views, &CView::isDirty);
}

void CViewContainer::setDirty(bool dirty)
{
    CView::setDirty(dirty);
    // Only clearing goes down to the children. A dirty container is drawn with the views in it, so
    // they need no mark of their own.
    if (dirty)
        return;
    const LockHolder hold(&containerLock);
    for (const auto& view : m_views)
        view->setDirty(false);
}

} // namespace VSTGUI
