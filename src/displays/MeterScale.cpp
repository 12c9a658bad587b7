#include "displays/MeterScale.h"

#include "support/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr float kAmplitudeFloor = 1e-10f;
/// How fast a hold sinks: by (ms since the previous redraw) to this power.
constexpr double kHoldDecayExponent = 0.005;

constexpr float kLowestStop = -200;

/// Labels come no closer than this to the one before.
constexpr int kMinLabelSpacing = 10;
/// Room above the bar top and above the bar bottom for a label's text.
constexpr int kLabelMargin = 12;
/// More than a meter can show; only a fault could reach it.
constexpr int kMaxLabelSteps = 1000;

struct LabelStep {
    float pixelsPerDbAbove; ///< the step applies when the scale has more pixels per dB than this
    float step;
    const char* format;
};

constexpr LabelStep kLabelSteps[] = {
    {60, 0.5f, "%s%.1f"},
    {20, 1, "%s%.0f"},
    {10, 2, "%s%.0f"},
    {0, 4, "%s%.0f"},
};

const LabelStep& ChooseLabelStep(float pixelsPerDb)
{
    for (const LabelStep& step : kLabelSteps) {
        if (pixelsPerDb > step.pixelsPerDbAbove)
            return step;
    }
    return kLabelSteps[std::size(kLabelSteps) - 1];
}

} // namespace

float ApplyBallistics(float shown, float level, const Ballistics& ballistics)
{
    const float target = std::isnan(level) ? 0.0f : std::min(level, 1.0f);
    const float from = std::isnan(shown) ? 0.0f : shown;
    const float keep = target > from ? ballistics.rise : ballistics.fall;
    return (1 - keep) * target + keep * from;
}

void AdvanceHold(MeterBar& bar, uint32_t now, uint32_t holdTimeMs)
{
    // A difference of tick counts stays right when the count wraps.
    const auto elapsed = static_cast<int32_t>(now - bar.holdUntil);
    if (elapsed > 0) {
        const double held = bar.hold > kAmplitudeFloor ? bar.hold : kAmplitudeFloor;
        bar.hold = static_cast<float>(std::exp(std::log(held) - kHoldDecayExponent * std::log(double(elapsed))));
        bar.holdUntil = now;
    }
    if (bar.shown >= bar.hold) {
        bar.hold = bar.shown;
        bar.holdUntil = now + holdTimeMs;
    }
}

float AmplitudeToDb(float amplitude)
{
    return kDbPerNeper * std::log(amplitude > kAmplitudeFloor ? amplitude : kAmplitudeFloor);
}

void FormatMeterReadout(char* text, size_t capacity, const char* format, float level, float floor)
{
    if (level > -floor)
        std::snprintf(text, capacity, format, -level + 0.0f);
    else
        std::snprintf(text, capacity, "-");
}

MeterStops MakeMeterStops(float reference, float middleBound, float lowBound, const MeterColours& colours)
{
    const float lowRel = lowBound - reference;
    const float midRel = middleBound - reference;
    const float third = (midRel - lowRel) / 3;
    return {{
        {kLowestStop, colours.low},
        {lowRel - third, colours.low},
        {lowRel + third, colours.middle},
        {midRel - third, colours.middle},
        {midRel + third, colours.high},
        {kEndOfGradient, colours.high},
    }};
}

int MeterGeometry::DbToY(float dB, bool clamp) const
{
    const int y = TruncateToInt(barTop + static_cast<double>(BarHeight()) * (top - dB) / (top - bottom));
    return clamp ? std::clamp(y, barTop, barBottom) : y;
}

int MakeMeterLabels(const MeterGeometry& geometry, float reference, MeterLabel* labels, int capacity)
{
    const float range = geometry.top - geometry.bottom;
    if (!(range > 0) || geometry.BarHeight() <= 0)
        return 0;
    const LabelStep& choice = ChooseLabelStep(static_cast<float>(geometry.BarHeight()) / range);
    const float step = choice.step;

    int count = 0;
    int lastY = -20;
    // Returns the label's row, whether it is written or not.
    const auto add = [&](const char* prefix, float value, float level) {
        const int y =
            geometry.barTop + TruncateToInt(geometry.BarHeight() * (static_cast<double>(geometry.top) - level) / range);
        if (std::abs(y - lastY) > kMinLabelSpacing && y >= geometry.barTop - kLabelMargin && count < capacity) {
            MeterLabel& label = labels[count++];
            label.y = y;
            std::snprintf(label.text, sizeof label.text, choice.format, prefix, value + 0.0f);
            lastY = y;
        }
        return y;
    };

    // The K scales count upwards from their reference too.
    if (reference > 0) {
        for (int i = 1; i < kMaxLabelSteps; ++i) {
            const float value = static_cast<float>(i) * step;
            if (reference - value < step) {
                add("+", reference, 0);
                break;
            }
            add("+", value, value - reference);
        }
    }
    for (int i = 0; i < kMaxLabelSteps; ++i) {
        const float value = -static_cast<float>(i) * step;
        if (add("", value, value - reference) >= geometry.barBottom - kLabelMargin)
            break;
    }
    return count;
}
