#pragma once

#include "platform/Service.h"

#include <cstddef>
#include <optional>
#include <span>

namespace platform {

/// Named values that outlive the process: HKEY_LOCAL_MACHINE\SOFTWARE on Windows, files under the user's
/// configuration folder on Linux. The levels of a subkey are separated by backslashes.
class SettingsStore {
public:
    enum class Type { Integer, Text };

    static SettingsStore& Native();

    /// Reads a value of any type and returns its size; nothing when it is missing or doesn't fit.
    virtual std::optional<size_t> Read(const char* subkey, const char* name, std::span<std::byte> buffer) = 0;
    /// Writes a value whole or not at all, creating the subkey if needed.
    virtual bool Write(const char* subkey, const char* name, Type type, std::span<const std::byte> data) = 0;

protected:
    ~SettingsStore() = default;
};

} // namespace platform
