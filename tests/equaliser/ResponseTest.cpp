/*
 * Checks the equaliser's frequency response at three stages: the ideal curve, the kernels designed
 * from it and the audio rendered through them. `FormulaDb` works out the expected level from the
 * parameters as they stand at the moment of the call, so a test must have those same settings in
 * force in what it compares. `KernelDb` measures a designed kernel at one frequency, which ties
 * the second stage to the same formula. The remaining tests follow when a redesign is requested,
 * how it is spread over calls or survives a failed allocation, and what a layout change does to
 * the band gains.
 */
#include "tests/common/Allocations.h"
#include "tests/equaliser/Equaliser.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using Response = EqualiserTest;
using FilterUpdate = EqualiserTest;
using LayoutChange = EqualiserTest;

// Layout n is stored as n / 99, so layout 3 is about 0.0303.
float LayoutValue(int type)
{
    return static_cast<float>(type) / 99;
}

/// The curve in dB as its definition has it: every band takes part, with a true bell that is cut off at 5.
double FormulaDb(Equaliser& eq, double hz, int channel)
{
    const BandLayout& layout = GetBandLayout(eq->GetBandType());
    // A higher contour gives wider bells: 0.5 yields 35, and 1.375 yields practically 0, where all
    // bands weigh the same and the curve is their plain average.
    const double sharpness = (1.1 - 0.8 * eq->getParameter(kContour)) * 50;
    double weights = 0;
    double gains = 0;
    for (int band = 0; band < layout.numBands; ++band) {
        // The distance from the band's centre on a log scale. One octave away, with a sharpness of
        // 35 and a width of 1, t is about 3.03 and the weight about 0.0001.
        const double t = std::log(hz / layout.centres[band]) / std::log(3000) * sharpness * layout.widths[band];
        // The cap also keeps each weight at e^-25 or more, so the sum that is divided by below
        // can't be zero, however far `hz` is from the centres.
        const double weight = std::exp(-std::min(t * t, 25.0));
        weights += weight;
        // Gains of the two channels alternate, so band 20 of channel 0 is parameter 40. A value of
        // 0 to 1 maps to -20 to +20 dB, with 0.5 as 0 dB.
        gains += weight * (-20 + 40 * eq->getParameter(2 * band + channel));
    }
    // A depth of 0.5 leaves the weighted average as it is, and 1 doubles it.
    return gains / weights * 2 * eq->getParameter(kDepth);
}

// Sums cosines around the middle tap, which gives the full response only for a symmetric kernel,
// whose sine parts cancel. A negative sum makes the logarithm NaN, and that fails `EXPECT_NEAR`.
double KernelDb(const std::vector<double>& taps, double hz, double sampleRate)
{
    const auto middle = static_cast<double>(taps.size() / 2);
    double sum = 0;
    for (size_t tap = 0; tap < taps.size(); ++tap)
        sum += taps[tap] * std::cos(2 * std::numbers::pi * hz / sampleRate * (static_cast<double>(tap) - middle));
    return 20 * std::log10(sum);
}

} // namespace

