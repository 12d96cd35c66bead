/*
 * Tests of the shape property dialog, which simulate clicks and key presses inside a
 * TPropertyDialogHooks::Exec callback and then compare the edited objects or preset defaults with
 * what the user picked. Exec replaces the dialog's modal run, and its return value tells
 * RunPropertyDialog or RunShapePreset whether the user pressed OK or Cancel. Confirm answers the
 * question about applying the edits to the other selected objects. Each colour panel is given a
 * ChooseColor function that returns a fixed colour, so no picker opens. The fill-style tests cover
 * stored style 1, which has no list entry and must come through an edit unchanged.
 */
#include "dialogs/colorpanel.h"
#include "dialogs/presets.h"
#include "dialogs/shapedialog.h"

#include "dialog_events.h"
#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/processstate.h"
#include "support/object_builders.h"
#include "support/page_builders.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <optional>

using namespace korvo;
using namespace korvo::test;

namespace {

// Selecting everything first makes the typed digits replace the field's value instead of being
// inserted among the digits already there.
void TypeWidth(QSpinBox* field, const QString& text) {
    field->selectAll();
    Type(field, text);
}

// Picks an entry of a list as the user does, with the arrow keys from the first entry.
void PickEntry(QComboBox* list, int entry) {
    // Home resets the list to index 0, so the number of Down presses is the absolute index. For
    // example, PickEntry(list, 5) lands on entry 5 whatever entry was current before.
    KeyClick(list, Qt::Key_Home);
    for (int i = 0; i < entry; ++i) {
        KeyClick(list, Qt::Key_Down);
    }
}

} // namespace

// styles[i] is the stored style for list entry i, so entry 1 is stored as 5 and stored 5 reads
// back as entry 1. Stored 1 and 8 have no entry, and entries -1 and 7 lie outside the list, so all
// four return an empty optional.
TEST(ShapeDialog, FillStyleEntriesMapBothWays) {
    const std::uint8_t styles[kFillStyleEntries] = {0, 5, 4, 7, 2, 3, 6};
    for (int entry = 0; entry < kFillStyleEntries; ++entry) {
        EXPECT_EQ(FillStyleOfEntry(entry), styles[entry]);
        EXPECT_EQ(EntryOfFillStyle(styles[entry]), entry);
    }
    EXPECT_FALSE(EntryOfFillStyle(1).has_value());
    EXPECT_FALSE(EntryOfFillStyle(8).has_value());
    EXPECT_FALSE(FillStyleOfEntry(-1).has_value());
    EXPECT_FALSE(FillStyleOfEntry(7).has_value());
}

// Stored style 1 has no entry, so the list opens with nothing current. Case {-1, 1} accepts
// without touching the list and style 1 survives. Case {3, 7} picks entry 3, which the table above
// maps to 7.
TEST(ShapeDialog, ClearFillStyleIsKeptUnlessAnEntryIsChosen) {
    struct Case {
        int pick; // -1: none
        std::uint8_t expected;
    };
    for (const Case c : {Case{-1, 1}, Case{3, 7}}) {
        TEditor page;
        TElement& rect = page.AddObject(Rect(0, 0, 100, 50));
        rect.FillStyle = 1;
        page.SelectObject(rect, true);
        ShapeDialog dialog;
        TPropertyDialogHooks hooks;
        hooks.Exec = [&](QDialog&) {
            EXPECT_EQ(dialog.FillStyleList()->currentIndex(), -1);
            if (c.pick >= 0) {
                Click(dialog.NoFillBox()); // the list takes input only while filling
                PickEntry(dialog.FillStyleList(), c.pick);
            }
            return int(QDialog::Accepted);
        };
        RunPropertyDialog(page, rect, dialog, kShapeDialogKinds, hooks);
        EXPECT_EQ(rect.FillStyle, c.expected);
    }
}

// Opening on the dot with two rects also selected puts the dialog in multi-edit mode. expectedDot
// is a fresh dot with only LineWidth 7 and NoLine false set. Comparing the two records therefore
// fails if the dialog also wrote the outline style, two-colour flag or second colour into the dot,
// while the rect must receive all of them.
TEST(ShapeDialog, SolderPointTakesOnlyTheCommonFields) {
    TEditor page;
    TElement& dot = page.AddObject(Dot({10, 10}));
    auto& rect = static_cast<TElemRect&>(page.AddObject(Rect(0, 0, 100, 50)));
    page.SelectObject(dot, true);
    page.SelectObject(rect, true);
    page.SelectObject(page.AddObject(Rect(200, 0, 300, 50)), true);
    auto expectedDot = Dot({10, 10});
    expectedDot->LineWidth = 7;
    expectedDot->NoLine = false;
    ShapeDialog dialog;
    // Clicking the panel then yields 0x00FF00 at once, and no picker opens.
    dialog.SecondColorPanel()->ChooseColor = [](TColor) { return std::optional<TColor>(0x00FF00); };
    TPropertyDialogHooks hooks;
    hooks.Exec = [&](QDialog&) {
        EXPECT_TRUE(dialog.MultiEdit());
        EXPECT_TRUE(dialog.NoLineBox()->isChecked()); // a solder point has no outline
        // This unticks NoLine, which re-enables the outline controls used in the following steps;
        // the preview test below shows they stay disabled while it is ticked.
        Click(dialog.NoLineBox());
        PickEntry(dialog.OutlineStyleList(), 5);
        Click(dialog.TwoColourBox());
        Click(dialog.SecondColorPanel());
        TypeWidth(dialog.WidthField(), QStringLiteral("7"));
        return int(QDialog::Accepted);
    };
    // Answering yes sends the marked values to the rects as well as the dot.
    hooks.Confirm = [](const QString&) { return true; };
    RunPropertyDialog(page, dot, dialog, kShapeDialogKinds, hooks);
    EXPECT_EQ(RecordOf(dot), RecordOf(*expectedDot));
    EXPECT_EQ(rect.ShapeLineStyle, 5);
    EXPECT_TRUE(rect.TwoColour);
    EXPECT_EQ(rect.SecondColor, 0x00FF00);
    EXPECT_EQ(rect.LineWidth, 7);
}

