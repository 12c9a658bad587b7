/*
 * Moves a simulated pointer over three separate views and counts who hears of it. On each move a
 * HoverView asks for the hand cursor and, if told to, claims the hover role. The last claimant
 * must get MouseMovedAway once, when the pointer goes to another view, to the background or out of
 * the window. Further tests cover the cursor, overlapping views and the removal of a claimant.
 */
#include "tests/toolkit/Toolkit.h"

#include "toolkit/MouseMoveAwayHook.h"

#include <map>

using namespace VSTGUI;

namespace {

/// Shows the hand while the pointer is over it, and claims the hover role if it is asked to.
class HoverView final : public CView, public virtual MouseMoveAwayHook {
public:
    HoverView(const CRect& size, bool claims) : CView(size), m_claims(claims) {}

    void mouseMove(CDrawContext*, CPoint&, int) override
    {
        ++moves;
        // The hand is requested with or without a claim; the flag only decides whether the view is
        // to hear MouseMovedAway later.
        ShowHandCursor(kCursorHand, m_claims);
    }
    void MouseMovedAway(CDrawContext*) override { ++movedAway; }

    int moves = 0;
    int movedAway = 0;

private:
    const bool m_claims;
};

} // namespace

class Hover : public ToolkitTest {
protected:
    HoverView* AddHoverView(const CRect& size, bool claims) { return Add(std::make_unique<HoverView>(size, claims)); }

    // Add takes over the view and returns a plain pointer to it. `a` and `b` claim the hover, `n`
    // doesn't, and the three don't overlap.
    HoverView* a = AddHoverView({10, 10, 60, 60}, true);
    HoverView* b = AddHoverView({100, 10, 150, 60}, true);
    HoverView* n = AddHoverView({200, 10, 250, 60}, false);
    // 'a' and 'A' both lie in view a, and '_' lies on no view. 'A' is also inside the view that a
    // later test puts on top.
    const std::map<char, CPoint> places = {
        {'a', {20, 20}}, {'A', {50, 50}}, {'b', {120, 20}}, {'n', {220, 20}}, {'_', {300, 200}},
    };
};

TEST_F(Hover, TheLastClaimantHearsOnceThatThePointerHasGone)
{
    const struct {
        const char* path; ///< Places in `places`, in order.
        // How often a must hear that the pointer has gone. In "aba" it hears once, on the way to
        // b; its second hover is still open when the walk ends.
        int aAway;
        int bAway;
    } walks[] = {
        {"aAaA", 0, 0}, // moves within a control that claims
        {"ab", 1, 0},   // to another that claims
        {"a_", 1, 0},   // to the background
        {"a__", 1, 0},  // only once
        {"an", 1, 0},   // to one that doesn't claim
        {"n_", 0, 0},   // one that never claims never hears
        {"aba", 1, 1},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.path);
        // This ends the hover left by the previous walk and so must come before the counters are
        // cleared, or its call would count in this walk.
        window.Move(places.at('_'));
        a->movedAway = b->movedAway = n->movedAway = 0;

        for (const char* place = walk.path; *place; ++place)
            window.Move(places.at(*place));

        EXPECT_EQ(a->movedAway, walk.aAway);
        EXPECT_EQ(b->movedAway, walk.bAway);
        EXPECT_EQ(n->movedAway, 0);
    }
}

TEST_F(Hover, LeavingTheWindowEndsTheHoverAsAMoveOntoNothingWould)
{
    const struct {
        const char* path; ///< Places in `places`, in order, before the pointer leaves.
        int aAway;
    } walks[] = {{"a", 1}, {"A", 1}, {"a_", 1}, {"n", 0}, {"ba", 1}};
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.path);
        window.Move(places.at('_'));
        a->movedAway = b->movedAway = 0;
        for (const char* place = walk.path; *place; ++place)
            window.Move(places.at(*place));

        // Leaving twice shows that the end of a hover is reported only once.
        window.Leave();
        window.Leave();

        EXPECT_EQ(a->movedAway, walk.aAway);
        // In "ba", b has already heard when the pointer moved on to a, so leaving the window must
        // add nothing for it.
        EXPECT_EQ(b->movedAway, walk.path[0] == 'b' ? 1 : 0);
        EXPECT_EQ(n->movedAway, 0);
    }
}

TEST_F(Hover, TheCursorIsTheArrowUnlessTheViewUnderThePointerSaysOtherwise)
{
    // The background comes between the views to show that the arrow returns each time; 'n' gets
    // the hand without claiming.
    for (const char place : {'a', '_', 'n', '_', 'b'}) {
        window.Move(places.at(place));
        EXPECT_EQ(window.Cursor(), place == '_' ? kCursorArrow : kCursorHand) << place;
    }
}

TEST_F(Hover, OnlyTheTopmostMouseEnabledViewHearsOfAMove)
{
    // Added last, it lies above a, and both contain 'A' at {50, 50}.
    HoverView* above = AddHoverView({40, 40, 80, 80}, true);

    window.Move(places.at('A'));
    EXPECT_EQ(above->moves, 1);
    EXPECT_EQ(a->moves, 0);

    // A view with the mouse disabled is passed over, so the same move now reaches a below it.
    above->setMouseEnabled(false);
    window.Move(places.at('A'));
    EXPECT_EQ(above->moves, 1);
    EXPECT_EQ(a->moves, 1);
}

TEST_F(Hover, AClaimantThatIsRemovedHearsNothingMore)
{
    window.Move(places.at('a'));
    // `a` holds the hover at this moment. The test doesn't use the pointer again after this, and
    // the move to b must not call the removed view.
    Frame().removeView(a);

    window.Move(places.at('b'));
    window.Move(places.at('_'));

    EXPECT_EQ(b->movedAway, 1);
}
