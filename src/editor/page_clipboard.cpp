// The page and the clipboard: the program's own format carries an object list of the selected
// objects; plain text and images from other programs are pasted as texts and pictures.
#include "editor/page.h"

#include "editor/clipboardformat.h"
#include "editor/pagechange.h"
#include "objects/binarystream.h"
#include "objects/bitmap.h"
#include "objects/component.h"
#include "objects/text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>
#include <span>

namespace korvo {

namespace {

// The notice shown when a pasted text held characters that the files cannot store.
QString PastedTextReplacedMessage(const QString& replaced) {
    static const char* const kTexts[] = {
        "Einige Zeichen des eingefügten Textes können in Korvo-Dateien nicht gespeichert werden und "
        "wurden durch \"?\" ersetzt: %1",
        "Some characters of the pasted text cannot be stored in Korvo files and were replaced by "
        "\"?\": %1",
        "Certains caractères du texte collé ne peuvent pas être enregistrés dans les fichiers Korvo "
        "et ont été remplacés par \"?\" : %1",
    };
    return QString::fromUtf8(kTexts[LanguageIndex()]).arg(replaced);
}

// The system clipboard; none without a GUI application (the command-line tool).
QClipboard* SystemClipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
               ? QGuiApplication::clipboard()
               : nullptr;
}

} // namespace

void TEditor::CopySelection() {
    QClipboard* clipboard = SystemClipboard();
    if (LeftDown || LabelDrag || SelectedCount() == 0 || clipboard == nullptr) {
        return;
    }
    StreamWriter out;
    WriteObjects(out, true);
    if (out.Size() > 5) {
        auto data = std::make_unique<QMimeData>();
        data->setData(ClipboardMimeType(), out.TakeData());
        // The clipboard takes the data over and drops whatever it held before.
        clipboard->setMimeData(data.release());
    }
    NotifyStateChanged();
}

void TEditor::CutSelection() {
    if (ChangeRefused()) {
        return;
    }
    CopySelection();
    DeleteSelection();
}

void TEditor::DuplicateSelection() {
    if (ChangeRefused() || SelectedCount() == 0) {
        return;
    }
    CopySelection();
    PasteClipboard();
}

// A paste is one change of the page. In the program's own format it keeps the state before as the
// pending snapshot, which the placing click records; plain text and images record their undo step
// at once. Inside the placing click of duplicate placement the paste belongs to the click's change.
void TEditor::PasteClipboard() {
    if (ChangeRefused()) {
        return;
    }
    const QClipboard* clipboard = SystemClipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr) {
        return;
    }
    // Each source is read completely before the page changes: a block that does not read whole,
    // or a kind that is not available, leaves the page, its history and its mode as they were.
    if (data->hasFormat(ClipboardMimeType())) {
        const QByteArray block = data->data(ClipboardMimeType());
        if (block.size() < kMinClipboardBlockSize) {
            return;
        }
        ObjectBlock read = ReadInsertedObjects(block);
        if (read.Error) {
            if (OnReadError) {
                OnReadError(*read.Error);
            }
            return;
        }
        if (read.Objects.empty()) {
            return;
        }
        // The placing click records the state before the paste.
        TPageChange change(*this, TUndoStep::Pending);
        change.SetMarksOnExit(TMarksOnExit::Frame);
        DeselectAll();
        const std::size_t first = Objects.size();
        for (TElementPtr& e : read.Objects) {
            e->Visible = false;
            AddObject(std::move(e));
        }
        if (OnObjectsInserted) {
            OnObjectsInserted(first);
        }
        Repaint();
        // Until they are placed the new objects show as the floating image only.
        for (std::size_t i = first; i < Objects.size(); ++i) {
            Objects[i]->Visible = true;
        }
        FinishPaste(first);
        return;
    }
    TElementPtr made;
    if (data->hasText()) {
        if (const QString text = data->text(); !text.isEmpty()) {
            // A text holds only what the file can store: say what was replaced.
            const TStorableText storable = MakeStorableText(text);
            if (!storable.Replaced.isEmpty() && OnReadError) {
                OnReadError(PastedTextReplacedMessage(storable.Replaced));
            }
            made = NewPastedText(storable.Text);
        }
    } else if (data->hasImage()) {
        made = NewPastedPicture(qvariant_cast<QImage>(data->imageData()));
    }
    if (made == nullptr) {
        return;
    }
    TPageChange change(*this);
    change.SetMarksOnExit(TMarksOnExit::Frame);
    DeselectAll();
    const std::size_t first = Objects.size();
    AddObject(std::move(made));
    FinishPaste(first);
}

