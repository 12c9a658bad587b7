/*
 * Draws a value as one line of text over a background, in separate steps that derived displays can
 * reuse for their own drawing.
 */
#include "toolkit/ParamDisplay.h"

#include <cstdio>

namespace VSTGUI {

void CParamDisplay::draw(CDrawContext* context)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", m_value);
    drawText(context, text);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text)
{
    drawBack(context);
    selectFont(context);
    context->setFillColor(m_backColor);
    context->drawString(text, m_size, !m_textTransparent, m_align);
}

void CParamDisplay::drawBack(CDrawContext* context)
{
    // A transparent view without a bitmap comes this way too and draws nothing, so what lies
    // behind it stays visible.
    if (getBackground() || getTransparency())
        return drawBackground(context);
    context->fillArea(m_size, m_backColor);
    context->setFrameColor(m_frameColor);
    context->drawRect(m_size);
}

void CParamDisplay::selectFont(CDrawContext* context) const
{
    context->setFont(m_font, 0, m_face);
    context->setFontColor(m_fontColor);
}

} // namespace VSTGUI
