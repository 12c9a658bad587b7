/*
 * Checks the quality settings on the back panel: what a choice does to the effect, what the host
 * is told, how a waiting setting looks, and where the panel's parts stand. Choices are made
 * through the menus, and the results are read from the effect's status, the host's recorded calls
 * and the texts on screen. An idle call may replace the controls, so the tests fetch a menu again
 * after one before relying on it.
 */
#include "tests/editor/Product.h"
#include "tests/editor/TextProbe.h"

#include <functional>
#include <string_view>

class QualityPanel : public EditorTest {
protected:
    // The base constructor has opened the editor on its front; the menus exist only on the back.
    QualityPanel() { ShowOtherSide(); }

    std::vector<std::string> InfoLines() const
    {
        std::vector<std::string> lines;
        for (const CStaticText* line : editor.QualityInfoTexts())
            lines.emplace_back(CStaticTextProbe::Text(*line));
        return lines;
    }
};

TEST_F(QualityPanel, EachMenuPutsItsChoiceIntoEffect)
{
    // The values are positions in the array from QualityMenus(), so the two orders must stay the
    // same.
    enum Menu { kQuality, kBitDepth, kReportLatency, kOfflineRender, kDither, kWysiwyg };
    const struct {
        const char* name;
        Menu menu;
        int entry;
        int index;
        // A rating of 80, for example, is told as 80 / 999, about 0.08.
        double told; ///< The parameter's value: the choice's step, normalised.
        // For a setting that has to wait, the status must hold the new value and the pending flag
        // together.
        std::function<bool(const QualityStatus&)> isInForce;
        // Decides the colour expected of the menu: grey while the setting waits, white once it is
        // engaged.
        bool isPending;
    } choices[] = {
        {"Maximum quality", kQuality, 0, kParamQualityRating, 80 / 999.0,
         [](const QualityStatus& status) { return status.rating == 80 && status.ratingPending; }, true},
        {"64-bit", kBitDepth, 1, kParamBitDepth, 1,
         [](const QualityStatus& status) { return status.bitDepth == kBitDepth64 && status.bitDepthPending; }, true},
        {"no latency report", kReportLatency, 0, kParamReportLatency, 0.5,
         [](const QualityStatus& status) { return !status.reportLatency && status.reportLatencyPending; }, true},
        {"offline render", kOfflineRender, 1, kParamOfflineRender, 1,
         [](const QualityStatus& status) { return status.offlineRender && status.offlineRenderPending; }, true},
        {"triangular dither", kDither, 2, kParamDitherMode, 0.75,
         [](const QualityStatus& status) { return status.ditherMode == 2; }, false},
        {"WYSIWYG", kWysiwyg, 1, kParamWysiwyg, 1, [](const QualityStatus& status) { return status.wysiwyg; }, false},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.name);
        COptionMenuExtended* menu = editor.QualityMenus()[choice.menu];
        ASSERT_NE(menu, nullptr);
        // A choice that is already current would tell the host nothing, and the checks below would
        // fail for the wrong reason.
        ASSERT_NE(menu->getCurrentIndex(), choice.entry);
        // Taking the calls also empties the record, so what is read later comes from this choice
        // alone.
        host.TakeCalls();

        ChooseEntry(menu, choice.entry);

        EXPECT_TRUE(choice.isInForce(effect.GetQualityStatus()));
        EXPECT_NEAR(effect.getParameter(choice.index), choice.told, 1e-6);
        const std::vector<float> told = AutomationIn(host.TakeCalls(), choice.index);
        // The host may hear of the choice more than once, but at least once, and with the same
        // value every time.
        EXPECT_FALSE(told.empty());
        for (const float value : told)
            EXPECT_NEAR(value, choice.told, 1e-6);
        Idle();
        // Fetched again, because the idle call may have rebuilt the side and destroyed the old
        // menu.
        menu = editor.QualityMenus()[choice.menu];
        EXPECT_EQ(menu->getCurrentIndex(), choice.entry);
        EXPECT_EQ(menu->getFontColor(), choice.isPending ? kGreyCColor : kWhiteCColor);

        ChooseEntry(menu, choice.entry);
        EXPECT_TRUE(AutomationIn(host.TakeCalls(), choice.index).empty()) << "what is in force already";
    }
}

