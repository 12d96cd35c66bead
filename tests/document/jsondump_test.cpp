// The JSON of documents: its shape for a small page of several kinds, floats that read back
// exactly, strings with every character that needs escaping, and strictness proved by Qt's parser.
#include "document/document.h"
#include "document/jsondump.h"
#include "objects/bitmap.h"
#include "objects/component.h"
#include "objects/dimension.h"
#include "objects/group.h"
#include "objects/lines.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "objects/solderpoint.h"
#include "objects/text.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <bit>
#include <cmath>
#include <limits>

namespace korvo {
namespace {

// Fails the current test, printing Qt's error message and the whole dump, when the text is not
// valid JSON. On failure or a non-object top level the returned object is empty, so the later key
// checks fail instead of crashing.
QJsonObject Parse(const std::string& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << json;
    return doc.object();
}

// Sorted keys make each comparison against a literal list independent of the order in which the
// writer emitted the fields.
QStringList Keys(const QJsonObject& o) {
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

// A page with a polyline, a text, a group of a solder point and a rectangle, and a component with
// a contact; two guide lines and sheet values away from their defaults.
void FillPage(TEditor& page) {
    page.PageName = QStringLiteral("Supply");
    // The description holds quotes and a line break, so the page fields go through the writer's
    // escaping too.
    page.PageDescription = QStringLiteral("Mains \"230 V\"\nsecond line");
    page.PageWidth = 420;
    page.PageHeight = 297;
    page.PaperFormat = 3;
    page.Grid = 25;
    page.ZeroPoint = {12.5f, -3};
    page.Scale = 2.5;
    page.UnitDivisor = 10;
    // 100.25 is exact as a float, but 0.1f is not. It can only compare equal to the double 0.1
    // below if the writer prints the float's shortest digits.
    page.HorizontalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{100.25f}));
    page.VerticalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{0.1f}));

    auto line = std::make_unique<TElemPolyline>();
    line->AddPoint({10, 20});
    // 1.0f / 3 is stored as a float, and its shortest form 0.33333334 is the exact value expected
    // in the dumped points.
    line->AddPoint({0.1f, 1.0f / 3});
    // The far y of 1e6 becomes the bottom of the polyline's bounds, which is checked with a lower
    // limit below.
    line->AddPoint({-7, 1e6f});
    line->EndArrow = 3;
    line->LineColor = 0x123456;
    page.AddObject(std::move(line));

    auto text = std::make_unique<TElemText>();
    // The µ sign checks that non-ASCII text survives the dump and Qt's parser unchanged.
    text->SetText(QStringLiteral("Pump \u00b5A"));
    text->SetPosition({600, 300});
    text->LinkTarget = QStringLiteral("Page 2");
    page.AddObject(std::move(text));

    auto group = std::make_unique<TElemGroup>();
    auto dot = std::make_unique<TElemSolderPoint>();
    dot->Center = {50, 60};
    group->Children.push_back(std::move(dot));
    auto rect = std::make_unique<TElemRect>();
    rect->SetRect({100, 100, 250, 180});
    group->Children.push_back(std::move(rect));
    page.AddObject(std::move(group));

    auto component = std::make_unique<TElemComponent>();
    auto contact = std::make_unique<TElemContact>();
    contact->ContactName = QStringLiteral("C1");
    contact->ContactText = QStringLiteral("1");
    contact->SetText(QStringLiteral("1"));
    component->Symbol->Children.push_back(std::move(contact));
    component->Designator = QStringLiteral("K");
    component->AutoNumber = true;
    // With designator "K", number 3 yields the designator text "K3" checked near the end of the
    // first test.
    component->SetNumber(3);
    component->ValueText->SetText(QStringLiteral("24 V"));
    component->Description = QStringLiteral("Relay");
    page.AddObject(std::move(component));
}

