// The settings dialog: its controls hand back what they were filled with, the rules behind the
// scale, units, backup interval and variables, what keeps OK from closing, and the library page's
// entries.
#include "dialogs/dimensionstylepage.h"
#include "dialogs/settingsdialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>

namespace korvo {
namespace {

// The dialogs speak English here.
class SettingsDialogs : public ::testing::Test {
protected:
    // Every test in this fixture runs with LanguageIndex 1, so the English texts compare.
    ScopedValue<int> english_{State().LanguageIndex, 1};
};

// A full set of values that CheckSettingsValues accepts, since the dialog closes with them. Tests
// spoil one field of it to force a refusal.
TSettingsDialogValues SampleValues() {
    TSettingsDialogValues v;
    v.TabPageNumbers = true;
    v.DesignatorPageNumbers = true;
    v.TextAntiAliasing = false;
    v.RulersShown = false;
    v.RulersWhite = true;
    v.GridSnap = false;
    v.RubberBand = false;
    v.ConnectionSnap = false;
    v.CompressPictures = false;
    v.KeepFileInfo = true;
    v.DocumentFolderPreset = QStringLiteral("/d/drawings");
    v.FormSheetFolderPreset = QStringLiteral("/d/forms");
    v.ExportFolderPreset = QStringLiteral("/d/exports");
    v.Libraries = {{QStringLiteral("Standard"), QStringLiteral("/lib/")},
                   {QStringLiteral("User"), QStringLiteral("/lib/USER/")}};
    v.ActiveLibrary = 1;
    v.Fonts[0] = {QStringLiteral("Arial"), 45, true, false, 255};
    v.Fonts[3] = {QStringLiteral("Courier"), 30, false, true, 0xFF0000};
    v.Fonts[4] = {QStringLiteral("Arial"), 21, true, true, 0x808080};
    v.RememberFonts = false;
    v.TextConstants = {QStringLiteral("ACME Ltd."), QStringLiteral("Checked by")};
    v.Variables = {{QStringLiteral("Author"), QStringLiteral("Me")},
                   {QStringLiteral("Rev"), QStringLiteral("3")}};
    v.Grid = 25;
    v.GridContrast = 3;
    v.GridMarking = 0;
    v.DottedGrid = false;
    v.DimensionDefaults.ArrowAngle = 30;
    v.DimensionDefaults.Precision = 100;
    v.DimensionDefaults.TextColor = 255;
    v.ScaleText = QStringLiteral("2.5");
    // Unit index 2 shows as "m" in the unit combo.
    v.UnitIndex = 2;
    v.AutoSave = true;
    v.AutoSaveMinutes = 7;
    return v;
}

TEST_F(SettingsDialogs, ControlsHandBackWhatTheyWereFilledWith) {
    SettingsDialog dialog;
    const TSettingsDialogValues v = SampleValues();
    dialog.SetValues(v);
    // Each control reads back exactly what SetValues put into it.
    EXPECT_EQ(dialog.Values(), v);
    EXPECT_FALSE(dialog.GeneralBox(2)->isChecked());
    EXPECT_EQ(dialog.LibraryList()->currentRow(), 1);
    EXPECT_EQ(dialog.LibraryFolderEdit()->text(), "/lib/USER/");
    EXPECT_EQ(dialog.ScaleEdit()->text(), "2.5");
    EXPECT_EQ(dialog.UnitCombo()->currentText(), "m");
    EXPECT_TRUE(dialog.FontHeightEdit()->isEnabled());

    // The font tabs: "Identifier" edits the designator font, "Value" the value font.
    dialog.FontTabs()->setCurrentIndex(3);
    // Tab 3 shows Fonts[4] with height 21 and tab 4 shows Fonts[3] with height 30. The height edit
    // writes to the entry of the current tab, so 99 lands in Fonts[3].
    EXPECT_EQ(dialog.FontHeightEdit()->value(), 21);
    dialog.FontTabs()->setCurrentIndex(4);
    EXPECT_EQ(dialog.FontHeightEdit()->value(), 30);
    dialog.FontHeightEdit()->setValue(99);
    EXPECT_EQ(dialog.Values().Fonts[3].Height, 99);
    // Remembering the fonts leaves the presets alone.
    dialog.RememberFontsButton()->setChecked(true);
    EXPECT_FALSE(dialog.FontHeightEdit()->isEnabled());

    // "Digits:" 3 keeps the precision 1000.
    dialog.DimensionPage()->DigitsCombo()->setCurrentIndex(3);
    EXPECT_EQ(dialog.Values().DimensionDefaults.Precision, 1000);
    // "Reset" on the scale page.
    dialog.ScaleResetButton()->click();
    // Reset sets the scale text to "1" and the unit index to 0.
    EXPECT_EQ(dialog.Values().ScaleText, "1");
    EXPECT_EQ(dialog.Values().UnitIndex, 0);
}

TEST_F(SettingsDialogs, RulesOfScaleUnitsBackupAndVariables) {
    struct ScaleCase {
        const char* text;
        std::optional<double> scale;
    };
    // Comma and dot both work as the decimal sign, and spaces are trimmed. Values are clamped to
    // 0.1 through 999, so "1000" gives 999 and "-3" gives 0.1. Text that is not a number, empty
    // text, several commas and "inf" give no value.
    for (const ScaleCase& c :
         {ScaleCase{"2,5", 2.5}, ScaleCase{"2.5", 2.5}, ScaleCase{" 1000 ", 999.0}, ScaleCase{"0.05", 0.1},
          ScaleCase{"-3", 0.1}, ScaleCase{"1", 1.0}, ScaleCase{"abc", std::nullopt},
          ScaleCase{"", std::nullopt}, ScaleCase{"1,2,3", std::nullopt}, ScaleCase{"inf", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseSettingsScale(QString::fromLatin1(c.text)), c.scale);
    }
    // Whole numbers are written without decimals.
    EXPECT_EQ(SettingsScaleText(2.5), "2.5");
    EXPECT_EQ(SettingsScaleText(1), "1");
    // Six decimals survive the round trip exactly.
    EXPECT_EQ(*ParseSettingsScale(SettingsScaleText(0.123456)), 0.123456);

    for (const auto& [divisor, index] :
         std::vector<std::pair<int, int>>{{1, 0}, {10, 1}, {1000, 2}, {1000000, 3}, {100, 0}, {0, 0}}) {
        EXPECT_EQ(SettingsUnitIndex(divisor), index) << divisor;
    }
    EXPECT_EQ(SettingsUnitDivisor(3), 1000000);
    // An index past the last one gives the last divisor.
    EXPECT_EQ(SettingsUnitDivisor(9), 1000000);

    // Milliseconds are divided by 60000, and an interval under one minute still gives 1.
    EXPECT_EQ(AutoSaveMinutesOf(120000), 2);
    EXPECT_EQ(AutoSaveMinutesOf(300000), 5);
    EXPECT_EQ(AutoSaveMinutesOf(1000), 1);
    EXPECT_EQ(AutoSaveMillisecondsOf(2), 120000);

    // Names are compared trimmed and without regard to case, and the later duplicate's trimmed
    // name, "ABC", is returned.
    EXPECT_EQ(DuplicateVariable({{"Abc", "1"}, {"x", ""}, {" ABC ", "2"}}), QString("ABC"));
    // Empty names never count as duplicates, and "Abc" and "Abd" differ.
    EXPECT_EQ(DuplicateVariable({{"Abc", "1"}, {"", "a"}, {"", "b"}, {"Abd", ""}}), std::nullopt);
    // Entries with neither name nor value are dropped, an entry with only a value is kept, and
    // names are trimmed.
    const std::vector<TDocumentVariable> compacted =
        CompactVariables({{"R10", "b"}, {"", ""}, {" R2 ", "a"}, {"r10", "a"}, {"", "orphan"}});
    // The expected order puts the empty name first and "R2" before "r10". The two names that
    // differ only in case follow their values, "a" before "b".
    const std::vector<TDocumentVariable> expected{{"", "orphan"}, {"R2", "a"}, {"r10", "a"}, {"R10", "b"}};
    EXPECT_EQ(compacted, expected);
}

TEST_F(SettingsDialogs, OkIsRefusedWithAMessageOnThePageToMend) {
    struct Case {
        const char* what;
        std::function<void(TSettingsDialogValues&)> spoil;
        SettingsPage page;
        QString message;
    };
    const std::vector<Case> cases{
        {"variable defined twice",
         [](TSettingsDialogValues& v) {
             // The later of the two names, "Abc", is the one named in the message.
             v.Variables.push_back({"ABC", "x"}), v.Variables.push_back({"Abc", "y"});
         },
         SettingsPage::Variables,
         "The variable \"Abc\" is defined twice.\nMultiple definitions are not allowed.\nPlease delete or "
         "rename the variable."},
        {"scale not a number", [](TSettingsDialogValues& v) { v.ScaleText = "1x"; }, SettingsPage::Scale,
         "\"1x\" is not a valid number."},
        {"library without folder",
         [](TSettingsDialogValues& v) {
             v.Libraries.push_back({"Empty", ""});
         },
         SettingsPage::Libraries,
         "The library \"Empty\" has no directory.\nPlease choose a directory or delete the entry."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsDialog dialog;
        std::vector<QString> messages;
        dialog.ShowMessage = [&](const QString& text) { messages.push_back(text); };
        TSettingsDialogValues v = SampleValues();
        c.spoil(v);
        dialog.SetValues(v);
        // Starting on the General page makes the switch to the page holding the fault visible.
        dialog.ShowPage(SettingsPage::General);
        // accept() checks the values first, so the dialog stays open, moves to the page to mend
        // and shows exactly one message.
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.CurrentPage(), c.page);
        EXPECT_EQ(messages, std::vector<QString>{c.message});
    }

    // The sound values close.
    SettingsDialog dialog;
    dialog.SetValues(SampleValues());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SettingsDialogs, AVariableDefinedTwiceKeepsTheUserOnThePage) {
    SettingsDialog dialog;
    std::vector<QString> messages;
    dialog.ShowMessage = [&](const QString& text) { messages.push_back(text); };
    std::vector<int> topics;
    dialog.OnHelp = [&](int topic) { topics.push_back(topic); };
    TSettingsDialogValues v = SampleValues();
    v.Variables = {{"Abc", "1"}, {"ABC", "2"}};
    dialog.SetValues(v);
    dialog.ShowPage(SettingsPage::Variables);
    // Top-level item 6 is the Grid page and item 5 the Variables page. Leaving is refused, and the
    // tree goes back to item 5.
    dialog.PageTree()->setCurrentItem(dialog.PageTree()->topLevelItem(6));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.CurrentPage(), SettingsPage::Variables);
    EXPECT_EQ(dialog.PageTree()->currentItem(), dialog.PageTree()->topLevelItem(5));
    ASSERT_EQ(messages.size(), 1u);
    // The message names the later duplicate, "ABC".
    EXPECT_TRUE(messages[0].startsWith("The variable \"ABC\" is defined twice."));
    // Moving from row to row says so too.
    dialog.VariableTable()->setCurrentCell(0, 0);
    // Moving to another row of the table runs the check again and adds a second message.
    dialog.VariableTable()->setCurrentCell(1, 0);
    EXPECT_EQ(messages.size(), 2u);

    // Renamed, the page can be left; the help button asks for the topic of the page shown.
    dialog.VariableTable()->item(1, 0)->setText("Abd ");
    dialog.PageTree()->setCurrentItem(dialog.PageTree()->topLevelItem(6));
    EXPECT_EQ(dialog.CurrentPage(), SettingsPage::Grid);
    EXPECT_EQ(dialog.VariableTable()->item(1, 0)->text(), "Abd");
    EXPECT_EQ(dialog.PageTitle()->text(), "Grid");
    dialog.HelpButton()->click();
    // The help button asks for the Grid page's topic, 1500.
    EXPECT_EQ(topics, std::vector<int>{1500});
    // Leaving after the rename added no further message.
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(SettingsDialogs, LibraryEntriesAreAddedEditedSelectedAndDeleted) {
    SettingsDialog dialog;
    std::vector<std::pair<QString, QString>> browsed;
    QString answer = "/libs/new/";
    // ChooseFolder takes the place of the folder browser; it records the title and start folder
    // and returns answer.
    dialog.ChooseFolder = [&](const QString& title, const QString& start) {
        browsed.emplace_back(title, start);
        return answer;
    };
    std::vector<QString> questions;
    bool yes = false;
    dialog.Confirm = [&](const QString& text) {
        questions.push_back(text);
        return yes;
    };
    int selected = -1;
    // Select calls this with all three entries and the chosen index.
    dialog.OnSelectLibrary = [&](const std::vector<TSettingsLibrary>& libraries, int index) {
        EXPECT_EQ(libraries.size(), 3u);
        selected = index;
    };
    dialog.SetValues(SampleValues());

    // New browses for a folder, appends an entry named "New" with that folder and selects it at
    // row 2.
    dialog.LibraryNewButton()->click();
    ASSERT_EQ(browsed.size(), 1u);
    EXPECT_EQ(browsed[0].first, "Select a directory with library files (*.lib):");
    EXPECT_EQ(dialog.LibraryList()->currentRow(), 2);
    EXPECT_EQ(dialog.Values().Libraries[2], (TSettingsLibrary{"New", "/libs/new/"}));

    // The name is cut to 30 characters and changes the entry at once, like the folder.
    dialog.LibraryNameEdit()->setText(QString(40, 'n'));
    // The name is taken on textEdited, which setText does not emit, so the test emits it; the
    // folder edit is taken on setText alone.
    emit dialog.LibraryNameEdit()->textEdited(dialog.LibraryNameEdit()->text());
    dialog.LibraryFolderEdit()->setText("/elsewhere/");
    EXPECT_EQ(dialog.Values().Libraries[2], (TSettingsLibrary{QString(30, 'n'), "/elsewhere/"}));
    EXPECT_EQ(dialog.LibraryList()->item(2)->text(), QString(30, 'n'));

    dialog.LibrarySelectButton()->click();
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(dialog.Values().ActiveLibrary, 2);

    // Delete asks first; No keeps the entry.
    dialog.LibraryList()->setCurrentRow(0);
    // With the answer No, the question is asked and nothing is deleted.
    dialog.LibraryDeleteButton()->click();
    EXPECT_EQ(questions, std::vector<QString>{"Delete entry \"Standard\" ?"});
    EXPECT_EQ(dialog.Values().Libraries.size(), 3u);
    yes = true;
    dialog.LibraryDeleteButton()->click();
    ASSERT_EQ(dialog.Values().Libraries.size(), 2u);
    EXPECT_EQ(dialog.Values().Libraries[0].Name, "User");
    // The active entry is still the one selected.
    EXPECT_EQ(dialog.Values().ActiveLibrary, 1);

    // A new entry whose folder browser was cancelled cannot pass OK.
    answer.clear();
    // A cancelled browse still adds an entry, with an empty folder, and CheckSettingsValues then
    // returns an error for it.
    dialog.LibraryNewButton()->click();
    EXPECT_EQ(dialog.Values().Libraries.back(), (TSettingsLibrary{"New", ""}));
    EXPECT_TRUE(CheckSettingsValues(dialog.Values()).has_value());
}

} // namespace
} // namespace korvo
