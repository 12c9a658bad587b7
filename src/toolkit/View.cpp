/*
 * Draws a view's background, moves the view and translates between its coordinates and the
 * window's.
 */
#include "toolkit/View.h"

#include "toolkit/Frame.h"

namespace VSTGUI {

void CView::draw(CDrawContext* context)
{
    drawBackground(context);
}

void CView::drawBackground(CDrawContext* context, const CPoint& offset) const
{
    if (!m_background)
        return;
    if (m_transparent)
        m_background->drawTransparent(context, m_size, offset);
    else
        m_background->draw(context, m_size, offset);
}

void CView::setViewSize(const CRect& size)
{
    if (m_parent)
        m_parent->setDirty(true); // What the view covered must be drawn too.
    m_size = size;
    setDirty(true);
}

CPoint CView::getParentOrigin() const
{
    // Adds up the corners of all ancestors: a parent at (10, 20) in a container at (100, 50) gives
    // (110, 70). The view's own corner isn't included.
    return m_parent ? m_parent->getParentOrigin() + m_parent->m_size.topLeft() : CPoint();
}

void CView::getMouseLocation(CDrawContext*, CPoint& where)
{
    if (CFrame* frame = getFrame())
        where = frame->readMouseLocation() - getParentOrigin();
}

} // namespace VSTGUI
