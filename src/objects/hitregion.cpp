#include "objects/hitregion.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvo {

namespace {

using Runs = std::vector<std::pair<double, double>>;

// Rectangles with more lines than this on both sides are tested through the path's own tests.
constexpr std::int64_t kMaxScanLines = 4096;

// The pixels whose centres can lie inside a shape with these bounds.
TRect PixelBox(const QRectF& r) {
    if (r.isNull() || !(r.width() > 0) || !(r.height() > 0)) {
        return {};
    }
    return {RoundHalfEven(std::ceil(r.left() - 0.5)), RoundHalfEven(std::ceil(r.top() - 0.5)),
            RoundHalfEven(std::floor(r.right() - 0.5) + 1), RoundHalfEven(std::floor(r.bottom() - 0.5) + 1)};
}

bool Outside(const TRect& box, TPoint p) {
    return p.X < box.Left || p.X >= box.Right || p.Y < box.Top || p.Y >= box.Bottom;
}

bool Disjoint(const TRect& a, const TRect& b) {
    return a.Right <= b.Left || a.Left >= b.Right || a.Bottom <= b.Top || a.Top >= b.Bottom;
}

QPointF Centre(TPoint p) {
    return {p.X + 0.5, p.Y + 0.5};
}

QRectF ToQRectF(const TRect& r) {
    return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom));
}

bool IsThin(const TRect& n) {
    return std::int64_t(n.Right) - n.Left == 1 || std::int64_t(n.Bottom) - n.Top == 1;
}

struct Crossing {
    double at;
    int direction;
};

// Collects where the edges of a path cross the line y = c, in the coordinates of the path with x and
// y exchanged when `swap` is set. Edges count from their lower end up to, not including, their upper
// end, so a vertex on the line is counted once.
class CrossingCollector {
public:
    CrossingCollector(double c, bool swap, std::vector<Crossing>& out) : c_(c), swap_(swap), out_(out) {}

    void Path(const QPainterPath& path) {
        QPointF start;
        QPointF current;
        const int n = path.elementCount();
        for (int i = 0; i < n; ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            const QPointF p = Point(e);
            switch (e.type) {
            case QPainterPath::MoveToElement:
                Edge(current, start); // every figure is closed for filling
                start = current = p;
                break;
            case QPainterPath::LineToElement:
                Edge(current, p);
                current = p;
                break;
            case QPainterPath::CurveToElement:
                if (i + 2 < n) {
                    const QPointF p3 = Point(path.elementAt(i + 2));
                    Curve(current, p, Point(path.elementAt(i + 1)), p3, 0);
                    current = p3;
                    i += 2;
                }
                break;
            case QPainterPath::CurveToDataElement:
                break;
            }
        }
        Edge(current, start);
    }

private:
    QPointF Point(const QPainterPath::Element& e) const {
        return swap_ ? QPointF(e.y, e.x) : QPointF(e.x, e.y);
    }

    void Edge(QPointF p, QPointF q) {
        if (p.y() == q.y()) {
            return;
        }
        const bool down = q.y() > p.y();
        const double lo = down ? p.y() : q.y();
        const double hi = down ? q.y() : p.y();
        if (c_ < lo || c_ >= hi) {
            return;
        }
        out_.push_back({p.x() + (c_ - p.y()) * (q.x() - p.x()) / (q.y() - p.y()), down ? 1 : -1});
    }

    // A cubic piece, split until it is straight enough to cross as a line.
    void Curve(QPointF p0, QPointF p1, QPointF p2, QPointF p3, int depth) {
        const double lo = std::min({p0.y(), p1.y(), p2.y(), p3.y()});
        const double hi = std::max({p0.y(), p1.y(), p2.y(), p3.y()});
        if (c_ < lo || c_ > hi) {
            return;
        }
        const QPointF chord = p3 - p0;
        const double length = std::hypot(chord.x(), chord.y());
        const auto away = [&](QPointF p) {
            const QPointF d = p - p0;
            return length > 0 ? std::abs(d.x() * chord.y() - d.y() * chord.x()) / length
                              : std::hypot(d.x(), d.y());
        };
        if (depth >= 24 || std::max(away(p1), away(p2)) < 1e-3) {
            Edge(p0, p3);
            return;
        }
        const QPointF a = (p0 + p1) / 2, b = (p1 + p2) / 2, c = (p2 + p3) / 2;
        const QPointF d = (a + b) / 2, e = (b + c) / 2;
        const QPointF m = (d + e) / 2;
        Curve(p0, a, d, m, depth + 1);
        Curve(m, e, c, p3, depth + 1);
    }

