/*
 * Lays out the panel of quality settings and keeps it in step with the effect.
 * DisplayQualityModeControls collects the names of the ratings, has the rows built and then fills
 * them in through UpdateQMControls, which rewrites menus and texts from one QualityStatus.
 * HandleQualityMenu goes the other way: it turns a choice into a parameter change and refreshes
 * the panel. The menus carry no parameter tag, so they are recognised by their pointers and get
 * their values from the status.
 */
#include "editor/FlipEditor.h"

#include "dsp/Dither.h"
#include "framework/OAEffect.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMaxQualityNames = 19;
// The position is the value: QualityStatus::bitDepth is 0 for "32" and 1 for "64", so the order
// must not change. The null ends the list for AddOptionMenu.
constexpr const char* kBitDepthNames[] = {"32", "64", nullptr};
constexpr const char* kNoYes[] = {"No", "Yes", nullptr};

constexpr int kPanelStep = 25; ///< From the page's last line to the first menu.
constexpr int kRowStep = 18;
constexpr int kGap = 5;
constexpr int kMenuWidth = 80;
constexpr int kLabelWidth = 95;
constexpr int kInfoTop = 9;
constexpr int kInfoStep = 13;
constexpr int kLinkSwitchWidth = 30;

/// Grey marks what is not in force yet.
CColor ColourFor(bool isPending)
{
    return isPending ? kGreyCColor : kWhiteCColor;
}

int CountRatings(const int* ratings)
{
    int count = 0;
    // The list must end with kEndOfRatings, since nothing else stops the count.
    while (ratings[count] != kEndOfRatings)
        ++count;
    return count;
}

/// -1 when `rating` isn't among them.
int FindRating(const int* ratings, int rating)
{
    // Searches from the back, so running off the front yields -1, as does an empty list. With
    // three ratings it tries positions 2, 1 and 0.
    int position = CountRatings(ratings) - 1;
    while (position >= 0 && ratings[position] != rating)
        --position;
    return position;
}

const char* GetStatusText(const QualityStatus& status, bool isPlaying)
{
    // A pending setting takes precedence over a latency warning. While playback is stopped it
    // leaves the line blank, even if there is such a warning.
    if (status.ratingPending || status.bitDepthPending)
        return isPlaying ? "stop play to engage setting" : "";

    switch (status.latencyWarning) {
    case kLatencyWouldShrink:
        return "save and reload project to update latency";
    case kLatencyGrowthRefused:
        return "save and reload project to engage setting";
    case kNoLatencyWarning:
        break;
    }
    return "";
}

void ShowChoice(COptionMenu* menu, int choice, bool isPending = false)
{
    if (!menu)
        return;
    menu->setValue(static_cast<float>(choice));
    menu->setFontColor(ColourFor(isPending));
}

template <class... Numbers>
void ShowFormatted(CStaticText* line, const char* format, Numbers... numbers)
{
    char text[80];
    // Longer text is cut to 79 characters and a terminator. The numbers must match the format's
    // specifiers in type and order.
    std::snprintf(text, sizeof text, format, numbers...);
    line->SetText(text);
}

} // namespace

void FlipEditor::DisplayQualityModeControls()
{
    if (!m_pEffect)
        return;

    const int* ratings = m_pEffect->GetAllowableQualityRatings();
    // Starts out all null and has one element more than can be filled, so the list is terminated
    // even with 19 names. Further ratings are left out.
    std::array<const char*, kMaxQualityNames + 1> names{};
    for (int i = 0; i < std::min(CountRatings(ratings), kMaxQualityNames); ++i)
        names[i] = m_pEffect->GetQualityModeStringFromRating(ratings[i]);

    DisplayQualityModeControlsInner(names.data());
    // The new menus have no tag to take a value from, so this gives them their first one.
    UpdateQMControls();
}

