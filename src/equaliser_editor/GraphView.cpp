#include "equaliser_editor/GraphView.h"

#include "displays/FreqGraphs.h"
#include "displays/GraphScales.h"
#include "equaliser/Parameters.h"

namespace {

/// Within the limits, in order and at least `narrowest` wide. An end that is no number is taken as its limit.
ValueRange Sanitised(float a, float b, ValueRange limits, float narrowest)
{
    return ShownRange(a, b, limits, narrowest, limits);
}

} // namespace

FreqView FreqViewFromParams(float minParam, float maxParam)
{
    const auto [low, high] =
        Sanitised(GraphXToFreq(minParam), GraphXToFreq(maxParam), {gMinFreq, gMaxFreq}, CFreqGraph::kMinFreqSpan);
    return {low, high};
}

DbView DbViewFromParams(float minParam, float maxParam)
{
    const auto [bottom, top] =
        Sanitised(ValueToGainDb(minParam), ValueToGainDb(maxParam), {gMinGainDb, gMaxGainDb}, CFreqGraph::kMinDbSpan);
    return {bottom, top};
}
