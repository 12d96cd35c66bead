// The settings dialog in the main window: OK applies the values to the page shown, the window and
// the data folder's files; Cancel changes nothing; the commands open it on their pages; "Assign to
// all dimensions" restyles the page's dimensions in one change.
#include "dialogs/dimensionstylepage.h"
#include "dialogs/settingsdialog.h"
#include "document/textconstants.h"
#include "objects/dimension.h"
#include "objects/group.h"
#include "shell_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>

namespace korvo::test {
namespace {

void AddRow(QTableWidget* table, const QStringList& cells) {
    const int row = table->rowCount();
    table->insertRow(row);
    for (int c = 0; c < cells.size(); ++c) {
        table->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
}

class SettingsDialogWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        TMainWindow& w = StartWindow(1);
        // The text constants of the data folder are put back after the test.
        constantsPath_ = TTextConstantsFile(w.Folders().DataFolder).Path();
        QFile f(constantsPath_);
        hadConstants_ = f.open(QIODevice::ReadOnly);
        savedConstants_ = hadConstants_ ? f.readAll() : QByteArray();
        QFile::remove(constantsPath_);
    }
    void TearDown() override {
        window_.reset();
        State() = saved_;
        QFile::remove(TMainWindow::SettingsFilePath());
        QFile::remove(constantsPath_);
        if (hadConstants_) {
            QFile f(constantsPath_);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(savedConstants_);
        }
    }

    // Opens the dialog through the command; `fill` plays the user, and the dialog ends with OK
    // (the dialog's own accept, which may refuse) or Cancel.
    void Open(CommandId command, const std::function<void(SettingsDialog&)>& fill, bool ok) {
        window_->ExecDialog = [fill, ok](QDialog& dialog) {
            auto* settings = dynamic_cast<SettingsDialog*>(&dialog);
            EXPECT_NE(settings, nullptr);
            if (settings == nullptr) {
                return int(QDialog::Rejected);
            }
            settings->setResult(QDialog::Rejected);
            fill(*settings);
            if (ok) {
                settings->accept();
            } else {
                settings->reject();
            }
            return settings->result();
        };
        ASSERT_TRUE(window_->RunCommand(command));
    }

