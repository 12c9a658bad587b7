#include "editor/DerivedControls.h"

#include "framework/ParameterSpace.h"
#include "support/Assert.h"
#include "support/ScopedFlag.h"
#include "support/Text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

ZIL2_SOURCE_BANNER("DerivedControls");

std::optional<float> ReadNumberWithKilo(const char* text)
{
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    if (end == text || std::isnan(number)) // `strtod` takes "nan" for a number.
        return std::nullopt;
    return static_cast<float>(std::strpbrk(text, "kK") ? number * 1000 : number);
}

float AtofWithKilo(const char* text)
{
    return ReadNumberWithKilo(text).value_or(0);
}

void SetCursorId(int id)
{
    gCursorId = id;
    showCursor(id);
}

CInvisibleButton::CInvisibleButton(const CRect& size, CControlListener* listener, bool handCursor)
    : CControl(size, listener), m_bHandCursor(handCursor)
{
}

void CInvisibleButton::mouse(CDrawContext* context, CPoint&, int)
{
    if (context->getMouseButtons() & kLButton) {
        m_value = m_value == 0 ? 1 : 0;
        notifyListener(context);
    }
}

void CInvisibleButton::mouseMove(CDrawContext*, CPoint&, int)
{
    if (m_bHandCursor)
        SetCursorId(kCursorHand);
}

CStaticText::CStaticText(const CRect& size, const char* text, CFont font, CTxtFace face, const SharedBitmap& background)
    : CParamDisplay(size, nullptr, kNoParamTag, background)
{
    if (text)
        CopyText(m_szText, text);
    setTransparency(true);
    setFont(font);
    setTxtFace(face);
}

void CStaticText::SetText(const char* text)
{
    CopyText(m_szText, text);
    setDirty(true);
}

void CStaticText::draw(CDrawContext* context)
{
    drawText(context, m_szText);
    setDirty(false);
}

CStaticBitmap::CStaticBitmap(const CRect& size, const SharedBitmap& background) : CControl(size, nullptr, 0, background)
{
}

void CStaticBitmap::draw(CDrawContext* context)
{
    drawBackground(context);
    setDirty(false);
}

CTextButton::CTextButton(const CRect& size, CControlListener* listener, const char* text, CFont font, CTxtFace face,
                         bool handCursor, const char* hoverText)
    : CInvisibleButton(size, listener, handCursor), m_label(size, nullptr, font, face)
{
    if (text)
        SetText(text);
    if (hoverText)
        SetHoverText(hoverText);
}

void CTextButton::SetText(const char* text)
{
    CopyText(m_szText, text);
    ShowCurrentText();
}

void CTextButton::SetHoverText(const char* text)
{
    CopyText(m_szHoverText, text);
    m_bHasHoverText = true;
    ShowCurrentText();
}

void CTextButton::SetHovering(bool hovering)
{
    m_bHovering = hovering;
    const int face = m_label.getTxtFace();
    m_label.setTxtFace(hovering ? face | kUnderlineFace : face & ~kUnderlineFace);
    ShowCurrentText();
}

void CTextButton::ShowCurrentText()
{
    m_label.SetText(m_bHasHoverText && m_bHovering ? m_szHoverText : m_szText);
    ForceRefresh();
}

void CTextButton::draw(CDrawContext* context)
{
    if (!m_label.getTextTransparency())
        context->fillRect(m_label.getViewSize(), m_label.getBackColor());
    m_label.draw(context);
}

void CTextButton::mouseMove(CDrawContext* context, CPoint& where, int buttons)
{
    CInvisibleButton::mouseMove(context, where, buttons);
    SetHovering(true);
    SetMouseMoveAwayHook();
}

void CTextButton::MouseMovedAway(CDrawContext*)
{
    SetHovering(false);
}

void CTextButton::setViewSize(const CRect& size)
{
    CInvisibleButton::setViewSize(size);
    m_label.setViewSize(size);
}

bool CTextButton::isDirty() const
{
    return CInvisibleButton::isDirty() || m_label.isDirty();
}

void CTextButton::setDirty(bool dirty)
{
    CInvisibleButton::setDirty(dirty);
    m_label.setDirty(dirty);
}

CTextEditExtended::CTextEditExtended(const CRect& size, CControlListener* listener, int tag, const char* text,
                                     const SharedBitmap& background)
    : CTextEdit(size, listener, tag, text, background)
{
    setBackColor({100, 100, 100});
}

void CTextEditExtended::setText(const char* text)
{
    m_bTookTypedText |= m_bEndingEdit;
    CTextEdit::setText(text);
    if (const std::optional<float> number = ReadNumberWithKilo(getText()))
        m_value = *number;
    bounceValue();
    // A derived field may round the text to its format, but the listener is to get the number as it was typed.
    if (!m_bEndingEdit)
        setValue(m_value);
}

bool CTextEditExtended::acceptsText(const char* text) const
{
    return ReadNumberWithKilo(text).has_value();
}

// Escape, and an edit that takes no text, leave the field exactly as it was: its text may show its value rounded.
// A typed number becomes the value, which a derived field then shows as its format rounds it, without reading the text
// back: the effect's echo of the value may have rounded the text already.
void CTextEditExtended::looseFocus(CDrawContext* context)
{
    m_bTookTypedText = false;
    {
        const ScopedFlag endingEdit(m_bEndingEdit);
        CTextEdit::looseFocus(context);
    }
    if (std::exchange(m_bTookTypedText, false))
        setValue(m_value);
}

float COptionMenuExtended::ConvertParamToValue(float param) const
{
    // The menu shows the entry that the value's integer part names.
    return COptionMenu::ConvertParamToValue(param) + 0.5f;
}
