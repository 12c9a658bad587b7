/*
 * Draws a menu control and runs its drop-down list, a view that the menu owns and hands to the
 * frame along with the focus. A left press sizes and places the list, then polls the mouse until
 * the button is up; later input arrives through the list's mouse methods or the menu's key
 * handler. Drag, click and Enter all end in `choose`, which closes the list before it edits the
 * value. The highlighted row is kept in the list, the entries and the open flag in the menu.
 */
#include "toolkit/OptionMenu.h"

#include "support/Numeric.h"
#include "toolkit/Frame.h"

#include <cstdlib>

namespace VSTGUI {
namespace {

constexpr int kNoEntry = -1;
constexpr int kRowHeight = 17;
constexpr int kListBorder = 1;
constexpr int kMarkWidth = 15; ///< Left of the entries.
constexpr int kListMargin = 6; ///< Right of them.
constexpr int kArrowWidth = 5;
constexpr int kArrowMargin = 3;

// 0 percent gives `from` and 100 gives `to`, channel by channel; the alpha of both is ignored.
// From 200 to 100 at 55 percent: 200 + (-100 * 55 / 100) = 145.
CColor mixed(const CColor& from, const CColor& to, int percent)
{
    const auto mix = [&](int a, int b) { return static_cast<uint8_t>(a + (b - a) * percent / 100); };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

void drawTick(CDrawContext* context, const CRect& row, const CColor& color)
{
    const CPoint corner(row.left + 6, (row.top + row.bottom) / 2 + 2);
    // The last three points are the first three in reverse order and one pixel lower, which gives
    // the stroke its thickness.
    const CPoint tick[] = {corner + CPoint(-2, -2), corner,
                           corner + CPoint(4, -4),  corner + CPoint(4, -3),
                           corner + CPoint(0, 1),   corner + CPoint(-2, -1)};
    context->drawGraphPolyLine(tick, color, std::size(tick));
}

} // namespace

/// The open list: the frame's popup, in window coordinates.
class COptionMenu::List final : public CView {
public:
    explicit List(COptionMenu& menu) : CView({}), m_menu(menu) {}

    CRect rowRect(int index) const
    {
        const CRect rows = m_size.shrunkBy(kListBorder, kListBorder);
        // The index isn't checked. With the list's top at 100, row 0 starts at 101 and row 2 at
        // 101 + 2 * 17 = 135.
        return CRect(rows.left, rows.top, rows.right, rows.top + kRowHeight).movedBy({0, index * kRowHeight});
    }

    int entryAt(const CPoint& where) const
    {
        const CRect rows = m_size.shrunkBy(kListBorder, kListBorder);
        // The inside test must come first: a point 5 pixels above the rows would also divide to 0.
        // 20 pixels below their top gives 20 / 17 = 1.
        return rows.pointInside(where) ? (where.y - rows.top) / kRowHeight : kNoEntry;
    }

    int highlighted() const { return m_highlighted; }
    void highlight(int index) { setLook(m_highlighted, index); }

    void draw(CDrawContext* context) override
    {
        // The list has no colours of its own. With a black back colour and a white font, 10
        // percent gives a grey of 25.
        const auto shade = [&](int percent) { return mixed(m_menu.getBackColor(), m_menu.getFontColor(), percent); };
        context->fillArea(m_size, shade(10));
        context->setFrameColor(shade(55));
        context->drawRect(m_size);

        m_menu.selectFont(context);
        for (int index = 0; index < m_menu.getNbEntries(); ++index) {
            CRect row = rowRect(index);
            if (index == m_highlighted)
                context->fillArea(row, shade(32));
            if (index == m_menu.getCurrentIndex())
                drawTick(context, row, m_menu.getFontColor());
            // The highlight and the tick need the full row, so the left edge moves only after both
            // are drawn.
            row.left += kMarkWidth;
            context->drawString(m_menu.getEntry(index), row, false, kLeftText);
        }
    }

