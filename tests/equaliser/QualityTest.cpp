/*
 * Follows the six quality settings from a choice to its effect: when it is taken up, what the host
 * hears, and how linked instances share it. A choice waits until an idle pass finds the transport
 * stopped and no edit open, or until `resume`. Idle passes also store choices for the machine and,
 * once enough time has gone by, poll what other instances stored, so the tests advance the clock
 * before `Idle`. The rating shows in the latency: 10 gives 1536 samples, 20 gives 3072 and the
 * default of 30 gives 6144.
 */
#include "dsp/FrequencyDataStore.h"
#include "tests/equaliser/Equaliser.h"

#include <atomic>
#include <chrono>
#include <future>
#include <string_view>
#include <thread>

using Quality = EqualiserTest;
using LinkedQuality = EqualiserTest;

namespace {

/// Every quality setting other than its default: stored as QR 10, DM 4, BD 2, RL 1, OFR 2 and WY 2.
void ChooseAwayFromTheDefaults(Equaliser& eq)
{
    eq.SetRating(10);
    // Apart from the rating, a setting is stored as its choice plus 1, which keeps 0 free for no
    // choice: 3 becomes DM 4.
    eq.Choose(kDitherMode, 3);
    eq.Choose(kBitDepth, kBitDepth64);
    eq.Choose(kReportLatency, 0);
    eq.Choose(kOfflineRender, 1);
    eq.Choose(kWysiwyg, 1);
}

/// The six settings, in the order of `kAwayFromTheDefaults`.
auto AllSettings(const QualityStatus& status)
{
    return std::tuple(status.rating, status.ditherMode, status.bitDepth, status.reportLatency, status.offlineRender,
                      status.wysiwyg);
}

/// What `ChooseAwayFromTheDefaults` chooses.
const auto kAwayFromTheDefaults = std::tuple(10, 3, kBitDepth64, false, true, true);

} // namespace

TEST_F(Quality, AChangeWaitsForTheTransportToStopAndForTheUsersEdit)
{
    EXPECT_EQ(eq.Latency(), 6144);
    EXPECT_EQ(host.TakeCount(audioMasterIOChanged), 0) << "the host reads the first latency by itself";
    const auto store = eq->GetAnalyserStore(0);
    eq.Editor().refreshes = 0;

    // Each idle pass meets a different obstacle: the first a running transport, the second a
    // stopped one with the user's edit still open.
    host.playing = true;
    eq.Render(StereoNoise(1));
    eq.SetRating(10);
    eq.Choose(kBitDepth, kBitDepth64);
    eq.Idle(fake.clock);
    host.playing = false;
    eq->beginEdit(0);
    eq.Idle(fake.clock);
    EXPECT_TRUE(eq->GetQualityStatus().ratingPending && eq->GetQualityStatus().bitDepthPending);
    EXPECT_EQ(eq.Latency(), 6144);

    eq->endEdit(0);
    eq.Idle(fake.clock);
    EXPECT_FALSE(eq->GetQualityStatus().ratingPending || eq->GetQualityStatus().bitDepthPending);
    EXPECT_EQ(eq.Latency(), 1536);
    // Both changes are taken up in one pass, so there is one refresh.
    EXPECT_EQ(eq.Editor().refreshes, 1);
    EXPECT_EQ(store->GetHalfFftSize(), 4096) << "a display's store outlives the rebuild";
}

TEST_F(Quality, AHostWithoutTimeHasStoppedWhenNoAudioComesForHalfASecond)
{
    host.givesTime = false;
    // The clock starts 200 ms short of the 32-bit limit and has wrapped by the fourth pass, so the
    // time since the last audio has to be an unsigned difference. Passes are 60 ms apart: the
    // eighth, at 480 ms, still waits, and the ninth, at 540 ms, applies the change.
    fake.clock.Set(0xFFFFFFFFu - 200);
    eq.Render(StereoNoise(1));
    eq.Choose(kBitDepth, kBitDepth64);
    for (int pass = 1; pass <= 9; ++pass) {
        eq.Idle(fake.clock);
        EXPECT_EQ(eq->GetQualityStatus().bitDepthPending, pass * 60 <= 500) << pass;
    }
}

