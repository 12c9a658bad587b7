/*
 * Adds the windows found for the calling thread to the GDI and USER object counts of the whole
 * process. A window is also a USER object, so the sum is a figure to compare with another, not a
 * number of distinct things.
 */
#include "tests/host/WindowResources.h"

#include <windows.h>

namespace {

BOOL CALLBACK CountWindow(HWND window, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, CountWindow, count);
    // TRUE keeps the enumeration going; FALSE would end it at the first window.
    return TRUE;
}

} // namespace

int CountWindowSystemResources()
{
    int windows = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&windows));
    const HANDLE process = GetCurrentProcess();
    return windows +
           static_cast<int>(GetGuiResources(process, GR_GDIOBJECTS) + GetGuiResources(process, GR_USEROBJECTS));
}
