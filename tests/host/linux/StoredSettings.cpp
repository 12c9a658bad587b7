/*
 * Keeps each setting in a file of its own that holds the four raw bytes of an int32_t, in one
 * folder below XDG_CONFIG_HOME. Reading, writing and forgetting all get that folder from
 * ProductFolder, which throws unless ZIL2_SCRATCH is set, so a program started by hand stops
 * before it touches any settings.
 */
#include "tests/host/StoredSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

std::filesystem::path ProductFolder()
{
    if (!std::getenv("ZIL2_SCRATCH"))
        throw std::runtime_error("run this program through ctest or scripts/isolate");
    return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Orvel Audio" / "ZIL2C";
}

} // namespace

std::optional<int32_t> ReadStoredSetting(const char* name)
{
    int32_t value = 0;
    // A file that is missing or shorter than four bytes fails the read and gives nullopt.
    if (!std::ifstream(ProductFolder() / name).read(reinterpret_cast<char*>(&value), sizeof value))
        return std::nullopt;
    return value;
}

void WriteStoredSetting(const char* name, int32_t value)
{
    std::filesystem::create_directories(ProductFolder());
    std::ofstream(ProductFolder() / name).write(reinterpret_cast<const char*>(&value), sizeof value);
}

void ForgetStoredSettings()
{
    std::filesystem::remove_all(ProductFolder());
}
