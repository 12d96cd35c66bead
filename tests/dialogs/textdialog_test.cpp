/*
 * Tests of the text property dialog. The fixture's Run shows the dialog through RunPropertyDialog
 * with kTextDialogKinds, lets act play the user, and passes confirm through as the yes/no answer.
 * The dialog's ChooseLinkFile, LinkTargets and Inform members, and the extended dialog's Exec, are
 * replaced with functions so no file picker, message box or modal loop opens. Accepting writes the
 * edited font into the State() default of the text's kind. The fixture therefore restores the
 * whole ProcessState after each test, and ResetFonts restores the four default fonts between cases
 * of a loop. A separate test checks Enter and Escape across three dialogs.
 */
#include "dialogs/textdialog.h"

#include "dialog_events.h"
#include "dialogs/colorcombo.h"
#include "dialogs/extendedtextdialog.h"
#include "dialogs/textblockdialog.h"
#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/contact.h"
#include "objects/processstate.h"
#include "objects/text.h"
#include "support/page_builders.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

using namespace korvo;
using namespace korvo::test;

namespace {

// Texts start in Arial; ApplyFormat sets the content, font, alignment and height, and the position
// is set afterwards. The text is not selected here, so callers choose what to select.
TElemText& AddText(TEditor& page, const QString& raw, double height, std::int32_t alignment, float y) {
    auto text = std::make_unique<TElemText>();
    TElemText& t = *text;
    page.AddObject(std::move(text));
    t.Font.Name = QStringLiteral("Arial");
    t.ApplyFormat(raw, t.Font, alignment, height);
    t.SetPosition({10, y});
    return t;
}

// Heights are rounded to the nearest integer before comparing, so a height of 54.6 reads as 55.
int Height(const TElemText& t) {
    return static_cast<int>(std::nearbyint(t.TextHeight()));
}

// The default fonts and the language as they were, put back after each test.
class TextDialogTest : public testing::Test {
protected:
    TextDialogTest() { SetLanguageIndex(1); }
    ~TextDialogTest() override { State() = saved_; }
    // Runs the dialog for the object; `act` plays the user's part and says OK or Cancel.
    TPropertyResult Run(TEditor& page, TElemText& text, const std::function<bool()>& act,
                        const std::function<bool(const QString&)>& confirm = {}) {
        TPropertyDialogHooks hooks;
        hooks.Exec = [&](QDialog& d) {
            ShowLaidOut(&d);
            const bool ok = act();
            d.hide();
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        hooks.Confirm = confirm;
        return RunPropertyDialog(page, text, dialog, kTextDialogKinds, hooks);
    }

    // Only the four default fonts are restored here; the language set by the constructor stays.
    void ResetFonts() {
        State().TextDefaults = saved_.TextDefaults;
        State().ContactDefaults = saved_.ContactDefaults;
        State().ValueDefaults = saved_.ValueDefaults;
        State().DesignatorDefaults = saved_.DesignatorDefaults;
    }

    ProcessState saved_ = State();
    TextDialog dialog;
};

} // namespace

// Ticking bold on a with b also selected leads to the question shown. Yes makes b bold too; no
// leaves b as it was. Either way b keeps its text, its height of 64 and its alignment 2, and the
// page gets exactly one undo step. After the run the dialog reports no changes and no multi-edit,
// ready for the next case.
TEST_F(TextDialogTest, OnlyBoldTickedGoesToEverySelectedTextWhenTheUserAgrees) {
    for (const bool yes : {true, false}) {
        ResetFonts(); // new texts take the default font, which the first run made bold
        TEditor page;
        TElemText& a = AddText(page, QStringLiteral("Pump"), 40, 0, 100);
        TElemText& b = AddText(page, QStringLiteral("Valve"), 64, 2, 200);
        page.SelectObject(a, true);
        page.SelectObject(b, true);
        QString asked;
        Run(
            page, a,
            [&] {
                Click(dialog.BoldBox());
                return true;
            },
            [&](const QString& q) {
                asked = q;
                return yes;
            });
        EXPECT_EQ(asked, QStringLiteral("Apply changes for all selected elements?"));
        EXPECT_TRUE(a.Font.Bold);
        EXPECT_EQ(b.Font.Bold, yes);
        EXPECT_EQ(a.Text, QStringLiteral("Pump"));
        EXPECT_EQ(b.Text, QStringLiteral("Valve"));
        EXPECT_EQ(Height(a), 40);
        EXPECT_EQ(Height(b), 64);
        EXPECT_EQ(b.Alignment, 2);
        EXPECT_EQ(page.UndoList.size(), 1u);
        EXPECT_FALSE(dialog.HasChanges());
        EXPECT_FALSE(dialog.MultiEdit());
    }
}

// The first run cancels after typing, so the page bytes stay the same and there is no undo step.
// The second run on the same dialog must show "Old" again, which shows the dialog is reloaded from
// the object. ChooseLinkFile returns a fixed path, so the file button sets ExternalLink. On OK the
// text default becomes Arial 55 italic, and Undo returns the page to its first bytes.
TEST_F(TextDialogTest, ValuesTypedGoIntoTheTextAndCancelLeavesThePage) {
    TEditor page;
    TElemText& t = AddText(page, QStringLiteral("Old"), 40, 0, 100);
    page.SelectObject(t, true);
    const QByteArray before = PageBytes(page);

    Run(page, t, [&] {
        dialog.TextField()->selectAll();
        Type(dialog.TextField(), QStringLiteral("New"));
        dialog.HeightBox()->setValue(55);
        return false;
    });
    EXPECT_EQ(PageBytes(page), before);
    EXPECT_FALSE(page.CanUndo());

    dialog.ChooseLinkFile = [](const QString&) { return QStringLiteral("/plans/pump.pdf"); };
    EXPECT_EQ(Run(page, t,
                  [&] {
                      EXPECT_EQ(dialog.focusWidget(), dialog.TextField());          // focus on showing
                      EXPECT_EQ(dialog.TextField()->text(), QStringLiteral("Old")); // filled again
                      dialog.TextField()->selectAll();
                      Type(dialog.TextField(), QStringLiteral("New"));
                      dialog.HeightBox()->setValue(55);
                      dialog.AlignmentList()->setCurrentIndex(1);
                      Click(dialog.ItalicBox());
                      Click(dialog.TargetBox());
                      Click(dialog.FileButton());
                      return true;
                  }),
              TPropertyResult::Changed);
    EXPECT_EQ(t.Text, QStringLiteral("New"));
    EXPECT_EQ(Height(t), 55);
    EXPECT_EQ(t.Alignment, 1);
    EXPECT_TRUE(t.Font.Italic);
    EXPECT_TRUE(t.IsLinkTarget);
    EXPECT_EQ(t.ExternalLink, QStringLiteral("/plans/pump.pdf"));
    EXPECT_EQ(t.Font.Name, QStringLiteral("Arial"));
    EXPECT_NE(PageBytes(page), before);
    EXPECT_EQ(page.UndoList.size(), 1u);
    // The next text starts with the font confirmed here.
    EXPECT_EQ(State().TextDefaults, (TFontDefault{QStringLiteral("Arial"), 55, false, true, clBlack}));
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
}

TEST_F(TextDialogTest, PlaceholderTextsKeepTheirWordingAndSetTheDefaultOfTheirKind) {
    // Designator, value and contact texts are placeholders and must keep their wording. The
    // Ordinary case uses the same "[ID]" wording with Placeholder off, and writes TextDefaults
    // instead.
    enum Kind { Designator, Value, Contact, Ordinary };
    struct Case {
        Kind kind;
        const char* raw;
        bool placeholder;
        // This member pointer picks the default the case's kind must update; the loop below
        // compares every other default with its value from before the run.
        TFontDefault ProcessState::*defaults;
    };
    for (const Case c : {Case{Designator, "[ID]", true, &ProcessState::DesignatorDefaults},
                         Case{Value, "[Value]", true, &ProcessState::ValueDefaults},
                         Case{Contact, "1", true, &ProcessState::ContactDefaults},
                         Case{Ordinary, "[ID]", false, &ProcessState::TextDefaults}}) {
        SCOPED_TRACE(c.raw);
        ResetFonts();
        TEditor page;
        TElemText* t = nullptr;
        if (c.kind == Contact) {
            // A contact is built as TElemContact and used through its TElemText base, so it goes
            // through the same dialog path.
            t = static_cast<TElemText*>(&page.AddObject(std::make_unique<TElemContact>()));
            t->SetText(QString::fromLatin1(c.raw));
        } else {
            t = &AddText(page, QString::fromLatin1(c.raw), 24, 0, 100);
        }
        t->Placeholder = c.placeholder;
        page.SelectObject(*t, true);
        const ProcessState before = State();
        Run(page, *t, [&] {
            // A placeholder locks the text field and the More button and hides both link groups;
            // an ordinary text keeps all of them.
            EXPECT_EQ(dialog.TextField()->isEnabled(), !c.placeholder);
            EXPECT_EQ(dialog.ExternalGroup()->isVisible(), !c.placeholder);
            EXPECT_EQ(dialog.InternalGroup()->isVisible(), !c.placeholder);
            EXPECT_EQ(dialog.MoreButton()->isEnabled(), !c.placeholder);
            Click(dialog.BoldBox());
            dialog.HeightBox()->setValue(5);
            return true;
        });
        EXPECT_EQ(t->Text, QString::fromLatin1(c.raw));
        EXPECT_EQ(Height(*t), 5);
        EXPECT_TRUE(t->Font.Bold);
        // A default keeps at least 8; the other kinds' defaults stay.
        const TFontDefault expected{t->Font.Name, 8, true, false, clBlack};
        for (auto member : {&ProcessState::TextDefaults, &ProcessState::ContactDefaults,
                            &ProcessState::ValueDefaults, &ProcessState::DesignatorDefaults}) {
            EXPECT_EQ(State().*member, member == c.defaults ? expected : before.*member);
        }
        dialog.SetLinksShown(true); // a placeholder hid them; the next case starts with them shown
    }
}

// The first run, with no targets and no name set, must report the message through Inform. The
// second run receives the edited element, offers one page group and stores only "<PAGENO>" from
// the item "<PAGENO> | 3". The third run keeps that name, so the menu opens with "Delete target"
// instead of a message, and triggering it empties LinkTarget.
TEST_F(TextDialogTest, TargetMenuOffersTheDocumentsTargetsAndStoresTheRawName) {
    TEditor page;
    TElemText& t = AddText(page, QStringLiteral("Jump"), 40, 0, 100);
    page.SelectObject(t, true);
    QString informed;
    dialog.Inform = [&](const QString& text) { informed = text; };

    // No target anywhere and no name set.
    dialog.LinkTargets = [](const TElement*) { return std::vector<TLinkTargetGroup>{}; };
    Run(page, t, [&] {
        Click(dialog.SelectTargetButton());
        return false;
    });
    EXPECT_EQ(informed, QStringLiteral("There are no possible targets defined."));

    const TElement* asked = nullptr;
    dialog.LinkTargets = [&](const TElement* edited) {
        asked = edited;
        return std::vector<TLinkTargetGroup>{{QStringLiteral("3: Motors"), {QStringLiteral("<PAGENO> | 3")}}};
    };
    Run(page, t, [&] {
        // The menu is built directly so its actions can be read without popping it up.
        EXPECT_TRUE(dialog.BuildTargetMenu());
        const QList<QAction*> pages = dialog.TargetMenu()->actions();
        EXPECT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0]->text(), QStringLiteral("3: Motors"));
        pages[0]->menu()->actions()[0]->trigger();
        EXPECT_EQ(dialog.TargetLabel()->text(), QStringLiteral("<PAGENO>"));
        return true;
    });
    EXPECT_EQ(asked, &t);
    EXPECT_EQ(t.LinkTarget, QStringLiteral("<PAGENO>"));

    // With a name set the menu starts with "Delete target", which empties it.
    informed.clear();
    dialog.LinkTargets = {};
    Run(page, t, [&] {
        Click(dialog.SelectTargetButton());
        const QList<QAction*> items = dialog.TargetMenu()->actions();
        EXPECT_EQ(items.size(), 2); // the command and a separator
        EXPECT_EQ(items[0]->text(), QStringLiteral("Delete target"));
        items[0]->trigger();
        // The click on SelectTargetButton showed the menu, so it is hidden before the dialog
        // closes.
        dialog.TargetMenu()->hide();
        return true;
    });
    EXPECT_TRUE(informed.isEmpty());
    EXPECT_TRUE(t.LinkTarget.isEmpty());
}