TEST_F(Quality, TheHostHearsOfEachNewLatencyOnceItIsSetAndMayRestartUsThen)
{
    std::vector<int> heard;
    host.onCall = [&](const FakeHost::Call& call) {
        if (call.opcode != audioMasterIOChanged)
            return;
        // Reading the latency here shows that it is set before the host is told. One restart runs
        // on another thread that is joined inside the call, so a lock held around the call that
        // `resume` needs would hang the test.
        heard.push_back(eq.Latency());
        EXPECT_FALSE(eq->GetIsProcessingLocked());
        eq->suspend();
        eq->resume();
        std::thread([&] { eq->resume(); }).join();
    };

    eq.SetRating(20);
    eq.Idle(fake.clock);
    eq.SetRating(10);
    eq->resume();
    eq.LearnBlockSize(host, fake.clock, 256);
    eq.LearnBlockSize(host, fake.clock, 256);
    eq.Choose(kOfflineRender, 1);
    eq.Idle(fake.clock);
    eq.Choose(kReportLatency, 0);
    eq.Idle(fake.clock);
    host.acceptsIoChanges = false;
    eq.Choose(kReportLatency, 1);
    eq.Idle(fake.clock);

    // In order: rating 20 at idle, rating 10 at `resume`, blocks of 256 that take off 255 samples,
    // offline rendering that gives them back, and reporting switched off. Learning the same size
    // again adds no entry, and neither does the last change, which still takes effect.
    EXPECT_EQ(heard, (std::vector{3072, 1536, 1536 - 255, 1536, 0}));
    EXPECT_EQ(eq.Latency(), 1536);
}

TEST_F(Quality, AStopClearsTheFiltersOnceUnlessRenderingOffline)
{
    // Plays 8192 samples of noise, stops, and feeds one sample of silence. At a latency of 6144
    // its output centres on input sample 2048, well inside the noise, so it is zero only if the
    // filters were cleared. The first idle pass must see the transport running, since the change
    // to stopped is what clears them.
    const auto ringsOnAfterIdle = [&](bool wasPlaying) {
        host.playing = wasPlaying;
        eq.Render(StereoNoise(8192), {8192});
        eq.Idle(fake.clock);
        host.playing = false;
        eq.Idle(fake.clock);
        return eq.Render({std::vector(1, 0.0f), std::vector(1, 0.0f)})[0][0] != 0;
    };
    EXPECT_FALSE(ringsOnAfterIdle(true));
    EXPECT_TRUE(ringsOnAfterIdle(false)) << "monitoring while stopped";
    eq.Choose(kOfflineRender, 1);
    eq->resume();
    EXPECT_TRUE(ringsOnAfterIdle(true));
}

TEST_F(Quality, OutOfRangeValuesFallBackOrAreIgnored)
{
    // Value 0 leaves the rating of 10 alone, hence 1536; the others name no rating and fall back
    // to the default's 6144. As 0.5 is a proper choice for the other settings, they get 2 in that
    // row. A latency other than 0 also shows that reporting is still on.
    for (const auto& [value, latency] : {std::pair{0.0f, 1536}, {0.5f, 6144}, {-1.0f, 6144}, {3e38f, 6144}}) {
        eq.SetRating(10);
        eq->setParameter(kQualityModeRating, value);
        for (const EParameter setting : {kDitherMode, kBitDepth, kReportLatency, kOfflineRender, kWysiwyg})
            eq->setParameter(setting, value == 0.5f ? 2 : value);
        eq->resume();

        const QualityStatus status = eq->GetQualityStatus();
        EXPECT_EQ(eq.Latency(), latency) << value;
        EXPECT_EQ(std::tuple(status.ditherMode, status.bitDepth, status.offlineRender, status.wysiwyg),
                  std::tuple(0, 0, false, false));
    }
}

// An automation lane may pass any value: the setting takes the nearest choice, and the change is one step to undo,
// with the end of the preset.
TEST_F(Quality, AHostValueBetweenTwoChoicesIsOneUndoStepBackToTheChoiceBefore)
{
    // A value is scaled and then rounded: 0.6 of four dither steps is 2.4, so step 2, which is
    // 0.5, and 0.0105 * 999 is 10.49, so rating 10. The exact 1 in the second row shows that the
    // host gets an echo even when nothing was rounded.
    const struct {
        EParameter setting;
        float value;
        float stored; ///< The choice it stands for.
        float before; ///< The choice in force before it.
    } values[] = {
        {kWysiwyg, 0.9f, 1, 0.5f},
        {kWysiwyg, 1, 1, 0.5f},
        {kDitherMode, 0.6f, 0.5f, 0.25f},
        {kQualityModeRating, 0.0105f, 10 / 999.0f, 30 / 999.0f},
    };
    for (const auto& each : values) {
        SCOPED_TRACE(testing::Message() << each.setting << " at " << each.value);
        const FakeSettings machine; // where no row finds what the one before it chose
        Equaliser fresh;
        host.TakeCalls();
        fresh->setParameter(each.setting, each.value);
        EXPECT_EQ(fresh->getParameter(each.setting), each.stored);
        EXPECT_EQ(AutomationIn(host.TakeCalls(), each.setting), std::vector{each.stored});

        fresh->Undo(false);
        EXPECT_EQ(fresh->getParameter(each.setting), each.before);
        EXPECT_TRUE(fresh->IsParamOn(kIsPreset));
        EXPECT_FALSE(fresh->CanUndo());
        fresh->Redo(false);
        EXPECT_EQ(fresh->getParameter(each.setting), each.stored);
        EXPECT_FALSE(fresh->IsParamOn(kIsPreset));
        EXPECT_FALSE(fresh->CanRedo());
    }
}

