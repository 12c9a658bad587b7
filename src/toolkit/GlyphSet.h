#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace VSTGUI {

/// The printable ASCII characters of one size and weight, rendered once and then never changed.
class GlyphSet {
public:
    struct Glyph {
        int left = 0; ///< From the pen position to the image.
        int top = 0;  ///< From the image down to the baseline.
        int width = 0;
        int height = 0;
        int advance = 0;
        size_t start = 0;
    };

    /// [any] The set stays valid until the library is unloaded. It is blank if the font can't be read.
    static const GlyphSet& get(int pixelSize, bool bold);

    GlyphSet(int pixelSize, bool bold);

    /// A character that the set lacks gives the question mark.
    const Glyph& glyph(char character) const;
    /// One row of a glyph's image: 0 is clear and 255 is solid.
    const uint8_t* coverage(const Glyph& of, int row) const { return m_coverage.data() + of.start + row * of.width; }

    int capHeight() const { return glyph('H').top; }
    int descent() const { return glyph('p').height - glyph('p').top; }

private:
    static constexpr char kFirst = ' ';
    static constexpr char kLast = '~';

    std::array<Glyph, kLast - kFirst + 1> m_glyphs;
    std::vector<uint8_t> m_coverage;
};

} // namespace VSTGUI
