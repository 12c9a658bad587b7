// Many instances on many threads, two copies of the library, and the library unloaded and loaded again.

#include "tests/desktop/Shell.h"
#include "tests/host/abuse/AbuseFixture.h"
#include "tools/host/EditorWindow.h"
#include "tools/host/ParentWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using host::EditorWindow;

namespace {

TEST_F(Abuse, ThirtyTwoInstancesComeAndGoOnSeveralThreads)
{
    constexpr int kInstances = 32;
    constexpr int kThreads = 4;
    {
        // What the first effect of a process sets up for all.
        Random random(0);
        Effect first(*m_library);
        first.Start(kRate);
        first.ProcessSome(random, 2);
        EditorWindow window(first.plugin());
        window.Idle();
    }
    const Holdings before = Holdings::Now();

    ForEachSeed([&](uint32_t seed) {
        std::vector<std::unique_ptr<Effect>> effects(kInstances);
        std::vector<Heard> heard(kInstances);
        Random checking(seed);
        const host::Stereo input = NoiseFrom(checking, kSettle + kMeasured);
        std::mutex userInterface;
        const auto onThreads = [&](const std::function<void(int, Random&)>& work) {
            std::vector<std::thread> threads;
            for (int thread = 0; thread < kThreads; ++thread) {
                threads.emplace_back([&, thread] {
                    Random random(seed + thread);
                    for (int instance = thread; instance < kInstances; instance += kThreads)
                        CallIn([&] { work(instance, random); });
                });
            }
            for (std::thread& thread : threads)
                thread.join();
        };

        // Linked instances share their quality through the stored settings, and each thread's changes reach the
        // others.
        onThreads([&](int instance, Random& random) {
            auto effect = std::make_unique<Effect>(*m_library);
            effect->Set("Quality Mode Link", Chance(random, 0.5) ? 1.0f : 0.0f);
            effect->Set("Quality Mode Rating", static_cast<float>(10 * Between(random, 1, 4)) / 999);
            effect->Start(Pick(random, kSaneRates));
            effect->ProcessSome(random, 3);
            effect->Dispatch(effIdle);
            // On another thread than the last, though one at a time: hosts have one user interface thread.
            if (Chance(random, 0.25)) {
                const std::lock_guard oneAtATime(userInterface);
                EditorWindow window(effect->plugin());
                for (int idle = 0; idle < 3; ++idle)
                    window.Idle();
            }
            // Each designs its filters while the others do.
            effect->MakeSane(random);
            effect->Start(kRate);
            heard[instance] = effect->Listen(input, random);
            effects[instance] = std::move(effect);
        });
        ExpectEachExact(input, kRate, heard);

        // Closed by other threads than made them.
        std::shuffle(effects.begin(), effects.end(), checking);
        onThreads([&](int instance, Random& random) {
            effects[instance]->ProcessSome(random, 1);
            effects[instance].reset();
        });
    });
    ExpectGivenBack(before, 256 << 10);
}

TEST_F(Abuse, TwoCopiesOfTheLibraryWorkSideBySide)
{
    // A host loads a library twice when it lies in two folders. Each copy has its own runtime and FFT library, and
    // neither may use the other's.
    const std::string path = ZIL2_LIBRARY_PATH;
    const std::string copyPath = TemporaryPath(path.substr(path.rfind('.')));
    std::filesystem::copy_file(path, copyPath);
    const SharedLibrary copy(copyPath);

    ForEachSeed([&](uint32_t seed) {
        constexpr int kEffects = 4;
        Random checking(seed);
        const host::Stereo input = NoiseFrom(checking, kSettle + kMeasured);
        std::vector<Heard> heard(kEffects);
        std::vector<std::thread> threads;
        for (int effect = 0; effect < kEffects; ++effect) {
            threads.emplace_back([&, effect] {
                CallIn([&] {
                    Random random(seed + effect);
                    Effect mine(effect % 2 ? copy : *m_library);
                    for (int rebuild = 0; rebuild < 3; ++rebuild) {
                        mine.Set("Quality Mode Rating", static_cast<float>(10 * Between(random, 1, 6)) / 999);
                        mine.Set("BitDepth", Chance(random, 0.5) ? 0.5f : 1);
                        mine.Start(Pick(random, kSaneRates));
                        mine.ProcessSome(random, 2);
                    }
                    mine.MakeSane(random);
                    mine.Start(kRate);
                    heard[effect] = mine.Listen(input, random);
                });
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        ExpectEachExact(input, kRate, heard);
    });
}

TEST_F(Abuse, TheLibraryUnloadsAndLoadsAgain)
{
    constexpr int kLoads = 4;
    GetCatalogue(*m_library);
    m_library.reset();

    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        std::optional<Holdings> afterFirst;
        for (int load = 0; load < kLoads; ++load) {
            {
                const SharedLibrary library(ZIL2_LIBRARY_PATH);
                auto effect = std::make_unique<Effect>(library);
                if (load == 0 || load == kLoads - 1)
                    effect->MakeSaneAndExpectExact(random);
                else
                    effect->ProcessSome(random, 4);

                // Some hosts close an effect while its editor is open.
                ERect* size = nullptr;
                effect->Dispatch(effEditGetRect, 0, 0, &size);
                ASSERT_NE(size, nullptr);
                host::ParentWindow parent("host", 0, 0, size->right - size->left, size->bottom - size->top);
                ASSERT_TRUE(effect->Dispatch(effEditOpen, 0, 0, parent.Handle()));
                parent.HandleEvents();
                effect->Dispatch(effEditIdle);
                effect.reset();
                parent.HandleEvents();
            }
            if (!afterFirst)
                afterFirst = Holdings::Now();
        }
        ExpectGivenBack(*afterFirst, 256 << 10);
    });
}

} // namespace
