/*
 * Builds the inscription dialog: one group per label part with a height spin box and a font
 * button, a preview panel, and three scope radio buttons. Each part keeps its font in parts_, but
 * its height lives only in the spin box; Inscription() joins the two. The preview widget paints by
 * calling back into PaintPreview, which lays out the labels with SampleFont and SampleRect. Both
 * of those read the current fonts and spin box values, so every height or font change ends in
 * preview_->update().
 */
#include "dialogs/inscriptiondialog.h"

#include "dialogs/dialogbuttons.h"
#include "dialogs/dialogtext.h"
#include "objects/canvas.h"

#include <QButtonGroup>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

constexpr TDialogText kTitle{"Beschriftung", "Inscription", "Inscription"};
// Indexed by part, in the order Designator, Value, Contact, because the constructor casts the loop
// index to TInscriptionPart.
constexpr std::array<TDialogText, 3> kPartGroups{{
    {"Bezeichner", "Identifier", "Identificateur"},
    {"Wert", "Value", "Valeur"},
    {"Kontakt", "Contact", "Contact"},
}};
constexpr TDialogText kHeight{"Höhe:", "Height:", "Hauteur:"};
constexpr TDialogText kFontButton{"Schrift...", "Font...", "Fonte..."};
constexpr TDialogText kPreview{"Vorschau", "Preview", "Vue préliminaire"};
constexpr TDialogText kApplyTo{"Anwenden auf", "Apply to", "Appliquer à"};
// Indexed by scope; Inscription() and ScopeButton convert between this index and
// TInscriptionScope, so the order must match that enum.
constexpr std::array<TDialogText, 3> kScopes{{
    {"Gesamtes Projekt", "Whole project", "Tout le projet"},
    {"Aktuelles Blatt", "Current site", "Site courant"},
    {"Markierte Bauteile", "Selected components", "Composants sélectionnés"},
}};
// Object names of each part's font button and height field, indexed by part like kPartGroups.
constexpr std::array<const char*, 3> kButtonNames{"B_Bez", "B_Wert", "B_Kontakt"};
constexpr std::array<const char*, 3> kHeightNames{"SE_Bez", "SE_Wert", "SE_Kontakt"};

// The font of the font dialog, which shows the sample at a fixed size.
constexpr int kFontDialogSize = 24;

// Margin of the sketch's line from the panel's sides.
constexpr int kLineMargin = 16;
// Pixel size of the sketch's component body, which BodyRect centres in the panel.
constexpr int kBodyWidth = 90;
constexpr int kBodyHeight = 30;

// A plain widget whose painting is all done by the dialog's PaintPreview, so the layout logic
// stays with the dialog.
class PreviewPanel : public QWidget {
public:
    explicit PreviewPanel(const InscriptionDialog& dialog, QWidget* parent)
        : QWidget(parent), dialog_(dialog) {
        setMinimumSize(360, 150);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        dialog_.PaintPreview(painter);
    }

private:
    // The panel is a grandchild of the dialog, so Qt deletes it with the dialog and this reference
    // never outlives its target.
    const InscriptionDialog& dialog_;
};

// Converts a stored font to a QFont at the given pixel height. The height is raised to at least 1
// because QFont takes only positive pixel sizes; for example, FontClicked passes 0 and gets 1.
QFont QtFontOf(const TTextFont& font, int pixelHeight) {
    QFont f(font.Name);
    f.setPixelSize(std::max(1, pixelHeight));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    return f;
}

} // namespace

