// Fixing and unfixing the selected dimensions of a page: a fixed dimension keeps the value it
// showed, whatever its points do; an unfixed one measures again.
#include "editor/page.h"
#include "objects/dimension.h"
#include "objects/group.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace korvo {
namespace {

class GermanLocale {
public:
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(saved_); }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

private:
    QLocale saved_;
};

// A linear dimension from (x, y) over `length` page units, one decimal, comma as the separator.
std::unique_ptr<TElemDimension> Dimension(float x, float y, float length) {
    auto d = std::make_unique<TElemDimension>();
    d->A = {x, y};
    d->B = {x + length, y};
    d->C = d->A;
    d->Style.Precision = 10;
    d->Style.DecimalPoint = false;
    return d;
}

QString Shown(TElemDimension& d) {
    d.UpdateValueText();
    return d.ValueText->Text;
}

struct Page {
    GermanLocale locale;
    TEditor page;
    TElemDimension* top = nullptr;    // selected
    TElemDimension* nested = nullptr; // in a group in a selected group
    TElemDimension* other = nullptr;  // not selected

    Page() {
        top = static_cast<TElemDimension*>(&page.AddObject(Dimension(0, 0, 254)));
        auto inner = std::make_unique<TElemGroup>();
        auto d = Dimension(0, 100, 100);
        nested = d.get();
        inner->Children.push_back(std::move(d));
        auto outer = std::make_unique<TElemGroup>();
        outer->Children.push_back(std::move(inner));
        page.SelectObject(page.AddObject(std::move(outer)), true);
        page.SelectObject(*top, true);
        other = static_cast<TElemDimension*>(&page.AddObject(Dimension(0, 200, 50)));
    }
};

TEST(FixDimensions, FixedKeepsItsValueAndUnfixedFollowsTheGeometryAgain) {
    Page p;
    // Nothing has drawn the dimensions yet: fixing measures them itself.
    ASSERT_TRUE(p.top->ShownValue.isEmpty());
    p.page.FixDimensions(true);
    EXPECT_EQ(p.page.UndoList.size(), 1u);
    EXPECT_FALSE(p.top->AutoValue);
    EXPECT_EQ(p.top->ManualValue, QStringLiteral("25,4"));
    EXPECT_FALSE(p.nested->AutoValue);
    EXPECT_EQ(p.nested->ManualValue, QStringLiteral("10"));
    EXPECT_TRUE(p.other->AutoValue);
    EXPECT_TRUE(p.other->ManualValue.isEmpty());

    p.top->B = {300, 0};
    EXPECT_EQ(Shown(*p.top), QStringLiteral("25,4"));

    p.page.FixDimensions(false);
    EXPECT_EQ(p.page.UndoList.size(), 2u);
    EXPECT_TRUE(p.top->AutoValue);
    EXPECT_TRUE(p.nested->AutoValue);
    EXPECT_EQ(Shown(*p.top), QStringLiteral("30"));
    // The manual value stays for a later fix or the dialog.
    EXPECT_EQ(p.top->ManualValue, QStringLiteral("25,4"));
    p.top->B = {123, 0};
    EXPECT_EQ(Shown(*p.top), QStringLiteral("12,3"));
}

TEST(FixDimensions, WithoutSelectedDimensionNothingIsRecorded) {
    Page p;
    p.page.DeselectAll();
    p.page.SelectObject(*p.other, false);
    p.page.FixDimensions(true);
    EXPECT_FALSE(p.page.CanUndo());
    EXPECT_TRUE(p.top->AutoValue);
}

TEST(FixDimensions, UndoBringsTheMeasuringBack) {
    Page p;
    p.page.FixDimensions(true);
    p.page.Undo();
    auto* top = static_cast<TElemDimension*>(p.page.Objects[0].get());
    EXPECT_TRUE(top->AutoValue);
    EXPECT_TRUE(top->ManualValue.isEmpty());
}

} // namespace
} // namespace korvo
