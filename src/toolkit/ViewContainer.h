#pragma once

#include "support/Lock.h"
#include "toolkit/View.h"

#include <memory>
#include <vector>

namespace VSTGUI {

/// [ui] A view that owns other views. The last one added is on top, and their origin is the container's corner.
class CViewContainer : public CView {
public:
    using CView::CView;
    ~CViewContainer() override;

    template <class View>
    View* addView(std::unique_ptr<View> view)
    {
        View* added = view.get();
        adopt(std::move(view));
        return added;
    }

    /// Each calls `removed` and destroys the view. While the frame is handling input, the view only leaves the list
    /// and any drag ends; the rest follows when the handler has returned, since the view's code may be running.
    void removeView(CView* view);
    void removeAll();

    int getNbViews() const { return static_cast<int>(m_views.size()); }
    /// Null when there is no such view.
    CView* getView(int index) const;

    void draw(CDrawContext* context) override;
    /// Draws the background and the views within `updateRect`.
    void drawRect(CDrawContext* context, const CRect& updateRect);

    /// Each goes to the topmost mouse-enabled view under the pointer.
    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
    void mouseMove(CDrawContext* context, CPoint& where, int buttons) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;

    /// A container is dirty while any of its views is, and cleaning it cleans them.
    bool isDirty() const override;
    void setDirty(bool dirty = true) override;

    /// Held while the list of views is walked or changed, which includes a whole drag.
    mutable Lock containerLock;

protected:
    using Views = std::vector<std::unique_ptr<CView>>;

    const Views& views() const { return m_views; }

private:
    void adopt(std::unique_ptr<CView> view);
    void release(std::unique_ptr<CView> view);
    CView* viewAt(const CPoint& where, int buttons) const;

    Views m_views;
};

} // namespace VSTGUI
