/*
 * Builds the line properties dialog for elements, with extra fields that only polylines carry. The
 * dash pattern and the two arrow heads are held in lineStyle_, startArrow_ and endArrow_, not in
 * controls. Each is shown by a tool button whose menu entries are drawn samples; picking an entry
 * stores the value, marks the button and redraws its icon. Marks records which controls the user
 * changed: ApplyChanges writes only the marked fields into several objects, while StoreToObject
 * writes them all. filling_ stops programmatic width changes from marking. Custom colours are
 * loaded on construction and saved in done().
 */
#include "dialogs/linedialog.h"

#include "dialogs/colorpanel.h"
#include "dialogs/dialogbuttons.h"
#include "dialogs/stylepreview.h"
#include "objects/canvas.h"
#include "objects/penbrush.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Linieneigenschaften", "Line properties", "Propriétés ligne"};
constexpr TDialogText kGroup{"Linie", "Line", "Ligne"};
constexpr TDialogText kWidth{"Breite:", "Width:", "Epaisseur:"};
constexpr TDialogText kColor{"Farbe:", "Color:", "Couleur:"};
constexpr TDialogText kTwoColour{"2-farbig", "2-Colored", "2-Couleurs"};
constexpr TDialogText kArrowSize{"Pfeilgröße:", "Arrow size:", "Taille flèche:"};
// The list index is stored as ArrowSize, so the entries run 0 to 2, small to large.
constexpr std::array<TDialogText, 3> kArrowSizes{TDialogText{"Klein", "Small", "Petite"},
                                                 TDialogText{"Mittel", "Medium", "Moyenne"},
                                                 TDialogText{"Groß", "Large", "Grande"}};
constexpr TDialogText kDefault{"&Standard", "&Default", "&Défaut"};
constexpr TDialogText kUnit{"[1/10 mm]", "[1/10 mm]", "[1/10 mm]"};

// The three sample buttons and the entries of their menus.
constexpr QSize kSampleButtonSize(104, 28);
constexpr int kArrowSizeMedium = 1;
// Entry counts for the start-arrow, style and end-arrow menus: one per value from 0 to the last
// style inclusive.
constexpr int kMenuEntries[3] = {kLastArrowStyle + 1, kLastLineStyle + 1, kLastArrowStyle + 1};

} // namespace

