#pragma once

// The drags of the zoom strips, along a graph's axes and the meter's dB range, move alike: the zoom for each pixel
// moved, and the share of the zoom and of the shift that a drag with Shift held takes.

inline constexpr double kZoomPerPixel = 0.01;
inline constexpr double kFineSpeed = 0.1;
