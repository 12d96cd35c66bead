// "Renumber components..." through the main window: the page choice and the order dialog answered
// as a user would, the run numbering the chosen pages (one undo step each), and Cancel in any of
// the three windows leaving the document as it was.
#include "dialogs/numberingorderdialog.h"
#include "dialogs/pagechoicedialog.h"
#include "dialogs/progresswindow.h"
#include "document/parentchild.h"
#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/component.h"
#include "shell/mainwindow.h"
#include "shell_support.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace korvo::test {
namespace {

// A resistor centred on (cx, cy), its labels hidden, showing "R99".
std::unique_ptr<TElemComponent> Resistor(float cx, float cy) {
    auto c = Part({cx - 20, cy - 10}, {});
    c->ShowDesignator = false;
    c->ShowValue = false;
    c->Designator = QStringLiteral("R");
    c->AutoNumber = true;
    c->SetNumber(99);
    return c;
}

QByteArray ObjectBytes(const TEditor& page) {
    StreamWriter out;
    page.WriteObjects(out, false);
    return out.TakeData();
}

QStringList Labels(const TEditor& page) {
    QStringList labels;
    for (const TElemComponent* c : ComponentsOf(page.Objects)) {
        labels << c->DesignatorText->Text;
    }
    return labels;
}

class NumberingWindow : public MainWindowTest {
protected:
    // Two pages of resistors placed right to left; the second page is shown and was numbered by
    // rows on a 25 mm grid before.
    TMainWindow& Start() {
        TMainWindow& w = StartWindow(1);
        w.AddPage(QStringLiteral(" Relays "));
        for (const std::size_t p : {0U, 1U}) {
            for (const float x : {250.0f, 150.0f, 50.0f}) {
                w.Pages[p]->AddObject(Resistor(x, 50));
            }
        }
        w.ShowPage(1);
        Page().NumberingOrder = 2;
        Page().NumberingGrid = 250;
        w.DocumentModified = false;
        w.ExecDialog = [this](QDialog& dialog) { return Answer(dialog); };
        return w;
    }

    int Answer(QDialog& dialog) {
        if (auto* pages = qobject_cast<PageChoiceDialog*>(&dialog)) {
            shownPages_ = pages->List()->count();
            chosenAtStart_ = pages->ChosenPages();
            pageNames_.clear();
            for (int row = 0; row < pages->List()->count(); ++row) {
                pageNames_ << pages->List()->item(row)->text();
            }
            if (!acceptPages_) {
                return int(QDialog::Rejected);
            }
            pages->SelectAllButton()->click();
            return int(QDialog::Accepted);
        }
        if (auto* order = qobject_cast<NumberingOrderDialog*>(&dialog)) {
            presetOrder_ = order->Order();
            presetGridMm_ = order->GridBox()->value();
            if (!acceptOrder_) {
                return int(QDialog::Rejected);
            }
            order->ColumnsButton()->click();
            order->GridBox()->setValue(10);
            if (cancelProgress_) {
                // The progress window lets events through at the start of the first page.
                QTimer::singleShot(0, window_.get(), [this] {
                    if (auto* progress = window_->findChild<ProgressWindow*>()) {
                        progress->CancelButton()->click();
                    }
                });
            }
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    }

    bool acceptPages_ = true;
    bool acceptOrder_ = true;
    bool cancelProgress_ = false;
    int shownPages_ = 0;
    std::vector<int> chosenAtStart_;
    QStringList pageNames_;
    TNumberingOrder presetOrder_ = TNumberingOrder::None;
    int presetGridMm_ = 0;
};

TEST_F(NumberingWindow, TheChosenPagesAreNumberedInTheChosenOrder) {
    TMainWindow& w = Start();
    ASSERT_TRUE(w.IsRouted(CommandId::RenumberComponents));
    ASSERT_TRUE(w.RunCommand(CommandId::RenumberComponents));

    // The dialogs offered every page, trimmed, with the page shown chosen, and the order of the
    // page shown.
    EXPECT_EQ(shownPages_, 2);
    EXPECT_EQ(pageNames_.value(1), QStringLiteral("Relays"));
    EXPECT_EQ(chosenAtStart_, std::vector<int>{1});
    EXPECT_EQ(presetOrder_, TNumberingOrder::Rows);
    EXPECT_EQ(presetGridMm_, 25);

    EXPECT_EQ(Labels(*w.Pages[0]).join(u' '), QStringLiteral("R3 R2 R1"));
    EXPECT_EQ(Labels(*w.Pages[1]).join(u' '), QStringLiteral("R6 R5 R4"));
    for (const auto& page : w.Pages) {
        EXPECT_EQ(page->UndoList.size(), 1U);
        EXPECT_EQ(page->NumberingOrder, 1);
        EXPECT_EQ(page->NumberingGrid, 100);
    }
    EXPECT_TRUE(w.DocumentModified);
    EXPECT_EQ(w.findChild<ProgressWindow*>(), nullptr);

    // Undo takes back the page shown only.
    ASSERT_TRUE(w.RunCommand(CommandId::Undo));
    EXPECT_EQ(Labels(*w.Pages[1]).join(u' '), QStringLiteral("R99 R99 R99"));
    EXPECT_EQ(Labels(*w.Pages[0]).join(u' '), QStringLiteral("R3 R2 R1"));
}

TEST_F(NumberingWindow, CancelInAnyWindowLeavesTheDocumentAsItWas) {
    const struct {
        bool pages;
        bool order;
        bool progress;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& t : cases) {
        TMainWindow& w = Start();
        acceptPages_ = t.pages;
        acceptOrder_ = t.order;
        cancelProgress_ = t.progress;
        const QByteArray first = ObjectBytes(*w.Pages[0]);
        const QByteArray second = ObjectBytes(*w.Pages[1]);
        ASSERT_TRUE(w.RunCommand(CommandId::RenumberComponents));
        EXPECT_EQ(ObjectBytes(*w.Pages[0]), first);
        EXPECT_EQ(ObjectBytes(*w.Pages[1]), second);
        for (const auto& page : w.Pages) {
            EXPECT_FALSE(page->CanUndo());
        }
        EXPECT_FALSE(w.Document.IsDirty());
        // A cancelled dialog keeps the pages' order; a cancelled run has stored the new one.
        EXPECT_EQ(w.Pages[1]->NumberingOrder, t.progress ? 1 : 2);
        window_.reset();
    }
}

} // namespace
} // namespace korvo::test
