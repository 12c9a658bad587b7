/*
 * Feeds noise through a DelayLine by single samples, in-place blocks and writes without output,
 * and compares what comes out with the same noise shifted by the delay. A second test covers the
 * initial delay and clearing. Comparisons are exact, since a delay only moves samples.
 */
#include "dsp/DelayLine.h"

#include "Reference.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(DelayLine, TicksWritesAndBlocksInPlaceShareOneStream)
{
    const std::vector<float> input = Noise(20000, 1);
    // Requests outside the line's range are clamped: 101 becomes the capacity of 100, and -1
    // becomes 0.
    const struct {
        int capacity, requested, delay;
    } kLines[] = {{0, 0, 0}, {4, 4, 4}, {1500, 1500, 1500}, {1500, 1, 1}, {1500, 0, 0}, {100, 101, 100}, {100, -1, 0}};
    for (const auto& [capacity, requested, delay] : kLines) {
        SCOPED_TRACE(testing::PrintToString(std::tuple(capacity, requested)));
        DelayLine<float> line(capacity, false);
        line.SetDelay(requested);
        const std::vector<double> expected = Convolve(input, {1}, delay);

        int position = 0;
        // The sizes include an empty block and ones longer than the largest capacity, 1500.
        for (const int count : {3, 0, 512, 513, 2500, 1, 4000, 700}) {
            ASSERT_EQ(line.Tick(input[position]), expected[position]);
            ++position;

            std::vector<float> block(&input[position], &input[position + count]);
            line.Process(block.data(), block.data(), count);
            ASSERT_TRUE(std::equal(block.begin(), block.end(), &expected[position])) << count;
            position += count;

            // Write returns nothing, so only the next Tick and Process can show whether these
            // samples went in.
            line.Write(&input[position], count);
            position += count;
        }
    }
}

TEST(DelayLine, StartsFullOrTransparentAndIsSilentAfterClear)
{
    EXPECT_EQ(DelayLine<double>(4, false).Tick(7.0), 7.0);

    DelayLine<double> line(4, true);
    // Without Clear the second round would begin with the 3, 4, 5, 6 still in the line. Clearing
    // keeps the delay of four.
    for (int round = 0; round < 2; ++round) {
        std::vector<double> samples = {1, 2, 3, 4, 5, 6};
        for (double& sample : samples)
            sample = line.Tick(sample);
        EXPECT_EQ(samples, (std::vector<double>{0, 0, 0, 0, 1, 2}));
        line.Clear();
    }
}

} // namespace
