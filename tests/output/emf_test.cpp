// Enhanced metafiles: the header and the record walk of a page's file, the records each kind of
// object turns into, the device's own records (text, clips, pictures, compact object selection),
// Inkscape's rendering of the file against our own raster, and the page unchanged by the export.
#include "output/emfdevice.h"
#include "output/emfexport.h"
#include "output/pageimage.h"

#include "output/output_support.h"
#include "support/renderings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <map>

namespace korvo {
namespace {

using namespace test;

// Cells (8 × 8 pixels at 100 dpi) that may differ between Inkscape's rendering of a metafile and
// our raster of the same objects: glyph edges smoothed there and not here, a stroke end a pixel off.
constexpr long kMaxDifferingCells = 12;

// Record types the tests look for.
enum : quint32 {
    kHeader = 1,
    kEof = 14,
    kSetPolyFillMode = 19,
    kIntersectClipRect = 30,
    kSaveDc = 33,
    kRestoreDc = 34,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kBeginPath = 59,
    kEndPath = 60,
    kFillPath = 62,
    kStrokePath = 64,
    kSelectClipPath = 67,
    kStretchDiBits = 81,
    kCreateFont = 82,
    kTextOutW = 84,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolyPolygon16 = 91,
    kExtCreatePen = 95,
};

quint32 U32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
qint32 I32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

struct Record {
    quint32 Type = 0;
    QByteArray Data; // the whole record
    [[nodiscard]] quint32 At(qsizetype offset) const { return U32(Data, offset); }
};

// Walks the records of a file: every size at least 8, a multiple of 4 and inside the file; the
// first a header, the last the end record. An empty list when the walk fails.
std::vector<Record> Walk(const QByteArray& file) {
    std::vector<Record> records;
    qsizetype at = 0;
    while (at + 8 <= file.size()) {
        const quint32 type = U32(file, at);
        const quint32 size = U32(file, at + 4);
        if (size < 8 || size % 4 != 0 || size > quint64(file.size() - at)) {
            ADD_FAILURE() << "record " << records.size() << " of type " << type << " has size " << size;
            return {};
        }
        records.push_back({type, file.mid(at, size)});
        at += size;
    }
    EXPECT_EQ(at, file.size());
    if (records.empty() || records.front().Type != kHeader || records.back().Type != kEof) {
        ADD_FAILURE() << "no header or no end record";
        return {};
    }
    return records;
}

std::multiset<quint32> Types(const std::vector<Record>& records) {
    std::multiset<quint32> types;
    for (const Record& r : records) {
        types.insert(r.Type);
    }
    return types;
}

// The records drawn on an EMF device of 400 × 300 pixels by `paint`.
std::vector<Record> Drawn(const std::function<void(QPainter&)>& paint) {
    EmfDevice device(QSize(400, 300), QSize(10583, 7938), QStringLiteral("Korvo"));
    {
        QPainter painter(&device);
        paint(painter);
    }
    {
        QFile f("/tmp/h-emf-r/device.emf");
        f.open(QIODevice::WriteOnly);
        f.write(device.Bytes());
    }
    return Walk(device.Bytes());
}

class Emf : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(Emf, HeaderDescribesTheFileAndTheRectangleOfTheObjects) {
    TEditor page;
    FillEveryKind(page, true);
    for (const bool selectedOnly : {false, true}) {
        if (selectedOnly) {
            page.SelectObject(*page.Objects[2], true); // the filled rectangle (800, 100)–(1200, 350)
            page.SelectObject(*page.Objects[4], true); // the circle (1800, 80)–(2100, 380)
        }
        QString error;
        const QByteArray file = PageEmf(page, selectedOnly, &error);
        ASSERT_FALSE(file.isEmpty()) << error.toStdString();
        const std::vector<Record> records = Walk(file);
        ASSERT_FALSE(records.empty());
        const Record& header = records.front();
        EXPECT_EQ(header.Data.mid(40, 4), QByteArray(" EMF"));
        EXPECT_EQ(header.At(44), 0x10000u);
        EXPECT_EQ(header.At(48), quint32(file.size()));
        EXPECT_EQ(header.At(52), quint32(records.size()));
        // Description "Korvo" at its offset.
        const quint32 units = header.At(60);
        const quint32 offset = header.At(64);
        ASSERT_LE(offset + units * 2, quint32(header.Data.size()));
        EXPECT_EQ(
            QString::fromUtf16(reinterpret_cast<const char16_t*>(header.Data.constData() + offset), units)
                .section(QChar(0), 0, 0),
            QStringLiteral("Korvo"));
        // Reference device of 96 dpi: pixels and millimetres in that ratio.
        EXPECT_NEAR(I32(header.Data, 72) / (I32(header.Data, 80) / 25.4), 96.0, 1e-9);
        EXPECT_NEAR(I32(header.Data, 76) / (I32(header.Data, 84) / 25.4), 96.0, 1e-9);

        // Frame: 100 hundredths of a millimetre per page unit of the rectangle.
        const TRectF used = selectedOnly ? page.SelectionBounds() : page.DrawingBounds();
        if (selectedOnly) {
            // From the rectangle's left (800) to the circle's right (2100).
            EXPECT_NEAR(double(used.Right) - used.Left, 1300, 10);
        }
        EXPECT_EQ(I32(header.Data, 24), 0);
        EXPECT_EQ(I32(header.Data, 28), 0);
        EXPECT_EQ(I32(header.Data, 32), std::lround((double(used.Right) - used.Left) * 100));
        EXPECT_EQ(I32(header.Data, 36), std::lround((double(used.Bottom) - used.Top) * 100));
        // Bounds in pixels: from the picture's origin (where readers put it) to about its size.
        const double zoom = 96 / 25.4;
        const double w = (double(used.Right) - used.Left) * zoom;
        const double h = (double(used.Bottom) - used.Top) * zoom;
        EXPECT_EQ(I32(header.Data, 8), 0);
        EXPECT_EQ(I32(header.Data, 12), 0);
        EXPECT_NEAR(I32(header.Data, 16), w, 6);
        EXPECT_NEAR(I32(header.Data, 20), h, 6);

        // Every object handle used is below the header's handle count, and none is selected or
        // deleted before it is created.
        const quint32 handles = header.At(56) & 0xFFFF;
        std::set<quint32> live;
        for (const Record& rec : records) {
            if (rec.Type == kExtCreatePen || rec.Type == kCreateBrush || rec.Type == kCreateFont) {
                EXPECT_LT(rec.At(8), handles);
                EXPECT_TRUE(live.insert(rec.At(8)).second) << "handle created twice";
            } else if (rec.Type == kSelectObject && (rec.At(8) & 0x80000000u) == 0) {
                EXPECT_TRUE(live.contains(rec.At(8)));
            } else if (rec.Type == kDeleteObject) {
                EXPECT_EQ(live.erase(rec.At(8)), 1u);
            }
        }
        EXPECT_TRUE(live.empty()) << "objects left undeleted";
        // Only what is exported is drawn: the picture (not selected) only in the whole file.
        EXPECT_EQ(Types(records).count(kStretchDiBits), selectedOnly ? 0u : 1u);
    }
}

// A horizontal line alone has no height: the picture gets the height the line draws with (a line
// 8 page units wide: 800 hundredths of a millimetre; a thin one counts a page unit each side).
TEST_F(Emf, StraightLineAloneGivesAPictureWithHeight) {
    for (const auto& [width, height] : {std::pair{8, 800}, std::pair{0, 200}}) {
        TEditor page;
        page.AddObject(MakePolyline({{100, 100}, {500, 100}}, width, clBlack));
        const std::vector<Record> records = Walk(PageEmf(page, false));
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(I32(records.front().Data, 32), 40000) << width;
        EXPECT_EQ(I32(records.front().Data, 36), height) << width;
    }
}

// Each kind of object, alone on a page, and the records it must give.
TEST_F(Emf, EachKindOfObjectGivesItsRecords) {
    struct Case {
        const char* name;
        std::function<TElementPtr()> make;
        std::vector<quint32> expected;
    };
    const std::vector<Case> cases = {
        {"thin line",
         [] {
             return MakePolyline({{100, 100}, {500, 300}}, 0, clBlack);
         },
         {kExtCreatePen, kPolyline16}},
        {"wide polyline",
         [] {
             return MakePolyline({{100, 100}, {500, 100}, {500, 400}}, 8, 0x0000FF);
         },
         {kExtCreatePen, kPolyline16}},
        {"filled rectangle",
         [] {
             auto box = std::make_unique<TElemRect>();
             box->SetRect({100, 100, 500, 300});
             Shape(*box, true, 0x00FFFF, 6, clBlack, 0);
             return box;
         },
         {kCreateBrush, kExtCreatePen, kPolygon16}},
        // An ellipse object draws its smoothed outline as a polygon; a solder point is a true
        // ellipse.
        {"ellipse",
         [] {
             auto circle = std::make_unique<TElemEllipse>();
             circle->InitFromRect({100, 100, 400, 400});
             Shape(*circle, true, 0xFFFF00, 6, clBlack, 0);
             return circle;
         },
         {kCreateBrush, kExtCreatePen, kPolygon16}},
        {"solder point",
         [] {
             return Dot({200, 200});
         },
         {kCreateBrush, kEllipse}},
        {"bezier",
         [] {
             auto curve = std::make_unique<TElemBezier>();
             for (const TPointF p :
                  {TPointF{100, 450}, TPointF{250, 300}, TPointF{400, 600}, TPointF{550, 450}}) {
                 curve->AddPoint(p);
             }
             curve->LineWidth = 6;
             curve->StartArrow = 0;
             curve->EndArrow = 0;
             return curve;
         },
         {kExtCreatePen, kBeginPath, kPolyBezierTo16, kEndPath, kStrokePath}},
        {"text",
         [] {
             return MakeText(QStringLiteral("Korvo"), {100, 100}, 100, clBlack);
         },
         {kCreateBrush, kSetPolyFillMode, kPolyPolygon16}},
        {"hatch",
         [] {
             auto box = std::make_unique<TElemRect>();
             box->SetRect({100, 100, 500, 300});
             Shape(*box, true, 0x0000FF, 2, clBlack, 0);
             box->FillStyle = 6; // cross hatch
             return box;
         },
         {kCreateBrush, kPolygon16}},
    };
    for (const Case& c : cases) {
        TEditor page;
        page.AddObject(c.make());
        const std::vector<Record> records = Walk(PageEmf(page, false));
        ASSERT_FALSE(records.empty()) << c.name;
        const std::multiset<quint32> types = Types(records);
        for (const quint32 t : c.expected) {
            EXPECT_TRUE(types.contains(t)) << c.name << ": no record of type " << t;
        }
        // A fill and the outline that follows it make one figure drawn with pen and brush.
        if (std::string_view(c.name) == "filled rectangle" || std::string_view(c.name) == "ellipse") {
            EXPECT_EQ(types.count(kPolygon16), 1u) << c.name;
        }
        if (std::string_view(c.name) == "solder point") {
            EXPECT_EQ(types.count(kEllipse), 1u);
        }
        for (const Record& r : records) {
            if (r.Type == kExtCreatePen && std::string_view(c.name) == "wide polyline") {
                EXPECT_EQ(r.At(28) & 0x10000u, 0x10000u) << "a geometric pen";
                EXPECT_EQ(r.At(32), quint32(std::lround(8 * 3.78))) << "8 page units wide";
                EXPECT_EQ(r.At(40), 0x0000FFu) << "red";
            }
            if (r.Type == kCreateBrush && std::string_view(c.name) == "hatch") {
                EXPECT_EQ(r.At(12), 2u) << "hatched";
                EXPECT_EQ(r.At(16), 0x0000FFu) << "red";
                EXPECT_EQ(r.At(20), 4u) << "cross";
            }
            if (r.Type == kSetPolyFillMode && std::string_view(c.name) == "text") {
                EXPECT_EQ(r.At(8), 2u) << "winding";
            }
        }
    }
}

// What the device writes for text items, clips and pictures, and that it keeps its objects: the
// same pen again is neither created nor selected a second time.
TEST_F(Emf, DeviceWritesTextClipsPicturesAndSelectsOnlyWhatChanged) {
    const std::vector<Record> records = Drawn([](QPainter& p) {
        p.setPen(QPen(Qt::red, 3));
        p.drawLine(10, 10, 100, 10);
        p.drawLine(10, 20, 100, 20);
        p.setPen(QPen(Qt::blue, 1));
        p.drawLine(10, 30, 100, 30);
        p.setPen(QPen(Qt::red, 3));
        p.drawLine(10, 40, 100, 40);

        p.setClipRect(QRect(50, 50, 100, 80));
        p.drawLine(0, 60, 300, 60);
        p.setClipping(false);
        QPainterPath round;
        round.addEllipse(QRectF(200, 100, 80, 80));
        p.setClipPath(round);
        p.drawLine(0, 140, 300, 140);
        p.setClipping(false);

        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        p.setFont(font);
        p.setPen(Qt::darkGreen);
        p.drawText(QPointF(20, 200), QStringLiteral("Hallo \u00E9t\u00E9"));

        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::cyan);
        p.drawImage(QRect(200, 200, 60, 40), image);
        p.translate(300, 250);
        p.rotate(30);
        p.drawImage(QPointF(0, 0), image);
        p.drawText(QPointF(0, 40), QStringLiteral("turned")); // keeps its shape as outlines
    });
    ASSERT_FALSE(records.empty());
    const std::multiset<quint32> types = Types(records);

