// The built library, loaded as a host loads it.

#include "tests/host/Reference.h"
#include "tests/host/StoredSettings.h"
#include "tools/host/Plugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using host::EntryPoint;
using host::Plugin;

class Library : public testing::Test {
protected:
    Library() { ForgetStoredSettings(); }

    /// A library asks only its first host for a name. A copy of its own is loaded afresh, and asks again.
    host::SharedLibrary& FreshCopy()
    {
        const char* scratch = std::getenv("ZIL2_SCRATCH");
        if (!scratch)
            throw std::runtime_error("run this program through ctest or scripts/isolate");
        const std::string path = ZIL2_LIBRARY_PATH;
        const std::string copyPath = scratch + ("/library-copy" + path.substr(path.rfind('.')));
        std::filesystem::copy_file(path, copyPath, std::filesystem::copy_options::overwrite_existing);
        return m_copy.emplace(copyPath);
    }

    host::SharedLibrary m_library{ZIL2_LIBRARY_PATH};
    std::optional<host::SharedLibrary> m_copy;
};

/// Plays `audio` through the effect, playing and in real time, and takes `latency` samples off the start.
host::Stereo Play(Plugin& plugin, host::Stereo audio, size_t latency)
{
    plugin.SetPlaying(true);
    const size_t frames = audio[0].size() + latency;
    for (std::vector<float>& channel : audio)
        channel.resize(frames);
    for (size_t at = 0; at < frames; at += Plugin::kBlockSize)
        plugin.Process(&audio[0][at], &audio[1][at],
                       static_cast<int>(std::min<size_t>(Plugin::kBlockSize, frames - at)));
    for (std::vector<float>& channel : audio)
        channel.erase(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(latency));
    plugin.SetPlaying(false);
    return audio;
}

TEST_F(Library, BothExportNamesLeadToTheSameEntryPoint)
{
    ASSERT_NE(m_library.Find<EntryPoint>("VSTPluginMain"), nullptr);
    EXPECT_EQ(m_library.Find<EntryPoint>("main"), m_library.Find<EntryPoint>("VSTPluginMain"));
}

TEST_F(Library, AHostWithoutAVersionGetsNoEffect)
{
    const audioMasterCallback mute = [](AEffect*, int32_t, int32_t, intptr_t, void*, float) { return intptr_t{0}; };
    EXPECT_EQ(m_library.Find<EntryPoint>("VSTPluginMain")(mute), nullptr);
}

TEST_F(Library, TellsTheHostWhatItIs)
{
    const Plugin plugin(m_library);
    EXPECT_EQ(plugin.Text(effGetEffectName), "ZIL2 Corvan");
    EXPECT_EQ(plugin.Text(effGetVendorString), "Orvel Audio");
    EXPECT_EQ(plugin.Text(effGetProductString), "Orvel Audio - ZIL2");
    EXPECT_EQ(plugin.Dispatch(effGetVendorVersion), 1000);
    EXPECT_EQ(plugin.Dispatch(effGetVstVersion), 2400);

    const AEffect& record = plugin.Record();
    EXPECT_EQ(record.uniqueID, 0x4F5A4C32);
    EXPECT_EQ(record.numInputs, 2);
    EXPECT_EQ(record.numOutputs, 2);
    EXPECT_EQ(record.numPrograms, 20);
    EXPECT_EQ(record.numParams, 599);
    EXPECT_TRUE(record.flags & effFlagsCanReplacing);
}

TEST_F(Library, AudioIsTheConvolutionWithTheCurveDelayedByTheReportedLatency)
{
    constexpr float kSampleRate = 48000;
    Plugin plugin(m_library);
    for (const auto& [name, value] : ReferenceCurve::Settings())
        plugin.Set(name, value);

    const host::Stereo input = Noise(9000);
    const host::Stereo output = plugin.Render(input, kSampleRate);
    const host::Stereo expected = ReferenceCurve::Apply(input, kSampleRate);
    EXPECT_LT(ErrorDb(output[0], expected[0]), -100);
    EXPECT_LT(ErrorDb(output[1], expected[1]), -100);
}

// Hosts suspend and resume around a bounce or a change of rate or block size. With "Offline Render" on, nothing else
// clears the filters.
TEST_F(Library, WhatFollowsASuspendAndAResumeStartsFromSilence)
{
    const struct {
        const char* name;
        float bypass;
        float newRate;
    } cases[] = {
        {"equalised", 0, 0},
        {"around a change of rate", 0, 44100},
        {"bypassed", 1, 0},
    };
    for (const auto& [name, bypass, newRate] : cases) {
        SCOPED_TRACE(name);
        Plugin plugin(m_library);
        plugin.Set("Offline Render", 1);
        plugin.Set("Bypass", bypass);
        plugin.Start(48000);
        Play(plugin, Noise(9000), 0);

        plugin.Dispatch(effMainsChanged, 0, 0);
        if (newRate > 0)
            plugin.Dispatch(effSetSampleRate, 0, 0, nullptr, newRate);
        plugin.Dispatch(effMainsChanged, 0, 1);
        const size_t frames = plugin.Record().initialDelay + 4096;
        const host::Stereo silence{std::vector(frames, 0.0f), std::vector(frames, 0.0f)};
        EXPECT_TRUE(Play(plugin, silence, 0) == silence);
    }
}

