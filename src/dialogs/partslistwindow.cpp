/*
 * Sets up the parts-list window: editable rich text beside the list options and the action
 * buttons. SetComponents stores the components, and every option change rebuilds a list from them
 * with BuildPartsList, keeps it in shownList_ and renders it through Show. While shownList_ is
 * set, printing aside, the copy, save and export paths take their output from that list. An edit
 * by the user or an opened RTF file clears shownList_, and from then on Paragraphs, Lines and
 * ExportTable rebuild their output from the text. filling_ tells the window's own rendering apart
 * from user edits. Closing releases the components, so options changed afterwards rebuild from
 * none until SetComponents runs again.
 */
#include "dialogs/partslistwindow.h"

#include "dialogs/dialogtext.h"
#include "dialogs/filechoice.h"
#include "dialogs/partslistexportdialog.h"
#include "document/document.h"
#include "document/documentfile.h"
#include "lists/partslistformats.h"
#include "objects/savefile.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

constexpr TDialogText kFileData{"&Dateidaten", "&File data", "&Données du fichier"};
constexpr TDialogText kCollectValues{"&Werte zusammenfassen", "Collect &values", "Regrouper les &valeurs"};
constexpr TDialogText kSortGroups{"Gruppen sortieren", "Sort groups", "Trier les groupes"};
constexpr TDialogText kQuantity{"&Anzahl", "&Quantity", "&Quantité"};
constexpr TDialogText kAlphabetical{"A&lphabetisch", "&Alphabetical", "A&lphabétique"};
constexpr TDialogText kBorder{"Rand für Ausdruck", "Border for printout", "Marges pour l´impression"};
constexpr TDialogText kTop{"Oben:", "Top:", "Haut :"};
constexpr TDialogText kLeft{"Links:", "Left:", "Gauche :"};
constexpr TDialogText kPrint{"&Drucken...", "&Print...", "&Imprimer..."};
constexpr TDialogText kClipboard{"&Zwischenablage", "Clip&board", "&Presse-papiers"};
constexpr TDialogText kSave{"&Speichern...", "&Save...", "&Enregistrer..."};
constexpr TDialogText kOpen{"Ö&ffnen...", "&Open...", "&Ouvrir..."};
constexpr TDialogText kExport{"&Exportieren...", "&Export...", "E&xporter..."};
constexpr TDialogText kClose{"S&chließen", "&Close", "&Fermer"};
constexpr TDialogText kLines{" Zeilen: ", " Lines: ", " Lignes : "};

const QString kRtfFilter = QStringLiteral("RTF (*.rtf)");

// Largest RTF file opened.
constexpr qint64 kMaxRtfFileSize = qint64{64} << 20;

// A print margin in millimetres, 0 to 99, handed to the Print hook by PrintText.
QSpinBox* BorderSpin(QWidget* parent, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(0, 99);
    spin->setValue(value);
    spin->setSuffix(QStringLiteral(" mm"));
    return spin;
}

} // namespace

