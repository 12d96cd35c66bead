// Component commands through the main window: a component made from the selection, parents
// assigned from the page pop-up, the children submenu, and families found again after undo and
// paste.
#include "document/parentchild.h"
#include "editor/page.h"
#include "objects/component.h"
#include "shell/mainwindow.h"
#include "shell/pagetabs.h"
#include "shell_support.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace korvo::test {
namespace {

class ComponentCommands : public MainWindowTest {
protected:
    TElemComponent& AddPart(TEditor& page, const QString& designator, float x, bool parent) {
        auto c = Part({x, 100}, {});
        c->Designator = designator;
        c->AutoNumber = true;
        c->SetNumber(1);
        c->AcceptsChildren = parent;
        if (parent) {
            c->UniqueId = NewUniqueId();
        }
        TElemComponent& ref = *c;
        page.AddObject(std::move(c));
        return ref;
    }
    QMenu* SubMenu(TMainWindow& w, const char* name) { return w.findChild<QMenu*>(QLatin1StringView(name)); }
    // Opens the page pop-up's menus as the pop-up would, without showing them.
    void OpenPopup(TMainWindow& w) { emit w.Menu(CommandPlace::PagePopup)->aboutToShow(); }
    static QAction* Item(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions()) {
            if (a->text() == text) {
                return a;
            }
        }
        return nullptr;
    }
};

TEST_F(ComponentCommands, ASelectionBecomesAComponentWhosePropertiesOpen) {
    TMainWindow& w = StartWindow(1);
    TElement* asked = nullptr;
    w.ObjectProperties = [&](TElement& object) { asked = &object; };
    TEditor& page = Page();
    page.AddObject(Rect(200, 300, 400, 500));
    page.AddObject(Rect(600, 300, 700, 400));
    page.SelectObject(*page.Objects[0], true);
    w.RunCommand(CommandId::CreateComponent);
    ASSERT_EQ(page.Objects.size(), 2U);
    ASSERT_EQ(page.Objects[1]->TypeCode, tcComponent);
    auto& made = static_cast<TElemComponent&>(*page.Objects[1]);
    EXPECT_EQ(asked, &made);
    EXPECT_TRUE(made.Selected);
    EXPECT_EQ(made.Symbol->Children.size(), 1U);
    // The labels stand above the symbol's top-left corner, value below designator.
    const TRectF box = made.Symbol->GetBounds(nullptr);
    EXPECT_NEAR(made.ValueText->GetBounds(nullptr).Left, box.Left, 1);
    EXPECT_LT(made.DesignatorText->GetBounds(nullptr).Top, made.ValueText->GetBounds(nullptr).Top);
    EXPECT_EQ(made.ValueText->Font.Height, State().ValueDefaults.Height);
    page.Undo();
    EXPECT_EQ(page.Objects[0]->TypeCode, tcRect);
    EXPECT_EQ(page.Objects.size(), 2U);

    // Nothing selected: nothing is made.
    page.DeselectAll();
    asked = nullptr;
    w.RunCommand(CommandId::CreateComponent);
    EXPECT_EQ(asked, nullptr);
    EXPECT_EQ(page.Objects.size(), 2U);
}

