// Dimensions: records of every branch of their text parts, damage, the value across precision, unit
// factor and decimal point, the layout rules, drawing, hit shape, transforms, nodes and the switch
// that hides every dimension.
#include "objects/binarystream.h"
#include "objects/callbackhost.h"
#include "objects/canvas.h"
#include "objects/dimension.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>

#include <cmath>
#include <limits>
#include <numbers>

namespace korvo {
namespace {

using std::numbers::pi;

// A common record: line, no fill, width 2, black on white, not in the background.
const QByteArray kCommon = QByteArray::fromHex("0001020000000000000000000000ffffff000000000000");

void ExpectNear(TPointF actual, TPointF expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual.X, expected.X, tolerance) << what;
    EXPECT_NEAR(actual.Y, expected.Y, tolerance) << what;
}

// Sets the default locale for a test and puts the previous one back.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(saved_); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    QLocale saved_;
};

// Builds a dimension measured from a to b with C set to a, so every point field has a defined
// value. It neither fills the value text nor lays it out, and the layout tests call
// UpdateValueText and Layout themselves.
std::unique_ptr<TElemDimension> Linear(TPointF a, TPointF b, double offset = 0) {
    auto d = std::make_unique<TElemDimension>();
    d->A = a;
    d->B = b;
    d->C = a;
    d->Offset = offset;
    return d;
}

// Gives every stored field a value other than its default, so a record test notices any field that
// is dropped, swapped or misread. Diameter is set only for dtDiameter, AutoValue is cleared only
// for dtRadius, and the suffix is a degree sign only for dtAngle.
std::unique_ptr<TElemDimension> SampleOfType(std::uint8_t type) {
    auto d = Linear({10.5f, 20}, {310, 40.25f}, -35.5);
    d->DimType = type;
    d->C = {-4, 7};
    d->OffsetHandle = {160, -10};
    d->Diameter = type == dtDiameter;
    d->AutoValue = type != dtRadius;
    d->ManualValue = QStringLiteral("R 12");
    d->ValuePrefix = QStringLiteral("ca. ");
    d->ValueSuffix = type == dtAngle ? QStringLiteral("\u00B0") : QStringLiteral(" mm");
    d->Style.ArrowAngle = 40;
    d->Style.ArrowLength = 25;
    d->Style.ExtLineColor = 0x112233;
    d->Style.DimLineColor = 0x445566;
    d->Style.DecimalPoint = true;
    // Precision 100 is stored as the bytes 64000000, the last field of the record.
    d->Style.Precision = 100;
    d->UpperTolText->SetText(QStringLiteral("+0.1"));
    d->LowerTolText->SetText(QStringLiteral("-0.2"));
    // The value text is filled and laid out before any write, so the three text records written
    // after the common record hold the finished text and its frame.
    d->UpdateValueText();
    d->Layout();
    return d;
}

// Serialises the element into a fresh writer and returns its bytes. The record tests compare these
// bytes directly.
QByteArray Write(const TElement& e) {
    StreamWriter out;
    e.SaveToStream(out);
    return out.TakeData();
}

// --- Creation and records ------------------------------------------------------------------------

TEST(DimensionRecord, NewDimensionTakesTheDefaultsAndTheFactoryMakesIt) {
    // A style in which every text setting differs from the built-in one. If the new dimension did
    // not copy the defaults, the comparisons below would fail.
    TDimensionStyle style;
    style.FontName = QStringLiteral("Courier New");
    style.TextHeight = 45;
    style.Bold = true;
    style.TextColor = 0x0000FF;
    style.Precision = 1000;
    // Replaces the process-wide defaults only until the end of this test, so no other test sees
    // this style.
    ScopedValue defaults(State().DimensionDefaults, style);
    TElemDimension d;
    EXPECT_EQ(d.TypeCode, tcDimension);
    EXPECT_EQ(d.Style, style);
    EXPECT_EQ(d.DimType, dtLinear);
    EXPECT_TRUE(d.AutoValue);
    EXPECT_FALSE(d.Diameter);
    EXPECT_EQ(d.ValueText->Font.Name, style.FontName);
    EXPECT_EQ(d.ValueText->Font.Height, 45);
    EXPECT_TRUE(d.ValueText->Font.Bold);
    EXPECT_EQ(d.ValueText->Font.Color, 0x0000FF);
    // Tolerance texts: the value font at half its height, rounded, and empty.
    EXPECT_EQ(d.UpperTolText->Font.Height, 22);
    EXPECT_EQ(d.LowerTolText->Font.Height, 22);
    EXPECT_TRUE(d.UpperTolText->Text.isEmpty());
    EXPECT_TRUE(d.LowerTolText->Text.isEmpty());

    // The factory is given the type code with bit 0x80 set and must still produce a dimension.
    const TElementPtr made = CreateElement(0x80 | tcDimension);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<TElemDimension*>(made.get()), nullptr);
}

TEST(DimensionRecord, BuiltInDefaultsAreTheSettingsDefaults) {
    const TDimensionStyle style;
    EXPECT_EQ(style.FontName, QStringLiteral("ARIAL"));
    EXPECT_EQ(style.TextHeight, 32);
    EXPECT_FALSE(style.Bold);
    EXPECT_FALSE(style.Italic);
    EXPECT_EQ(style.ArrowAngle, 15);
    EXPECT_EQ(style.ArrowLength, 28);
    for (const TColor colour : {style.TextColor, style.ExtLineColor, style.DimLineColor}) {
        EXPECT_EQ(colour, 8421504); // grey, $808080
    }
    EXPECT_TRUE(style.DecimalPoint);
    // Precision 10 gives one decimal place. A distance of 125 units therefore reads 12.5, and
    // DecimalPoint being true forces the point whatever the locale.
    EXPECT_EQ(style.Precision, 10);
    // The font is found whatever the case of its name: a new dimension measures its text.
    TElemDimension d;
    d.A = {0, 0};
    d.B = {125, 0};
    d.UpdateValueText();
    d.Layout();
    EXPECT_EQ(d.ValueText->Text, QStringLiteral("12.5"));
    // ValueWidth is set by Layout from the measured text. A width above 20 shows that the font was
    // found and the text has real extent.
    EXPECT_GT(d.ValueWidth, 20);
}

