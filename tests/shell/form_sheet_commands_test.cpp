// The Forms menu driven through the main window with the user's answers scripted: the banner and
// the check mark follow the layer of the page shown, a form saved and loaded through the file
// dialogs replaces only the form sheet, a document chosen as a form is refused with a message, and
// the form is removed only after Yes.
#include "document/document.h"
#include "editor/page.h"
#include "objects/binarystream.h"
#include "shell/mainwindow.h"
#include "shell/pagetabs.h"
#include "shell_support.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>

namespace korvo::test {
namespace {

// The records of the objects of one layer, in list order.
QByteArray LayerBytes(const TEditor& page, bool formSheet) {
    StreamWriter out;
    for (const TElementPtr& e : page.Objects) {
        if (e->Background == formSheet) {
            out.WriteByte(e->TypeCode);
            e->SaveToStream(out);
        }
    }
    return out.TakeData();
}

void AddFormObject(TEditor& page, std::unique_ptr<TElement> e) {
    e->SetBackground(true);
    page.AddObject(std::move(e));
}

class FormSheetCommands : public MainWindowTest {
protected:
    TMainWindow& Start() {
        TMainWindow& w = StartWindow(1);
        w.QuestionSink = [this](const QString& caption, const QString& text, QMessageBox::StandardButtons) {
            EXPECT_EQ(caption, QStringLiteral("Korvo"));
            questions_ << text;
            return answers_.empty() ? QMessageBox::No : answers_.takeFirst();
        };
        w.ChooseSaveFile = [this](const QString& folder, const QString&, const QString& filter,
                                  const QString& suffix) {
            dialogs_ << QStringList{folder, filter, suffix};
            return savePath_;
        };
        w.ChooseOpenFile = [this](const QString& folder, const QString& filter) {
            dialogs_ << QStringList{folder, filter};
            return openPath_;
        };
        return w;
    }
    QWidget* Banner() const { return window_->findChild<QWidget*>(QStringLiteral("FormSheetBanner")); }

