// Undo on a page of 10,000 objects: recording a snapshot, undo and redo, the bytes that 31
// snapshots of a page with pictures hold, and pasting 1,000 objects from the clipboard.
//
// The page: wires (polylines of two to five points, every fiftieth a Bézier curve), rectangles,
// ellipses, polygons and texts. Pictures are stand-ins that write their pixels except into undo
// snapshots and share them with the page's picture cache, as the picture kind does.
#include "editor/page.h"
#include "objects/binarystream.h"
#include "objects/lines.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "objects/text.h"
#include "support/fake_element.h"

#include "partspage.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>

#include <random>

namespace korvo {
namespace {

constexpr int kObjectCount = 10000;

class BenchPicture : public test::FakeElement {
public:
    BenchPicture(std::uint32_t id, QImage pixels)
        : FakeElement(tcBitmap), ImageId(id), Image(std::move(pixels)) {}

    std::uint32_t ImageId;
    QImage Image;

    void SaveToStream(StreamWriter& out) const override {
        FakeElement::SaveToStream(out);
        if (!State().SnapshotMode) {
            out.WriteInt32(static_cast<std::int32_t>(Image.sizeInBytes()));
            out.WriteBytes(
                QByteArrayView(reinterpret_cast<const char*>(Image.constBits()), Image.sizeInBytes()));
        }
        out.WriteUInt32(ImageId);
    }
    void LoadFromStream(StreamReader& in) override {
        FakeElement::LoadFromStream(in);
        if (!State().SnapshotMode) {
            in.Skip(in.CheckCount(in.ReadInt32(), 1));
        }
        ImageId = in.ReadUInt32();
    }
};

class BenchPictureAccess : public TPictureAccess {
public:
    std::optional<std::uint32_t> KeyOf(const TElement& e) const override {
        if (e.TypeCode == tcBitmap) {
            return static_cast<const BenchPicture&>(e).ImageId;
        }
        return std::nullopt;
    }
    QImage ImageOf(const TElement& e) const override { return static_cast<const BenchPicture&>(e).Image; }
    void SetImage(TElement& e, const QImage& image) const override {
        static_cast<BenchPicture&>(e).Image = image;
    }
};

class BenchPage : public TEditor {
public:
    BenchPage() { Pictures = &access; }
    BenchPictureAccess access;

protected:
    TElementPtr NewElement(std::uint8_t code) override {
        if (code == tcBitmap) {
            return std::make_unique<BenchPicture>(0, QImage());
        }
        return TEditor::NewElement(code);
    }
};

// Fills a page with `count` objects; `pictures` of them are pictures of 512 × 512 pixels.
void Fill(TEditor& page, int count, int pictures) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 2900), y(0, 2000), step(-80, 80), size(10, 120);
    for (int i = 0; i < count; ++i) {
        const TPointF p{x(random), y(random)};
        if (i < pictures) {
            QImage pixels(512, 512, QImage::Format_ARGB32);
            pixels.fill(0xFF000000u | static_cast<QRgb>(random() & 0xFFFFFF));
            auto picture = std::make_unique<BenchPicture>(static_cast<std::uint32_t>(i + 1), pixels);
            picture->MoveBy(p);
            page.AddObject(std::move(picture));
            continue;
        }
        switch (i % 20) {
        case 0: {
            auto text = std::make_unique<TElemText>();
            text->SetText(QStringLiteral("R%1").arg(i));
            text->SetPosition(p);
            page.AddObject(std::move(text));
            break;
        }
        case 1: {
            auto rect = std::make_unique<TElemRect>();
            rect->SetRect({p.X, p.Y, p.X + size(random), p.Y + size(random)});
            page.AddObject(std::move(rect));
            break;
        }
        case 2: {
            auto ellipse = std::make_unique<TElemEllipse>();
            ellipse->InitFromRect({p.X, p.Y, p.X + size(random), p.Y + size(random)});
            page.AddObject(std::move(ellipse));
            break;
        }
        case 3: {
            auto polygon = std::make_unique<TElemPolygon>();
            for (int k = 0; k < 5; ++k) {
                polygon->AddPoint({p.X + step(random), p.Y + step(random)});
            }
            page.AddObject(std::move(polygon));
            break;
        }
        default: {
            std::unique_ptr<TElemPolyline> line =
                i % 50 == 4 ? std::make_unique<TElemBezier>() : std::make_unique<TElemPolyline>();
            TPointF q = p;
            const int points = i % 50 == 4 ? 4 : 2 + i % 4;
            for (int k = 0; k < points; ++k) {
                line->AddPoint(q);
                q = k % 2 == 0 ? TPointF{q.X + step(random), q.Y} : TPointF{q.X, q.Y + step(random)};
            }
            page.AddObject(std::move(line));
            break;
        }
        }
    }
}

