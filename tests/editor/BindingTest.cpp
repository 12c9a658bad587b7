/*
 * Follows values between the editor's controls, the effect's parameters and the host. Edits are
 * made through the fake window and must reach both the effect and the host's record of calls;
 * changes to the effect must come back to the controls. On the editor's own thread that happens at
 * once, whereas a change from another thread waits for the next idle. Undo is tested along the
 * same path, from a drag to its button and back.
 */
#include "tests/editor/Product.h"

#include "resources/ResourceIds.h"

#include <atomic>
#include <functional>
#include <thread>

class Binding : public EditorTest {};

TEST_F(Binding, AnEditReachesItsParameterAndTheHost)
{
    // The expected values follow from the travel: the knob covers its range in 200 pixels, so 40
    // give 0.2, and the gain field moves by 0.01 for 3 pixels, so 9 give 0.03. The three menu
    // entries lie at 0, 0.5 and 1.
    const struct {
        const char* name;
        std::function<void()> edit;
        int index;
        float expected;
    } edits[] = {
        {"the power button, clicked", [&] { Click(editor.power); }, kParamPower, 1},
        {"the knob, dragged up 40 pixels",
         [&] { window.Drag(CentreOf(editor.gainKnob), {CentreOf(editor.gainKnob) + CPoint(0, -40)}); }, kParamGain,
         kDefaultGain + 0.2f},
        {"the gain field, dragged up 9 pixels",
         [&] { window.Drag(CentreOf(editor.gainText), {CentreOf(editor.gainText) + CPoint(0, -9)}); }, kParamGain,
         kDefaultGain + 0.03f},
        {"the mode menu, set to its last entry", [&] { ChooseEntry(editor.modeMenu, 2); }, kParamMode, 1},
        {"the mode menu, set to its middle entry", [&] { ChooseEntry(editor.modeMenu, 1); }, kParamMode, 0.5f},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        effect.setParameter(kParamGain, kDefaultGain);
        effect.setParameter(kParamMode, 0);
        // Empties the record, so that only calls caused by the edit are examined below.
        host.TakeCalls();

        edit.edit();

        EXPECT_NEAR(effect.getParameter(edit.index), edit.expected, 1e-6);
        const std::vector<float> told = AutomationIn(host.TakeCalls(), edit.index);
        ASSERT_FALSE(told.empty());
        // Only the last value told has to match, since a drag may report others on its way.
        EXPECT_NEAR(told.back(), edit.expected, 1e-6);
    }
}

TEST_F(Binding, AChangeOfTheEffectMovesEveryControlWithItsTag)
{
    window.Drag(CentreOf(editor.gainKnob), {CentreOf(editor.gainKnob) + CPoint(0, -40)});
    EXPECT_STREQ(editor.gainText->getText(), "0.70");

    // Sets the parameter through the plug-in's C interface, as a host does. No idle follows, so
    // the knob and the field must both have moved within the call.
    AEffect* record = effect.getAeffect();
    record->setParameter(record, kParamGain, 0.25f);
    EXPECT_EQ(editor.gainKnob->getValue(), 0.25f);
    EXPECT_STREQ(editor.gainText->getText(), "0.25");
    EXPECT_EQ(editor.gainText->getValue(), 0.25f);
}

TEST_F(Binding, AStoredSettingIsKeptWithoutTellingTheHost)
{
    host.TakeCalls();

    Click(editor.showTips);

    EXPECT_EQ(effect.GetPersistantParam(kSettingShowTips), 1);
    EXPECT_TRUE(AutomationIn(host.TakeCalls(), kSettingShowTips).empty());
    // Opening again shows that the value comes from the stored setting and not from the state of
    // the old control.
    Close();
    Open();
    EXPECT_EQ(editor.showTips->getValue(), 1);
}

TEST_F(Binding, AMenuShowsTheEntryNearestToItsParameter)
{
    // Entries lie 0.5 apart, so the borders are at 0.25 and 0.75, and a value on a border goes to
    // the upper entry: 0.25 · 2 = 0.5 rounds to 1, while 0.24 · 2 = 0.48 rounds to 0.
    const struct {
        float param;
        int entry;
    } values[] = {{0, 0}, {0.24f, 0}, {0.25f, 1}, {0.5f, 1}, {0.74f, 1}, {0.75f, 2}, {1, 2}};
    for (const auto& value : values) {
        effect.setParameter(kParamMode, value.param);
        EXPECT_EQ(editor.modeMenu->getCurrentIndex(), value.entry) << value.param;
    }
}

