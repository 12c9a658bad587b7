// Sample rates, block sizes and input that no host should send, and the block size of a host that plays.

#include "tests/host/abuse/AbuseFixture.h"
#include "tools/host/EditorWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

using host::EditorWindow;

namespace {

TEST_F(Abuse, AnySampleRateAndAnyBlockSizeInAnyOrder)
{
    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        Effect effect(*m_library);
        effect.MakeSane(random);

        // Before the host's first resume, and after two in a row.
        EXPECT_TRUE(effect.ProcessSome(random, 4, Input::Noise));
        effect.Resume();
        effect.Resume();
        EXPECT_TRUE(effect.ProcessSome(random, 4, Input::Noise));

        std::vector<double> rates(std::begin(kSaneRates), std::end(kSaneRates));
        rates.insert(rates.end(), std::begin(kInsaneRates), std::end(kInsaneRates));
        std::shuffle(rates.begin(), rates.end(), random);
        for (const double rate : rates) {
            SCOPED_TRACE(rate);
            const auto opt = static_cast<float>(rate);
            switch (Between(random, 0, 3)) {
            case 0: // as it should be done
                effect.Start(opt);
                break;
            case 1: // while running, then resumed twice
                effect.Dispatch(effSetSampleRate, 0, 0, nullptr, opt);
                effect.Resume();
                effect.Resume();
                break;
            case 2: // while running, and never resumed
                effect.Dispatch(effSetSampleRate, 0, 0, nullptr, opt);
                break;
            default: // suspended, and processed without a resume
                effect.Suspend();
                effect.Dispatch(effSetSampleRate, 0, 0, nullptr, opt);
                effect.Dispatch(effSetBlockSize, 0, BlockSize(random));
                break;
            }
            EXPECT_TRUE(effect.ProcessSome(random, 8, Input::Noise));
            effect.Dispatch(effIdle);
        }

        effect.MakeSaneAndExpectExact(random);
        const double rate = Chance(random, 0.5) ? kSaneRates[0] : kSaneRates[std::size(kSaneRates) - 1];
        effect.Start(rate);
        effect.ExpectExact(rate, random);
    });
}

TEST_F(Abuse, TheBlockSizeOfAHostThatPlaysIsLearnedAndTheAudioStaysExact)
{
    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        Effect effect(*m_library);
        effect.MakeSane(random);
        effect.Set("Offline Render", 0.5f);
        effect.Start(kRate);
        const size_t fullLatency = effect.Record().initialDelay;

        // Played in the host's own block size, then stopped: the effect takes that size while the transport stands.
        const int blockSize = Pick(random, std::to_array({64, 100, 441, 480, 512, 1000}));
        std::vector<float> left(blockSize), right(blockSize);
        effect.plugin().SetPlaying(true);
        for (int block = 0; block < 20; ++block) {
            Fill(random, left, Input::Noise);
            Fill(random, right, Input::Noise);
            effect.Process(left.data(), right.data(), blockSize);
        }
        effect.plugin().SetPlaying(false);
        // The effect's own clock decides when the transport has stood long enough; a busy machine may take longer.
        const auto deadline = SteadyClock::now() + std::chrono::seconds(20);
        while (static_cast<size_t>(effect.Record().initialDelay) >= fullLatency && SteadyClock::now() < deadline) {
            effect.Dispatch(effIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_LT(static_cast<size_t>(effect.Record().initialDelay), fullLatency) << blockSize;

        // Played again, in blocks of that size and of any other.
        effect.plugin().SetPlaying(true);
        const host::Stereo input = NoiseFrom(random, kSettle + kMeasured);
        ExpectEachExact(input, kRate, {effect.Listen(input, random)});
    });
}

TEST_F(Abuse, BrokenInputLeavesNoTraceOnceTheInputIsSane)
{
    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        Effect effect(*m_library);
        effect.MakeSane(random);
        effect.Set("M/S Mode", Chance(random, 0.5) ? 1.0f : 0.0f);
        effect.Start(kRate);
        std::optional<EditorWindow> window;
        if (Chance(random, 0.5))
            window.emplace(effect.plugin());

        // Through the filters and through the bypass lines, with the meters and analyser of an open editor.
        for (int round = 0; round < 40; ++round) {
            const Input kind = static_cast<Input>(Between(random, 0, 6));
            effect.Set("Bypass", Chance(random, 0.2) ? 1.0f : 0.0f);
            effect.ProcessSome(random, 2, kind);
            if (window)
                window->Idle();
        }
        window.reset();

        // The filters recover by themselves, with no resume.
        effect.Set("Bypass", 0);
        effect.Set("M/S Mode", 0);
        effect.ExpectExact(kRate, random);
    });
}

} // namespace
