// The program behind scripts/run.

#include "tools/host/EditorWindow.h"
#include "tools/host/cli/Options.h"
#include "tools/host/cli/Sound.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace host {
namespace {

/// The built library's effect, with the command line's settings.
struct LoadedEffect {
    explicit LoadedEffect(const std::vector<Setting>& settings)
    {
        // Set in order, so the last of several settings for one parameter wins.
        for (const Setting& setting : settings)
            plugin.Set(setting.name, setting.value);
    }

    // Declared before the plugin, so that it is loaded first and unloaded only after the effect
    // has closed.
    SharedLibrary library{ZIL2_LIBRARY_PATH};
    Plugin plugin{library};
};

/// The quality settings are linked through the stored settings, from the effect's construction on. A render must
/// neither follow nor change the user's, so it gets a place where nothing can be read or written.
void HideStoredSettings()
{
    // Nothing can lie below `/dev/null`, as it isn't a directory, so opening a file there fails.
    // Call this before the effect is made.
    setenv("XDG_CONFIG_HOME", "/dev/null", 1);
}

void PrintInfo(const Options& options)
{
    HideStoredSettings();
    // The settings come first, so the values and the latency printed below include them.
    const LoadedEffect effect(options.settings);
    const Plugin& plugin = effect.plugin;
    AEffect& record = plugin.Record();
    plugin.Dispatch(effMainsChanged, 0, 1);

    const int32_t id = record.uniqueID;
    std::printf("\"%s\" by \"%s\"\n", plugin.Text(effGetEffectName).c_str(), plugin.Text(effGetVendorString).c_str());
    // `%c` keeps only the low byte of its argument, so the shifts need no mask: 0x41424344 prints
    // as ABCD.
    std::printf("product \"%s\", id %c%c%c%c, version %d\n", plugin.Text(effGetProductString).c_str(), id >> 24,
                id >> 16, id >> 8, id, static_cast<int>(plugin.Dispatch(effGetVendorVersion)));
    std::printf("%d inputs, %d outputs, latency %d samples\n", record.numInputs, record.numOutputs,
                record.initialDelay);

    std::printf("\n%d programs\n", record.numPrograms);
    for (int index = 0; index < record.numPrograms; ++index)
        std::printf("%4d  %s\n", index, plugin.Text(effGetProgramNameIndexed, index).c_str());

    std::printf("\n%d parameters\n", record.numParams);
    for (int index = 0; index < record.numParams; ++index) {
        std::printf("%4d  %-20s %.4f  %s%s\n", index, plugin.Text(effGetParamName, index).c_str(),
                    record.getParameter(&record, index), plugin.Text(effGetParamDisplay, index).c_str(),
                    plugin.Text(effGetParamLabel, index).c_str());
    }
}

void Render(Sound sound, const std::vector<Setting>& settings, const std::string& path)
{
    HideStoredSettings();
    LoadedEffect effect(settings);
    // `Plugin::Render` switches "Offline Render" and "Report Latency" on itself, whatever
    // `settings` say of them. The audio comes back at the length it had.
    sound.audio = effect.plugin.Render(std::move(sound.audio), static_cast<float>(sound.sampleRate));
    WriteSound(path, sound);
    std::printf("Wrote %s: %zu frames at %d Hz, %s; %d samples of latency removed\n", path.c_str(),
                sound.audio[0].size(), sound.sampleRate, sound.channelCount == 1 ? "mono" : "stereo",
                effect.plugin.Record().initialDelay);
}

/// Compares the files themselves, so that another name for the input, or a link to it, is caught too.
void CheckOutputIsNotInput(const std::string& input, const std::string& output)
{
    // With an error code, a failed comparison returns false instead of throwing, so an output that
    // doesn't exist yet passes. A missing input is left for `ReadSound` to report.
    std::error_code error;
    if (std::filesystem::equivalent(input, output, error))
        throw std::runtime_error("won't write over the input: " + output + " is the same file as " + input);
}

void RenderDemonstration(const Options& options)
{
    std::vector<Setting> settings;
    // Seven bands in each of two channels, "Gain L37" to "Gain R43", make 14 settings.
    for (const char* channel : {"Gain L", "Gain R"}) {
        for (int band = 37; band <= 43; ++band)
            settings.push_back({channel + std::to_string(band), 0.75f});
    }
    // The user's settings go last and so override these: "Gain L40=0.5" replaces the 0.75 of that
    // band.
    settings.insert(settings.end(), options.settings.begin(), options.settings.end());

    std::puts("There is no display for the editor, so here is a demonstration instead: noise and a sweep,\n"
              "raised by 10 dB from 780 to 1570 Hz. See --help for more.");
    // Writes next to the library, under the new file name.
    Render(TestSignal(), settings, std::filesystem::path(ZIL2_LIBRARY_PATH).replace_filename("demonstration.wav"));
}

/// [audio] Loops the sound through the effect at the pace of a sound card.
void Play(std::stop_token stop, Plugin& plugin, const Sound& sound)
{
    using Clock = std::chrono::steady_clock;
    // Multiplied before it is divided, to keep the precision: 512 frames at 48000 Hz last
    // 10,666,666 ns.
    const auto blockTime = std::chrono::nanoseconds(std::chrono::seconds(Plugin::kBlockSize)) / sound.sampleRate;
    float left[Plugin::kBlockSize];
    float right[Plugin::kBlockSize];
    size_t position = 0;
    // While it keeps up, `due` moves by exactly one block, so late wake-ups don't add up. After a
    // stall it starts again from now: if a block due at 100 ms is done at 150 ms, the next is due
    // at 150, not 110.7, and no burst of blocks follows.
    for (Clock::time_point due = Clock::now(); !stop.stop_requested(); due = std::max(due + blockTime, Clock::now())) {
        std::this_thread::sleep_until(due);
        for (int frame = 0; frame < Plugin::kBlockSize; ++frame) {
            // Copied, because `Process` overwrites its buffers and the sound is needed again on
            // the next pass.
            left[frame] = sound.audio[0][position];
            right[frame] = sound.audio[1][position];
            // Wraps in the middle of a block if need be. The sound must not be empty, or this
            // divides by zero; `Edit` checks that.
            position = (position + 1) % sound.audio[0].size();
        }
        plugin.Process(left, right, Plugin::kBlockSize);
    }
}

// Set by the signal handler and polled by `Edit`, which then returns normally, so that the editor
// and the effect are closed in order.
std::atomic<bool> gInterrupted{false};

// The transport stays "stopped", as when a host monitors an input: the effect changes its quality only then.
void Edit(const Options& options)
{
    if (!ParentWindow::HasDisplay())
        throw std::runtime_error("there is no display to open the editor on");
    const Sound sound = options.files.empty() ? TestSignal() : ReadSound(options.files[0]);
    // The test signal has frames, so only a file can get here and `files[0]` exists.
    if (sound.audio[0].empty())
        throw std::runtime_error("there is nothing to play in " + options.files[0]);
    for (int signal : {SIGINT, SIGTERM})
        std::signal(signal, [](int) { gInterrupted = true; });

    // The stored settings aren't hidden here: the editor works with the user's own.
    LoadedEffect effect(options.settings);
    effect.plugin.Start(static_cast<float>(sound.sampleRate));
    // `jthread` passes its stop token as the first argument. Being declared after the sound and
    // the effect, the thread is stopped and joined before either is destroyed; the editor,
    // declared later still, closes while the audio is running.
    const std::jthread player(Play, std::ref(effect.plugin), std::cref(sound));
    EditorWindow editor(effect.plugin);
    std::printf("Playing %s through the effect, inaudibly. Close the window to end.\n",
                options.files.empty() ? "a test signal" : options.files[0].c_str());
    // Into a pipe or a file, the message would otherwise wait in the buffer until the program
    // ends.
    std::fflush(stdout);
    while (editor.Idle() && !gInterrupted)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void Run(const Options& options)
{
    switch (options.job) {
    case Options::Job::Demonstrate:
        return ParentWindow::HasDisplay() ? Edit(options) : RenderDemonstration(options);
    case Options::Job::Help:
        std::fputs(kUsage, stdout);
        return;
    case Options::Job::Info:
        return PrintInfo(options);
    case Options::Job::Edit:
        return Edit(options);
    case Options::Job::Render:
        // Checked before anything is read or rendered. `ParseOptions` lets this job through only
        // with exactly two files.
        CheckOutputIsNotInput(options.files[0], options.files[1]);
        return Render(ReadSound(options.files[0]), options.settings, options.files[1]);
    }
}

} // namespace
} // namespace host

int main(int argc, char** argv)
{
    try {
        host::Run(host::ParseOptions({argv + 1, argv + argc}));
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        // Every error thrown as a `std::exception` ends here, after the objects on the way have
        // been destroyed.
        std::fprintf(stderr, "error: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
