// Document files: every version of the reader, page and form-sheet files, the round trip of a
// document holding every kind, saves that fail, damage at every byte, the designator-flag reload and
// the variable merge. Older files are written field by field here.

#include "document/document.h"
#include "document/documentfile.h"
#include "editor/page.h"
#include "editor/pagestream.h"
#include "objects/binarystream.h"
#include "objects/bitmap.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/dimension.h"
#include "objects/group.h"
#include "objects/lines.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "objects/solderpoint.h"
#include "objects/text.h"
#include "support/object_builders.h"
#include "support/page_builders.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include <memory>
#include <vector>

namespace korvo {
namespace {

using test::Curve;
using test::Dot;
using test::Line;
using test::Rect;

// A component: a body with two leads ending in contacts, designator and value.
std::unique_ptr<TElemComponent> Component(TPointF at, int number) {
    // The body is a 40 by 20 rectangle at the given corner. Each of the two leads starts at
    // mid-height of the left or right edge and runs 15 units outwards. With at = (500, 800), the
    // leads go from (500, 810) to (485, 810) and from (540, 810) to (555, 810).
    auto c = std::make_unique<TElemComponent>();
    c->Symbol->Children.push_back(Rect(at.X, at.Y, at.X + 40, at.Y + 20));
    for (int k = 0; k < 2; ++k) {
        const TPointF from{k == 0 ? at.X : at.X + 40, at.Y + 10};
        const TPointF to{k == 0 ? from.X - 15 : from.X + 15, from.Y};
        c->Symbol->Children.push_back(Line(from, to));
        auto contact = std::make_unique<TElemContact>();
        // Contacts are numbered 1 and 2. The text is formatted with the contact's own font and
        // height before the contact is placed 2 units right of and 18 above its lead end.
        contact->ContactText = QString::number(k + 1);
        contact->ApplyFormat(contact->ContactText, contact->Font, 0, contact->TextHeight());
        contact->SetPosition({to.X + 2, to.Y - 18});
        c->Symbol->Children.push_back(std::move(contact));
    }
    // The designator is set with AutoNumber on, and its text is placed 40 above the body. The
    // value text sits 5 below the body's bottom edge, since the body is 20 high.
    c->Designator = QStringLiteral("R");
    c->AutoNumber = true;
    c->DesignatorText->SetPosition({at.X, at.Y - 40});
    c->SetNumber(number);
    c->ValueText->SetText(QStringLiteral("4k7"));
    c->ValueText->SetPosition({at.X, at.Y + 25});
    return c;
}

// One object of every kind, attributes away from their defaults, one of them in the form sheet.
void FillWithEveryKind(TEditor& page, float shift = 0) {
    // The shift is passed on to the drawn kinds and also moves the component. The group, dot,
    // picture and dimension stay at fixed places.
    test::AddEveryDrawnKind(page, shift);

    // The group holds a rectangle and a line, so a group record with children is written too.
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(Rect(10, 700, 60, 740));
    group->Children.push_back(Line({0, 750}, {30, 750}));
    page.AddObject(std::move(group));

    page.AddObject(Component({500 + shift, 800}, 7));
    page.AddObject(Dot({515, 810}));

    // The picture is 24 by 16 pixels, filled with one colour, and moved to (1000, 1000). The
    // result of SetFromImage is ignored.
    auto picture = std::make_unique<TElemBitmap>();
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(qRgb(30, 120, 200));
    (void)picture->SetFromImage(image);
    picture->MoveBy({1000, 1000});
    page.AddObject(std::move(picture));

    // The dimension runs 300 units along y = 1200, with C equal to A and an offset of -30.
    auto dimension = std::make_unique<TElemDimension>();
    dimension->A = {100, 1200};
    dimension->B = {400, 1200};
    dimension->C = {100, 1200};
    dimension->Offset = -30;
    page.AddObject(std::move(dimension));
}

// --- Older byte forms, written field by field ------------------------------------------------------------

// A page of an older file: sheet fields and objects whose records every version shares (solder
// points and Bézier curves), guide lines, and the fields of its version after them.
struct LegacyPage {
    QString Name;
    // This is the stored paper byte. The version cases show that 2 reads as 5 in files before
    // version 70.
    std::uint8_t PaperFormat = 2;
    // These are the numbers of solder points and Bézier curves written, dots first. The default
    // page holds one dot and no curve.
    int Dots = 1;
    int Curves = 0;
    // This is the position of the single horizontal guide line written.
    float HorizontalGuide = 150;
    // The zero point is written only from version 60 on.
    TPointF ZeroPoint{12, 34};
    // Scale, unit divisor and description are written only from version 70 on.
    double Scale = 2.5;
    std::int32_t UnitDivisor = 10;
    QString Description = QStringLiteral("Supply");
};

// The fields go in this order: name, height, width, paper byte, a flag, grid, scroll position, a
// float, the object list, the two guide lists, and then the fields of newer versions.
void WriteLegacyPage(StreamWriter& out, const LegacyPage& page, int version) {
    out.WriteShortString(page.Name, kPageNameCapacity);
    out.WriteInt32(210); // height
    out.WriteInt32(297); // width
    out.WriteByte(page.PaperFormat);
    out.WriteBool(false);
    out.WriteInt32(10); // grid
    out.WriteInt32(0);  // scroll x
    out.WriteInt32(0);  // scroll y
    out.WriteFloat(0.5f);
    // Lists are stored by their last index. One dot and no curves gives 0, and an empty page gives
    // -1.
    out.WriteInt32(page.Dots + page.Curves - 1);
    for (int i = 0; i < page.Dots; ++i) {
        out.WriteByte(tcSolderPoint);
        // Dot i sits at (10·i, 5), so the second dot is at (10, 5).
        Dot({10.0f * static_cast<float>(i), 5})->SaveToStream(out);
    }
    for (int i = 0; i < page.Curves; ++i) {
        out.WriteByte(tcBezier);
        Curve(100.0f * static_cast<float>(i))->SaveToStream(out);
    }
    out.WriteInt32(0); // one horizontal guide line
    out.WriteFloat(page.HorizontalGuide);
    out.WriteInt32(-1); // no vertical one
    if (version >= 60) {
        out.WritePoint(page.ZeroPoint);
    }
    if (version >= 70) {
        out.WriteDouble(page.Scale);
        out.WriteInt32(page.UnitDivisor);
        // The description goes as Cp1252 bytes after a 32-bit length, so "Supply" gives a length
        // of 6.
        const QByteArray description = ToCp1252(page.Description);
        out.WriteInt32(static_cast<std::int32_t>(description.size()));
        out.WriteBytes(description);
    }
}

// Each variable is written as "Name|Value" in Cp1252 with its length stored twice, as an int32 and
// as a byte. For example, "rev|3" gives 5 and 5. Above 255, the byte cast keeps only the low 8
// bits.
void WriteVariables(StreamWriter& out, const std::vector<TDocumentVariable>& variables) {
    out.WriteInt32(static_cast<std::int32_t>(variables.size()));
    for (const TDocumentVariable& v : variables) {
        const QByteArray entry = ToCp1252(v.Name + QLatin1Char('|') + v.Value);
        out.WriteInt32(static_cast<std::int32_t>(entry.size()));
        out.WriteByte(static_cast<std::uint8_t>(entry.size()));
        out.WriteBytes(entry);
    }
}

struct LegacyDocument {
    int Version = 70;
    std::vector<TDocumentVariable> Variables;
    bool DesignatorPageNumbers = false;
    bool TabPageNumbers = false;
    std::int32_t CurrentPage = 0;
    std::vector<LegacyPage> Pages;
    // Overrides the stored last page index (otherwise Pages.size() − 1).
    std::optional<std::int32_t> LastPageIndex;
    // A page file leaves out the flag bytes of the newest version.
    bool PageFile = false;
};

// The signature is "KORVO" plus the version in a short string of capacity 10, 11 bytes in all.
// Variables follow from version 60 on. The two flag bytes stand before the page indexes above
// version 60, except in a page file, and after the pages from 50 to 60. Version 40 has no flag
// bytes. So a version-60 page file still carries its flags, after its page.
QByteArray LegacyBytes(const LegacyDocument& d) {
    StreamWriter out;
    out.WriteShortString(QStringLiteral("KORVO%1").arg(d.Version), 10);
    if (d.Version >= 60) {
        WriteVariables(out, d.Variables);
    }
    const auto writeFlags = [&] {
        out.WriteBool(d.DesignatorPageNumbers);
        out.WriteBool(d.TabPageNumbers);
    };
    if (d.Version > 60 && !d.PageFile) {
        writeFlags();
    }
    out.WriteInt32(d.CurrentPage);
    // By default the last index is the page count minus one, so no pages gives -1.
    out.WriteInt32(d.LastPageIndex.value_or(static_cast<std::int32_t>(d.Pages.size()) - 1));
    for (const LegacyPage& page : d.Pages) {
        WriteLegacyPage(out, page, d.Version);
    }
    if (d.Version >= 50 && d.Version <= 60) {
        writeFlags();
    }
    return out.TakeData();
}

// --- Shared helpers
// -----------------------------------------------------------------------------------------

const QString kName = QStringLiteral("plan.krv");

void AddGuide(TGuideList& list, float position) {
    auto guide = std::make_unique<TGuideLine>();
    guide->Position = position;
    list.push_back(std::move(guide));
}

// Both wrappers pass kName, the file name that load messages begin with.
QByteArray Save(const TDocument& document, DocumentFileMode mode = DocumentFileMode::Document) {
    return SaveDocumentBytes(document, mode);
}

TFileResult Load(TDocument& document, QByteArrayView bytes,
                 DocumentLoadMode mode = DocumentLoadMode::Document) {
    return LoadDocumentBytes(document, bytes, mode, kName);
}

std::vector<QString> PageNames(const TDocument& document) {
    std::vector<QString> names;
    for (const auto& page : document.Pages) {
        names.push_back(page->PageName);
    }
    return names;
}

// Type codes in list order let pages be compared without comparing every field.
std::vector<int> Codes(const TElementList& objects) {
    std::vector<int> codes;
    for (const auto& e : objects) {
        codes.push_back(e->TypeCode);
    }
    return codes;
}

// A file that cannot be opened gives empty bytes.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every test runs in English with the designator option clear, and leaves both as they were.
class DocumentFile : public ::testing::Test {
protected:
    // ScopedValue sets the field for the object's lifetime. Each test body therefore runs with
    // language 1, which gives the English texts expected below, and with the designator option
    // off.
    ScopedValue<int> language_{State().LanguageIndex, 1};
    ScopedValue<bool> option_{State().DesignatorPageNumbers, false};
};

// --- Versions
// ------------------------------------------------------------------------------------------------

struct VersionCase {
    int Version;
    bool Variables;           // the list is stored
    bool Flags;               // flag bytes are stored (before or after the pages)
    bool ZeroPoint;           // page records carry the zero point
    bool SheetFields;         // page records carry scale, unit and description
    std::uint8_t PaperFormat; // what the stored paper byte 2 becomes
};
// gtest prints this label to name the parameter when a case fails.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << "version " << c.Version;
}

class DocumentVersions : public DocumentFile, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(DocumentVersions, ReadEverythingTheirVersionStores) {
    const VersionCase& c = GetParam();
    LegacyDocument file;
    file.Version = c.Version;
    file.Variables = {{QStringLiteral("Project"), QStringLiteral("Alpha")},
                      {QStringLiteral("rev"), QStringLiteral("3")}};
    file.TabPageNumbers = true;
    file.CurrentPage = 1;
    // Main holds two dots and then one curve. Relays keeps the default single dot.
    file.Pages = {{.Name = QStringLiteral("Main"), .Dots = 2, .Curves = 1},
                  {.Name = QStringLiteral("Relays")}};

