/*
 * Draws shapes, text and bitmaps in software, straight into a pixel buffer. Coordinates are
 * relative to an offset that `Scope` shifts for as long as it lives, and the clip is kept in those
 * same coordinates. Each operation cuts its area or points down to the clip before it writes,
 * which keeps `pixelAt` within the buffer. Colours and font are state and stay set until changed.
 */
#include "toolkit/DrawContext.h"

#include "toolkit/Frame.h"
#include "toolkit/GlyphSet.h"

#include <cmath>
#include <string_view>

namespace VSTGUI {
namespace {

int ownSizeOf(CFont font)
{
    switch (font) {
    case kNormalFontBig:
        return 14;
    case kNormalFontSmall:
        return 11;
    case kNormalFontSmaller:
        return 10;
    case kNormalFontVerySmall:
        return 9;
    default:
        return 12;
    }
}

/// Each colour of `pixel` times `share` / 255, rounded. Red and blue are far enough apart to share one product.
Pixel scaled(Pixel pixel, uint32_t share)
{
    // 200 at a share of 128: 25600 + 128 = 25728, then (25728 + 100) >> 8 = 100. The largest sum,
    // 255 * 255 + 128 + 254, is below 65536, so the lower colour can't carry into the upper.
    const auto scalePair = [share](uint32_t pair) {
        const uint32_t product = pair * share + 0x00800080;
        return (product + (product >> 8 & 0x00FF00FF)) >> 8 & 0x00FF00FF;
    };
    // Leaves the alpha byte 0, so that `over` can add the result to a pixel with alpha.
    return scalePair(pixel & 0x00FF00FF) | scalePair(pixel >> 8 & 0xFF) << 8;
}

/// A colour that is premultiplied by `alpha`, over `behind`.
Pixel over(Pixel premultiplied, uint32_t alpha, Pixel behind)
{
    // No channel overflows, provided that none in `premultiplied` exceeds `alpha`: the other term
    // is at most 255 - `alpha`.
    return kOpaque | (premultiplied + scaled(behind, 255 - alpha));
}

int widthOf(std::string_view text, const GlyphSet& set)
{
    int width = 0;
    for (const char character : text)
        width += set.glyph(character).advance;
    return width;
}

/// Calls `plot(x, y)` once for each column of a line that is at least as wide as high. Only the columns within `clip`
/// are visited, and the arithmetic is in doubles, so the ends may lie anywhere.
template <class Plot>
void traceFlatLine(CPoint from, CPoint to, const CRect& clip, Plot plot)
{
    if (from.x > to.x)
        std::swap(from, to);
    // A line of a single point has no slope; 0 makes it draw that point.
    const double slope = from.x == to.x ? 0 : (double(to.y) - from.y) / (double(to.x) - from.x);
    const int last = std::min(to.x, clip.right - 1);
    for (int x = std::max(from.x, clip.left); x <= last; ++x) {
        // Adding 0.5 picks the nearest row: from (0, 0) to (4, 2) the rows are 0, 1, 1, 2, 2. The
        // range is tested before the conversion to int, which would turn -0.5 into row 0.
        const double rowsDown = from.y + (double(x) - from.x) * slope + 0.5 - clip.top;
        if (rowsDown >= 0 && rowsDown < clip.height())
            plot(x, clip.top + static_cast<int>(rowsDown));
    }
}

} // namespace

CDrawContext::CDrawContext(PixelBuffer& target, CFrame* frame)
    : m_target(target), m_frame(frame), m_clip(target.bounds()), m_fontSize(ownSizeOf(kNormalFont))
{
}

CDrawContext::Scope::Scope(CDrawContext& context, const CRect& rect, const CPoint& origin)
    : m_context(context), m_clip(context.m_clip), m_offset(context.m_offset)
{
    // A clip of 0 to 100 with a `rect` of 20 to 60 and an origin of 20 becomes 0 to 40, with the
    // offset raised by 20.
    context.m_clip = context.clipped(rect).movedBy(CPoint() - origin);
    context.m_offset = m_offset + origin;
}

CDrawContext::Scope::~Scope()
{
    // Nested scopes must end in the reverse of the order in which they began, or an outer clip
    // comes back too early.
    m_context.m_clip = m_clip;
    m_context.m_offset = m_offset;
}

void CDrawContext::fillRect(const CRect& rect)
{
    // Leaves out the first column and row: {0, 0, 10, 10} fills 1 to 9 both ways.
    if (!rect.isEmpty())
        fillArea({rect.left + 1, rect.top + 1, rect.right, rect.bottom}, m_fillColor);
}

void CDrawContext::fillRect(const CRect& rect, const CColor& color)
{
    setFillColor(color);
    fillRect(rect);
}

void CDrawContext::fillArea(const CRect& rect, const CColor& color)
{
    const CRect area = clipped(rect);
    if (area.isEmpty())
        return;

    const Pixel pixel = toPixel(color);
    const int stride = m_target.width();
    Pixel* const corner = pixelAt(area.left, area.top);
    if (area.width() == 1) { // The graphs are filled column by column.
        for (int row = 0; row < area.height(); ++row)
            corner[row * stride] = pixel;
        return;
    }
    for (int row = 0; row < area.height(); ++row)
        std::fill_n(corner + row * stride, area.width(), pixel);
}

void CDrawContext::drawRect(const CRect& rect)
{
    if (rect.isEmpty())
        return;
    // Lines include both their ends, so {0, 0, 10, 10} is outlined from 0 to 9.
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    const CPoint corners[] = {rect.topLeft(), {right, rect.top}, {right, bottom}, {rect.left, bottom}, rect.topLeft()};
    polyLine(corners, std::size(corners));
}

void CDrawContext::drawEllipse(const CRect& rect)
{
    const double radiusX = (double(rect.right) - rect.left) / 2;
    const double radiusY = (double(rect.bottom) - rect.top) / 2;
    const auto inside = [&](int x, int y) {
        // Tests the pixel's centre, scaled to a circle of radius 1: with a width of 10, the first
        // column lies at 0.5 / 5 - 1 = -0.9.
        return std::hypot((x + 0.5 - rect.left) / radiusX - 1, (y + 0.5 - rect.top) / radiusY - 1) <= 1;
    };

    const CRect area = clipped(rect);
    // The outline consists of the pixels inside that have at least one of their four neighbours
    // outside.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (inside(x, y) && !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1)))
                *pixelAt(x, y) = toPixel(m_frameColor);
}

void CDrawContext::drawPoint(const CPoint& point, const CColor& color)
{
    if (m_clip.pointInside(point))
        *pixelAt(point.x, point.y) = toPixel(color);
}

void CDrawContext::drawLine(CPoint from, CPoint to)
{
    const Pixel pixel = toPixel(m_frameColor);
    if (std::abs(double(to.x) - from.x) >= std::abs(double(to.y) - from.y)) {
        traceFlatLine(from, to, m_clip, [&](int x, int y) { *pixelAt(x, y) = pixel; });
        return;
    }
    // A steep line is traced with x and y exchanged, clip included, and the lambda exchanges them
    // back; so it gets one pixel in each visible row, without gaps.
    const CRect mirroredClip(m_clip.top, m_clip.left, m_clip.bottom, m_clip.right);
    traceFlatLine({from.y, from.x}, {to.y, to.x}, mirroredClip, [&](int y, int x) { *pixelAt(x, y) = pixel; });
}

void CDrawContext::polyLine(const CPoint* points, int count)
{
    for (int i = 1; i < count; ++i)
        drawLine(points[i - 1], points[i]);
}

void CDrawContext::drawGraphPolyLine(const CPoint* points, const CColor& color, int count)
{
    setFrameColor(color);
    polyLine(points, count);
}

void CDrawContext::drawGraphPolyPoint(const CPoint* points, const CColor& color, int count)
{
    for (int i = 0; i < count; ++i)
        drawPoint(points[i], color);
}

void CDrawContext::setFont(CFont font, int size, int face)
{
    // `font` matters only when no size is given.
    m_fontSize = size > 0 ? size : ownSizeOf(font);
    m_fontFace = face;
}

const GlyphSet& CDrawContext::glyphs() const
{
    // An underline isn't part of the glyphs; `drawString` adds it.
    return GlyphSet::get(m_fontSize, m_fontFace & kBoldFace);
}

int CDrawContext::getStringWidth(const char* text) const
{
    return widthOf(text, glyphs());
}

void CDrawContext::drawString(const char* text, const CRect& box, bool opaque, CHoriTxtAlign align)
{
    const GlyphSet& set = glyphs();
    const int width = widthOf(text, set);
    // In 64 bits, since the box may have extreme edges. Centred, a text of 21 in a box of 50 has
    // 29 to spare and starts at 30 >> 1 = 15; a text much too wide sticks out on both sides.
    const int64_t spare = int64_t{box.right} - box.left - width;
    const int64_t left = box.left + (align == kLeftText ? 0 : align == kRightText ? spare : (spare + 1) >> 1);
    // Capitals and digits are what the eye centres.
    const int64_t bottom = (int64_t{box.top} + box.bottom + set.capHeight() + 1) >> 1;

    // Text far outside the clip ends here, which also keeps the conversions to int below in range.
    // The margin leaves room for glyphs that reach beyond their advance.
    const int reach = 2 * m_fontSize;
    const CRect within = m_clip.shrunkBy(-reach, -reach);
    if (left + width < within.left || left > within.right || bottom < within.top || bottom > within.bottom)
        return;

    CPoint pen(static_cast<int>(left), static_cast<int>(bottom));
    if (opaque)
        fillArea({pen.x, pen.y - set.capHeight() - 1, pen.x + width, pen.y + set.descent()}, m_fillColor);
    if (m_fontFace & kUnderlineFace)
        fillArea({pen.x, pen.y + 1, pen.x + width, pen.y + 2}, m_fontColor);
    for (const char character : std::string_view(text)) {
        drawGlyph(set, character, pen);
        pen.x += set.glyph(character).advance;
    }
}

void CDrawContext::drawGlyph(const GlyphSet& set, char character, const CPoint& pen)
{
    const GlyphSet::Glyph& glyph = set.glyph(character);
    const CRect image = CRect(0, 0, glyph.width, glyph.height).movedTo({pen.x + glyph.left, pen.y - glyph.top});
    const CRect area = clipped(image);
    const Pixel ink = toPixel(m_fontColor);
    for (int y = area.top; y < area.bottom; ++y) {
        // Coverage serves as the ink's alpha, and where it is 0 the pixel stays as it is.
        const uint8_t* coverage = set.coverage(glyph, y - image.top);
        for (int x = area.left; x < area.right; ++x)
            if (const uint8_t alpha = coverage[x - image.left])
                *pixelAt(x, y) = over(scaled(ink, alpha), alpha, *pixelAt(x, y));
    }
}

template <class RowOperation>
void CDrawContext::forEachRow(const PixelBuffer& source, const CRect& rect, const CPoint& sourceOffset,
                              RowOperation operation)
{
    const CRect visible = clipped(rect);
    // Added to a target column, this gives the source column: a `rect.left` of 10 and an offset of
    // 4 make -6, so column 10 reads column 4. A source 20 wide then limits the target columns to 6
    // through 25.
    const int64_t toSourceX = int64_t{sourceOffset.x} - rect.left;
    const int64_t toSourceY = int64_t{sourceOffset.y} - rect.top;
    const int64_t left = std::max<int64_t>(visible.left, -toSourceX);
    const int64_t right = std::min<int64_t>(visible.right, source.width() - toSourceX);
    const int64_t bottom = std::min<int64_t>(visible.bottom, source.height() - toSourceY);
    if (left >= right)
        return;
    for (int64_t y = std::max<int64_t>(visible.top, -toSourceY); y < bottom; ++y)
        operation(pixelAt(int(left), int(y)), source.row(int(y + toSourceY)) + (left + toSourceX), int(right - left));
}

void CDrawContext::copyPixels(const PixelBuffer& source, const CRect& rect, const CPoint& sourceOffset)
{
    forEachRow(source, rect, sourceOffset,
               [](Pixel* to, const Pixel* from, int count) { std::copy_n(from, count, to); });
}

void CDrawContext::copyPixelsExcept(const CColor& key, const PixelBuffer& source, const CRect& rect,
                                    const CPoint& sourceOffset)
{
    forEachRow(source, rect, sourceOffset, [leftOut = toPixel(key)](Pixel* to, const Pixel* from, int count) {
        for (int i = 0; i < count; ++i)
            if (from[i] != leftOut)
                to[i] = from[i];
    });
}

void CDrawContext::blendPixels(const PixelBuffer& source, const CRect& rect, const CPoint& sourceOffset)
{
    // Expects premultiplied colours, as `CBitmap` stores them.
    forEachRow(source, rect, sourceOffset, [](Pixel* to, const Pixel* from, int count) {
        for (int i = 0; i < count; ++i)
            to[i] = over(from[i], toColor(from[i]).alpha, to[i]);
    });
}

int CDrawContext::getMouseButtons()
{
    // Without a frame no button counts as held, so a drag loop ends at once.
    return m_frame ? m_frame->getMouseButtons() : 0;
}

// The buffer has to be constructed before the context, whose constructor reads its bounds.
COffscreenContext::COffscreenContext(int width, int height, const CColor& color)
    : PixelBuffer(width, height, toPixel(color)), CDrawContext(static_cast<PixelBuffer&>(*this))
{
}

// The pixels go from this context to `destination`, subject to the offset and clip in force there.
void COffscreenContext::copyFrom(CDrawContext* destination, const CRect& destinationRect,
                                 const CPoint& sourceOffset) const
{
    destination->copyPixels(pixels(), destinationRect, sourceOffset);
}

} // namespace VSTGUI