// Each of the three rects starts with outline, fill, two-colour and NoLine values that differ from
// the defaults checked at the end. Default must mark all nine controls as changed, so every
// selected shape gets every default, not only shapes[1], the one the dialog is opened on. The
// default NoFill disables the fill list, and the default NoLine off leaves the width field
// enabled.
TEST(ShapeDialog, DefaultInMultiEditMarksAllNineAndReachesEveryShape) {
    TEditor page;
    std::vector<TElemClosedShape*> shapes;
    for (int i = 0; i < 3; ++i) {
        auto rect = Rect(float(100 * i), 0, float(100 * i + 50), 50);
        Shape(*rect, true, 0x00FFFF, 9, 0x0000FF, 3);
        rect->TwoColour = true;
        rect->FillStyle = 5;
        rect->NoLine = true;
        shapes.push_back(static_cast<TElemClosedShape*>(&page.AddObject(std::move(rect))));
        page.SelectObject(*shapes.back(), true);
    }
    ShapeDialog dialog;
    TPropertyDialogHooks hooks;
    hooks.Exec = [&](QDialog&) {
        Click(dialog.DefaultButton());
        for (QWidget* control : std::initializer_list<QWidget*>{
                 dialog.OutlineStyleList(), dialog.WidthField(), dialog.LineColorPanel(),
                 dialog.SecondColorPanel(), dialog.TwoColourBox(), dialog.NoLineBox(),
                 dialog.FillColorPanel(), dialog.FillStyleList(), dialog.NoFillBox()}) {
            // Streaming the objectName makes a failure say which control was left unmarked.
            EXPECT_TRUE(dialog.ChangeMarks().IsMarked(control)) << control->objectName().toStdString();
        }
        EXPECT_FALSE(dialog.FillStyleList()->isEnabled());
        EXPECT_TRUE(dialog.WidthField()->isEnabled());
        return int(QDialog::Accepted);
    };
    hooks.Confirm = [](const QString&) { return true; };
    RunPropertyDialog(page, *shapes[1], dialog, kShapeDialogKinds, hooks);
    for (const TElemClosedShape* s : shapes) {
        EXPECT_EQ(s->ShapeLineStyle, 0);
        EXPECT_EQ(s->LineWidth, 2);
        EXPECT_EQ(s->LineColor, clBlack);
        EXPECT_FALSE(s->NoLine);
        EXPECT_EQ(s->FillColor, clWhite);
        EXPECT_EQ(s->FillStyle, 0);
        EXPECT_TRUE(s->NoFill);
        EXPECT_FALSE(s->TwoColour);
        EXPECT_EQ(s->SecondColor, clRed);
    }
}

