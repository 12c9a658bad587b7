#pragma once

#include <windows.h>

namespace platform {

/// The library that this code is linked into, which the loader tells us as it loads it. In a program, where no
/// library's entry runs, the program itself.
HMODULE ThisModule();

} // namespace platform
