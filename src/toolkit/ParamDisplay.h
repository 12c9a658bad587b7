#pragma once

#include "toolkit/Control.h"

namespace VSTGUI {

/// A control that shows a line of text: white, centred and in the normal font, on black, until told otherwise.
class CParamDisplay : public CControl {
public:
    using CControl::CControl;

    void setFont(CFont font) { setLook(m_font, font); }
    CFont getFont() const { return m_font; }
    /// A set of `CTxtFace` bits.
    void setTxtFace(int face) { setLook(m_face, face); }
    int getTxtFace() const { return m_face; }
    void setHoriAlign(CHoriTxtAlign align) { setLook(m_align, align); }

    void setFontColor(const CColor& color) { setLook(m_fontColor, color); }
    CColor getFontColor() const { return m_fontColor; }
    void setBackColor(const CColor& color) { setLook(m_backColor, color); }
    CColor getBackColor() const { return m_backColor; }
    void setFrameColor(const CColor& color) { setLook(m_frameColor, color); }
    CColor getFrameColor() const { return m_frameColor; }

    /// When off, the back colour goes behind the text even if the view is transparent. On at first.
    void setTextTransparency(bool transparent) { setLook(m_textTransparent, transparent); }
    bool getTextTransparency() const { return m_textTransparent; }

    /// Shows the value with two decimals.
    void draw(CDrawContext* context) override;

protected:
    /// `drawBack`, then the text.
    void drawText(CDrawContext* context, const char* text);
    /// The background bitmap. Without one, and unless the view is transparent, the back colour and a frame.
    void drawBack(CDrawContext* context);
    /// Gives the context this display's font and font colour.
    void selectFont(CDrawContext* context) const;

private:
    CFont m_font = kNormalFont;
    int m_face = kNormalFace;
    CHoriTxtAlign m_align = kCenterText;
    CColor m_fontColor = kWhiteCColor;
    CColor m_backColor = kBlackCColor;
    CColor m_frameColor = kBlackCColor;
    bool m_textTransparent = true;
};

} // namespace VSTGUI
