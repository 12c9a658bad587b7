/*
 * Drives the whole equaliser panel through the fixture's window, host, clock and effect, and
 * checks what it shows: the response graph with its fill, handles and guide, the level meter, and
 * the colour editor that takes the graph's place. Parameter changes, clicks and audio go in; Idle
 * then lets the editor catch up, so what is shown is read after it, and IdleUntilSettled is used
 * where the filter kernels or the display need longer. Expected positions and colours are worked
 * out from the layouts and the effect's settings.
 */
#include "tests/equaliser_editor/EditorFixture.h"

#include "displays/LevelMeter.h"
#include "editor/ColorControls.h"
#include "equaliser/BandLayouts.h"
#include "equaliser/GuideTable.h"
#include "tests/common/Allocations.h"
#include "tests/editor/TextProbe.h"
#include "tests/equaliser_editor/GraphProbe.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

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
    // The view runs from -20 to 20 dB over 228 rows, 5.7 rows per dB: 0 dB is row 114 below the
    // top, 3 dB 96.9, cut to 96, and 6 dB 79.8, cut to 79.
    return gGraphRect.top + static_cast<int>(228 - (db + 20) * 228 / 40);
}

} // namespace

class Panel : public EqualiserEditorTest {
protected:
    /// A curve with some shape: a boost in the bass and a dip in the presence range.
    void DrawCurve()
    {
        // The layout has to be in use before the drag, as ColumnOfBand gets only a band number and
        // its column depends on the band type.
        Automate(kBandType, BandTypeValue(kBark));
        Idle();
        window.Drag({ColumnOfBand(2), RowOfDb(8)},
                    {Step(ColumnOfBand(6), RowOfDb(4)), Step(ColumnOfBand(12), RowOfDb(0)),
                     Step(ColumnOfBand(17), RowOfDb(-7)), Step(ColumnOfBand(21), RowOfDb(2))});
    }
    CPoint GuideMarker(int range)
    {
        // Halfway between the range's two edges and 12 rows down, the same spot GuideTest hits;
        // range counts from 0, so 6 is marker 7.
        const GuideRange& r = gGuideTable[kVocals].ranges[range];
        return {gGraphRect.left + (ColumnOf(r.lo, 472) + ColumnOf(r.hi, 472)) / 2, gGraphRect.top + 12};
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
    ASSERT_NE(Meter(), nullptr);
    EXPECT_EQ(Meter()->getViewSize(), gLevelMeterRect);
    EXPECT_FALSE(Meter()->GetDbDragEnabled());
    EXPECT_FALSE(Meter()->IsMidSide());
    EXPECT_EQ(Front(FrontPanel::kRightButton)->getViewSize().top, 294);
    EXPECT_EQ(Front<CColorPicker>(FrontPanel::kColorPicker), nullptr);
}

TEST_F(Panel, OpeningAndClosingTheEditorChangesNoParameterAndTellsTheHostOfNoEdit)
{
    Close();                                   // the window is the new effect's
    for (const float midSide : {0.0f, 1.0f}) { // the right channel, and the side
        SCOPED_TRACE(midSide);
        // A project loaded into a new effect: its values, then its program, which leaves nothing to undo.
        const std::unique_ptr<AZIL2> loaded = NewEffect();
        AEffect& record = *loaded->getAeffect();
        record.setParameter(&record, kMidSideMode, midSide);
        record.setParameter(&record, kControlChannel, 1);
        ::Dispatch(record, effSetProgram, 0, 0);
        // Without this check, an undo step left by loading would be blamed on the editor below.
        ASSERT_FALSE(loaded->CanUndo());
        host.TakeCalls();

        ::Dispatch(record, effEditOpen, 0, 0, window.Parent());
        for (int i = 0; i < 3; ++i) {
            fake.clock.Advance(kIdleStepMs);
            ::Dispatch(record, effEditIdle);
        }
        ::Dispatch(record, effEditClose);
        ::Dispatch(record, effIdle);

        // Taken only after the close and an effIdle, so that a notification put off until then is
        // counted too.
        const auto calls = host.TakeCalls();
        EXPECT_EQ(std::ranges::count(calls, +audioMasterAutomate, &FakeHost::Call::opcode), 0);
        EXPECT_EQ(GesturesIn(calls), "");
        EXPECT_FALSE(loaded->CanUndo());
        EXPECT_EQ(loaded->getParameter(kControlChannel), 1);
    }
}

TEST_F(Panel, MidSideIsBuiltWithItsOwnCaptionsMeterAndAnalyser)
{
    Automate(kMidSideMode, 1);
    Idle();
    // The two builds differ by one pixel here, 293 for mid/side and 294 for left/right, so the
    // button's top tells which one is up.
    EXPECT_EQ(Front(FrontPanel::kRightButton)->getViewSize().top, 293);
    EXPECT_TRUE(Meter()->IsMidSide());
    EXPECT_EQ(Graph().GetChannelMode(), kChannelModeMidSide);
    DrawCurve();
    PlaySine(1000, 0.3f);
    IdleUntilSettled();
    SaveForReview("front-mid-side");

    Automate(kMidSideMode, 0);
    Idle();
    EXPECT_EQ(Front(FrontPanel::kRightButton)->getViewSize().top, 294);
    EXPECT_FALSE(Meter()->IsMidSide());
    EXPECT_EQ(Graph().GetChannelMode(), kChannelModeLeftAndRight);
}

TEST_F(Panel, TheColourEditorTakesTheGraphsPlaceUntilColoursAreSwitchedOff)
{
    Click(Front(FrontPanel::kColorsButton));
    Idle();
    // GraphShown may give null, unlike Graph, which returns a reference and needs the graph to be
    // there.
    EXPECT_EQ(GraphShown(), nullptr);
    ASSERT_NE(Front<CColorPicker>(FrontPanel::kColorPicker), nullptr);
    EXPECT_EQ(Front(FrontPanel::ColorSlotButton(0))->getViewSize(), CRect(62, 45, 264, 60));

    const CPoint slot = FrontPanel::ColorSlotButton(3); // "Level Meter 1"
    Click(Front(slot));
    Idle();
    EXPECT_EQ(Front<CTextButton>(slot)->GetLabel().getBackColor(), kGreyCColor);
    // Read after the slot is selected and before the picker is clicked: the click has to reach the
    // selected slot's setting, and the picker has to show the stored value.
    const float before = effect->GetPersistantParam(kColourLevelMeter1);
    window.Click(gColorPickerRect.topLeft() + CPoint(150, 200));
    Idle();
    const float picked = effect->GetPersistantParam(kColourLevelMeter1);
    EXPECT_NE(picked, before);
    EXPECT_EQ(Front<CColorPicker>(FrontPanel::kColorPicker)->getValue(), picked);

    // The button toggles, so the check starts from whatever the setting is; its label names the
    // next action, so "Switch Fill On" means fill is now off.
    const bool fill = effect->IsPersistantParamOn(kGraphFill);
    Click(Front(FrontPanel::kFillButton));
    Idle();
    EXPECT_NE(effect->IsPersistantParamOn(kGraphFill), fill);
    EXPECT_STREQ(CStaticTextProbe::Text(Front<CTextButton>(FrontPanel::kFillButton)->GetLabel()),
                 fill ? "Switch Fill On" : "Switch Fill Off");
    Idle(); // draws what the last one changed
    SaveForReview("colour-editor");

    Click(Front(FrontPanel::kResetColorsButton));
    EXPECT_EQ(effect->GetPersistantParam(kColourLevelMeter1), AZIL2::GetPersistantParamDefault(kColourLevelMeter1));
    EXPECT_NE(effect->IsPersistantParamOn(kGraphFill), fill) << "Fill keeps its setting";

    Click(Front(FrontPanel::kColorsButton));
    Idle();
    EXPECT_NE(GraphShown(), nullptr);
    EXPECT_EQ(Front<CColorPicker>(FrontPanel::kColorPicker), nullptr);
}

TEST_F(Panel, AHoveredHandleCoversItsWholeSquare)
{
    // Were the curve itself white, a pixel of it would pass for a hovered handle.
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
        const HandleLayout& handles = ZIL2CompositeGraphProbe::Handles(Graph());
        const CPoint handle = handles.positions[layout.band];
        ASSERT_NEAR(handle.x, ColumnOfBand(layout.band), 1);
        ASSERT_EQ(handle.y, gGraphRect.bottom - 114) << "0 dB";
        const int x = handle.x;
        const int y = handle.y;
        // In the handle's column but far above its row, 60 rows down against 114, since the band
        // is chosen by x alone.
        window.Move({x, gGraphRect.top + 60});
        Idle();
        ASSERT_EQ(ZIL2CompositeGraphProbe::HoveredBand(Graph()), layout.band);
        ASSERT_EQ(handles.size, layout.size);

        // The same square as HandleSquare: size 3 covers -1 to 1, size 2 covers -1 to 0, size 1
        // just 0. The 5 by 5 block around it shows that nothing spills over.
        const int first = -(layout.size / 2);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const bool inside = dx >= first && dx < first + layout.size && dy >= first && dy < first + layout.size;
                EXPECT_EQ(window.ColorAt({x + dx, y + dy}) == kWhiteCColor, inside) << dx << ", " << dy;
            }
        }

        const CPoint background(4, 4);
        ASSERT_EQ(Front<CView>(background), nullptr);
        window.Move(background);
        Idle();
        EXPECT_EQ(window.ColorAt({x, y}), kWhiteCColor) << "the pointer is still on the panel";

        window.Leave();
        Idle();
        EXPECT_NE(window.ColorAt({x, y}), kWhiteCColor) << "the pointer has left the window";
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
    // Both loops start 2 rows below a curve, to keep clear of its line. Counted from the graph's
    // top, rows 98 to 113 are the part shared up to 3 dB, and rows 81 to 94 belong to the left
    // channel alone.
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
    // Held by value, so the old curves are still there to compare with after the editor is asked
    // for new ones.
    const ResponseCurves before = editor.GetResponseCurves();
    SetGains(6, -3);
    ASSERT_TRUE(effect->IsFilterUpdatePending());
    // Called by hand between the gain change and the new kernels. The graph has to stay marked
    // stale, or the curve would not be brought up to date once the kernels are ready.
    Graph().MarkCurvesStale();
    editor.CacheFilterGraph();
    EXPECT_EQ(editor.GetResponseCurves(), before) << "unchanged while the kernels are out of date";
    EXPECT_TRUE(ZIL2CompositeGraphProbe::AreCurvesStale(Graph()));

    IdleUntilSettled();
    const ResponseCurves& curves = editor.GetResponseCurves();
    const double sampleRate = effect->getSampleRate();
    const int nyquist = ColumnOf(sampleRate / 2, 472);
    for (int x = 150; x < 400; x += 10) { // 100 Hz to 10 kHz
        EXPECT_NEAR(curves[0][x], 6, 0.3) << x;
        EXPECT_NEAR(curves[1][x], -3, 0.3) << x;
    }
    // The kernels have no response above half the sample rate, so those columns stay at 0 dB; the
    // column of that frequency itself is left out, as it holds both sides.
    for (int x = nyquist + 1; x < kResponseColumns; ++x)
        EXPECT_EQ(curves[0][x], 0) << x;

    Automate(kWysiwyg, kQualityOff);
    IdleUntilSettled();
    ASSERT_FALSE(effect->IsWysiwyg());
    EXPECT_NEAR(editor.GetResponseCurves()[0][kResponseColumns - 1], 6, 1e-4) << "as designed, at any frequency";
}

