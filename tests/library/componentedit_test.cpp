// The component editor's model: a component laid out on the editor page, stored back after edits,
// or restored when the edit is cancelled.
#include "library/componentedit.h"

#include "editor/page.h"
#include "objects/component.h"
#include "objects/processstate.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace korvo::test {
namespace {

// Language index passed to every load and store here; the placeholder cases below show that index
// 1 reads "[ID]" and "[Value]" as the label placeholders.
constexpr int kEnglish = 1;

// A component with a body at `at`, a contact and both labels shown.
std::unique_ptr<TElemComponent> Labelled(TPointF at, std::int32_t grid, TPointF anchorOffset) {
    // The contact pushed next lands third among the symbol's children: the store test expects
    // three children afterwards, and it treats index 1 as a polyline lead and index 2 as this
    // contact.
    auto c = Part(at, {{at.X - 20, at.Y + 10}});
    c->Symbol->Children.push_back(Contact({at.X - 20, at.Y - 20}, "1"));
    // Reusing the label's own font and text height changes only the text. Both labels sit 45 to
    // the right of the body, with the value 30 below the designator, so their frames can be
    // compared after the shift.
    c->DesignatorText->ApplyFormat("R1", c->DesignatorText->Font, 0, c->DesignatorText->TextHeight());
    c->DesignatorText->SetPosition({at.X + 45, at.Y});
    c->ValueText->ApplyFormat("4k7", c->ValueText->Font, 0, c->ValueText->TextHeight());
    c->ValueText->SetPosition({at.X + 45, at.Y + 30});
    // The editor page takes this as its grid on load, and a store writes the page grid back into
    // it.
    c->EditGrid = grid;
    // The store test moves the anchor marker 20 to the right and expects this offset to grow by
    // the same 20.
    c->AnchorOffset = anchorOffset;
    return c;
}

// The page's objects but the placeholders.
std::vector<TElement*> SymbolObjects(TEditor& page) {
    std::vector<TElement*> out;
    for (const TElementPtr& e : page.Objects) {
        // Skipping the placeholders leaves the symbol's objects in page order, which the tests
        // index by position: 0 the body, 1 the lead, 2 the contact.
        if (!e->Placeholder) {
            out.push_back(e.get());
        }
    }
    return out;
}

TElemText* PlaceholderNamed(TEditor& page, const QString& text) {
    for (const TElementPtr& e : page.Objects) {
        // The cast assumes every placeholder is a text. The first text match wins, and nullptr
        // comes back when none matches, so callers assert before using the result.
        if (e->Placeholder && static_cast<TElemText*>(e.get())->Text == text) {
            return static_cast<TElemText*>(e.get());
        }
    }
    return nullptr;
}

TEST(ComponentEditLoad, BoxStartsAtTheMarginAndTheInsertionPointLiesOnTheGrid) {
    // The cases cover fractional positions, grids from 1 to 25, nonzero anchor offsets, negative
    // coordinates, and a body already at the page margin.
    const struct {
        TPointF at;
        std::int32_t grid;
        TPointF anchorOffset;
    } cases[] = {
        {{1234.5f, 876.2f}, 10, {0, 0}},
        {{1234.5f, 876.2f}, 25, {3.3f, -7.1f}},
        {{-55.0f, 12.0f}, 1, {0.5f, 0.5f}},
        {{100.0f, 100.0f}, 20, {0, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.at.X << "," << k.at.Y << " grid " << k.grid);
        auto c = Labelled(k.at, k.grid, k.anchorOffset);
        TRectF box;
        {
            // The reference box is measured with BoundsByPoints on, inside the braces only, so
            // loading runs with the setting as it was.
            ScopedValue byPoints(State().BoundsByPoints, true);
            box = c->GetBounds(nullptr);
        }
        // The byte record taken before loading proves that loading reads the component without
        // changing it.
        const QByteArray before = RecordOf(*c);
        TEditor page;
        const TComponentEdit edit = LoadComponentForEdit(page, *c, kEnglish);

        EXPECT_EQ(RecordOf(*c), before) << "loading leaves the component alone";
        EXPECT_EQ(page.Grid, k.grid);
        // The edit page is 300 by 300 whatever the component's size.
        EXPECT_EQ(page.PageWidth, 300);
        EXPECT_EQ(page.PageHeight, 300);
        EXPECT_TRUE(page.AnchorMarkerShown);
        // The box starts at (100, 100) but for the shift onto the grid, less than half a step.
        EXPECT_LE(std::abs(box.Left + edit.Offset.X - 100), k.grid / 2.0 + 1e-3);
        EXPECT_LE(std::abs(box.Top + edit.Offset.Y - 100), k.grid / 2.0 + 1e-3);
        const TPointF marker = page.AnchorMarkerPosition;
        // std::remainder gives a value between minus half and plus half a grid step, so a result
        // near 0 means the marker lies on a multiple of the grid. For example, 150 on grid 25
        // gives 0.
        EXPECT_NEAR(std::remainder(marker.X, k.grid), 0, 1e-3);
        EXPECT_NEAR(std::remainder(marker.Y, k.grid), 0, 1e-3);
        const TPointF insertion = c->InsertionPoint();
        // The marker stands on the component's insertion point moved by the same offset as every
        // other object.
        EXPECT_NEAR(marker.X, insertion.X + edit.Offset.X, 1e-2);
        EXPECT_NEAR(marker.Y, insertion.Y + edit.Offset.Y, 1e-2);

        // Symbol objects as top-level objects, shifted; the labels as two placeholders.
        ASSERT_EQ(SymbolObjects(page).size(), c->Symbol->Children.size());
        const TPointF r = SymbolObjects(page)[0]->GetReferencePoint();
        const TPointF r0 = c->Symbol->Children[0]->GetReferencePoint();
        EXPECT_NEAR(r.X, r0.X + edit.Offset.X, 1e-2);
        EXPECT_NEAR(r.Y, r0.Y + edit.Offset.Y, 1e-2);
        TElemText* designator = PlaceholderNamed(page, "[ID]");
        TElemText* value = PlaceholderNamed(page, "[Value]");
        ASSERT_NE(designator, nullptr);
        ASSERT_NE(value, nullptr);
        EXPECT_NEAR(designator->Frame[0].X, c->DesignatorText->Frame[0].X + edit.Offset.X, 1e-2);
        EXPECT_NEAR(value->Frame[0].Y, c->ValueText->Frame[0].Y + edit.Offset.Y, 1e-2);
        // The value placeholder keeps the label's font, not only its place.
        EXPECT_EQ(value->Font, c->ValueText->Font);

        // The contact shows its frame and its name.
        auto* contact = static_cast<TElemContact*>(SymbolObjects(page)[2]);
        ASSERT_EQ(contact->TypeCode, tcContact);
        EXPECT_TRUE(contact->ShowFrame);
        // While on the page the contact shows its name "C1" as its text, and the contact text
        // holds "1". Storing swaps these back, as the store test checks.
        EXPECT_EQ(contact->Text, "C1");
        EXPECT_EQ(contact->ContactText, "1");
    }
}

TEST(ComponentEditStore, EditsComeBackAndTheComponentKeepsItsPlace) {
    auto c = Labelled({1234.5f, 876.2f}, 10, {0, 0});
    const TPointF reference = c->GetReferencePoint();
    const TPointF anchorBefore = c->AnchorOffset;
    const TRectF designatorBefore = c->DesignatorText->GetBounds(nullptr);
    const TPointF valueBefore = c->ValueText->Frame[0];
    TEditor page;
    const TComponentEdit edit = LoadComponentForEdit(page, *c, kEnglish);

    // The marker moves two steps right, the lead gets longer, the value placeholder moves down.
    page.AnchorMarkerPosition.X += 20;
    // Index 1 is the lead; it moves 5 down and the value placeholder 10 down.
    auto* lead = static_cast<TElemPolyline*>(SymbolObjects(page)[1]);
    lead->MoveBy({0, 5});
    PlaceholderNamed(page, "[Value]")->MoveBy({0, 10});
    StoreEditedComponent(page, *c, edit, kEnglish);

    // After storing, the page holds no placeholder, whether or not it keeps any objects.
    EXPECT_TRUE(page.Objects.empty() ||
                std::ranges::none_of(page.Objects, [](const TElementPtr& e) { return e->Placeholder; }));
    ASSERT_EQ(c->Symbol->Children.size(), 3U);
    EXPECT_NEAR(c->GetReferencePoint().X, reference.X, 1e-2) << "the symbol stays in its place";
    EXPECT_NEAR(c->GetReferencePoint().Y, reference.Y, 1e-2);
    EXPECT_NEAR(c->AnchorOffset.X, anchorBefore.X + 20, 1e-2);
    EXPECT_NEAR(c->AnchorOffset.Y, anchorBefore.Y, 1e-2);
    // The lead started 10 below the reference point, as built in Labelled, and then moved 5
    // further down.
    EXPECT_NEAR(c->Symbol->Children[1]->GetReferencePoint().Y, reference.Y + 10 + 5, 1e-2);
    EXPECT_NEAR(c->ValueText->Frame[0].Y, valueBefore.Y + 10, 1e-2);
    EXPECT_EQ(c->ValueText->Text, "4k7");
    // The designator placeholder was not moved, so the designator's left edge stays where it was.
    EXPECT_NEAR(c->DesignatorText->GetBounds(nullptr).Left, designatorBefore.Left, 1e-2);
    EXPECT_EQ(c->DesignatorText->Text, "R1");
    // The contact shows its text again and keeps its name.
    auto* contact = static_cast<TElemContact*>(c->Symbol->Children[2].get());
    EXPECT_EQ(contact->Text, "1");
    EXPECT_EQ(contact->ContactName, "C1");
    EXPECT_EQ(contact->OwnerComponent, c.get());
}

TEST(ComponentEditStore, MissingPlaceholdersAndAnEmptySymbol) {
    for (const bool keepValue : {false, true}) {
        SCOPED_TRACE(keepValue);
        auto c = Labelled({40, 60}, 10, {0, 0});
        const QByteArray designatorBefore = RecordOf(*c->DesignatorText);
        // Labelled already set the grid to 10; the page grid changed below to 5 is what must be
        // stored.
        c->EditGrid = 10;
        TEditor page;
        const TComponentEdit edit = LoadComponentForEdit(page, *c, kEnglish);
        page.Grid = 5;
        // Every object goes, the designator placeholder too; the value placeholder stays or goes.
        std::erase_if(page.Objects, [&](const TElementPtr& e) {
            return !(keepValue && e->Placeholder && static_cast<TElemText*>(e.get())->Text == "[Value]");
        });
        StoreEditedComponent(page, *c, edit, kEnglish);
        EXPECT_TRUE(c->Symbol->Children.empty());
        // A missing designator placeholder leaves the designator byte for byte as it was.
        EXPECT_EQ(RecordOf(*c->DesignatorText), designatorBefore);
        EXPECT_EQ(c->EditGrid, 5);
    }
}

TEST(ComponentEditRestore, CancelGivesBackTheSameBytes) {
    auto c = Labelled({1234.5f, 876.2f}, 25, {1.5f, 2.5f});
    const QByteArray before = RecordOf(*c);
    TEditor page;
    const TComponentEdit edit = LoadComponentForEdit(page, *c, kEnglish);
    // The editor is marked active while the page objects move, so the moves happen as they would
    // in the editor.
    ScopedValue editorOn(State().ComponentEditorActive, true);
    for (TElement* e : SymbolObjects(page)) {
        e->MoveBy({7, 7});
    }
    // The page is emptied first: restoring draws only on the saved edit record, not on the page.
    page.Objects.clear();
    RestoreEditedComponent(*c, edit);
    EXPECT_EQ(RecordOf(*c), before);
}

TEST(ComponentEditStore, SaveWithoutEditsKeepsTheBytesAndThePlace) {
    // These positions include a large fractional one, the margin point itself and a negative one.
    // For each, storing without edits must undo the shift exactly, down to the bytes.
    for (const TPointF at : {TPointF{1234.5f, 876.2f}, TPointF{100, 100}, TPointF{-333.3f, 5000.7f}}) {
        auto c = Labelled(at, 25, {1.5f, 2.5f});
        const QByteArray before = RecordOf(*c);
        TEditor page;
        const TComponentEdit edit = LoadComponentForEdit(page, *c, kEnglish);
        StoreEditedComponent(page, *c, edit, kEnglish);
        EXPECT_EQ(RecordOf(*c), before) << at.X << "," << at.Y;
    }
}

TEST(ComponentEditPlaceholders, TextsReadingLikeAPlaceholderAreFlaggedAgain) {
    const struct {
        int language;
        const char* text;
        bool flagged;
    } cases[] = {{1, "[Value]", true},  {1, "[ID]", true},     {2, "[Valeur]", true}, {0, "[Wert]", true},
                 {0, "[Value]", false}, {1, "[value]", false}, {1, "Value", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        TEditor page;
        auto text = std::make_unique<TElemText>();
        text->SetText(QString::fromLatin1(k.text));
        TElement& added = page.AddObject(std::move(text));
        // Flagging runs on a plain text added with Placeholder unset, so only the text decides the
        // result.
        FlagPlaceholders(page, k.language);
        EXPECT_EQ(added.Placeholder, k.flagged);
    }
}

} // namespace
} // namespace korvo::test
