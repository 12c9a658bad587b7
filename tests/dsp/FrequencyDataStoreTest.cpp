/*
 * Tests the store that turns spectra into powers for a graph, while one side writes frames and the
 * other reads the front buffer between BeginRead and EndRead. Frames written between reads merge
 * into a peak for each bin until MarkConsumed lets the next one start afresh. A frame that arrives
 * during a read waits until the last reader has left.
 */
#include "dsp/FrequencyDataStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

namespace {

using Powers = std::vector<double>;

class SpectrumStore : public testing::Test {
protected:
    static constexpr int kFftSize = 4;

    void Write(float dc, float middle, float nyquist)
    {
        // The middle bin is purely imaginary and the outer two are real, so both parts must count
        // towards the power. An FFT size of 4 has just these three bins.
        const Complex<float> bins[] = {{dc, 0}, {0, middle}, {nyquist, 0}};
        store.StoreValuesForGraph(bins, kFftSize);
    }

    Powers Front() const { return {store.GetFrontBuffer(), store.GetFrontBuffer() + store.GetHalfFftSize() + 1}; }

    Powers Read()
    {
        // The mark is set inside the read, so the powers returned count as shown and the next
        // frame replaces them.
        store.BeginRead();
        store.MarkConsumed();
        const Powers powers = Front();
        store.EndRead();
        return powers;
    }

    CFrequencyDataStore store{kFftSize};
};

TEST_F(SpectrumStore, KeepsEachBinsPeakUntilItHasBeenShown)
{
    EXPECT_EQ(Read(), (Powers{0, 0, 0}));
    Write(3, 1, 1);
    Write(1, 4, 1);
    Write(2, 2, 2);
    EXPECT_EQ(Read(), (Powers{9, 16, 4}));
    EXPECT_EQ(Read(), (Powers{9, 16, 4}));

    // The powers are 0.75² + 1² = 1.5625, 0 and 1 + 1 = 2, all below the old peaks, which must
    // therefore have been dropped.
    const Complex<double> quieter[] = {{0.75, -1}, {0, 0}, {1, 1}};
    store.StoreValuesForGraph(quieter, kFftSize);
    EXPECT_EQ(Read(), (Powers{1.5625, 0, 2}));
}

TEST_F(SpectrumStore, TheLastFrameWrittenDuringAReadWaitsUntilAllReadersHaveGone)
{
    Write(3, 3, 3);
    store.BeginRead();
    Write(5, 5, 5);
    Write(1, 2, 1);
    // This read is nested in the one begun above, so its EndRead must not bring in the waiting
    // frame.
    EXPECT_EQ(Read(), (Powers{9, 9, 9}));
    EXPECT_EQ(Front(), (Powers{9, 9, 9}));
    store.EndRead();
    // The waiting frame is the last one alone: the 25s of the frame before it are not kept as
    // peaks.
    EXPECT_EQ(Read(), (Powers{1, 4, 1}));
}

TEST_F(SpectrumStore, ClearDropsTheFrontAndAWaitingFrame)
{
    Write(3, 3, 3);
    store.BeginRead();
    Write(5, 5, 5);
    store.Clear();
    store.EndRead();
    EXPECT_EQ(Read(), (Powers{0, 0, 0}));

    // Nothing has consumed the 9s here, so without Clear they would outlast the 1s as peaks.
    Write(3, 3, 3);
    store.Clear();
    Write(1, 1, 1);
    EXPECT_EQ(Read(), (Powers{1, 1, 1}));
}

TEST_F(SpectrumStore, NeverShowsAValueThatIsNotFinite)
{
    // 1e30 is finite, but its square does not fit in a float. The next frame's 0, 4 and 1 must win
    // over all three, and a later NaN must not displace the 4.
    Write(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e30f);
    Write(0, 2, 1);
    Write(0, std::numeric_limits<float>::quiet_NaN(), 0);
    EXPECT_EQ(Read(), (Powers{0, 4, 1}));
}

TEST(SpectrumStoreThreads, AReaderOnlyEverSeesWholeFrames)
{
    constexpr int kFftSize = 256;
    CFrequencyDataStore store(kFftSize);
    std::atomic<bool> isWriting{true};
    const std::jthread writer([&] {
        for (int frame = 0; frame < 10000; ++frame) {
            // Every bin of a frame has the same power, (frame % 17)² + 1, and peaks of such frames
            // are uniform too, so unequal values in one read betray a mixture.
            const std::vector<Complex<float>> bins(BinCount(kFftSize), Complex<float>(frame % 17, 1));
            store.StoreValuesForGraph(bins.data(), kFftSize);
        }
        isWriting = false;
    });

    int tornFrames = 0;
    for (int turn = 0; isWriting; ++turn) {
        store.BeginRead();
        if (turn % 2 == 0)
            store.MarkConsumed();
        const double* front = store.GetFrontBuffer();
        tornFrames += std::count(front, front + BinCount(kFftSize), front[0]) != BinCount(kFftSize);
        store.EndRead();
        if (turn % 3 == 0)
            store.Clear();
    }
    EXPECT_EQ(tornFrames, 0);
}

} // namespace
