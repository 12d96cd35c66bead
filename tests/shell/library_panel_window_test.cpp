// The library panel in the main window: a library folder made here is shown, a cell dropped on the
// page places a numbered copy, a drag inside the panel reorders and writes the library file, the
// delete command asks and writes, and the columns and hint mode go back into the settings.
#include "editor/page.h"
#include "library/librarydrop.h"
#include "library/libraryfile.h"
#include "library/librarypages.h"
#include "library/librarypanel.h"
#include "objects/component.h"
#include "shell/librarypanelview.h"
#include "shell/mainwindow.h"
#include "shell/pageview.h"
#include "shell_support.h"
#include "support/object_builders.h"

#include <QComboBox>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvo::test {
namespace {

class LibraryPanelWindow : public MainWindowTest {
protected:
    // A library folder with one page of three components: R (automatic numbering), C and K with a
    // child.
    void WriteLibrary() {
        ASSERT_TRUE(dir.isValid());
        TLibraryPanel panel;
        panel.Page.PageName = "Basics";
        auto r = Part({0, 0}, {{-10, 10}, {50, 10}});
        r->Designator = "R";
        r->AutoNumber = true;
        r->Description = "Resistor";
        panel.Page.AddObject(std::move(r));
        auto c = Part({0, 0}, {{20, -20}, {20, 40}});
        c->Designator = "C";
        c->AutoNumber = true;
        c->Description = "Capacitor with a long description";
        panel.Page.AddObject(std::move(c));
        auto k = Part({0, 0}, {{-10, 10}});
        k->Designator = "K";
        k->AutoNumber = true;
        k->AcceptsChildren = true;
        k->UniqueId = 3;
        panel.Page.AddObject(std::move(k));
        auto contact = Part({0, 0}, {{-10, 10}});
        contact->Designator = "K";
        contact->ParentId = 3;
        panel.Page.AddObject(std::move(contact));
        ASSERT_TRUE(WriteLibraryPageFile(panel.Page, dir.filePath("LIB1.LIB")).Ok);
    }

    TMainWindow& Start() {
        WriteLibrary();
        TMainWindow& w = StartWindow(1);
        w.ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
        w.Settings().Libraries = {{"Test", dir.path()}};
        w.ActivateLibrary(0);
        return w;
    }

    QStringList Designators() {
        QStringList list;
        for (const TElementPtr& e : Page().Objects) {
            if (e->TypeCode == tcComponent && static_cast<TElemComponent&>(*e).Parent == nullptr) {
                list << static_cast<TElemComponent&>(*e).DesignatorText->Text;
            }
        }
        return list;
    }

    // Drops the cell on the page as the drawing area's drop does.
    bool DropCell(TMainWindow& w, int cell, QPoint device) {
        w.LibraryPanel().Highlight(cell);
        return w.DropFromLibrary(w.LibraryPanel().HighlightedBytes(), device);
    }

    QTemporaryDir dir;
};

TEST_F(LibraryPanelWindow, ShowsTheLibraryPageAndDropsNumberedCopies) {
    TMainWindow& w = Start();
    EXPECT_TRUE(messages_.empty());
    auto* combo = w.findChild<QComboBox*>("LibraryCombo");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentText(), "Basics");
    TLibraryPanel& panel = w.LibraryPanel();
    EXPECT_EQ(panel.CellCount(), 3);
    EXPECT_GT(w.LibraryView()->height(), 0);
    panel.Highlight(2);
    w.LibraryView()->Relayout();
    w.LibraryView()->grab().save(QDir::temp().filePath("korvo-library-panel.png"));

    // R1, R2 on the page; two more dropped are R3 and R4; the first cell's designator stays R0.
    ASSERT_TRUE(DropCell(w, 0, {100, 100}));
    ASSERT_TRUE(DropCell(w, 0, {200, 100}));
    EXPECT_EQ(Designators(), QStringList({"R1", "R2"}));
    ASSERT_TRUE(DropCell(w, 0, {300, 100}));
    ASSERT_TRUE(DropCell(w, 0, {400, 100}));
    EXPECT_EQ(Designators(), QStringList({"R1", "R2", "R3", "R4"}));
    EXPECT_EQ(panel.Cells()[0]->DesignatorText->Text, "R0");
    // Each drop is one undo step.
    Page().Undo();
    EXPECT_EQ(Designators(), QStringList({"R1", "R2", "R3"}));

    // A parent brings its child along, linked on the page.
    const std::size_t before = Page().Objects.size();
    ASSERT_TRUE(DropCell(w, 2, {300, 300}));
    ASSERT_EQ(Page().Objects.size(), before + 2);
    auto& child = static_cast<TElemComponent&>(*Page().Objects.back());
    ASSERT_NE(child.Parent, nullptr);
    EXPECT_EQ(child.Parent->DesignatorText->Text, "K1");

    // The drawing area takes drags from the panel only.
    QMimeData data;
    data.setData(LibraryMimeType(), QByteArray("x"));
    ASSERT_TRUE(w.findChild<TPageView*>("PageView")->AcceptsDrop);
    EXPECT_FALSE(w.findChild<TPageView*>("PageView")->AcceptsDrop(data, nullptr));
    EXPECT_TRUE(w.findChild<TPageView*>("PageView")->AcceptsDrop(data, w.LibraryView()));
}

