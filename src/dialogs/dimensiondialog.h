// The dimension dialog ("Dimension"): the diameter sign, prefix, value (measured automatically or
// typed), suffix and tolerances of a dimension in a top row, and below it the style controls of the
// "Dimensions" page, which "More"/"Less" shows or hides. It follows the property-dialog protocol:
// run it with RunPropertyDialog and kDimensionDialogKinds. Created for each use; whether the style
// controls show is the caller's to keep between uses (DetailsShown).
#pragma once

#include "dialogs/propertydialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace korvo {

class DimensionStylePage;
class TElemDimension;

// The value field's text while the value is measured but not yet known.
inline constexpr const char* kAutoValueText = "AUTO";

class DimensionDialog : public TPropertyDialog {
    Q_OBJECT

public:
    explicit DimensionDialog(bool detailsShown, QWidget* parent = nullptr);

    void LoadFromObject(TElement& object) override;
    void StoreToObject(TElement& object) override;
    void ApplyChanges(const std::vector<TElement*>& objects) override;

    // Whether the style controls are shown (for the next dimension dialog).
    [[nodiscard]] bool DetailsShown() const { return detailsShown_; }
    // Shows or hides the style controls, as "More"/"Less" does.
    void SetDetailsShown(bool shown);

    [[nodiscard]] QToolButton* DiameterButton() const { return diameter_; }
    [[nodiscard]] QLineEdit* PrefixEdit() const { return prefix_; }
    [[nodiscard]] QCheckBox* AutoBox() const { return auto_; }
    [[nodiscard]] QLineEdit* ValueEdit() const { return value_; }
    [[nodiscard]] QLineEdit* SuffixEdit() const { return suffix_; }
    [[nodiscard]] QLineEdit* UpperTolEdit() const { return upperTol_; }
    [[nodiscard]] QLineEdit* LowerTolEdit() const { return lowerTol_; }
    [[nodiscard]] DimensionStylePage* StylePage() const { return stylePage_; }
    [[nodiscard]] QWidget* DetailsPanel() const { return panel_; }
    [[nodiscard]] QPushButton* MoreButton() const { return more_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }
    [[nodiscard]] QLabel* MessageLabel() const { return message_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The value field shows the automatic text while the box is ticked, else the manual text, and
    // can be edited only then.
    void ShowValueField();
    void AutoClicked();
    void ShowMessage(const QString& message);

    QToolButton* diameter_ = nullptr;
    QLineEdit* prefix_ = nullptr;
    QCheckBox* auto_ = nullptr;
    QLineEdit* value_ = nullptr;
    QLineEdit* suffix_ = nullptr;
    QLineEdit* upperTol_ = nullptr;
    QLineEdit* lowerTol_ = nullptr;
    QWidget* panel_ = nullptr;
    DimensionStylePage* stylePage_ = nullptr;
    QPushButton* more_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* message_ = nullptr;
    bool detailsShown_ = false;
    QString autoText_;
    QString manualText_;
};

} // namespace korvo
