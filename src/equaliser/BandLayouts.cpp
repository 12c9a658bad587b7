/*
 * Turns tables of centre frequencies and short lists of width factors into one fixed-size layout
 * per band type. Two layouts get their centres by splitting the Bark and Mel intervals in three,
 * and the four dense ones get narrower bells. The layouts are all computed on the first call of
 * `GetBandLayout`. Later calls return references to the same constant objects, so callers can keep
 * and share them without copying.
 */
#include "equaliser/BandLayouts.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// The critical-band centres, with one more band at each end.
constexpr float gBarkBands[] = {25,   50,   150,  250,  350,  450,  570,  700,  840,  1000, 1170,  1370,  1600,
                                1850, 2150, 2500, 2900, 3400, 4000, 4800, 5800, 7000, 8500, 10500, 13500, 17000};

constexpr float gMelBands[] = {25,   107,  197,  298,  410,   535,   673,   828,   1000,  1191, 1403,
                               1640, 1902, 2195, 2520, 2882,  3285,  3732,  4230,  4784,  5400, 6086,
                               6848, 7696, 8639, 9689, 10856, 12154, 13599, 15204, 16992, 18979};

// The next three follow the notes of equal temperament, with A at 440 Hz.
constexpr float gThirdsBands[] = {21.83,   27.5,    34.65,   43.65,    55,      69.3,     87.31,  110,
                                  138.59,  174.61,  220,     277.18,   349.23,  440,      554.37, 698.46,
                                  880,     1108.73, 1396.91, 1760,     2217.46, 2793.83,  3520,   4434.92,
                                  5587.65, 7040,    8869.85, 11175.31, 14080,   17739.69, 22350};

// A whole tone apart, so six to the octave: 10.91 * 2^(1/6) is 12.25.
constexpr float gSixthsBands[] = {
    10.91,   12.25,    13.75,    15.43,    17.32,    19.45,    21.83,   24.5,    27.5, 30.87,   34.65,   38.89,
    43.65,   49,       55,       61.74,    69.3,     77.78,    87.31,   98,      110,  123.47,  138.59,  155.56,
    174.61,  196,      220,      246.94,   277.18,   311.13,   349.23,  392,     440,  493.88,  554.36,  622.25,
    698.46,  783.99,   880,      987.77,   1108.73,  1244.51,  1396.91, 1567.98, 1760, 1975.53, 2217.46, 2489.01,
    2793.82, 3135.96,  3520,     3951.06,  4434.92,  4978.03,  5587.65, 6271.92, 7040, 7902.13, 8869.84, 9956.06,
    11175.3, 12543.85, 14079.99, 15804.26, 17739.68, 19912.12, 22350.6};

// A semitone apart. These 135 entries fill `kMaxBands` exactly, so a further note needs a larger
// `kMaxBands`, or the copy in `MakeLayout` would run past its array.
constexpr float gChromaticBands[] = {
    10.3,     10.91,    11.56,    12.25,    12.98,    13.75,    14.57,    15.43,    16.35,   17.32,    18.35,
    19.45,    20.6,     21.83,    23.12,    24.5,     25.96,    27.5,     29.14,    30.87,   32.7,     34.65,
    36.71,    38.89,    41.2,     43.65,    46.25,    49,       51.91,    55,       58.27,   61.74,    65.41,
    69.3,     73.42,    77.78,    82.41,    87.31,    92.5,     98,       103.83,   110,     116.54,   123.47,
    130.81,   138.59,   146.83,   155.56,   164.81,   174.61,   185,      196,      207.65,  220,      233.08,
    246.94,   261.63,   277.18,   293.67,   311.13,   329.63,   349.23,   370,      392,     415.31,   440,
    466.17,   493.89,   523.25,   554.37,   587.33,   622.26,   659.26,   698.46,   739.99,  783.99,   830.61,
    880,      932.33,   987.77,   1046.51,  1108.73,  1174.66,  1244.51,  1318.52,  1396.92, 1479.98,  1567.99,
    1661.23,  1760.01,  1864.66,  1975.54,  2093.01,  2217.47,  2349.33,  2489.03,  2637.03, 2793.84,  2959.97,
    3135.98,  3322.45,  3520.02,  3729.33,  3951.09,  4186.03,  4434.94,  4698.66,  4978.06, 5274.07,  5587.68,
    5919.94,  6271.96,  6644.91,  7040.04,  7458.66,  7902.18,  8372.07,  8869.9,   9397.33, 9956.12,  10548.14,
    11175.37, 11839.89, 12543.93, 13289.83, 14080.09, 14917.33, 15804.36, 16744.14, 17739.8, 18794.67, 19912.26,
    21096.3,  22350.75, 23679.8};

