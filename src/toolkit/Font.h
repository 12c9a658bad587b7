#pragma once

namespace VSTGUI {

/// One typeface in five sizes.
enum CFont : int {
    kNormalFontBig = 2,       ///< 14 px
    kNormalFont = 3,          ///< 12 px
    kNormalFontSmall = 4,     ///< 11 px
    kNormalFontSmaller = 5,   ///< 10 px
    kNormalFontVerySmall = 6, ///< 9 px
};

/// Bits, which can be combined.
enum CTxtFace : int { kNormalFace = 0, kBoldFace = 1, kUnderlineFace = 4 };

enum CHoriTxtAlign { kLeftText, kCenterText, kRightText };

} // namespace VSTGUI
