// What a redraw of the equaliser's editor costs, set beside the share of the idle interval that it may take.

#include "benchmarks/LiveAllocations.h"
#include "benchmarks/Measuring.h"
#include "displays/LevelMeter.h"
#include "equaliser/AZIL2.h"
#include "equaliser_editor/ZIL2CompositeGraph.h"
#include "equaliser_editor/ZIL2Editor.h"
#include "framework/IdlePacing.h"
#include "tests/common/FakeHost.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/FakeWindow.h"
#include "tests/common/ViewAt.h"
#include "tests/dsp/Reference.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace {

/// A redraw may take a tenth of the idle interval.
constexpr double kBudgetMicroseconds = kFullIdleRateMs * 1000.0 / 10;

using Clock = std::chrono::steady_clock;

std::unique_ptr<AEffEditor> MakeEditor(AZIL2& effect)
{
    return std::make_unique<ZIL2Editor>(effect);
}

/// The equaliser with its editor open in a window of its own, a rugged curve different in each channel, and noise
/// playing. No worker thread runs: the editor's idle step updates the filters.
class OpenEditor {
public:
    explicit OpenEditor(int rating)
    {
        m_host.recordsCalls = false;
        m_effect = std::make_unique<AZIL2>(FakeHost::Callback, MakeEditor);
        m_effect->setParameter(kQualityModeLink, 0);
        m_effect->setParameter(kQualityModeRating, static_cast<float>(rating) / (kQualityRatingSteps - 1));
        m_effect->resume();
        DrawRuggedCurve(*m_effect);
        Dispatch(effEditOpen, m_window.Parent());
        for (int i = 0; i < 20 && m_effect->IsFilterUpdatePending(); ++i)
            Idle();
        for (int i = 0; i < 3; ++i)
            Idle();
    }
    ~OpenEditor() { Dispatch(effEditClose, nullptr); }

    ZIL2Editor& Editor() { return static_cast<ZIL2Editor&>(*m_effect->getEditor()); }
    int Rating() const { return m_effect->GetQualityStatus().rating; }

    /// The host's editor-idle call, once the interval has passed.
    void Idle()
    {
        m_platform.clock.Advance(kFullIdleRateMs);
        Dispatch(effEditIdle, nullptr);
    }

    /// One host block of noise, from the noise's start again after the last.
    void PlayBlock()
    {
        if (m_played + kHostBlockSize > kNoiseFrames)
            m_played = 0;
        float* inputs[] = {&m_noise[0][m_played], &m_noise[1][m_played]};
        float* outputs[] = {m_output[0].data(), m_output[1].data()};
        m_effect->processReplacing(inputs, outputs, kHostBlockSize);
        m_played += kHostBlockSize;
    }

private:
    static constexpr int kNoiseFrames = 65536;

    void Dispatch(int opcode, void* ptr) { ::Dispatch(*m_effect->getAeffect(), opcode, 0, 0, ptr); }

    FakePlatform m_platform;
    FakeHost m_host;
    FakeWindow m_window;
    std::unique_ptr<AZIL2> m_effect;
    std::array<std::vector<float>, 2> m_noise{Noise(kNoiseFrames, 1), Noise(kNoiseFrames, 2)};
    std::array<std::vector<float>, 2> m_output{std::vector<float>(kHostBlockSize), std::vector<float>(kHostBlockSize)};
    int m_played = 0;
};

/// One redraw of the response graph and the meter as the idle step asks for it, but with everything to do: the curves
/// recomputed, the cached background drawn again and the analyser showing a block of audio played since the last.
/// "redraw_us" is the median time, "budget_ratio" its ratio to a tenth of the idle interval, and "allocations" how many
/// were made during all the redraws.
void EditorRedraw(benchmark::State& state)
{
    const int rating = static_cast<int>(state.range(0));
    OpenEditor rig(rating);
    ZIL2CompositeGraph* graph = ViewAt<ZIL2CompositeGraph>(rig.Editor().getFrame(), gGraphRect.topLeft());
    CLevelMeter* meter = ViewAt<CLevelMeter>(rig.Editor().getFrame(), gLevelMeterRect.topLeft());
    if (!graph || !meter || rig.Rating() != rating) {
        state.SkipWithError("the editor shows no graph or meter, or another rating");
        return;
    }
    COffscreenContext screen(rig.Editor().getFrame()->getWidth(), rig.Editor().getFrame()->getHeight());
    const auto redraw = [&] {
        graph->MarkCurvesStale();
        graph->SetBackgroundDirty(true);
        graph->draw(&screen);
        meter->SetBackgroundDirty(true);
        meter->draw(&screen);
        benchmark::ClobberMemory();
    };
    // Enough audio for the analyser and the meter, and a first redraw for what is made on first use, such as fonts.
    for (int i = 0; i < 40; ++i)
        rig.PlayBlock();
    rig.Idle();
    redraw();

    std::vector<double> times;
    times.reserve(state.max_iterations);
    long allocations = 0;
    for (auto _ : state) {
        rig.PlayBlock();
        const long before = LiveAllocations::Now().made;
        const Clock::time_point start = Clock::now();
        redraw();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        allocations += LiveAllocations::Now().made - before;
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    const double microseconds = Median(times) * 1e6;
    state.counters["redraw_us"] = microseconds;
    state.counters["budget_ratio"] = microseconds / kBudgetMicroseconds;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.SetLabel("target: budget_ratio <= 1, 0 allocations");
}
BENCHMARK(EditorRedraw)->ArgName("rating")->Arg(30)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
