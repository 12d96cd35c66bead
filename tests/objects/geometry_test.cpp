// Geometry helpers: rounding, catch tests, angles, the affine edits, boxes, segment crossing and
// the natural order of designators.
#include "objects/geometry.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace korvo {
namespace {

using std::numbers::pi;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

// --- Rounding ----------------------------------------------------------------------------------

TEST(RoundHalfEvenTest, RoundsHalvesToEvenAndSaturates) {
    struct Case {
        double in;
        std::int32_t out;
    };
    const Case cases[] = {
        {0.5, 0},
        {-0.5, 0},
        {1.5, 2},
        {-1.5, -2},
        {2.5, 2},
        {-2.5, -2},
        {3.5, 4},
        {0.49999, 0},
        {2.50001, 3},
        {-7.6, -8},
        // Values that no 32-bit integer holds saturate instead of invoking undefined behaviour.
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {kInf, kMax},
        {-kInf, kMin},
        {3e9, kMax},
        {-3e9, kMin},
        {std::numeric_limits<double>::max(), kMax},
        {std::numeric_limits<double>::lowest(), kMin},
        {2147483647.4, kMax},
        {2147483647.5, kMax}, // the even neighbour 2^31 is out of range
        {-2147483648.5, kMin},
        {-2147483647.5, kMin}, // the even neighbour is -2^31 itself
        {-2147483646.5, -2147483646},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << "input " << c.in;
    }
}

TEST(RoundHalfEvenTest, PointsAndRectanglesRoundEachValue) {
    EXPECT_EQ(RoundPoint({0.5f, -1.5f}), (TPoint{0, -2}));
    EXPECT_EQ(RoundPoint({2.5f, -2.5f}), (TPoint{2, -2}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(RoundPoint({nan, inf}), (TPoint{0, kMax}));
    EXPECT_EQ(RoundPoint({-inf, 3.0e38f}), (TPoint{kMin, kMax}));
    EXPECT_EQ(RoundRect({0.5f, 1.5f, 2.5f, 3.5f}), (TRect{0, 2, 2, 4}));
}

TEST(NormalizeTest, SwapsOnlyReversedPairs) {
    EXPECT_EQ(NormalizeRectF({10, 20, 0, 5}), (TRectF{0, 5, 10, 20}));
    EXPECT_EQ(NormalizeRectF({0, 20, 10, 5}), (TRectF{0, 5, 10, 20}));
    EXPECT_EQ(NormalizeRectF({0, 5, 10, 20}), (TRectF{0, 5, 10, 20}));
    EXPECT_EQ(NormalizeRect({10, 20, 0, 5}), (TRect{0, 5, 10, 20}));
}

// --- Catch test and distances --------------------------------------------------------------------

TEST(IsNearTest, CatchRadiusFollowsZoomWithinBounds) {
    struct Case {
        double zoom;
        TPointF p;
        TPointF q;
        bool near;
    };
    const Case cases[] = {
        // Zoom 1: radius 10 units, a square with strict comparisons.
        {1.0, {0, 0}, {9, 0}, true},
        {1.0, {0, 0}, {9, 9}, true},
        {1.0, {0, 0}, {9.4f, 0}, true},
        {1.0, {0, 0}, {9.6f, 0}, false}, // 9.6 rounds to 10, and 10 is not less than 10
        {1.0, {0, 0}, {0, 10}, false},
        {1.0, {0, 0}, {-9, -9}, true},
        {1.0, {0.4f, 0}, {9.6f, 0}, false},  // both points are rounded: 0 and 10
        {1.0, {0.5f, 0}, {10.5f, 0}, false}, // 0 and 10 (halves to even)
        {1.0, {1.5f, 0}, {10.5f, 0}, true},  // 2 and 10
        // Zoom 4: 2.5 is raised to the lower bound 5.
        {4.0, {0, 0}, {4, 0}, true},
        {4.0, {0, 0}, {5, 0}, false},
        {4.0, {0, 0}, {0, 4.6f}, false},
        // Zoom 0.5: 20 units.
        {0.5, {0, 0}, {19, 0}, true},
        {0.5, {0, 0}, {20, 0}, false},
        // Zoom 0.1: 100 is lowered to the upper bound 50.
        {0.1, {0, 0}, {49, 0}, true},
        {0.1, {0, 0}, {50, 0}, false},
        {0.1, {0, 0}, {0, -49.4f}, true},
        {0.05, {0, 0}, {50, 0}, false},
    };
    for (const Case& c : cases) {
        ScopedValue zoom(State().View.ZoomX, c.zoom);
        EXPECT_EQ(IsNear(c.p, c.q), c.near) << "zoom " << c.zoom << ", (" << c.p.X << ", " << c.p.Y
                                            << ") to (" << c.q.X << ", " << c.q.Y << ")";
        EXPECT_EQ(IsNear(c.q, c.p), c.near) << "not symmetric at zoom " << c.zoom;
    }
}

TEST(IsNearTest, WildValuesDoNotMisbehave) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(IsNear({-inf, 0}, {inf, 0}));
    EXPECT_TRUE(IsNear({nan, nan}, {0, 0})); // NaN rounds to 0
    ScopedValue zoom(State().View.ZoomX, 0);
    EXPECT_TRUE(IsNear({0, 0}, {49, 0})); // a zero zoom falls back to the widest radius
    EXPECT_FALSE(IsNear({0, 0}, {50, 0}));
}

TEST(SamePointTest, WithinOneUnitOnBothAxes) {
    EXPECT_TRUE(SamePoint({0, 0}, {0.99f, -0.99f}));
    EXPECT_TRUE(SamePoint({0.5f, 0}, {-0.49f, 0}));
    EXPECT_FALSE(SamePoint({0, 0}, {1, 0}));
    EXPECT_FALSE(SamePoint({0, 0}, {0, -1}));
    EXPECT_FALSE(SamePoint({0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}));
}

TEST(DistanceTest, DistanceAndMidPoint) {
    EXPECT_DOUBLE_EQ(Distance({1, 2}, {4, 6}), 5.0);
    EXPECT_DOUBLE_EQ(Distance({4, 6}, {1, 2}), 5.0);
    EXPECT_DOUBLE_EQ(Distance({3, 3}, {3, 3}), 0.0);
    EXPECT_EQ(MidPoint({1, 2}, {3, 8}), (TPointF{2, 5}));
    EXPECT_EQ(MidPoint({-1, 0.5f}, {2, 0}), (TPointF{0.5f, 0.25f}));
    // The sum of two large coordinates must not overflow on the way to their middle.
    const float big = std::numeric_limits<float>::max();
    EXPECT_EQ(MidPoint({big, -big}, {big, -big}), (TPointF{big, -big}));
}

// --- Angles and the affine edits -----------------------------------------------------------------

TEST(AngleTest, EightDirectionsCounterClockwiseOnScreen) {
    struct Case {
        TPointF to;
        double angle;
    };
    // Y grows downwards, so "up" on screen is a negative Y.
    const Case cases[] = {
        {{10, 0}, 0},             // right
        {{10, -10}, pi / 4},      // up and right
        {{0, -10}, pi / 2},       // up
        {{-10, -10}, 3 * pi / 4}, // up and left
        {{-10, 0}, pi},           // left
        {{-10, 10}, 5 * pi / 4},  // down and left
        {{0, 10}, 3 * pi / 2},    // down
        {{10, 10}, 7 * pi / 4},   // down and right
        {{20, -10}, std::atan(0.5)},
        {{-10, 20}, pi + std::atan(2.0)},
    };
    for (const TPointF from : {TPointF{0, 0}, TPointF{-35.5f, 120}}) {
        for (const Case& c : cases) {
            const TPointF to{from.X + c.to.X, from.Y + c.to.Y};
            EXPECT_NEAR(Angle(from, to), c.angle, 1e-12) << "vector (" << c.to.X << ", " << c.to.Y << ")";
        }
    }
}

TEST(AngleTest, SamePointGivesZeroAndResultStaysBelowTwoPi) {
    EXPECT_EQ(Angle({5, 5}, {5, 5}), 0.0);
    // A vector a hair below the X axis: the sum of its parts rounds to 2π, which is outside the range.
    const double a = Angle({0, 0}, {3e38f, 1e-38f});
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 2 * pi);
}

TEST(TransformTest, RotatePointTurnsClockwiseOnScreen) {
    struct Case {
        TPointF p;
        TPointF centre;
        double degrees;
        TPointF expected;
    };
    const Case cases[] = {
        {{10, 0}, {0, 0}, 90, {0, 10}},  // right turns to down
        {{0, 10}, {0, 0}, 90, {-10, 0}}, // down turns to left
        {{10, 0}, {0, 0}, -90, {0, -10}},
        {{10, 0}, {0, 0}, 180, {-10, 0}},
        {{10, 0}, {0, 0}, 360, {10, 0}},
        {{10, 0}, {0, 0}, 450, {0, 10}},
        {{15, 5}, {5, 5}, 90, {5, 15}},
        {{7, 3}, {7, 3}, 33, {7, 3}},
        {{10, 0}, {0, 0}, 45, {7.0710678f, 7.0710678f}},
    };
    for (const Case& c : cases) {
        const TPointF r = RotatePoint(c.p, c.centre, c.degrees);
        EXPECT_NEAR(r.X, c.expected.X, 1e-4) << c.degrees << " degrees";
        EXPECT_NEAR(r.Y, c.expected.Y, 1e-4) << c.degrees << " degrees";
    }
}

TEST(TransformTest, ScaleShearAndMirror) {
    EXPECT_EQ(ScalePoint({10, 20}, {2, 4}, 2, 0.5), (TPointF{18, 12}));
    EXPECT_EQ(ScalePoint({10, 20}, {2, 4}, -1, 1), (TPointF{-6, 20}));
    EXPECT_EQ(ShearPoint({10, 20}, {2, 4}, 0.5, 0.25), (TPointF{18, 22}));
    EXPECT_EQ(ShearPoint({10, 20}, {2, 4}, 0, 0), (TPointF{10, 20}));
    EXPECT_EQ(MirrorPointX({10, 20}, {4, 100}), (TPointF{-2, 20}));
    EXPECT_EQ(MirrorPointY({10, 20}, {100, 5}), (TPointF{10, -10}));
    // Mirroring twice about the same origin gives the point back.
    EXPECT_EQ(MirrorPointX(MirrorPointX({3.25f, 1}, {-7.5f, 0}), {-7.5f, 0}), (TPointF{3.25f, 1}));
}

TEST(TransformTest, PointMapsApplyTheEditTheyName) {
    const TPointF p{10, 20};
    const TPointF o{2, 4};
    struct Case {
        PointMap map;
        TPointF expected;
        bool distorts;
        bool mirrors;
    };
    const Case cases[] = {
        {PointMap::Move({1.5f, -2}), {11.5f, 18}, false, false},
        {PointMap::Scale(o, 2, 0.5), ScalePoint(p, o, 2, 0.5), true, false},
        {PointMap::Shear(o, 0.5, 0.25), ShearPoint(p, o, 0.5, 0.25), true, false},
        {PointMap::Rotate(o, pi / 2), RotatePoint(p, o, 90), false, false},
        {PointMap::MirrorHorizontal(o), MirrorPointX(p, o), false, true},
        {PointMap::MirrorVertical(o), MirrorPointY(p, o), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.map(p), c.expected) << int(c.map.GetKind());
        EXPECT_EQ(c.map.Distorts(), c.distorts) << int(c.map.GetKind());
        EXPECT_EQ(c.map.Mirrors(), c.mirrors) << int(c.map.GetKind());
    }
}

// --- Boxes ---------------------------------------------------------------------------------------

TEST(BoxTest, PointBoxesUnionsAndIntersections) {
    const std::vector<TPointF> points{{5, -2}, {-1, 7}, {3, 3}};
    EXPECT_EQ(BoxOfPoints(points), (TRectF{-1, -2, 5, 7}));
    EXPECT_EQ(BoxOfPoints({}), TRectF{});
    EXPECT_EQ(UniteRects({0, 0, 2, 2}, {1, -1, 3, 1}), (TRectF{0, -1, 3, 2}));
    // An empty integer rectangle adds nothing to a union, even far away from the other one.
    EXPECT_EQ(UniteScreenRects({}, {10, 10, 12, 12}), (TRect{10, 10, 12, 12}));
    EXPECT_EQ(UniteScreenRects({10, 10, 12, 12}, {-50, -50, -50, -40}), (TRect{10, 10, 12, 12}));
    EXPECT_EQ(UniteScreenRects({0, 0, 2, 2}, {1, 1, 4, 3}), (TRect{0, 0, 4, 3}));
    EXPECT_EQ(IntersectRects({0, 0, 4, 4}, {2, 1, 6, 3}), (TRect{2, 1, 4, 3}));
    EXPECT_TRUE(IntersectRects({0, 0, 1, 1}, {5, 5, 6, 6}).IsEmpty());
}

// --- Segment crossing ----------------------------------------------------------------------------

TEST(SegmentIntersectionTest, CrossingParallelTouchingMissing) {
    struct Case {
        const char* name;
        TPointF a1, a2, b1, b2;
        bool crosses;
        bool hasPoint;
        TPointF point;
    };
    const Case cases[] = {
        {"crossing diagonals", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, true, {5, 5}},
        {"crossing axis-parallel", {0, 0}, {10, 0}, {3, -5}, {3, 5}, true, true, {3, 0}},
        {"crossing off the grid", {0, 0}, {9, 3}, {2, 5}, {4, -5}, true, true, {3, 1}},
        {"ends rounded first", {0.4f, 0.4f}, {9.6f, 0.4f}, {5.4f, -4.6f}, {5.4f, 5.4f}, true, true, {5, 0}},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, false, {}},
        {"collinear overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false, false, {}},
        {"touching at an end", {0, 0}, {10, 0}, {10, 0}, {10, 10}, true, true, {10, 0}},
        {"touching in a T", {0, 0}, {10, 0}, {5, 0}, {5, 10}, true, true, {5, 0}},
        {"missing far apart", {0, 0}, {10, 0}, {20, -5}, {20, 5}, false, false, {}},
        {"missing, lines cross beyond an end", {0, 0}, {10, 10}, {0, 10}, {2, 8}, false, true, {5, 5}},
        // The boxes grown by 1 only share their edge x = 11: no overlap, although the lines meet
        // at (11, 11), which the doubly grown overlap would hold.
        {"missing, boxes share an edge", {0, 0}, {10, 10}, {12, 10}, {20, 2}, false, false, {}},
    };
    for (const Case& c : cases) {
        const TPointF unset{-999, -999};
        TPointF crossing = unset;
        EXPECT_EQ(SegmentIntersection(c.a1, c.a2, c.b1, c.b2, crossing), c.crosses) << c.name;
        // Disjoint boxes and parallel segments end before a crossing exists.
        EXPECT_EQ(crossing, c.hasPoint ? c.point : unset) << c.name;
        // The answer does not depend on the order of the segments.
        TPointF swapped = unset;
        EXPECT_EQ(SegmentIntersection(c.b1, c.b2, c.a1, c.a2, swapped), c.crosses) << c.name << " (swapped)";
    }
}

TEST(SegmentIntersectionTest, WildCoordinatesStayDefined) {
    const float big = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TPointF crossing;
    // Nothing is asserted about the answer; the sanitizer build checks that no step is undefined.
    (void)SegmentIntersection({-big, -big}, {big, big}, {-big, big}, {big, -big}, crossing);
    (void)SegmentIntersection({-inf, 0}, {inf, 0}, {0, -inf}, {0, inf}, crossing);
    (void)SegmentIntersection({nan, nan}, {1, 1}, {0, 1}, {1, 0}, crossing);
    (void)SegmentIntersection({2147483000.0f, 0}, {2147483000.0f, 10}, {-2147483000.0f, 5},
                              {2147483000.0f, 6}, crossing);
    SUCCEED();
}

// --- Designator order ----------------------------------------------------------------------------

int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(CompareDesignatorsTest, NaturalOrderTable) {
    const QString a90 = QString(90, QLatin1Char('A'));
    const QString a88 = QString(88, QLatin1Char('A'));
    const QString nines40 = QString(40, QLatin1Char('9'));
    const QString tenTo40 = QLatin1String("1") + QString(40, QLatin1Char('0')); // 41 digits
    struct Case {
        QString a;
        QString b;
        int sign;
    };
    const Case cases[] = {
        {"R2", "R10", -1},
        {"R10", "R2", 1},
        {"R2", "R2", 0},
        {"r2", "R2", 0},
        {"ic12", "IC12", 0},
        {"C1", "R1", -1},
        {"C10", "R1", -1},
        {"R", "R1", -1},
        {"R007", "R7", 0},
        {"AB", "ABC", -1}, // a prefix sorts first
        {"", "A", -1},
        // From "=" on the text is dropped and the rest trimmed.
        {"R2=100k", "R2", 0},
        {"R2 = 100k", "R2", 0},
        {" R2\t=x", "R2", 0},
        {"R2=", "R3", -1},
        {"=R9", "", 0},
        {"R2 ", "R2", 1}, // without "=" nothing is trimmed
        // Leading numbers count last, "0" when there is none.
        {"1K1", "2K1", -1},
        {"10K1", "2K1", 1},
        {"2K1", "K1", 1},
        {"0K1", "K1", 0},
        {"2K1", "1K2", -1}, // the trailing number decides before the leading one
        {"12", "3", 1},     // all digits: a leading number and an empty middle
        // Runs of digits of any length compare by value.
        {"R" + nines40, "R" + tenTo40, -1},
        {"R" + nines40 + "8", "R" + tenTo40, 1},
        {"R" + tenTo40, "R" + tenTo40, 0},
        {"R000" + tenTo40, "R" + tenTo40, 0},
        {nines40 + "X", tenTo40 + "X", -1},
        // The middle text is cut after 90 characters.
        {a90 + "X5", a90 + "Y7", 0},
        {a88 + "12" + "3", a88 + "12" + "9", 0},
        {a88 + "A5", a88 + "A6", -1},
        {a88 + "B", a88 + "C", -1},
        // Only a to z fold; other characters compare by their code in the file character set.
        {QString::fromUtf8("ä1"), QString::fromUtf8("Ä1"), 1},
        {"[", "a", 1},                                        // 'a' folds to 'A' (0x41) < '[' (0x5B)
        {QString::fromUtf8("€"), QString::fromUtf8("Ä"), -1}, // 0x80 < 0xC4
        {QString::fromUtf8("Š1"), QString::fromUtf8("ß1"), -1},
        {"K1.2", "K1.10", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareDesignators(c.a, c.b)), c.sign)
            << c.a.toStdString() << " vs " << c.b.toStdString();
        EXPECT_EQ(Sign(CompareDesignators(c.b, c.a)), -c.sign)
            << c.b.toStdString() << " vs " << c.a.toStdString();
    }
}

