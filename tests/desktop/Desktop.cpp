/*
 * Drives a real X display through shell commands: xdotool for the pointer and keyboard, xwd and
 * convert for pictures of the screen. Run turns a non-zero exit status into an exception. Waiting,
 * for a command or in WaitUntil, keeps calling `m_idle`, since the window under test has to handle
 * its events meanwhile.
 */
#include "tests/desktop/Desktop.h"

#include "tests/desktop/Shell.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

/// The start of a command that writes a part of the screen to the file named next.
std::string Grab(ScreenArea area)
{
    using std::to_string;
    // An area of 43 by 12 at (504, 35) becomes "-crop 43x12+504+35".
    return "xwd -root -silent | convert xwd:- -crop " + to_string(area.width) + "x" + to_string(area.height) + "+" +
           to_string(area.x) + "+" + to_string(area.y) + " +repage -depth 8 ";
}

} // namespace

void Desktop::Xdotool(const std::string& commands)
{
    Run("xdotool " + commands);
}

bool Desktop::WaitUntil(const std::function<bool()>& condition)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(30);
    while (!condition()) {
        if (steady_clock::now() > deadline)
            return false;
        m_idle();
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

Screenshot Desktop::Capture(ScreenArea area)
{
    const std::string path = TemporaryPath(".rgb");
    Run(Grab(area) + "'rgb:" + path + "'");
    const std::string bytes = ReadFile(path);

    Screenshot shot{area, std::vector<uint32_t>(area.width * area.height)};
    size_t next = 0;
    for (uint32_t& pixel : shot.pixels) {
        // Red comes first: bytes 12, 34, 56 in hex make 0x123456. The cast stops a byte above 0x7F
        // from spreading its sign over the others.
        for (int colour = 0; colour < 3; ++colour)
            pixel = pixel << 8 | static_cast<uint8_t>(bytes.at(next++));
    }
    return shot;
}

void Desktop::SaveForReview(ScreenArea area, const std::string& name)
{
    if (std::getenv("ZIL2_SCREENSHOTS"))
        Run(Grab(area) + "\"$ZIL2_SCREENSHOTS\"/'" + name + ".png'");
}

void Desktop::Run(const std::string& command)
{
    const ShellResult result = RunShell(command, m_idle);
    if (result.status != 0)
        throw std::runtime_error(command + ": " + result.output);
}