    TDocument document;
    const TFileResult result = Load(document, LegacyBytes(file));
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(result.Version, c.Version);
    EXPECT_EQ(PageNames(document), (std::vector<QString>{QStringLiteral("Main"), QStringLiteral("Relays")}));
    EXPECT_EQ(document.CurrentPageIndex, 1);
    // Files before version 60 store no variables, so the table stays empty.
    EXPECT_EQ(document.DocumentVariables, c.Variables ? file.Variables : std::vector<TDocumentVariable>{});
    // TabPageNumbers was written true, so it reads true only where the version stores flag bytes.
    EXPECT_EQ(document.TabPageNumbers, c.Flags);
    // A freshly loaded document is not marked modified.
    EXPECT_FALSE(document.DocumentModified);

    const TEditor& main = *document.Pages[0];
    EXPECT_EQ(Codes(main.Objects), (std::vector<int>{tcSolderPoint, tcSolderPoint, tcBezier}));
    EXPECT_EQ(static_cast<const TElemSolderPoint&>(*main.Objects[1]).Center, (TPointF{10, 5}));
    EXPECT_EQ(Codes(document.Pages[1]->Objects), (std::vector<int>{tcSolderPoint}));
    // Paper byte 2 becomes 5 before version 70 and stays 2 in version 70.
    EXPECT_EQ(main.PaperFormat, c.PaperFormat);
    ASSERT_EQ(main.HorizontalGuides.size(), 1u);
    EXPECT_EQ(main.HorizontalGuides[0]->Position, 150);
    // Fields the version does not store keep their defaults: zero point (0, 0), scale 1, divisor 1
    // and an empty description.
    EXPECT_EQ(main.ZeroPoint, c.ZeroPoint ? (TPointF{12, 34}) : TPointF{});
    EXPECT_EQ(main.Scale, c.SheetFields ? 2.5 : 1.0);
    EXPECT_EQ(main.UnitDivisor, c.SheetFields ? 10 : 1);
    EXPECT_EQ(main.PageDescription, c.SheetFields ? QStringLiteral("Supply") : QString());
    // The file version is the read one only while the file is read.
    EXPECT_EQ(State().FileVersion, kNewestFileVersion);
}

// Each version adds to the one before. Version 50 adds flag bytes after the pages. Version 60 adds
// variables and the zero point. Version 62 moves the flags before the pages. Version 70 adds
// scale, unit and description, and keeps the paper byte as stored.
INSTANTIATE_TEST_SUITE_P(All, DocumentVersions,
                         ::testing::Values(VersionCase{40, false, false, false, false, 5},
                                           VersionCase{50, false, true, false, false, 5},
                                           VersionCase{60, true, true, true, false, 5},
                                           VersionCase{62, true, true, true, false, 5},
                                           VersionCase{70, true, true, true, true, 2}));

// --- Header values and signatures
// -----------------------------------------------------------------------------

struct HeaderCase {
    const char* Label;
    std::int32_t CurrentPage;
    std::optional<std::int32_t> LastPageIndex;
    int Pages;             // pages stored
    std::size_t PagesRead; // pages in the document afterwards
    int Current;           // page shown afterwards
};
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.Label;
}