TEST(JsonDump, ShapeOfADocumentWithAPageOfSeveralKinds) {
    // The global option is switched on for this test, so the root's designatorPageNumbers must
    // read true.
    ScopedValue option(State().DesignatorPageNumbers, true);
    TDocument document;
    document.DocumentVariables = {{QStringLiteral("Project"), QStringLiteral("Pump")},
                                  {QStringLiteral("Rev"), QStringLiteral("C")}};
    document.TabPageNumbers = true;
    FillPage(document.AddPage(QStringLiteral("Supply")));
    document.AddPage(QStringLiteral("Empty"));
    document.CurrentPageIndex = 1;

    // The format constant shows up as format "document", and the 60 passed in comes back as the
    // version.
    const QJsonObject root = Parse(DocumentJson(document, kJsonFormatDocument, 60));
    EXPECT_EQ(Keys(root), QStringList({"currentPage", "designatorPageNumbers", "format", "pages",
                                       "tabPageNumbers", "variables", "version"}));
    EXPECT_EQ(root["format"].toString(), "document");
    EXPECT_EQ(root["version"].toInt(), 60);
    EXPECT_EQ(root["variables"].toArray(),
              QJsonArray({QJsonArray{"Project", "Pump"}, QJsonArray{"Rev", "C"}}));
    EXPECT_TRUE(root["designatorPageNumbers"].toBool());
    EXPECT_TRUE(root["tabPageNumbers"].toBool());
    EXPECT_EQ(root["currentPage"].toInt(), 1);
    ASSERT_EQ(root["pages"].toArray().size(), 2);

    const QJsonObject page = root["pages"][0].toObject();
    EXPECT_EQ(page["name"].toString(), "Supply");
    EXPECT_EQ(page["width"].toInt(), 420);
    EXPECT_EQ(page["height"].toInt(), 297);
    EXPECT_EQ(page["paperFormat"].toInt(), 3);
    EXPECT_FALSE(page["portrait"].toBool());
    EXPECT_EQ(page["grid"].toInt(), 25);
    // FillPage never sets the zoom, so this checks the page's own value. The float nearest 0.2,
    // widened to a double, is not 0.2, so equality holds only because "0.2" was written.
    EXPECT_EQ(page["zoom"].toDouble(), 0.2); // the float's shortest form, read as a double
    EXPECT_EQ(page["zeroPoint"].toArray(), QJsonArray({12.5, -3}));
    EXPECT_EQ(page["scale"].toDouble(), 2.5);
    EXPECT_EQ(page["unitDivisor"].toInt(), 10);
    EXPECT_EQ(page["description"].toString(), "Mains \"230 V\"\nsecond line");
    EXPECT_EQ(page["guides"].toObject(), QJsonObject({{"h", QJsonArray{100.25}}, {"v", QJsonArray{0.1}}}));

    const QJsonArray objects = page["objects"].toArray();
    ASSERT_EQ(objects.size(), 4);
    // Every object kind carries these keys. Each kind's own keys are added to them, and after
    // sorting the whole set must match exactly.
    const QStringList common = {"Background", "FillColor", "FillStyle", "LineColor", "LineStyle", "LineWidth",
                                "NoFill",     "NoLine",    "bounds",    "code",      "kind",      "points"};
    const struct {
        int code;
        const char* kind;
        QStringList own;
    } expected[] = {
        {4, "TElemPolyline", {"ArrowSize", "EndArrow", "SecondColor", "StartArrow", "TwoColour"}},
        {3,
         "TElemText",
         {"Alignment", "ExternalLink", "Font", "IsLinkTarget", "LinkTarget", "ShownText", "Text"}},
        {6, "TElemGroup", {"children"}},
        {7,
         "TElemComponent",
         {"AcceptsChildren", "AnchorOffset", "AskValue", "AutoNumber", "Description", "Designator",
          "DesignatorText", "EditGrid", "InPartsList", "Number", "ParentId", "PartsListText",
          "ShowDesignator", "ShowValue", "UniqueId", "ValueText", "children"}},
    };
    for (int i = 0; i < 4; ++i) {
        const QJsonObject o = objects[i].toObject();
        EXPECT_EQ(o["code"].toInt(), expected[i].code);
        EXPECT_EQ(o["kind"].toString(), expected[i].kind);
        QStringList keys = common + expected[i].own;
        keys.sort();
        EXPECT_EQ(Keys(o), keys) << expected[i].kind;
        // Bounds always have four numbers, whatever the kind.
        EXPECT_EQ(o["bounds"].toArray().size(), 4);
    }

    const QJsonObject line = objects[0].toObject();
    EXPECT_EQ(line["points"].toArray(),
              QJsonArray({QJsonArray{10, 20}, QJsonArray{0.1, 0.33333334}, QJsonArray{-7, 1e6}}));
    EXPECT_EQ(line["LineColor"].toInt(), 0x123456);
    EXPECT_EQ(line["EndArrow"].toInt(), 3);
    // Left, top, right, bottom round the points (the arrow head may reach further).
    const QJsonArray box = line["bounds"].toArray();
    // Only limits are checked here, because the arrow head can push the box beyond the points.
    EXPECT_LE(box[0].toDouble(), -7);
    EXPECT_LE(box[1].toDouble(), 0.33333334);
    EXPECT_GE(box[2].toDouble(), 10);
    EXPECT_GE(box[3].toDouble(), 1e6);

    const QJsonObject text = objects[1].toObject();
    EXPECT_EQ(text["Text"].toString(), QStringLiteral("Pump \u00b5A"));
    EXPECT_EQ(text["LinkTarget"].toString(), "Page 2");
    EXPECT_EQ(text["points"].toArray().size(), 4); // the frame's corners
    // keys() already lists alphabetically, so no sort is needed for this compare.
    EXPECT_EQ(text["Font"].toObject().keys(), QStringList({"Color", "Height", "Name", "Style"}));

    const QJsonArray members = objects[2]["children"].toArray();
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0]["kind"].toString(), "TElemSolderPoint");
    // A solder point's only point is its center.
    EXPECT_EQ(members[0]["points"].toArray(), QJsonArray({QJsonArray{50, 60}}));
    EXPECT_EQ(members[1]["kind"].toString(), "TElemRect");
    // SetRect takes left, top, right, bottom, and the corners come out clockwise from the top
    // left: (100,100), (250,100), (250,180), (100,180).
    EXPECT_EQ(members[1]["points"].toArray(), QJsonArray({QJsonArray{100, 100}, QJsonArray{250, 100},
                                                          QJsonArray{250, 180}, QJsonArray{100, 180}}));
    // The rectangle adds this key on top of the common ones.
    EXPECT_TRUE(members[1].toObject().contains("RadiusHandle"));
    // The group's left edge is the smallest left among its children: the dot's 50 − 6 = 44 beats
    // the rectangle's 100.
    EXPECT_EQ(objects[2]["bounds"].toArray()[0].toDouble(), 44); // the dot's radius 6 round (50, 60)

    const QJsonObject component = objects[3].toObject();
    EXPECT_EQ(component["DesignatorText"]["kind"].toString(), "TElemText");
    // The designator "K" and number 3 give "K3".
    EXPECT_EQ(component["DesignatorText"]["Text"].toString(), "K3");
    EXPECT_EQ(component["ValueText"]["Text"].toString(), "24 V");
    EXPECT_EQ(component["Number"].toInt(), 3);
    const QJsonObject contact = component["children"][0].toObject();
    EXPECT_EQ(contact["kind"].toString(), "TElemContact");
    EXPECT_EQ(contact["ContactName"].toString(), "C1");
}

