// The editor's construction and its front panel. What the controls do is in ZIL2EditorEdits.cpp, and how they follow
// the parameters in ZIL2EditorUpdates.cpp.

#include "equaliser_editor/ZIL2Editor.h"

#include "displays/LevelMeter.h"
#include "equaliser_editor/ZIL2CompositeGraph.h"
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

constexpr int kMeterReadoutHeight = 12;
constexpr float kMeterDigitalRise = 0.0f; // a new peak shows at once
constexpr float kMeterDigitalFall = 0.84f;

// The colour editor: a column of slot buttons left of the picker.
constexpr int kColorSlotGap = 10;
constexpr int kColorSlotIndent = 30;
constexpr int kColorSlotHeight = 15;
constexpr int kColorSlotTop = 10;
constexpr int kColorSlotStep = 20;

constexpr CRect kBandTypeMenuRect(304, 9, 382, 22);

/// The frequency field's default is the cut-off's factory default, in Hz.
float DefaultFreq(const OAEffect& effect, int index)
{
    return GraphXToFreq(effect.GetDefaultProgramRecord()->GetParam(index));
}

} // namespace

ZIL2Editor::ZIL2Editor(AZIL2& owner)
    : FlipEditor(&owner, kBitmapFrontPanel, kBitmapBackPanel, kFlipRect, kBackTextTop), m_equaliser(owner)
{
    m_szEffectName = "ZIL2 v1.2.6";
    m_colourPanelBack = CColor(0, 0, 0, 255);
    m_rectBackFlip = CRect(0, 0, 0, 0); // the about page's return button is the way back
    m_nTextButtonHalfWidth = kAboutButtonHalfWidth;
    m_bQualityModeOnBack = true;
    m_bQualityModeAdvice = true;
    setKnobMode(kLinearMode);
}

ZIL2Editor::~ZIL2Editor()
{
    close();
}

/// While the editor is closed it hears of no change, so the handle it remembers may be of another channel than the
/// project's "Control Channel". Left so, the first `UpdateUi` would take it for an edit and move the control channel.
bool ZIL2Editor::open(void* parentWindow)
{
    m_nSelectedHandle = m_nSelectedHandle % kMaxBands + kMaxBands * GetControlChannel();
    m_nLastSeenSelectedHandle = m_nSelectedHandle;
    return FlipEditor::open(parentWindow);
}

void ZIL2Editor::AddFrontViewsInner()
{
    m_bPanelShowsMidSide = IsOn(kMidSideMode);
    AddStaticText(kVersionRect, "v1.2.6", kNormalFont, kNormalFace, kLeftText)->setFontColor(kVersionColour);
    if (m_bColorEditing)
        SetupColorControls();
    else
        AddGraph();
    AddLevelMeter();

    AddOnOffButton(CPoint(27, 7), kBitmapBypass, kBypass);
    m_pResetButton = AddKickButton(CPoint(240, 7), kBitmapReset, kNoParamTag);
    m_pColorsButton = AddOnOffButton(CPoint(87, 276), kBitmapColors, kNoParamTag);
    m_pColorsButton->setValue(m_bColorEditing ? 1.0f : 0.0f);
    AddTrimControls();
    AddAnalyserControls();
    AddResponseControls();
    AddHistoryControls();

    // The channel buttons light up by it.
    m_bDisplayLeftRight = CheckShouldDisplayLeftRightInner();
    AddChannelControls();
    AddFilterControls();

    m_pBandTypeMenu = AddOptionMenu(kBandTypeMenuRect, gBandTypeNames, kNoParamTag);
    m_pBandTypeMenu->setFontColor(kWhiteCColor);
    m_pBandTypeMenu->setBackColor(kBlackCColor);

    UpdateUi();
}

