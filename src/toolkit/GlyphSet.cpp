/*
 * Renders the printable ASCII characters with FreeType and keeps one set for each size and weight.
 * `get` builds a set on first use; its constructor copies every rendered glyph's measures and
 * coverage into the set, so FreeType can be closed again straight afterwards. A finished set never
 * changes, so it can be read without the lock.
 */
#include "toolkit/GlyphSet.h"

#include "platform/Resources.h"
#include "support/Lock.h"

#include <algorithm>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

namespace VSTGUI {
namespace {

constexpr int kLargestSize = 32;

Lock gSetsLock;
// Indexed by weight, then by size. Size 0 stays unused, because `get` clamps to at least 1.
std::unique_ptr<const GlyphSet> gSets[2][kLargestSize + 1];

/// FreeType, open on the embedded font for as long as one set is being rendered.
class Rasteriser {
public:
    Rasteriser(int pixelSize, bool bold)
    {
        if (FT_Init_FreeType(&m_library) != 0)
            return;
        // Later interpreters drop the font's horizontal hints, which blurs the stems at 9 px.
        const FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(m_library, "truetype", "interpreter-version", &interpreter);

        const auto file = platform::Use<platform::Resources>().FindFont(bold);
        // FreeType doesn't copy the font's bytes, so they must stay valid as long as the face is
        // in use.
        if (FT_New_Memory_Face(m_library, file.data(), static_cast<FT_Long>(file.size()), 0, &m_face) == 0)
            FT_Set_Pixel_Sizes(m_face, 0, pixelSize);
    }

    // This also frees the face.
    ~Rasteriser() { FT_Done_FreeType(m_library); }
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;

    /// Null on failure; valid until the next call.
    const FT_GlyphSlotRec* render(char character)
    {
        const bool rendered = m_face && FT_Load_Char(m_face, character, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) == 0;
        return rendered ? m_face->glyph : nullptr;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

} // namespace

const GlyphSet& GlyphSet::get(int pixelSize, bool bold)
{
    pixelSize = std::clamp(pixelSize, 1, kLargestSize);
    // Held while the set is built, so that two threads can't render the same one.
    const LockHolder hold(&gSetsLock);
    auto& set = gSets[bold][pixelSize];
    if (!set)
        set = std::make_unique<GlyphSet>(pixelSize, bold);
    return *set;
}

GlyphSet::GlyphSet(int pixelSize, bool bold)
{
    constexpr int kUnitsPerPixel = 64;
    Rasteriser rasteriser(pixelSize, bold);
    for (char character = kFirst; character <= kLast; ++character) {
        const FT_GlyphSlotRec* slot = rasteriser.render(character);
        // A glyph that failed keeps its zero measures: it draws nothing and doesn't move the pen.
        if (!slot)
            continue;
        const FT_Bitmap& image = slot->bitmap;
        // FreeType's advance is in 64ths of a pixel, so 448 becomes 7. `start` is read before the
        // rows are appended, and so marks the glyph's first byte.
        const Glyph& added = m_glyphs[character - kFirst] = {
            .left = slot->bitmap_left,
            .top = slot->bitmap_top,
            .width = static_cast<int>(image.width),
            .height = static_cast<int>(image.rows),
            .advance = static_cast<int>(slot->advance.x / kUnitsPerPixel),
            .start = m_coverage.size(),
        };
        for (int row = 0; row < added.height; ++row) {
            // Source rows lie `pitch` bytes apart, but are stored without padding, as `coverage`
            // expects.
            const uint8_t* source = image.buffer + row * image.pitch;
            m_coverage.insert(m_coverage.end(), source, source + added.width);
        }
    }
}

const GlyphSet::Glyph& GlyphSet::glyph(char character) const
{
    return m_glyphs[(character >= kFirst && character <= kLast ? character : '?') - kFirst];
}

} // namespace VSTGUI
