/*
 * Builds the special-shape dialog as four tab pages (polygon, star, table, sine curve), each
 * laying out spin boxes, a radio pair or check boxes on a grid, with OK, Cancel and Help below.
 * Params() reads every control, including the current tab index, into one TSpecialShapeParams, and
 * SetParams() writes a clamped copy back. The constructor ends with SetParams({}), so every
 * control starts from default params brought into range. Ticking "Text labels" enables or greys
 * the text-height row through a signal, and F1 goes to OnHelp when it is set.
 */
#include "dialogs/specialshapedialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvo {

namespace {

// Each TDialogText holds the German, English and French wording, and DialogText turns it into the
// QString that is shown.
constexpr TDialogText kTitle{"Sonderform", "Special form", "Formes spéciales"};
constexpr TDialogText kPolygonPage{"Vieleck", "Polygon", "Polygone"};
constexpr TDialogText kStarPage{"Stern", "Star", "Etoile"};
constexpr TDialogText kTablePage{"Tabelle", "Table", "Table"};
constexpr TDialogText kSinePage{"Sinuskurve", "Sine curve", "Courbe sinus"};
constexpr TDialogText kEdges{"Ecken:", "Edges:", "Bords:"};
constexpr TDialogText kAngleOffset{"Winkeloffset:", "Angle offset:", "Offset angle:"};
constexpr TDialogText kEdgeDepth{"Zackentiefe:", "Edge depth:", "Profond.bords:"};
constexpr TDialogText kAsLine{"Als Linie", "As line", "Comme une ligne"};
constexpr TDialogText kAsPolygon{"Als Polygon", "As polygon", "Comme un polygone"};
constexpr TDialogText kColumns{"Spalten:", "Columns:", "Colonnes:"};
constexpr TDialogText kRows{"Zeilen:", "Rows:", "Lignes:"};
constexpr TDialogText kFrame{"Rahmen", "Frame", "Cadre"};
constexpr TDialogText kTextLabels{"Textbeschriftung", "Text labels", "Etiquette texte"};
constexpr TDialogText kTextHeight{"Texthöhe:", "Text height:", "Hauteur texte:"};
constexpr TDialogText kOfCellHeight{"% der Zellenhöhe", "% of cell height", "% hauteur cellule"};
constexpr TDialogText kWaves{"Schwingungen:", "Waves:", "Ondulations:"};

// The object name lets a field be found by name. A later setValue outside [min, max] is clamped by
// QSpinBox to the nearest bound.
QSpinBox* Spin(const char* name, int min, int max, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(min, max);
    return spin;
}

// setBuddy ties the label to its field, so an & shortcut in the label text would move focus to
// that field.
QLabel* Label(const TDialogText& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(DialogText(text), parent);
    label->setBuddy(buddy);
    return label;
}

// A page of label, field and unit rows, its content at the top.
QGridLayout* PageGrid(QWidget* page) {
    auto* grid = new QGridLayout(page);
    // Columns 0 to 2 hold label, field and unit, and the empty column 3 takes all spare width, so
    // those three keep their natural widths and stay at the left edge.
    grid->setColumnStretch(3, 1);
    return grid;
}

} // namespace

