/*
 * Renders noise through the effect and compares the output with a direct convolution by the
 * kernels that it reports as applied, at the latency that it reports. Around this check the tests
 * vary ratings, precision, block sizes, bypass and restarts, and make allocations fail in the
 * middle of a rebuild. A choice that needs a rebuild comes into force at a resume or at an idle
 * while the host is stopped, so the tests choose, then resume or idle, and only then render.
 */
#include "dsp/FrequencyDataStore.h"
#include "tests/common/Allocations.h"
#include "tests/equaliser/Equaliser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Each test starts at rating 10, in force after the resume, which is why the latency of 1536
// recurs in the expectations below.
class AudioPath : public EqualiserTest {
protected:
    AudioPath()
    {
        eq.SetRating(10);
        eq->resume();
    }

    /// For the tests of a failed rebuild: a curve, the settings of this instance alone, and no record of host calls.
    void StartUnlinkedWithACurve()
    {
        eq.DrawCurve();
        eq->setParameter(kQualityModeLink, 0);
        // Puts the curve and the settings in force while allocations still succeed, so that later
        // failures strike only what the test chooses afterwards.
        eq->resume();
        host.recordsCalls = false;
    }

    /// Chooses at a stop. The curve is designed anew in a pass too soon for the timed work, so that only the rebuild
    /// that the choice brings can fail.
    void ChooseAtStop(EParameter setting, int choice)
    {
        // This call moves the clock on and lets the timed work run. The bare fxIdle after the
        // choice leaves the clock where it is, so no timed work falls due in that pass.
        eq.Idle(fake.clock);
        // The rating has a scale of its own, so it cannot go through Choose.
        setting == kQualityModeRating ? eq.SetRating(choice) : eq.Choose(setting, choice);
        eq->fxIdle();
    }
};

Stereo Delayed(Stereo audio, int samples)
{
    // Zeros go in at the front and as many samples drop off the end, so the length stays the same:
    // {1, 2, 3} delayed by 1 becomes {0, 1, 2}.
    for (auto& channel : audio) {
        channel.insert(channel.begin(), samples, 0.0f);
        channel.resize(channel.size() - samples);
    }
    return audio;
}

Stereo Slice(const Stereo& audio, int from, int to)
{
    // The range is half open, so neighbouring slices such as 0 to 3000 and 3000 to 6000 join
    // without a gap or an overlap. Both ends must lie within the audio.
    return {std::vector(audio[0].begin() + from, audio[0].begin() + to),
            std::vector(audio[1].begin() + from, audio[1].begin() + to)};
}

void Append(Stereo& audio, const Stereo& more)
{
    for (int channel = 0; channel < 2; ++channel)
        audio[channel].insert(audio[channel].end(), more[channel].begin(), more[channel].end());
}

} // namespace

TEST_F(AudioPath, EveryRatingAndPrecisionIsADirectConvolutionAtTheReportedLatency)
{
    // The latency doubles with each step of ten up to 70, but falls from 98304 to 81920 at 80, so
    // the pairs are written out instead of computed.
    const std::pair<int, int> latencies[] = {{10, 1536},  {20, 3072},  {30, 6144},  {40, 12288},
                                             {50, 24576}, {60, 49152}, {70, 98304}, {80, 81920}};
    eq.DrawCurve();
    for (const auto& [rating, latency] : latencies) {
        for (const int bitDepth : {kBitDepth32, kBitDepth64}) {
            eq.SetRating(rating);
            eq.Choose(kBitDepth, bitDepth);
            eq->resume();
            // A wrong latency would compare the output with the wrong stretch of input, so the
            // error is measured only once this holds.
            ASSERT_EQ(eq.Latency(), latency);
            // Only double precision gets down to the rounding of the output samples.
            EXPECT_LT(eq.ErrorDb({512, 5000}, latency), bitDepth == kBitDepth64 ? -145 : kExactDb)
                << rating << " " << bitDepth;
        }
    }
}

