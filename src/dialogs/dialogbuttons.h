// The OK and Cancel buttons that every dialog of the program carries, in the user-interface
// language, wired to accept and reject; OK is the default button.
#pragma once

#include "dialogs/dialogtext.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace korvo {

struct TDialogButtons {
    QDialogButtonBox* Box = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
};

inline TDialogButtons AddOkCancelButtons(QDialog& dialog) {
    TDialogButtons b;
    b.Box = new QDialogButtonBox(&dialog);
    b.Ok = b.Box->addButton(DialogText(kOkText), QDialogButtonBox::AcceptRole);
    b.Cancel = b.Box->addButton(DialogText(kCancelText), QDialogButtonBox::RejectRole);
    b.Ok->setDefault(true);
    QObject::connect(b.Box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(b.Box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return b;
}

// A "Help" button beside OK and Cancel: it asks the dialog's OnHelp for the topic, and Enter never
// presses it.
template <typename Dialog>
QPushButton* AddHelpButton(const TDialogButtons& buttons, Dialog& dialog, int topic) {
    QPushButton* help = buttons.Box->addButton(DialogText(kHelpText), QDialogButtonBox::HelpRole);
    help->setAutoDefault(false);
    QObject::connect(buttons.Box, &QDialogButtonBox::helpRequested, &dialog, [&dialog, topic] {
        if (dialog.OnHelp) {
            dialog.OnHelp(topic);
        }
    });
    return help;
}

} // namespace korvo