// Undo takes back a setting that the poll took from another instance as it takes back a choice made here, and the
// choice it brings back is stored for the machine as any choice is.
TEST_F(LinkedQuality, UndoBringsBackTheChoiceInForceBeforeOneTakenFromAnotherInstance)
{
    const struct {
        EParameter setting;
        const char* name;
        float chosen;
        float inForceBefore;
        int storedOnUndo;
    } settings[] = {
        {kDitherMode, "DM", 0.75f, 0.25f, 1},
        {kQualityModeRating, "QR", 20 / 999.0f, 30 / 999.0f, 30},
    };
    for (const auto& each : settings) {
        SCOPED_TRACE(each.name);
        Equaliser follower;
        Equaliser chooser;
        chooser->setParameter(each.setting, each.chosen);
        // The chooser has to idle first, as that is when it stores its choice; only then can the
        // follower's poll find it.
        fake.clock.Advance(500);
        chooser.Idle(fake.clock);
        follower.Idle(fake.clock);
        ASSERT_EQ(follower->getParameter(each.setting), each.chosen);

        follower->Undo(false);
        EXPECT_EQ(follower->getParameter(each.setting), each.inForceBefore);
        EXPECT_TRUE(follower->IsParamOn(kIsPreset));
        EXPECT_FALSE(follower->CanUndo());
        fake.clock.Advance(500);
        follower.Idle(fake.clock);
        EXPECT_EQ(fake.settings.GetInt(each.name), each.storedOnUndo);

        follower->Redo(false);
        EXPECT_EQ(follower->getParameter(each.setting), each.chosen);
        EXPECT_FALSE(follower->IsParamOn(kIsPreset));
        EXPECT_FALSE(follower->CanRedo());
    }
}

TEST_F(LinkedQuality, OtherInstancesFollowUnlessTheirLinkIsOff)
{
    Equaliser linked;
    Equaliser unlinked;
    unlinked->setParameter(kQualityModeLink, 0);
    unlinked.SetRating(20);
    EXPECT_EQ(fake.settings.GetInt("QR"), std::nullopt);

    ChooseAwayFromTheDefaults(eq);
    eq.Idle(fake.clock);
    for (const auto& [name, step] : {std::pair{"QR", 10}, {"DM", 4}, {"BD", 2}, {"RL", 1}, {"OFR", 2}, {"WY", 2}})
        EXPECT_EQ(fake.settings.GetInt(name), step) << name;

    linked.Idle(fake.clock);
    unlinked.Idle(fake.clock);
    // Made after the unlinked instance has idled, so finding rating 10 here also shows that its 20
    // did not overwrite the shared value.
    Equaliser createdLater;
    for (Equaliser* follower : {&linked, &createdLater}) {
        for (int index = kQualityModeRating; index <= kOfflineRender; ++index)
            EXPECT_FLOAT_EQ((*follower)->getParameter(index), eq->getParameter(index)) << index;
        EXPECT_EQ((*follower)->GetQualityStatus().fftSize, 2048);
        // Reporting is one of the settings taken over, and it is off, so the latency is 0 whatever
        // the rating.
        EXPECT_EQ(follower->Latency(), 0);
    }
    EXPECT_EQ(unlinked.Latency(), 3072);
}

