/*
 * Drives the open editor with clicks, drags and wheel notches and compares the effect's parameters
 * with values worked out from the axes. A test usually puts its starting values in place with
 * Automate, in the role of the host, then runs idle calls so that the panel catches up, and after
 * that acts on the window. Band gains are stored in pairs, the left channel at index 2 * band and
 * the right one after it, and 0.5 stands for 0 dB. Several tests loop over a table on one effect,
 * so a row has to restore or overwrite what the row before it changed.
 */
#include "tests/equaliser_editor/EditorFixture.h"

#include "equaliser/BandLayouts.h"
#include "tests/equaliser_editor/GraphProbe.h"

#include <cmath>
#include <functional>

namespace {

/// The gain that the pointer's row stands for, by the definition of the graph's dB axis.
float GainValueAtRow(int y)
{
    // Rows count downwards, so the bottom edge is -20 dB and the top edge +20 dB. RowOfDb rounds
    // to a whole row; working back from that row keeps the rounding out of the comparison.
    const float db = -20 + 40 * static_cast<float>(gGraphRect.bottom - y) / static_cast<float>(gGraphRect.height());
    return GainValue(db);
}

// The centres of the framework's buttons on the panel.
constexpr CPoint kUndoButton(88, 16);
constexpr CPoint kRedoButton(118, 16);
constexpr CPoint kABButton(159, 16);

constexpr int kFirstBand = 5;
constexpr int kLastBand = 9;

} // namespace

class Editing : public EqualiserEditorTest {
protected:
    Editing()
    {
        // The base constructor has already opened the editor, so the panel needs an idle call to
        // follow the new layout before a test points at a band's column.
        Automate(kBandType, BandTypeValue(kBark));
        Idle();
    }

    /// From band 5 at +10 dB straight to band 9 at -6 dB, so that bands 6 to 8 are jumped over.
    void DrawRamp()
    {
        window.Drag({ColumnOfBand(kFirstBand), RowOfDb(10)}, {Step(ColumnOfBand(kLastBand), RowOfDb(-6))});
    }
    /// What the ramp sets: the ends where the pointer was, and a straight line in dB between them.
    std::array<float, kLastBand + 1> RampValues() const
    {
        // Indexed by band number, so the entries below kFirstBand stay zero and are not
        // expectations.
        std::array<float, kLastBand + 1> values{};
        // Apart from the rounding to rows, +10 dB is 0.75 and -6 dB is 0.35, which puts band 7,
        // halfway along, at 0.55.
        const float first = GainValueAtRow(RowOfDb(10));
        const float last = GainValueAtRow(RowOfDb(-6));
        for (int band = kFirstBand; band <= kLastBand; ++band)
            values[band] = first + (last - first) * static_cast<float>(band - kFirstBand) / (kLastBand - kFirstBand);
        return values;
    }
    void SetBothChannels(float value)
    {
        for (int index = 0; index < kNumBandGains; ++index)
            Automate(index, value);
    }
};

