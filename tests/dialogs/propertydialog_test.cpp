/*
 * Tests the property dialog protocol and the colour and text helpers that property dialogs use.
 * WidthDialog is a minimal TPropertyDialog whose one field is loaded from, stored to and applied
 * to LineWidth. RunPropertyDialog is driven through TPropertyDialogHooks, whose Exec and Confirm
 * take the place of the modal dialog and the question box. PageOfThree supplies three selected
 * lines so the multi-edit path runs. The remaining tests cover change marks, the custom colour
 * text and file, the colour panel and combo, and the guard that removes characters a drawing file
 * cannot hold.
 */
#include "dialogs/colorcombo.h"
#include "dialogs/colorpanel.h"
#include "dialogs/customcolors.h"
#include "dialogs/propertydialog.h"
#include "dialogs/storabletextguard.h"

#include "dialog_events.h"
#include "editor/page.h"
#include "objects/processstate.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace korvo;
using namespace korvo::test;

namespace {

// A dialog of one value: the line width, its field marked when the user changes it.
class WidthDialog : public TPropertyDialog {
public:
    WidthDialog() { field.setParent(this); }
    void LoadFromObject(TElement& object) override { field.setText(QString::number(object.LineWidth)); }
    void StoreToObject(TElement& object) override { object.LineWidth = field.text().toInt(); }
    // Every object in the list gets the width, but only while the field is marked; an unmarked
    // field leaves the other objects as they were.
    void ApplyChanges(const std::vector<TElement*>& objects) override {
        for (TElement* o : objects) {
            if (Marks.IsMarked(&field)) {
                o->LineWidth = field.text().toInt();
            }
        }
    }
    // Marking the field stands in for a user edit, since setText alone marks nothing, as the third
    // protocol case shows.
    void Type(const QString& text) {
        field.setText(text);
        Marks.Mark(&field);
    }
    QLineEdit field;
};

struct PageOfThree {
    TEditor page;
    std::vector<TElement*> lines;
    // Three horizontal lines at y 0, 10 and 20, all selected, so the dialog opens in multi-edit
    // mode.
    PageOfThree() {
        for (int i = 0; i < 3; ++i) {
            TElement& e = page.AddObject(Line({0, float(10 * i)}, {50, float(10 * i)}));
            page.SelectObject(e, true);
            lines.push_back(&e);
        }
    }
};

} // namespace

TEST(PropertyDialogProtocol, OkChangesTheObjectAndAsksForTheOthersOnlyWhenSomethingWasMarked) {
    struct Case {
        bool typeWidth;
        bool answerYes;
        int widthOfOthers;
        bool asked;
    };
    // Each case gives whether the width is marked, the answer to the question, the width expected
    // on the two other lines and whether the question comes at all.
    for (const Case c :
         {Case{true, true, 9, true}, Case{true, false, 2, true}, Case{false, true, 2, false}}) {
        PageOfThree p;
        WidthDialog dialog;
        bool asked = false;
        TPropertyDialogHooks hooks;
        // Exec takes the place of the modal run, and multi-edit is on while it runs because three
        // objects are selected.
        hooks.Exec = [&](QDialog&) {
            EXPECT_TRUE(dialog.MultiEdit());
            if (c.typeWidth) {
                dialog.Type(QStringLiteral("9"));
            } else {
                dialog.field.setText(QStringLiteral("9")); // typed but never marked
            }
            return int(QDialog::Accepted);
        };
        hooks.Confirm = [&](const QString&) {
            asked = true;
            return c.answerYes;
        };
        // The clicked line always gets 9 through StoreToObject, and the others get it only when
        // the field is marked and the answer is yes.
        EXPECT_EQ(RunPropertyDialog(p.page, *p.lines[1], dialog, kLineDialogKinds, hooks),
                  TPropertyResult::Changed);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(p.lines[1]->LineWidth, 9);
        EXPECT_EQ(p.lines[0]->LineWidth, c.widthOfOthers);
        EXPECT_EQ(p.lines[2]->LineWidth, c.widthOfOthers);
        // The whole edit, the others included, is a single undo step.
        EXPECT_EQ(p.page.UndoList.size(), 1u);
        // After the run the dialog is reset: multi-edit is off and no marks remain.
        EXPECT_FALSE(dialog.MultiEdit());
        EXPECT_FALSE(dialog.HasChanges());
    }
}