// setSelection(6, 2) selects "M1" in "Motor M1". The extended dialog must open with that selection
// and replace it with "<PAGENO>", which gives "Motor <PAGENO>" once OK is pressed.
TEST_F(TextDialogTest, ExtendedTextStartsAtTheCaretAndItsTextComesBack) {
    ExtendedTextDialog extended;
    dialog.SetExtendedTextDialog(&extended);
    TEditor page;
    TElemText& t = AddText(page, QStringLiteral("Motor M1"), 40, 0, 100);
    page.SelectObject(t, true);
    extended.Exec = [&](ExtendedTextDialog& d) {
        EXPECT_EQ(d.Field()->selectedText(), QStringLiteral("M1"));
        d.Insert(QStringLiteral("<PAGENO>"));
        return int(QDialog::Accepted);
    };
    Run(page, t, [&] {
        dialog.TextField()->setSelection(6, 2);
        Click(dialog.ExtendedButton());
        return true;
    });
    EXPECT_EQ(t.Text, QStringLiteral("Motor <PAGENO>"));
}

// With the links shown, More hides both groups, relabels the button "&More" and shrinks the size
// hint. A second click shows the groups again and relabels it "&Less".
TEST_F(TextDialogTest, MoreAndLessHideAndShowTheLinkGroups) {
    ShowLaidOut(&dialog);
    dialog.SetLinksShown(true);
    const int tall = dialog.sizeHint().height();
    Click(dialog.MoreButton());
    EXPECT_FALSE(dialog.LinksShown());
    EXPECT_FALSE(dialog.ExternalGroup()->isVisible());
    EXPECT_EQ(dialog.MoreButton()->text(), QStringLiteral("&More"));
    EXPECT_LT(dialog.sizeHint().height(), tall);
    Click(dialog.MoreButton());
    EXPECT_TRUE(dialog.InternalGroup()->isVisible());
    EXPECT_EQ(dialog.MoreButton()->text(), QStringLiteral("&Less"));
}

