// The small dialog that asks for one number within a range: the angle of "Rotate...", the
// percentage of "Scale..." and the zoom factor of the status bar's zoom label. It opens with the value
// entered last as text; OK takes a value only when it is a number within the range, otherwise a message names
// the range and the dialog stays open.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace korvo {

// What the dialog asks for; the title follows the user-interface language.
enum class TValueInput : std::uint8_t { RotateAngle, ScalePercent, ZoomFactor };

struct TValueRange {
    double Minimum = 0;
    double Maximum = 0;
};

[[nodiscard]] QString ValueInputTitle(TValueInput kind);
[[nodiscard]] TValueRange ValueInputRange(TValueInput kind);

class ValueInputDialog : public QDialog {
    Q_OBJECT

public:
    explicit ValueInputDialog(TValueInput kind, double value, QWidget* parent = nullptr);

    // The value entered, once the dialog was confirmed.
    [[nodiscard]] double Value() const { return value_; }
    [[nodiscard]] TValueRange Range() const { return range_; }

    [[nodiscard]] QLineEdit* ValueField() const { return field_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }

    // Where the message about a value outside the range goes; unset shows a message box captioned
    // "Korvo".
    std::function<void(const QString& message)> ShowRefusal;

    // Takes the text when it is a number within the range; otherwise the message and no close.
    void accept() override;

private:
    TValueRange range_;
    double value_ = 0;
    QLineEdit* field_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// A number as the dialogs show it: the shortest form, with the locale's decimal separator.
[[nodiscard]] QString FormatInputValue(double value);
// The number in a text in the locale's form or with a point; none for anything else.
[[nodiscard]] std::optional<double> ParseInputValue(const QString& text);

} // namespace korvo
