// Form-sheet files and what loading one does to the shown page: the byte-identical round trip, both
// header forms replacing only the form-sheet layer as one undo step, files of another kind refused,
// damaged files that change nothing, and placeholders expanded with the variables the file brings.
#include "document/document.h"
#include "document/documentfile.h"
#include "document/placeholders.h"
#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/group.h"
#include "objects/processstate.h"
#include "objects/solderpoint.h"
#include "objects/text.h"
#include "support/object_builders.h"
#include "support/page_builders.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace korvo {
namespace {

using test::Dot;
using test::Line;
using test::Rect;

const QString kName = QStringLiteral("frame.sbk");

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The records of the objects of one layer, in list order.
QByteArray LayerBytes(const TEditor& page, bool formSheet) {
    StreamWriter out;
    for (const TElementPtr& e : page.Objects) {
        if (e->Background == formSheet) {
            out.WriteByte(e->TypeCode);
            e->SaveToStream(out);
        }
    }
    return out.TakeData();
}

// A page whose every object is in the form sheet: one of each drawn kind and a group.
void FillFormSheet(TEditor& page) {
    test::AddEveryDrawnKind(page);
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(Rect(10, 700, 60, 740));
    group->Children.push_back(Line({0, 750}, {30, 750}));
    page.AddObject(std::move(group));
    for (const TElementPtr& e : page.Objects) {
        e->SetBackground(true);
    }
}

// A form-sheet file of version 70 written by the program, with one variable.
QByteArray Version70Form() {
    TDocument source;
    FillFormSheet(source.AddPage(QStringLiteral("Frame")));
    source.DocumentVariables = {{QStringLiteral("Project"), QStringLiteral("Beta")}};
    return SaveDocumentBytes(source, DocumentFileMode::FormSheet);
}

// A form sheet of version 40: no header, the object list from the first byte.
QByteArray Version40Form() {
    StreamWriter out;
    out.WriteInt32(1);
    for (const float x : {5.0f, 9.0f}) {
        out.WriteByte(tcSolderPoint);
        Dot({x, x})->SaveToStream(out);
    }
    return out.TakeData();
}

// A document whose shown page (the second) holds drawing objects and a form sheet of its own; the
// variable table holds Project = Alpha. Questions are counted and answered No.
struct Target {
    TDocument document;
    TEditor* page = nullptr;
    int questions = 0;

    Target() {
        document.AddPage(QStringLiteral("One")).AddObject(Dot({1, 1}));
        page = &document.AddPage(QStringLiteral("Two"));
        page->AddObject(Line({0, 0}, {50, 50}));
        auto oldFrame = Rect(0, 0, 2970, 2100);
        oldFrame->Background = true;
        page->AddObject(std::move(oldFrame));
        page->AddObject(Dot({20, 20}));
        auto oldTitle = std::make_unique<TElemText>();
        oldTitle->SetText(QStringLiteral("Old title"));
        oldTitle->Background = true;
        page->AddObject(std::move(oldTitle));
        document.CurrentPageIndex = 1;
        document.DocumentVariables = {{QStringLiteral("Project"), QStringLiteral("Alpha")}};
        document.AskYesNo = [this](const QString&) {
            ++questions;
            return false;
        };
    }