// Language index 2 is the one whose NoFill label is checked below. The loop runs once with OK and
// once with Cancel. Cancel must leave the page bytes as they were, with no undo step. OK must give
// the same bytes as an ellipse built directly with every chosen value, and exactly one undo step.
TEST(ShapeDialog, EveryControlReachesTheRecordAndCancelChangesNothing) {
    SetLanguageIndex(2);
    for (const bool ok : {true, false}) {
        TEditor page;
        auto& ellipse = static_cast<TElemEllipse&>(page.AddObject(std::make_unique<TElemEllipse>()));
        ellipse.InitFromRect({0, 0, 80, 40});
        page.SelectObject(ellipse, true);
        const QByteArray before = PageBytes(page);

        ShapeDialog dialog;
        dialog.LineColorPanel()->ChooseColor = [](TColor) { return std::optional<TColor>(0x0A0B0C); };
        dialog.SecondColorPanel()->ChooseColor = [](TColor) { return std::optional<TColor>(0x0D0E0F); };
        dialog.FillColorPanel()->ChooseColor = [](TColor) { return std::optional<TColor>(0x102030); };
        TPropertyDialogHooks hooks;
        hooks.Exec = [&](QDialog&) {
            ShowLaidOut(&dialog);
            EXPECT_EQ(dialog.focusWidget(), dialog.WidthField());
            EXPECT_EQ(dialog.NoFillBox()->text(), QStringLiteral("Aucun remplissage"));
            // The fill colour panel starts disabled, so the NoFill click further down has to come
            // before the panel click, or 0x102030 would never be chosen.
            EXPECT_FALSE(dialog.FillColorPanel()->isEnabled());
            PickEntry(dialog.OutlineStyleList(), 4);
            TypeWidth(dialog.WidthField(), QStringLiteral("25"));
            Click(dialog.LineColorPanel());
            Click(dialog.SecondColorPanel());
            Click(dialog.TwoColourBox());
            Click(dialog.NoFillBox());
            Click(dialog.FillColorPanel());
            PickEntry(dialog.FillStyleList(), 6);
            // Return or Escape, sent to the focused width field, ends the dialog. dialog.result()
            // then carries Accepted or Rejected back through Exec.
            KeyClick(dialog.WidthField(), ok ? Qt::Key_Return : Qt::Key_Escape);
            dialog.hide();
            return dialog.result();
        };
        RunPropertyDialog(page, ellipse, dialog, kShapeDialogKinds, hooks);

        if (!ok) {
            EXPECT_EQ(PageBytes(page), before);
            EXPECT_FALSE(page.CanUndo());
            continue;
        }
        TEditor expectedPage;
        auto& expected = static_cast<TElemEllipse&>(expectedPage.AddObject(std::make_unique<TElemEllipse>()));
        expected.InitFromRect({0, 0, 80, 40});
        Shape(expected, true, 0x102030, 25, 0x0A0B0C, 4);
        expected.FillStyle = 6;
        expected.TwoColour = true;
        expected.SecondColor = 0x0D0E0F;
        // Comparing whole page bytes also catches any field the dialog changed that the test did
        // not ask for.
        EXPECT_EQ(PageBytes(page), PageBytes(expectedPage));
        EXPECT_EQ(page.UndoList.size(), 1u);
    }
}

// The rect is 10 by 10 with a 30 wide outline. At row 28, pixel 1 must be black, the 2 wide
// preview outline, and pixel 8 must be white, the fill. Ticking NoLine disables the five pen
// controls, leaves the fill list usable and removes the black outline from the preview. Unticking
// it enables the width field again.
TEST(ShapeDialog, NoOutlineDisablesThePenAndThePreviewKeepsWidthTwo) {
    ShapeDialog dialog;
    auto rect = Rect(0, 0, 10, 10);
    Shape(*rect, true, clWhite, 30, clBlack, 0);
    dialog.LoadFromObject(*rect);
    // A 30 wide outline would cover the pixel 8 inside the edge; the preview draws 2 wide.
    const QImage preview = dialog.PreviewImage();
    EXPECT_EQ(preview.pixelColor(1, 28), QColor(Qt::black));
    EXPECT_EQ(preview.pixelColor(8, 28), QColor(Qt::white));

    Click(dialog.NoLineBox());
    for (QWidget* control : std::initializer_list<QWidget*>{
             dialog.OutlineStyleList(), dialog.WidthField(), dialog.LineColorPanel(),
             dialog.SecondColorPanel(), dialog.TwoColourBox()}) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_TRUE(dialog.FillStyleList()->isEnabled());
    EXPECT_NE(dialog.PreviewImage().pixelColor(1, 28), QColor(Qt::black));
    Click(dialog.NoLineBox());
    EXPECT_TRUE(dialog.WidthField()->isEnabled());
}

// The preset holds stored fill style 1, which has no list entry, and NoFill false. Accepting after
// only ticking NoLine must keep style 1, the width 6 and the outline style. A rejected run returns
// false and leaves NoLine as the first run stored it, even though the second run clicked it back.
TEST(ShapePreset, RoundTripKeepsAClearFill) {
    TShapeDefaults defaults;
    defaults.FillStyle = 1;
    defaults.NoFill = false;
    defaults.LineWidth = 6;
    defaults.ShapeLineStyle = 2;
    ShapeDialog dialog;
    TPropertyDialogHooks hooks;
    hooks.Exec = [&](QDialog&) {
        EXPECT_FALSE(dialog.MultiEdit());
        // Stored outline style 2 shows as entry 2.
        EXPECT_EQ(dialog.OutlineStyleList()->currentIndex(), 2);
        Click(dialog.NoLineBox());
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(RunShapePreset(dialog, defaults, hooks));
    EXPECT_EQ(defaults.FillStyle, 1);
    EXPECT_TRUE(defaults.NoLine);
    EXPECT_FALSE(defaults.NoFill);
    EXPECT_EQ(defaults.LineWidth, 6);
    EXPECT_EQ(defaults.ShapeLineStyle, 2);

    hooks.Exec = [&](QDialog&) {
        Click(dialog.NoLineBox());
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(RunShapePreset(dialog, defaults, hooks));
    EXPECT_TRUE(defaults.NoLine);
}
