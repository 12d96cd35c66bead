/*
 * Implements the component property dialog: identifier, type/value and option fields on the left,
 * and a contact table that can be opened on the right. LoadFromObject fills the controls from one
 * component with filling_ set, so filling never marks anything; the user's edits then mark their
 * controls through Changed. StoreToObject writes every field to the component the dialog was
 * opened for, while ApplyChanges writes only the marked fields to the other components passed to
 * it. Both finish each target by renumbering it and refreshing its child labels.
 * RunComponentDialog builds the context and hands it to the dialog before running it.
 */
#include "dialogs/componentdialog.h"

#include "dialogs/dialogbuttons.h"
#include "editor/page.h"
#include "editor/pagechange.h"
#include "objects/component.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Bauteil-Eigenschaften", "Component properties", "Propriétés du composant"};
constexpr TDialogText kIdentifier{"Bezeichner", "Identifier", "Identificateur"};
constexpr TDialogText kIdentifierVisible{"S&ichtbar", "V&isible", "V&isible"};
constexpr TDialogText kAutoNumber{"Automatische &Nummerierung", "Automatic &numbering",
                                  "&Numérotation automatique"};
constexpr TDialogText kTypeValue{"Typ/Wert", "Type/Value", "Type/Valeur"};
constexpr TDialogText kValueVisible{"&Sichtbar", "&Visible", "&Visible"};
constexpr TDialogText kAskValue{"Typ/Wert &abfragen", "&Request type/value", "&Demander type/valeur"};
constexpr TDialogText kOptions{"Optionen", "Options", "Options"};
constexpr TDialogText kAcceptChildren{"Parent (nimmt Childs auf)", "Parent (accept childs)",
                                      "Parent (accepte des enfants)"};
constexpr TDialogText kInPartsList{"In Stückliste &aufnehmen", "&Add to components list",
                                   "&Ajouter à la liste des composants"};
constexpr TDialogText kPartsListText{"Zusatztext für Stückliste:", "Additional text for component list:",
                                     "Texte supplémentaire pour la liste des composants:"};
constexpr TDialogText kDescription{
    "Beschreibung für Bibliothek:", "Description for library:", "Description pour la bibliothèque:"};
constexpr TDialogText kEditor{"Symbol &bearbeiten...", "&Edit symbol...", "&Modifier le symbole..."};
constexpr TDialogText kContacts{"Kontakte", "Contacts", "Contacts"};
constexpr TDialogText kClipboard{"Zwischenablage", "Clipboard", "Presse-papiers"};
constexpr TDialogText kContactName{"Name", "Name", "Nom"};
constexpr TDialogText kContactText{"Text", "Text", "Texte"};

// These are the starting widths of the two contact columns; their sum plus 24 is also the contact
// section's minimum width.
constexpr int kNameColumnWidth = 65;
constexpr int kTextColumnWidth = 159;

} // namespace

