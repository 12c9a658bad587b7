#pragma once

#include "toolkit/Control.h"

namespace VSTGUI {

/// A knob drawn from a strip of frames, the minimum at the top. Dragging up or right raises it, finely with Shift;
/// it takes the wheel, and Control-click restores the default.
class CAnimKnob : public CControl {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, int tag, int frames, int frameHeight,
              const SharedBitmap& strip);

    /// How many times finer it moves with Shift.
    void setZoomFactor(float factor) { m_zoomFactor = factor; }

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;

private:
    /// `value` moved by a share of the range, or less with Shift, and kept within the range.
    double moved(double value, double share, int buttons) const;

    const int m_frames;
    const int m_frameHeight;
    float m_zoomFactor = 5;
};

} // namespace VSTGUI
