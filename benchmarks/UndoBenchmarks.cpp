// How long a host's automation can be held up in `setParameter` while the user-interface thread works on the undo
// history: each change is recorded for undo, and the longest records wait for the history's longest holds.

#include "benchmarks/Measuring.h"
#include "equaliser/AZIL2.h"
#include "tests/common/FakeHost.h"
#include "tests/common/FakePlatform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kChanges = 200'000;

enum UserInterfaceWork { kNothing, kClearingUndos, kCopyingAToB };

/// The user-interface thread repeats the work, with short pauses, for as long as the automation runs. Reported in
/// microseconds: the median, the 99.9th percentile and the longest of the calls, and how many took longer than 5; and
/// the median time of the work itself.
void AutomationBesideUndoWork(benchmark::State& state)
{
    FakePlatform platform;
    FakeHost host;
    host.recordsCalls = false;
    const auto effect = std::make_unique<AZIL2>(FakeHost::Callback);
    effect->setParameter(kQualityModeLink, 0);

    std::vector<double> microseconds;
    microseconds.reserve(kChanges);
    for (auto _ : state) {
        std::atomic<bool> automating{true};
        std::vector<double> holds;
        holds.reserve(kChanges);
        std::thread userInterface([&] {
            while (automating) {
                const Clock::time_point start = Clock::now();
                if (state.range(0) == kClearingUndos)
                    effect->ClearUndos();
                else if (state.range(0) == kCopyingAToB)
                    effect->CopyAtoB();
                holds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                // A user does nothing of the kind back to back, and a thread that takes the lock again at once
                // would starve the automation for far longer than any single hold.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        for (int change = 0; change < kChanges; ++change) {
            const Clock::time_point start = Clock::now();
            effect->setParameter(change % kNumBandGains, change / kNumBandGains % 2 == 0 ? 0.4f : 0.6f);
            microseconds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        automating = false;
        userInterface.join();
        state.counters["holds"] = static_cast<double>(holds.size());
        state.counters["hold_us"] = Median(holds);
    }

    state.counters["longest_us"] = *std::max_element(microseconds.begin(), microseconds.end());
    state.counters["over_5us"] =
        static_cast<double>(std::ranges::count_if(microseconds, [](double us) { return us > 5; }));
    std::nth_element(microseconds.begin(), microseconds.begin() + kChanges * 999 / 1000, microseconds.end());
    state.counters["p999_us"] = microseconds[kChanges * 999 / 1000];
    state.counters["median_us"] = Median(microseconds);
}

} // namespace

BENCHMARK(AutomationBesideUndoWork)
    ->ArgName("ui")
    ->Arg(kNothing)
    ->Arg(kClearingUndos)
    ->Arg(kCopyingAToB)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
