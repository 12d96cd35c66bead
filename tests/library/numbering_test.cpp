// Automatic numbering: the walk orders and their windows (centres on grid lines, the count of
// windows rounded half to even), fixed designators passed over, prefixes, numbers running on across
// chosen pages, undo and cancel, the children's labels, and the fast walk against a literal one.
#include "library/numbering.h"

#include "document/document.h"
#include "document/parentchild.h"
#include "document/placeholders.h"
#include "objects/component.h"
#include "objects/group.h"
#include "objects/processstate.h"
#include "support/object_builders.h"
#include "support/page_builders.h"

#include <gtest/gtest.h>

#include <QHash>

#include <random>

namespace korvo::test {
namespace {

// A component with a 40 × 20 body centred on (cx, cy) and its labels hidden, so that its bounding
// box is the body; its designator shows prefix + number.
std::unique_ptr<TElemComponent> Numbered(const QString& prefix, float cx, float cy, int number = 99) {
    auto c = Part({cx - 20, cy - 10}, {});
    c->ShowDesignator = false;
    c->ShowValue = false;
    c->Designator = prefix;
    c->AutoNumber = true;
    c->SetNumber(number);
    return c;
}

// A component whose designator is fixed.
std::unique_ptr<TElemComponent> Fixed(const QString& designator, float cx = 10, float cy = 10) {
    auto c = Numbered(designator, cx, cy);
    c->AutoNumber = false;
    c->SetNumber(-1);
    c->DesignatorText->SetText(designator);
    return c;
}

TElemComponent& Add(TEditor& page, std::unique_ptr<TElemComponent> c) {
    TElemComponent& ref = *c;
    page.AddObject(std::move(c));
    return ref;
}

std::unique_ptr<TEditor> Page(const QString& name, int widthMm = 30, int heightMm = 20) {
    auto page = std::make_unique<TEditor>();
    page->PageName = name;
    page->PageWidth = widthMm;
    page->PageHeight = heightMm;
    page->Pictures = nullptr;
    return page;
}

QStringList Labels(const std::vector<TElemComponent*>& components) {
    QStringList out;
    for (const TElemComponent* c : components) {
        out << c->DesignatorText->Text;
    }
    return out;
}

QStringList Labels(const TEditor& page) {
    return Labels(ComponentsOf(page.Objects));
}

TEST(Numbering, EachOrderWalksItsWindowsAndACentreOnAGridLineGoesToTheEarlierWindow) {
    // A 30 × 20 mm sheet with a 10 mm grid: 4 columns and 3 rows of windows, the last ones reaching
    // past the sheet. Centres in list order:
    //   a (100, 50)  on the line between columns 0 and 1: column 0
    //   b (50, 100)  on the line between rows 0 and 1: row 0
    //   c (250, 150)
    //   d (0, 0)     on the sheet's corner
    //   e (150, 50)
    //   f (350, 250) off the sheet, in the last window
    //   g (-1, 50)   left of the sheet: in no window
    //   h (50, 150)
    //   i (300, 200) on the sheet's bottom-right corner: column 2, row 1, with c
    const struct {
        TNumberingOrder order;
        const char* expected;
    } cases[] = {
        {TNumberingOrder::None, "R1 R2 R3 R4 R5 R99 R99 R6 R7"},
        {TNumberingOrder::Columns, "R1 R2 R6 R3 R5 R8 R99 R4 R7"},
        {TNumberingOrder::Rows, "R1 R2 R6 R3 R4 R8 R99 R5 R7"},
    };
    for (const auto& t : cases) {
        std::vector<std::unique_ptr<TEditor>> pages;
        pages.push_back(Page("P"));
        TEditor& page = *pages[0];
        const TPointF centres[] = {{100, 50},  {50, 100}, {250, 150}, {0, 0},    {150, 50},
                                   {350, 250}, {-1, 50},  {50, 150},  {300, 200}};
        for (const TPointF p : centres) {
            Add(page, Numbered("R", p.X, p.Y));
        }
        ASSERT_TRUE(NumberPages(pages, {0}, t.order, 100));
        EXPECT_EQ(Labels(page).join(u' '), QString::fromLatin1(t.expected)) << int(t.order);
        // Marked: exactly the components that got a number.
        for (TElemComponent* c : ComponentsOf(page.Objects)) {
            EXPECT_EQ(c->Marked, c->Number != 99) << int(t.order);
        }
        EXPECT_EQ(page.NumberingOrder, static_cast<std::uint8_t>(t.order));
        EXPECT_EQ(page.NumberingGrid, 100);
    }
}

TEST(Numbering, TheCountOfWindowsIsRoundedHalfToEven) {
    // 10·W / s = 12.5 gives 12 + 1 columns (up to 260), 17.5 gives 18 + 1 (up to 380).
    const struct {
        int widthMm;
        float x;
        bool numbered;
    } cases[] = {{25, 255, true}, {25, 265, false}, {35, 375, true}, {35, 385, false}};
    for (const auto& t : cases) {
        std::vector<std::unique_ptr<TEditor>> pages;
        pages.push_back(Page("P", t.widthMm, 10));
        TElemComponent& c = Add(*pages[0], Numbered("R", t.x, 50));
        ASSERT_TRUE(NumberPages(pages, {0}, TNumberingOrder::Rows, 20));
        EXPECT_EQ(c.Number == 1, t.numbered) << t.widthMm << " " << t.x;
    }
}

TEST(Numbering, FixedDesignatorsOfThePageArePassedOverAndPrefixesCountApart) {
    std::vector<std::unique_ptr<TEditor>> pages;
    pages.push_back(Page("One"));
    pages.push_back(Page("Two"));
    TEditor& one = *pages[0];
    Add(one, Fixed("R3"));
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(Fixed("R5")); // inside a group: still of the page
    one.AddObject(std::move(group));
    for (const char* prefix : {"R", "r", "R", "R", "r", "R"}) {
        Add(one, Numbered(QString::fromLatin1(prefix), 100, 100));
    }
    // A fixed "r1" stands for the lower-case prefix only; "R4" on another page is not seen.
    Add(one, Fixed("r1"));
    Add(*pages[1], Fixed("R4"));

    ASSERT_TRUE(NumberPages(pages, {0, 1}, TNumberingOrder::None, 100));
    EXPECT_EQ(Labels(one).join(u' '), QStringLiteral("R3 R5 R1 r2 R2 R4 r3 R6 r1"));
}

TEST(Numbering, ComponentsInsideGroupsAreTakenDepthFirstInListOrder) {
    std::vector<std::unique_ptr<TEditor>> pages;
    pages.push_back(Page("P"));
    TEditor& page = *pages[0];
    TElemComponent& a = Add(page, Numbered("K", 50, 50));
    auto outer = std::make_unique<TElemGroup>();
    outer->Children.push_back(Numbered("K", 50, 50));
    auto inner = std::make_unique<TElemGroup>();
    inner->Children.push_back(Numbered("K", 50, 50));
    outer->Children.push_back(std::move(inner));
    outer->Children.push_back(Numbered("K", 50, 50));
    page.AddObject(std::move(outer));
    TElemComponent& e = Add(page, Numbered("K", 50, 50));

    ASSERT_TRUE(NumberPages(pages, {0}, TNumberingOrder::Rows, 100));
    EXPECT_EQ(Labels(page).join(u' '), QStringLiteral("K1 K2 K3 K4 K5"));
    EXPECT_EQ(a.Number, 1);
    EXPECT_EQ(e.Number, 5);
}

TEST(Numbering, PagesNumberedOneByOneShareTheirRecords) {
    auto one = Page("One");
    auto two = Page("Two");
    Add(*one, Numbered("R", 50, 50));
    Add(*one, Numbered("C", 50, 50));
    Add(*two, Numbered("R", 50, 50));
    two->NumberingOrder = 2;
    TNumberingRecords records;
    ASSERT_TRUE(NumberPage(*one, records));
    ASSERT_TRUE(NumberPage(*two, records));
    EXPECT_EQ(Labels(*one).join(u' '), QStringLiteral("R1 C1"));
    EXPECT_EQ(Labels(*two).join(u' '), QStringLiteral("R2"));
    ASSERT_EQ(records.Records().size(), 2U);
    EXPECT_EQ(records.Records()[0].Prefix, QStringLiteral("R"));
    EXPECT_EQ(records.Records()[0].NextNumber, 3);
    EXPECT_EQ(records.Next(QStringLiteral("C")), 2);
    EXPECT_EQ(records.Next(QStringLiteral("c")), 1);
    EXPECT_EQ(one->UndoList.size(), 1U);
    EXPECT_EQ(two->UndoList.size(), 1U);
}

// Three pages of resistors; the middle page is left out of the runs below.
class NumberingPagesTest : public ::testing::Test {
protected:
    NumberingPagesTest() {
        for (const char* name : {"One", "Two", "Three"}) {
            pages.push_back(Page(QString::fromLatin1(name)));
            pages.back()->OnModified = [this] { ++modified; };
        }
        for (int k = 0; k < 3; ++k) {
            Add(*pages[0], Numbered("R", 50.0f + 100.0f * float(k), 50, 7));
            Add(*pages[1], Numbered("R", 50.0f + 100.0f * float(k), 50, 7));
            Add(*pages[2], Numbered("R", 250.0f - 100.0f * float(k), 150, 7));
        }
    }