void TEditor::FloatNewObjects(TElementList objects) {
    if (objects.empty() || ChangeRefused()) {
        return;
    }
    TPageChange change(*this, TUndoStep::Pending);
    change.SetMarksOnExit(TMarksOnExit::Frame);
    DeselectAll();
    const std::size_t first = Objects.size();
    for (TElementPtr& e : objects) {
        AddObject(std::move(e));
    }
    if (OnObjectsInserted) {
        OnObjectsInserted(first);
    }
    FinishPaste(first);
}

void TEditor::FinishPaste(std::size_t first) {
    for (std::size_t i = first; i < Objects.size(); ++i) {
        TElement& e = *Objects[i];
        e.SetBackground(FormSheetMode);
        e.SetSelected(e.Background == FormSheetMode);
    }
    // Pasted components, also those inside pasted groups, are numbered in list order; each one
    // counts as on the page once it has its number.
    std::vector<TElement*> pasted;
    ForEachObject(std::span(Objects).subspan(first), Descent::Groups, [&pasted](TElement& e) {
        if (e.TypeCode == tcComponent) {
            pasted.push_back(&e);
        }
    });
    // The numbers the page already uses, gathered once: the next number of each prefix of the
    // page's own automatically numbered components, and the labels of fixed designators.
    pasteNumbers_ = {};
    if (!pasted.empty()) {
        const QSet<TElement*> pastedSet(pasted.begin(), pasted.end());
        for (TElement* e : ObjectsOfKinds(Objects, 1u << tcComponent, false)) {
            const auto* c = dynamic_cast<const TElemComponent*>(e);
            if (c == nullptr || pastedSet.contains(e)) {
                continue;
            }
            if (!c->AutoNumber) {
                pasteNumbers_.FixedLabels.insert(c->Designator);
            } else if (std::int64_t& next = pasteNumbers_.Next[c->Designator];
                       next < std::int64_t{c->Number} + 1) {
                next = std::int64_t{c->Number} + 1;
            }
        }
    }
    for (TElement* c : pasted) {
        NumberPastedComponent(*c);
    }
    pasteNumbers_ = {};
    NotifyStateChanged();
    ShowSelectionFrame();
    const TRectF& frame = FrameRect();
    PlacementReference = {static_cast<float>((double(frame.Left) + frame.Right) / 2),
                          static_cast<float>((double(frame.Top) + frame.Bottom) / 2)};
    InstallTool(PageMode::FloatingPlacement, true);
}

TElementPtr TEditor::NewPastedText(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (lines.size() == 1) {
        auto single = std::make_unique<TElemText>();
        // Linked first, so that the page resolves the text's placeholders.
        AttachObject(*single);
        single->SetText(text);
        single->SetPosition({0, 0});
        return single;
    }
    if (lines.back().isEmpty()) {
        lines.removeLast();
    }
    auto block = std::make_unique<TElemTextBlock>();
    AttachObject(*block);
    block->SetLines(lines);
    // A frame at (0, 0) that holds every line.
    double width = 1;
    double height = 0;
    for (const auto& line : block->LineTexts) {
        const TTextExtent extent = line->MeasureText();
        width = std::max(width, extent.Width);
        height += extent.Height;
    }
    block->SetFrameRect({0, 0, static_cast<float>(width), static_cast<float>(std::max(1.0, height))});
    return block;
}

TElementPtr TEditor::NewPastedPicture(const QImage& image) {
    auto picture = std::make_unique<TElemBitmap>();
    if (!picture->SetFromImage(image)) {
        if (OnReadError) {
            OnReadError(TElemBitmap::LoadErrorText());
        }
        return nullptr;
    }
    AttachObject(*picture);
    return picture;
}

void TEditor::NumberPastedComponent(TElement& element) {
    auto* component = dynamic_cast<TElemComponent*>(&element);
    if (component == nullptr || !component->AutoNumber) {
        return;
    }
    // The highest number of the prefix on the page plus one; a number that a fixed designator
    // already shows is skipped. The next pasted component of the prefix continues from here.
    constexpr std::int64_t kLast = std::numeric_limits<std::int32_t>::max();
    std::int64_t& next = pasteNumbers_.Next[component->Designator];
    next = std::clamp<std::int64_t>(next, 1, kLast);
    while (next < kLast &&
           pasteNumbers_.FixedLabels.contains(component->Designator + QString::number(next))) {
        ++next;
    }
    component->SetNumber(static_cast<std::int32_t>(next));
    next = std::min(next + 1, kLast);
}

} // namespace korvo
