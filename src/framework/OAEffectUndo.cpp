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
    if (index == kUndoGestureBegin)
        m_undoHistory.BeginGesture();
    else if (index == kUndoGestureEnd)
        m_undoHistory.EndGesture();
    else if (m_nUndoRecordingPauses == 0)
        m_undoHistory.Record(index, value);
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

void OAEffect::WalkUndoHistory(Direction direction, bool inGroup)
{
    const int entersGroup = direction == Direction::Back ? kUndoGestureEnd : kUndoGestureBegin;
    const auto currentValue = [this](int index) { return getParameter(index); };
    const NoUndoRecording noRecording(*this);
    // Only the walk's own changes: another thread's are edits of their own.
    const platform::ThreadMark walking(m_walkingUndoThread);
    do {
        const std::optional<UndoPoint> point = m_undoHistory.Step(direction, currentValue);
        if (!point)
            break;
        if (point->IsChange())
            SetParameterAutomatedUngated(point->index, point->value);
        else
            inGroup = point->index == entersGroup;
    } while (inGroup);
    CheckForChangeCanUndoOrRedo();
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
