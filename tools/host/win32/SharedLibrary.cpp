/*
 * Keeps a DLL loaded for the lifetime of the object and finds its functions by name.
 */
#include "tools/host/SharedLibrary.h"

#include <stdexcept>

#include <windows.h>

namespace host {

SharedLibrary::SharedLibrary(const std::string& path) : m_handle(LoadLibraryA(path.c_str()))
{
    if (!m_handle) {
        // Saved first, because building the message may make calls that overwrite the error code.
        const DWORD error = GetLastError();
        throw std::runtime_error("can't load " + path + ": error " + std::to_string(error));
    }
}

SharedLibrary::~SharedLibrary()
{
    FreeLibrary(static_cast<HMODULE>(m_handle));
}

SharedLibrary::AnyFunction* SharedLibrary::FindAny(const char* name) const
{
    return reinterpret_cast<AnyFunction*>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}

} // namespace host
