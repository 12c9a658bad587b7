#include "equaliser_editor/GraphView.h"

#include "equaliser/Parameters.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// Both ends within [lowest, highest], in order and at least `narrowest` apart. A NaN end is taken as the limit.
std::pair<float, float> Sanitised(float a, float b, float lowest, float highest, float narrowest)
{
    const auto limited = [&](float value, float fallback) {
        return std::isnan(value) ? fallback : std::clamp(value, lowest, highest);
    };
    float low = limited(a, lowest);
    float high = limited(b, highest);
    if (low > high)
        std::swap(low, high);
    if (high - low < narrowest) {
        high = std::min(low + narrowest, highest);
        low = high - narrowest;
    }
    return {low, high};
}

} // namespace

FreqView FreqViewFromParams(float minParam, float maxParam)
{
    const auto [low, high] = Sanitised(GraphXToFreq(minParam), GraphXToFreq(maxParam), kGraphLowestFreq,
                                       kGraphHighestFreq, kNarrowestFreqView);
    return {low, high};
}

DbView DbViewFromParams(float minParam, float maxParam)
{
    const auto [bottom, top] =
        Sanitised(ValueToGainDb(minParam), ValueToGainDb(maxParam), kGraphLowestDb, kGraphHighestDb, kNarrowestDbView);
    return {bottom, top};
}
