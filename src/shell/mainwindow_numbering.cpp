// "Renumber components...": the page choice, the order dialog preset from the page shown, and the
// run with its progress window, whose Cancel puts the document back as it was.
#include "dialogs/numberingorderdialog.h"
#include "dialogs/pagechoicedialog.h"
#include "dialogs/progresswindow.h"
#include "editor/page.h"
#include "library/numbering.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QApplication>

namespace korvo {

void TMainWindow::RouteNumbering() {
    Route(CommandId::RenumberComponents, [this] { RenumberComponents(); });
}

// Does nothing without a current page or while a gesture on it is still running; cancelling either
// of the two dialogs ends the command before any component changes.
void TMainWindow::RenumberComponents() {
    TEditor* current = CurrentPage();
    if (current == nullptr || current->GestureInProgress()) {
        return;
    }
    PageChoiceDialog pagesDialog(this);
    QStringList names;
    for (const std::unique_ptr<TEditor>& page : Pages) {
        names << page->PageName;
    }
    pagesDialog.SetPages(names, Document.CurrentPageIndex);
    pagesDialog.SetImage(Action(CommandId::RenumberComponents)->icon());
    if (RunDialog(pagesDialog) != QDialog::Accepted) {
        return;
    }
    NumberingOrderDialog orderDialog(this);
    // The order dialog starts from the current page's numbering order and grid, whatever pages
    // were chosen.
    orderDialog.SetOrder(static_cast<TNumberingOrder>(current->NumberingOrder), current->NumberingGrid);
    orderDialog.OnHelp = [this](int topic) { ShowHelpTopic(topic); };
    if (RunDialog(orderDialog) != QDialog::Accepted) {
        return;
    }

    // The wait cursor and the progress window last exactly as long as NumberPages; each progress
    // callback returns progress.Show's result to the numbering run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressWindow progress(this);
    progress.show();
    NumberPages(Pages, pagesDialog.ChosenPages(), orderDialog.Order(), orderDialog.Grid(),
                [&progress](const QString& title, int percent) { return progress.Show(title, percent); });
    progress.hide();
    QApplication::restoreOverrideCursor();
    // The page shown afterwards is repainted and its commands refreshed, since designators on it
    // may have changed.
    if (TEditor* page = CurrentPage()) {
        page->Repaint();
        UpdateCommandStates(page);
    }
}

} // namespace korvo