TEST_F(Editing, DrawingOnTheGraphSetsTheBandsOfTheChannelsThatTheControlModeReaches)
{
    const struct {
        const char* name;
        EControlMode mode;
        int controlChannel;
        float rightAboveLeft; ///< in the "Linked" snapshot
        bool left;
        bool right;
    } cases[] = {
        {"Snap", kControlSnap, 0, 0, true, true},
        {"Linked", kControlLinked, 0, 0.1f, true, true},
        {"Seperate, left", kControlSeperate, 0, 0, true, false},
        {"Seperate, right", kControlSeperate, 1, 0, false, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        SetBothChannels(0.5f);
        // The right gains are set before the control mode, so that their distance of 0.1 from the
        // left is in place when "Linked" takes its snapshot.
        for (int band = 0; band < kMaxBands; ++band)
            Automate(2 * band + 1, 0.5f + each.rightAboveLeft);
        Automate(kControlMode, ControlModeValue(each.mode));
        Automate(kControlChannel, static_cast<float>(each.controlChannel));
        Idle();

        DrawRamp();

        const auto ramp = RampValues();
        for (int band = kFirstBand; band <= kLastBand; ++band) {
            // The channel under control takes the ramp itself, and the other one the ramp shifted
            // by the snapshot's difference: when "Linked" draws 0.55 on the left, the right is
            // expected at 0.65. A channel that the mode leaves out keeps its starting value.
            const float leftValue =
                each.left ? ramp[band] - (each.controlChannel == 1 ? each.rightAboveLeft : 0) : 0.5f;
            const float rightValue = each.right ? ramp[band] + (each.controlChannel == 0 ? each.rightAboveLeft : 0)
                                                : 0.5f + each.rightAboveLeft;
            EXPECT_NEAR(Gain(band, 0), leftValue, 1e-5) << "band " << band;
            EXPECT_NEAR(Gain(band, 1), rightValue, 1e-5) << "band " << band;
        }
        // The neighbours on either side of the ramp show that filling in the jumped bands does not
        // run past its ends.
        EXPECT_FLOAT_EQ(Gain(kFirstBand - 1, 0), 0.5f);
        EXPECT_FLOAT_EQ(Gain(kLastBand + 1, 0), 0.5f);
    }
}

TEST_F(Editing, TheHostHearsOfBothChannelsAndADragIsOneUndoStep)
{
    // Takes out what the host has recorded during the set-up, so that the calls examined below
    // come from the drag.
    host.TakeCalls();
    DrawRamp();
    const auto calls = host.TakeCalls();
    // Band 7 lies in the middle of the jump, where the pointer never stopped; the host has to hear
    // of its left gain, index 14, and its right gain, index 15.
    EXPECT_FALSE(AutomationIn(calls, 2 * 7).empty());
    EXPECT_FALSE(AutomationIn(calls, 2 * 7 + 1).empty());
    const float drawn = Gain(7, 1);
    // Undo is expected to give 0.5, which would prove nothing if the drag had left the band there.
    ASSERT_NE(drawn, 0.5f);

    window.Click(kUndoButton);
    for (int band = kFirstBand; band <= kLastBand; ++band) {
        EXPECT_FLOAT_EQ(Gain(band, 0), 0.5f) << band;
        EXPECT_FLOAT_EQ(Gain(band, 1), 0.5f) << band;
    }
    window.Click(kRedoButton);
    EXPECT_FLOAT_EQ(Gain(7, 1), drawn);
}

TEST_F(Editing, APressSetsTheBandUnderThePointerAtOnceAndOnlyInsideTheDragArea)
{
    const int y = RowOfDb(12);
    // The first two presses are one column apart and pin down the left edge of the drag area, 10
    // columns inside the graph.
    const struct {
        const char* name;
        CPoint where;
        bool sets;
    } presses[] = {
        {"in the dB strip", {gGraphRect.left + 9, y}, false},
        {"just right of it", {gGraphRect.left + 10, y}, true},
        {"on the frequency strip", {gGraphRect.left + 40, gGraphRect.bottom - 5}, false},
    };
    for (const auto& press : presses) {
        SetBothChannels(0.5f);
        window.Click(press.where);
        EXPECT_NEAR(Gain(0, 0), press.sets ? GainValueAtRow(y) : 0.5f, 1e-5) << press.name;
    }
}

TEST_F(Editing, ControlDrawsAtZeroDb)
{
    // Control is held during the move but not at the press. Band 3 therefore takes +12 dB from the
    // pointer, while bands 4 to 6 go to 0 dB although the pointer ends at -12 dB.
    window.Drag({ColumnOfBand(3), RowOfDb(12)}, {Step({ColumnOfBand(6), RowOfDb(-12)}, kLButton | kControl)});
    EXPECT_NEAR(Gain(3, 0), GainValueAtRow(RowOfDb(12)), 1e-5);
    for (int band = 4; band <= 6; ++band)
        EXPECT_FLOAT_EQ(Gain(band, 0), 0.5f) << band;
}

TEST_F(Editing, ANewLayoutFromTheMenuKeepsEachChannelsCurveAndIsOneUndoStep)
{
    SetGains(6, -6);
    // In this mode an edit on the graph reaches both channels, so the different curves expected
    // below show that a change of layout is not mirrored like a drawn edit.
    ASSERT_EQ(effect->GetControlMode(), kControlSnap);

    ChooseBand(kMel);

    ASSERT_EQ(effect->GetBandType(), kMel);
    const int melBands = GetBandLayout(kMel).numBands;
    for (int band = 0; band < melBands; ++band) {
        // The gains are carried over to other bands, so a difference of 0.002, or 0.08 dB, is
        // allowed. Undo has to bring the old values back without such a loss.
        EXPECT_NEAR(Gain(band, 0), GainValue(6), 0.002) << band;
        EXPECT_NEAR(Gain(band, 1), GainValue(-6), 0.002) << band;
    }
    window.Click(kUndoButton);
    EXPECT_EQ(effect->GetBandType(), kBark);
    for (int band = 0; band < kMaxBands; ++band) {
        EXPECT_FLOAT_EQ(Gain(band, 0), GainValue(6)) << band;
        EXPECT_FLOAT_EQ(Gain(band, 1), GainValue(-6)) << band;
    }
}

TEST_F(Editing, ResetEndsAtTheDefaultsWhateverTheControlMode)
{
    for (const EControlMode mode : {kControlSnap, kControlLinked}) {
        SCOPED_TRACE(gControlModeNames[mode]);
        Automate(kGuideDisplay, static_cast<float>(StepToNormalised(3, kGuideSteps)));
        Automate(2 * 4, 0.5f);
        Automate(2 * 4 + 1, 0.6f);
        Automate(kControlMode, ControlModeValue(mode));
        // The right channel was 0.1 above the left when the mode was set and is now 0.1 below it.
        // The reset has to reach the defaults from there without carrying one channel's change
        // over to the other.
        Automate(2 * 4, 0.7f);
        Automate(kTrimLeft, 0.2f);
        Automate(kHpf1, 1);
        Idle();

        Click(Front(FrontPanel::kResetButton));

        const OAEffectProgram& defaults = *effect->GetDefaultProgramRecord();
        for (int index = 0; index <= kMidSideMode; ++index) {
            // Reset keeps the band layout, so its parameter is left out here and checked below,
            // together with the guide, which also stays.
            if (index != kBandType) {
                EXPECT_EQ(effect->getParameter(index), defaults.GetParam(index)) << index;
            }
        }
        EXPECT_EQ(effect->GetBandType(), kBark);
        EXPECT_EQ(effect->GetGuideIndex(), 3);
    }
}

TEST_F(Editing, AChangeThatTheEditorDidNotMakeIsNotMirrored)
{
    Automate(2 * 10, 0.8f);
    EXPECT_FLOAT_EQ(Gain(10, 1), 0.5f);
    // A parameter set by the host does not alter what the editor displays until the next idle
    // call.
    EXPECT_FALSE(editor.IsDisplayingLeftRight());
    Idle();
    EXPECT_TRUE(editor.IsDisplayingLeftRight()) << "the channels now differ";

    // Switching sets from the editor's own button changes the band again, but mirrors nothing.
    window.Click(kABButton);
    ASSERT_EQ(effect->GetABSet(), 1);
    window.Click(kABButton);
    ASSERT_EQ(effect->GetABSet(), 0);
    EXPECT_FLOAT_EQ(Gain(10, 0), 0.8f);
    EXPECT_FLOAT_EQ(Gain(10, 1), 0.5f);
}

TEST_F(Editing, ChoosingOneChannelSeparatesTheChannels)
{
    // The presses build on one another without a reset in between: "R again" needs the R before
    // it, and "Link again" the Link.
    const struct {
        const char* name;
        CPoint button;
        EControlMode mode;
        int channel;
    } presses[] = {
        {"L while together", FrontPanel::kLeftButton, kControlSeperate, 0},
        {"R", FrontPanel::kRightButton, kControlSeperate, 1},
        {"R again, which turns it off", FrontPanel::kRightButton, kControlSeperate, 0},
        {"L + R", FrontPanel::kChannelsButton, kControlSnap, 0},
        {"Link", FrontPanel::kLinkButton, kControlLinked, 0},
        {"Link again", FrontPanel::kLinkButton, kControlSeperate, 0},
    };
    for (const auto& press : presses) {
        Click(Front(press.button));
        Idle();
        EXPECT_EQ(effect->GetControlMode(), press.mode) << press.name;
        EXPECT_EQ(editor.GetControlChannel(), press.channel) << press.name;
        // Control channel 0 is not enough to light the left button, because "L + R" and "Link"
        // report channel 0 as well; the editor must also be displaying left and right apart.
        const bool leftLit = press.channel == 0 && editor.IsDisplayingLeftRight();
        EXPECT_EQ(Front(FrontPanel::kLeftButton)->getValue(), leftLit ? 1 : 0) << press.name;
    }
}

TEST_F(Editing, TheFilterControlsSetTheControlChannelsFilter)
{
    Automate(kControlMode, ControlModeValue(kControlSeperate));
    Automate(kControlChannel, 1);
    Idle();
    Click(Front(FrontPanel::kHpfButton));
    EXPECT_EQ(effect->getParameter(kHpf1), 1);
    EXPECT_EQ(effect->getParameter(kHpf0), 0);

    Automate(kControlMode, ControlModeValue(kControlSnap));
    // No idle call comes between the new mode and this click, so the mirroring has to follow the
    // effect's present mode and not the panel's last refresh.
    Click(Front(FrontPanel::kLpfButton));
    EXPECT_EQ(effect->getParameter(kLpf0), 1) << "mirrored";
    EXPECT_EQ(effect->getParameter(kLpf1), 1);

    // The parameter holds a position on the graph's frequency axis, while the field on the panel
    // gives the frequency in Hz.
    Automate(kHpf1Freq, FreqToGraphX(1000));
    Idle();
    EXPECT_NEAR(Front(FrontPanel::kHpfFreqDrag)->getValue(), 1000, 0.5);
}

TEST_F(Editing, AnyViewThatTheHostSetsIsShownWithinTheLimits)
{
    // The rows cover reversed ends, ends that meet, also at the very top, and values outside 0 to
    // 1.
    const struct {
        int minIndex;
        float min;
        int maxIndex;
        float max;
    } views[] = {
        {kGraphMinFreq, 0.8f, kGraphMaxFreq, 0.2f}, {kGraphMinFreq, 0.5f, kGraphMaxFreq, 0.5f},
        {kGraphMinFreq, -2, kGraphMaxFreq, 5},      {kGraphMinDb, 0.9f, kGraphMaxDb, 0.1f},
        {kGraphMinDb, 0.5f, kGraphMaxDb, 0.5f},     {kGraphMinDb, 1, kGraphMaxDb, 1},
    };
    for (const auto& view : views) {
        Automate(view.minIndex, view.min);
        Automate(view.maxIndex, view.max);
        Idle();
        // ColumnOfBand and RowOfDb assume the default view, so this click may land on another band
        // or level. It just gives the graph an edit to carry out while the view is unusual.
        window.Click({ColumnOfBand(8), RowOfDb(5)});
        Idle();

        ZIL2CompositeGraph& graph = Graph();
        EXPECT_LT(graph.GetFreqLow(), graph.GetFreqHigh());
        EXPECT_GE(graph.GetFreqLow(), 10);
        EXPECT_LE(graph.GetFreqHigh(), 30000);
        EXPECT_LT(graph.GetDbBottom(), graph.GetDbTop());
        EXPECT_GE(graph.GetDbBottom(), -20);
        EXPECT_LE(graph.GetDbTop(), 20);
        for (const ResponseCurve& curve : editor.GetResponseCurves())
            EXPECT_TRUE(std::ranges::all_of(curve, [](double db) { return std::isfinite(db); }));
        // Limiting applies to the view alone: after -2 and 5 the graph shows 10 to 30000 Hz, yet
        // the parameters still read -2 and 5.
        EXPECT_EQ(effect->getParameter(view.minIndex), view.min) << "the host's values stay";
        EXPECT_EQ(effect->getParameter(view.maxIndex), view.max);
        Automate(view.minIndex, 0);
        Automate(view.maxIndex, 1);
    }
}

TEST_F(Editing, AZoomOfTheGraphIsKeptInTheParameters)
{
    // Down on the frequency strip widens, but the view is all there is: upwards narrows it.
    const CPoint strip(CentreOf(gGraphRect).x, gGraphRect.bottom - 4);
    window.Drag(strip, {Step(strip + CPoint(0, -30))});
    EXPECT_GT(effect->getParameter(kGraphMinFreq), 0);
    EXPECT_LT(effect->getParameter(kGraphMaxFreq), 1);
    EXPECT_NEAR(GraphXToFreq(effect->getParameter(kGraphMinFreq)), Graph().GetFreqLow(), 0.01);

    const CPoint dbStrip(gGraphRect.left + 5, CentreOf(gGraphRect).y);
    // On this strip the sideways movement zooms: 40 columns to the right lift the lower end above
    // -20 dB.
    window.Drag(dbStrip, {Step(dbStrip + CPoint(40, 0))});
    EXPECT_GT(effect->getParameter(kGraphMinDb), 0);
    EXPECT_NEAR(ValueToGainDb(effect->getParameter(kGraphMinDb)), Graph().GetDbBottom(), 1e-4);
}

TEST_F(Editing, AGraphBuiltAfterAZoomWasUndoneDragsOnItsOwnAxis)
{
    const struct {
        // Takes the graph away, runs the given change while there is none, and brings a new graph
        // back.
        const char* name;
        std::function<void(const std::function<void()>&)> withoutGraph;
    } ways[] = {
        {"editor closed",
         [&](const std::function<void()>& change) {
             Close();
             change();
             Open();
         }},
        {"colours edited",
         [&](const std::function<void()>& change) {
             // The button switches colour editing on and off. The graph is gone while it is on,
             // and the idle call lets the panel change over before the parameters do.
             Click(Front(FrontPanel::kColorsButton));
             Idle();
             change();
             Click(Front(FrontPanel::kColorsButton));
         }},
    };
    constexpr int kBand = 8;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Automate(kGraphMinFreq, 0.3f);
        Automate(kGraphMaxFreq, 0.7f);
        Idle();
        ASSERT_GT(Graph().GetFreqLow(), 10);

        // Beyond both ends, which shows exactly the range that a new graph starts with.
        way.withoutGraph([&] {
            Automate(kGraphMinFreq, -1);
            Automate(kGraphMaxFreq, 2);
        });
        IdleUntilSettled();
        ASSERT_EQ(Graph().GetFreqLow(), 10);
        ASSERT_EQ(Graph().GetFreqHigh(), 30000);

        // A handle still placed by the zoomed range of 0.3 to 0.7 would lie in a different column
        // from the one that the full view gives.
        EXPECT_NEAR(ZIL2CompositeGraphProbe::Handles(Graph()).positions[kBand].x, ColumnOfBand(kBand), 1);
        const int row = RowOfDb(6);
        window.Click({ColumnOfBand(kBand), row});
        EXPECT_FLOAT_EQ(Gain(kBand, 0), GainValueAtRow(row));
        // Flat gains and the full view again, so that the second way starts from the same state as
        // the first.
        SetBothChannels(0.5f);
        Automate(kGraphMinFreq, 0);
        Automate(kGraphMaxFreq, 1);
    }
}