TEST(DimensionRecord, TextsGetThePageLinksAndTheStyleFont) {
    int resolved = 0;
    TCallbackHost host;
    // Stands in for the page: it resolves each changed text by copying Text into ShownText and
    // counts how often it is asked.
    host.OnTextChanged = [&resolved](TElement* sender) {
        auto* text = static_cast<TElemText*>(sender);
        text->ShownText = text->Text;
        ++resolved;
    };
    TElemDimension page;
    page.SetHost(&host);
    TElemDimension d;
    // Only `page` is attached to the host. The dimension gets the host through AssignLinksFrom,
    // and the counts below show that its texts get it too.
    d.AssignLinksFrom(page);
    d.A = {0, 0};
    d.B = {100, 0};
    d.UpdateValueText();
    EXPECT_EQ(resolved, 1) << "the value text asks the page to resolve it";
    // A change to a tolerance text also reaches the host, exactly once, just as the value text
    // did.
    d.UpperTolText->SetText(QStringLiteral("+1"));
    EXPECT_EQ(resolved, 2);

    d.Style.FontName = QStringLiteral("Times New Roman");
    d.Style.TextHeight = 51;
    d.Style.Italic = true;
    // Pushes the style's font to all three texts. The tolerance texts take half the height: 51
    // gives 25.5, stored as 26. In the first test 45 gave 22.5, stored as 22, so halves round to
    // the even neighbour.
    d.ApplyStyleFont();
    EXPECT_EQ(d.ValueText->Font.Name, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(d.ValueText->Font.Italic);
    EXPECT_EQ(d.LowerTolText->Font.Height, 26);
    EXPECT_EQ(d.LowerTolText->Font.Name, QStringLiteral("Times New Roman"));
}

TEST(DimensionRecord, FieldsAfterTheTextsAreInTheirOrder) {
    // A diameter sample is used, so both flags in the expected bytes are 01.
    const auto d = SampleOfType(dtDiameter);
    StreamWriter texts;
    d->ValueText->SaveToStream(texts);
    d->UpperTolText->SaveToStream(texts);
    d->LowerTolText->SaveToStream(texts);
    const QByteArray bytes = Write(*d);
    // The first 23 bytes are the common record (kCommon is 46 hex digits). The three text records
    // follow it byte for byte as each text writes itself.
    EXPECT_EQ(bytes.mid(23, texts.Data().size()), texts.Data());
    // Points are pairs of little-endian floats and the offset is a little-endian double. Strings
    // are an int32 length, then a byte length, then the characters. Colours are little-endian
    // int32s, so 0x112233 reads 33221100. The suffix comes before the prefix in the record.
    EXPECT_EQ(bytes.mid(23 + texts.Data().size()).toHex(),
              QByteArray("02"                   // type
                         "00002841 0000a041"    // A
                         "00009b43 0000 2142"   // B
                         "000080c0 0000e040"    // C
                         "00002043 000020c1"    // offset handle
                         "0000000000c041c0"     // offset -35.5
                         "01"                   // diameter
                         "01"                   // automatic value
                         "04000000 04 52203132" // manual value
                         "03000000 03 206d6d"   // suffix
                         "04000000 04 63612e20" // prefix
                         "28000000"             // arrow angle
                         "19000000"             // arrow length
                         "33221100"             // extension lines
                         "66554400"             // dimension line
                         "01"                   // decimal point
                         "64000000")            // precision
                  .replace(' ', ""));
}

TEST(DimensionRecord, WriteReadWriteIsByteIdenticalForEveryType) {
    // Covers every type code from dtLinear through dtAngle, so each type's own flags and suffix
    // take part in a round trip.
    for (std::uint8_t type = dtLinear; type <= dtAngle; ++type) {
        const auto d = SampleOfType(type);
        const QByteArray first = Write(*d);
        TElemDimension copy;
        StreamReader in(first);
        copy.LoadFromStream(in);
        // Reading must consume exactly the bytes written, with nothing left over and nothing read
        // beyond.
        EXPECT_TRUE(in.AtEnd()) << int(type);
        EXPECT_EQ(copy.DimType, type);
        EXPECT_EQ(copy.A, d->A);
        EXPECT_EQ(copy.B, d->B);
        EXPECT_EQ(copy.C, d->C);
        EXPECT_EQ(copy.OffsetHandle, d->OffsetHandle);
        EXPECT_EQ(copy.Offset, d->Offset);
        EXPECT_EQ(copy.Style, d->Style) << int(type);
        EXPECT_EQ(copy.ValuePrefix, d->ValuePrefix);
        EXPECT_EQ(copy.ValueSuffix, d->ValueSuffix);
        EXPECT_EQ(copy.ManualValue, d->ManualValue);
        EXPECT_EQ(copy.UpperTolText->Text, QStringLiteral("+0.1"));
        // Writing the copy again must give the same bytes, so no field is lost or changed by a
        // load.
        EXPECT_EQ(Write(copy), first) << int(type);
    }
}

// Text records of files before version 60: a position, the text, quarter turns, a 20-character
// font name, style, colour, height and (from version 50) the right-alignment flag.
QByteArray OldTextRecord(int version, const QByteArray& text) {
    // The text record begins with the same 23-byte common record as the dimension itself.
    StreamWriter w;
    w.WriteBytes(kCommon);
    w.WritePoint({100, 200});
    // A counted string: the length as an int32 and again as a byte, then the characters.
    w.WriteInt32(static_cast<std::int32_t>(text.size()));
    w.WriteByte(static_cast<std::uint8_t>(text.size()));
    w.WriteBytes(text);
    w.WriteInt32(0);
    w.WriteByte(5);
    // The font name takes a fixed 20 bytes, padded with zero bytes after "Arial".
    w.WriteBytes(QByteArray("Arial").leftJustified(20, '\0'));
    // Style 1, colour 0x00FF00 and height 30 are what the test later expects to see as Bold,
    // TextColor and TextHeight in the dimension's style.
    w.WriteByte(1);
    w.WriteInt32(0x00FF00);
    w.WriteInt32(30);
    // Only records from version 50 on carry the right-alignment flag. Writing it for version 40
    // would shift every later field.
    if (version >= 50) {
        w.WriteBool(false);
    }
    return w.TakeData();
}

// Text records of versions 60 to 69: four corners, counted text and font name, style, colour,
// height, an alignment byte, the jump-target flag and the link target.
QByteArray Text60Record(const QByteArray& text) {
    StreamWriter w;
    w.WriteBytes(kCommon);
    // The four corners of a 50 by 30 frame, each written as a point.
    for (const TPointF p : {TPointF{0, 0}, TPointF{50, 0}, TPointF{50, 30}, TPointF{0, 30}}) {
        w.WritePoint(p);
    }
    for (const QByteArray& s : {text, QByteArray("Arial")}) {
        w.WriteInt32(static_cast<std::int32_t>(s.size()));
        w.WriteByte(static_cast<std::uint8_t>(s.size()));
        w.WriteBytes(s);
    }
    w.WriteByte(1);
    w.WriteInt32(0x00FF00);
    w.WriteInt32(30);
    w.WriteByte(0);
    w.WriteBool(false);
    // The link target is an empty counted string: an int32 of 0 and a byte of 0.
    w.WriteInt32(0);
    w.WriteByte(0);
    return w.TakeData();
}

TEST(DimensionRecord, OlderFilesCarryTheTextsInTheirOlderRecords) {
    const auto sample = SampleOfType(dtAngle);
    // The parts after the three texts are the same in every version. Only the text records change,
    // so the sample's bytes after its texts serve as the tail for each old file.
    const QByteArray whole = Write(*sample);
    StreamWriter texts;
    sample->ValueText->SaveToStream(texts);
    sample->UpperTolText->SaveToStream(texts);
    sample->LowerTolText->SaveToStream(texts);
    const QByteArray tail = whole.mid(23 + texts.Data().size());
    for (const int version : {40, 50, 60, 70}) {
        // The reader chooses the text record layout from the file version held in the process
        // state, set here for this pass of the loop only.
        ScopedValue v(State().FileVersion, version);
        QByteArray bytes = kCommon;
        for (const QByteArray& text : {QByteArray("12,5"), QByteArray("+1"), QByteArray("")}) {
            if (version < 60) {
                bytes += OldTextRecord(version, text);
            } else if (version < 70) {
                bytes += Text60Record(text);
            } else {
                // From version 70 the current text record is used, written by TElemText itself
                // with the same font values as the older records.
                TElemText t;
                t.SetText(QString::fromLatin1(text));
                t.Font.Color = 0x00FF00;
                t.Font.Height = 30;
                t.Font.Bold = true;
                bytes += Write(t);
            }
        }
        bytes += tail;
        TElemDimension d;
        StreamReader in(bytes);
        d.LoadFromStream(in);
        EXPECT_TRUE(in.AtEnd()) << version;
        // The stored text is kept as read, German comma included. Loading does not recompute it
        // from the points.
        EXPECT_EQ(d.ValueText->Text, QStringLiteral("12,5")) << version;
        EXPECT_EQ(d.UpperTolText->Text, QStringLiteral("+1")) << version;
        EXPECT_TRUE(d.LowerTolText->Text.isEmpty()) << version;
        // The style's font is the value text's.
        EXPECT_EQ(d.Style.TextHeight, 30) << version;
        EXPECT_EQ(d.Style.TextColor, 0x00FF00) << version;
        EXPECT_TRUE(d.Style.Bold) << version;
        EXPECT_EQ(d.DimType, dtAngle) << version;
        EXPECT_EQ(d.B, sample->B) << version;
        EXPECT_EQ(d.Style.Precision, 100) << version;
    }
}

TEST(DimensionRecord, DamageStopsWithTheDimensionAsItWas) {
    // A linear sample: its suffix " mm" and prefix "ca. " each take 8 or 9 bytes in the arithmetic
    // below.
    const QByteArray good = Write(*SampleOfType(dtLinear));
    // After the type byte: four points, the offset, two flags, three strings, five numbers.
    const std::size_t typeAt = good.size() - 90;
    // The byte at typeAt must be 0, the code of dtLinear, or the offsets used below would be
    // wrong.
    ASSERT_EQ(good[static_cast<int>(typeAt)], char(0));

    QByteArray unknownType = good;
    unknownType[static_cast<int>(typeAt)] = char(4);
    std::vector<QByteArray> damaged{unknownType};
    // The cuts fall inside the first text record, just before the type byte, inside point A, and
    // one byte short of the precision.
    for (const int cut : {30, int(typeAt), int(typeAt) + 5, int(good.size()) - 1}) {
        damaged.push_back(good.left(cut));
    }
    QByteArray longSuffix = good;
    // The suffix's length (3) made 21: beyond the 20 characters a suffix may have.
    const int suffixAt = static_cast<int>(typeAt) + 1 + 32 + 8 + 2 + 9;
    ASSERT_EQ(longSuffix.mid(suffixAt, 5).toHex(), QByteArray("0300000003"));
    // Both the int32 length and the byte length are set to 21, so the error can only come from the
    // 20-character limit and not from the two lengths disagreeing.
    longSuffix[suffixAt] = char(21);
    longSuffix[suffixAt + 4] = char(21);
    damaged.push_back(longSuffix);

    for (const QByteArray& bytes : damaged) {
        TElemDimension d;
        d.A = {1, 2};
        d.ValuePrefix = QStringLiteral("keep");
        const TElemText* value = d.ValueText.get();
        StreamReader in(bytes);
        // Every damaged record must end in EStreamError rather than a partial load.
        EXPECT_THROW(d.LoadFromStream(in), EStreamError) << bytes.size();
        // The fields, and even the ValueText object itself, must be those from before the call.
        // Loading therefore may not replace any of them until every read has succeeded.
        EXPECT_EQ(d.A, (TPointF{1, 2}));
        EXPECT_EQ(d.DimType, dtLinear);
        EXPECT_EQ(d.ValuePrefix, QStringLiteral("keep"));
        EXPECT_EQ(d.ValueText.get(), value);
    }
}

TEST(DimensionRecord, PrecisionOutsideItsRangeIsClampedOnReading) {
    const struct {
        std::int32_t stored;
        std::int32_t read;
    } cases[] = {
        {0, 1},
        {-100, 1},
        {std::numeric_limits<std::int32_t>::min(), 1},
        {1, 1},
        {1000, 1000},
        {kMaxDimensionPrecision, kMaxDimensionPrecision},
        {std::numeric_limits<std::int32_t>::max(), kMaxDimensionPrecision},
    };
    const QByteArray good = Write(*SampleOfType(dtLinear));
    for (const auto& c : cases) {
        StreamWriter precision;
        precision.WriteInt32(c.stored);
        // Precision is the last four bytes of the record, so it is swapped for the case's value.
        const QByteArray bytes = good.left(good.size() - 4) + precision.Data();
        TElemDimension d;
        StreamReader in(bytes);
        d.LoadFromStream(in);
        EXPECT_EQ(d.Style.Precision, c.read) << c.stored;
        // The value of the largest distance on a page at the finest precision stays a number.
        d.A = {-1e30f, 0};
        d.B = {1e30f, 0};
        EXPECT_FALSE(d.ValueString().contains(QLatin1Char('?'))) << c.stored;
    }
}

// --- Value ----------------------------------------------------------------------------------------

TEST(DimensionValue, TableAcrossPrecisionUnitFactorAndDecimalPoint) {
    const struct {
        const char* locale;
        std::uint8_t type;
        TPointF a, b, c;
        std::int32_t precision;
        double unitFactor;
        bool decimalPoint;
        const char* expected;
    } cases[] = {
        {"de_DE", dtLinear, {0, 0}, {100, 0}, {}, 10, 1, false, "10"},
        {"de_DE", dtLinear, {0, 0}, {100, 0}, {}, 100, 0.1, false, "1"},
        {"de_DE", dtLinear, {0, 0}, {125, 0}, {}, 100, 1, false, "12,5"},
        {"de_DE", dtLinear, {0, 0}, {125, 0}, {}, 100, 1, true, "12.5"},
        {"en_US", dtLinear, {0, 0}, {125, 0}, {}, 100, 1, false, "12.5"},
        {"en_US", dtLinear, {0, 0}, {125, 0}, {}, 100, 1, true, "12.5"},
        {"de_DE", dtDiameter, {0, 0}, {0, 123.4f}, {}, 1000, 1, false, "12,34"},
        {"de_DE", dtRadius, {0, 0}, {30, 40}, {}, 1000, 2.54, false, "12,7"},
        {"de_DE", dtLinear, {0, 0}, {126, 0}, {}, 1, 1, false, "13"},
        {"de_DE", dtLinear, {0, 0}, {25, 0}, {}, 1, 1, false, "2"}, // halves to the even neighbour
        {"de_DE", dtLinear, {0, 0}, {35, 0}, {}, 1, 1, false, "4"},
        {"de_DE", dtLinear, {0, 0}, {0.25f, 0}, {}, 100, 1, false, "0,02"},
        {"de_DE", dtLinear, {0, 0}, {25, 0}, {}, 1, -1, false, "-2"},
        {"de_DE", dtLinear, {0, 0}, {126, 0}, {}, 0, 1, false, "13"},      // precision 0 counts as 1
        {"de_DE", dtLinear, {0, 0}, {126, 0}, {}, -10, 1, false, "13"},    // so does a negative one
        {"de_DE", dtLinear, {0, 0}, {10000, 0}, {}, 10, 1, false, "1000"}, // no group separator
        {"de_DE", dtLinear, {5, 5}, {5, 5}, {}, 100, 1, false, "0"},
        {"de_DE", dtLinear, {0, 0}, {100, 0}, {}, 10, -1, false, "-10"},
        {"de_DE", dtLinear, {0, 0}, {100, 0}, {}, 10, std::nan(""), false, "?"},
        {"de_DE", dtAngle, {100, 0}, {0, -100}, {0, 0}, 1, 1, false, "90"},
        {"de_DE", dtAngle, {0, -100}, {100, 0}, {0, 0}, 1, 1, false, "270"},
        {"de_DE", dtAngle, {100, 0}, {-100, -100}, {0, 0}, 10, 1, false, "135"},
        {"de_DE", dtAngle, {100, 0}, {100, -57.735f}, {0, 0}, 100, 1, true, "30"},
    };
    for (const auto& c : cases) {
        // Each case gets its own locale, put back at the end of the pass, so a German case cannot
        // leak into the next one.
        LocaleGuard locale{QLocale(QString::fromLatin1(c.locale))};
        TElemDimension d;
        d.DimType = c.type;
        d.A = c.a;
        d.B = c.b;
        d.C = c.c;
        d.Style.Precision = c.precision;
        d.Style.DecimalPoint = c.decimalPoint;
        const double factor = c.unitFactor;
        TCallbackHost host;
        // The unit factor comes from the host through this callback. A NaN factor yields "?" and a
        // negative one a negative value.
        host.OnGetUnitFactor = [factor] { return factor; };
        d.SetHost(&host);
        EXPECT_EQ(d.ValueString(), QString::fromLatin1(c.expected))
            << c.locale << " type " << int(c.type) << " precision " << c.precision;
    }
}

TEST(DimensionValue, FullTextJoinsSignPrefixValueAndSuffixAndManualValuesAreCut) {
    LocaleGuard locale{QLocale(QLocale::German, QLocale::Germany)};
    TElemDimension d;
    d.A = {0, 0};
    d.B = {100, 0};
    d.Diameter = true;
    d.ValuePrefix = QStringLiteral("ca. ");
    d.ValueSuffix = QStringLiteral(" mm");
    d.UpdateValueText();
    // The diameter sign comes first, before the prefix, then the value and the suffix. ShownValue
    // holds the number alone.
    EXPECT_EQ(d.ValueText->Text, QStringLiteral("\u00D8ca. 10 mm"));
    EXPECT_EQ(d.ShownValue, QStringLiteral("10"));
    // With no host attached the unit factor is 1.
    EXPECT_EQ(d.GetUnitFactor(), 1.0);

    d.Diameter = false;
    // With AutoValue cleared, ManualValue is shown in place of the measured value, cut to its
    // first 20 characters.
    d.AutoValue = false;
    d.ManualValue = QStringLiteral("12345678901234567890XYZ");
    d.UpdateValueText();
    EXPECT_EQ(d.ShownValue, QStringLiteral("12345678901234567890"));

    TElemDimension angle;
    angle.DimType = dtAngle;
    angle.C = {0, 0};
    angle.A = {100, 0};
    angle.B = {0, -100};
    angle.ValueSuffix = QStringLiteral("\u00B0");
    // The angle sample has no prefix and no diameter sign, so the text is the value followed by
    // its degree suffix.
    angle.UpdateValueText();
    EXPECT_EQ(angle.ValueText->Text, QStringLiteral("90\u00B0"));
}

// --- Layout ---------------------------------------------------------------------------------------

TEST(DimensionLayout, LinearTipsExtensionLinesAndLineEnds) {
    // Measuring left to right, a positive offset puts the dimension line above the points, at y
    // -50. The extension lines reach 20 units beyond it, to -70.
    auto d = Linear({0, 0}, {1000, 0}, 50);
    d->UpdateValueText();
    d->Layout();
    EXPECT_FALSE(d->ArrowsOutside);
    EXPECT_FALSE(d->TextOutside);
    ExpectNear(d->ArrowTip1, {0, -50}, 1e-3, "tip 1");
    ExpectNear(d->ArrowTip2, {1000, -50}, 1e-3, "tip 2");
    ExpectNear(d->ExtEnd1, {0, -70}, 1e-3, "extension 1");
    ExpectNear(d->ExtEnd2, {1000, -70}, 1e-3, "extension 2");
    // With the arrows inside, each end of the dimension line is its arrow tip.
    ExpectNear(d->LineEnd1, d->ArrowTip1, 1e-3, "line end 1");
    // The text stands centred over the middle of the line, its bottom 2 units above it.
    const TTextFrame& f = d->ValueText->Frame;
    EXPECT_NEAR((f[fcTL].X + f[fcTR].X) / 2, 500, 1e-2);
    EXPECT_NEAR(f[fcBL].Y, -52, 1e-2);
    EXPECT_LT(f[fcTL].Y, f[fcBL].Y);

    d->Offset = -50;
    d->Layout();
    ExpectNear(d->ExtEnd1, {0, 70}, 1e-3, "extension below");

    // Dragging the handle sets the offset.
    d->OffsetHandle = {400, -80};
    // While the offset is being dragged, Layout takes the offset from the handle: a handle at y
    // -80 over a left-to-right line gives an offset of 80.
    ScopedValue dragging(State().OffsetDragging, true);
    d->Layout();
    EXPECT_NEAR(d->Offset, 80, 1e-6);
}

TEST(DimensionLayout, ShortDimensionsPutArrowsAndTextOutside) {
    auto d = Linear({0, 0}, {10, 0});
    d->UpdateValueText();
    d->Layout();
    const double w = d->ValueWidth;
    const double al = d->Style.ArrowLength;
    // These asserts confirm that the text plus two arrow lengths, and the text plus the length,
    // are both wider than the 10 units measured, before the outside placement is checked.
    ASSERT_GT(w + 2 * al, 10);
    ASSERT_GT(w + 10, 10);
    EXPECT_TRUE(d->ArrowsOutside);
    EXPECT_TRUE(d->TextOutside);
    // With the default arrow length 28, the second end lies 56 units beyond B, at x 66. The first
    // end lies at -(28 + w + 4), leaving room for the text.
    ExpectNear(d->LineEnd2, {static_cast<float>(10 + 2 * al), 0}, 1e-3, "second end");
    ExpectNear(d->LineEnd1, {static_cast<float>(-(2 * al + w - al + 4)), 0}, 1e-3, "first end");
    // The text stands over the lengthened first end.
    const TTextFrame& f = d->ValueText->Frame;
    EXPECT_NEAR(f[fcTL].X, d->LineEnd1.X, 1e-2);
    EXPECT_NEAR(f[fcBL].Y, -2, 1e-2);

    // Arrows outside with the text still inside.
    auto mid = Linear({0, 0}, {static_cast<float>(w + 20), 0});
    // At precision 1 the text is a single digit, so a length of w + 20 leaves room for the text
    // but not for the arrows.
    mid->Style.Precision = 1; // a single digit, about as wide as the short one's
    mid->UpdateValueText();
    mid->Layout();
    EXPECT_TRUE(mid->ArrowsOutside);
    EXPECT_FALSE(mid->TextOutside);

    // A radius never moves them out.
    auto radius = Linear({0, 0}, {10, 0});
    // The same 10 units measured as a radius keep both arrows and text inside.
    radius->DimType = dtRadius;
    radius->UpdateValueText();
    radius->Layout();
    EXPECT_FALSE(radius->ArrowsOutside);
    EXPECT_FALSE(radius->TextOutside);
}

TEST(DimensionLayout, RightToLeftDimensionReadsLeftToRightInTheSamePlace) {
    for (const double offset : {0.0, 30.0}) {
        auto forward = Linear({0, 0}, {500, 0}, offset);
        // Measured from right to left, the line on the same side.
        auto backward = Linear({500, 0}, {0, 0}, -offset);
        for (auto* d : {forward.get(), backward.get()}) {
            d->UpdateValueText();
            d->Layout();
        }
        const TTextFrame& f = forward->ValueText->Frame;
        const TTextFrame& b = backward->ValueText->Frame;
        EXPECT_LT(b[fcTL].X, b[fcTR].X) << "reads left to right";
        EXPECT_LT(b[fcTL].Y, b[fcBL].Y) << "upright";
        for (int i = 0; i < 4; ++i) {
            // All four corners must match, so the text is placed as if the dimension had been
            // drawn left to right.
            ExpectNear(b[i], f[i], 1e-2, "same place");
        }
    }
    // Going down the page to the left: still readable, the top towards the upper side of the line.
    auto slanted = Linear({400, 0}, {0, 300});
    slanted->UpdateValueText();
    slanted->Layout();
    const TTextFrame& s = slanted->ValueText->Frame;
    EXPECT_LT(s[fcTL].X, s[fcTR].X);
    EXPECT_LT(s[fcTL].Y, s[fcBL].Y);
}

TEST(DimensionLayout, TolerancesStandBesideTheValue) {
    auto d = Linear({0, 0}, {1000, 0});
    d->UpperTolText->SetText(QStringLiteral("+0,1"));
    d->LowerTolText->SetText(QStringLiteral("-0,05"));
    d->UpdateValueText();
    d->Layout();
    const double hu = d->UpperTolHeight;
    const double hl = d->LowerTolHeight;
    ASSERT_GT(hu, 0);
    // The tolerance column is as wide as the wider tolerance text plus half the taller tolerance
    // height.
    EXPECT_NEAR(d->TolWidth, std::max(d->UpperTolWidth, d->LowerTolWidth) + std::max(hu, hl) / 2, 1e-9);
    const TTextFrame& v = d->ValueText->Frame;
    // The upper text starts half its height to the right of the value's top-right corner and a
    // tenth of its height lower. The lower text is placed the same distance right of the
    // bottom-right corner and 1.1 of its height higher.
    ExpectNear(d->UpperTolText->Frame[fcTL],
               {static_cast<float>(v[fcTR].X + hu / 2), static_cast<float>(v[fcTR].Y + hu / 10)}, 1e-2,
               "upper");
    ExpectNear(d->LowerTolText->Frame[fcTL],
               {static_cast<float>(v[fcBR].X + hl / 2), static_cast<float>(v[fcBR].Y - 1.1 * hl)}, 1e-2,
               "lower");
    // The value and its tolerances are centred together.
    EXPECT_NEAR((v[fcTL].X + v[fcTL].X + d->ValueWidth + d->TolWidth) / 2, 500, 1e-2);
}

TEST(DimensionLayout, AngleArcOfShortLegsStaysWellFormed) {
    // Zoom is fixed at 1 for this test only, so drawing and hit shape work in units equal to
    // pixels.
    ScopedValue zoom(State().View.ZoomX, 1.0);
    const struct {
        TPointF a, b;
    } cases[] = {
        {{5, 0}, {0, -5}},       // legs shorter than the 20 units the tips stand back
        {{0.5f, 0}, {0, -0.5f}}, // A within 1 unit of C: no arrow heads
        {{0, 0}, {0, 0}},        // everything on the vertex
        {{30, 0}, {0, -30}},     // tips close to the vertex, arrows outside
    };
    QImage image(100, 100, QImage::Format_RGB32);
    for (const auto& c : cases) {
        TElemDimension d;
        d.DimType = dtAngle;
        d.C = {50, 50};
        d.A = {50 + c.a.X, 50 + c.a.Y};
        d.B = {50 + c.b.X, 50 + c.b.Y};
        d.UpdateValueText();
        d.Layout();
        const double r1 = Distance(d.C, d.ArrowTip1);
        // Each arc tip stands 20 units inside the end of leg A, or on the vertex when the leg is
        // shorter than that.
        EXPECT_LE(r1, std::max(0.0, Distance(d.C, d.A) - 20) + 1e-3);
        for (const TPointF p : {d.ArrowTip1, d.ArrowTip2, d.LineEnd1, d.LineEnd2}) {
            EXPECT_TRUE(IsFinitePoint(p));
        }
        image.fill(Qt::white);
        Canvas canvas(image);
        canvas.SetLogicalMapping(1, 1, {0, 0});
        d.Draw(canvas);
        const TRectF bounds = d.GetBounds(&canvas);
        EXPECT_TRUE(std::isfinite(bounds.Left) && std::isfinite(bounds.Bottom));
        EXPECT_LE(bounds.Left, bounds.Right);
        (void)d.GetHitRegion(canvas, true);
    }
}

TEST(DimensionLayout, OffsetsBeyondTheFloatRangeKeepTheLayoutFinite) {
    // A record may hold any finite offset; the layout saturates at the float range.
    for (const double offset : {1e300, -1e300, 3e38}) {
        auto d = Linear({0, 0}, {100, 0}, offset);
        d->UpdateValueText();
        d->Layout();
        for (const TPointF p :
             {d->ArrowTip1, d->ArrowTip2, d->ExtEnd1, d->ExtEnd2, d->LineEnd1, d->LineEnd2}) {
            EXPECT_TRUE(IsFinitePoint(p)) << offset;
        }
        const TRectF b = d->GetBounds(nullptr);
        EXPECT_TRUE(std::isfinite(b.Top) && std::isfinite(b.Bottom)) << offset;
    }
}

TEST(DimensionLayout, AngleTextStandsOutsideTheArcOnTheBisector) {
    TElemDimension d;
    d.DimType = dtAngle;
    d.C = {0, 0};
    d.A = {200, 0};
    d.B = {0, -200};
    d.UpdateValueText();
    d.Layout();
    EXPECT_FALSE(d.ArrowsOutside);
    // The tips stand 20 units inside the leg ends, on a radius of 180.
    ExpectNear(d.ArrowTip1, {180, 0}, 1e-3, "tip on leg A");
    ExpectNear(d.ArrowTip2, {0, -180}, 1e-3, "tip on leg B");
    // The text's centre lies beyond the arc's middle on the line from C through M.
    const TTextFrame& f = d.ValueText->Frame;
    const TPointF centre{(f[fcTL].X + f[fcBR].X) / 2, (f[fcTL].Y + f[fcBR].Y) / 2};
    // For legs pointing right and up, the text's centre lies up and to the right of the vertex,
    // beyond the 180-unit arc.
    EXPECT_GT(centre.X, 0);
    EXPECT_LT(centre.Y, 0);
    EXPECT_GT(Distance(d.C, centre), 150);
}

// --- Drawing, hit shape, switch -------------------------------------------------------------------

class DimensionCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A white 300 by 200 image with one logical unit per pixel, so pixel positions can be read
        // straight from the layout.
        image = QImage(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        canvas = std::make_unique<Canvas>(image);
        canvas->SetLogicalMapping(1, 1, {0, 0});
    }
    // Rounds the point to the nearest pixel before reading it.
    QRgb Pixel(TPointF p) const { return image.pixel(int(std::lround(p.X)), int(std::lround(p.Y))); }
    // These members are built before SetUp and destroyed after the test. Each test therefore
    // starts at zoom 1, origin 0, screen mode and dimensions shown, and the global state is put
    // back afterwards.
    ScopedValue<double> zoomX{State().View.ZoomX, 1.0};
    ScopedValue<double> zoomY{State().View.ZoomY, 1.0};
    ScopedValue<TPoint> origin{State().View.DeviceOrigin, TPoint{}};
    ScopedValue<bool> output{State().View.OutputMode, false};
    ScopedValue<bool> shown{State().DimensionsShown, true};
    QImage image;
    std::unique_ptr<Canvas> canvas;
};

