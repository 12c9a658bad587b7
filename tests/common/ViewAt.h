#pragma once

// Finds a view of a panel as the pointer does, by its place.

#include "toolkit/Frame.h"

namespace VSTGUI {

/// The topmost view of the frame at `where`, if it is a `View`; null if none is, or the frame is null.
template <class View>
View* ViewAt(const CFrame* frame, CPoint where)
{
    if (!frame)
        return nullptr;
    for (int index = frame->getNbViews() - 1; index >= 0; --index) {
        CView* const view = frame->getView(index);
        if (view && view->getViewSize().pointInside(where))
            return dynamic_cast<View*>(view);
    }
    return nullptr;
}

} // namespace VSTGUI
