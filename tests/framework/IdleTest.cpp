/*
 * Covers idle work from its two sources, the host's calls and our own: a nested call does nothing,
 * an exception stays inside, our calls keep their interval, and the worker pauses while the editor
 * shows.
 */
#include "tests/framework/TestEffect.h"

#include <thread>

using Idle = EffectTest;

TEST_F(Idle, IsNotReenteredAndSurvivesAnException)
{
    int passes = 0;
    // The nested call must return without a pass, and the guard must be released despite the
    // throw, or the second dispatch would add nothing.
    effect.onIdle = [&] {
        ++passes;
        effect.fxIdle();
        throw 1;
    };
    Dispatch(effIdle);
    Dispatch(effIdle);
    EXPECT_EQ(passes, 2);
}

TEST_F(Idle, OurOwnCallsComeEvery100MsAlsoWhileTheTickCountWraps)
{
    int passes = 0;
    effect.onIdle = [&] { ++passes; };
    // The count wraps to 0 after 501 steps, about halfway through the loop.
    fake.clock.Set(0xFFFFFFFFu - 500);
    for (int elapsed = 0; elapsed < 1010; ++elapsed) {
        effect.CallIdleIfDue();
        fake.clock.Advance(1);
    }
    EXPECT_EQ(passes, 10);
}

// The worker's own sleeps move the fake clock on.
TEST(Worker, IdlesOnlyWhileTheEditorIsClosedAndIsWaitedFor)
{
    FakeClock clock;
    FakeSettings settings;
    FakeHost host;
    TestEffect effect;
    std::atomic<int> begun{0};
    std::atomic<int> ended{0};
    effect.onIdle = [&] {
        ++begun;
        // Stretches each pass, so that a stop that didn't wait would leave `ended` behind `begun`.
        for (int i = 0; i < 100; ++i)
            std::this_thread::yield();
        ++ended;
    };
    effect.Editor().isShown = true;
    effect.StartIdleThread();

    for (const uint32_t start = clock.TickCount(); clock.TickCount() - start < 600;)
        std::this_thread::yield();
    EXPECT_EQ(begun, 0);

    effect.Editor().isShown = false;
    while (begun == 0)
        std::this_thread::yield();
    effect.StopIdleThread();
    EXPECT_EQ(ended, begun);
}
