#include "tests/equaliser_editor/EditorFixture.h"

#include "displays/LevelMeter.h"
#include "editor/ColorControls.h"
#include "equaliser/BandLayouts.h"
#include "equaliser/GuideTable.h"
#include "tests/common/Allocations.h"

#include <cmath>

namespace {

constexpr int kVocals = 7;
// A quality setting's step 0 leaves it as it is.
constexpr float kQualityOff = 0.5f;
constexpr float kQualityOn = 1;

CColor SettingColour(AZIL2& effect, int setting)
{
    return CLookupColorUser::GetLookupColor(effect.GetPersistantParam(setting));
}

/// The frame row of a level on the graph's default dB view, as the response is drawn.
int RowOfCurve(double db)
{
    return gGraphRect.top + static_cast<int>(228 - (db + 20) * 228 / 40);
}

} // namespace

class Panel : public EqualiserEditorTest {
protected:
    void SetGains(float leftDb, float rightDb)
    {
        for (int band = 0; band < kMaxBands; ++band) {
            Automate(2 * band, GainValue(leftDb));
            Automate(2 * band + 1, GainValue(rightDb));
        }
    }
    /// A curve with some shape: a boost in the bass and a dip in the presence range.
    void DrawCurve()
    {
        Automate(kBandType, BandTypeValue(kBark));
        Idle();
        window.Drag({ColumnOfBand(2), RowOfDb(8)},
                    {Step(ColumnOfBand(6), RowOfDb(4)), Step(ColumnOfBand(12), RowOfDb(0)),
                     Step(ColumnOfBand(17), RowOfDb(-7)), Step(ColumnOfBand(21), RowOfDb(2))});
    }
    CPoint GuideMarker(int range)
    {
        const GuideRange& r = gGuideTable[kVocals].ranges[range];
        const auto column = [](double hz) { return static_cast<int>(std::log(hz / 10) / std::log(3000.0) * 472); };
        return {gGraphRect.left + (column(r.lo) + column(r.hi)) / 2, gGraphRect.top + 12};
    }
};

TEST_F(Panel, ShowsTheGraphAndTheMeterWithTheirSettings)
{
    ZIL2CompositeGraph& graph = Graph();
    EXPECT_EQ(graph.getViewSize(), gGraphRect);
    EXPECT_EQ(graph.GetChannelMode(), kChannelModeLeftAndRight);
    EXPECT_TRUE(graph.GetUseSpectrumDbRange());
    EXPECT_FALSE(graph.GetShowPeakLines());
    EXPECT_EQ(graph.GetDbStripHitWidth(), 10);
    ASSERT_NE(editor.GetLevelMeter(), nullptr);
    EXPECT_EQ(editor.GetLevelMeter()->getViewSize(), gLevelMeterRect);
    EXPECT_FALSE(editor.GetLevelMeter()->GetDbDragEnabled());
    EXPECT_FALSE(editor.GetLevelMeter()->IsMidSide());
    EXPECT_EQ(Front(ZIL2Editor::kRightButton)->getViewSize().top, 294);
    EXPECT_EQ(Front(ZIL2Editor::kColorPicker), nullptr);
}

TEST_F(Panel, MidSideIsBuiltWithItsOwnCaptionsMeterAndAnalyser)
{
    Automate(kMidSideMode, 1);
    Idle();
    EXPECT_EQ(Front(ZIL2Editor::kRightButton)->getViewSize().top, 293);
    EXPECT_TRUE(editor.GetLevelMeter()->IsMidSide());
    EXPECT_EQ(Graph().GetChannelMode(), kChannelModeMidSide);
    DrawCurve();
    PlaySine(1000, 0.3f);
    IdleUntilSettled();
    SaveForReview("front-mid-side");

    Automate(kMidSideMode, 0);
    Idle();
    EXPECT_EQ(Front(ZIL2Editor::kRightButton)->getViewSize().top, 294);
    EXPECT_FALSE(editor.GetLevelMeter()->IsMidSide());
    EXPECT_EQ(Graph().GetChannelMode(), kChannelModeLeftAndRight);
}

