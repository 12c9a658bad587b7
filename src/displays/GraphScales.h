#pragma once

// The ranges, grid and axis texts of the log-frequency graphs, as numbers and texts. Nothing here draws.

#include <cstddef>

/// A semitone as a natural log, ln 2 / 12. The figure runs 2e-7 of itself above the exact value, which moves even the
/// highest key by less than a hundredth of a cent, far below what a pixel of a graph or an ear can tell apart.
constexpr float kSemitoneLn = 0.057762276f;
/// The key of A4 = 440 Hz; key 1 is A0 and key 40 is C4.
constexpr int kKeyOfA4 = 49;
constexpr int kLowestKey = 1;
constexpr int kHighestKey = 300;
/// Room for a note's name and octave, such as "C#12", with its terminator.
constexpr int kNoteNameSize = 11;

/// The key whose note lies nearest to the frequency.
int KeyOfFrequency(float frequency);
float FrequencyOfKey(int key);
/// The note's name and octave, such as "A4"; an empty text outside the keys. True for a C.
bool NoteName(char (&out)[kNoteNameSize], int key);

/// A range of values, low to high: of frequencies or of levels.
struct ValueRange {
    float low;
    float high;
};

/// The two ends in order; one that is no number from the fallback.
ValueRange InOrder(float a, float b, ValueRange fallback);
/// A range that can be shown: in order, within the limits and at least `minSpan` wide where the limits allow. An end
/// that is no number takes the fallback's.
ValueRange ShownRange(float low, float high, ValueRange limits, float minSpan, ValueRange fallback);

/// A log-frequency axis across a plot.
struct FreqAxis {
    float low = 20;
    float high = 22000;
    int width = 0;

    bool IsUsable() const;
    /// The column of a frequency, truncated; far outside the plot for 0.
    int X(float frequency) const;
    float FrequencyAt(float x) const;
};

/// The column from which on frequencies lie above half the sample rate.
int NyquistColumn(const FreqAxis& axis, float sampleRate);

struct FreqLineEntry {
    float frequency = 0;
    int x = 0;
    bool major = false; ///< labelled before its neighbours
    char noteName[kNoteNameSize] = {};
};

/// One vertical grid line: where it is drawn and, if `listed`, the entry that labels it.
struct FreqLine {
    int drawX = 0;
    bool listed = false;
    FreqLineEntry entry;
};

/// Walks the vertical grid lines of an axis from left to right: a decimal ladder whose lines lie at least 11 pixels
/// apart, or on the chromatic scale a line at every band edge between two notes, with C as the major note. A ladder's
/// run may go on past the right edge.
class FreqLineWalker {
public:
    FreqLineWalker(const FreqAxis& axis, bool chromatic, int maxListed);
    /// False when there are no more lines.
    bool Next(FreqLine& line);

private:
    bool NextChromatic(FreqLine& line);
    bool NextDecimal(FreqLine& line);
    bool StartRun();
    void EndRun();

    FreqAxis m_axis;
    bool m_bChromatic;
    int m_nMaxListed;
    int m_nListed = 0;
    bool m_bDone = false;
    int m_xPrev = 0;
    // The chromatic walk
    float m_fNote = 0;
    int m_nKey = 0;
    // The decimal ladder
    float m_fStep = 1;
    float m_fRunStart = 0;  ///< where the next run is found from
    float m_fRunOffset = 0; ///< added to the next run's start unless its step grows
    float m_fBase = 0;      ///< the frequency of the current run's first line
    float m_fPrevStep = 0;
    int m_nRunIndex = 10; ///< 10: a new run is due
    float m_fLast = 0;
};

/// The text of a frequency label: whole Hz below 1 kHz, else kHz with up to two decimals. When the kHz text would
/// repeat the previous one, whole Hz instead. `previousKilo` keeps the previous kHz text between calls.
void FormatFrequencyLabel(float frequency, char (&previousKilo)[16], char* out, size_t capacity);

struct DbLineEntry {
    float dB = 0;
    int y = 0; ///< pixels from the top
};

/// The horizontal grid lines of a dB view `top` to `bottom` across `height` pixels, in panels: the step is the first
/// of 1, 2, 5, 10, 20 and 50 dB that puts lines more than 15 pixels apart, and no line comes within 10 pixels of the
/// top. Returns the number of lines written, at most `capacity`; none for a view that is empty or too tall.
int CalcDbLines(float top, float bottom, int height, int panels, DbLineEntry* lines, int capacity);
