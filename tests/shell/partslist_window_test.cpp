// The parts-list command in the main window: the page choice, the window over the chosen pages'
// components with its options, the clipboard's three forms, RTF saved and opened, and the export
// dialog's preview and file; an edited or opened text exports what its lines say.
#include "dialogs/pagechoicedialog.h"
#include "dialogs/partslistexportdialog.h"
#include "dialogs/partslistwindow.h"
#include "lists/richtext.h"
#include "objects/component.h"
#include "shell_support.h"
#include "support/object_builders.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>

namespace korvo {
namespace {

using test::MainWindowTest;

// Tests the parts-list command of TMainWindow, from the page choice through the window's options,
// clipboard, RTF files, export and print. Start fills the one page with four listed components
// (R1, R2, R10, C1) and an unlisted D1, placing each at x = 100 × its number. It also routes every
// modal dialog and file prompt through the fixture: Answer passes the page choice, parts-list
// window and export dialog to per-test handlers, turns the print dialog into PDF output and fails
// on any other dialog. Each test triggers CommandId::PartsList and does its checks inside
// OnWindow, while the window is running, then checks the counters and files afterwards.
void AddComponent(TEditor& page, const char* prefix, int number, const char* value, bool listed = true) {
    auto c = test::Part({100.0f * number, 100}, {{100.0f * number - 10, 110}});
    c->Designator = QString::fromUtf8(prefix);
    c->AutoNumber = true;
    c->SetNumber(number);
    c->ValueText->SetText(QString::fromUtf8(value));
    c->InPartsList = listed;
    page.AddObject(std::move(c));
}

// Returns an empty array when the file cannot be opened, so a missing file fails the content
// comparison rather than stopping the test.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PartsListWindowTest : public MainWindowTest {
protected:
    // D1 is added with listed = false, which is why it is absent from every expected list.
    TMainWindow& Start() {
        TMainWindow& w = StartWindow(1);
        TEditor& page = Page();
        AddComponent(page, "R", 1, "4k7");
        AddComponent(page, "R", 2, "4k7");
        AddComponent(page, "R", 10, "1k");
        AddComponent(page, "C", 1, "100n");
        AddComponent(page, "D", 1, "1N4148", false);
        w.ExecDialog = [this](QDialog& dialog) { return Answer(dialog); };
        // Each save prompt records its filter and answers with the current savePath_, so tests set
        // the path just before the step that saves.
        w.ChooseSaveFile = [this](const QString&, const QString&, const QString& filter, const QString&) {
            filters_.append(filter);
            return savePath_;
        };
        w.ChooseOpenFile = [this](const QString&, const QString&) { return openPath_; };
        return w;
    }

    // The modal dialogs of the command answered by the test's handlers.
    int Answer(QDialog& dialog) {
        // With no OnChoice set, the page choice is accepted as offered.
        if (auto* choice = qobject_cast<PageChoiceDialog*>(&dialog)) {
            ++choices_;
            return OnChoice ? OnChoice(*choice) : QDialog::Accepted;
        }
        // The window's modal run is replaced by calling OnWindow once, so everything a test checks
        // in the window happens inside that handler.
        if (auto* window = qobject_cast<PartsListWindow*>(&dialog)) {
            ++windows_;
            if (OnWindow) {
                OnWindow(*window);
            }
            return QDialog::Accepted;
        }
        if (auto* exportDialog = qobject_cast<PartsListExportDialog*>(&dialog)) {
            exportDialog->show(); // the preview fills as the dialog shows
            if (OnExport) {
                OnExport(*exportDialog);
            }
            exportDialog->hide();
            return QDialog::Accepted;
        }
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
            // An empty printPath_ cancels printing. Otherwise the printer writes a PDF to that
            // path.
            if (printPath_.isEmpty()) {
                return QDialog::Rejected;
            }
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(printPath_);
            return QDialog::Accepted;
        }
        ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
        return QDialog::Rejected;
    }

