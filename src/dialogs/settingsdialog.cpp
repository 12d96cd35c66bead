/*
 * Implements the settings dialog: a tree of ten pages on the left selects a page of a stacked
 * widget, under a title label. SetValues fills every page from one TSettingsDialogValues while
 * filling_ is set, so the change handlers do not write back; Values reads the controls out again.
 * The libraries, the active library and the font presets live in working copies that their
 * controls edit, while the tables are read only when Values runs. accept checks the values and, on
 * a problem, shows its page and message and keeps the dialog open. Each hook falls back to a Qt
 * dialog or message box when unset.
 */
#include "dialogs/settingsdialog.h"

#include "dialogs/colorcombo.h"
#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"
#include "dialogs/dimensionstylepage.h"
#include "dialogs/fontsample.h"
#include "objects/geometry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// The order here must match both SettingsPage and the order in which the constructor adds the
// pages, because one index selects the tree item, the stacked page and the title.
constexpr std::array<TDialogText, kSettingsPageCount> kPageTitles{{
    {"Grundeinstellungen", "General settings", "Paramètres généraux"},
    {"Arbeitsverzeichnisse", "Working-Directories", "Dossiers de travail"},
    {"Bibliotheken", "Libraries", "Bibliothèques"},
    {"Schrift-Voreinstellungen", "Font presets", "Polices par défaut"},
    {"Textkonstanten", "Text constants", "Constantes de texte"},
    {"Benutzervariablen", "User variables", "Variables utilisateur"},
    {"Raster", "Grid", "Grille"},
    {"Bemaßung", "Dimensions", "Cotation"},
    {"Maßstab", "Scale", "Échelle"},
    {"Automatisch speichern", "Autosave", "Sauvegarde automatique"},
}};

// The order must match general_ and the arrays in SetValues and Values: index 0 is the page
// numbers of pages, index 9 the file info.
constexpr std::array<TDialogText, 10> kGeneralBoxes{{
    {"Blätter mit Seitennummern", "Pages with page numbers", "Pages avec numéros de page"},
    {"Bauteile mit Seitennummern", "Components with page numbers", "Composants avec numéros de page"},
    {"Text glätten", "Smooth text", "Lisser le texte"},
    {"Lineal anzeigen", "Show ruler", "Afficher la règle"},
    {"Lineal in Weiß", "Ruler in white", "Règle en blanc"},
    {"Am Raster fangen", "Snap to grid", "Aimanter à la grille"},
    {"Gummiband", "Rubber band", "Élastique"},
    {"An Anschlüssen fangen", "Snap to connections", "Aimanter aux connexions"},
    {"Eingebettete Bilder beim Speichern komprimieren", "Compress embedded bitmaps when saving",
     "Compresser les images incorporées à l'enregistrement"},
    {"Windows-Dateiinfo beim Speichern erhalten", "Keep Windows-Fileinfo when saving",
     "Conserver les infos de fichier Windows à l'enregistrement"},
}};

// One row per folder; the label is also appended to kFolderBrowseTitle to name the folder in the
// browse dialog.
constexpr std::array<TDialogText, 3> kFolderLabels{{
    {"Zeichnungen:", "Drawings:", "Dessins:"},
    {"Formblätter:", "Form sheets:", "Cartouches:"},
    {"Exporte:", "Exports:", "Exportations:"},
}};
constexpr TDialogText kFolderBrowseTitle{"Bitte wählen Sie ein Standardverzeichnis für ",
                                         "Please select a default-directory for ",
                                         "Veuillez choisir un dossier par défaut pour "};
constexpr TDialogText kFolderNote{
    "Wenn Sie diese Felder leer lassen, merkt sich Korvo die zuletzt benutzten Verzeichnisse",
    "If you leave these fields empty, Korvo will remember the last used directories",
    "Si vous laissez ces champs vides, Korvo se souviendra des derniers dossiers utilisés"};

constexpr TDialogText kLibraryFolder{"Verzeichnis:", "Directory:", "Dossier:"};
constexpr TDialogText kLibraryName{"Name:", "Name:", "Nom:"};
constexpr TDialogText kSelect{"Auswählen", "Select", "Sélectionner"};
constexpr TDialogText kManage{"Verwalten...", "Manage...", "Gérer..."};
constexpr TDialogText kNew{"Neu", "New", "Nouveau"};
constexpr TDialogText kDelete{"Löschen", "Delete", "Supprimer"};
constexpr TDialogText kLibraryBrowseTitle{"Wählen Sie ein Verzeichnis mit Bibliotheksdateien (*.lib):",
                                          "Select a directory with library files (*.lib):",
                                          "Choisissez un dossier de fichiers de bibliothèque (*.lib) :"};
// %1 is filled with the library's name by arg().
constexpr TDialogText kDeleteLibrary{"Eintrag \"%1\" löschen?", "Delete entry \"%1\" ?",
                                     "Supprimer l'entrée \"%1\" ?"};
constexpr TDialogText kLibraryWithoutFolder{
    "Die Bibliothek \"%1\" hat kein Verzeichnis.\nBitte wählen Sie ein Verzeichnis oder löschen Sie den "
    "Eintrag.",
    "The library \"%1\" has no directory.\nPlease choose a directory or delete the entry.",
    "La bibliothèque \"%1\" n'a pas de dossier.\nVeuillez choisir un dossier ou supprimer l'entrée."};

constexpr TDialogText kRememberFonts{"Zuletzt benutzte Schriften merken", "Remember last used fonts",
                                     "Mémoriser les dernières polices utilisées"};
constexpr TDialogText kPresetFonts{"Schriften beim Start auf Vorgabe setzen",
                                   "Set fonts to default on startup", "Polices par défaut au démarrage"};
