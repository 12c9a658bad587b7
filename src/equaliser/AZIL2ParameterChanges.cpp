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

// "Is Preset" says that the program still holds untouched settings: choosing it again copies the settings in use over
// it. So it is never on while the program holds an edit, in either A/B set, and the rule lives here whole:
// - The first real edit ends the preset, and the end follows that edit: one undo step takes back both, one redo step
//   brings back both, whether the edit came from the editor or from the host.
// - Undo and redo bring "Is Preset" back as it was recorded beside the edit, and so the values that a walk puts back
//   end nothing themselves. Any other change does, on any thread.
// - Where the history holds no end beside the edit, as for an edit in one set after the preset ended in the other,
//   the step just put back ends the preset if the program holds an edit, and that end becomes part of the step.

/// A value that is neither 0 nor the factory default, of any parameter but the guide and the flag itself. A quality
/// setting is edited when it chooses otherwise than a new program, whatever value stands for the choice: undo gives
/// back a choice as the value that stands for it.
bool AZIL2::IsEditOfTheProgram(int index) const
{
    if (index >= kPersistantParamBase || index == kGuideDisplay || index == kIsPreset)
        return false;
    if (const std::optional<bool> chosenAsNew = ChoosesAsNewProgram(index))
        return !*chosenAsNew;
    return IsParamOn(index) && getParameter(index) != m_DefaultProgram.GetParam(index);
}

bool AZIL2::HoldsEdit() const
{
    for (int index = 0; index < kNumHostParams; ++index) {
        if (IsEditOfTheProgram(index))
            return true;
    }
    return false;
}

/// A change to 0 ends nothing, even of a quality setting whose choice in force it leaves.
void AZIL2::MaybeEndPreset(int index)
{
    if (IsParamOn(kIsPreset) && IsParamOn(index) && IsEditOfTheProgram(index) && !IsUndoPuttingBack(index))
        SetParameterFollowing(index, kIsPreset, 0);
}

void AZIL2::UndoStepPutBack(UndoHistory::Direction walked)
{
    if (IsParamOn(kIsPreset) && HoldsEdit())
        SetParameterWithWalkedStep(walked, kIsPreset, 0);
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