TEST_F(AudioPath, StaysExactForAnyHostBlocksOnceASizeIsLearned)
{
    eq.DrawCurve();
    // The first size of each list is the one learned, and the others then come unannounced. The
    // list that ends in 0 also hands the effect an empty block.
    for (const Blocks& blocks : {Blocks{512}, {480}, {441}, {5000}, {512, 512, 100, 7, 1, 0}, {1024, 768, 256}}) {
        for (const float midSide : {0.0f, 1.0f}) {
            eq->setParameter(kMidSideMode, midSide);
            eq.LearnBlockSize(host, fake.clock, blocks[0]);
            // A learned size takes all but one of its samples off the latency, up to 1023: 480
            // gives 1536 - 479 = 1057, while 1024 and 5000 both give 513.
            ASSERT_EQ(eq.Latency(), 1536 - std::min(blocks[0] - 1, 1023));
            EXPECT_LT(eq.ErrorDb(blocks, eq.Latency()), kExactDb) << blocks[0] << " " << midSide;
        }
    }
}

TEST_F(AudioPath, SharedAndSeparateBuffersGiveTheSameOutput)
{
    // A second instance with the same settings starts from the same empty filters, so the outputs
    // can be compared bit for bit.
    Equaliser other;
    const Stereo input = StereoNoise(5000);
    for (const float bypass : {0.0f, 1.0f}) {
        for (Equaliser* instance : {&eq, &other}) {
            instance->DrawCurve();
            (*instance)->setParameter(kBypass, bypass);
            (*instance)->resume();
        }
        EXPECT_TRUE(eq.Render(input, {3000, 441}) == other.Render(input, {3000, 441}, /*separateBuffers=*/true));
    }
}

TEST_F(AudioPath, BypassIsTheInputAtTheSameLatencyAndLetsTheFiltersRunOn)
{
    eq.DrawCurve();
    eq->resume();
    const Stereo input = StereoNoise(9000);
    Stereo output = eq.Render(Slice(input, 0, 3000));

    // The trim moves together with the bypass, so the exact comparison below also shows that no
    // trim touches the bypassed signal.
    eq->setParameter(kTrimLeft, 1);
    eq->setParameter(kBypass, 1);
    Append(output, eq.Render(Slice(input, 3000, 6000), {700}));
    EXPECT_TRUE(Slice(output, 3000, 6000) == Slice(Delayed(input, eq.Latency()), 3000, 6000));

    // A trim of 0.5 is unity gain, so the kernels alone account for the output again.
    eq->setParameter(kTrimLeft, 0.5f);
    eq->setParameter(kBypass, 0);
    Append(output, eq.Render(Slice(input, 6000, 9000)));
    // The first outputs after bypass still depend on input that arrived during it. The error from
    // sample 6000 on is small only if the filters were fed all that time.
    EXPECT_LT(ConvolutionErrorDb(input, output, eq.AppliedKernels(), eq.Latency(), 6000), kExactDb);

    eq->setParameter(kBypass, 1);
    eq.Choose(kReportLatency, 0);
    eq->resume();
    EXPECT_EQ(eq.Latency(), 0);
    // With no latency reported, bypass has nothing to line up with and must return the input
    // untouched.
    EXPECT_TRUE(eq.Render(input) == input);
}

// Nothing that idle does in between clears the filters here: the host neither stops nor calls idle.
TEST_F(AudioPath, WhatFollowsASuspendAndAResumeStartsFromSilence)
{
    const struct {
        const char* name;
        bool bypass;
        float newRate;
    } cases[] = {
        {"equalised", false, 0},
        {"around a change of rate", false, 96000},
        {"bypassed", true, 0},
    };
    for (const auto& [name, bypass, newRate] : cases) {
        SCOPED_TRACE(name);
        eq->setParameter(kBypass, bypass);
        eq.Render(StereoNoise(3000));
        eq->suspend();
        // Zero keeps the rate. Nothing sets 96000 back, so the bypassed case runs at that rate
        // too.
        if (newRate > 0)
            eq->setSampleRate(newRate);
        eq->resume();
        // Longer than the latency, so that anything left of the noise in the filters or the bypass
        // lines would have time to come out.
        const Stereo silence{std::vector(eq.Latency() + 3000, 0.0f), std::vector(eq.Latency() + 3000, 0.0f)};
        EXPECT_TRUE(eq.Render(silence) == silence);
        EXPECT_EQ(eq.Latency(), 1536);
    }
}