// With Shift each notch is a tenth of the field's step, though the field shows fewer digits; ten make a step.
TEST_F(Editing, FineNotchesOfTheWheelAddUpToWholeStepsOfTheNumberFields)
{
    // Trim runs from -40 to 40 dB and a fine notch is 0.05 dB, so 3 up and 7 down leave -4
    // notches, or -0.2 dB. Depth moves by 0.5% a notch, so 4 up and 2 down give 101%. Contour
    // moves by 0.001, so 12 notches from 0.5 give 0.512, shown as 0.51.
    const struct {
        CPoint field;
        int index;
        int up;
        int down;
        float value; // of the parameter, by the field's scale
        const char* shown;
    } turns[] = {
        {FrontPanel::kTrimLeftText, kTrimLeft, 10, 0, (40 + 0.5f) / 80, "0.5"},
        {FrontPanel::kTrimLeftText, kTrimLeft, 2, 0, (40 + 0.1f) / 80, "0.1"},
        {FrontPanel::kTrimLeftText, kTrimLeft, 10, 10, 0.5f, "0.0"},
        {FrontPanel::kTrimLeftText, kTrimLeft, 3, 7, (40 - 0.2f) / 80, "-0.2"},
        {FrontPanel::kDepthText, kDepth, 4, 2, 101 / 200.0f, "101%"},
        {FrontPanel::kContourText, kContour, 12, 0, 0.512f, "0.51"},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(testing::Message() << turn.index << ": " << turn.up << " notches up, then " << turn.down);
        const OAEffectProgram& defaults = *effect->GetDefaultProgramRecord();
        for (const int index : {kTrimLeft, kTrimRight, kDepth, kContour})
            Automate(index, defaults.GetParam(index));
        Idle();

        // The notches arrive as separate events, so the part that the field does not show must
        // survive from one event to the next. Reading the value back from the text would lose it.
        for (int notch = 0; notch < turn.up; ++notch)
            window.Wheel(turn.field, 1, kShift);
        for (int notch = 0; notch < turn.down; ++notch)
            window.Wheel(turn.field, -1, kShift);

        EXPECT_NEAR(effect->getParameter(turn.index), turn.value, 1e-6);
        EXPECT_STREQ(Front<CTextDrag>(turn.field)->getText(), turn.shown);
        if (turn.index == kTrimLeft) {
            EXPECT_NEAR(effect->getParameter(kTrimRight), turn.value, 1e-6) << "the linked trim follows";
        }
    }
}