ComponentDialog::ComponentDialog(QWidget* parent) : TPropertyDialog(parent) {
    setObjectName(QStringLiteral("ComponentDialog"));
    setWindowTitle(DialogText(kTitle));

    // Each helper creates a control owned by the dialog and wires a user-only signal to Changed.
    // textEdited and clicked are not sent by setText or setChecked, so filling the fields from
    // code does not mark them.
    const auto lineField = [this](const char* name, int maxLength) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QLatin1StringView(name));
        field->setMaxLength(maxLength);
        connect(field, &QLineEdit::textEdited, this, [this, field] { Changed(field); });
        return field;
    };
    const auto checkBox = [this](const TDialogText& caption, const char* name) {
        auto* box = new QCheckBox(DialogText(caption), this);
        box->setObjectName(QLatin1StringView(name));
        connect(box, &QCheckBox::clicked, this, [this, box] { Changed(box); });
        return box;
    };
    // The ... button edits its field through EditInExtendedText, which marks the field only when
    // the text really changes.
    const auto moreButton = [this](QLineEdit* field, const char* name) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1StringView(name));
        button->setText(QStringLiteral("..."));
        connect(button, &QToolButton::clicked, this, [this, field] { EditInExtendedText(field); });
        return button;
    };

    designator_ = lineField("DesignatorField", kMaxDesignatorField);
    showDesignator_ = checkBox(kIdentifierVisible, "ShowDesignatorBox");
    autoNumber_ = checkBox(kAutoNumber, "AutoNumberBox");
    auto* identifier = new QGroupBox(DialogText(kIdentifier), this);
    auto* identifierGrid = new QGridLayout(identifier);
    identifierGrid->addWidget(designator_, 0, 0);
    identifierGrid->addWidget(moreButton(designator_, "DesignatorMoreButton"), 0, 1);
    identifierGrid->addWidget(showDesignator_, 1, 0, 1, 2);
    identifierGrid->addWidget(autoNumber_, 2, 0, 1, 2);

    value_ = lineField("ValueField", static_cast<int>(kMaxTextLength));
    showValue_ = checkBox(kValueVisible, "ShowValueBox");
    askValue_ = checkBox(kAskValue, "AskValueBox");
    auto* typeValue = new QGroupBox(DialogText(kTypeValue), this);
    auto* valueGrid = new QGridLayout(typeValue);
    valueGrid->addWidget(value_, 0, 0);
    valueGrid->addWidget(moreButton(value_, "ValueMoreButton"), 0, 1);
    valueGrid->addWidget(showValue_, 1, 0, 1, 2);
    valueGrid->addWidget(askValue_, 2, 0, 1, 2);

    acceptsChildren_ = checkBox(kAcceptChildren, "AcceptsChildrenBox");
    inPartsList_ = checkBox(kInPartsList, "InPartsListBox");
    partsListText_ = lineField("PartsListTextField", static_cast<int>(kMaxComponentString));
    description_ = lineField("DescriptionField", static_cast<int>(kMaxComponentString));
    auto* options = new QGroupBox(DialogText(kOptions), this);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(acceptsChildren_);
    optionsLayout->addWidget(inPartsList_);
    optionsLayout->addWidget(new QLabel(DialogText(kPartsListText), options));
    optionsLayout->addWidget(partsListText_);
    optionsLayout->addWidget(new QLabel(DialogText(kDescription), options));
    optionsLayout->addWidget(description_);

    editor_ = new QPushButton(DialogText(kEditor), this);
    editor_->setObjectName(QStringLiteral("EditorButton"));
    editor_->setAutoDefault(false);
    connect(editor_, &QPushButton::clicked, this, [this] { RunSymbolEditor(); });
    contactsButton_ = new QPushButton(DialogText(kContacts), this);
    contactsButton_->setObjectName(QStringLiteral("ContactsButton"));
    contactsButton_->setAutoDefault(false);
    // The button toggles the contact section; ShowContacts also updates the arrows in its caption.
    connect(contactsButton_, &QPushButton::clicked, this, [this] { ShowContacts(!ContactsShown()); });

    // The contact section on the right.
    contactSection_ = new QWidget(this);
    contactSection_->setObjectName(QStringLiteral("ContactSection"));
    contacts_ = new QTableWidget(0, 2, contactSection_);
    contacts_->setObjectName(QStringLiteral("ContactGrid"));
    contacts_->setHorizontalHeaderLabels({DialogText(kContactName), DialogText(kContactText)});
    contacts_->setColumnWidth(0, kNameColumnWidth);
    contacts_->setColumnWidth(1, kTextColumnWidth);
    contacts_->horizontalHeader()->setStretchLastSection(true);
    contacts_->verticalHeader()->hide();
    // setItem during LoadFromObject also fires itemChanged, so only changes made outside filling
    // count as contact edits.
    connect(contacts_, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) {
            contactsEdited_ = true;
        }
    });
    contactEdit_ = new QToolButton(contactSection_);
    contactEdit_->setObjectName(QStringLiteral("ContactEditButton"));
    contactEdit_->setText(QStringLiteral("..."));
    connect(contactEdit_, &QToolButton::clicked, this, [this] { EditContactCell(); });
    clipboard_ = new QPushButton(DialogText(kClipboard), contactSection_);
    clipboard_->setObjectName(QStringLiteral("ClipboardButton"));
    clipboard_->setAutoDefault(false);
    connect(clipboard_, &QPushButton::clicked, this, [this] { CopyContacts(); });
    auto* contactLayout = new QVBoxLayout(contactSection_);
    contactLayout->setContentsMargins(0, 0, 0, 0);
    contactLayout->addWidget(contacts_, 1);
    auto* contactButtons = new QHBoxLayout;
    contactButtons->addWidget(contactEdit_);
    contactButtons->addStretch(1);
    contactButtons->addWidget(clipboard_);
    contactLayout->addLayout(contactButtons);
    contactSection_->setMinimumWidth(kNameColumnWidth + kTextColumnWidth + 24);
    // Starts hidden; the Contacts button or LoadFromObject opens it through ShowContacts.
    contactSection_->hide();

    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    AddHelpButton(buttons, *this, kComponentHelpTopic);

    auto* left = new QVBoxLayout;
    left->addWidget(identifier);
    left->addWidget(typeValue);
    left->addWidget(options);
    auto* leftButtons = new QHBoxLayout;
    leftButtons->addWidget(editor_);
    leftButtons->addWidget(contactsButton_);
    left->addLayout(leftButtons);
    left->addWidget(buttons.Box);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addWidget(contactSection_, 1);
    // The fixed size constraint lets the dialog shrink and grow as the contact section is hidden
    // or shown.
    main->setSizeConstraint(QLayout::SetFixedSize);
}

