// Copies through the record: a copy writes the original's record byte for byte (pictures keep their
// pixels, groups their children), carries the original's links, and fresh copies from one set of
// records do not share state.
#include "objects/bitmap.h"
#include "objects/callbackhost.h"
#include "objects/clone.h"
#include "objects/group.h"
#include "objects/shapes.h"
#include "objects/text.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QImage>

namespace korvo {
namespace {

using test::Polyline;
using test::RecordOf;
using test::Rect;

std::unique_ptr<TElemBitmap> Picture() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setPixelColor(1, 1, Qt::blue);
    auto picture = std::make_unique<TElemBitmap>();
    EXPECT_TRUE(picture->SetFromImage(image));
    return picture;
}

TEST(CloneTest, CopyWritesTheOriginalsRecord) {
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(Rect(10, 20, 30, 40));
    group->Children.push_back(Picture());
    auto text = std::make_unique<TElemText>();
    text->SetText(QStringLiteral("K1"));
    text->SetPosition({50, 60});
    std::vector<TElementPtr> originals;
    originals.push_back(Polyline({{0, 0}, {10.5f, 3}, {20, -4}}));
    originals.push_back(std::move(group));
    originals.push_back(std::move(text));
    originals.push_back(Picture());
    for (const TElementPtr& e : originals) {
        const TElementPtr copy = CloneElement(*e);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->TypeCode, e->TypeCode);
        // Outside snapshot mode a picture writes its pixels: the copy has them too.
        EXPECT_EQ(RecordOf(*copy), RecordOf(*e)) << int(e->TypeCode);
    }
}

TEST(CloneTest, CopiesCarryTheLinksAndStayIndependent) {
    auto rect = Rect(0, 0, 100, 50);
    int prepared = 0;
    TCallbackHost host;
    host.OnPrepareCanvas = [&prepared](TElement*) { ++prepared; };
    rect->SetHost(&host);
    TElement* const originals[] = {rect.get()};
    const TObjectCopier copier(originals);
    TElementList first = copier.Make();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0]->Host, &host);
    first[0]->PrepareHostCanvas(nullptr);
    EXPECT_EQ(prepared, 1);

    first[0]->ScaleAt({0, 0}, 2, 3);
    const TElementList second = copier.Make();
    EXPECT_EQ(RecordOf(*second[0]), RecordOf(*rect));
    EXPECT_EQ(first[0]->GetBounds(nullptr), (TRectF{0, 0, 200, 150}));
    EXPECT_EQ(rect->GetBounds(nullptr), (TRectF{0, 0, 100, 50}));
}

} // namespace
} // namespace korvo