    double c_;
    bool swap_;
    std::vector<Crossing>& out_;
};

// The stretches of the line y = c (after the optional exchange of x and y) inside the path under its
// fill rule, in order; runs that touch are joined.
void AddInsideRuns(const QPainterPath& path, double c, bool swap, Runs& runs) {
    std::vector<Crossing> crossings;
    CrossingCollector(c, swap, crossings).Path(path);
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.at < b.at; });
    const bool winding = path.fillRule() == Qt::WindingFill;
    const auto inside = [winding](int count) { return winding ? count != 0 : (count & 1) != 0; };
    int count = 0;
    double start = 0;
    for (const Crossing& x : crossings) {
        const bool before = inside(count);
        count += x.direction;
        if (!before && inside(count)) {
            start = x.at;
        } else if (before && !inside(count)) {
            runs.emplace_back(start, x.at);
        }
    }
}

// Sorts runs and joins those that overlap or touch.
Runs Merge(Runs runs) {
    std::sort(runs.begin(), runs.end());
    Runs merged;
    for (const auto& run : runs) {
        if (!merged.empty() && run.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, run.second);
        } else {
            merged.push_back(run);
        }
    }
    return merged;
}

} // namespace

HitRegion::HitRegion(QPainterPath path, Qt::FillRule rule) {
    if (path.isEmpty()) {
        return;
    }
    path.setFillRule(rule);
    const TRect box = PixelBox(path.boundingRect());
    if (box.IsEmpty()) {
        return;
    }
    parts_.push_back({std::move(path), box});
    box_ = box;
}

HitRegion HitRegion::FromRect(const TRect& r) {
    const TRect n = NormalizeRect(r);
    QPainterPath path;
    if (!n.IsEmpty()) {
        path.addRect(ToQRectF(n));
    }
    return HitRegion(std::move(path));
}

HitRegion HitRegion::FromPolygon(std::span<const TPoint> points) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint p : points) {
        polygon.append(QPointF(p.X, p.Y));
    }
    QPainterPath path;
    if (polygon.size() >= 3) {
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    return HitRegion(std::move(path));
}

HitRegion HitRegion::FromEllipse(const TRect& r) {
    const TRect n = NormalizeRect(r);
    QPainterPath path;
    if (!n.IsEmpty()) {
        path.addEllipse(ToQRectF(n));
    }
    return HitRegion(std::move(path));
}

HitRegion HitRegion::FromPath(const QPainterPath& path) {
    return HitRegion(path);
}

HitRegion HitRegion::FromPath(const QPainterPath& path, Qt::FillRule rule) {
    return HitRegion(path, rule);
}

void HitRegion::Unite(const HitRegion& other) {
    if (other.IsEmpty()) {
        return;
    }
    parts_.insert(parts_.end(), other.parts_.begin(), other.parts_.end());
    box_ = UniteScreenRects(box_, other.box_);
    merged_.reset();
}

HitRegion HitRegion::Translated(int dx, int dy) const {
    HitRegion moved;
    for (const Part& part : parts_) {
        moved.Unite(HitRegion(part.path.translated(dx, dy), part.path.fillRule()));
    }
    return moved;
}

const QPainterPath& HitRegion::Path() const {
    if (parts_.size() == 1) {
        return parts_[0].path;
    }
    if (!merged_) {
        QPainterPath merged;
        for (const Part& part : parts_) {
            merged = merged.isEmpty() ? part.path : merged.united(part.path);
        }
        merged_ = std::move(merged);
    }
    return *merged_;
}