InscriptionDialog::InscriptionDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InscriptionDialog"));
    setWindowTitle(DialogText(kTitle));

    auto* partsRow = new QHBoxLayout;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        auto* group = new QGroupBox(DialogText(kPartGroups[i]), this);
        Part& part = parts_[i];
        part.height = new QSpinBox(group);
        part.height->setObjectName(QString::fromLatin1(kHeightNames[i]));
        part.height->setRange(kMinInscriptionHeight, kMaxInscriptionHeight);
        part.button = new QPushButton(DialogText(kFontButton), group);
        part.button->setObjectName(QString::fromLatin1(kButtonNames[i]));
        // Keeps Enter from pressing a font button, so Enter still reaches the dialog's default
        // button.
        part.button->setAutoDefault(false);
        auto* label = new QLabel(DialogText(kHeight), group);
        label->setBuddy(part.height);
        auto* grid = new QGridLayout(group);
        grid->addWidget(label, 0, 0);
        grid->addWidget(part.height, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("[1/10 mm]"), group), 0, 2);
        grid->addWidget(part.button, 1, 0, 1, 3);
        partsRow->addWidget(group);
        // The part this group edits, captured by the font button's handler.
        const auto which = static_cast<TInscriptionPart>(i);
        // preview_ is only set further down, so this connection is made after setRange, whose
        // clamping could otherwise emit into a null pointer.
        connect(part.height, &QSpinBox::valueChanged, this, [this] { preview_->update(); });
        connect(part.button, &QPushButton::clicked, this, [this, which] { FontClicked(which); });
    }

    auto* previewGroup = new QGroupBox(DialogText(kPreview), this);
    preview_ = new PreviewPanel(*this, previewGroup);
    preview_->setObjectName(QStringLiteral("PreviewPanel"));
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->addWidget(preview_);

    auto* scopeGroup = new QGroupBox(DialogText(kApplyTo), this);
    // Makes the three scope buttons exclusive, so Inscription() finds just one checked.
    auto* scopeButtons = new QButtonGroup(scopeGroup);
    auto* scopeLayout = new QHBoxLayout(scopeGroup);
    for (std::size_t i = 0; i < scopes_.size(); ++i) {
        scopes_[i] = new QRadioButton(DialogText(kScopes[i]), scopeGroup);
        scopeButtons->addButton(scopes_[i]);
        scopeLayout->addWidget(scopes_[i]);
    }

    const TDialogButtons buttons = AddOkCancelButtons(*this);
    ok_ = buttons.Ok;
    cancel_ = buttons.Cancel;
    help_ = AddHelpButton(buttons, *this, kInscriptionHelpTopic);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(partsRow);
    // Stretch factor 1 gives any extra height to the preview rather than to the other rows.
    layout->addWidget(previewGroup, 1);
    layout->addWidget(scopeGroup);
    layout->addWidget(buttons.Box);
    // At least the designed size, and never less than the texts of the language need.
    setMinimumSize(layout->minimumSize().expandedTo(QSize(421, 357)));

    // Fills the controls from a default inscription. This must come after preview_ is created,
    // because SetInscription ends with preview_->update().
    SetInscription({});
}

// Copies each part's font and writes its height into the spin box, clamped to the spin box's
// range. A height of 0, for example, shows kMinInscriptionHeight. A QSignalBlocker stops each
// setValue from repainting, so there is one update at the end. A scope outside the three buttons
// checks the third one, "Selected components"; a scope value of 5, for example, lands there.
void InscriptionDialog::SetInscription(const TInscription& inscription) {
    const std::array<const TTextFont*, 3> fonts{&inscription.Designator, &inscription.Value,
                                                &inscription.Contact};
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        parts_[i].font = *fonts[i];
        const QSignalBlocker block(parts_[i].height);
        parts_[i].height->setValue(
            std::clamp(fonts[i]->Height, kMinInscriptionHeight, kMaxInscriptionHeight));
    }
    const auto scope = static_cast<std::size_t>(inscription.Scope);
    scopes_[scope < scopes_.size() ? scope : 2]->setChecked(true);
    preview_->update();
}

// The height comes from the spin box, not the stored font, so edits to the field win. If no scope
// button is checked, Scope keeps the default of TInscription.
TInscription InscriptionDialog::Inscription() const {
    TInscription result;
    const std::array<TTextFont*, 3> fonts{&result.Designator, &result.Value, &result.Contact};
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        *fonts[i] = parts_[i].font;
        fonts[i]->Height = parts_[i].height->value();
    }
    for (std::size_t i = 0; i < scopes_.size(); ++i) {
        if (scopes_[i]->isChecked()) {
            result.Scope = static_cast<TInscriptionScope>(i);
        }
    }
    return result;
}

int InscriptionDialog::PreviewPixelHeight(int height) {
    return static_cast<int>(std::nearbyint(height / 10.0 / 3.0 * 39.0));
}

QFont InscriptionDialog::SampleFont(TInscriptionPart part) const {
    const Part& p = parts_[Index(part)];
    return QtFontOf(p.font, PreviewPixelHeight(p.height->value()));
}

// Fixed sample strings. For the contact part this is the left number; PaintPreview draws the
// right-hand "2" itself.
QString InscriptionDialog::SampleText(TInscriptionPart part) const {
    switch (part) {
    case TInscriptionPart::Designator:
        return QStringLiteral("R1");
    case TInscriptionPart::Value:
        return QStringLiteral("4k7");
    case TInscriptionPart::Contact:
        return QStringLiteral("1");
    }
    return {};
}

