#pragma once

// The level meter's arithmetic: bar ballistics, hold markers, the colour stops and the scale's labels.
// Nothing here draws.

#include "editor/ColorControls.h"

#include <array>
#include <cstddef>
#include <cstdint>

/// 20 / ln 10: dB from a natural logarithm of an amplitude.
constexpr float kDbPerNeper = 8.685889f;

struct Ballistics {
    float rise = 0; ///< the share of the shown level kept while the level rises
    float fall = 0; ///< and while it falls or stays
};

/// One bar of one channel, as the user-interface thread moves it at each redraw.
struct MeterBar {
    float shown = 0;        ///< linear, at most 1
    float hold = 0;         ///< linear
    uint32_t holdUntil = 0; ///< tick count, ms: when the hold starts to sink; later, its last sinking step
};

/// The level a bar shows after one redraw, moving from `shown` towards `level` (limited to 1). A level or a shown
/// value that isn't a number counts as 0.
float ApplyBallistics(float shown, float level, const Ballistics& ballistics);

/// One redraw's step of the hold marker: it stays for `holdTimeMs` after the shown level last reached it, then sinks
/// by the factor (ms since the previous redraw)^-0.005.
void AdvanceHold(MeterBar& bar, uint32_t now, uint32_t holdTimeMs);

/// dB of an amplitude, with amplitudes below 1e-10 counting as 1e-10.
float AmplitudeToDb(float amplitude);

/// The read-out of a level in dB: its magnitude with `format`, where the level lies below 0; "-" at or below minus
/// the floor.
void FormatMeterReadout(char* text, size_t capacity, const char* format, float level, float floor);

/// How a meter's colours change with the level.
struct MeterColours {
    CColor high, middle, low;
};

/// The gradient of a bar, in dBFS: low colour up to a third of the way from the low bound to the middle bound, high
/// from a third past the middle bound, with blends between. The bounds are relative to the reference.
using MeterStops = std::array<ColorBoundary, 6>;
MeterStops MakeMeterStops(float reference, float middleBound, float lowBound, const MeterColours& colours);

/// The vertical geometry of a meter's bars.
struct MeterGeometry {
    int barTop = 0;
    int barBottom = 0;
    float top = 0;      ///< dB at the bar top
    float bottom = -60; ///< dB at the bar bottom

    int BarHeight() const { return barBottom - barTop; }
    /// The row of a level, truncated; with `clamp`, within the bar.
    int DbToY(float dB, bool clamp) const;
};

/// One label of a meter's dB scale.
struct MeterLabel {
    int y = 0;
    char text[16] = {};
};

/// The scale's labels from the top down, those closer than 11 pixels to the previous one left out: on the K scales
/// "+" labels above the reference first. Returns how many were written, at most `capacity`.
int MakeMeterLabels(const MeterGeometry& geometry, float reference, MeterLabel* labels, int capacity);
