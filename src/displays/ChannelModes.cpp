/*
 * Turns a pair of channel values into the one or two curves that the analyser draws of a column.
 * The predicates and the combining switch must agree: the graph chooses its drawing path by
 * IsTwoCurveMode, so a mode listed there needs both curves filled in by CombineChannels.
 */
#include "displays/ChannelModes.h"

#include <algorithm>
#include <cmath>

bool IsTwoCurveMode(int mode)
{
    switch (mode) {
    case kChannelModeLeftAndRight:
    case kChannelModeLeftRightTimeAv:
    case kChannelModeMidSide:
    case kChannelModeMidSideTimeAv:
        return true;
    default:
        return false;
    }
}

bool IsTimeAveragedMode(int mode)
{
    return mode == kChannelModeLeftRightTimeAv || mode == kChannelModeAverageTimeAv ||
           mode == kChannelModeMidSideTimeAv;
}

CombinedColumn CombineChannels(int mode, float left, float right, float leftPeak, float rightPeak)
{
    const float averagePeak = (leftPeak + rightPeak) / 2;
    switch (mode) {
    case kChannelModeLeft:
        return {1, {left, 0}, {leftPeak, 0}};
    case kChannelModeRight:
        return {1, {right, 0}, {rightPeak, 0}};
    case kChannelModeLeftAndRight:
    case kChannelModeLeftRightTimeAv:
        return {2, {left, right}, {leftPeak, rightPeak}};
    case kChannelModeMaximum:
        return {1, {std::max(left, right), 0}, {averagePeak, 0}};
    // Left 0.6 and right 0.2 give a mid of 0.4 and a side of 0.2.
    case kChannelModeMidSide:
    case kChannelModeMidSideTimeAv:
        // The side peak takes no absolute value: it lies on the bottom line when the right peak is the higher.
        return {2, {(left + right) / 2, std::abs(left - right) / 2}, {averagePeak, (leftPeak - rightPeak) / 2}};
    default:
        return {1, {(left + right) / 2, 0}, {averagePeak, 0}};
    }
}
