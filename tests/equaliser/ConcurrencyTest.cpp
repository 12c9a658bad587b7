#include "tests/equaliser/Equaliser.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

using Concurrency = EqualiserTest;

/// Repeats some work on a thread of its own until it is destroyed.
class Repeater {
public:
    explicit Repeater(std::function<void(int turn)> work)
        : m_thread([this, work] {
              while (!m_stop) {
                  work(m_turns);
                  ++m_turns;
                  std::this_thread::yield();
              }
          })
    {
    }
    ~Repeater()
    {
        m_stop = true;
        m_thread.join();
    }

    int Turns() const { return m_turns; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_turns{0};
    std::thread m_thread;
};

} // namespace

// With every band equal the kernel is a plain gain, so each output sample tells which kernel it met.
TEST_F(Concurrency, ACommitCostsNoSampleAndReachesBothChannelsAtOnce)
{
    eq.SetRating(10);
    for (int index = 0; index < kNumBandGains; ++index)
        eq->setParameter(index, 1);
    eq->resume();
    const Stereo ones{std::vector(2048, 1.0f), std::vector(2048, 1.0f)};
    eq.Render(ones);

    const Repeater updates([&](int turn) {
        eq->setParameter(kDepth, turn % 2 == 0 ? 0.0f : 0.5f);
        eq->UpdateFilters();
    });
    while (updates.Turns() < 100) {
        const Stereo output = eq.Render(ones, {64});
        ASSERT_TRUE(output[0] == output[1]);
        ASSERT_TRUE(std::ranges::all_of(output[0],
                                        [](float x) { return std::min(std::abs(x - 1), std::abs(x - 10)) < 1e-3f; }));
    }
}

// Under ThreadSanitizer this is the test of the locking. Elsewhere it shows that nothing hangs or is left stale.
TEST_F(Concurrency, TwoLinkedInstancesBearAudioAutomationIdleAndQualityChangesAtOnce)
{
    Equaliser other;
    Equaliser* const instances[] = {&eq, &other};
    host.recordsCalls = false;
    {
        const auto play = [](Equaliser& instance) {
            return [&instance, noise = StereoNoise(1500)](int turn) {
                instance.Render(noise, {turn / 20 % 2 == 0 ? 300 : 250});
            };
        };
        const Repeater audio(play(eq));
        const Repeater otherAudio(play(other));
        const Repeater automation([&](int turn) {
            (*instances[turn % 2])->setParameter(turn / 2 % kNumABParams, static_cast<float>(turn % 7) / 6);
        });
        const Repeater idle([&](int turn) {
            host.playing = turn / 4 % 2 == 0;
            instances[turn % 2]->Idle(fake.clock);
        });
        for (int change = 0; change < 30 || idle.Turns() < 30; ++change) {
            Equaliser& instance = *instances[change % 2];
            instance.SetRating(change % 3 == 0 ? 10 : 20);
            instance.Choose(kBitDepth, change / 3 % 2);
            instance.Choose(kDitherMode, change % 4);
            instance->setProgram(change % kNumPrograms);
            instance->Undo(false);
            instance->GetAnalyserStore(0);
            instance->GetIdealResponse();
            (*instances[change / 2 % 2])->resume();
        }
    }

    // Each instance writes its last choices at its next idle, and the poll that follows the last write agrees.
    for (Equaliser* instance : instances)
        instance->Idle(fake.clock);
    for (Equaliser* instance : instances) {
        for (int index = 0; index < kNumABParams; ++index)
            (*instance)->setParameter(index, (*instance)->GetDefaultProgramRecord()->GetParam(index));
        instance->DrawCurve();
        (*instance)->resume();
        EXPECT_LT(instance->ErrorDb({480}, instance->Latency(), 3 * 4096), kExactDb);
    }
    EXPECT_EQ(eq->GetQualityStatus().fftSize, other->GetQualityStatus().fftSize);
}
