#include "tests/editor/Product.h"

#include <functional>

class QualityPanel : public EditorTest {
protected:
    QualityPanel() { ShowOtherSide(); }

    std::vector<std::string> InfoLines() const
    {
        std::vector<std::string> lines;
        for (const CStaticText* line : editor.QualityInfoTexts())
            lines.emplace_back(line->GetText());
        return lines;
    }
};

TEST_F(QualityPanel, EachMenuPutsItsChoiceIntoEffect)
{
    enum Menu { kQuality, kBitDepth, kReportLatency, kOfflineRender, kDither, kWysiwyg };
    const struct {
        const char* name;
        Menu menu;
        int entry;
        int index;
        double told; ///< The parameter's value: the choice's step, normalised.
        std::function<bool(const QualityStatus&)> isInForce;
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
        ASSERT_NE(menu->getCurrentIndex(), choice.entry);
        host.TakeCalls();

        ChooseEntry(menu, choice.entry);

        EXPECT_TRUE(choice.isInForce(effect.GetQualityStatus()));
        EXPECT_NEAR(effect.getParameter(choice.index), choice.told, 1e-6);
        const std::vector<float> told = AutomationIn(host.TakeCalls(), choice.index);
        EXPECT_FALSE(told.empty());
        for (const float value : told)
            EXPECT_NEAR(value, choice.told, 1e-6);
        Idle();
        menu = editor.QualityMenus()[choice.menu];
        EXPECT_EQ(menu->getCurrentIndex(), choice.entry);
        EXPECT_EQ(menu->getFontColor(), choice.isPending ? kGreyCColor : kWhiteCColor);

        ChooseEntry(menu, choice.entry);
        EXPECT_TRUE(AutomationIn(host.TakeCalls(), choice.index).empty()) << "what is in force already";
    }
}

TEST_F(QualityPanel, ShowsWhatTheSettingsCost)
{
    const std::vector<std::string> kBeforeAnyAudio = {"FFT size = 8192", "Filter kernel size = 4096",
                                                      "Filter Latency = 6144", "Min Process Block = unknown",
                                                      "Play audio to calculate net latency"};
    EXPECT_EQ(InfoLines(), kBeforeAnyAudio);
    EXPECT_STREQ(editor.QualityStatusText()->GetText(), "");
}

TEST_F(QualityPanel, ASettingThatWaitsForTheAudioToStopIsGreyUntilThen)
{
    host.playing = true;
    COptionMenuExtended* bitDepth = editor.QualityMenus()[1];

    ChooseEntry(bitDepth, 1);
    Idle();
    EXPECT_STREQ(editor.QualityStatusText()->GetText(), "stop play to engage setting");
    EXPECT_EQ(bitDepth->getFontColor(), kGreyCColor);

    host.playing = false;
    Dispatch(effMainsChanged, 0, 0);
    Dispatch(effMainsChanged, 0, 1);
    Idle();
    bitDepth = editor.QualityMenus()[1];
    ASSERT_NE(bitDepth, nullptr);
    EXPECT_EQ(bitDepth->getCurrentIndex(), 1);
    EXPECT_EQ(bitDepth->getFontColor(), kWhiteCColor);
    EXPECT_STREQ(editor.QualityStatusText()->GetText(), "");
}