constexpr std::array<TDialogText, kSettingsFontCount> kFontTabs{{
    {"Text", "Text", "Texte"},
    {"Textrahmen", "TextRect", "Cadre de texte"},
    {"Kontakt", "Contact", "Contact"},
    {"Bezeichner", "Identifier", "Repère"},
    {"Wert", "Value", "Valeur"},
}};
// The font slot (text, text block, contact, value, designator) of each tab.
constexpr std::array<std::size_t, kSettingsFontCount> kFontSlotOfTab{0, 1, 2, 4, 3};
constexpr TDialogText kFont{"Schrift:", "Font:", "Police:"};
constexpr TDialogText kColor{"Farbe:", "Color:", "Couleur:"};
constexpr TDialogText kHeight{"Höhe [1/10mm]:", "Height [1/10mm]:", "Hauteur [1/10mm]:"};
constexpr TDialogText kBold{"Fett", "Bold", "Gras"};
constexpr TDialogText kItalic{"Kursiv", "Italic", "Italique"};

constexpr TDialogText kDeleteEntry{"Eintrag löschen", "Delete entry", "Supprimer l'entrée"};
constexpr TDialogText kNewEntry{"Neuer Eintrag", "New entry", "Nouvelle entrée"};
constexpr TDialogText kVariableName{"Name", "Name", "Nom"};
constexpr TDialogText kVariableText{"Text", "Text", "Texte"};
constexpr TDialogText kDuplicateVariable{
    "Die Variable \"%1\" ist doppelt definiert.\nMehrfache Definitionen sind nicht erlaubt.\nBitte löschen "
    "oder benennen Sie die Variable um.",
    "The variable \"%1\" is defined twice.\nMultiple definitions are not allowed.\nPlease delete or rename "
    "the variable.",
    "La variable \"%1\" est définie deux fois.\nLes définitions multiples ne sont pas autorisées.\nVeuillez "
    "supprimer ou renommer la variable."};

constexpr TDialogText kGridDistance{"Rasterabstand:", "Grid distance:", "Pas de la grille :"};
constexpr TDialogText kContrast{"Kontrast:", "Contrast:", "Contraste :"};
// The contrast is the combo index 0 to 3; SetValues clamps a stored value into that range.
constexpr std::array<TDialogText, 4> kContrasts{{
    {"Unsichtbar", "Invisible", "Invisible"},
    {"Hell", "Light", "Clair"},
    {"Mittel", "Medium", "Moyen"},
    {"Stark", "Strong", "Fort"},
}};
constexpr TDialogText kSubdivisions{"Unterteilungen:", "Subdivisions:", "Subdivisions :"};
constexpr TDialogText kSubdivisionOff{"Aus", "Off", "Désactivé"};
constexpr TDialogText kLines{"Linien", "Lines", "Lignes"};
constexpr TDialogText kDots{"Punkte", "Dots", "Points"};

constexpr std::array<const char*, kSettingsUnitCount> kUnits{"mm", "cm", "m", "km"};
// Parallel to kUnits: the unit at an index divides by the number at the same index, so "m" is
// index 2 with divisor 1000.
constexpr std::array<std::int32_t, kSettingsUnitCount> kUnitDivisors{1, 10, 1000, 1000000};
constexpr TDialogText kReset{"Zurücksetzen", "Reset", "Réinitialiser"};
constexpr TDialogText kNotANumber{"\"%1\" ist keine gültige Zahl.", "\"%1\" is not a valid number.",
                                  "\"%1\" n'est pas un nombre valide."};

constexpr TDialogText kAutoSave{"Automatisch speichern", "Save automatically", "Enregistrer automatiquement"};
constexpr TDialogText kAutoSaveNote{
    "Mit dieser Option wird Ihre Arbeit regelmäßig in einer Sicherungsdatei (*.bak) gespeichert",
    "Use this option to save your work regulary to a backup file (*.bak)",
    "Cette option enregistre régulièrement votre travail dans un fichier de sauvegarde (*.bak)"};
constexpr TDialogText kInterval{"Intervall:", "Interval:", "Intervalle :"};
constexpr TDialogText kMinutes{"Minuten", "minutes", "minutes"};

// 60000 milliseconds make one minute; autosave intervals run from 1 to kMaxAutoSaveMinutes.
constexpr int kMinutesPerMs = 60000;
constexpr int kMaxAutoSaveMinutes = 60;
constexpr int kMaxGridSpacing = 10000;
constexpr int kMaxPresetFontHeight = 5000;

int PageIndex(SettingsPage page) {
    return static_cast<int>(page);
}

// A page: its controls at the top, whatever space is left below.
QWidget* NewPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    return page;
}

// A table with no row header, its last column stretched to the width, where only whole single rows
// can be selected.
QTableWidget* NewTable(int columns, QWidget* parent) {
    auto* table = new QTableWidget(0, columns, parent);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    return table;
}

// Gives an empty string for a cell that has no item, so reading a table never dereferences null.
QString CellText(const QTableWidget& table, int row, int column) {
    const QTableWidgetItem* item = table.item(row, column);
    return item != nullptr ? item->text() : QString();
}

