/*
 * Property dialog for text-block objects, with a multi-line field for the lines, font name, bold,
 * italic and colour with a preview, a height field and an alignment list. LoadFromObject fills the
 * controls while filling_ is set, so nothing is recorded as changed. Each user edit goes through
 * Changed, which marks the control, refreshes the preview and calls OnValuesChanged.
 * RunTextBlockDialog applies changes to the block live and takes an undo snapshot only when none
 * is pending. On Cancel or a refused page change it restores the block's saved state; on OK it
 * hands over to StoreAndApply.
 */
#include "dialogs/textblockdialog.h"

#include "dialogs/colorcombo.h"
#include "dialogs/dialogbuttons.h"
#include "dialogs/fontsample.h"
#include "dialogs/storabletextguard.h"
#include "editor/page.h"
#include "editor/pagechange.h"
#include "objects/canvas.h"
#include "objects/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Textblock", "Textrect", "Texte-Long"};
constexpr TDialogText kFontGroup{"Schrift", "Font", "Fonte"};
constexpr TDialogText kBold{"&Fett", "&Bold", "&Gras"};
constexpr TDialogText kItalic{"&Kursiv", "&Italic", "&Italique"};
constexpr TDialogText kHeightGroup{"Höhe", "Height", "Hauteur"};
constexpr TDialogText kAlignmentGroup{"Ausrichtung", "Alignment", "Alignement"};
constexpr std::array<TDialogText, 3> kAlignments{{
    {"Links", "Left", "Gauche"},
    {"Zentriert", "Center", "Centrer"},
    {"Rechts", "Right", "Droite"},
}};
constexpr TDialogText kUnit{"[1/10 mm]", "[1/10 mm]", "[1/10 mm]"};

// Heights are in tenths of a millimetre, the unit shown beside the field.
constexpr int kMinHeight = 1;
constexpr int kMaxHeight = 5000;
constexpr int kDefaultHeight = 40;
// A remembered default height is never below this. A block with height 5 stores 8 as the default.
constexpr std::int32_t kMinDefaultHeight = 8;

// List entry → stored alignment (the block stores right before centred).
constexpr std::array<std::uint8_t, 3> kEntryAlignment{baLeft, baCentre, baRight};

// What the dialog changes in a block, kept to put it back.
struct TBlockState {
    QStringList Lines;
    TTextFont Font;
    std::uint8_t Alignment = baLeft;

    explicit TBlockState(const TElemTextBlock& b)
        : Lines(b.Lines), Font(b.Font), Alignment(b.BlockAlignment) {}
    void RestoreInto(TElemTextBlock& b) const {
        b.Lines = Lines;
        b.Font = Font;
        b.BlockAlignment = Alignment;
        // This is called after the lines, font and alignment are back, so it works from the
        // restored values.
        b.RebuildLines();
    }
};

// Records the font in the process state as the text-block default, raising a height below
// kMinDefaultHeight to that minimum.
void SetTextBlockDefault(const TTextFont& font) {
    State().TextBlockDefaults = {font.Name, std::max(font.Height, kMinDefaultHeight), font.Bold, font.Italic,
                                 font.Color};
}

} // namespace

std::uint8_t BlockAlignmentOfEntry(int entry) {
    // An out-of-range entry is clamped: -1 (nothing selected) gives left, and 5 gives right.
    return kEntryAlignment[static_cast<std::size_t>(std::clamp(entry, 0, 2))];
}

int EntryOfBlockAlignment(std::uint8_t alignment) {
    const auto* found = std::find(kEntryAlignment.begin(), kEntryAlignment.end(), alignment);
    // A stored alignment not found in the table shows as entry 0, Left.
    return found == kEntryAlignment.end() ? 0 : static_cast<int>(found - kEntryAlignment.begin());
}

