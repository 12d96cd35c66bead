// The settings dialog ("General settings"): ten pages chosen in a tree on the left - general
// switches, working folders, libraries, font presets, text constants, user variables, grid,
// dimensions, scale and automatic backup. A thin view: it fills its controls from a plain values
// record (TSettingsDialogValues) and hands them back; the main window gathers the record from its
// settings, the document and the page shown, and applies the record on OK.
//
// What OK must not let through is checked before the dialog closes: user variables defined twice,
// a scale that is not a number and a library without a folder each give a message and show the
// page to mend.
#pragma once

#include "document/document.h"
#include "objects/processstate.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QTreeWidget;

namespace korvo {

class DimensionStylePage;
class TColorCombo;

// The pages in tree order.
enum class SettingsPage : std::uint8_t {
    General,
    Folders,
    Libraries,
    Fonts,
    TextConstants,
    Variables,
    Grid,
    Dimensions,
    Scale,
    AutoSave,
};
inline constexpr int kSettingsPageCount = 10;

// The help topic of each page.
inline constexpr std::array<int, kSettingsPageCount> kSettingsHelpTopics{7670, 7550, 6900, 7555, 6740,
                                                                         6750, 1500, 7650, 7450, 6200};

// One library entry as the dialog edits it: a name (at most 30 characters) and its folder.
struct TSettingsLibrary {
    QString Name;
    QString Folder;
    friend bool operator==(const TSettingsLibrary&, const TSettingsLibrary&) = default;
};
inline constexpr int kSettingsLibraryNameLength = 30;

// The five preset fonts in the order text, text block, contact, value, designator.
inline constexpr std::size_t kSettingsFontCount = 5;

// Scale limits and the units in list order (mm, cm, m, km).
inline constexpr double kMinSettingsScale = 0.1;
inline constexpr double kMaxSettingsScale = 999;
inline constexpr int kSettingsUnitCount = 4;

// Everything the dialog shows and edits.
struct TSettingsDialogValues {
    // General settings.
    bool TabPageNumbers = false;
    bool DesignatorPageNumbers = false;
    bool TextAntiAliasing = true;
    bool RulersShown = true;
    bool RulersWhite = false;
    bool GridSnap = true;
    bool RubberBand = true;
    bool ConnectionSnap = true;
    bool CompressPictures = true;
    bool KeepFileInfo = false;
    // Preset folders (empty: the last folder used).
    QString DocumentFolderPreset;
    QString FormSheetFolderPreset;
    QString ExportFolderPreset;
    // Library entries and the active one.
    std::vector<TSettingsLibrary> Libraries;
    int ActiveLibrary = 0;
    // Font presets, and whether the fonts last used are remembered instead.
    std::array<TFontDefault, kSettingsFontCount> Fonts{};
    bool RememberFonts = false;
    QStringList TextConstants;
    std::vector<TDocumentVariable> Variables;
    // Grid of the page shown, in page units, and the grid's look.
    std::int32_t Grid = 10;
    int GridContrast = 2;
    int GridMarking = 2;
    bool DottedGrid = true;
    TDimensionStyle DimensionDefaults;
    // "1 mm =" the scale text in the unit of the list index.
    QString ScaleText = QStringLiteral("1");
    int UnitIndex = 0;
    bool AutoSave = false;
    int AutoSaveMinutes = 5;

    friend bool operator==(const TSettingsDialogValues&, const TSettingsDialogValues&) = default;
};

// --- The rules behind the controls -------------------------------------------------------------------

// The scale a text stands for ("," and "." both taken as the decimal separator), limited to
// 0.1 .. 999; none when the text is not a number.
[[nodiscard]] std::optional<double> ParseSettingsScale(const QString& text);
// The scale as the dialog shows it: up to six decimals, without trailing zeros.
[[nodiscard]] QString SettingsScaleText(double scale);
// The unit list index of a page's UnitDivisor (1, 10, 1000, 1000000; anything else: mm) and back.
[[nodiscard]] int SettingsUnitIndex(std::int32_t unitDivisor);
[[nodiscard]] std::int32_t SettingsUnitDivisor(int unitIndex);
// The backup interval in whole minutes (1 .. 60) of an interval in milliseconds, and back.
[[nodiscard]] int AutoSaveMinutesOf(int milliseconds);
[[nodiscard]] int AutoSaveMillisecondsOf(int minutes);
// The first name (trimmed) defined twice among the variables, ignoring case; none when each name
// is defined once. Rows without a name are not compared.
[[nodiscard]] std::optional<QString> DuplicateVariable(const std::vector<TDocumentVariable>& variables);
// The variables as the document keeps them: names trimmed, rows without name and text dropped,
// sorted by name (natural order, ignoring case) and then by text.
[[nodiscard]] std::vector<TDocumentVariable> CompactVariables(std::vector<TDocumentVariable> variables);
// The message for a variable defined twice.
[[nodiscard]] QString DuplicateVariableMessage(const QString& name);

// What keeps OK from closing the dialog: the page to show and the message.
struct TSettingsProblem {
    SettingsPage Page = SettingsPage::General;
    QString Message;
};
// The first problem of the values: a duplicate variable, a library without a folder, a scale that
// is not a number; none when OK may close.
[[nodiscard]] std::optional<TSettingsProblem> CheckSettingsValues(const TSettingsDialogValues& values);

// --- The dialog ------------------------------------------------------------------------------------

class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    void SetValues(const TSettingsDialogValues& values);
    // The values of the controls (the variable names trimmed, the scale text as typed).
    [[nodiscard]] TSettingsDialogValues Values() const;