    std::function<int(PageChoiceDialog&)> OnChoice;
    std::function<void(PartsListWindow&)> OnWindow;
    std::function<void(PartsListExportDialog&)> OnExport;
    // Counted per dialog shown and compared after each trigger to tell a shown window from a
    // skipped one.
    int choices_ = 0;
    int windows_ = 0;
    QStringList filters_;
    QString savePath_;
    QString openPath_;
    QString printPath_;
    // Holds the saved, opened and printed files; QTemporaryDir removes it with the fixture.
    QTemporaryDir dir_;
};

TEST_F(PartsListWindowTest, ListsTheChosenPagesAndRebuildsOnEveryOption) {
    TMainWindow& w = Start();
    OnChoice = [](PageChoiceDialog& choice) {
        EXPECT_EQ(choice.windowTitle(), "Create component list");
        EXPECT_EQ(choice.List()->count(), 1);
        EXPECT_EQ(choice.ChosenPages(), std::vector<int>{0}); // the current page
        return QDialog::Accepted;
    };
    QStringList plain, collected, byQuantity;
    OnWindow = [&](PartsListWindow& window) {
        EXPECT_EQ(window.windowTitle(), "Component list");
        EXPECT_TRUE(window.PrintButton()->isEnabled());
        // In plain mode there is one line per component, with groups split by a " " line. C comes
        // before R, and R is ordered by number: 1, 2, 10.
        plain = window.Lines();
        EXPECT_EQ(window.TextView()->toPlainText().split(u'\n'), plain);
        // The label counts lines after a leading space, for example " Lines: 7" for the plain
        // list.
        EXPECT_EQ(window.LinesLabel()->text(), QStringLiteral(" Lines: %1").arg(plain.size()));
        // Collecting values merges components with the same value: R1 and R2, both 4k7, become
        // "R1,R2 = 2 x 4k7".
        window.CollectValuesBox()->setChecked(true);
        collected = window.Lines();
        window.QuantityButton()->setChecked(true);
        byQuantity = window.Lines();
    };
    w.Action(CommandId::PartsList)->trigger();
    EXPECT_EQ(choices_, 1);
    ASSERT_EQ(windows_, 1);
    EXPECT_EQ(plain,
              (QStringList{"Component list", " ", "C1\t= 100n", " ", "R1\t= 4k7", "R2\t= 4k7", "R10\t= 1k"}));
    EXPECT_EQ(collected, (QStringList{"Component list", " ", "C1\t= 1 x 100n", " ", "R10\t= 1 x 1k",
                                      "R1,R2\t= 2 x 4k7"}));
    EXPECT_EQ(byQuantity, (QStringList{"Component list", " ", "R10\t= 1 x 1k", "R1,R2\t= 2 x 4k7", " ",
                                       "C1\t= 1 x 100n"}));

    // The window lives on with its options; cancelling the page choice shows nothing.
    OnWindow = [&](PartsListWindow& window) {
        EXPECT_TRUE(window.CollectValuesBox()->isChecked());
        EXPECT_TRUE(window.QuantityButton()->isChecked());
        EXPECT_EQ(window.Lines(), byQuantity);
    };
    // The second run reuses the window with both options still set, so its lines equal byQuantity
    // straight away.
    w.Action(CommandId::PartsList)->trigger();
    EXPECT_EQ(windows_, 2);
    OnChoice = [](PageChoiceDialog& choice) {
        choice.DeselectAllButton()->click();
        EXPECT_TRUE(choice.ChosenPages().empty());
        return QDialog::Rejected;
    };
    // The choice is cancelled, so no window opens and windows_ stays at 2.
    w.Action(CommandId::PartsList)->trigger();
    EXPECT_EQ(windows_, 2);

    // No page chosen: the title alone.
    OnChoice = [](PageChoiceDialog& choice) {
        choice.DeselectAllButton()->click();
        return QDialog::Accepted;
    };
    OnWindow = [](PartsListWindow& window) { EXPECT_EQ(window.Lines(), QStringList{"Component list"}); };
    w.Action(CommandId::PartsList)->trigger();
    EXPECT_EQ(windows_, 3);
}