// The buttons under a list: "Delete entry" removes the current row, "New entry" appends an empty
// row and edits it.
QHBoxLayout* TableButtons(QTableWidget* table, QWidget* parent) {
    auto* remove = new QPushButton(DialogText(kDeleteEntry), parent);
    remove->setObjectName(QStringLiteral("DeleteEntryButton"));
    auto* add = new QPushButton(DialogText(kNewEntry), parent);
    add->setObjectName(QStringLiteral("NewEntryButton"));
    // Delete does nothing when no row is current.
    QObject::connect(remove, &QPushButton::clicked, table, [table] {
        if (table->currentRow() >= 0) {
            table->removeRow(table->currentRow());
        }
    });
    QObject::connect(add, &QPushButton::clicked, table, [table] {
        const int row = table->rowCount();
        table->insertRow(row);
        // Every column gets an empty item, so CellText and editItem find an item in the new row;
        // editing starts in column 0.
        for (int c = 0; c < table->columnCount(); ++c) {
            table->setItem(row, c, new QTableWidgetItem);
        }
        table->setCurrentCell(row, 0);
        table->editItem(table->item(row, 0));
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addWidget(add);
    buttons->addStretch();
    return buttons;
}

} // namespace

// --- Rules -------------------------------------------------------------------------------------------

std::optional<double> ParseSettingsScale(const QString& text) {
    // Accepts a comma as the decimal sign and clamps the value into the allowed scale range: " 2,5
    // " parses to 2.5. Text that is not a number, or is infinite or NaN, gives no value.
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return std::clamp(value, kMinSettingsScale, kMaxSettingsScale);
}

// Six decimals with trailing zeros and then a trailing point removed: 2.5 becomes "2.500000" and
// then "2.5"; 10 becomes "10.000000", then "10." and then "10".
QString SettingsScaleText(double scale) {
    QString text = QString::number(scale, 'f', 6);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}

// An unknown divisor falls back to index 0, the millimetre; 1000 gives 2.
int SettingsUnitIndex(std::int32_t unitDivisor) {
    const auto* found = std::find(kUnitDivisors.begin(), kUnitDivisors.end(), unitDivisor);
    return found != kUnitDivisors.end() ? static_cast<int>(found - kUnitDivisors.begin()) : 0;
}

// The index is clamped first: -1 gives 1 and 7 gives 1000000.
std::int32_t SettingsUnitDivisor(int unitIndex) {
    return kUnitDivisors[static_cast<std::size_t>(std::clamp(unitIndex, 0, kSettingsUnitCount - 1))];
}

// Whole minutes, at least 1 and at most kMaxAutoSaveMinutes: 150000 ms gives 2, and 30000 ms gives
// 0 and so 1.
int AutoSaveMinutesOf(int milliseconds) {
    return std::clamp(milliseconds / kMinutesPerMs, 1, kMaxAutoSaveMinutes);
}

// The minutes are clamped first, so 0 minutes gives 60000 ms.
int AutoSaveMillisecondsOf(int minutes) {
    return std::clamp(minutes, 1, kMaxAutoSaveMinutes) * kMinutesPerMs;
}

// Each non-empty trimmed name is compared, ignoring case, with the names of all earlier rows; the
// later name of the first pair found is returned. " abc " after "Abc" gives "abc". Rows with an
// empty name are skipped.
std::optional<QString> DuplicateVariable(const std::vector<TDocumentVariable>& variables) {
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const QString name = variables[i].Name.trimmed();
        if (name.isEmpty()) {
            continue;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (variables[j].Name.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                return name;
            }
        }
    }
    return std::nullopt;
}

// Names are trimmed, rows with both name and value empty are dropped, and the rest are sorted
// stably by CompareDesignators on the names and then by value. A row with a value but no name
// stays.
std::vector<TDocumentVariable> CompactVariables(std::vector<TDocumentVariable> variables) {
    for (TDocumentVariable& v : variables) {
        v.Name = v.Name.trimmed();
    }
    std::erase_if(variables,
                  [](const TDocumentVariable& v) { return v.Name.isEmpty() && v.Value.isEmpty(); });
    std::stable_sort(variables.begin(), variables.end(), [](const auto& a, const auto& b) {
        if (const int byName = CompareDesignators(a.Name, b.Name); byName != 0) {
            return byName < 0;
        }
        return a.Value < b.Value;
    });
    return variables;
}

QString DuplicateVariableMessage(const QString& name) {
    return DialogText(kDuplicateVariable).arg(name);
}

// The first problem found wins, checked in this order: a name defined twice, then the first
// library whose folder is empty or only blanks, then a scale text that does not parse.
std::optional<TSettingsProblem> CheckSettingsValues(const TSettingsDialogValues& values) {
    if (const auto name = DuplicateVariable(values.Variables)) {
        return TSettingsProblem{SettingsPage::Variables, DuplicateVariableMessage(*name)};
    }
    for (const TSettingsLibrary& library : values.Libraries) {
        if (library.Folder.trimmed().isEmpty()) {
            return TSettingsProblem{SettingsPage::Libraries,
                                    DialogText(kLibraryWithoutFolder).arg(library.Name)};
        }
    }
    if (!ParseSettingsScale(values.ScaleText)) {
        return TSettingsProblem{SettingsPage::Scale, DialogText(kNotANumber).arg(values.ScaleText)};
    }
    return std::nullopt;
}

