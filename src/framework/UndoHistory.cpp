#include "framework/UndoHistory.h"

#include <cstdlib>

void UndoHistory::Ring::Push(UndoPoint point)
{
    At(0) = point;
    Move(1);
    At(0) = {}; // cuts off what could have been redone, or the oldest entry
}

// The cells count the laps of the queue, so that a pusher and a popper each see whether a cell is theirs to take.

ParkedChanges::ParkedChanges()
{
    for (size_t i = 0; i < kCapacity; ++i)
        m_cells[i].sequence.store(i, std::memory_order_relaxed);
}

bool ParkedChanges::TryPush(const ParkedChange& change)
{
    size_t position = m_pushPosition.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = m_cells[position % kCapacity];
        const auto lap = static_cast<std::ptrdiff_t>(cell.sequence.load(std::memory_order_acquire) - position);
        if (lap == 0) {
            if (m_pushPosition.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                cell.change = change;
                cell.sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        } else if (lap < 0) {
            return false;
        } else {
            position = m_pushPosition.load(std::memory_order_relaxed);
        }
    }
}

std::optional<ParkedChange> ParkedChanges::TryPop()
{
    const size_t position = m_popPosition.load(std::memory_order_relaxed);
    Cell& cell = m_cells[position % kCapacity];
    if (cell.sequence.load(std::memory_order_acquire) != position + 1)
        return std::nullopt;
    const ParkedChange change = cell.change;
    m_popPosition.store(position + 1, std::memory_order_relaxed);
    cell.sequence.store(position + kCapacity, std::memory_order_release);
    return change;
}

bool ParkedChanges::HasWaiting() const
{
    const size_t position = m_popPosition.load(std::memory_order_relaxed);
    return m_cells[position % kCapacity].sequence.load(std::memory_order_acquire) == position + 1;
}

UndoHistory::Holder::Holder(UndoHistory& history) : m_history(history)
{
    m_history.m_lock.HoldLock();
    m_history.RecordParked();
}

UndoHistory::Holder::~Holder()
{
    m_history.RecordParked();
    m_history.PublishCanStep();
    m_history.m_lock.ReleaseLock();
    // A change parked after the last look, while the lock was still held, would wait for the next holder.
    m_history.m_handOver.fetch_add(1, std::memory_order_acq_rel);
    m_history.RecordParkedIfFree();
}

// Every change goes through the queue, so that changes from all threads reach the rings in the order they came.
void UndoHistory::Record(int index, float value, int cause)
{
    const ParkedChange change{{index, value}, cause};
    if (!change.point.IsChange())
        return;
    // Full only when the history has been busy through a burst of a thousand changes. The audio thread can't wait for
    // room, so the change goes unrecorded.
    if (!m_parked.TryPush(change))
        return;
    m_handOver.fetch_add(1, std::memory_order_acq_rel);
    RecordParkedIfFree();
}

void UndoHistory::RecordParkedIfFree()
{
    while (m_parked.HasWaiting()) {
        {
            const TryLockHolder hold(&m_lock);
            if (!hold)
                return; // the holder records them before it lets go
            RecordParked();
            PublishCanStep();
        }
        // Like every holder that lets go, before it looks at the queue again.
        m_handOver.fetch_add(1, std::memory_order_acq_rel);
    }
}

void UndoHistory::RecordParked()
{
    while (const std::optional<ParkedChange> change = m_parked.TryPop())
        RecordHeld(*change);
}

void UndoHistory::RecordHeld(const ParkedChange& change)
{
    const UndoPoint& point = change.point;
    if (IsInGesture()) {
        // A change that follows from another is one more of the gesture's.
        if (m_changedInGesture[point.index])
            return;
        if (m_changedInGesture.none())
            ActiveRing().Push({kUndoGestureBegin});
        m_changedInGesture[point.index] = true;
    } else if (UndoPoint& last = ActiveRing().At(-1);
               change.cause != ParkedChange::kNoCause && last.index == change.cause && !last.HasFollower()) {
        last.followerIndex = point.index;
        last.followerValue = point.value;
        return;
    }
    ActiveRing().Push(point);
}

void UndoHistory::PublishCanStep()
{
    m_canStep[0] = !ActiveRing().Next(Direction::Back).IsEmpty();
    m_canStep[1] = !ActiveRing().Next(Direction::Forward).IsEmpty();
}

void UndoHistory::BeginGesture()
{
    const Holder hold(*this);
    ++m_gestureDepth;
}

void UndoHistory::EndGesture()
{
    const Holder hold(*this);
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

void UndoHistory::JoinWalkedStep(Direction walked, UndoPoint point)
{
    const Holder hold(*this);
    Ring& ring = ActiveRing();
    // A walk leaves the position at the step's edge: before its first entry after an undo, past its last after a redo.
    const int edge = walked == Direction::Back ? 0 : -1;
    const int inward = walked == Direction::Back ? 1 : -1;
    UndoPoint& first = ring.At(edge);
    if (first.IsEmpty())
        return;
    // A gesture is walked from the marker at the edge to the one at its other end.
    const bool isGesture = !first.IsChange();
    for (int offset = edge; std::abs(offset) < kUndoRingSize; offset += inward) {
        const UndoPoint& entry = ring.At(offset);
        if (entry.index == point.index || entry.followerIndex == point.index)
            return;
        if (!isGesture || entry.IsEmpty() || (offset != edge && !entry.IsChange()))
            break;
    }
    if (!first.HasFollower()) {
        first.followerIndex = point.index;
        first.followerValue = point.value;
    }
}

void UndoHistory::SwitchSet()
{
    const Holder hold(*this);
    SealGesture();
    m_nABSet = 1 - m_nABSet;
}

void UndoHistory::CopyToOtherSet()
{
    const Holder hold(*this);
    SealGesture();
    m_rings[1 - m_nABSet] = ActiveRing();
}

void UndoHistory::Clear()
{
    const Holder hold(*this);
    m_changedInGesture.reset();
    for (Ring& ring : m_rings) {
        ring.points.fill({});
        ring.position = 0;
    }
}
