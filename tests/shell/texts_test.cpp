// The language tables and the tool images.
#include "shell/texts.h"
#include "shell/toolicons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

namespace korvo {
namespace {

// Tag 1 is left out of the list and tag 15 is checked below as unknown; each listed tag is tried
// in all three languages, indices 0 to 2.
TEST(Texts, EveryDrawingModeHasItsHintLines) {
    for (const int tag : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        for (int language = 0; language < 3; ++language) {
            const TModeHints hints = ModeHints(tag, language);
            EXPECT_FALSE(hints.Description.trimmed().isEmpty()) << tag << " " << language;
            // Only the zoom tool has no second line.
            EXPECT_EQ(hints.Keys.isEmpty(), tag == 7) << tag << " " << language;
        }
    }
    EXPECT_EQ(ModeHints(0, 1).Description, QStringLiteral("Edit: Select, move, rotate, delete elements ..."));
    EXPECT_EQ(ModeHints(0, 1).Keys, QStringLiteral("<Ctrl> disables grid, <Space> = zoom"));
    // The leading blank is part of the table entry, so the comparison must include it.
    EXPECT_EQ(ModeHints(10, 1).Description,
              QStringLiteral(" Textrect: Click startpoint, draw textrect, release mousebutton"));
    // In language 2, tags 4 and 5 share the same key line.
    EXPECT_EQ(ModeHints(5, 2).Keys, ModeHints(4, 2).Keys);
    // A tag past the listed modes answers an empty description instead of failing.
    EXPECT_TRUE(ModeHints(15, 0).Description.isEmpty());
}

TEST(Texts, MessagesFiltersAndUserCaptions) {
    EXPECT_EQ(Text(TextId::NewPageName, 0), QStringLiteral("Neues Blatt"));
    EXPECT_EQ(Text(TextId::NewPageName, 1), QStringLiteral("New page"));
    EXPECT_EQ(Text(TextId::NewPageName, 2), QStringLiteral("Nouvelle page"));
    EXPECT_EQ(Text(TextId::ZoomCaption, 1).size(), 8);
    // The stored filter alternates caption and pattern, separated by '|'; QtFileFilter keeps only
    // the captions and joins them with ";;", so three pairs become three entries.
    EXPECT_EQ(Text(TextId::FilterOpenDocument, 1),
              QStringLiteral("All circuit diagrams (*.krv*)|*.krv*|Only 7.0 circuit diagrams (*.krv7)|*.krv7|"
                             "Only old circuit diagrams (*.krv)|*.krv"));
    EXPECT_EQ(
        QtFileFilter(Text(TextId::FilterOpenDocument, 2)),
        QStringLiteral(
            "Tout schémas (*.krv*);;Seuls les 7.0 schémas (*.krv7);;Seuls les anciens schémas (*.krv)"));
    for (int language = 0; language < 3; ++language) {
        // Every language must keep the %1 placeholder in this message.
        EXPECT_TRUE(Text(TextId::HelpPageMissing, language).contains(QStringLiteral("%1")));
    }
    EXPECT_EQ(Text(TextId::FormSheetBanner, 1), QStringLiteral("Edit form"));
    // Ampersands are doubled so the menu shows them as text instead of making the next letter a
    // mnemonic: "R&D & Co" becomes "R&&D && Co".
    EXPECT_EQ(MenuCaptionFromUserText(QStringLiteral("R&D & Co")), QStringLiteral("R&&D && Co"));
}

TEST(ToolImages, EveryImageIsItsOwnVisibleGlyph) {
    QSet<QByteArray> images;
    for (const QString& name : ToolImageNames() + ModeImageNames() + QStringList{"HINT_ON", "HINT_OFF"}) {
        EXPECT_TRUE(HasToolImage(name)) << name.toStdString();
        // Converting to ARGB32 gives every image one pixel layout, so the alpha count and the byte
        // comparison below do not depend on the pixmap's own format.
        const QImage image = ToolPixmap(name, 24).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(24, 24));
        int inked = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                // A pixel counts as ink when its alpha is above 128.
                inked += qAlpha(image.pixel(x, y)) > 128;
            }
        }
        EXPECT_GT(inked, 20) << name.toStdString();
        // Of the 576 pixels, 432 or more would be three quarters filled.
        EXPECT_LT(inked, 24 * 24 * 3 / 4) << name.toStdString(); // a glyph, not a filled square
        // The raw pixel bytes act as the set key, so two names drawing identical pictures collide
        // here.
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_FALSE(images.contains(bytes)) << "same picture as another: " << name.toStdString();
        images.insert(bytes);
    }
    EXPECT_EQ(ToolImageNames().size(), 42);
    EXPECT_EQ(ModeImageNames().size(), 19);
    EXPECT_FALSE(HasToolImage(u"NOSUCH"));
    // An unknown name is not a tool image, yet ToolPixmap still returns a non-null pixmap.
    EXPECT_FALSE(ToolPixmap(u"NOSUCH", 16).isNull());
}

} // namespace
} // namespace korvo