// For a 360 × 150 panel, the centre is (179, 74), so the body spans x 134 to 223 and y 59 to 88.
QRect InscriptionDialog::BodyRect() const {
    const QRect area = preview_->rect();
    return {area.center().x() - kBodyWidth / 2, area.center().y() - kBodyHeight / 2, kBodyWidth, kBodyHeight};
}

// The designator is centred above the body and the value below it, each 4 pixels clear of it. The
// contact label sits at the left end of the line, lifted so that it stands above the line. The
// lift is 1.1 times the pixel height: a height of 30 gives 39 pixels and a lift of 43, so with the
// body top at 59 the designator's top is 12.
QRect InscriptionDialog::SampleRect(TInscriptionPart part) const {
    const QFont font = SampleFont(part);
    const int pixels = PreviewPixelHeight(HeightEdit(part)->value());
    const int lift = static_cast<int>(std::nearbyint(1.1 * pixels));
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(SampleText(part));
    const int height = metrics.height();
    const QRect body = BodyRect();
    switch (part) {
    case TInscriptionPart::Designator:
        return {body.center().x() - width / 2, body.top() - lift - 4, width, height};
    case TInscriptionPart::Value:
        return {body.center().x() - width / 2, body.bottom() + 4, width, height};
    case TInscriptionPart::Contact:
        return {kLineMargin + 4, body.center().y() - lift, width, height};
    }
    return {};
}

// Draws a 4-pixel line through the body's centre, then the white-filled body over it, so the line
// seems to meet the body from both sides. The labels are drawn last, each in its part's colour.
void InscriptionDialog::PaintPreview(QPainter& painter) const {
    const QRect area = preview_->rect();
    painter.fillRect(area, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect body = BodyRect();
    const int lineY = body.center().y();
    painter.setPen(QPen(Qt::black, 4));
    painter.drawLine(kLineMargin, lineY, area.width() - kLineMargin, lineY);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    painter.drawRect(body);

    auto draw = [&](TInscriptionPart part, const QRect& at, const QString& text) {
        painter.setFont(SampleFont(part));
        painter.setPen(ToQColor(parts_[Index(part)].font.Color));
        // TextDontClip lets a label taller or wider than its measured rect draw in full.
        painter.drawText(at, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    };
    draw(TInscriptionPart::Designator, SampleRect(TInscriptionPart::Designator),
         SampleText(TInscriptionPart::Designator));
    draw(TInscriptionPart::Value, SampleRect(TInscriptionPart::Value), SampleText(TInscriptionPart::Value));
    const QRect left = SampleRect(TInscriptionPart::Contact);
    draw(TInscriptionPart::Contact, left, QStringLiteral("1"));
    // The right contact number mirrors the left one: same top and height, right-aligned
    // kLineMargin + 4 from the panel's right edge.
    const QFontMetrics metrics(SampleFont(TInscriptionPart::Contact));
    const int width = metrics.horizontalAdvance(QStringLiteral("2"));
    draw(TInscriptionPart::Contact,
         QRect(area.width() - kLineMargin - 4 - width, left.top(), width, left.height()),
         QStringLiteral("2"));
}

// Uses the ChooseFont hook when set, else Qt's font dialog. From the dialog only the family and
// the style flags are taken, so colour and any other fields of the current font carry over.
void InscriptionDialog::FontClicked(TInscriptionPart part) {
    Part& p = parts_[Index(part)];
    TTextFont current = p.font;
    std::optional<TTextFont> chosen;
    if (ChooseFont) {
        chosen = ChooseFont(current);
    } else {
        bool ok = false;
        // The pixel height of 0 only satisfies QtFontOf; setPointSize then replaces it, so the
        // dialog opens at 24 points.
        QFont initial = QtFontOf(current, 0);
        initial.setPointSize(kFontDialogSize);
        const QFont f = QFontDialog::getFont(&ok, initial, this, QString(), QFontDialog::ScalableFonts);
        if (ok) {
            TTextFont font = current;
            font.Name = f.family();
            font.Bold = f.bold();
            font.Italic = f.italic();
            font.Underline = f.underline();
            font.StrikeOut = f.strikeOut();
            chosen = font;
        }
    }
    if (!chosen) {
        return;
    }
    p.font = *chosen;
    // Brings the stored font's height back in line with the spin box, which stays the only source
    // of the height.
    p.font.Height = p.height->value();
    preview_->update();
}

// F1 opens help only when OnHelp is set; otherwise the key goes to QDialog like any other key.
void InscriptionDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && OnHelp) {
        OnHelp(kInscriptionHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace korvo
