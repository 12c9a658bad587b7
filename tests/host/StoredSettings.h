#pragma once

// The product's real stored settings (the registry, or files), reached without the library's help.

#include <cstdint>
#include <optional>

std::optional<int32_t> ReadStoredSetting(const char* name);
void WriteStoredSetting(const char* name, int32_t value);

/// Also refuses to go on outside `scripts/isolate`, where the settings would be the user's own.
void ForgetStoredSettings();
