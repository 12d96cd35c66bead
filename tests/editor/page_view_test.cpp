// The page's view: control size, conversions between page units and pixels, scrolling, the zoom
// commands and their limits, and how lengths and units are shown.
#include "editor/page.h"
#include "objects/processstate.h"
#include "support/fake_element.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

namespace korvo {
namespace {

using test::FakeElement;

// A drawing area that records what the page asks of it. Like one with scroll bars it has 20 pixels
// more client when the whole page control fits, and limits the scroll position to the range the
// control allows.
class FakeHost : public PageHost {
public:
    // The page is held by reference, so it must outlive the host; the tests that install a host
    // call SetHost(nullptr) before the host goes out of scope.
    explicit FakeHost(TEditor& page, QSize client) : page_(page), client_(client) {}
    // The answer depends on the page's current zoom. It gives the larger full client when the
    // control fits it in both directions, else the smaller one. For example, with client {800,
    // 580} the full client is 820 × 600: a control of 815 × 590 gets 820 × 600, while 900 × 590
    // gets 800 × 580.
    QSize ClientSize() const override {
        const QSize control = page_.ControlSize();
        const QSize full = FullClientSize();
        return control.width() <= full.width() && control.height() <= full.height() ? full : client_;
    }
    // The 20 extra pixels on each side stand for the room scroll bars take when they are hidden.
    QSize FullClientSize() const override { return client_ + QSize(20, 20); }
    // Counted so a test can check that the page reported a change of its control size.
    void ControlSizeChanged() override { ++sizeChanges; }
    TPoint ScrollPosition() const override { return scroll_; }
    // The range is 0 to control − client, with max(0, …) keeping the upper bound from going
    // negative. For example, a 2970-pixel control in a 500-pixel client allows 0 to 2470, and a
    // control smaller than the client pins the position at 0.
    void SetScrollPosition(TPoint p) override {
        const QSize control = page_.ControlSize();
        const QSize client = ClientSize();
        scroll_ = {std::clamp(p.X, 0, std::max(0, control.width() - client.width())),
                   std::clamp(p.Y, 0, std::max(0, control.height() - client.height()))};
    }
    void InvalidateDeviceRect(const TRect&) override {}
    void Repaint() override { ++repaints; }

