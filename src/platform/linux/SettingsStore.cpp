/*
 * Keeps each value as a file: the subkey becomes the folder and the name the file name. A write
 * replaces the file by renaming, so a reader finds either the old bytes or the new ones. The
 * value's type isn't recorded, and nothing is cached between calls.
 */
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// An empty variable counts as unset. With only `HOME=/home/u`, the subkey `A\B` gives
// `/home/u/.config/A/B`. Without either variable, reads and writes fail.
std::optional<fs::path> FolderOf(std::string subkey)
{
    std::replace(subkey.begin(), subkey.end(), '\\', '/');
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return fs::path(config) / subkey;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config" / subkey;
    return std::nullopt;
}

/// One folder for each subkey, and in it one file for each value, holding its bytes.
class FileStore final : public SettingsStore {
    std::optional<size_t> Read(const char* subkey, const char* name, std::span<std::byte> buffer) override
    {
        const auto folder = FolderOf(subkey);
        // `O_NONBLOCK` keeps a pipe of this name from blocking the caller, and `O_CLOEXEC` keeps
        // the descriptor out of programs the host starts.
        const int file = folder ? open((*folder / name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
        if (file < 0)
            return std::nullopt;

        struct stat status {};
        // Checked first, since reading a longer file would quietly cut the value short.
        const bool fits = fstat(file, &status) == 0 && static_cast<size_t>(status.st_size) <= buffer.size();
        const ssize_t size = fits ? read(file, buffer.data(), buffer.size()) : -1;
        close(file);
        return size >= 0 ? std::optional<size_t>(size) : std::nullopt;
    }

    // Other instances poll these files, so a value is written aside and then renamed into place.
    bool Write(const char* subkey, const char* name, Type, std::span<const std::byte> data) override
    {
        const auto folder = FolderOf(subkey);
        if (!folder)
            return false;
        // A folder that couldn't be made shows up below, when `mkostemp` fails.
        std::error_code ignored;
        fs::create_directories(*folder, ignored);

        const std::string target = *folder / name;
        // `mkostemp` fills in the X's, so two writers get different files. Staying in the target's
        // folder keeps `rename` within one file system, as it requires.
        std::string temporary = target + ".XXXXXX";
        const int file = mkostemp(temporary.data(), O_CLOEXEC);
        if (file < 0)
            return false;
        const bool written = write(file, data.data(), data.size()) == static_cast<ssize_t>(data.size());
        // `close` comes first in the condition so that it runs even after a failed write.
        if (close(file) == 0 && written && rename(temporary.c_str(), target.c_str()) == 0)
            return true;
        unlink(temporary.c_str());
        return false;
    }
};

} // namespace

SettingsStore& SettingsStore::Native()
{
    static constinit FileStore store;
    return store;
}

} // namespace platform
