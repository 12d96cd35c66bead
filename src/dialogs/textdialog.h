// The text dialog ("Label properties"): text, height, alignment, font, bold, italic and colour of
// a text or contact, its external link (a web address or file) and its internal link (the name of
// the target it jumps to, and whether it is a target itself). It is created once and kept for the
// run, so whether the link groups are shown persists between openings.
//
// Placeholder texts (the designator and value placeholders of the component editor, a contact whose
// font the contact list edits) keep their wording: the text field is disabled and the link groups
// are hidden; the font chosen for them becomes the default font of their kind.
#pragma once

#include "dialogs/propertydialog.h"
#include "document/linktargets.h"

#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

namespace korvo {

class ExtendedTextDialog;
class TColorCombo;
class TElemText;

inline constexpr int kTextHelpTopic = 3100;

// The wording of the value placeholder of a symbol in the component editor.
inline constexpr TDialogText kValuePlaceholderText{"[Wert]", "[Value]", "[Valeur]"};

class TextDialog : public TPropertyDialog {
    Q_OBJECT

public:
    explicit TextDialog(QWidget* parent = nullptr);

    void LoadFromObject(TElement& object) override;
    void StoreToObject(TElement& object) override;
    void ApplyChanges(const std::vector<TElement*>& objects) override;
    [[nodiscard]] int HelpTopic() const override { return kTextHelpTopic; }

    // The dialog "..." opens on the text field; unset: the button is disabled.
    void SetExtendedTextDialog(ExtendedTextDialog* dialog);

    // The targets the target menu offers for the edited text (the main window asks its document).
    std::function<std::vector<TLinkTargetGroup>(const TElement* edited)> LinkTargets;
    // Asks for the file of the external link, preset with the field; an empty answer keeps the
    // field. Unset: the platform's open dialog.
    std::function<QString(const QString& current)> ChooseLinkFile;
    // Shows an information box (caption "Korvo"); unset: a message box.
    std::function<void(const QString& text)> Inform;

    // Whether the link groups are shown ("Less" on the button) or hidden ("More").
    [[nodiscard]] bool LinksShown() const { return linksShown_; }
    void SetLinksShown(bool shown);

    // Fills the target menu for the edited text; false when it stays empty.
    bool BuildTargetMenu();
    // "Select target..": the target menu below the label, or the information that there is none.
    void OpenTargetMenu();
    [[nodiscard]] QString TargetName() const { return targetName_; }

    [[nodiscard]] QLineEdit* TextField() const { return text_; }
    [[nodiscard]] QPushButton* ExtendedButton() const { return extended_; }
    [[nodiscard]] QSpinBox* HeightBox() const { return height_; }
    [[nodiscard]] QComboBox* AlignmentList() const { return alignment_; }
    [[nodiscard]] QFontComboBox* FontList() const { return font_; }
    [[nodiscard]] QCheckBox* BoldBox() const { return bold_; }
    [[nodiscard]] QCheckBox* ItalicBox() const { return italic_; }
    [[nodiscard]] TColorCombo* ColorList() const { return color_; }
    [[nodiscard]] QLabel* Preview() const { return preview_; }
    [[nodiscard]] QGroupBox* ExternalGroup() const { return externalGroup_; }
    [[nodiscard]] QLineEdit* LinkField() const { return link_; }
    [[nodiscard]] QPushButton* FileButton() const { return file_; }
    [[nodiscard]] QGroupBox* InternalGroup() const { return internalGroup_; }
    [[nodiscard]] QLabel* TargetLabel() const { return target_; }
    [[nodiscard]] QCheckBox* TargetBox() const { return isTarget_; }
    [[nodiscard]] QPushButton* SelectTargetButton() const { return selectTarget_; }
    [[nodiscard]] QMenu* TargetMenu() const { return targetMenu_; }
    [[nodiscard]] QPushButton* MoreButton() const { return more_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QString FontName() const;
    void SetTargetName(const QString& name);
    // The controls that follow the text field's state (enabled exactly when it is).
    void FollowTextField();
    void UpdatePreview();
    void RunExtendedText();
    void ChooseFile();
    void Inform_(const QString& text);

    QLineEdit* text_ = nullptr;
    QPushButton* extended_ = nullptr;
    QSpinBox* height_ = nullptr;
    QComboBox* alignment_ = nullptr;
    QFontComboBox* font_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    TColorCombo* color_ = nullptr;
    QLabel* preview_ = nullptr;
    QGroupBox* externalGroup_ = nullptr;
    QLineEdit* link_ = nullptr;
    QPushButton* file_ = nullptr;
    QGroupBox* internalGroup_ = nullptr;
    QLabel* target_ = nullptr;
    QCheckBox* isTarget_ = nullptr;
    QPushButton* selectTarget_ = nullptr;
    QMenu* targetMenu_ = nullptr;
    QPushButton* more_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* help_ = nullptr;
    ExtendedTextDialog* extendedDialog_ = nullptr;

    QString targetName_;
    const TElement* edited_ = nullptr;
    bool linksShown_ = true;
    // Set while LoadFromObject fills the controls, so that nothing is marked.
    bool filling_ = false;
};

} // namespace korvo
