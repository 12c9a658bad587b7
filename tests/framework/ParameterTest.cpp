/*
 * Drives an effect through its own methods and the host's dispatcher, then compares what was
 * stored, what the editor was told and what the host heard. The fixture's fresh effect starts with
 * its live parameters at 0 and its setting at 0.25, which the expected values build on.
 */
#include "tests/framework/TestEffect.h"

#include <cmath>
#include <string>

using Parameters = EffectTest;
using Programs = EffectTest;
using HostCalls = EffectTest;
using Calls = std::vector<FakeHost::Call>;
using Changes = std::vector<TestEffect::Change>;

TEST_F(Parameters, FiniteValuesAreStoredUnclampedAndAlwaysEchoed)
{
    effect.setParameter(1, 2.5f);
    effect.setParameter(1, 2.5f);
    // Values that aren't finite must be dropped before they are stored or echoed, for parameters
    // and stored settings alike.
    for (const float value : {NAN, INFINITY, -INFINITY}) {
        effect.setParameter(1, value);
        effect.setParameter(TestEffect::kSetting, value);
    }
    for (const int index : {-1, TestEffect::kHostParams, TestEffect::kSetting + 1, kNoParamTag}) {
        effect.setParameter(index, 1);
        EXPECT_EQ(effect.getParameter(index), 0);
    }

    EXPECT_EQ(effect.getParameter(1), 2.5f);
    EXPECT_EQ(effect.GetPersistantParam(TestEffect::kSetting), 0.25f);
    // The second 2.5 changes nothing, so one change is noted, yet both calls are echoed to the
    // editor.
    EXPECT_EQ(effect.changes, (Changes{{1, 0, 2.5f}}));
    EXPECT_EQ(effect.Editor().echoes, (std::vector<std::pair<long, float>>{{1, 2.5f}, {1, 2.5f}}));
}

TEST_F(Parameters, TheHostHearsOnlyOfItsOwn)
{
    // Of these, parameter 2 alone is the host's. The setting, the tags and -1 must cause no begin,
    // automate or end call under their own index.
    for (const int index : {2, TestEffect::kSetting, kNoParamTag, kUndoTag, -1}) {
        effect.beginEdit(index);
        effect.setParameterAutomated(index, 0.5f);
        effect.endEdit(index);
    }
    // The undo button's press takes parameter 2 back.
    EXPECT_EQ(host.TakeCalls(), (Calls{{audioMasterBeginEdit, 2, 0},
                                       {audioMasterAutomate, 2, 0.5f},
                                       {audioMasterEndEdit, 2, 0},
                                       {audioMasterAutomate, 2, 0}}));

    // The ungated call skips the filter that kept the same index from the host above.
    effect.SetParameterAutomatedUngated(TestEffect::kSetting, 1);
    EXPECT_EQ(host.TakeCalls(), (Calls{{audioMasterAutomate, TestEffect::kSetting, 1}}));
}

TEST_F(Programs, EachKeepsItsValuesAndASwitchCannotBeUndone)
{
    effect.setParameter(0, 0.5f);
    effect.changes.clear();
    // The last two are out of range and must leave program 19 selected.
    for (const int program : {19, kNumPrograms, -1})
        Dispatch(effSetProgram, 0, program);

    EXPECT_EQ(Dispatch(effGetProgram), 19);
    // Parameter 0 goes from 0.5 to the new program's 0; the others are equal in both programs and
    // aren't reported.
    EXPECT_EQ(effect.changes, (Changes{{0, 0.5f, 0}}));
    EXPECT_FALSE(effect.CanUndo());
    effect.setProgram(0);
    EXPECT_EQ(effect.getParameter(0), 0.5f);
}

TEST_F(Programs, NamesAreCutAt24Characters)
{
    // 25 letters, so the final "y" is lost.
    std::string name = "abcdefghijklmnopqrstuvwxy";
    Dispatch(effSetProgramName, 0, 0, name.data());

    char text[kProgramNameSize];
    Dispatch(effGetProgramName, 0, 0, text);
    EXPECT_EQ(text, name.substr(0, 24));
    EXPECT_EQ(Dispatch(effGetProgramNameIndexed, 1, 0, text), 1);
    // An index one past the last program is answered with 0, and the text reads "Default"
    // afterwards.
    EXPECT_EQ(Dispatch(effGetProgramNameIndexed, kNumPrograms, 0, text), 0);
    EXPECT_STREQ(text, "Default");
}

TEST_F(HostCalls, AccumulatingProcessAddsToTheOutputs)
{
    // `left` is both input and first output, so the inputs must be read before the sums are
    // written. The effect doubles: 1 + 2 * 1 = 3 on the left, 10 + 2 * 3 = 16 on the right.
    float left[] = {1, 2}, right[] = {3, 4}, outRight[] = {10, 20};
    float* inputs[] = {left, right};
    float* outputs[] = {left, outRight};
    effect.getAeffect()->process(effect.getAeffect(), inputs, outputs, 2);
    EXPECT_EQ((std::vector{left[0], left[1], outRight[0], outRight[1]}), (std::vector<float>{3, 6, 16, 28}));
}

TEST_F(HostCalls, TheWheelReachesTheEditorByItsCodeOnly)
{
    EXPECT_EQ(Dispatch(effVendorSpecific, 0x73744341, 0x57686565, nullptr, 1), 1);
    // The code matches here too; the 0 is the test editor's own answer to a distance that isn't
    // positive. The next call has a positive distance but the wrong value, so it never gets that
    // far.
    EXPECT_EQ(Dispatch(effVendorSpecific, 0x73744341, 0x57686565, nullptr, -1), 0);
    EXPECT_EQ(Dispatch(effVendorSpecific, 0x73744341, 0, nullptr, 1), 0);
}

TEST(Float2String, FillsEightCharactersAndNeverMisstatesTheMagnitude)
{
    // 9.9999999f is already 10 as a float. -2.5e20 has too many digits for eight characters, so it
    // needs an exponent; cutting the digits off would show a far smaller number.
    const std::pair<float, const char*> cases[] = {{0, "0.000000"},         {-20, "-20.0000"},
                                                   {21493.25f, "21493.25"}, {9.9999999f, "10.00000"},
                                                   {1e7f, "10000000"},      {-2.5e20f, "-2.5e+20"}};
    for (const auto& [value, expected] : cases) {
        // Eight characters and the terminator.
        char text[9];
        AudioEffect::float2string(value, text, 8);
        EXPECT_STREQ(text, expected);
    }
}