// Idle restarts the effect to put a change in force while the transport is stopped, but a host may play then too, as
// in an export, and its own resume may have put the change in force since idle saw it pending.
TEST_F(AudioPath, ARestartThatFindsNothingLeftToPutInForceLeavesTheAudioGoingOn)
{
    eq.DrawCurve();
    eq.Choose(kOfflineRender, 1);
    eq->resume();
    const Stereo input = StereoNoise(4 * eq.Latency());
    Stereo output = eq.Render(Slice(input, 0, 2 * eq.Latency()));
    // The resume above has already put the choice in force, so this restart has nothing to do. Had
    // it emptied the filters, the second half would lack the tail of the first and the error over
    // the joined output would rise.
    eq->ioChanged();
    Append(output, eq.Render(Slice(input, 2 * eq.Latency(), 4 * eq.Latency())));
    EXPECT_LT(ConvolutionErrorDb(input, output, eq.AppliedKernels(), eq.Latency()), kExactDb);
}

TEST_F(AudioPath, TrimsScaleLeftAndRightOrMidAndSideAndTheMeterHearsThem)
{
    const Stereo leftOnly{std::vector(4096, 1.0f), std::vector(4096, 0.0f)};
    eq.Editor().isShown = true;
    // The trim spans 80 dB with unity at 0.5. Half the amplitude is -6.02 dB, so the parameter is
    // 0.5 - 6.02 / 80, about 0.425.
    eq->setParameter(kTrimLeft, 0.5f + 20 * std::log10(0.5f) / 80);
    // In mid/side mode the left input of 1 gives a mid and a side of 0.5 each. The trim halves the
    // mid to 0.25, so left is 0.25 + 0.5 = 0.75 and right is 0.25 - 0.5 = -0.25.
    for (const auto& [midSide, left, right] : {std::tuple{0.0f, 0.5, 0.0}, {1.0f, 0.75, -0.25}}) {
        eq->setParameter(kMidSideMode, midSide);
        const Stereo output = eq.Render(leftOnly);
        // The last of 4096 samples lies well past the latency, where the constant input has
        // settled.
        EXPECT_NEAR(output[0].back(), left, 1e-5);
        EXPECT_NEAR(output[1].back(), right, 1e-5);
        EXPECT_EQ(eq.Editor().lastMetered, output[0].back());
    }
}

TEST_F(AudioPath, DitherReachesTheRunningDoubleFiltersAndIgnoresUnknownTypes)
{
    const auto peakOfSilence = [&] {
        const Stereo output = eq.Render({std::vector(512, 0.0f), std::vector(512, 0.0f)}, {512}, true);
        // The lower of the two peaks is above zero only if both channels got dither.
        return std::min(std::ranges::max(output[0]), std::ranges::max(output[1]));
    };
    eq.Choose(kDitherMode, 1);
    EXPECT_EQ(peakOfSilence(), 0) << "single precision has none";
    eq.Choose(kBitDepth, kBitDepth64);
    eq->resume();
    // The peak is 2 to the power of -24. The dither chosen before the resume must have survived
    // the change of precision.
    EXPECT_NEAR(peakOfSilence(), 5.96e-8, 2e-9);
    // Choose turns 7 into (7 + 1) / 4 = 2, beyond the parameter's range of 0 to 1, and the dither
    // in use must stay.
    eq.Choose(kDitherMode, 7);
    EXPECT_NEAR(peakOfSilence(), 5.96e-8, 2e-9);
    eq.Choose(kDitherMode, 0);
    EXPECT_EQ(peakOfSilence(), 0);
}

TEST_F(AudioPath, TheAnalyserHearsTheInputOrTheOutput)
{
    constexpr int kBin = 64;
    std::vector<float> sine(4096);
    // 64 cycles in 2048 samples make a period of 32, so the sine falls exactly on its bin and does
    // not leak into others.
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float>(std::sin(2 * std::numbers::pi * kBin * static_cast<double>(i) / 2048));
    // Cuts channel 1 alone to a tenth, so its output reads 51.2 where its input still reads 512.
    // That difference tells the two sources apart.
    for (int band = 0; band < kMaxBands; ++band)
        eq->setParameter(gBandGainParam[GetBandChannelIndex(band, 1)], 0);
    eq->resume();

    // Half of each transform is padding, so a full-scale sine has a magnitude of a quarter of its size.
    for (const auto& [source, channel, magnitude] : {std::tuple{0.0f, 1, 512.0}, {1.0f, 0, 512.0}, {1.0f, 1, 51.2}}) {
        const auto store = eq->GetAnalyserStore(channel);
        store->Clear();
        eq->setParameter(kFftSource, source);
        eq.Render({sine, sine});
        store->BeginRead();
        // The store holds squared magnitudes, hence the root. The front buffer is read only
        // between BeginRead and EndRead.
        EXPECT_NEAR(std::sqrt(store->GetFrontBuffer()[kBin]), magnitude, 0.01);
        store->EndRead();
    }
}