// A varied set of designators: prefixes, cases, numbers with and without zeros, leading numbers,
// "=" tails and spaces.
QStringList GeneratedDesignators() {
    const QStringList middles = {"", "R", "r", "C", "IC", "ic", "K1.", "X-", " R", "R ", "Ä", "€", "["};
    const QStringList numbers = {"", "0", "1", "01", "2", "10", "007", "99999999999999999999999"};
    const QStringList leads = {"", "1", "02", "2"};
    const QStringList tails = {"", "=5", " = x"};
    QStringList out;
    for (const QString& lead : leads) {
        for (const QString& middle : middles) {
            for (const QString& number : numbers) {
                for (const QString& tail : tails) {
                    out.append(lead + middle + number + tail);
                }
            }
        }
    }
    return out;
}

TEST(CompareDesignatorsTest, IsAStrictWeakOrder) {
    const QStringList all = GeneratedDesignators();
    // A sample small enough for every triple; every 7th keeps all prefixes represented.
    std::vector<QString> sample;
    for (qsizetype i = 0; i < all.size(); i += 7) {
        sample.push_back(all[i]);
    }
    const std::size_t n = sample.size();
    std::vector<int> cmp(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            cmp[i * n + j] = Sign(CompareDesignators(sample[i], sample[j]));
        }
    }
    auto at = [&](std::size_t i, std::size_t j) { return cmp[i * n + j]; };
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(at(i, i), 0) << "not irreflexive: " << sample[i].toStdString();
        for (std::size_t j = 0; j < n; ++j) {
            ASSERT_EQ(at(i, j), -at(j, i)) << sample[i].toStdString() << " / " << sample[j].toStdString();
            for (std::size_t k = 0; k < n; ++k) {
                // Transitivity of "less" and of equivalence.
                if (at(i, j) < 0 && at(j, k) < 0) {
                    ASSERT_LT(at(i, k), 0) << "less is not transitive";
                }
                if (at(i, j) == 0 && at(j, k) == 0) {
                    ASSERT_EQ(at(i, k), 0) << "equivalence is not transitive";
                }
            }
        }
    }
}