    // Shows a page (out of range: left as it is); the page shown is kept between openings.
    void ShowPage(SettingsPage page);
    [[nodiscard]] SettingsPage CurrentPage() const;
    // The page tree can be switched off (the component editor shows one page only).
    void SetPageTreeEnabled(bool enabled);

    // Refuses to close while CheckSettingsValues finds a problem: the message goes to ShowMessage
    // and the page to mend is shown.
    void accept() override;

    // --- Hooks ------------------------------------------------------------------------------------
    // The help button asks for the topic of the page shown; the button shows only while set.
    std::function<void(int topic)> OnHelp;
    // A folder chosen in a browser with the title, starting at the folder; empty when cancelled.
    // Unset: the platform's folder dialog.
    std::function<QString(const QString& title, const QString& start)> ChooseFolder;
    // A Yes/No question; true for Yes. Unset: a message box.
    std::function<bool(const QString& text)> Confirm;
    // A notice for the user. Unset: a message box.
    std::function<void(const QString& text)> ShowMessage;
    // "Select": makes the entry of the list active (the dialog marks it active as well).
    std::function<void(const std::vector<TSettingsLibrary>& libraries, int index)> OnSelectLibrary;
    // "Manage...": the library manager for the entries (folders end with a slash), which it may
    // change. The button is disabled while unset.
    std::function<void(std::vector<TSettingsLibrary>& libraries, int index)> OnManageLibraries;
    // "Assign to all dimensions" with the style of the dimension page.
    std::function<void(const TDimensionStyle& style)> OnAssignDimensionStyle;