TEST(PropertyDialogProtocol, CancelLeavesPageAndUndoAlone) {
    PageOfThree p;
    WidthDialog dialog;
    TPropertyDialogHooks hooks;
    hooks.Exec = [&](QDialog&) {
        dialog.Type(QStringLiteral("9"));
        return int(QDialog::Rejected);
    };
    // A rejected dialog stores nothing, so the typed 9 is lost, the width stays 2 and nothing can
    // be undone.
    EXPECT_EQ(RunPropertyDialog(p.page, *p.lines[0], dialog, kLineDialogKinds, hooks),
              TPropertyResult::Cancelled);
    EXPECT_EQ(p.lines[0]->LineWidth, 2);
    EXPECT_FALSE(p.page.CanUndo());
}

TEST(PropertyDialogProtocol, OneSelectedObjectMarksNothing) {
    TEditor page;
    TElement& line = page.AddObject(Line({0, 0}, {50, 0}));
    page.SelectObject(line, true);
    WidthDialog dialog;
    TPropertyDialogHooks hooks;
    // With one selected object the mark does not count, so HasChanges stays false and the field
    // gets no coloured background.
    hooks.Exec = [&](QDialog&) {
        dialog.Type(QStringLiteral("7"));
        EXPECT_FALSE(dialog.HasChanges());
        EXPECT_FALSE(dialog.field.autoFillBackground());
        return int(QDialog::Accepted);
    };
    // Confirm fails the test if it is called at all.
    hooks.Confirm = [](const QString&) -> bool {
        ADD_FAILURE() << "no question for one object";
        return true;
    };
    RunPropertyDialog(page, line, dialog, kLineDialogKinds, hooks);
    EXPECT_EQ(line.LineWidth, 7);
}

