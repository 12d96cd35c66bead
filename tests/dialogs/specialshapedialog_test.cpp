// The special-shape dialog: its defaults, the ranges of its fields, the text height that follows
// "Text labels", and values from files or settings brought into range.
#include "dialogs/specialshapedialog.h"

#include "dialog_events.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace korvo {
namespace {

// A fresh dialog returns default-constructed params and opens on the star page with the frame
// ticked. The three text-height controls are enabled only while the text box is ticked, and they
// follow each click on it.
TEST(SpecialShapeDialog, StartsOnTheStarWithTheDefaultsAndTheTextHeightOff) {
    SpecialShapeDialog dialog;
    EXPECT_EQ(dialog.Params(), TSpecialShapeParams{});
    EXPECT_EQ(dialog.Pages()->currentIndex(), sspStar);
    EXPECT_TRUE(dialog.StarShapeButton()->isChecked());
    EXPECT_TRUE(dialog.FrameBox()->isChecked());
    for (QWidget* w :
         {static_cast<QWidget*>(dialog.TextHeightEdit()), static_cast<QWidget*>(dialog.TextHeightLabel()),
          static_cast<QWidget*>(dialog.TextHeightUnitLabel())}) {
        EXPECT_FALSE(w->isEnabled());
    }
    test::ShowLaidOut(&dialog);
    // Switching to the table page first puts the text box on the shown page before it is clicked.
    dialog.Pages()->setCurrentIndex(sspTable);
    test::Click(dialog.TextBox());
    EXPECT_TRUE(dialog.TextHeightEdit()->isEnabled());
    EXPECT_TRUE(dialog.TextHeightLabel()->isEnabled());
    EXPECT_TRUE(dialog.TextHeightUnitLabel()->isEnabled());
    test::Click(dialog.TextBox());
    EXPECT_FALSE(dialog.TextHeightEdit()->isEnabled());
}

TEST(SpecialShapeDialog, FieldsStayInTheirRanges) {
    SpecialShapeDialog dialog;
    struct Case {
        QSpinBox* field;
        int min;
        int max;
    };
    // Each field is set far below and far above its range and must stop at the given minimum and
    // maximum.
    for (const Case c : {Case{dialog.PolygonEdgesEdit(), 3, 360}, Case{dialog.PolygonAngleEdit(), 0, 360},
                         Case{dialog.StarEdgesEdit(), 3, 360}, Case{dialog.StarDepthEdit(), 1, 99},
                         Case{dialog.StarAngleEdit(), 0, 360}, Case{dialog.ColumnsEdit(), 1, 50},
                         Case{dialog.RowsEdit(), 1, 50}, Case{dialog.TextHeightEdit(), 5, 100},
                         Case{dialog.WavesEdit(), 1, 20}}) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        c.field->setValue(-1000);
        EXPECT_EQ(c.field->value(), c.min);
        c.field->setValue(100000);
        EXPECT_EQ(c.field->value(), c.max);
    }
}

// Out-of-range values come back clamped to the field limits. For example, page 7 becomes sspStar,
// StarEdges 2000000000 becomes 360, TableColumns 51 becomes 50 and TableTextHeight 4 becomes 5.
// SetParams applies the same clamping as ClampSpecialShapeParams.
TEST(SpecialShapeDialog, ValuesFromOutsideAreBroughtIntoRangeAndKept) {
    TSpecialShapeParams wild;
    wild.Page = 7;
    wild.PolygonEdges = 0;
    wild.PolygonAngle = -5;
    wild.StarEdges = 2000000000;
    wild.StarDepth = 0;
    wild.StarAngle = 400;
    wild.TableColumns = 51;
    wild.TableRows = -3;
    wild.TableTextHeight = 4;
    wild.SineWaves = 0;
    TSpecialShapeParams clamped = wild;
    clamped.Page = sspStar;
    clamped.PolygonEdges = 3;
    clamped.PolygonAngle = 0;
    clamped.StarEdges = 360;
    clamped.StarDepth = 1;
    clamped.StarAngle = 360;
    clamped.TableColumns = 50;
    clamped.TableRows = 1;
    clamped.TableTextHeight = 5;
    clamped.SineWaves = 1;
    EXPECT_EQ(ClampSpecialShapeParams(wild), clamped);

    SpecialShapeDialog dialog;
    dialog.SetParams(wild);
    EXPECT_EQ(dialog.Params(), clamped);

    // Values in range come back as they were set, on whichever page.
    TSpecialShapeParams p;
    // Every number here sits on or inside its limit, such as 50 rows and 20 waves, so nothing may
    // be altered on the way back.
    p.Page = sspSine;
    p.PolygonEdges = 8;
    p.PolygonAngle = 45;
    p.PolygonAsLine = true;
    p.StarEdges = 12;
    p.StarDepth = 30;
    p.StarAngle = 90;
    p.StarAsLine = true;
    p.TableColumns = 50;
    p.TableRows = 50;
    p.TableFrame = false;
    p.TableText = true;
    p.TableTextHeight = 5;
    p.SineWaves = 20;
    dialog.SetParams(p);
    EXPECT_EQ(dialog.Params(), p);
    // p.TableText is true, so loading p must enable the height edit.
    EXPECT_TRUE(dialog.TextHeightEdit()->isEnabled());
}

TEST(SpecialShapeDialog, HelpAsksForItsTopic) {
    SpecialShapeDialog dialog;
    int topic = 0;
    // topic starts at 0, so if F1 never reaches OnHelp the check against 2100 fails.
    dialog.OnHelp = [&](int t) { topic = t; };
    test::ShowLaidOut(&dialog);
    test::KeyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(topic, 2100);
}

} // namespace
} // namespace korvo