TEST_F(PartsListWindowTest, ClipboardSaveAndExportCarryTheList) {
    TMainWindow& w = Start();
    ASSERT_TRUE(dir_.isValid());
    QStringList lines;
    OnWindow = [&](PartsListWindow& window) {
        // Plain and alphabetical: the clipboard, the RTF file and the export must all carry
        // exactly these lines.
        window.CollectValuesBox()->setChecked(false);
        window.AlphabeticalButton()->setChecked(true);
        lines = window.Lines();

        window.CopyToClipboard();
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        // There are three clipboard forms: plain text joined by newlines, HTML containing the line
        // with its tab, and RTF that reads back to the same lines.
        EXPECT_EQ(mime->text(), lines.join(u'\n'));
        EXPECT_TRUE(mime->html().contains(QStringLiteral("R10\t= 1k")));
        const TRtfReadResult rtf = ReadRtf(mime->data(QStringLiteral("text/rtf")));
        EXPECT_TRUE(rtf.Ok);
        EXPECT_EQ(rtf.Lines(), lines);

        savePath_ = dir_.filePath(QStringLiteral("list.rtf"));
        window.SaveRtf();
        EXPECT_EQ(ReadRtf(ReadAll(savePath_)).Lines(), lines);

        savePath_ = dir_.filePath(QStringLiteral("list.txt"));
        OnExport = [&](PartsListExportDialog& exportDialog) {
            // Field names add a header row, and empty lines keep the group gap as a blank row:
            // header, C1, blank, R1, R2 and R10 make 6 rows.
            exportDialog.FieldNamesBox()->setChecked(true);
            exportDialog.EmptyLinesBox()->setChecked(true);
            QTableWidget* preview = exportDialog.Preview();
            EXPECT_EQ(preview->horizontalHeaderItem(0)->text(), "Identifier");
            EXPECT_EQ(preview->horizontalHeaderItem(2)->text(), "Comment");
            ASSERT_EQ(preview->rowCount(), 6);
            EXPECT_EQ(preview->item(0, 0)->text(), "Identifier");
            EXPECT_EQ(preview->item(1, 0)->text(), "C1");
            EXPECT_EQ(preview->item(2, 0)->text(), "");
            EXPECT_EQ(preview->item(5, 1)->text(), "1k");
            // The tab-separated file below ends each row with CRLF and has an empty Comment
            // column.
            exportDialog.TabButton()->setChecked(true);
            exportDialog.SaveButton()->click();
        };
        window.Export();
    };
    w.Action(CommandId::PartsList)->trigger();
    ASSERT_EQ(windows_, 1);
    // One filter per save prompt: RTF for SaveRtf first, then text for the export.
    EXPECT_EQ(filters_, (QStringList{"RTF (*.rtf)", "Textfiles (*.txt)"}));
    EXPECT_EQ(ReadAll(savePath_),
              QByteArray("Identifier\tValue\tComment\r\nC1\t100n\t\r\n\t\t\r\nR1\t4k7\t\r\n"
                         "R2\t4k7\t\r\nR10\t1k\t\r\n"));
}

