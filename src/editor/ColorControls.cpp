/*
 * Builds a palette of shaded colours at compile time, blends colours along gradients and draws the
 * control that picks from the palette. An entry's index is its row times kNumShades plus its
 * column, and the table, GetCell and GetLevel all depend on that layout. A click becomes a row and
 * column, then a level kept as the control's value; drawing takes that value back through
 * GetLookupIndex to find the cell to outline.
 */
#include "editor/ColorControls.h"

#include "support/Assert.h"
#include "support/Numeric.h"

#include <algorithm>
#include <array>

ZIL2_SOURCE_BANNER("ColorControls");

namespace {

constexpr int kNumBaseColors = CLookupColorUser::kNumBaseColors;
constexpr int kNumShades = CLookupColorUser::kNumShades;
constexpr int kNumColors = CLookupColorUser::kNumColors;

constexpr CColor kBaseColors[kNumBaseColors] = {
    {255, 0, 0},   {255, 80, 0},    {255, 150, 0},   {255, 255, 0},   {150, 255, 0}, {0, 255, 0},
    {0, 255, 155}, {0, 255, 255},   {0, 150, 255},   {0, 0, 255},     {150, 0, 255}, {255, 0, 255},
    {255, 0, 150}, {170, 130, 100}, {150, 140, 120}, {150, 150, 150},
};
constexpr int kGreyBase = kNumBaseColors - 1;

/// The shares that are mixed into a base colour.
struct Shade {
    float white;
    float black;
};

constexpr Shade kShades[kNumShades] = {
    {0.7f, 0}, {0.3f, 0}, {0, 0}, {0, 0.3f}, {0, 0.5f}, {0.3f, 0.5f}, {0.4f, 0.4f}, {0.5f, 0.3f},
};
constexpr Shade kGreyShades[kNumShades] = {
    {1, 0}, {0.7f, 0}, {0.4f, 0}, {0.1f, 0}, {0, 0}, {0, 0.3f}, {0, 0.7f}, {0, 1},
};

constexpr uint8_t ToChannel(double value)
{
    // The clamp must come before the cast, which would wrap: 300 would turn into 44.
    return static_cast<uint8_t>(std::clamp(TruncateToInt(value), 0, 255));
}

constexpr CColor Mix(const CColor& a, double shareOfA, const CColor& b, double shareOfB)
{
    return {ToChannel(a.red * shareOfA + b.red * shareOfB), ToChannel(a.green * shareOfA + b.green * shareOfB),
            ToChannel(a.blue * shareOfA + b.blue * shareOfB)};
}

constexpr std::array<CColor, kNumColors> gLookupColors = [] {
    std::array<CColor, kNumColors> palette;
    for (int i = 0; i < kNumColors; ++i) {
        const int base = i / kNumShades;
        const Shade shade = (base == kGreyBase ? kGreyShades : kShades)[i % kNumShades];
        // Black adds 0 to each channel, so its share only lowers that of the base. Entry 9 is
        // {255, 80, 0} with 0.3 white: green is 80 * 0.7 + 255 * 0.3 = 132.5, stored as 132.
        const auto shareOfBase = static_cast<float>(1.0 - shade.white - shade.black);
        palette[i] = Mix(kBaseColors[base], shareOfBase, kWhiteCColor, shade.white);
    }
    return palette;
}();

/// Through all four corners, unlike the toolkit's `drawRect`.
void DrawOutline(CDrawContext* context, const CRect& rect, const CColor& colour)
{
    const CPoint corners[] = {
        rect.topLeft(), {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}, rect.topLeft(),
    };
    context->drawGraphPolyLine(corners, colour, static_cast<int>(std::size(corners)));
}

} // namespace

int CLookupColorUser::GetLookupIndex(float level)
{
    // With 128 colours, a power of two, a level from GetLevel gives back its entry exactly: row 2,
    // shade 3 is 19 / 128, which yields 19 again. Level 1 yields 128 and is clamped to 127.
    return std::clamp(TruncateToInt(double{level} * kNumColors), 0, kNumColors - 1);
}

CColor CLookupColorUser::GetLookupColor(float level)
{
    return gLookupColors[GetLookupIndex(level)];
}

