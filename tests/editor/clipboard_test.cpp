// The page and the clipboard: the program's own format, plain text and images, damaged blocks that
// must leave the page, its history and its mode untouched, and the hooks for kinds still to come.
#include "editor/clipboardformat.h"
#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/lines.h"
#include "objects/shapes.h"
#include "objects/text.h"
#include "support/fake_element.h"
#include "support/page_builders.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace korvo {
namespace {

using test::FakeElement;
using test::PageBytes;

// A page that reads components as stand-ins and counts what the paste hooks are asked.
class ClipboardPage : public TEditor {
public:
    // When one of these flags is false, the matching factory returns nullptr, which makes a paste
    // of that kind do nothing.
    bool textKindAvailable = true;
    bool pictureKindAvailable = true;
    // Holds the components passed to NumberPastedComponent, in call order; the pointers point at
    // objects the page owns.
    std::vector<TElement*> numbered;
    // Counts OnObjectsInserted calls. A paste of several objects counts once.
    int objectsInserted = 0;
    std::vector<QString> readErrors;

    // The constructor installs the hooks, so every page made from this class, including fresh ones
    // in single tests, records them.
    ClipboardPage() {
        OnObjectsInserted = [this](std::size_t) { ++objectsInserted; };
        OnReadError = [this](const QString& message) { readErrors.push_back(message); };
    }

protected:
    // Components are read as FakeElement objects; every other type code goes to the page's own
    // factory.
    TElementPtr NewElement(std::uint8_t code) override {
        if (code == tcComponent) {
            return std::make_unique<FakeElement>(tcComponent);
        }
        return TEditor::NewElement(code);
    }
    TElementPtr NewPastedText(const QString& text) override {
        return textKindAvailable ? TEditor::NewPastedText(text) : nullptr;
    }
    TElementPtr NewPastedPicture(const QImage& image) override {
        return pictureKindAvailable ? TEditor::NewPastedPicture(image) : nullptr;
    }
    // Records the component instead of numbering it, so tests can see which pasted objects reached
    // the hook.
    void NumberPastedComponent(TElement& component) override { numbered.push_back(&component); }
};

// Puts arbitrary bytes on the clipboard under a given format. release() hands the QMimeData to
// QClipboard, which takes ownership of it.
void PutOnClipboard(const QString& format, const QByteArray& bytes) {
    auto data = std::make_unique<QMimeData>();
    data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data.release());
}

// Builds a two-point polyline.
std::unique_ptr<TElemPolyline> Wire(TPointF a, TPointF b) {
    auto line = std::make_unique<TElemPolyline>();
    line->AddPoint(a);
    line->AddPoint(b);
    return line;
}

// The source holds three objects: a wire (0, 0)–(100, 0), a rectangle (200, 100)–(300, 160) and a
// wire (0, 50)–(0, 400). The target holds one wire, one undo step and that wire selected, so tests
// can check that a paste leaves each of these alone.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing the clipboard keeps one test's content from reaching the next.
        QGuiApplication::clipboard()->clear();
        source.AddObject(Wire({0, 0}, {100, 0}));
        auto rect = std::make_unique<TElemRect>();
        rect->SetRect({200, 100, 300, 160});
        source.AddObject(std::move(rect));
        source.AddObject(Wire({0, 50}, {0, 400}));
        target.AddObject(Wire({5, 5}, {6, 6}));
        target.PushUndo();
        target.SelectObject(*target.Objects[0], true);
    }

    // Passing true adds each object to the current selection instead of replacing it.
    void SelectInSource(std::initializer_list<std::size_t> indices) {
        for (const std::size_t i : indices) {
            source.SelectObject(*source.Objects[i], true);
        }
    }

    ClipboardPage source;
    ClipboardPage target;
};

TEST_F(ClipboardTest, CopyWithNothingSelectedLeavesTheClipboardAsItWas) {
    QGuiApplication::clipboard()->setText(QStringLiteral("keep me"));
    source.CopySelection();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // With nothing selected, the copy leaves the clipboard as it was.
    EXPECT_FALSE(data->hasFormat(ClipboardMimeType()));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));
}

TEST_F(ClipboardTest, CopyPutsTheSelectedObjectsInTheOwnFormatAlone) {
    EXPECT_TRUE(ClipboardMimeType().contains(QLatin1String("CF_KORVO7")));
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    SelectInSource({0, 2});
    source.CopySelection();
    StreamWriter expected;
    // The expected bytes come from the same serialisation of the selection that the copy uses.
    source.WriteObjects(expected, true);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->data(ClipboardMimeType()), expected.Data());
    // Copying replaces the whole clipboard, so the text put there before is gone.
    EXPECT_FALSE(data->hasText());
}

