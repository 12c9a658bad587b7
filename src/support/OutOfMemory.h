#pragma once

/// Asks the user whether a failed allocation should be tried again: 1 for Retry, 0 for Cancel.
int OutOfMemoryHandler();

/// From now on a failed `new` asks `OutOfMemoryHandler`, and throws only after Cancel. The library carries its own
/// hidden copy of the C++ runtime, so the host's allocations are not affected.
void InstallOutOfMemoryHandler();
