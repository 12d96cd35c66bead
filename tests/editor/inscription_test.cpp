// The inscription of components: which components a scope reaches, what their labels and contacts
// take and keep, one undo step per page that changed, and the fonts the dialog starts with.
#include "editor/inscription.h"

#include "editor/page.h"
#include "objects/component.h"
#include "objects/group.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvo {
namespace {

using test::Contact;
using test::Part;

// A component with a centred designator, a right-aligned value and two contacts, one of them in a
// group of the symbol.
std::unique_ptr<TElemComponent> Component(float x, const QString& name) {
    // The component sits at (x, 0); contact 1 lies in the symbol itself and contact 2 inside a
    // nested group, so finding both shows that contacts are collected through groups.
    auto c = Part({x, 0}, {{x - 10, 10}, {x + 50, 10}});
    c->Symbol->Children.push_back(Contact({x - 10, 0}, QStringLiteral("1")));
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(Contact({x + 50, 0}, QStringLiteral("2")));
    c->Symbol->Children.push_back(std::move(group));
    // The last argument is the text height, 30 here, which the dialog test later reads back as the
    // designator height; the third is the alignment the inscription must keep.
    c->DesignatorText->ApplyFormat(name, c->DesignatorText->Font, 1, 30);
    c->ValueText->ApplyFormat(QStringLiteral("4k7"), c->ValueText->Font, 2, 30);
    return c;
}

// Every font carries the same colour, so the tests can see that the colour reaches the labels
// unchanged.
TTextFont Font(const char* name, std::int32_t height, bool bold = false) {
    TTextFont f;
    f.Name = QString::fromLatin1(name);
    f.Height = height;
    f.Bold = bold;
    f.Color = 0x0000FF;
    return f;
}

// Rounds the drawn text height so it compares against whole font heights.
int Height(const TElemText& t) {
    return static_cast<int>(std::nearbyint(t.TextHeight()));
}

// Relies on CollectContacts returning text elements in symbol order: the loose contact "1" before
// the grouped contact "2".
std::vector<TElemText*> Contacts(TElemComponent& c) {
    std::vector<TElemText*> out;
    for (TElement* e : CollectContacts(c.Symbol->Children)) {
        out.push_back(static_cast<TElemText*>(e));
    }
    return out;
}

// Courier New is the designator font every case applies, so a component counts as reached when its
// designator took that font.
bool Inscribed(TElemComponent& c) {
    return c.DesignatorText->Font.Name == QStringLiteral("Courier New");
}

// Three pages: the first holds the selected R1 and R2 inside an unselected group, the second only
// an unselected C1, and the third only a rectangle, so no scope finds a component there.
struct Document {
    TEditor first, second, empty;
    TElemComponent* selected = nullptr;
    TElemComponent* grouped = nullptr; // in an unselected group
    TElemComponent* elsewhere = nullptr;

