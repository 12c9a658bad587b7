/*
 * Plays the host to the equaliser, asking for texts by opcode and changing parameters and
 * programs, and checks the links, the undo history and the preset flag. Both suites share one
 * fixture, which builds the fake platform and host before the equaliser, so each test starts from
 * an unedited program. The program tests follow `kIsPreset`: an edit clears it, an undo restores
 * it, and an edited program brings its own curve when selected, where a preset does not.
 */
#include "tests/equaliser/Equaliser.h"

#include <functional>
#include <set>
#include <string>
#include <thread>

namespace {

class Parameters : public EqualiserTest {
protected:
    /// What a host gets in a buffer that held "untouched". Nothing may be written past `size`.
    std::string Text(int opcode, int index, size_t size = kParameterTextSize)
    {
        // The buffer has exactly the promised size, so a longer write would leave the allocation,
        // where a memory checker can see it. Filling it first tells an opcode that wrote nothing
        // from one that wrote an empty string.
        std::vector<char> buffer(size);
        CopyText(buffer.data(), "untouched", size);
        Dispatch(*eq->getAeffect(), opcode, index, 0, buffer.data());
        return buffer.data();
    }
    std::string ProgramName(int program) { return Text(effGetProgramNameIndexed, program, kProgramNameSize); }
};

using Programs = Parameters;

} // namespace

TEST_F(Parameters, HaveTheirNamesLabelsAndDefaults)
{
    // Left and right gains alternate: index 259 is 2 * 129 + 1, the right gain of number 129. The
    // last five rows pin down the edges: 605 has a display but no name, 9009 has only a name, and
    // the other three get an empty name and nothing else.
    const struct {
        int index;
        const char* name;
        const char* label;
        const char* display;
    } cases[] = {
        {0, "Gain L00", " dB", "0.000000"},
        {259, "Gain R129", " dB", "0.000000"},
        {260, "Gain L1300", " dB", "0.000000"},
        {269, "Gain R1304", " dB", "0.000000"},
        {272, "Trim Link", " ", "On"},
        {273, "Depth", " %", "100.0000"},
        {277, "Graph Min Db", " ", "-20.0000"},
        {281, "Contour", " ", "0.500000"},
        {283, "FFT Source", " ", "Out"},
        {292, "Band Type", " ", "Sixths"},
        {295, "Guide Display", " ", ""},
        {298, "Quality Mode Rating", " ", "Medium"},
        {303, "Offline Render", " ", "Off"},
        {304, "Gain L00 B", " dB", "0.000000"},
        {583, "Control Channel B", " ", "Left"},
        {598, "M/S Mode B", " ", "Off"},
        {605, "", "untouched", "On"},
        {608, "", "untouched", "untouched"},
        {-1, "", "untouched", "untouched"},
        {9009, "Show Latency Warning", "untouched", "untouched"},
        {9011, "", "untouched", "untouched"},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(Text(effGetParamName, expected.index), expected.name);
        EXPECT_EQ(Text(effGetParamLabel, expected.index), expected.label) << expected.index;
        EXPECT_EQ(Text(effGetParamDisplay, expected.index), expected.display) << expected.index;
    }
    EXPECT_NEAR(std::stof(Text(effGetParamDisplay, kHpf0Freq)), 18.97, 0.01);
    EXPECT_NEAR(std::stof(Text(effGetParamDisplay, kLpf1Freq)), 21493, 1);
    // 107 / 128, which a float holds exactly, so plain equality is right.
    EXPECT_EQ(eq->GetPersistantParam(kColourEqBoth), 0.8359375f);

    // A set folds equal names into one entry, so 599 counts distinct names and not parameters.
    std::set<std::string> names;
    for (int index = 0; index < eq->getAeffect()->numParams; ++index)
        names.insert(Text(effGetParamName, index));
    EXPECT_EQ(names.size(), 599u);
}

