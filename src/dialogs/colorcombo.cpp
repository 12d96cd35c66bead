/*
 * Fills a combo box with the sixteen standard colours, each shown as a swatch with a localised
 * name, followed by a trailing Custom entry. ShowColor selects the matching standard entry. For
 * any other colour it creates one extra entry just above Custom, and later calls reuse that entry.
 * OnActivated routes the user's choices through ShowColor and emits ColorChosen, while SetColor
 * does the same without signals when called from code.
 */
#include "dialogs/colorcombo.h"

#include "dialogs/colorpanel.h"
#include "dialogs/dialogtext.h"
#include "objects/canvas.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace korvo {

namespace {

constexpr std::array<TDialogText, 16> kColorNames{{
    {"Schwarz", "Black", "Noir"},
    {"Kastanienbraun", "Maroon", "Marron"},
    {"Grün", "Green", "Vert"},
    {"Oliv", "Olive", "Olive"},
    {"Marineblau", "Navy", "Bleu marine"},
    {"Violett", "Purple", "Violet"},
    {"Blaugrün", "Teal", "Sarcelle"},
    {"Grau", "Gray", "Gris"},
    {"Silber", "Silver", "Argent"},
    {"Rot", "Red", "Rouge"},
    {"Hellgrün", "Lime", "Vert clair"},
    {"Gelb", "Yellow", "Jaune"},
    {"Blau", "Blue", "Bleu"},
    {"Fuchsia", "Fuchsia", "Fuchsia"},
    {"Aqua", "Aqua", "Aqua"},
    {"Weiß", "White", "Blanc"},
}};
constexpr TDialogText kCustomText{"Benutzerdefiniert...", "Custom...", "Personnalisée..."};

QIcon Swatch(TColor color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // Drawing to width-1 and height-1 keeps the outline inside the pixmap.
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

} // namespace

const std::array<TColor, 16>& StandardColors() {
    // Index i here matches kColorNames[i], and the constructor stores each value as the item data
    // that findData searches.
    static const std::array<TColor, 16> colors{0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                               0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                               0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    return colors;
}

TColorCombo::TColorCombo(QWidget* parent) : QComboBox(parent) {
    for (std::size_t i = 0; i < StandardColors().size(); ++i) {
        addItem(Swatch(StandardColors()[i]), DialogText(kColorNames[i]), StandardColors()[i]);
    }
    addItem(DialogText(kCustomText));
    setCurrentIndex(0);
    connect(this, &QComboBox::activated, this, &TColorCombo::OnActivated);
}

void TColorCombo::ShowColor(TColor color) {
    color_ = color;
    const int standard = findData(color);
    // The upper bound keeps the extra entry, which also carries colour data, from being treated as
    // standard.
    if (standard >= 0 && standard < static_cast<int>(StandardColors().size())) {
        setCurrentIndex(standard);
        return;
    }
    const QString name =
        QStringLiteral("$%1").arg(static_cast<uint>(color) & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
    if (!hasOwnEntry_) {
        insertItem(CustomIndex(), Swatch(color), name, color);
        hasOwnEntry_ = true;
    } else {
        // Inserting at CustomIndex pushed Custom down one place, so the extra entry always sits at
        // CustomIndex() - 1: with 18 items it is index 16 and Custom is 17.
        const int own = CustomIndex() - 1;
        setItemIcon(own, Swatch(color));
        setItemText(own, name);
        setItemData(own, color);
    }
    setCurrentIndex(CustomIndex() - 1);
}

void TColorCombo::SetColor(TColor color) {
    const QSignalBlocker block(this);
    ShowColor(color);
}

void TColorCombo::OnActivated(int index) {
    if (index != CustomIndex()) {
        ShowColor(itemData(index).toInt());
        emit ColorChosen(color_);
        return;
    }
    const std::optional<TColor> chosen = AskForColor(ChooseColor, color_, this);
    if (!chosen) {
        SetColor(color_); // back to the entry shown before
        return;
    }
    ShowColor(*chosen);
    emit ColorChosen(color_);
}

} // namespace korvo