SpecialShapeDialog::SpecialShapeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SpecialShapeDialog"));
    setWindowTitle(DialogText(kTitle));
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("ShapePages"));
    // Every page's tab in sight.
    pages_->setUsesScrollButtons(false);

    // Regular polygon.
    auto* polygon = new QWidget(pages_);
    polygon->setObjectName(QStringLiteral("PolygonPage"));
    polygonEdges_ = Spin("PolygonEdgesField", kMinShapeEdges, kMaxShapeEdges, polygon);
    polygonAngle_ = Spin("PolygonAngleField", 0, kMaxShapeAngle, polygon);
    polygonLine_ = new QRadioButton(DialogText(kAsLine), polygon);
    polygonLine_->setObjectName(QStringLiteral("PolygonAsLineOption"));
    polygonShape_ = new QRadioButton(DialogText(kAsPolygon), polygon);
    polygonShape_->setObjectName(QStringLiteral("PolygonAsPolygonOption"));
    // The group keeps the two options exclusive. SetParams checks one of them, so after
    // construction exactly one is checked and Params can read the mode from the line option alone.
    auto* polygonGroup = new QButtonGroup(polygon);
    polygonGroup->addButton(polygonLine_);
    polygonGroup->addButton(polygonShape_);
    auto* polygonGrid = PageGrid(polygon);
    polygonGrid->addWidget(Label(kEdges, polygonEdges_, polygon), 0, 0);
    polygonGrid->addWidget(polygonEdges_, 0, 1);
    polygonGrid->addWidget(Label(kAngleOffset, polygonAngle_, polygon), 1, 0);
    polygonGrid->addWidget(polygonAngle_, 1, 1);
    polygonGrid->addWidget(new QLabel(QStringLiteral("°"), polygon), 1, 2);
    // The option spans one row and three columns, so its text may run across the label, field and
    // unit columns.
    polygonGrid->addWidget(polygonLine_, 2, 0, 1, 3);
    polygonGrid->addWidget(polygonShape_, 3, 0, 1, 3);
    // The empty row below the last control takes all spare height, which holds the rows at the
    // top.
    polygonGrid->setRowStretch(4, 1);

    // Star.
    auto* star = new QWidget(pages_);
    star->setObjectName(QStringLiteral("StarPage"));
    starEdges_ = Spin("StarEdgesField", kMinShapeEdges, kMaxShapeEdges, star);
    // The depth is entered in percent, as the unit label beside the field shows.
    starDepth_ = Spin("StarDepthField", kMinStarDepth, kMaxStarDepth, star);
    starAngle_ = Spin("StarAngleField", 0, kMaxShapeAngle, star);
    starLine_ = new QRadioButton(DialogText(kAsLine), star);
    starLine_->setObjectName(QStringLiteral("StarAsLineOption"));
    starShape_ = new QRadioButton(DialogText(kAsPolygon), star);
    starShape_->setObjectName(QStringLiteral("StarAsPolygonOption"));
    auto* starGroup = new QButtonGroup(star);
    starGroup->addButton(starLine_);
    starGroup->addButton(starShape_);
    auto* starGrid = PageGrid(star);
    starGrid->addWidget(Label(kEdges, starEdges_, star), 0, 0);
    starGrid->addWidget(starEdges_, 0, 1);
    starGrid->addWidget(Label(kEdgeDepth, starDepth_, star), 1, 0);
    starGrid->addWidget(starDepth_, 1, 1);
    starGrid->addWidget(new QLabel(QStringLiteral("%"), star), 1, 2);
    starGrid->addWidget(Label(kAngleOffset, starAngle_, star), 2, 0);
    starGrid->addWidget(starAngle_, 2, 1);
    starGrid->addWidget(new QLabel(QStringLiteral("°"), star), 2, 2);
    starGrid->addWidget(starLine_, 3, 0, 1, 3);
    starGrid->addWidget(starShape_, 4, 0, 1, 3);
    starGrid->setRowStretch(5, 1);

    // Table.
    auto* table = new QWidget(pages_);
    table->setObjectName(QStringLiteral("TablePage"));
    // Columns and rows start at 1, so a table has at least one cell in each direction.
    columns_ = Spin("TableColumnsField", 1, kMaxTableCells, table);
    rows_ = Spin("TableRowsField", 1, kMaxTableCells, table);
    frame_ = new QCheckBox(DialogText(kFrame), table);
    frame_->setObjectName(QStringLiteral("TableFrameBox"));
    text_ = new QCheckBox(DialogText(kTextLabels), table);
    text_->setObjectName(QStringLiteral("TableTextBox"));
    textHeight_ = Spin("TableTextHeightField", kMinTableTextHeight, kMaxTableTextHeight, table);
    // The label and unit are kept as members so that ShowTextHeightEnabled can grey them together
    // with the field.
    textHeightLabel_ = Label(kTextHeight, textHeight_, table);
    textHeightUnit_ = new QLabel(DialogText(kOfCellHeight), table);
    auto* tableGrid = PageGrid(table);
    tableGrid->addWidget(Label(kColumns, columns_, table), 0, 0);
    tableGrid->addWidget(columns_, 0, 1);
    tableGrid->addWidget(Label(kRows, rows_, table), 1, 0);
    tableGrid->addWidget(rows_, 1, 1);
    tableGrid->addWidget(frame_, 2, 0, 1, 3);
    tableGrid->addWidget(text_, 3, 0, 1, 3);
    tableGrid->addWidget(textHeightLabel_, 4, 0);
    tableGrid->addWidget(textHeight_, 4, 1);
    tableGrid->addWidget(textHeightUnit_, 4, 2);
    tableGrid->setRowStretch(5, 1);

    // Sine curve.
    auto* sine = new QWidget(pages_);
    sine->setObjectName(QStringLiteral("SinePage"));
    waves_ = Spin("SineWavesField", 1, kMaxSineWaves, sine);
    auto* sineGrid = PageGrid(sine);
    sineGrid->addWidget(Label(kWaves, waves_, sine), 0, 0);
    sineGrid->addWidget(waves_, 0, 1);
    sineGrid->setRowStretch(1, 1);

    // The order of the tabs fixes the index that Params().Page stores and SetParams restores: 0
    // polygon, 1 star, 2 table, 3 sine curve.
    pages_->addTab(polygon, DialogText(kPolygonPage));
    pages_->addTab(star, DialogText(kStarPage));
    pages_->addTab(table, DialogText(kTablePage));
    pages_->addTab(sine, DialogText(kSinePage));

    // The help button goes into the same box as OK and Cancel and is bound to this dialog's help
    // topic.
    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    cancel_ = buttons.Cancel;
    help_ = AddHelpButton(buttons, *this, kSpecialShapeHelpTopic);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons.Box);
    // At least the designed size, and never less than the texts of the language need.
    setMinimumSize(layout->minimumSize().expandedTo(QSize(258, 243)));

    // This keeps the text-height row in step with the user's clicks. toggled is emitted only when
    // the state actually changes.
    connect(text_, &QCheckBox::toggled, this, [this] { ShowTextHeightEnabled(); });
    // Default-constructed params go through ClampSpecialShapeParams, so every field starts inside
    // its range and each radio pair starts with one option checked.
    SetParams({});
}

