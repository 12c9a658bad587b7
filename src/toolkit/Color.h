#pragma once

#include <cstdint>

namespace VSTGUI {

/// Fills, points, lines and text ignore the alpha.
struct CColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    constexpr bool operator==(const CColor&) const = default;
};

constexpr CColor kBlackCColor{0, 0, 0};
constexpr CColor kWhiteCColor{255, 255, 255};
constexpr CColor kGreyCColor{127, 127, 127};
constexpr CColor kRedCColor{255, 0, 0};
constexpr CColor kYellowCColor{255, 255, 0};
constexpr CColor kGreenCColor{0, 255, 0};

} // namespace VSTGUI
