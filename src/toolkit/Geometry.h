/*
 * Integer points and rectangles, with the arithmetic to move, clip and merge them. Apart from the
 * two `offset` methods, the operations leave their operands alone and return new values. Nothing
 * puts crossed edges in order: they mean an empty rectangle, which is how `intersected` reports
 * that two rectangles don't meet.
 */
#pragma once

#include <algorithm>

namespace VSTGUI {

struct CRect;

struct CPoint {
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}

    constexpr CPoint& offset(int dx, int dy) { return *this = {x + dx, y + dy}; }
    constexpr CPoint operator+(const CPoint& other) const { return {x + other.x, y + other.y}; }
    constexpr CPoint operator-(const CPoint& other) const { return {x - other.x, y - other.y}; }
    constexpr bool operator==(const CPoint&) const = default;

    /// All four edges count as inside, unlike in `CRect::pointInside`.
    constexpr bool isInside(const CRect& rect) const;

    int x = 0;
    int y = 0;
};

/// The right and bottom edges lie just outside the rectangle.
struct CRect {
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr CPoint topLeft() const { return {left, top}; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool operator==(const CRect&) const = default;

    constexpr bool pointInside(const CPoint& point) const
    {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    // Sharing an edge is not enough: (0, 0, 10, 10) and (10, 0, 20, 10) meet in (10, 0, 10, 10),
    // which is empty.
    constexpr bool overlaps(const CRect& other) const { return !intersected(other).isEmpty(); }

    /// Moves this rectangle. The operations after it return a new one.
    constexpr CRect& offset(int dx, int dy) { return *this = movedBy({dx, dy}); }

    [[nodiscard]] constexpr CRect movedBy(const CPoint& by) const
    {
        return {left + by.x, top + by.y, right + by.x, bottom + by.y};
    }
    [[nodiscard]] constexpr CRect movedTo(const CPoint& corner) const { return movedBy(corner - topLeft()); }
    [[nodiscard]] constexpr CRect shrunkBy(int dx, int dy) const
    {
        return {left + dx, top + dy, right - dx, bottom - dy};
    }
    [[nodiscard]] constexpr CRect intersected(const CRect& other) const
    {
        // Rectangles that lie apart give crossed edges and a negative size, so test `isEmpty`
        // before using the width or height.
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    [[nodiscard]] constexpr CRect united(const CRect& other) const
    {
        // The bounding box of both. An empty rectangle still counts: (0, 0, 0, 0) stretches (5, 5,
        // 9, 9) to (0, 0, 9, 9).
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Defined down here because it needs the complete `CRect`.
constexpr bool CPoint::isInside(const CRect& rect) const
{
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

} // namespace VSTGUI