void ComponentDialog::Changed(QWidget* control) {
    // Filling from LoadFromObject never marks; outside multi-edit, Mark itself ignores the call.
    if (!filling_) {
        Marks.Mark(control);
    }
}

bool ComponentDialog::ContactsShown() const {
    // isHidden reflects an explicit hide even before the dialog is shown, whereas isVisible would
    // still be false for a section that is meant to be open.
    return !contactSection_->isHidden();
}

void ComponentDialog::ShowContacts(bool shown) {
    contactSection_->setVisible(shown);
    // The caption ends in " <<" when the section is open and " >>" when it is closed.
    contactsButton_->setText(DialogText(kContacts) + (shown ? QStringLiteral(" <<") : QStringLiteral(" >>")));
}

void ComponentDialog::LoadFromObject(TElement& object) {
    // component_ is kept so that ApplyChanges can skip it and RunSymbolEditor can open it.
    component_ = &static_cast<TElemComponent&>(object);
    const TComponentFields f = FieldsOf(*component_);
    filling_ = true;
    designator_->setText(f.Designator);
    showDesignator_->setChecked(f.ShowDesignator);
    autoNumber_->setChecked(f.AutoNumber);
    value_->setText(f.Value);
    showValue_->setChecked(f.ShowValue);
    askValue_->setChecked(f.AskValue);
    acceptsChildren_->setChecked(f.AcceptsChildren);
    inPartsList_->setChecked(f.InPartsList);
    partsListText_->setText(f.PartsListText);
    description_->setText(f.Description);
    // The table is resized to the contact count and every row is refilled, which drops any rows
    // left from a previous load.
    contacts_->setRowCount(static_cast<int>(f.Contacts.size()));
    for (int row = 0; row < contacts_->rowCount(); ++row) {
        const auto& [name, text] = f.Contacts[static_cast<std::size_t>(row)];
        contacts_->setItem(row, 0, new QTableWidgetItem(name));
        contacts_->setItem(row, 1, new QTableWidgetItem(text));
    }
    // The edited flags are reset after filling so that each load starts with no contact or symbol
    // edits.
    filling_ = false;
    contactsEdited_ = false;
    symbolEdited_ = false;

    // A child never becomes a parent, and a library parent with children stays one.
    bool anyChild = component_->Parent != nullptr;
    // anyChild becomes true if the component, or any component among the targets, has a parent;
    // e.g. one child in a multi-edit selection disables the box for all.
    for (TElement* target : context_.Targets) {
        anyChild = anyChild || (target->TypeCode == tcComponent &&
                                static_cast<TElemComponent*>(target)->Parent != nullptr);
    }
    acceptsChildren_->setEnabled(!anyChild && !context_.LibraryParent);
    const bool hasContacts = !f.Contacts.empty();
    contacts_->setEnabled(hasContacts);
    contactsButton_->setEnabled(hasContacts);
    // The section stays open on reload only if it was open and the new component has contacts;
    // without contacts it closes and its button is disabled.
    ShowContacts(hasContacts && ContactsShown());
}

