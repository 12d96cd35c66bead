// The component properties dialog: designator and value with their switches, the options that
// drive numbering, the parts list and parent/child links, the descriptions, and the names and
// texts of the symbol's contacts in a section that folds out to the right. It follows the property
// dialog protocol: the component it was opened for takes every value, the other selected
// components the marked ones; then each designator is numbered again and the children's labels
// show their parent anew.
#pragma once

#include "dialogs/propertydialog.h"
#include "library/componentprops.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace korvo {

class TElemComponent;

inline constexpr int kComponentHelpTopic = 4200;
inline constexpr std::uint32_t kComponentDialogKinds = KindBit(tcComponent);
// The designator field takes 200 characters.
inline constexpr int kMaxDesignatorField = 200;

inline constexpr TDialogText kContactsCopiedText{
    "Die Kontaktdaten befinden sich jetzt in der Zwischenablage", "The contact data is now in the clipboard",
    "Les données de contact sont maintenant dans le presse-papiers"};

class ComponentDialog : public TPropertyDialog {
    Q_OBJECT

public:
    explicit ComponentDialog(QWidget* parent = nullptr);

    // Where the edit happens, set before the dialog is filled: the objects numbering looks at, a
    // drawing page (numbers one past the highest) or the library panel, every component of the
    // document (the children a parent releases), and the targets (a target with a parent keeps the
    // parent option off).
    struct TContext {
        const TElementList* Objects = nullptr;
        bool DrawingPage = true;
        std::vector<TElemComponent*> Family;
        std::vector<TElement*> Targets;
        // The component has children in the library panel: it stays a parent.
        bool LibraryParent = false;
    };
    void SetContext(TContext context) { context_ = std::move(context); }

    void LoadFromObject(TElement& object) override;
    void StoreToObject(TElement& object) override;
    void ApplyChanges(const std::vector<TElement*>& objects) override;
    [[nodiscard]] int HelpTopic() const override { return kComponentHelpTopic; }
    [[nodiscard]] bool HasChanges() const override;

    // The values the controls hold, and the fields the user marked.
    [[nodiscard]] TComponentFields Fields() const;
    [[nodiscard]] std::uint32_t MarkedFields() const;

    // "..." of a text field and the contact edit button: the extended text dialog with the text
    // (and whether the field's selection is kept); the new text, or none when cancelled.
    std::function<std::optional<QString>(const QString& text)> EditExtendedText;
    // The component editor button: edits the symbol of the component; true when it was accepted.
    // Afterwards only the value goes to the component, and to no other target.
    std::function<bool(TElemComponent& component)> EditSymbol;
    // Copies text to the clipboard (unset: the application's clipboard).
    std::function<void(const QString& text)> CopyToClipboard;
    // Shows an information (unset: a message box).
    std::function<void(const QString& text)> ShowInformation;

    // Whether the contact section is shown; remembered for the run.
    [[nodiscard]] bool ContactsShown() const;
    void ShowContacts(bool shown);

    [[nodiscard]] QLineEdit* DesignatorField() const { return designator_; }
    [[nodiscard]] QLineEdit* ValueField() const { return value_; }
    [[nodiscard]] QCheckBox* AutoNumberBox() const { return autoNumber_; }
    [[nodiscard]] QCheckBox* AcceptsChildrenBox() const { return acceptsChildren_; }
    [[nodiscard]] QTableWidget* ContactGrid() const { return contacts_; }
    [[nodiscard]] QPushButton* ContactsButton() const { return contactsButton_; }
    [[nodiscard]] QPushButton* ClipboardButton() const { return clipboard_; }
    [[nodiscard]] QPushButton* EditorButton() const { return editor_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Changed(QWidget* control);
    void EditInExtendedText(QLineEdit* field);
    void EditContactCell();
    void CopyContacts();
    void RunSymbolEditor();
    // Numbering and the children's labels after the fields went to the component.
    void FinishTarget(TElemComponent& component, bool designatorChanged);

    QLineEdit* designator_ = nullptr;
    QCheckBox* showDesignator_ = nullptr;
    QCheckBox* autoNumber_ = nullptr;
    QLineEdit* value_ = nullptr;
    QCheckBox* showValue_ = nullptr;
    QCheckBox* askValue_ = nullptr;
    QCheckBox* acceptsChildren_ = nullptr;
    QCheckBox* inPartsList_ = nullptr;
    QLineEdit* partsListText_ = nullptr;
    QLineEdit* description_ = nullptr;
    QPushButton* editor_ = nullptr;
    QPushButton* contactsButton_ = nullptr;
    QWidget* contactSection_ = nullptr;
    QTableWidget* contacts_ = nullptr;
    QToolButton* contactEdit_ = nullptr;
    QPushButton* clipboard_ = nullptr;
    QPushButton* ok_ = nullptr;

    TContext context_;
    TElemComponent* component_ = nullptr;
    bool filling_ = false;
    bool contactsEdited_ = false;
    bool symbolEdited_ = false;
};

// The component properties of a drawing page: the targets are the selected components (inside
// groups too); one change of the page on OK.
TPropertyResult RunComponentDialog(TEditor& page, TElemComponent& component, ComponentDialog& dialog,
                                   std::vector<TElemComponent*> family,
                                   const TPropertyDialogHooks& hooks = {});

} // namespace korvo
