#pragma once

#include "framework/ParameterSpace.h"
#include "support/Lock.h"

#include <array>
#include <atomic>
#include <bitset>
#include <optional>

constexpr int kUndoRingSize = 10000;

/// A parameter and the value to give back to it, or a gesture's marker. Either may carry a follower: a change of
/// another parameter that followed from the step, which undo and redo take back and bring back with it.
struct UndoPoint {
    static constexpr int kEmpty = -1;

    int index = kEmpty;
    float value = 0;
    int followerIndex = kEmpty;
    float followerValue = 0;

    bool IsEmpty() const { return index == kEmpty; }
    bool IsChange() const { return index >= 0 && index < kNoParamTag; }
    bool HasFollower() const { return followerIndex != kEmpty; }
};

/// A change on its way to the rings. `cause`, where there is one, is the parameter whose change it followed from.
struct ParkedChange {
    static constexpr int kNoCause = -1;

    UndoPoint point;
    int cause = kNoCause;
};

/// Changes that callers leave while the history is busy, in the order they came, for the next holder of its lock to
/// record. A bounded lock-free queue: any thread may push without taking a lock, and only the holder of the lock pops.
class ParkedChanges {
public:
    static constexpr size_t kCapacity = 1024;

    ParkedChanges();
    /// False when the queue is full.
    bool TryPush(const ParkedChange& change);
    std::optional<ParkedChange> TryPop();
    bool HasWaiting() const;

private:
    struct Cell {
        std::atomic<size_t> sequence;
        ParkedChange change;
    };

    std::array<Cell, kCapacity> m_cells;
    std::atomic<size_t> m_pushPosition{0};
    std::atomic<size_t> m_popPosition{0};
};

/// The undo rings of the two A/B sets. Recording is lock-free, so that a host may automate from its audio thread; the
/// other operations take a lock, which is never held around a call out.
///
/// A gesture leaves no trace until it changes something. Gestures may nest, and the outermost makes the step.
class UndoHistory {
public:
    enum class Direction { Back, Forward };

    /// [any] Records a parameter's value from before a change. Within a gesture only its first change counts. While
    /// another thread works on the history, the change waits in a queue for that thread to record it.
    ///
    /// A change that followed from the change of `cause` just recorded becomes, outside a gesture, that change's
    /// follower, so that the two are one step; where that change is not the last entry, it is a step of its own.
    void Record(int index, float value, int cause = ParkedChange::kNoCause);
    void BeginGesture();
    void EndGesture();
    bool IsInGesture() const { return m_gestureDepth > 0; }

    /// Moves over one entry and returns it, or nothing at the end of the history. The entry keeps the parameter's
    /// `currentValue(index)` instead, for the way back.
    template <class CurrentValue>
    std::optional<UndoPoint> Step(Direction direction, CurrentValue currentValue)
    {
        const Holder hold(*this);
        UndoPoint* entry = MoveOver(direction);
        if (!entry)
            return std::nullopt;
        const UndoPoint passed = *entry;
        if (entry->IsChange())
            entry->value = currentValue(entry->index);
        if (entry->HasFollower())
            entry->followerValue = currentValue(entry->followerIndex);
        return passed;
    }

    /// Gives the step that the last walk passed over, in `walked`, the follower `point`, unless the step holds that
    /// parameter already: its value on record is then the one to give back already.
    void JoinWalkedStep(Direction walked, UndoPoint point);

    /// [any] As of the last change that has reached the rings.
    bool CanStep(Direction direction) const { return m_canStep[direction == Direction::Back ? 0 : 1]; }

    int GetActiveSet() const { return m_nABSet; }
    void SwitchSet();
    void CopyToOtherSet();
    void Clear();

private:
    friend struct UndoHistoryProbe;

    /// What lies before the position can be undone, what lies from it on can be redone, each up to an empty entry.
    struct Ring {
        std::array<UndoPoint, kUndoRingSize> points;
        int position = 0;

        UndoPoint& At(int offset) { return points[(position + offset + kUndoRingSize) % kUndoRingSize]; }
        UndoPoint& Next(Direction direction) { return At(direction == Direction::Back ? -1 : 0); }
        void Move(int offset) { position = (position + offset + kUndoRingSize) % kUndoRingSize; }
        void Push(UndoPoint point);
    };

    /// Holds the lock, and records the parked changes before the work and again before it lets go.
    class Holder {
    public:
        explicit Holder(UndoHistory& history);
        ~Holder();
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;

    private:
        UndoHistory& m_history;
    };

    Ring& ActiveRing() { return m_rings[m_nABSet]; }
    void RecordHeld(const ParkedChange& change);
    void RecordParked();
    void RecordParkedIfFree();
    void PublishCanStep();
    UndoPoint* MoveOver(Direction direction);
    void SealGesture();

    VSTGUI::Lock m_lock;
    ParkedChanges m_parked;
    /// Touched by a pusher after its push and by a holder after it lets go, before each looks at the other's side.
    /// Whichever comes second sees what the first did, so a parked change is never left unseen by both.
    std::atomic<unsigned> m_handOver{0};
    std::array<Ring, 2> m_rings;
    std::atomic<int> m_nABSet{0};
    std::atomic<int> m_gestureDepth{0};
    std::array<std::atomic<bool>, 2> m_canStep{};
    std::bitset<kNoParamTag> m_changedInGesture;
};
