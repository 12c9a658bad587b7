/*
 * Holds the names, units, defaults and display kinds of the parameters and answers the host's
 * questions from them. The tables are indexed by position, which compile-time checks keep in step
 * with the parameter numbers. A program record holds the table twice, as sets A and B, so an index
 * is first reduced to its place in set A. `InitDefaults` copies the defaults into the default
 * program and registers the persistent settings, which have a table and an index range of their
 * own.
 */
#include "equaliser/AZIL2.h"

#include "equaliser/GuideTable.h"
#include "framework/HostDetection.h"

#include <algorithm>
#include <cstdio>

namespace {

// Picks the conversion that `getParameterDisplay` applies to a stored value. Parameters that read
// alike share a kind, as the trims do.
enum class Display {
    Gain,
    Trim,
    Switch,
    Depth,
    Frequency,
    Channel,
    ControlMode,
    Plain,
    Source,
    Layout,
    Guide,
    Quality,
    QualityChoice, ///< A quality setting's choice, or the one in force when the value chooses none.
};

// `index` serves only the order check below, since `InfoOf` finds a row by its position. Labels
// bring their own leading space, to follow the number directly.
struct ParameterInfo {
    int index;
    const char* name;
    const char* label;
    float defaultValue;
    Display display;
};

// One row stands for all the band gains. Its index is never looked at, and `getParameterName` adds
// the channel and band that tell them apart.
constexpr ParameterInfo kBandGainInfo = {0, "Gain", " dB", 0.5f, Display::Gain};

// clang-format off
constexpr ParameterInfo kNamedParameters[] = {
    {kTrimLeft,          "Trim Left",           " dB", 0.5f,     Display::Trim},
    {kTrimRight,         "Trim Right",          " dB", 0.5f,     Display::Trim},
    {kTrimLink,          "Trim Link",           " ",   1,        Display::Switch},
    {kDepth,             "Depth",               " %",  0.5f,     Display::Depth},
    {kShowFft,           "Show FFT",            " ",   1,        Display::Switch},
    {kGraphMinFreq,      "Graph Min Freq",      " ",   0,        Display::Frequency},
    {kGraphMaxFreq,      "Graph Max Freq",      " ",   1,        Display::Frequency},
    {kGraphMinDb,        "Graph Min Db",        " ",   0,        Display::Gain},
    {kGraphMaxDb,        "Graph Max Db",        " ",   1,        Display::Gain},
    {kControlChannel,    "Control Channel",     " ",   0,        Display::Channel},
    {kControlMode,       "Control Mode",        " ",   0,        Display::ControlMode},
    {kContour,           "Contour",             " ",   0.5f,     Display::Plain},
    {kBypass,            "Bypass",              " ",   0,        Display::Switch},
    {kFftSource,         "FFT Source",          " ",   1,        Display::Source},
    {kHpf0,              "HPF0",                " ",   0,        Display::Switch},
    {kHpf0Freq,          "HPF0 Freq",           " Hz", 0.08f,    Display::Frequency},
    {kHpf1,              "HPF1",                " ",   0,        Display::Switch},
    {kHpf1Freq,          "HPF1 Freq",           " Hz", 0.08f,    Display::Frequency},
    {kLpf0,              "LPF0",                " ",   0,        Display::Switch},
    {kLpf0Freq,          "LPF0 Freq",           " Hz", 0.95835f, Display::Frequency},
    {kLpf1,              "LPF1",                " ",   0,        Display::Switch},
    {kLpf1Freq,          "LPF1 Freq",           " Hz", 0.95835f, Display::Frequency},
    {kBandType,          "Band Type",           " ",   1,        Display::Layout},
    {kFftBands,          "FFT Bands",           " ",   0,        Display::Switch},
    {kMidSideMode,       "M/S Mode",            " ",   0,        Display::Switch},
    {kGuideDisplay,      "Guide Display",       " ",   0,        Display::Guide},
    {kIsPreset,          "Is Preset",           " ",   1,        Display::Switch},
    {kQualityModeLink,   "Quality Mode Link",   " ",   1,        Display::Switch},
    {kQualityModeRating, "Quality Mode Rating", " ",   0,        Display::Quality},
    {kDitherMode,        "Dither Mode",         " ",   0,        Display::QualityChoice},
    {kBitDepth,          "BitDepth",            " ",   0,        Display::QualityChoice},
    {kReportLatency,     "Report Latency",      " ",   1,        Display::QualityChoice},
    {kWysiwyg,           "WYSIWYG",             " ",   0,        Display::QualityChoice},
    {kOfflineRender,     "Offline Render",      " ",   0,        Display::QualityChoice},
};

// `name` is for display, while `storedName` is the key registered with the framework. Changing a
// stored name would part the setting from what was saved under the old one.
struct PersistentSettingInfo {
    int index;
    const char* name;
    const char* storedName;
    double defaultValue;
};

constexpr PersistentSettingInfo kPersistentSettings[] = {
    {kColourEqBoth,        "EQ Left+Right",        "ColEqLR",            ColourIndexToValue(13, 3)},
    {kColourEqLeft,        "EQ Left",              "ColEqL",             ColourIndexToValue(2, 4)},
    {kColourEqRight,       "EQ Right",             "ColEqR",             ColourIndexToValue(9, 3)},
    {kColourLevelMeter1,   "Level Meter 1",        "ColLM1",             ColourIndexToValue(14, 2)},
    {kColourLevelMeter2,   "Level Meter 2",        "ColLM2",             ColourIndexToValue(2, 2)},
    {kColourLevelMeter3,   "Level Meter 3",        "ColLM3",             ColourIndexToValue(0, 2)},
    {kColourAnalyserLeft,  "Analyzer Left",        "ColFftL",            ColourIndexToValue(2, 1)},
    {kColourAnalyserRight, "Analyzer Right",       "ColFftR",            ColourIndexToValue(9, 1)},
    {kGraphFill,           "Graph Fill",           "GraphFill",          1},
    {kShowLatencyWarning,  "Show Latency Warning", "ShowLatencyWarning", 1},
    {kFirstRun,            "First Run",            "FirstRun",           1},
};
// clang-format on

constexpr bool ListsInOrder(const auto& table, int first, int end)
{
    // `first` moves on with each row that matches, so afterwards it must equal `end`. Rows 10, 11
    // and 12 checked from 10 leave it at 13, and an `end` of 14 would reveal a missing row at the
    // bottom.
    return std::ranges::all_of(table, [&](const auto& row) { return row.index == first++; }) && first == end;
}
// Without these a row left out or misplaced would silently give the parameters after it the wrong
// name, default and display.
static_assert(ListsInOrder(kNamedParameters, kNumBandGains, kNumParams));
static_assert(ListsInOrder(kPersistentSettings, kPersistantParamBase, kEndOfPersistentSettings));

/// A program record repeats the whole table as set B, although only part of that is offered to the host.
constexpr int kNumRecordedValues = 2 * kNumParams;

constexpr int kMaxNumberLength = 8;

// Takes an index of either set, which must not be negative. `kNumParams + kDepth` finds the same
// row as `kDepth`.
const ParameterInfo& InfoOf(int index)
{
    const int inSetA = index % kNumParams;
    return inSetA < kNumBandGains ? kBandGainInfo : kNamedParameters[inSetA - kNumBandGains];
}

/// Saved automation is matched by name in some hosts, so the top five bands keep their numbers 1300 to 1304.
int BandNumberInName(int band)
{
    // Band 129 stays 129, while 130 becomes 1300 and 134 becomes 1304. The last digit alone tells
    // the top bands apart, so a band 140 would clash with 130.
    return band < 130 ? band : 1300 + band % 10;
}

} // namespace

