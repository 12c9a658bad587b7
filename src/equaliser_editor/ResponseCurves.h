#pragma once

// The response curves that the graph draws, one level per column: either the response as designed, at any frequency,
// or the one that the kernels apply, read from their bins.

#include "dsp/Complex.h"
#include "equaliser/IdealResponse.h"

#include <array>
#include <span>

/// The graph's width, and so the number of points of each curve.
constexpr int kResponseColumns = 472;

/// In dB, for each column from the left.
using ResponseCurve = std::array<double, kResponseColumns>;
using ResponseCurves = std::array<ResponseCurve, kNumEqChannels>;

/// The graph's frequency axis as the curves see it.
struct CurveAxis {
    float logFreqLow;  ///< ln of the lowest frequency shown
    float logFreqSpan; ///< ln of the ratio of the highest frequency shown to the lowest; above 0
};

/// How many of `columns` columns, spread over `axis`, lie below half the sample rate. 0 at a rate of 0.
int ColumnsBelowHalfRate(const CurveAxis& axis, double sampleRate, int columns);

/// The designed response at each column's frequency, whatever the sample rate.
void SampleDesignedResponse(const IdealResponse& response, const CurveAxis& axis, ResponseCurves& curves);

/// The response of two kernels, each given as its bins from 0 Hz to half the sample rate. A column between two bins
/// is interpolated in dB; the columns from half the sample rate up show 0 dB. No bin beyond the last is ever read.
void SampleAppliedResponse(std::span<const Complex<double>> channel0, std::span<const Complex<double>> channel1,
                           double sampleRate, const CurveAxis& axis, ResponseCurves& curves);