PartsListWindow::PartsListWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PartsListWindow"));
    setWindowTitle(PartsListTitle());

    fileData_ = new QCheckBox(DialogText(kFileData), this);
    collectValues_ = new QCheckBox(DialogText(kCollectValues), this);

    auto* sort = new QGroupBox(DialogText(kSortGroups), this);
    quantity_ = new QRadioButton(DialogText(kQuantity), sort);
    alphabetical_ = new QRadioButton(DialogText(kAlphabetical), sort);
    alphabetical_->setChecked(true);
    auto* sortLayout = new QVBoxLayout(sort);
    sortLayout->addWidget(quantity_);
    sortLayout->addWidget(alphabetical_);

    auto* border = new QGroupBox(DialogText(kBorder), this);
    top_ = BorderSpin(border, 10);
    left_ = BorderSpin(border, 20);
    auto* borderLayout = new QGridLayout(border);
    borderLayout->addWidget(new QLabel(DialogText(kTop), border), 0, 0);
    borderLayout->addWidget(top_, 0, 1);
    borderLayout->addWidget(new QLabel(DialogText(kLeft), border), 1, 0);
    borderLayout->addWidget(left_, 1, 1);

    print_ = new QPushButton(DialogText(kPrint), this);
    print_->setObjectName(QStringLiteral("PrintButton"));
    connect(print_, &QPushButton::clicked, this, &PartsListWindow::PrintText);
    auto* clipboard = new QPushButton(DialogText(kClipboard), this);
    auto* save = new QPushButton(DialogText(kSave), this);
    auto* open = new QPushButton(DialogText(kOpen), this);
    auto* exportButton = new QPushButton(DialogText(kExport), this);
    exportButton->setObjectName(QStringLiteral("ExportButton"));
    auto* close = new QPushButton(DialogText(kClose), this);
    for (QPushButton* b : {print_, clipboard, save, open, exportButton, close}) {
        // No action button may act as the dialog's default, so Return in the text edit never
        // presses one.
        b->setAutoDefault(false);
    }
    connect(clipboard, &QPushButton::clicked, this, &PartsListWindow::CopyToClipboard);
    connect(save, &QPushButton::clicked, this, &PartsListWindow::SaveRtf);
    connect(open, &QPushButton::clicked, this, &PartsListWindow::OpenRtf);
    connect(exportButton, &QPushButton::clicked, this, &PartsListWindow::Export);
    // Close accepts, which runs through done() and releases the components.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    text_ = new QTextEdit(this);
    text_->setObjectName(QStringLiteral("PartsListText"));
    text_->setAcceptRichText(true);
    text_->setLineWrapMode(QTextEdit::NoWrap);
    lines_ = new QLabel(this);
    // Show also triggers this signal; filling_ keeps that from dropping the list just built, while
    // the line count is updated in either case.
    connect(text_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!filling_) {
            shownList_.reset();
        }
        lines_->setText(DialogText(kLines) + QString::number(text_->document()->blockCount()));
    });

    connect(fileData_, &QCheckBox::toggled, this, &PartsListWindow::Rebuild);
    connect(collectValues_, &QCheckBox::toggled, this, &PartsListWindow::Rebuild);
    // Both buttons of the group change; one rebuild follows the one that comes on.
    connect(quantity_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            Rebuild();
        }
    });
    connect(alphabetical_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            Rebuild();
        }
    });

    auto* options = new QVBoxLayout;
    options->addWidget(fileData_);
    options->addWidget(collectValues_);
    options->addWidget(sort);
    options->addWidget(border);
    options->addStretch();
    for (QPushButton* b : {print_, clipboard, save, open, exportButton, close}) {
        options->addWidget(b);
    }
    auto* body = new QHBoxLayout;
    body->addWidget(text_, 1);
    body->addLayout(options);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(lines_);
    resize(720, 560);
    // Fills the text once at construction from the still empty component list, before
    // SetComponents is called.
    Rebuild();
}

PartsListWindow::~PartsListWindow() = default;

TPartsListOptions PartsListWindow::Options() const {
    // The third field is true for sorting by quantity; alphabetical is the only other choice of
    // the group.
    return {fileData_->isChecked(), collectValues_->isChecked(), quantity_->isChecked()};
}

void PartsListWindow::SetComponents(std::vector<TPartsListComponent> components,
                                    TPartsListFileData fileData) {
    // The parameters are taken by value and moved in, so a caller that moves its vectors avoids a
    // copy.
    components_ = std::move(components);
    listFileData_ = std::move(fileData);
    Rebuild();
}

void PartsListWindow::ReleaseComponents() {
    components_.clear();
    // shrink_to_fit gives back the storage as well, not only the elements.
    components_.shrink_to_fit();
}

void PartsListWindow::Rebuild() {
    // Show raises filling_, so the contentsChanged signals during rendering keep this new list in
    // shownList_.
    shownList_ = BuildPartsList(components_, Options(), listFileData_);
    Show(PartsListParagraphs(*shownList_));
}

void PartsListWindow::done(int result) {
    // done is reached by accept, reject and closing the window alike, so the components are
    // released however the window closes.
    ReleaseComponents();
    QDialog::done(result);
}