class DocumentHeader : public DocumentFile, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(DocumentHeader, SelectsAnExistingPageAndNeverLeavesTheDocumentEmpty) {
    const HeaderCase& c = GetParam();
    LegacyDocument file;
    file.CurrentPage = c.CurrentPage;
    file.LastPageIndex = c.LastPageIndex;
    for (int i = 0; i < c.Pages; ++i) {
        file.Pages.push_back({.Name = QStringLiteral("P%1").arg(i)});
    }
    TDocument document;
    const TFileResult result = Load(document, LegacyBytes(file));
    EXPECT_TRUE(result.Ok) << result.Message.toStdString();
    ASSERT_EQ(document.Pages.size(), c.PagesRead);
    EXPECT_EQ(document.CurrentPageIndex, c.Current);
    // With no page stored, one empty page is made with the default English name.
    if (c.Pages == 0) {
        EXPECT_EQ(document.Pages[0]->PageName, QStringLiteral("Page 1"));
        EXPECT_TRUE(document.Pages[0]->Objects.empty());
    }
}

// A negative current page becomes 0, and one beyond the last becomes the last. A last index of -1
// or below reads no pages. One empty page is then made and shown, even when page 4 was stored as
// current.
INSTANTIATE_TEST_SUITE_P(
    All, DocumentHeader,
    ::testing::Values(HeaderCase{"current page 1 of 3", 1, std::nullopt, 3, 3, 1},
                      HeaderCase{"negative current page counts as 0", -3, std::nullopt, 2, 2, 0},
                      HeaderCase{"current page beyond the last", 9, std::nullopt, 2, 2, 1},
                      HeaderCase{"last index -1 gives one empty page", 0, -1, 0, 1, 0},
                      HeaderCase{"last index -5 gives one empty page", 4, -5, 0, 1, 0}));

struct SignatureCase {
    const char* Label;
    QByteArray Bytes;
    bool UnknownVersion; // a Korvo file of a version this reader refuses
};
void PrintTo(const SignatureCase& c, std::ostream* os) {
    *os << c.Label;
}

// After the signature comes the smallest body of the newest layout: no variables, two zero flag
// bytes, current page 0 and last index -1. So only the signature decides the outcome.
QByteArray WithSignature(const QString& signature) {
    StreamWriter out;
    out.WriteShortString(signature, 10);
    out.WriteInt32(0); // no variables
    out.WriteZeros(2);
    out.WriteInt32(0);
    out.WriteInt32(-1);
    return out.TakeData();
}

class DocumentSignature : public DocumentFile, public ::testing::WithParamInterface<SignatureCase> {};

TEST_P(DocumentSignature, IsRefusedWithAMessageAndOneEmptyPage) {
    const SignatureCase& c = GetParam();
    TDocument document;
    // The page already there is dropped, because a refused file leaves only one empty default
    // page.
    document.AddPage(QStringLiteral("before"));
    const TFileResult result = Load(document, c.Bytes);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.ErrorIcon);
    EXPECT_FALSE(result.Damaged);
    // For an unknown version, only the file name at the start and the word "version" are checked.
    if (c.UnknownVersion) {
        EXPECT_TRUE(result.Message.startsWith(kName)) << result.Message.toStdString();
        EXPECT_TRUE(result.Message.contains(QStringLiteral("version"))) << result.Message.toStdString();
    } else {
        EXPECT_EQ(result.Message, kName + QStringLiteral(" has not the Korvo file format."));
    }
    EXPECT_EQ(PageNames(document), std::vector<QString>{QStringLiteral("Page 1")});
}

// The eight bytes hold a length byte of 7 and seven letters, but not the padded field, so the file
// ends inside the signature. Signatures with other letters or a length of 4 count as another
// format. KORVO with a newer, non-numeric, missing or too old version counts as an unknown
// version.
INSTANTIATE_TEST_SUITE_P(
    All, DocumentSignature,
    ::testing::Values(SignatureCase{"empty file", QByteArray(), false},
                      SignatureCase{"shorter than the signature", QByteArray("\x07KORVO70", 8), false},
                      SignatureCase{"other letters", WithSignature(QStringLiteral("KORVX70")), false},
                      SignatureCase{"length byte too short", WithSignature(QStringLiteral("KORV")), false},
                      SignatureCase{"newer version", WithSignature(QStringLiteral("KORVO71")), true},
                      SignatureCase{"letter in the version", WithSignature(QStringLiteral("KORVO7a")), true},
                      SignatureCase{"version missing", WithSignature(QStringLiteral("KORVO")), true},
                      SignatureCase{"version below the oldest", WithSignature(QStringLiteral("KORVO39")),
                                    true}));

struct LanguageCase {
    int Language;
    const char* PageName;
    const char* NotKorvo;
    const char* DamageWord;
};

TEST_F(DocumentFile, FailuresSpeakTheUserInterfaceLanguage) {
    const LanguageCase cases[] = {
        {0, "Blatt 1", "plan.krv hat nicht das Korvo-Dateiformat.", "beschädigt"},
        {1, "Page 1", "plan.krv has not the Korvo file format.", "damaged"},
        {2, "Page 1", "plan.krv n´est pas un fichier au format Korvo.", "endommagé"},
    };
    LegacyDocument file;
    file.Pages = {{.Name = QStringLiteral("Main")}};
    // Dropping the last 3 bytes cuts into the page record, which reads as damage.
    const QByteArray truncated = LegacyBytes(file).chopped(3);
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.Language);
        ScopedValue language(State().LanguageIndex, c.Language);
        // The same document takes both loads. The refused one leaves a single page named in the
        // current language.
        TDocument document;
        const TFileResult notKorvo = Load(document, QByteArray("plain text file"));
        EXPECT_EQ(notKorvo.Message, QString::fromUtf8(c.NotKorvo));
        EXPECT_EQ(PageNames(document), std::vector<QString>{QString::fromUtf8(c.PageName)});

        const TFileResult damaged = Load(document, truncated);
        EXPECT_TRUE(damaged.Message.contains(kName));
        EXPECT_TRUE(damaged.Message.contains(QString::fromUtf8(c.DamageWord)))
            << damaged.Message.toStdString();
    }
}

// --- Page files and form sheets
// -----------------------------------------------------------------------------

