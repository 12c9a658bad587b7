#pragma once

// The equaliser's parameters and what their values mean.

#include "framework/ParameterSpace.h"

#include <array>
#include <cmath>
#include <numbers>

constexpr int kMaxBands = 135;
/// Channel 0 is left, or mid in mid/side mode. Channel 1 is right, or side.
constexpr int kNumEqChannels = 2;
constexpr int kNumBandGains = kNumEqChannels * kMaxBands;

/// The band gains come first, the two channels interleaved.
enum EParameter : int {
    kTrimLeft = kNumBandGains,
    kTrimRight,
    kTrimLink,
    kDepth,
    kShowFft,
    kGraphMinFreq,
    kGraphMaxFreq,
    kGraphMinDb,
    kGraphMaxDb,
    kControlChannel,
    kControlMode,
    kContour,
    kBypass,
    kFftSource,
    kHpf0,
    kHpf0Freq,
    kHpf1,
    kHpf1Freq,
    kLpf0,
    kLpf0Freq,
    kLpf1,
    kLpf1Freq,
    kBandType,
    kFftBands,
    kMidSideMode,
    kGuideDisplay,
    kIsPreset,
    kQualityModeLink,
    kQualityModeRating,
    kDitherMode,
    kBitDepth,
    kReportLatency,
    kWysiwyg,
    kOfflineRender,

    kNumParams,
    kNumABParams = kGuideDisplay, ///< The parameters before this one exist in both A/B sets.
    kNumHostParams = kNumParams + kNumABParams,
};

/// Kept on the machine, not in the project.
enum EPersistentSetting : int {
    kColourEqBoth = kPersistantParamBase,
    kColourEqLeft,
    kColourEqRight,
    kColourLevelMeter1,
    kColourLevelMeter2,
    kColourLevelMeter3,
    kColourAnalyserLeft,
    kColourAnalyserRight,
    kGraphFill,
    kShowLatencyWarning,
    kFirstRun,

    kEndOfPersistentSettings,
};
constexpr int kNumPersistentSettings = kEndOfPersistentSettings - kPersistantParamBase;
constexpr int kNumColourSettings = kGraphFill - kPersistantParamBase;

/// The switch and the cut-off of a high-pass or low-pass filter.
struct FilterParams {
    EParameter on;
    EParameter frequency;
};
inline constexpr FilterParams kHighPassParams[kNumEqChannels] = {{kHpf0, kHpf0Freq}, {kHpf1, kHpf1Freq}};
inline constexpr FilterParams kLowPassParams[kNumEqChannels] = {{kLpf0, kLpf0Freq}, {kLpf1, kLpf1Freq}};

/// Addresses the band cache, `gBandGainParam` and the graph's handles.
constexpr int GetBandChannelIndex(int band, int channel)
{
    return channel * kMaxBands + band;
}

/// The gain parameter for each `GetBandChannelIndex`.
inline constexpr std::array<int, kNumBandGains> gBandGainParam = [] {
    std::array<int, kNumBandGains> parameters{};
    for (int index = 0; index < kNumBandGains; ++index)
        parameters[GetBandChannelIndex(index / kNumEqChannels, index % kNumEqChannels)] = index;
    return parameters;
}();

// Levels

constexpr float gMinGainDb = -20.0f;
constexpr float gMaxGainDb = 20.0f;
constexpr float gTrimRangeDb = 40.0f;

/// For the band gains and the graph's dB view. Neither direction clamps.
constexpr float ValueToGainDb(float value)
{
    return gMinGainDb + (gMaxGainDb - gMinGainDb) * value;
}

constexpr float GainDbToValue(float db)
{
    return (db - gMinGainDb) / (gMaxGainDb - gMinGainDb);
}

constexpr float ValueToTrimDb(float value)
{
    return (value - 0.5f) * 2 * gTrimRangeDb;
}

// Frequencies lie on a logarithmic axis, from 0 at `gMinFreq` to 1 at `gMaxFreq`.

constexpr float gMinFreq = 10.0f;
constexpr float gMaxFreq = 30000.0f;
constexpr float gLogMinFreq = std::numbers::ln10_v<float>;
constexpr float gLogFreqRange = 8.00636756765f; ///< ln(gMaxFreq / gMinFreq)
constexpr float gOctaveWidth = std::numbers::ln2_v<float> / gLogFreqRange;
constexpr float gFilterSlope = 24 / gOctaveWidth; ///< 24 dB an octave, in dB for the whole axis.

inline float GraphXToFreq(float x)
{
    return std::exp(x * gLogFreqRange + gLogMinFreq);
}

inline float FreqToGraphX(float hz)
{
    return (std::log(hz) - gLogMinFreq) / gLogFreqRange;
}

// Choices. Each list of names ends with a null.

/// How an edit of one channel reaches the other: as the same value, as the same change, or not at all.
enum EControlMode { kControlSnap, kControlLinked, kControlSeperate, kNumControlModes };
inline constexpr const char* gControlModeNames[] = {"Snap", "Linked", "Seperate", nullptr};

enum EBandType { kBark, kMel, kThirds, kBarkThirds, kMelThirds, kChromatic, kSixths, kNumBandTypes };
inline constexpr const char* gBandTypeNames[] = {"Bark",       "Mel",       "Thirds", "Bark Thirds",
                                                 "Mel Thirds", "Chromatic", "Sixths", nullptr};

// These two have more steps than choices, so that a new choice won't move the old ones in saved projects.
constexpr int kBandTypeSteps = 100;
constexpr int kGuideSteps = 1000;

// Each decoder stays inside its table, whatever the value.
EControlMode ValueToControlMode(float value);
EBandType ValueToBandType(float value);
int ValueToGuideIndex(float value);

/// The value of a colour setting that selects one of 8 shades of one of 16 base colours.
constexpr double ColourIndexToValue(int base, int shade)
{
    return (base * 8 + shade) / 128.0;
}
