/*
 * Checks undo and redo at two levels. The first tests work through an effect, where edits between
 * a begin and an end form one step, buttons are pressed through their tags, and each A/B set keeps
 * a history. The last ones use `UndoHistory` directly, to fix what happens when one thread records
 * while another holds its lock. Most expectations are the values of the first three parameters
 * after each press.
 */
#include "tests/framework/TestEffect.h"

#include <array>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

class Undo : public EffectTest {
protected:
    using Values = std::array<float, 3>;

    // Just the parameters that belong to both A/B sets; parameter 3 has to be checked separately.
    Values Live() const { return {effect.getParameter(0), effect.getParameter(1), effect.getParameter(2)}; }

    // Brackets the edits as one undo step under a tag that isn't a parameter, so the bracket
    // itself causes no host call. Gestures may be nested.
    void Gesture(const std::function<void()>& edit)
    {
        effect.beginEdit(kNoParamTag);
        edit();
        effect.endEdit(kNoParamTag);
    }

    // Presses and releases the button of `tag`, and returns the live values after it. The button
    // must read as down between the two calls.
    Values Press(int tag)
    {
        effect.beginEdit(tag);
        EXPECT_TRUE(effect.IsUndoRedoButtonDown());
        effect.endEdit(tag);
        return Live();
    }

    // Undoes until nothing is left and returns how many steps that took. The values end at the
    // start of the current set's history, so compare them before calling this.
    int UndoAll()
    {
        int steps = 0;
        for (; effect.CanUndo(); ++steps)
            effect.Undo(false);
        return steps;
    }
};

TEST_F(Undo, AGestureIsOneStepHoweverMuchItChanges)
{
    effect.setParameter(2, 9);
    Gesture([&] {
        for (float value = 1; value <= 50; ++value)
            effect.setParameter(0, value);
    });
    Gesture([&] {
        effect.setParameter(0, 1);
        // The inner end must not close the outer gesture, or the two edits after it would become
        // steps of their own.
        Gesture([&] { effect.setParameter(1, 2); });
        effect.setParameter(0, 3);
        effect.setParameter(2, 4);
    });

    // One state per step: the lone edit of parameter 2, the fifty edits of parameter 0, and the
    // nested gesture. The repeated index in each loop is a press with nothing left, which must
    // change nothing.
    const Values history[] = {{0, 0, 0}, {0, 0, 9}, {50, 0, 9}, {3, 2, 4}};
    for (const int step : {2, 1, 0, 0})
        EXPECT_EQ(Press(kUndoTag), history[step]);
    EXPECT_FALSE(effect.CanUndo());
    for (const int step : {1, 2, 3, 3})
        EXPECT_EQ(Press(kRedoTag), history[step]);
    EXPECT_FALSE(effect.CanRedo());
}

TEST_F(Undo, OnlyARealChangeCutsOffRedo)
{
    effect.setParameter(0, 1);
    Press(kUndoTag);
    const int updates = effect.Editor().undoRedoUpdates;

    // Parameter 1 is 0 already, so nothing is recorded, redo survives and the editor isn't asked
    // to update its buttons.
    Gesture([&] { effect.setParameter(1, 0); });
    EXPECT_FALSE(effect.CanUndo());
    EXPECT_TRUE(effect.CanRedo());
    EXPECT_EQ(effect.Editor().undoRedoUpdates, updates);

    // A real change. Redo then has nothing to bring back, and parameter 0 stays at 0 instead of
    // returning to 1.
    effect.setParameter(1, 1);
    EXPECT_EQ(Press(kRedoTag), (Values{0, 1, 0}));
    EXPECT_GT(effect.Editor().undoRedoUpdates, updates);
}

TEST_F(Undo, AGestureOf9000EntriesIsWalkedAtConstantStackDepth)
{
    Gesture([&] {
        // Records 0.5 as each index's old value without setting anything, so undo moves parameter
        // 0 from 0 to 0.5 and redo takes it back to 0.
        for (int index = 0; index < 9000; ++index)
            effect.StoreUndoPoint(index, 0.5f);
    });
    std::vector<const void*> frames;
    // Notes how deep the stack is at each host call. Walking the entries by recursion would put
    // the last call at another address than the first.
    host.onCall = [&](const FakeHost::Call&) { frames.push_back(__builtin_frame_address(0)); };

    for (const auto& [tag, value] : {std::pair{kUndoTag, 0.5f}, {kRedoTag, 0.0f}}) {
        frames.clear();
        EXPECT_EQ(Press(tag)[0], value);
        // One host call per entry; the address comparison below also needs the list not to be
        // empty.
        ASSERT_EQ(frames.size(), 9000u);
        EXPECT_EQ(frames.front(), frames.back());
    }
}

TEST_F(Undo, AFullRingForgetsTheOldestChanges)
{
    // The ring keeps one step fewer than its size. From kUndoRingSize + 5, going back
    // kUndoRingSize - 1 steps ends at 6.
    for (int value = 1; value <= kUndoRingSize + 5; ++value)
        effect.setParameter(0, static_cast<float>(value));
    EXPECT_EQ(UndoAll(), kUndoRingSize - 1);
    EXPECT_EQ(effect.getParameter(0), 6);
}

