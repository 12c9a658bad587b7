/*
 * Closes the editor at awkward moments: in mid-drag, from within the host's own callbacks, or by
 * destroying the window. The callbacks are armed by flags that the tests set just before the
 * gesture. Afterwards the record of host calls must show that the gesture was ended, and the
 * effect must have no undo gesture left open.
 */
#include "tests/editor/Product.h"

#include <functional>

// However the host closes the editor, a gesture that has begun ends, and the editor opens again as new.
using Closing = EditorTest;

TEST_F(Closing, AHostThatClosesTheEditorInMidDragEndsTheDragAndItsGesture)
{
    bool closesOnIdle = false;
    bool closesOnAutomation = false;
    host.onCall = [&](const FakeHost::Call& call) {
        // The exchange disarms the flag before Close runs, so calls that the host receives during
        // the closing cannot close it a second time. The opcode is tested first, so that other
        // calls leave the flag armed.
        if ((call.opcode == audioMasterIdle && std::exchange(closesOnIdle, false)) ||
            (call.opcode == audioMasterAutomate && std::exchange(closesOnAutomation, false)))
            Close();
    };
    const struct {
        const char* name;
        std::function<void()> arm;
        std::function<void()> duringDrag;
    } closes[] = {
        {"closing", [] {}, [&] { Close(); }},
        {"closing from its idle", [] {},
         [&] {
             // The flag goes up first, because advancing the clock is what brings about the idle
             // call that closes the editor.
             closesOnIdle = true;
             fake.clock.Advance(100);
         }},
        {"closing when told of the change", [&] { closesOnAutomation = true; }, [] {}},
        {"destroying its window", [] {}, [&] { window.DestroyChild(); }},
    };
    for (const auto& close : closes) {
        SCOPED_TRACE(close.name);
        Close();
        effect.setParameter(kParamGain, kDefaultGain);
        Open();
        host.TakeCalls();
        close.arm();

        // The closing falls at or just after the first move. The moves to 40 and 60 pixels then
        // find no editor and must change nothing, so the gain stays at 20 / 200 = 0.1 above its
        // default.
        window.Drag(KnobCentre(), {KnobCentre() + CPoint(0, -20), close.duringDrag, KnobCentre() + CPoint(0, -40),
                                   KnobCentre() + CPoint(0, -60)});

        EXPECT_EQ(GesturesIn(host.TakeCalls()), "begin 1, end 1");
        EXPECT_FALSE(effect.IsInUndoGesture());
        EXPECT_NEAR(effect.getParameter(kParamGain), kDefaultGain + 20 / 200.0f, 1e-6);
        EXPECT_FALSE(window.IsOpen());

        // The host's ordinary Close also follows a closing that has already happened, and must do
        // no harm.
        Close();
        Open();
        ASSERT_TRUE(editor.IsFrontShown());
        window.Drag(KnobCentre(), {KnobCentre() + CPoint(0, -20)});
        // The new drag adds its own 0.1 to the 0.1 kept from before, which shows that it starts
        // from the current value and not from remains of the old drag.
        EXPECT_NEAR(effect.getParameter(kParamGain), kDefaultGain + 40 / 200.0f, 1e-6);
        EXPECT_EQ(GesturesIn(host.TakeCalls()), "begin 1, end 1");
    }
}

TEST_F(Closing, AHostThatClosesTheEditorWhenToldOfAnEditLeavesNoGestureOpen)
{
    bool closesOnAutomation = false;
    host.onCall = [&](const FakeHost::Call& call) {
        if (call.opcode == audioMasterAutomate && std::exchange(closesOnAutomation, false))
            Close();
    };
    // The edits look up their controls only when they run, since each round opens the editor anew.
    // Enter is tried by two routes: as a typed character in the window and as a key the host
    // dispatches.
    const struct {
        const char* name;
        std::function<void()> edit;
        int tag;
    } edits[] = {
        {"a click on a button", [&] { Click(editor.power); }, kParamPower},
        {"a menu's choice", [&] { ChooseEntry(editor.modeMenu, 1); }, kParamMode},
        {"typing, ended by Enter",
         [&] {
             window.DoubleClick(CentreOf(editor.frequencyText));
             window.Type("2k\n");
         },
         kParamFrequency},
        {"typing, ended by the host's Enter",
         [&] {
             window.DoubleClick(CentreOf(editor.frequencyText));
             window.Type("2k");
             Dispatch(effEditKeyDown, 0, kVirtualKeyReturn);
         },
         kParamFrequency},
        {"the wheel", [&] { window.Wheel(CentreOf(editor.gainKnob), 1); }, kParamGain},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        Close();
        Open();
        host.TakeCalls();
        closesOnAutomation = true;

        edit.edit();

        EXPECT_FALSE(window.IsOpen());
        EXPECT_FALSE(effect.IsInUndoGesture());
        const std::vector<FakeHost::Call> calls = host.TakeCalls();
        // The value must be told exactly once; closing in the middle of the telling must not send
        // it again.
        EXPECT_EQ(AutomationIn(calls, edit.tag).size(), 1u);
        const std::string gesture = "begin " + std::to_string(edit.tag) + ", end " + std::to_string(edit.tag);
        // Only the end of the list is compared, so earlier gestures are allowed, but the edit's
        // own must be the last and be closed.
        EXPECT_TRUE(GesturesIn(calls).ends_with(gesture)) << GesturesIn(calls);
    }
}
