// The built library, loaded as a host loads it.

#include "tests/host/Reference.h"
#include "tests/host/StoredSettings.h"
#include "tools/host/Plugin.h"

#include <gtest/gtest.h>

#include <new>

namespace {

using host::EntryPoint;
using host::Plugin;

class Library : public testing::Test {
protected:
    Library() { ForgetStoredSettings(); }

    host::SharedLibrary m_library{ZIL2_LIBRARY_PATH};
};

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

TEST_F(Library, LeavesTheHostsAllocationHandlerAlone)
{
    const std::new_handler ours = [] { throw std::bad_alloc(); };
    const std::new_handler before = std::set_new_handler(ours);
    const Plugin plugin(m_library);
    EXPECT_EQ(std::set_new_handler(before), ours);
}

} // namespace