    QTemporaryDir dir_;
    QList<QMessageBox::StandardButton> answers_;
    QStringList questions_;
    QList<QStringList> dialogs_;
    QString savePath_;
    QString openPath_;
};

TEST_F(FormSheetCommands, BannerAndCheckMarkFollowTheLayerOfThePageShown) {
    TMainWindow& w = Start();
    QAction* edit = w.Action(CommandId::EditFormSheet);
    ASSERT_NE(Banner(), nullptr);
    const auto* label = Banner()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Edit form"));
    EXPECT_TRUE(label->font().bold());
    EXPECT_FALSE(w.FormSheetBannerShown());
    // The banner sits above the horizontal ruler.
    const QWidget* ruler = w.findChild<QWidget*>(QStringLiteral("HorizontalRuler"));
    ASSERT_NE(ruler, nullptr);

    edit->trigger();
    EXPECT_TRUE(Page().FormSheetMode);
    EXPECT_TRUE(w.FormSheetBannerShown());
    EXPECT_TRUE(edit->isChecked());
    ASSERT_TRUE(WaitFor([&] { return Banner()->isVisible(); }));
    EXPECT_LT(Banner()->mapTo(&w, QPoint(0, 0)).y(), ruler->mapTo(&w, QPoint(0, 0)).y());
    // It blinks between aqua and teal.
    const QColor first = label->palette().color(QPalette::WindowText);
    EXPECT_TRUE(WaitFor([&] { return label->palette().color(QPalette::WindowText) != first; }, 2000));

    // Another page edits its drawing: the banner goes, and comes back with the first page.
    TEditor* firstPage = &Page();
    w.AddPage(QStringLiteral("Second"));
    EXPECT_NE(&Page(), firstPage);
    EXPECT_FALSE(w.FormSheetBannerShown());
    EXPECT_FALSE(edit->isChecked());
    w.findChild<TPageTabs*>()->setCurrentIndex(0);
    EXPECT_EQ(&Page(), firstPage);
    EXPECT_TRUE(w.FormSheetBannerShown());
    // The menu shows the check mark of the page shown as it opens.
    edit->setChecked(false);
    emit w.Menu(CommandPlace::FormsMenu)->aboutToShow();
    EXPECT_TRUE(edit->isChecked());

    // A click on the banner's label switches back to the drawing.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(const_cast<QLabel*>(label), &press);
    EXPECT_FALSE(Page().FormSheetMode);
    EXPECT_FALSE(w.FormSheetBannerShown());
    EXPECT_FALSE(edit->isChecked());
}

TEST_F(FormSheetCommands, SavedFormLoadsOntoAnotherPageReplacingOnlyItsFormSheet) {
    TMainWindow& w = Start();
    // Without a form sheet there is nothing to save or remove.
    EXPECT_FALSE(w.Action(CommandId::SaveFormSheet)->isEnabled());
    EXPECT_FALSE(w.Action(CommandId::RemoveFormSheet)->isEnabled());
    AddFormObject(Page(), Rect(0, 0, 2970, 2100));
    AddFormObject(Page(), Line({10, 1900}, {2960, 1900}));
    Page().AddObject(Dot({50, 50}));
    w.UpdateCommandStates(&Page());
    EXPECT_TRUE(w.Action(CommandId::SaveFormSheet)->isEnabled());
    const QByteArray form = LayerBytes(Page(), true);

    savePath_ = dir_.filePath(QStringLiteral("frame")); // the default extension is added
    w.Action(CommandId::SaveFormSheet)->trigger();
    ASSERT_EQ(dialogs_.size(), 1);
    EXPECT_EQ(dialogs_[0][1], QStringLiteral("Forms (*.sbk *.SBK)|*.sbk"));
    EXPECT_EQ(dialogs_[0][2], QStringLiteral("sbk"));
    const QString saved = dir_.filePath(QStringLiteral("frame.sbk"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(w.Document.FormSheetFolder, dir_.path());

    // A second page with a drawing and a form of its own.
    w.AddPage(QStringLiteral("Second"));
    TEditor& second = Page();
    second.AddObject(Rect(100, 100, 200, 200));
    AddFormObject(second, Rect(5, 5, 10, 10));
    const QByteArray drawing = LayerBytes(second, false);
    w.DocumentModified = false;
    openPath_ = saved;
    w.Action(CommandId::LoadFormSheet)->trigger();
    ASSERT_EQ(dialogs_.size(), 2);
    EXPECT_EQ(dialogs_[1][0], dir_.path()); // the folder of the form saved last
    EXPECT_EQ(dialogs_[1][1], QStringLiteral("Forms (*.sbk *.SBK)|*.sbk"));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(LayerBytes(second, true), form);
    EXPECT_EQ(LayerBytes(second, false), drawing);
    EXPECT_EQ(second.UndoList.size(), 1u);
    EXPECT_TRUE(w.DocumentModified);

    // A document chosen as a form: an error message, and the form stays.
    const QString documentPath = dir_.filePath(QStringLiteral("plan.krv7"));
    TDocument other;
    other.AddPage(QStringLiteral("Plan"));
    ASSERT_TRUE(SaveDocumentFile(other, documentPath, DocumentFileMode::Document).Ok);
    openPath_ = documentPath;
    w.Action(CommandId::LoadFormSheet)->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].first, QMessageBox::Critical);
    EXPECT_EQ(
        messages_[0].second,
        QStringLiteral("plan.krv7 is a circuit diagram or a page, not a form. The form was not changed."));
    EXPECT_EQ(LayerBytes(second, true), form);
    EXPECT_EQ(LayerBytes(second, false), drawing);

    // A cancelled dialog does nothing.
    openPath_.clear();
    w.Action(CommandId::LoadFormSheet)->trigger();
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(LayerBytes(second, true), form);
}

TEST_F(FormSheetCommands, RemoveFormAsksAndRemovesOnlyAfterYes) {
    TMainWindow& w = Start();
    AddFormObject(Page(), Rect(0, 0, 2970, 2100));
    Page().AddObject(Dot({50, 50}));
    w.UpdateCommandStates(&Page());
    const QByteArray drawing = LayerBytes(Page(), false);

    answers_ = {QMessageBox::No};
    w.Action(CommandId::RemoveFormSheet)->trigger();
    EXPECT_EQ(questions_, QStringList{"Remove form?"});
    EXPECT_FALSE(LayerBytes(Page(), true).isEmpty());

    answers_ = {QMessageBox::Yes};
    w.Action(CommandId::RemoveFormSheet)->trigger();
    EXPECT_EQ(questions_.size(), 2);
    EXPECT_TRUE(LayerBytes(Page(), true).isEmpty());
    EXPECT_EQ(LayerBytes(Page(), false), drawing);
    EXPECT_FALSE(w.Action(CommandId::RemoveFormSheet)->isEnabled());
    EXPECT_FALSE(w.Action(CommandId::SaveFormSheet)->isEnabled());
}

} // namespace
} // namespace korvo::test