TEST_F(DimensionCanvasTest, DrawsLinesInTheirColoursAndOneArrowForARadius) {
    auto d = Linear({50, 150}, {250, 150}, 40);
    // The colour stores red in its low byte, so the expected qRgb values have the bytes in the
    // opposite order.
    d->Style.ExtLineColor = 0xFF0000; // blue
    d->Style.DimLineColor = 0x0000FF; // red
    d->Draw(*canvas);
    // An offset of 40 above points at y 150 puts the dimension line at y 110. The extension line
    // at x 50 runs through y 130.
    EXPECT_EQ(Pixel({150, 110}), qRgb(255, 0, 0)) << "dimension line";
    EXPECT_EQ(Pixel({50, 130}), qRgb(0, 0, 255)) << "extension line";
    // Inside the arrow head at the first tip, off the line.
    const double al = d->Style.ArrowLength;
    // Half the head's width at 0.8 of its length. ArrowAngle × π/360 is half the angle in radians.
    // At the defaults 28 and 15, the probe lies 22.4 units along the line and about 1.5 pixels
    // below it.
    const double half = 0.8 * al * std::tan(d->Style.ArrowAngle * pi / 360);
    const TPointF wing1{static_cast<float>(50 + 0.8 * al), static_cast<float>(110 + half / 2)};
    const TPointF wing2{static_cast<float>(250 - 0.8 * al), static_cast<float>(110 + half / 2)};
    EXPECT_EQ(Pixel(wing1), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(wing2), qRgb(255, 0, 0));

    image.fill(Qt::white);
    d->DimType = dtRadius;
    d->Offset = 0;
    // For a radius, A is the centre: the line runs from A to B with a head at B only.
    d->A = {50, 110};
    d->B = {250, 110};
    d->Draw(*canvas);
    EXPECT_EQ(Pixel({50, 140}), qRgb(255, 255, 255)) << "a radius has no extension lines";
    EXPECT_EQ(Pixel(wing1), qRgb(255, 255, 255)) << "no head at the centre";
    EXPECT_EQ(Pixel(wing2), qRgb(255, 0, 0));
}

