/*
 * Reports the first failed assertion in a dialog and to the debugger, and links the source banners
 * into a list as their constructors run.
 */
#include "support/Assert.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "support/AssertSeam.h"
#include "support/Guarded.h"

#include <atomic>
#include <cstdio>

namespace {

// Set at compile time, so it is ready before the first banner's constructor, whatever order the
// sources are initialized in.
constinit const SourceBanner* gBannerHead = nullptr;
constinit std::atomic<bool> gAssertionReported{false};

} // namespace

ZIL2_SOURCE_BANNER("Assert");

void TraceCaughtException(const char*) {}

int ReportAssertionFailure(const char* file, int line, const char* function, const char* expression)
{
    // The exchange lets one caller through even if several threads fail at once. The 0 makes
    // ZIL2_ASSERT yield false.
    if (gAssertionReported.exchange(true))
        return 0;

    auto& dialogs = platform::Use<platform::Dialogs>();
    char text[1024];
    std::snprintf(text, sizeof text, "%s(%i): %s expression='%s'", file, line, function, expression);
    dialogs.ShowError("Assertion Failed", text);
    std::snprintf(text, sizeof text, "Assertion Failed: '%s'\r\n", expression);
    dialogs.WriteToDebugger(text);
    platform::Sleep(1);
    return 0;
}

void ForgetReportedAssertion()
{
    gAssertionReported = false;
}

SourceBanner::SourceBanner(const char* bannerText) : text(bannerText), next(gBannerHead)
{
    gBannerHead = this;
}

const SourceBanner* SourceBanner::Head()
{
    return gBannerHead;
}