TEST_F(LinkedQuality, ANewInstanceStartsFromTheLinkedSettingsAsFromItsDefaults)
{
    ChooseAwayFromTheDefaults(eq);
    eq.Idle(fake.clock);
    host.TakeCalls();

    Equaliser later;
    EXPECT_TRUE(host.TakeCalls().empty());
    EXPECT_TRUE(later->IsParamOn(kIsPreset));
    EXPECT_FALSE(later->CanUndo());
    for (int index = kQualityModeRating; index <= kOfflineRender; ++index)
        EXPECT_FLOAT_EQ(later->getParameter(index), eq->getParameter(index)) << index;
    EXPECT_EQ(later->GetQualityStatus().fftSize, 2048);

    // A change that another instance makes later is an edit, as before.
    eq.Choose(kDitherMode, 1);
    eq.Idle(fake.clock);
    host.TakeCalls();
    fake.clock.Advance(500);
    later.Idle(fake.clock);
    EXPECT_EQ(later->GetQualityStatus().ditherMode, 1);
    // Choice 1 is step 2 of 4, hence 0.5.
    EXPECT_EQ(AutomationIn(host.TakeCalls(), kDitherMode), std::vector{0.5f});
    EXPECT_TRUE(later->CanUndo());
}

// A host may automate them from its audio thread, where nothing may be written.
TEST_F(LinkedQuality, AChoiceIsStoredAtIdleAndNeverTakenBackByThePoll)
{
    const struct {
        const char* name;
        int before;
        int after;
    } settings[] = {{"QR", 20, 10}, {"DM", 2, 4}, {"BD", 1, 2}, {"RL", 2, 1}, {"OFR", 1, 2}, {"WY", 1, 2}};
    for (const auto& setting : settings)
        fake.settings.SetInt(setting.name, setting.before);
    fake.clock.Advance(500);
    eq.Idle(fake.clock);
    ASSERT_EQ(eq->GetQualityStatus().ditherMode, 1);

    ChooseAwayFromTheDefaults(eq);
    for (const auto& setting : settings)
        EXPECT_EQ(fake.settings.GetInt(setting.name), setting.before) << setting.name;
    // Makes the poll due in the same pass that stores the choices. The old values are still stored
    // when the pass begins, so a poll that took them over would undo what was just chosen.
    fake.clock.Advance(500);
    eq.Idle(fake.clock);
    for (const auto& setting : settings)
        EXPECT_EQ(fake.settings.GetInt(setting.name), setting.after) << setting.name;
    EXPECT_EQ(AllSettings(eq->GetQualityStatus()), kAwayFromTheDefaults);

    // A choice that comes while the poll reads is newer than what it reads.
    fake.settings.onRead = [&](const char* name) {
        if (std::string_view(name) == "DM")
            eq.Choose(kDitherMode, 1);
    };
    fake.clock.Advance(500);
    eq.Idle(fake.clock);
    fake.settings.onRead = nullptr;
    EXPECT_EQ(eq->GetQualityStatus().ditherMode, 1);
    eq.Idle(fake.clock);
    EXPECT_EQ(fake.settings.GetInt("DM"), 2);
}

// As on a machine whose shared settings an installer wrote, and where the user may not write them.
TEST_F(LinkedQuality, AChoiceThatCannotBeStoredHoldsForThisInstanceAndOtherInstancesChangesStillArrive)
{
    for (const auto& [name, step] : {std::pair{"QR", 20}, {"DM", 2}, {"BD", 1}, {"RL", 2}, {"OFR", 1}, {"WY", 1}})
        fake.settings.SetInt(name, step);
    fake.clock.Advance(500);
    eq.Idle(fake.clock);
    ASSERT_EQ(eq->GetQualityStatus().rating, 20);
    fake.settings.refusesWrites = true;

    ChooseAwayFromTheDefaults(eq);
    // QR stays at 20 through both polls. It has not changed since it was last seen, so it must not
    // replace the choice of 10.
    for (int poll = 0; poll < 2; ++poll) {
        fake.clock.Advance(500);
        eq.Idle(fake.clock);
    }
    EXPECT_EQ(AllSettings(eq->GetQualityStatus()), kAwayFromTheDefaults);
    EXPECT_EQ(fake.settings.GetInt("QR"), 20);

    fake.settings.SetInt("DM", 3); // by an instance that may write
    fake.clock.Advance(500);
    eq.Idle(fake.clock);
    const QualityStatus status = eq->GetQualityStatus();
    // Only DM changed in the store, so only the dither follows, step 3 being choice 2, while the
    // rating keeps the local 10.
    EXPECT_EQ(std::tuple(status.rating, status.ditherMode), std::tuple(10, 2));

    // Linked again, the instance takes the machine's settings.
    eq->setParameter(kQualityModeLink, 0);
    // After relinking, the stored 20 counts again, although it has not changed since it was last
    // seen.
    eq->setParameter(kQualityModeLink, 1);
    fake.clock.Advance(500);
    eq.Idle(fake.clock);
    EXPECT_EQ(eq->GetQualityStatus().rating, 20);
}