TEST_F(QualityPanel, ShowsWhatTheSettingsCost)
{
    // No audio has been processed in this test, so the last two lines have no figures to give yet.
    const std::vector<std::string> kBeforeAnyAudio = {"FFT size = 8192", "Filter kernel size = 4096",
                                                      "Filter Latency = 6144", "Min Process Block = unknown",
                                                      "Play audio to calculate net latency"};
    EXPECT_EQ(InfoLines(), kBeforeAnyAudio);
    EXPECT_STREQ(CStaticTextProbe::Text(*editor.QualityStatusText()), "");
}

TEST_F(QualityPanel, ASettingThatWaitsForTheAudioToStopIsGreyUntilThen)
{
    // Set before the choice, so that the setting meets a host that is playing and has to wait.
    host.playing = true;
    COptionMenuExtended* bitDepth = editor.QualityMenus()[1];

    ChooseEntry(bitDepth, 1);
    Idle();
    EXPECT_STREQ(CStaticTextProbe::Text(*editor.QualityStatusText()), "stop play to engage setting");
    EXPECT_EQ(bitDepth->getFontColor(), kGreyCColor);

    host.playing = false;
    // Switching the effect off and on again with the host stopped is what engages the waiting
    // setting; the idle call after it brings the panel up to date.
    Dispatch(effMainsChanged, 0, 0);
    Dispatch(effMainsChanged, 0, 1);
    Idle();
    bitDepth = editor.QualityMenus()[1];
    ASSERT_NE(bitDepth, nullptr);
    EXPECT_EQ(bitDepth->getCurrentIndex(), 1);
    EXPECT_EQ(bitDepth->getFontColor(), kWhiteCColor);
    EXPECT_STREQ(CStaticTextProbe::Text(*editor.QualityStatusText()), "");
}

// The product's back panel is 579 pixels wide, and its first line of text lies 3 pixels below y 30.
TEST_F(QualityPanel, StandsBelowTheAboutPageWhereThePageLeavesItsLines)
{
    // Gives the size of the first view that fits, in the frame's order. Without a match it gives
    // an empty rectangle, so a missing view fails its comparison below.
    const auto sizeOf = [&](auto isWanted) {
        for (int i = 0; const CView* view = editor.getFrame()->getView(i); ++i) {
            if (isWanted(view))
                return view->getViewSize();
        }
        return CRect();
    };
    const auto sizeOfText = [&](std::string_view text) {
        return sizeOf([&](const CView* view) {
            // Null for views that are not static text, which are then passed over.
            const auto* line = dynamic_cast<const CStaticText*>(view);
            return line && CStaticTextProbe::Text(*line) == text;
        });
    };
    // The front's on/off buttons are gone while the back is shown, so the first one found is the
    // link switch.
    const CRect linkSwitch =
        sizeOf([](const CView* view) { return dynamic_cast<const COnOffButtonExtended*>(view) != nullptr; });
    const struct {
        const char* name;
        CRect size;
        CRect expected;
    } places[] = {
        {"the name", sizeOfText("Test Product"), {0, 33, 579, 53}},
        {"the credit", sizeOfText("VST technology by Steinberg Media Technologies AG"), {0, 60, 579, 80}},
        {"the return button", editor.ReturnButton()->getViewSize(), {109, 78, 469, 98}},
        {"the first label", sizeOfText("Quality Setting"), {149, 103, 244, 123}},
        {"the first menu", editor.QualityMenus()[0]->getViewSize(), {249, 103, 329, 123}},
        {"the last label", sizeOfText("WYSIWYG"), {149, 193, 244, 213}},
        {"the last menu", editor.QualityMenus()[5]->getViewSize(), {249, 193, 329, 213}},
        {"the first information line", editor.QualityInfoTexts()[0]->getViewSize(), {334, 112, 579, 132}},
        {"the last information line", editor.QualityInfoTexts()[4]->getViewSize(), {334, 164, 579, 184}},
        {"the link switch", linkSwitch, {274, 216, 304, 234}},
        {"the status line", editor.QualityStatusText()->getViewSize(), {0, 234, 579, 254}},
        {"the first line of advice",
         sizeOfText("For maximum CPU efficiency, we suggest using audio driver buffer"),
         {0, 254, 579, 274}},
        {"the second line of advice",
         sizeOfText("sizes of 1024 samples or more when using higher quality settings"),
         {0, 266, 579, 286}},
    };
    for (const auto& place : places)
        EXPECT_EQ(place.size, place.expected) << place.name;
}
