#pragma once

/// Shows the first failing assertion of the process in a message box; later ones stay silent. Returns 0.
int ReportAssertionFailure(const char* file, int line, const char* function, const char* expression);

/// Yields whether `condition` holds. A failure is reported in the name of `function` and never stops the program.
#define ZIL2_ASSERT(condition, function)                                                                               \
    ((condition) || ReportAssertionFailure(__FILE__, __LINE__, function, #condition))

/// A line that says when a source was built. The banners form a list, for reading in a debugger or a memory dump.
class SourceBanner {
public:
    explicit SourceBanner(const char* bannerText);

    /// The banner registered last.
    static const SourceBanner* Head();

    const char* const text;
    const SourceBanner* const next;
};

#define ZIL2_SOURCE_BANNER(name)                                                                                       \
    static const SourceBanner gSourceBanner(name ":\t\tcompiled" __TIME__ " " __DATE__                                 \
                                                 ",\tlast modified " __TIMESTAMP__)
