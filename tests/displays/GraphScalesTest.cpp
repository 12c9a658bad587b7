/*
 * Checks the arithmetic behind the graph's scales without a window: note names, frequency lines,
 * their labels and the dB lines. Walk runs a FreqLineWalker to its end and gathers the lines it
 * lists, and the ladder tests compare them with Decades or with known notes. Empty, reversed and
 * non-numeric views must yield no lines.
 */
#include "displays/GraphScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Ladder {
    std::vector<float> frequencies;
    std::vector<float> majors;
    int lines = 0;
};

Ladder Walk(const FreqAxis& axis, bool chromatic = false, int maxListed = 200)
{
    Ladder ladder;
    FreqLineWalker walker(axis, chromatic, maxListed);
    // The count rises in the loop header, so a line that continue skips is counted too. The bound
    // keeps a walker that does not end from hanging the test.
    for (FreqLine line; walker.Next(line) && ladder.lines < 100000; ++ladder.lines) {
        if (!line.listed)
            continue;
        ladder.frequencies.push_back(line.entry.frequency);
        if (line.entry.major)
            ladder.majors.push_back(line.entry.frequency);
    }
    return ladder;
}

std::vector<float> Decades(float from, float to)
{
    std::vector<float> values;
    // Each decade adds its multiples 1 to 9: from 10 to 100000 that makes 36 values, the last of
    // them 90000.
    for (float decade = from; decade < to; decade *= 10) {
        for (int i = 1; i <= 9; ++i)
            values.push_back(decade * static_cast<float>(i));
    }
    return values;
}

} // namespace

TEST(GraphScales, NotesAreNamedLikeThePianosKeys)
{
    // Octave numbers change at C, so key 3 is B0 and key 4 is C1. Keys 0, -5 and 301 have no name:
    // the text is empty and the result false.
    const struct {
        int key;
        const char* name;
        bool isC;
    } keys[] = {{49, "A4", false}, {40, "C4", true}, {4, "C1", true},  {1, "A0", false},     {3, "B0", false},
                {13, "A1", false}, {0, "", false},   {301, "", false}, {300, "G#25", false}, {-5, "", false}};
    for (const auto& key : keys) {
        char name[kNoteNameSize];
        EXPECT_EQ(NoteName(name, key.key), key.isC) << key.key;
        EXPECT_STREQ(name, key.name) << key.key;
    }
    EXPECT_EQ(KeyOfFrequency(261.63f), 40);
    // 450 Hz lies 12 * log2(450 / 440) = 0.39 keys above key 49 and rounds back to it.
    EXPECT_EQ(KeyOfFrequency(450), 49);
    EXPECT_FLOAT_EQ(FrequencyOfKey(61), 880);
}

TEST(GraphScales, TheDecimalLadderKeepsItsLinesApartAndMarksEachDecade)
{
    const Ladder ladder = Walk({20, 22000, 500});
    std::vector<float> expected = Decades(10, 100000);
    expected.erase(expected.begin()); // 10 lies below the view
    // The list runs on to 90000, past the view's end at 22000, because the last decade is
    // completed.
    EXPECT_EQ(ladder.frequencies, expected);
    EXPECT_EQ(ladder.majors, (std::vector<float>{100, 1000, 10000}));

    const Ladder wide = Walk({10, 30000, 400});
    EXPECT_EQ(wide.frequencies, Decades(10, 100000));
    EXPECT_EQ(wide.majors, (std::vector<float>{10, 100, 1000, 10000}));
}

TEST(GraphScales, TheChromaticLinesFollowTheNotesWithEveryCMajor)
{
    const Ladder ladder = Walk({200, 600, 472}, true);
    ASSERT_FALSE(ladder.frequencies.empty());
    EXPECT_NEAR(ladder.frequencies.front(), 207.65, 0.05); // the first note at or above the view's low edge
    EXPECT_EQ(ladder.majors.size(), 2u);
    EXPECT_NEAR(ladder.majors[0], 261.63, 0.05);
    EXPECT_NEAR(ladder.majors[1], 523.25, 0.1);
}

TEST(GraphScales, AFullListEndsTheListButNotTheLines)
{
    const Ladder ladder = Walk({10, 30000, 400}, false, 7);
    EXPECT_EQ(ladder.frequencies.size(), 7u);
    EXPECT_GT(ladder.lines, 7);
}

TEST(GraphScales, AnEmptyOrReversedAxisHasNoLines)
{
    // The members are the low edge, the high edge and the width. An edge at 0 has no logarithm and
    // so no place on the axis.
    const FreqAxis axes[] = {{1000, 1000, 400}, {2000, 1000, 400}, {20, 20000, 0},
                             {0, 20000, 400},   {kNaN, 200, 400},  {20, kNaN, 400}};
    for (const FreqAxis& axis : axes) {
        EXPECT_EQ(Walk(axis).lines, 0) << axis.low << " to " << axis.high;
        EXPECT_EQ(Walk(axis, true).lines, 0) << axis.low << " to " << axis.high;
    }
}

TEST(GraphScales, LabelsAreInHertzOrKiloHertzAndNeverRepeat)
{
    // Kept across the loop, as each label depends on the one before: 1001 Hz would shorten to 1k
    // again, so it is written out in full.
    char previous[16] = {};
    const struct {
        float frequency;
        const char* text;
    } labels[] = {{900, "900"}, {1000, "1k"}, {1001, "1001"}, {1500, "1.5k"}, {12345, "12.34k"}, {20000, "20k"}};
    for (const auto& label : labels) {
        char text[32];
        FormatFrequencyLabel(label.frequency, previous, text, sizeof text);
        EXPECT_STREQ(text, label.text) << label.frequency;
    }
}

TEST(GraphScales, DbLinesTakeTheFirstStepWideEnoughAndKeepClearOfTheTop)
{
    // In the first view 10 dB steps lie 300 * 10 / 100 = 30 pixels apart. In the second, 5 dB
    // takes 37.5 pixels and rows are truncated, giving 37, 75 and 112. Two panels keep the spacing
    // but list just the lines above the middle row, 150.
    const struct {
        float top, bottom;
        int height, panels;
        std::vector<std::pair<float, int>> lines;
    } views[] = {
        {0,
         -100,
         300,
         1,
         {{-10, 30}, {-20, 60}, {-30, 90}, {-40, 120}, {-50, 150}, {-60, 180}, {-70, 210}, {-80, 240}, {-90, 270}}},
        {20, -20, 300, 1, {{15, 37}, {10, 75}, {5, 112}, {0, 150}, {-5, 187}, {-10, 225}, {-15, 262}}},
        {20, -20, 300, 2, {{15, 37}, {10, 75}, {5, 112}}},
        {0, -100, 20, 1, {}},     // even 50 dB steps are too close
        {0, 0, 300, 1, {}},       // empty
        {-20, 20, 300, 1, {}},    // reversed
        {kNaN, -100, 300, 1, {}}, // no number
        {0, -100, 0, 1, {}},      // no height
        {0, -100, 300, 0, {}},    // no panel
    };
    for (const auto& view : views) {
        DbLineEntry lines[100];
        const int count = CalcDbLines(view.top, view.bottom, view.height, view.panels, lines, 100);
        std::vector<std::pair<float, int>> found;
        for (int i = 0; i < count; ++i)
            found.emplace_back(lines[i].dB, lines[i].y);
        EXPECT_EQ(found, view.lines) << view.top << " to " << view.bottom << " on " << view.height;
    }
}