TEST_F(Panel, TheColourEditorTakesTheGraphsPlaceUntilColoursAreSwitchedOff)
{
    Click(Front(ZIL2Editor::kColorsButton));
    Idle();
    EXPECT_EQ(editor.GetGraph(), nullptr);
    ASSERT_NE(Front(ZIL2Editor::kColorPicker), nullptr);
    EXPECT_EQ(Front(ZIL2Editor::kFirstColorSlotButton)->getViewSize(), CRect(62, 45, 264, 60));

    const auto slot = static_cast<Control>(ZIL2Editor::kFirstColorSlotButton + 3); // "Level Meter 1"
    Click(Front(slot));
    Idle();
    EXPECT_EQ(editor.GetSelectedColorSlot(), 3);
    EXPECT_EQ(static_cast<CTextButton*>(Front(slot))->GetLabel().getBackColor(), kGreyCColor);
    const float before = effect->GetPersistantParam(kColourLevelMeter1);
    window.Click(gColorPickerRect.topLeft() + CPoint(150, 200));
    Idle();
    const float picked = effect->GetPersistantParam(kColourLevelMeter1);
    EXPECT_NE(picked, before);
    EXPECT_EQ(Front(ZIL2Editor::kColorPicker)->getValue(), picked);

    const bool fill = effect->IsPersistantParamOn(kGraphFill);
    Click(Front(ZIL2Editor::kFillButton));
    Idle();
    EXPECT_NE(effect->IsPersistantParamOn(kGraphFill), fill);
    EXPECT_STREQ(static_cast<CTextButton*>(Front(ZIL2Editor::kFillButton))->GetLabel().GetText(),
                 fill ? "Switch Fill On" : "Switch Fill Off");
    Idle(); // draws what the last one changed
    SaveForReview("colour-editor");

    Click(Front(ZIL2Editor::kResetColorsButton));
    EXPECT_EQ(effect->GetPersistantParam(kColourLevelMeter1), AZIL2::GetPersistantParamDefault(kColourLevelMeter1));
    EXPECT_NE(effect->IsPersistantParamOn(kGraphFill), fill) << "Fill keeps its setting";

    Click(Front(ZIL2Editor::kColorsButton));
    Idle();
    EXPECT_NE(editor.GetGraph(), nullptr);
    EXPECT_EQ(Front(ZIL2Editor::kColorPicker), nullptr);
}

TEST_F(Panel, AHoveredHandleCoversItsWholeSquare)
{
    const CColor curve = CColorScale(SettingColour(*effect, kColourEqBoth), 2.0f);
    ASSERT_NE(curve, kWhiteCColor);
    const struct {
        EBandType type;
        int band;
        int size;
    } layouts[] = {{kThirds, 15, 3}, {kSixths, 30, 2}, {kChromatic, 60, 1}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(gBandTypeNames[layout.type]);
        Automate(kBandType, BandTypeValue(layout.type));
        IdleUntilSettled();
        const CPoint handle = Graph().GetHandles().positions[layout.band];
        ASSERT_NEAR(handle.x, ColumnOfBand(layout.band), 1);
        ASSERT_EQ(handle.y, gGraphRect.bottom - 114) << "0 dB";
        const int x = handle.x;
        const int y = handle.y;
        window.Move({x, gGraphRect.top + 60});
        Idle();
        ASSERT_EQ(Graph().GetHoveredBand(), layout.band);
        ASSERT_EQ(Graph().GetHandles().size, layout.size);

        const int first = -(layout.size / 2);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const bool inside = dx >= first && dx < first + layout.size && dy >= first && dy < first + layout.size;
                EXPECT_EQ(window.ColorAt({x + dx, y + dy}) == kWhiteCColor, inside) << dx << ", " << dy;
            }
        }
    }
}

TEST_F(Panel, TheFillSharesWhatBothChannelsBoostAndTheRestTakesTheFurtherChannel)
{
    ASSERT_TRUE(effect->IsPersistantParamOn(kGraphFill));
    SetGains(6, 3);
    IdleUntilSettled();
    ASSERT_TRUE(editor.IsDisplayingLeftRight());

    const CColor left = SettingColour(*effect, kColourEqLeft);
    const CColor right = SettingColour(*effect, kColourEqRight);
    const CColor mixed = CColorAdd(CColorScale(left, 0.5f), CColorScale(right, 0.5f));
    const int x = gGraphRect.left + 200;
    const int zeroDb = RowOfCurve(0);
    const int threeDb = RowOfCurve(3);
    const int sixDb = RowOfCurve(6);
    for (int y = threeDb + 2; y < zeroDb; ++y)
        EXPECT_EQ(window.ColorAt({x, y}), mixed) << "row " << y;
    for (int y = sixDb + 2; y < threeDb - 1; ++y)
        EXPECT_EQ(window.ColorAt({x, y}), left) << "row " << y;
    EXPECT_NE(window.ColorAt({x, sixDb - 3}), left) << "nothing above the curve";
    SaveForReview("front-fill");
}