TEST_F(Panel, WithWysiwygAShapedCurveIsTheResponseMeasuredFromTheAudio)
{
    Automate(kWysiwyg, kQualityOn);
    Automate(kBandType, BandTypeValue(kChromatic));
    // Semitones of alternate boosts and cuts in the bass, finer than a kernel can follow, so the response applied
    // differs from the one designed; above them slow waves, in opposite phase on the two channels.
    const BandLayout& layout = GetBandLayout(kChromatic);
    for (int band = 0; band < layout.numBands; ++band) {
        const double hz = layout.centres[band];
        // One wave spans three octaves and starts at 0 dB at 120 Hz: its peak of 6 dB is at 120 *
        // 2^0.75, about 202 Hz. Parameters alternate, left at 2 * band and right at 2 * band + 1.
        const double wave = 6 * std::sin(2 * std::numbers::pi * std::log2(hz / 120) / 3);
        const double leftDb = hz < 120 ? (band % 2 ? 9 : -9) : wave;
        Automate(2 * band, GainValue(static_cast<float>(leftDb)));
        Automate(2 * band + 1, GainValue(static_cast<float>(hz < 120 ? -leftDb : -wave)));
    }
    IdleUntilSettled();
    ASSERT_TRUE(effect->IsWysiwyg());
    ASSERT_FALSE(effect->IsFilterUpdatePending());

    // An impulse through the effect; its magnitude doesn't depend on the latency, so the whole output is taken.
    const QualityStatus quality = effect->GetQualityStatus();
    // Long enough for the latency and the tail; the loop rounds it up to whole blocks, so 1000
    // samples would take two of 512.
    const int length = effect->getAeffect()->initialDelay + 2 * quality.fftSize + quality.kernelSize;
    constexpr int kBlock = 512;
    std::vector<float> in[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    std::vector<float> out[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    std::vector<double> impulseResponse[2];
    for (int done = 0; done < length; done += kBlock) {
        // Set anew for each block, which leaves a single 1 in the first block and silence after. A
        // unit impulse holds every frequency at level 1, so the transform of the output is the
        // response.
        in[0][0] = in[1][0] = done == 0 ? 1.0f : 0.0f;
        float* inputs[] = {in[0].data(), in[1].data()};
        float* outputs[] = {out[0].data(), out[1].data()};
        effect->processReplacing(inputs, outputs, kBlock);
        for (int channel = 0; channel < 2; ++channel)
            impulseResponse[channel].insert(impulseResponse[channel].end(), out[channel].begin(), out[channel].end());
    }

    // Its transform at each column's frequency, on the graph's axis, below half the sample rate.
    const double sampleRate = effect->getSampleRate();
    const auto measuredDb = [&](int channel, double hz) {
        // One factor per sample turns the phase by -2 pi hz / sampleRate, so the sum can be taken
        // at any frequency, not just at the bins of an FFT; the columns are spaced by logarithm
        // and needn't fall on one.
        const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * hz / sampleRate);
        std::complex<double> phase = 1, sum = 0;
        for (const double sample : impulseResponse[channel]) {
            sum += sample * phase;
            phase *= turn;
        }
        return 20 * std::log10(std::abs(sum));
    };
    const ResponseCurves& curves = editor.GetResponseCurves();
    const double lowest = std::log(10.0);
    const double span = std::log(3000.0);
    const int columns = static_cast<int>((std::log(sampleRate / 2) - lowest) / span * kResponseColumns);
    // Between two bins the curve runs straight in dB, which the response leaves by a little where it bends; column 0
    // lies between the bin at 0 Hz and the next, where it bends most.
    for (int channel = 0; channel < 2; ++channel) {
        double highest = -100, deepest = 100;
        for (int x = 1; x < columns; ++x) {
            const double hz = std::exp(lowest + span * x / kResponseColumns);
            const double measured = measuredDb(channel, hz);
            EXPECT_NEAR(curves[channel][x], measured, 0.4) << "channel " << channel << " at " << hz << " Hz";
            highest = std::max(highest, measured);
            deepest = std::min(deepest, measured);
        }
        // Guards against a flat response, which would match a flat curve and prove nothing; the
        // slow waves alone run from -6 to 6 dB.
        EXPECT_GT(highest - deepest, 10) << "a curve with shape, channel " << channel;
    }
    SaveForReview("front-wysiwyg");
}

TEST_F(Panel, ASineShowsAtItsFrequencyOnTheAnalyserAndAtItsLevelOnTheMeter)
{
    PlaySine(1000, 0.5f);
    ASSERT_NE(Meter(), nullptr);
    // The feed holds the level as soon as the audio is processed; the bars and the analyser's
    // values are read only after Idle.
    EXPECT_NEAR(Meter()->GetFeed().BlockPeak(0), 0.5f, 0.01f);
    EXPECT_NEAR(Meter()->GetFeed().BlockPeak(1), 0.5f, 0.01f);
    Idle();
    const int column = ColumnOf(1000, kResponseColumns);
    for (int channel = 0; channel < 2; ++channel) {
        const std::span<const float> curve = Graph().GetValues(channel);
        const auto strongest = std::max_element(curve.begin(), curve.end()) - curve.begin();
        EXPECT_NEAR(strongest, column, 1) << "channel " << channel;
        EXPECT_NEAR(Meter()->GetBar(channel, CLevelMeter::kMainBar).hold, 0.5f, 0.01f);
    }
    Close();
    PlaySine(1000, 0.5f, 2); // nothing to feed
}

TEST_F(Panel, AGuideShowsItsRangesAndNamesTheHoveredOne)
{
    Automate(kGuideDisplay, static_cast<float>(StepToNormalised(kVocals, kGuideSteps)));
    Idle();
    EXPECT_EQ(CZilGuideProbe::Guide(Graph().Guide()), kVocals);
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

    // The hover was on range 6, an index the new guide lacks; the redraw has to cope with it.
    Automate(kGuideDisplay, static_cast<float>(StepToNormalised(1, kGuideSteps))); // three ranges
    Idle();
    EXPECT_EQ(CZilGuideProbe::Guide(Graph().Guide()), 1);
}

TEST_F(Panel, TheGuidesHoverEndsWhenThePointerLeavesTheGraph)
{
    Automate(kGuideDisplay, static_cast<float>(StepToNormalised(kVocals, kGuideSteps)));
    Idle();
    const CPoint sibilance = GuideMarker(6);
    const CPoint bar = sibilance + CPoint(0, 48);
    const CPoint name(gGraphRect.left + 35, gGraphRect.bottom - 35);
    const CColor plainBar = window.ColorAt(bar);
    ASSERT_NE(plainBar, CColor(112, 112, 112));
    // The name is drawn in white, 35 pixels in and from 35 up to 20 above the bottom, so one white
    // pixel there is enough.
    const auto nameDrawn = [&] {
        for (int dx = 0; dx < 40; ++dx)
            for (int dy = 0; dy < 15; ++dy)
                if (window.ColorAt(name + CPoint(dx, dy)) == kWhiteCColor)
                    return true;
        return false;
    };
    const CPoint background(4, 4);
    ASSERT_EQ(Front<CView>(background), nullptr);

    // Each way out starts from a fresh hover. Both have to end it, while a hovered band handle
    // stays lit when the pointer merely moves onto the panel.
    const struct {
        const char* away;
        std::function<void()> leave;
    } ways[] = {{"onto the panel", [&] { window.Move(background); }}, {"out of the window", [&] { window.Leave(); }}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.away);
        window.Move(sibilance);
        Idle();
        ASSERT_EQ(Graph().Guide().GetHovered(), 6);
        ASSERT_EQ(window.ColorAt(bar), CColor(112, 112, 112));
        ASSERT_TRUE(nameDrawn());
        way.leave();
        Idle();
        EXPECT_EQ(Graph().Guide().GetHovered(), CZilGuide::kNoRange);
        EXPECT_EQ(window.ColorAt(bar), plainBar);
        EXPECT_FALSE(nameDrawn());
    }
}