void ComponentDialog::showEvent(QShowEvent* event) {
    TPropertyDialog::showEvent(event);
    // Focus goes to the value field rather than to the first control, the designator.
    value_->setFocus();
}

TComponentFields ComponentDialog::Fields() const {
    TComponentFields f;
    f.Designator = designator_->text();
    f.ShowDesignator = showDesignator_->isChecked();
    f.AutoNumber = autoNumber_->isChecked();
    f.Value = value_->text();
    f.ShowValue = showValue_->isChecked();
    f.AskValue = askValue_->isChecked();
    f.AcceptsChildren = acceptsChildren_->isChecked();
    f.InPartsList = inPartsList_->isChecked();
    f.PartsListText = partsListText_->text();
    f.Description = description_->text();
    // Contacts are read row by row; a cell without an item yields an empty string, so every row
    // gives a name-text pair.
    for (int row = 0; row < contacts_->rowCount(); ++row) {
        const QTableWidgetItem* name = contacts_->item(row, 0);
        const QTableWidgetItem* text = contacts_->item(row, 1);
        f.Contacts.emplace_back(name != nullptr ? name->text() : QString(),
                                text != nullptr ? text->text() : QString());
    }
    return f;
}

std::uint32_t ComponentDialog::MarkedFields() const {
    // Contacts and the symbol have no entry here, so they add no bit to the mask.
    const std::pair<const QWidget*, ComponentField> fields[] = {
        {designator_, kFieldDesignator},
        {showDesignator_, kFieldShowDesignator},
        {autoNumber_, kFieldAutoNumber},
        {value_, kFieldValue},
        {showValue_, kFieldShowValue},
        {askValue_, kFieldAskValue},
        {acceptsChildren_, kFieldAcceptsChildren},
        {inPartsList_, kFieldInPartsList},
        {partsListText_, kFieldPartsListText},
        {description_, kFieldDescription},
    };
    std::uint32_t marked = 0;
    for (const auto& [control, field] : fields) {
        if (Marks.IsMarked(control)) {
            // E.g. an edited designator and a clicked value-visible box give kFieldDesignator |
            // kFieldShowValue.
            marked |= field;
        }
    }
    return marked;
}

bool ComponentDialog::HasChanges() const {
    // After the component editor only the value goes, and only to the component itself.
    return !symbolEdited_ && MarkedFields() != 0;
}

void ComponentDialog::FinishTarget(TElemComponent& component, bool designatorChanged) {
    // Without page objects in the context, renumbering runs against an empty list.
    static const TElementList kNoObjects;
    const TElementList& objects = context_.Objects != nullptr ? *context_.Objects : kNoObjects;
    // Each target numbers by its own rule: one that numbers itself keeps its prefix and number
    // even where the component the dialog was opened for carries a literal designator.
    RenumberAfterEdit(component, component.AutoNumber, designatorChanged, objects, context_.DrawingPage);
    // Child labels are refreshed last, after any renumbering of the component.
    RefreshChildLabels(component);
}