LineDialog::LineDialog(TCustomColorFile colors, QWidget* parent)
    : TPropertyDialog(parent), colors_(std::move(colors)) {
    setObjectName(QStringLiteral("LineDialog"));
    setWindowTitle(DialogText(kTitle));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    colors_.Load();

    auto* group = new QGroupBox(DialogText(kGroup), this);
    width_ = new QSpinBox(group);
    width_->setObjectName(QStringLiteral("WidthField"));
    width_->setRange(0, kMaxStyleLineWidth);
    auto* widthLabel = new QLabel(DialogText(kWidth), group);
    widthLabel->setBuddy(width_);

    lineColor_ = new TColorPanel(group);
    lineColor_->setObjectName(QStringLiteral("LineColorPanel"));
    secondColor_ = new TColorPanel(group);
    secondColor_->setObjectName(QStringLiteral("SecondColorPanel"));
    // Starts red, the same as SetDefaults, so a fresh dialog and a reset agree.
    secondColor_->SetColor(clRed);
    twoColour_ = new QCheckBox(DialogText(kTwoColour), group);
    twoColour_->setObjectName(QStringLiteral("TwoColourBox"));
    auto* colorLabel = new QLabel(DialogText(kColor), group);
    colorLabel->setBuddy(lineColor_);

    // The menus draw their entries in the colours of the panels.
    startMenu_ = MakeMenu(kMenuEntries[0], Sample::Start);
    styleMenu_ = MakeMenu(kMenuEntries[1], Sample::Style);
    endMenu_ = MakeMenu(kMenuEntries[2], Sample::End);
    startButton_ = MakeSampleButton(startMenu_);
    startButton_->setObjectName(QStringLiteral("StartArrowButton"));
    styleButton_ = MakeSampleButton(styleMenu_);
    styleButton_->setObjectName(QStringLiteral("StyleButton"));
    endButton_ = MakeSampleButton(endMenu_);
    endButton_->setObjectName(QStringLiteral("EndArrowButton"));

    arrowSize_ = new QComboBox(group);
    arrowSize_->setObjectName(QStringLiteral("ArrowSizeList"));
    for (const TDialogText& size : kArrowSizes) {
        arrowSize_->addItem(DialogText(size));
    }
    // Medium is also the arrow size DrawSample always uses for its samples.
    arrowSize_->setCurrentIndex(kArrowSizeMedium);
    auto* arrowLabel = new QLabel(DialogText(kArrowSize), group);
    arrowLabel->setBuddy(arrowSize_);

    auto* samples = new QHBoxLayout;
    samples->addWidget(startButton_);
    samples->addWidget(styleButton_);
    samples->addWidget(endButton_);
    samples->addStretch();
    auto* colours = new QHBoxLayout;
    colours->addWidget(lineColor_);
    colours->addWidget(secondColor_);
    colours->addWidget(twoColour_);
    colours->addStretch();
    auto* grid = new QGridLayout(group);
    grid->addLayout(samples, 0, 0, 1, 3);
    grid->addWidget(widthLabel, 1, 0);
    grid->addWidget(width_, 1, 1);
    grid->addWidget(new QLabel(DialogText(kUnit), group), 1, 2);
    grid->addWidget(colorLabel, 2, 0);
    grid->addLayout(colours, 2, 1, 1, 2);
    grid->addWidget(arrowLabel, 3, 0);
    grid->addWidget(arrowSize_, 3, 1);
    grid->setColumnStretch(2, 1);

    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    cancel_ = buttons.Cancel;
    // ResetRole puts the button with the box's reset buttons. With autoDefault off, Enter never
    // resets the dialog.
    default_ = buttons.Box->addButton(DialogText(kDefault), QDialogButtonBox::ResetRole);
    default_->setAutoDefault(false);
    help_ = AddHelpButton(buttons, *this, kLineDialogHelpTopic);
    connect(default_, &QPushButton::clicked, this, [this] { SetDefaults(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    layout->addWidget(buttons.Box);
    resize(371, 216);

    // Programmatic setValue also emits valueChanged, so filling_ must be checked here. activated
    // and clicked, below, fire only on user action and need no such guard.
    connect(width_, &QSpinBox::valueChanged, this, [this] {
        if (!filling_) {
            Marks.Mark(width_);
        }
    });
    connect(arrowSize_, &QComboBox::activated, this, [this] { Marks.Mark(arrowSize_); });
    // The style button's sample shows the two-colour look, so toggling it redraws that sample.
    connect(twoColour_, &QCheckBox::clicked, this, [this] {
        RedrawSample(Sample::Style);
        Marks.Mark(twoColour_);
    });
    // Every sample uses the line colour, so all three buttons are redrawn. The menus pick up the
    // new colour when they next open.
    connect(lineColor_, &TColorPanel::ColorChosen, this, [this] {
        Marks.Mark(lineColor_, false);
        RedrawSamples();
    });
    // Only the style sample uses the second colour.
    connect(secondColor_, &TColorPanel::ColorChosen, this, [this] {
        Marks.Mark(secondColor_, false);
        RedrawSample(Sample::Style);
    });
    // A sample button's background shows whether it is marked, so a change of mark redraws that
    // button's picture.
    Marks.OnMarkChanged = [this](QWidget* control) {
        for (const Sample s : {Sample::Start, Sample::Style, Sample::End}) {
            if (control == ButtonOf(s)) {
                RedrawSample(s);
            }
        }
    };

    setTabOrder(startButton_, styleButton_);
    setTabOrder(styleButton_, endButton_);
    setTabOrder(endButton_, width_);
    setTabOrder(width_, lineColor_);
    setTabOrder(lineColor_, secondColor_);
    setTabOrder(secondColor_, twoColour_);
    setTabOrder(twoColour_, arrowSize_);
    RedrawSamples();
}

// Each action carries its value, 0 to entries − 1, as data. Actions have no text and show only the
// icon that RedrawMenu draws. The style is parented to the menu so that it is deleted with it. The
// menu is redrawn on every aboutToShow so its entries follow the current colours.
QMenu* LineDialog::MakeMenu(int entries, Sample sample) {
    auto* menu = new QMenu(this);
    auto* style = new TSampleMenuStyle(kSampleButtonSize);
    style->setParent(menu);
    menu->setStyle(style);
    for (int tag = 0; tag < entries; ++tag) {
        QAction* action = menu->addAction(QString());
        action->setData(tag);
        connect(action, &QAction::triggered, this, [this, sample, tag] { Chosen(sample, tag); });
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu, sample] { RedrawMenu(menu, sample); });
    RedrawMenu(menu, sample);
    return menu;
}

// The icon is 4 pixels smaller each way than the button, matching the pictures RedrawSample draws.
// InstantPopup opens the menu on a plain click, and the style sheet hides the menu arrow so the
// sample fills the button.
QToolButton* LineDialog::MakeSampleButton(QMenu* menu) {
    auto* button = new QToolButton(this);
    button->setFixedSize(kSampleButtonSize);
    button->setIconSize(kSampleButtonSize - QSize(4, 4));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    button->setMenu(menu);
    return button;
}

QToolButton* LineDialog::ButtonOf(Sample sample) const {
    switch (sample) {
    case Sample::Start:
        return startButton_;
    case Sample::Style:
        return styleButton_;
    case Sample::End:
        return endButton_;
    }
    return nullptr;
}

// sample_ is shared by every drawing, so each field it uses is reset first. The line runs from
// inset to width − inset: 6 in menu entries, 8 on the style button, 4 on the arrow buttons. A
// 100-pixel style picture, for example, spans x 8 to 92. Arrow samples are 1 pixel wide in menus
// and 2 on buttons, always at medium arrow size whatever the list shows. Two-colour is drawn only
// on the style button.
QImage LineDialog::DrawSample(Sample sample, QSize size, TColor background, int value, bool menuEntry) {
    TElemPolyline& line = sample_;
    line.LineColor = lineColor_->Color();
    line.StartArrow = 0;
    line.EndArrow = 0;
    line.ArrowSize = kArrowSizeMedium;
    line.TwoColour = false;
    line.SecondColor = secondColor_->Color();
    const int inset = menuEntry ? 6 : (sample == Sample::Style ? 8 : 4);
    if (sample == Sample::Style) {
        line.LineWidth = 3;
        line.LineStyle = static_cast<std::uint8_t>(value);
        line.TwoColour = !menuEntry && twoColour_->isChecked();
    } else {
        line.LineWidth = menuEntry ? 1 : 2;
        line.LineStyle = 0;
        (sample == Sample::Start ? line.StartArrow : line.EndArrow) = static_cast<std::uint8_t>(value);
    }
    return LineSample(size, background, line, inset, size.width() - inset);
}

// The picture is kept in pictures_, indexed by Sample as Start 0, Style 1, End 2, so that
// SamplePicture can return it. Marked buttons get kChangeMarkColor as their background instead of
// white.
void LineDialog::RedrawSample(Sample sample) {
    QToolButton* button = ButtonOf(sample);
    const int value = sample == Sample::Start   ? startArrow_
                      : sample == Sample::Style ? lineStyle_
                                                : endArrow_;
    const TColor background = Marks.IsMarked(button) ? kChangeMarkColor : clWhite;
    QImage& picture = pictures_[static_cast<std::size_t>(sample)];
    picture = DrawSample(sample, kSampleButtonSize - QSize(4, 4), background, value, false);
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
}

void LineDialog::RedrawSamples() {
    for (const Sample s : {Sample::Start, Sample::Style, Sample::End}) {
        RedrawSample(s);
    }
}

// Menu entries use the full button size on white, each with the value stored in its action.
void LineDialog::RedrawMenu(QMenu* menu, Sample sample) {
    for (QAction* action : menu->actions()) {
        const QImage entry = DrawSample(sample, kSampleButtonSize, clWhite, action->data().toInt(), true);
        action->setIcon(QIcon(QPixmap::fromImage(entry)));
    }
}

// Any button other than the three sample buttons gives an empty image.
QImage LineDialog::SamplePicture(const QToolButton* button) const {
    for (const Sample s : {Sample::Start, Sample::Style, Sample::End}) {
        if (button == ButtonOf(s)) {
            return pictures_[static_cast<std::size_t>(s)];
        }
    }
    return {};
}

// Stores the picked value, marks its button and redraws it so the choice shows at once.
void LineDialog::Chosen(Sample sample, int value) {
    const auto v = static_cast<std::uint8_t>(value);
    (sample == Sample::Start ? startArrow_ : sample == Sample::Style ? lineStyle_ : endArrow_) = v;
    Marks.Mark(ButtonOf(sample), false);
    RedrawSample(sample);
}

// filling_ keeps the width's setValue from marking the field. The arrow size is clamped to the
// list's three indices. For objects that are not polylines, the arrows, second colour and
// two-colour state keep their previous values. The samples are redrawn at the end because the
// stored values changed without any redraw.
void LineDialog::LoadFromObject(TElement& object) {
    filling_ = true;
    width_->setValue(std::clamp(object.LineWidth, 0, kMaxStyleLineWidth));
    lineStyle_ = object.LineStyle;
    lineColor_->SetColor(object.LineColor);
    if (const auto* line = dynamic_cast<const TElemPolyline*>(&object)) {
        startArrow_ = line->StartArrow;
        endArrow_ = line->EndArrow;
        secondColor_->SetColor(line->SecondColor);
        twoColour_->setChecked(line->TwoColour);
        arrowSize_->setCurrentIndex(std::clamp(line->ArrowSize, 0, 2));
    }
    filling_ = false;
    RedrawSamples();
}

// Writes every field, unlike ApplyChanges. The polyline-only fields are written only when the
// object is a TElemPolyline.
void LineDialog::StoreToObject(TElement& object) {
    object.LineWidth = width_->value();
    object.LineColor = lineColor_->Color();
    object.LineStyle = lineStyle_;
    if (auto* line = dynamic_cast<TElemPolyline*>(&object)) {
        line->StartArrow = startArrow_;
        line->EndArrow = endArrow_;
        line->SecondColor = secondColor_->Color();
        line->TwoColour = twoColour_->isChecked();
        line->ArrowSize = arrowSize_->currentIndex();
    }
}

// Copies only the marked fields into each object. Objects that are not polylines stop after the
// three common fields.
void LineDialog::ApplyChanges(const std::vector<TElement*>& objects) {
    for (TElement* object : objects) {
        if (Marks.IsMarked(width_)) {
            object->LineWidth = width_->value();
        }
        if (Marks.IsMarked(lineColor_)) {
            object->LineColor = lineColor_->Color();
        }
        if (Marks.IsMarked(styleButton_)) {
            object->LineStyle = lineStyle_;
        }
        auto* line = dynamic_cast<TElemPolyline*>(object);
        if (line == nullptr) {
            continue;
        }
        if (Marks.IsMarked(startButton_)) {
            line->StartArrow = startArrow_;
        }
        if (Marks.IsMarked(endButton_)) {
            line->EndArrow = endArrow_;
        }
        if (Marks.IsMarked(secondColor_)) {
            line->SecondColor = secondColor_->Color();
        }
        if (Marks.IsMarked(twoColour_)) {
            line->TwoColour = twoColour_->isChecked();
        }
        if (Marks.IsMarked(arrowSize_)) {
            line->ArrowSize = arrowSize_->currentIndex();
        }
    }
}

// In multi-edit, every control is marked first, so ApplyChanges writes all the default values into
// every object. filling_ then keeps the width's setValue from marking again. The defaults are
// width 2, black, a red second colour, one colour, medium arrows, no arrow heads and style 0.
void LineDialog::SetDefaults() {
    if (MultiEdit()) {
        for (QWidget* control : {static_cast<QWidget*>(width_), static_cast<QWidget*>(arrowSize_),
                                 static_cast<QWidget*>(twoColour_)}) {
            Marks.Mark(control);
        }
        for (QWidget* control : {static_cast<QWidget*>(startButton_), static_cast<QWidget*>(endButton_),
                                 static_cast<QWidget*>(styleButton_), static_cast<QWidget*>(lineColor_),
                                 static_cast<QWidget*>(secondColor_)}) {
            Marks.Mark(control, false);
        }
    }
    filling_ = true;
    width_->setValue(2);
    lineColor_->SetColor(clBlack);
    secondColor_->SetColor(clRed);
    twoColour_->setChecked(false);
    arrowSize_->setCurrentIndex(kArrowSizeMedium);
    startArrow_ = 0;
    endArrow_ = 0;
    lineStyle_ = 0;
    filling_ = false;
    RedrawSamples();
}

// The help button is shown only when an OnHelp handler exists. The width field gets focus with its
// text selected, so typing replaces it.
void LineDialog::showEvent(QShowEvent* event) {
    TPropertyDialog::showEvent(event);
    help_->setVisible(static_cast<bool>(OnHelp));
    width_->setFocus();
    width_->selectAll();
}

// done runs for both OK and Cancel, so the custom colours are saved either way.
void LineDialog::done(int result) {
    colors_.Save();
    TPropertyDialog::done(result);
}

} // namespace korvo