TEST(BandLayouts, HaveTheirCentresAndWidths)
{
    const struct {
        int bands;
        float second;
        float last;
        std::array<float, 4> widths; // first, third, last but one, last
    } expected[kNumBandTypes] = {
        {26, 50, 17000, {0.2f, 0.3f, 1, 1}},          {32, 107, 18979, {0.2f, 0.5f, 1, 1}},
        {31, 27.5f, 22350, {0.8f, 0.8f, 0.8f, 0.8f}}, {78, 31.498f, 20188.21f, {0.4f, 0.6f, 2, 1}},
        {96, 40.59f, 20489.98f, {0.4f, 1, 2, 1}},     {135, 10.91f, 23679.8f, {0.4f, 2, 2, 1}},
        {67, 12.25f, 22350.6f, {0.4f, 2, 2, 1}},
    };
    for (int type = 0; type < kNumBandTypes; ++type) {
        SCOPED_TRACE(gBandTypeNames[type]);
        const auto& [bands, centres, widths] = GetBandLayout(static_cast<EBandType>(type));
        // Has to stop the test on a mismatch, because the count is used as an index below.
        ASSERT_EQ(bands, expected[type].bands);
        EXPECT_TRUE(std::ranges::is_sorted(centres));
        // Slots past the last band hold 1000000, which also lets the whole array pass as sorted.
        EXPECT_EQ(std::ranges::count(centres, 1000000.0f), kMaxBands - bands);
        EXPECT_NEAR(centres[1], expected[type].second, 0.01);
        EXPECT_NEAR(centres[bands - 1], expected[type].last, 0.02);
        EXPECT_EQ((std::array{widths[0], widths[2], widths[bands - 2], widths[bands - 1]}), expected[type].widths);
    }
}

TEST_F(Response, FollowsTheFormulaInEveryLayout)
{
    eq.SetRating(10);
    eq.DrawCurve();
    eq->setParameter(kDepth, 0.7f);
    for (int type = 0; type < kNumBandTypes; ++type) {
        for (const float contour : {0.0f, 0.5f, 1.0f, 1.375f}) {
            eq->setParameter(kBandType, LayoutValue(type));
            eq->setParameter(kContour, contour);
            eq->resume();
            const IdealResponse response = eq->GetIdealResponse();
            double worst = 0;
            // Steps of 7 % make about 190 points, from far below the lowest centres to far above
            // the highest.
            for (float hz = 1; hz < 400000; hz *= 1.07f) {
                for (int channel = 0; channel < 2; ++channel)
                    worst = std::max(worst, std::abs(response.CalcResponseAt(FreqToGraphX(hz), channel) -
                                                     FormulaDb(eq, hz, channel)));
            }
            EXPECT_LT(worst, 0.06) << gBandTypeNames[type] << " " << contour; // the steps of the bell's table
        }
    }
}

TEST_F(Response, FiltersFallBy24DbAnOctaveOnTheirOwnChannel)
{
    eq->setParameter(kHpf0, 1);
    eq->setParameter(kHpf0Freq, FreqToGraphX(100));
    eq->setParameter(kLpf1, 1);
    eq->setParameter(kLpf1Freq, FreqToGraphX(4000));
    eq->resume();
    // 25 Hz is two octaves under the high-pass corner, hence -48 dB, and 8000 Hz one octave over
    // the low-pass corner, hence -24 dB. At the corners themselves the level is still 0 dB, and
    // the other channel stays untouched.
    for (const auto& [hz, left, right] :
         {std::tuple{25.0f, -48, 0}, {100.0f, 0, 0}, {4000.0f, 0, 0}, {8000.0f, 0, -24}}) {
        EXPECT_NEAR(eq->GetIdealResponse().CalcResponseAt(FreqToGraphX(hz), 0), left, 1e-3) << hz;
        EXPECT_NEAR(eq->GetIdealResponse().CalcResponseAt(FreqToGraphX(hz), 1), right, 1e-3) << hz;
    }
}

TEST_F(Response, TheKernelIsSymmetricAndFollowsTheFormulaAtTheHostsSampleRate)
{
    eq.DrawCurve();
    for (const auto& [rating, sampleRate] : {std::pair{50, 44100.0f}, {80, 96000.0f}}) {
        eq.SetRating(rating);
        eq->resume();
        eq->setSampleRate(sampleRate);
        eq->resume();
        const Kernels kernels = eq.AppliedKernels();
        for (int channel = 0; channel < 2; ++channel) {
            const auto& taps = kernels[channel];
            // Symmetry is checked first because `KernelDb` relies on it.
            EXPECT_TRUE(std::equal(taps.begin(), taps.end(), taps.rbegin(),
                                   [](double a, double b) { return std::abs(a - b) < 1e-8; }));
            for (const double hz : {600.0, 1000.0, 3300.0, 15000.0})
                EXPECT_NEAR(KernelDb(taps, hz, sampleRate), FormulaDb(eq, hz, channel), 0.05) << hz;
        }
    }
}

