// A colour list of the property dialogs: the sixteen standard colours, each with a swatch and its
// name, and a last entry "Custom..." that opens the colour dialog. A colour that is not standard
// is shown as an entry of its own ("$BBGGRR") above "Custom...".
#pragma once

#include "objects/geometry.h"

#include <QComboBox>

#include <array>

#include <functional>
#include <optional>

namespace korvo {

class TColorCombo : public QComboBox {
    Q_OBJECT

public:
    explicit TColorCombo(QWidget* parent = nullptr);

    [[nodiscard]] TColor Color() const { return color_; }
    // Selects the colour's entry (adding a custom entry when it is not standard); sends nothing.
    void SetColor(TColor color);

    // Asks the user for a colour, preset with the current one; nullopt when cancelled. Unset: the
    // platform's colour dialog.
    std::function<std::optional<TColor>(TColor current)> ChooseColor;

signals:
    // The user chose a colour (from the list or through "Custom...").
    void ColorChosen(TColor color);

private:
    void OnActivated(int index);
    int CustomIndex() const { return count() - 1; }
    void ShowColor(TColor color);

    TColor color_ = clBlack;
    bool hasOwnEntry_ = false;
};

// The sixteen standard colours in list order.
[[nodiscard]] const std::array<TColor, 16>& StandardColors();

} // namespace korvo
