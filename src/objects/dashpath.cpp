#include "objects/dashpath.h"

#include <QPolygonF>

#include <cmath>

namespace korvo {

namespace {

// Walks a pattern along the segments of one figure and writes the dashes.
class DashWalker {
public:
    DashWalker(std::span<const double> pattern, QPainterPath& out) : pattern_(pattern), out_(out) {
        for (const double e : pattern_) {
            period_ += e;
        }
        remaining_ = pattern_[0];
    }

    // One straight segment; only [t0, t1] (fractions of its length) is visible.
    void Segment(QPointF a, QPointF b, double t0, double t1) {
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        if (!(length > 0)) {
            return;
        }
        const QPointF unit = d / length;
        if (t0 >= t1) {
            Skip(length);
            return;
        }
        Skip(t0 * length);
        Walk(a, unit, t0 * length, t1 * length);
        Skip((1 - t1) * length);
    }

private:
    [[nodiscard]] bool InDash() const { return index_ % 2 == 0; }

    void Next() {
        index_ = (index_ + 1) % pattern_.size();
        remaining_ = pattern_[index_];
    }

    // Moves the pattern on by d without drawing; a dash in progress is cut off.
    void Skip(double d) {
        if (!(d > 0)) {
            return;
        }
        open_ = false;
        if (d < remaining_) {
            remaining_ -= d;
            return;
        }
        d -= remaining_;
        Next();
        // At the start of an entry now, so whole periods change nothing.
        d = std::fmod(d, period_);
        for (std::size_t guard = 0; d >= remaining_ && guard <= pattern_.size(); ++guard) {
            d -= remaining_;
            Next();
        }
        remaining_ -= std::min(d, remaining_);
    }

    // Emits the dashes between the distances s and end along the line a + s × unit.
    void Walk(QPointF a, QPointF unit, double s, double end) {
        const auto at = [&](double t) { return a + unit * t; };
        for (;;) {
            if (InDash() && !open_) {
                out_.moveTo(at(s));
                open_ = true;
                dashLength_ = 0;
            }
            const double available = end - s;
            if (remaining_ > available) {
                remaining_ -= available;
                if (InDash()) {
                    out_.lineTo(at(end));
                    dashLength_ += available;
                }
                return;
            }
            s += remaining_;
            if (InDash()) {
                const QPointF p = at(s);
                dashLength_ += remaining_;
                out_.lineTo(dashLength_ > 0 ? p : p + unit * kDotLength);
                open_ = false;
            }
            Next();
        }
    }

    std::span<const double> pattern_;
    QPainterPath& out_;
    double period_ = 0;
    std::size_t index_ = 0;
    double remaining_ = 0;
    bool open_ = false;
    double dashLength_ = 0;
};

// Liang–Barsky: the part [t0, t1] of the segment a→b inside r (t0 ≥ t1 when none).
void ClipSegment(QPointF a, QPointF b, const QRectF& r, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                t0 = 1;
                t1 = 0;
                return;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
}

} // namespace

std::vector<double> NormalizeDashes(std::span<const double> entries) {
    std::vector<double> pattern;
    double period = 0;
    for (const double e : entries) {
        const double v = std::isfinite(e) && e > 0 ? e : 0.0;
        pattern.push_back(v);
        period += v;
    }
    if (pattern.empty() || !(period > 0) || !std::isfinite(period)) {
        return {};
    }
    if (pattern.size() % 2 != 0) {
        // An odd pattern repeats with dashes and gaps exchanged.
        const std::size_t n = pattern.size();
        for (std::size_t i = 0; i < n; ++i) {
            pattern.push_back(pattern[i]);
        }
    }
    return pattern;
}

QPainterPath DashPath(const QPainterPath& path, std::span<const double> pattern, const QRectF& visible) {
    QPainterPath out;
    if (pattern.empty()) {
        return out;
    }
    for (const QPolygonF& figure : path.toSubpathPolygons()) {
        DashWalker walker(pattern, out);
        for (qsizetype i = 1; i < figure.size(); ++i) {
            double t0 = 0;
            double t1 = 1;
            ClipSegment(figure[i - 1], figure[i], visible, t0, t1);
            walker.Segment(figure[i - 1], figure[i], t0, t1);
        }
    }
    return out;
}

} // namespace korvo