void AZIL2::InitDefaults()
{
    // Fills set B as well, so both sets of a new program start out alike.
    for (int index = 0; index < kNumRecordedValues; ++index)
        m_DefaultProgram.SetParam(index, InfoOf(index).defaultValue);
    // Nuendo gets offline rendering from the start. As a default it is where a new instance begins rather than an
    // edit: nothing to undo, and the program is still a preset.
    if (gHostId == kHostNuendo)
        m_DefaultProgram.SetParam(kOfflineRender, 1);

    m_nNumPersistantParams = kNumPersistentSettings;
    for (const PersistentSettingInfo& setting : kPersistentSettings) {
        // Only the pointer is kept, which is fine for a string literal.
        m_pPersistantParamNames[setting.index - kPersistantParamBase] = setting.storedName;
        InitPersistantParam(setting.index, GetPersistantParamDefault(setting.index));
    }
}

float AZIL2::GetPersistantParamDefault(int index)
{
    // The index isn't checked here; it must lie in the persistent range, from
    // `kPersistantParamBase` up to but not including `kEndOfPersistentSettings`.
    return static_cast<float>(kPersistentSettings[index - kPersistantParamBase].defaultValue);
}

void AZIL2::getParameterName(int index, char* text)
{
    // Beyond the host's parameters only the persistent settings have names. Any other index gets
    // an empty text, so the caller's buffer is always written.
    if (index < 0 || index >= kNumHostParams) {
        const bool isPersistent = index >= kPersistantParamBase && index < kEndOfPersistentSettings;
        CopyText(text, isPersistent ? kPersistentSettings[index - kPersistantParamBase].name : "", kParameterTextSize);
        return;
    }

    const int inSetA = index % kNumParams;
    const char* const name = InfoOf(index).name;
    const char* const set = index < kNumParams ? "" : " B";
    if (inSetA < kNumBandGains) {
        // The gains of a band lie side by side, left before right. Index 5 is therefore band 2,
        // right, and reads "Gain R02"; the same gain in set B reads "Gain R02 B".
        const char channel = inSetA % kNumEqChannels == 0 ? 'L' : 'R';
        std::snprintf(text, kParameterTextSize, "%s %c%02i%s", name, channel, BandNumberInName(inSetA / kNumEqChannels),
                      set);
    } else {
        std::snprintf(text, kParameterTextSize, "%s%s", name, set);
    }
}

