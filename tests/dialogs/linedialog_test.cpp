/*
 * Tests the line properties dialog through RunPropertyDialog, whose hooks replace the modal run
 * and the yes/no question, so each test scripts the controls inside Exec and then compares the
 * polylines' attributes. With several lines selected, a changed attribute leads to one question
 * and is applied either to all lines or only to the opened one. Attributes nobody changed stay
 * each line's own, and the run adds one undo entry. A single selection never marks or asks, Cancel
 * leaves the page bytes and undo list as they were, and RunLinePreset edits a TLineDefaults record
 * rather than the process state.
 */
#include "dialogs/colorpanel.h"
#include "dialogs/linedialog.h"
#include "dialogs/presets.h"

#include "dialog_events.h"
#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/processstate.h"
#include "support/object_builders.h"
#include "support/page_builders.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdlib>
#include <optional>

using namespace korvo;
using namespace korvo::test;

namespace {

// The line attributes the dialog edits, to compare objects by.
struct LineLook {
    std::int32_t width;
    TColor colour;
    std::uint8_t style;
    std::uint8_t start;
    std::uint8_t end;
    std::int32_t arrowSize;
    bool twoColour;
    TColor second;
    friend bool operator==(const LineLook&, const LineLook&) = default;
};

// LookOf and SetLook read and write the same eight fields in the same order, so after SetLook(l,
// x) the value LookOf(l) == x holds.
LineLook LookOf(const TElemPolyline& l) {
    return {l.LineWidth, l.LineColor, l.LineStyle, l.StartArrow,
            l.EndArrow,  l.ArrowSize, l.TwoColour, l.SecondColor};
}

void SetLook(TElemPolyline& l, const LineLook& look) {
    l.LineWidth = look.width;
    l.LineColor = look.colour;
    l.LineStyle = look.style;
    l.StartArrow = look.start;
    l.EndArrow = look.end;
    l.ArrowSize = look.arrowSize;
    l.TwoColour = look.twoColour;
    l.SecondColor = look.second;
}

// The three looks differ in every field except TwoColour, so any attribute carried from one line
// to another shows up in a comparison.
const LineLook kLooks[3] = {{5, 0x0000FF, 1, 2, 0, 0, true, 0x00FF00},
                            {8, 0x00FF00, 3, 0, 4, 2, false, clRed},
                            {12, 0x123456, 6, 7, 9, 1, true, 0xABCDEF}};

// Three selected polylines of different looks; the middle one is the one the user opens.
struct ThreeLines {
    TEditor page;
    std::vector<TElemPolyline*> lines;
    // The lines lie at y = 0, 10 and 20. With selectAll false only the middle line is selected,
    // which gives a single-selection run, and lines points at the objects the page now holds.
    explicit ThreeLines(bool selectAll = true) {
        for (int i = 0; i < 3; ++i) {
            auto line = Line({0, float(10 * i)}, {50, float(10 * i)});
            SetLook(*line, kLooks[i]);
            auto& added = static_cast<TElemPolyline&>(page.AddObject(std::move(line)));
            page.SelectObject(added, selectAll || i == 1);
            lines.push_back(&added);
        }
    }
    TElemPolyline& Opened() { return *lines[1]; }
};

// Selecting the text first makes the typed text replace the value instead of being added to it.
void TypeWidth(QSpinBox* field, const QString& text) {
    field->selectAll();
    Type(field, text);
}

} // namespace