TEST(JsonDump, EveryOtherKindWithItsPointsInRecordOrderAndEveryStoredField) {
    TDocument document;
    TEditor& page = document.AddPage(QStringLiteral("P"));
    auto bezier = std::make_unique<TElemBezier>();
    // A bezier keeps its four control points as they were added.
    for (const TPointF p : {TPointF{0, 0}, TPointF{10, 40}, TPointF{50, 40}, TPointF{60, 0}}) {
        bezier->AddPoint(p);
    }
    page.AddObject(std::move(bezier));
    auto ellipse = std::make_unique<TElemEllipse>();
    // The ellipse's center is derived from the rect: ((300+420)/2, (50+110)/2) = (360, 80). Its
    // outline is dumped as 32 points.
    ellipse->InitFromRect({300, 50, 420, 110});
    page.AddObject(std::move(ellipse));
    auto polygon = std::make_unique<TElemPolygon>();
    for (const TPointF p : {TPointF{0, 500}, TPointF{40, 560}, TPointF{-20, 590}}) {
        polygon->AddPoint(p);
    }
    page.AddObject(std::move(polygon));
    auto block = std::make_unique<TElemTextBlock>();
    block->SetLines({QStringLiteral("first"), QStringLiteral("second")});
    block->SetFrameRect({700, 300, 900, 400});
    page.AddObject(std::move(block));
    auto picture = std::make_unique<TElemBitmap>();
    // The dump records only the image's size, not its pixels, so a 3×2 red image should give Width
    // 3 and Height 2.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(picture->SetFromImage(image));
    page.AddObject(std::move(picture));
    auto dimension = std::make_unique<TElemDimension>();
    dimension->A = {0, 0};
    dimension->B = {100, 0};
    // 0.5 is exact as a float, so it reads back as the double 0.5.
    dimension->C = {0.5f, 0};
    dimension->OffsetHandle = {50, -20};
    dimension->Offset = -20;
    dimension->ValueSuffix = QStringLiteral("mm");
    page.AddObject(std::move(dimension));
    auto dot = std::make_unique<TElemSolderPoint>();
    dot->Center = {50, 60.5f};
    page.AddObject(std::move(dot));
    auto legacy = std::make_unique<TElemLine>();
    legacy->P1 = {1, 2};
    legacy->P2 = {3, 4};
    page.AddObject(std::move(legacy));

    const QJsonObject root = Parse(DocumentJson(document, kJsonFormatDocument, 70));
    const QJsonArray objects = root["pages"][0]["objects"].toArray();
    const QStringList common = {"Background", "FillColor", "FillStyle", "LineColor", "LineStyle", "LineWidth",
                                "NoFill",     "NoLine",    "bounds",    "code",      "kind",      "points"};
    const struct {
        int code;
        const char* kind;
        qsizetype points;
        QStringList own;
    } expected[] = {
        {12, "TElemBezier", 4, {"ArrowSize", "EndArrow", "SecondColor", "StartArrow", "TwoColour"}},
        {1,
         "TElemEllipse",
         32,
         {"Center", "EndAngle", "SecondColor", "ShapeLineStyle", "StartAngle", "TwoColour"}},
        {5, "TElemPolygon", 3, {"SecondColor", "ShapeLineStyle", "TwoColour"}},
        {10, "TElemTextBlock", 4, {"BlockAlignment", "Font", "Lines"}},
        {9, "TElemBitmap", 4, {"Image", "ImageId"}},
        {14,
         "TElemDimension",
         4,
         {"A",
          "ArrowAngle",
          "ArrowLength",
          "AutoValue",
          "B",
          "C",
          "DecimalPoint",
          "Diameter",
          "DimLineColor",
          "DimType",
          "ExtLineColor",
          "LowerTolText",
          "ManualValue",
          "Offset",
          "OffsetHandle",
          "Precision",
          "UpperTolText",
          "ValuePrefix",
          "ValueSuffix",
          "ValueText"}},
        {8, "TElemSolderPoint", 1, {"Center"}},
        {0, "TElemLine", 2, {"P1", "P2"}},
    };
    // The size is asserted first because the loop indexes expected by the position in objects.
    ASSERT_EQ(objects.size(), static_cast<qsizetype>(std::size(expected)));
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const QJsonObject o = objects[i].toObject();
        EXPECT_EQ(o["code"].toInt(), expected[i].code);
        EXPECT_EQ(o["kind"].toString(), expected[i].kind);
        EXPECT_EQ(o["points"].toArray().size(), expected[i].points) << expected[i].kind;
        QStringList keys = common + expected[i].own;
        keys.sort();
        EXPECT_EQ(Keys(o), keys) << expected[i].kind;
    }
    EXPECT_EQ(objects[0]["points"][1].toArray(), QJsonArray({10, 40}));
    EXPECT_EQ(objects[1]["Center"].toArray(), QJsonArray({360, 80}));
    EXPECT_EQ(objects[3]["Lines"].toArray(), QJsonArray({"first", "second"}));
    EXPECT_EQ(objects[4]["Image"].toObject(), QJsonObject({{"Width", 3}, {"Height", 2}}));
    const QJsonObject dim = objects[5].toObject();
    // A dimension's points come in the order A, B, C and then the offset handle.
    EXPECT_EQ(dim["points"].toArray(),
              QJsonArray({QJsonArray{0, 0}, QJsonArray{100, 0}, QJsonArray{0.5, 0}, QJsonArray{50, -20}}));
    EXPECT_EQ(dim["A"].toArray(), QJsonArray({0, 0}));
    EXPECT_EQ(dim["B"].toArray(), QJsonArray({100, 0}));
    EXPECT_EQ(dim["C"].toArray(), QJsonArray({0.5, 0}));
    EXPECT_EQ(dim["OffsetHandle"].toArray(), QJsonArray({50, -20}));
    EXPECT_EQ(dim["Offset"].toDouble(), -20);
    EXPECT_EQ(dim["ValueSuffix"].toString(), "mm");
    EXPECT_EQ(dim["ValueText"]["kind"].toString(), "TElemText");
    EXPECT_EQ(dim["LowerTolText"]["kind"].toString(), "TElemText");
    EXPECT_EQ(objects[6]["Center"].toArray(), QJsonArray({50, 60.5}));
    EXPECT_EQ(objects[7]["P2"].toArray(), QJsonArray({3, 4}));
}

