#pragma once

#include "toolkit/Color.h"

/// How the analyser shows the left and right curves.
enum EChannelMode {
    kChannelModeLeft,
    kChannelModeRight,
    kChannelModeLeftAndRight,
    kChannelModeMaximum,
    kChannelModeAverage,
    kChannelModeLeftRightTimeAv, ///< "L and R Time Av"
    kChannelModeAverageTimeAv,   ///< "Av Time Av"
    kChannelModeMidSide,
    kChannelModeMidSideTimeAv, ///< "M/S Time Av"
    kNumChannelModes
};

/// What a mode draws of one column, given the left and right values and their peaks.
struct CombinedColumn {
    int curves = 1;
    float value[2] = {};
    float peak[2] = {};
};

bool IsTwoCurveMode(int mode);
bool IsTimeAveragedMode(int mode);
/// A mode outside the enumeration combines as the average.
CombinedColumn CombineChannels(int mode, float left, float right, float leftPeak, float rightPeak);

/// The colours of one drawn curve.
struct ChannelColours {
    VSTGUI::CColor plain;
    VSTGUI::CColor peak;
    VSTGUI::CColor bright;
};
