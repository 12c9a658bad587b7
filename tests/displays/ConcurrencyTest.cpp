/*
 * Stores spectra and samples from one thread without pause while another draws a hundred frames,
 * so that unguarded sharing between them can show. The signal is steady, so the values checked at
 * the end don't depend on how the threads interleave.
 */
#include "tests/displays/Displays.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

class Threads : public DisplayTest {};

} // namespace

// The thread sanitizer's build is the one that finds a fault here.
TEST_F(Threads, TheAudioThreadFeedsTheDisplaysWhileTheyDraw)
{
    Graph().SetChannelMode(kChannelModeMidSide);
    Meter().SetVolScale(kVolScaleDigitalFsRms);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<Complex<float>> bins(kFftSize / 2 + 1, Complex<float>{3, 4});
        const std::vector<float> samples(256, 0.5f);
        while (!stop) {
            left.StoreValuesForGraph(bins.data(), kFftSize);
            right.StoreValuesForGraph(bins.data(), kFftSize);
            Meter().StoreValues(samples.data(), samples.data(), static_cast<int>(samples.size()));
            ++blocks;
        }
    });
    // Makes sure that the writer is running and has stored data before the first frame.
    while (blocks < 10)
        std::this_thread::yield();
    for (int frame = 0; frame < 100; ++frame) {
        fake.clock.Advance(10);
        Graph().setDirty(true);
        Meter().setDirty(true);
        Draw();
    }
    stop = true;
    audio.join();

    // Each bin is 3 + 4i, whose magnitude is the root of 9 + 16, which is 5.
    EXPECT_NEAR(Graph().GetValues(0)[200], 5, 0.01);
    EXPECT_NEAR(Meter().GetBar(0, CLevelMeter::kMainBar).shown, 0.5f, 0.01);
}
