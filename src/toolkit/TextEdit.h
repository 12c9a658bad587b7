#pragma once

#include "toolkit/ParamDisplay.h"

#include <optional>
#include <string>

namespace VSTGUI {

/// A text that a left press opens for typing. Enter, or turning to something else, ends the edit; Escape abandons it.
class CTextEdit : public CParamDisplay {
public:
    static constexpr size_t kTextSize = 256;

    /// `text` may be null.
    CTextEdit(const CRect& size, CControlListener* listener, int tag, const char* text = nullptr,
              const SharedBitmap& background = nullptr);

    /// Doesn't disturb what is being typed. `text` may be `getText()`.
    virtual void setText(const char* text);
    const char* getText() const { return m_text; }
    bool isEditing() const { return m_edit.has_value(); }

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
    bool onKeyDown(CDrawContext* context, const KeyEvent& key) override;
    /// Ends the edit. If anything was typed and it is acceptable: `setText` with it, then `valueChanged`, within one
    /// gesture. A text that isn't acceptable is dropped, as Escape drops it.
    void looseFocus(CDrawContext* context) override;
    virtual bool acceptsText(const char*) const { return true; }

protected:
    char m_text[kTextSize] = {};

private:
    struct Edit {
        std::string text;
        size_t caret = 0;
        bool allSelected = true;
        bool changed = false;

        void apply(const KeyEvent& key);
    };

    void drawEdit(CDrawContext* context);

    std::optional<Edit> m_edit;
};

} // namespace VSTGUI
