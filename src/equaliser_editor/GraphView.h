#pragma once

// What the response graph shows, worked out from the four parameters that the host may automate at will.

/// A frequency range in Hz, low below high.
struct FreqView {
    float low;
    float high;

    bool operator==(const FreqView&) const = default;
};

/// A level range in dB, bottom below top.
struct DbView {
    float bottom;
    float top;

    bool operator==(const DbView&) const = default;
};

/// The view of "Graph Min Freq" and "Graph Max Freq", within the scales of the parameters and at least as wide as the
/// graph's own drags leave it. Values outside 0..1, a pair in the wrong order, a range too
/// narrow to draw or a NaN still give a view within the limits, so no caller ever divides by a width of 0.
FreqView FreqViewFromParams(float minParam, float maxParam);
/// The same for "Graph Min Db" and "Graph Max Db".
DbView DbViewFromParams(float minParam, float maxParam);