void ZIL2Editor::AddGraph()
{
    auto graph = std::make_unique<ZIL2CompositeGraph>(gGraphRect, this);
    for (int store = 0; store < AZIL2::kNumAnalyserStores; ++store) {
        m_analyserStores[store] = m_equaliser.GetAnalyserStore(store);
        graph->SetDataStore(store, m_analyserStores[store].get());
    }
    graph->SetLeftColour(CLookupColorUser::GetLookupColor(m_equaliser.GetPersistantParam(kColourAnalyserLeft)));
    graph->SetRightColour(CLookupColorUser::GetLookupColor(m_equaliser.GetPersistantParam(kColourAnalyserRight)));
    graph->SetColours(CLookupColorUser::GetLookupColor(m_equaliser.GetPersistantParam(kColourEqLeft)),
                      CLookupColorUser::GetLookupColor(m_equaliser.GetPersistantParam(kColourEqRight)),
                      CLookupColorUser::GetLookupColor(m_equaliser.GetPersistantParam(kColourEqBoth)));
    graph->SetShowPeakLines(false);
    graph->SetFill(false);
    graph->SetDbLimits(gMinGainDb, gMaxGainDb);
    graph->SetDbRange(gMinGainDb, gMaxGainDb);
    // The analyser keeps its own range while the dB view serves the response.
    graph->SetUseSpectrumDbRange(true);
    graph->SetFreqLimits(gMinFreq, gMaxFreq);
    graph->SetFreqRange(gMinFreq, gMaxFreq, true);
    graph->SetChannelMode(IsOn(kMidSideMode) ? kChannelModeMidSide : kChannelModeLeftAndRight);
    graph->Guide().SetGuide(m_equaliser.GetGuideIndex());
    m_pGraph = AddView(std::move(graph));
    TakeAxisFromGraph();
    m_bGraphShowsWysiwyg = m_equaliser.IsWysiwyg();
}

void ZIL2Editor::SetupColorControls()
{
    m_pColorPicker = AddColorPicker(gColorPickerRect, kNoParamTag);

    CRect slot = gGraphRect;
    slot.right = gColorPickerRect.left - kColorSlotGap;
    slot.left += kColorSlotIndent;
    slot.right -= kColorSlotIndent;
    slot.bottom = slot.top + kColorSlotHeight;
    slot.offset(0, kColorSlotTop);
    for (int k = 0; k < kNumColourSettings; ++k) {
        char caption[kParameterTextSize];
        m_equaliser.getParameterName(kPersistantParamBase + k, caption);
        m_pColorSlotButtons[k] = AddTextButton(slot, caption, kNormalFont, kNormalFace, kNoParamTag);
        m_pColorSlotButtons[k]->GetLabel().setFontColor(kWhiteCColor);
        m_pColorSlotButtons[k]->GetLabel().setTransparency(false);
        slot.offset(0, kColorSlotStep);
    }
    // UpdateUi gives it its caption.
    m_pFillButton = AddTextButton(slot, "Fill", kNormalFont, kNormalFace, kNoParamTag);
    slot.offset(0, kColorSlotStep);
    m_pResetColorsButton = AddTextButton(slot, "Reset to defaults", kNormalFont, kNormalFace, kNoParamTag);
    SetUpdateUiPending();
}

