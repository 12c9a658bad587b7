/*
 * Checks when the two-sided editor changes sides and when it must hold back. A click only starts a
 * wait on the fake clock; the flip itself happens in a later idle call, so the tests advance the
 * clock, idle, and then ask which side is shown. A change of side destroys the old controls, which
 * is why control pointers are read afresh after it. The last test holds a drag open while a flip,
 * a refresh or a resume asks for a rebuild.
 */
#include "tests/editor/Product.h"

#include "resources/ResourceIds.h"

#include <functional>

class Flip : public EditorTest {
protected:
    // Half the delay, then enough to end 10 ms past it: a delay of 200 would give 100 and 110.
    static constexpr uint32_t kLessThanTheDelay = FlipEditor::kFlipDelayMs / 2;
    static constexpr uint32_t kRestOfTheDelay = FlipEditor::kFlipDelayMs - kLessThanTheDelay + 10;
};

TEST_F(Flip, TurnsToTheBackAndToTheFrontOnceTheDelayIsOver)
{
    ASSERT_TRUE(editor.IsFrontShown());
    window.Click(CentreOf(ProductEditor::kFlipRect));
    EXPECT_TRUE(editor.IsFrontShown()) << "not inside the click";
    IdleAfter(kLessThanTheDelay);
    EXPECT_TRUE(editor.IsFrontShown());
    IdleAfter(kRestOfTheDelay);
    ASSERT_FALSE(editor.IsFrontShown());
    EXPECT_EQ(editor.power, nullptr);
    EXPECT_NE(editor.ReturnButton(), nullptr);

    const struct {
        const char* name;
        // Worked out at the moment of the click, because the return button exists only while the
        // back is shown.
        std::function<CPoint()> place;
    } waysBack[] = {
        {"the return button", [&] { return CentreOf(editor.ReturnButton()); }},
        {"the flip hot-spot", [] { return CentreOf(ProductEditor::kFlipRect); }},
    };
    for (const auto& way : waysBack) {
        SCOPED_TRACE(way.name);
        // The first way finds the back already showing; it ends on the front, so the second has to
        // turn the editor over again.
        if (editor.IsFrontShown())
            ShowOtherSide();
        ASSERT_FALSE(editor.IsFrontShown());

        window.Click(way.place());
        IdleAfter(kLessThanTheDelay);
        EXPECT_FALSE(editor.IsFrontShown());
        IdleAfter(kRestOfTheDelay);
        EXPECT_TRUE(editor.IsFrontShown());
        EXPECT_NE(editor.power, nullptr);
    }
}

TEST_F(Flip, TwoClicksWithinTheDelayFlipOnceAfterTheLast)
{
    window.Click(CentreOf(ProductEditor::kFlipRect));
    IdleAfter(kLessThanTheDelay);
    window.Click(CentreOf(ProductEditor::kFlipRect));
    // Counted from the first click the delay is now over, but from the second only half of it and
    // 10 ms have passed. The front still showing proves that the second click restarted the wait.
    IdleAfter(kLessThanTheDelay + 10);
    EXPECT_TRUE(editor.IsFrontShown());
    IdleAfter(kRestOfTheDelay);
    EXPECT_FALSE(editor.IsFrontShown());
    // A flip left over from the first click would bring the front back here.
    IdleAfter(10 * FlipEditor::kFlipDelayMs);
    EXPECT_FALSE(editor.IsFrontShown());
}

TEST_F(Flip, OpeningAlwaysShowsTheFront)
{
    ShowOtherSide();
    ASSERT_FALSE(editor.IsFrontShown());

    Close();
    EXPECT_FALSE(window.IsOpen());
    ERect* size = nullptr;
    // Asked while the editor is closed and the back was the last side shown, so the answer must
    // already be the front's size.
    ASSERT_EQ(Dispatch(effEditGetRect, 0, 0, &size), 1);
    const CBitmap front(kBitmapFrontPanel);
    EXPECT_EQ(size->right - size->left, front.getWidth()) << "the host sizes its window before it opens the editor";
    EXPECT_EQ(size->bottom - size->top, front.getHeight());
    Open();

    EXPECT_TRUE(window.IsOpen());
    EXPECT_TRUE(editor.IsFrontShown());
    EXPECT_NE(editor.power, nullptr);
}

// A rebuild destroys every control, the one being dragged included.
TEST_F(Flip, WhatWouldRebuildTheSideWaitsForTheDragToEnd)
{
    bool hostResumes = false;
    host.onCall = [&](const FakeHost::Call& call) {
        // The exchange clears the flag before the two calls below, so an idle call arriving from
        // within them does not resume the effect a second time.
        if (call.opcode == audioMasterIdle && std::exchange(hostResumes, false)) {
            Dispatch(effMainsChanged, 0, 0);
            Dispatch(effMainsChanged, 0, 1);
        }
    };
    const struct {
        const char* name;
        std::function<void()> request;
        bool flips;
    } requests[] = {
        {"a click on the flip hot-spot just before", [] {}, true},
        {"a refresh", [&] { editor.SetRefreshPending(); }, false},
        {"new quality settings, put in force by the host's idle",
         [&] {
             effect.setParameter(kParamQualityRating, static_cast<float>(StepToNormalised(10, kQualityRatingSteps)));
             hostResumes = true;
         },
         false},
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request.name);
        effect.setParameter(kParamGain, kDefaultGain);
        if (request.flips)
            window.Click(CentreOf(ProductEditor::kFlipRect));
        // Read after the click, whose flip is still waiting, so the count covers only sides built
        // before the drag.
        const int sidesBuilt = editor.sidesBuilt;
        CAnimKnob* const knob = editor.gainKnob;
        const auto isUntouched = [&] {
            EXPECT_EQ(editor.sidesBuilt, sidesBuilt);
            EXPECT_EQ(editor.gainKnob, knob);
            EXPECT_TRUE(editor.IsFrontShown());
        };

        // The request comes between two movements, and the clock then runs far past the flip
        // delay, so a flip that did not wait for the release would show at the next check.
        window.Drag(KnobCentre(), {KnobCentre() + CPoint(0, -10), request.request,
                                   [&] { fake.clock.Advance(10 * FlipEditor::kFlipDelayMs); },
                                   KnobCentre() + CPoint(0, -20), isUntouched, KnobCentre() + CPoint(0, -30)});

        isUntouched();
        // The knob crosses its range in 200 pixels: 30 pixels up add 0.15 to 0.5, so the drag went
        // on unbroken through the request.
        EXPECT_NEAR(effect.getParameter(kParamGain), kDefaultGain + 30 / 200.0f, 1e-6);
        Idle();
        EXPECT_EQ(editor.sidesBuilt, sidesBuilt + 1);
        EXPECT_EQ(editor.IsFrontShown(), !request.flips);
        // The next request needs the front, where the gain knob is.
        if (!editor.IsFrontShown())
            ShowOtherSide();
    }
}