TEST(LineDialog, MultiEditWidthOnlyAnsweredYesOrNo) {
    // Language 1 gives the English question that the comparison below expects.
    SetLanguageIndex(1);
    for (const bool yes : {true, false}) {
        ThreeLines p;
        LineDialog dialog;
        QString question;
        TPropertyDialogHooks hooks;
        // Exec scripts the user in place of a modal loop: only the width changes, and then the
        // dialog reports Accepted.
        hooks.Exec = [&](QDialog&) {
            TypeWidth(dialog.WidthField(), QStringLiteral("33"));
            return int(QDialog::Accepted);
        };
        hooks.Confirm = [&](const QString& q) {
            question = q;
            return yes;
        };
        ASSERT_EQ(RunPropertyDialog(p.page, p.Opened(), dialog, kLineDialogKinds, hooks),
                  TPropertyResult::Changed);
        EXPECT_EQ(question, QStringLiteral("Apply changes for all selected elements?"));
        for (int i = 0; i < 3; ++i) {
            LineLook expected = kLooks[i];
            // Yes applies 33 to every line and No only to the opened middle one, while all other
            // fields keep each line's own look.
            if (yes || i == 1) {
                expected.width = 33;
            }
            EXPECT_EQ(LookOf(*p.lines[i]), expected) << "line " << i << (yes ? " yes" : " no");
        }
        // Either answer leaves exactly one undo entry for the whole run.
        EXPECT_EQ(p.page.UndoList.size(), 1u);
    }
}

TEST(LineDialog, DefaultInMultiEditGivesEveryLineThePlainLook) {
    ThreeLines p;
    LineDialog dialog;
    TPropertyDialogHooks hooks;
    hooks.Exec = [&](QDialog&) {
        Click(dialog.DefaultButton());
        // The sample buttons show their mark on light blue.
        EXPECT_EQ(dialog.SamplePicture(dialog.StyleButton()).pixelColor(1, 1), ToQColor(kChangeMarkColor));
        return int(QDialog::Accepted);
    };
    hooks.Confirm = [](const QString&) { return true; };
    RunPropertyDialog(p.page, p.Opened(), dialog, kLineDialogKinds, hooks);
    // After Default and Yes every line ends with this one look, whatever it had before, so Default
    // changed all eight fields.
    const LineLook plain{2, clBlack, 0, 0, 0, 1, false, clRed};
    for (TElemPolyline* line : p.lines) {
        EXPECT_EQ(LookOf(*line), plain);
    }
    // The marks are gone with the dialog's run: the picture is white again.
    EXPECT_EQ(dialog.SamplePicture(dialog.StyleButton()).pixelColor(1, 1), QColor(Qt::white));
}

TEST(LineDialog, ColourPanelMarksOnlyAConfirmedColour) {
    struct Case {
        std::optional<TColor> answer;
        bool asked;
        TColor othersColour0;
    };
    for (const Case c : {Case{std::nullopt, false, kLooks[0].colour}, Case{0x445566, true, 0x445566}}) {
        ThreeLines p;
        LineDialog dialog;
        dialog.LineColorPanel()->ChooseColor = [&](TColor) { return c.answer; };
        bool asked = false;
        TPropertyDialogHooks hooks;
        hooks.Exec = [&](QDialog&) {
            Click(dialog.LineColorPanel());
            return int(QDialog::Accepted);
        };
        // The assignment yields true, so this records that the question came and answers Yes.
        hooks.Confirm = [&](const QString&) { return asked = true; };
        RunPropertyDialog(p.page, p.Opened(), dialog, kLineDialogKinds, hooks);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(p.lines[0]->LineColor, c.othersColour0);
        EXPECT_EQ(p.lines[1]->LineColor, c.answer.value_or(kLooks[1].colour));
        EXPECT_EQ(p.lines[2]->LineStyle, kLooks[2].style);
    }
}

TEST(LineDialog, OneSelectedLineMarksNothingAndAsksNothing) {
    ThreeLines p(false);
    LineDialog dialog;
    dialog.LineColorPanel()->ChooseColor = [](TColor) { return std::optional<TColor>(0x010203); };
    TPropertyDialogHooks hooks;
    hooks.Exec = [&](QDialog&) {
        EXPECT_FALSE(dialog.MultiEdit());
        TypeWidth(dialog.WidthField(), QStringLiteral("4"));
        Click(dialog.LineColorPanel());
        Click(dialog.TwoColourBox());
        dialog.StyleMenu()->actions()[2]->trigger();
        // With one line selected the dialog tracks no changes and paints no marks: the width field
        // gets no filled background and the style sample stays white.
        EXPECT_FALSE(dialog.HasChanges());
        EXPECT_FALSE(dialog.WidthField()->autoFillBackground());
        EXPECT_EQ(dialog.SamplePicture(dialog.StyleButton()).pixelColor(1, 1), QColor(Qt::white));
        return int(QDialog::Accepted);
    };
    hooks.Confirm = [](const QString&) -> bool {
        ADD_FAILURE() << "no question for one line";
        return true;
    };
    RunPropertyDialog(p.page, p.Opened(), dialog, kLineDialogKinds, hooks);
    // Expected: the typed width 4, the chosen colour, style 2 from the third menu entry, and
    // TwoColour toggled from false to true. Start arrow, end arrow and arrow size stay as
    // kLooks[1] had them.
    EXPECT_EQ(LookOf(p.Opened()), (LineLook{4, 0x010203, 2, 0, 4, 2, true, clRed}));
    EXPECT_EQ(LookOf(*p.lines[0]), kLooks[0]);
}

