#pragma once

// The equaliser with its editor, open in a fake window, and a fake host.

#include "equaliser/AZIL2.h"
#include "equaliser_editor/ZIL2CompositeGraph.h"
#include "equaliser_editor/ZIL2Editor.h"
#include "tests/common/FakeHost.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/FakeWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// The value of a layout for "Band Type", as a host would set it.
float BandTypeValue(EBandType type);
float ControlModeValue(EControlMode mode);
/// The parameter value of a gain in dB.
float GainValue(float db);

class EqualiserEditorTest : public testing::Test {
protected:
    using Step = FakeWindow::Step;
    using Control = ZIL2Editor::EFrontControl;

    EqualiserEditorTest();
    ~EqualiserEditorTest() override;

    intptr_t Dispatch(int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0);
    void Open() { Dispatch(effEditOpen, 0, 0, window.Parent()); }
    void Close() { Dispatch(effEditClose); }
    /// The host's editor-idle call, after the editor's idle interval.
    void Idle();
    /// Enough idle calls for a pending filter update to finish and the panel to show it.
    void IdleUntilSettled();
    /// As the host's automation would, on this thread.
    void Automate(int index, float value) { effect->setParameter(index, value); }

    ZIL2CompositeGraph& Graph();
    CControl* Front(Control which) { return editor.GetFrontControl(which); }
    void Click(const CControl* control) { window.Click(CentreOf(control->getViewSize())); }
    void ChooseBand(EBandType type);

    /// Where band `band`'s handle lies on the graph's x axis, by the layout's centre frequency and the view.
    int ColumnOfBand(int band);
    /// The row of the graph at which the pointer means `db`, with the default dB view.
    static int RowOfDb(float db);
    float Gain(int band, int channel) { return effect->getParameter(2 * band + channel); }

    /// Plays a few blocks of a sine on both channels, so that the analyser and the meter have something to show.
    void PlaySine(float hz, float amplitude, int blocks = 40);
    /// ZIL2_SCREENSHOTS names a folder to keep the pictures in.
    void SaveForReview(const std::string& name);

    static CPoint CentreOf(const CRect& area) { return {(area.left + area.right) / 2, (area.top + area.bottom) / 2}; }
    static std::vector<float> AutomationIn(const std::vector<FakeHost::Call>& calls, int index);

    FakePlatform fake;
    FakeHost host;
    FakeWindow window;
    std::unique_ptr<AZIL2> effect;
    ZIL2Editor& editor;
};
