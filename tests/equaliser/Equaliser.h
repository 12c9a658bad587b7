#pragma once

#include "equaliser/AZIL2.h"
#include "tests/common/FakeHost.h"
#include "tests/common/FakePlatform.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using Stereo = std::array<std::vector<float>, 2>;
using Kernels = std::array<std::vector<double>, 2>;
using Blocks = std::vector<int>;

constexpr int kExactDb = -100;

Stereo StereoNoise(int frames);

/// An editor that lets a test play its part.
class StubEditor final : public AEffEditor, public EditorLink, public EqualiserEditorLink {
public:
    using AEffEditor::AEffEditor;

    bool getRect(ERect**) override { return false; }
    bool GetIsOpen() const override { return isShown; }
    bool GetIsChangeFromGui() const override { return isEditing; }
    void setParameter(long, float) override {}
    void SetUpdateUiPending() override {}
    void SetUndoRedoUpdatePending() override {}
    void SetQMUpdatePending() override {}
    void SetRefreshPending() override { ++refreshes; }
    void MarkCurvesStale() override { ++staleMarks; }
    void FeedLevelMeter(const float* left, const float*, int frames) override { lastMetered = left[frames - 1]; }

    bool isShown = false;
    bool isEditing = false;
    std::atomic<int> refreshes{0};
    std::atomic<int> staleMarks{0};
    float lastMetered = 0;
};

/// An equaliser, and what a host does with it.
class Equaliser {
public:
    Equaliser();

    AZIL2* operator->() { return m_effect.get(); }
    StubEditor& Editor() { return static_cast<StubEditor&>(*m_effect->getEditor()); }
    int Latency() { return m_effect->getAeffect()->initialDelay; }

    void SetRating(int rating);
    /// For the quality settings other than the rating.
    void Choose(EParameter setting, int choice);
    /// Sets a rugged curve that differs between the channels and with `seed`.
    void DrawCurve(int seed = 0);

    /// Cycles through the block sizes. The input and output buffers are the same unless `separateBuffers`.
    Stereo Render(Stereo input, const Blocks& blocks = {512}, bool separateBuffers = false);
    /// Plays long enough for the size to be learned, and then stops.
    void LearnBlockSize(FakeHost& host, FakeClock& clock, int frames);
    /// One timed idle pass.
    void Idle(FakeClock& clock);

    /// The taps of the two kernels in use, from their spectra by a transform of the tests' own.
    Kernels AppliedKernels();
    /// Renders noise and compares it, from `start` on, with a direct convolution that is `latency` samples late.
    double ErrorDb(const Blocks& blocks, int latency, int start = 0);

private:
    std::unique_ptr<AZIL2> m_effect;
};

/// The energy of the difference between `output` and the convolution of `input`, whose middle tap is `latency` samples
/// late, relative to the energy of the convolution. Long kernels are checked at a spread of positions.
double ConvolutionErrorDb(const Stereo& input, const Stereo& output, const Kernels& kernels, int latency,
                          int start = 0);

class EqualiserTest : public testing::Test {
protected:
    FakePlatform fake;
    FakeHost host;
    Equaliser eq;
};
