// Drives StreamReader with hostile bytes the way the file readers do: the input is a little program
// whose op bytes pick the next read (numbers, points, counts, strings, an object's common record)
// and whose other bytes are the data read. Damage must end in EStreamError and nothing else; what
// was read must be finite where the reader promises it, and must write back and read again
// unchanged.
#include "objects/binarystream.h"
#include "objects/element.h"
#include "support/fake_element.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using korvo::EStreamError;
using korvo::StreamReader;
using korvo::StreamWriter;
using korvo::test::FakeElement;

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool IsFinite(korvo::TPointF p) {
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// A short string read back from what it writes: every byte maps to a character the 8-bit set can
// hold again, so the round trip must be exact.
void ReadShortStringAndRoundTrip(StreamReader& in, std::size_t capacity) {
    const QString text = in.ReadShortString(capacity);
    Check(static_cast<std::size_t>(text.size()) <= capacity);
    StreamWriter out;
    out.WriteShortString(text, capacity);
    Check(out.Size() == capacity + 1);
    StreamReader again(out.Data());
    Check(again.ReadShortString(capacity) == text);
    Check(again.AtEnd());
}

// The common record loaded, saved, loaded again and saved again: the two saves must agree.
void ReadCommonRecordAndRoundTrip(StreamReader& in) {
    FakeElement first;
    first.LoadCommonRecord(in);
    StreamWriter saved;
    first.SaveCommonRecord(saved);
    Check(saved.Size() == korvo::kCommonRecordSize);

    FakeElement second;
    StreamReader again(saved.Data());
    second.LoadCommonRecord(again);
    Check(again.AtEnd());
    StreamWriter resaved;
    second.SaveCommonRecord(resaved);
    Check(resaved.Data() == saved.Data());
}

// A stored count followed by that many elements: CheckCount must refuse any count whose elements
// cannot fit in what is left, so reading them all stays inside the data.
void ReadCountedElements(StreamReader& in, std::size_t elementSize) {
    const std::int64_t stored = in.ReadInt32();
    const std::size_t count = in.CheckCount(stored, elementSize);
    Check(count <= in.Remaining() / elementSize);
    for (std::size_t i = 0; i < count; ++i) {
        if (elementSize == 8) {
            (void)in.ReadInt64();
        } else {
            in.Skip(elementSize);
        }
    }
}

void ReadStep(StreamReader& in, std::uint8_t op) {
    switch (op % 12) {
    case 0:
        (void)in.ReadBool();
        break;
    case 1:
        (void)in.ReadInt16();
        (void)in.ReadUInt16();
        break;
    case 2:
        (void)in.ReadInt32();
        (void)in.ReadUInt32();
        break;
    case 3:
        (void)in.ReadInt64();
        break;
    case 4:
        Check(std::isfinite(in.ReadFloat()));
        break;
    case 5:
        Check(std::isfinite(in.ReadDouble()));
        break;
    case 6:
        Check(IsFinite(in.ReadPoint()));
        break;
    case 7: {
        const korvo::TRectF r = in.ReadRectF();
        Check(std::isfinite(r.Left) && std::isfinite(r.Top) && std::isfinite(r.Right) &&
              std::isfinite(r.Bottom));
        break;
    }
    case 8:
        ReadCountedElements(in, 1 + (op >> 4));
        break;
    case 9:
        ReadShortStringAndRoundTrip(in, 1 + (op >> 2));
        break;
    case 10: {
        const std::size_t n = in.ReadByte();
        Check(static_cast<std::size_t>(in.ReadString(n).size()) == n);
        break;
    }
    default:
        ReadCommonRecordAndRoundTrip(in);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StreamReader in(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    try {
        while (!in.AtEnd()) {
            ReadStep(in, in.ReadByte());
            Check(in.Position() <= in.Size());
        }
    } catch (const EStreamError& error) {
        // The expected end of damaged input: a message and an offset inside the data.
        Check(!error.Message().isEmpty());
        Check(error.Offset() <= size);
        Check(in.Position() <= size);
    }
    return 0;
}