TEST_F(ClipboardTest, PasteAppendsSelectedFloatingObjectsAndThePlacingClickRecordsTheStateBefore) {
    SelectInSource({1, 2});
    source.CopySelection();
    const QByteArray before = PageBytes(target);
    const std::size_t undoSteps = target.UndoList.size();

    target.PasteClipboard();
    ASSERT_EQ(target.Objects.size(), 3u);
    // The paste clears the target's earlier selection and selects only what it adds.
    EXPECT_FALSE(target.Objects[0]->Selected);
    EXPECT_TRUE(target.Objects[1]->Selected && target.Objects[2]->Selected);
    EXPECT_TRUE(target.Objects[1]->Visible && target.Objects[2]->Visible);
    // Two objects pasted, one notification.
    EXPECT_EQ(target.objectsInserted, 1);
    EXPECT_EQ(target.Mode(), PageMode::FloatingPlacement);
    EXPECT_TRUE(target.FrameShown);
    // The centre of the pasted objects' frame: (0, 50)–(300, 400).
    EXPECT_EQ(target.PlacementReference, TPointF(150, 225));
    StreamWriter pasted;
    target.WriteObjects(pasted, true);
    StreamWriter copied;
    source.WriteObjects(copied, true);
    // Until placement the pasted objects are byte-for-byte the copied ones.
    EXPECT_EQ(pasted.Data(), copied.Data());

    // Nothing is recorded until the objects are placed; the placing click records the state
    // before the paste.
    EXPECT_EQ(target.UndoList.size(), undoSteps);
    // The pending snapshot holds the page as it was before the paste; the placing click moves it
    // into the history.
    EXPECT_FALSE(target.PendingSnapshot.isEmpty());
    // The click lands on the reference point's device position, so the objects are placed where
    // they already float.
    target.PlacingClick(target.PageToDevice(target.PlacementReference));
    EXPECT_EQ(target.UndoList.size(), undoSteps + 1);
    target.Undo();
    EXPECT_EQ(PageBytes(target), before);
}

TEST_F(ClipboardTest, PasteInFormSheetModeJoinsTheLayer) {
    SelectInSource({0});
    source.CopySelection();
    target.FormSheetMode = true;
    target.PasteClipboard();
    ASSERT_EQ(target.Objects.size(), 2u);
    EXPECT_TRUE(target.Objects[1]->Background);
    EXPECT_TRUE(target.Objects[1]->Selected);
}

TEST_F(ClipboardTest, PastedComponentsAreNumberedThroughTheHook) {
    StreamWriter out;
    // A count of 2 is followed by three objects, and the paste adds three (Objects[1] to [3]), so
    // the count is one less than the number of objects.
    out.WriteInt32(2);
    const FakeElement component(tcComponent);
    TElemRect rect;
    // Only the two components reach the numbering hook, in order; the rectangle between them does
    // not.
    for (const TElement* e : std::initializer_list<const TElement*>{&component, &rect, &component}) {
        out.WriteByte(e->TypeCode);
        e->SaveToStream(out);
    }
    PutOnClipboard(ClipboardMimeType(), out.Data());
    target.PasteClipboard();
    ASSERT_EQ(target.numbered.size(), 2u);
    EXPECT_EQ(target.numbered[0], target.Objects[1].get());
    EXPECT_EQ(target.numbered[1], target.Objects[3].get());
}

TEST_F(ClipboardTest, CutCopiesThenDeletesInOneStep) {
    SelectInSource({0, 1});
    source.ShowSelectionFrame();
    StreamWriter expected;
    source.WriteObjects(expected, true);
    // The clipboard gets the bytes of the selection as it was before the delete.
    source.CutSelection();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(ClipboardMimeType()), expected.Data());
    ASSERT_EQ(source.Objects.size(), 1u);
    // The copy and the delete together make a single undo step.
    EXPECT_EQ(source.UndoList.size(), 1u);
}

TEST_F(ClipboardTest, DuplicateCopiesTheSelectionOrDoesNothing) {
    QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
    // With nothing selected nothing happens; text on the clipboard is not pasted instead.
    source.DuplicateSelection();
    EXPECT_EQ(source.Objects.size(), 3u);
    EXPECT_EQ(source.Mode(), PageMode::Edit);

    SelectInSource({2});
    source.DuplicateSelection();
    ASSERT_EQ(source.Objects.size(), 4u);
    // The copy is appended after the original and takes over the selection, and the page enters
    // floating placement.
    EXPECT_FALSE(source.Objects[2]->Selected);
    EXPECT_TRUE(source.Objects[3]->Selected);
    EXPECT_EQ(source.Mode(), PageMode::FloatingPlacement);
}