CColor GetColorForLevel(float level, const ColorBoundary* stops)
{
    // A level equal to a stop belongs to the segment above it. Two stops at one level make a hard
    // edge: the loop passes both, so their zero width is never a divisor.
    while (level >= stops[1].level && stops[1].level != kEndOfGradient)
        ++stops;
    const ColorBoundary& below = stops[0];
    const ColorBoundary& above = stops[1];

    const float share = level > below.level ? std::min((level - below.level) / (above.level - below.level), 1.0f) : 0;
    return Mix(below.colour, 1 - share, above.colour, share);
}

// Rows of one colour are filled at once. A run starts a row above its first, since a fill leaves out its top row.
void DrawSmoothColourBarVert(CDrawContext* context, const CRect& rect, const ColorBoundary* stops, float from, float to)
{
    const int height = rect.height();
    const float step = (to - from) / static_cast<float>(std::max(height, 1));

    CRect run(rect.left, rect.bottom - 2, rect.right, rect.bottom);
    CColor runColour = GetColorForLevel(from, stops);
    for (int i = 0; i < height; ++i) {
        const CColor colour = GetColorForLevel(from + static_cast<float>(i) * step, stops);
        if (colour != runColour) {
            context->fillRect(run, runColour);
            runColour = colour;
            // The fill left out row run.top, so the new run begins there. With rect.bottom at 100
            // and a new colour at i = 1, the first fill spans 97 to 100 and paints rows 98 and 99;
            // the next run starts with row 97.
            run.bottom = run.top + 1;
        }
        --run.top;
    }
    // The loop fills a run only when the colour changes, so the last one is still due.
    context->fillRect(run, runColour);
}

CColor CColorScale(const CColor& colour, float factor)
{
    const auto scaled = [factor](uint8_t channel) { return ToChannel(channel * double{factor}); };
    return {scaled(colour.red), scaled(colour.green), scaled(colour.blue), colour.alpha};
}

CColor CColorAdd(const CColor& a, const CColor& b)
{
    // The channels are added as int, so 200 + 100 reaches ToChannel as 300 and is limited there.
    return {ToChannel(a.red + b.red), ToChannel(a.green + b.green), ToChannel(a.blue + b.blue), a.alpha};
}

CColorPicker::CColorPicker(const CRect& size, FlipEditor* editor, CControlListener* listener, int tag)
    : CLayeredOwnerDrawControl(size, editor, listener)
{
    setTag(tag);
}

CRect CColorPicker::GetCell(int index) const
{
    // Cells are relative to the control's own corner. A width of 100 gives columns of 12 pixels,
    // so entry 19, in column 3 of row 2, starts at x = 36.
    const int width = m_drawRect.width() / kNumShades;
    const int height = m_drawRect.height() / kNumBaseColors;
    return CRect(0, 0, width, height).movedTo({index % kNumShades * width, index / kNumShades * height});
}

void CColorPicker::mouse(CDrawContext* context, CPoint& where, int)
{
    const CRect cell = GetCell(0);
    // A control under 8 pixels wide or 16 high has empty cells, and the divisions below would be
    // by zero.
    if (cell.isEmpty())
        return;

    // The cells may leave a strip below and to the right of the grid, where the nearest cell is picked.
    const CPoint local = where - m_size.topLeft();
    const int row = std::clamp(local.y / cell.height(), 0, kNumBaseColors - 1);
    const int column = std::clamp(local.x / cell.width(), 0, kNumShades - 1);
    setValue(CLookupColorUser::GetLevel(row, column));
    notifyListener(context);
}

void CColorPicker::DoDrawBackground(CDrawContext* context)
{
    context->fillRect(m_drawRect, kBlackCColor);
    for (int i = 0; i < kNumColors; ++i)
        context->fillRect(GetCell(i).shrunkBy(1, 1), gLookupColors[i]);
}

void CColorPicker::DoOwnerDrawInner(CDrawContext* context)
{
    const CRect selected = GetCell(CLookupColorUser::GetLookupIndex(getValue()));
    // White around black stands out against light and dark cells alike.
    DrawOutline(context, selected, kWhiteCColor);
    DrawOutline(context, selected.shrunkBy(1, 1), kBlackCColor);
}
