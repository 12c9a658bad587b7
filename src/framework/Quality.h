#pragma once

/// A quality parameter holds a step; step 0 means "leave the setting as it is". The rating's step is the rating
/// itself, and each other setting's step is its choice plus one.
constexpr int kQualityRatingSteps = 1000;
constexpr int kDitherModeSteps = 5;
constexpr int kTwoChoiceSteps = 3;

constexpr int kDefaultQualityRating = 30;
constexpr int kEndOfRatings = -1;
inline constexpr int gAllowedQualityRatings[] = {80, 70, 60, 50, 40, 30, 20, 10, kEndOfRatings};

constexpr int kBitDepth32 = 0;
constexpr int kBitDepth64 = 1;

/// What a new rating means in the host that reads the latency only once.
enum ELatencyWarning { kNoLatencyWarning, kLatencyWouldShrink, kLatencyGrowthRefused };

/// The quality settings and their cost at one moment. A pending setting has been chosen but is not in force yet.
struct QualityStatus {
    int rating;
    int ditherMode; ///< An `EDitherType`.
    int bitDepth;
    bool reportLatency;
    bool offlineRender;
    bool wysiwyg;

    bool ratingPending;
    bool bitDepthPending;
    bool reportLatencyPending;
    bool offlineRenderPending;
    ELatencyWarning latencyWarning;

    int fftSize;
    int kernelSize;
    int minProcessBlock;        ///< The host's block size, as learned.
    int minProcessBlockChanges; ///< How often one was learned.
    bool latencyUpdatePending;  ///< The filters don't know the learned size yet.
    int netLatency;             ///< As reported to the host.
};