TEST_F(DocumentFile, PageFileHoldsTheShownPageAndIsAppendedAndSelected) {
    TDocument source;
    // Only the shown second page goes into the page file. The first page and its dot stay behind.
    source.AddPage(QStringLiteral("First")).AddObject(Dot({1, 1}));
    TEditor& shown = source.AddPage(QStringLiteral("Second"));
    FillWithEveryKind(shown);
    source.CurrentPageIndex = 1;
    source.DocumentVariables = {{QStringLiteral("Sheet"), QStringLiteral("2")}};
    const QByteArray pageFile = Save(source, DocumentFileMode::Page);
    // Signature, variables, indexes 0 and 0, no flag bytes: the page record follows at once.
    StreamReader header(pageFile);
    header.Skip(11 + 4 + 4 + 1 + 7); // signature, count, "Sheet|2"
    // Both indexes are 0 even though the second page was shown, since the file holds that page
    // alone.
    EXPECT_EQ(header.ReadInt32(), 0);
    EXPECT_EQ(header.ReadInt32(), 0);
    EXPECT_EQ(header.ReadShortString(kPageNameCapacity), QStringLiteral("Second"));

    TDocument document;
    document.AddPage(QStringLiteral("Mine"));
    document.DocumentVariables = {{QStringLiteral("Project"), QStringLiteral("Alpha")}};
    // Appending keeps Mine, adds the page after it, shows it and marks the document modified. The
    // new variable name Sheet joins the table after Project.
    const TFileResult result = Load(document, pageFile, DocumentLoadMode::Append);
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(PageNames(document), (std::vector<QString>{QStringLiteral("Mine"), QStringLiteral("Second")}));
    EXPECT_EQ(document.CurrentPageIndex, 1);
    EXPECT_TRUE(document.DocumentModified);
    EXPECT_EQ(Codes(document.Pages[1]->Objects), Codes(shown.Objects));
    EXPECT_EQ(document.DocumentVariables,
              (std::vector<TDocumentVariable>{{QStringLiteral("Project"), QStringLiteral("Alpha")},
                                              {QStringLiteral("Sheet"), QStringLiteral("2")}}));
}

TEST_F(DocumentFile, OldPageFileCarriesItsFlagsAfterThePageAndIsNotReadTwice) {
    LegacyDocument file;
    file.Version = 60;
    // A version-60 page file still has its flag bytes, after the page record.
    file.PageFile = true;
    file.DesignatorPageNumbers = true;
    file.TabPageNumbers = true;
    file.Pages = {{.Name = QStringLiteral("Old"), .Dots = 3}};
    TDocument document;
    document.AddPage(QStringLiteral("Mine"));
    int created = 0;
    // The hook counts page creations. A count of one shows the page was read once, although the
    // file's designator flag differs from the option, which was off.
    document.CreatePage = [&](const QString& name) -> TEditor& {
        ++created;
        document.Pages.push_back(std::make_unique<TEditor>());
        document.Pages.back()->PageName = name;
        return *document.Pages.back();
    };
    ASSERT_TRUE(Load(document, LegacyBytes(file), DocumentLoadMode::Append).Ok);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(PageNames(document), (std::vector<QString>{QStringLiteral("Mine"), QStringLiteral("Old")}));
    EXPECT_EQ(document.Pages[1]->Objects.size(), 3u);
    EXPECT_TRUE(document.TabPageNumbers);
    // The file's flag sets the shared designator option, and the fixture turns it off again
    // afterwards.
    EXPECT_TRUE(TDocument::DesignatorPageNumbers());
}

struct FormSheetCase {
    const char* Label;
    std::function<QByteArray()> Bytes;
    int Version;
    std::size_t Objects;
    std::vector<TDocumentVariable> Variables; // after the merge into a table holding Project=Alpha
};
void PrintTo(const FormSheetCase& c, std::ostream* os) {
    *os << c.Label;
}

class FormSheetFile : public DocumentFile, public ::testing::WithParamInterface<FormSheetCase> {};

TEST_P(FormSheetFile, ObjectsJoinTheShownPageFormSheetInFront) {
    const FormSheetCase& c = GetParam();
    TDocument document;
    document.AddPage(QStringLiteral("One"));
    TEditor& page = document.AddPage(QStringLiteral("Two"));
    page.AddObject(Rect(0, 0, 10, 10));
    document.CurrentPageIndex = 1;
    document.DocumentVariables = {{QStringLiteral("Project"), QStringLiteral("Alpha")}};

    // A form sheet goes onto the shown page rather than into a new one.
    const TFileResult result = Load(document, c.Bytes(), DocumentLoadMode::FormSheet);
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(result.Version, c.Version);
    // The loaded objects come in front of the existing rectangle, so that rectangle is last.
    ASSERT_EQ(page.Objects.size(), c.Objects + 1);
    for (std::size_t i = 0; i < c.Objects; ++i) {
        EXPECT_TRUE(page.Objects[i]->Background) << i;
    }
    EXPECT_EQ(page.Objects.back()->TypeCode, tcRect);
    EXPECT_FALSE(page.Objects.back()->Background);
    EXPECT_TRUE(document.Pages[0]->Objects.empty());
    EXPECT_TRUE(document.DocumentModified);
    // Variables merge as they do for a page file. A name already present in another case, with the
    // same value, adds nothing.
    EXPECT_EQ(document.DocumentVariables, c.Variables);
}

// Saving as a form sheet writes only the objects marked Background, so this file holds three: the
// rectangle and the two dots.
QByteArray FormSheetOfVersion70() {
    TDocument source;
    TEditor& page = source.AddPage(QStringLiteral("Frame"));
    FillWithEveryKind(page); // one rectangle of it is in the form sheet
    for (float x : {5.0f, 6.0f}) {
        auto dot = Dot({x, x});
        dot->Background = true;
        page.AddObject(std::move(dot));
    }
    source.DocumentVariables = {{QStringLiteral("Drawn"), QStringLiteral("ada")}};
    const QByteArray bytes = Save(source, DocumentFileMode::FormSheet);
    // The int32 is stored lowest byte first, so −70 appears as ba ff ff ff.
    EXPECT_EQ(bytes.first(4), QByteArray::fromHex("baffffff")); // int32 −70
    return bytes;
}

// This writes a bare object list: the last index, then each dot record after its type byte. A
// count of 0 writes only -1.
QByteArray DotList(int count) {
    StreamWriter out;
    out.WriteInt32(count - 1);
    for (int i = 0; i < count; ++i) {
        out.WriteByte(tcSolderPoint);
        Dot({static_cast<float>(i), 0})->SaveToStream(out);
    }
    return out.TakeData();
}

// Version 60 form sheets have no page fields, only the negated version, the variables and the
// objects. PROJECT matches Project with the same value, so only Form is added and the table keeps
// its own spelling.
QByteArray FormSheetOfVersion60() {
    StreamWriter out;
    out.WriteInt32(-60);
    WriteVariables(out, {{QStringLiteral("PROJECT"), QStringLiteral("Alpha")},
                         {QStringLiteral("Form"), QStringLiteral("A3")}});
    out.WriteBytes(DotList(1));
    return out.TakeData();
}