TextBlockDialog::TextBlockDialog(QWidget* parent) : TPropertyDialog(parent) {
    setObjectName(QStringLiteral("TextBlockDialog"));
    setWindowTitle(DialogText(kTitle));
    setSizeGripEnabled(true);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("LinesField"));
    // Without wrapping, each line of the field is one stored line. With setTabChangesFocus, Tab
    // moves to the next control instead of typing a tab character.
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setTabChangesFocus(true);
    // Characters a drawing cannot store are dropped from the field as they are typed or pasted.
    GuardStorableText(*memo_);

    // Font: name, style, colour and a preview.
    auto* fontGroup = new QGroupBox(DialogText(kFontGroup), this);
    font_ = new QFontComboBox(fontGroup);
    font_->setObjectName(QStringLiteral("FontList"));
    font_->setFontFilters(QFontComboBox::ScalableFonts);
    // With NoInsert, a name the user types is never added to the list; FontName reads the typed
    // text instead.
    font_->setInsertPolicy(QComboBox::NoInsert);
    bold_ = new QCheckBox(DialogText(kBold), fontGroup);
    italic_ = new QCheckBox(DialogText(kItalic), fontGroup);
    color_ = new TColorCombo(fontGroup);
    color_->setObjectName(QStringLiteral("ColorList"));
    preview_ = new QLabel(QStringLiteral("Abc"), fontGroup);
    preview_->setFrameShape(QFrame::Panel);
    preview_->setFrameShadow(QFrame::Sunken);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(80, 40);
    preview_->setAutoFillBackground(true);
    auto* fontGrid = new QGridLayout(fontGroup);
    fontGrid->addWidget(font_, 0, 0, 1, 2);
    fontGrid->addWidget(preview_, 0, 2, 3, 1);
    fontGrid->addWidget(bold_, 1, 0);
    fontGrid->addWidget(italic_, 1, 1);
    fontGrid->addWidget(color_, 2, 0, 1, 2);
    fontGrid->setColumnStretch(2, 1);

    auto* heightGroup = new QGroupBox(DialogText(kHeightGroup), this);
    height_ = new QSpinBox(heightGroup);
    height_->setObjectName(QStringLiteral("HeightField"));
    height_->setRange(kMinHeight, kMaxHeight);
    // 40 is shown only until LoadFromObject puts in the block's own height.
    height_->setValue(kDefaultHeight);
    auto* heightRow = new QHBoxLayout(heightGroup);
    heightRow->addWidget(height_);
    heightRow->addWidget(new QLabel(DialogText(kUnit), heightGroup));

    auto* alignmentGroup = new QGroupBox(DialogText(kAlignmentGroup), this);
    alignment_ = new QComboBox(alignmentGroup);
    for (const TDialogText& a : kAlignments) {
        alignment_->addItem(DialogText(a));
    }
    auto* alignmentRow = new QHBoxLayout(alignmentGroup);
    alignmentRow->addWidget(alignment_);

    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    cancel_ = buttons.Cancel;
    // The buttons stack vertically at the right end of the panel below the text field.
    buttons.Box->setOrientation(Qt::Vertical);
    help_ = AddHelpButton(buttons, *this, kTextBlockHelpTopic);

    auto* sideColumn = new QVBoxLayout;
    sideColumn->addWidget(heightGroup);
    sideColumn->addWidget(alignmentGroup);
    sideColumn->addStretch();
    auto* panel = new QHBoxLayout;
    panel->addWidget(fontGroup, 1);
    panel->addLayout(sideColumn);
    panel->addWidget(buttons.Box);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_, 1);
    layout->addLayout(panel);
    // At least the stated size, and never smaller than the controls need.
    const QSize needed = layout->minimumSize();
    // The dialog can shrink to 505 × 300 but opens at 505 × 356, or larger when the controls need
    // more.
    setMinimumSize(std::max(505, needed.width()), std::max(300, needed.height()));
    resize(std::max(505, needed.width()), std::max(356, needed.height()));

    connect(memo_, &QPlainTextEdit::textChanged, this, [this] { Changed(memo_); });
    connect(height_, &QSpinBox::valueChanged, this, [this] { Changed(height_); });
    // Picking from the list emits activated, and typing a name in the edit emits textEdited; both
    // count as a font change.
    connect(font_, &QComboBox::activated, this, [this] { Changed(font_); });
    connect(font_->lineEdit(), &QLineEdit::textEdited, this, [this] { Changed(font_); });
    connect(bold_, &QCheckBox::clicked, this, [this] { Changed(bold_); });
    connect(italic_, &QCheckBox::clicked, this, [this] { Changed(italic_); });
    connect(color_, &TColorCombo::ColorChosen, this, [this] { Changed(color_); });
    connect(alignment_, &QComboBox::activated, this, [this] {
        // The alignment is applied to the text field first, so the field shows the new alignment
        // at once.
        FollowAlignment();
        Changed(alignment_);
    });
    // These run once at start-up so the field and the preview match the initial controls before
    // any load.
    FollowAlignment();
    UpdatePreview();
}

