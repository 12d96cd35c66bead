// Vector arithmetic on text frames, shared by the text and text block sources (internal).
#pragma once

#include "objects/geometry.h"

#include <cmath>

namespace korvo::textframe {

struct Vec {
    double X = 0;
    double Y = 0;
};

inline Vec operator+(Vec a, Vec b) {
    return {a.X + b.X, a.Y + b.Y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.X - b.X, a.Y - b.Y};
}
inline Vec operator*(double k, Vec a) {
    return {k * a.X, k * a.Y};
}
inline double Dot(Vec a, Vec b) {
    return a.X * b.X + a.Y * b.Y;
}
inline double Cross(Vec a, Vec b) {
    return a.X * b.Y - a.Y * b.X;
}
inline double Length(Vec a) {
    return std::hypot(a.X, a.Y);
}
inline Vec ToVec(TPointF p) {
    return {p.X, p.Y};
}
inline TPointF ToPointF(Vec v) {
    return {static_cast<float>(v.X), static_cast<float>(v.Y)};
}
// The unit vector of a, or `otherwise` when a has no length.
inline Vec Unit(Vec a, Vec otherwise) {
    const double l = Length(a);
    return l > 0 && std::isfinite(l) ? Vec{a.X / l, a.Y / l} : otherwise;
}
inline bool IsFinite(Vec a) {
    return std::isfinite(a.X) && std::isfinite(a.Y);
}

} // namespace korvo::textframe