// The values are read live from the controls, so the result reflects the dialog at the moment of
// the call, whether or not it was accepted.
TSpecialShapeParams SpecialShapeDialog::Params() const {
    TSpecialShapeParams p;
    p.Page = pages_->currentIndex();
    p.PolygonEdges = polygonEdges_->value();
    p.PolygonAngle = polygonAngle_->value();
    p.PolygonAsLine = polygonLine_->isChecked();
    p.StarEdges = starEdges_->value();
    p.StarDepth = starDepth_->value();
    p.StarAngle = starAngle_->value();
    p.StarAsLine = starLine_->isChecked();
    p.TableColumns = columns_->value();
    p.TableRows = rows_->value();
    p.TableFrame = frame_->isChecked();
    p.TableText = text_->isChecked();
    p.TableTextHeight = textHeight_->value();
    p.SineWaves = waves_->value();
    return p;
}

// The input is clamped first, so the tab index and the spin values handed to the controls are
// already in range.
void SpecialShapeDialog::SetParams(const TSpecialShapeParams& params) {
    const TSpecialShapeParams p = ClampSpecialShapeParams(params);
    pages_->setCurrentIndex(p.Page);
    polygonEdges_->setValue(p.PolygonEdges);
    polygonAngle_->setValue(p.PolygonAngle);
    (p.PolygonAsLine ? polygonLine_ : polygonShape_)->setChecked(true);
    starEdges_->setValue(p.StarEdges);
    starDepth_->setValue(p.StarDepth);
    starAngle_->setValue(p.StarAngle);
    (p.StarAsLine ? starLine_ : starShape_)->setChecked(true);
    columns_->setValue(p.TableColumns);
    rows_->setValue(p.TableRows);
    frame_->setChecked(p.TableFrame);
    text_->setChecked(p.TableText);
    textHeight_->setValue(p.TableTextHeight);
    waves_->setValue(p.SineWaves);
    // This is called directly because setChecked emits no toggled when text_ already had that
    // state, and the row would then stay as it was.
    ShowTextHeightEnabled();
}

// A disabled field keeps its value, and Params still reports TableTextHeight.
void SpecialShapeDialog::ShowTextHeightEnabled() {
    const bool on = text_->isChecked();
    textHeightLabel_->setEnabled(on);
    textHeight_->setEnabled(on);
    textHeightUnit_->setEnabled(on);
}

// F1 is consumed only when OnHelp is set. Every other key, and F1 without a handler, goes to
// QDialog, so Escape and Enter keep their usual meaning.
void SpecialShapeDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && OnHelp) {
        OnHelp(kSpecialShapeHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace korvo