TEST(ChangeMarks, MarkedControlTurnsLightBlueAndClearRestoresIt) {
    QLineEdit field;
    const QColor before = field.palette().color(QPalette::Base);
    TChangeMarks marks;
    marks.MultiEdit = true;
    marks.Mark(&field);
    // Marking under multi-edit changes the field's Base palette colour.
    EXPECT_EQ(field.palette().color(QPalette::Base), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_TRUE(marks.IsMarked(&field));
    marks.Clear();
    EXPECT_EQ(field.palette().color(QPalette::Base), before);
    EXPECT_FALSE(marks.Any());
}

TEST(CustomColors, ParseSkipsMalformedLinesAndFormatWritesAllSixteen) {
    const TCustomColors parsed =
        ParseCustomColors(QStringLiteral("ColorA=0000ff\r\nColorB=zz\nColorC\nColorQ=123456\nColorp="
                                         "abcdef\nColorD=1234567\n  ColorE = 00ff00 \n"));
    // ColorA maps to slot 0, and the "\r\n" ending is accepted.
    EXPECT_EQ(parsed[0], 0x0000FF);
    // "zz" is not hex, "ColorC" has no "=" and "1234567" has seven digits, so slots 1 to 3 stay
    // empty; "ColorQ" lies beyond slot 15 and is dropped.
    EXPECT_FALSE(parsed[1].has_value());
    EXPECT_FALSE(parsed[2].has_value());
    EXPECT_FALSE(parsed[3].has_value());
    // Spaces around the key and the value are trimmed, so " ColorE = 00ff00 " fills slot 4.
    EXPECT_EQ(parsed[4], 0x00FF00);
    // The key letter is read without regard to case, so "Colorp" fills slot 15.
    EXPECT_EQ(parsed[15], 0xABCDEF);

    const QString text = FormatCustomColors(parsed);
    // Empty slots are written as ffffff, with upper-case key letters, lower-case hex and one "\n"
    // per slot.
    EXPECT_TRUE(text.startsWith(QStringLiteral("ColorA=0000ff\nColorB=ffffff\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("ColorP=abcdef\n")));
    EXPECT_EQ(text.count(u'\n'), 16);
    EXPECT_EQ(ParseCustomColors(text)[15], 0xABCDEF);
}

TEST(CustomColors, FileRoundTripThroughTheColourDialog) {
    QTemporaryDir dir;
    const TCustomColorFile file(dir.path());
    QColorDialog::setCustomColor(3, QColor(0x12, 0x34, 0x56)); // $563412
    ASSERT_TRUE(file.Save());
    QFile written(file.Path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Slot 3 is written as ColorD, with the bytes in blue, green, red order: red 0x12, green 0x34
    // and blue 0x56 give 563412.
    EXPECT_TRUE(written.readAll().contains("ColorD=563412\n"));
    written.close();

    QColorDialog::setCustomColor(3, Qt::white);
    // Load puts the file's colours back into QColorDialog's custom colours.
    file.Load();
    EXPECT_EQ(QColorDialog::customColor(3), QColor(0x12, 0x34, 0x56));
    // Save into a folder that does not exist returns false.
    EXPECT_FALSE(TCustomColorFile(dir.filePath(QStringLiteral("missing/deeper"))).Save());
}

TEST(ColorPanel, CancelKeepsTheColourAndSendsNothing) {
    TColorPanel panel;
    panel.SetColor(0x123456);
    int sent = 0;
    QObject::connect(&panel, &TColorPanel::ColorChosen, [&](TColor) { ++sent; });
    // ChooseColor takes the place of the picker, and an empty optional means the user cancelled.
    panel.ChooseColor = [](TColor) { return std::optional<TColor>(); };
    Click(&panel);
    EXPECT_EQ(panel.Color(), 0x123456);
    EXPECT_EQ(sent, 0);
    panel.ChooseColor = [](TColor) { return std::optional<TColor>(-2); }; // a system colour
    Click(&panel);
    // The value -2 is stored as clBlack and emits ColorChosen once.
    EXPECT_EQ(panel.Color(), clBlack);
    EXPECT_EQ(sent, 1);
}

TEST(StorableTextGuard, FieldsRefuseWhatADrawingCannotHold) {
    SetLanguageIndex(1);
    QLineEdit line;
    QString message;
    GuardStorableText(line, [&](const QString& m) { message = m; });
    // "R€ä" is accepted as typed.
    Type(&line, QStringLiteral("R€ä"));
    EXPECT_EQ(line.text(), QStringLiteral("R€ä"));
    EXPECT_TRUE(message.isEmpty());
    // Typing "Ω" is refused whole: the line keeps its earlier text, and the message lists the
    // refused characters.
    Type(&line, QStringLiteral("Ω"));
    EXPECT_EQ(line.text(), QStringLiteral("R€ä"));
    EXPECT_EQ(message, QStringLiteral("These characters cannot be stored in Korvo files: Ω"));

    QPlainTextEdit memo;
    message.clear();
    GuardStorableText(memo, [&](const QString& m) { message = m; });
    // In the memo only the refused character is removed, and the text around it stays.
    memo.insertPlainText(QStringLiteral("a\u03A9b\nc"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("ab\nc"));
    EXPECT_FALSE(message.isEmpty());
}

TEST(ColorCombo, StandardCustomAndCancelledChoices) {
    SetLanguageIndex(1);
    TColorCombo combo;
    std::vector<TColor> sent;
    QObject::connect(&combo, &TColorCombo::ColorChosen, [&](TColor c) { sent.push_back(c); });
    // SetColor emits nothing, and 0x0000FF is named "Red", so the low byte of a TColor holds red.
    combo.SetColor(0x0000FF);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Red"));
    combo.SetColor(0x123456);
    // A colour with no standard name is shown as "$" followed by its hex value.
    EXPECT_EQ(combo.currentText(), QStringLiteral("$123456"));
    EXPECT_TRUE(sent.empty());

    combo.ChooseColor = [](TColor) { return std::optional<TColor>(); };
    // The last entry opens ChooseColor; cancelling it keeps both the colour and its text.
    emit combo.activated(combo.count() - 1);
    EXPECT_EQ(combo.Color(), 0x123456);
    EXPECT_EQ(combo.currentText(), QStringLiteral("$123456"));
    combo.ChooseColor = [](TColor) { return std::optional<TColor>(0x00AA00); };
    emit combo.activated(combo.count() - 1);
    // Entry 12 is the standard colour 0xFF0000, shown as "Blue".
    emit combo.activated(12);
    EXPECT_EQ(sent, (std::vector<TColor>{0x00AA00, 0xFF0000}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Blue"));
}

TEST(StorableTextGuard, AWholeNewTextIsCheckedToo) {
    QPlainTextEdit memo;
    // The guard is set up here without a message callback.
    GuardStorableText(memo);
    memo.setPlainText(QStringLiteral("x\u03A9y"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("xy"));
    memo.setPlainText(QStringLiteral("plain"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("plain"));
}
