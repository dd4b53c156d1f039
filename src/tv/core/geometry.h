/*
 * Integer points and rectangles counted in cells. As b is exclusive, a width is simply b.x - a.x,
 * and rectangles that share an edge share no cell. The changing methods work in place and return
 * the rectangle, so calls can be chained.
 */
#pragma once

#include <algorithm>

namespace tv {

struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

// A rectangle of cells: a is the top-left corner, b is exclusive on both axes.
struct Rect {
    Point a;
    Point b;

    Rect() = default;
    Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    Rect(Point p1, Point p2) : a(p1), b(p2) {}

    friend bool operator==(const Rect&, const Rect&) = default;

    int width() const { return b.x - a.x; }
    int height() const { return b.y - a.y; }
    Point size() const { return {b.x - a.x, b.y - a.y}; }
    // Also true when the corners have crossed, where width() or height() is negative.
    bool empty() const { return a.x >= b.x || a.y >= b.y; }
    bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

    Rect& move(int dx, int dy) {
        a.x += dx;
        a.y += dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // Each side moves, so the width changes by 2 * dx; negative values shrink.
    Rect& grow(int dx, int dy) {
        a.x -= dx;
        a.y -= dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // Rectangles that don't overlap leave crossed corners: x ranges 0-5 and 8-10 give 8-5, which
    // empty() reports.
    Rect& intersect(const Rect& r) {
        a.x = std::max(a.x, r.a.x);
        a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x);
        b.y = std::min(b.y, r.b.y);
        return *this;
    }
};

}  // namespace tv
