/*
 * Lays out the back side of the editor from top to bottom. `AddBackViewTypeContent` sets the text
 * cursor `m_rectText`, lets the current page add its lines and then adds the flip area. Each added
 * line moves the cursor first, so the order of the calls is the order on screen.
 */
#include "editor/FlipEditor.h"

#include "support/Assert.h"

ZIL2_SOURCE_BANNER("FlipEditorBackViews");

namespace {

constexpr int kTopMargin = 3;
constexpr int kLineHeight = 20;

} // namespace

void FlipEditor::AddBackViewTypeContent()
{
    const int top = m_nBackTextTop + kTopMargin;
    m_rectText = {0, top, m_pBackBitmap->getWidth(), top + kLineHeight};

    switch (m_nBackViewType) {
    case kBackViewAbout:
        AddBackAboutPage();
        break;
    case kBackViewCustom:
        AddBackViewCustomInner();
        break;
    }
    AddFlipButton(m_rectBackFlip);
}

// Each step counts from the line before: if the first line's top is at 103, the others are at 130
// and 148.
void FlipEditor::AddBackAboutPage()
{
    AddNewText(0, m_szEffectName, kNormalFontBig, kBoldFace, kCenterText);
    AddNewText(27, "VST technology by Steinberg Media Technologies AG", kNormalFontSmaller, kNormalFace, kCenterText);
    m_pReturnButton = AddNewTextButton(18, "Click here to return to main interface.", kNormalFont, kBoldFace);
}

CStaticText* FlipEditor::AddNewText(int lineStep, const char* text, CFont font, CTxtFace face, CHoriTxtAlign align)
{
    return AddNewText(m_rectText.movedBy({0, lineStep}), text, font, face, align);
}

CStaticText* FlipEditor::AddNewText(const CRect& line, const char* text, CFont font, CTxtFace face, CHoriTxtAlign align)
{
    // A line given as a whole rectangle also becomes the cursor, so the next step counts from
    // there.
    m_rectText = line;
    CStaticText* label = AddView(std::make_unique<CStaticText>(line, text, font, face));
    label->setHoriAlign(align);
    return label;
}

CTextButton* FlipEditor::AddNewTextButton(int lineStep, const char* text, CFont font, CTxtFace face)
{
    m_rectText.offset(0, lineStep);
    // Centred in the current line: a line from 0 to 400 with a half width of 60 gives a button
    // from 140 to 260.
    const int centre = (m_rectText.left + m_rectText.right) / 2;
    const CRect size(centre - m_nTextButtonHalfWidth, m_rectText.top, centre + m_nTextButtonHalfWidth,
                     m_rectText.bottom);
    CTextButton* button = AddView(std::make_unique<CTextButton>(size, this, text, font, face, true));
    button->setTag(kNoParamTag); // With the toolkit's tag 0, a click would set the first parameter.
    return button;
}