// The objects join the page at the first drag-over and follow the pointer; a drag that leaves the
// page takes them back without a trace in the undo history.
TEST_F(LibraryPanelWindow, DraggedCopiesFollowThePointerUntilTheDragLeaves) {
    TMainWindow& w = Start();
    TLibraryPanel& panel = w.LibraryPanel();
    panel.Highlight(0);
    const QByteArray bytes = panel.HighlightedBytes();
    const std::size_t undo = Page().UndoList.size();
    ASSERT_TRUE(w.DragFromLibrary(bytes, {100, 100}, false));
    ASSERT_EQ(Designators(), QStringList({"R1"}));
    const TPointF first = Page().Objects.back()->GetReferencePoint();
    ASSERT_TRUE(w.DragFromLibrary(bytes, {300, 200}, false));
    EXPECT_EQ(Page().Objects.size(), 1u);
    const TPointF moved = Page().Objects.back()->GetReferencePoint();
    EXPECT_NEAR(moved.X - first.X, 200 / Page().Zoom, 10);
    EXPECT_NEAR(moved.Y - first.Y, 100 / Page().Zoom, 10);
    w.CancelLibraryDrag();
    EXPECT_TRUE(Page().Objects.empty());
    EXPECT_EQ(Page().UndoList.size(), undo);

    // Entered again and dropped: it stays, one undo step.
    ASSERT_TRUE(w.DragFromLibrary(bytes, {100, 100}, false));
    ASSERT_TRUE(w.DropFromLibrary(bytes, {150, 120}));
    EXPECT_EQ(Designators(), QStringList({"R1"}));
    EXPECT_EQ(Page().UndoList.size(), undo + 1);
    w.CancelLibraryDrag(); // after the drop: nothing to take back
    EXPECT_EQ(Designators(), QStringList({"R1"}));
}

// The description hint goes when the application finds the pointer outside the panel's box.
TEST_F(LibraryPanelWindow, TheHintHidesWhenThePointerIsAway) {
    TMainWindow& w = Start();
    w.show();
    TLibraryPanelView& view = *w.LibraryView();
    w.LibraryPanel().SetHintMode(true);
    view.Relayout();
    const TLibraryCell& cell = w.LibraryPanel().Layouts()[0];
    QMouseEvent move(QEvent::MouseMove, QPointF(5, (cell.Top + cell.Bottom) / 2.0), QPointF(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    ASSERT_TRUE(view.HintLabel()->isVisible());
    EXPECT_EQ(view.HintLabel()->text(), "Resistor");
    // Inside the box it stays; outside it goes.
    view.HideHintsIfAway(view.mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(view.HintLabel()->isVisible());
    view.HideHintsIfAway(view.mapToGlobal(QPoint(-500, -500)));
    EXPECT_FALSE(view.HintLabel()->isVisible());
}

TEST_F(LibraryPanelWindow, AskValueOpensTheValueQuestion) {
    TMainWindow& w = Start();
    TLibraryPanel& panel = w.LibraryPanel();
    panel.Cells()[0]->AskValue = true;
    QString caption;
    w.ExecDialog = [&caption](QDialog& dialog) {
        caption = dialog.windowTitle();
        if (auto* input = qobject_cast<QInputDialog*>(&dialog)) {
            input->setTextValue("4k7");
        }
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(DropCell(w, 0, {100, 100}));
    EXPECT_EQ(caption, "Request type/value");
    EXPECT_EQ(static_cast<TElemComponent&>(*Page().Objects.back()).ValueText->Text, "4k7");
}

TEST_F(LibraryPanelWindow, ReorderAndDeleteWriteTheLibraryFile) {
    TMainWindow& w = Start();
    TLibraryPanel& panel = w.LibraryPanel();
    TElemComponent* first = panel.Cells()[0];
    panel.Highlight(0);
    ASSERT_TRUE(w.LibraryView()->DropOnCell(2));
    EXPECT_EQ(panel.Cells()[2], first);
    {
        TEditor read;
        ASSERT_TRUE(ReadLibraryPageFile(read, dir.filePath("LIB1.LIB")).Ok);
        ASSERT_EQ(read.Objects.size(), 4u);
        // R went to K's place; K's child stays where it was.
        EXPECT_EQ(static_cast<TElemComponent&>(*read.Objects[0]).Designator, "C");
        EXPECT_EQ(static_cast<TElemComponent&>(*read.Objects[2]).Designator, "R");
    }
    EXPECT_FALSE(w.LibraryView()->DropOnCell(2)); // onto itself: nothing

    // Delete asks; Cancel keeps the component, OK removes it from the file.
    QString asked;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    w.QuestionSink = [&](const QString&, const QString& text, QMessageBox::StandardButtons) {
        asked = text;
        return answer;
    };
    panel.Highlight(1); // K and its child
    w.RunCommand(CommandId::RemoveComponent);
    EXPECT_EQ(asked, "Delete component from the library?");
    EXPECT_EQ(panel.CellCount(), 3);
    answer = QMessageBox::Ok;
    w.RunCommand(CommandId::RemoveComponent);
    EXPECT_EQ(panel.CellCount(), 2);
    TEditor read;
    ASSERT_TRUE(ReadLibraryPageFile(read, dir.filePath("LIB1.LIB")).Ok);
    EXPECT_EQ(read.Objects.size(), 2u); // the K family is gone

    // Columns and hint mode go back into the settings.
    w.RunCommand(CommandId::AddLibraryColumn);
    const int columns = panel.Columns();
    const bool hint = panel.HintMode();
    w.RunCommand(CommandId::ComponentHint);
    ASSERT_TRUE(w.WriteSettingsFile());
    EXPECT_EQ(w.Settings().LibraryColumns, columns);
    EXPECT_EQ(w.Settings().LibraryHints, !hint);
    EXPECT_EQ(w.Settings().LibraryPage, 0);
}

} // namespace
} // namespace korvo::test
