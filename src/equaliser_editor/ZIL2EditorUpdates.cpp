// How the panel follows the parameters: the idle step, `UpdateUi`, the graph's ranges and the response curves.

#include "equaliser_editor/ZIL2Editor.h"

#include "displays/LevelMeter.h"
#include "equaliser_editor/GraphView.h"
#include "equaliser_editor/ZIL2CompositeGraph.h"
#include "resources/ResourceIds.h"

#include <cmath>

namespace {

/// The analyser's bands that match each layout's while "FFT Bands" is on.
constexpr EBandScale kBandScaleOfLayout[kNumBandTypes] = {
    kBandScaleBarks,     kBandScaleMels,      kBandScaleOctaveThirds, kBandScaleBarkThirds,
    kBandScaleMelThirds, kBandScaleChromatic, kBandScaleOctaveSixths,
};

constexpr CColor kSelectedSlotColour = kGreyCColor;

/// Two stored values differ unless they are equal; a NaN differs from everything.
bool Differ(float a, float b)
{
    return !(a == b);
}

} // namespace

void ZIL2Editor::IdleInner()
{
    if (m_equaliser.IsFilterUpdatePending())
        m_equaliser.UpdateFilters();
    if (m_pGraph) {
        if (m_bCurvesStalePending.exchange(false))
            m_pGraph->MarkCurvesStale();
        m_pGraph->setDirty(true);
    }
    if (CLevelMeter* meter = m_pLevelMeter.load())
        meter->setDirty(true);
    if (m_bLeftRightCheckPending)
        CheckShouldDisplayLeftRight();
    MaybeRebuildForWysiwyg();
}

/// The setting may also change without a parameter change, when another instance changes the linked settings.
void ZIL2Editor::MaybeRebuildForWysiwyg()
{
    if (m_pGraph && m_equaliser.IsWysiwyg() != m_bGraphShowsWysiwyg)
        SetRefreshPending();
}

/// The channels are shown together exactly when they are alike in every band and filter and edited together.
bool ZIL2Editor::CheckShouldDisplayLeftRightInner()
{
    m_bLeftRightCheckPending = false;
    if (m_equaliser.GetControlMode() == kControlSeperate)
        return true;
    for (int band = 0; band < kMaxBands; ++band) {
        if (Differ(Param(gBandGainParam[GetBandChannelIndex(band, 0)]),
                   Param(gBandGainParam[GetBandChannelIndex(band, 1)])))
            return true;
    }
    constexpr FilterParams const* kFilters[] = {kHighPassParams, kLowPassParams};
    for (const FilterParams* filter : kFilters) {
        if (Differ(Param(filter[0].on), Param(filter[1].on)))
            return true;
    }
    for (const FilterParams* filter : kFilters) {
        if (Differ(Param(filter[0].frequency), Param(filter[1].frequency)))
            return true;
    }
    return false;
}

bool ZIL2Editor::CheckShouldDisplayLeftRight()
{
    m_bDisplayLeftRight = CheckShouldDisplayLeftRightInner();
    return m_bDisplayLeftRight;
}

void ZIL2Editor::UpdateUi()
{
    if (!GetIsOpen() || !IsFrontShown())
        return;

    if (m_bLeftRightCheckPending)
        CheckShouldDisplayLeftRight();
    const bool changed = m_nLastSeenSelectedHandle != m_nSelectedHandle;
    if (!m_bDisplayLeftRight && m_nSelectedHandle >= kMaxBands)
        m_nSelectedHandle = m_nSelectedHandle % kMaxBands;

    const int channel = GetControlChannel();
    UpdateChannelButtons(channel);
    m_nLastSeenSelectedHandle = m_nSelectedHandle;
    if (changed) {
        // The control channel follows the handle last edited.
        const int handleChannel = m_nSelectedHandle / kMaxBands;
        if (handleChannel != GetControlChannel())
            SetParam(kControlChannel, static_cast<float>(handleChannel));
    }
    UpdateFilterControls(channel);
    UpdateBandScale();
    if (m_pBandTypeMenu)
        m_pBandTypeMenu->setValue(static_cast<float>(m_equaliser.GetBandType()));
    UpdateGraph(false);
    UpdateColorControls();
}

void ZIL2Editor::UpdateChannelButtons(int channel)
{
    if (!m_pChannelsButton || !m_pLeftButton || !m_pRightButton || !m_pLinkButton)
        return;
    m_pLeftButton->setValue(m_bDisplayLeftRight && channel == 0 ? 1.0f : 0.0f);
    m_pRightButton->setValue(m_bDisplayLeftRight && channel == 1 ? 1.0f : 0.0f);
    const EControlMode mode = m_equaliser.GetControlMode();
    m_pChannelsButton->setValue(mode == kControlSnap ? 1.0f : 0.0f);
    m_pLinkButton->setValue(mode == kControlLinked ? 1.0f : 0.0f);
}

