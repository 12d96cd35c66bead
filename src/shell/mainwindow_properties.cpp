// The object property dialogs from the window's side: which dialog an object's kind opens, the
// dialogs that live for the whole run, the presets of new lines and shapes, and fixing dimensions.
#include "shell/mainwindow.h"

#include "dialogs/componentdialog.h"
#include "dialogs/contactdialog.h"
#include "dialogs/dimensiondialog.h"
#include "dialogs/extendedtextdialog.h"
#include "dialogs/inscriptiondialog.h"
#include "dialogs/linedialog.h"
#include "dialogs/penwidthdialog.h"
#include "dialogs/presets.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/shapedialog.h"
#include "dialogs/specialshapedialog.h"
#include "dialogs/textblockdialog.h"
#include "dialogs/textdialog.h"
#include "document/linktargets.h"
#include "document/parentchild.h"
#include "document/textconstants.h"
#include "editor/inscription.h"
#include "editor/page.h"
#include "editor/pagechange.h"
#include "editor/tools/hover.h"
#include "library/componentprops.h"
#include "library/librarypanel.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/dimension.h"
#include "objects/processstate.h"
#include "objects/text.h"
#include "shell/pageview.h"

#include <QCursor>

#include <algorithm>

namespace korvo {

// A fresh hook set is built on each call: Exec runs dialogs through RunDialog, and Confirm asks a
// Yes/No question and gives true only for Yes.
TPropertyDialogHooks TMainWindow::PropertyHooks() {
    TPropertyDialogHooks hooks;
    hooks.Exec = [this](QDialog& dialog) { return RunDialog(dialog); };
    hooks.Confirm = [this](const QString& question) {
        return Ask(question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    return hooks;
}

// A new TCustomColorFile over the data folder is made for each dialog that asks, so each dialog
// gets the folder as it is now.
TCustomColorFile TMainWindow::CustomColors() const {
    return TCustomColorFile(folders_.DataFolder);
}

void TMainWindow::OpenObjectProperties(TEditor& page, TElement& object) {
    // When the ObjectProperties hook is set, it handles every kind of object and none of the
    // dialogs below opens.
    if (ObjectProperties) {
        ObjectProperties(object);
        return;
    }
    // Lines, polylines and Bezier curves share the line dialog; lines, shapes and dimensions get a
    // new dialog each time, while text, text block and component dialogs are kept for the whole
    // run.
    switch (object.TypeCode) {
    case tcLine:
    case tcPolyline:
    case tcBezier: {
        LineDialog dialog(CustomColors(), this);
        dialog.OnHelp = [this](int topic) { ShowHelpTopic(topic); };
        RunPropertyDialog(page, object, dialog, kLineDialogKinds, PropertyHooks());
        break;
    }
    case tcText:
        RunPropertyDialog(page, object, TextProperties(), kTextDialogKinds, PropertyHooks());
        break;
    case tcTextBlock:
        RunTextBlockDialog(page, static_cast<TElemTextBlock&>(object), TextBlockProperties(),
                           PropertyHooks());
        break;
    case tcDimension: {
        DimensionDialog dialog(dimensionDetailsShown_, this);
        RunPropertyDialog(page, object, dialog, kDimensionDialogKinds, PropertyHooks());
        // Whether the details were open is read back, so the next dimension dialog opens the same
        // way.
        dimensionDetailsShown_ = dialog.DetailsShown();
        break;
    }
    case tcComponent: {
        auto& component = static_cast<TElemComponent&>(object);
        RunComponentDialog(page, component, ComponentProperties(), ComponentsOf(Pages), PropertyHooks());
        // The component editor removed every object of the symbol: the component goes too (the
        // undo step of the dialog brings it back).
        if (component.Symbol->Children.empty()) {
            // The component is looked up by address in the page's list; if it is not in this
            // page's list, nothing is removed.
            const auto at = std::ranges::find_if(page.Objects,
                                                 [&](const TElementPtr& e) { return e.get() == &component; });
            if (at != page.Objects.end()) {
                // The delete hook runs and the component's area is invalidated while it is still
                // in the list; afterwards the selection frame, the view and the command states
                // follow the removal.
                if (page.OnBeforeDelete) {
                    page.OnBeforeDelete();
                }
                page.InvalidateObject(component);
                page.Objects.erase(at);
                page.UpdateSelectionFrame();
                page.Repaint();
                UpdateCommandStates(&page);
            }
        }
        break;
    }
    case tcContact:
        EditContact(page, static_cast<TElemContact&>(object));
        break;
    // A picture asks for a new picture file.
    case tcBitmap:
        break;
    // Any other kind, including shapes, opens the shape dialog.
    default: {
        ShapeDialog dialog(CustomColors(), this);
        dialog.OnHelp = [this](int topic) { ShowHelpTopic(topic); };
        RunPropertyDialog(page, object, dialog, kShapeDialogKinds, PropertyHooks());
        break;
    }
    }
}

// The contact dialog is built anew on each call; extended text and font editing go through the
// shared dialogs kept for the whole run.
void TMainWindow::EditContact(TEditor& page, TElemContact& contact) {
    ContactDialog dialog(this);
    dialog.SetContact(contact.ContactName, contact.ContactText);
    dialog.OnHelp = [this](int topic) { ShowHelpTopic(topic); };
    dialog.OnRefusedText = [this](const QString& message) { ShowMessage(QMessageBox::Information, message); };
    // A cancelled extended text dialog gives no value, so the contact dialog keeps the text it
    // had.
    dialog.EditExtendedText = [this](const QString& text) -> std::optional<QString> {
        ExtendedTextDialog& extended = ExtendedText();
        extended.SetText(text, static_cast<int>(text.size()), 0, 0);
        if (extended.Run() != QDialog::Accepted) {
            return std::nullopt;
        }
        return extended.Text();
    };
    // The font through the text properties, the contact's wording locked meanwhile.
    dialog.EditFont = [this, &page, &contact] {
        const ScopedValue placeholder(contact.Placeholder, true);
        RunPropertyDialog(page, contact, TextProperties(), kTextDialogKinds, PropertyHooks());
    };
    // On Cancel nothing about the contact changes, not even the font that may already have been
    // edited through EditFont.
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    // The name and text are written only when the TPageChange tests true; otherwise the dialog's
    // entries are dropped.
    TPageChange change(page);
    if (!change) {
        return;
    }
    contact.ContactName = dialog.Name();
    contact.ContactText = dialog.Text();
    // The contact's label shows its name, so it is reset from the new name.
    SetLabelText(contact, contact.ContactName);
    page.InvalidateObject(contact);
    UpdateCommandStates(&page);
}

// The innermost object under the device point wins; without one the single selected object is
// used, and if neither exists no dialog opens.
void TMainWindow::PropertiesAt(TEditor& page, TPoint device) {
    TElement* object = InnermostObjectAt(page, device);
    if (object == nullptr) {
        object = page.SingleSelected();
    }
    if (object != nullptr) {
        OpenObjectProperties(page, *object);
    }
}

void TMainWindow::PropertiesAtCursorPosition() {
    TEditor* page = CurrentPage();
    if (page == nullptr) {
        return;
    }
    // The cursor's screen position is mapped into the page view's viewport, the device coordinates
    // the page works in.
    const QPoint at = pageView_->viewport()->mapFromGlobal(QCursor::pos());
    PropertiesAt(*page, TPoint{at.x(), at.y()});
}

// The first call creates the dialog and wires it; later calls return the same dialog. Link targets
// are built on each request from the current document, leaving out nothing but what LinkTargets
// itself decides for the edited object.
TextDialog& TMainWindow::TextProperties() {
    if (textDialog_ == nullptr) {
        textDialog_ = new TextDialog(this);
        textDialog_->OnHelp = [this](int topic) { ShowHelpTopic(topic); };
        textDialog_->SetExtendedTextDialog(&ExtendedText());
        textDialog_->LinkTargets = [this](const TElement* edited) {
            return LinkTargets(Document, edited, Document.TabPageNumbers);
        };
    }
    return *textDialog_;
}

TextBlockDialog& TMainWindow::TextBlockProperties() {
    if (textBlockDialog_ == nullptr) {
        textBlockDialog_ = new TextBlockDialog(this);
        textBlockDialog_->OnHelp = [this](int topic) { ShowHelpTopic(topic); };
    }
    return *textBlockDialog_;
}

// Created once like the text dialog; its extended text editor is the same shared dialog, and a
// cancelled edit gives no value.
ComponentDialog& TMainWindow::ComponentProperties() {
    if (componentDialog_ == nullptr) {
        componentDialog_ = new ComponentDialog(this);
        componentDialog_->OnHelp = [this](int topic) { ShowHelpTopic(topic); };
        componentDialog_->EditExtendedText = [this](const QString& text) -> std::optional<QString> {
            ExtendedTextDialog& dialog = ExtendedText();
            dialog.SetText(text, static_cast<int>(text.size()), 0, 0);
            if (dialog.Run() != QDialog::Accepted) {
                return std::nullopt;
            }
            return dialog.Text();
        };
        componentDialog_->ShowInformation = [this](const QString& text) {
            ShowMessage(QMessageBox::Information, text);
        };
        // The component editor: saved, the dialog's fields go to the component first and the
        // dialog ends as with OK; otherwise it ends as with Cancel.
        // The page's undo step, recorded when the dialog ends with OK, holds the component as it
        // was before the editor changed its symbol.
        componentDialog_->EditSymbol = [this](TElemComponent& component) {
            // The component counts as on the page only if it is among the current page's
            // components; only then is pending state prepared and, when the editor is not saved,
            // discarded.
            ComponentDialog& dialog = *componentDialog_;
            TEditor* page = CurrentPage();
            const std::vector<TElement*> components =
                page != nullptr ? TEditor::ObjectsOfKinds(page->Objects, 1u << tcComponent, false)
                                : std::vector<TElement*>{};
            const bool onPage = std::ranges::find(components, &component) != components.end();
            if (onPage) {
                page->PreparePending();
            }
            // A component of the library panel shows its texts as stored (no page to expand
            // placeholders against).
            const bool inLibrary =
                library_ != nullptr && std::ranges::any_of(library_->Page.Objects, [&](const TElementPtr& e) {
                    return e.get() == &component;
                });
            // Saved fields are applied against the library panel's components when the component
            // belongs to the panel, else against the components of all pages.
            const bool saved = EditComponentSymbol(component, inLibrary, [&] {
                ApplyComponentFields(component, dialog.Fields(), kAllComponentFields, true,
                                     inLibrary ? ComponentsOf(library_->Page.Objects) : ComponentsOf(Pages));
            });
            if (onPage && !saved) {
                page->DiscardPending();
            }
            // Saving ends the component dialog as OK and not saving ends it as Cancel, so the
            // dialog's result always follows the symbol editor.
            saved ? dialog.accept() : dialog.reject();
            return saved;
        };
    }
    return *componentDialog_;
}

// One extended text dialog serves the text, component and contact dialogs; the variable names and
// text constants are read afresh on each request, so entries added through Define show up the next
// time they are read.
ExtendedTextDialog& TMainWindow::ExtendedText() {
    if (extendedTextDialog_ == nullptr) {
        extendedTextDialog_ = new ExtendedTextDialog(this);
        extendedTextDialog_->OnHelp = [this](int topic) { ShowHelpTopic(topic); };
        extendedTextDialog_->UserVariables = [this] {
            QStringList names;
            for (const TDocumentVariable& v : Document.DocumentVariables) {
                names << v.Name;
            }
            return names;
        };
        extendedTextDialog_->TextConstants = [this] {
            return TTextConstantsFile(folders_.DataFolder).Load();
        };
        // "Define..." opens the settings on the text constants or the user variables.
        extendedTextDialog_->DefineTextConstants = [this] {
            OpenSettingsDialog(static_cast<int>(SettingsPage::TextConstants));
        };
        extendedTextDialog_->DefineUserVariables = [this] {
            OpenSettingsDialog(static_cast<int>(SettingsPage::Variables));
        };
    }
    return *extendedTextDialog_;
}

PenWidthDialog& TMainWindow::PenWidth() {
    if (penWidthDialog_ == nullptr) {
        penWidthDialog_ = new PenWidthDialog(this);
    }
    return *penWidthDialog_;
}

SpecialShapeDialog& TMainWindow::SpecialShape() {
    if (specialShapeDialog_ == nullptr) {
        specialShapeDialog_ = new SpecialShapeDialog(this);
        specialShapeDialog_->OnHelp = [this](int topic) { ShowHelpTopic(topic); };
    }
    return *specialShapeDialog_;
}

// The line preset edits the line defaults of new objects in a new dialog; the preset samples are
// redrawn afterwards whatever the dialog ended with.
void TMainWindow::onLinePreset() {
    LineDialog dialog(CustomColors(), this);
    dialog.OnHelp = [this](int topic) { ShowHelpTopic(topic); };
    RunLinePreset(dialog, State().LineDefaults, PropertyHooks());
    ShowPresetSamples();
}

void TMainWindow::onFillPreset() {
    ShapeDialog dialog(CustomColors(), this);
    dialog.OnHelp = [this](int topic) { ShowHelpTopic(topic); };
    RunShapePreset(dialog, State().ShapeDefaults, PropertyHooks());
    ShowPresetSamples();
}

// The dialog starts from the inscription of the current page's selection; on OK the inscription is
// applied with every page passed along and the current page named.
void TMainWindow::onInscription() {
    TEditor* page = CurrentPage();
    if (page == nullptr) {
        return;
    }
    InscriptionDialog dialog(this);
    dialog.OnHelp = [this](int topic) { ShowHelpTopic(topic); };
    dialog.SetInscription(InscriptionOfSelection(*page));
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    std::vector<TEditor*> pages;
    for (const std::unique_ptr<TEditor>& p : Pages) {
        pages.push_back(p.get());
    }
    ApplyInscription(pages, *page, dialog.Inscription());
    UpdateCommandStates(page);
}

void TMainWindow::RouteProperties() {
    using enum CommandId;
    // Properties opens at popupDevice_, the device point stored for the popup menu, not at the
    // cursor.
    Route(Properties, [this] { OnPage([this](TEditor& page) { PropertiesAt(page, popupDevice_); }); });
    Route(FixDimension, [this] { OnPage([](TEditor& page) { page.FixDimensions(true); }); });
    Route(UnfixDimension, [this] { OnPage([](TEditor& page) { page.FixDimensions(false); }); });
    // The pen width dialog opens only when there is a current page, and its choice is applied only
    // after OK.
    Route(AdjustPenWidth, [this] {
        if (CurrentPage() != nullptr && RunDialog(PenWidth()) == QDialog::Accepted) {
            const TPenWidthChoice choice = PenWidth().Choice();
            OnPage([&choice](TEditor& page) {
                page.AdjustPenWidth(choice.Fixed, choice.Width, choice.Percent);
            });
        }
    });
    Route(Inscription, [this] { onInscription(); });
    Route(LinePreset, [this] { onLinePreset(); });
    Route(FillPreset, [this] { onFillPreset(); });
    // Unlike the Properties command, this hook opens the properties of the object under the mouse
    // cursor.
    PropertiesAtCursor = [this] { PropertiesAtCursorPosition(); };
}

} // namespace korvo
