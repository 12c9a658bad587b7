#pragma once

#include "editor/OwnerDrawControls.h"

/// The palette from which the user picks colours. A choice is stored as a level from 0 to 1.
class CLookupColorUser {
public:
    static constexpr int kNumBaseColors = 16;
    static constexpr int kNumShades = 8;
    static constexpr int kNumColors = kNumBaseColors * kNumShades;

    /// The level of an entry. Shade 2 is the base colour itself; in the grey row, shade 4 is.
    static constexpr float GetLevel(int baseColor, int shade)
    {
        return static_cast<float>(baseColor * kNumShades + shade) / kNumColors;
    }
    /// [any] Levels outside 0..1 give the first or the last entry.
    static int GetLookupIndex(float level);
    static CColor GetLookupColor(float level);
};

constexpr CColor gLevelMeterBackColour{0, 0, 0};
constexpr CColor gLevelMeterHighlightColour{255, 64, 64};
/// Over a zoom strip of a graph or a meter, while the pointer is over it and while it drags it.
constexpr CColor gZoomStripHoverColour{100, 100, 100, 100};
constexpr CColor gZoomStripDragColour{150, 150, 150, 100};

/// A stop of a gradient. A gradient is two or more of them in rising order, the last at `kEndOfGradient`.
struct ColorBoundary {
    float level;
    CColor colour;
};

constexpr float kEndOfGradient = 10000;

/// A level beyond either end gives the colour of that end.
CColor GetColorForLevel(float level, const ColorBoundary* stops);

/// A bar that shows the level `from` at its bottom and `to` at its top. It covers the rows from `rect.top - 1` on and,
/// like every fill, leaves out the left column.
void DrawSmoothColourBarVert(CDrawContext* context, const CRect& rect, const ColorBoundary* stops, float from,
                             float to);

// Both limit each channel to 255 and keep the alpha of their first argument.
CColor CColorScale(const CColor& colour, float factor);
CColor CColorAdd(const CColor& a, const CColor& b);

/// The palette as a grid, a row for each base colour. Its value is the level of the entry picked.
/// It must have at least a pixel for each entry.
class CColorPicker : public CLayeredOwnerDrawControl {
public:
    CColorPicker(const CRect& size, FlipEditor* editor, CControlListener* listener, int tag);

    void mouse(CDrawContext* context, CPoint& where, int buttons) override;

protected:
    void DoDrawBackground(CDrawContext* context) override;
    void DoOwnerDrawInner(CDrawContext* context) override;

private:
    CRect GetCell(int index) const;
};
