#include "framework/UndoHistory.h"

void UndoHistory::Ring::Push(UndoPoint point)
{
    At(0) = point;
    Move(1);
    At(0) = {}; // cuts off what could have been redone, or the oldest entry
}

void UndoHistory::Record(int index, float value)
{
    const UndoPoint point{index, value};
    if (!point.IsChange())
        return;

    const LockHolder hold(&m_lock);
    if (IsInGesture()) {
        if (m_changedInGesture[index])
            return;
        if (m_changedInGesture.none())
            ActiveRing().Push({kUndoGestureBegin});
        m_changedInGesture[index] = true;
    }
    ActiveRing().Push(point);
}

void UndoHistory::BeginGesture()
{
    const LockHolder hold(&m_lock);
    ++m_gestureDepth;
}

void UndoHistory::EndGesture()
{
    const LockHolder hold(&m_lock);
    if (IsInGesture() && --m_gestureDepth == 0)
        SealGesture();
}

/// Makes one step of what the open gesture has recorded so far. A single change needs no markers.
void UndoHistory::SealGesture()
{
    Ring& ring = ActiveRing();
    const size_t changes = m_changedInGesture.count();
    m_changedInGesture.reset();

    if (changes == 1) {
        const UndoPoint change = ring.At(-1);
        ring.Move(-2);
        ring.Push(change);
    } else if (changes > 1) {
        ring.Push({kUndoGestureEnd});
    }
}

UndoPoint* UndoHistory::MoveOver(Direction direction)
{
    SealGesture();
    Ring& ring = ActiveRing();
    UndoPoint& entry = ring.Next(direction);
    if (entry.IsEmpty())
        return nullptr;
    ring.Move(direction == Direction::Back ? -1 : 1);
    return &entry;
}

bool UndoHistory::CanStep(Direction direction)
{
    const LockHolder hold(&m_lock);
    return !ActiveRing().Next(direction).IsEmpty();
}

void UndoHistory::SwitchSet()
{
    const LockHolder hold(&m_lock);
    SealGesture();
    m_nABSet = 1 - m_nABSet;
}

void UndoHistory::CopyToOtherSet()
{
    const LockHolder hold(&m_lock);
    SealGesture();
    m_rings[1 - m_nABSet] = ActiveRing();
}

void UndoHistory::Clear()
{
    const LockHolder hold(&m_lock);
    m_changedInGesture.reset();
    for (Ring& ring : m_rings) {
        ring.points.fill({});
        ring.position = 0;
    }
}
