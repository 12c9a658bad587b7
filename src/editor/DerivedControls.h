#pragma once

#include "editor/ToolkitNames.h"
#include "toolkit/Buttons.h"
#include "toolkit/MouseMoveAwayHook.h"
#include "toolkit/OptionMenu.h"
#include "toolkit/TextEdit.h"

#include <optional>

/// The number that `text` starts with, times 1000 if there is a 'k' or 'K' anywhere in it; nothing when the text
/// doesn't start with a number.
std::optional<float> ReadNumberWithKilo(const char* text);
/// The same, or 0.
float AtofWithKilo(const char* text);

/// [ui] Shows a cursor at once. Every mouse move resets it, so a control sets it in each `mouseMove`.
void SetCursorId(int id);

/// A hot-spot. A left press switches its value between 0 and 1 and tells the listener, without a gesture.
class CInvisibleButton : public CControl {
public:
    CInvisibleButton(const CRect& size, CControlListener* listener, bool handCursor);

    void draw(CDrawContext*) override {}
    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
    void mouseMove(CDrawContext* context, CPoint& where, int buttons) override;

private:
    const bool m_bHandCursor;
};

/// A line of text over whatever lies behind it.
class CStaticText : public CParamDisplay {
public:
    /// `text` may be null.
    CStaticText(const CRect& size, const char* text, CFont font, CTxtFace face,
                const SharedBitmap& background = nullptr);

    virtual void SetText(const char* text);

    void draw(CDrawContext* context) override;

private:
    /// Lets the tests read the text, which the panel shows only as pixels.
    friend struct CStaticTextProbe;

    char m_szText[260] = {};
};

class CStaticBitmap : public CControl {
public:
    CStaticBitmap(const CRect& size, const SharedBitmap& background);

    void draw(CDrawContext* context) override;
};

/// A hot-spot with a label, which is underlined, and may change its text, while the pointer is over it.
class CTextButton : public CInvisibleButton, public virtual MouseMoveAwayHook {
public:
    CTextButton(const CRect& size, CControlListener* listener, const char* text, CFont font, CTxtFace face,
                bool handCursor, const char* hoverText = nullptr);

    void SetText(const char* text);
    void SetHoverText(const char* text);
    /// For colours and transparency, and for the text as shown. Change the text with the button's `SetText`.
    CStaticText& GetLabel() { return m_label; }
    /// Has the label drawn again, together with what lies behind it.
    void ForceRefresh() { setDirty(true); }

    void draw(CDrawContext* context) override;
    void mouseMove(CDrawContext* context, CPoint& where, int buttons) override;
    void MouseMovedAway(CDrawContext* context) override;
    void setViewSize(const CRect& size) override;
    bool isDirty() const override;
    void setDirty(bool dirty = true) override;

private:
    static constexpr size_t kTextSize = 257;

    void SetHovering(bool hovering);
    void ShowCurrentText();

    CStaticText m_label;
    bool m_bHasHoverText = false;
    bool m_bHovering = false;
    char m_szText[kTextSize] = {};
    char m_szHoverText[kTextSize] = {};
};

/// A text field whose value follows its text. A text that holds no number leaves the value as it was.
class CTextEditExtended : public CTextEdit {
public:
    CTextEditExtended(const CRect& size, CControlListener* listener, int tag, const char* text = nullptr,
                      const SharedBitmap& background = nullptr);

    void setText(const char* text) override;
    bool acceptsText(const char* text) const override;
    void looseFocus(CDrawContext* context) override;

private:
    bool m_bEndingEdit = false;
    /// The edit that is ending gave the field its text.
    bool m_bTookTypedText = false;
};

class COnOffButtonExtended : public COnOffButton {
public:
    using COnOffButton::COnOffButton;
};

/// A menu that shows the entry nearest to its parameter's value.
class COptionMenuExtended : public COptionMenu {
public:
    using COptionMenu::COptionMenu;

    float ConvertParamToValue(float param) const override;
};