TEST(LineDialog, EveryControlReachesTheRecordAndCancelChangesNothing) {
    // Language 0 gives the German names in the arrow size list, and 'Klein' is the entry shown for
    // kLooks[0]'s size 0.
    SetLanguageIndex(0);
    for (const bool ok : {true, false}) {
        TEditor page;
        auto& curve = static_cast<TElemPolyline&>(page.AddObject(Curve(0)));
        SetLook(curve, kLooks[0]);
        page.SelectObject(curve, true);
        const QByteArray before = PageBytes(page);

        LineDialog dialog;
        dialog.LineColorPanel()->ChooseColor = [](TColor) { return std::optional<TColor>(0x0A0B0C); };
        dialog.SecondColorPanel()->ChooseColor = [](TColor) { return std::optional<TColor>(0x0D0E0F); };
        TPropertyDialogHooks hooks;
        hooks.Exec = [&](QDialog&) {
            // The dialog is shown so that focus and key events reach real widgets, and the width
            // field holds the first focus.
            ShowLaidOut(&dialog);
            EXPECT_EQ(dialog.focusWidget(), dialog.WidthField());
            EXPECT_EQ(dialog.WidthField()->value(), 5);
            EXPECT_EQ(dialog.ArrowSizeList()->currentText(), QStringLiteral("Klein"));
            TypeWidth(dialog.WidthField(), QStringLiteral("17"));
            Click(dialog.LineColorPanel());
            Click(dialog.SecondColorPanel());
            Click(dialog.TwoColourBox());
            // The menu entry indexes become the stored values: 4 for style, 10 for start arrow and
            // 1 for end arrow. Key_Down moves the arrow size from 0 to 1, and the click flips
            // TwoColour from true to false.
            dialog.StyleMenu()->actions()[4]->trigger();
            dialog.StartArrowMenu()->actions()[10]->trigger();
            dialog.EndArrowMenu()->actions()[1]->trigger();
            KeyClick(dialog.ArrowSizeList(), Qt::Key_Down);
            // Return in the width field accepts and Escape rejects, and result() passes that
            // choice back to RunPropertyDialog.
            if (ok) {
                KeyClick(dialog.WidthField(), Qt::Key_Return);
            } else {
                KeyClick(dialog.WidthField(), Qt::Key_Escape);
            }
            dialog.hide();
            return dialog.result();
        };
        RunPropertyDialog(page, curve, dialog, kLineDialogKinds, hooks);

        if (!ok) {
            // After a rejected run the serialized page equals its bytes from before, and no undo
            // entry exists.
            EXPECT_EQ(PageBytes(page), before);
            EXPECT_FALSE(page.CanUndo());
            continue;
        }
        // After an accepted run the page must serialize exactly like a fresh page holding one
        // curve with the expected look, so no other field was touched.
        TEditor expectedPage;
        auto& expected = static_cast<TElemPolyline&>(expectedPage.AddObject(Curve(0)));
        SetLook(expected, {17, 0x0A0B0C, 4, 10, 1, 1, false, 0x0D0E0F});
        EXPECT_EQ(PageBytes(page), PageBytes(expectedPage));
        EXPECT_EQ(page.UndoList.size(), 1u);
    }
}