// Lists without a version head read as version 40. That includes the empty list whose first int32
// is -1, which is not taken as a version.
INSTANTIATE_TEST_SUITE_P(
    All, FormSheetFile,
    ::testing::Values(FormSheetCase{"version 70",
                                    FormSheetOfVersion70,
                                    70,
                                    3,
                                    {{QStringLiteral("Project"), QStringLiteral("Alpha")},
                                     {QStringLiteral("Drawn"), QStringLiteral("ada")}}},
                      FormSheetCase{"version 60",
                                    FormSheetOfVersion60,
                                    60,
                                    1,
                                    {{QStringLiteral("Project"), QStringLiteral("Alpha")},
                                     {QStringLiteral("Form"), QStringLiteral("A3")}}},
                      FormSheetCase{"version 40 without header",
                                    [] { return DotList(2); },
                                    40,
                                    2,
                                    {{QStringLiteral("Project"), QStringLiteral("Alpha")}}},
                      FormSheetCase{"version 40, empty list",
                                    [] { return DotList(0); },
                                    40,
                                    0,
                                    {{QStringLiteral("Project"), QStringLiteral("Alpha")}}}));

// A negated version above 70 is refused, and the shown page receives nothing.
TEST_F(DocumentFile, FormSheetOfANewerVersionIsRefused) {
    StreamWriter out;
    out.WriteInt32(-71);
    out.WriteBytes(DotList(1));
    TDocument document;
    document.AddPage(QStringLiteral("One"));
    const TFileResult result = Load(document, out.Data(), DocumentLoadMode::FormSheet);
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Message.isEmpty());
    EXPECT_TRUE(document.Pages[0]->Objects.empty());
}

// --- Round trip
// ------------------------------------------------------------------------------------------------

TEST_F(DocumentFile, DocumentOfEveryKindWritesTheSameBytesAfterReadingThem) {
    TDocument document;
    for (int i = 0; i < 3; ++i) {
        // The three pages differ in shift, guides, sheet fields, paper byte and portrait flag, so
        // every page field is written away from its default.
        TEditor& page = document.AddPage(QStringLiteral("Page %1").arg(i + 1));
        FillWithEveryKind(page, static_cast<float>(i) * 7);
        AddGuide(page.HorizontalGuides, 100.5f + static_cast<float>(i));
        AddGuide(page.VerticalGuides, 300);
        AddGuide(page.VerticalGuides, 333.25f);
        page.ZeroPoint = {25.5f, -4};
        page.Scale = 0.5 + i;
        page.UnitDivisor = 10;
        page.PageDescription = QStringLiteral("Beschreibung %1 – Ä").arg(i);
        page.PaperFormat = static_cast<std::uint8_t>(3 + i);
        page.Portrait = i == 1;
        page.Grid = 25;
    }
    document.CurrentPageIndex = 2;
    // The value "B|2" holds a bar. The reader splits at the first bar only, so the value comes
    // back whole.
    document.DocumentVariables = {{QStringLiteral("Project"), QStringLiteral("Pump station")},
                                  {QStringLiteral("Rev"), QStringLiteral("B|2")}};
    document.TabPageNumbers = true;
    TDocument::SetDesignatorPageNumbers(true);
    const QByteArray first = Save(document);
    // The first 11 bytes are length byte 7, "KORVO70", and zeros that pad the field to its 10-byte
    // capacity.
    EXPECT_EQ(first.first(11), QByteArray("\x07KORVO70\0\0\0", 11));

    // The option is cleared before reading, so the true value seen afterwards comes from the file.
    TDocument::SetDesignatorPageNumbers(false);
    TDocument copy;
    {
        // Picture keys are unique in a run: with the keys of this run forgotten the pictures read
        // keep the keys they were written with.
        ScopedValue freshKeys(Ids().ImageIds, ImageIdCounter{});
        const TFileResult result = Load(copy, first);
        ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    }
    EXPECT_TRUE(TDocument::DesignatorPageNumbers());
    EXPECT_TRUE(copy.TabPageNumbers);
    EXPECT_EQ(copy.CurrentPageIndex, 2);
    EXPECT_EQ(copy.DocumentVariables, document.DocumentVariables);
    ASSERT_EQ(copy.Pages.size(), 3u);
    EXPECT_EQ(Codes(copy.Pages[1]->Objects), Codes(document.Pages[1]->Objects));
    // Reading the bytes and writing them again gives the same bytes.
    EXPECT_EQ(Save(copy), first);
}

// --- Saving
// -----------------------------------------------------------------------------------------------------

// A saved document, changed afterwards: an undo step on its page and a page-level change.
struct ChangedDocument {
    QTemporaryDir dir;
    QString path;
    QByteArray original;
    TDocument document;

    // The document is saved once to plan.krv7 in the temporary folder, with its bytes kept as
    // original. An undo step and 500 more dots then make the unsaved state larger than the file.
    ChangedDocument() {
        path = dir.filePath(QStringLiteral("plan.krv7"));
        TEditor& page = document.AddPage(QStringLiteral("Main"));
        FillWithEveryKind(page);
        EXPECT_TRUE(SaveDocumentFile(document, path, DocumentFileMode::Document).Ok);
        original = FileBytes(path);
        page.PushUndo();
        for (int i = 0; i < 500; ++i) {
            page.AddObject(Dot({static_cast<float>(i), 3}));
        }
        document.DocumentModified = true;
    }
    // The failed save changed nothing: file, name, dirty state, history.
    void ExpectUntouched() const {
        EXPECT_EQ(FileBytes(path), original);
        EXPECT_EQ(document.DocumentFileName, path);
        EXPECT_TRUE(document.DocumentModified);
        EXPECT_TRUE(document.Pages[0]->CanUndo());
        // Only the one file remains, so the save left no other file in the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.krv7")});
    }
};

TEST_F(DocumentFile, SaveClearsHistoryAndModifiedOnlyForTheDocumentItself) {
    struct Case {
        DocumentFileMode Mode;
        bool Backup;
        bool Cleared;
    };
    // Only a plain document save clears the modified state and undo history and takes the new
    // name. A backup save, a page file and a form sheet leave all three as they were.
    for (const Case c :
         {Case{DocumentFileMode::Document, false, true}, Case{DocumentFileMode::Document, true, false},
          Case{DocumentFileMode::Page, false, false}, Case{DocumentFileMode::FormSheet, false, false}}) {
        // The trace number is the mode's value times ten, plus 1 for a backup.
        SCOPED_TRACE(static_cast<int>(c.Mode) * 10 + c.Backup);
        ChangedDocument d;
        const QString target = d.dir.filePath(QStringLiteral("other.file"));
        const TFileResult result = SaveDocumentFile(d.document, target, c.Mode, c.Backup);
        ASSERT_TRUE(result.Ok);
        // The file holds exactly the bytes that SaveDocumentBytes gives for the same mode.
        EXPECT_EQ(FileBytes(target), SaveDocumentBytes(d.document, c.Mode));
        EXPECT_EQ(d.document.IsDirty(), !c.Cleared);
        EXPECT_EQ(d.document.Pages[0]->CanUndo(), !c.Cleared);
        EXPECT_EQ(d.document.DocumentFileName, c.Cleared ? target : d.path);
        // A form-sheet save remembers the folder of its target.
        EXPECT_EQ(d.document.FormSheetFolder,
                  c.Mode == DocumentFileMode::FormSheet ? d.dir.path() : QString());
    }
}