    const ProcessState saved_ = State();
    QString constantsPath_;
    bool hadConstants_ = false;
    QByteArray savedConstants_;
};

// The user's changes on several pages.
void ChangeEverything(SettingsDialog& d) {
    d.GeneralBox(3)->setChecked(false); // "Show ruler"
    d.GeneralBox(5)->setChecked(false); // "Snap to grid"
    d.PresetFontsButton()->setChecked(true);
    d.FontHeightEdit()->setValue(77);
    AddRow(d.TextConstantTable(), {"Zeta"});
    AddRow(d.TextConstantTable(), {"  "});
    AddRow(d.TextConstantTable(), {"alpha"});
    AddRow(d.VariableTable(), {"Rev", "3"});
    AddRow(d.VariableTable(), {" Author ", "Me"});
    d.GridEdit()->setValue(25);
    d.ContrastCombo()->setCurrentIndex(3);
    d.DimensionPage()->DigitsCombo()->setCurrentIndex(3);
    d.ScaleEdit()->setText("2,5");
    d.UnitCombo()->setCurrentIndex(3);
    d.AutoSaveBox()->setChecked(true);
    d.AutoSaveMinutesEdit()->setValue(2);
}

TEST_F(SettingsDialogWindow, OkAppliesTheValuesAndMarksTheDocumentChanged) {
    TMainWindow& w = *window_;
    ASSERT_FALSE(w.DocumentModified);
    Open(CommandId::GeneralSettings, ChangeEverything, true);

    EXPECT_EQ(Page().Grid, 25);
    EXPECT_DOUBLE_EQ(Page().Scale, 2.5);
    EXPECT_EQ(Page().UnitDivisor, 1000000);
    EXPECT_TRUE(w.DocumentModified);
    EXPECT_FALSE(w.RulersShown());
    EXPECT_TRUE(w.findChild<QWidget*>("HorizontalRuler")->isHidden());
    EXPECT_FALSE(w.Snap().GridSnap);
    EXPECT_EQ(w.Display().GridContrast, 3);
    EXPECT_EQ(State().DimensionDefaults.Precision, 1000);
    EXPECT_EQ(State().TextDefaults.Height, 77);
    EXPECT_TRUE(w.AutoSaveActive());
    EXPECT_EQ(w.AutoSaveIntervalMs(), 120000);
    const std::vector<TDocumentVariable> variables{{"Author", "Me"}, {"Rev", "3"}};
    EXPECT_EQ(w.Document.DocumentVariables, variables);

    // The text constants went to the data folder, sorted and without the blank one.
    EXPECT_EQ(TTextConstantsFile(w.Folders().DataFolder).Load(), (QStringList{"alpha", "Zeta"}));
    QFile constants(constantsPath_);
    ASSERT_TRUE(constants.open(QIODevice::ReadOnly));
    EXPECT_EQ(constants.readAll(), "alpha\r\nZeta\r\n");

    // Fonts set to default on startup are written at once.
    QFile ini(TMainWindow::SettingsFilePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("[Text-Default]\r\nName=Arial\r\nHeight=77\r\n")) << text.toStdString();
    // Only the fonts: the hidden rulers reach the file at close.
    EXPECT_TRUE(text.contains("Lineale=1\r\n"));

    // Opened again, the dialog shows what was applied, on the page shown last.
    Open(
        CommandId::GeneralSettings,
        [](SettingsDialog& d) {
            EXPECT_EQ(d.ScaleEdit()->text(), "2.5");
            EXPECT_EQ(d.UnitCombo()->currentIndex(), 3);
            EXPECT_EQ(d.AutoSaveMinutesEdit()->value(), 2);
            EXPECT_EQ(d.TextConstantTable()->rowCount(), 2);
        },
        false);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(SettingsDialogWindow, CancelAndARefusedOkChangeNothing) {
    TMainWindow& w = *window_;
    const TEditor& page = Page();
    const std::int32_t grid = page.Grid;
    const TDimensionStyle dimensions = State().DimensionDefaults;
    Open(CommandId::GeneralSettings, ChangeEverything, false);
    // A scale that is no number keeps the dialog open; the test then gives up with Cancel.
    std::vector<QString> refused;
    Open(
        CommandId::GeneralSettings,
        [&](SettingsDialog& d) {
            d.ShowMessage = [&](const QString& text) { refused.push_back(text); };
            ChangeEverything(d);
            d.ScaleEdit()->setText("2.5.1");
            d.accept();
            EXPECT_EQ(d.CurrentPage(), SettingsPage::Scale);
        },
        false);
    EXPECT_EQ(refused, std::vector<QString>{"\"2.5.1\" is not a valid number."});

    EXPECT_EQ(page.Grid, grid);
    EXPECT_DOUBLE_EQ(page.Scale, 1.0);
    EXPECT_EQ(page.UnitDivisor, 1);
    EXPECT_FALSE(w.DocumentModified);
    EXPECT_TRUE(w.RulersShown());
    EXPECT_TRUE(w.Snap().GridSnap);
    EXPECT_EQ(State().DimensionDefaults, dimensions);
    EXPECT_FALSE(w.AutoSaveActive());
    EXPECT_TRUE(w.Document.DocumentVariables.empty());
    EXPECT_FALSE(QFile::exists(constantsPath_));
    EXPECT_FALSE(QFile::exists(TMainWindow::SettingsFilePath()));
}

TEST_F(SettingsDialogWindow, CommandsOpenTheirPagesAndHelpFollowsThePage) {
    TMainWindow& w = *window_;
    std::vector<QUrl> opened;
    w.OpenUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    SettingsPage shown{};
    Open(
        CommandId::WorkingFolders,
        [&](SettingsDialog& d) {
            shown = d.CurrentPage();
            EXPECT_EQ(d.PageTitle()->text(), "Working-Directories");
            EXPECT_TRUE(d.PageTree()->isEnabled());
            d.ShowPage(SettingsPage::Grid);
        },
        false);
    EXPECT_EQ(shown, SettingsPage::Folders);
    Open(
        CommandId::GeneralSettings,
        [&](SettingsDialog& d) {
            shown = d.CurrentPage();
            d.HelpButton()->click();
        },
        false);
    EXPECT_EQ(shown, SettingsPage::Grid);
    // The grid page's help.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("/help/1500.html"));
    EXPECT_TRUE(messages_.empty());
    w.ExecDialog = [](QDialog& dialog) {
        EXPECT_EQ(static_cast<SettingsDialog&>(dialog).CurrentPage(), SettingsPage::Scale);
        return int(QDialog::Rejected);
    };
    w.OpenSettingsDialog(8);

    // The component editor shows the page it is opened on, without the tree.
    TMainWindow editor(TMainWindow::TStartOptions{1, QStringList{}, true, 20});
    bool asked = false;
    editor.ExecDialog = [&](QDialog& dialog) {
        auto& settings = static_cast<SettingsDialog&>(dialog);
        EXPECT_FALSE(settings.PageTree()->isEnabled());
        EXPECT_EQ(settings.CurrentPage(), SettingsPage::Grid);
        asked = true;
        return int(QDialog::Rejected);
    };
    editor.OpenSettingsDialog(6);
    EXPECT_TRUE(asked);
}

TEST_F(SettingsDialogWindow, AssignToAllDimensionsRestylesThePageInOneStep) {
    TEditor& page = Page();
    auto* top = static_cast<TElemDimension*>(&page.AddObject(std::make_unique<TElemDimension>()));
    auto group = std::make_unique<TElemGroup>();
    auto nestedDimension = std::make_unique<TElemDimension>();
    TElemDimension* nested = nestedDimension.get();
    group->Children.push_back(std::move(nestedDimension));
    page.AddObject(std::move(group));
    const std::size_t undoSteps = page.UndoList.size();

    TDimensionStyle chosen;
    Open(
        CommandId::GeneralSettings,
        [&](SettingsDialog& d) {
            d.ShowPage(SettingsPage::Dimensions);
            d.DimensionPage()->HeightEdit()->setValue(50);
            d.DimensionPage()->ArrowAngleEdit()->setValue(40);
            d.DimensionPage()->BoldBox()->setChecked(true);
            chosen = d.DimensionPage()->Style();
            d.DimensionPage()->AssignToAllButton()->click();
        },
        false);
    // The style is taken at once, even though the dialog was cancelled.
    EXPECT_EQ(page.UndoList.size(), undoSteps + 1);
    EXPECT_EQ(chosen.TextHeight, 50);
    for (const TElemDimension* d : {top, nested}) {
        EXPECT_EQ(d->Style, chosen);
        EXPECT_EQ(d->ValueText->Font.Height, 50);
        EXPECT_TRUE(d->ValueText->Font.Bold);
    }
    EXPECT_EQ(State().DimensionDefaults, chosen);
    page.Undo();
    EXPECT_NE(static_cast<TElemDimension&>(*page.Objects[0]).Style, chosen);
}

} // namespace
} // namespace korvo::test
