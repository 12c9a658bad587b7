/*
 * Turns ranges of frequencies and levels into grid line positions and label texts. FreqAxis maps
 * frequencies to columns and back, and FreqLineWalker rests on that mapping: its constructor finds
 * the starting point, and each Next call hands out one line until a false that then stays. On the
 * decimal ladder, StartRun and EndRun pass the step, offset and last frequency from run to run
 * through the members. CalcDbLines stands apart and fills its array in a single call.
 */
#include "displays/GraphScales.h"

#include "support/Numeric.h"
#include "support/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr float kA4 = 440;
constexpr const char* kNoteNames[] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
constexpr int kIndexOfC = 3;
constexpr int kNotesPerOctave = 12;
/// Octaves are counted from C, which is key 4.
constexpr int kKeyOfC1 = 4;
/// 2^(1/12) in single precision.
constexpr float kSemitone = 1.0594631f;

/// Decimal grid lines lie at least this far apart.
constexpr int kMinLineSpacing = 10;
constexpr int kLinesPerRun = 10;
/// Far more than any axis has lines; only a fault could reach it.
constexpr int kMaxWalkSteps = 100000;

constexpr float kKilo = 1000;

constexpr int kMinDbLineSpacing = 15;
constexpr int kTopDbMargin = 10;
constexpr float kDbSteps[] = {1, 2, 5, 10, 20, 50};

} // namespace

int KeyOfFrequency(float frequency)
{
    return TruncateToInt(std::log(frequency / kA4) / kSemitoneLn + (kKeyOfA4 + 0.5f));
}

float FrequencyOfKey(int key)
{
    return kA4 * std::exp(static_cast<float>(key - kKeyOfA4) * kSemitoneLn);
}

bool NoteName(char (&out)[kNoteNameSize], int key)
{
    if (key < kLowestKey || key > kHighestKey) {
        out[0] = '\0';
        return false;
    }
    const int index = (key - kLowestKey) % kNotesPerOctave;
    // Key 1 needs the floor: (1 - 4) / 12 is -0.25, which floors to -1 and gives A0, where an
    // integer division would give 0 and call it A1.
    const int octave = static_cast<int>(std::floor(static_cast<float>(key - kKeyOfC1) / kNotesPerOctave)) + 1;
    char name[24];
    std::snprintf(name, sizeof name, "%s%i", kNoteNames[index], octave);
    CopyText(out, name);
    return index == kIndexOfC;
}

ValueRange InOrder(float a, float b, ValueRange fallback)
{
    ValueRange range{std::isnan(a) ? fallback.low : a, std::isnan(b) ? fallback.high : b};
    if (range.low > range.high)
        std::swap(range.low, range.high);
    return range;
}

ValueRange ShownRange(float low, float high, ValueRange limits, float minSpan, ValueRange fallback)
{
    ValueRange range = InOrder(low, high, fallback);
    range.low = std::clamp(range.low, limits.low, limits.high);
    range.high = std::clamp(range.high, limits.low, limits.high);
    // Too narrow a range grows upwards first, and downwards only if the upper limit stops it. With
    // limits 0 to 100 and a span of 10, 95 to 97 becomes 90 to 100. Limits closer together than
    // the span win over it.
    if (range.high - range.low < minSpan) {
        range.high = std::min(range.low + minSpan, limits.high);
        range.low = std::max(range.high - minSpan, limits.low);
    }
    return range;
}

bool FreqAxis::IsUsable() const
{
    return width > 0 && low > 0 && high > low && std::isfinite(high);
}

int FreqAxis::X(float frequency) const
{
    const double pixelsPerLn = width / std::log(static_cast<double>(high) / low);
    return TruncateToInt(std::log(frequency / static_cast<double>(low)) * pixelsPerLn);
}

float FreqAxis::FrequencyAt(float x) const
{
    const double lnLow = std::log(static_cast<double>(low));
    return static_cast<float>(std::exp(lnLow + (std::log(static_cast<double>(high)) - lnLow) * x / width));
}

int NyquistColumn(const FreqAxis& axis, float sampleRate)
{
    return axis.X(sampleRate * 0.5f);
}

FreqLineWalker::FreqLineWalker(const FreqAxis& axis, bool chromatic, int maxListed)
    : m_axis(axis), m_bChromatic(chromatic), m_nMaxListed(maxListed), m_bDone(!axis.IsUsable())
{
    if (m_bDone)
        return;

    if (m_bChromatic) {
        m_fNote = kA4;
        m_nKey = kKeyOfA4;
        // For a left end at or below 440 Hz, this walks down to the first note below it and then
        // one note back up, so that the first line can lie between the two. From 20 Hz it is the
        // key test that stops the walk, at key 0, and the first entry is A0.
        while (m_fNote >= m_axis.low && m_nKey >= kLowestKey) {
            m_fNote /= kSemitone;
            --m_nKey;
        }
        m_xPrev = m_axis.X(m_fNote);
        m_fNote *= kSemitone;
        ++m_nKey;
    } else {
        m_fRunStart = std::trunc(m_axis.low);
        m_xPrev = m_axis.X(m_fRunStart);
    }
}

bool FreqLineWalker::Next(FreqLine& line)
{
    if (m_bDone)
        return false;
    m_bDone = !(m_bChromatic ? NextChromatic(line) : NextDecimal(line));
    return !m_bDone;
}