TEST_F(DimensionCanvasTest, AngleArcRadiusRoundsHalfToEven) {
    // Legs of 30.5 units at zoom 5: the arc 20 units inside them has a radius of 52.5 pixels,
    // drawn as 52, with a pen of 5 pixels round the vertex at device (20, 180).
    ScopedValue zoomX5(State().View.ZoomX, 5.0);
    ScopedValue zoomY5(State().View.ZoomY, 5.0);
    ScopedValue shifted(State().View.DeviceOrigin, TPoint{20, 180});
    // In output mode no frame is drawn round the empty text, so only the arc is black.
    ScopedValue printing(State().View.OutputMode, true); // no frame round the empty text
    TElemDimension d;
    d.DimType = dtAngle;
    d.C = {0, 0};
    d.A = {30.5f, 0};
    d.B = {0, -30.5f};
    d.AutoValue = false;
    // With ExtLineColor white, only the dimension line colour marks the image. An arrow length of
    // 1 keeps the heads too small to affect the row scanned below.
    d.Style.ArrowLength = 1;
    d.Style.ExtLineColor = clWhite;
    d.Style.DimLineColor = clBlack;
    d.Draw(*canvas);
    // Where the arc crosses the row 30 pixels above the vertex: the middle of the inked run lies
    // sqrt(52² − 30²) = 42.5 pixels right of it (43.7 for a radius of 53).
    constexpr int kRow = 150;
    int first = -1;
    int last = -1;
    // Scanning starts right of the vertex column, so only the arc's crossing of the row is found.
    for (int x = 21; x < image.width(); ++x) {
        if (image.pixel(x, kRow) == qRgb(0, 0, 0)) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    ASSERT_GE(first, 0);
    // A tolerance of 0.55 accepts the 42.5 pixels of a radius of 52 but not the 43.7 of a radius
    // of 53.
    EXPECT_NEAR((first + last) / 2.0, 20 + std::sqrt(52.0 * 52 - 30 * 30), 0.55) << first << ".." << last;
}

TEST_F(DimensionCanvasTest, HitShapeCoversLinesAndText) {
    auto d = Linear({50, 150}, {250, 150}, 40);
    // Hit tests take device pixels, which equal logical units in this fixture.
    EXPECT_TRUE(d->HitTest(*canvas, 150, 110)) << "dimension line";
    EXPECT_TRUE(d->HitTest(*canvas, 50, 130)) << "extension line";
    const TTextFrame& f = d->ValueText->Frame;
    EXPECT_TRUE(d->HitTest(*canvas, int((f[fcTL].X + f[fcBR].X) / 2), int((f[fcTL].Y + f[fcBR].Y) / 2)));
    // Below the measured points nothing is drawn, so there is no hit.
    EXPECT_FALSE(d->HitTest(*canvas, 150, 190));
    const TRectF b = d->GetBounds(canvas.get());
    EXPECT_LE(b.Top, f[fcTL].Y);
    // The extension lines run upward from the points, so the bounds end at their y of 150 and span
    // from x 50 to x 250.
    EXPECT_NEAR(b.Bottom, 150, 1e-3);
    EXPECT_NEAR(b.Left, 50, 1e-3);
    EXPECT_NEAR(b.Right, 250, 1e-3);
}

TEST_F(DimensionCanvasTest, HiddenDimensionsAreNotDrawnHitOrSelected) {
    auto d = Linear({50, 150}, {250, 150}, 40);
    // Hiding dimensions overrides the fixture's setting for this test only.
    ScopedValue hidden(State().DimensionsShown, false);
    d->Draw(*canvas);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
        }
    }
    EXPECT_FALSE(d->HitTest(*canvas, 150, 110));
    // A hidden dimension reports an empty screen rectangle.
    const TRect r = d->GetScreenRect(*canvas);
    EXPECT_EQ(r.Right - r.Left, 0);
    EXPECT_EQ(r.Bottom - r.Top, 0);
    // Selecting a hidden dimension is refused.
    d->SetSelected(true);
    EXPECT_FALSE(d->Selected);
}