TEST_F(ClipboardTest, BytesBeyondTheListAreIgnored) {
    SelectInSource({0});
    source.CopySelection();
    // Blocks handed over by other platforms may be rounded up to whole pages.
    const QByteArray padded =
        QGuiApplication::clipboard()->mimeData()->data(ClipboardMimeType()) + QByteArray(64, 'x');
    PutOnClipboard(ClipboardMimeType(), padded);
    target.PasteClipboard();
    // The 64 padding bytes are ignored and exactly one object is pasted.
    EXPECT_EQ(target.Objects.size(), 2u);
}

// --- Damaged blocks ----------------------------------------------------------------------------------

// A block of a whole wire followed by a damaged second object.
QByteArray WireThen(const QByteArray& damage) {
    StreamWriter out;
    out.WriteInt32(1);
    out.WriteByte(tcPolyline);
    // The first object is a complete wire, and the damage follows as the second object's bytes.
    Wire({1, 2}, {3, 4})->SaveToStream(out);
    out.WriteBytes(damage);
    return out.TakeData();
}

QByteArray TextWithHugeLength() {
    TElemText text;
    text.SetText(QStringLiteral("R1"));
    StreamWriter record;
    text.SaveToStream(record);
    QByteArray bytes = record.TakeData();
    // The text's counted string follows the common record and the frame.
    const qsizetype at = static_cast<qsizetype>(kCommonRecordSize + 32);
    // The four length bytes at that offset are overwritten with a huge value.
    bytes.replace(at, 4, QByteArray::fromHex("ffffff7f"));
    // The text's type code goes in front so the record reads as the next object in the list.
    return QByteArray(1, char(tcText)) + bytes;
}

struct DamagedBlock {
    const char* name;
    QByteArray bytes;
    bool reported; // the window is told; a block too short to hold an object is ignored silently
};

// gtest uses this PrintTo to name each parameter in failure messages instead of dumping the
// struct's bytes.
void PrintTo(const DamagedBlock& c, std::ostream* os) {
    *os << c.name;
}

// Reuses ClipboardTest's source and target for every damaged block.
class DamagedClipboardBlock : public ClipboardTest, public ::testing::WithParamInterface<DamagedBlock> {};

TEST_P(DamagedClipboardBlock, LeavesPageHistoryAndModeUntouched) {
    const DamagedBlock& c = GetParam();
    const QByteArray before = PageBytes(target);
    // A copy is kept so the whole history can be compared, not just its length.
    const std::vector<QByteArray> undo = target.UndoList;
    PutOnClipboard(ClipboardMimeType(), c.bytes);

    target.PasteClipboard();
    EXPECT_EQ(PageBytes(target), before);
    EXPECT_EQ(target.UndoList, undo);
    // No redo step means the paste did not record and then roll back a change.
    EXPECT_FALSE(target.CanRedo());
    EXPECT_TRUE(target.PendingSnapshot.isEmpty());
    EXPECT_EQ(target.Mode(), PageMode::Edit);
    EXPECT_TRUE(target.Objects[0]->Selected);
    EXPECT_EQ(target.objectsInserted, 0);
    // A block too short to hold an object is not reported; every other damaged block gives exactly
    // one read error.
    EXPECT_EQ(target.readErrors.size(), c.reported ? 1u : 0u);
}

// Two blocks are ignored silently: the five-byte one and the empty list. The other four each raise
// one read error.
INSTANTIATE_TEST_SUITE_P(
    Page, DamagedClipboardBlock,
    ::testing::Values(
        DamagedBlock{"five bytes", QByteArray::fromHex("0000000004"), false},
        DamagedBlock{"count beyond the data", QByteArray::fromHex("ffffff7f04000000000000"), true},
        DamagedBlock{"type code 13", WireThen(QByteArray::fromHex("0d") + QByteArray(30, '\0')), true},
        // A polyline announcing 100 points and holding two.
        DamagedBlock{"truncated points",
                     WireThen(QByteArray::fromHex("04") + QByteArray(23, '\0') +
                              QByteArray::fromHex("63000000") + QByteArray(16, '\0')),
                     true},
        DamagedBlock{"huge string length", WireThen(TextWithHugeLength()), true},
        DamagedBlock{"empty list", QByteArray::fromHex("ffffffff0000"), false}));

// --- Plain text and images ---------------------------------------------------------------------------