    std::vector<QByteArray> Bytes() const {
        std::vector<QByteArray> out;
        for (const auto& page : pages) {
            out.push_back(PageBytes(*page));
        }
        return out;
    }

    std::vector<std::unique_ptr<TEditor>> pages;
    int modified = 0;
};

TEST_F(NumberingPagesTest, ChosenPagesContinueTheNumbersAndOthersStayUntouched) {
    const QByteArray middle = PageBytes(*pages[1]);
    ASSERT_TRUE(NumberPages(pages, {2, 0}, TNumberingOrder::Columns, 100));
    EXPECT_EQ(Labels(*pages[0]).join(u' '), QStringLiteral("R1 R2 R3"));
    EXPECT_EQ(Labels(*pages[2]).join(u' '), QStringLiteral("R6 R5 R4"));
    // The page left out keeps its bytes and its history, but takes the order and grid.
    EXPECT_EQ(PageBytes(*pages[1]), middle);
    EXPECT_FALSE(pages[1]->CanUndo());
    EXPECT_EQ(pages[1]->NumberingOrder, 1);
    EXPECT_EQ(modified, 2);
}

TEST_F(NumberingPagesTest, EachNumberedPageIsOneUndoStepOfItsOwn) {
    const std::vector<QByteArray> before = Bytes();
    ASSERT_TRUE(NumberPages(pages, {0, 2}, TNumberingOrder::Rows, 100));
    const QByteArray firstNumbered = PageBytes(*pages[0]);
    EXPECT_EQ(pages[0]->UndoList.size(), 1U);
    EXPECT_EQ(pages[2]->UndoList.size(), 1U);

    pages[2]->Undo();
    EXPECT_EQ(PageBytes(*pages[2]), before[2]);
    EXPECT_EQ(PageBytes(*pages[0]), firstNumbered);
    pages[2]->Redo();
    EXPECT_EQ(Labels(*pages[2]).join(u' '), QStringLiteral("R6 R5 R4"));
}

TEST_F(NumberingPagesTest, CancellingPutsBackEveryPageNumberedSoFar) {
    // A redo step and an undo step of earlier work stay as they were.
    pages[0]->PushUndo();
    pages[2]->RedoList.push_back(PageBytes(*pages[2]));
    const std::vector<QByteArray> before = Bytes();
    const auto undo0 = pages[0]->UndoList;
    const auto redo2 = pages[2]->RedoList;
    modified = 0;

    // Stop in the middle of the third page, when the first is through.
    QStringList titles;
    const bool finished =
        NumberPages(pages, {0, 2}, TNumberingOrder::Columns, 100, [&](const QString& title, int percent) {
            titles << title;
            return !(title.contains(QLatin1String("Three")) && percent > 0);
        });
    EXPECT_FALSE(finished);
    EXPECT_TRUE(titles.contains(NumberingProgressTitle(QStringLiteral("One"))));
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(pages[0]->UndoList, undo0);
    EXPECT_TRUE(pages[0]->RedoList.empty());
    EXPECT_TRUE(pages[2]->UndoList.empty());
    EXPECT_EQ(pages[2]->RedoList, redo2);
    EXPECT_EQ(modified, 0);
}

TEST(Numbering, ProgressNamesThePageAndShowsTheShareOfWindowsWalked) {
    ScopedValue english(State().LanguageIndex, 1);
    std::vector<std::unique_ptr<TEditor>> pages;
    pages.push_back(Page("Supply"));
    // 4 × 3 windows walked by columns; components in windows 1, 3 and 7 of 0 … 11.
    Add(*pages[0], Numbered("R", 50, 150));
    Add(*pages[0], Numbered("R", 150, 50));
    Add(*pages[0], Numbered("R", 250, 150));
    std::vector<std::pair<QString, int>> shown;
    ASSERT_TRUE(
        NumberPages(pages, {0}, TNumberingOrder::Columns, 100, [&](const QString& title, int percent) {
            shown.emplace_back(title, percent);
            return true;
        }));
    const QString title = QStringLiteral("Page \"Supply\"");
    // round(1/12·100) = 8, 25, round(7/12·100) = 58, and after the last window round(11/12·100).
    const std::vector<std::pair<QString, int>> expected = {
        {title, 0}, {title, 8}, {title, 25}, {title, 58}, {title, 92}};
    EXPECT_EQ(shown, expected);
}

TEST(Numbering, ChildrenShowTheirParentsNewDesignatorAfterARun) {
    TDocument document;
    TPlaceholderResolver resolver(document);
    resolver.AttachNewPages();
    ScopedValue pageNumbers(State().DesignatorPageNumbers, false);
    TEditor& one = document.AddPage(QStringLiteral("One"));
    TEditor& two = document.AddPage(QStringLiteral("Two"));
    TElemComponent& coil = Add(one, Numbered("K", 50, 50));
    coil.AcceptsChildren = true;
    coil.UniqueId = 4711;
    auto contactChild = Numbered("S", 50, 50);
    contactChild->AutoNumber = false;
    contactChild->Symbol->Children.push_back(Contact({0, 30}, "x"));
    TElemComponent& child = Add(two, std::move(contactChild));
    child.DesignatorText->SetText(QStringLiteral("<PARENT_ID>.<CHILDNO>"));
    auto* contact = static_cast<TElemContact*>(CollectContacts(child.Symbol->Children).front());
    contact->SetText(QStringLiteral("<PARENT_ID>:13"));
    child.SetParent(&coil);
    child.DesignatorText->RefreshShownText();
    contact->RefreshShownText();
    ASSERT_EQ(child.DesignatorText->ShownText, QStringLiteral("K99.1"));

    // Only the parent's page is numbered; the child on the other page follows.
    ASSERT_TRUE(NumberPages(document.Pages, {0}, TNumberingOrder::None, 100));
    EXPECT_EQ(coil.DesignatorText->ShownText, QStringLiteral("K1"));
    EXPECT_EQ(child.DesignatorText->ShownText, QStringLiteral("K1.1"));
    EXPECT_EQ(contact->ShownText, QStringLiteral("K1:13"));
    document.Pages.clear();
}

TEST(Numbering, ACancelledRunLinksFamiliesAgain) {
    std::vector<std::unique_ptr<TEditor>> pages;
    pages.push_back(Page("One"));
    pages.push_back(Page("Two"));
    TElemComponent& coil = Add(*pages[0], Numbered("K", 50, 50));
    coil.AcceptsChildren = true;
    coil.UniqueId = 4712;
    TElemComponent& child = Add(*pages[1], Numbered("K", 50, 50));
    child.SetParent(&coil);

    EXPECT_FALSE(NumberPages(pages, {0, 1}, TNumberingOrder::None, 100, [](const QString& title, int) {
        return !title.contains(QLatin1String("Two"));
    }));
    // Both pages were restored: new objects, linked as before.
    const std::vector<TElemComponent*> all = ComponentsOf(pages);
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[1]->Parent, all[0]);
    EXPECT_EQ(all[0]->Number, 99);
}

// --- The fast walk against the walk as the numbering is described ---------------------------------

struct LiteralRecord {
    QString prefix;
    std::int32_t next;
};

// Numbers one window: every component in it that is not marked yet, in collected order.
void LiteralWindow(const std::vector<TElemComponent*>& components, Canvas& canvas, double x1, double y1,
                   double x2, double y2, std::vector<LiteralRecord>& records) {
    for (TElemComponent* c : components) {
        if (c->Marked || !c->AutoNumber) {
            continue;
        }
        const TRectF b = c->GetBounds(&canvas);
        const double cx = (double(b.Left) + double(b.Right)) / 2;
        const double cy = (double(b.Top) + double(b.Bottom)) / 2;
        if (!(x1 <= cx && cx <= x2 && y1 <= cy && cy <= y2)) {
            continue;
        }
        LiteralRecord* record = nullptr;
        for (LiteralRecord& r : records) {
            if (r.prefix == c->Designator) {
                record = &r;
            }
        }
        std::int32_t e = record != nullptr ? record->next : 1;
        bool found = false;
        do {
            c->SetNumber(e);
            found = false;
            for (const TElemComponent* other : components) {
                if (!other->AutoNumber && other->Designator == c->DesignatorText->Text) {
                    found = true;
                }
            }
            ++e;
        } while (found);
        c->Marked = true;
        if (record != nullptr) {
            record->next = e;
        } else {
            records.push_back({c->Designator, e});
        }
    }
}

void LiteralPage(TEditor& page, TNumberingOrder order, std::int32_t s, std::vector<LiteralRecord>& records) {
    const std::vector<TElemComponent*> components = ComponentsOf(page.Objects);
    for (TElemComponent* c : components) {
        c->Marked = false;
    }
    Canvas& canvas = page.SharedCanvas();
    const double w = 10.0 * page.PageWidth;
    const double h = 10.0 * page.PageHeight;
    const auto columns = static_cast<std::int64_t>(std::nearbyint(w / s));
    const auto rows = static_cast<std::int64_t>(std::nearbyint(h / s));
    const auto window = [&](std::int64_t i, std::int64_t j) {
        LiteralWindow(components, canvas, double(i * s), double(j * s), double(i * s + s), double(j * s + s),
                      records);
    };
    switch (order) {
    case TNumberingOrder::None:
        LiteralWindow(components, canvas, 0, 0, w, h, records);
        break;
    case TNumberingOrder::Columns:
        for (std::int64_t i = 0; i <= columns; ++i) {
            for (std::int64_t j = 0; j <= rows; ++j) {
                window(i, j);
            }
        }
        break;
    case TNumberingOrder::Rows:
        for (std::int64_t j = 0; j <= rows; ++j) {
            for (std::int64_t i = 0; i <= columns; ++i) {
                window(i, j);
            }
        }
        break;
    }
}

// A random page: components whose centres often fall on grid lines of several steps, some off the
// sheet, some in groups, some with fixed designators, labels shown on some.
std::unique_ptr<TEditor> RandomPage(std::mt19937& random) {
    std::uniform_int_distribution<int> size(50, 420);
    auto page = Page(QStringLiteral("P"), size(random), size(random));
    const QString prefixes[] = {QStringLiteral("R"), QStringLiteral("r"), QStringLiteral("C"),
                                QStringLiteral("K1-")};
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> percent(0, 99);
    const auto coordinate = [&](int extent) {
        // On a line of a 5 mm grid, or anywhere, a little beyond the sheet on both sides.
        std::uniform_int_distribution<int> units(-100, extent * 10 + 300);
        const int v = units(random);
        return percent(random) < 50 ? float(v / 50 * 50) : float(v) + 0.5f * float(percent(random) % 2);
    };
    TElemGroup* group = nullptr;
    std::uniform_int_distribution<int> count(0, 60);
    for (int n = count(random); n > 0; --n) {
        const QString& prefix = prefixes[pick(random)];
        std::unique_ptr<TElemComponent> c;
        if (percent(random) < 15) {
            c = Fixed(prefix + QString::number(1 + pick(random)), coordinate(page->PageWidth),
                      coordinate(page->PageHeight));
        } else {
            c = Numbered(prefix, coordinate(page->PageWidth), coordinate(page->PageHeight));
            if (percent(random) < 20) {
                c->ShowDesignator = true;
                c->DesignatorText->SetPosition({0, 0});
            }
        }
        if (percent(random) < 20) {
            auto g = std::make_unique<TElemGroup>();
            group = g.get();
            page->AddObject(std::move(g));
        }
        if (group != nullptr && percent(random) < 50) {
            group->Children.push_back(std::move(c));
        } else {
            page->AddObject(std::move(c));
        }
    }
    return page;
}

TEST(Numbering, FindingTheWindowOfEachCentreGivesWhatWalkingEveryWindowGives) {
    const std::int32_t steps[] = {50, 100, 130, 250, 500};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 fastRandom(seed);
        std::mt19937 literalRandom(seed);
        std::vector<std::unique_ptr<TEditor>> fast;
        std::vector<std::unique_ptr<TEditor>> literal;
        for (int p = 0; p < 3; ++p) {
            fast.push_back(RandomPage(fastRandom));
            literal.push_back(RandomPage(literalRandom));
        }
        const auto order = static_cast<TNumberingOrder>(seed % 3);
        const std::int32_t grid = steps[seed % 5];
        const std::vector<int> chosen = seed % 2 == 0 ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 2};

        ASSERT_TRUE(NumberPages(fast, chosen, order, grid));
        std::vector<LiteralRecord> records;
        for (const int p : chosen) {
            LiteralPage(*literal[static_cast<std::size_t>(p)], order, grid, records);
        }
        for (std::size_t p = 0; p < fast.size(); ++p) {
            const std::vector<TElemComponent*> a = ComponentsOf(fast[p]->Objects);
            const std::vector<TElemComponent*> b = ComponentsOf(literal[p]->Objects);
            ASSERT_EQ(Labels(a), Labels(b)) << "seed " << seed << " page " << p;
            for (std::size_t k = 0; k < a.size(); ++k) {
                EXPECT_EQ(a[k]->Number, b[k]->Number) << "seed " << seed << " page " << p;
                EXPECT_EQ(a[k]->Marked, b[k]->Marked) << "seed " << seed << " page " << p;
            }
        }
    }
}

} // namespace
} // namespace korvo::test