void PartsListWindow::Show(const std::vector<TRichParagraph>& paragraphs) {
    filling_ = true;
    QTextDocument& document = *text_->document();
    document.clear();
    // Converts points to screen pixels: at 96 dpi one point is 1.333 pixels, so a 20 pt indent
    // becomes about 26.7 pixels.
    const double pixelsPerPoint = logicalDpiX() / 72.0;
    QTextCursor cursor(&document);
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const TRichParagraph& p = paragraphs[i];
        QTextBlockFormat block;
        block.setLeftMargin(p.LeftIndentPoints * pixelsPerPoint);
        // Qt counts tab positions from the paragraph's indent, RTF from the margin.
        QList<QTextOption::Tab> tabs;
        for (const int tab : p.TabStopsPoints) {
            // Example: indent 20 pt and a stop at 100 pt give a Qt tab 80 pt from the indent,
            // 106.7 pixels at 96 dpi; stops left of the indent become 0.
            tabs.append(QTextOption::Tab(std::max(0, tab - p.LeftIndentPoints) * pixelsPerPoint,
                                         QTextOption::LeftTab));
        }
        block.setTabPositions(tabs);
        QTextCharFormat chars;
        chars.setFontFamilies({QString::fromLatin1(kPartsListFont)});
        chars.setFontPointSize(p.FontPoints);
        chars.setFontWeight(p.Bold ? QFont::Bold : QFont::Normal);
        chars.setFontItalic(p.Italic);
        chars.setFontUnderline(p.Underline);
        chars.setForeground(Qt::black);
        if (i == 0) {
            // The first paragraph reuses the single empty block that clear() leaves, since
            // inserting a block there would leave an empty first line.
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(chars);
            cursor.setCharFormat(chars);
        } else {
            cursor.insertBlock(block, chars);
        }
        QString text = p.Text;
        // Line breaks inside a paragraph become line separators, so each paragraph stays one block
        // and the block count equals the paragraph count.
        text.replace(u'\n', QChar::LineSeparator);
        cursor.insertText(text, chars);
    }
    filling_ = false;
    lines_->setText(DialogText(kLines) + QString::number(document.blockCount()));
    // The view starts at the top of the list after each rendering.
    text_->moveCursor(QTextCursor::Start);
    text_->ensureCursorVisible();
}

std::vector<TRichParagraph> PartsListWindow::Paragraphs() const {
    if (shownList_) {
        return PartsListParagraphs(*shownList_);
    }
    // The text as the user left it: each block with the format of its first character.
    std::vector<TRichParagraph> paragraphs;
    // The reverse of Show's conversion, turning pixels back into points with the same dpi.
    const double pointsPerPixel = 72.0 / logicalDpiX();
    for (QTextBlock block = text_->document()->begin(); block.isValid(); block = block.next()) {
        TRichParagraph p;
        p.Text = block.text();
        p.Text.replace(QChar::LineSeparator, u'\n');
        p.Text.replace(QChar::Nbsp, u' ');
        const QTextCharFormat chars =
            block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
        // Rounded to whole points and at least 1, so a format without a point size (0) still gives
        // a usable size.
        p.FontPoints = std::max(1, static_cast<int>(std::lround(chars.fontPointSize())));
        p.Bold = chars.fontWeight() >= QFont::Bold;
        p.Italic = chars.fontItalic();
        p.Underline = chars.fontUnderline();
        const QTextBlockFormat format = block.blockFormat();
        p.LeftIndentPoints = static_cast<int>(std::lround(format.leftMargin() * pointsPerPixel));
        for (const QTextOption::Tab& tab : format.tabPositions()) {
            // Adds the indent back, reversing Show: 80 pt past a 20 pt indent is stored as a stop
            // at 100 pt.
            p.TabStopsPoints.push_back(p.LeftIndentPoints +
                                       static_cast<int>(std::lround(tab.position * pointsPerPixel)));
        }
        paragraphs.push_back(std::move(p));
    }
    return paragraphs;
}

QStringList PartsListWindow::Lines() const {
    if (shownList_) {
        return shownList_->TextLines();
    }
    QStringList lines;
    for (const TRichParagraph& p : Paragraphs()) {
        // Splitting makes each line inside a paragraph its own line, matching the rendered text.
        lines.append(p.Text.split(u'\n'));
    }
    return lines;
}

TPartsListTable PartsListWindow::ExportTable(const TPartsListExportOptions& options) const {
    if (shownList_) {
        // With shownList_ set the table comes from the list itself; otherwise it is parsed back
        // from the text lines using the current options and the page count.
        return PartsListTable(*shownList_, options);
    }
    const TPartsListOptions o = Options();
    return PartsListTableFromLines(Lines(), o.CollectValues, o.FileData,
                                   static_cast<int>(listFileData_.PageNames.size()), options);
}

void PartsListWindow::Message(QMessageBox::Icon icon, const QString& text) {
    if (ShowMessage) {
        ShowMessage(icon, text);
        return;
    }
    // Without the hook a local modal box is shown and closed before this returns.
    QMessageBox box(icon, QStringLiteral("Korvo"), text, QMessageBox::Ok, this);
    box.exec();
}

