// The text block dialog ("Textrect"): the lines of a text block, its font, height and alignment.
// While it is open every change shows on the page at once (RunTextBlockDialog applies it to the
// block); OK makes it one step of the page, Cancel puts the block back as it was. It is created once
// and kept for the run, so its size persists.
#pragma once

#include "dialogs/propertydialog.h"

#include <QString>

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace korvo {

class TColorCombo;
class TEditor;
class TElemTextBlock;

inline constexpr int kTextBlockHelpTopic = 3200;

// The alignment list's entries (Left, Center, Right) and the block's stored alignment.
[[nodiscard]] std::uint8_t BlockAlignmentOfEntry(int entry);
[[nodiscard]] int EntryOfBlockAlignment(std::uint8_t alignment);

class TextBlockDialog : public TPropertyDialog {
    Q_OBJECT

public:
    explicit TextBlockDialog(QWidget* parent = nullptr);

    void LoadFromObject(TElement& object) override;
    // Every value into the block, and its font becomes the default font of text blocks.
    void StoreToObject(TElement& object) override;
    void ApplyChanges(const std::vector<TElement*>& objects) override;
    [[nodiscard]] int HelpTopic() const override { return kTextBlockHelpTopic; }

    // Every value into the block without touching the default font (the live preview).
    void ApplyValues(TElemTextBlock& block) const;
    // Called after the user changed any value (lines, height, colour, font, bold, italic,
    // alignment).
    std::function<void()> OnValuesChanged;

    [[nodiscard]] QStringList Lines() const;

    [[nodiscard]] QPlainTextEdit* Memo() const { return memo_; }
    [[nodiscard]] QFontComboBox* FontList() const { return font_; }
    [[nodiscard]] QCheckBox* BoldBox() const { return bold_; }
    [[nodiscard]] QCheckBox* ItalicBox() const { return italic_; }
    [[nodiscard]] TColorCombo* ColorList() const { return color_; }
    [[nodiscard]] QLabel* Preview() const { return preview_; }
    [[nodiscard]] QSpinBox* HeightBox() const { return height_; }
    [[nodiscard]] QComboBox* AlignmentList() const { return alignment_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QString FontName() const;
    // A control changed by the user: mark it, refresh the preview, tell the page.
    void Changed(QWidget* control);
    void UpdatePreview();
    // The field's alignment and scroll bars follow the alignment list.
    void FollowAlignment();

    QPlainTextEdit* memo_ = nullptr;
    QFontComboBox* font_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    TColorCombo* color_ = nullptr;
    QLabel* preview_ = nullptr;
    QSpinBox* height_ = nullptr;
    QComboBox* alignment_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    bool filling_ = false;
};

// Runs the dialog for the block of the page. The page's state when it opens is kept as the undo
// step; while it is shown each change is applied to the block and the block repainted. OK: one
// change of the page (that kept state as its undo step; the block takes every value, and for
// several selected blocks the question and the marked values). Cancel (or a page that refuses the
// change) puts the block back and leaves no undo step. The marks are cleared and multi-edit ends
// however the dialog closes.
TPropertyResult RunTextBlockDialog(TEditor& page, TElemTextBlock& block, TextBlockDialog& dialog,
                                   const TPropertyDialogHooks& hooks = {});

} // namespace korvo
