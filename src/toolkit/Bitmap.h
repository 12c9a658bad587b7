#pragma once

#include "toolkit/PixelBuffer.h"

#include <memory>

namespace VSTGUI {

class CDrawContext;

/// [ui] An image from the library's resources. A file with an alpha channel or a transparent colour is blended
/// wherever it is drawn; any other is a plain bitmap with exact colours.
class CBitmap {
public:
    /// Stays empty when the image can't be loaded.
    explicit CBitmap(int resourceId) { loadFromResource(resourceId); }

    /// False, and an empty bitmap, when the resource is missing, corrupt or truncated.
    bool loadFromResource(int resourceId);

    int getWidth() const { return m_pixels.width(); }
    int getHeight() const { return m_pixels.height(); }
    bool getNoAlpha() const { return m_noAlpha; }
    /// The colours of an image with alpha are premultiplied.
    const PixelBuffer& pixels() const { return m_pixels; }

    /// The colour that `drawTransparent` leaves out of a plain bitmap.
    void setTransparentColor(const CColor& color) { m_transparentColor = color; }

    /// Each draws the part of the image from `offset` on into `rect`.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = {}) const;
    void drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset = {}) const;

private:
    PixelBuffer m_pixels;
    bool m_noAlpha = true;
    CColor m_transparentColor = kWhiteCColor;
};

using SharedBitmap = std::shared_ptr<CBitmap>;

} // namespace VSTGUI
