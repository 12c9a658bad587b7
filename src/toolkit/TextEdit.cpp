/*
 * Shows a line of text and lets the user edit it in place. While `m_edit` is set, keys change and
 * drawing shows that working copy, and `m_text` keeps the old text. Every end of an edit goes
 * through `looseFocus`, which decides whether the copy is stored and the listener told.
 */
#include "toolkit/TextEdit.h"

#include "support/Text.h"
#include "toolkit/Frame.h"

#include <utility>

namespace VSTGUI {

CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, int tag, const char* text,
                     const SharedBitmap& background)
    : CParamDisplay(size, listener, tag, background)
{
    CTextEdit::setText(text);
}

void CTextEdit::setText(const char* text)
{
    CopyText(m_text, text ? text : "");
    setDirty(true);
}

void CTextEdit::draw(CDrawContext* context)
{
    if (m_edit)
        drawEdit(context);
    else
        drawText(context, m_text);
}

void CTextEdit::drawEdit(CDrawContext* context)
{
    selectFont(context);
    const int width = context->getStringWidth(m_edit->text.c_str());
    const int caretOffset = context->getStringWidth(m_edit->text.substr(0, m_edit->caret).c_str());
    // A text that doesn't fit starts at the left, and scrolls as far as the caret needs.
    const int centred = m_size.left + std::max((getWidth() - width + 1) / 2, 0);
    // In a view from 0 to 100, a text 140 wide with the caret at its end starts at 100 - 1 - 140 =
    // -41, which puts the caret in the last column, 99.
    const int left = std::min(centred, m_size.right - 1 - caretOffset);
    const CRect box(left, m_size.top, left + width, m_size.bottom);

    context->fillArea(m_size, getBackColor());
    // An empty text has nothing to invert, so it shows the caret even when all is selected.
    if (m_edit->allSelected && width > 0) {
        context->fillArea(box.shrunkBy(-1, 0), getFontColor());
        context->setFontColor(getBackColor());
    } else {
        context->fillArea({left + caretOffset, box.top, left + caretOffset + 1, box.bottom}, getFontColor());
    }
    context->drawString(m_edit->text.c_str(), box, false, kLeftText);
}

void CTextEdit::mouse(CDrawContext* context, CPoint&, int buttons)
{
    CFrame* frame = getFrame();
    if (!frame || !(buttons & kLButton) || listenerTakesPress(context, buttons))
        return;
    m_edit = Edit{.text = m_text, .caret = std::strlen(m_text)};
    frame->setFocusView(this);
    setDirty(true);
}

bool CTextEdit::onKeyDown(CDrawContext* context, const KeyEvent& key)
{
    if (!m_edit)
        return false;
    // Without this mark `looseFocus` would store the text, as it does for Enter.
    if (key.key == KeyEvent::kEscape)
        m_edit->changed = false;
    if (key.key == KeyEvent::kEscape || key.key == KeyEvent::kEnter)
        looseFocus(context);
    else
        m_edit->apply(key);
    setDirty(true);
    return true;
}

void CTextEdit::Edit::apply(const KeyEvent& key)
{
    const bool types = key.key == KeyEvent::kCharacter;
    const bool erases = key.key == KeyEvent::kBackspace || key.key == KeyEvent::kDelete;
    changed |= types || erases;
    // Any key ends the selection, but only typing or erasing removes the text. Backspace and
    // Delete then find it empty and do nothing more.
    if (std::exchange(allSelected, false) && (types || erases)) {
        text.clear();
        caret = 0;
    }

    switch (key.key) {
    case KeyEvent::kCharacter:
        // Leaves room for the terminating zero in `m_text`: at most 255 characters.
        if (text.size() + 1 < kTextSize)
            text.insert(caret++, 1, key.character);
        break;
    case KeyEvent::kBackspace:
        if (caret > 0)
            text.erase(--caret, 1);
        break;
    case KeyEvent::kDelete:
        // The caret never exceeds the text's size; at the end this erases nothing.
        text.erase(caret, 1);
        break;
    case KeyEvent::kLeft:
        // The comparison counts as 1 or 0, so the unsigned caret can't wrap below 0.
        caret -= caret > 0;
        break;
    case KeyEvent::kRight:
        caret += caret < text.size();
        break;
    case KeyEvent::kHome:
        caret = 0;
        break;
    case KeyEvent::kEnd:
        caret = text.size();
        break;
    default:
        break;
    }
}

void CTextEdit::looseFocus(CDrawContext* context)
{
    // Taken out first, so a nested call finds no edit and the listener already sees `isEditing()`
    // as false.
    const std::optional<Edit> edit = std::exchange(m_edit, std::nullopt);
    if (!edit)
        return;
    getFrame()->setFocusView(nullptr);
    setDirty(true);
    if (!edit->changed || !acceptsText(edit->text.c_str()))
        return;

    const Gesture gesture(*this);
    setText(edit->text.c_str());
    notifyListener(context);
}

} // namespace VSTGUI
