#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ScreenArea {
    int x;
    int y;
    int width;
    int height;
};

struct Screenshot {
    ScreenArea area;
    std::vector<uint32_t> pixels; ///< 0xRRGGBB, row by row.

    /// The pixel that far from the area's top left corner.
    uint32_t At(int x, int y) const { return pixels.at(y * area.width + x); }
};

/// The real pointer, keyboard and screen of a test's own display. What can't be done is thrown as
/// `std::runtime_error`.
class Desktop {
public:
    /// `idle` is one turn of the event loop. It runs all the while, so that a whole drag can be one command.
    explicit Desktop(std::function<void()> idle) : m_idle(std::move(idle)) {}

    /// Runs xdotool, for example "mousemove 10 20 mousedown 1 sleep 0.1 mousemove 10 50 mouseup 1". The window may see
    /// the last events only later: follow it with `WaitUntil`.
    void Xdotool(const std::string& commands);

    /// Keeps the event loop going until `condition` holds. False if it still doesn't after half a minute.
    bool WaitUntil(const std::function<bool()>& condition);

    Screenshot Capture(ScreenArea area);

    /// Saves the area as `name`.png in the folder that the environment variable ZIL2_SCREENSHOTS names, if it is set.
    void SaveForReview(ScreenArea area, const std::string& name);

private:
    void Run(const std::string& command);

    std::function<void()> m_idle;
};