    TFileResult Load(QByteArrayView bytes) {
        return LoadDocumentBytes(document, bytes, DocumentLoadMode::FormSheet, kName);
    }
};

class FormSheetLoad : public ::testing::Test {
protected:
    ScopedValue<int> language_{State().LanguageIndex, 1};
    ScopedValue<bool> option_{State().DesignatorPageNumbers, false};
};

TEST_F(FormSheetLoad, FileWrittenAndReadBackIsByteIdentical) {
    QTemporaryDir dir;
    TDocument source;
    FillFormSheet(source.AddPage(QStringLiteral("Frame")));
    source.Pages[0]->AddObject(Dot({3, 3})); // drawing objects are not part of the form
    source.DocumentVariables = {{QStringLiteral("Project"), QStringLiteral("Pump station")},
                                {QStringLiteral("Rev"), QStringLiteral("B|2")}};
    const QString first = dir.filePath(QStringLiteral("first.sbk"));
    ASSERT_TRUE(SaveDocumentFile(source, first, DocumentFileMode::FormSheet).Ok);
    const QByteArray written = FileBytes(first);
    StreamReader header(written);
    EXPECT_EQ(header.ReadInt32(), -70);
    EXPECT_EQ(header.ReadInt32(), 2); // the variables follow the version

    TDocument copy;
    copy.AddPage(QStringLiteral("Other")).AddObject(Rect(1, 1, 5, 5));
    const TFileResult result = LoadDocumentFile(copy, first, DocumentLoadMode::FormSheet);
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(result.Version, 70);
    EXPECT_EQ(copy.FormSheetFolder, dir.path());
    const QString second = dir.filePath(QStringLiteral("second.sbk"));
    ASSERT_TRUE(SaveDocumentFile(copy, second, DocumentFileMode::FormSheet).Ok);
    EXPECT_EQ(FileBytes(second), written);
}

struct HeaderCase {
    const char* Label;
    std::function<QByteArray()> Bytes;
    int Version;
    // The form-sheet layer the file gives, written by a page holding only it.
    std::function<QByteArray()> Layer;
    int Questions; // the file's Project differs from the table's
};
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.Label;
}

class FormSheetHeaders : public FormSheetLoad, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(FormSheetHeaders, LoadReplacesOnlyTheFormSheetAsOneUndoStep) {
    const HeaderCase& c = GetParam();
    Target t;
    TEditor& page = *t.page;
    const QByteArray drawing = LayerBytes(page, false);
    const QByteArray oldForm = LayerBytes(page, true);
    const QByteArray otherPage = LayerBytes(*t.document.Pages[0], false);

    const TFileResult result = t.Load(c.Bytes());
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(result.Version, c.Version);
    EXPECT_EQ(LayerBytes(page, false), drawing);
    EXPECT_EQ(LayerBytes(page, true), c.Layer());
    EXPECT_EQ(LayerBytes(*t.document.Pages[0], false), otherPage);
    // The form sheet leads the list; nothing is selected.
    EXPECT_TRUE(std::is_partitioned(page.Objects.begin(), page.Objects.end(),
                                    [](const TElementPtr& e) { return e->Background; }));
    EXPECT_EQ(page.SelectedCount(), 0);
    EXPECT_EQ(page.UndoList.size(), 1u);
    EXPECT_TRUE(t.document.DocumentModified);
    EXPECT_EQ(t.questions, c.Questions);

    page.Undo();
    EXPECT_EQ(LayerBytes(page, true), oldForm);
    EXPECT_EQ(LayerBytes(page, false), drawing);
    page.Redo();
    EXPECT_EQ(LayerBytes(page, true), c.Layer());
}

INSTANTIATE_TEST_SUITE_P(Both, FormSheetHeaders,
                         ::testing::Values(HeaderCase{"version 70", Version70Form, 70,
                                                      [] {
                                                          TEditor frame;
                                                          FillFormSheet(frame);
                                                          return LayerBytes(frame, true);
                                                      },
                                                      1},
                                           HeaderCase{
                                               "version 40 without header", Version40Form, 40,
                                               [] {
                                                   TEditor frame;
                                                   for (const float x : {5.0f, 9.0f}) {
                                                       frame.AddObject(Dot({x, x})).SetBackground(true);
                                                   }
                                                   return LayerBytes(frame, true);
                                               },
                                               0}));

// Whatever is refused leaves the page, its history, the variables and the modified flag alone, and
// asks nothing.
void ExpectUnchanged(Target& t, const QByteArray& before) {
    EXPECT_EQ(test::PageBytes(*t.page), before);
    EXPECT_TRUE(t.page->UndoList.empty());
    EXPECT_EQ(t.document.DocumentVariables,
              (std::vector<TDocumentVariable>{{QStringLiteral("Project"), QStringLiteral("Alpha")}}));
    EXPECT_FALSE(t.document.DocumentModified);
    EXPECT_EQ(t.questions, 0);
}