void ZIL2Editor::UpdateFilterControls(int channel)
{
    const FilterParams& highPass = kHighPassParams[channel];
    const FilterParams& lowPass = kLowPassParams[channel];
    if (m_pHpfButton)
        m_pHpfButton->setValue(IsOn(highPass.on) ? 1.0f : 0.0f);
    if (m_pLpfButton)
        m_pLpfButton->setValue(IsOn(lowPass.on) ? 1.0f : 0.0f);
    if (m_pHpfFreqDrag)
        m_pHpfFreqDrag->setValue(GraphXToFreq(Param(highPass.frequency)));
    if (m_pLpfFreqDrag)
        m_pLpfFreqDrag->setValue(GraphXToFreq(Param(lowPass.frequency)));
}

/// Also restarts the analyser's peak lines, as every setting of the scale does.
void ZIL2Editor::UpdateBandScale()
{
    if (!m_pGraph)
        return;
    m_pGraph->SetBandScale(IsOn(kFftBands) ? kBandScaleOfLayout[m_equaliser.GetBandType()] : kBandScaleFull);
}

void ZIL2Editor::UpdateColorControls()
{
    if (!m_pColorPicker)
        return;
    for (int slot = 0; slot < kNumColourSettings; ++slot) {
        if (m_pColorSlotButtons[slot])
            m_pColorSlotButtons[slot]->GetLabel().setBackColor(slot == m_nSelectedColorSlot ? kSelectedSlotColour
                                                                                            : kBlackCColor);
    }
    m_pColorPicker->setValue(m_equaliser.GetPersistantParam(kPersistantParamBase + m_nSelectedColorSlot));
    m_pColorPicker->setDirty(true);
    if (m_pFillButton)
        m_pFillButton->SetText(m_equaliser.IsPersistantParamOn(kGraphFill) ? "Switch Fill Off" : "Switch Fill On");
}

/// The graph shows a valid view whatever the host has set the four range parameters to, which keep their values.
void ZIL2Editor::UpdateGraph(bool force)
{
    if (!m_pGraph)
        return;

    const bool analyserOn = IsOn(kShowFft);
    if (analyserOn != m_pGraph->IsAnalyserOn()) {
        m_pGraph->SetAnalyserOn(analyserOn);
        m_pGraph->SetBackgroundDirty(true);
    }

    const FreqView freq = FreqViewFromParams(Param(kGraphMinFreq), Param(kGraphMaxFreq));
    if (force || freq != FreqView{m_pGraph->GetFreqLow(), m_pGraph->GetFreqHigh()}) {
        m_pGraph->SetFreqRange(freq.low, freq.high, true);
        m_pGraph->SetBackgroundDirty(true);
        TakeAxisFromGraph();
    }

    const DbView db = DbViewFromParams(Param(kGraphMinDb), Param(kGraphMaxDb));
    if (force || db != DbView{m_pGraph->GetDbBottom(), m_pGraph->GetDbTop()}) {
        m_pGraph->SetDbRange(db.bottom, db.top);
        m_pGraph->SetBackgroundDirty(true);
        m_pGraph->MarkCurvesStale();
    }
}

/// The curves and handles are worked out on the axis of the graph that shows them. A graph that has just been built
/// starts with the full range, whatever the graph before it showed.
void ZIL2Editor::TakeAxisFromGraph()
{
    m_fLogFreqLow = std::log(m_pGraph->GetFreqLow());
    m_fLogFreqSpan = std::log(m_pGraph->GetFreqHigh()) - m_fLogFreqLow;
    m_pGraph->MarkCurvesStale();
}

void ZIL2Editor::CacheFilterGraph()
{
    if (m_pGraph)
        m_pGraph->CacheHandles();

    const CurveAxis axis = GetCurveAxis();
    if (m_equaliser.IsWysiwyg()) {
        const float sampleRate = m_equaliser.getSampleRate();
        const bool read = m_equaliser.ReadAppliedResponses([&](auto channel0, auto channel1) {
            SampleAppliedResponse(channel0, channel1, sampleRate, axis, m_dResponseDb);
        });
        // The curve drawn so far stays: new kernels are on their way, or the last design failed and the kernels
        // in use stay until the next request.
        if (!read)
            return;
    } else {
        SampleDesignedResponse(m_equaliser.GetIdealResponse(), axis, m_dResponseDb);
    }

    if (m_pGraph) {
        m_pGraph->ClearCurvesStale();
        m_pGraph->setDirty(true);
    }
}

void ZIL2Editor::UpdateABControls()
{
    FlipEditor::UpdateABControls();
    if (m_pCopyButton)
        m_pCopyButton->setBackground(GetBitmap(m_equaliser.GetABSet() != 0 ? kBitmapCopyBToA : kBitmapCopyAToB));
}