TEST_F(ClipboardTest, PlainTextBecomesATextOrATextBlockAtTheOrigin) {
    struct Case {
        QString text;
        std::uint8_t code;
        QStringList lines;
    };
    // A lone "\r" and "\r\n" both split lines, and a trailing "\n" adds no empty line. A single
    // line becomes a text, more than one a text block.
    const Case cases[] = {
        {QStringLiteral("ab"), tcText, {QStringLiteral("ab")}},
        {QStringLiteral("a\rb"), tcTextBlock, {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\nb\n"), tcTextBlock, {QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A fresh page for each case, so every case starts with no objects and no history.
        ClipboardPage page;
        QGuiApplication::clipboard()->setText(c.text);
        page.PasteClipboard();
        ASSERT_EQ(page.Objects.size(), 1u);
        TElement& pasted = *page.Objects[0];
        EXPECT_EQ(pasted.TypeCode, c.code);
        EXPECT_TRUE(pasted.Selected);
        EXPECT_EQ(pasted.GetReferencePoint(), TPointF(0, 0));
        if (c.code == tcText) {
            EXPECT_EQ(static_cast<TElemText&>(pasted).Text, c.lines.front());
        } else {
            EXPECT_EQ(static_cast<TElemTextBlock&>(pasted).Lines, c.lines);
        }
        // The text is recorded as made, and placing records again.
        EXPECT_EQ(page.UndoList.size(), 1u);
        EXPECT_EQ(page.Mode(), PageMode::FloatingPlacement);
        // A click at (40, 40) places the text and records a second step.
        page.PlacingClick(page.PageToDevice({40, 40}));
        EXPECT_EQ(page.UndoList.size(), 2u);
        // The first undo takes back the placement and keeps the text; the second removes it.
        page.Undo();
        ASSERT_EQ(page.Objects.size(), 1u);
        page.Undo();
        EXPECT_TRUE(page.Objects.empty());
    }
}

TEST_F(ClipboardTest, PastedCharactersTheFileCannotHoldAreReplacedVisibly) {
    ClipboardPage page;
    QStringList notices;
    page.OnReadError = [&](const QString& message) { notices.push_back(message); };
    // The text holds a Cyrillic capital Zhe (U+0416) and a euro sign (U+20AC).
    QGuiApplication::clipboard()->setText(QStringLiteral("R1 \u0416 \u20AC"));
    page.PasteClipboard();
    ASSERT_EQ(page.Objects.size(), 1u);
    // The euro sign is a Windows-1252 character; the Cyrillic letter is not.
    EXPECT_EQ(static_cast<TElemText&>(*page.Objects[0]).Text, QStringLiteral("R1 ? \u20AC"));
    // One notice is given, and it names the character that was replaced.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QChar(0x0416)));
}

TEST_F(ClipboardTest, KindsNotAvailableMakeThePasteANoOp) {
    const QByteArray before = PageBytes(target);
    const std::size_t undoSteps = target.UndoList.size();
    target.textKindAvailable = false;
    target.pictureKindAvailable = false;
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    // A text paste and an image paste are both tried with their kinds switched off, and neither
    // changes the page.
    target.PasteClipboard();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    target.PasteClipboard();
    EXPECT_EQ(PageBytes(target), before);
    EXPECT_EQ(target.UndoList.size(), undoSteps);
    EXPECT_TRUE(target.PendingSnapshot.isEmpty());
    EXPECT_EQ(target.Mode(), PageMode::Edit);
    EXPECT_TRUE(target.Objects[0]->Selected);
}

TEST_F(ClipboardTest, RefusedWhileTheButtonIsHeldALabelIsDraggedOrPastedObjectsFloat) {
    SelectInSource({0});
    source.CopySelection();
    // Each of these conditions on its own refuses the paste, so the target keeps only its own
    // wire.
    target.LeftDown = true;
    target.PasteClipboard();
    target.LeftDown = false;
    target.LabelDrag = true;
    target.PasteClipboard();
    EXPECT_EQ(target.Objects.size(), 1u);
    // A second paste while the first floats would take the first one's pending snapshot: the
    // placing click of duplicate placement pastes the next copy itself.
    target.LabelDrag = false;
    target.PasteClipboard();
    ASSERT_EQ(target.Objects.size(), 2u);
    // The snapshot of the first floating paste is kept to check that neither a second paste nor a
    // duplicate replaces it.
    const QByteArray pending = target.PendingSnapshot;
    target.PasteClipboard();
    target.DuplicateSelection();
    EXPECT_EQ(target.Objects.size(), 2u);
    // Both were refused while the objects float, so the object count and the pending snapshot are
    // unchanged.
    EXPECT_EQ(target.PendingSnapshot, pending);
}

} // namespace
} // namespace korvo