void FlipEditor::DisplayQualityModeControlsInner(const char* const* qualityNames)
{
    const CRect firstRow = m_rectText.movedBy({0, kPanelStep});
    const int middle = (firstRow.left + firstRow.right) / 2;

    // Centred on the text area: with the middle at 200, the menu runs from 160 to 240.
    CRect menu(middle - kMenuWidth / 2, firstRow.top, middle + kMenuWidth / 2, firstRow.bottom);
    // Each call moves `menu` down a row after using it, so the order of the calls is the order on
    // the screen.
    const auto addRow = [&](const char* label, const char* const* entries) {
        COptionMenuExtended* added = AddQualityMenu(menu, label, entries);
        menu.offset(0, kRowStep);
        return added;
    };
    m_pQualityMenu = addRow("Quality Setting", qualityNames);
    m_pBitDepthMenu = addRow("Bit Depth", kBitDepthNames);
    m_pReportLatencyMenu = addRow("Report Latency", kNoYes);
    m_pOfflineRenderMenu = addRow("Offline Render", kNoYes);
    m_pDitherMenu = addRow("Dither Mode", kDitherTypeNames);
    m_pWysiwygMenu = addRow("WYSIWYG", kNoYes);

    // The info lines stand to the right of the menus with a spacing of their own: their tops are
    // 9, 22, 35, 48 and 61 below the first row's, beside menus 18 apart.
    CRect info(menu.right + kGap, firstRow.top + kInfoTop, firstRow.right, firstRow.bottom + kInfoTop);
    for (CStaticText*& line : m_pQualityInfoTexts) {
        line = AddStaticText(info, "", kNormalFont, kNormalFace, kLeftText);
        info.offset(0, kInfoStep);
    }

    // `menu` now lies one row below the last menu, 6 * 18 = 108 under the first, which puts the
    // switch at 113.
    const int linkTop = menu.top + kGap;
    AddOnOffButton({middle - kLinkSwitchWidth / 2, linkTop}, m_pEffect->GetLinkQualitySettingsBitmapId(),
                   m_pEffect->GetLinkQualitySettingsParamIndex());

    // Moves the text area itself, not just a copy, so the page's text position is now at the
    // status line, 131 below the first row.
    m_rectText = firstRow.movedTo({firstRow.left, linkTop + kRowStep});
    m_pQualityStatusText = AddStaticText(m_rectText, "", kNormalFont, kNormalFace, kCenterText);

    if (m_bQualityModeAdvice) {
        AddNewText(20, "For maximum CPU efficiency, we suggest using audio driver buffer", kNormalFontSmall,
                   kNormalFace, kCenterText);
        AddNewText(12, "sizes of 1024 samples or more when using higher quality settings", kNormalFontSmall,
                   kNormalFace, kCenterText);
    }
}

COptionMenuExtended* FlipEditor::AddQualityMenu(const CRect& size, const char* label, const char* const* entries)
{
    // For a menu that starts at 160, the label runs from 60 to 155 and its text is aligned to the
    // right, next to the menu.
    const int labelRight = size.left - kGap;
    AddNewText({labelRight - kLabelWidth, size.top, labelRight, size.bottom}, label, kNormalFont, kNormalFace,
               kRightText);

    COptionMenuExtended* menu = AddOptionMenu(size, entries, kNoParamTag);
    // Replaces the black on white that AddOptionMenu has set.
    menu->setBackColor(m_colourPanelBack);
    menu->setFontColor(kWhiteCColor);
    menu->setFrameColor(kWhiteCColor);
    return menu;
}

void FlipEditor::UpdateQMControls()
{
    // The quality menu stands for the whole panel: without it, none has been built.
    if (!m_pQualityMenu || !m_pEffect)
        return;

    // This asks the host, so each control's pointer is tested only afterwards.
    const bool isPlaying = m_pEffect->IsAudioPlaying();
    const int rating = m_pEffect->GetNearestAllowableQualityRating();
    const QualityStatus status = m_pEffect->GetQualityStatus();

    UpdateQualityMenus(status, rating);
    UpdateQualityInfoTexts(status);
    if (m_pQualityStatusText)
        m_pQualityStatusText->SetText(GetStatusText(status, isPlaying));
}

void FlipEditor::UpdateQualityMenus(const QualityStatus& status, int rating)
{
    // Looks up the nearest allowable rating instead of status.rating, because only allowable
    // ratings have an entry in the menu.
    ShowChoice(m_pQualityMenu, FindRating(m_pEffect->GetAllowableQualityRatings(), rating),
               status.ratingPending || status.latencyWarning != kNoLatencyWarning);
    ShowChoice(m_pBitDepthMenu, status.bitDepth, status.bitDepthPending);
    ShowChoice(m_pReportLatencyMenu, status.reportLatency, status.reportLatencyPending);
    ShowChoice(m_pOfflineRenderMenu, status.offlineRender, status.offlineRenderPending);
    ShowChoice(m_pDitherMenu, status.ditherMode);
    ShowChoice(m_pWysiwygMenu, status.wysiwyg);
}