// The lines lie between two notes, on the band edges; the entries on the notes.
bool FreqLineWalker::NextChromatic(FreqLine& line)
{
    // Going up to a semitone past the right end still yields the band edge above the last visible
    // note, which may lie inside the plot.
    if (!(m_fNote < kSemitone * m_axis.high) || m_nListed >= m_nMaxListed)
        return false;

    const int x = m_axis.X(m_fNote);
    line.drawX = (m_xPrev + x) / 2;
    line.listed = true;
    line.entry.frequency = m_fNote;
    line.entry.x = x;
    line.entry.major = NoteName(line.entry.noteName, m_nKey);
    m_xPrev = x;
    ++m_nListed;
    m_fNote *= kSemitone;
    ++m_nKey;
    return true;
}

// Each run is ten lines a step apart from a multiple of ten steps, so it may go on past the right edge. The runs
// keep their state in the members; `m_fRunStart` holds the frequency the next run is found from.
bool FreqLineWalker::NextDecimal(FreqLine& line)
{
    for (int guard = 0; guard < kMaxWalkSteps; ++guard) {
        if (m_nRunIndex < kLinesPerRun) {
            const int i = m_nRunIndex++;
            const float g = m_fBase + static_cast<float>(i) * m_fStep;
            m_fLast = g;
            if (m_nRunIndex == kLinesPerRun)
                EndRun();
            if (g < m_axis.low)
                continue;

            const int x = m_axis.X(g);
            line.drawX = x;
            m_xPrev = x;
            line.listed = m_nListed < m_nMaxListed;
            // Once the entries are used up, each run is cut off after its first line in range; the
            // entry in `line` is left as it was.
            if (!line.listed) {
                EndRun();
                return true;
            }
            // The second line is major when the step has just grown. On 20 to 20000 Hz over 300
            // pixels, the run in tens ends at 90 and the next one starts at 0 in hundreds: 0 is
            // skipped as below the axis, and 100 is major.
            line.entry = {g, x, i == 0 || (i == 1 && m_fStep > m_fPrevStep), {}};
            ++m_nListed;
            return true;
        }
        if (!StartRun())
            return false;
    }
    return false;
}

bool FreqLineWalker::StartRun()
{
    const float from = m_fRunStart;
    if (!(from < m_axis.high))
        return false;

    float offset = m_fRunOffset;
    // The step grows tenfold until the next line clears the last one. The offset, one run of the
    // old step, is then dropped, since the base is found anew from the longer run.
    for (int guard = 0; m_axis.X(from + m_fStep) - m_xPrev <= kMinLineSpacing && guard < kMaxWalkSteps; ++guard) {
        m_fStep *= 10;
        offset = 0;
    }
    // An infinite step would make the base zero times infinity, which is NaN.
    if (!std::isfinite(m_fStep))
        return false;
    const float runLength = kLinesPerRun * m_fStep;
    m_fBase = std::trunc(from / runLength) * runLength + offset;
    m_nRunIndex = 0;
    return true;
}

void FreqLineWalker::EndRun()
{
    m_nRunIndex = kLinesPerRun;
    m_fRunStart = m_fLast;
    m_fRunOffset = kLinesPerRun * m_fStep;
    m_fPrevStep = m_fStep;
}

void FormatFrequencyLabel(float frequency, char (&previousKilo)[16], char* out, size_t capacity)
{
    if (frequency < kKilo) {
        std::snprintf(out, capacity, "%.0f", frequency);
        CopyText(previousKilo, out);
        return;
    }

    // Hundredths of a kHz, truncated, then without trailing zeros or point.
    const float kilo = std::trunc(frequency / 10) * 0.01f;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.2f", kilo);
    char* end = digits + std::strlen(digits);
    while (end > digits && end[-1] == '0')
        *--end = '\0';
    if (end > digits && end[-1] == '.')
        *--end = '\0';

    char text[40];
    std::snprintf(text, sizeof text, "%sk", digits);
    // 1234 and 1237 Hz both come to 1.23k, so the second is written as 1237. The kept text stays,
    // so 1239 after it is written in Hz too.
    if (std::strcmp(text, previousKilo) == 0) {
        std::snprintf(out, capacity, "%.0f", frequency);
    } else {
        CopyText(out, text, capacity);
        CopyText(previousKilo, text);
    }
}

int CalcDbLines(float top, float bottom, int height, int panels, DbLineEntry* lines, int capacity)
{
    if (panels < 1)
        return 0;
    const int panelHeight = height / panels;
    const double panelRange = (static_cast<double>(top) - bottom) / panels;
    if (!(panelRange > 0) || !std::isfinite(panelRange) || panelHeight <= 0)
        return 0;
    const double middle = panels > 1 ? (static_cast<double>(top) + bottom) * 0.5 : bottom;

    double step = 0;
    for (float candidate : kDbSteps) {
        if (panelHeight * candidate / panelRange > kMinDbLineSpacing) {
            step = candidate;
            break;
        }
    }
    if (step == 0)
        return 0;

    const auto y = [&](double dB) { return TruncateToInt((top - dB) * panelHeight / panelRange); };
    // Starts from a multiple of the step at or above the top and walks down. For 0 to -60 dB over
    // 300 pixels in one panel the step is 5, the start 5, and the first line kept is -5 at y = 25.
    double dB = std::trunc((top + step) / step) * step;
    while (y(dB) < kTopDbMargin)
        dB -= step;

    int count = 0;
    for (; dB > middle && count < capacity; dB -= step)
        lines[count++] = {static_cast<float>(dB), y(dB)};
    return count;
}
