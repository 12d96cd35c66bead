// The dimension dialog driven through its widgets on a page: More/Less kept between dialogs, the
// automatic value box, the store into the dimension and the page's bytes, multi-edit of the style
// values, Cancel, and precisions that a file may hold.
#include "dialogs/dimensiondialog.h"
#include "dialogs/dimensionstylepage.h"

#include "dialog_events.h"
#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/dimension.h"
#include "objects/processstate.h"
#include "support/object_builders.h"
#include "support/pointer_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace korvo {
namespace {

using test::Click;
using test::PageBytes;

// A linear dimension over `length` page units at height y: "25.4" for 254 with one decimal.
std::unique_ptr<TElemDimension> Dimension(float y, float length) {
    auto d = std::make_unique<TElemDimension>();
    d->A = {0, y};
    d->B = {length, y};
    d->C = d->A;
    // Precision 10 means one decimal digit, as the precision table below confirms (10 gives 1
    // digit, 1000 gives 3).
    d->Style.Precision = 10;
    d->Style.DecimalPoint = true;
    d->UpdateValueText();
    d->Layout();
    return d;
}

// The added object is selected or left unselected as asked; the page's copy is returned because
// the pointer has been moved into the page.
TElemDimension& Add(TEditor& page, std::unique_ptr<TElemDimension> d, bool selected = true) {
    auto& added = static_cast<TElemDimension&>(page.AddObject(std::move(d)));
    page.SelectObject(added, selected);
    return added;
}

// Runs the dialog for the dimension: `user` acts on the shown dialog and answers OK (true) or
// Cancel; the question is answered with `yes` and counted.
struct Outcome {
    // Stays Cancelled unless RunPropertyDialog answers otherwise.
    TPropertyResult result = TPropertyResult::Cancelled;
    int questions = 0;
};
Outcome RunDialog(TEditor& page, TElemDimension& d, DimensionDialog& dialog,
                  const std::function<bool(DimensionDialog&)>& user, bool yes = true) {
    Outcome run;
    TPropertyDialogHooks hooks;
    // The QDialog argument is ignored; the dialog passed to RunDialog is the one shown and driven.
    hooks.Exec = [&](QDialog&) {
        test::ShowLaidOut(&dialog);
        const bool ok = user(dialog);
        dialog.hide();
        return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    // Counts every question and answers each with the same `yes`.
    hooks.Confirm = [&](const QString&) {
        ++run.questions;
        return yes;
    };
    run.result = RunPropertyDialog(page, d, dialog, kDimensionDialogKinds, hooks);
    return run;
}

TEST(DimensionDialog, MoreAndLessAreKeptForTheNextDialog) {
    DimensionDialog first(false);
    test::ShowLaidOut(&first);
    // A new dialog built with false starts collapsed, and the assign-to-all button stays hidden
    // outside multi-edit.
    EXPECT_TRUE(first.DetailsPanel()->isHidden());
    EXPECT_FALSE(first.DetailsShown());
    EXPECT_FALSE(first.StylePage()->AssignToAllButton()->isVisibleTo(first.StylePage()));
    // The collapsed height is kept to prove that More makes the dialog taller.
    const int collapsed = first.height();

    Click(first.MoreButton());
    QCoreApplication::processEvents();
    EXPECT_TRUE(first.DetailsPanel()->isVisible());
    EXPECT_TRUE(first.DetailsShown());
    EXPECT_GT(first.height(), collapsed);
    EXPECT_TRUE(first.StylePage()->DefaultButton()->isVisible());

    // The More/Less state travels through the constructor argument: the second dialog opens
    // expanded, and clicking More there collapses it.
    DimensionDialog second(first.DetailsShown());
    test::ShowLaidOut(&second);
    EXPECT_TRUE(second.DetailsPanel()->isVisible());
    Click(second.MoreButton());
    EXPECT_FALSE(second.DetailsShown());
}

TEST(DimensionDialog, KeyboardEnterAcceptsEscapeCancelsTabFollowsTheRow) {
    for (const auto& [key, result] : {std::pair{int(Qt::Key_Return), int(QDialog::Accepted)},
                                      std::pair{int(Qt::Key_Escape), int(QDialog::Rejected)}}) {
        DimensionDialog dialog(false);
        test::ShowLaidOut(&dialog);
        // The result is set to -1 first so that only the key, not a value left from before, can
        // make the expected Accepted or Rejected.
        dialog.setResult(-1);
        test::KeyClick(dialog.PrefixEdit(), key);
        EXPECT_EQ(dialog.result(), result) << key;
    }
    DimensionDialog dialog(true);
    // Tab order along the top row: each widget's next in the focus chain is the one after it in
    // this list.
    const std::vector<QWidget*> row{dialog.DiameterButton(), dialog.PrefixEdit(), dialog.AutoBox(),
                                    dialog.ValueEdit(),      dialog.SuffixEdit(), dialog.UpperTolEdit(),
                                    dialog.LowerTolEdit()};
    for (std::size_t i = 1; i < row.size(); ++i) {
        EXPECT_EQ(row[i - 1]->nextInFocusChain(), row[i]) << i;
    }
}

TEST(DimensionDialog, AutomaticValueBoxSwapsTheTextsAndOkMeasuresAgain) {
    TEditor page;
    TElemDimension& d = Add(page, Dimension(0, 254));
    d.AutoValue = false;
    d.ManualValue = QStringLiteral("ca. 25");
    DimensionDialog dialog(false);
    const Outcome run = RunDialog(page, d, dialog, [](DimensionDialog& dlg) {
        EXPECT_FALSE(dlg.AutoBox()->isChecked());
        EXPECT_TRUE(dlg.ValueEdit()->isEnabled());
        EXPECT_EQ(dlg.ValueEdit()->text(), QStringLiteral("ca. 25"));
        // Ticking shows AUTO and disables the field; unticking brings back the manual text, and
        // the final tick leaves it on.
        Click(dlg.AutoBox());
        EXPECT_TRUE(dlg.AutoBox()->isChecked());
        EXPECT_FALSE(dlg.ValueEdit()->isEnabled());
        EXPECT_EQ(dlg.ValueEdit()->text(), QStringLiteral("AUTO"));
        Click(dlg.AutoBox()); // back: the manual text again
        EXPECT_EQ(dlg.ValueEdit()->text(), QStringLiteral("ca. 25"));
        Click(dlg.AutoBox());
        return true;
    });
    EXPECT_EQ(run.result, TPropertyResult::Changed);
    EXPECT_TRUE(d.AutoValue);
    EXPECT_EQ(d.ManualValue, QStringLiteral("ca. 25"));
    // With the box ticked the value text is measured again (254 units gives 25.4), while
    // ManualValue keeps the text typed before.
    EXPECT_EQ(d.ValueText->Text, QStringLiteral("25.4"));

    // Opened again with the box ticked: the field shows the measured value.
    DimensionDialog again(false);
    // LoadFromObject alone, without running the dialog, fills the field with the measured value.
    again.LoadFromObject(d);
    EXPECT_EQ(again.ValueEdit()->text(), QStringLiteral("25.4"));
    EXPECT_FALSE(again.ValueEdit()->isEnabled());
}

TEST(DimensionDialog, OkWritesTheTopRowAndTheStyleIntoThePageBytes) {
    TEditor page;
    TElemDimension& d = Add(page, Dimension(0, 254));
    d.Style.FontName = QStringLiteral("Arial");
    d.ApplyStyleFont();
    DimensionDialog dialog(true);
    // Typed one key at a time, but only the first 20 characters survive as the prefix.
    const QString typed = QStringLiteral("abcdefghijklmnopqrstuvwxy"); // 25 characters
    RunDialog(page, d, dialog, [&](DimensionDialog& dlg) {
        Click(dlg.DiameterButton());
        test::Type(dlg.PrefixEdit(), typed);
        test::Type(dlg.SuffixEdit(), QStringLiteral(" mm"));
        test::Type(dlg.UpperTolEdit(), QStringLiteral("+1"));
        test::Type(dlg.LowerTolEdit(), QStringLiteral("-2"));
        dlg.StylePage()->ArrowLengthEdit()->setValue(40);
        dlg.StylePage()->HeightEdit()->setValue(45);
        Click(dlg.StylePage()->BoldBox());
        return true;
    });
    // All changes from one OK make a single undo step.
    EXPECT_EQ(page.UndoList.size(), 1u);

    // The page is written to bytes and read into a new page, so the checks see what was stored and
    // not only what is in memory.
    TEditor read;
    const QByteArray bytes = PageBytes(page);
    StreamReader in(bytes);
    read.ReadObjects(in);
    ASSERT_EQ(read.Objects.size(), 1u);
    const auto& r = static_cast<const TElemDimension&>(*read.Objects[0]);
    EXPECT_TRUE(r.Diameter);
    EXPECT_EQ(r.ValuePrefix, typed.left(20));
    EXPECT_EQ(r.ValueSuffix, QStringLiteral(" mm"));
    // The value text is put together as the diameter sign, the 20-character prefix, the measured
    // 25.4 and the suffix " mm".
    EXPECT_EQ(r.ValueText->Text, QStringLiteral("\u00D8") + typed.left(20) + QStringLiteral("25.4 mm"));
    EXPECT_EQ(r.UpperTolText->Text, QStringLiteral("+1"));
    EXPECT_EQ(r.LowerTolText->Text, QStringLiteral("-2"));
    EXPECT_EQ(r.Style.ArrowLength, 40);
    EXPECT_EQ(r.Style.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(r.ValueText->Font.Height, 45);
    EXPECT_TRUE(r.ValueText->Font.Bold);
    // The tolerance texts at half the value's height, rounded half to even.
    EXPECT_EQ(r.UpperTolText->Font.Height, 22);
    EXPECT_EQ(r.LowerTolText->Font.Height, 22);
    EXPECT_TRUE(r.LowerTolText->Font.Bold);
}

TEST(DimensionDialog, CancelLeavesBytesAndUndo) {
    TEditor page;
    TElemDimension& d = Add(page, Dimension(0, 254));
    // A second selected dimension; since the dialog is cancelled no question is asked even with
    // two selected.
    Add(page, Dimension(100, 100));
    const QByteArray before = PageBytes(page);
    DimensionDialog dialog(true);
    const Outcome run = RunDialog(page, d, dialog, [](DimensionDialog& dlg) {
        test::Type(dlg.PrefixEdit(), QStringLiteral("x"));
        Click(dlg.AutoBox());
        dlg.StylePage()->ArrowAngleEdit()->setValue(30);
        // Even after Set to default, Cancel leaves the page bytes unchanged and the undo list
        // empty.
        Click(dlg.StylePage()->DefaultButton());
        return false;
    });
    EXPECT_EQ(run.result, TPropertyResult::Cancelled);
    EXPECT_EQ(run.questions, 0);
    EXPECT_EQ(PageBytes(page), before);
    EXPECT_FALSE(page.CanUndo());
    EXPECT_FALSE(dialog.HasChanges());
}

TEST(DimensionDialog, MultiEditHandsOnOnlyTheMarkedValues) {
    for (const bool yes : {true, false}) {
        TEditor page;
        std::vector<TElemDimension*> dims;
        for (const int height : {32, 45, 51}) {
            // The dimensions sit at y = 0, 100 and 200, each 254 units long.
            auto d = Dimension(100.0f * float(dims.size()), 254);
            d->Style.TextHeight = height;
            d->Style.ArrowAngle = 20 + height;
            d->ValuePrefix = QString::number(height);
            d->ApplyStyleFont();
            d->UpperTolText->SetText(QStringLiteral("+1"));
            // Starting at 7 lets the check see whether the tolerance height is derived again after
            // the edit.
            d->UpperTolText->Font.Height = 7; // not yet half the value's height
            d->UpdateValueText();
            d->Layout();
            dims.push_back(&Add(page, std::move(d)));
        }
        std::vector<QByteArray> before;
        for (const TElemDimension* d : dims) {
            // Records taken before the run, compared whole in the No case.
            before.push_back(test::RecordOf(*d));
        }
        DimensionDialog dialog(true);
        const Outcome run = RunDialog(
            page, *dims[0], dialog,
            [](DimensionDialog& dlg) {
                EXPECT_TRUE(dlg.MultiEdit());
                // Changing a style value marks that control alone; the unchanged angle stays
                // unmarked.
                dlg.StylePage()->ArrowLengthEdit()->setValue(60);
                EXPECT_TRUE(dlg.StylePage()->IsMarked(TDimensionStyleControl::ArrowLength));
                EXPECT_FALSE(dlg.StylePage()->IsMarked(TDimensionStyleControl::ArrowAngle));
                return true;
            },
            yes);
        EXPECT_EQ(run.questions, 1);
        EXPECT_EQ(page.UndoList.size(), 1u);
        const int expectedLength = yes ? 60 : 28;
        const std::array<int, 3> heights{32, 45, 51};
        // Half of each text height, rounded to even: 32 gives 16, 45 gives 22 (from 22.5), 51
        // gives 26 (from 25.5).
        const std::array<int, 3> halves{16, 22, 26};
        for (std::size_t i = 1; i < dims.size(); ++i) {
            SCOPED_TRACE(yes ? "Yes" : "No");
            TElemDimension& d = *dims[i];
            if (!yes) {
                EXPECT_EQ(test::RecordOf(d), before[i]);
                continue;
            }
            // On Yes the other dimensions take only the marked arrow length; angle, text height
            // and prefix stay their own, and the tolerance height is derived from each one's own
            // text height.
            EXPECT_EQ(d.Style.ArrowLength, expectedLength);
            EXPECT_EQ(d.Style.ArrowAngle, 20 + heights[i]);
            EXPECT_EQ(d.Style.TextHeight, heights[i]);
            EXPECT_EQ(d.ValuePrefix, QString::number(heights[i]));
            EXPECT_EQ(d.ValueText->Font.Height, heights[i]);
            EXPECT_EQ(d.UpperTolText->Font.Height, halves[i]);
            EXPECT_EQ(d.UpperTolText->Text, QStringLiteral("+1"));
        }
        // The dimension of the dialog takes every value of the dialog.
        EXPECT_EQ(dims[0]->Style.ArrowLength, 60);
        EXPECT_EQ(dims[0]->UpperTolText->Font.Height, 16);
    }
}

TEST(DimensionDialog, SetToDefaultMarksWhatItChangesInMultiEdit) {
    TEditor page;
    TElemDimension& first = Add(page, Dimension(0, 254));
    first.Style.ArrowAngle = 40;
    TElemDimension& second = Add(page, Dimension(100, 254));
    second.Style.ArrowAngle = 50;
    second.Style.Precision = 1000;
    DimensionDialog dialog(true);
    RunDialog(page, first, dialog, [](DimensionDialog& dlg) {
        Click(dlg.StylePage()->DefaultButton());
        // Set to default marks the arrow angle it changed, but not the digits, since the first
        // dimension's one decimal matches the default.
        EXPECT_TRUE(dlg.StylePage()->IsMarked(TDimensionStyleControl::ArrowAngle));
        EXPECT_FALSE(dlg.StylePage()->IsMarked(TDimensionStyleControl::Digits));
        return true;
    });
    // The second dimension takes the default angle 15 and keeps its precision 1000, because the
    // digits were not marked.
    EXPECT_EQ(second.Style.ArrowAngle, 15);
    EXPECT_EQ(second.Style.Precision, 1000);
}

TEST(DimensionStylePage, PrecisionsFromFilesComeIntoTheDigitsAndTheFontNameIsKept) {
    struct Case {
        std::int32_t precision;
        int digits;
        std::int32_t stored;
    };
    // Precisions of 1 or less, zero and negatives included, give 0 digits stored as 1; more than
    // 1000 caps at 3 digits stored as 1000; the step from 1 to 2 digits lies between 31 and 32.
    for (const Case c : {Case{0, 0, 1}, Case{-100, 0, 1}, Case{1, 0, 1}, Case{10, 1, 10}, Case{1000, 3, 1000},
                         Case{1000000, 3, 1000}, Case{31, 1, 10}, Case{32, 2, 100}}) {
        SCOPED_TRACE(c.precision);
        EXPECT_EQ(DimensionDigits(c.precision), c.digits);
        DimensionStylePage page;
        TDimensionStyle style;
        style.Precision = c.precision;
        // A font name not present on the system is kept as given.
        style.FontName = QStringLiteral("No Such Font Here");
        page.SetStyle(style);
        EXPECT_EQ(page.DigitsCombo()->currentIndex(), c.digits);
        EXPECT_EQ(page.Style().Precision, c.stored);
        EXPECT_EQ(page.Style().FontName, style.FontName);
    }
    // Set to default: the built-in style.
    DimensionStylePage page;
    TDimensionStyle odd;
    odd.ArrowAngle = 60;
    odd.TextColor = 0x0000FF;
    odd.Italic = true;
    page.SetStyle(odd);
    Click(page.DefaultButton());
    // Set to default brings every value back to the built-in style, whatever the odd values were.
    EXPECT_EQ(page.Style(), BuiltInDimensionStyle());
    // Outside multi-edit nothing is marked, even after Set to default.
    EXPECT_FALSE(page.ChangeMarks().Any()); // not in multi-edit
}

} // namespace
} // namespace korvo