TEST(JsonDump, FloatsReadBackExactlyInTheirShortestForm) {
    // The values cover a repeating fraction, a large non-integer, 2^24, the float just above 1,
    // the largest and most negative finite floats, the smallest normal and subnormal values, and a
    // small power of ten. Each is written as a point with its negation.
    const float values[] = {0.1f,
                            1.0f / 3,
                            -123456.789f,
                            16777216.0f,
                            std::nextafter(1.0f, 2.0f),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            1e-7f};
    TDocument document;
    TEditor& page = document.AddPage(QStringLiteral("P"));
    auto line = std::make_unique<TElemPolyline>();
    for (const float v : values) {
        line->AddPoint({v, -v});
    }
    page.AddObject(std::move(line));

    // The page format still puts the page under pages[0].
    const QJsonObject root = Parse(DocumentJson(document, kJsonFormatPage, 70));
    const QJsonArray points = root["pages"][0]["objects"][0]["points"].toArray();
    ASSERT_EQ(points.size(), static_cast<qsizetype>(std::size(values)));
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Each number is read as a double and narrowed back to a float. The bits are then
        // compared, so a single digit too few or too many would fail, and so would a lost sign.
        const float x = static_cast<float>(points[i][0].toDouble());
        const float y = static_cast<float>(points[i][1].toDouble());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(values[i])) << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(y), std::bit_cast<std::uint32_t>(-values[i])) << i;
    }
    // Shortest: not the digits of the double the float widens to.
    EXPECT_EQ(FormatJsonNumber(0.1f), "0.1");
    // Negative zero keeps its sign.
    EXPECT_EQ(FormatJsonNumber(-0.0f), "-0");
    // Doubles go through the same function and also come out in shortest form.
    EXPECT_EQ(FormatJsonNumber(2.5), "2.5");
    // JSON has no NaN or infinity, so both are written as null.
    EXPECT_EQ(FormatJsonNumber(std::numeric_limits<float>::quiet_NaN()), "null");
    EXPECT_EQ(FormatJsonNumber(-std::numeric_limits<double>::infinity()), "null");
}

