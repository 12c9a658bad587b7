/*
 * Runs independent checks of exception guarding, assertion reports, the out-of-memory handler, a
 * recursive lock, memory filling, truncation and text copying. Where dialogs or waiting are
 * involved, a FakePlatform records the messages, supplies the Retry answers and keeps the clock
 * that the test then reads. Assertion reporting is state of the whole process, so its test needs a
 * process in which no assertion has failed yet.
 */
#include "support/Assert.h"
#include "support/Guarded.h"
#include "support/Lock.h"
#include "support/Numeric.h"
#include "support/OutOfMemory.h"
#include "support/SampleCopy.h"
#include "support/Text.h"
#include "tests/common/FakePlatform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <new>
#include <thread>

TEST(Guarded, KeepsWhatWasDoneAndReturnsTheFallback)
{
    int progress = 0;
    // An int is thrown because it doesn't derive from std::exception and must be caught all the
    // same.
    EXPECT_FALSE(Guarded([&] {
        progress = 1;
        throw 42;
    }));
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(Guarded(7, []() -> int { throw std::bad_alloc(); }), 7);
    EXPECT_EQ(Guarded(7, [] { return 3; }), 3);
}

TEST(Assertions, OnlyTheFirstFailureOfTheProcessIsShown)
{
    FakePlatform fake;
    EXPECT_TRUE(ZIL2_ASSERT(1 < 2, "Holds"));
    // This failure produces both messages expected below; the failing ZIL2_ASSERT after it still
    // returns false but adds none.
    ReportAssertionFailure("File.cpp", 12, "Function", "a < b");
    EXPECT_FALSE(ZIL2_ASSERT(2 < 1, "Silent"));
    EXPECT_EQ(fake.dialogs.Messages(),
              (std::vector<std::string>{"Assertion Failed: File.cpp(12): Function expression='a < b'",
                                        "Assertion Failed: 'a < b'\r\n"}));
}

TEST(SourceBanner, IsRegisteredAtLoadTime)
{
    ASSERT_NE(SourceBanner::Head(), nullptr);
    EXPECT_TRUE(std::string(SourceBanner::Head()->text).starts_with("Assert:\t\tcompiled"));
}

TEST(OutOfMemory, RetryReturnsToTheAllocationAndCancelFailsIt)
{
    FakePlatform fake;
    fake.dialogs.retries = 1;
    const uint32_t start = fake.clock.TickCount();
    InstallOutOfMemoryHandler();
    // Fetching the handler also uninstalls it, so later allocations don't run into it.
    const std::new_handler handler = std::set_new_handler(nullptr);

    EXPECT_NO_THROW(handler());
    EXPECT_THROW(handler(), std::bad_alloc);
    EXPECT_EQ(fake.clock.TickCount() - start, 2000u);
    EXPECT_EQ(fake.dialogs.Messages().at(0), "Out of Memory Error: A memory allocation has failed.  Close some "
                                             "applications and click Retry, or click Cancel.");
}

TEST(Lock, IsFreeOnlyWhenReleasedAsOftenAsHeld)
{
    VSTGUI::Lock lock;
    const auto isFree = [&] {
        bool taken = false;
        // The attempt needs a thread of its own, because the thread that holds the lock could take
        // it again.
        std::thread([&] { taken = static_cast<bool>(TryLockHolder(&lock)); }).join();
        return taken;
    };
    {
        const LockHolder outer(&lock);
        // The temporary takes the lock a second time and releases it at the end of the statement,
        // which must leave the hold of `outer` in place.
        std::ignore = LockHolder(&lock);
        EXPECT_FALSE(isFree());
    }
    EXPECT_TRUE(isFree());
}

TEST(SampleCopy, FillsWordsOrBytes)
{
    std::array<uint32_t, 3> words{};
    // The size is in bytes: 8 fill two of the three words.
    my_memset(words.data(), 0x01020304, 8);
    EXPECT_EQ(words, (std::array<uint32_t, 3>{0x01020304, 0x01020304, 0}));
    // Six bytes are no whole number of words, and the low byte 0xFF is repeated: four make up the
    // first word, two the low half of the second, 0x0102FFFF.
    my_memset(words.data(), 0x01FF, 6);
    EXPECT_EQ(words, (std::array<uint32_t, 3>{0xFFFFFFFF, 0x0102FFFF, 0}));
}

TEST(Numeric, TruncationIsDefinedForEveryValue)
{
    // Values out of range stop at a thousand million of their sign, and NaN gives 0.
    const std::pair<double, int> cases[] = {
        {1.9, 1}, {-1.9, -1}, {1e30, 1'000'000'000}, {-INFINITY, -1'000'000'000}, {NAN, 0}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(TruncateToInt(value), expected) << value;
}

TEST(Text, IsCutAndTerminatedWithoutTouchingTheRest)
{
    char buffer[] = "########";
    // The size counts the terminator: 4 leaves room for "abc" and the zero, and the '#' behind
    // them must survive.
    CopyText(buffer, "abcdef", 4);
    EXPECT_EQ(std::string(buffer, 8), std::string("abc\0####", 8));
}
