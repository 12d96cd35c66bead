/*
 * Tests the page tab strip on its own: captions built from page names with optional numbers, the
 * painted colours, the right-click pop-up request, description hints on hover, scrolling that
 * keeps the selected tab's neighbours in view, and how the current tab is kept when tabs move or
 * go away. The fixture shows the strip at one tab height and an exact width, so tab rectangles are
 * laid out before any hit test. Mouse input is built by hand and delivered with sendEvent, so each
 * handler runs at once, with no real cursor and no event loop wait.
 */
#include "shell/pagetabs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QToolButton>
#include <QToolTip>

#include <vector>

namespace korvo {
namespace {

// Names start at "Page 1", so the tab at index 2 carries "Page 3", as the move test expects.
QStringList Names(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QStringLiteral("Page %1").arg(i + 1);
    }
    return names;
}

// The event carries the same point as local and scene position, plus the matching global point.
// sendEvent dispatches it straight away, so the test can check state on the next line.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// A move with no buttons held, which is the hover case the hint logic reacts to.
void MoveTo(QWidget* target, QPoint at) {
    SendMouse(target, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

class PageTabsTest : public testing::Test {
protected:
    // The names are shown without numbers. processEvents lets the show and the resize be handled,
    // so tabRect and the scroll buttons reflect the given width.
    void Show(int count, int width) {
        tabs_.SetPageNames(Names(count), false);
        tabs_.resize(width, TPageTabs::kTabHeight);
        tabs_.show();
        QCoreApplication::processEvents();
    }
    // The centre of a tab is a point that tabAt is sure to map back to that index.
    QPoint Inside(int index) const { return tabs_.tabRect(index).center(); }

    TPageTabs tabs_;
};

TEST_F(PageTabsTest, CaptionsWithAndWithoutNumbers) {
    // TabCaption numbers from one, so index 2 shows as "3: ", and it ends in a space. PageCaption
    // builds the same text without the trailing space.
    EXPECT_EQ(TPageTabs::TabCaption(QStringLiteral("Main"), 0, false), QStringLiteral("Main "));
    EXPECT_EQ(TPageTabs::TabCaption(QStringLiteral("Main"), 2, true), QStringLiteral("3: Main "));
    EXPECT_EQ(TPageTabs::PageCaption(QStringLiteral("Main"), 2, true), QStringLiteral("3: Main"));

    tabs_.SetPageNames({QStringLiteral("R&D"), QStringLiteral("Power")}, true);
    ASSERT_EQ(tabs_.count(), 2);
    EXPECT_EQ(tabs_.Caption(0), QStringLiteral("1: R&D "));
    // The strip keeps "&" doubled, so that no tab becomes a keyboard shortcut.
    EXPECT_EQ(tabs_.tabText(0), QStringLiteral("1: R&&D "));
    EXPECT_EQ(tabs_.Caption(1), QStringLiteral("2: Power "));

    tabs_.SetPageNames({QStringLiteral("Only")}, false);
    ASSERT_EQ(tabs_.count(), 1);
    EXPECT_EQ(tabs_.Caption(0), QStringLiteral("Only "));
}

TEST_F(PageTabsTest, DrawsWhiteTabsWithBlackOrBlueCaptions) {
    // Only tab 2 is marked, so tab 1 can serve as the plain sample and tab 2 as the blue one.
    tabs_.HighlightsFamily = [](int index) { return index == 2; };
    Show(3, 400);
    tabs_.setCurrentIndex(0);
    EXPECT_EQ(tabs_.tabRect(1).height(), TPageTabs::kTabHeight);
    const QImage image = tabs_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Counts the pixels of one colour in a tab, and the pure blue ones.
    auto count = [&image](const QRect& r, QRgb colour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                n += image.pixel(x, y) == colour ? 1 : 0;
            }
        }
        return n;
    };
    auto blueish = [&image](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c(image.pixel(x, y));
                n += c.blue() > 150 && c.red() < 100 && c.green() < 100 ? 1 : 0;
            }
        }
        return n;
    };
    const QRect plain = tabs_.tabRect(1);
    const QRect family = tabs_.tabRect(2);
    // Over half of a plain tab must be white, with some black caption pixels and not a single blue
    // one.
    EXPECT_GT(count(plain, qRgb(255, 255, 255)), plain.width() * plain.height() / 2);
    EXPECT_GT(count(plain, qRgb(0, 0, 0)), 0);
    EXPECT_EQ(blueish(plain), 0);
    EXPECT_GT(blueish(family), 0);
    // The caption starts one pixel in from the tab's left edge: nothing of it left of that.
    EXPECT_EQ(count(QRect(plain.left() + 1, plain.top() + 1, 1, plain.height() - 2), qRgb(0, 0, 0)), 0);
}