TEST_F(ComponentCommands, AParentIsAssignedFromThePopupAndTheChildIsListedAcrossPages) {
    TMainWindow& w = StartWindow(1);
    TEditor& first = Page();
    first.PageName = "Coils";
    TElemComponent& coil = AddPart(first, "K", 100, true);
    TEditor& second = w.AddPage("Contacts");
    TElemComponent& contact = AddPart(second, "S", 100, false);
    second.SelectObject(contact, true);

    OpenPopup(w);
    QMenu* assign = SubMenu(w, "AssignParentMenu");
    ASSERT_NE(assign, nullptr);
    EXPECT_TRUE(w.PopupAction(CommandId::AssignParent)->isEnabled());
    QAction* pageItem = Item(assign, "Coils");
    ASSERT_NE(pageItem, nullptr);
    ASSERT_NE(pageItem->menu(), nullptr);
    QAction* coilItem = Item(pageItem->menu(), "K1");
    ASSERT_NE(coilItem, nullptr);
    coilItem->trigger();
    EXPECT_EQ(contact.Parent, &coil);
    EXPECT_EQ(contact.DesignatorText->Text, "<PARENT_ID>");
    EXPECT_FALSE(contact.InPartsList);

    // The children of the coil, seen from its page, name the page the child lies on.
    w.findChild<TPageTabs*>()->setCurrentIndex(0);
    first.SelectObject(coil, true);
    ASSERT_EQ(coil.Children().size(), 1U);
    ASSERT_EQ(w.CurrentPage(), &first);
    OpenPopup(w);
    QMenu* children = SubMenu(w, "ShowChildrenMenu");
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->title(), "1 Child");
    ASSERT_EQ(children->actions().size(), 1);
    EXPECT_TRUE(children->actions()[0]->text().endsWith("  -> [Contacts]"))
        << children->actions()[0]->text().toStdString();
    children->actions()[0]->trigger();
    EXPECT_EQ(w.CurrentPage(), &second);
    EXPECT_TRUE(contact.Selected);

    // Undo takes the link back; redo brings the child back and it finds its parent again.
    second.Undo();
    auto& restored = static_cast<TElemComponent&>(*second.Objects[0]);
    EXPECT_EQ(restored.Parent, nullptr);
    second.Redo();
    auto& again = static_cast<TElemComponent&>(*second.Objects[0]);
    EXPECT_EQ(again.Parent, &coil);

    // A parent cannot be given a parent; with a child selected "Delete parent" comes first.
    second.SelectObject(again, true);
    OpenPopup(w);
    ASSERT_FALSE(assign->actions().isEmpty());
    EXPECT_EQ(assign->actions()[0]->text(), "Delete parent");
    assign->actions()[0]->trigger();
    EXPECT_EQ(static_cast<TElemComponent&>(*second.Objects[0]).Parent, nullptr);
    w.findChild<TPageTabs*>()->setCurrentIndex(0);
    first.DeselectAll();
    first.SelectObject(coil, true);
    OpenPopup(w);
    EXPECT_FALSE(w.PopupAction(CommandId::AssignParent)->isEnabled());
}

TEST_F(ComponentCommands, WithoutParentsTheSubmenuSaysSoAndAPastedFamilyIsANewOne) {
    TMainWindow& w = StartWindow(1);
    TEditor& page = Page();
    TElemComponent& lone = AddPart(page, "R", 100, false);
    page.SelectObject(lone, true);
    OpenPopup(w);
    QMenu* assign = SubMenu(w, "AssignParentMenu");
    ASSERT_EQ(assign->actions().size(), 1);
    EXPECT_EQ(assign->actions()[0]->text(), "No parent-components defined");
    EXPECT_FALSE(assign->actions()[0]->isEnabled());
    EXPECT_EQ(SubMenu(w, "ShowChildrenMenu")->title(), "No Childs");

    // Copy a parent with its child and paste: the copies form a family of their own.
    TElemComponent& parent = AddPart(page, "K", 400, true);
    TElemComponent& child = AddPart(page, "S", 700, false);
    child.SetParent(&parent);
    page.DeselectAll();
    page.SelectObject(parent, true);
    page.SelectObject(child, true);
    page.CopySelection();
    page.PasteClipboard();
    ASSERT_EQ(page.Objects.size(), 5U);
    auto& pastedParent = static_cast<TElemComponent&>(*page.Objects[3]);
    auto& pastedChild = static_cast<TElemComponent&>(*page.Objects[4]);
    EXPECT_NE(pastedParent.UniqueId, parent.UniqueId);
    EXPECT_EQ(pastedChild.Parent, &pastedParent);
    EXPECT_EQ(child.Parent, &parent);
    EXPECT_EQ(parent.Children().size(), 1U);
}

} // namespace
} // namespace korvo::test