    // Read directly by the tests after zoom commands.
    int sizeChanges = 0;
    int repaints = 0;

private:
    TEditor& page_;
    QSize client_;
    // Written only by SetScrollPosition with the range that held at that call; it is not clamped
    // again when the zoom later changes.
    TPoint scroll_;
};

TEST(PageView, ControlSizeFollowsSheetAndZoom) {
    TEditor page;
    // Sheet millimetres count ten page units each, so 297 × 10 × 0.2 = 594 and 210 × 10 × 0.2 =
    // 420.
    EXPECT_EQ(page.ControlSize(), QSize(594, 420)); // 297 × 210 mm at 0.2
    page.PageWidth = 1189;                          // A0
    page.PageHeight = 841;
    page.SetZoom(30);
    // 1189 × 10 × 30 = 356700 and 841 × 10 × 30 = 252300.
    EXPECT_EQ(page.ControlSize(), QSize(356700, 252300));
    page.SetScrollPosition({1000, 2000});
    // The rectangle starts at minus the scroll position and ends at the size minus it: 356700 −
    // 1000 = 355700 and 252300 − 2000 = 250300.
    EXPECT_EQ(page.ControlRect(), (TRect{-1000, -2000, 355700, 250300}));
}

// Page units are multiplied by the zoom and then rounded, with ties going to the even neighbour.
// For example, 5 × 0.5 = 2.5 gives 2 and 7 × 0.5 = 3.5 gives 4, while 2.9 × 0.5 = 1.45 gives 1.
TEST(PageView, PageToScreenRoundsHalfToEven) {
    TEditor page;
    page.SetZoom(0.5f);
    const struct {
        TPointF page;
        TPoint screen;
    } cases[] = {
        {{5, 7}, {2, 4}},     // 2.5 and 3.5
        {{-5, -7}, {-2, -4}}, // the same below zero
        {{3, 1}, {2, 0}},     // 1.5 and 0.5
        {{2.2f, 2.9f}, {1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(page.PageToScreen(c.page), c.screen) << c.page.X << ", " << c.page.Y;
    }
    page.SetZoom(0.4f);
    // The reverse conversion divides by the zoom and keeps the fraction: 1 / 0.4 = 2.5 and 3 / 0.4
    // = 7.5.
    const TPointF p = page.ScreenToPage({1, 3}); // not rounded
    EXPECT_FLOAT_EQ(p.X, 2.5f);
    EXPECT_FLOAT_EQ(p.Y, 7.5f);
}

TEST(PageView, ScrollPositionMovesTheControl) {
    TEditor page; // no window: a 1024 × 768 client
    page.SetZoom(1);
    page.SetScrollPosition({300, 200});
    EXPECT_EQ(page.ControlPos, (TPoint{-300, -200}));
    EXPECT_EQ(page.ScrollX, 300);
    EXPECT_EQ(page.ScrollY, 200);
    // The scroll is mirrored into the shared view state, so drawing through State() is offset by
    // the same amount.
    EXPECT_EQ(State().View.DeviceOrigin, (TPoint{-300, -200}));
    EXPECT_EQ(page.DeviceToPage({0, 0}), (TPointF{300, 200}));
    EXPECT_EQ(page.PageToDevice({300, 200}), (TPoint{0, 0}));
    // Limited to the scroll range of a 2970 × 2100 control in the client.
    page.SetScrollPosition({5000, -5});
    // At zoom 1 the control is 2970 wide, giving a horizontal range of 0 to 2970 − 1024 = 1946;
    // the −5 is raised to 0.
    EXPECT_EQ(page.ControlPos, (TPoint{-(2970 - 1024), 0}));
}

TEST(PageView, CentreOnScrollsWithinRangeAndTellsTheRulers) {
    TEditor page;
    page.SetZoom(1);
    int rulerCalls = 0;
    // Each CentreOn reports both rulers as changed.
    page.OnRulersChanged = [&](bool h, bool v) {
        EXPECT_TRUE(h && v);
        ++rulerCalls;
    };
    const struct {
        TPointF centre;
        // The expected scroll is round(centre) minus half the 1024 × 768 default client, clamped
        // to the range. So 0,0 gives 0,0, and the far corner stops at 1946, 1332. For 600.4, 400.6
        // the values round to 600, 401 before 512 and 384 are taken off.
        TPoint scroll;
    } cases[] = {
        {{1485, 1050}, {1485 - 512, 1050 - 384}},
        {{0, 0}, {0, 0}},
        {{2970, 2100}, {2970 - 1024, 2100 - 768}},
        {{600.4f, 400.6f}, {600 - 512, 401 - 384}},
    };
    for (const auto& c : cases) {
        page.CentreOn(c.centre);
        EXPECT_EQ(page.ScrollPosition(), c.scroll) << c.centre.X << ", " << c.centre.Y;
        EXPECT_EQ(page.ControlPos, (TPoint{-c.scroll.X, -c.scroll.Y}));
    }
    // Counts one ruler call per CentreOn, including the calls whose scroll was clamped.
    EXPECT_EQ(rulerCalls, 4);
}

struct ZoomStep {
    // The zoom before the step; in picks ZoomIn over ZoomOut, and to is the zoom expected
    // afterwards.
    float from;
    bool in;
    float to;
};

class ZoomSteps : public ::testing::TestWithParam<ZoomStep> {};

// Steps multiply or divide by 1.4 within the 0.05 to 30 range. 25 × 1.4 = 35 is cut to 30, and 30
// itself stays. 0.06 / 1.4 ≈ 0.043 is raised to 0.05, and 0.0515 still steps down to 0.05. Yet
// 0.051 is left unchanged, as is 0.05.
TEST_P(ZoomSteps, StepsByFactorWithinLimits) {
    const ZoomStep& s = GetParam();
    TEditor page;
    page.SetZoom(s.from);
    if (s.in) {
        page.ZoomIn();
    } else {
        page.ZoomOut();
    }
    EXPECT_FLOAT_EQ(page.Zoom, s.to);
    // The zoom is also published to the shared view state as a double.
    EXPECT_DOUBLE_EQ(State().View.ZoomX, double(s.to));
}

INSTANTIATE_TEST_SUITE_P(PageView, ZoomSteps,
                         ::testing::Values(ZoomStep{1, true, 1.4f}, ZoomStep{25, true, 30}, // not 35
                                           ZoomStep{30, true, 30},                          // refused
                                           ZoomStep{1.4f, false, 1}, ZoomStep{0.06f, false, 0.05f},
                                           ZoomStep{0.0515f, false, 0.05f},
                                           ZoomStep{0.051f, false, 0.051f}, // refused
                                           ZoomStep{0.05f, false, 0.05f}));

// Either a held left button or an object creation in progress blocks both zoom commands.
TEST(PageView, ZoomRefusedDuringGestures) {
    TEditor page;
    page.SetZoom(1);
    page.LeftDown = true;
    page.ZoomIn();
    page.ZoomOut();
    EXPECT_FLOAT_EQ(page.Zoom, 1);
    page.LeftDown = false;
    page.CreationInProgress = true;
    page.ZoomIn();
    page.ZoomOut();
    EXPECT_FLOAT_EQ(page.Zoom, 1);
}

TEST(PageView, ZoomInKeepsTheVisibleCentre) {
    TEditor page;
    page.SetZoom(1);
    page.SetScrollPosition({500, 300});
    const TPointF centre = page.VisibleCentre();
    // The visible centre is the scroll position plus half the default client at zoom 1.
    EXPECT_EQ(centre, (TPointF{500 + 512, 300 + 384}));
    page.ZoomIn();
    // round(1012 × 1.4) − 512 and round(684 × 1.4) − 384
    EXPECT_EQ(page.ScrollPosition(), (TPoint{905, 574}));
    const TPointF after = page.VisibleCentre();
    EXPECT_NEAR(after.X, centre.X, 1);
    EXPECT_NEAR(after.Y, centre.Y, 1);
}

TEST(PageView, VisibleCentreOfASheetSmallerThanTheClient) {
    TEditor page; // 594 × 420 at 0.2 in 1024 × 768: the sheet's own centre
    const TPointF centre = page.VisibleCentre();
    // A sheet smaller than the client has no scroll, and the centre is the sheet's own middle,
    // 2970 / 2 and 2100 / 2. It is not 512 / 0.2 = 2560, which scroll plus half the client would
    // give.
    EXPECT_NEAR(centre.X, 1485, 0.01);
    EXPECT_NEAR(centre.Y, 1050, 0.01);
}

TEST(PageView, ZoomToRectFitsAndCentres) {
    TEditor page;
    page.ZoomToRect({1000, 1000, 1500, 1200});
    // 100 × 40 pixels at 0.2: min(1024 / 100, 768 / 40) = 10.24 times the zoom.
    EXPECT_FLOAT_EQ(page.Zoom, 2.048f);
    // The rectangle's centre (1250, 1100) × 2.048 gives 2560 and 2252.8, which rounds to 2253;
    // half the client is then taken off.
    EXPECT_EQ(page.ScrollPosition(), (TPoint{2560 - 512, 2253 - 384}));

    // A rectangle without size is treated as one pixel, so the factor is capped at the zoom
    // maximum of 30.
    page.ZoomToRect({700, 700, 700, 700}); // no size: one pixel
    EXPECT_FLOAT_EQ(page.Zoom, 30);
    // A rectangle far larger than any client drives the zoom down to its 0.05 minimum.
    page.ZoomToRect({0, 0, 1e7f, 1e7f});
    EXPECT_FLOAT_EQ(page.Zoom, 0.05f);
}

TEST(PageView, ZoomPageFitsTheSheetIntoTheClientWithoutScrollBars) {
    TEditor page;
    FakeHost host(page, {800, 580});
    page.SetHost(&host);
    page.SetZoom(3);
    // The fit is made against the 820 × 600 full client, not the 800 × 580 client used while
    // scroll bars show.
    page.ZoomPage();
    // The sheet plus 0.5 % fits into the client the host would have without scroll bars.
    EXPECT_LE(page.ControlSize().width(), 820);
    EXPECT_GE(page.ControlSize().width(), 810);
    EXPECT_LE(page.ControlSize().height(), 600);
    // Once the control fits, the host's range is zero, so the position clamps to the origin.
    EXPECT_EQ(page.ControlPos, (TPoint{0, 0}));
    EXPECT_GE(host.sizeChanges, 1);
    EXPECT_GE(host.repaints, 1);
    page.SetHost(nullptr);
}

TEST(PageView, ZoomDrawingAndSelection) {
    TEditor page;
    page.ZoomDrawing(); // an empty page has nothing to zoom to
    // With no objects, ZoomDrawing leaves the default 0.2.
    EXPECT_FLOAT_EQ(page.Zoom, 0.2f);

    auto& e = page.AddObject(std::make_unique<FakeElement>(tcRect, TPointF{1000, 1000}, TPointF{1200, 1100}));
    page.ZoomDrawing();
    // The object with 5 % on each side fills the client's width: 220 units over 1024 pixels.
    EXPECT_NEAR(page.Zoom, 1024.0 / 220, 0.05);
    const TPoint topLeft = page.PageToDevice({1000, 1000});
    const TPoint bottomRight = page.PageToDevice({1200, 1100});
    EXPECT_GT(topLeft.X, 0);
    EXPECT_LT(bottomRight.X, 1024);
    EXPECT_GT(topLeft.Y, 0);
    EXPECT_LT(bottomRight.Y, 768);

    page.SetZoom(1);
    // Without a shown selection frame the command leaves the zoom alone.
    page.ZoomSelection(); // no frame shown
    EXPECT_FLOAT_EQ(page.Zoom, 1);
    page.SelectObject(e, true);
    page.ShowSelectionFrame();
    page.CentreSelection();
    // At zoom 1 the selection's centre (1100, 1050) is scrolled to the middle of the 1024 × 768
    // client.
    EXPECT_EQ(page.ScrollPosition(), (TPoint{1100 - 512, 1050 - 384}));
    page.ZoomSelection();
    EXPECT_NEAR(page.Zoom, 1024.0 / 220, 0.05);
}

TEST(PageView, HostDecidesClientAndScrollPosition) {
    TEditor page;
    FakeHost host(page, {500, 400});
    page.SetHost(&host);
    page.SetZoom(1);
    // At zoom 1 the 2970 × 2100 control does not fit the 520 × 420 full client, so the host
    // reports its smaller client.
    EXPECT_EQ(page.ClientSize(), QSize(500, 400));
    page.CentreOn({1485, 1050});
    // Half of the host's 500 × 400 client is taken off, not half of the default client.
    EXPECT_EQ(host.ScrollPosition(), (TPoint{1485 - 250, 1050 - 200}));
    EXPECT_EQ(page.ControlPos, (TPoint{-1235, -850}));
    // The host scrolled by itself (scroll bar): the page takes its position over.
    host.SetScrollPosition({10, 20});
    // After the host moves by itself, the page takes both its control position and ScrollX from
    // the host.
    page.SyncScrollFromHost();
    EXPECT_EQ(page.ControlPos, (TPoint{-10, -20}));
    EXPECT_EQ(page.ScrollX, 10);
    page.SetHost(nullptr);
    // Without a host the page falls back to its default client size.
    EXPECT_EQ(page.ClientSize(), QSize(TEditor::kDefaultClientWidth, TEditor::kDefaultClientHeight));
    EXPECT_EQ(page.ScrollPosition(), (TPoint{10, 20})); // remembered
}

// --- Lengths and units ---------------------------------------------------------------------------

struct LengthCase {
    double value;
    double scale;
    bool fixed;
    const char* text;
};

class FormatLengthCases : public ::testing::TestWithParam<LengthCase> {};

// The expected texts use a point, so the test stops if the default locale uses another separator.
// Fixed output keeps trailing zeros ("12.0"), the other form drops them ("12"). Ties round to
// even, as in 12.25 to "12.2" and 12.5 to "12". A value that rounds to zero shows no minus sign.
TEST_P(FormatLengthCases, DecimalsFollowTheScale) {
    const LengthCase& c = GetParam();
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
    TEditor page;
    page.Scale = c.scale;
    EXPECT_EQ(page.FormatLength(c.value, c.fixed).toStdString(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    PageView, FormatLengthCases,
    ::testing::Values(LengthCase{12.345, 1, true, "12.3"}, LengthCase{12.3456, 0.1, true, "12.35"},
                      LengthCase{12.3456, 10, true, "12"}, LengthCase{12.3456, 0.01, true, "12.346"},
                      LengthCase{12.3456, 0.001, true, "12.3456"},
                      LengthCase{12.5, 100, true, "12"}, // ties to even
                      LengthCase{12.25, 1, true, "12.2"}, LengthCase{12.0, 1, true, "12.0"},
                      LengthCase{1234567.891, 0.1, true, "1234567.90"}, // eight significant digits
                      LengthCase{-0.04, 1, true, "0.0"}, LengthCase{12.0, 1, false, "12"},
                      LengthCase{12.3, 0.1, false, "12.3"}, LengthCase{12.3456, 0.1, false, "12.35"},
                      LengthCase{2.5, 1, false, "2.5"}, LengthCase{-0.04, 1, false, "0"},
                      LengthCase{250000, 1, false, "250000"}));

TEST(PageView, LengthDecimalsFromScale) {
    TEditor page;
    const struct {
        double scale;
        int decimals;
    } cases[] = {{1, 1}, {0.1, 2}, {10, 0}, {0.01, 3}, {0.001, 4}, {100, 0}, {0.5, 2}, {2, 1}};
    for (const auto& c : cases) {
        page.Scale = c.scale;
        EXPECT_EQ(page.LengthDecimals(), c.decimals) << c.scale;
    }
}

TEST(PageView, FormatLengthUsesTheLocalesSeparatorWithoutGrouping) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TEditor page;
    // With the German locale the point becomes a comma, and no group separator appears in 1234,5.
    EXPECT_EQ(page.FormatLength(12.345, true), QStringLiteral("12,3"));
    EXPECT_EQ(page.FormatLength(1234.5, false), QStringLiteral("1234,5"));
    // EXPECT rather than ASSERT above keeps this restore running even when a check fails, so later
    // tests see the saved locale.
    QLocale::setDefault(saved);
}

TEST(PageView, UnitNameForEveryDivisorAndLanguage) {
    TEditor page;
    const struct {
        std::int32_t divisor;
        const char* name;
    } cases[] = {{1, "mm"}, {10, "cm"}, {1000, "m"}, {1000000, "km"}, {7, "mm"}};
    // ScopedValue restores the language index after each language. Every language gives the same
    // names, and the unknown divisor 7 falls back to mm.
    for (int language = 0; language < kLanguageCount; ++language) {
        ScopedValue guard(State().LanguageIndex, language);
        for (const auto& c : cases) {
            page.UnitDivisor = c.divisor;
            EXPECT_EQ(page.UnitName().toStdString(), c.name) << c.divisor << " in language " << language;
        }
    }
}

TEST(PageView, LanguageIndexOutsideTheTablesIsGerman) {
    ScopedValue guard(State().LanguageIndex, 0);
    SetLanguageIndex(2);
    EXPECT_EQ(LanguageIndex(), 2);
    SetLanguageIndex(7);
    // An index beyond the language tables is stored as 0.
    EXPECT_EQ(LanguageIndex(), 0);
}

} // namespace
} // namespace korvo
