#pragma once

// What a process holds of the window system, to show that editors give back all that they take.

/// On Linux the open file descriptors, each X connection among them. On Windows the windows of this thread and the
/// process's GDI and USER objects.
int CountWindowSystemResources();
