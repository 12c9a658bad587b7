/*
 * Turns drags and wheel steps into a knob's value, and the value into a frame of the strip. Both
 * kinds of input go through `moved`, which scales and limits the step. A drag is one loop inside
 * `mouse`, held in a single gesture until the left button is up.
 */
#include "toolkit/AnimKnob.h"

#include "support/Numeric.h"

namespace VSTGUI {

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int tag, int frames, int frameHeight,
                     const SharedBitmap& strip)
    : CControl(size, listener, tag, strip), m_frames(std::max(frames, 1)), m_frameHeight(frameHeight)
{
}

void CAnimKnob::draw(CDrawContext* context)
{
    const int last = m_frames - 1;
    // Adding 0.5 rounds to the nearest frame: with 11 frames, 0.26 of the range gives 2.6 + 0.5,
    // so frame 3.
    const int shown = std::clamp(TruncateToInt(ConvertValueToParam(m_value) * last + 0.5), 0, last);
    drawBackground(context, {0, shown * m_frameHeight});
}

double CAnimKnob::moved(double value, double share, int buttons) const
{
    const double distance = share * (getMax() - getMin()) / (buttons & kShift ? m_zoomFactor : 1);
    return std::clamp<double>(value + distance, getMin(), getMax());
}

void CAnimKnob::mouse(CDrawContext* context, CPoint& where, int buttons)
{
    if (!(buttons & kLButton) || listenerTakesPress(context, buttons) || checkDefaultValue(context, buttons))
        return;

    constexpr double kPixelsForWholeRange = 200;
    const Gesture gesture(*this);
    double value = m_value; // Apart from the control's own, which the effect's echo may overwrite.
    for (CPoint last = where; (buttons = context->getMouseButtons()) & kLButton; last = where) {
        getMouseLocation(context, where);
        // y grows downwards, hence the minus. Over a range of 1, 20 pixels up add 0.1, or 0.02
        // with Shift at a zoom factor of 5.
        const double target = moved(value, ((where.x - last.x) - (where.y - last.y)) / kPixelsForWholeRange, buttons);
        if (where != last && target != value) {
            value = target;
            setValue(static_cast<float>(value));
            notifyListener(context);
        }
        doIdleStuff();
    }
}

bool CAnimKnob::onWheel(CDrawContext* context, const CPoint&, float distance)
{
    const auto target = static_cast<float>(moved(m_value, distance * getWheelInc(), context->getMouseButtons()));
    // At the end of the range nothing changes, so no gesture is reported.
    if (target != m_value)
        editValue(context, target);
    return true;
}

} // namespace VSTGUI