// In both, another instance has stored triangular dither, and this one is told to use Gaussian while the poll reads.
TEST_F(LinkedQuality, ThePollLeavesAloneASettingWhoseChoiceIsWaitingToBeStored)
{
    fake.settings.SetInt("DM", 3);
    // QR is read before DM, so the choice is already waiting when the poll gets to the dither.
    // Taking over the stored 3 would add a 0.75 to the automation.
    fake.settings.onRead = [&](const char* name) {
        if (std::string_view(name) == "QR")
            eq.Choose(kDitherMode, 3);
    };
    host.TakeCalls();
    fake.clock.Advance(500);
    eq.Idle(fake.clock);
    fake.settings.onRead = nullptr;
    EXPECT_EQ(eq->GetQualityStatus().ditherMode, 3);
    EXPECT_EQ(AutomationIn(host.TakeCalls(), kDitherMode), std::vector{1.0f}) << "only the choice's own echo";
}

TEST_F(LinkedQuality, AChoiceThatComesWhileThePollReadsTheSettingWins)
{
    fake.settings.SetInt("DM", 3);
    // Here the choice lands during the read of DM itself, too late for a check made before
    // reading, so the poll has to look again once it has the value.
    fake.settings.onRead = [&](const char* name) {
        if (std::string_view(name) == "DM")
            eq.Choose(kDitherMode, 3);
    };
    fake.clock.Advance(500);
    eq.Idle(fake.clock);
    fake.settings.onRead = nullptr;
    EXPECT_EQ(eq->GetQualityStatus().ditherMode, 3);
    EXPECT_EQ(eq->getParameter(kDitherMode), 1.0f);
    eq.Idle(fake.clock);
    EXPECT_EQ(fake.settings.GetInt("DM"), 4);
}

// The host may answer the news of a setting taken over from another instance by resuming us on another thread.
TEST_F(LinkedQuality, TheHostMayResumeUsFromAnotherThreadWhileThePollTellsItOfAStoredChoice)
{
    fake.settings.SetInt("DM", 4);
    std::thread resumer;
    std::promise<void> resumed;
    std::atomic<bool> started{false};
    bool waited = false;
    host.onCall = [&](const FakeHost::Call& call) {
        // `exchange` lets a single call through: assigning to a `std::thread` that is still
        // joinable ends the program.
        if (call.opcode != audioMasterAutomate || call.index != kDitherMode || started.exchange(true))
            return;
        resumer = std::thread([&] {
            eq->resume();
            resumed.set_value();
        });
        // Only a lock held around the call could keep the resume this long.
        waited = resumed.get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    };
    fake.clock.Advance(500);
    eq.Idle(fake.clock);
    // Joining a thread that was never started throws, so this check comes first. The callback
    // waits with a time limit instead of joining, which turns a deadlock into a failed check; once
    // `Idle` has returned, its locks are free and the join can end.
    ASSERT_TRUE(started);
    resumer.join();
    host.onCall = nullptr;
    EXPECT_FALSE(waited);
    EXPECT_EQ(eq->GetQualityStatus().ditherMode, 3);
}

TEST_F(LinkedQuality, StoredValuesOutOfRangeAreSkipped)
{
    eq.SetRating(10);
    eq->resume();
    eq.Editor().refreshes = 0;
    host.TakeCalls();
    // 55 lies between two ratings and past the end of the other settings. Taking 1 off INT32_MIN
    // to get a choice would overflow, so the range has to be checked before the arithmetic.
    for (const int stored : {0, 55, -1, INT32_MIN, INT32_MAX}) {
        for (const char* name : {"QR", "DM", "BD", "RL", "OFR", "WY"})
            fake.settings.SetInt(name, stored);
        fake.clock.Advance(500);
        eq.Idle(fake.clock);
    }
    EXPECT_TRUE(host.TakeCalls().empty());
    EXPECT_EQ(eq.Editor().refreshes, 0);
    EXPECT_EQ(eq.Latency(), 1536);
}

