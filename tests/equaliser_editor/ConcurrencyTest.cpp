#include "tests/equaliser_editor/EditorFixture.h"

#include "displays/LevelMeter.h"

#include <atomic>
#include <thread>
#include <vector>

using Concurrency = EqualiserEditorTest;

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
    while (blocks < 100)
        std::this_thread::yield();
    stop = true;
    audio.join();
    automation.join();

    Idle();
    ASSERT_NE(editor.GetLevelMeter(), nullptr);
    Close();
}
