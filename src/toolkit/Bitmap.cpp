/*
 * Loads a PNG resource into a pixel buffer and draws it. `PngReader` brings the different kinds of
 * PNG to four bytes a pixel; `loadFromResource` then premultiplies the colours if the file has
 * transparency, as `blendPixels` expects. The same property decides at each draw between a blend
 * and a copy.
 */
#include "toolkit/Bitmap.h"

#include "platform/Resources.h"
#include "support/Guarded.h"
#include "toolkit/DrawContext.h"

#include <png.h>

namespace VSTGUI {
namespace {

/// Decodes one PNG file in memory to 8-bit blue, green, red and alpha.
class PngReader {
public:
    explicit PngReader(platform::Resources::Bytes file) : m_unread(file)
    {
        // libpng's own handlers would write to the host's console.
        const auto onError = [](png_structp png, png_const_charp) { png_longjmp(png, 1); };
        const auto onWarning = [](png_structp, png_const_charp) {};
        m_png = png_create_read_struct(png_get_libpng_ver(nullptr), nullptr, onError, onWarning);
        // Gives null if `m_png` is null, so `read` need test only `m_info`.
        m_info = png_create_info_struct(m_png);
    }

    ~PngReader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool read(PixelBuffer& pixels)
    {
        if (!m_info)
            return false;
        // An error jumps back here, so no object with a destructor may be alive in `decode` while libpng runs.
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        decode(pixels);
        return true;
    }

    bool hasAlpha() const { return m_hasAlpha; }

private:
    static void supplyBytes(png_structp png, png_bytep destination, size_t count)
    {
        auto& unread = static_cast<PngReader*>(png_get_io_ptr(png))->m_unread;
        // `png_error` doesn't return: it jumps back to the `setjmp` in `read`, so no copy runs
        // past the end of the file.
        if (count > unread.size())
            png_error(png, "truncated");
        std::copy_n(unread.data(), count, destination);
        unread = unread.subspan(count);
    }

    void decode(PixelBuffer& pixels)
    {
        // 16384 * 16384 pixels of 4 bytes make 2^30 bytes.
        constexpr png_uint_32 kLongestSide = 16384; // Keeps a buffer's size within 32 bits.
        png_set_user_limits(m_png, kLongestSide, kLongestSide);
        png_set_read_fn(m_png, this, supplyBytes);
        png_read_info(m_png, m_info);
        // Asked of the file's own format, since the filler below gives opaque images an alpha byte
        // too. A tRNS chunk makes colours transparent without an alpha channel.
        m_hasAlpha =
            (png_get_color_type(m_png, m_info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(m_png, m_info, PNG_INFO_tRNS);

        // Each of these leaves alone the kinds of image that it doesn't concern.
        png_set_expand(m_png);
        png_set_gray_to_rgb(m_png);
        png_set_strip_16(m_png);
        png_set_filler(m_png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(m_png);
        const int passes = png_set_interlace_handling(m_png);
        // Must follow the transformations, so that the rows come out in the layout they ask for.
        png_read_update_info(m_png, m_info);

        pixels = PixelBuffer(png_get_image_width(m_png, m_info), png_get_image_height(m_png, m_info));
        // An interlaced file has its rows read again in each pass, into the same buffer, as later
        // passes fill the gaps.
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < pixels.height(); ++y)
                png_read_row(m_png, reinterpret_cast<png_bytep>(pixels.row(y)), nullptr);
        png_read_end(m_png, nullptr);
    }

    platform::Resources::Bytes m_unread;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    bool m_hasAlpha = false;
};

Pixel premultiplied(Pixel pixel)
{
    const CColor color = toColor(pixel);
    // 200 at alpha 128 gives 25600 >> 8 = 100. The result never exceeds the alpha, so the sum in
    // `over` can't carry into the next channel.
    const auto scale = [&](Pixel channel) { return channel * color.alpha >> 8; };
    return (pixel & kOpaque) | scale(color.red) << 16 | scale(color.green) << 8 | scale(color.blue);
}

} // namespace

bool CBitmap::loadFromResource(int resourceId)
{
    m_pixels = {};
    m_noAlpha = true;
    return Guarded(false, [&] {
        PngReader reader(platform::Use<platform::Resources>().FindImage(resourceId));
        // Decoded apart, so a file that fails halfway leaves `m_pixels` empty.
        PixelBuffer image;
        if (!reader.read(image))
            return false;
        if (reader.hasAlpha())
            std::transform(image.row(0), image.row(image.height()), image.row(0), premultiplied);
        m_pixels = std::move(image);
        m_noAlpha = !reader.hasAlpha();
        return true;
    });
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) const
{
    if (m_noAlpha)
        context->copyPixels(m_pixels, rect, offset);
    else
        context->blendPixels(m_pixels, rect, offset);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) const
{
    // The transparent colour counts only here; an image with alpha is blended just as in `draw`.
    if (m_noAlpha)
        context->copyPixelsExcept(m_transparentColor, m_pixels, rect, offset);
    else
        context->blendPixels(m_pixels, rect, offset);
}

} // namespace VSTGUI