TEST_F(FilterUpdate, IsAskedForOnlyByWhatShapesTheResponse)
{
    const std::pair<int, bool> cases[] = {{10, true},           {kDepth, true},     {kLpf1Freq, true},
                                          {kMidSideMode, true}, {kTrimLeft, false}, {kGraphMaxDb, false},
                                          {kBypass, false},     {kGraphFill, false}};
    for (const auto& [index, updates] : cases) {
        eq->setParameter(index, 0.3f);
        EXPECT_EQ(eq->IsFilterUpdatePending(), updates) << index;
        // Clears the request, so that neither the repeat of the same value nor the next case sees
        // a leftover one.
        eq->fxIdle();
        eq->setParameter(index, 0.3f);
        EXPECT_FALSE(eq->IsFilterUpdatePending()) << index;
    }
}

TEST_F(FilterUpdate, YieldsAfter50MsAndShowsTheCurveWhenItsKindIsReady)
{
    // Each reading is 30 ms after the one before, so the time limit is reached by counting
    // readings and the test doesn't depend on the real machine's speed.
    struct SlowMachine final : platform::Replacement<platform::Clock> {
        uint32_t now = 0xFFFFFFF0;
        uint32_t TickCount() override { return now += 30; }
        void Sleep(uint32_t) override {}
    };

    for (const int wysiwyg : {0, 1}) {
        const SlowMachine slow;
        eq.Choose(kWysiwyg, wysiwyg);
        eq.DrawCurve(wysiwyg);
        // Zeroed after the setup, so that only marks made by the calls below count.
        eq.Editor().staleMarks = 0;

        // 4097 bins are five slices, and two of them use up a call's time.
        for (int call = 0; call < 2; ++call) {
            eq->UpdateFilters();
            // Without WYSIWYG the curve is marked stale by the first call already; with it, not
            // before the kernels are finished.
            EXPECT_EQ(eq.Editor().staleMarks, 1 - wysiwyg);
            EXPECT_FALSE(eq->ReadAppliedResponses([](auto, auto) {}));
        }
        // Two calls did four slices, so this one does the fifth and completes the design.
        eq->UpdateFilters();
        EXPECT_EQ(eq.Editor().staleMarks, 1);
        EXPECT_NEAR(KernelDb(eq.AppliedKernels()[0], 15000, 44100), FormulaDb(eq, 15000, 0), 0.05);
    }
}