    EXPECT_EQ(types.count(kExtCreatePen), 2u) << "red and blue, each once";
    std::vector<quint32> penSelections;
    for (const Record& r : records) {
        if (r.Type == kSelectObject && r.At(8) < 0x80000000u) {
            penSelections.push_back(r.At(8));
        }
    }
    // Red, blue, red again, then the font; never the same twice in a row.
    for (std::size_t i = 1; i < penSelections.size(); ++i) {
        EXPECT_NE(penSelections[i], penSelections[i - 1]);
    }

    EXPECT_EQ(types.count(kIntersectClipRect), 1u);
    EXPECT_EQ(types.count(kSelectClipPath), 1u);
    EXPECT_GE(types.count(kSaveDc), 3u); // two clips and the turned picture
    EXPECT_EQ(types.count(kSaveDc), types.count(kRestoreDc));

    ASSERT_EQ(types.count(kTextOutW), 1u);
    EXPECT_EQ(types.count(kCreateFont), 1u);
    for (const Record& r : records) {
        if (r.Type == kCreateFont) {
            EXPECT_EQ(I32(r.Data, 12), -20) << "em height";
            EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(r.Data.constData() + 40), 11),
                      QStringLiteral("DejaVu Sans"));
        }
        if (r.Type == kTextOutW) {
            const quint32 chars = r.At(44);
            const quint32 offString = r.At(48);
            ASSERT_EQ(chars, 9u);
            EXPECT_EQ(
                QString::fromUtf16(reinterpret_cast<const char16_t*>(r.Data.constData() + offString), chars),
                QStringLiteral("Hallo \u00E9t\u00E9"));
            EXPECT_EQ(I32(r.Data, 36), 20); // reference point on the baseline
            EXPECT_EQ(I32(r.Data, 40), 200);
            const quint32 offDx = r.At(72);
            int advance = 0;
            for (quint32 i = 0; i < chars; ++i) {
                advance += I32(r.Data, offDx + 4 * i);
            }
            EXPECT_GT(advance, 60); // about 95 pixels at 20 pixels to the em
            EXPECT_LT(advance, 140);
        }
        if (r.Type == kStretchDiBits) {
            EXPECT_EQ(r.At(48), 80u);                                        // the bitmap header right after
            EXPECT_EQ(I32(r.Data, 84), 30);                                  // width
            EXPECT_EQ(I32(r.Data, 88), 20);                                  // height, bottom-up
            EXPECT_EQ(r.At(60), quint32(((30 * 3 + 3) / 4 * 4) * 20));       // 24-bit rows of 92 bytes
            EXPECT_EQ(static_cast<unsigned char>(r.Data.at(80 + 40)), 0xFF); // cyan: blue first
            EXPECT_EQ(static_cast<unsigned char>(r.Data.at(80 + 42)), 0x00); // no red
        }
    }
    EXPECT_EQ(types.count(kStretchDiBits), 2u);
    EXPECT_EQ(types.count(kModifyWorldTransform), 1u);
    EXPECT_TRUE(types.contains(kFillPath));
}