bool HitRegion::Contains(TPoint p) const {
    if (Outside(box_, p)) {
        return false;
    }
    return std::any_of(parts_.begin(), parts_.end(), [&](const Part& part) {
        return !Outside(part.box, p) && part.path.contains(Centre(p));
    });
}

bool HitRegion::SegmentTest(const TRect& n, bool all) const {
    // Pixel k of the row or column is inside when its centre k + 0.5 lies in an inside run.
    const bool column = std::int64_t(n.Right) - n.Left == 1 && std::int64_t(n.Bottom) - n.Top != 1;
    const double c = (column ? n.Left : n.Top) + 0.5;
    const std::int64_t first = column ? n.Top : n.Left;
    const std::int64_t last = (column ? std::int64_t(n.Bottom) : std::int64_t(n.Right)) - 1;
    Runs runs;
    for (const Part& part : parts_) {
        if (!Disjoint(part.box, n)) {
            AddInsideRuns(part.path, c, column, runs);
        }
    }
    // A centre on the outline itself is inside or not as Contains decides.
    const auto pixel = [&](std::int64_t k) {
        const auto v = static_cast<std::int32_t>(k);
        return column ? TPoint{n.Left, v} : TPoint{v, n.Top};
    };
    const auto onOutline = [](std::int64_t k, double edge) { return std::abs(k + 0.5 - edge) < 1e-9; };
    std::int64_t next = first; // first pixel not yet known to be inside
    for (const auto& [a, b] : Merge(std::move(runs))) {
        std::int64_t from = std::max<std::int64_t>(first, std::int64_t(std::ceil(a - 0.5 - 1e-9)));
        std::int64_t to = std::min<std::int64_t>(last, std::int64_t(std::floor(b - 0.5 + 1e-9)));
        if (from <= to && onOutline(from, a) && !Contains(pixel(from))) {
            ++from;
        }
        if (from <= to && onOutline(to, b) && !Contains(pixel(to))) {
            --to;
        }
        if (from > to) {
            continue;
        }
        if (!all) {
            return true;
        }
        if (from > next) {
            return false; // a gap before this run
        }
        next = std::max(next, to + 1);
        if (next > last) {
            return true;
        }
    }
    return false;
}

bool HitRegion::ScanTest(const TRect& n, bool all) const {
    // Line by line along the shorter side, over the part of the rectangle that the box can reach.
    const TRect area = IntersectRects(n, box_);
    const std::int64_t rows = std::int64_t(area.Bottom) - area.Top;
    const std::int64_t columns = std::int64_t(area.Right) - area.Left;
    const bool byRows = rows <= columns;
    if (std::min(rows, columns) > kMaxScanLines) {
        // A rectangle this large: the path's own tests, exact to within a pixel.
        const QRectF centres(QPointF(n.Left + 0.5, n.Top + 0.5), QPointF(n.Right - 0.5, n.Bottom - 0.5));
        return all ? Path().contains(centres) : Path().intersects(centres);
    }
    for (std::int64_t i = 0; i < (byRows ? rows : columns); ++i) {
        const auto k = static_cast<std::int32_t>((byRows ? area.Top : area.Left) + i);
        const TRect line =
            byRows ? TRect{area.Left, k, area.Right, k + 1} : TRect{k, area.Top, k + 1, area.Bottom};
        if (SegmentTest(line, all) != all) {
            return !all;
        }
    }
    return all;
}

bool HitRegion::Intersects(const TRect& r) const {
    const TRect n = NormalizeRect(r);
    if (n.IsEmpty() || Disjoint(n, box_)) {
        return false;
    }
    return IsThin(n) ? SegmentTest(n, false) : ScanTest(n, false);
}

bool HitRegion::ContainsRect(const TRect& r) const {
    const TRect n = NormalizeRect(r);
    if (n.IsEmpty()) {
        return false;
    }
    if (n.Left < box_.Left || n.Right > box_.Right || n.Top < box_.Top || n.Bottom > box_.Bottom) {
        return false;
    }
    return IsThin(n) ? SegmentTest(n, true) : ScanTest(n, true);
}

} // namespace korvo