// The width factors of the lowest bands. The last one of each list holds for all further bands.
constexpr float gBarkBandWidths[] = {0.2f, 0.2f, 0.3f, 0.5f, 0.7f, 1.0f};
// The low centres lie far apart on the logarithmic axis and need wide bells to meet: 25 to 107 Hz
// is over two octaves, 1000 to 1191 Hz only a quarter of one.
constexpr float gMelBandWidths[] = {0.2f, 0.3f, 0.5f, 0.7f, 1.0f};
constexpr float gThirdsBandWidths[] = {0.8f};
constexpr float gChromaticBandWidths[] = {0.2f, 1.0f};
constexpr float gSixthsBandWidths[] = {0.2f, 1.0f};

// Neither list may be longer than `kMaxBands`, and `widths` needs at least one entry, because its
// last one serves as the default.
BandLayout MakeLayout(std::span<const float> centres, std::span<const float> widths)
{
    BandLayout layout{static_cast<int>(centres.size()), {}, {}};
    layout.centres.fill(kUnusedBandFrequency);
    // This must come before the copy, which overwrites only the front. With the Bark list, bands 0
    // to 5 end up with 0.2 to 1.0, and the bands from 6 on keep 1.0.
    layout.widths.fill(widths.back());
    std::ranges::copy(centres, layout.centres.begin());
    std::ranges::copy(widths, layout.widths.begin());
    return layout;
}

/// Closely spaced bands get bells half as wide, except the last, which must reach to the top of the spectrum.
BandLayout MakeDenseLayout(std::span<const float> centres, std::span<const float> widths)
{
    BandLayout layout = MakeLayout(centres, widths);
    // For the chromatic layout band 0 goes from 0.2 to 0.4 and bands 1 to 133 from 1 to 2, while
    // band 134 stays at 1.
    for (int band = 0; band < layout.numBands - 1; ++band)
        layout.widths[band] *= 2;
    return layout;
}

/// Divides each interval, and the one from the last centre to `end`, into three equal steps of pitch.
template <size_t Count>
std::array<float, 3 * Count> SplitInThirds(const float (&centres)[Count], float end)
{
    std::array<float, 3 * Count> thirds{};
    for (size_t i = 0; i < thirds.size(); ++i) {
        const double from = centres[i / 3];
        // The last centre has no successor, so `end` stands in for it and must lie above that
        // centre to keep the result ascending.
        const double to = i / 3 + 1 < Count ? centres[i / 3 + 1] : end;
        // Equal steps of pitch are equal ratios: 25 to 50 Hz gives 25, 31.5 and 39.7. Where `i %
        // 3` is 0 the power is 1, so the original centres survive unchanged.
        thirds[i] = static_cast<float>(from * std::pow(to / from, static_cast<double>(i % 3) / 3));
    }
    return thirds;
}

} // namespace

const BandLayout& GetBandLayout(EBandType type)
{
    // Indexed by `EBandType`, so the entries must stay in the order of that enum. The index isn't
    // checked; `ValueToBandType` yields only valid ones.
    static const BandLayout layouts[kNumBandTypes] = {
        MakeLayout(gBarkBands, gBarkBandWidths),
        MakeLayout(gMelBands, gMelBandWidths),
        MakeLayout(gThirdsBands, gThirdsBandWidths),
        MakeDenseLayout(SplitInThirds(gBarkBands, kBarkBandsEnd), gBarkBandWidths),
        MakeDenseLayout(SplitInThirds(gMelBands, kMelBandsEnd), gMelBandWidths),
        MakeDenseLayout(gChromaticBands, gChromaticBandWidths),
        MakeDenseLayout(gSixthsBands, gSixthsBandWidths),
    };
    return layouts[type];
}
