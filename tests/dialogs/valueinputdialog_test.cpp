/*
 * Checks the input dialog for a rotation angle or a scale percentage: its title in each of the
 * three interface languages, which typed texts the OK button accepts, and that Cancel keeps the
 * starting value. Each dialog is built from a kind and a starting value that appears in its field.
 * The tests type into the field, press a button with Click, and read result() and Value(). Refusal
 * messages go to the replaceable ShowRefusal callback, so the test collects them. The language
 * index is shared state, which is why the tests set it and then put English (1) back.
 */
#include "dialogs/valueinputdialog.h"

#include "dialog_events.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

using namespace korvo;
using namespace korvo::test;

TEST(ValueInputDialog, TitlesInEveryLanguage) {
    struct Case {
        int language;
        TValueInput kind;
        const char* title;
    };
    for (const Case c : {Case{0, TValueInput::RotateAngle, "Drehen ... °"},
                         Case{1, TValueInput::RotateAngle, "Rotate ... °"},
                         Case{2, TValueInput::RotateAngle, "Rotation ... °"},
                         Case{0, TValueInput::ScalePercent, "Skalieren ... %"},
                         Case{1, TValueInput::ScalePercent, "Scale ... %"},
                         Case{2, TValueInput::ScalePercent, "Echelle ... %"}}) {
        SetLanguageIndex(c.language);
        ValueInputDialog dialog(c.kind, 1);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
    }
    // Set English again for the tests after this one, whose expected messages are English.
    SetLanguageIndex(1);
}

TEST(ValueInputDialog, TakesOnlyNumbersWithinTheRange) {
    SetLanguageIndex(1);
    struct Case {
        TValueInput kind;
        const char* text;
        bool taken;
        double value;
    };
    // Both ranges include their ends: angles run from -360 to 360 and percentages from 20 to 500,
    // so 361 and 19.9 are refused. Surrounding spaces are accepted, while letters, an empty field
    // and "inf" are refused.
    for (const Case c :
         {Case{TValueInput::RotateAngle, "-360", true, -360},
          Case{TValueInput::RotateAngle, "360", true, 360},
          Case{TValueInput::RotateAngle, " 12.5 ", true, 12.5},
          Case{TValueInput::RotateAngle, "361", false, 0}, Case{TValueInput::RotateAngle, "abc", false, 0},
          Case{TValueInput::RotateAngle, "", false, 0}, Case{TValueInput::ScalePercent, "20", true, 20},
          Case{TValueInput::ScalePercent, "500", true, 500},
          Case{TValueInput::ScalePercent, "19.9", false, 0},
          Case{TValueInput::ScalePercent, "inf", false, 0}}) {
        ValueInputDialog dialog(c.kind, 45);
        EXPECT_EQ(dialog.ValueField()->text(), QStringLiteral("45"));
        QStringList messages;
        dialog.ShowRefusal = [&](const QString& m) { messages << m; };
        dialog.ValueField()->setText(QString::fromUtf8(c.text));
        Click(dialog.OkButton());
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.taken) << c.text;
        EXPECT_EQ(messages.size(), c.taken ? 0 : 1) << c.text;
        // A refused text leaves Value() at the starting 45.
        EXPECT_EQ(dialog.Value(), c.taken ? c.value : 45) << c.text;
        if (!c.taken) {
            const QString expected = c.kind == TValueInput::RotateAngle
                                         ? QStringLiteral("Please enter a number between -360 and 360.")
                                         : QStringLiteral("Please enter a number between 20 and 500.");
            EXPECT_EQ(messages.value(0), expected);
        }
    }
}

TEST(ValueInputDialog, CancelKeepsTheValue) {
    ValueInputDialog dialog(TValueInput::ScalePercent, 150);
    dialog.ValueField()->setText(QStringLiteral("200"));
    // Cancel discards the typed 200, so the value stays 150.
    Click(dialog.CancelButton());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Value(), 150);
}