    // --- Controls (tests fill them as the user would) ---------------------------------------------
    [[nodiscard]] QTreeWidget* PageTree() const { return tree_; }
    [[nodiscard]] QLabel* PageTitle() const { return title_; }
    [[nodiscard]] QCheckBox* GeneralBox(int index) const { return general_[static_cast<std::size_t>(index)]; }
    [[nodiscard]] QLineEdit* FolderEdit(int index) const { return folders_[static_cast<std::size_t>(index)]; }
    [[nodiscard]] QPushButton* FolderBrowseButton(int index) const {
        return folderBrowse_[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] QListWidget* LibraryList() const { return libraryList_; }
    [[nodiscard]] QLineEdit* LibraryNameEdit() const { return libraryName_; }
    [[nodiscard]] QLineEdit* LibraryFolderEdit() const { return libraryFolder_; }
    [[nodiscard]] QPushButton* LibraryBrowseButton() const { return libraryBrowse_; }
    [[nodiscard]] QPushButton* LibrarySelectButton() const { return librarySelect_; }
    [[nodiscard]] QPushButton* LibraryManageButton() const { return libraryManage_; }
    [[nodiscard]] QPushButton* LibraryNewButton() const { return libraryNew_; }
    [[nodiscard]] QPushButton* LibraryDeleteButton() const { return libraryDelete_; }
    [[nodiscard]] QRadioButton* RememberFontsButton() const { return rememberFonts_; }
    [[nodiscard]] QRadioButton* PresetFontsButton() const { return presetFonts_; }
    [[nodiscard]] QTabBar* FontTabs() const { return fontTabs_; }
    [[nodiscard]] QFontComboBox* FontCombo() const { return fontName_; }
    [[nodiscard]] TColorCombo* FontColorCombo() const { return fontColor_; }
    [[nodiscard]] QSpinBox* FontHeightEdit() const { return fontHeight_; }
    [[nodiscard]] QCheckBox* FontBoldBox() const { return fontBold_; }
    [[nodiscard]] QCheckBox* FontItalicBox() const { return fontItalic_; }
    [[nodiscard]] QTableWidget* TextConstantTable() const { return constants_; }
    [[nodiscard]] QTableWidget* VariableTable() const { return variables_; }
    [[nodiscard]] QSpinBox* GridEdit() const { return grid_; }
    [[nodiscard]] QComboBox* ContrastCombo() const { return contrast_; }
    [[nodiscard]] QComboBox* SubdivisionCombo() const { return subdivision_; }
    [[nodiscard]] QRadioButton* LinesButton() const { return lines_; }
    [[nodiscard]] QRadioButton* DotsButton() const { return dots_; }
    [[nodiscard]] DimensionStylePage* DimensionPage() const { return dimensionPage_; }
    [[nodiscard]] QLineEdit* ScaleEdit() const { return scale_; }
    [[nodiscard]] QComboBox* UnitCombo() const { return unit_; }
    [[nodiscard]] QPushButton* ScaleResetButton() const { return scaleReset_; }
    [[nodiscard]] QCheckBox* AutoSaveBox() const { return autoSave_; }
    [[nodiscard]] QSpinBox* AutoSaveMinutesEdit() const { return autoSaveMinutes_; }
    [[nodiscard]] QPushButton* HelpButton() const { return help_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildGeneralPage();
    QWidget* BuildFoldersPage();
    QWidget* BuildLibrariesPage();
    QWidget* BuildFontsPage();
    QWidget* BuildTextConstantsPage();
    QWidget* BuildVariablesPage();
    QWidget* BuildGridPage();
    QWidget* BuildDimensionsPage();
    QWidget* BuildScalePage();
    QWidget* BuildAutoSavePage();

    // The tree's selection moved to another page: leaving the variables page with a duplicate
    // name is refused.
    void PageChosen();
    void Tell(const QString& text);
    [[nodiscard]] QString AskFolder(const QString& title, const QString& start);

    // Library page.
    void FillLibraryList();
    void LibraryChosen();
    void NewLibrary();
    void DeleteLibrary();
    void SelectLibrary();
    void ManageLibraries();
    // Font page: the controls show the font of the chosen tab, and store into it.
    void ShowFont();
    void StoreFont();
    void EnableFontControls();
    [[nodiscard]] std::size_t FontSlotOfTab() const;

    QTreeWidget* tree_ = nullptr;
    QLabel* title_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QPushButton* help_ = nullptr;
    int shownPage_ = 0;

    std::array<QCheckBox*, 10> general_{};
    std::array<QLineEdit*, 3> folders_{};
    std::array<QPushButton*, 3> folderBrowse_{};

    std::vector<TSettingsLibrary> libraries_;
    int activeLibrary_ = 0;
    QListWidget* libraryList_ = nullptr;
    QLineEdit* libraryName_ = nullptr;
    QLineEdit* libraryFolder_ = nullptr;
    QPushButton* libraryBrowse_ = nullptr;
    QPushButton* librarySelect_ = nullptr;
    QPushButton* libraryManage_ = nullptr;
    QPushButton* libraryNew_ = nullptr;
    QPushButton* libraryDelete_ = nullptr;

    std::array<TFontDefault, kSettingsFontCount> fonts_{};
    QRadioButton* rememberFonts_ = nullptr;
    QRadioButton* presetFonts_ = nullptr;
    QTabBar* fontTabs_ = nullptr;
    QFontComboBox* fontName_ = nullptr;
    TColorCombo* fontColor_ = nullptr;
    QSpinBox* fontHeight_ = nullptr;
    QCheckBox* fontBold_ = nullptr;
    QCheckBox* fontItalic_ = nullptr;
    QLabel* fontSample_ = nullptr;
    // The name as given or chosen: the list may show a substitute for a font the system lacks.
    QString fontNameShown_;

    QTableWidget* constants_ = nullptr;
    QTableWidget* variables_ = nullptr;

    QSpinBox* grid_ = nullptr;
    QComboBox* contrast_ = nullptr;
    QComboBox* subdivision_ = nullptr;
    QRadioButton* lines_ = nullptr;
    QRadioButton* dots_ = nullptr;

    DimensionStylePage* dimensionPage_ = nullptr;

    QLineEdit* scale_ = nullptr;
    QComboBox* unit_ = nullptr;
    QPushButton* scaleReset_ = nullptr;

    QCheckBox* autoSave_ = nullptr;
    QSpinBox* autoSaveMinutes_ = nullptr;

    // Set while the dialog fills its own controls.
    bool filling_ = false;
};

} // namespace korvo
