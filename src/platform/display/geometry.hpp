#pragma once
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

// Small value types of the 2D layer: points, axis-aligned rectangles and affine matrices.
// Coordinates are points of the 2D stage (float: the GPU's precision).

struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Rectangle {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Left and top edges inside, right and bottom edges outside.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }

    Rectangle intersection(const Rectangle& o) const {
        float l = std::max(x, o.x);
        float t = std::max(y, o.y);
        float r = std::min(right(), o.right());
        float b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    Rectangle united(const Rectangle& o) const {
        float l = std::min(x, o.x);
        float t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
};

// The axis-aligned rectangle around points taken one at a time, starting from the first.
class PointBounds {
public:
    explicit PointBounds(Point first) : m_left(first.x), m_top(first.y), m_right(first.x), m_bottom(first.y) {}
    void add(Point p) {
        m_left = std::min(m_left, p.x);
        m_top = std::min(m_top, p.y);
        m_right = std::max(m_right, p.x);
        m_bottom = std::max(m_bottom, p.y);
    }
    Rectangle rectangle() const { return {m_left, m_top, m_right - m_left, m_bottom - m_top}; }

private:
    float m_left, m_top, m_right, m_bottom;
};

// | a c tx |
// | b d ty |, mapping (x, y) to (a x + c y + tx, b x + d y + ty).
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point transform(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // this ∘ m: first m, then this.
    Matrix operator*(const Matrix& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }

    // Nothing for a degenerate matrix (an object scaled to zero maps no point back).
    std::optional<Matrix> inverted() const {
        float det = a * d - b * c;
        if (det == 0 || !std::isfinite(det)) return std::nullopt;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Matrix{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    // The axis-aligned rectangle around the four transformed corners of `r`.
    Rectangle transformBounds(const Rectangle& r) const {
        Point p[4] = {transform({r.x, r.y}), transform({r.right(), r.y}), transform({r.x, r.bottom()}),
                      transform({r.right(), r.bottom()})};
        PointBounds bounds(p[0]);
        for (const auto& q : p) bounds.add(q);
        return bounds.rectangle();
    }
};

}
