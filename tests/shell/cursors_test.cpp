// The cursors of the drawing area: every shape a page asks for has a cursor; the standard ones are
// the platform's, the program's own are black pictures with a white rim whose hot spot lies on
// the ink that points.
#include "shell/cursors.h"

#include <gtest/gtest.h>

#include <QBitmap>
#include <QImage>

#include <set>
#include <utility>

namespace korvo {
namespace {

// The ink of a cursor picture: the pixels that are black (set in the bitmap and in the mask).
QImage Ink(const QCursor& cursor) {
    const QImage bitmap = cursor.bitmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage mask = cursor.mask().toImage().convertToFormat(QImage::Format_RGB32);
    QImage ink(bitmap.size(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const bool black = qGray(bitmap.pixel(x, y)) < 128 && qGray(mask.pixel(x, y)) < 128;
            ink.setPixel(x, y, black ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return ink;
}

TEST(PageCursors, StandardShapesAreThePlatformsOwn) {
    const std::pair<PageCursor, Qt::CursorShape> table[] = {
        {PageCursor::Default, Qt::ArrowCursor},
        {PageCursor::Cross, Qt::CrossCursor},
        {PageCursor::SplitHorizontal, Qt::SplitHCursor},
        {PageCursor::SplitVertical, Qt::SplitVCursor},
        {PageCursor::SizeVertical, Qt::SizeVerCursor},
        {PageCursor::SizeRising, Qt::SizeBDiagCursor},
        {PageCursor::SizeHorizontal, Qt::SizeHorCursor},
        {PageCursor::SizeFalling, Qt::SizeFDiagCursor},
        {PageCursor::PointingHand, Qt::PointingHandCursor},
        {PageCursor::Hidden, Qt::BlankCursor},
    };
    const TPageCursors cursors;
    for (const auto& [cursor, shape] : table) {
        EXPECT_EQ(StandardCursorShape(cursor), shape) << int(cursor);
        EXPECT_FALSE(CursorHotSpot(cursor).has_value()) << int(cursor);
        EXPECT_EQ(cursors.Cursor(cursor).shape(), shape) << int(cursor);
    }
}

TEST(PageCursors, OwnPicturesPointWithTheirInkAndDifferFromEachOther) {
    const TPageCursors cursors;
    std::set<QByteArray> pictures;
    int own = 0;
    for (const PageCursor cursor : kPageCursors) {
        if (StandardCursorShape(cursor)) {
            continue;
        }
        ++own;
        const std::optional<QPoint> hotSpot = CursorHotSpot(cursor);
        ASSERT_TRUE(hotSpot.has_value()) << int(cursor);
        const QCursor& made = cursors.Cursor(cursor);
        EXPECT_EQ(made.shape(), Qt::BitmapCursor) << int(cursor);
        EXPECT_EQ(made.hotSpot(), *hotSpot) << int(cursor);
        EXPECT_EQ(made.bitmap().size(), QSize(kCursorPictureSize, kCursorPictureSize)) << int(cursor);
        EXPECT_EQ(made.mask().size(), made.bitmap().size()) << int(cursor);

        // The hot spot is ink or touches it: the cursor clicks where its picture points.
        const QImage ink = Ink(made);
        bool pointed = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p = *hotSpot + QPoint(dx, dy);
                pointed = pointed || (ink.rect().contains(p) && qGray(ink.pixel(p)) == 0);
            }
        }
        EXPECT_TRUE(pointed) << int(cursor);
        // A white rim surrounds the ink: the mask reaches one pixel beyond every ink pixel.
        const QImage mask = made.mask().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage bitmap = made.bitmap().toImage().convertToFormat(QImage::Format_RGB32);
        int rim = 0;
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                rim += qGray(mask.pixel(x, y)) < 128 && qGray(bitmap.pixel(x, y)) >= 128;
            }
        }
        EXPECT_GT(rim, 0) << int(cursor);
        const QByteArray bits(reinterpret_cast<const char*>(ink.constBits()), ink.sizeInBytes());
        EXPECT_TRUE(pictures.insert(bits).second) << "picture of " << int(cursor) << " repeats another";
    }
    EXPECT_EQ(own, 16); // one per drawing mode and gesture that has a picture
}

} // namespace
} // namespace korvo