// Inkscape reads the file and shows what our own raster export shows.
TEST_F(Emf, InkscapeRenderingMatchesOurRaster) {
    if (!HasProgram(QStringLiteral("inkscape")) || !HasProgram(QStringLiteral("compare"))) {
        GTEST_SKIP() << "inkscape or ImageMagick's compare is not installed";
    }
    TEditor page;
    FillEveryKind(page, true);
    const QString emf = Path(QStringLiteral("page.emf"));
    QString error;
    ASSERT_TRUE(SaveEmf(page, false, emf, &error)) << error.toStdString();

    // Ours: the rectangle of the objects at 100 dpi, its top-left corner at (0, 0).
    const TRectF r = page.DrawingBounds();
    const double scale = PageUnitPixels(100);
    const QSize size(int(std::lround((double(r.Right) - r.Left) * scale)),
                     int(std::lround((double(r.Bottom) - r.Top) * scale)));
    QImage ours(size, QImage::Format_RGB32);
    ours.fill(Qt::white);
    {
        const ScopedOutputDeselection deselected(page);
        Canvas canvas(ours);
        page.RenderForPrint(canvas, TPoint{-RoundHalfEven(r.Left * scale), -RoundHalfEven(r.Top * scale)}, 0,
                            0, float(scale), float(scale), false, false);
    }
    KeepRendering(ours, QStringLiteral("emf-ours.png"));

    const auto inkscape = [&](const QString& file, const QString& name) {
        const QString png = Path(name + QStringLiteral(".png"));
        const ProgramRun run =
            RunProgram(QStringLiteral("inkscape"),
                       {QStringLiteral("--export-type=png"), QStringLiteral("--export-filename=%1").arg(png),
                        QStringLiteral("--export-width=%1").arg(size.width()),
                        QStringLiteral("--export-height=%1").arg(size.height()),
                        QStringLiteral("--export-background=white"),
                        QStringLiteral("--export-background-opacity=1"), file});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return OnWhite(png, size);
    };
    const QImage theirs = inkscape(emf, QStringLiteral("inkscape"));
    ASSERT_FALSE(theirs.isNull());
    KeepRendering(theirs, QStringLiteral("emf-inkscape.png"));
    const std::optional<long> differing =
        DifferingCells(ours, theirs, QDir(dir.path()), QStringLiteral("emf"));
    ASSERT_TRUE(differing);
    EXPECT_LE(*differing, kMaxDifferingCells); // 2 when written

    // The tolerance still sees a file without the filled rectangle.
    page.Objects.erase(page.Objects.begin() + 2);
    const QString fewer = Path(QStringLiteral("fewer.emf"));
    ASSERT_TRUE(SaveEmf(page, false, fewer));
    const auto count = DifferingCells(ours, inkscape(fewer, QStringLiteral("fewer")), QDir(dir.path()),
                                      QStringLiteral("fewer"));
    ASSERT_TRUE(count);
    EXPECT_GT(*count, kMaxDifferingCells);
}

