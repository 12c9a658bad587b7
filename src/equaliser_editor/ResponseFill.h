#pragma once

// Which rows of a column the response graph fills between a curve and the 0 dB row. Rows grow downwards, so a row
// above the 0 dB row is a boost. Each fill is drawn as a toolkit fill, which leaves out its rectangle's top row.

#include <array>

/// Whose colour a fill takes.
enum EFillColour { kFillChannel0, kFillChannel1, kFillShared };

struct ColumnFill {
    int top;
    int bottom;
    EFillColour colour;

    bool operator==(const ColumnFill&) const = default;
};

/// Up to two fills; `count` of them are used.
struct ColumnFills {
    std::array<ColumnFill, 2> fills{};
    int count = 0;
};

/// One curve, in the colour of both channels: down to a cut or up to a boost. Nothing on the 0 dB row.
ColumnFills FillOneCurve(int y0, int y);

/// Two curves: where both lie on the same side of the 0 dB row, the part they share takes the shared colour and the
/// rest the colour of the one that goes further; on opposite sides each takes its own.
ColumnFills FillTwoCurves(int y0, int yLeft, int yRight);
