#pragma once

// A small product for the displays' tests: an effect that passes its audio through, and an editor whose front side
// holds an analyser graph and a level meter, as the equaliser's does.

#include "displays/FreqGraphs.h"
#include "displays/LevelMeter.h"
#include "dsp/FrequencyDataStore.h"
#include "framework/OAEffect.h"
#include "tests/common/FakeHost.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/FakeWindow.h"
#include "tests/common/WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DisplayEditor final : public FlipEditor {
public:
    static constexpr CRect kGraphRect{32, 35, 504, 263};
    static constexpr CRect kMeterRect{504, 35, 547, 263};
    static constexpr int kReadoutHeight = 12;
    static constexpr int kFrontPanelId = 1001;
    static constexpr int kBackPanelId = 1002;
    static constexpr int kPanelWidth = 581;
    static constexpr int kPanelHeight = 350;

    struct Report {
        EControlCallback kind;
        const CControl* control;
        float a, b, c;
    };

    explicit DisplayEditor(OAEffect& owner);
    ~DisplayEditor() override;

    CCompositeGraph* graph = nullptr;
    CLevelMeter* meter = nullptr;
    std::vector<Report> reports;

private:
    void AddFrontViewsInner() override;
    void InnerZeroControlPtrs() override { graph = nullptr, meter = nullptr; }
    void ControlCallbackInner(EControlCallback kind, CControl* control, float a, float b, float c) override;
};

class DisplayEffect final : public OAEffect {
public:
    DisplayEffect();

    DisplayEditor& Editor() { return static_cast<DisplayEditor&>(*getEditor()); }
    void processReplacing(float** inputs, float** outputs, int sampleFrames) override;

private:
    void ParameterChanged(int, bool) override {}
};

/// Plain panels for the editor, in place of the product's artwork.
class PanelImages {
public:
    PanelImages();

private:
    FakeResources m_resources;
};

/// The product open in a fake window at 44.1 kHz, its graph reading two stores.
class DisplayTest : public testing::Test {
protected:
    static constexpr int kFftSize = 4096;
    static constexpr float kSampleRate = 44100;

    DisplayTest();
    ~DisplayTest() override;

    intptr_t Dispatch(int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0)
    {
        return ::Dispatch(*effect.getAeffect(), opcode, index, value, ptr, opt);
    }
    void SetSampleRate(float rate) { Dispatch(effSetSampleRate, 0, 0, nullptr, rate); }
    /// Draws what is dirty into the window.
    void Draw() { editor.getFrame()->idle(); }
    /// Forces a drawing of the control, and every view over it.
    void Redraw(CView* view)
    {
        view->setDirty(true);
        Draw();
    }
    CCompositeGraph& Graph() { return *editor.graph; }
    CLevelMeter& Meter() { return *editor.meter; }
    /// A point of a control, given in its own coordinates.
    static CPoint At(const CView& view, int x, int y) { return view.getViewSize().topLeft() + CPoint(x, y); }
    /// The window's colour at a point of a control.
    CColor ColourAt(const CView& view, int x, int y) const { return window.ColorAt(At(view, x, y)); }
    /// Where the images go to be looked at: ZIL2_SCREENSHOTS names the folder.
    void SaveForReview(const std::string& name) const { ::SaveForReview(window, name); }
    std::vector<DisplayEditor::Report> TakeReports();

    FakePlatform fake;
    FakeHost host;
    PanelImages images;
    FakeWindow window;
    DisplayEffect effect;
    DisplayEditor& editor = effect.Editor();
    CFrequencyDataStore left{kFftSize};
    CFrequencyDataStore right{kFftSize};
};

/// Power spectra of test signals, as the audio path stores them.
class Spectra {
public:
    /// A sine of the amplitude, on the nearest bin's frequency so that no other bin holds any power.
    static void StoreSine(CFrequencyDataStore& store, int fftSize, float sampleRate, float frequency, float amplitude);
    /// The frequency that `StoreSine` puts the sine on.
    static float BinFrequency(int fftSize, float sampleRate, float frequency);
};
