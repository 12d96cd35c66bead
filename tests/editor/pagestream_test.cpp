// The page's byte forms: object lists, guide-line blocks and page records, their golden bytes, the
// rules for older versions, repairs of sheet values and what damage leaves behind.
#include "editor/page.h"
#include "editor/pagestream.h"
#include "objects/binarystream.h"
#include "objects/lines.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "objects/text.h"
#include "support/page_builders.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvo {
namespace {

QByteArray Bytes(const char* hex) {
    // Expected bytes are written as hex, with numbers little-endian.
    return QByteArray::fromHex(hex);
}

QByteArray ObjectListOf(const TEditor& page, bool selectedOnly = false) {
    StreamWriter out;
    // selectedOnly is passed through, so the same helper yields the whole list or the selected
    // objects only.
    page.WriteObjects(out, selectedOnly);
    return out.TakeData();
}

// --- Golden bytes ------------------------------------------------------------------------------------

TEST(PageStreamGolden, EmptyListIsMinusOne) {
    TEditor page;
    // An empty list is a count of −1, because counts are stored as the number of entries minus
    // one.
    EXPECT_EQ(ObjectListOf(page), Bytes("ffffffff"));
}

TEST(PageStreamGolden, GuideBlockCountsMinusOneThenPositions) {
    TEditor page;
    for (const float y : {1.5f, 20.0f, -3.0f}) {
        auto guide = std::make_unique<TGuideLine>();
        guide->Position = y;
        page.HorizontalGuides.push_back(std::move(guide));
    }
    StreamWriter out;
    page.WriteGuides(out);
    // The horizontal block holds 3 − 1 = 2, then 1.5, 20 and −3 as little-endian floats in the
    // order they were added. The trailing ffffffff is the empty vertical block.
    EXPECT_EQ(out.Data(), Bytes("02000000"
                                "0000c03f"
                                "0000a041"
                                "000040c0"
                                "ffffffff"));
}

TEST(PageStreamGolden, DocumentPageRecordPutsHeightBeforeWidth) {
    TEditor page;
    page.PageName = QStringLiteral("Page 1");
    page.PageDescription = QStringLiteral("Hi");
    page.PageHeight = 420;
    page.PaperFormat = 4;
    StreamWriter out;
    WritePageRecord(out, page, false);
    // The name is a length byte plus a 30-byte field, here 6 characters and 24 zero bytes, 31
    // bytes in all.
    const QByteArray name = Bytes("06") + QByteArray("Page 1") + QByteArray(24, '\0');
    // 420 is 0x1a4 and the default width 297 is 0x129. The default zoom 0.2 is stored as its float
    // bits and the scale as a double. The description is written as its length, then its raw
    // bytes.
    EXPECT_EQ(out.Data(), name + Bytes("a4010000" // height 420
                                       "29010000" // width 297
                                       "04"       // paper format
                                       "00"       // portrait
                                       "0a000000" // grid
                                       "00000000" // scroll x
                                       "00000000" // scroll y
                                       "cdcc4c3e" // zoom 0.2
                                       "ffffffff" // objects
                                       "ffffffff" // horizontal guides
                                       "ffffffff" // vertical guides
                                       "00000000" // zero point
                                       "00000000"
                                       "000000000000f03f" // scale 1.0
                                       "01000000"         // unit divisor
                                       "02000000"         // description
                                       "4869"));

    StreamWriter library;
    WritePageRecord(library, page, true);
    // A library record stops after the object count. It is 31 name bytes, 26 bytes from height
    // through zoom and 4 for the empty list, so guides, zero point, scale, unit and description
    // are left out.
    EXPECT_EQ(library.Data(), out.Data().first(31 + 26 + 4));
}

// --- Write, read, write ------------------------------------------------------------------------------

TEST(PageStreamRoundTrip, EveryKindAndTheSelectionWriteTheSameBytesAgain) {
    TEditor source;
    test::AddEveryDrawnKind(source);
    source.Objects[1]->Selected = true;
    source.Objects[3]->Selected = true;
    // For both forms, the reread list writes the same bytes again, and AtEnd shows the reader used
    // exactly the list.
    for (const bool selectedOnly : {false, true}) {
        const QByteArray first = ObjectListOf(source, selectedOnly);
        TEditor copy;
        StreamReader in(first);
        copy.ReadObjects(in);
        EXPECT_TRUE(in.AtEnd());
        // Only the two objects marked selected are written when selectedOnly is set.
        EXPECT_EQ(copy.Objects.size(), selectedOnly ? 2u : source.Objects.size());
        EXPECT_EQ(ObjectListOf(copy), first);
    }
}

TEST(PageStreamRoundTrip, FormSheetListHoldsTheBackgroundObjectsAndReadsThemIntoTheLayer) {
    TEditor source;
    test::AddEveryDrawnKind(source);
    StreamWriter out;
    // Only the background objects are written; from AddEveryDrawnKind that is a single rectangle.
    source.WriteFormSheetObjects(out);
    TEditor target;
    StreamReader in(out.Data());
    target.ReadFormSheetObjects(in);
    ASSERT_EQ(target.Objects.size(), 1u);
    EXPECT_EQ(target.Objects[0]->TypeCode, tcRect);
    EXPECT_TRUE(target.Objects[0]->Background);

    // Objects stored outside the layer join it too.
    TEditor other;
    const QByteArray list = ObjectListOf(source);
    StreamReader all(list);
    // ReadFormSheetObjects marks every object it reads as background, whatever it was when
    // written.
    other.ReadFormSheetObjects(all);
    for (const TElementPtr& e : other.Objects) {
        EXPECT_TRUE(e->Background);
    }
}

TEST(PageStreamRoundTrip, PageRecordReadsBackIntoAFreshPage) {
    TEditor source;
    test::AddEveryDrawnKind(source);
    source.PageName = QStringLiteral("Übersicht");
    // The non-ASCII name and the description with CR LF and ¼ must come back unchanged.
    source.PageDescription = QStringLiteral("Motor ¼ kW\r\nsecond line");
    source.PageWidth = 594;
    source.PageHeight = 420;
    source.PaperFormat = 3;
    source.Portrait = true;
    source.Grid = 25;
    source.ScrollX = 120;
    source.ScrollY = 7;
    source.SetZoom(1.4f);
    source.ZeroPoint = {100, -50.5f};
    source.Scale = 2.5;
    source.UnitDivisor = 1000;
    auto guide = std::make_unique<TGuideLine>();
    guide->Position = 333;
    source.VerticalGuides.push_back(std::move(guide));

    StreamWriter out;
    WritePageRecord(out, source, false);
    TEditor copy;
    StreamReader in(out.Data());
    ReadPageRecord(in, copy, false);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(copy.PageName, source.PageName);
    EXPECT_EQ(copy.PageDescription, source.PageDescription);
    // The record's portrait flag ends up in the print settings.
    EXPECT_TRUE(copy.Print.Portrait);
    EXPECT_EQ(copy.Zoom, 1.4f);
    // Reading a record also publishes its zoom to the shared view state.
    EXPECT_EQ(State().View.ZoomX, double(1.4f));
    StreamWriter again;
    WritePageRecord(again, copy, false);
    // Equal bytes on a second write show every stored field was read back.
    EXPECT_EQ(again.Data(), out.Data());
}

// --- Older versions ----------------------------------------------------------------------------------

// The stored values of a page record, written in the form of a given version.
struct RecordFields {
    // The default description length 5 matches the five bytes of "Notes" that RecordBytes writes.
    std::int32_t height = 210;
    std::int32_t width = 297;
    std::uint8_t paperFormat = 5;
    std::int32_t grid = 10;
    float zoom = 0.2f;
    TPointF zeroPoint{15, -20};
    double scale = 2.5;
    std::int32_t unitDivisor = 10;
    std::int32_t descriptionLength = 5;
};

QByteArray RecordBytes(const RecordFields& f, int version, bool library = false) {
    StreamWriter out;
    // The name follows the layout of WritePageRecord: a short string in a 30-byte field, then
    // height before width, format, portrait, grid, scroll 12 and 34, and zoom.
    out.WriteShortString(QStringLiteral("Old page"), 30);
    out.WriteInt32(f.height);
    out.WriteInt32(f.width);
    out.WriteByte(f.paperFormat);
    out.WriteBool(true);
    out.WriteInt32(f.grid);
    out.WriteInt32(12);
    out.WriteInt32(34);
    out.WriteFloat(f.zoom);
    // At the newest version a legacy line between two rectangles; older object records are
    // tested with their kinds, so older records here hold no objects.
    if (version >= 70) {
        // The count is stored minus one, so 2 announces the three records written below; the same
        // rectangle is written twice.
        out.WriteInt32(2);
        TElemRect rect;
        rect.SetRect({0, 0, 50, 50});
        TElemLine line;
        line.P1 = {5, 6};
        line.P2 = {70, 6};
        for (const TElement* e : std::initializer_list<const TElement*>{&rect, &line, &rect}) {
            out.WriteByte(e->TypeCode);
            e->SaveToStream(out);
        }
    } else {
        out.WriteInt32(-1);
    }
    if (!library) {
        // A stored 0 means one guide, here at 77; the following −1 leaves the vertical block
        // empty.
        out.WriteInt32(0); // one horizontal guide
        out.WriteFloat(77);
        out.WriteInt32(-1);
        // The zero point exists from version 60. Scale, unit divisor and description exist from
        // version 70.
        if (version >= 60) {
            out.WritePoint(f.zeroPoint);
        }
        if (version >= 70) {
            out.WriteDouble(f.scale);
            out.WriteInt32(f.unitDivisor);
            out.WriteInt32(f.descriptionLength);
            // The written bytes are limited to 0 to 5, so a negative or huge stated length leaves
            // fewer bytes than announced; the description tests rely on this.
            out.WriteBytes(QByteArray("Notes").first(std::clamp(f.descriptionLength, 0, 5)));
        }
    }
    return out.TakeData();
}

struct VersionCase {
    int version;
    std::uint8_t storedFormat;
    // Formats stored below version 70 are moved up by 3, so 2 becomes 5, 1 becomes 4 and 8 becomes
    // 11. At version 70 they are kept, and 0 stays 0 in every case.
    std::uint8_t expectedFormat;
    bool zeroPoint; // read from the record
    bool extras;    // scale, unit divisor and description read from the record
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << "version " << c.version << ", format " << int(c.storedFormat);
}

class PageRecordVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(PageRecordVersions, ReadTheFieldsOfTheirVersion) {
    const VersionCase& c = GetParam();
    RecordFields fields;
    fields.paperFormat = c.storedFormat;
    const QByteArray bytes = RecordBytes(fields, c.version);
    // ReadPageRecord takes its version from the shared state; ScopedValue sets it for this test
    // and restores it afterwards.
    ScopedValue version(State().FileVersion, c.version);
    TEditor page;
    StreamReader in(bytes);
    ReadPageRecord(in, page, false);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(page.PageName, QStringLiteral("Old page"));
    EXPECT_EQ(page.PageHeight, 210);
    EXPECT_EQ(page.PageWidth, 297);
    EXPECT_EQ(page.PaperFormat, c.expectedFormat);
    EXPECT_TRUE(page.Portrait);
    EXPECT_EQ(page.ScrollX, 12);
    EXPECT_EQ(page.ScrollY, 34);
    ASSERT_EQ(page.HorizontalGuides.size(), 1u);
    EXPECT_EQ(page.HorizontalGuides[0]->Position, 77.0f);
    EXPECT_TRUE(page.VerticalGuides.empty());
    // Fields a version does not store keep the page's defaults: a zero point of (0, 0), scale 1,
    // divisor 1 and an empty description.
    EXPECT_EQ(page.ZeroPoint, c.zeroPoint ? TPointF(15, -20) : TPointF());
    EXPECT_EQ(page.Scale, c.extras ? 2.5 : 1.0);
    EXPECT_EQ(page.UnitDivisor, c.extras ? 10 : 1);
    EXPECT_EQ(page.PageDescription, c.extras ? QStringLiteral("Notes") : QString());
}

INSTANTIATE_TEST_SUITE_P(Page, PageRecordVersions,
                         ::testing::Values(
                             // Older files count their formats from A3: 2 meant A4.
                             VersionCase{50, 2, 5, false, false}, VersionCase{50, 0, 0, false, false},
                             VersionCase{40, 1, 4, false, false}, VersionCase{60, 2, 5, true, false},
                             VersionCase{60, 8, 11, true, false}, VersionCase{70, 2, 2, true, true},
                             VersionCase{70, 0, 0, true, true}));

TEST(PageRecordVersions, LibraryPageEndsAfterItsObjects) {
    const QByteArray bytes = RecordBytes({}, 70, true);
    TEditor page;
    StreamReader in(bytes);
    ReadPageRecord(in, page, true);
    EXPECT_TRUE(in.AtEnd());
    // The three records are the two rectangles and the legacy line between them.
    EXPECT_EQ(page.Objects.size(), 3u);
    // The scale stays 1.0 because a library record holds no scale.
    EXPECT_EQ(page.Scale, 1.0);
}

TEST(PageStreamLegacy, LineBecomesAPolylineInItsPlace) {
    {
        StreamWriter out;
        out.WriteInt32(2);
        TElemPolygon polygon;
        polygon.AddPoint({1, 2});
        polygon.AddPoint({3, 4});
        polygon.AddPoint({5, 0});
        TElemLine line;
        line.P1 = {5, 6};
        line.P2 = {70, 6};
        line.LineWidth = 7;
        line.Background = true;
        TElemPolyline tail;
        tail.AddPoint({0, 0});
        tail.AddPoint({9, 9});
        for (TElement* e : std::initializer_list<TElement*>{&polygon, &line, &tail}) {
            out.WriteByte(e->TypeCode);
            e->SaveToStream(out);
        }
        TEditor page;
        StreamReader in(out.Data());
        // The line record is replaced by a polyline at its own index, so the objects around it
        // keep their order.
        page.ReadObjects(in);
        EXPECT_TRUE(in.AtEnd());
        ASSERT_EQ(page.Objects.size(), 3u);
        EXPECT_EQ(page.Objects[0]->TypeCode, tcPolygon);
        EXPECT_EQ(page.Objects[2]->TypeCode, tcPolyline);
        auto* converted = dynamic_cast<TElemPolyline*>(page.Objects[1].get());
        ASSERT_NE(converted, nullptr);
        EXPECT_EQ(converted->TypeCode, tcPolyline);
        // The polyline's points are the line's two ends. The line's width and background flag
        // carry over.
        EXPECT_EQ(converted->PointValues(), (std::vector<TPointF>{{5, 6}, {70, 6}}));
        EXPECT_EQ(converted->LineWidth, 7);
        EXPECT_TRUE(converted->Background);
        // The converted object is linked to the page like every other.
        EXPECT_EQ(converted->Host, &page);
    }
    // The oldest files hold lines too; their record has not changed.
    StreamWriter out;
    // A stored 1 means the two line records that follow.
    out.WriteInt32(1);
    for (const float y : {3.0f, 4.0f}) {
        TElemLine line;
        line.P1 = {0, y};
        line.P2 = {10, y};
        out.WriteByte(tcLine);
        line.SaveToStream(out);
    }
    ScopedValue oldest(State().FileVersion, 40);
    TEditor page;
    StreamReader in(out.Data());
    page.ReadObjects(in);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(page.Objects.size(), 2u);
    // At version 40 the second line also turns into a two-point polyline.
    EXPECT_EQ(static_cast<TElemPolyline&>(*page.Objects[1]).PointValues(),
              (std::vector<TPointF>{{0, 4}, {10, 4}}));
}

// A default ellipse, which has no outline points, is dropped while reading; the one built from a
// rectangle is kept.
TEST(PageStreamLegacy, EllipseWithoutOutlineIsDropped) {
    StreamWriter out;
    out.WriteInt32(1);
    TElemEllipse empty;
    TElemEllipse full;
    full.InitFromRect({0, 0, 40, 20});
    out.WriteByte(tcEllipse);
    empty.SaveToStream(out);
    out.WriteByte(tcEllipse);
    full.SaveToStream(out);
    TEditor page;
    StreamReader in(out.Data());
    page.ReadObjects(in);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(page.Objects.size(), 1u);
    EXPECT_FALSE(static_cast<TElemEllipse&>(*page.Objects[0]).Points.empty());
}

// --- Repairs -----------------------------------------------------------------------------------------

struct RepairCase {
    const char* name;
    RecordFields fields;
    int version;
    // The check runs on the page once the record has been read, and each case checks only the
    // field it altered.
    std::function<void(const TEditor&)> check;
};

void PrintTo(const RepairCase& c, std::ostream* os) {
    *os << c.name;
}

class PageRecordRepairs : public ::testing::TestWithParam<RepairCase> {};

TEST_P(PageRecordRepairs, BringValuesIntoTheirRanges) {
    const RepairCase& c = GetParam();
    ScopedValue version(State().FileVersion, c.version);
    const QByteArray bytes = RecordBytes(c.fields, c.version);
    TEditor page;
    StreamReader in(bytes);
    ReadPageRecord(in, page, false);
    // AtEnd shows the reader consumed the record whole even when values were out of range.
    EXPECT_TRUE(in.AtEnd());
    c.check(page);
}

RecordFields With(const std::function<void(RecordFields&)>& change) {
    // Each case starts from the defaults and alters one field, so only that field's repair is
    // tested.
    RecordFields f;
    change(f);
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Page, PageRecordRepairs,
    ::testing::Values(RepairCase{"huge zoom", With([](RecordFields& f) { f.zoom = 1e30f; }), 70,
                                 [](const TEditor& p) { EXPECT_EQ(p.Zoom, 30.0f); }},
                      RepairCase{"zero zoom", With([](RecordFields& f) { f.zoom = 0; }), 70,
                                 [](const TEditor& p) { EXPECT_EQ(p.Zoom, 0.05f); }},
                      RepairCase{"negative grid", With([](RecordFields& f) { f.grid = -10; }), 70,
                                 [](const TEditor& p) { EXPECT_EQ(p.Grid, kMinGrid); }},
                      RepairCase{"huge grid", With([](RecordFields& f) { f.grid = 1 << 30; }), 70,
                                 [](const TEditor& p) { EXPECT_EQ(p.Grid, kMaxGrid); }},
                      RepairCase{"sheet sizes", With([](RecordFields& f) {
                                     f.width = 0;
                                     f.height = 0x7FFFFFFF;
                                 }),
                                 70,
                                 [](const TEditor& p) {
                                     EXPECT_EQ(p.PageWidth, kMinPageSize);
                                     EXPECT_EQ(p.PageHeight, kMaxPageSize);
                                 }},
                      RepairCase{"unknown paper format", With([](RecordFields& f) { f.paperFormat = 200; }),
                                 70, [](const TEditor& p) { EXPECT_EQ(p.PaperFormat, 0); }},
                      RepairCase{"older format beyond the list",
                                 With([](RecordFields& f) { f.paperFormat = 254; }), 60,
                                 [](const TEditor& p) { EXPECT_EQ(p.PaperFormat, 0); }},
                      RepairCase{"tiny scale", With([](RecordFields& f) { f.scale = -4; }), 70,
                                 [](const TEditor& p) { EXPECT_EQ(p.Scale, kMinScale); }},
                      RepairCase{"huge scale", With([](RecordFields& f) { f.scale = 1e300; }), 70,
                                 [](const TEditor& p) { EXPECT_EQ(p.Scale, kMaxScale); }},
                      RepairCase{"unknown unit", With([](RecordFields& f) { f.unitDivisor = 100; }), 70,
                                 [](const TEditor& p) { EXPECT_EQ(p.UnitDivisor, 1); }},
                      RepairCase{"known unit", With([](RecordFields& f) { f.unitDivisor = 1000000; }), 70,
                                 [](const TEditor& p) { EXPECT_EQ(p.UnitDivisor, 1000000); }},
                      RepairCase{"negative description length",
                                 With([](RecordFields& f) { f.descriptionLength = -3; }), 70,
                                 [](const TEditor& p) { EXPECT_TRUE(p.PageDescription.isEmpty()); }}));

// --- Damage ------------------------------------------------------------------------------------------

// An object list of a polyline followed by bytes that break the second object.
QByteArray ListWithDamage(const QByteArray& second, std::int32_t storedCount = 1) {
    StreamWriter out;
    // With the count stored minus one, 1 announces two objects: the polyline written here and
    // whatever `second` holds.
    out.WriteInt32(storedCount);
    TElemPolyline line;
    line.AddPoint({1, 1});
    line.AddPoint({2, 2});
    out.WriteByte(tcPolyline);
    line.SaveToStream(out);
    out.WriteBytes(second);
    return out.TakeData();
}

struct DamageCase {
    const char* name;
    QByteArray bytes;
    std::size_t objectsKept;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class ObjectListDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ObjectListDamage, StopsWithAMessageAndKeepsTheWholeObjectsBefore) {
    const DamageCase& c = GetParam();
    TEditor page;
    StreamReader in(c.bytes);
    std::optional<EStreamError> error;
    // The damaged list must throw EStreamError. Its message must not be empty and its offset must
    // lie within the data. Objects read whole before the damage remain on the page.
    try {
        page.ReadObjects(in);
    } catch (const EStreamError& e) {
        error = e;
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->Message().isEmpty());
    EXPECT_LE(error->Offset(), c.bytes.size());
    EXPECT_EQ(page.Objects.size(), c.objectsKept);

    // Read as a block (clipboard, transfer) nothing of it is kept.
    const ObjectBlock block = ReadObjectBlock(c.bytes, CreateElement);
    EXPECT_TRUE(block.Objects.empty());
    EXPECT_TRUE(block.Error.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Page, ObjectListDamage,
    ::testing::Values(DamageCase{"count beyond the data", Bytes("ffffff7f04"), 0},
                      DamageCase{"type code 13", ListWithDamage(Bytes("0d") + QByteArray(40, '\0')), 1},
                      DamageCase{"type code 15", ListWithDamage(Bytes("0f") + QByteArray(40, '\0')), 1},
                      // A polyline announcing ten points and holding one.
                      DamageCase{"truncated points",
                                 ListWithDamage(Bytes("04") + QByteArray(23, '\0') + Bytes("09000000") +
                                                QByteArray(8, '\0')),
                                 1},
                      DamageCase{"list ends early", ListWithDamage({}, 5), 1}));

TEST(ObjectBlock, ReadsAtTheNewestVersionWhateverFileIsBeingRead) {
    TEditor source;
    test::AddEveryDrawnKind(source);
    const QByteArray bytes = ObjectListOf(source);
    ScopedValue older(State().FileVersion, 40);
    // Top bit of a type code is ignored.
    QByteArray flagged = bytes;
    // Byte 4 is the first type code, right after the four-byte count; setting its top bit must not
    // change the result.
    flagged[4] = static_cast<char>(flagged[4] | 0x80);
    const ObjectBlock block = ReadObjectBlock(flagged, CreateElement);
    // gtest evaluates the streamed message only when the assertion fails, so Error is dereferenced
    // only when it holds a value.
    ASSERT_FALSE(block.Error.has_value()) << block.Error->toStdString();
    EXPECT_EQ(block.Objects.size(), source.Objects.size());
    // The block is read at the newest version, and the shared file version is left as it was.
    EXPECT_EQ(State().FileVersion, 40);
}

TEST(PageRecordDamage, HugeDescriptionLengthStopsAfterTheSheetAndObjects) {
    RecordFields fields;
    fields.descriptionLength = 0x7FFFFFFF;
    const QByteArray bytes = RecordBytes(fields, 70);
    TEditor page;
    StreamReader in(bytes);
    // The throw comes only after the name, sheet values, objects and scale were applied, so they
    // remain on the page while the description stays empty.
    EXPECT_THROW(ReadPageRecord(in, page, false), EStreamError);
    EXPECT_EQ(page.PageName, QStringLiteral("Old page"));
    EXPECT_EQ(page.Objects.size(), 3u);
    EXPECT_EQ(page.Scale, 2.5);
    EXPECT_TRUE(page.PageDescription.isEmpty());
}

TEST(PageRecordDamage, NonFiniteZoomIsDamageAndChangesNothing) {
    RecordFields fields;
    fields.zoom = std::numeric_limits<float>::quiet_NaN();
    const QByteArray bytes = RecordBytes(fields, 70);
    TEditor page;
    page.PageName = QStringLiteral("before");
    StreamReader in(bytes);
    // The non-finite zoom is rejected before the page takes any value, so the name set beforehand
    // remains and no objects are added.
    EXPECT_THROW(ReadPageRecord(in, page, false), EStreamError);
    EXPECT_EQ(page.PageName, QStringLiteral("before"));
    EXPECT_TRUE(page.Objects.empty());
}

} // namespace
} // namespace korvo