TEST_F(Parameters, ShowAnyValueWithoutLeavingTheirTables)
{
    // 5 / 99 picks entry 5 of the band types and 7 / 999 entry 7 of the guides. Past the ends,
    // control mode and band type show the nearest entry, while a guide without an entry shows
    // empty text. 3e38 does not fit an int, and converting it is undefined in C++, so the limit
    // has to come first.
    const struct {
        int index;
        float value;
        const char* display;
    } cases[] = {
        {7, 1.5f, "40.00000"},
        {574, 0.25f, "-20.0000"},
        {kBypass, 0.3f, "On"},
        {kControlMode, 0.5f, "Linked"},
        {kControlMode, 2, "Seperate"},
        {kControlMode, -3e38f, "Snap"},
        {kBandType, 5 / 99.f, "Chromatic"},
        {kBandType, -1, "Bark"},
        {kBandType, 3e38f, "Sixths"},
        {kGuideDisplay, 7 / 999.f, "Vocals"},
        {kGuideDisplay, 0.5f, ""},
        {kGuideDisplay, -1, ""},
    };
    for (const auto& [index, value, display] : cases) {
        eq->setParameter(index, value);
        EXPECT_EQ(Text(effGetParamDisplay, index), display) << index << " = " << value;
    }
}

TEST_F(Parameters, LinksRememberTheDifferenceAtTheMomentTheyAreMade)
{
    // Right less left gives 0.55 - 0.4 = 0.15 for the trims, and 0.6 less the default 0.5 of gain
    // 0 gives 0.1. The two moves to 0 come after linking and must leave both offsets alone.
    eq->setParameter(kTrimLeft, 0.4f);
    eq->setParameter(kTrimRight, 0.55f);
    eq->setParameter(kTrimLink, 1);
    eq->setParameter(1, 0.6f);
    eq->SetControlMode(kControlLinked);
    eq->setParameter(kTrimRight, 0);
    eq->setParameter(1, 0);

    EXPECT_NEAR(eq->GetTrimLinkOffset(), 0.15f, 1e-6);
    EXPECT_NEAR(eq->GetLinkOffset(1, 0), 0.1f, 1e-6);
}

TEST_F(Programs, OnlyARealEditEndsAPreset)
{
    eq->setParameter(0, 0);
    eq->setParameter(0, 0.5f);
    eq->setParameter(kGuideDisplay, 0.002f);
    eq->setParameter(kGraphFill, 0.5f);
    EXPECT_TRUE(eq->IsParamOn(kIsPreset));

    eq->setParameter(0, 0.7f);
    EXPECT_FALSE(eq->IsParamOn(kIsPreset));
    // The flag going off is the only call recorded: neither the four changes above nor the gain
    // itself is echoed.
    EXPECT_EQ(host.TakeCalls(), (std::vector<FakeHost::Call>{{audioMasterAutomate, kIsPreset, 0}}));
}

// However often the first edit of a program is undone and redone, undone it leaves the program untouched.
TEST_F(Programs, UndoAndRedoOfTheFirstEditBringBackWhetherTheProgramIsAPreset)
{
    const struct {
        const char* name;
        std::function<void(Equaliser&)> edit;
    } edits[] = {
        {"a stroke",
         [](Equaliser& effect) {
             effect->beginEdit(0);
             effect->setParameter(0, 0.7f);
             effect->setParameter(2, 0.6f);
             effect->endEdit(0);
         }},
        {"one change from the host", [](Equaliser& effect) { effect->setParameter(0, 0.7f); }},
    };
    for (const auto& each : edits) {
        SCOPED_TRACE(each.name);
        Equaliser fresh;
        each.edit(fresh);
        ASSERT_FALSE(fresh->IsParamOn(kIsPreset));
        // The second round undoes an edit that came from a redo, so the flag has to travel with
        // the history in both directions.
        for (int round = 0; round < 2; ++round) {
            fresh->Undo(false);
            EXPECT_TRUE(fresh->IsParamOn(kIsPreset)) << round;
            EXPECT_EQ(fresh->getParameter(0), 0.5f);
            EXPECT_FALSE(fresh->CanUndo());
            fresh->Redo(false);
            EXPECT_FALSE(fresh->IsParamOn(kIsPreset)) << round;
            EXPECT_EQ(fresh->getParameter(0), 0.7f);
            EXPECT_FALSE(fresh->CanRedo());
        }
        host.TakeCalls();
        fresh->Undo(false);
        EXPECT_EQ(AutomationIn(host.TakeCalls(), kIsPreset), std::vector{1.0f}) << "the host hears of it too";
    }
}

