/*
 * Types text into the frequency field and checks what becomes of it: the parameter, the words
 * shown, the automation sent and who holds the keyboard afterwards. A double click opens the
 * field, keys then reach it through the window or through the host's key events, and the edit must
 * be ended before the value is read. Each round first sets the parameter back to its default, so
 * that no result is left over from the round before.
 */
#include "tests/editor/Product.h"

#include <cmath>
#include <functional>
#include <string_view>

namespace {

enum class From { kWindow, kHost };

} // namespace

class TextEntry : public EditorTest {
protected:
    /// '\b' is Backspace, '\n' Enter and '\x1b' Escape. Through the host, each key goes down and comes up.
    void Type(std::string_view keys, From source)
    {
        if (source == From::kWindow)
            return window.Type(keys);
        for (const char key : keys) {
            // Keys with a virtual code go out with character 0, and plain characters with virtual
            // code 0, so each event carries just one of the two.
            const int character = key == '\b' || key == '\n' || key == '\x1b' ? 0 : key;
            const int virtualKey = key == '\b'     ? kVirtualKeyBack
                                   : key == '\n'   ? kVirtualKeyReturn
                                   : key == '\x1b' ? kVirtualKeyEscape
                                                   : 0;
            EXPECT_EQ(Dispatch(effEditKeyDown, character, virtualKey), 1) << "the key was used";
            Dispatch(effEditKeyUp, character, virtualKey);
        }
    }

    void StartEditing()
    {
        window.DoubleClick(CentreOf(editor.frequencyText));
        ASSERT_TRUE(window.HasKeyboard());
    }
};

TEST_F(TextEntry, TypedTextBecomesTheValue)
{
    // Halfway on a logarithmic scale is the geometric mean of the two limits, which the panel
    // shows as 548.
    const double kDefaultHertz = kLowestFrequency * std::exp(std::log(kHighestFrequency / kLowestFrequency) / 2);
    const struct {
        std::string_view keys;
        double hertz;
        const char* shown;
    } entries[] = {
        {"2k\n", 2000, "2.0k"},
        {"1500\b\b\b\b750\n", 750, "750"},
        {"123\b\n", 12, "12"},
        {"99999\n", kHighestFrequency, "30.0k"},
        {"12abc\n", 12, "12"},
        {"123\x1b", kDefaultHertz, "548"},
        // Text that holds no number is dropped, as Escape drops it.
        {"abc\n", kDefaultHertz, "548"},
        {"\b\n", kDefaultHertz, "548"},
        {"-\n", kDefaultHertz, "548"},
        {"nan\n", kDefaultHertz, "548"},
        {"k\n", kDefaultHertz, "548"},
    };
    for (const From source : {From::kWindow, From::kHost}) {
        for (const auto& entry : entries) {
            SCOPED_TRACE(testing::Message() << (source == From::kWindow ? "window: " : "host: ") << entry.keys);
            effect.setParameter(kParamFrequency, kDefaultFrequencyParam);
            // Drops the calls made by the reset above, so that the count below covers the edit
            // alone.
            host.TakeCalls();

            StartEditing();
            Type(entry.keys, source);

            EXPECT_FALSE(window.HasKeyboard());
            EXPECT_NEAR(effect.getParameter(kParamFrequency), FrequencyParam(entry.hertz), 1e-5);
            EXPECT_STREQ(editor.frequencyText->getText(), entry.shown);
            // The exact comparison of doubles holds because these rows copy the same constant. A
            // dropped entry must send no automation, a value taken exactly one change.
            EXPECT_EQ(AutomationIn(host.TakeCalls(), kParamFrequency).size(), entry.hertz == kDefaultHertz ? 0u : 1u);
            EXPECT_EQ(Dispatch(effEditKeyDown, 'a'), 0) << "the host has its keys back";
        }
    }
}

TEST_F(TextEntry, AnEditEndsWithEnterAClickElsewhereOrTheLossOfTheKeyboard)
{
    const struct {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"Enter", [&] { window.Type("\n"); }},
        {"a click elsewhere",
         [&] {
             window.Click({300, 150});
         }},
        {"a click on another control", [&] { Click(editor.power); }},
        {"the loss of the keyboard", [&] { window.TakeKeyboardAway(); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        effect.setParameter(kParamFrequency, kDefaultFrequencyParam);
        StartEditing();
        // No Enter follows, so the text is still pending and only the ending under test can commit
        // it.
        window.Type("2k");

        end.end();

        EXPECT_FALSE(window.HasKeyboard());
        EXPECT_NEAR(effect.getParameter(kParamFrequency), FrequencyParam(2000), 1e-5);
    }
}