void AZIL2::getParameterLabel(int index, char* text)
{
    // Unlike the name, the label leaves the buffer untouched for an index out of range, persistent
    // settings included.
    if (index >= 0 && index < kNumHostParams)
        CopyText(text, InfoOf(index).label, kParameterTextSize);
}

void AZIL2::getParameterDisplay(int index, char* text)
{
    // Wider than the range that gets names: every value in the record can be shown, even those of
    // set B that the host isn't offered.
    if (index < 0 || index >= kNumRecordedValues)
        return;

    // Taken from the record, where both sets lie, so an index in set B shows that set's own value.
    const float value = GetCurrentProgramRecord()->GetParam(index);
    const auto number = [text](float shown) { float2string(shown, text, kMaxNumberLength); };
    const auto word = [text](const char* shown) { CopyText(text, shown, kParameterTextSize); };
    // Each case returns. There is no default, so a new kind without a case here would leave the
    // text unwritten.
    switch (InfoOf(index).display) {
    case Display::Gain:
        return number(ValueToGainDb(value));
    case Display::Trim:
        return number(ValueToTrimDb(value));
    case Display::Depth:
        // In percent, matching the factor of 2 that `UpdateFilterCalcCache` applies: the default
        // 0.5 shows 100 and leaves the gains as set, while 1 shows 200 and doubles them.
        return number(200 * value);
    case Display::Frequency:
        return number(GraphXToFreq(value));
    case Display::Plain:
        return number(value);
    case Display::Switch:
        // Anything but exactly 0 counts as on, so a host that automates a switch to 0.2 sees "On".
        return word(value == 0 ? "Off" : "On");
    case Display::Channel:
        return word(value == 0 ? "Left" : "Right");
    case Display::Source:
        return word(value == 0 ? "In" : "Out");
    case Display::ControlMode:
        return word(gControlModeNames[ValueToControlMode(value)]);
    case Display::Layout:
        return word(gBandTypeNames[ValueToBandType(value)]);
    case Display::Guide:
        return word(gGuideTable[ValueToGuideIndex(value)].name);
    case Display::Quality:
        // Shows the rating now in force and ignores `value`, so both sets read the same here.
        return word(GetCurrentQualityModeString());
    case Display::QualityChoice:
        // The choices go by their set A index, hence the reduction; the value may still come from
        // set B.
        return word(GetQualityChoiceName(index % kNumParams, value));
    }
}
