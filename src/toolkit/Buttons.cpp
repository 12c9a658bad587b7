/*
 * Draws buttons from a bitmap of two halves and turns left presses into value changes, once the
 * listener has had the chance to take a press with a modifier.
 */
#include "toolkit/Buttons.h"

namespace VSTGUI {

void CTwoStateButton::draw(CDrawContext* context)
{
    if (getBackground())
        drawBackground(context, {0, m_value == 0 ? 0 : getBackground()->getHeight() / 2});
}

void COnOffButton::mouse(CDrawContext* context, CPoint&, int buttons)
{
    // Any value but 0 counts as on, so 0.3 switches to 0.
    if ((buttons & kLButton) && !listenerTakesPress(context, buttons))
        editValue(context, m_value == 0 ? 1.0f : 0.0f);
}

void CKickButton::mouse(CDrawContext* context, CPoint& where, int buttons)
{
    if (!(buttons & kLButton) || listenerTakesPress(context, buttons))
        return;

    const Gesture gesture(*this);
    setValue(1);
    notifyListener(context);
    // Waits here for the release, while the idle call keeps the editor going.
    while (context->getMouseButtons() & kLButton) {
        getMouseLocation(context, where);
        doIdleStuff();
    }
    setValue(0);
    notifyListener(context);
}

} // namespace VSTGUI