/// The colours are read here, so a colour picked shows once the panel is built again.
void ZIL2Editor::AddLevelMeter()
{
    auto meter = std::make_unique<CLevelMeter>(gLevelMeterRect, kMeterReadoutHeight, this, nullptr);
    // The mid/side scales keep the reference, bounds and colours of the scale before, so the digital one comes first.
    meter->SetVolScale(kVolScaleDigitalFs);
    meter->SetVolScale(IsOn(kMidSideMode) ? kVolScaleMsDig : kVolScaleDigitalFs);
    meter->SetBarStyle(CLevelMeter::kBarStylePlain);
    meter->SetDbDragEnabled(false);
    meter->SetHighColour(CLookupColorUser::GetLookupColor(m_equaliser.GetPersistantParam(kColourLevelMeter3)));
    meter->SetMidColour(CLookupColorUser::GetLookupColor(m_equaliser.GetPersistantParam(kColourLevelMeter2)));
    meter->SetLowColour(CLookupColorUser::GetLookupColor(m_equaliser.GetPersistantParam(kColourLevelMeter1)));
    meter->SetDigitalBallistics(kMeterDigitalRise, kMeterDigitalFall);
    meter->SetResetFont(kNormalFontVerySmall);
    // The audio thread may use it from now on, but not before the build ends: the build holds `m_editorLock`.
    m_pLevelMeter = AddView(std::move(meter));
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

/// Their captions read mid and side while "M/S Mode" is on; a change of it builds the panel again.
void ZIL2Editor::AddChannelControls()
{
    const bool midSide = IsOn(kMidSideMode);
    m_pChannelsButton =
        AddOnOffButton(CPoint(175, 271), midSide ? kBitmapMidPlusSide : kBitmapLeftPlusRight, kNoParamTag);
    m_pLeftButton = AddOnOffButton(CPoint(149, 294), midSide ? kBitmapMid : kBitmapLeft, kNoParamTag);
    m_pRightButton = AddOnOffButton(midSide ? CPoint(211, 293) : CPoint(211, 294), midSide ? kBitmapSide : kBitmapRight,
                                    kNoParamTag);
    m_pLinkButton = AddOnOffButton(CPoint(175, 316), kBitmapChannelLink, kNoParamTag);
    AddOnOffButton(CPoint(175, 294), kBitmapMidSideMode, kMidSideMode);
}

/// They show the control channel's filters, so they are bound to no parameter.
void ZIL2Editor::AddFilterControls()
{
    m_pHpfButton = AddOnOffButton(CPoint(252, 312), kBitmapHighPass, kNoParamTag);
    m_pLpfButton = AddOnOffButton(CPoint(310, 312), kBitmapLowPass, kNoParamTag);

    CTextDrag::SetDefaultFormats("%.0f", nullptr);
    CTextDrag::SetDefaultRange(gMinFreq, gMaxFreq, 10);
    m_pHpfFreqDrag =
        AddTextDrag(TextDragAt(253, 279), kNoParamTag, kNormalFont, kNormalFace, kNoBitmap, CTextDrag::kTextDragLog);
    m_pHpfFreqDrag->setDefaultValue(DefaultFreq(m_equaliser, kHpf0Freq));
    m_pLpfFreqDrag =
        AddTextDrag(TextDragAt(311, 279), kNoParamTag, kNormalFont, kNormalFace, kNoBitmap, CTextDrag::kTextDragLog);
    m_pLpfFreqDrag->setDefaultValue(DefaultFreq(m_equaliser, kLpf0Freq));
}

void ZIL2Editor::InnerZeroControlPtrs()
{
    m_pGraph = nullptr;
    m_pLevelMeter = nullptr;
    m_pResetButton = nullptr;
    m_pBandTypeMenu = nullptr;
    m_pChannelsButton = m_pLeftButton = m_pRightButton = m_pLinkButton = nullptr;
    m_pHpfButton = m_pLpfButton = nullptr;
    m_pHpfFreqDrag = m_pLpfFreqDrag = nullptr;
    m_pColorsButton = nullptr;
    m_pColorPicker = nullptr;
    m_pColorSlotButtons = {};
    m_pResetColorsButton = nullptr;
    m_pFillButton = nullptr;
}

void ZIL2Editor::MarkCurvesStale()
{
    m_bCurvesStalePending = true;
}

void ZIL2Editor::FeedLevelMeter(const float* left, const float* right, int sampleFrames)
{
    const TryLockHolder hold(&m_editorLock);
    if (!hold)
        return;
    if (CLevelMeter* meter = m_pLevelMeter.load())
        meter->StoreValues(left, right, sampleFrames);
}

float ZIL2Editor::Param(int index) const
{
    return m_equaliser.getParameter(index);
}

int ZIL2Editor::GetControlChannel() const
{
    return IsOn(kControlChannel) ? 1 : 0;
}

int ZIL2Editor::GetHandleIndex(int band, int channel) const
{
    return GetBandChannelIndex(band, channel == -1 ? GetControlChannel() : channel);
}