TEST_F(Binding, WhatAnotherThreadChangesShowsOnlyAtTheNextIdle)
{
    int sidesBuilt = 0;
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> change; ///< On another thread.
        std::function<bool()> isShown;
    } changes[] = {
        {"automation", [] {}, [&] { effect.setParameter(kParamGain, 0.75f); },
         [&] { return editor.gainKnob->getValue() == 0.75f && editor.gainText->getValue() == 0.75f; }},
        {"automation that can be undone", [] {}, [&] { effect.setParameter(kParamGain, 0.8f); },
         [&] { return editor.Shows(editor.UndoButton(), kBitmapUndo); }},
        {"resuming with a new quality rating",
         [&] {
             effect.setParameter(kParamQualityRating, static_cast<float>(StepToNormalised(80, kQualityRatingSteps)));
             // Counted after the rating is set, so the one further build expected is that of the
             // resume alone.
             sidesBuilt = editor.sidesBuilt;
         },
         [&] { effect.resume(); }, [&] { return editor.sidesBuilt == sidesBuilt + 1; }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        Close();
        // The history is cleared while the editor is closed, so that it opens with nothing to undo
        // and the undo case starts out as not shown.
        effect.ClearUndos();
        Open();
        change.prepare();
        ASSERT_FALSE(change.isShown());

        // Joining first means the change is complete, so if it is not shown yet, it is waiting for
        // the idle and not for the thread.
        std::thread(change.change).join();
        EXPECT_FALSE(change.isShown());

        Idle();
        EXPECT_TRUE(change.isShown());
    }
}

// The UI thread rebuilds its sides over and over, while another thread automates.
TEST_F(Binding, AutomationFromAnotherThreadNeverMeetsARebuild)
{
    constexpr int kRebuilds = 100;
    constexpr float kLastGain = 0.25f;
    std::atomic<bool> isRebuilding{true};
    std::thread automation([&] {
        for (int i = 0; isRebuilding; ++i) {
            effect.setParameter(kParamGain, i % 2 ? 0.75f : 0.5f);
            effect.setParameter(kParamMode, i % 2 ? 1.0f : 0.0f);
        }
        // Written after the loop, so the final value is known however the threads interleave.
        effect.setParameter(kParamGain, kLastGain);
    });
    for (int i = 0; i < kRebuilds; ++i) {
        // Every tenth round also clicks to flip the editor, and each idle comes after only half
        // the flip's delay, so rebuilds fall in the middle of flips too.
        if (i % 10 == 0)
            window.Click(CentreOf(ProductEditor::kFlipRect));
        editor.SetRefreshPending();
        IdleAfter(FlipEditor::kFlipDelayMs / 2);
    }
    // The thread must have set its last gain before the final idle, or the controls could still
    // show an earlier value.
    isRebuilding = false;
    automation.join();
    if (!editor.IsFrontShown())
        ShowOtherSide();
    Idle();

    EXPECT_EQ(editor.gainKnob->getValue(), kLastGain);
    EXPECT_STREQ(editor.gainText->getText(), "0.25");
}

TEST_F(Binding, AWholeDragIsOneUndoStep)
{
    const struct {
        const char* name;
        // These pointers are taken once, so the editor must stay open throughout the loop.
        CControl* control;
        int pixelsUp;
        float change;
    } drags[] = {
        {"the knob", editor.gainKnob, 60, 60 / 200.0f},
        {"the gain field", editor.gainText, 12, 0.04f},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        effect.setParameter(kParamGain, kDefaultGain);
        effect.ClearUndos();
        Idle();
        ASSERT_TRUE(editor.Shows(editor.UndoButton(), kBitmapUndoDisabled));

        const CPoint from = CentreOf(drag.control);
        std::vector<Step> steps;
        // Moves 3 pixels at a time: 20 moves for the knob and 4 for the field, which must still
        // merge into one undo step.
        for (int up = 3; up <= drag.pixelsUp; up += 3)
            steps.emplace_back(from + CPoint(0, -up));
        window.Drag(from, steps);
        const float dragged = kDefaultGain + drag.change;
        EXPECT_NEAR(effect.getParameter(kParamGain), dragged, 1e-6);
        Idle();
        EXPECT_TRUE(editor.Shows(editor.UndoButton(), kBitmapUndo));

        // A single undo must return exactly to the default and leave nothing more to undo. The
        // knob follows at once, but the button changes its picture only at the next idle.
        Click(editor.UndoButton());
        EXPECT_EQ(effect.getParameter(kParamGain), kDefaultGain);
        EXPECT_EQ(editor.gainKnob->getValue(), kDefaultGain);
        EXPECT_FALSE(effect.CanUndo());
        Idle();
        EXPECT_TRUE(editor.Shows(editor.UndoButton(), kBitmapUndoDisabled));

        Click(editor.RedoButton());
        EXPECT_NEAR(effect.getParameter(kParamGain), dragged, 1e-6);
        EXPECT_NEAR(editor.gainKnob->getValue(), dragged, 1e-6);
    }
}