TEST_F(PageTabsTest, RightButtonSelectsTheTabAndAsksForThePopup) {
    Show(4, 400);
    tabs_.setCurrentIndex(0);
    // The pop-up is asked for after the tab is selected.
    std::vector<QString> events;
    QObject::connect(&tabs_, &TPageTabs::currentChanged,
                     [&events](int index) { events.push_back(QStringLiteral("select %1").arg(index)); });
    QObject::connect(&tabs_, &TPageTabs::PopupRequested, [&events, this](int index, QPoint at) {
        events.push_back(QStringLiteral("popup %1").arg(index));
        EXPECT_EQ(at, tabs_.mapToGlobal(Inside(2)));
    });

    // A right press on tab 2 must first make it current and then emit the pop-up request with the
    // press point mapped to global coordinates, in that order.
    SendMouse(&tabs_, QEvent::MouseButtonPress, Inside(2), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(tabs_.currentIndex(), 2);
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("select 2"), QStringLiteral("popup 2")}));

    // Beside the tabs nothing is asked.
    SendMouse(&tabs_, QEvent::MouseButtonPress, QPoint(395, 8), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(PageTabsTest, DescriptionHint) {
    tabs_.PageDescription = [](int index) {
        return index == 1   ? QStringLiteral("Power supply")
               : index == 3 ? QStringLiteral("Inputs")
                            : QString();
    };
    Show(4, 400);

    MoveTo(&tabs_, Inside(0)); // no description
    EXPECT_EQ(tabs_.HintTab(), -1);

    MoveTo(&tabs_, Inside(1));
    EXPECT_EQ(tabs_.HintTab(), 1);
    EXPECT_EQ(tabs_.HintText(), QStringLiteral("Power supply"));
    // The hint is anchored 16 pixels left of the tab's top right corner, in global coordinates,
    // and the tooltip shows the description.
    EXPECT_EQ(tabs_.HintAnchor(), tabs_.mapToGlobal(tabs_.tabRect(1).topRight() - QPoint(16, 0)));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Power supply"));

    MoveTo(&tabs_, Inside(2)); // the move after showing is ignored
    EXPECT_EQ(tabs_.HintTab(), 1);
    MoveTo(&tabs_, Inside(2)); // a tab without description hides it
    EXPECT_EQ(tabs_.HintTab(), -1);

    MoveTo(&tabs_, Inside(3));
    EXPECT_EQ(tabs_.HintTab(), 3);
    MoveTo(&tabs_, Inside(3));                // ignored
    MoveTo(&tabs_, Inside(3) + QPoint(1, 0)); // same tab: the hint stays
    EXPECT_EQ(tabs_.HintTab(), 3);
    MoveTo(&tabs_, QPoint(395, 8)); // beside the tabs
    EXPECT_EQ(tabs_.HintTab(), -1);

    MoveTo(&tabs_, Inside(1));
    ASSERT_EQ(tabs_.HintTab(), 1);
    // A button press hides the hint. After the release, moving within the same tab does not bring
    // it back.
    SendMouse(&tabs_, QEvent::MouseButtonPress, Inside(1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(tabs_.HintTab(), -1);
    SendMouse(&tabs_, QEvent::MouseButtonRelease, Inside(1), Qt::LeftButton, Qt::NoButton);
    MoveTo(&tabs_, Inside(1) + QPoint(1, 0)); // still the same tab: no new hint
    EXPECT_EQ(tabs_.HintTab(), -1);

    MoveTo(&tabs_, Inside(3));
    ASSERT_EQ(tabs_.HintTab(), 3);
    // Leaving the strip clears the hint just as moving beside the tabs does.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&tabs_, &leave);
    EXPECT_EQ(tabs_.HintTab(), -1);
}

TEST_F(PageTabsTest, NeighbourOfTheSelectedTabStaysVisible) {
    // Forty tabs in 300 pixels cannot all fit. Selecting in rising, falling and jumping order must
    // each time bring the selected tab and both its neighbours fully into view.
    Show(40, 300);
    ASSERT_FALSE(tabs_.TabFullyVisible(39)); // more tabs than fit
    auto check = [this](int index) {
        SCOPED_TRACE(index);
        tabs_.setCurrentIndex(index);
        EXPECT_TRUE(tabs_.TabFullyVisible(index));
        if (index + 1 < tabs_.count()) {
            EXPECT_TRUE(tabs_.TabFullyVisible(index + 1)) << "right neighbour";
        }
        if (index > 0) {
            EXPECT_TRUE(tabs_.TabFullyVisible(index - 1)) << "left neighbour";
        }
    };
    for (int i = 0; i < 40; ++i) {
        check(i);
    }
    for (int i = 39; i >= 0; --i) {
        check(i);
    }
    for (const int i : {20, 5, 30, 0, 39, 12}) {
        check(i);
    }
}

TEST_F(PageTabsTest, ScrollButtonsShowWhenTheTabsDoNotFitAndBringOneTabAStep) {
    Show(3, 400);
    auto* left = tabs_.findChild<QToolButton*>(QStringLiteral("ScrollLeftButton"));
    auto* right = tabs_.findChild<QToolButton*>(QStringLiteral("ScrollRightButton"));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(left->isVisible());
    EXPECT_EQ(tabs_.tabAt(Inside(2)), 2);
    EXPECT_EQ(tabs_.tabAt(QPoint(395, 8)), -1);

    Show(40, 300);
    tabs_.setCurrentIndex(0);
    ASSERT_TRUE(right->isVisible());
    EXPECT_FALSE(left->isEnabled());
    EXPECT_TRUE(right->isEnabled());
    int lastSeen = 0;
    // Counts the tabs fully in view from the start. One click on the right button must then bring
    // exactly the next one into view.
    while (tabs_.TabFullyVisible(lastSeen + 1)) {
        ++lastSeen;
    }
    right->click();
    EXPECT_TRUE(tabs_.TabFullyVisible(lastSeen + 1));
    EXPECT_TRUE(left->isEnabled());
    left->click();
    EXPECT_TRUE(tabs_.TabFullyVisible(0));
    // Tabs under the buttons are not hit.
    EXPECT_EQ(tabs_.tabAt(QPoint(299, 8)), -1);
}

TEST_F(PageTabsTest, RemovingAndMovingTabsKeepACurrentTab) {
    Show(5, 400);
    tabs_.setCurrentIndex(2);
    std::vector<int> changes;
    QObject::connect(&tabs_, &TPageTabs::currentChanged, [&changes](int index) { changes.push_back(index); });
    // Moving the current tab changes its index but not the selected tab, so no currentChanged is
    // expected for either move.
    tabs_.moveTab(2, 4); // the current tab moves along
    EXPECT_EQ(tabs_.currentIndex(), 4);
    EXPECT_EQ(tabs_.tabText(4), QStringLiteral("Page 3 "));
    tabs_.moveTab(0, 4);
    EXPECT_EQ(tabs_.currentIndex(), 3);
    EXPECT_TRUE(changes.empty());
    tabs_.removeTab(0); // before the current one
    EXPECT_EQ(tabs_.currentIndex(), 2);
    // Removing the current tab selects the tab that slides into its index. When it was the last
    // tab, the new last one is selected instead.
    tabs_.removeTab(2); // the current one: the tab that takes its place
    EXPECT_EQ(tabs_.currentIndex(), 2);
    EXPECT_EQ(tabs_.count(), 3);
    tabs_.removeTab(2); // the last and current one: the new last
    EXPECT_EQ(tabs_.currentIndex(), 1);
    tabs_.SetPageNames({}, false);
    EXPECT_EQ(tabs_.currentIndex(), -1);
    // Only the removals report a change, and clearing all names reports 0 and then -1.
    EXPECT_EQ(changes, (std::vector<int>{2, 2, 1, 0, -1}));
}

} // namespace
} // namespace korvo