    Document() {
        selected = static_cast<TElemComponent*>(&first.AddObject(Component(0, QStringLiteral("R1"))));
        first.SelectObject(*selected, true);
        auto group = std::make_unique<TElemGroup>();
        auto c = Component(100, QStringLiteral("R2"));
        grouped = c.get();
        group->Children.push_back(std::move(c));
        first.AddObject(std::move(group));
        elsewhere = static_cast<TElemComponent*>(&second.AddObject(Component(0, QStringLiteral("C1"))));
        empty.AddObject(test::Rect(0, 0, 10, 10));
    }
    std::vector<TEditor*> Pages() { return {&first, &second, &empty}; }
};

TEST(Inscription, EachScopeReachesItsComponentsWithOneStepPerChangedPage) {
    struct Case {
        TInscriptionScope scope;
        bool selected, grouped, elsewhere;
        std::size_t changedPages;
    };
    // The whole project changes two pages and the current page one, the grouped component
    // included; the selection scope reaches only R1. The first page always gets exactly one undo
    // step even when two of its components change, and the empty page never gets one.
    for (const Case c : {Case{TInscriptionScope::WholeProject, true, true, true, 2},
                         Case{TInscriptionScope::CurrentPage, true, true, false, 1},
                         Case{TInscriptionScope::SelectedComponents, true, false, false, 1}}) {
        SCOPED_TRACE(int(c.scope));
        Document doc;
        TInscription inscription;
        inscription.Designator = Font("Courier New", 50, true);
        inscription.Value = Font("Times New Roman", 35);
        inscription.Contact = Font("Arial", 12);
        inscription.Scope = c.scope;
        // The second argument is the current page, the one the current-page scope keeps to; the
        // result lists the pages that changed.
        const std::vector<TEditor*> changed = ApplyInscription(doc.Pages(), doc.first, inscription);
        EXPECT_EQ(changed.size(), c.changedPages);
        EXPECT_EQ(Inscribed(*doc.selected), c.selected);
        EXPECT_EQ(Inscribed(*doc.grouped), c.grouped);
        EXPECT_EQ(Inscribed(*doc.elsewhere), c.elsewhere);
        EXPECT_EQ(doc.first.UndoList.size(), 1u);
        EXPECT_EQ(doc.second.UndoList.size(), c.elsewhere ? 1u : 0u);
        EXPECT_FALSE(doc.empty.CanUndo());

        // Every label and contact takes its font and height and keeps its text and alignment.
        TElemComponent& r1 = *doc.selected;
        EXPECT_EQ(r1.DesignatorText->Text, QStringLiteral("R1"));
        EXPECT_EQ(r1.DesignatorText->Alignment, 1);
        EXPECT_TRUE(r1.DesignatorText->Font.Bold);
        EXPECT_EQ(r1.DesignatorText->Font.Color, 0x0000FF);
        EXPECT_EQ(Height(*r1.DesignatorText), 50);
        EXPECT_EQ(r1.ValueText->Text, QStringLiteral("4k7"));
        EXPECT_EQ(r1.ValueText->Alignment, 2);
        EXPECT_EQ(r1.ValueText->Font.Name, QStringLiteral("Times New Roman"));
        EXPECT_EQ(Height(*r1.ValueText), 35);
        const std::vector<TElemText*> contacts = Contacts(r1);
        ASSERT_EQ(contacts.size(), 2u);
        EXPECT_EQ(contacts[0]->Text, QStringLiteral("1"));
        EXPECT_EQ(contacts[1]->Text, QStringLiteral("2"));
        for (const TElemText* contact : contacts) {
            EXPECT_EQ(Height(*contact), 12);
            EXPECT_EQ(contact->Font.Height, 12);
        }
    }
}

TEST(Inscription, TheDialogStartsFromTheLastSelectedComponent) {
    Document doc;
    // The second page has no selected component, so the dialog falls back to the heights 24, 24
    // and 16.
    const TInscription none = InscriptionOfSelection(doc.second);
    EXPECT_EQ(none.Designator.Height, 24);
    EXPECT_EQ(none.Value.Height, 24);
    EXPECT_EQ(none.Contact.Height, 16);

    auto last = Component(300, QStringLiteral("R9"));
    // The font passed here has height 0 while the text gets height 44; the dialog reports 44, so
    // it reads the text's height rather than the font's field.
    last->ValueText->ApplyFormat(QStringLiteral("1k"), Font("Courier New", 0), 0, 44);
    Contacts(*last)[0]->ApplyFormat(QStringLiteral("1"), Font("Times New Roman", 0), 0, 18);
    TElement& added = doc.first.AddObject(std::move(last));
    // R1 is still selected on this page; the values read come from R9, the component selected
    // after it.
    doc.first.SelectObject(added, true);
    const TInscription from = InscriptionOfSelection(doc.first);
    EXPECT_EQ(from.Designator.Height, 30);
    EXPECT_EQ(from.Value.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(from.Value.Height, 44);
    EXPECT_EQ(from.Contact.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(from.Contact.Height, 18);
}

} // namespace
} // namespace korvo
