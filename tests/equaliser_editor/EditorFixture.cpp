/*
 * Sets up the effect with its editor open in the fake window and supplies the helpers that the
 * editor tests share. They turn dB, modes and layouts into parameter values, turn bands and levels
 * into points on the graph, and let fake time pass so that the editor does its idle work. PlaySine
 * stands in for the host's audio call.
 */
#include "tests/equaliser_editor/EditorFixture.h"

#include "equaliser/BandLayouts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

std::unique_ptr<AEffEditor> MakeEditor(AZIL2& effect)
{
    return std::make_unique<ZIL2Editor>(effect);
}

constexpr int kBlockSize = 512;

} // namespace

float BandTypeValue(EBandType type)
{
    // Spreads the choices evenly from 0 for the first to 1 for the last.
    return static_cast<float>(type) / (kBandTypeSteps - 1);
}

float ControlModeValue(EControlMode mode)
{
    return static_cast<float>(mode) / (kNumControlModes - 1);
}

float GainValue(float db)
{
    // -20 dB gives 0, 0 dB gives 0.5 and +20 dB gives 1; values beyond are not limited.
    return (db + 20) / 40;
}

std::unique_ptr<AZIL2> EqualiserEditorTest::NewEffect()
{
    return std::make_unique<AZIL2>(FakeHost::Callback, MakeEditor);
}

// The effect is declared before the editor reference and so exists when the reference is bound.
// The cast holds because MakeEditor creates a ZIL2Editor.
EqualiserEditorTest::EqualiserEditorTest() : effect(NewEffect()), editor(static_cast<ZIL2Editor&>(*effect->getEditor()))
{
    Open();
    Idle();
}

EqualiserEditorTest::~EqualiserEditorTest()
{
    // Also runs after a test that has closed the editor itself.
    Close();
}

void EqualiserEditorTest::Idle()
{
    fake.clock.Advance(kIdleStepMs);
    Dispatch(effEditIdle);
}

void EqualiserEditorTest::IdleUntilSettled()
{
    // The limit of 20 idle calls ends the wait if the update stays pending.
    for (int i = 0; i < 20 && effect->IsFilterUpdatePending(); ++i)
        Idle();
    // One idle carries out what the update asks for, the next builds the panel again if need be, and the last draws.
    for (int i = 0; i < 3; ++i)
        Idle();
}

void EqualiserEditorTest::SetGains(float leftDb, float rightDb)
{
    for (int band = 0; band < kMaxBands; ++band) {
        Automate(2 * band, GainValue(leftDb));
        Automate(2 * band + 1, GainValue(rightDb));
    }
}

ZIL2CompositeGraph& EqualiserEditorTest::Graph()
{
    ZIL2CompositeGraph* graph = GraphShown();
    EXPECT_NE(graph, nullptr);
    return *graph;
}

void EqualiserEditorTest::ChooseBand(EBandType type)
{
    ChooseEntry(window, Front<COptionMenu>(FrontPanel::kBandTypeMenu), type);
}

int EqualiserEditorTest::ColumnOfBand(int band)
{
    const double hz = GetBandLayout(effect->GetBandType()).centres[band];
    // ColumnOf spans 10 Hz to 30 kHz, so the column matches the graph only at the full frequency
    // view.
    return gGraphRect.left + ColumnOf(hz, gGraphRect.width());
}

int EqualiserEditorTest::RowOfDb(float db)
{
    // +10 dB lies 30/40 of the height above the bottom edge.
    return gGraphRect.bottom - static_cast<int>(std::lround((db + 20) / 40 * gGraphRect.height()));
}

float EqualiserEditorTest::PlaySine(float hz, float amplitude, int blocks)
{
    std::vector<float> left(kBlockSize), right(kBlockSize);
    float* inputs[] = {left.data(), right.data()};
    std::vector<float> outLeft(kBlockSize), outRight(kBlockSize);
    float* outputs[] = {outLeft.data(), outRight.data()};
    const double step = 2 * std::numbers::pi * hz / effect->getSampleRate();
    float peak = 0;
    // The sample count n runs on across blocks, so the sine has no jump in phase where one block
    // meets the next.
    for (int block = 0, n = 0; block < blocks; ++block) {
        for (int i = 0; i < kBlockSize; ++i, ++n)
            left[i] = right[i] = amplitude * static_cast<float>(std::sin(step * n));
        effect->processReplacing(inputs, outputs, kBlockSize);
        for (const float sample : outLeft)
            peak = std::max(peak, std::abs(sample));
    }
    return peak;
}
