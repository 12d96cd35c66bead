// A large document of mixed drawings, built in code: the pages the document benchmark loads and
// saves, and the drawing for comparing other consumers on the same content (write it with
// WriteMixedDocument, convert it with korvo-cli, time xmllint on the SVG).
#pragma once

#include "document/document.h"
#include "editor/pagestream.h"
#include "objects/binarystream.h"
#include "objects/bitmap.h"
#include "objects/dimension.h"
#include "objects/group.h"
#include "objects/lines.h"
#include "objects/pointlist.h"
#include "objects/shapes.h"
#include "objects/solderpoint.h"
#include "objects/text.h"
#include "partspage.h"

#include <QImage>

#include <cstddef>
#include <random>

namespace korvo::bench {

// The number of objects in a list, counting what groups and components hold.
inline std::size_t CountObjects(const TElementList& list) {
    std::size_t n = 0;
    for (const auto& e : list) {
        ++n;
        if (TElementList* children = e->ChildList()) {
            n += CountObjects(*children);
        }
    }
    return n;
}

// `count` top-level objects of a circuit drawing on an A3 sheet: mostly wires with solder points,
// components with contacts and labels, some shapes, curves, text blocks, groups, dimensions and a
// small picture every 500 objects.
inline void AddMixedObjects(TEditor& page, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> x(30, 4000), y(30, 2800), step(-300, 300);
    std::uniform_int_distribution<int> kind(0, 99), points(2, 5), contacts(2, 4);
    for (int i = 0; i < count; ++i) {
        const TPointF at{x(random), y(random)};
        if (i % 500 == 499) {
            auto picture = std::make_unique<TElemBitmap>();
            QImage image(48, 32, QImage::Format_RGB32);
            image.fill(qRgb(i % 256, 80, 160));
            (void)picture->SetFromImage(image);
            picture->MoveBy(at);
            page.AddObject(std::move(picture));
            continue;
        }
        const int k = kind(random);
        if (k < 40) { // wire
            auto wire = std::make_unique<TElemPolyline>();
            TPointF p = at;
            for (int n = points(random); n > 0; --n) {
                AppendPoint(wire->Points, p);
                (n % 2 == 0 ? p.X : p.Y) += step(random);
            }
            page.AddObject(std::move(wire));
        } else if (k < 52) {
            auto dot = std::make_unique<TElemSolderPoint>();
            dot->Center = at;
            page.AddObject(std::move(dot));
        } else if (k < 67) {
            page.AddObject(MakeComponent(at, contacts(random), i + 1));
        } else if (k < 77) {
            auto text = std::make_unique<TElemText>();
            text->SetText(QStringLiteral("Net %1").arg(i));
            text->SetPosition(at);
            page.AddObject(std::move(text));
        } else if (k < 83) {
            auto rect = std::make_unique<TElemRect>();
            rect->SetRect({at.X, at.Y, at.X + 120, at.Y + 80});
            page.AddObject(std::move(rect));
        } else if (k < 87) {
            auto ellipse = std::make_unique<TElemEllipse>();
            ellipse->InitFromRect({at.X, at.Y, at.X + 60, at.Y + 60});
            page.AddObject(std::move(ellipse));
        } else if (k < 90) {
            auto polygon = std::make_unique<TElemPolygon>();
            for (const TPointF d : {TPointF{0, 0}, TPointF{50, 10}, TPointF{30, 60}, TPointF{-10, 40}}) {
                polygon->AddPoint({at.X + d.X, at.Y + d.Y});
            }
            page.AddObject(std::move(polygon));
        } else if (k < 93) {
            auto bezier = std::make_unique<TElemBezier>();
            for (const TPointF d : {TPointF{0, 0}, TPointF{20, 60}, TPointF{80, 60}, TPointF{100, 0}}) {
                bezier->AddPoint({at.X + d.X, at.Y + d.Y});
            }
            page.AddObject(std::move(bezier));
        } else if (k < 95) {
            auto block = std::make_unique<TElemTextBlock>();
            block->SetLines({QStringLiteral("Terminal strip X%1").arg(i), QStringLiteral("24 V DC")});
            block->SetFrameRect({at.X, at.Y, at.X + 300, at.Y + 100});
            page.AddObject(std::move(block));
        } else if (k < 98) {
            auto group = std::make_unique<TElemGroup>();
            auto frame = std::make_unique<TElemRect>();
            frame->SetRect({at.X, at.Y, at.X + 40, at.Y + 40});
            group->Children.push_back(std::move(frame));
            auto cross = std::make_unique<TElemPolyline>();
            AppendPoint(cross->Points, at);
            AppendPoint(cross->Points, {at.X + 40, at.Y + 40});
            group->Children.push_back(std::move(cross));
            page.AddObject(std::move(group));
        } else {
            auto dimension = std::make_unique<TElemDimension>();
            dimension->A = at;
            dimension->B = {at.X + 250, at.Y};
            dimension->C = at;
            dimension->Offset = -40;
            page.AddObject(std::move(dimension));
        }
    }
}

// A document of `pages` pages of `objectsPerPage` top-level objects each. One page is built and
// copied through its page record, so building stays quick.
inline void BuildMixedDocument(TDocument& document, int pages, int objectsPerPage) {
    TDocument model;
    TEditor& first = model.AddPage(QStringLiteral("Sheet 1"));
    first.PaperFormat = 3;
    AddMixedObjects(first, objectsPerPage, 42);
    document.DocumentVariables = {{QStringLiteral("Project"), QStringLiteral("Pump station")},
                                  {QStringLiteral("Drawn"), QStringLiteral("ada")}};
    StreamWriter record;
    WritePageRecord(record, first, false);
    for (int i = 0; i < pages; ++i) {
        TEditor& page = document.AddPage(QStringLiteral("Sheet %1").arg(i + 1));
        StreamReader in(record.Data());
        ReadPageRecord(in, page, false);
        page.PageName = QStringLiteral("Sheet %1").arg(i + 1);
    }
}

// Writes the mixed document to a file; false when it cannot be written.
inline bool WriteMixedDocument(const QString& path, int pages, int objectsPerPage) {
    TDocument document;
    BuildMixedDocument(document, pages, objectsPerPage);
    return SaveDocumentFile(document, path, DocumentFileMode::Document).Ok;
}

} // namespace korvo::bench