TEST_F(Panel, WithWysiwygTheCurveIsTheResponseOfTheKernelsInUse)
{
    Automate(kWysiwyg, kQualityOn);
    IdleUntilSettled();
    ASSERT_TRUE(effect->IsWysiwyg());
    const ResponseCurves before = editor.GetResponseCurves();
    SetGains(6, -3);
    ASSERT_TRUE(effect->IsFilterUpdatePending());
    Graph().MarkCurvesStale();
    editor.CacheFilterGraph();
    EXPECT_EQ(editor.GetResponseCurves(), before) << "unchanged while the kernels are out of date";
    EXPECT_TRUE(Graph().AreCurvesStale());

    IdleUntilSettled();
    const ResponseCurves& curves = editor.GetResponseCurves();
    const double sampleRate = effect->getSampleRate();
    const int nyquist = static_cast<int>(std::log(sampleRate / 2 / 10) / std::log(3000.0) * 472);
    for (int x = 150; x < 400; x += 10) { // 100 Hz to 10 kHz
        EXPECT_NEAR(curves[0][x], 6, 0.3) << x;
        EXPECT_NEAR(curves[1][x], -3, 0.3) << x;
    }
    for (int x = nyquist + 1; x < kResponseColumns; ++x)
        EXPECT_EQ(curves[0][x], 0) << x;

    Automate(kWysiwyg, kQualityOff);
    IdleUntilSettled();
    ASSERT_FALSE(effect->IsWysiwyg());
    EXPECT_NEAR(editor.GetResponseCurves()[0][kResponseColumns - 1], 6, 1e-4) << "as designed, at any frequency";
}

TEST_F(Panel, TheMeterShowsWhatIsPlayed)
{
    PlaySine(1000, 0.5f);
    ASSERT_NE(editor.GetLevelMeter(), nullptr);
    EXPECT_NEAR(editor.GetLevelMeter()->GetFeed().BlockPeak(0), 0.5f, 0.01f);
    EXPECT_NEAR(editor.GetLevelMeter()->GetFeed().BlockPeak(1), 0.5f, 0.01f);
    Close();
    PlaySine(1000, 0.5f, 2); // nothing to feed
}

TEST_F(Panel, AGuideShowsItsRangesAndNamesTheHoveredOne)
{
    Automate(kGuideDisplay, static_cast<float>(StepToNormalised(kVocals, kGuideSteps)));
    Idle();
    EXPECT_EQ(Graph().Guide().GetGuide(), kVocals);
    const CPoint sibilance = GuideMarker(6);
    window.Move(sibilance);
    Idle();
    EXPECT_EQ(Graph().Guide().GetHovered(), 6);
    EXPECT_STREQ(Graph().GetMouseInfo(), "") << "the range's name says more";
    const CPoint bar = sibilance + CPoint(0, 48);
    EXPECT_EQ(window.ColorAt(bar), CColor(112, 112, 112)) << "a hovered range, brightest";
    DrawCurve();
    PlaySine(3000, 0.2f);
    window.Move(sibilance);
    IdleUntilSettled();
    SaveForReview("front-guide");

    Automate(kGuideDisplay, static_cast<float>(StepToNormalised(1, kGuideSteps))); // three ranges
    Idle();
    EXPECT_EQ(Graph().Guide().GetGuide(), 1);
}

TEST_F(Panel, PicturesOfThePanel)
{
    DrawCurve();
    PlaySine(440, 0.4f);
    IdleUntilSettled();
    SaveForReview("front-graph");

    Automate(kControlMode, ControlModeValue(kControlSeperate));
    Automate(kControlChannel, 1);
    Idle();
    window.Drag({ColumnOfBand(4), RowOfDb(-4)}, {Step(ColumnOfBand(14), RowOfDb(9))});
    PlaySine(440, 0.4f);
    IdleUntilSettled();
    EXPECT_TRUE(editor.IsDisplayingLeftRight());
    SaveForReview("front-left-right");

    ChooseBand(kChromatic); // which carries the curves over
    Automate(kFftBands, 1);
    Idle();
    EXPECT_EQ(Graph().GetBandScale(), kBandScaleChromatic);
    PlaySine(440, 0.4f);
    IdleUntilSettled();
    SaveForReview("front-chromatic-bands");

    Click(Front(ZIL2Editor::kBandTypeMenu));
    Idle();
    EXPECT_TRUE(static_cast<COptionMenu*>(Front(ZIL2Editor::kBandTypeMenu))->isListOpen());
    SaveForReview("band-menu");
}

TEST_F(Panel, RedrawingTheGraphAndTheMeterAllocatesNothing)
{
    Automate(kGuideDisplay, static_cast<float>(StepToNormalised(kVocals, kGuideSteps)));
    DrawCurve();
    PlaySine(1000, 0.5f);
    IdleUntilSettled();

    for (int i = 0; i < 10; ++i) {
        PlaySine(1000, 0.5f, 4);
        Graph().SetBackgroundDirty(true);
        Graph().MarkCurvesStale();
        editor.GetLevelMeter()->setDirty(true);
        const AllocationCounter allocations;
        editor.getFrame()->idle();
        EXPECT_EQ(allocations.Count(), 0);
    }
}
