#include "equaliser_editor/ZIL2Editor.h"

#include "equaliser/AZIL2.h"
#include "resources/ResourceIds.h"
#include "support/Assert.h"

ZIL2_SOURCE_BANNER("ZIL2Editor");

namespace {

constexpr CRect kFlipRect(390, 0, 600, 25);
constexpr int kBackTextTop = 30;
constexpr int kAboutButtonHalfWidth = 180;

constexpr CRect kVersionRect(527, 10, 567, 21);
constexpr CColor kVersionColour(192, 192, 192, 255);

/// Every text-drag field is this size.
constexpr CRect kTextDragSize(0, 0, 37, 12);

CRect TextDragAt(int x, int y)
{
    return kTextDragSize.movedTo(CPoint(x, y));
}

} // namespace

ZIL2Editor::ZIL2Editor(AZIL2& owner) : FlipEditor(&owner, kBitmapFrontPanel, kBitmapBackPanel, kFlipRect, kBackTextTop)
{
    m_szEffectName = "ZIL2 v1.2.6";
    m_colourPanelBack = CColor(0, 0, 0, 255);
    m_rectBackFlip = CRect(0, 0, 0, 0);
    m_nTextButtonHalfWidth = kAboutButtonHalfWidth;
    m_bQualityModeOnBack = true;
    m_bQualityModeAdvice = true;
    setKnobMode(kLinearMode);
}

ZIL2Editor::~ZIL2Editor()
{
    close();
}

void ZIL2Editor::AddFrontViewsInner()
{
    AddStaticText(kVersionRect, "v1.2.6", kNormalFont, kNormalFace, kLeftText)->setFontColor(kVersionColour);
    AddOnOffButton(CPoint(27, 7), kBitmapBypass, kBypass);
    AddTrimControls();
    AddAnalyserControls();
    AddResponseControls();
    AddHistoryControls();
    AddOnOffButton(CPoint(175, 294), kBitmapMidSideMode, kMidSideMode);
}

void ZIL2Editor::AddTrimControls()
{
    CTextDrag::SetDefaultFormats("%.1f", nullptr);
    CTextDrag::SetDefaultRange(-gTrimRangeDb, gTrimRangeDb, 0.5f);
    AddTextDrag(TextDragAt(440, 279), kTrimLeft, kNormalFont, kNormalFace, kNoBitmap, CTextDrag::kTextDragLinear);
    AddTextDrag(TextDragAt(520, 279), kTrimRight, kNormalFont, kNormalFace, kNoBitmap, CTextDrag::kTextDragLinear);
    AddAnimKnob(CPoint(428, 302), kBitmapTrimLeftKnob, kTrimLeft, kTrimKnobFrames);
    AddAnimKnob(CPoint(507, 302), kBitmapTrimRightKnob, kTrimRight, kTrimKnobFrames);
    AddOnOffButton(CPoint(484, 311), kBitmapTrimLink, kTrimLink);
}

void ZIL2Editor::AddAnalyserControls()
{
    AddOnOffButton(CPoint(30, 276), kBitmapAnalyserSource, kFftSource);
    AddOnOffButton(CPoint(87, 312), kBitmapAnalyserBands, kFftBands);
    AddOnOffButton(CPoint(30, 312), kBitmapAnalyserOn, kShowFft);
}

void ZIL2Editor::AddResponseControls()
{
    CTextDrag::SetDefaultFormats("%.2f", nullptr);
    CTextDrag::SetDefaultRange(0, 1, 0.01f);
    AddTextDrag(TextDragAt(377, 314), kContour, kNormalFont, kNormalFace, kNoBitmap, CTextDrag::kTextDragLinear);
    CTextDrag::SetDefaultFormats("%.0f%%", nullptr);
    CTextDrag::SetDefaultRange(0, 200, 5);
    AddTextDrag(TextDragAt(377, 279), kDepth, kNormalFont, kNormalFace, kNoBitmap, CTextDrag::kTextDragLinear);
}

void ZIL2Editor::AddHistoryControls()
{
    m_pABButton = AddOnOffButton(CPoint(138, 7), kBitmapAB, kNoParamTag);
    m_pCopyButton = AddKickButton(CPoint(189, 7), kBitmapCopyAToB, kNoParamTag);
    m_pUndoButton = AddKickButton(CPoint(77, 7), kBitmapUndo, kUndoTag);
    m_pRedoButton = AddKickButton(CPoint(108, 7), kBitmapRedo, kRedoTag);
    m_nUndoBitmapId = kBitmapUndo;
    m_nUndoDisabledBitmapId = kBitmapUndoDisabled;
    m_nRedoBitmapId = kBitmapRedo;
    m_nRedoDisabledBitmapId = kBitmapRedoDisabled;
}
