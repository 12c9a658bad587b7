#pragma once

#include <span>
#include <string>
#include <vector>

namespace host {

extern const char* const kUsage;

struct Setting {
    std::string name;
    float value;
};

struct Options {
    enum class Job { Demonstrate, Help, Info, Edit, Render };

    Job job = Job::Demonstrate;
    std::vector<std::string> files;
    std::vector<Setting> settings;
};

/// Throws `std::runtime_error` for a command line that makes no sense.
Options ParseOptions(std::span<char* const> arguments);

} // namespace host