// The host may automate from another thread while the user undoes; its change is an edit as always.
TEST_F(Programs, AChangeFromAnotherThreadWhileUndoBringsBackThePresetStillEndsIt)
{
    eq->setParameter(0, 0.7f);
    // Runs in the middle of `Undo`. The join makes the other thread's edit finish before `Undo`
    // goes on, so a lock held here that `setParameter` needs would hang the test, and a flag
    // written after this call would wipe out the edit's result. Testing for 1 leaves out the
    // edit's own news, where the flag is 0.
    host.onCall = [&](const FakeHost::Call& call) {
        if (call.opcode == audioMasterAutomate && call.index == kIsPreset && call.value == 1)
            std::thread([&] { eq->setParameter(3, 0.8f); }).join();
    };
    eq->Undo(false);
    host.onCall = nullptr;
    EXPECT_EQ(eq->getParameter(3), 0.8f);
    EXPECT_FALSE(eq->IsParamOn(kIsPreset));
}

TEST_F(Programs, APresetBringsOnlyItsGuideAndKeepsItsName)
{
    eq->setParameter(0, 0.7f);
    // Programs 1 to 11 bring the guide of their own number, and those from 12 on bring none, which
    // is index 0.
    for (int program = 1; program < kNumPrograms; ++program) {
        eq->setProgram(program);
        EXPECT_EQ(eq->GetGuideIndex(), program < 12 ? program : 0);
        EXPECT_EQ(eq->getParameter(0), 0.7f);
    }
    for (const auto& [program, name] :
         {std::pair{0, "No Guide"}, {3, "Toms"}, {11, "Mix"}, {12, "User01"}, {19, "User08"}})
        EXPECT_EQ(ProgramName(program), name);

    // The history is that of the one edit: the gain, with the end of the preset.
    eq->Undo(false);
    EXPECT_EQ(eq->getParameter(0), 0.5f);
    EXPECT_FALSE(eq->CanUndo());
}

TEST_F(Programs, AnEditedOneBringsItsOwnCurve)
{
    eq->setParameter(0, 0.7f);
    eq->setProgram(12);
    eq->setParameter(0, 0.2f);
    eq->resume();

    eq->setProgram(0);
    EXPECT_EQ(eq->getParameter(0), 0.7f);
    EXPECT_TRUE(eq->IsFilterUpdatePending());
    // Unlike a change to a preset, bringing in an edited program leaves nothing to undo.
    EXPECT_FALSE(eq->CanUndo());
}

// A quality parameter holds a step, and step 0 leaves the setting as it is: its text then names the setting in force.
// The rows run in order, each on the setting the rows before it left.
TEST_F(Parameters, QualitySettingsNameTheChoiceThatTheirValueStandsFor)
{
    // A value times the number of choices gives the step, and step n names choice n: of the four
    // dithers, 0.25 is step 1, "Off", and 1 is step 4, "Gaussian". The first row shows the default
    // through step 0. The last value, 3, is past the end and does not stop at the upper choice,
    // "64-bit".
    const struct {
        int index;
        float value;
        const char* display;
    } cases[] = {
        {kReportLatency, 0, "On"},
        {kReportLatency, 0.5f, "Off"},
        {kReportLatency, 0, "Off"},
        {kReportLatency, 1, "On"},
        {kWysiwyg, 1, "On"},
        {kWysiwyg, 0.5f, "Off"},
        {kWysiwyg, 0, "Off"},
        {kOfflineRender, 1, "On"},
        {kOfflineRender, 0, "On"},
        {kDitherMode, 0, "Off"},
        {kDitherMode, 0.5f, "Rectangular"},
        {kDitherMode, 0.75f, "Triangular"},
        {kDitherMode, 1, "Gaussian"},
        {kDitherMode, 0, "Gaussian"},
        {kDitherMode, 0.25f, "Off"},
        {kBitDepth, 0, "32-bit"},
        {kBitDepth, 1, "64-bit"},
        {kBitDepth, 0, "64-bit"},
        {kBitDepth, 0.5f, "32-bit"},
        {kBitDepth, 3, "32-bit"},
    };
    for (const auto& [index, value, display] : cases) {
        eq->setParameter(index, value);
        EXPECT_EQ(Text(effGetParamDisplay, index), display) << index << " = " << value;
    }
}
