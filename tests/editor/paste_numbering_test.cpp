// Pasted components with automatic numbering continue the numbers of their prefix on the page they
// land on, skipping numbers that fixed designators show, also inside pasted groups.
#include "editor/clipboardformat.h"
#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/component.h"
#include "objects/group.h"
#include "objects/shapes.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace korvo {
namespace {

std::unique_ptr<TElemComponent> Component(const QString& designator, bool autoNumber, int number) {
    auto c = std::make_unique<TElemComponent>();
    auto body = std::make_unique<TElemRect>();
    body->SetRect({float(number * 100), 0, float(number * 100 + 40), 20});
    c->Symbol->Children.push_back(std::move(body));
    c->Designator = designator;
    c->AutoNumber = autoNumber;
    c->SetNumber(number);
    if (!autoNumber) {
        c->DesignatorText->SetText(designator);
    }
    return c;
}

TEST(PasteNumbering, ContinuesEachPrefixAndSkipsFixedDesignators) {
    TEditor target;
    target.AddObject(Component("R", true, 1));
    target.AddObject(Component("R", true, 4));
    target.AddObject(Component("R5", false, 0));
    target.AddObject(Component("C", true, 2));
    target.AddObject(Component("K", false, 0)); // fixed designators never count as numbers

    // On the clipboard: R1, and a group holding R1 and C7.
    TEditor source;
    source.AddObject(Component("R", true, 1));
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(Component("R", true, 1));
    group->Children.push_back(Component("C", true, 7));
    source.AddObject(std::move(group));
    source.SelectAll();
    StreamWriter out;
    source.WriteObjects(out, true);
    auto data = std::make_unique<QMimeData>();
    data->setData(ClipboardMimeType(), out.Data());
    QGuiApplication::clipboard()->setMimeData(data.release());

    target.PasteClipboard();
    ASSERT_EQ(target.Objects.size(), 7u);
    const auto& pasted = static_cast<TElemComponent&>(*target.Objects[5]);
    EXPECT_EQ(pasted.DesignatorText->Text, "R6"); // 5 is shown by a fixed designator
    TElementList& inner = *target.Objects[6]->ChildList();
    EXPECT_EQ(static_cast<TElemComponent&>(*inner[0]).DesignatorText->Text, "R7");
    EXPECT_EQ(static_cast<TElemComponent&>(*inner[1]).DesignatorText->Text, "C3");
    // The page's own components keep their numbers.
    EXPECT_EQ(static_cast<TElemComponent&>(*target.Objects[1]).Number, 4);
}

} // namespace
} // namespace korvo
