/*
 * Builds the product that the editor tests run against: an effect that passes audio through, and
 * an editor with a front full of bound controls. The effect's constructor sets the defaults,
 * installs the editor and resumes, so a fixture gets a running effect. The editor's overrides fill
 * a side and clear the pointers to its controls, while the fixture's helpers move the clock and
 * idle to bring about a flip.
 */
#include "tests/editor/Product.h"

#include "resources/ResourceIds.h"

#include <algorithm>

namespace {

constexpr int kBackTextTop = 30;
constexpr int kTextButtonHalfWidth = 180;
constexpr CRect kTextDragSize(0, 0, 37, 12);
constexpr CRect kModeMenuSize(40, 50, 140, 68);

CRect TextDragAt(int x, int y)
{
    return kTextDragSize.movedTo({x, y});
}

} // namespace

ProductEffect::ProductEffect() : OAEffect(FakeHost::Callback, kNumProductParams, 0)
{
    m_bQualityModesSupported = true;
    // Must agree with the names filled in below: one, whose index is kPersistantParamBase itself.
    m_nNumPersistantParams = 1;
    m_pPersistantParamNames[0] = "ShowTips";
    InitPersistantParam(kSettingShowTips, 0);
    m_DefaultProgram.SetParam(kParamGain, kDefaultGain);
    m_DefaultProgram.SetParam(kParamFrequency, kDefaultFrequencyParam);
    InstallEditor(std::make_unique<ProductEditor>(*this));
    InitProgramsAndParameters();
    resume();
}

ProductEditor& ProductEffect::Editor()
{
    // The cast is unchecked and relies on the constructor having installed a ProductEditor.
    return static_cast<ProductEditor&>(*getEditor());
}

int ProductEffect::GetLinkQualitySettingsBitmapId() const
{
    return kBitmapQualityLink;
}

void ProductEffect::processReplacing(float** inputs, float** outputs, int sampleFrames)
{
    for (int channel = 0; channel < kNumChannels; ++channel)
        std::copy_n(inputs[channel], sampleFrames, outputs[channel]);
}

ProductEditor::ProductEditor(ProductEffect& owner)
    : FlipEditor(&owner, kBitmapFrontPanel, kBitmapBackPanel, kFlipRect, kBackTextTop)
{
    m_szEffectName = "Test Product";
    m_nTextButtonHalfWidth = kTextButtonHalfWidth;
    m_bQualityModeOnBack = true;
    m_bQualityModeAdvice = true;
}

ProductEditor::~ProductEditor()
{
    // Closed here, while the object is still a ProductEditor; in a base destructor, virtual calls
    // would no longer reach this class's overrides.
    close();
}

void ProductEditor::AddFrontViewsInner()
{
    ++sidesBuilt;
    power = AddOnOffButton({27, 7}, kBitmapBypass, kParamPower);
    m_pUndoButton = AddKickButton({77, 7}, kBitmapUndo, kUndoTag);
    m_pRedoButton = AddKickButton({108, 7}, kBitmapRedo, kRedoTag);
    m_nUndoBitmapId = kBitmapUndo;
    m_nUndoDisabledBitmapId = kBitmapUndoDisabled;
    m_nRedoBitmapId = kBitmapRedo;
    m_nRedoDisabledBitmapId = kBitmapRedoDisabled;
    showTips = AddOnOffButton({30, 312}, kBitmapAnalyserOn, kSettingShowTips);

    // These defaults are static and shape the fields created after them, so they must be set
    // before each field that needs others. Gain runs from 0 to 1 in steps of 0.01.
    CTextDrag::SetDefaultFormats("%.2f", nullptr);
    CTextDrag::SetDefaultRange(0, 1, 0.01f);
    gainText =
        AddTextDrag(TextDragAt(440, 279), kParamGain, kNormalFont, kNormalFace, kNoBitmap, CTextDrag::kTextDragLinear);
    gainKnob = AddAnimKnob({428, 302}, kBitmapTrimLeftKnob, kParamGain, kTrimKnobFrames);

    // The second format is for thousands: 30000 shows as "30.0k", 593 as "593".
    CTextDrag::SetDefaultFormats("%.0f", "%.1fk");
    CTextDrag::SetDefaultRange(kLowestFrequency, kHighestFrequency, 1);
    frequencyText = AddTextDrag(TextDragAt(252, 279), kParamFrequency, kNormalFont, kNormalFace, kNoBitmap,
                                CTextDrag::kTextDragLog);

    modeMenu = AddOptionMenu(kModeMenuSize, kModeNames, kParamMode);
}

void ProductEditor::InnerZeroControlPtrs()
{
    // The controls go when their side does; null pointers keep a test from using a destroyed one
    // and tell it that the front is not shown.
    power = showTips = nullptr;
    gainKnob = nullptr;
    gainText = frequencyText = nullptr;
    modeMenu = nullptr;
}

std::array<COptionMenuExtended*, 6> ProductEditor::QualityMenus() const
{
    return {m_pQualityMenu, m_pBitDepthMenu, m_pReportLatencyMenu, m_pOfflineRenderMenu, m_pDitherMenu, m_pWysiwygMenu};
}

void EditorTest::IdleAfter(uint32_t milliseconds)
{
    // Time moves first, so that the idle call finds what has fallen due.
    fake.clock.Advance(milliseconds);
    Idle();
}

void EditorTest::ShowOtherSide()
{
    // The hot-spot works on both sides, so this turns the editor either way. Twice the delay
    // leaves a margin.
    window.Click(CentreOf(ProductEditor::kFlipRect));
    IdleAfter(2 * FlipEditor::kFlipDelayMs);
}
