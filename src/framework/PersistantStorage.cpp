/*
 * Reads and writes integers and text in the platform's settings store, addressed by subkey and
 * value name. Every access runs inside `Guarded`, which is handed a fallback result. Both kinds of
 * write turn their value into bytes for one shared helper, and the functions at the end only fix
 * the subkey.
 */
#include "framework/PersistantStorage.h"

#include "platform/SettingsStore.h"
#include "support/Assert.h"
#include "support/Guarded.h"

#include <array>
#include <cstring>

ZIL2_SOURCE_BANNER("PersistantStorage");

namespace {

using platform::SettingsStore;

constexpr const char* kMakerKey = "Orvel Audio";
constexpr const char* kProductKey = "Orvel Audio\\ZIL2C";
constexpr size_t kMaxValueSize = 1024;

bool Store(const char* subkey, const char* valueName, SettingsStore::Type type, std::span<const std::byte> data)
{
    return Guarded(false, [&] { return platform::Use<SettingsStore>().Write(subkey, valueName, type, data); });
}

} // namespace

bool CPersistantStorage::QueryStoredInt(const char* subkey, const char* valueName, int* value)
{
    return Guarded(false, [&] {
        std::array<std::byte, kMaxValueSize> buffer;
        // A failed read counts as zero bytes, so it fails the same size test as a value that is
        // too short.
        if (platform::Use<SettingsStore>().Read(subkey, valueName, buffer).value_or(0) < sizeof *value)
            return false;
        // Copied bytewise because the buffer isn't aligned for an int.
        std::memcpy(value, buffer.data(), sizeof *value);
        return true;
    });
}

bool CPersistantStorage::StoreInt(const char* subkey, const char* valueName, int value)
{
    return Store(subkey, valueName, SettingsStore::Type::Integer, std::as_bytes(std::span(&value, 1)));
}

const char* CPersistantStorage::QueryStoredString(const char* subkey, const char* valueName)
{
    static char text[kMaxValueSize + 1];
    return Guarded("", [&]() -> const char* {
        // The span leaves out the last char, so a value that fills all 1024 bytes still has room
        // for its terminator at `text[1024]`.
        const auto buffer = std::as_writable_bytes(std::span(text, kMaxValueSize));
        const auto size = platform::Use<SettingsStore>().Read(subkey, valueName, buffer);
        if (!size)
            return nullptr;
        text[*size] = '\0';
        return text;
    });
}

bool CPersistantStorage::StoreString(const char* subkey, const char* valueName, const char* text)
{
    // The terminator is stored too: "abc" goes out as four bytes. `text` must not be null, since
    // `strlen` reads it.
    return Store(subkey, valueName, SettingsStore::Type::Text, std::as_bytes(std::span(text, std::strlen(text) + 1)));
}

bool QueryMakerInt(const char* valueName, int* value)
{
    return CPersistantStorage::QueryStoredInt(kMakerKey, valueName, value);
}

bool QueryProductInt(const char* valueName, int* value)
{
    return CPersistantStorage::QueryStoredInt(kProductKey, valueName, value);
}

bool StoreProductInt(const char* valueName, int value)
{
    return CPersistantStorage::StoreInt(kProductKey, valueName, value);
}