TEST_F(DocumentFile, SaveToAPlaceThatCannotBeWrittenChangesNothing) {
    ChangedDocument d;
    const QString blocked = d.dir.filePath(QStringLiteral("plan.krv7/inside.krv7")); // a file as folder
    const TFileResult result = SaveDocumentFile(d.document, blocked, DocumentFileMode::Document);
    EXPECT_FALSE(result.Ok);
    // This failure has a message naming the path but no error icon.
    EXPECT_EQ(result.Message, QStringLiteral("The file \"%1\" can not be written.").arg(blocked));
    EXPECT_FALSE(result.ErrorIcon);
    d.ExpectUntouched();
}

TEST_F(DocumentFile, SaveIntoAReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into read-only folders";
    }
    ChangedDocument d;
    // The owner may read and enter the folder but not create files in it.
    QFile::setPermissions(d.dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const TFileResult result = SaveDocumentFile(d.document, d.path, DocumentFileMode::Document);
    // Write permission comes back before the checks so the temporary folder can be removed.
    QFile::setPermissions(d.dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(result.Ok);
    d.ExpectUntouched();
}

TEST_F(DocumentFile, SaveCutShortByTheFileSizeLimitKeepsTheOldFile) {
    ChangedDocument d;
    // The new save must exceed the limit below, so it has to be at least 1000 bytes larger than
    // the old file.
    ASSERT_GT(SaveDocumentBytes(d.document, DocumentFileMode::Document).size(), d.original.size() + 1000);
    // The file size limit is set only in the forked child, so the parent process keeps no limit.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child may write no file larger than the old one: the new file is cut short.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit is 100 bytes above the old size, and so below the new size.
        const rlim_t limit = static_cast<rlim_t>(d.original.size()) + 100;
        const rlimit fsize{limit, limit};
        setrlimit(RLIMIT_FSIZE, &fsize);
        const TFileResult result = SaveDocumentFile(d.document, d.path, DocumentFileMode::Document);
        const bool kept = !result.Ok && d.document.DocumentModified && d.document.Pages[0]->CanUndo() &&
                          d.document.DocumentFileName == d.path;
        // _exit ends the child without running exit handlers or destructors, and its status
        // carries the result.
        _exit(kept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The old file survived the child's failed write byte for byte.
    d.ExpectUntouched();
}

// --- Damage
// ------------------------------------------------------------------------------------------------------

TEST_F(DocumentFile, EveryTruncationReportsTheDamageAndKeepsThePagesBeforeIt) {
    TDocument document;
    for (int i = 0; i < 3; ++i) {
        TEditor& page = document.AddPage(QStringLiteral("P%1").arg(i));
        page.AddObject(Dot({1, 2}));
        page.AddObject(Curve(static_cast<float>(i)));
        auto text = std::make_unique<TElemText>();
        text->SetText(QStringLiteral("K%1").arg(i));
        page.AddObject(std::move(text));
        AddGuide(page.VerticalGuides, 40);
    }
    document.DocumentVariables = {{QStringLiteral("A"), QStringLiteral("1")}};
    const QByteArray bytes = Save(document);
    // Where each page record ends: the records are the last part of the file.
    std::vector<qsizetype> recordEnds(3);
    qsizetype end = bytes.size();
    // Walking back from the end of the file, each record ends where the next begins.
    // WritePageRecord gives each record's size.
    for (int i = 2; i >= 0; --i) {
        recordEnds[static_cast<std::size_t>(i)] = end;
        StreamWriter record;
        WritePageRecord(record, *document.Pages[static_cast<std::size_t>(i)], false);
        end -= record.Data().size();
    }

    // Every prefix shorter than the whole file is loaded.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        TDocument read;
        const TFileResult result = Load(read, bytes.first(n));
        ASSERT_FALSE(result.Ok);
        ASSERT_FALSE(read.Pages.empty());
        // Damage is reported once the full 11-byte signature is present. Shorter prefixes are not
        // recognised as the format at all.
        EXPECT_EQ(result.Damaged, n >= 11);
        EXPECT_TRUE(result.Message.contains(kName));
        for (std::size_t k = 0; k < 3; ++k) {
            // A page whose record fits wholly within the prefix is kept with all its objects.
            if (recordEnds[k] <= n) {
                ASSERT_GT(read.Pages.size(), k);
                EXPECT_EQ(Codes(read.Pages[k]->Objects), Codes(document.Pages[k]->Objects));
            }
        }
    }
}

TEST_F(DocumentFile, DamagedFileLeavesTheDocumentUntitled) {
    QTemporaryDir dir;
    TDocument source;
    FillWithEveryKind(source.AddPage(QStringLiteral("A")));
    source.AddPage(QStringLiteral("B"));
    const QString whole = dir.filePath(QStringLiteral("whole.krv7"));
    const QString cut = dir.filePath(QStringLiteral("cut.krv7"));
    ASSERT_TRUE(SaveDocumentFile(source, whole, DocumentFileMode::Document).Ok);
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The cut file lacks the last 5 bytes.
    file.write(FileBytes(whole).chopped(5));
    file.close();

    TDocument document;
    ASSERT_TRUE(LoadDocumentFile(document, whole, DocumentLoadMode::Document).Ok);
    EXPECT_EQ(document.DocumentFileName, whole);
    EXPECT_EQ(document.DocumentFolder, dir.path());
    // Loading the cut file into the document read from whole.krv7 leaves it untitled, while the
    // pages read, A and B, stay.
    const TFileResult result = LoadDocumentFile(document, cut, DocumentLoadMode::Document);
    EXPECT_TRUE(result.Damaged);
    // The message begins with the bare file name, not the full path.
    EXPECT_TRUE(result.Message.startsWith(QStringLiteral("cut.krv7")));
    EXPECT_TRUE(document.DocumentFileName.isEmpty());
    EXPECT_EQ(PageNames(document), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(DocumentFile, DamagedPageFileKeepsWhatWasThereAndWhatWasRead) {
    LegacyDocument file;
    file.PageFile = true;
    file.Pages = {{.Name = QStringLiteral("Appended"), .Dots = 3}};
    const QByteArray bytes = LegacyBytes(file);
    struct Case {
        const char* Label;
        qsizetype Length;
        std::size_t Pages;
        bool Modified;
    };
    // 20 bytes end inside the header. 11 + 4 + 8 covers the signature, the empty variable count
    // and the two indexes, so 31 + 40 more bytes end inside the page record. The third length
    // drops the last 6 bytes. A cut in the header adds no page and leaves the document as it was.
    // A later cut appends the page read so far and shows it.
    const Case cases[] = {
        {"cut in the header", 20, 2, false},
        {"cut inside the page record", 11 + 4 + 8 + 31 + 40, 3, true},
        {"cut in the guide lines", bytes.size() - 6, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TDocument document;
        document.AddPage(QStringLiteral("One")).AddObject(Dot({1, 1}));
        document.AddPage(QStringLiteral("Two"));
        document.CurrentPageIndex = 0;
        const TFileResult result = Load(document, bytes.first(c.Length), DocumentLoadMode::Append);
        EXPECT_TRUE(result.Damaged);
        ASSERT_EQ(document.Pages.size(), c.Pages);
        // The first page keeps its one dot in every case.
        EXPECT_EQ(document.Pages[0]->Objects.size(), 1u);
        EXPECT_EQ(document.CurrentPageIndex, c.Modified ? 2 : 0);
        EXPECT_EQ(document.DocumentModified, c.Modified);
    }
}

// --- Designator flag of 50 and 60 documents
// ------------------------------------------------------------------

struct ReloadCase {
    int Version;
    bool OptionBefore;
    bool FlagInFile;
    int PagesCreated;
};

TEST_F(DocumentFile, OldDocumentIsReadOnceMoreWhenItsDesignatorFlagDiffers) {
    // Versions 50 and 60 store the flag after the pages. When it differs from the option, the
    // document is read again, so 2 pages take 4 creations. An equal flag, or version 70 whose flag
    // comes first, takes 2.
    const ReloadCase cases[] = {
        {60, false, true, 4}, {60, true, true, 2},  {60, true, false, 4},
        {50, false, true, 4}, {70, false, true, 2},
    };
    for (const ReloadCase& c : cases) {
        SCOPED_TRACE(c.Version * 100 + c.OptionBefore * 10 + c.FlagInFile);
        TDocument::SetDesignatorPageNumbers(c.OptionBefore);
        LegacyDocument file;
        file.Version = c.Version;
        file.DesignatorPageNumbers = c.FlagInFile;
        file.Pages = {{.Name = QStringLiteral("A")}, {.Name = QStringLiteral("B"), .Dots = 2}};
        TDocument document;
        int created = 0;
        std::vector<bool> optionAtCreation;
        document.CreatePage = [&](const QString& name) -> TEditor& {
            ++created;
            // This records the option at each creation, to show which flag the kept pages were
            // read with.
            optionAtCreation.push_back(TDocument::DesignatorPageNumbers());
            document.Pages.push_back(std::make_unique<TEditor>());
            document.Pages.back()->PageName = name;
            return *document.Pages.back();
        };
        ASSERT_TRUE(Load(document, LegacyBytes(file)).Ok);
        EXPECT_EQ(created, c.PagesCreated);
        // The pages that stay were read with the flag of the file.
        EXPECT_EQ(optionAtCreation.back(), c.FlagInFile);
        EXPECT_EQ(TDocument::DesignatorPageNumbers(), c.FlagInFile);
        EXPECT_EQ(PageNames(document), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));
        EXPECT_EQ(document.Pages[1]->Objects.size(), 2u);
    }
}

// --- Variables
// ------------------------------------------------------------------------------------------------

struct MergeCase {
    const char* Label;
    TDocumentVariable Entry;
    bool Answer;
    int Questions;
    std::vector<TDocumentVariable> Table;
};

TEST_F(DocumentFile, VariableMergeAsksOnlyWhenANameComesWithAnotherValue) {
    const QString project = QStringLiteral("Project");
    // Names match ignoring case, and values match only exactly. Yes replaces the value under the
    // existing spelling, No keeps it, and a new name is appended without a question.
    const MergeCase cases[] = {
        {"same name, same value",
         {project, QStringLiteral("Alpha")},
         true,
         0,
         {{project, QStringLiteral("Alpha")}}},
        {"other case, other value, Yes",
         {QStringLiteral("PROJECT"), QStringLiteral("Beta")},
         true,
         1,
         {{project, QStringLiteral("Beta")}}},
        {"other value, No",
         {project, QStringLiteral("Beta")},
         false,
         1,
         {{project, QStringLiteral("Alpha")}}},
        {"value differing in case, No",
         {project, QStringLiteral("ALPHA")},
         false,
         1,
         {{project, QStringLiteral("Alpha")}}},
        {"new name",
         {QStringLiteral("Sheet"), QStringLiteral("7")},
         true,
         0,
         {{project, QStringLiteral("Alpha")}, {QStringLiteral("Sheet"), QStringLiteral("7")}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TDocument document;
        document.AddPage(QStringLiteral("Mine"));
        document.DocumentVariables = {{project, QStringLiteral("Alpha")}};
        QStringList questions;
        // The hook receives each question, records its text and returns the case's answer.
        document.AskYesNo = [&](const QString& text) {
            questions.append(text);
            return c.Answer;
        };
        LegacyDocument file;
        file.PageFile = true;
        file.Variables = {c.Entry};
        file.Pages = {{.Name = QStringLiteral("Appended")}};
        ASSERT_TRUE(Load(document, LegacyBytes(file), DocumentLoadMode::Append).Ok);
        EXPECT_EQ(questions.size(), c.Questions);
        if (!questions.isEmpty()) {
            // The question quotes the name and value as they are stored in the file.
            EXPECT_EQ(questions[0],
                      QStringLiteral("The variable \"%1\" is already defined.\nReplace with the new "
                                     "content \"%2\" ?")
                          .arg(c.Entry.Name, c.Entry.Value));
        }
        EXPECT_EQ(document.DocumentVariables, c.Table);
    }
}

TEST_F(DocumentFile, QuestionOfTheMergeInTheThreeLanguages) {
    const char* expected[] = {
        "Die Variable \"V\" ist bereits definiert.\nDurch den neuen Inhalt \"2\" ersetzen ?",
        "The variable \"V\" is already defined.\nReplace with the new content \"2\" ?",
        "La variable \"V\" est déjà définie.\nRemplacer avec la nouvelle valeur \"2\" ?",
    };
    for (int language = 0; language < 3; ++language) {
        ScopedValue scoped(State().LanguageIndex, language);
        // The question text is given per language index: 0 German, 1 English, 2 French.
        EXPECT_EQ(ReplaceVariableQuestion(QStringLiteral("V"), QStringLiteral("2")),
                  QString::fromUtf8(expected[language]));
    }
}

// A page file of the newest version whose variable list holds these raw entries.
QByteArray PageFileWithEntries(const std::vector<std::pair<std::int32_t, QByteArray>>& entries) {
    StreamWriter out;
    out.WriteShortString(QStringLiteral("KORVO70"), 10);
    out.WriteInt32(static_cast<std::int32_t>(entries.size()));
    for (const auto& [length, bytes] : entries) {
        out.WriteInt32(length);
        // For a 256-byte entry this byte wraps to 0, while the int32 says 256.
        out.WriteByte(static_cast<std::uint8_t>(bytes.size()));
        out.WriteBytes(bytes);
    }
    out.WriteInt32(0);
    out.WriteInt32(0);
    WriteLegacyPage(out, {.Name = QStringLiteral("P")}, 70);
    return out.TakeData();
}

std::pair<std::int32_t, QByteArray> Entry(const QByteArray& bytes) {
    return {static_cast<std::int32_t>(bytes.size()), bytes};
}

TEST_F(DocumentFile, VariableListEntries) {
    struct Case {
        const char* Label;
        std::vector<std::pair<std::int32_t, QByteArray>> Entries;
        bool Damaged;
        std::vector<TDocumentVariable> Table;
    };
    const auto v = [](const char* name, const char* value) {
        return TDocumentVariable{QString::fromUtf8(name), QString::fromUtf8(value)};
    };
    // An entry without a bar is skipped, and a value keeps any later bars. A final empty "|" row
    // is dropped from three rows but stays with two. Entries up to 255 bytes are read. A 256-byte
    // entry or a negative length is damage, and the entries before it are kept.
    const Case cases[] = {
        {"entry without bar is skipped",
         {Entry("A|1"), Entry("no bar"), Entry("B|2")},
         false,
         {v("A", "1"), v("B", "2")}},
        {"split at the first bar", {Entry("A|x|y")}, false, {v("A", "x|y")}},
        {"trailing empty row goes from three rows",
         {Entry("A|1"), Entry("B|2"), Entry("|")},
         false,
         {v("A", "1"), v("B", "2")}},
        {"trailing empty row stays with two rows",
         {Entry("A|1"), Entry("|")},
         false,
         {v("A", "1"), v("", "")}},
        {"entry of 255 bytes is read",
         {Entry("L|" + QByteArray(253, 'x'))},
         false,
         {v("L", QByteArray(253, 'x').constData())}},
        {"entry above 255 bytes is damage",
         {Entry("A|1"), Entry("L|" + QByteArray(254, 'x'))},
         true,
         {v("A", "1")}},
        {"negative entry length is damage", {{-1, QByteArray()}}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TDocument document;
        document.AddPage(QStringLiteral("Mine"));
        const TFileResult result = Load(document, PageFileWithEntries(c.Entries), DocumentLoadMode::Append);
        EXPECT_EQ(result.Damaged, c.Damaged);
        EXPECT_EQ(result.Ok, !c.Damaged);
        EXPECT_EQ(document.DocumentVariables, c.Table);
    }
}

TEST_F(DocumentFile, LongVariableEntryIsCutTo250Bytes) {
    TDocument document;
    document.AddPage(QStringLiteral("Mine"));
    const QString value(300, QLatin1Char('v'));
    document.DocumentVariables = {{QStringLiteral("Long"), value},
                                  {QStringLiteral("Next"), QStringLiteral("1")}};
    const QByteArray bytes = Save(document);
    StreamReader in(bytes);
    // Past the signature and the variable count lie the two lengths of the first entry.
    in.Skip(11 + 4);
    EXPECT_EQ(in.ReadInt32(), 250);
    EXPECT_EQ(in.ReadByte(), 250);

    TDocument read;
    ASSERT_TRUE(Load(read, bytes).Ok);
    ASSERT_EQ(read.DocumentVariables.size(), 2u);
    // "Long|" takes 5 of the 250 bytes, so 245 of the 300 characters remain.
    EXPECT_EQ(read.DocumentVariables[0].Value, value.left(250 - 5));
    // The cut entry does not disturb the next one.
    EXPECT_EQ(read.DocumentVariables[1].Name, QStringLiteral("Next"));
}

// --- Loads that report each page
// -------------------------------------------------------------------------------

// What a hook heard: the page indexes, the shown index and the fractions, in order.
struct HeardPages {
    std::vector<std::size_t> Indexes;
    std::vector<int> Shown;
    std::vector<double> Fractions;
    int StopAfter = -1; // answers "stop" after this many pages
    PageReadHook Hook() {
        // The lambda keeps a pointer to this HeardPages, so the object must outlive the load. It
        // returns true to go on. With StopAfter 2, the second call sees 2 < 2 as false and stops.
        return [this](const TPageRead& read) {
            Indexes.push_back(read.PageIndex);
            Shown.push_back(read.ShownPageIndex);
            Fractions.push_back(read.Fraction);
            return StopAfter < 0 || static_cast<int>(Indexes.size()) < StopAfter;
        };
    }
};

TEST_F(DocumentFile, HookHearsEveryPageWithTheShareOfTheFileRead) {
    LegacyDocument file;
    file.CurrentPage = 2;
    file.Pages = {{.Name = QStringLiteral("A")},
                  {.Name = QStringLiteral("B"), .Dots = 40},
                  {.Name = QStringLiteral("C")}};
    const QByteArray bytes = LegacyBytes(file);
    TDocument document;
    HeardPages heard;
    const TFileResult result =
        LoadDocumentBytes(document, bytes, DocumentLoadMode::Document, kName, heard.Hook());
    ASSERT_TRUE(result.Ok);
    EXPECT_FALSE(result.Abandoned);
    EXPECT_EQ(heard.Indexes, (std::vector<std::size_t>{0, 1, 2}));
    // Each report carries the shown page from the header, 2 from the first page on.
    EXPECT_EQ(heard.Shown, (std::vector<int>{2, 2, 2}));
    ASSERT_EQ(heard.Fractions.size(), 3u);
    // The second page holds most of the bytes; the last page ends the file.
    EXPECT_LT(heard.Fractions[0], 0.3);
    EXPECT_GT(heard.Fractions[1], 0.7);
    EXPECT_DOUBLE_EQ(heard.Fractions[2], 1.0);
    // The same document as without a hook.
    TDocument plain;
    ASSERT_TRUE(Load(plain, bytes).Ok);
    EXPECT_EQ(Save(document), Save(plain));
}

TEST_F(DocumentFile, HookThatSaysStopAbandonsTheLoadWithoutMessage) {
    LegacyDocument file;
    file.Pages = {
        {.Name = QStringLiteral("A")}, {.Name = QStringLiteral("B")}, {.Name = QStringLiteral("C")}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.krv7"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The load goes through a real file, so the file name's handling after a stop is checked
        // too.
        out.write(LegacyBytes(file));
    }
    TDocument document;
    HeardPages heard;
    heard.StopAfter = 2;
    const TFileResult result = LoadDocumentFile(document, path, DocumentLoadMode::Document, heard.Hook());
    EXPECT_TRUE(result.Abandoned);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Message.isEmpty());
    EXPECT_EQ(heard.Indexes.size(), 2u);
    // The pages read before the stop stay in the document.
    EXPECT_EQ(PageNames(document), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));
    // What was read must not be saved over the file.
    EXPECT_TRUE(document.DocumentFileName.isEmpty());
}

TEST_F(DocumentFile, HookHearsTheSecondReadingOfAnOldDocumentAndOnlyDocumentLoads) {
    // The option is off and the file's flag is on, so the version-60 document is read twice.
    TDocument::SetDesignatorPageNumbers(false);
    LegacyDocument file;
    file.Version = 60;
    file.DesignatorPageNumbers = true;
    file.Pages = {{.Name = QStringLiteral("A")}, {.Name = QStringLiteral("B")}};
    TDocument document;
    HeardPages heard;
    ASSERT_TRUE(
        LoadDocumentBytes(document, LegacyBytes(file), DocumentLoadMode::Document, kName, heard.Hook()).Ok);
    // Read twice: the second reading starts from the first page again.
    EXPECT_EQ(heard.Indexes, (std::vector<std::size_t>{0, 1, 0, 1}));
    EXPECT_EQ(document.Pages.size(), 2u);

    // A page file appended or a form sheet never reports pages.
    file.Version = 70;
    file.PageFile = true;
    file.Pages.resize(1);
    // The hook's record is emptied before the two loads that follow.
    heard = {};
    ASSERT_TRUE(
        LoadDocumentBytes(document, LegacyBytes(file), DocumentLoadMode::Append, kName, heard.Hook()).Ok);
    ASSERT_TRUE(
        LoadDocumentBytes(document, FormSheetOfVersion70(), DocumentLoadMode::FormSheet, kName, heard.Hook())
            .Ok);
    EXPECT_TRUE(heard.Indexes.empty());
    // Only the appended page was added, because the form sheet added no page.
    EXPECT_EQ(document.Pages.size(), 3u);
}

} // namespace
} // namespace korvo
