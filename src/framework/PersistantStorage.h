#pragma once

/// Settings shared by every instance on the machine. A subkey lies under HKEY_LOCAL_MACHINE\SOFTWARE.
class CPersistantStorage {
public:
    /// Reads the first four bytes of a value of any type. False, with `*value` untouched, when there aren't four.
    static bool QueryStoredInt(const char* subkey, const char* valueName, int* value);
    static bool StoreInt(const char* subkey, const char* valueName, int value);

    /// Null when the value can't be read. The text is valid until the next such query in the process.
    static const char* QueryStoredString(const char* subkey, const char* valueName);
    static bool StoreString(const char* subkey, const char* valueName, const char* text);
};

bool QueryMakerInt(const char* valueName, int* value);
bool QueryProductInt(const char* valueName, int* value);
bool StoreProductInt(const char* valueName, int value);
