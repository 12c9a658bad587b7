#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/DrawContext.h"

namespace VSTGUI {

class CFrame;

/// [ui] A rectangle of the window that draws itself and takes input. All its coordinates are its parent's.
///
/// When a view is dirty, the frame's next idle draws its whole rectangle afresh: the background, then every view that
/// overlaps it, each clipped to its own size. So a view may leave pixels untouched, and needn't clear its dirty flag.
class CView {
public:
    explicit CView(const CRect& size) : m_size(size) {}
    virtual ~CView() = default;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    /// Draws the background bitmap, if there is one.
    virtual void draw(CDrawContext* context);

    /// A press. The view may follow the drag in a loop: see `CFrame::getMouseButtons`.
    virtual void mouse(CDrawContext* /*context*/, CPoint& /*where*/, int /*buttons*/) {}
    virtual void mouseMove(CDrawContext* /*context*/, CPoint& /*where*/, int /*buttons*/) {}
    /// True when the view used it.
    virtual bool onWheel(CDrawContext* /*context*/, const CPoint& /*where*/, float /*distance*/) { return false; }
    virtual bool hitTest(const CPoint& where, int /*buttons*/) const { return m_size.pointInside(where); }

    /// For the frame's focus view only. True when the view used the key.
    virtual bool onKeyDown(CDrawContext* /*context*/, const KeyEvent& /*key*/) { return false; }
    /// For the frame's focus view only: the user has turned to something else.
    virtual void looseFocus(CDrawContext* /*context*/) {}

    /// Called once the view has its parent, and before it is destroyed by that parent.
    virtual bool attached(CView* /*parent*/) { return true; }
    virtual bool removed(CView* /*parent*/) { return true; }

    virtual bool isDirty() const { return m_dirty; }
    virtual void setDirty(bool dirty = true) { m_dirty = dirty; }

    const CRect& getViewSize() const { return m_size; }
    virtual void setViewSize(const CRect& size);
    int getWidth() const { return m_size.width(); }
    int getHeight() const { return m_size.height(); }

    bool getMouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool enabled) { m_mouseEnabled = enabled; }
    bool getTransparency() const { return m_transparent; }
    void setTransparency(bool transparent) { setLook(m_transparent, transparent); }
    const SharedBitmap& getBackground() const { return m_background; }
    void setBackground(const SharedBitmap& background) { setLook(m_background, background); }

    /// Both are null until the view is added to a container.
    CView* getParentView() const { return m_parent; }
    virtual CFrame* getFrame() { return m_parent ? m_parent->getFrame() : nullptr; }
    /// Where the parent's origin lies in the window.
    CPoint getParentOrigin() const;

    /// See `CFrame::getMouseButtons`. Leaves `where` alone when the view is in no frame.
    void getMouseLocation(CDrawContext* context, CPoint& where);

protected:
    /// Draws the part of the background bitmap from `offset` on, transparently if the view is transparent.
    void drawBackground(CDrawContext* context, const CPoint& offset = {}) const;

    /// Changes a member that shows, and has the view drawn again if that made a difference.
    template <class T>
    void setLook(T& member, const T& value)
    {
        if (member == value)
            return;
        member = value;
        setDirty(true);
    }

    CRect m_size;

private:
    friend class CViewContainer;

    CView* m_parent = nullptr;
    SharedBitmap m_background;
    bool m_dirty = true;
    bool m_mouseEnabled = true;
    bool m_transparent = false;
};

} // namespace VSTGUI
