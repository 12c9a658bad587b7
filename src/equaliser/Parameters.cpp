/*
 * Decodes normalised parameter values into choices, keeping each result within its table.
 */
#include "equaliser/Parameters.h"

#include "equaliser/GuideTable.h"

#include <algorithm>

EControlMode ValueToControlMode(float value)
{
    return static_cast<EControlMode>(std::clamp(NormalisedToStep(value, kNumControlModes), 0, kNumControlModes - 1));
}

EBandType ValueToBandType(float value)
{
    return static_cast<EBandType>(std::clamp(NormalisedToStep(value, kBandTypeSteps), 0, kNumBandTypes - 1));
}

int ValueToGuideIndex(float value)
{
    const int step = NormalisedToStep(value, kGuideSteps);
    // Unlike the clamps above, a step outside the table falls back to "no guide" instead of the
    // nearest entry.
    return step >= 0 && step < kNumGuides ? step : 0;
}
