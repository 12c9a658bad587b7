#pragma once

#include "toolkit/Font.h"
#include "toolkit/Input.h"
#include "toolkit/PixelBuffer.h"

namespace VSTGUI {

class CFrame;
class GlyphSet;

/// [ui] Draws into a pixel buffer, and gives views the state of the mouse. Every operation adds the offset to its
/// coordinates and clips, whatever they are. Nothing allocates or throws, except the first use of a font size.
class CDrawContext {
public:
    explicit CDrawContext(PixelBuffer& target, CFrame* frame = nullptr);
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    void setFillColor(const CColor& color) { m_fillColor = color; }
    void setFrameColor(const CColor& color) { m_frameColor = color; }
    void setFontColor(const CColor& color) { m_fontColor = color; }
    CColor getFillColor() const { return m_fillColor; }
    /// `size` is in pixels, and 0 means the font's own. `face` is a set of `CTxtFace` bits.
    void setFont(CFont font, int size = 0, int face = kNormalFace);

    /// Fills with the fill colour, leaving out the rectangle's top row and left column.
    void fillRect(const CRect& rect);
    /// Sets the fill colour first.
    void fillRect(const CRect& rect, const CColor& color);
    /// Fills the whole rectangle, and leaves the fill colour alone.
    void fillArea(const CRect& rect, const CColor& color);
    /// The rectangle's outermost pixels, in the frame colour.
    void drawRect(const CRect& rect);
    /// The outline that touches the rectangle's outermost pixels, in the frame colour.
    void drawEllipse(const CRect& rect);

    void drawPoint(const CPoint& point, const CColor& color);
    /// One pixel wide, in the frame colour, through all the points.
    void polyLine(const CPoint* points, int count);
    /// Sets the frame colour first.
    void drawGraphPolyLine(const CPoint* points, const CColor& color, int count);
    /// Single pixels at all the points but the last.
    void drawGraphPolyPoint(const CPoint* points, const CColor& color, int count);

    /// One line of ASCII text in the font colour, centred vertically on `box`, which doesn't clip it. When `opaque`,
    /// the fill colour goes behind the text.
    void drawString(const char* text, const CRect& box, bool opaque = false, CHoriTxtAlign align = kCenterText);
    int getStringWidth(const char* text) const;

    /// Each takes the part of `source` from `sourceOffset` on into `rect`.
    void copyPixels(const PixelBuffer& source, const CRect& rect, const CPoint& sourceOffset);
    void copyPixelsExcept(const CColor& key, const PixelBuffer& source, const CRect& rect, const CPoint& sourceOffset);
    /// The source's colours are premultiplied by its alpha.
    void blendPixels(const PixelBuffer& source, const CRect& rect, const CPoint& sourceOffset);

    /// See `CFrame::getMouseButtons`. 0 for an offscreen.
    int getMouseButtons();

    /// For its own lifetime, narrows the clipping to `rect` and then moves the origin to `origin`.
    class Scope {
    public:
        Scope(CDrawContext& context, const CRect& rect, const CPoint& origin = {});
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CDrawContext& m_context;
        const CRect m_clip;
        const CPoint m_offset;
    };

private:
    /// The part of `rect` that can be drawn on, before the offset is added.
    CRect clipped(const CRect& rect) const { return rect.intersected(m_clip); }
    Pixel* pixelAt(int x, int y) { return m_target.row(y + m_offset.y) + (x + m_offset.x); }
    void drawLine(CPoint from, CPoint to);
    const GlyphSet& glyphs() const;
    void drawGlyph(const GlyphSet& set, char character, const CPoint& pen);
    template <class RowOperation>
    void forEachRow(const PixelBuffer& source, const CRect& rect, const CPoint& sourceOffset, RowOperation operation);

    PixelBuffer& m_target;
    CFrame* const m_frame;
    CPoint m_offset;
    CRect m_clip; ///< In the caller's coordinates, so that the offset is only added to what lies inside.
    CColor m_fillColor = kBlackCColor;
    CColor m_frameColor = kBlackCColor;
    CColor m_fontColor = kWhiteCColor;
    int m_fontSize = 0;
    int m_fontFace = kNormalFace;
};

/// A context with a buffer of its own.
class COffscreenContext : private PixelBuffer, public CDrawContext {
public:
    COffscreenContext(int width, int height, const CColor& color = kBlackCColor);

    /// Copies from this offscreen, starting at `sourceOffset`, into `destinationRect` of `destination`.
    void copyFrom(CDrawContext* destination, const CRect& destinationRect, const CPoint& sourceOffset = {}) const;
    const PixelBuffer& pixels() const { return *this; }
};

} // namespace VSTGUI