void PartsListWindow::PrintText() {
    // With the Print hook unset the button does nothing.
    if (Print) {
        Print(*text_->document(), top_->value(), left_->value());
    }
}

void PartsListWindow::CopyToClipboard() {
    const std::vector<TRichParagraph> paragraphs = Paragraphs();
    const QString font = QString::fromLatin1(kPartsListFont);
    // The unique_ptr owns the data until release() hands it to the clipboard, so it is not leaked
    // if building the data throws.
    auto mime = std::make_unique<QMimeData>();
    const QByteArray rtf = WriteRtf(paragraphs, font);
    mime->setData(QStringLiteral("text/rtf"), rtf);
    mime->setData(QStringLiteral("application/rtf"), rtf);
    mime->setHtml(WriteHtml(paragraphs, font));
    // The same list goes out as RTF under two MIME types, as HTML and as plain lines, so each
    // target can take the form it understands.
    mime->setText(Lines().join(u'\n'));
    QGuiApplication::clipboard()->setMimeData(mime.release());
}

void PartsListWindow::SaveRtf() {
    const QString path = AskSavePath(this, ChooseSaveFile, kRtfFilter, QStringLiteral("rtf"));
    if (path.isEmpty()) {
        return;
    }
    if (!WriteFileWhole(path, WriteRtf(Paragraphs(), QString::fromLatin1(kPartsListFont)))) {
        // A failed write only reports; the text and shownList_ stay as they were.
        Message(QMessageBox::Information, CannotWriteMessage(path));
    }
}

void PartsListWindow::OpenRtf() {
    const QString path =
        ChooseOpenFile ? ChooseOpenFile(kRtfFilter) : QFileDialog::getOpenFileName(this, {}, {}, kRtfFilter);
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRtfFileSize) {
        Message(QMessageBox::Critical, CannotReadMessage(path));
        return;
    }
    const QByteArray bytes = file.readAll();
    // readAll signals failure only through the file's error state, so that state is checked after
    // reading.
    if (file.error() != QFileDevice::NoError) {
        Message(QMessageBox::Critical, CannotReadMessage(path));
        return;
    }
    const TRtfReadResult read = ReadRtf(bytes);
    // A failed read is only fatal when it gave no text at all; partial text is shown and the error
    // reported afterwards.
    if (!read.Ok && read.Text.isEmpty()) {
        Message(QMessageBox::Critical, read.Message);
        return;
    }
    // What was read replaces the list, damaged or not; it is no parts list any more.
    std::vector<TRichParagraph> paragraphs;
    for (const QString& line : read.Lines()) {
        // Each read line becomes a paragraph of its own with the fixed formatting given here,
        // discarding the file's formatting.
        paragraphs.push_back({line, 8, false, false, false, 0, {}});
    }
    Show(paragraphs);
    // Show keeps shownList_ because filling_ is raised, so it is cleared here explicitly and later
    // output is taken from the text just read.
    shownList_.reset();
    if (!read.Ok) {
        Message(QMessageBox::Critical, read.Message);
    }
}

PartsListExportDialog& PartsListWindow::ExportDialog() {
    // The dialog is created once, as a child of this window, so the options chosen in it persist
    // between exports.
    if (exportDialog_ == nullptr) {
        exportDialog_ = new PartsListExportDialog(this);
        exportDialog_->Table = [this](const TPartsListExportOptions& options) {
            return ExportTable(options);
        };
        // The column names follow the checkbox as it stands whenever the export dialog refreshes.
        exportDialog_->CollectsValues = [this] { return collectValues_->isChecked(); };
        // Unset, the export dialog shows the platform's dialog itself.
        if (ChooseSaveFile) {
            exportDialog_->ChooseSaveFile = ChooseSaveFile;
        }
        exportDialog_->ShowMessage = [this](QMessageBox::Icon icon, const QString& text) {
            Message(icon, text);
        };
    }
    return *exportDialog_;
}

void PartsListWindow::Export() {
    PartsListExportDialog& dialog = ExportDialog();
    // With ExecDialog set, the hook decides how the dialog runs; otherwise it runs modally here.
    if (ExecDialog) {
        ExecDialog(dialog);
    } else {
        dialog.exec();
    }
}

} // namespace korvo