void FlipEditor::UpdateQualityInfoTexts(const QualityStatus& status)
{
    // The lines are used all together or not at all, so none of the pointers below needs its own
    // test.
    if (std::ranges::count(m_pQualityInfoTexts, nullptr) > 0)
        return;
    // The names follow the order in which the lines were created, from top to bottom. The array
    // must have exactly five elements for this to compile.
    const auto [fftSize, kernelSize, filterLatency, blockSize, netLatency] = m_pQualityInfoTexts;

    ShowFormatted(fftSize, "FFT size = %i", status.fftSize);
    ShowFormatted(kernelSize, "Filter kernel size = %i", status.kernelSize);
    // An FFT size of 4096 with a kernel of 2048 gives 4096 - 1024 = 3072.
    ShowFormatted(filterLatency, "Filter Latency = %i", status.fftSize - status.kernelSize / 2);

    blockSize->setFontColor(ColourFor(status.latencyUpdatePending));
    netLatency->setFontColor(ColourFor(status.latencyUpdatePending));
    // No block size has been recorded yet, so neither number can be shown.
    if (status.minProcessBlockChanges == 0) {
        blockSize->SetText("Min Process Block = unknown");
        netLatency->SetText("Play audio to calculate net latency");
        return;
    }

    ShowFormatted(blockSize, "Min Process Block = %i", status.minProcessBlock);
    if (status.latencyUpdatePending) {
        netLatency->SetText("Stop audio to apply net latency");
    } else {
        const double sampleRate = m_pEffect->getSampleRate();
        // A net latency of 4410 samples at 44100 Hz shows as 100.0ms. The test avoids a division
        // by zero while the rate is unknown.
        const double milliseconds = sampleRate > 0 ? status.netLatency * 1000.0 / sampleRate : 0;
        ShowFormatted(netLatency, "Net Latency = %i (%.1fms)", status.netLatency, milliseconds);
    }
}

bool FlipEditor::HandleQualityMenu(const CControl& control)
{
    // Needs an effect. This snapshot is what a choice is compared with, so picking the current
    // entry again sends nothing.
    const QualityStatus status = m_pEffect->GetQualityStatus();
    const int choice = TruncateToInt(control.getValue());
    const auto setStep = [&](int parameterIndex, int step, int numSteps) {
        // Refreshes the panel straight after the change, so the menus show what the effect made of
        // it, including whether it is pending.
        m_pEffect->SetParameterAutomatedUngated(parameterIndex, static_cast<float>(StepToNormalised(step, numSteps)));
        UpdateQMControls();
    };

    if (&control == m_pQualityMenu) {
        const int* ratings = m_pEffect->GetAllowableQualityRatings();
        // For this setting the step is the rating itself, not its position in the menu. A choice
        // outside the list is ignored.
        if (choice >= 0 && choice < CountRatings(ratings) && ratings[choice] != status.rating)
            setStep(m_pEffect->GetQualityRatingParamIndex(), ratings[choice], kQualityRatingSteps);
        return true;
    }

    const struct {
        const CControl* menu;
        int currentChoice;
        int parameterIndex;
        int numSteps;
    } settings[] = {
        {m_pBitDepthMenu, status.bitDepth, m_pEffect->GetBitDepthParamIndex(), kTwoChoiceSteps},
        {m_pReportLatencyMenu, status.reportLatency, m_pEffect->GetReportLatencyParamIndex(), kTwoChoiceSteps},
        {m_pOfflineRenderMenu, status.offlineRender, m_pEffect->GetOfflineRenderParamIndex(), kTwoChoiceSteps},
        {m_pDitherMenu, status.ditherMode, m_pEffect->GetDitherModeParamIndex(), kDitherModeSteps},
        {m_pWysiwygMenu, status.wysiwyg, m_pEffect->GetWysiwygParamIndex(), kTwoChoiceSteps},
    };
    for (const auto& setting : settings) {
        if (&control != setting.menu)
            continue;
        // Steps count from 1 and menu entries from 0: choosing "64", entry 1, sends step 2.
        if (choice != setting.currentChoice)
            setStep(setting.parameterIndex, choice + 1, setting.numSteps);
        // True means that the control belongs to this panel, whether or not anything was changed.
        return true;
    }
    return false;
}
