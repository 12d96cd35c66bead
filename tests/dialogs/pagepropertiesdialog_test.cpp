/*
 * Tests the page properties dialog. SetProperties fills the format list, width, height,
 * orientation, name and description from a TSheetSettings, and Properties reads them back.
 * Choosing a format writes its sizes in the current orientation, switching orientation swaps width
 * and height, and typing a size switches the format to the custom entry at index 0. Properties
 * brings sizes into 50 … 2000. OK is refused while the name holds a character that cannot be
 * stored, and the help button shows only when OnHelp is set.
 */
#include "dialogs/pagepropertiesdialog.h"

#include "dialog_events.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace korvo {
namespace {

// Pairs the texts of the two size fields, and operator<< lets gtest print a mismatch as 'width x
// height'.
struct Sizes {
    QString width;
    QString height;
    friend bool operator==(const Sizes&, const Sizes&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Sizes& s) {
        return out << s.width.toStdString() << " x " << s.height.toStdString();
    }
};

class PagePropertiesDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // Format index 5 in landscape with 297 × 210, which the tests expect to show as A4.
        dialog_.SetProperties({5, 297, 210, false, QStringLiteral("Main"), QStringLiteral("Mains supply")});
        test::ShowLaidOut(&dialog_);
    }
    // Reads the field texts as shown, before any clamping that Properties applies.
    Sizes Shown() const { return {dialog_.WidthEdit()->text(), dialog_.HeightEdit()->text()}; }
    // Replaces the text of a size field by typing.
    void TypeSize(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        test::Type(edit, text);
    }

    PagePropertiesDialog dialog_;
};

TEST_F(PagePropertiesDialogTest, EnglishTexts) {
    const ScopedValue english(State().LanguageIndex, 1);
    PagePropertiesDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Page properties"));
    EXPECT_EQ(dialog.PortraitButton()->text(), QStringLiteral("&Portrait"));
    EXPECT_EQ(dialog.LandscapeButton()->text(), QStringLiteral("&Landscape"));
    EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dialog.FormatCombo()->itemText(0), QStringLiteral("User"));
    EXPECT_EQ(dialog.FormatCombo()->itemText(4), QStringLiteral("A3"));
    // Index 0 is the custom 'User' entry and index 4 is A3, with 12 entries in all.
    EXPECT_EQ(dialog.FormatCombo()->count(), 12);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        labels << label->text();
    }
    for (const char* text : {"Width:", "Height:", "Extended description:"}) {
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
    }
    QStringList groups;
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
        groups << box->title();
    }
    EXPECT_TRUE(groups.contains(QStringLiteral("Name")));
    // The name field takes at most 30 characters.
    EXPECT_EQ(dialog.NameEdit()->maxLength(), 30);
}

TEST_F(PagePropertiesDialogTest, FormatOrientationAndTypedSizes) {
    EXPECT_EQ(dialog_.FormatCombo()->currentText(), QStringLiteral("A4"));
    EXPECT_EQ(Shown(), (Sizes{QStringLiteral("297"), QStringLiteral("210")}));

    test::Click(dialog_.PortraitButton());
    // Switching to portrait swaps the shown width and height.
    EXPECT_EQ(Shown(), (Sizes{QStringLiteral("210"), QStringLiteral("297")}));

    test::KeyClick(dialog_.FormatCombo(), Qt::Key_Up); // A4 → A3
    EXPECT_EQ(dialog_.FormatCombo()->currentText(), QStringLiteral("A3"));
    EXPECT_EQ(Shown(), (Sizes{QStringLiteral("297"), QStringLiteral("420")}));

    test::Click(dialog_.LandscapeButton());
    EXPECT_EQ(Shown(), (Sizes{QStringLiteral("420"), QStringLiteral("297")}));
    test::Click(dialog_.LandscapeButton()); // no change of orientation, no swap
    EXPECT_EQ(Shown(), (Sizes{QStringLiteral("420"), QStringLiteral("297")}));

    TypeSize(dialog_.WidthEdit(), QStringLiteral("350"));
    // Typing a width switches the format to custom (index 0) and keeps the typed and shown sizes.
    EXPECT_EQ(dialog_.FormatCombo()->currentIndex(), 0);
    EXPECT_EQ(Shown(), (Sizes{QStringLiteral("350"), QStringLiteral("297")}));

    const TSheetSettings p = dialog_.Properties();
    EXPECT_EQ(p.PaperFormat, 0);
    EXPECT_EQ(p.Width, 350);
    EXPECT_EQ(p.Height, 297);
    // Portrait stays false because the last orientation chosen was landscape.
    EXPECT_FALSE(p.Portrait);
    EXPECT_EQ(p.Name, QStringLiteral("Main"));
    EXPECT_EQ(p.Description, QStringLiteral("Mains supply"));
}

