/*
 * Turns the command line into a job, its files and its settings, or throws. The arguments are read
 * in one pass, in which an option can choose the job; without one, the presence of files decides
 * between rendering and the demonstration. The number of files is checked last, when the job is
 * settled.
 */
#include "tools/host/cli/Options.h"

#include <charconv>
#include <stdexcept>

namespace host {

const char* const kUsage = R"(Usage:
  scripts/run                   open the editor with a test signal; without a display, render a demonstration
  scripts/run --editor [FILE]   open the editor, and play FILE or the test signal through the effect (inaudibly)
  scripts/run IN.wav OUT.wav    render a mono or stereo file, in time and at its length, as 32-bit float WAV
  scripts/run --info            print the effect's identity, programs and parameters

  --set "NAME=VALUE"            first set a parameter to a value from 0 to 1; may be repeated
                                ("Gain L40=0.75" is +10 dB in the left channel's band 40)

Only the editor reads and writes your stored settings.
)";

namespace {

using Job = Options::Job;

// Splits at the first equals sign: "Gain L40=0.75" gives the name "Gain L40" and 0.75. Whether
// such a parameter exists shows only when it is set.
Setting ParseSetting(const std::string& text)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        throw std::runtime_error("--set takes \"NAME=VALUE\", not \"" + text + "\"");

    Setting setting{text.substr(0, equals), 0};
    const std::string number = text.substr(equals + 1);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), setting.value);
    // `end` may be read even at the end of the text, where a string has its terminating zero;
    // anything else there, as in "0.5x", is refused. The range is tested in the positive and then
    // negated so that NaN fails too.
    if (error != std::errc() || *end != '\0' || !(setting.value >= 0 && setting.value <= 1))
        throw std::runtime_error("\"" + setting.name + "\" takes a number from 0 to 1, not \"" + number + "\"");
    return setting;
}

// `Demonstrate` stands for "nothing chosen yet", so giving the same option twice throws as well.
void Choose(Options& options, Job job)
{
    if (options.job != Job::Demonstrate)
        throw std::runtime_error("give only one of --editor and --info");
    options.job = job;
}

void CheckFiles(const Options& options)
{
    const size_t count = options.files.size();
    if (options.job == Job::Render && count != 2)
        throw std::runtime_error("rendering takes an input and an output file; see --help");
    if (options.job == Job::Edit && count > 1)
        throw std::runtime_error("--editor takes at most one file");
    if (options.job == Job::Info && count > 0)
        throw std::runtime_error("--info takes no file");
}

} // namespace

Options ParseOptions(std::span<char* const> arguments)
{
    Options options;
    // `--set` takes the following argument too and moves `i` itself. If none follows, it parses an
    // empty text, which fails for want of an equals sign.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string argument = arguments[i];
        // Drops whatever was gathered and ignores the rest, but a wrong argument further left has
        // already thrown.
        if (argument == "--help" || argument == "-h")
            return {Job::Help, {}, {}};
        if (argument == "--info")
            Choose(options, Job::Info);
        else if (argument == "--editor")
            Choose(options, Job::Edit);
        else if (argument == "--set")
            options.settings.push_back(ParseSetting(++i < arguments.size() ? arguments[i] : ""));
        else if (argument.starts_with('-'))
            throw std::runtime_error("there is no option " + argument + "; see --help");
        else
            options.files.push_back(argument);
    }
    // Must come before the check, so that a single file without an option is refused as an
    // incomplete render.
    if (options.job == Job::Demonstrate && !options.files.empty())
        options.job = Job::Render;
    CheckFiles(options);
    return options;
}

} // namespace host
