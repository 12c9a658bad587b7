#pragma once

// A small product for the editor's tests: an effect with a few parameters and the quality settings, and a flip-over
// editor whose front side binds one control of each kind to them.

#include "editor/FlipEditor.h"
#include "framework/OAEffect.h"
#include "tests/common/FakeHost.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/FakeWindow.h"
#include "tests/common/WindowTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

enum ProductParameter {
    kParamPower,
    kParamGain,
    kParamFrequency,
    kParamMode,
    kParamQualityLink,
    kParamQualityRating,
    kParamDitherMode,
    kParamBitDepth,
    kParamReportLatency,
    kParamOfflineRender,
    kParamWysiwyg,
    kNumProductParams,
};
constexpr int kSettingShowTips = kPersistantParamBase;

constexpr float kDefaultGain = 0.5f;
constexpr float kDefaultFrequencyParam = 0.5f;
constexpr float kLowestFrequency = 10;
constexpr float kHighestFrequency = 30000;

class ProductEditor;

class ProductEffect final : public OAEffect {
public:
    ProductEffect();

    ProductEditor& Editor();

    int GetLinkQualitySettingsParamIndex() const override { return kParamQualityLink; }
    int GetLinkQualitySettingsBitmapId() const override;
    int GetQualityRatingParamIndex() const override { return kParamQualityRating; }
    int GetDitherModeParamIndex() const override { return kParamDitherMode; }
    int GetBitDepthParamIndex() const override { return kParamBitDepth; }
    int GetReportLatencyParamIndex() const override { return kParamReportLatency; }
    int GetOfflineRenderParamIndex() const override { return kParamOfflineRender; }
    int GetWysiwygParamIndex() const override { return kParamWysiwyg; }

    void processReplacing(float** inputs, float** outputs, int sampleFrames) override;

private:
    void ParameterChanged(int, bool) override {}
};

class ProductEditor final : public FlipEditor {
public:
    static constexpr CRect kFlipRect{390, 0, 460, 25};
    static constexpr const char* kModeNames[] = {"Stereo", "Mid", "Side", nullptr};

    explicit ProductEditor(ProductEffect& owner);
    ~ProductEditor() override;

    // The controls of the side shown; null where the other side is shown.
    COnOffButtonExtended* power = nullptr;
    COnOffButtonExtended* showTips = nullptr;
    CAnimKnob* gainKnob = nullptr;
    CTextDrag* gainText = nullptr;
    CTextDrag* frequencyText = nullptr;
    COptionMenuExtended* modeMenu = nullptr;

    CControl* UndoButton() const { return m_pUndoButton; }
    CControl* RedoButton() const { return m_pRedoButton; }
    CTextButton* ReturnButton() const { return m_pReturnButton; }
    /// In the order of the panel's rows: quality, bit depth, report latency, offline render, dither, WYSIWYG.
    std::array<COptionMenuExtended*, 6> QualityMenus() const;
    CStaticText* QualityStatusText() const { return m_pQualityStatusText; }
    std::array<CStaticText*, 5> QualityInfoTexts() const { return m_pQualityInfoTexts; }
    /// Whether the control shows the bitmap with this id.
    bool Shows(const CControl* control, int bitmapId) { return control->getBackground() == GetBitmap(bitmapId); }

    int sidesBuilt = 0;

private:
    void AddFrontViewsInner() override;
    void AddBackViewsInner() override { ++sidesBuilt; }
    void InnerZeroControlPtrs() override;
};

/// The product, open in a fake window, and a fake host.
class EditorTest : public testing::Test {
protected:
    using Step = FakeWindow::Step;

    EditorTest() { Open(); }
    /// The host's notifications may reach what a test has made.
    ~EditorTest() override { host.onCall = nullptr; }

    intptr_t Dispatch(int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0)
    {
        return ::Dispatch(*effect.getAeffect(), opcode, index, value, ptr, opt);
    }
    void Open() { Dispatch(effEditOpen, 0, 0, window.Parent()); }
    void Close() { Dispatch(effEditClose); }
    /// The host's editor-idle call.
    void Idle() { Dispatch(effEditIdle); }
    /// Lets time pass, then idles.
    void IdleAfter(uint32_t milliseconds);
    /// Clicks the flip hot-spot and idles once the flip is due.
    void ShowOtherSide();
    /// A press in the middle of a view, and its release.
    void Click(const CView* view, int buttons = kLButton) { ::Click(window, view, buttons); }
    void ChooseEntry(COptionMenu* menu, int entry) { ::ChooseEntry(window, menu, entry); }
    CPoint KnobCentre() const { return CentreOf(editor.gainKnob); }

    /// The frequency parameter of a value, worked out afresh.
    static double FrequencyParam(double hertz)
    {
        return std::log(hertz / kLowestFrequency) / std::log(kHighestFrequency / kLowestFrequency);
    }

    FakePlatform fake;
    FakeHost host;
    FakeWindow window;
    ProductEffect effect;
    ProductEditor& editor = effect.Editor();
};
