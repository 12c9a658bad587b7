// The Linux library in a host that we didn't write.

#include "tests/desktop/Shell.h"
#include "tests/host/Reference.h"
#include "tools/host/cli/Sound.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iomanip>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr int kSampleRate = 48000;
constexpr int kFrames = 3 * kSampleRate;

// Gives Ardour a home folder with the library in its plug-in folder. A full run goes in order:
// `Scan` leaves its findings in the home's cache, `MakeProject` creates the session and its input,
// and `Export` renders it.
class Ardour : public testing::Test {
protected:
    Ardour()
    {
        // Ardour ignores a scan made in the same second as the file.
        fs::create_directories(m_library.parent_path());
        // `copy_file` throws if the target exists, so the folder must not hold a library yet.
        fs::copy_file(ZIL2_LIBRARY_PATH, m_library);
        fs::last_write_time(m_library, fs::last_write_time(m_library) - std::chrono::minutes(1));
    }

    /// Without ARDOUR_FPU_FLAGS, Ardour now and then corrupts its own heap, also with no plug-in.
    ShellResult Shell(const std::string& command) const
    {
        // The `cd` comes first because the exports take their paths from `$PWD`. Unsetting the XDG
        // variables makes programs fall back to folders under the new HOME instead of the user's
        // own. The quotes allow spaces in the path, but not a single quote.
        return RunShell("cd '" + m_home.string() + R"(' && unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME &&
            export HOME="$PWD" LXVST_PATH="$PWD/plugins" ARDOUR_FPU_FLAGS=15 && )" +
                        command);
    }

    ShellResult Scan() const
    {
        // The cached description is printed only if the scanner succeeded, and its text is what
        // the first test searches.
        return Shell(R"(LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst-scanner -f "$LXVST_PATH/ZIL2.so" &&
            cat .cache/ardour7/vst/*.v2i)");
    }

    void MakeProject(const host::Stereo& input) const
    {
        // The stream is still open when the script reads the file, so each line has to be flushed,
        // which `std::endl` does. Nine significant digits are enough to give back any float
        // exactly.
        std::ofstream settings(m_home / "settings");
        for (const auto& [name, value] : ReferenceCurve::Settings())
            settings << name << '=' << std::setprecision(9) << value << std::endl;

        const ShellResult result = Shell("timeout 120 ardour7-lua '" ZIL2_PROJECT_SCRIPT "' \"$PWD/project\" " +
                                         std::to_string(kSampleRate) + " " + std::to_string(kFrames) + " settings");
        // A failed assertion only leaves this method, so callers need `ASSERT_NO_FATAL_FAILURE` to
        // stop as well.
        ASSERT_THAT(result.output, HasSubstr("The project is made"));
        host::WriteSound(m_home / "project/interchange/project/audiofiles/input.wav", {kSampleRate, 2, input});
    }

    /// Under load Ardour sometimes stalls before the first sample. That, and nothing else, is worth another try.
    ShellResult Export() const
    {
        // The status with which `timeout` reports that the time was up.
        constexpr int kTimedOut = 124;
        constexpr uintmax_t kLargestEmptyWave = 1024;
        // Makes at most three attempts. A success, another error, or a timeout after more than
        // 1024 bytes were written is returned at once.
        for (int retries = 2;; --retries) {
            const ShellResult result = Shell("timeout -k 5 60 ardour7-export -b float -o export.wav project project");
            const bool started = fs::exists(m_export) && fs::file_size(m_export) > kLargestEmptyWave;
            if (result.status != kTimedOut || started || retries == 0)
                return result;
            std::puts("Ardour stalled before the first sample; trying again");
        }
    }

    // Must stay the first member, since the other two paths are built from it.
    const fs::path m_home = TemporaryPath("");
    const fs::path m_library = m_home / "plugins/ZIL2.so";
    const fs::path m_export = m_home / "export.wav";
};

TEST_F(Ardour, ItsScannerListsTheEffect)
{
    const ShellResult result = Scan();
    EXPECT_EQ(result.status, 0);
    for (const char* text :
         {R"(name="ZIL2 Corvan")", R"(creator="Orvel Audio")", R"(n_inputs="2")", R"(n_outputs="2")"})
        EXPECT_THAT(result.output, HasSubstr(text));
}

TEST_F(Ardour, AnExportIsTheConvolutionWithTheSavedCurveAndInTime)
{
    const host::Stereo input = Noise(kFrames);
    ASSERT_EQ(Scan().status, 0);
    ASSERT_NO_FATAL_FAILURE(MakeProject(input));
    const ShellResult result = Export();
    ASSERT_EQ(result.status, 0) << result.output;

    const host::Stereo output = host::ReadSound(m_export).audio;
    const host::Stereo expected = ReferenceCurve::Apply(input, kSampleRate);
    for (int channel : {0, 1}) {
        const double error = ErrorDb(output[channel], expected[channel]);
        std::printf("channel %d: error %.1f dB\n", channel, error);
        EXPECT_LT(error, -100) << result.output;
    }
}

} // namespace