void ComponentDialog::StoreToObject(TElement& object) {
    auto& component = static_cast<TElemComponent&>(object);
    const TComponentFields f = Fields();
    bool designatorChanged = false;
    // After the symbol editor has run, only the value label is written, and only when its text
    // differs; the other fields are left as the editor left them.
    if (symbolEdited_) {
        if (component.ValueText->Text != f.Value) {
            SetLabelText(*component.ValueText, f.Value);
        }
    } else {
        // Here every field goes to the opened component, not just the marked ones; the result
        // tells whether its designator changed.
        designatorChanged = ApplyComponentFields(component, f, kAllComponentFields, true, context_.Family);
    }
    FinishTarget(component, designatorChanged);
}

void ComponentDialog::ApplyChanges(const std::vector<TElement*>& objects) {
    const TComponentFields f = Fields();
    const std::uint32_t marked = MarkedFields();
    for (TElement* object : objects) {
        // Other element types in the list are skipped; each remaining component gets only the
        // fields in marked.
        if (object == component_ || object->TypeCode != tcComponent) {
            continue; // the component itself took every value
        }
        auto& component = static_cast<TElemComponent&>(*object);
        // Whether this component's designator changed decides how FinishTarget renumbers it.
        FinishTarget(component, ApplyComponentFields(component, f, marked, false, context_.Family));
    }
}

void ComponentDialog::EditInExtendedText(QLineEdit* field) {
    // Without the EditExtendedText hook the ... button does nothing.
    if (!EditExtendedText) {
        return;
    }
    if (const std::optional<QString> text = EditExtendedText(field->text())) {
        if (*text != field->text()) {
            // A longer text is cut to the field's limit, e.g. 300 characters in a field limited to
            // 255 keep the first 255. Changed is called by hand because setText does not emit
            // textEdited.
            field->setText(text->left(field->maxLength()));
            Changed(field);
        }
    }
}

void ComponentDialog::EditContactCell() {
    QTableWidgetItem* item = contacts_->currentItem();
    if (item == nullptr || !EditExtendedText) {
        return;
    }
    if (const std::optional<QString> text = EditExtendedText(item->text())) {
        // setText fires itemChanged outside filling, so this counts as a contact edit; no control
        // is marked.
        item->setText(*text);
    }
}

void ComponentDialog::CopyContacts() {
    QString lines;
    for (const auto& [name, text] : Fields().Contacts) {
        // Each contact becomes one line, with name and text separated by a tab and ended by CR LF;
        // with no contacts an empty text is copied and the message still appears.
        lines += name + u'\t' + text + QStringLiteral("\r\n");
    }
    // The hooks let callers replace the system clipboard and the message box; without them the Qt
    // defaults are used.
    if (CopyToClipboard) {
        CopyToClipboard(lines);
    } else {
        QApplication::clipboard()->setText(lines);
    }
    const QString message = DialogText(kContactsCopiedText);
    if (ShowInformation) {
        ShowInformation(message);
    } else {
        QMessageBox::information(this, QStringLiteral("Korvo"), message);
    }
}

void ComponentDialog::RunSymbolEditor() {
    // Works only after LoadFromObject has set component_, and only with an EditSymbol hook; a
    // false result leaves symbolEdited_ unchanged.
    if (component_ == nullptr || !EditSymbol) {
        return;
    }
    if (EditSymbol(*component_)) {
        // From now on HasChanges reports nothing to spread, and StoreToObject writes only the
        // value.
        symbolEdited_ = true;
    }
}

TPropertyResult RunComponentDialog(TEditor& page, TElemComponent& component, ComponentDialog& dialog,
                                   std::vector<TElemComponent*> family, const TPropertyDialogHooks& hooks) {
    // The component is selected before the targets are collected from the page.
    if (!component.Selected) {
        page.SelectObject(component, true);
    }
    ComponentDialog::TContext context;
    context.Objects = &page.Objects;
    context.DrawingPage = true;
    // Objects, DrawingPage and Family go into the context that FinishTarget and
    // ApplyComponentFields use, and the context is handed over before the dialog runs.
    context.Family = std::move(family);
    context.Targets = PropertyTargets(page, kComponentDialogKinds);
    dialog.SetContext(std::move(context));
    return RunPropertyDialog(page, component, dialog, kComponentDialogKinds, hooks);
}

} // namespace korvo
