#pragma once

// One index space serves the host's parameters, the tags of the editor's controls and the undo history.

#include "support/Numeric.h"

#include <cmath>
#include <numbers>

constexpr int kNumPrograms = 20;
constexpr int kMaxParams = 3000; ///< Indices below this belong to the host.

constexpr int kPersistantParamBase = 9000; ///< Settings kept on the machine instead of in the project.
constexpr int kMaxPersistantParams = 100;
constexpr int kNoParamTag = 9999; ///< A control bound to no parameter.
constexpr int kUndoTag = 10001;   ///< `beginEdit` with this tag undoes a step.
constexpr int kRedoTag = 10002;
constexpr int kUndoGestureBegin = 10003; ///< Marks the start of a gesture in the undo history.
constexpr int kUndoGestureEnd = 10004;

/// The nearest of `numSteps` steps for a value in 0..1. Other values give steps outside that range.
constexpr int NormalisedToStep(float value, int numSteps)
{
    return TruncateToInt((numSteps - 1) * static_cast<double>(value) + 0.5);
}

constexpr double StepToNormalised(int step, int numSteps)
{
    return static_cast<double>(step) / (numSteps - 1);
}

constexpr double gNepersPerDb = std::numbers::ln10 / 20;

inline double DbToLinear(double db)
{
    return std::exp(db * gNepersPerDb);
}

inline double LinearToDb(double linear)
{
    return std::log(linear) / gNepersPerDb;
}