// Time of one snapshot with the list full (31 snapshots kept, the oldest dropped each time).
void BM_PushUndo(benchmark::State& state) {
    BenchPage page;
    Fill(page, kObjectCount, 5);
    for (int i = 0; i < 31; ++i) {
        page.PushUndo();
    }
    for (auto _ : state) {
        page.PushUndo();
    }
    state.counters["snapshot_bytes"] = static_cast<double>(page.UndoList.back().size());
}
BENCHMARK(BM_PushUndo)->Unit(benchmark::kMillisecond);

// Undo: the present state kept for redo, every object destroyed, the snapshot read back.
void BM_Undo(benchmark::State& state) {
    BenchPage page;
    Fill(page, kObjectCount, 5);
    for (auto _ : state) {
        state.PauseTiming();
        page.PushUndo();
        state.ResumeTiming();
        page.Undo();
    }
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);

void BM_Redo(benchmark::State& state) {
    BenchPage page;
    Fill(page, kObjectCount, 5);
    for (auto _ : state) {
        state.PauseTiming();
        page.PushUndo();
        page.Undo();
        state.ResumeTiming();
        page.Redo();
    }
}
BENCHMARK(BM_Redo)->Unit(benchmark::kMillisecond);

// 31 snapshots of a page of 10,000 objects, 50 of them pictures of 1 MiB each: the bytes the
// snapshots hold, the pixel bytes of the cache and how many cache entries copied their pixels.
void BM_SnapshotBytesWithPictures(benchmark::State& state) {
    BenchPage page;
    Fill(page, kObjectCount, 50);
    for (auto _ : state) {
        page.ClearHistory();
        for (int i = 0; i < 31; ++i) {
            page.PushUndo();
        }
    }
    double snapshotBytes = 0;
    for (const QByteArray& snapshot : page.UndoList) {
        snapshotBytes += static_cast<double>(snapshot.size());
    }
    int copied = 0;
    for (const TElementPtr& e : page.Objects) {
        if (e->TypeCode == tcBitmap) {
            const auto& picture = static_cast<const BenchPicture&>(*e);
            copied += page.BitmapCache.Find(picture.ImageId).constBits() != picture.Image.constBits() ? 1 : 0;
        }
    }
    state.counters["snapshots_bytes"] = snapshotBytes;
    state.counters["cache_pixel_bytes"] = static_cast<double>(page.BitmapCache.PixelBytes());
    state.counters["cache_entries"] = static_cast<double>(page.BitmapCache.Count());
    state.counters["pixels_copied"] = copied;
}
BENCHMARK(BM_SnapshotBytesWithPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

// Paste of 1,000 objects from the program's own clipboard format into a page of 10,000: the block
// read whole, the pending snapshot of the page, the objects added and selected.
void BM_Paste1000(benchmark::State& state) {
    {
        TEditor source;
        Fill(source, 1000, 0);
        source.SelectAll();
        source.CopySelection();
    }
    BenchPage target;
    Fill(target, kObjectCount, 5);
    for (auto _ : state) {
        target.PasteClipboard();
        state.PauseTiming();
        if (target.Objects.size() != kObjectCount + 1000) {
            state.SkipWithError("paste failed");
            break;
        }
        // The pasted objects go again, and no undo step or pending snapshot stays.
        target.EndOrCancel();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Paste1000)->Unit(benchmark::kMillisecond);

// Paste of 1,000 automatically numbered components into a page that holds 1,000 of the same
// prefix among 10,000 objects: each pasted component takes the next free number.
void BM_Paste1000Components(benchmark::State& state) {
    {
        TEditor source;
        for (int i = 0; i < 1000; ++i) {
            source.AddObject(bench::MakeComponent({float(i % 40) * 100, float(i / 40) * 100}, 2, i + 1));
        }
        source.SelectAll();
        source.CopySelection();
    }
    BenchPage target;
    Fill(target, kObjectCount - 1000, 5);
    for (int i = 0; i < 1000; ++i) {
        target.AddObject(bench::MakeComponent({float(i % 40) * 100, float(i / 40) * 100}, 2, i + 1));
    }
    for (auto _ : state) {
        target.PasteClipboard();
        state.PauseTiming();
        if (target.Objects.size() != kObjectCount + 1000) {
            state.SkipWithError("paste failed");
            break;
        }
        // The pasted objects go again, and no undo step or pending snapshot stays.
        target.EndOrCancel();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Paste1000Components)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvo
