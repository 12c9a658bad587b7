#include "tests/host/StoredSettings.h"

#include <cstdlib>
#include <stdexcept>

#include <windows.h>

namespace {

const char* ProductKey()
{
    if (!std::getenv("ZIL2_SCRATCH"))
        throw std::runtime_error("run this program through ctest or scripts/isolate");
    return "SOFTWARE\\Orvel Audio\\ZIL2C";
}

} // namespace

std::optional<int32_t> ReadStoredSetting(const char* name)
{
    int32_t value = 0;
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, ProductKey(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void WriteStoredSetting(const char* name, int32_t value)
{
    RegSetKeyValueA(HKEY_LOCAL_MACHINE, ProductKey(), name, REG_DWORD, &value, sizeof value);
}

void ForgetStoredSettings()
{
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, ProductKey());
}