TEST_F(FormSheetLoad, DocumentPageAndLibraryFilesAreRefusedAndTheOldFormStays) {
    TDocument source;
    FillFormSheet(source.AddPage(QStringLiteral("Frame")));
    source.DocumentVariables = {{QStringLiteral("Project"), QStringLiteral("Beta")}};
    const QByteArray document = SaveDocumentBytes(source, DocumentFileMode::Document);
    const QByteArray pageFile = SaveDocumentBytes(source, DocumentFileMode::Page);
    for (const QByteArray& bytes : {document, pageFile, document.first(9)}) {
        SCOPED_TRACE(bytes.size());
        Target t;
        const QByteArray before = test::PageBytes(*t.page);
        const TFileResult result = t.Load(bytes);
        EXPECT_FALSE(result.Ok);
        EXPECT_TRUE(result.ErrorIcon);
        EXPECT_EQ(result.Message,
                  QStringLiteral(
                      "frame.sbk is a circuit diagram or a page, not a form. The form was not changed."));
        ExpectUnchanged(t, before);
    }
}

TEST_F(FormSheetLoad, DamagedFileStopsWithAMessageAndChangesNothing) {
    const QByteArray whole = Version70Form();
    std::vector<std::pair<std::string, QByteArray>> cases;
    for (qsizetype n = 0; n < whole.size(); ++n) {
        cases.emplace_back("cut at " + std::to_string(n), whole.first(n));
    }
    {
        StreamWriter out; // version 70, no variables, more objects than any file holds
        out.WriteInt32(-70);
        out.WriteInt32(0);
        out.WriteInt32(std::numeric_limits<std::int32_t>::max() - 1);
        out.WriteByte(tcSolderPoint);
        cases.emplace_back("huge object count", out.TakeData());
    }
    {
        StreamWriter out; // version 70, more variables than the file holds
        out.WriteInt32(-70);
        out.WriteInt32(1 << 28);
        cases.emplace_back("huge variable count", out.TakeData());
    }
    {
        StreamWriter out; // version 40: the first int32 is the count
        out.WriteInt32(0x7FFFFFF0);
        out.WriteBytes(QByteArray(64, '\0'));
        cases.emplace_back("huge headerless count", out.TakeData());
    }
    {
        QByteArray bytes = Version40Form();
        bytes[4] = char(13); // a type code that does not exist
        cases.emplace_back("unknown type code", bytes);
    }
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        Target t;
        const QByteArray before = test::PageBytes(*t.page);
        const TFileResult result = t.Load(bytes);
        EXPECT_FALSE(result.Ok);
        EXPECT_TRUE(result.Damaged);
        EXPECT_TRUE(result.ErrorIcon);
        EXPECT_TRUE(result.Message.startsWith(QStringLiteral("frame.sbk is damaged")))
            << result.Message.toStdString();
        EXPECT_TRUE(result.Message.endsWith(QStringLiteral("The form was not changed.")));
        ExpectUnchanged(t, before);
    }
}

TEST_F(FormSheetLoad, PlaceholdersShowThePageAndTheVariablesTheFileBrings) {
    TDocument document;
    TPlaceholderResolver resolver(document);
    resolver.AttachNewPages();
    document.AddPage(QStringLiteral("One"));
    document.AddPage(QStringLiteral("Two"));
    document.CurrentPageIndex = 1;

    TDocument source;
    TEditor& frame = source.AddPage(QStringLiteral("Frame"));
    auto title = std::make_unique<TElemText>();
    title->SetText(QStringLiteral("<Drawn> <PAGENO>/<PAGECOUNT>"));
    title->SetBackground(true);
    frame.AddObject(std::move(title));
    source.DocumentVariables = {{QStringLiteral("Drawn"), QStringLiteral("ada")}};

    ASSERT_TRUE(LoadDocumentBytes(document, SaveDocumentBytes(source, DocumentFileMode::FormSheet),
                                  DocumentLoadMode::FormSheet, kName)
                    .Ok);
    const auto* text = dynamic_cast<const TElemText*>(document.Pages[1]->Objects.at(0).get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->ShownText, QStringLiteral("ada 2/2"));
}

} // namespace
} // namespace korvo