// In each case the key, sent to the field that has the keyboard, must close the dialog with
// Accepted for Return and Rejected for Escape. The text block's memo is the exception for Return,
// which only adds a line.
TEST(TextDialogs, EnterConfirmsAndEscapeCancelsWhileTheFieldHasTheKeyboard) {
    TextDialog text;
    ExtendedTextDialog extended;
    TextBlockDialog block;
    struct Case {
        QDialog* dialog;
        QWidget* field;
        int key;
        int result;
    };
    for (const Case& c : {Case{&text, text.TextField(), Qt::Key_Return, QDialog::Accepted},
                          Case{&text, text.HeightBox(), Qt::Key_Return, QDialog::Accepted},
                          Case{&text, text.TextField(), Qt::Key_Escape, QDialog::Rejected},
                          Case{&extended, extended.Field(), Qt::Key_Return, QDialog::Accepted},
                          Case{&extended, extended.Field(), Qt::Key_Escape, QDialog::Rejected},
                          Case{&block, block.Memo(), Qt::Key_Escape, QDialog::Rejected}}) {
        ShowLaidOut(c.dialog);
        // Setting -1 first ensures an unchanged result cannot pass as Accepted or Rejected.
        c.dialog->setResult(-1);
        KeyClick(c.field, c.key);
        EXPECT_EQ(c.dialog->result(), c.result) << c.field->metaObject()->className();
        EXPECT_FALSE(c.dialog->isVisible());
    }
    // In the text block's field Enter starts a new line.
    ShowLaidOut(&block);
    KeyClick(block.Memo(), Qt::Key_Return);
    EXPECT_TRUE(block.isVisible());
    // The empty memo gains a line break, so it now holds two lines and the dialog stays open.
    EXPECT_EQ(block.Lines().size(), 2);
}