TEST_F(Editing, AQualityChosenOnTheBackIsOneUndoStepAfterTheEditsBeforeIt)
{
    // On the back panel.
    constexpr CPoint kFlipHotSpot(420, 10);
    constexpr CPoint kReturnButton(289, 88);
    constexpr CPoint kQualityMenu(289, 113);
    constexpr CPoint kDitherMenu(289, 185);
    const struct {
        const char* name;
        float link;
        int entry;
        int rating;
    } cases[] = {{"linked, Low", 1, 6, 20}, {"unlinked, Minimum", 0, 7, 10}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // As in a new instance, the rating's parameter chooses nothing: the rating in force is the default's.
        Automate(kQualityModeRating, 0);
        Automate(kQualityModeLink, each.link);
        SetBothChannels(0.5f);
        const int ratingBefore = effect->GetQualityStatus().rating;
        DrawRamp();
        const float drawn = Gain(kLastBand, 0);
        ASSERT_NE(drawn, 0.5f);

        window.Click(kFlipHotSpot);
        IdleUntilSettled();
        // Drops the automation that the drag caused, so that the comparison below sees the menu's
        // calls alone.
        host.TakeCalls();
        ChooseEntry(window, Front<COptionMenu>(kQualityMenu), each.entry);
        // The parameter is the rating divided by 999, so 20 becomes about 0.02. Comparing the
        // whole list also shows that the host hears of the choice exactly once.
        EXPECT_EQ(AutomationIn(host.TakeCalls(), kQualityModeRating), std::vector{each.rating / 999.0f});
        // Opening and closing another menu, and the rebuild that the new rating brings, change nothing.
        COptionMenu* dither = Front<COptionMenu>(kDitherMenu);
        // The first click opens the list and the second closes it without a choice. The pointer to
        // the menu is last used between them, before the idle calls that may build the panel
        // again.
        window.Click(kDitherMenu);
        ASSERT_TRUE(dither->isListOpen());
        window.Click(kDitherMenu);
        IdleUntilSettled();
        window.Click(kReturnButton);
        IdleUntilSettled();
        ASSERT_EQ(effect->GetQualityStatus().rating, each.rating);

        // The first undo takes back the rating and leaves the drawn bands alone; the second takes
        // back the drag. The two redos then restore them in the opposite order.
        window.Click(kUndoButton);
        EXPECT_EQ(effect->GetQualityStatus().rating, ratingBefore);
        EXPECT_EQ(Gain(kLastBand, 0), drawn);
        window.Click(kUndoButton);
        EXPECT_EQ(Gain(kLastBand, 0), 0.5f);
        window.Click(kRedoButton);
        window.Click(kRedoButton);
        EXPECT_EQ(Gain(kLastBand, 0), drawn);
        EXPECT_EQ(effect->GetQualityStatus().rating, each.rating);
    }
}