// Also where an instance in another host has left Offline Render off for the machine, even if we may not store ours.
TEST(SpecialHosts, NuendoStartsRenderingOfflineWithoutAnEdit)
{
    const struct {
        const char* name;
        int storedStep; // 0 for none
        bool refusesWrites;
    } machines[] = {{"nothing stored", 0, false}, {"stored off", 1, false}, {"stored off, read-only", 1, true}};
    for (const auto& machine : machines) {
        SCOPED_TRACE(machine.name);
        FakePlatform fake;
        if (machine.storedStep)
            fake.settings.SetInt("OFR", machine.storedStep);
        fake.settings.refusesWrites = machine.refusesWrites;
        FakeHost host("Steinberg", "Nuendo");
        Equaliser eq;
        EXPECT_TRUE(host.TakeCalls().empty());
        EXPECT_TRUE(eq->IsParamOn(kIsPreset));
        EXPECT_FALSE(eq->CanUndo());
        // A learned block size shortens the latency when rendering live, as blocks of 256 took 255
        // off 1536 in an earlier test. The full 6144 below therefore shows that offline rendering
        // is in force.
        eq.LearnBlockSize(host, fake.clock, 512);
        fake.clock.Advance(500); // and a poll of the linked settings
        eq.Idle(fake.clock);
        EXPECT_TRUE(eq->GetQualityStatus().offlineRender);
        EXPECT_EQ(eq.Latency(), 6144);
        EXPECT_TRUE(AutomationIn(host.TakeCalls(), kOfflineRender).empty());
        EXPECT_FALSE(eq->CanUndo());
    }
}

TEST(SpecialHosts, CubaseVstKeepsItsFirstLatencyWhateverIsChosen)
{
    // A rating with a shorter latency is padded up to the first one: from 30 to 10 that takes 6144
    // - 1536 = 4608 samples, and from 70 to 10 it takes 98304 - 1536 = 96768. A rating that needs
    // more than the first latency is refused.
    const struct {
        int first;
        int then;
        int latency;
        ELatencyWarning warning;
    } cases[] = {
        {30, 40, 6144, kLatencyGrowthRefused},
        {60, 80, 49152, kLatencyGrowthRefused}, // the same hop, but a longer kernel
        {30, 10, 6144, kLatencyWouldShrink},
        {70, 10, 98304, kLatencyWouldShrink}, // more than 65536 samples of padding
    };
    for (const auto& [first, then, latency, warning] : cases) {
        SCOPED_TRACE(std::to_string(first) + " to " + std::to_string(then));
        FakePlatform fake;
        FakeHost host("Steinberg", "Cubase VST");
        // Stored before the equaliser is made, so the latency this host keeps is that of `first`.
        fake.settings.SetInt("QR", first);
        Equaliser eq;
        eq.DrawCurve();
        eq.SetRating(then);
        eq.LearnBlockSize(host, fake.clock, 512);

        EXPECT_EQ(eq->GetQualityStatus().latencyWarning, warning);
        EXPECT_EQ(eq.Latency(), latency);
        EXPECT_EQ(host.TakeCount(audioMasterIOChanged), 0);
        EXPECT_LT(eq.ErrorDb({512}, latency), kExactDb);

        eq->setParameter(kBypass, 1);
        // One sample more than the latency, so the last output is the first input: bypassed sound
        // must be delayed just as much as filtered sound.
        const Stereo input = StereoNoise(latency + 1);
        EXPECT_EQ(eq.Render(input)[1].back(), input[1].front());
    }
}

TEST(SpecialHosts, CubaseVstStaysInTimeWhenReportingReturnsAfterAnotherRating)
{
    const struct {
        int rating;
        ELatencyWarning warning;
    } cases[] = {
        {40, kLatencyGrowthRefused},
        {10, kLatencyWouldShrink},
    };
    for (const auto& [rating, warning] : cases) {
        SCOPED_TRACE(rating);
        FakePlatform fake;
        FakeHost host("Steinberg", "Cubase VST");
        Equaliser eq;
        eq.DrawCurve();
        // What the host read at the start. The rating changes while reporting is off, and the
        // figure that comes back must be this one, not the new rating's own, which would be 1536
        // for a rating of 10.
        const int known = eq.Latency();
        eq.Choose(kReportLatency, 0);
        eq.Idle(fake.clock);
        eq.SetRating(rating);
        eq.Idle(fake.clock);
        eq.Choose(kReportLatency, 1);
        eq.Idle(fake.clock);

        EXPECT_EQ(eq->GetQualityStatus().latencyWarning, warning);
        EXPECT_EQ(eq.Latency(), known);
        EXPECT_EQ(eq->GetQualityStatus().netLatency, known);
        EXPECT_LT(eq.ErrorDb({512}, known), kExactDb) << "in time with what the host read";
    }
}