TEST_F(PartsListWindowTest, EditedAndOpenedTextsExportWhatTheirLinesSay) {
    TMainWindow& w = Start();
    ASSERT_TRUE(dir_.isValid());
    openPath_ = dir_.filePath(QStringLiteral("other.rtf"));
    {
        QFile file(openPath_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The outer group is never closed, so reading this file reports damage while keeping the
        // lines it read.
        file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Parts\\par \\par K1\\tab = 24V (coil)\\par "
                   "K2\\tab = 12V\\par");
    }
    OnWindow = [&](PartsListWindow& window) {
        window.CollectValuesBox()->setChecked(false);
        window.FileDataBox()->setChecked(false);
        // ShownList holds a value while the text is still the list built from the pages.
        ASSERT_TRUE(window.ShownList().has_value());

        const std::vector<TRichParagraph> built = window.Paragraphs();
        // An edit: the list is text now, and the export reads its lines.
        QTextCursor cursor = window.TextView()->textCursor();
        cursor.movePosition(QTextCursor::End);
        // Any edit turns the list into plain text: ShownList empties and the export reads the
        // lines instead.
        cursor.insertText(QStringLiteral(" (spare)"));
        EXPECT_FALSE(window.ShownList().has_value());
        // The text keeps the format of every paragraph.
        const std::vector<TRichParagraph> kept = window.Paragraphs();
        ASSERT_EQ(kept.size(), built.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].FontPoints, built[i].FontPoints) << i;
            EXPECT_EQ(kept[i].Bold, built[i].Bold) << i;
            EXPECT_EQ(kept[i].Italic, built[i].Italic) << i;
            EXPECT_EQ(kept[i].Underline, built[i].Underline) << i;
            EXPECT_EQ(kept[i].LeftIndentPoints, built[i].LeftIndentPoints) << i;
            EXPECT_EQ(kept[i].TabStopsPoints, built[i].TabStopsPoints) << i;
        }
        EXPECT_EQ(kept.back().Text, QStringLiteral("R10\t= 1k (spare)"));
        // The edited line "R10\t= 1k (spare)" splits into identifier R10, value 1k and the
        // bracketed comment "spare".
        const TPartsListTable edited = window.ExportTable({});
        // The title and the " " lines are not rows, leaving C1, R1, R2 and R10.
        ASSERT_EQ(edited.size(), 4u);
        EXPECT_EQ(edited[3], (TPartsListCells{"R10", "1k", "spare"}));

        // An opened file replaces the text; damage leaves what was read and a message.
        window.OpenRtf();
        // Each \par ends a line, so the final one leaves an empty last line.
        EXPECT_EQ(window.Lines(), (QStringList{"Parts", "", "K1\t= 24V (coil)", "K2\t= 12V", ""}));
        // Only lines with an identifier and a value become rows. "24V (coil)" splits into value
        // 24V and comment "coil".
        EXPECT_EQ(window.ExportTable({}), (TPartsListTable{{"K1", "24V", "coil"}, {"K2", "12V", ""}}));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].first, QMessageBox::Critical);
        EXPECT_TRUE(messages_[0].second.contains("before its groups are closed"));

        // A change of option builds the list again.
        window.FileDataBox()->setChecked(true);
        EXPECT_TRUE(window.ShownList().has_value());
        EXPECT_TRUE(window.Lines().contains(QStringLiteral("R10\t= 1k")));
    };
    w.Action(CommandId::PartsList)->trigger();
    EXPECT_EQ(windows_, 1);
}

// "&Print..." prints the list as shown into the printer chosen (a PDF file here), which
// poppler's pdftotext reads back; cancelling the printer dialog prints nothing.
TEST_F(PartsListWindowTest, PrintsTheListAsShown) {
    TMainWindow& w = Start();
    QStringList lines;
    OnWindow = [&](PartsListWindow& window) {
        lines = window.Lines();
        // printPath_ is still empty here, so the print dialog is rejected and nothing is written.
        window.PrintButton()->click(); // cancelled: nothing
        printPath_ = dir_.filePath(QStringLiteral("list.pdf"));
        window.PrintButton()->click();
    };
    w.Action(CommandId::PartsList)->trigger();
    // The cancelled first click wrote nothing, so this file comes from the second click.
    ASSERT_TRUE(QFileInfo::exists(printPath_));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "pdftotext is not installed (scripts/install-deps installs it)";
    }
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), printPath_, QStringLiteral("-")});
    // Waits up to 60 seconds for the conversion to finish.
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Each tab-separated piece of each shown line must appear in the extracted text. Only trimmed
    // pieces are compared because the layout may change the spacing.
    for (const QString& line : lines) {
        for (const QString& part : line.split(u'\t', Qt::SkipEmptyParts)) {
            if (!part.trimmed().isEmpty()) {
                EXPECT_TRUE(text.contains(part.trimmed())) << part.toStdString() << "\n"
                                                           << text.toStdString();
            }
        }
    }
}

} // namespace
} // namespace korvo
