// The inscription dialog ("Inscription"): fonts and heights for the designators, values and
// contacts of components, a preview of a component sketch labelled with them, and the scope the
// main window applies them to (ApplyInscription). Created for each use.
#pragma once

#include "editor/inscription.h"

#include <QDialog>
#include <QFont>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvo {

inline constexpr int kInscriptionHelpTopic = 4510;

enum class TInscriptionPart : std::uint8_t { Designator, Value, Contact };

class InscriptionDialog : public QDialog {
    Q_OBJECT

public:
    explicit InscriptionDialog(QWidget* parent = nullptr);

    // Fills the controls; heights come into 1..10000.
    void SetInscription(const TInscription& inscription);
    // The three fonts with their fields' heights, and the scope.
    [[nodiscard]] TInscription Inscription() const;

    // Asks the user for a font, preset with the current one at size 24; nullopt when cancelled.
    // Unset: the platform's font dialog (scalable fonts, with underline and strike-out).
    std::function<std::optional<TTextFont>(const TTextFont& current)> ChooseFont;
    // Called with kInscriptionHelpTopic for the help button and F1.
    std::function<void(int topic)> OnHelp;

    // The pixel height of a sample label for a height in tenths of a millimetre: 3 mm shows 39
    // pixels.
    [[nodiscard]] static int PreviewPixelHeight(int height);
    // The font a sample label is drawn with in the preview.
    [[nodiscard]] QFont SampleFont(TInscriptionPart part) const;
    // Where a sample label stands in the preview (for the contact part: the left number).
    [[nodiscard]] QRect SampleRect(TInscriptionPart part) const;
    // The component sketch's body in the preview.
    [[nodiscard]] QRect BodyRect() const;

    [[nodiscard]] QSpinBox* HeightEdit(TInscriptionPart part) const { return parts_[Index(part)].height; }
    [[nodiscard]] QPushButton* FontButton(TInscriptionPart part) const { return parts_[Index(part)].button; }
    [[nodiscard]] QRadioButton* ScopeButton(TInscriptionScope scope) const {
        return scopes_[static_cast<std::size_t>(scope)];
    }
    [[nodiscard]] QWidget* Preview() const { return preview_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }
    [[nodiscard]] QPushButton* HelpButton() const { return help_; }

    // Draws the preview (the preview widget's paint).
    void PaintPreview(QPainter& painter) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    static std::size_t Index(TInscriptionPart part) { return static_cast<std::size_t>(part); }
    void FontClicked(TInscriptionPart part);
    [[nodiscard]] QString SampleText(TInscriptionPart part) const;

    struct Part {
        QSpinBox* height = nullptr;
        QPushButton* button = nullptr;
        TTextFont font;
    };
    std::array<Part, 3> parts_;
    std::array<QRadioButton*, 3> scopes_{};
    QWidget* preview_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

} // namespace korvo