TEST_F(AudioPath, RecoversFromNanAndInfinity)
{
    eq.DrawCurve();
    for (const int bitDepth : {kBitDepth32, kBitDepth64}) {
        eq.Choose(kBitDepth, bitDepth);
        eq->resume();
        eq.Render({std::vector(100, NAN), std::vector(100, INFINITY)});
        // The first 4096 samples are left out of the measure, to give the bad values time to leave
        // the filters.
        EXPECT_LT(eq.ErrorDb({480}, eq.Latency(), 2 * 2048), kExactDb);
    }
}

TEST_F(AudioPath, NeitherProcessingNorAutomationAllocates)
{
    Stereo audio = StereoNoise(5000);
    float* buffers[] = {audio[0].data(), audio[1].data()};
    host.recordsCalls = false;
    eq.Editor().isShown = true;

    for (const int bitDepth : {kBitDepth32, kBitDepth64}) {
        eq.Choose(kBitDepth, bitDepth);
        // Learning a size may allocate, so it is finished before the counter starts. It leaves the
        // host stopped, so playing is set again afterwards.
        eq.LearnBlockSize(host, fake.clock, 480);
        host.playing = true;

        const AllocationCounter allocations;
        for (int block = 0; block < 64; ++block) {
            // Bypass flips every 8 blocks and mid/side every 16, so 32 blocks go through all four
            // combinations.
            eq->setParameter(kBypass, static_cast<float>(block / 8 % 2));
            eq->setParameter(kMidSideMode, static_cast<float>(block / 16 % 2));
            eq->setParameter(block, 0.7f);
            // With "Quality Mode Link" on, these are stored, but not from here.
            const int choice = block / 6 % 2;
            if (const auto quality = static_cast<EParameter>(kQualityModeRating + block % 6);
                quality == kQualityModeRating)
                eq.SetRating(choice == 0 ? 10 : 20);
            else
                eq.Choose(quality, choice);
            eq->setParameter(kFirstRun, static_cast<float>(choice));
            eq->setParameter(kShowLatencyWarning, static_cast<float>(choice));
            // Every seventh block is far longer than the learned 480, and the shared buffers are
            // just long enough for it.
            eq->processReplacing(buffers, buffers, block % 7 == 0 ? 5000 : 100);
        }
        EXPECT_EQ(allocations.Count(), 0);
    }
}

TEST_F(AudioPath, AFailedRebuildIsSilentUntilTheNextResumeMendsIt)
{
    eq.DrawCurve();
    eq->setParameter(kQualityModeLink, 0);
    host.recordsCalls = false;
    // Each round lets one more allocation through before the failure, so every allocation of the
    // rebuild fails once. The loop ends when a resume gets through without meeting the failure.
    for (int successes = 0;; ++successes) {
        // The rating alternates so that every resume has a rebuild to do.
        eq.SetRating(successes % 2 == 0 ? 20 : 10);
        {
            const FailingAllocation failure(successes);
            eq->resume();
            if (!failure.HasFailed()) {
                // Guards against a resume that hardly allocates, which would end the loop at once
                // and prove nothing.
                EXPECT_GT(successes, 10);
                break;
            }
        }
        eq.Idle(fake.clock);
        const Stereo output = eq.Render(StereoNoise(4096), {4096}, true);
        // Render fills separate outputs with NaN beforehand, so these zeros must have been written
        // by the effect.
        ASSERT_EQ(std::ranges::count(output[0], 0.0f), 4096) << successes;

        eq->resume();
        ASSERT_LT(eq.ErrorDb({512}, eq.Latency()), kExactDb) << successes;
    }
}

