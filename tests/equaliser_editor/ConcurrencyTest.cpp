/*
 * Runs the effect's audio call on a second thread while the editor is busy on another. In the
 * first test a helper thread holds the editor's lock, and the audio call has to return anyway with
 * the level meter left as it was. In the second, audio and parameter changes run freely while the
 * main thread rebuilds the panel and clicks on the graph. Both join their threads before the
 * editor closes.
 */
#include "tests/equaliser_editor/EditorFixture.h"

#include "displays/LevelMeter.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

/// Reaches the lock that the editor holds while it builds a side or forgets its controls.
struct EditorLock : FlipEditor {
    // A protected member can be named here only through the derived type, but the resulting member
    // pointer belongs to FlipEditor and so applies to a plain editor too.
    static VSTGUI::Lock& Of(FlipEditor& editor) { return editor.*(&EditorLock::m_editorLock); }
};

} // namespace

using Concurrency = EqualiserEditorTest;

TEST_F(Concurrency, TheAudioThreadSkipsTheMeterWhileTheEditorHoldsItsLock)
{
    const CLevelMeter* meter = Meter();
    ASSERT_NE(meter, nullptr);
    // Blocks of a 1 kHz sine, more than the latency.
    ASSERT_GT(PlaySine(1000, 0.5f, 40), 0.4f) << "past the filters' latency";
    ASSERT_LT(meter->GetFeed().ClipMaximum(0), 0.999f);

    std::promise<void> held, release;
    std::thread holder([&] {
        const LockHolder hold(&EditorLock::Of(editor));
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    auto audio = std::async(std::launch::async, [&] { return PlaySine(1000, 1.5f, 40); });
    // The time limit turns a blocked audio call into a failed check; the lock is released
    // afterwards either way, so that both threads can end.
    const bool returned = audio.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the audio call waits for the editor";
    const float clipsMissed = meter->GetFeed().ClipMaximum(0);
    release.set_value();
    holder.join();
    EXPECT_GT(audio.get(), 1.4f) << "the audio goes on";
    EXPECT_LT(clipsMissed, 0.999f) << "the meter heard the audio while the lock was taken";

    PlaySine(1000, 1.5f, 40);
    EXPECT_GT(meter->GetFeed().ClipMaximum(0), 1.4f) << "with the lock free again, the meter hears the audio";
}

TEST_F(Concurrency, AudioAndAutomationGoOnWhileThePanelIsBuiltAgain)
{
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> left(256, 0.25f), right(256, -0.25f);
        float* inputs[] = {left.data(), right.data()};
        std::vector<float> outLeft(256), outRight(256);
        float* outputs[] = {outLeft.data(), outRight.data()};
        while (!stop) {
            effect->processReplacing(inputs, outputs, 256);
            ++blocks;
        }
    });
    std::thread automation([&] {
        for (int i = 0; !stop; ++i) {
            // Even indices are left-channel gains; the value cycles from 0 to 6/7.
            Automate(2 * (i % kMaxBands), static_cast<float>(i % 7) / 7);
            Automate(kControlChannel, static_cast<float>(i % 2));
        }
    });

    for (int i = 0; i < 30; ++i) {
        Automate(kMidSideMode, static_cast<float>(i % 2)); // each change builds the panel again
        Idle();
        window.Click({gGraphRect.left + 100 + i, gGraphRect.top + 50});
        Idle();
    }
    // Without this wait the loop above could end before the audio thread had played much.
    while (blocks < 100)
        std::this_thread::yield();
    stop = true;
    audio.join();
    automation.join();

    Idle();
    ASSERT_NE(Meter(), nullptr);
    Close();
}
