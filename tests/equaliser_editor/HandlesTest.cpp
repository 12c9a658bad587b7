/*
 * Checks the arithmetic behind the graph's band handles without a window: where they lie, how
 * large they are, which one the pointer selects, and which levels a drag sets. Positions come from
 * a layout's centres, the gains and a view; the nearest-handle search works on such positions, and
 * HandleDrag keeps the last band and level from one move to the next.
 */
#include "equaliser_editor/BandHandles.h"

#include "equaliser/BandLayouts.h"
#include "tests/equaliser_editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr CRect kPlot(32, 35, 504, 263);

// One gain serves for all bands, since the callers look only at the spacing; the view takes the
// span of the logarithms, not the upper end.
HandleLayout HandlesFor(EBandType type, float lowHz = 10, float highHz = 30000, float gainDb = 0)
{
    std::array<float, kNumBandGains> gains;
    gains.fill(gainDb);
    const float logLow = std::log(lowHz);
    return ComputeHandles(GetBandLayout(type).centres, gains,
                          {logLow, std::log(highHz) - logLow, gMaxGainDb, gMinGainDb, kPlot});
}

} // namespace

TEST(BandHandles, LieAtTheirBandsCentreAndGain)
{
    const BandLayout& bark = GetBandLayout(kBark);
    std::array<float, kNumBandGains> gains{};
    gains[GetBandChannelIndex(5, 0)] = 10;
    gains[GetBandChannelIndex(5, 1)] = -5;
    const HandleLayout handles =
        ComputeHandles(bark.centres, gains, {std::log(10.0f), std::log(3000.0f), 20, -20, kPlot});

    const int x = kPlot.left + ColumnOf(bark.centres[5], 472);
    EXPECT_EQ(handles.positions[GetBandChannelIndex(5, 0)], CPoint(x, kPlot.bottom - 171)) << "30 of 40 dB up";
    EXPECT_EQ(handles.positions[GetBandChannelIndex(5, 1)], CPoint(x, 177)) << "15 of 40 dB up, 85.5 rows";
    for (int band = bark.numBands; band < kMaxBands; ++band)
        EXPECT_EQ(handles.positions[band].x, kHiddenHandle) << band;
}

TEST(BandHandles, ShrinkWhereBandsComeClose)
{
    // The size goes by the distance in pixels, not by the band type: one octave across 472 columns
    // puts sixths about 79 pixels apart, so they get the full 3.
    const struct {
        EBandType type;
        float low;
        float high;
        int size;
    } layouts[] = {
        {kThirds, 10, 30000, 3},    // 14 pixels apart
        {kSixths, 10, 30000, 2},    // 7 pixels
        {kChromatic, 10, 30000, 1}, // 3.4 pixels
        {kSixths, 1000, 2000, 3},   // a narrow view spreads them
    };
    for (const auto& layout : layouts)
        EXPECT_EQ(HandlesFor(layout.type, layout.low, layout.high).size, layout.size) << gBandTypeNames[layout.type];
}

TEST(BandHandles, ThePointerSelectsTheNearestBandAndATieTheLowerOne)
{
    // Four bands shown, as a layout of four would give.
    std::array<CPoint, kNumBandGains> handles;
    handles.fill(CPoint(kHiddenHandle, kHiddenHandle));
    const int xs[] = {100, 110, 120, 131};
    for (int band = 0; band < 4; ++band)
        handles[band] = CPoint(xs[band], 50);

    // Only x counts. 105 is 5 from both 100 and 110 and goes to the lower band; 125 is 5 from 120
    // but 6 from 131, and 126 the other way round. At 9000 the hidden handles must still lose to
    // band 3.
    const std::pair<int, int> expected[] = {
        {20, 0}, {100, 0}, {104, 0}, {105, 0}, {106, 1}, {110, 1}, {115, 1}, {125, 2}, {126, 3}, {131, 3}, {9000, 3},
    };
    for (const auto& [x, band] : expected)
        EXPECT_EQ(GetNearestHandle(handles, x), band) << "at x = " << x;
}

TEST(BandHandles, CoverThreeTwoOrOnePixelsSquare)
{
    // An even size has no middle pixel, so the extra one lies above and to the left: 100 - 2 / 2 =
    // 99.
    const CPoint centre(100, 50);
    EXPECT_EQ(HandleSquare(centre, 3), CRect(99, 49, 102, 52));
    EXPECT_EQ(HandleSquare(centre, 2), CRect(99, 49, 101, 51));
    EXPECT_EQ(HandleSquare(centre, 1), CRect(100, 50, 101, 51));
}

TEST(HandleDrag, SetsTheBandsJumpedOverOnAStraightLineInDb)
{
    using Report = std::pair<int, float>;
    // From band 3 at -6 dB to band 8 at 4 dB is 10 dB over 5 bands, 2 dB each. The starting band
    // isn't reported again, the one reached is.
    const struct {
        const char* name;
        std::vector<std::pair<int, float>> moves;
        bool toZero;
        std::vector<Report> reports;
    } drags[] = {
        {"a press", {{7, 3.5f}}, false, {{7, 3.5f}}},
        {"to a neighbour", {{3, -6}, {4, 2}}, false, {{3, -6}, {4, 2}}},
        {"up the bands", {{3, -6}, {8, 4}}, false, {{3, -6}, {4, -4}, {5, -2}, {6, 0}, {7, 2}, {8, 4}}},
        {"down the bands", {{8, 4}, {5, -2}}, false, {{8, 4}, {7, 2}, {6, 0}, {5, -2}}},
        {"with Control", {{3, -6}, {6, 10}}, true, {{3, 0}, {4, 0}, {5, 0}, {6, 0}}},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        HandleDrag handles;
        std::vector<Report> reports;
        for (const auto& [band, db] : drag.moves)
            handles.MoveTo(band, db, drag.toZero, [&](int b, float d) { reports.emplace_back(b, d); });
        ASSERT_EQ(reports.size(), drag.reports.size());
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].first, drag.reports[i].first);
            EXPECT_NEAR(reports[i].second, drag.reports[i].second, 1e-5);
        }
    }
}

TEST(HandleDrag, ControlRestartsTheLineFromZero)
{
    HandleDrag handles;
    std::vector<float> levels;
    const auto note = [&](int, float db) { levels.push_back(db); };
    handles.MoveTo(2, 8, false, note);
    handles.MoveTo(3, 12, true, note);
    handles.MoveTo(5, 6, false, note); // band 4 half-way from 0 dB, not from 8
    // The levels are 8, 0, 3 and 6; a line begun at the 12 dB passed with Control would put band 4
    // at 9.
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_FLOAT_EQ(levels[2], 3);
    EXPECT_FLOAT_EQ(levels[3], 6);
}
