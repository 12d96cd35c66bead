// The dialogs of a numbering run: the page choice (names trimmed, the current page chosen, select
// and deselect all, clicks that add to the choice), the order dialog (preset, the grid brought
// into 5 … 50 mm and disabled without an order, help) and the progress window's Cancel.
#include "dialogs/numberingorderdialog.h"
#include "dialogs/pagechoicedialog.h"
#include "dialogs/progresswindow.h"

#include "dialog_events.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace korvo {
namespace {

class NumberingDialogs : public testing::Test {
protected:
    // Holds the language at index 1 (English) for each test of this fixture, as the text checks
    // need.
    ScopedValue<int> english_{State().LanguageIndex, 1};
};

TEST_F(NumberingDialogs, ThePageChoiceStartsWithTheCurrentPageAndClicksAddPages) {
    PageChoiceDialog dialog;
    // Names with surrounding spaces and a tab, and current page index 1: the list shows them
    // trimmed, and only that page starts chosen.
    dialog.SetPages({QStringLiteral("  Cover "), QStringLiteral("Motors"), QStringLiteral("Lamps\t")}, 1);
    test::ShowLaidOut(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select pages"));
    EXPECT_EQ(dialog.PagesGroup()->title(), QStringLiteral("Pages"));
    EXPECT_EQ(dialog.SelectAllButton()->text(), QStringLiteral("&Select all"));
    EXPECT_EQ(dialog.DeselectAllButton()->text(), QStringLiteral("&Deselect all"));
    QListWidget* list = dialog.List();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Cover"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Lamps"));
    EXPECT_EQ(dialog.ChosenPages(), std::vector<int>{1});

    // A click adds a page to the choice; a second click takes it out again.
    const QPoint first = list->visualItemRect(list->item(0)).center();
    // A press and release on the item's centre act as a mouse click, and the click adds to the
    // choice instead of replacing it.
    test::Press(list->viewport(), first);
    test::Release(list->viewport(), first);
    EXPECT_EQ(dialog.ChosenPages(), (std::vector<int>{0, 1}));
    test::Press(list->viewport(), first);
    test::Release(list->viewport(), first);
    EXPECT_EQ(dialog.ChosenPages(), std::vector<int>{1});

    dialog.SelectAllButton()->click();
    EXPECT_EQ(dialog.ChosenPages(), (std::vector<int>{0, 1, 2}));
    dialog.DeselectAllButton()->click();
    EXPECT_TRUE(dialog.ChosenPages().empty());
}

TEST_F(NumberingDialogs, TheOrderDialogIsPresetFromThePageAndDisablesTheGridWithoutAnOrder) {
    NumberingOrderDialog dialog;
    test::ShowLaidOut(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Renumber"));
    EXPECT_EQ(dialog.NoneButton()->text(), QStringLiteral("&None"));
    EXPECT_EQ(dialog.ColumnsButton()->text(), QStringLiteral("C&olumns"));
    EXPECT_EQ(dialog.RowsButton()->text(), QStringLiteral("&Rows"));
    EXPECT_EQ(dialog.GridGroup()->title(), QStringLiteral("Geometrical grid"));

    // grid is in tenths of a millimetre, as Grid() == shownMm * 10 shows. 250 shows 25 mm, 30 (3
    // mm) is raised to 5, 1000 (100 mm) is lowered to 50, and Grid() reads back the clamped value.
    const struct {
        TNumberingOrder order;
        std::int32_t grid;
        int shownMm;
        bool gridEnabled;
    } cases[] = {
        {TNumberingOrder::None, 100, 10, false},
        {TNumberingOrder::Columns, 250, 25, true},
        {TNumberingOrder::Rows, 30, 5, true},    // below 5 mm
        {TNumberingOrder::Rows, 1000, 50, true}, // above 50 mm
    };
    for (const auto& t : cases) {
        dialog.SetOrder(t.order, t.grid);
        EXPECT_EQ(dialog.Order(), t.order);
        EXPECT_EQ(dialog.GridBox()->value(), t.shownMm);
        EXPECT_EQ(dialog.Grid(), t.shownMm * 10);
        // With order None the grid group is disabled, though its value is still set.
        EXPECT_EQ(dialog.GridGroup()->isEnabled(), t.gridEnabled) << int(t.order);
    }

    // Choosing "None" disables the grid, another order enables it again.
    test::Click(dialog.NoneButton());
    EXPECT_EQ(dialog.Order(), TNumberingOrder::None);
    EXPECT_FALSE(dialog.GridGroup()->isEnabled());
    test::Click(dialog.ColumnsButton());
    EXPECT_EQ(dialog.Order(), TNumberingOrder::Columns);
    EXPECT_TRUE(dialog.GridGroup()->isEnabled());

    std::vector<int> topics;
    // OnHelp receives the topic, and both the Help button and F1 ask for 5600.
    dialog.OnHelp = [&topics](int topic) { topics.push_back(topic); };
    dialog.HelpButton()->click();
    test::KeyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(topics, (std::vector<int>{5600, 5600}));
}

TEST_F(NumberingDialogs, TheProgressWindowShowsTheTitleAndCancelStopsTheRun) {
    ProgressWindow window;
    test::ShowLaidOut(&window);
    // While the run is not cancelled, Show returns true and puts the text and the position on the
    // label and the bar.
    EXPECT_TRUE(window.Show(QStringLiteral("Page \"<b>Main</b>\""), 42));
    EXPECT_EQ(window.TitleLabel()->text(), QStringLiteral("Page \"<b>Main</b>\""));
    EXPECT_EQ(window.Bar()->value(), 42);
    // After Cancel, Cancelled() reports it and the next Show returns false, the signal that stops
    // the run.
    window.CancelButton()->click();
    EXPECT_TRUE(window.Cancelled());
    EXPECT_FALSE(window.Show(QStringLiteral("Page \"Main\""), 50));
}

} // namespace
} // namespace korvo