// --- Dialog ------------------------------------------------------------------------------------------

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SettingsDialog"));
    // The window title is set once here to the first page's title; the label above the pages
    // follows the page shown.
    setWindowTitle(DialogText(kPageTitles[0]));

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("SettingsPageTree"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setFixedWidth(170);
    for (const TDialogText& t : kPageTitles) {
        tree_->addTopLevelItem(new QTreeWidgetItem(QStringList{DialogText(t)}));
    }

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("SettingsPageTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title_->setFont(bold);
    title_->setAutoFillBackground(true);
    // A coloured bar with white bold text marks the title of the page shown.
    title_->setStyleSheet(QStringLiteral("background: #14346e; color: white; padding: 5px;"));

    // The order of these pages must match kPageTitles and SettingsPage, because ShowPage uses one
    // index for the tree, this stack and the title.
    pages_ = new QStackedWidget(this);
    pages_->addWidget(BuildGeneralPage());
    pages_->addWidget(BuildFoldersPage());
    pages_->addWidget(BuildLibrariesPage());
    pages_->addWidget(BuildFontsPage());
    pages_->addWidget(BuildTextConstantsPage());
    pages_->addWidget(BuildVariablesPage());
    pages_->addWidget(BuildGridPage());
    pages_->addWidget(BuildDimensionsPage());
    pages_->addWidget(BuildScalePage());
    pages_->addWidget(BuildAutoSavePage());

    const TDialogButtons buttons = AddOkCancelButtons(*this);
    help_ = buttons.Box->addButton(DialogText(kHelpText), QDialogButtonBox::HelpRole);
    // Not auto-default, so Enter in a field does not ask for help.
    help_->setAutoDefault(false);
    connect(buttons.Box, &QDialogButtonBox::helpRequested, this, [this] {
        if (OnHelp) {
            // The topic comes from shownPage_, the page actually shown, which can differ from the
            // tree's item while a page change is being undone.
            OnHelp(kSettingsHelpTopics[static_cast<std::size_t>(shownPage_)]);
        }
    });

    auto* right = new QVBoxLayout;
    right->addWidget(title_);
    right->addWidget(pages_, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(tree_);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons.Box);

    // The connection exists before the first item is selected, so filling_ makes PageChosen ignore
    // that selection; the page and the title are then set directly.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { PageChosen(); });
    filling_ = true;
    tree_->setCurrentItem(tree_->topLevelItem(0));
    filling_ = false;
    pages_->setCurrentIndex(0);
    title_->setText(DialogText(kPageTitles[0]));

    // Every control and working copy starts from the default-constructed values before any
    // caller's SetValues.
    SetValues({});
    resize(700, 500);
}

QWidget* SettingsDialog::BuildGeneralPage() {
    QWidget* page = NewPage(this);
    auto* layout = new QVBoxLayout(page);
    for (std::size_t i = 0; i < general_.size(); ++i) {
        general_[i] = new QCheckBox(DialogText(kGeneralBoxes[i]), page);
        layout->addWidget(general_[i]);
        // Page numbers, then text and rulers, then snapping, then saving.
        if (i == 1 || i == 4 || i == 7) {
            layout->addSpacing(8);
        }
    }
    layout->addStretch();
    return page;
}

QWidget* SettingsDialog::BuildFoldersPage() {
    QWidget* page = NewPage(this);
    auto* grid = new QGridLayout(page);
    for (std::size_t i = 0; i < folders_.size(); ++i) {
        const int row = static_cast<int>(i);
        auto* label = new QLabel(DialogText(kFolderLabels[i]), page);
        folders_[i] = new QLineEdit(page);
        label->setBuddy(folders_[i]);
        folderBrowse_[i] = new QPushButton(QStringLiteral("..."), page);
        folderBrowse_[i]->setFixedWidth(32);
        grid->addWidget(label, row, 0);
        grid->addWidget(folders_[i], row, 1);
        grid->addWidget(folderBrowse_[i], row, 2);
        // The lambda keeps the row index i; a cancelled browse gives an empty path and leaves the
        // field as it was.
        connect(folderBrowse_[i], &QPushButton::clicked, this, [this, i] {
            const QString label = DialogText(kFolderLabels[i]);
            const QString chosen = AskFolder(DialogText(kFolderBrowseTitle) + label, folders_[i]->text());
            if (!chosen.isEmpty()) {
                folders_[i]->setText(chosen);
            }
        });
    }
    auto* note = new QLabel(DialogText(kFolderNote), page);
    note->setWordWrap(true);
    // The note spans the three columns under the rows; the stretch of row 4 pushes everything up.
    grid->addWidget(note, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* SettingsDialog::BuildLibrariesPage() {
    QWidget* page = NewPage(this);
    libraryList_ = new QListWidget(page);
    libraryList_->setObjectName(QStringLiteral("LibraryList"));
    libraryName_ = new QLineEdit(page);
    libraryName_->setMaxLength(kSettingsLibraryNameLength);
    libraryFolder_ = new QLineEdit(page);
    libraryBrowse_ = new QPushButton(QStringLiteral("..."), page);
    libraryBrowse_->setFixedWidth(32);
    librarySelect_ = new QPushButton(DialogText(kSelect), page);
    libraryManage_ = new QPushButton(DialogText(kManage), page);
    libraryNew_ = new QPushButton(DialogText(kNew), page);
    libraryDelete_ = new QPushButton(DialogText(kDelete), page);

    auto* nameLabel = new QLabel(DialogText(kLibraryName), page);
    nameLabel->setBuddy(libraryName_);
    auto* folderLabel = new QLabel(DialogText(kLibraryFolder), page);
    folderLabel->setBuddy(libraryFolder_);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {librarySelect_, libraryManage_, libraryNew_, libraryDelete_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* grid = new QGridLayout(page);
    grid->addWidget(libraryList_, 0, 0, 1, 3);
    grid->addLayout(buttons, 0, 3);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(libraryName_, 1, 1, 1, 2);
    grid->addWidget(folderLabel, 2, 0);
    grid->addWidget(libraryFolder_, 2, 1);
    grid->addWidget(libraryBrowse_, 2, 2);
    grid->setColumnStretch(1, 1);

    // Choosing a row copies its name and folder into the fields; a double click selects the
    // library like the Select button.
    connect(libraryList_, &QListWidget::currentRowChanged, this, [this] { LibraryChosen(); });
    connect(libraryList_, &QListWidget::itemDoubleClicked, this, [this] { SelectLibrary(); });
    // textEdited fires only on user input, never on setText, so the name is written into the
    // working list and the list item without a filling_ check; the name is cut to
    // kSettingsLibraryNameLength.
    connect(libraryName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int row = libraryList_->currentRow();
        if (row < 0 || row >= static_cast<int>(libraries_.size())) {
            return;
        }
        libraries_[static_cast<std::size_t>(row)].Name = text.left(kSettingsLibraryNameLength);
        libraryList_->item(row)->setText(libraries_[static_cast<std::size_t>(row)].Name);
    });
    // textChanged also fires on setText, so while LibraryChosen fills the field filling_ keeps a
    // row change from writing back; a path set by the browse button is written.
    connect(libraryFolder_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int row = libraryList_->currentRow();
        if (!filling_ && row >= 0 && row < static_cast<int>(libraries_.size())) {
            libraries_[static_cast<std::size_t>(row)].Folder = text;
        }
    });
    // Browsing needs a current row to write the folder into.
    connect(libraryBrowse_, &QPushButton::clicked, this, [this] {
        if (libraryList_->currentRow() < 0) {
            return;
        }
        const QString chosen = AskFolder(DialogText(kLibraryBrowseTitle), libraryFolder_->text());
        if (!chosen.isEmpty()) {
            libraryFolder_->setText(chosen);
        }
    });
    connect(librarySelect_, &QPushButton::clicked, this, [this] { SelectLibrary(); });
    connect(libraryManage_, &QPushButton::clicked, this, [this] { ManageLibraries(); });
    connect(libraryNew_, &QPushButton::clicked, this, [this] { NewLibrary(); });
    connect(libraryDelete_, &QPushButton::clicked, this, [this] { DeleteLibrary(); });
    return page;
}

QWidget* SettingsDialog::BuildFontsPage() {
    QWidget* page = NewPage(this);
    rememberFonts_ = new QRadioButton(DialogText(kRememberFonts), page);
    presetFonts_ = new QRadioButton(DialogText(kPresetFonts), page);
    auto* choice = new QButtonGroup(page);
    choice->addButton(rememberFonts_);
    choice->addButton(presetFonts_);

    fontTabs_ = new QTabBar(page);
    fontTabs_->setObjectName(QStringLiteral("FontTabs"));
    for (const TDialogText& t : kFontTabs) {
        fontTabs_->addTab(DialogText(t));
    }
    fontName_ = new QFontComboBox(page);
    fontColor_ = new TColorCombo(page);
    fontHeight_ = new QSpinBox(page);
    fontHeight_->setRange(1, kMaxPresetFontHeight);
    fontBold_ = new QCheckBox(DialogText(kBold), page);
    fontItalic_ = new QCheckBox(DialogText(kItalic), page);
    fontSample_ = new QLabel(QStringLiteral("AaBbYyZz"), page);
    fontSample_->setAlignment(Qt::AlignCenter);
    fontSample_->setAutoFillBackground(true);
    fontSample_->setFrameShape(QFrame::StyledPanel);
    fontSample_->setMinimumHeight(56);

    auto* box = new QGroupBox(page);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(DialogText(kFont), box), 0, 0);
    grid->addWidget(fontName_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(DialogText(kColor), box), 1, 0);
    grid->addWidget(fontColor_, 1, 1, 1, 2);
    grid->addWidget(new QLabel(DialogText(kHeight), box), 2, 0);
    grid->addWidget(fontHeight_, 2, 1);
    grid->addWidget(fontBold_, 3, 1);
    grid->addWidget(fontItalic_, 3, 2);
    grid->addWidget(fontSample_, 4, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(rememberFonts_);
    layout->addWidget(presetFonts_);
    layout->addSpacing(6);
    layout->addWidget(fontTabs_);
    layout->addWidget(box);
    layout->addStretch();

    // toggled fires for both states, so switching either way updates which font controls are
    // enabled.
    connect(presetFonts_, &QRadioButton::toggled, this, [this] { EnableFontControls(); });
    connect(fontTabs_, &QTabBar::currentChanged, this, [this] { ShowFont(); });
    // The family is remembered in fontNameShown_ and only on a user's change; ShowFont sets it to
    // the stored name, so StoreFont keeps that name unless the user picks another family.
    connect(fontName_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        if (!filling_) {
            fontNameShown_ = font.family();
            StoreFont();
        }
    });
    connect(fontColor_, &TColorCombo::ColorChosen, this, [this] { StoreFont(); });
    // Every control change writes the whole slot through StoreFont, which does nothing while
    // filling_ is set.
    connect(fontHeight_, &QSpinBox::valueChanged, this, [this] { StoreFont(); });
    connect(fontBold_, &QCheckBox::toggled, this, [this] { StoreFont(); });
    connect(fontItalic_, &QCheckBox::toggled, this, [this] { StoreFont(); });
    return page;
}

QWidget* SettingsDialog::BuildTextConstantsPage() {
    QWidget* page = NewPage(this);
    // Text constants are a single column without a header.
    constants_ = NewTable(1, page);
    constants_->setObjectName(QStringLiteral("TextConstantTable"));
    constants_->horizontalHeader()->hide();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(constants_, 1);
    layout->addLayout(TableButtons(constants_, page));
    return page;
}

QWidget* SettingsDialog::BuildVariablesPage() {
    QWidget* page = NewPage(this);
    variables_ = NewTable(2, page);
    variables_->setObjectName(QStringLiteral("VariableTable"));
    variables_->setHorizontalHeaderLabels({DialogText(kVariableName), DialogText(kVariableText)});
    variables_->setColumnWidth(0, 150);
    // Moving to another row trims the name left and says when it is defined twice.
    connect(variables_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // Only a move to another row counts; a move between columns of the same row, or any move
        // while filling, is ignored.
        if (filling_ || previousRow < 0 || previousRow == row) {
            return;
        }
        if (QTableWidgetItem* item = variables_->item(previousRow, 0); item != nullptr) {
            item->setText(item->text().trimmed());
        }
        // The whole table is checked through Values(), but only a message follows; unlike leaving
        // the page, the user may stay on the other row.
        if (const auto name = DuplicateVariable(Values().Variables)) {
            Tell(DuplicateVariableMessage(*name));
        }
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(variables_, 1);
    layout->addLayout(TableButtons(variables_, page));
    return page;
}

QWidget* SettingsDialog::BuildGridPage() {
    QWidget* page = NewPage(this);
    grid_ = new QSpinBox(page);
    // Grid spacing in tenths of a millimetre, from 1 to kMaxGridSpacing.
    grid_->setRange(1, kMaxGridSpacing);
    grid_->setSuffix(QStringLiteral(" × 1/10 mm"));
    contrast_ = new QComboBox(page);
    for (const TDialogText& t : kContrasts) {
        contrast_->addItem(DialogText(t));
    }
    subdivision_ = new QComboBox(page);
    // Index 0 is off, then 4, 5 and 10 subdivisions; the index itself is stored as GridMarking.
    subdivision_->addItems(
        {DialogText(kSubdivisionOff), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("10")});
    lines_ = new QRadioButton(DialogText(kLines), page);
    dots_ = new QRadioButton(DialogText(kDots), page);
    auto* look = new QButtonGroup(page);
    look->addButton(lines_);
    look->addButton(dots_);

    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(DialogText(kGridDistance), page), 0, 0);
    grid->addWidget(grid_, 0, 1);
    grid->addWidget(new QLabel(DialogText(kContrast), page), 1, 0);
    grid->addWidget(contrast_, 1, 1);
    grid->addWidget(new QLabel(DialogText(kSubdivisions), page), 2, 0);
    grid->addWidget(subdivision_, 2, 1);
    grid->addWidget(lines_, 3, 1);
    grid->addWidget(dots_, 4, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* SettingsDialog::BuildDimensionsPage() {
    // The page borrowed from the dimension dialog gets the margins of the other pages.
    QWidget* page = NewPage(this);
    dimensionPage_ = new DimensionStylePage(nullptr, page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(dimensionPage_);
    // The page's request to assign its style to all is passed on with the page's current style,
    // and dropped when no handler is set.
    connect(dimensionPage_, &DimensionStylePage::AssignToAllRequested, this, [this] {
        if (OnAssignDimensionStyle) {
            OnAssignDimensionStyle(dimensionPage_->Style());
        }
    });
    return page;
}

QWidget* SettingsDialog::BuildScalePage() {
    QWidget* page = NewPage(this);
    scale_ = new QLineEdit(page);
    scale_->setObjectName(QStringLiteral("ScaleField"));
    scale_->setMaxLength(20);
    scale_->setMaximumWidth(120);
    unit_ = new QComboBox(page);
    for (const char* unit : kUnits) {
        unit_->addItem(QString::fromLatin1(unit));
    }
    scaleReset_ = new QPushButton(DialogText(kReset), page);
    // Reset gives a scale of 1 in millimetres, unit index 0 with divisor 1.
    connect(scaleReset_, &QPushButton::clicked, this, [this] {
        scale_->setText(QStringLiteral("1"));
        unit_->setCurrentIndex(0);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("1 mm ="), page));
    row->addWidget(scale_);
    row->addWidget(unit_);
    row->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row);
    auto* reset = new QHBoxLayout;
    reset->addWidget(scaleReset_);
    reset->addStretch();
    layout->addLayout(reset);
    layout->addStretch();
    return page;
}

QWidget* SettingsDialog::BuildAutoSavePage() {
    QWidget* page = NewPage(this);
    autoSave_ = new QCheckBox(DialogText(kAutoSave), page);
    auto* note = new QLabel(DialogText(kAutoSaveNote), page);
    note->setWordWrap(true);
    autoSaveMinutes_ = new QSpinBox(page);
    autoSaveMinutes_->setRange(1, kMaxAutoSaveMinutes);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(DialogText(kInterval), page));
    row->addWidget(autoSaveMinutes_);
    row->addWidget(new QLabel(DialogText(kMinutes), page));
    row->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(autoSave_);
    layout->addWidget(note);
    layout->addLayout(row);
    layout->addStretch();
    // The interval can be edited only while autosave is on.
    connect(autoSave_, &QCheckBox::toggled, autoSaveMinutes_, &QSpinBox::setEnabled);
    return page;
}

// --- Values ------------------------------------------------------------------------------------------

void SettingsDialog::SetValues(const TSettingsDialogValues& v) {
    // filling_ is held for the whole fill so that handlers reached through the controls' signals
    // do not write into the working copies.
    filling_ = true;
    // The order matches kGeneralBoxes and general_.
    const std::array<bool, 10> general{v.TabPageNumbers, v.DesignatorPageNumbers, v.TextAntiAliasing,
                                       v.RulersShown,    v.RulersWhite,           v.GridSnap,
                                       v.RubberBand,     v.ConnectionSnap,        v.CompressPictures,
                                       v.KeepFileInfo};
    for (std::size_t i = 0; i < general.size(); ++i) {
        general_[i]->setChecked(general[i]);
    }
    folders_[0]->setText(v.DocumentFolderPreset);
    folders_[1]->setText(v.FormSheetFolderPreset);
    folders_[2]->setText(v.ExportFolderPreset);

    libraries_ = v.Libraries;
    activeLibrary_ = v.ActiveLibrary;
    FillLibraryList();
    if (!libraries_.empty()) {
        // The current row is the active library, clamped into the list: an active index of 5 with
        // three libraries selects row 2.
        libraryList_->setCurrentRow(std::clamp(activeLibrary_, 0, static_cast<int>(libraries_.size()) - 1));
    }

    fonts_ = v.Fonts;
    rememberFonts_->setChecked(v.RememberFonts);
    presetFonts_->setChecked(!v.RememberFonts);
    // Tab 0 is chosen while filling, so its signal cannot store into the fonts; ShowFont runs
    // after the fill below.
    fontTabs_->setCurrentIndex(0);

    constants_->setRowCount(0);
    for (const QString& constant : v.TextConstants) {
        const int row = constants_->rowCount();
        constants_->insertRow(row);
        constants_->setItem(row, 0, new QTableWidgetItem(constant));
    }
    variables_->setRowCount(0);
    for (const TDocumentVariable& variable : v.Variables) {
        const int row = variables_->rowCount();
        variables_->insertRow(row);
        variables_->setItem(row, 0, new QTableWidgetItem(variable.Name));
        variables_->setItem(row, 1, new QTableWidgetItem(variable.Value));
    }

    grid_->setValue(v.Grid);
    // Out-of-range contrast and subdivision values are clamped to the four entries of each combo.
    contrast_->setCurrentIndex(std::clamp(v.GridContrast, 0, 3));
    subdivision_->setCurrentIndex(std::clamp(v.GridMarking, 0, 3));
    dots_->setChecked(v.DottedGrid);
    lines_->setChecked(!v.DottedGrid);

    dimensionPage_->SetStyle(v.DimensionDefaults);

    scale_->setText(v.ScaleText);
    unit_->setCurrentIndex(std::clamp(v.UnitIndex, 0, kSettingsUnitCount - 1));

    autoSave_->setChecked(v.AutoSave);
    autoSaveMinutes_->setValue(std::clamp(v.AutoSaveMinutes, 1, kMaxAutoSaveMinutes));
    // Set directly because toggled does not fire when the checked state stays the same.
    autoSaveMinutes_->setEnabled(v.AutoSave);
    filling_ = false;

    // Called by hand because the tab and radio signals do not fire when the tab and the choice are
    // already as set, and during the fill they are ignored.
    ShowFont();
    EnableFontControls();
}

// Variable names are trimmed on reading while text constants are taken as typed; the libraries and
// fonts come from the working copies, not from the fields.
TSettingsDialogValues SettingsDialog::Values() const {
    TSettingsDialogValues v;
    v.TabPageNumbers = general_[0]->isChecked();
    v.DesignatorPageNumbers = general_[1]->isChecked();
    v.TextAntiAliasing = general_[2]->isChecked();
    v.RulersShown = general_[3]->isChecked();
    v.RulersWhite = general_[4]->isChecked();
    v.GridSnap = general_[5]->isChecked();
    v.RubberBand = general_[6]->isChecked();
    v.ConnectionSnap = general_[7]->isChecked();
    v.CompressPictures = general_[8]->isChecked();
    v.KeepFileInfo = general_[9]->isChecked();
    v.DocumentFolderPreset = folders_[0]->text();
    v.FormSheetFolderPreset = folders_[1]->text();
    v.ExportFolderPreset = folders_[2]->text();
    v.Libraries = libraries_;
    v.ActiveLibrary = activeLibrary_;
    v.Fonts = fonts_;
    v.RememberFonts = rememberFonts_->isChecked();
    for (int row = 0; row < constants_->rowCount(); ++row) {
        v.TextConstants << CellText(*constants_, row, 0);
    }
    for (int row = 0; row < variables_->rowCount(); ++row) {
        v.Variables.push_back({CellText(*variables_, row, 0).trimmed(), CellText(*variables_, row, 1)});
    }
    v.Grid = grid_->value();
    v.GridContrast = contrast_->currentIndex();
    v.GridMarking = subdivision_->currentIndex();
    v.DottedGrid = dots_->isChecked();
    v.DimensionDefaults = dimensionPage_->Style();
    v.ScaleText = scale_->text();
    v.UnitIndex = unit_->currentIndex();
    v.AutoSave = autoSave_->isChecked();
    v.AutoSaveMinutes = autoSaveMinutes_->value();
    return v;
}

// --- Pages -------------------------------------------------------------------------------------------

void SettingsDialog::ShowPage(SettingsPage page) {
    const int index = PageIndex(page);
    // An index outside the ten pages leaves everything as it is.
    if (index < 0 || index >= kSettingsPageCount) {
        return;
    }
    // filling_ keeps PageChosen from reacting to the tree change made here; shownPage_ is set only
    // afterwards.
    filling_ = true;
    tree_->setCurrentItem(tree_->topLevelItem(index));
    filling_ = false;
    shownPage_ = index;
    pages_->setCurrentIndex(index);
    title_->setText(DialogText(kPageTitles[static_cast<std::size_t>(index)]));
}

SettingsPage SettingsDialog::CurrentPage() const {
    return static_cast<SettingsPage>(shownPage_);
}

void SettingsDialog::SetPageTreeEnabled(bool enabled) {
    tree_->setEnabled(enabled);
}

void SettingsDialog::PageChosen() {
    if (filling_) {
        return;
    }
    const int chosen = tree_->indexOfTopLevelItem(tree_->currentItem());
    // A click on the page already shown, or no current item, does nothing.
    if (chosen < 0 || chosen == shownPage_) {
        return;
    }
    // Names are trimmed as the page is left; a name defined twice keeps the user on the page.
    if (shownPage_ == PageIndex(SettingsPage::Variables)) {
        for (int row = 0; row < variables_->rowCount(); ++row) {
            if (QTableWidgetItem* item = variables_->item(row, 0); item != nullptr) {
                item->setText(item->text().trimmed());
            }
        }
        if (const auto name = DuplicateVariable(Values().Variables)) {
            // The tree goes back once the current change has ended.
            QMetaObject::invokeMethod(
                this, [this] { ShowPage(SettingsPage::Variables); }, Qt::QueuedConnection);
            Tell(DuplicateVariableMessage(*name));
            // shownPage_ and the stacked page never left Variables; only the tree's selection is
            // out of step until the queued ShowPage runs.
            return;
        }
    }
    ShowPage(static_cast<SettingsPage>(chosen));
}

void SettingsDialog::accept() {
    if (const auto problem = CheckSettingsValues(Values())) {
        // The dialog stays open on the page that holds the problem, and the message says what to
        // fix.
        ShowPage(problem->Page);
        Tell(problem->Message);
        return;
    }
    QDialog::accept();
}

void SettingsDialog::showEvent(QShowEvent* event) {
    // Checked on every show, so hooks set after construction still count: Help appears only with a
    // help handler, and Manage works only with a manage handler.
    help_->setVisible(static_cast<bool>(OnHelp));
    libraryManage_->setEnabled(static_cast<bool>(OnManageLibraries));
    QDialog::showEvent(event);
}

void SettingsDialog::Tell(const QString& text) {
    if (ShowMessage) {
        ShowMessage(text);
        return;
    }
    QMessageBox::information(this, QStringLiteral("Korvo"), text);
}

QString SettingsDialog::AskFolder(const QString& title, const QString& start) {
    if (ChooseFolder) {
        return ChooseFolder(title, start);
    }
    // The platform's folder dialog gives an empty string when cancelled, which callers read as no
    // choice.
    return QFileDialog::getExistingDirectory(this, title, start);
}

// --- Library page ------------------------------------------------------------------------------------

void SettingsDialog::FillLibraryList() {
    // The previous filling_ is restored rather than cleared, so a call from within SetValues keeps
    // the fill going.
    const bool wasFilling = filling_;
    filling_ = true;
    libraryList_->clear();
    for (std::size_t i = 0; i < libraries_.size(); ++i) {
        auto* item = new QListWidgetItem(libraries_[i].Name, libraryList_);
        QFont font = item->font();
        // The active library is shown in bold.
        font.setBold(static_cast<int>(i) == activeLibrary_);
        item->setFont(font);
    }
    filling_ = wasFilling;
    // The list has just been cleared, so this usually empties and disables the fields until a
    // caller sets a current row.
    LibraryChosen();
}

void SettingsDialog::LibraryChosen() {
    const int row = libraryList_->currentRow();
    const bool any = row >= 0 && row < static_cast<int>(libraries_.size());
    const bool wasFilling = filling_;
    filling_ = true;
    libraryName_->setText(any ? libraries_[static_cast<std::size_t>(row)].Name : QString());
    libraryFolder_->setText(any ? libraries_[static_cast<std::size_t>(row)].Folder : QString());
    filling_ = wasFilling;
    // Without a current row, name, folder, browse, select and delete are disabled; New and Manage
    // stay as they are.
    for (QWidget* w : std::initializer_list<QWidget*>{libraryName_, libraryFolder_, libraryBrowse_,
                                                      librarySelect_, libraryDelete_}) {
        w->setEnabled(any);
    }
}

void SettingsDialog::NewLibrary() {
    // The new entry is named with the New button's text and has no folder; if the browse is
    // cancelled, accept later reports the missing folder.
    libraries_.push_back({DialogText(kNew), QString()});
    FillLibraryList();
    libraryList_->setCurrentRow(static_cast<int>(libraries_.size()) - 1);
    const QString chosen = AskFolder(DialogText(kLibraryBrowseTitle), QString());
    if (!chosen.isEmpty()) {
        libraryFolder_->setText(chosen);
    }
}

void SettingsDialog::DeleteLibrary() {
    const int row = libraryList_->currentRow();
    if (row < 0 || row >= static_cast<int>(libraries_.size())) {
        return;
    }
    const QString question = DialogText(kDeleteLibrary).arg(libraries_[static_cast<std::size_t>(row)].Name);
    // The Confirm hook answers when set; otherwise a Yes/No message box asks.
    const bool yes = Confirm ? Confirm(question)
                             : QMessageBox::question(this, QStringLiteral("Korvo"), question,
                                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    if (!yes) {
        return;
    }
    libraries_.erase(libraries_.begin() + row);
    // The active entry stays the same entry; the deleted active one passes to the first.
    if (activeLibrary_ > row) {
        --activeLibrary_;
    } else if (activeLibrary_ == row) {
        activeLibrary_ = 0;
    }
    FillLibraryList();
    if (!libraries_.empty()) {
        // The same row stays current, or the last one when the last row was deleted.
        libraryList_->setCurrentRow(std::min(row, static_cast<int>(libraries_.size()) - 1));
    }
}

void SettingsDialog::SelectLibrary() {
    const int row = libraryList_->currentRow();
    if (row < 0 || row >= static_cast<int>(libraries_.size())) {
        return;
    }
    activeLibrary_ = row;
    // The rebuilt list moves the bold to the new entry and loses the current row, so the row is
    // chosen again.
    FillLibraryList();
    libraryList_->setCurrentRow(row);
    if (OnSelectLibrary) {
        // The handler gets the whole working list and the selected index.
        OnSelectLibrary(libraries_, row);
    }
}

void SettingsDialog::ManageLibraries() {
    if (!OnManageLibraries) {
        return;
    }
    for (TSettingsLibrary& library : libraries_) {
        // Every non-empty folder ends with a slash before the handler sees it: "C:/lib" becomes
        // "C:/lib/".
        if (!library.Folder.isEmpty() && !library.Folder.endsWith(QLatin1Char('/'))) {
            library.Folder += QLatin1Char('/');
        }
    }
    const int row = std::max(libraryList_->currentRow(), 0);
    OnManageLibraries(libraries_, row);
    // Afterwards the active index is clamped into the list, or 0 when the list is empty, and the
    // list is rebuilt from libraries_.
    activeLibrary_ = std::clamp(activeLibrary_, 0, std::max(static_cast<int>(libraries_.size()) - 1, 0));
    FillLibraryList();
    if (!libraries_.empty()) {
        libraryList_->setCurrentRow(std::min(row, static_cast<int>(libraries_.size()) - 1));
    }
}

// --- Font page ---------------------------------------------------------------------------------------

std::size_t SettingsDialog::FontSlotOfTab() const {
    // The tab index is clamped to 0 to 4, so no tab at all (-1) maps to the first slot.
    return kFontSlotOfTab[static_cast<std::size_t>(std::clamp(fontTabs_->currentIndex(), 0, 4))];
}

// The controls are filled while filling_ is set, so their signals do not call StoreFont; the
// height is clamped into the spin box's range, and the sample is drawn from the stored values.
void SettingsDialog::ShowFont() {
    const TFontDefault& font = fonts_[FontSlotOfTab()];
    const bool wasFilling = filling_;
    filling_ = true;
    fontNameShown_ = font.Name;
    fontName_->setCurrentFont(QFont(font.Name));
    fontColor_->SetColor(font.Color);
    fontHeight_->setValue(std::clamp(font.Height, 1, kMaxPresetFontHeight));
    fontBold_->setChecked(font.Bold);
    fontItalic_->setChecked(font.Italic);
    filling_ = wasFilling;
    ShowFontSample(*fontSample_, font.Name, font.Bold, font.Italic, font.Color);
}

void SettingsDialog::StoreFont() {
    if (filling_) {
        return;
    }
    // Every field of the current tab's slot is rewritten from the controls, the family from
    // fontNameShown_; the sample follows.
    TFontDefault& font = fonts_[FontSlotOfTab()];
    font.Name = fontNameShown_;
    font.Color = fontColor_->Color();
    font.Height = fontHeight_->value();
    font.Bold = fontBold_->isChecked();
    font.Italic = fontItalic_->isChecked();
    ShowFontSample(*fontSample_, font.Name, font.Bold, font.Italic, font.Color);
}

void SettingsDialog::EnableFontControls() {
    // Font details can be edited only while fonts are reset to presets at startup; the tabs and
    // the sample stay enabled.
    const bool presets = presetFonts_->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{fontName_, fontColor_, fontHeight_, fontBold_, fontItalic_}) {
        w->setEnabled(presets);
    }
}

} // namespace korvo
