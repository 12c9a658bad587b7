/*
 * Plays a script of block sizes to a learner and checks after each step which size it has taken.
 * The script pins how many repeats a size needs and what restarts or leaves its count.
 */
#include "framework/BlockSizeLearner.h"

#include <gtest/gtest.h>

TEST(BlockSizeLearner, TakesASizeOnlyWhenItKeepsComing)
{
    const struct {
        int frames;
        int blocks;
        bool silent;
        int learned;
    } script[] = {
        {512, 9, false, 0},     {512, 1, true, 0},     {512, 9, false, 0},
        {512, 1, false, 512},                                                // silence starts anew
        {256, 9, false, 512},   {512, 50, false, 512}, {256, 1, false, 256}, // smaller: ten in all
        {1024, 6, false, 256},  {256, 50, false, 256}, {1024, 13, false, 256},
        {1024, 1, false, 1024}, // larger: ten more
    };
    BlockSizeLearner learner;
    for (const auto& step : script) {
        for (int block = 0; block < step.blocks; ++block) {
            if (learner.Qualifies(step.frames))
                learner.Count(step.frames, step.silent);
        }
        EXPECT_EQ(learner.GetBlockSize(), step.learned) << "step " << &step - script;
    }
    // The sizes taken are 512, 256 and 1024; the long runs of 512 and 256 while already learned
    // add nothing.
    EXPECT_EQ(learner.GetTimesLearned(), 3);
}
