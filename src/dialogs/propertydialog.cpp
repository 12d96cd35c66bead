/*
 * Runs object property dialogs against a page. RunPropertyDialog fills the dialog from one object,
 * turns multi-edit on when the dialog's family has several selected objects, and shows the dialog.
 * On OK it opens one TPageChange and hands over to StoreAndApply, which writes the object and,
 * once the user agrees, writes the marked values into every target.
 */
#include "dialogs/propertydialog.h"

#include "editor/page.h"
#include "editor/pagechange.h"

#include <QKeyEvent>
#include <QMessageBox>

namespace korvo {

TPropertyDialog::TPropertyDialog(QWidget* parent) : QDialog(parent) {}

void TPropertyDialog::keyPressEvent(QKeyEvent* event) {
    // F1 is taken only when a help handler and a nonzero topic both exist; otherwise the key goes
    // on to QDialog, so Escape and Enter keep their meaning.
    if (event->key() == Qt::Key_F1 && OnHelp && HelpTopic() != 0) {
        OnHelp(HelpTopic());
        return;
    }
    QDialog::keyPressEvent(event);
}

std::vector<TElement*> PropertyTargets(TEditor& page, std::uint32_t kinds) {
    return TEditor::ObjectsOfKinds(page.Objects, kinds, true);
}

bool ConfirmApplyToAll(QWidget* parent, const TPropertyDialogHooks& hooks) {
    const QString question = DialogText(kApplyToAllText);
    if (hooks.Confirm) {
        return hooks.Confirm(question);
    }
    return QMessageBox::question(parent, QStringLiteral("Korvo"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

TPropertyResult RunPropertyDialog(TEditor& page, TElement& object, TPropertyDialog& dialog,
                                  std::uint32_t kinds, const TPropertyDialogHooks& hooks) {
    dialog.LoadFromObject(object);
    dialog.ClearChangeMarks();
    const std::vector<TElement*> targets = PropertyTargets(page, kinds);
    // Multi-edit needs at least two targets; with one selected object, or none, only the object
    // asked about is edited.
    dialog.SetMultiEdit(targets.size() > 1);
    // The guard's destructor runs on every return below, whether cancelled, refused or changed, so
    // the dialog never keeps marks or multi-edit past this call.
    struct EndDialog {
        TPropertyDialog& dialog;
        ~EndDialog() {
            dialog.ClearChangeMarks();
            dialog.SetMultiEdit(false);
        }
    } end{dialog};

    const int answer = hooks.Exec ? hooks.Exec(dialog) : dialog.exec();
    if (answer != QDialog::Accepted) {
        return TPropertyResult::Cancelled;
    }
    TPageChange change(page);
    // When the change cannot be opened, the dialog's values are dropped and the object stays as it
    // was.
    if (!change) {
        return TPropertyResult::Refused;
    }
    StoreAndApply(page, object, dialog, targets, hooks);
    return TPropertyResult::Changed;
}

void StoreAndApply(TEditor& page, TElement& object, TPropertyDialog& dialog,
                   const std::vector<TElement*>& targets, const TPropertyDialogHooks& hooks) {
    // Invalidating before and after the store covers both the extent the object had and the extent
    // its new values give it.
    page.InvalidateObject(object);
    dialog.StoreToObject(object);
    page.InvalidateObject(object);
    // The question comes only when there are several targets and at least one control is marked;
    // the object itself has been written already, whatever the answer.
    if (targets.size() > 1 && dialog.HasChanges() && ConfirmApplyToAll(&dialog, hooks)) {
        for (TElement* target : targets) {
            page.InvalidateObject(*target);
        }
        dialog.ApplyChanges(targets);
        for (TElement* target : targets) {
            page.InvalidateObject(*target);
        }
    }
}

} // namespace korvo
