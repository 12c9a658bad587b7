/*
 * Checks that constructing a host sets the global id, idle rate and timer choice from its vendor
 * and product strings, and that the questions are put to a host once per process.
 */
#include "framework/HostDetection.h"
#include "framework/IdlePacing.h"
#include "tests/common/FakeHost.h"

#include <gtest/gtest.h>

TEST(HostDetection, KnownHostsGetTheirIdAndPacing)
{
    // The product decides as well as the vendor: "Cubase VST" gets id 3 without the timer, while
    // "Cubase VST 5" falls back to id 0 with it.
    const struct {
        const char* vendor;
        const char* product;
        int id;
        int idleRate;
        bool timer;
    } cases[] = {
        {"", "", 0, 10, true},
        {"Steinberg", "Cubase VST 5", 0, 10, true},
        {"Adobe Systems", "Audition", 1, 10, true},
        {"MAGIX", "Samplitude", 2, 10, false},
        {"Steinberg", "Cubase VST", 3, 10, false},
        {"BIAS", "Peak", 4, 10, true},
        {"FXpansion - Vst2Rtas2", "", 5, 10, true},
        {"Steinberg", "Nuendo", 6, 10, true},
        {"Xlutop", "Chainer", 7, 100, true},
        {"Twelve", "A Cakewalk host", 8, 100, true},
        {"Steinberg Media Technologies", "WaveLab", 9, 100, true},
    };
    for (const auto& expected : cases) {
        const FakeHost host(expected.vendor, expected.product);
        EXPECT_EQ(std::tuple(static_cast<int>(gHostId), gIdleRate.load(), gUseIdleTimer.load()),
                  std::tuple(expected.id, expected.idleRate, expected.timer))
            << expected.vendor;
    }
}

TEST(HostDetection, OnlyTheFirstEffectOfTheProcessAsks)
{
    // Static, because a lambda that converts to a plain function pointer can't capture a local.
    static int questions = 0;
    const audioMasterCallback counting = [](AEffect*, int32_t, int32_t, intptr_t, void*, float) -> intptr_t {
        return ++questions;
    };
    // A null callback must not use up the one detection.
    DetectHost(nullptr);
    DetectHost(counting);
    DetectHost(counting);
    EXPECT_EQ(questions, 2) << "vendor and product";
}
