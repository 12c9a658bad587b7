#include "tests/host/StoredSettings.h"

#include <cstdlib>
#include <stdexcept>

#include <windows.h>

namespace {

struct Key {
    const char* path;
    REGSAM view;
};

/// Where the settings of 32-bit programs lie, named so that a program of either word size finds that place itself.
/// On 64-bit Windows it is below WOW6432Node; the library of either word size must keep the settings there, so that
/// hosts of both share them.
Key ProductKey()
{
    if (!std::getenv("ZIL2_SCRATCH"))
        throw std::runtime_error("run this program through ctest or scripts/isolate");
    BOOL emulated = FALSE;
    const bool windows64 = sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &emulated) && emulated);
    if (windows64)
        return {"SOFTWARE\\WOW6432Node\\Orvel Audio\\ZIL2C", KEY_WOW64_64KEY};
    return {"SOFTWARE\\Orvel Audio\\ZIL2C", 0};
}

} // namespace

std::optional<int32_t> ReadStoredSetting(const char* name)
{
    const Key product = ProductKey();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, product.path, 0, KEY_QUERY_VALUE | product.view, &key) != ERROR_SUCCESS)
        return std::nullopt;
    int32_t value = 0;
    DWORD size = sizeof value;
    const LSTATUS status = RegGetValueA(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::optional(value) : std::nullopt;
}

void WriteStoredSetting(const char* name, int32_t value)
{
    const Key product = ProductKey();
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, product.path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE | product.view, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

void ForgetStoredSettings()
{
    const Key product = ProductKey();
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, product.path, product.view, 0);
}
