#pragma once

// The equaliser with its editor, open in a fake window, and a fake host.

#include "displays/LevelMeter.h"
#include "equaliser/AZIL2.h"
#include "equaliser_editor/ZIL2CompositeGraph.h"
#include "equaliser_editor/ZIL2Editor.h"
#include "tests/common/FakeHost.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/FakeWindow.h"
#include "tests/common/ViewAt.h"
#include "tests/common/WindowTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

/// The value of a layout for "Band Type", as a host would set it.
float BandTypeValue(EBandType type);
float ControlModeValue(EControlMode mode);
/// The parameter value of a gain in dB.
float GainValue(float db);
/// The column of a frequency on a graph of 10 Hz to 30 kHz, `width` columns wide, by the definition of a logarithmic
/// axis.
inline int ColumnOf(double hz, int width)
{
    return static_cast<int>(std::log(hz / 10) / std::log(3000.0) * width);
}

/// Points inside the controls that the editor drives itself, by the panel's layout.
namespace FrontPanel {
constexpr CPoint kResetButton(261, 16);
constexpr CPoint kBandTypeMenu(343, 15);
constexpr CPoint kChannelsButton(190, 279);
constexpr CPoint kLeftButton(159, 302);
constexpr CPoint kRightButton(222, 302); ///< Also where it lies one pixel higher, for mid/side.
constexpr CPoint kLinkButton(190, 324);
constexpr CPoint kHpfButton(273, 320);
constexpr CPoint kHpfFreqDrag(271, 285);
constexpr CPoint kLpfButton(331, 320);
constexpr CPoint kColorsButton(108, 285);
constexpr CPoint kTrimLeftText(458, 285);
constexpr CPoint kDepthText(395, 285);
constexpr CPoint kContourText(395, 320);
// While the colours are edited
constexpr CPoint kColorPicker(404, 149);
constexpr CPoint kFillButton(163, 212);
constexpr CPoint kResetColorsButton(163, 232);
constexpr CPoint ColorSlotButton(int slot)
{
    return {163, 52 + 20 * slot};
}
} // namespace FrontPanel

class EqualiserEditorTest : public testing::Test {
protected:
    using Step = FakeWindow::Step;

    /// More than the editor's idle interval, whichever it is.
    static constexpr uint32_t kIdleStepMs = 120;

    EqualiserEditorTest();
    ~EqualiserEditorTest() override;

    /// Another effect with the editor, closed, as a host makes one to load a project into.
    static std::unique_ptr<AZIL2> NewEffect();
    intptr_t Dispatch(int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0)
    {
        return ::Dispatch(*effect->getAeffect(), opcode, index, value, ptr, opt);
    }
    void Open() { Dispatch(effEditOpen, 0, 0, window.Parent()); }
    void Close() { Dispatch(effEditClose); }
    /// The host's editor-idle call, after the editor's idle interval.
    void Idle();
    /// Enough idle calls for a pending filter update to finish and the panel to show it.
    void IdleUntilSettled();
    /// As the host's automation would, on this thread.
    void Automate(int index, float value) { effect->setParameter(index, value); }
    /// The gain of every band, in dB, on each channel.
    void SetGains(float leftDb, float rightDb);

    ZIL2CompositeGraph& Graph();
    /// Null while the colours are edited.
    ZIL2CompositeGraph* GraphShown() { return ViewAt<ZIL2CompositeGraph>(editor.getFrame(), CentreOf(gGraphRect)); }
    CLevelMeter* Meter() { return ViewAt<CLevelMeter>(editor.getFrame(), CentreOf(gLevelMeterRect)); }
    /// The topmost view at `where`, if it is a `View`.
    template <class View = CControl>
    View* Front(CPoint where)
    {
        return ViewAt<View>(editor.getFrame(), where);
    }
    void Click(const CControl* control) { ::Click(window, control); }
    void ChooseBand(EBandType type);

    /// Where band `band`'s handle lies on the graph's x axis, by the layout's centre frequency and the view.
    int ColumnOfBand(int band);
    /// The row of the graph at which the pointer means `db`, with the default dB view.
    static int RowOfDb(float db);
    float Gain(int band, int channel) { return effect->getParameter(2 * band + channel); }

    /// Plays a few blocks of a sine on both channels, so that the analyser and the meter have something to show.
    /// Gives the largest sample of the left output.
    float PlaySine(float hz, float amplitude, int blocks = 40);
    void SaveForReview(const std::string& name) const { ::SaveForReview(window, name); }

    FakePlatform fake;
    FakeHost host;
    FakeWindow window;
    std::unique_ptr<AZIL2> effect;
    ZIL2Editor& editor;
};
