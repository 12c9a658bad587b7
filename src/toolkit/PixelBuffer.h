/*
 * Holds an image as one block of 32-bit pixels and converts between pixels and colours.
 */
#pragma once

#include "toolkit/Color.h"
#include "toolkit/Geometry.h"

#include <cstddef>
#include <vector>

namespace VSTGUI {

/// 0xAARRGGBB: blue, green, red and alpha in memory.
using Pixel = uint32_t;

constexpr Pixel kOpaque = 0xFF000000;

// The colour's own alpha is dropped: red 0x12, green 0x34, blue 0x56 gives 0xFF123456.
constexpr Pixel toPixel(const CColor& color)
{
    return kOpaque | Pixel{color.red} << 16 | Pixel{color.green} << 8 | color.blue;
}

constexpr CColor toColor(Pixel pixel)
{
    return {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), uint8_t(pixel >> 24)};
}

/// Rows of pixels without padding, the top row first.
class PixelBuffer {
public:
    PixelBuffer() = default;
    // Negative sizes become 0. The vector's length uses the clamped members, so they must stay
    // declared before it; `size_t` keeps the product from overflowing an `int`.
    PixelBuffer(int width, int height, Pixel fill = kOpaque)
        : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_pixels(size_t(m_width) * m_height, fill)
    {
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    CRect bounds() const { return {0, 0, m_width, m_height}; }

    // `y` isn't checked and must be below the height.
    Pixel* row(int y) { return m_pixels.data() + size_t(y) * m_width; }
    const Pixel* row(int y) const { return m_pixels.data() + size_t(y) * m_width; }
    CColor colorAt(int x, int y) const { return toColor(row(y)[x]); }

    bool operator==(const PixelBuffer&) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_pixels;
};

} // namespace VSTGUI
