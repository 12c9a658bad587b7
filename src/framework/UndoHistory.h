#pragma once

#include "framework/ParameterSpace.h"
#include "support/Lock.h"

#include <array>
#include <atomic>
#include <bitset>
#include <optional>

constexpr int kUndoRingSize = 10000;

/// A parameter and the value to give back to it, or a gesture's marker.
struct UndoPoint {
    static constexpr int kEmpty = -1;

    int index = kEmpty;
    float value = 0;

    bool IsEmpty() const { return index == kEmpty; }
    bool IsChange() const { return index >= 0 && index < kNoParamTag; }
};

/// The undo rings of the two A/B sets. Safe on any thread: its lock is brief and never held around a call out.
///
/// A gesture leaves no trace until it changes something. Gestures may nest, and the outermost makes the step.
class UndoHistory {
public:
    enum class Direction { Back, Forward };

    /// Records a parameter's value from before a change. Within a gesture only its first change counts.
    void Record(int index, float value);
    void BeginGesture();
    void EndGesture();
    bool IsInGesture() const { return m_gestureDepth > 0; }

    /// Moves over one entry and returns it, or nothing at the end of the history. The entry keeps the parameter's
    /// `currentValue(index)` instead, for the way back.
    template <class CurrentValue>
    std::optional<UndoPoint> Step(Direction direction, CurrentValue currentValue)
    {
        const LockHolder hold(&m_lock);
        UndoPoint* entry = MoveOver(direction);
        if (!entry)
            return std::nullopt;
        const UndoPoint passed = *entry;
        if (entry->IsChange())
            entry->value = currentValue(entry->index);
        return passed;
    }

    bool CanStep(Direction direction);

    int GetActiveSet() const { return m_nABSet; }
    void SwitchSet();
    void CopyToOtherSet();
    void Clear();

private:
    /// What lies before the position can be undone, what lies from it on can be redone, each up to an empty entry.
    struct Ring {
        std::array<UndoPoint, kUndoRingSize> points;
        int position = 0;

        UndoPoint& At(int offset) { return points[(position + offset + kUndoRingSize) % kUndoRingSize]; }
        UndoPoint& Next(Direction direction) { return At(direction == Direction::Back ? -1 : 0); }
        void Move(int offset) { position = (position + offset + kUndoRingSize) % kUndoRingSize; }
        void Push(UndoPoint point);
    };

    Ring& ActiveRing() { return m_rings[m_nABSet]; }
    UndoPoint* MoveOver(Direction direction);
    void SealGesture();

    VSTGUI::Lock m_lock;
    std::array<Ring, 2> m_rings;
    std::atomic<int> m_nABSet{0};
    std::atomic<int> m_gestureDepth{0};
    std::bitset<kNoParamTag> m_changedInGesture;
};
