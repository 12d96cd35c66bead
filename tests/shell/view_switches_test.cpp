// The view switches of the main window: the guide-line menu, showing dimensions, the parent/child
// colouring and the samples on the preset buttons.
#include "editor/page.h"
#include "objects/processstate.h"
#include "shell/mainwindow.h"
#include "shell_support.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

namespace korvo::test {
namespace {

class ViewSwitches : public MainWindowTest {
protected:
    // These guards are members, so each test starts with dimensions shown, parent/child colouring
    // off and the current line defaults, and all three are restored when the test ends.
    ScopedValue<bool> dimensionsGuard_{State().DimensionsShown, true};
    ScopedValue<bool> parentChildGuard_{State().ShowParentChild, false};
    ScopedValue<TLineDefaults> lineGuard_{State().LineDefaults, State().LineDefaults};
};

TEST_F(ViewSwitches, GuideMenuAddsLinesOnlyWhileTheyAreNeitherFixedNorHidden) {
    TMainWindow& w = StartWindow(1);
    TEditor& page = Page();
    QMenu* menu = w.Menu(CommandPlace::GuidesMenu);
    // Emitting aboutToShow runs the menu's update of enabled and checked states without opening
    // it; the checks below rely on it.
    emit menu->aboutToShow();
    ASSERT_TRUE(w.Action(CommandId::NewVerticalGuide)->isEnabled());

    // A new line lies on the grid, 50 units inside the visible area, and undo takes it back.
    w.Action(CommandId::NewVerticalGuide)->trigger();
    w.Action(CommandId::NewHorizontalGuide)->trigger();
    ASSERT_EQ(page.VerticalGuides.size(), 1U);
    ASSERT_EQ(page.HorizontalGuides.size(), 1U);
    // The scroll position mapped to page units is the top-left corner of the visible area.
    const TPointF visible = page.ScreenToPage(page.ScrollPosition());
    const float x = page.VerticalGuides[0]->Position;
    // The line sits within one grid step of 50 units inside the visible left edge, and fmod
    // returns 0 only for an exact multiple of the grid.
    EXPECT_NEAR(x, visible.X + 50, float(page.Grid));
    EXPECT_EQ(std::fmod(x, float(page.Grid)), 0.0F);
    EXPECT_TRUE(w.DocumentModified);
    // Undo takes back only the last line added, the horizontal one.
    page.Undo();
    EXPECT_TRUE(page.HorizontalGuides.empty());
    EXPECT_EQ(page.VerticalGuides.size(), 1U);

    // Fixing deselects, checks the item and closes the new-line items; the commands add nothing.
    page.AddObject(Rect(100, 100, 200, 200));
    page.SelectAll();
    // The rectangle was selected first so the test can see that fixing the guides clears the
    // selection.
    w.Action(CommandId::FixGuides)->trigger();
    EXPECT_TRUE(w.Display().GuidesFixed);
    EXPECT_EQ(page.SelectedCount(), 0);
    emit menu->aboutToShow();
    EXPECT_TRUE(w.Action(CommandId::FixGuides)->isChecked());
    EXPECT_FALSE(w.Action(CommandId::HideGuides)->isChecked());
    EXPECT_FALSE(w.Action(CommandId::NewVerticalGuide)->isEnabled());
    // Running the disabled command directly still adds no line.
    w.RunCommand(CommandId::NewVerticalGuide);
    EXPECT_EQ(page.VerticalGuides.size(), 1U);

    // Hiding as well; unfixing alone leaves them closed.
    w.Action(CommandId::HideGuides)->trigger();
    // After hiding and then unfixing, the lines stay hidden, so the new-line items remain disabled
    // until hiding is switched off.
    w.Action(CommandId::FixGuides)->trigger();
    emit menu->aboutToShow();
    EXPECT_TRUE(w.Display().GuidesHidden);
    EXPECT_FALSE(w.Action(CommandId::NewHorizontalGuide)->isEnabled());
    w.Action(CommandId::HideGuides)->trigger();
    emit menu->aboutToShow();
    EXPECT_TRUE(w.Action(CommandId::NewHorizontalGuide)->isEnabled());
}

TEST_F(ViewSwitches, HidingDimensionsDeselectsAndTheDimensionToolShowsThemAgain) {
    TMainWindow& w = StartWindow(1);
    TEditor& page = Page();
    page.AddObject(Rect(100, 100, 200, 200));
    page.SelectAll();
    QAction* show = w.Action(CommandId::ShowDimensions);
    // The guard made DimensionsShown true, so the action starts checked.
    ASSERT_TRUE(show->isChecked());
    show->trigger();
    EXPECT_FALSE(State().DimensionsShown);
    EXPECT_EQ(page.SelectedCount(), 0);

    // Choosing the dimension tool switches showing back on and checks the action again.
    w.Action(CommandId::DimensionMode)->trigger();
    EXPECT_TRUE(show->isChecked());
    EXPECT_TRUE(State().DimensionsShown);
    EXPECT_EQ(page.Mode(), PageMode::Dimension);
}

TEST_F(ViewSwitches, ParentChildColouringReachesEveryPage) {
    TMainWindow& w = StartWindow(1);
    // A second page lets the test see that the switch reaches more than the current page.
    w.AddPage(QStringLiteral("Second"));
    w.Action(CommandId::ShowParentChild)->trigger();
    EXPECT_TRUE(State().ShowParentChild);
    for (const auto& page : w.Pages) {
        EXPECT_TRUE(page->ParentChildDisplay);
    }
    w.Action(CommandId::ShowParentChild)->trigger();
    for (const auto& page : w.Pages) {
        EXPECT_FALSE(page->ParentChildDisplay);
    }
}

TEST_F(ViewSwitches, ThePresetButtonShowsTheLineDefaults) {
    TMainWindow& w = StartWindow(1);
    State().LineDefaults.LineColor = 0x0000FF; // red
    State().LineDefaults.LineWidth = 20;
    // The preset dialog is accepted unchanged, so the defaults set above are kept.
    w.ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
    w.Action(CommandId::LinePreset)->trigger();
    QToolButton* button = nullptr;
    // The status bar's button is found by its default action; if several match, the last one found
    // is used.
    for (QToolButton* b : w.statusBar()->findChildren<QToolButton*>()) {
        if (b->defaultAction() == w.Action(CommandId::LinePreset)) {
            button = b;
        }
    }
    ASSERT_NE(button, nullptr);
    const QImage sample = button->icon().pixmap(button->iconSize()).toImage();
    const int middle = sample.height() / 2;
    // One pixel wide whatever the default width: red in the middle row only, not at the ends.
    EXPECT_EQ(sample.pixelColor(sample.width() / 2, middle), QColor(Qt::red));
    EXPECT_NE(sample.pixelColor(sample.width() / 2, middle - 2), QColor(Qt::red));
    // Column 1 is near the left end, which the sample line does not reach.
    EXPECT_NE(sample.pixelColor(1, middle), QColor(Qt::red));
}

} // namespace
} // namespace korvo::test