// Pictures of the three text dialogs in each language for looking at (run by hand with
// --gtest_also_run_disabled_tests; they go to /tmp/shots).
TEST(TextDialogs, DISABLED_Screenshots) {
    // The language is changed in every pass, so the whole state is saved first and restored at the
    // end.
    const ProcessState saved = State();
    for (int language = 0; language < kLanguageCount; ++language) {
        SetLanguageIndex(language);
        const QString suffix = QStringLiteral("-%1.png").arg(language);
        TElemText text;
        text.SetText(QStringLiteral("Motor M1"));
        TextDialog textDialog;
        textDialog.LoadFromObject(text);
        ShowLaidOut(&textDialog);
        textDialog.grab().save(QStringLiteral("/tmp/shots/text") + suffix);
        textDialog.SetLinksShown(false);
        // Processing events lets the layout settle after the link groups are hidden, so the second
        // picture shows the smaller dialog.
        QCoreApplication::processEvents();
        textDialog.grab().save(QStringLiteral("/tmp/shots/text-less") + suffix);
        ExtendedTextDialog extended;
        ShowLaidOut(&extended);
        extended.grab().save(QStringLiteral("/tmp/shots/extended") + suffix);
        TextBlockDialog block;
        TElemTextBlock b;
        b.BlockAlignment = baCentre;
        b.SetLines({QStringLiteral("First line"), QStringLiteral("Second line")});
        block.LoadFromObject(b);
        ShowLaidOut(&block);
        block.grab().save(QStringLiteral("/tmp/shots/textblock") + suffix);
    }
    State() = saved;
}