TEST_F(Panel, PicturesOfThePanel)
{
    DrawCurve();
    PlaySine(440, 0.4f);
    IdleUntilSettled();
    SaveForReview("front-graph");

    // In this mode an edit isn't mirrored, so the drag moves the right channel only and the two
    // curves part.
    Automate(kControlMode, ControlModeValue(kControlSeperate));
    Automate(kControlChannel, 1);
    Idle();
    window.Drag({ColumnOfBand(4), RowOfDb(-4)}, {Step(ColumnOfBand(14), RowOfDb(9))});
    PlaySine(440, 0.4f);
    IdleUntilSettled();
    EXPECT_TRUE(editor.IsDisplayingLeftRight());
    SaveForReview("front-left-right");

    ChooseBand(kChromatic); // which carries the curves over
    // The analyser's bands take their scale from the band type, here chromatic.
    Automate(kFftBands, 1);
    Idle();
    EXPECT_EQ(Graph().GetBandScale(), kBandScaleChromatic);
    PlaySine(440, 0.4f);
    IdleUntilSettled();
    SaveForReview("front-chromatic-bands");

    Click(Front(FrontPanel::kBandTypeMenu));
    Idle();
    EXPECT_TRUE(Front<COptionMenu>(FrontPanel::kBandTypeMenu)->isListOpen());
    SaveForReview("band-menu");
}

TEST_F(Panel, RedrawingTheGraphAndTheMeterAllocatesNothing)
{
    Automate(kGuideDisplay, static_cast<float>(StepToNormalised(kVocals, kGuideSteps)));
    DrawCurve();
    PlaySine(1000, 0.5f);
    // Settled first, so that one-time work after the changes above is done before anything is
    // counted.
    IdleUntilSettled();

    for (int i = 0; i < 10; ++i) {
        PlaySine(1000, 0.5f, 4);
        // Everything is marked for redrawing, or an idle that had nothing to draw would pass.
        Graph().SetBackgroundDirty(true);
        Graph().MarkCurvesStale();
        Meter()->setDirty(true);
        // Starts counting here, so what playing the sine allocates is left out; the frame is idled
        // directly for the same reason, without the fixture's Idle.
        const AllocationCounter allocations;
        editor.getFrame()->idle();
        EXPECT_EQ(allocations.Count(), 0);
    }
}