TEST(CompareDesignatorsTest, SortsShuffledListsConsistently) {
    const QStringList all = GeneratedDesignators();
    auto less = [](const QString& a, const QString& b) { return CompareDesignators(a, b) < 0; };
    std::vector<QString> first(all.begin(), all.end());
    std::vector<QString> second = first;
    std::mt19937 random(20240601);
    std::shuffle(first.begin(), first.end(), random);
    std::shuffle(second.begin(), second.end(), random);
    std::sort(first.begin(), first.end(), less);
    std::sort(second.begin(), second.end(), less);
    ASSERT_TRUE(std::is_sorted(first.begin(), first.end(), less));
    // Two shuffles sort into the same sequence up to equivalent designators.
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(CompareDesignators(first[i], second[i]), 0) << i;
    }
    // Every later element is not less than every earlier one (checked on neighbours and a stride).
    for (std::size_t i = 0; i + 37 < first.size(); ++i) {
        ASSERT_FALSE(less(first[i + 1], first[i]));
        ASSERT_FALSE(less(first[i + 37], first[i]));
    }
    // A few fixed landmarks of the order.
    const auto pos = [&](const char* s) {
        return std::find(first.begin(), first.end(), QString::fromUtf8(s)) - first.begin();
    };
    EXPECT_LT(pos("R2"), pos("R10"));
    EXPECT_LT(pos("C10"), pos("R1"));
    EXPECT_LT(pos("2R0"), pos("R99999999999999999999999")); // trailing number before leading
}

} // namespace
} // namespace korvo
