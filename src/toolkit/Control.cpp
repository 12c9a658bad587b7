/*
 * Holds a control's value and reports the user's changes to it. A change runs as a gesture:
 * `beginEdit`, the new value, the listener, `endEdit`, with the begin and end passed to the frame
 * under the control's tag. Outside a frame those two do nothing, but the value is still set and
 * the listener told.
 */
#include "toolkit/Control.h"

#include "support/Guarded.h"
#include "toolkit/Frame.h"

namespace VSTGUI {

CControl::CControl(const CRect& size, CControlListener* listener, int tag, const SharedBitmap& background)
    : CView(size), m_listener(listener), m_tag(tag)
{
    setBackground(background);
}

CControl::Gesture::~Gesture()
{
    Guarded([&] { m_control.endEdit(); });
}

void CControl::bounceValue()
{
    // Any comparison with NaN is false, so NaN takes the `m_min` branch.
    m_value = m_value >= m_min ? std::min(m_value, m_max) : m_min;
}

void CControl::beginEdit()
{
    if (CFrame* frame = getFrame())
        frame->beginEdit(m_tag);
}

void CControl::endEdit()
{
    if (CFrame* frame = getFrame())
        frame->endEdit(m_tag);
}

void CControl::doIdleStuff()
{
    if (CFrame* frame = getFrame())
        frame->doIdleStuff();
}

bool CControl::checkDefaultValue(CDrawContext* context, int buttons)
{
    // An exact match, so a further modifier or button rules it out.
    if (buttons != kResetButtons)
        return false;
    editValue(context, m_defaultValue);
    return true;
}

float CControl::ConvertParamToValue(float param) const
{
    return m_min + param * (m_max - m_min);
}

float CControl::ConvertValueToParam(float value) const
{
    // Equal limits would divide by zero. In a range of -12 to 12, a value of 6 gives 18 / 24 =
    // 0.75.
    return m_max == m_min ? 0 : (value - m_min) / (m_max - m_min);
}

bool CControl::isDirty() const
{
    return CView::isDirty() || m_value != m_drawnValue;
}

void CControl::setDirty(bool dirty)
{
    CView::setDirty(dirty);
    // Marking the control dirty must leave `m_drawnValue` alone, for it still tells what was last
    // drawn.
    if (!dirty)
        m_drawnValue = m_value;
}

bool CControl::isDoubleClick()
{
    const CFrame* frame = getFrame();
    return frame && frame->isDoubleClick();
}

void CControl::notifyListener(CDrawContext* context)
{
    if (m_listener)
        m_listener->valueChanged(context, this);
}

bool CControl::listenerTakesPress(CDrawContext* context, int buttons)
{
    return m_listener && (buttons & kModifiers) && m_listener->controlModifierClicked(context, this, buttons) != 0;
}

void CControl::editValue(CDrawContext* context, float value)
{
    const Gesture gesture(*this);
    setValue(value);
    notifyListener(context);
}

} // namespace VSTGUI