TEST_F(PagePropertiesDialogTest, CustomFormatWritesZeroAndSizesComeBackWithinLimits) {
    // Home picks the custom entry, which writes 0 into both fields, and Properties reports width 0
    // as 50, the lower limit.
    test::KeyClick(dialog_.FormatCombo(), Qt::Key_Home);
    EXPECT_EQ(dialog_.FormatCombo()->currentIndex(), 0);
    EXPECT_EQ(Shown(), (Sizes{QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(dialog_.Properties().Width, 50);

    TypeSize(dialog_.HeightEdit(), QStringLiteral("2000"));
    EXPECT_EQ(dialog_.Properties().Height, 2000);
    TypeSize(dialog_.HeightEdit(), QStringLiteral("2500"));
    // 2500 is above the 2000 limit and reads as 2000, while 30 below 50 reads as 50.
    EXPECT_EQ(dialog_.Properties().Height, 2000);
    TypeSize(dialog_.HeightEdit(), QStringLiteral("30"));
    EXPECT_EQ(dialog_.Properties().Height, 50);

    // Typing in the height of a chosen format switches it to custom too.
    test::KeyClick(dialog_.FormatCombo(), Qt::Key_End); // C5
    EXPECT_EQ(Shown(), (Sizes{QStringLiteral("229"), QStringLiteral("162")}));
    TypeSize(dialog_.HeightEdit(), QStringLiteral("170"));
    EXPECT_EQ(dialog_.FormatCombo()->currentIndex(), 0);
    EXPECT_EQ(Shown(), (Sizes{QStringLiteral("229"), QStringLiteral("170")}));
}

TEST_F(PagePropertiesDialogTest, FillingDoesNotRewriteSizes) {
    // A page whose stored sizes differ from its format's keeps them when the dialog is filled.
    dialog_.SetProperties({4, 300, 400, true, QStringLiteral("Odd"), {}});
    EXPECT_EQ(dialog_.FormatCombo()->currentIndex(), 4);
    EXPECT_EQ(Shown(), (Sizes{QStringLiteral("300"), QStringLiteral("400")}));
    EXPECT_TRUE(dialog_.PortraitButton()->isChecked());
    EXPECT_EQ(dialog_.Properties(), (TSheetSettings{4, 300, 400, true, QStringLiteral("Odd"), {}}));
}

TEST_F(PagePropertiesDialogTest, OkRefusedWhileTextsCannotBeStored) {
    // The dialog refuses this name: OK keeps it open and shows a message that names the Ω
    // character.
    dialog_.NameEdit()->setText(QString::fromUtf8("Ω supply"));
    test::Click(dialog_.OkButton());
    EXPECT_TRUE(dialog_.isVisible());
    EXPECT_FALSE(dialog_.MessageLabel()->isHidden());
    EXPECT_TRUE(dialog_.MessageLabel()->text().contains(QString::fromUtf8("Ω")));

    dialog_.NameEdit()->setText(QStringLiteral("Supply"));
    test::Click(dialog_.OkButton());
    EXPECT_FALSE(dialog_.isVisible());
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
}

TEST_F(PagePropertiesDialogTest, HelpButtonAsksForTheTopic) {
    EXPECT_FALSE(dialog_.HelpButton()->isVisible()); // nobody to ask
    int topic = 0;
    dialog_.OnHelp = [&topic](int t) { topic = t; };
    // The dialog is hidden and shown again after OnHelp is set, and only then is the help button
    // visible.
    dialog_.hide();
    test::ShowLaidOut(&dialog_);
    ASSERT_TRUE(dialog_.HelpButton()->isVisible());
    test::Click(dialog_.HelpButton());
    EXPECT_EQ(topic, 1400);
}

} // namespace
} // namespace korvo
