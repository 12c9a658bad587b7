// The program behind scripts/run.

#include "tests/desktop/Shell.h"
#include "tests/host/Reference.h"
#include "tests/host/StoredSettings.h"
#include "tools/host/cli/Sound.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <sndfile.h>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr int kSampleRate = 44100;

class CommandLine : public testing::Test {
protected:
    CommandLine()
    {
        // Settings left by an earlier test, such as the QR written below, would otherwise leak
        // into this one.
        ForgetStoredSettings();
        fs::create_directory(m_folder);
        host::WriteSound(m_folder / "stereo.wav", {kSampleRate, 2, m_noise});
    }

    /// Runs a command in the test's folder, with "host" standing for the program.
    ShellResult Shell(const std::string& command) const
    {
        // "$@" in quotes keeps an argument like 'Band Type=0' in one piece. As host is a shell
        // function, a command can still put an assignment such as DISPLAY= before it.
        return RunShell("cd '" + m_folder.string() + "'; program='" ZIL2_HOST_PATH "'\n" +
                        R"(host() { "$program" "$@"; }; )" + command);
    }

    host::Sound Render(const std::string& arguments) const
    {
        // The output name goes last, so the arguments start with the input file and may go on with
        // options.
        const ShellResult result = Shell("host " + arguments + " out.wav");
        EXPECT_EQ(result.status, 0) << result.output;
        return host::ReadSound(m_folder / "out.wav");
    }

    const fs::path m_folder = TemporaryPath("");
    // An odd length, which no block size that is a power of two divides, so the last block is a
    // partial one.
    const host::Stereo m_noise = Noise(10001);
};

TEST_F(CommandLine, RendersStereoAndMonoInTimeAndAtLength)
{
    host::WriteSound(m_folder / "mono.wav", {kSampleRate, 1, m_noise});
    std::string settings;
    for (const auto& [name, value] : ReferenceCurve::Settings())
        settings += " --set '" + name + "=" + std::to_string(value) + "'";
    // The mono file is compared with the first of these channels only.
    const host::Stereo expected = ReferenceCurve::Apply(m_noise, kSampleRate);

    for (const auto& [file, channelCount] : {std::pair("stereo.wav", 2), std::pair("mono.wav", 1)}) {
        const host::Sound output = Render(file + settings);
        EXPECT_EQ(output.sampleRate, kSampleRate);
        // Asserted, since the loop below indexes the output by this count.
        ASSERT_EQ(output.channelCount, channelCount);
        for (int channel = 0; channel < channelCount; ++channel)
            EXPECT_LT(ErrorDb(output.audio[channel], expected[channel]), -100) << file << channel;
    }
}

TEST_F(CommandLine, RemovesTheLatencyWhateverTheSettings)
{
    for (const char* setting : {"Quality Mode Rating=0.08", "BitDepth=1", "Bypass=1", "Report Latency=0.5"}) {
        const host::Sound output = Render(std::string("stereo.wav --set '") + setting + "'");
        // Compared with the input itself. Noise that is off by a single sample differs from it
        // about as much as it is loud, so -100 dB is reached only in exact alignment.
        EXPECT_LT(ErrorDb(output.audio[1], m_noise[1]), -100) << setting;
    }
}

TEST_F(CommandLine, ARenderNeitherFollowsNorChangesTheStoredSettings)
{
    // Stored before both renders. The second one sets another rating, so a render that saved its
    // settings would show in the QR read back below.
    WriteStoredSetting("QR", 10);
    EXPECT_THAT(Shell("host stereo.wav out.wav").output, HasSubstr(" 6144 samples of latency"));
    EXPECT_THAT(Shell("host stereo.wav out.wav --set 'Quality Mode Rating=0.02'").output, HasSubstr(" 3072 samples"));
    EXPECT_EQ(ReadStoredSetting("QR"), 10);
    // The fixture has cleared this one, so any value here would come from a render.
    EXPECT_EQ(ReadStoredSetting("OFR"), std::nullopt);
}

