/*
 * Remembers the module handle that the loader passes in, and finds it by address when none was
 * passed.
 */
#include "platform/win32/Module.h"

namespace {

HMODULE gModule = nullptr;

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        gModule = instance;
    return TRUE;
}

namespace platform {

HMODULE ThisModule()
{
    if (!gModule) {
        // An address inside this image identifies it. The reference count stays unchanged, so
        // callers must not free the handle.
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<const char*>(&gModule), &gModule);
    }
    return gModule;
}

} // namespace platform
