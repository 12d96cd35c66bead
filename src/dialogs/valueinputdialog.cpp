/*
 * Builds a one-field number dialog whose title and allowed range follow the kind it is given, with
 * the starting value shown in the current locale's form. accept() parses the text back and checks
 * it against the stored range. A valid value is kept and the dialog closes. Otherwise the range
 * message goes to ShowRefusal or a message box, and the dialog stays open with the field ready for
 * retyping.
 */
#include "dialogs/valueinputdialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"

#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QVBoxLayout>

#include <cmath>

namespace korvo {

namespace {

constexpr TDialogText kRotateTitle{"Drehen ... °", "Rotate ... °", "Rotation ... °"};
constexpr TDialogText kScaleTitle{"Skalieren ... %", "Scale ... %", "Echelle ... %"};
constexpr TDialogText kZoomTitle{"Zoomfaktor:", "Zoom factor:", "Facteur de zoom :"};
constexpr TDialogText kOutOfRange{"Bitte geben Sie eine Zahl zwischen %1 und %2 ein.",
                                  "Please enter a number between %1 and %2.",
                                  "Veuillez entrer un nombre entre %1 et %2."};

} // namespace

QString ValueInputTitle(TValueInput kind) {
    switch (kind) {
    case TValueInput::RotateAngle:
        return DialogText(kRotateTitle);
    case TValueInput::ScalePercent:
        return DialogText(kScaleTitle);
    case TValueInput::ZoomFactor:
        // ZoomFactor leaves the switch so that the return below serves it and any value outside
        // the enum alike; the function always yields a title.
        break;
    }
    return DialogText(kZoomTitle);
}

TValueRange ValueInputRange(TValueInput kind) {
    switch (kind) {
    case TValueInput::RotateAngle:
        return {-360, 360};
    case TValueInput::ScalePercent:
        return {20, 500};
    case TValueInput::ZoomFactor:
        break;
    }
    // Zoom and any unlisted kind share this range; both bounds are accepted by accept(), so 0.17
    // and 99.9 pass while 0.16 does not.
    return {0.17, 99.9};
}

QString FormatInputValue(double value) {
    // Fifteen significant digits in 'g' form drop trailing zeros, so 12.5 shows as "12.5" (or
    // "12,5" under a comma locale) rather than "12.500000".
    return QLocale().toString(value, 'g', 15);
}

std::optional<double> ParseInputValue(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok) {
        // When the locale's own form fails, the C locale is tried, so a point-decimal text is
        // still accepted under a comma locale.
        value = QLocale::c().toDouble(trimmed, &ok);
    }
    // The C parser can yield infinity or NaN; those are refused like text that is not a number.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

ValueInputDialog::ValueInputDialog(TValueInput kind, double value, QWidget* parent)
    : QDialog(parent), range_(ValueInputRange(kind)), value_(value) {
    setObjectName(QStringLiteral("ValueInputDialog"));
    setWindowTitle(ValueInputTitle(kind));
    field_ = new QLineEdit(FormatInputValue(value), this);
    field_->setObjectName(QStringLiteral("ValueField"));
    // With the text selected, the first key typed replaces the old value.
    field_->selectAll();
    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    cancel_ = buttons.Cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field_);
    layout->addWidget(buttons.Box);
    field_->setFocus();
}

void ValueInputDialog::accept() {
    const std::optional<double> value = ParseInputValue(field_->text());
    // Text that is not a number gets the same range message as a number outside the range.
    if (!value || *value < range_.Minimum || *value > range_.Maximum) {
        const QString message =
            DialogText(kOutOfRange).arg(FormatInputValue(range_.Minimum), FormatInputValue(range_.Maximum));
        if (ShowRefusal) {
            ShowRefusal(message);
        } else {
            QMessageBox::information(this, QStringLiteral("Korvo"), message);
        }
        // Returning without QDialog::accept keeps the dialog open and value_ unchanged, with the
        // text reselected for retyping.
        field_->setFocus();
        field_->selectAll();
        return;
    }
    // value_ changes only here, so after Cancel Value() still returns the value passed to the
    // constructor.
    value_ = *value;
    QDialog::accept();
}

} // namespace korvo