TEST_F(FilterUpdate, AfterCancelInTheDesignIdleWaitsForANewRequestAndTheAudioKeepsItsKernels)
{
    eq.SetRating(50); // long enough a kernel to follow the formula closely
    eq.DrawCurve();
    eq->setParameter(kQualityModeLink, 0); // the test's stored settings would take memory of their own
    eq->resume();
    eq.Idle(fake.clock); // the stop's own work is done, so that only the design can fail below
    const auto boxes = [&] {
        return std::ranges::count_if(fake.dialogs.Messages(),
                                     [](const std::string& message) { return message.starts_with("Out of Memory"); });
    };
    // From well after the start, so that the audio of earlier renders has left the filters.
    const auto errorDb = [&](const Kernels& kernels) {
        const int fftSize = eq->GetQualityStatus().fftSize;
        // The input is longer than the latency by three FFT lengths, which leaves settled audio to
        // compare.
        const Stereo input = StereoNoise(eq.Latency() + 3 * fftSize);
        return ConvolutionErrorDb(input, eq.Render(input), kernels, eq.Latency(), fftSize);
    };
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"a band gain", [&] { eq->setParameter(10, 0.9f); }},
        {"resume", [&] { eq->resume(); }},
        {"a quality choice", [&] { eq.SetRating(60); }}, // put in force by the next pass, since playback is stopped
    };

    int failures = 0;
    for (const auto& [request, askAgain] : requests) {
        SCOPED_TRACE(request);
        // Taken before the curve changes, as the reference for what must go on sounding.
        const Kernels kept = eq.AppliedKernels();
        // The growing number gives each round another curve, so there is something new to design.
        eq.DrawCurve(++failures);
        for (int pass = 0; pass < 5; ++pass) {
            // Lives for one pass only, so memory is available again when the request is made
            // below.
            const FailingAllocation failure(0);
            eq.Idle(fake.clock);
        }
        // Boxes add up over the rounds, so the second round expects two in total.
        EXPECT_EQ(boxes(), failures) << "one box, however many passes follow";
        EXPECT_LT(errorDb(kept), kExactDb) << "the audio goes on with the kernels it has";

        askAgain();
        eq.Idle(fake.clock);
        const Kernels kernels = eq.AppliedKernels();
        for (int channel = 0; channel < 2; ++channel) {
            for (const double hz : {600.0, 3300.0, 15000.0})
                EXPECT_NEAR(KernelDb(kernels[channel], hz, 44100), FormulaDb(eq, hz, channel), 0.05) << hz;
        }
        EXPECT_LT(errorDb(kernels), kExactDb);
    }
}

TEST_F(LayoutChange, InTheEditorKeepsTheCurveWithoutDepthOrSkirtsInOneUndoStep)
{
    // Different values for the two channels would reveal gains that are mixed up between them.
    for (int index = 0; index < kNumBandGains; ++index)
        eq->setParameter(index, index % 2 == 0 ? 0.75f : 0.4f);
    // Depth and the high-pass change the audible response. Were they counted into the kept curve,
    // the gains would move away from 0.75 and 0.4.
    eq->setParameter(kDepth, 1);
    eq->setParameter(kHpf0, 1);
    eq->setParameter(kHpf0Freq, 0.5f);

    eq.Editor().isEditing = true;
    for (const EBandType type : {kChromatic, kBark}) {
        eq->beginEdit(kNoParamTag);
        eq->setParameter(kBandType, LayoutValue(type));
        eq->endEdit(kNoParamTag);
        for (int index = 0; index < kNumBandGains; ++index) {
            const float kept = index % 2 == 0 ? 0.75f : 0.4f;
            // `index / 2` is the band. Gains of bands that the new layout lacks become 0: with 26
            // bands, that is index 52 and up.
            ASSERT_NEAR(eq->getParameter(index), index / 2 < GetBandLayout(type).numBands ? kept : 0, 1e-6) << index;
        }
    }

    eq.Editor().isEditing = false;
    // A single undo must restore both the layout and the last band's gain.
    eq->Undo(false);
    EXPECT_EQ(eq->GetBandType(), kChromatic);
    EXPECT_NEAR(eq->getParameter(kNumBandGains - 1), 0.4f, 1e-6);
}

TEST_F(LayoutChange, LeavesTheGainsAloneUnlessTheUserChoseAnotherLayout)
{
    eq.DrawCurve();
    // Band 20 of channel 0, read after the curve is drawn and compared after each step.
    const float gain = eq->getParameter(40);
    eq.Editor().isEditing = true;
    eq->setParameter(kBandType, LayoutValue(kSixths));
    EXPECT_EQ(eq->getParameter(40), gain) << "the same layout by another value";

    eq.Editor().isEditing = false;
    eq->setParameter(kBandType, LayoutValue(kMel));
    EXPECT_EQ(eq->getParameter(40), gain) << "automation";

    eq.Editor().isEditing = true;
    // Two switches end in the set they began with, so the gain must be back even though the editor
    // counts as editing.
    eq->SwitchABProgram();
    eq->SwitchABProgram();
    EXPECT_EQ(eq->getParameter(40), gain) << "the A/B button";
}