// The export leaves the page as it was: objects in place, the selection and the frame as before,
// with and without selectedOnly.
TEST_F(Emf, ExportLeavesThePageAndItsSelectionAlone) {
    TEditor page;
    FillEveryKind(page, true);
    page.SelectObject(*page.Objects[3], true);
    page.SelectObject(*page.Objects[14], true);
    page.ShowSelectionFrame();
    (void)RenderPageImage(page, 30); // settles what drawing derives
    const QByteArray before = PageBytes(page);
    for (const bool selectedOnly : {false, true}) {
        ASSERT_TRUE(SaveEmf(page, selectedOnly, Path(QStringLiteral("p.emf"))));
        EXPECT_EQ(PageBytes(page), before) << selectedOnly;
        for (std::size_t i = 0; i < page.Objects.size(); ++i) {
            EXPECT_EQ(page.Objects[i]->Selected, i == 3 || i == 14) << selectedOnly << " " << i;
        }
        EXPECT_TRUE(page.FrameShown);
        EXPECT_TRUE(State().TextAntiAliasing);
    }

    // Nothing to draw: a clear message, no file.
    TEditor empty;
    QString error;
    EXPECT_FALSE(SaveEmf(empty, false, Path(QStringLiteral("none.emf")), &error));
    EXPECT_FALSE(error.isEmpty());
    page.DeselectAll();
    EXPECT_FALSE(SaveEmf(page, true, Path(QStringLiteral("none.emf")), &error));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("none.emf"))));

    // A point a million kilometres away (a damaged file): too large for the file's numbers.
    TEditor far;
    far.AddObject(MakePolyline({{0, 0}, {1e13f, 1e13f}}, 2, clBlack));
    error.clear();
    EXPECT_FALSE(SaveEmf(far, false, Path(QStringLiteral("far.emf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace korvo