TEST(LineDialog, SamplesAreDrawnWithTheWorkingColour) {
    LineDialog dialog;
    auto line = Line({0, 0}, {10, 0});
    line->LineColor = 0x00FF00;
    line->EndArrow = 2;
    // LoadFromObject alone is enough to draw the samples, without any dialog run.
    dialog.LoadFromObject(*line);
    // Pixels off the line's own three rows: only an arrow head puts any there.
    const auto offLine = [](const QImage& picture) {
        int count = 0;
        // A pixel counts when it lies more than two rows from the middle row and is not white.
        const int middle = picture.height() / 2;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                count += std::abs(y - middle) > 2 && picture.pixelColor(x, y) != QColor(Qt::white);
            }
        }
        return count;
    };
    const QImage end = dialog.SamplePicture(dialog.EndArrowButton());
    // The middle of the end arrow sample is drawn in the line's own colour.
    EXPECT_EQ(end.pixelColor(end.width() / 2, end.height() / 2), QColor(0, 255, 0));
    EXPECT_GT(offLine(end), 0);
    // Only the end arrow is set, so the start sample has nothing away from the line.
    EXPECT_EQ(offLine(dialog.SamplePicture(dialog.StartArrowButton())), 0);
}

TEST(LinePreset, RoundTripThroughTheDialog) {
    TLineDefaults defaults;
    defaults.LineWidth = 9;
    defaults.EndArrow = 3;
    defaults.TwoColour = true;
    defaults.LineStyle = 2;
    LineDialog dialog;
    TPropertyDialogHooks hooks;
    hooks.Exec = [&](QDialog&) {
        EXPECT_FALSE(dialog.MultiEdit());
        EXPECT_EQ(dialog.WidthField()->value(), 9);
        EXPECT_EQ(dialog.EndArrow(), 3);
        EXPECT_TRUE(dialog.TwoColourBox()->isChecked());
        dialog.StartArrowMenu()->actions()[5]->trigger();
        TypeWidth(dialog.WidthField(), QStringLiteral("0"));
        return int(QDialog::Accepted);
    };
    // Saved to show that RunLinePreset writes to the passed defaults and leaves the process
    // state's line width alone.
    const TLineDefaults before = State().LineDefaults;
    ASSERT_TRUE(RunLinePreset(dialog, defaults, hooks));
    // A width of 0 is accepted in preset mode.
    EXPECT_EQ(defaults.LineWidth, 0);
    EXPECT_EQ(defaults.StartArrow, 5);
    EXPECT_EQ(defaults.EndArrow, 3);
    EXPECT_EQ(defaults.LineStyle, 2);
    EXPECT_TRUE(defaults.TwoColour);
    EXPECT_EQ(State().LineDefaults.LineWidth, before.LineWidth);

    hooks.Exec = [&](QDialog&) {
        TypeWidth(dialog.WidthField(), QStringLiteral("44"));
        return int(QDialog::Rejected);
    };
    // A rejected run returns false, and the width stays the 0 from the accepted run rather than
    // the typed 44.
    EXPECT_FALSE(RunLinePreset(dialog, defaults, hooks));
    EXPECT_EQ(defaults.LineWidth, 0);
}

TEST(LineDialog, CustomColoursAreReadWhenCreatedAndWrittenWhenClosed) {
    QTemporaryDir dir;
    // The colour file lives inside the temporary directory.
    const TCustomColorFile file(dir.path());
    {
        QFile written(file.Path());
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("ColorB=0000ff\n");
    }
    // Slot 1 is set to white first, so red seen after construction can only come from the file.
    QColorDialog::setCustomColor(1, Qt::white);
    LineDialog dialog(file);
    // The constructor reads the file, and the ColorB entry lands in slot 1.
    EXPECT_EQ(QColorDialog::customColor(1), QColor(Qt::red));
    QColorDialog::setCustomColor(2, QColor(0x12, 0x34, 0x56));
    // Closing with reject() writes the custom colours back, and slot 2's colour appears as a
    // ColorC line.
    dialog.reject();
    QFile read(file.Path());
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_TRUE(read.readAll().contains("ColorC=563412\n"));
}
