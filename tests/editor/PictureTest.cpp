#include "tests/editor/Product.h"

#include "resources/ResourceIds.h"

#include <typeinfo>

class Picture : public EditorTest {
protected:
    /// Whether a view is drawn; the flip hot-spots are not.
    static bool IsVisible(const CView& view) { return typeid(view) != typeid(CInvisibleButton); }

    /// The pixels of the panel that no visible view covers, and how many of them the window shows otherwise.
    void ExpectPanelWhereNoViewIs(int panelId)
    {
        Idle();
        const CBitmap panel(panelId);
        std::vector<CRect> covered;
        for (int i = 0; const CView* view = editor.getFrame()->getView(i); ++i) {
            if (IsVisible(*view))
                covered.push_back(view->getViewSize());
        }

        int compared = 0;
        int differing = 0;
        for (int y = 0; y < panel.getHeight(); ++y) {
            for (int x = 0; x < panel.getWidth(); ++x) {
                const CPoint point(x, y);
                if (std::ranges::any_of(covered, [&](const CRect& area) { return area.pointInside(point); }))
                    continue;
                ++compared;
                differing += window.ColorAt(point) != panel.pixels().colorAt(x, y);
            }
        }
        EXPECT_GT(compared, panel.getWidth() * panel.getHeight() / 2);
        EXPECT_EQ(differing, 0);
    }

    /// How many pixels of the area the window shows in a light colour.
    int CountLightPixels(const CRect& area) const
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const CColor colour = window.ColorAt({x, y});
                count += colour.red > 200 && colour.green > 200 && colour.blue > 200;
            }
        }
        return count;
    }
};

TEST_F(Picture, EachSideShowsItsPanelAndItsControls)
{
    ExpectPanelWhereNoViewIs(kBitmapFrontPanel);
    EXPECT_GT(CountLightPixels(editor.modeMenu->getViewSize()), editor.modeMenu->getWidth() * 8);
    SaveForReview(window, "editor-front");

    ShowOtherSide();
    ExpectPanelWhereNoViewIs(kBitmapBackPanel);
    EXPECT_GT(CountLightPixels(editor.ReturnButton()->getViewSize()), 100) << "its text";
    SaveForReview(window, "editor-back");

    window.Move(CentreOf(editor.ReturnButton()));
    Click(editor.QualityMenus()[0]);
    Idle();
    SaveForReview(window, "editor-back-menu");
}
