/*
 * Builds the numbering order dialog: three radio buttons choose no order, columns or rows, and a
 * spin box holds the grid step in millimetres. The spin box's group is enabled only while an order
 * is chosen. SetOrder presets both from page units; Order and Grid read them back, and the step is
 * converted between page units and millimetres by a factor of ten. The constructor ends with
 * SetOrder(None, 100).
 */
#include "dialogs/numberingorderdialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Neu nummerieren", "Renumber", "Renuméroter"};
constexpr TDialogText kSortGroup{"Geometrische Sortierung", "Geometrical sort", "Tri géométrique"};
constexpr TDialogText kNone{"&Keine", "&None", "&Aucun"};
constexpr TDialogText kColumns{"&Spalten", "C&olumns", "&Colonnes"};
constexpr TDialogText kRows{"&Zeilen", "&Rows", "&Lignes"};
constexpr TDialogText kGridGroup{"Geometrisches Raster", "Geometrical grid", "Grille géométrique"};

} // namespace

NumberingOrderDialog::NumberingOrderDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NumberingOrderDialog"));
    setWindowTitle(DialogText(kTitle));

    auto* sortGroup = new QGroupBox(DialogText(kSortGroup), this);
    none_ = new QRadioButton(DialogText(kNone), sortGroup);
    columns_ = new QRadioButton(DialogText(kColumns), sortGroup);
    rows_ = new QRadioButton(DialogText(kRows), sortGroup);
    auto* sortLayout = new QVBoxLayout(sortGroup);
    // The three buttons share one group box parent, so Qt's auto-exclusive radio buttons keep
    // exactly one checked. Every toggle checks again whether the grid group should be enabled.
    for (QRadioButton* button : {none_, columns_, rows_}) {
        sortLayout->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this] { UpdateGridGroup(); });
    }

    gridGroup_ = new QGroupBox(DialogText(kGridGroup), this);
    grid_ = new QSpinBox(gridGroup_);
    grid_->setObjectName(QStringLiteral("GridBox"));
    // The millimetre range comes from the numbering limits; SetOrder clamps preset values into the
    // same range.
    grid_->setRange(kMinNumberingGridMm, kMaxNumberingGridMm);
    grid_->setSuffix(QStringLiteral(" mm"));
    auto* gridLayout = new QVBoxLayout(gridGroup_);
    gridLayout->addWidget(grid_);

    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    cancel_ = buttons.Cancel;
    help_ = AddHelpButton(buttons, *this, kNumberingHelpTopic);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sortGroup);
    layout->addWidget(gridGroup_);
    layout->addWidget(buttons.Box);
    // Default preset: no order and 100 page units, which shows as 10 mm.
    SetOrder(TNumberingOrder::None, 100);
}

void NumberingOrderDialog::SetOrder(TNumberingOrder order, std::int32_t grid) {
    switch (order) {
    case TNumberingOrder::Columns:
        columns_->setChecked(true);
        break;
    case TNumberingOrder::Rows:
        rows_->setChecked(true);
        break;
    case TNumberingOrder::None:
    default:
        none_->setChecked(true);
        break;
    }
    // Integer division by ten, then clamped. Example: 125 page units show as 12 mm, and Grid()
    // then returns 120, so steps below ten units are lost. Values that are too small or too large
    // are moved to the nearest limit.
    grid_->setValue(std::clamp(grid / 10, kMinNumberingGridMm, kMaxNumberingGridMm));
    // Called directly because setChecked on a button that is already checked emits no toggled
    // signal.
    UpdateGridGroup();
}

// When neither Columns nor Rows is checked, the order is None.
TNumberingOrder NumberingOrderDialog::Order() const {
    if (columns_->isChecked()) {
        return TNumberingOrder::Columns;
    }
    return rows_->isChecked() ? TNumberingOrder::Rows : TNumberingOrder::None;
}

std::int32_t NumberingOrderDialog::Grid() const {
    return grid_->value() * 10;
}

void NumberingOrderDialog::UpdateGridGroup() {
    // The grid step only matters for an ordered run, so its group is disabled while None is
    // checked.
    gridGroup_->setEnabled(!none_->isChecked());
}

// F1 calls OnHelp with the numbering topic when the callback is set; otherwise the key gets
// QDialog's default handling.
void NumberingOrderDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && OnHelp) {
        OnHelp(kNumberingHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace korvo
