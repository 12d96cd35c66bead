// The inscription dialog: the preview follows the height fields, the font buttons take a chosen
// font and keep the field's height, and the result carries fonts, heights and scope.
#include "dialogs/inscriptiondialog.h"

#include "dialog_events.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace korvo {
namespace {

using P = TInscriptionPart;

// The table fixes the preview scale at the field height times 1.3, rounded: 24 gives 31.2 → 31,
// and 16 gives 20.8 → 21.
TEST(InscriptionDialog, PreviewFollowsTheHeights) {
    for (const auto& [height, pixels] :
         {std::pair{30, 39}, std::pair{24, 31}, std::pair{16, 21}, std::pair{100, 130}}) {
        EXPECT_EQ(InscriptionDialog::PreviewPixelHeight(height), pixels) << height;
    }
    // The geometry checks below read the rectangles of this shown, laid-out dialog.
    InscriptionDialog dialog;
    test::ShowLaidOut(&dialog);
    // Filled with the defaults 24, 24, 16.
    EXPECT_EQ(dialog.HeightEdit(P::Designator)->value(), 24);
    EXPECT_EQ(dialog.HeightEdit(P::Contact)->value(), 16);
    EXPECT_EQ(dialog.SampleFont(P::Designator).pixelSize(), 31);
    EXPECT_TRUE(dialog.ScopeButton(TInscriptionScope::SelectedComponents)->isChecked());

    dialog.HeightEdit(P::Designator)->setValue(30);
    dialog.HeightEdit(P::Contact)->setValue(40);
    // BodyRect is read after both heights change, and the sample rectangles are measured against
    // it.
    const QRect body = dialog.BodyRect();
    EXPECT_EQ(dialog.SampleFont(P::Designator).pixelSize(), 39);
    // "R1" stands round(1.1 × 39) + 4 pixels above the body; the contact numbers round(1.1 × 52)
    // above the line through its middle.
    EXPECT_EQ(dialog.SampleRect(P::Designator).top(), body.top() - 43 - 4);
    EXPECT_EQ(dialog.SampleRect(P::Value).top(), body.bottom() + 4);
    EXPECT_EQ(dialog.SampleFont(P::Contact).pixelSize(), 52);
    // The contact height 40 gives 40 × 1.3 = 52 pixels, and 1.1 × 52 = 57.2 rounds to 57.
    EXPECT_EQ(dialog.SampleRect(P::Contact).top(), body.center().y() - 57);

    // The preview paints the sample's colour.
    TInscription red;
    // The search below counts the value sample as red when some pixel inside its rectangle has red
    // above 200 and green and blue below 60.
    red.Value.Color = 0x0000FF;
    dialog.SetInscription(red);
    // grab() renders the preview widget into a pixmap so that its painted pixels can be read.
    const QImage image = dialog.Preview()->grab().toImage();
    const QRect value = dialog.SampleRect(P::Value);
    bool redFound = false;
    for (int y = value.top(); y <= value.bottom() && !redFound; ++y) {
        for (int x = value.left(); x <= value.right() && !redFound; ++x) {
            const QColor c = image.pixelColor(x, y);
            redFound = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    EXPECT_TRUE(redFound);
}

TEST(InscriptionDialog, ResultCarriesTheChosenFontsHeightsAndScope) {
    InscriptionDialog dialog;
    TInscription start;
    start.Contact.Name = QStringLiteral("Courier New");
    start.Contact.Height = 20000; // beyond the field
    start.Scope = TInscriptionScope::CurrentPage;
    dialog.SetInscription(start);
    // The stored height 20000 comes back as 10000, the most the height field takes.
    EXPECT_EQ(dialog.HeightEdit(P::Contact)->value(), 10000);
    EXPECT_TRUE(dialog.ScopeButton(TInscriptionScope::CurrentPage)->isChecked());

    int asked = 0;
    std::optional<TTextFont> answer;
    // ChooseFont takes the place of the font picker: it counts its calls, checks that the Value
    // part starts as Arial, and returns whatever answer holds at that click.
    dialog.ChooseFont = [&](const TTextFont& current) {
        ++asked;
        EXPECT_EQ(current.Name, QStringLiteral("Arial"));
        return answer;
    };
    test::ShowLaidOut(&dialog);
    answer = std::nullopt; // cancelled: nothing changes
    test::Click(dialog.FontButton(P::Value));
    TTextFont chosen;
    chosen.Name = QStringLiteral("Times New Roman");
    chosen.Bold = true;
    chosen.Underline = true;
    chosen.Color = 0x00FF00;
    chosen.Height = 240;
    answer = chosen;
    // Only this second click takes a font. The height typed next (35) is what the result carries,
    // not the chosen font's 240.
    test::Click(dialog.FontButton(P::Value));
    EXPECT_EQ(asked, 2);
    dialog.HeightEdit(P::Value)->setValue(35);
    test::Click(dialog.ScopeButton(TInscriptionScope::WholeProject));

    const TInscription result = dialog.Inscription();
    EXPECT_EQ(result.Scope, TInscriptionScope::WholeProject);
    EXPECT_EQ(result.Value.Name, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(result.Value.Bold);
    EXPECT_TRUE(result.Value.Underline);
    EXPECT_EQ(result.Value.Color, 0x00FF00);
    EXPECT_EQ(result.Value.Height, 35);
    // Parts the test never touched keep their defaults (Designator: Arial, 24) or what
    // SetInscription gave them (Contact: Courier New, clamped to 10000).
    EXPECT_EQ(result.Designator.Name, QStringLiteral("Arial"));
    EXPECT_EQ(result.Designator.Height, 24);
    EXPECT_EQ(result.Contact.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(result.Contact.Height, 10000);
}

} // namespace
} // namespace korvo
