#include "framework/OAEffect.h"

#include "support/ScopedFlag.h"

using Direction = UndoHistory::Direction;

bool OAEffect::beginEdit(int index)
{
    if (index == kUndoTag || index == kRedoTag) {
        m_bUndoRedoButtonDown = true;
        index == kUndoTag ? Undo(false) : Redo(false);
    } else {
        StoreUndoPoint(kUndoGestureBegin, 0);
    }
    return AudioEffectX::beginEdit(index);
}

bool OAEffect::endEdit(int index)
{
    if (index == kUndoTag || index == kRedoTag)
        m_bUndoRedoButtonDown = false;
    else
        StoreUndoPoint(kUndoGestureEnd, 0);
    return AudioEffectX::endEdit(index);
}

void OAEffect::StoreUndoPoint(int index, float value)
{
    RecordUndoPoint(index, value, ParkedChange::kNoCause);
}

void OAEffect::RecordUndoPoint(int index, float value, int cause)
{
    if (index == kUndoGestureBegin)
        m_undoHistory.BeginGesture();
    else if (index == kUndoGestureEnd)
        m_undoHistory.EndGesture();
    else if (m_nUndoRecordingPauses == 0)
        m_undoHistory.Record(index, value, cause);
    CheckForChangeCanUndoOrRedo();
}

void OAEffect::Undo(bool inGroup)
{
    WalkUndoHistory(Direction::Back, inGroup);
}

void OAEffect::Redo(bool inGroup)
{
    WalkUndoHistory(Direction::Forward, inGroup);
}

// Changes that other threads make meanwhile are not recorded: each ends the preset as any edit does, but no undo
// takes it back.
void OAEffect::WalkUndoHistory(Direction direction, bool inGroup)
{
    const int entersGroup = direction == Direction::Back ? kUndoGestureEnd : kUndoGestureBegin;
    const auto valueToGiveBack = [this](int index) { return GetValueToGiveBack(index); };
    {
        const NoUndoRecording noRecording(*this);
        bool walked = false;
        do {
            const std::optional<UndoPoint> point = m_undoHistory.Step(direction, valueToGiveBack);
            if (!point)
                break;
            walked = true;
            // A follower came after the change it followed from.
            if (point->HasFollower() && direction == Direction::Back)
                PutBack(point->followerIndex, point->followerValue);
            if (point->IsChange())
                PutBack(point->index, point->value);
            else
                inGroup = point->index == entersGroup;
            if (point->HasFollower() && direction == Direction::Forward)
                PutBack(point->followerIndex, point->followerValue);
        } while (inGroup);
        if (walked)
            UndoStepPutBack(direction);
    }
    CheckForChangeCanUndoOrRedo();
}

/// Only the store itself is the walk's own. A change that the host makes when it hears of the value ends the preset as
/// any edit does, but recording is paused for the whole walk, so no undo takes it back.
void OAEffect::PutBack(int index, float value)
{
    {
        const platform::ThreadMark puttingBack(m_undoPuttingBackThread);
        const int outer = m_nUndoPutBackIndex.exchange(index);
        SetParameterEchoing(index, value, HostEcho::kLeaveToCaller);
        m_nUndoPutBackIndex = outer;
    }
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void OAEffect::SetParameterWithWalkedStep(Direction walked, int index, float value)
{
    m_undoHistory.JoinWalkedStep(walked, {index, GetValueToGiveBack(index)});
    SetParameterAutomatedUngated(index, value);
}

void OAEffect::CheckForChangeCanUndoOrRedo()
{
    const bool canUndo = m_undoHistory.CanStep(Direction::Back);
    const bool canRedo = m_undoHistory.CanStep(Direction::Forward);
    const bool undoChanged = m_bCanUndo.exchange(canUndo) != canUndo;
    const bool redoChanged = m_bCanRedo.exchange(canRedo) != canRedo;
    if (undoChanged || redoChanged)
        Request(&EditorLink::SetUndoRedoUpdatePending);
}

void OAEffect::ClearUndos()
{
    m_undoHistory.Clear();
    m_bCanUndo = false;
    m_bCanRedo = false;
    Request(&EditorLink::SetUndoRedoUpdatePending);
}

void OAEffect::SwitchABProgram()
{
    m_undoHistory.SwitchSet();
    {
        const NoUndoRecording noRecording(*this);
        const ScopedFlag switching(m_bSwitchingAB);
        // All values move before any is announced, so that the product never reacts to a mixture of the two sets.
        for (int index = 0; index < m_nNumABParams; ++index) {
            const float previous = GetParamPtr(index)->exchange(getParameter(m_nNumParams + index));
            *GetParamPtr(m_nNumParams + index) = previous;
            m_SnapshotProgram.SetParam(index, previous);
        }
        for (int index = 0; index < m_nNumABParams; ++index)
            AnnounceChangeFromSnapshot(index, HostEcho::kTellHost);
    }
    CheckForChangeCanUndoOrRedo();
}

void OAEffect::CopyAtoB()
{
    for (int index = 0; index < m_nNumABParams; ++index)
        *GetParamPtr(m_nNumParams + index) = getParameter(index);
    m_undoHistory.CopyToOtherSet();
}
