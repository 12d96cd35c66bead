// What the output tests share: a page holding every kind of object, the page's bytes, running the
// outside programs that check our files, and comparing two renderings of the same page.
#pragma once

#include "editor/page.h"
#include "editor/pagestream.h"
#include "objects/binarystream.h"
#include "objects/bitmap.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/dimension.h"
#include "objects/group.h"
#include "objects/lines.h"
#include "objects/shapes.h"
#include "objects/solderpoint.h"
#include "objects/text.h"
#include "support/object_builders.h"
#include "support/renderings.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <numbers>
#include <optional>

namespace korvo::test {

// --- The page ------------------------------------------------------------------------------------

inline std::unique_ptr<TElemText> MakeText(const QString& s, TPointF at, std::int32_t height, TColor colour) {
    auto text = std::make_unique<TElemText>();
    text->Font.Name = QStringLiteral("Arial");
    text->Font.Height = height;
    text->Font.Color = colour;
    text->SetText(s);
    text->SetPosition(at);
    return text;
}

inline std::unique_ptr<TElemContact> MakeContact(TPointF at, const QString& text) {
    auto c = std::make_unique<TElemContact>();
    c->ContactText = text;
    c->ApplyFormat(text, c->Font, 0, c->TextHeight());
    c->SetPosition(at);
    return c;
}

inline std::unique_ptr<TElemComponent> MakeComponent(TPointF at, int number) {
    auto c = std::make_unique<TElemComponent>();
    auto body = std::make_unique<TElemRect>();
    body->SetRect({at.X, at.Y, at.X + 120, at.Y + 50});
    Shape(*body, false, clWhite, 4, clBlack, 0);
    c->Symbol->Children.push_back(std::move(body));
    c->Symbol->Children.push_back(MakePolyline({{at.X - 60, at.Y + 25}, {at.X, at.Y + 25}}, 4, clBlack));
    c->Symbol->Children.push_back(
        MakePolyline({{at.X + 120, at.Y + 25}, {at.X + 180, at.Y + 25}}, 4, clBlack));
    c->Symbol->Children.push_back(MakeContact({at.X - 55, at.Y}, QStringLiteral("1")));
    c->Symbol->Children.push_back(MakeContact({at.X + 150, at.Y}, QStringLiteral("2")));
    c->Designator = QStringLiteral("R");
    c->AutoNumber = true;
    c->DesignatorText->SetPosition({at.X, at.Y - 50});
    c->SetNumber(number);
    c->ValueText->SetText(QStringLiteral("4k7"));
    c->ValueText->SetPosition({at.X, at.Y + 60});
    return c;
}

// Every kind that has an SVG form, spread over an A4 sheet in landscape; with `all`, also a
// picture and a legacy line, which are drawn but have no SVG form. No hatched fills: the SVG fills
// solid.
inline void FillEveryKind(TEditor& page, bool all) {
    using std::numbers::pi;
    page.PageWidth = 297;
    page.PageHeight = 210;
    // Without a document, texts set after they joined the page (a dimension's value) show as they
    // are.
    page.OnResolveText = [](TElement* text, int) {
        auto* t = static_cast<TElemText*>(text);
        t->ShownText = t->Text;
    };

    auto wire = MakePolyline({{100, 100}, {600, 100}, {600, 300}}, 6, 0x0000FF);
    wire->TwoColour = true;
    wire->SecondColor = 0x00C000;
    wire->LineStyle = 2;
    wire->StartArrow = 4;
    wire->EndArrow = 2;
    page.AddObject(std::move(wire));

    auto curve = std::make_unique<TElemBezier>();
    for (const TPointF p : {TPointF{100, 450}, TPointF{250, 300}, TPointF{400, 600}, TPointF{550, 450}}) {
        curve->AddPoint(p);
    }
    curve->LineWidth = 8;
    curve->LineColor = 0xC00000;
    curve->LineStyle = 0;
    curve->TwoColour = false;
    curve->StartArrow = 0;
    curve->EndArrow = 1;
    page.AddObject(std::move(curve));

    auto box = std::make_unique<TElemRect>();
    box->SetRect({800, 100, 1200, 350});
    Shape(*box, true, 0x00FFFF, 10, clBlack, 0);
    page.AddObject(std::move(box));

    auto rounded = std::make_unique<TElemRect>();
    rounded->SetRect({1300, 100, 1700, 350});
    rounded->CornerSize = 100;
    rounded->PlaceHandle();
    Shape(*rounded, false, clWhite, 8, 0x800000, 1);
    page.AddObject(std::move(rounded));

    auto circle = std::make_unique<TElemEllipse>();
    circle->InitFromRect({1800, 80, 2100, 380});
    Shape(*circle, true, 0xFFFF00, 6, clBlack, 0);
    page.AddObject(std::move(circle));

    auto turned = std::make_unique<TElemEllipse>();
    turned->InitFromRect({2200, 120, 2800, 360});
    turned->RotateAt({2500, 240}, pi / 4);
    Shape(*turned, false, clWhite, 8, 0x008000, 0);
    page.AddObject(std::move(turned));

    auto arc = std::make_unique<TElemEllipse>();
    arc->InitFromRect({100, 700, 500, 1000});
    arc->ArcStart = arc->OutlinePointAt(0);
    arc->ArcEnd = arc->OutlinePointAt(pi);
    Shape(*arc, true, 0xFF00FF, 6, clBlack, 0);
    page.AddObject(std::move(arc));

    auto polygon = std::make_unique<TElemPolygon>();
    for (const TPointF p : {TPointF{700, 700}, TPointF{1000, 650}, TPointF{1100, 950}, TPointF{800, 1050}}) {
        polygon->AddPoint(p);
    }
    Shape(*polygon, true, 0x80FF80, 12, 0x0000C0, 4);
    polygon->TwoColour = true;
    polygon->SecondColor = 0xFFFFFF;
    page.AddObject(std::move(polygon));

    page.AddObject(MakeText(QStringLiteral("Korvo 123"), {1300, 650}, 100, clBlack));
    auto slanted = MakeText(QStringLiteral("turned"), {1300, 850}, 80, 0x0000FF);
    slanted->RotateAt({1300, 850}, -pi / 6);
    page.AddObject(std::move(slanted));
    auto sheared = MakeText(QStringLiteral("sheared"), {1800, 650}, 80, 0x008000);
    sheared->ShearAt({1800, 650}, 0.4, 0);
    page.AddObject(std::move(sheared));
    auto stretched = MakeText(QStringLiteral("tall"), {2300, 650}, 80, 0x800080);
    stretched->ScaleAt({2300, 650}, 1, 2);
    page.AddObject(std::move(stretched));
    page.AddObject(MakeText(QStringLiteral("A&B <C> \"D\" \u00E4\u00F6\u00FC \u20AC \u00A9 \u00B0 \u0001"),
                            {1800, 900}, 60, clBlack));

    auto block = std::make_unique<TElemTextBlock>();
    block->Font.Height = 60;
    block->SetFrameRect({100, 1200, 900, 1500});
    block->SetLines({QStringLiteral("First line"), QStringLiteral("Zweite Zeile")});
    page.AddObject(std::move(block));

    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(MakePolyline({{1000, 1200}, {1300, 1200}, {1300, 1400}}, 4, clBlack));
    auto dot = std::make_unique<TElemSolderPoint>();
    dot->Center = {1300, 1200};
    dot->Radius = 15;
    group->Children.push_back(std::move(dot));
    page.AddObject(std::move(group));

    page.AddObject(MakeComponent({1600, 1250}, 7));

    auto junction = std::make_unique<TElemSolderPoint>();
    junction->Center = {600, 300};
    page.AddObject(std::move(junction));

    auto pin = MakeContact({2300, 1250}, QStringLiteral("X1"));
    pin->ShowFrame = true;
    page.AddObject(std::move(pin));

    auto linear = std::make_unique<TElemDimension>();
    linear->A = {1000, 1800};
    linear->B = {1800, 1800};
    linear->C = linear->A;
    linear->Offset = -120;
    linear->UpperTolText->SetText(QStringLiteral("+0.1"));
    linear->LowerTolText->SetText(QStringLiteral("-0.2"));
    page.AddObject(std::move(linear));

    auto angle = std::make_unique<TElemDimension>();
    angle->DimType = dtAngle;
    angle->C = {2200, 1900};
    angle->A = {2700, 1900};
    angle->B = {2450, 1500};
    page.AddObject(std::move(angle));

    if (all) {
        auto picture = std::make_unique<TElemBitmap>();
        QImage pixels(40, 30, QImage::Format_RGB32);
        pixels.fill(Qt::darkCyan);
        (void)picture->SetFromImage(pixels);
        picture->ScaleAt({0, 0}, 5, 5);
        picture->MoveBy({200, 1650});
        page.AddObject(std::move(picture));
        auto legacy = std::make_unique<TElemLine>();
        legacy->P1 = {600, 1700};
        legacy->P2 = {800, 1900};
        page.AddObject(std::move(legacy));
    }
}

// The page as the files store it: its page record and its object list.
inline QByteArray PageBytes(const TEditor& page) {
    StreamWriter out;
    WritePageRecord(out, page, false);
    page.WriteObjects(out, false);
    return out.TakeData();
}

// --- Outside programs ------------------------------------------------------------------------------

inline bool HasProgram(const QString& name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

struct ProgramRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ProgramRun RunProgram(const QString& name, const QStringList& arguments) {
    QProcess process;
    process.start(name, arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) {
        run.err = process.errorString().toUtf8();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// --- Comparing renderings ----------------------------------------------------------------------------

// Renderings are compared in cells of 8 × 8 pixels (2 mm at 100 dpi): each image is averaged over
// its cells, and a cell counts as different when its colour differs by more than kCellFuzzPercent.
// Anti-aliasing, hinting and an edge a pixel further on change a cell's average by less; a missing
// wire or a shape a millimetre off changes whole cells.
inline constexpr int kCellSize = 8;
inline constexpr int kCellFuzzPercent = 20;

// Differing cells between two renderings of the same size, counted by ImageMagick's compare; none
// when the program fails.
inline std::optional<long> DifferingCells(const QImage& a, const QImage& b, const QDir& dir,
                                          const QString& name) {
    if (a.size() != b.size()) {
        return std::nullopt;
    }
    const QSize cells = a.size() / kCellSize;
    auto averaged = [&](const QImage& image, const QString& file) {
        const QString path = dir.filePath(file);
        image.convertToFormat(QImage::Format_RGB32)
            .scaled(cells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(path);
        return path;
    };
    const QString pa = averaged(a, name + QStringLiteral("-a.png"));
    const QString pb = averaged(b, name + QStringLiteral("-b.png"));
    const ProgramRun run = RunProgram(QStringLiteral("compare"),
                                      {QStringLiteral("-metric"), QStringLiteral("AE"),
                                       QStringLiteral("-fuzz"), QStringLiteral("%1%").arg(kCellFuzzPercent),
                                       pa, pb, dir.filePath(name + QStringLiteral("-diff.png"))});
    // 0: alike, 1: different; the count is on stderr.
    if (run.exitCode != 0 && run.exitCode != 1) {
        return std::nullopt;
    }
    KeepRendering(QImage(dir.filePath(name + QStringLiteral("-diff.png"))),
                  name + QStringLiteral("-cells-diff.png"));
    bool ok = false;
    const long count = QString::fromLatin1(run.err).trimmed().section(u' ', 0, 0).toDouble(&ok);
    return ok ? std::optional<long>(count) : std::nullopt;
}

// A rendering read from a file, on white (transparent parts of it count as white), cut or
// extended with white to a size.
inline QImage OnWhite(const QString& path, QSize size) {
    const QImage read(path);
    if (read.isNull()) {
        return {};
    }
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, read);
    return out;
}

} // namespace korvo::test