QString TextBlockDialog::FontName() const {
    // A typed name wins. An empty field falls back to the family of the current font, and the
    // result is cut to kMaxTextLength characters.
    const QString typed = font_->currentText().trimmed();
    return (typed.isEmpty() ? font_->currentFont().family() : typed).left(kMaxTextLength);
}

QStringList TextBlockDialog::Lines() const {
    // An empty field gives one empty line, and a trailing line break gives a trailing empty line.
    return memo_->toPlainText().split(u'\n');
}

void TextBlockDialog::Changed(QWidget* control) {
    // While LoadFromObject fills the controls, their signals still fire; this guard keeps those
    // fills from marking every control or applying changes.
    if (filling_) {
        return;
    }
    Marks.Mark(control);
    UpdatePreview();
    if (OnValuesChanged) {
        OnValuesChanged();
    }
}

void TextBlockDialog::UpdatePreview() {
    ShowFontSample(*preview_, FontName(), bold_->isChecked(), italic_->isChecked(), color_->Color());
}

void TextBlockDialog::FollowAlignment() {
    // currentIndex is -1 when nothing is selected, which is treated as entry 0, Left.
    const int entry = std::max(alignment_->currentIndex(), 0);
    QTextOption option = memo_->document()->defaultTextOption();
    option.setAlignment(entry == 0 ? Qt::AlignLeft : entry == 1 ? Qt::AlignHCenter : Qt::AlignRight);
    memo_->document()->setDefaultTextOption(option);
    // Left-aligned lines scroll sideways; centred and right-aligned ones only up and down.
    memo_->setHorizontalScrollBarPolicy(entry == 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TextBlockDialog::LoadFromObject(TElement& object) {
    auto* block = dynamic_cast<TElemTextBlock*>(&object);
    // An object that is not a text block leaves the dialog unchanged.
    if (block == nullptr) {
        return;
    }
    filling_ = true;
    memo_->setPlainText(block->Lines.join(u'\n'));
    color_->SetColor(block->Font.Color);
    font_->setCurrentFont(QFont(block->Font.Name));
    // setCurrentFont may select a different font from the list, so the stored name is put back
    // into the edit text, which FontName then reads.
    font_->setEditText(block->Font.Name);
    bold_->setChecked(block->Font.Bold);
    italic_->setChecked(block->Font.Italic);
    // A stored height outside 1 to 5000 is clamped to fit the field.
    height_->setValue(std::clamp(block->Font.Height, kMinHeight, kMaxHeight));
    alignment_->setCurrentIndex(EntryOfBlockAlignment(block->BlockAlignment));
    // filling_ is cleared before these two calls because they do not go through Changed and must
    // run whatever the guard is.
    filling_ = false;
    FollowAlignment();
    UpdatePreview();
}

void TextBlockDialog::ApplyValues(TElemTextBlock& block) const {
    // Every value is written, whether marked or not; this is the single-block path used for live
    // changes and for storing.
    block.Font.Height = height_->value();
    block.Font.Color = color_->Color();
    block.Font.Name = FontName();
    block.Font.Bold = bold_->isChecked();
    block.Font.Italic = italic_->isChecked();
    block.BlockAlignment = BlockAlignmentOfEntry(alignment_->currentIndex());
    block.SetLines(Lines());
}

void TextBlockDialog::StoreToObject(TElement& object) {
    auto* block = dynamic_cast<TElemTextBlock*>(&object);
    if (block == nullptr) {
        return;
    }
    ApplyValues(*block);
    // Storing also makes this block's font the default for new text blocks.
    SetTextBlockDefault(block->Font);
}

void TextBlockDialog::ApplyChanges(const std::vector<TElement*>& objects) {
    for (TElement* object : objects) {
        auto* block = dynamic_cast<TElemTextBlock*>(object);
        if (block == nullptr) {
            continue;
        }
        // With several blocks selected, only controls the user touched are written, so values that
        // differ from block to block and were left alone stay as they were.
        if (Marks.IsMarked(height_)) {
            block->Font.Height = height_->value();
        }
        if (Marks.IsMarked(color_)) {
            block->Font.Color = color_->Color();
        }
        if (Marks.IsMarked(font_)) {
            block->Font.Name = FontName();
        }
        if (Marks.IsMarked(bold_)) {
            block->Font.Bold = bold_->isChecked();
        }
        if (Marks.IsMarked(italic_)) {
            block->Font.Italic = italic_->isChecked();
        }
        if (Marks.IsMarked(alignment_)) {
            block->BlockAlignment = BlockAlignmentOfEntry(alignment_->currentIndex());
        }
        if (Marks.IsMarked(memo_)) {
            block->SetLines(Lines());
        } else {
            // When the lines were not edited, the block still rebuilds from its kept lines so that
            // the font and alignment changes above take effect.
            block->RebuildLines();
        }
    }
}

void TextBlockDialog::showEvent(QShowEvent* event) {
    // The help button is shown only when someone listens for help.
    help_->setVisible(static_cast<bool>(OnHelp));
    TPropertyDialog::showEvent(event);
    // A text of one paragraph is selected whole, so typing replaces it; a text of several
    // paragraphs keeps the caret.
    if (memo_->blockCount() < 2) {
        memo_->selectAll();
    }
    memo_->setFocus();
}

TPropertyResult RunTextBlockDialog(TEditor& page, TElemTextBlock& block, TextBlockDialog& dialog,
                                   const TPropertyDialogHooks& hooks) {
    dialog.LoadFromObject(block);
    // Marks from an earlier run are cleared, so only edits made in this run count.
    dialog.ClearChangeMarks();
    const std::vector<TElement*> targets = PropertyTargets(page, kTextBlockDialogKinds);
    dialog.SetMultiEdit(targets.size() > 1);
    // The undo step is the page as it is now, before the first live change (unless a creation
    // already keeps an earlier state for it).
    const bool ownSnapshot = page.PendingSnapshot.isEmpty();
    if (ownSnapshot) {
        page.PreparePending();
    }
    const TBlockState before(block);
    // Each live change invalidates the block before and after applying, so both the old and the
    // new extent are repainted.
    dialog.OnValuesChanged = [&] {
        page.InvalidateObject(block);
        dialog.ApplyValues(block);
        page.InvalidateObject(block);
    };
    // The destructor runs on every return path and leaves the shared dialog with no callback, no
    // marks and single-object mode for its next use.
    struct EndDialog {
        TextBlockDialog& dialog;
        ~EndDialog() {
            dialog.OnValuesChanged = nullptr;
            dialog.ClearChangeMarks();
            dialog.SetMultiEdit(false);
        }
    } end{dialog};
    // The pending undo snapshot is discarded only when this run took it; a snapshot prepared
    // earlier is left for its owner.
    const auto restore = [&] {
        page.InvalidateObject(block);
        before.RestoreInto(block);
        SetTextBlockDefault(block.Font);
        page.InvalidateObject(block);
        if (ownSnapshot) {
            page.DiscardPending();
        }
    };

    const int answer = hooks.Exec ? hooks.Exec(dialog) : dialog.exec();
    // The callback is cleared right after the dialog closes, so nothing is applied live once the
    // dialog is no longer open.
    dialog.OnValuesChanged = nullptr;
    if (answer != QDialog::Accepted) {
        restore();
        return TPropertyResult::Cancelled;
    }
    TPageChange change(page);
    // When the page change is not granted, the block goes back to its state from before the
    // dialog, just as on Cancel.
    if (!change) {
        restore();
        return TPropertyResult::Refused;
    }
    // The stored values then go to all the targets through StoreAndApply, with the same hooks.
    StoreAndApply(page, block, dialog, targets, hooks);
    return TPropertyResult::Changed;
}

} // namespace korvo
