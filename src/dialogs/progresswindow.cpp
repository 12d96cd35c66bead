/*
 * Shows the progress of a long run in an application-modal window and turns a Cancel press, Escape
 * or closing into a flag the run polls. Show sets the title and the bar, then processes pending
 * events so that a click can reach the button. reject only sets the flag, so the window stays open
 * until its owner closes it.
 */
#include "dialogs/progresswindow.h"

#include "dialogs/dialogtext.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo {

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QStringLiteral("Korvo"));
    setWindowModality(Qt::ApplicationModal);
    title_ = new QLabel(this);
    // Plain text, so a title is never read as markup.
    title_->setTextFormat(Qt::PlainText);
    title_->setMinimumWidth(280);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    cancel_ = new QPushButton(DialogText(kCancelText), this);
    connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
}

bool ProgressWindow::Show(const QString& title, int percent) {
    title_->setText(title);
    bar_->setValue(percent);
    QCoreApplication::processEvents();
    return !cancelled_;
}

void ProgressWindow::reject() {
    cancelled_ = true;
}

} // namespace korvo