TEST_F(AudioPath, AfterCancelIdleAsksNoMoreUntilTheNextResumeOrQualityChoice)
{
    StartUnlinkedWithACurve();
    const auto failWhileStopped = [&](int passes) {
        for (int pass = 0; pass < passes; ++pass) {
            // The first allocation of every pass fails, so a try at rebuilding cannot succeed
            // here.
            const FailingAllocation failure(0);
            eq.Idle(fake.clock);
        }
    };
    const auto boxes = [&] {
        return std::ranges::count_if(fake.dialogs.Messages(),
                                     [](const std::string& message) { return message.starts_with("Out of Memory"); });
    };
    // 4096 frames outlast the latencies of ratings 10 and 20, 1536 and 3072, so a working filter
    // is not taken for a silent one.
    const auto isSilent = [&] { return std::ranges::count(eq.Render(StereoNoise(4096))[0], 0.0f) == 4096; };

    ChooseAtStop(kOfflineRender, 1);
    failWhileStopped(5);
    // Five failing passes bring one box, so idle stopped trying after the first. The count runs on
    // through the test, hence 2 and 3 below.
    EXPECT_EQ(boxes(), 1);
    EXPECT_TRUE(isSilent());
    eq.SetRating(20);
    eq.Idle(fake.clock);
    EXPECT_LT(eq.ErrorDb({512}, eq.Latency()), kExactDb) << "a new choice tries again";

    ChooseAtStop(kReportLatency, 0);
    failWhileStopped(5);
    EXPECT_EQ(boxes(), 2);
    EXPECT_TRUE(isSilent());
    eq->resume();
    EXPECT_EQ(eq.Latency(), 0);
    EXPECT_FALSE(isSilent()) << "the host's resume tries again";

    // The bypass lines are made again at each stop, and can fail there alone.
    eq.Choose(kReportLatency, 1);
    eq.Choose(kOfflineRender, 0);
    eq->resume();
    eq->setParameter(kBypass, 1);
    for (int stop = 0; stop < 3; ++stop) {
        host.playing = true;
        eq.Render(StereoNoise(1));
        eq.Idle(fake.clock);
        host.playing = false;
        failWhileStopped(1);
    }
    EXPECT_EQ(boxes(), 3);
    EXPECT_TRUE(isSilent());
    eq->resume();
    // With one frame more than the latency, the last output sample must be the very first input
    // sample.
    const Stereo input = StereoNoise(eq.Latency() + 1);
    EXPECT_EQ(eq.Render(input)[1].back(), input[1].front()) << "bypass is in time again";
}

// What a stop does (empty the filters, and give them a learned block size) is left alone after Cancel only until the
// next try: a resume, or a new choice of a setting that rebuilds.
TEST_F(AudioPath, AfterCancelTheNextTryBringsBackTheWorkOfEachStop)
{
    StartUnlinkedWithACurve();
    const struct {
        const char* name;
        EParameter setting;
        int failingChoice;
        int nextChoice; ///< none: the host resumes instead
        int blockSize;
    } cases[] = {
        {"resume", kBitDepth, kBitDepth64, -1, 512},   {"bit depth", kBitDepth, kBitDepth32, kBitDepth64, 256},
        {"report latency", kReportLatency, 0, 1, 128}, {"offline render", kOfflineRender, 1, 0, 64},
        {"rating", kQualityModeRating, 20, 10, 32},
    };
    for (const auto& [name, setting, failingChoice, nextChoice, blockSize] : cases) {
        SCOPED_TRACE(name);
        ChooseAtStop(setting, failingChoice);
        {
            const FailingAllocation failure(0);
            eq.Idle(fake.clock);
            ASSERT_TRUE(failure.HasFailed());
        }
        if (nextChoice < 0)
            eq->resume();
        else
            ChooseAtStop(setting, nextChoice);
        eq.Idle(fake.clock);
        EXPECT_LT(eq.ErrorDb({512}, eq.Latency()), kExactDb);

        // Every row learns a size that no earlier row used, so the latency can match only if the
        // work of a stop runs again: 256 gives 1536 - 255 = 1281.
        eq.LearnBlockSize(host, fake.clock, blockSize);
        EXPECT_EQ(eq.Latency(), 1536 - (blockSize - 1));
        EXPECT_LT(eq.ErrorDb({blockSize}, eq.Latency()), kExactDb);
    }
}
