#include "equaliser/AZIL2.h"

#include "support/ScopedFlag.h"

namespace {

bool NeedsFilterUpdate(int index)
{
    switch (index) {
    case kTrimLeft:
    case kTrimRight:
    case kShowFft:
    case kGraphMinFreq:
    case kGraphMaxFreq:
    case kGraphMinDb:
    case kGraphMaxDb:
    case kControlChannel:
    case kControlMode:
    case kBypass:
    case kFftSource:
    case kFftBands:
    case kGuideDisplay:
    case kIsPreset:
        return false;
    default:
        return index < kColourEqBoth || index > kGraphFill;
    }
}

} // namespace

bool AZIL2::ParamDiffersFromSnapshot(int index) const
{
    return index >= kPersistantParamBase || GetSnapshotParam(index) != getParameter(index);
}

void AZIL2::ParameterChanged(int index, bool differs)
{
    MaybeEndPreset(index);

    if (index == kTrimLink && IsParamOn(kTrimLink))
        trimLinkOffset = getParameter(kTrimRight) - getParameter(kTrimLeft);
    else if (index == kControlMode && GetControlMode() == kControlLinked)
        linkedSnapshot.CopyValuesFrom(*GetCurrentProgramRecord());
    else if (index == kBandType && IsNewLayoutFromEditor())
        DeriveGainsForNewLayout();

    if (differs && NeedsFilterUpdate(index))
        SetFiltersNeedUpdating();
}

/// From its first real edit on, a program keeps settings of its own. Undo and redo bring back "Is Preset" as it was
/// recorded beside the edit that ended it, and so end nothing themselves.
void AZIL2::MaybeEndPreset(int index)
{
    if (index >= kPersistantParamBase || index == kGuideDisplay || index == kIsPreset || !IsParamOn(kIsPreset) ||
        IsWalkingUndoHistory())
        return;
    if (IsParamOn(index) && getParameter(index) != m_DefaultProgram.GetParam(index))
        SetParameterAutomatedUngated(kIsPreset, 0);
}

/// The other A/B set brings the gains that go with its layout, so a switch doesn't count.
bool AZIL2::IsNewLayoutFromEditor() const
{
    return GetEditor() && GetEditor()->GetIsChangeFromGui() && !IsSwitchingAB() && !IsParamOn(kIsPreset) &&
           GetBandType() != ValueToBandType(GetSnapshotParam(kBandType));
}

/// Lets the user keep the curve: the new bands sample the old ones' own curve. "Depth" and the filters' skirts stay
/// out of it, as they will be applied to the new bands in turn.
void AZIL2::DeriveGainsForNewLayout()
{
    const BandLayout& oldLayout = GetBandLayout(ValueToBandType(GetSnapshotParam(kBandType)));
    const BandLayout& newLayout = GetBandLayout(GetBandType());
    const IdealResponse oldCurve(oldLayout, GetBandGains(1), getParameter(kContour), {});

    const ScopedFlag noUpdates(m_updatesDisabled);
    beginEdit(gBandGainParam[0]);
    for (int band = 0; band < kMaxBands; ++band) {
        IdealResponse::ChannelLevels levels{gMinGainDb, gMinGainDb};
        if (band < newLayout.numBands)
            levels = oldCurve.CalcResponseAt(FreqToGraphX(newLayout.centres[band]));
        for (int channel = 0; channel < kNumEqChannels; ++channel) {
            SetParameterAutomatedUngated(gBandGainParam[GetBandChannelIndex(band, channel)],
                                         GainDbToValue(static_cast<float>(levels[channel])));
        }
    }
    endEdit(gBandGainParam[0]);
}
