// A colour panel of the property dialogs: a small field filled with its colour. A click (or Space
// when it has the focus) opens the colour dialog preset with that colour; when the user
// confirms a colour the panel takes it and sends ColorChosen. Cancel leaves the panel as it was
// and sends nothing.
#pragma once

#include "objects/geometry.h"

#include <QFrame>

#include <functional>
#include <optional>

namespace korvo {

// Asks the user for a colour preset with `current`: through `choose` when set, else the platform's
// colour dialog. Nullopt when cancelled; a colour outside $00BBGGRR (a platform's system colour)
// comes back as black.
[[nodiscard]] std::optional<TColor>
AskForColor(const std::function<std::optional<TColor>(TColor current)>& choose, TColor current,
            QWidget* parent);

class TColorPanel : public QFrame {
    Q_OBJECT

public:
    explicit TColorPanel(QWidget* parent = nullptr);

    [[nodiscard]] TColor Color() const { return color_; }
    void SetColor(TColor color);

    // Asks the user for a colour, preset with the current one; nullopt when cancelled. Unset: the
    // platform's colour dialog. Tests answer for the user here.
    std::function<std::optional<TColor>(TColor current)> ChooseColor;
    // Opens the colour choice as a click would.
    void Choose();

signals:
    void ColorChosen(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TColor color_ = clBlack;
};

} // namespace korvo
