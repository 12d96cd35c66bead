// Pictures on a page: undo snapshots keep their pixels by key through the picture cache, and an
// image on the clipboard is pasted as a picture.
#include "editor/bitmap_cache.h"
#include "editor/page.h"
#include "objects/bitmap.h"
#include "objects/shapes.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace korvo {
namespace {

QImage Filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(PicturePageTest, UndoRestoresPicturesWithTheirPixelsFromTheCache) {
    TEditor page;
    page.Pictures = &BitmapPictureAccess();
    auto picture = std::make_unique<TElemBitmap>();
    ASSERT_TRUE(picture->SetFromImage(Filled(300, 200, qRgb(10, 200, 30))));
    const std::uint32_t key = picture->ImageId;
    page.AddObject(std::move(picture));

    page.PushUndo();
    // The snapshot names the picture by key only.
    ASSERT_EQ(page.UndoList.size(), 1u);
    EXPECT_LT(page.UndoList.back().size(), 300);
    EXPECT_EQ(page.BitmapCache.Count(), 1u);
    EXPECT_TRUE(page.BitmapCache.Contains(key));

    page.Objects.clear();
    auto rect = std::make_unique<TElemRect>();
    rect->SetRect({0, 0, 10, 10});
    page.AddObject(std::move(rect));
    page.Undo();
    ASSERT_EQ(page.Objects.size(), 1u);
    const auto* restored = dynamic_cast<const TElemBitmap*>(page.Objects[0].get());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->ImageId, key);
    EXPECT_EQ(restored->Image, Filled(300, 200, qRgb(10, 200, 30)));

    // Redo and undo again: the same pixels, still one cache entry.
    page.Redo();
    page.Undo();
    ASSERT_EQ(page.Objects.size(), 1u);
    EXPECT_EQ(static_cast<const TElemBitmap&>(*page.Objects[0]).Image.size(), QSize(300, 200));
    EXPECT_EQ(page.BitmapCache.Count(), 1u);
}

TEST(PicturePageTest, AnImageOnTheClipboardIsPastedAsAPicture) {
    TEditor page;
    QGuiApplication::clipboard()->setImage(Filled(30, 20, qRgb(255, 0, 0)));
    page.PasteClipboard();
    ASSERT_EQ(page.Objects.size(), 1u);
    const auto* picture = dynamic_cast<const TElemBitmap*>(page.Objects[0].get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Image.size(), QSize(30, 20));
    EXPECT_EQ(picture->Frame[2], (TPointF{30, 20}));
    EXPECT_NE(picture->ImageId, 0u);
    EXPECT_TRUE(picture->Selected);
    EXPECT_EQ(page.Mode(), PageMode::FloatingPlacement);
    QGuiApplication::clipboard()->clear();
}

} // namespace
} // namespace korvo