TEST(JsonDump, StringsEscapeEveryCharacterJsonForbids) {
    QString awkward =
        QStringLiteral("quote \" backslash \\ slash / tab \t nl \n cr \r del \x7f \u00e4\u00b0\u20ac");
    // Every control character from NUL to 0x1F is appended, so each one needs an escape in the
    // output.
    for (char16_t c = 0; c < 0x20; ++c) {
        awkward += QChar(c);
    }
    TDocument document;
    // The same string is used as a variable name and as a page name, to cover both places strings
    // are written.
    document.DocumentVariables = {{awkward, QStringLiteral("\u00b5")}};
    document.AddPage(awkward);

    const std::string json = DocumentJson(document, kJsonFormatDocument, 70);
    // Every byte below 0x20 must be escaped except the newlines the writer uses for layout. Bytes
    // are cast to unsigned so that UTF-8 bytes of 0x80 and above pass.
    for (const char c : json) {
        if (c != '\n') {
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "raw control character in the JSON";
        }
    }
    const QJsonObject root = Parse(json);
    // Parsing must give back the exact original string, proving each escape decodes to its
    // character.
    EXPECT_EQ(root["variables"][0][0].toString(), awkward);
    EXPECT_EQ(root["variables"][0][1].toString(), QStringLiteral("\u00b5"));
    EXPECT_EQ(root["pages"][0]["name"].toString(), awkward);
}

TEST(JsonDump, WriterNestsAndSeparatesValues) {
    JsonWriter json;
    json.BeginObject();
    // Inside an object, each value is preceded by its key.
    json.Key("empty");
    json.BeginArray(true);
    json.EndArray();
    json.Key("list");
    json.BeginArray();
    json.Value(1);
    json.Value(true);
    json.Null();
    json.Value("x");
    json.BeginObject(false);
    json.EndObject();
    json.EndArray();
    json.EndObject();
    // The top object puts one key per line, indented by two spaces. Arrays are written inline with
    // ", " between values, empty containers appear as [] and {}, and the text ends with a newline.
    EXPECT_EQ(json.Text(), "{\n  \"empty\": [],\n  \"list\": [1, true, null, \"x\", {}]\n}\n");
}

} // namespace
} // namespace korvo
