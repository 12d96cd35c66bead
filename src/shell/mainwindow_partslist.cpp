// The parts-list command: the page choice, then the parts-list window over the components of the
// chosen pages.
#include "shell/mainwindow.h"

#include "dialogs/pagechoicedialog.h"
#include "dialogs/partslistwindow.h"
#include "editor/page.h"
#include "lists/partslist.h"
#include "shell/texts.h"

#include <QAbstractTextDocumentLayout>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

namespace korvo {

namespace {

// Indexed by LanguageIndex, so it holds one caption per language the program uses.
constexpr std::array<const char*, 3> kChoiceCaption{"Stückliste erstellen", "Create component list",
                                                    "Créer la liste des composants"};

} // namespace

void TMainWindow::RoutePartsList() {
    Route(CommandId::PartsList, [this] { onPartsList(); });
}

// Created once with the main window as parent; its file, message, dialog and print hooks are wired
// only then.
PartsListWindow& TMainWindow::PartsListView() {
    if (partsListWindow_ == nullptr) {
        partsListWindow_ = new PartsListWindow(this);
        PartsListWindow& window = *partsListWindow_;
        // Uses the ChooseOpenFile function when set, otherwise the Qt open dialog in the dialog
        // folder.
        window.ChooseOpenFile = [this](const QString& filter) {
            return ChooseOpenFile ? ChooseOpenFile(DialogFolder(), filter)
                                  : QFileDialog::getOpenFileName(this, {}, DialogFolder(), filter);
        };
        window.ChooseSaveFile = [this](const QString& filter, const QString& suffix) {
            return ChooseSavePath(DialogFolder(), {}, filter, suffix);
        };
        window.ShowMessage = [this](QMessageBox::Icon icon, const QString& text) { ShowMessage(icon, text); };
        window.ExecDialog = [this](QDialog& dialog) { return RunDialog(dialog); };
        window.Print = [this](const QTextDocument& text, int topMm, int leftMm) {
            PrintPartsList(text, topMm, leftMm);
        };
    }
    return *partsListWindow_;
}

// Nothing is printed when the print dialog is cancelled. Only the left and top margins come from
// the arguments; right and bottom are zero.
void TMainWindow::PrintPartsList(const QTextDocument& text, int topMm, int leftMm) {
    static constexpr std::array<const char*, 3> kJobTitle{"Stückliste", "Component list",
                                                          "Liste des composants"};
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromUtf8(kJobTitle[static_cast<std::size_t>(LanguageIndex())]));
    QPrintDialog dialog(&printer, this);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    // The text starts at the borders and reaches the full printable width and height.
    printer.setPageMargins(QMarginsF(leftMm, topMm, 0, 0), QPageLayout::Millimeter);
    // The layout is changed on a clone sized to the printer's printable area in device pixels, so
    // the window's own document keeps its layout.
    const std::unique_ptr<QTextDocument> copy(text.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    QTextFrameFormat root = copy->rootFrame()->frameFormat();
    // The root frame margin is zeroed so the text starts exactly at the page margins set above.
    root.setMargin(0);
    copy->rootFrame()->setFrameFormat(root);
    copy->print(&printer);
}

void TMainWindow::onPartsList() {
    // With no pages there is nothing to list, so the command does nothing.
    if (Pages.empty()) {
        return;
    }
    PageChoiceDialog choice(this);
    choice.setWindowTitle(QString::fromUtf8(kChoiceCaption[static_cast<std::size_t>(LanguageIndex())]));
    choice.setWindowIcon(Action(CommandId::PartsList)->icon());
    QStringList names;
    for (const auto& page : Pages) {
        names << page->PageName;
    }
    choice.SetPages(names, Document.CurrentPageIndex);
    if (RunDialog(choice) != QDialog::Accepted) {
        return;
    }
    // Chosen pages and their names are gathered in the order ChosenPages gives, with the
    // document's file name and the current time for the list's file data.
    std::vector<TEditor*> chosen;
    TPartsListFileData fileData;
    fileData.FileName = DocumentFileName;
    for (const int index : choice.ChosenPages()) {
        TEditor* page = Pages[static_cast<std::size_t>(index)].get();
        chosen.push_back(page);
        fileData.PageNames << page->PageName;
    }
    SetPartsListTimeToNow(fileData);
    PartsListWindow& window = PartsListView();
    window.SetComponents(GatherPartsListComponents(chosen), std::move(fileData));
    // The parts-list window runs modally over the components gathered from the chosen pages.
    RunDialog(window);
}

} // namespace korvo