// --- Transforms and nodes ------------------------------------------------------------------------

TEST(DimensionTransforms, MirrorsRestoreAndDistortionsKeepTheShapeSound) {
    const auto d = SampleOfType(dtLinear);
    const QByteArray before = Write(*d);
    d->MirrorHorizontal({7, 3});
    d->MirrorHorizontal({7, 3});
    d->MirrorVertical({-2, 9});
    d->MirrorVertical({-2, 9});
    // Mirroring twice about the same point must restore every stored byte, not just the points.
    EXPECT_EQ(Write(*d), before);

    // A scale that brings A and B together parts them again.
    auto collapsed = Linear({0, 0}, {100, 0});
    // Scaling x by 0 collapses A and B to (0, 0). B is then moved to (1, 1) so the two points
    // differ again.
    collapsed->ScaleAt({0, 0}, 0, 1);
    EXPECT_EQ(collapsed->A, (TPointF{0, 0}));
    EXPECT_EQ(collapsed->B, (TPointF{1, 1}));

    // An angle's legs keep one radius.
    TElemDimension angle;
    angle.DimType = dtAngle;
    angle.C = {0, 0};
    angle.A = {100, 0};
    angle.B = {0, -100};
    // The y scale of 2 would put B at (0, -200). It is pulled back onto A's radius of 100 along
    // its own direction, so B.X stays 0.
    angle.ScaleAt({0, 0}, 1, 2);
    EXPECT_NEAR(Distance(angle.C, angle.B), Distance(angle.C, angle.A), 1e-3);
    EXPECT_NEAR(angle.B.X, 0, 1e-3);

    // A transform that would leave the float range changes nothing.
    const QByteArray still = Write(angle);
    // Scaling by 1e38 would push the points past the float range, so the angle's bytes stay as
    // they were.
    angle.ScaleAt({0, 0}, 1e38, 1e38);
    EXPECT_EQ(Write(angle), still);
}

TEST(DimensionTransforms, NodesByType) {
    auto d = Linear({0, 0}, {400, 0}, 60);
    TPointRefs nodes;
    // A linear dimension offers A, B and a handle midway between the arrow tips, at the offset of
    // 60 above the line.
    d->GetNodes(nodes);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0], &d->A);
    EXPECT_EQ(nodes[1], &d->B);
    ExpectNear(*nodes[2], {200, -60}, 1e-3, "handle between the tips");

    for (const std::uint8_t type : {dtRadius, dtDiameter}) {
        d->DimType = type;
        nodes.clear();
        d->GetNodes(nodes);
        // Radius and diameter offer only A and B, with no offset handle.
        EXPECT_EQ(nodes.size(), 2u);
    }
    d->DimType = dtAngle;
    nodes.clear();
    d->GetNodes(nodes);
    ASSERT_EQ(nodes.size(), 3u);
    // An angle's third node is the vertex C itself rather than a handle.
    EXPECT_EQ(nodes[2], &d->C);
}

} // namespace
} // namespace korvo