    // The list lies in window coordinates, so `where` needs no conversion. A press on the border
    // gives `kNoEntry`, which closes the list without a choice.
    void mouse(CDrawContext* context, CPoint& where, int) override { m_menu.choose(context, entryAt(where)); }
    void mouseMove(CDrawContext*, CPoint& where, int) override { highlight(entryAt(where)); }

private:
    COptionMenu& m_menu;
    int m_highlighted = kNoEntry;
};

// The list only stores the reference while it is being constructed, so it can be made before the
// menu is complete.
COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, int tag, const SharedBitmap& background)
    : CParamDisplay(size, listener, tag, background), m_list(std::make_unique<List>(*this))
{
}

// Defined here because `unique_ptr` needs the complete `List` to delete it, and the header only
// declares that class.
COptionMenu::~COptionMenu() = default;

void COptionMenu::addEntry(const char* text)
{
    m_entries.emplace_back(text);
    setDirty(true);
}

const char* COptionMenu::getEntry(int index) const
{
    return index >= 0 && index < getNbEntries() ? m_entries[index].c_str() : "";
}

int COptionMenu::getCurrentIndex() const
{
    // The result isn't limited to existing entries; `getEntry` answers an index out of range with
    // an empty text.
    return TruncateToInt(m_value);
}

CRect COptionMenu::getEntryRect(int index) const
{
    return m_list->rowRect(index);
}

void COptionMenu::draw(CDrawContext* context)
{
    drawBack(context);
    selectFont(context);

    const int arrowLeft = m_size.right - kArrowMargin - kArrowWidth;
    context->drawString(getEntry(getCurrentIndex()), {m_size.left, m_size.top, arrowLeft, m_size.bottom});

    const int arrowTop = (m_size.top + m_size.bottom) / 2 - 1;
    const CColor arrowColor = mixed(getBackColor(), getFontColor(), 70);
    // Each line is a pixel shorter at both ends and one pixel lower than the last: widths 5, 3 and
    // 1, then the rectangle is empty and the loop ends.
    for (CRect line(arrowLeft, arrowTop, arrowLeft + kArrowWidth, arrowTop + 1); !line.isEmpty();
         line = line.shrunkBy(1, 0).movedBy({0, 1}))
        context->fillArea(line, arrowColor);
}

void COptionMenu::mouse(CDrawContext* context, CPoint& where, int buttons)
{
    // The listener is asked last, so it hears only of presses that would open the list. An empty
    // menu never opens, which the key handler's clamp relies on.
    CFrame* frame = getFrame();
    if (!frame || m_entries.empty() || !(buttons & kLButton) || listenerTakesPress(context, buttons))
        return;
    openList(context, *frame);
    followOpeningPress(context, where);
}

/// Below the menu if there is room, else above it, else as near as the window allows.
void COptionMenu::openList(CDrawContext* context, CFrame& frame)
{
    // The font must be set before the entries are measured. A menu 90 wide with an entry 80 wide
    // gets a list of 15 + 80 + 6 = 101.
    selectFont(context);
    int width = getWidth();
    for (const std::string& entry : m_entries)
        width = std::max(width, kMarkWidth + context->getStringWidth(entry.c_str()) + kListMargin);
    const int height = getNbEntries() * kRowHeight + 2 * kListBorder;

    const CRect menu = m_size.movedBy(getParentOrigin());
    const int lowestTop = frame.getHeight() - height;
    // In a window 300 high, a list of 70 may start at 230 at the lowest. For a menu from 250 to
    // 270 it goes above, at 250 - 70 = 180.
    const int top =
        menu.bottom > lowestTop && menu.top >= height ? menu.top - height : std::min(menu.bottom, lowestTop);
    const int left = std::min(menu.left, frame.getWidth() - width);

    // Clamping to 0 comes last, so a list larger than the window keeps its top left corner in
    // view.
    m_list->setViewSize(CRect(0, 0, width, height).movedTo({std::max(left, 0), std::max(top, 0)}));
    m_list->highlight(getCurrentIndex());
    m_listOpen = true;
    frame.setFocusView(this, m_list.get());
}

/// A press that is dragged on to an entry chooses it when released. After a plain click the list stays open.
void COptionMenu::followOpeningPress(CDrawContext* context, CPoint where)
{
    constexpr int kJitter = 3;
    const CPoint start = where;
    bool dragged = false;
    while (context->getMouseButtons() & kLButton) {
        getMouseLocation(context, where);
        // Once set, this stays set, so dragging back to the start still counts as a drag. A move
        // of 3 pixels doesn't count, one of 4 does.
        dragged |= std::abs(where.x - start.x) > kJitter || std::abs(where.y - start.y) > kJitter;
        // `where` is in the parent's coordinates and the list in the window's.
        if (dragged)
            m_list->highlight(m_list->entryAt(where + getParentOrigin()));
        // A new highlight only marks the list dirty, and drawing waits for idle work, so that has
        // to run inside this loop.
        doIdleStuff();
    }

    // The focus may have moved on or the frame closed while the loop ran; the release then chooses
    // nothing.
    const bool cutShort = getFrame()->getFocusView() != this || !getFrame()->getOpenFlag();
    if (dragged && !cutShort && m_list->highlighted() != kNoEntry)
        choose(context, m_list->highlighted());
}

bool COptionMenu::onKeyDown(CDrawContext* context, const KeyEvent& key)
{
    switch (key.key) {
    case KeyEvent::kUp:
    case KeyEvent::kDown:
        // Stops at both ends without wrapping. With nothing highlighted (-1), Down gives 0 and Up
        // gives -2, which is clamped to 0.
        m_list->highlight(
            std::clamp(m_list->highlighted() + (key.key == KeyEvent::kUp ? -1 : 1), 0, getNbEntries() - 1));
        return true;
    case KeyEvent::kEnter:
        choose(context, m_list->highlighted());
        return true;
    case KeyEvent::kEscape:
        looseFocus(context);
        return true;
    default:
        return false;
    }
}

void COptionMenu::looseFocus(CDrawContext*)
{
    if (!m_listOpen)
        return;
    // Cleared before the frame is called, so a nested call to this method would return at the
    // check above.
    m_listOpen = false;
    getFrame()->setFocusView(nullptr);
}

void COptionMenu::choose(CDrawContext* context, int index)
{
    looseFocus(context);
    // Choosing the current entry only closes the list, so a value of 2.7 stays 2.7 when entry 2 is
    // chosen.
    if (index >= 0 && index < getNbEntries() && index != getCurrentIndex())
        editValue(context, static_cast<float>(index));
}

} // namespace VSTGUI
