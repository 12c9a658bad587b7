#include "platform/SettingsStore.h"

#include <string>

#include <windows.h>

namespace platform {
namespace {

std::string KeyPath(const char* subkey)
{
    return std::string("SOFTWARE\\") + subkey;
}

/// Both builds use the keys as 32-bit programs see them. 64-bit Windows gives each word size a view of its own, but the
/// settings belong to the machine, whichever host runs the effect; 32-bit Windows has only the one view.
constexpr REGSAM kSharedView = KEY_WOW64_32KEY;

class Registry final : public SettingsStore {
    std::optional<size_t> Read(const char* subkey, const char* name, std::span<std::byte> buffer) override
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, KeyPath(subkey).c_str(), 0, KEY_QUERY_VALUE | kSharedView, &key) !=
            ERROR_SUCCESS)
            return std::nullopt;

        DWORD size = static_cast<DWORD>(buffer.size());
        const LSTATUS status =
            RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? std::optional<size_t>(size) : std::nullopt;
    }

    bool Write(const char* subkey, const char* name, Type type, std::span<const std::byte> data) override
    {
        HKEY key = nullptr;
        char noClass[] = "";
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, KeyPath(subkey).c_str(), 0, noClass, REG_OPTION_NON_VOLATILE,
                            KEY_READ | KEY_WRITE | kSharedView, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;

        const LSTATUS status =
            RegSetValueExA(key, name, 0, type == Type::Integer ? REG_DWORD : REG_SZ,
                           reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
        RegCloseKey(key);
        return status == ERROR_SUCCESS;
    }
};

} // namespace

SettingsStore& SettingsStore::Native()
{
    static constinit Registry store;
    return store;
}

} // namespace platform