TEST_F(CommandLine, AnErrorIsExplainedAndLeavesNoFile)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // files are listed.
    std::ofstream(m_folder / "text.wav") << "This is no sound.";
    SF_INFO surround{0, kSampleRate, 6, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0};
    sf_close(sf_open((m_folder / "surround.wav").c_str(), SFM_WRITE, &surround));
    // Taken once all inputs exist. The long listing has sizes too, so a file that is added,
    // removed, cut short or grown shows up.
    const std::string files = Shell("ls -l").output;

    // Ignoring XFSZ turns the size limit into a failed write instead of a signal that kills the
    // program. 10001 stereo frames need at least 40004 bytes at 16 bits, well over the 16 blocks
    // allowed.
    const std::pair<const char*, const char*> cases[] = {
        {"host missing.wav out.wav", "can't read missing.wav"},
        {"host text.wav out.wav", "can't read text.wav"},
        {"host surround.wav out.wav", "6 channels"},
        {"host stereo.wav nowhere/out.wav", "can't write nowhere/out.wav"},
        {"host stereo.wav .", "can't write ."},
        {"trap '' XFSZ; ulimit -f 16; host stereo.wav out.wav", "can't write out.wav"},
        {"trap '' XFSZ; ulimit -f 16; host stereo.wav text.wav", "can't write text.wav"},
        {"host stereo.wav out.wav --set Loudness=1", "no parameter \"Loudness\""},
        {"host stereo.wav out.wav --set Depth=1.5", "from 0 to 1"},
        {"host stereo.wav out.wav --set Depth=nan", "from 0 to 1"},
        {"host stereo.wav out.wav --set Depth=0.5dB", "from 0 to 1"},
        {"host stereo.wav out.wav --set Depth=", "from 0 to 1"},
        {"host stereo.wav out.wav --set", "NAME=VALUE"},
        {"host stereo.wav out.wav --louder", "no option --louder"},
        {"host stereo.wav", "an input and an output"},
        {"DISPLAY= host --editor", "no display"},
        {"host --editor text.wav", "can't read text.wav"},
    };
    for (const auto& [command, message] : cases) {
        // Each command gets a new shell, so the limits and traps of one case don't reach the next.
        const ShellResult result = Shell(command);
        // Exactly 1, so a crash, which the shell reports as 128 or more, fails as well.
        EXPECT_EQ(result.status, 1) << command;
        EXPECT_THAT(result.output, HasSubstr(message)) << command;
        EXPECT_EQ(Shell("ls -l").output, files) << command;
    }
}

TEST_F(CommandLine, RefusesToWriteOverItsInputUnderAnyOfItsNames)
{
    SF_INFO recording{0, kSampleRate, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0};
    const std::vector<float> frames(2 * 1000, 0.25f);
    SNDFILE* file = sf_open((m_folder / "recording.wav").c_str(), SFM_WRITE, &recording);
    // Counts frames, not samples: 1000 frames are the 2000 floats above.
    sf_writef_float(file, frames.data(), 1000);
    sf_close(file);
    fs::create_hard_link(m_folder / "recording.wav", m_folder / "linked.wav");
    // The target is relative to the link's own folder, so it needs no path.
    fs::create_symlink("recording.wav", m_folder / "pointer.wav");
    // Read after sf_close, which completes the header.
    const std::string original = ReadFile(m_folder / "recording.wav");
    const std::string folder = "../" + m_folder.filename().string() + "/";

    const std::pair<std::string, std::string> cases[] = {
        {"recording.wav", "recording.wav"},
        {"recording.wav", "./recording.wav"},
        {"recording.wav", folder + "recording.wav"},
        {"recording.wav", "linked.wav"},
        {"recording.wav", "pointer.wav"},
        {"pointer.wav", "recording.wav"},
    };
    for (const auto& [input, output] : cases) {
        const ShellResult result = Shell("host " + input + " " + output);
        EXPECT_EQ(result.status, 1) << input << " " << output;
        EXPECT_THAT(result.output, HasSubstr("won't write over the input")) << input << " " << output;
        // Not EXPECT_EQ, which would print both files' bytes on failure.
        EXPECT_TRUE(ReadFile(m_folder / "recording.wav") == original) << input << " " << output;
        // Also catches a link that was replaced by a new file, which would leave the recording
        // intact.
        EXPECT_TRUE(fs::equivalent(m_folder / output, m_folder / "recording.wav")) << input << " " << output;
    }
}

TEST_F(CommandLine, InfoListsIdentityProgramsAndParameters)
{
    const ShellResult result = Shell("host --info --set 'Band Type=0'");
    EXPECT_EQ(result.status, 0);
    for (const char* text :
         {"\"ZIL2 Corvan\" by \"Orvel Audio\"", "id OZL2", "19  User08", "0.0000  Bark", "M/S Mode B"})
        EXPECT_THAT(result.output, HasSubstr(text));
}

TEST_F(CommandLine, WithoutArgumentsOrDisplayItRendersADemonstration)
{
    const fs::path file = fs::path(ZIL2_HOST_PATH).replace_filename("demonstration.wav");
    // A file from an earlier run would let the test pass without a render.
    fs::remove(file);
    const ShellResult result = Shell("DISPLAY= host");
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.output, testing::AllOf(HasSubstr("no display"), HasSubstr(file.string())));

    const double change = ErrorDb(host::ReadSound(file).audio[0], host::TestSignal().audio[0]);
    // The difference is about as loud as the signal, so the demonstration audibly changes the
    // sound. A plain copy would lie far below.
    EXPECT_NEAR(change, 0, 6);
}

TEST_F(CommandLine, WithADisplayItOpensTheEditorUntilItIsStopped)
{
    for (const std::string arguments : {"", "--editor stereo.wav"}) {
        // Started without the host function, so that $! is the program itself and not a subshell
        // around it. The loop also ends if the program dies early, and wait hands on its exit
        // status, which must be 0 after the kill.
        const ShellResult result = Shell("\"$program\" " + arguments + R"( >log &
            while kill -0 $! && ! grep -s Playing log; do sleep 0.05; done
            xwininfo -children -name 'ZIL2 Corvan'
            rm log; kill $!; wait $!)");
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_THAT(result.output, HasSubstr("1 child")) << arguments;
    }
}

} // namespace