TEST_F(Undo, EachSetHasItsOwnValuesAndHistory)
{
    const auto pressAB = [&] { Gesture([&] { effect.SwitchABProgram(); }); };
    effect.setParameter(0, 1);
    effect.setParameter(3, 7);
    effect.changes.clear();
    pressAB();

    EXPECT_EQ(effect.GetABSet(), 1);
    // The live side alone is reported. The 1 that moves to `kSetB` is not, as the next line shows
    // it has arrived.
    EXPECT_EQ(effect.changes, (std::vector<TestEffect::Change>{{0, 1, 0}}));
    EXPECT_EQ(effect.getParameter(TestEffect::kSetB), 1);
    EXPECT_EQ(effect.getParameter(3), 7) << "belongs to neither set";
    EXPECT_FALSE(effect.CanUndo()) << "the button's own gesture leaves no trace";

    effect.setParameter(1, 2);
    pressAB();
    EXPECT_EQ(Live(), (Values{1, 0, 0}));
    // Set A recorded two edits, of parameters 0 and 3. Set B's single edit of parameter 1 is not
    // among them.
    EXPECT_EQ(UndoAll(), 2);
    pressAB();
    EXPECT_EQ(Live(), (Values{0, 2, 0}));
    EXPECT_EQ(UndoAll(), 1);
}

TEST_F(Undo, ACopyTakesValuesAndHistoryToTheOtherSet)
{
    effect.setParameter(0, 1);
    effect.setParameter(1, 2);
    Gesture([&] { effect.CopyAtoB(); });
    effect.changes.clear();
    effect.SwitchABProgram();

    // Both sets hold the same values after the copy, so the switch changes nothing.
    EXPECT_TRUE(effect.changes.empty());
    // Takes back the edit of parameter 1, made before the copy, which leaves one more step in the
    // copied history.
    EXPECT_EQ(Press(kUndoTag), (Values{1, 0, 0}));
    EXPECT_EQ(UndoAll(), 1);
}

// A host may automate from its audio thread while the user-interface thread works on the history.
TEST(UndoHistory, AChangeFromAnotherThreadIsRecordedInTurnWithoutWaitingForTheLock)
{
    using Direction = UndoHistory::Direction;
    UndoHistory history;
    history.Record(1, 0.1f);
    history.Record(2, 0.2f);

    // An undo holds the lock while it asks for the value to keep for redo.
    std::thread automation;
    std::promise<void> recorded;
    bool waited = false;
    // Takes back the change of index 2. If recording waited for the lock, the callback and the new
    // thread would wait for each other; the time limit ends that, so the test fails rather than
    // hangs.
    history.Step(Direction::Back, [&](int) {
        automation = std::thread([&] {
            history.Record(3, 0.3f);
            history.Record(4, 0.4f);
            recorded.set_value();
        });
        // Only a lock that makes the recording wait could keep it this long.
        waited = recorded.get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready;
        return 0.25f;
    });
    // Joined after the step has returned, when even a recording that had waited could finish.
    automation.join();
    EXPECT_FALSE(waited);

    EXPECT_TRUE(history.CanStep(Direction::Back));
    // The changes recorded meanwhile count as newer than the undo, so they cut off the redo of
    // index 2. That is why 2 is absent from the list below.
    EXPECT_FALSE(history.CanStep(Direction::Forward));
    std::vector<std::pair<int, float>> undone;
    while (const std::optional<UndoPoint> point = history.Step(Direction::Back, [](int) { return 0.0f; }))
        undone.emplace_back(point->index, point->value);
    EXPECT_EQ(undone, (std::vector<std::pair<int, float>>{{4, 0.4f}, {3, 0.3f}, {1, 0.1f}}));
}

// Takes the history's lock as a holder does, but lets go without recording what was parked meanwhile: the moment
// between a holder's last look at the queue and its letting go.
struct UndoHistoryProbe {
    // Must be paired with `ReleaseBare` on the same thread.
    static void HoldBare(UndoHistory& history) { history.m_lock.HoldLock(); }
    static void ReleaseBare(UndoHistory& history) { history.m_lock.ReleaseLock(); }
};

TEST(UndoHistory, AChangeStillInTheQueueIsRecordedBeforeTheNextHolderSteps)
{
    using Direction = UndoHistory::Direction;
    UndoHistory history;
    history.Record(1, 0.1f);

    UndoHistoryProbe::HoldBare(history);
    // Joining here makes sure that the change is parked before the lock is let go.
    std::thread([&] { history.Record(2, 0.2f); }).join(); // finds the lock held, and parks the change
    UndoHistoryProbe::ReleaseBare(history);

    // The newest change is the first undone.
    const std::optional<UndoPoint> undone = history.Step(Direction::Back, [](int) { return 0.0f; });
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->index, 2);
    EXPECT_EQ(undone->value, 0.2f);
}