// This host reads the latency once. The effect pads a shorter one up to that, also when reporting comes back on.
TEST_F(Library, InCubaseVstReportingThatComesBackOnWithAShorterRatingKeepsTheFirstLatency)
{
    constexpr float kSampleRate = 48000;
    constexpr int kMinimumFftSize = 2048;
    Plugin plugin(FreshCopy(), {"Steinberg", "Cubase VST"});
    for (const auto& [name, value] : ReferenceCurve::Settings())
        plugin.Set(name, value);
    plugin.Set("Offline Render", 1);
    plugin.Start(kSampleRate);
    const size_t known = plugin.Record().initialDelay;
    ASSERT_EQ(known, 6144);

    plugin.Set("Report Latency", 0.5f);
    plugin.Start(kSampleRate);
    plugin.Set("Quality Mode Rating", 10 / 999.0f);
    plugin.Start(kSampleRate);
    plugin.Set("Report Latency", 1);
    plugin.Start(kSampleRate);
    EXPECT_EQ(plugin.Record().initialDelay, known);

    const host::Stereo input = Noise(9000);
    const host::Stereo output = Play(plugin, input, known);
    const host::Stereo expected = ReferenceCurve::Apply(input, kSampleRate, kMinimumFftSize);
    EXPECT_LT(ErrorDb(output[0], expected[0]), -100);
    EXPECT_LT(ErrorDb(output[1], expected[1]), -100);
}

// On 64-bit Windows, the stored settings are where 32-bit hosts keep theirs: the machine has one set.
TEST_F(Library, QualityIsWrittenToAndReadFromTheRealStoredSettings)
{
    Plugin(m_library).Set("Quality Mode Rating", 40 / 999.0f);
    EXPECT_EQ(ReadStoredSetting("QR"), 40);

    WriteStoredSetting("QR", 10);
    const Plugin next(m_library);
    EXPECT_EQ(next.Text(effGetParamDisplay, next.ParameterIndex("Quality Mode Rating")), "Minimum");
    EXPECT_EQ(next.Record().initialDelay, 1024 + 512);
}

// A host may automate the quality settings from its audio thread, where nothing may be written. The effect asks for the
// time in its idle pass, and no other idle pass can run while it waits for the answer: whatever is stored by then was
// written by the automation itself.
TEST_F(Library, AutomatedQualitySettingsAreStoredAtIdleAndReachTheNextInstance)
{
    const struct {
        const char* parameter;
        float value;
        const char* storedName;
        int32_t step;
    } choices[] = {
        {"Quality Mode Rating", 10 / 999.0f, "QR", 10},
        {"Dither Mode", 1, "DM", 4},
        {"BitDepth", 1, "BD", 2},
        {"Report Latency", 0.5f, "RL", 1},
        {"Offline Render", 1, "OFR", 2},
        {"WYSIWYG", 1, "WY", 2},
    };
    const auto readAll = [&] {
        std::vector<std::optional<int32_t>> stored;
        for (const auto& choice : choices)
            stored.push_back(ReadStoredSetting(choice.storedName));
        return stored;
    };

    std::vector<int> indices;
    std::atomic<int> pass{0};
    std::promise<std::vector<std::optional<int32_t>>> whileAutomated;
    std::promise<std::vector<std::optional<int32_t>>> atTheNextIdle;
    Plugin plugin(m_library, {}, [&] {
        if (pass == 1) {
            std::thread([&] {
                for (size_t i = 0; i < std::size(choices); ++i)
                    plugin.Record().setParameter(&plugin.Record(), indices[i], choices[i].value);
            }).join();
            whileAutomated.set_value(readAll());
            ++pass;
        } else if (pass == 2) {
            atTheNextIdle.set_value(readAll());
            ++pass;
        }
    });
    ASSERT_EQ(plugin.Get("Quality Mode Link"), 1);
    for (const auto& choice : choices)
        indices.push_back(plugin.ParameterIndex(choice.parameter));
    pass = 1;

    std::vector<std::optional<int32_t>> expected;
    for (const auto& choice : choices)
        expected.push_back(choice.step);
    EXPECT_EQ(whileAutomated.get_future().get(), std::vector<std::optional<int32_t>>(std::size(choices)));
    EXPECT_EQ(atTheNextIdle.get_future().get(), expected);

    const Plugin next(m_library);
    for (const auto& choice : choices)
        EXPECT_FLOAT_EQ(next.Get(choice.parameter), choice.value) << choice.parameter;
}

// A value of 0 chooses nothing, so its text names the setting that stays in force.
TEST_F(Library, TellsTheHostWhichChoiceEachQualitySettingsValueStandsFor)
{
    Plugin plugin(m_library);
    plugin.Set("Quality Mode Link", 0); // keeps the machine's stored settings out of it
    const struct {
        const char* parameter;
        float value;
        const char* display;
    } choices[] = {
        {"Report Latency", 0.5f, "Off"},
        {"Report Latency", 0, "Off"},
        {"Report Latency", 1, "On"},
        {"WYSIWYG", 0, "Off"},
        {"WYSIWYG", 1, "On"},
        {"Offline Render", 0.5f, "Off"},
        {"Dither Mode", 0.5f, "Rectangular"},
        {"Dither Mode", 0, "Rectangular"},
        {"BitDepth", 0, "32-bit"},
        {"BitDepth", 1, "64-bit"},
    };
    for (const auto& choice : choices) {
        plugin.Set(choice.parameter, choice.value);
        EXPECT_EQ(plugin.Text(effGetParamDisplay, plugin.ParameterIndex(choice.parameter)), choice.display)
            << choice.parameter << " = " << choice.value;
    }
}

TEST_F(Library, LeavesTheHostsAllocationHandlerAlone)
{
    const std::new_handler ours = [] { throw std::bad_alloc(); };
    const std::new_handler before = std::set_new_handler(ours);
    const Plugin plugin(m_library);
    EXPECT_EQ(std::set_new_handler(before), ours);
}

} // namespace
