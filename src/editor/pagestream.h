// The byte forms in which a page's content travels: the object list (files, the clipboard, the
// library transfer, undo snapshots), the guide-line block and the page record that frames a page of
// a document, a page file or the library panel.
//
// All numbers are little-endian. Readers treat the bytes as hostile: an unknown type code, a count
// the data cannot hold or any damage inside a record throws EStreamError. What was read whole before
// the damage stays where it was put; an object whose record the damage interrupted is dropped.
#pragma once

#include "editor/guideline.h"
#include "objects/element.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace korvo {

class StreamReader;
class StreamWriter;
class TEditor;

// Makes an empty object for a type code byte; null for a code it does not know.
using ElementFactory = std::function<TElementPtr(std::uint8_t code)>;
// Called on each new object before its record is read: the page gives it its links.
using ElementAttach = std::function<void(TElement&)>;

// Which objects of a list an object list holds.
enum class ObjectFilter : std::uint8_t {
    All,
    Selected,
    FormSheet, // objects whose Background flag is set
};

// Smallest stored size of one object in a list: its type code and the shortest record (a group's
// child count).
inline constexpr std::size_t kMinObjectSize = 5;

// int32 count − 1, then per object its type code byte and its record, in list order.
void WriteObjectList(StreamWriter& out, const TElementList& objects, ObjectFilter filter);

// Reads an object list and appends its objects to `into`. A legacy line becomes a polyline in its
// place; an ellipse without outline points is dropped. Objects follow the file version of the
// process-wide state.
void ReadObjectList(StreamReader& in, TElementList& into, const ElementFactory& factory,
                    const ElementAttach& attach = {});

// An object list read whole from a block of bytes at the newest version (clipboard, library
// transfer): either every object of the list, or, when anything is wrong with the block, nothing
// and the reason.
struct ObjectBlock {
    TElementList Objects;
    std::optional<QString> Error;
};
[[nodiscard]] ObjectBlock ReadObjectBlock(QByteArrayView bytes, const ElementFactory& factory,
                                          const ElementAttach& attach = {});

// The guide-line block: int32 h − 1 and h float32 positions of the horizontal guide lines, then the
// same for the vertical ones.
void WriteGuideBlock(StreamWriter& out, const TGuideList& horizontal, const TGuideList& vertical);
// Appends the guide lines read to the two lists.
void ReadGuideBlock(StreamReader& in, TGuideList& horizontal, TGuideList& vertical);

// The page record: name (length byte and 30 characters), height, width, paper format, orientation,
// grid, scroll positions, zoom and the object list of every object; a document page (not a library
// page) continues with the guide lines, zero point, scale, unit divisor and description. Always the
// newest form.
void WritePageRecord(StreamWriter& out, const TEditor& page, bool libraryPage);

// Reads a page record into the page: its name and sheet settings are replaced (values outside their
// ranges are repaired), its objects and guide lines appended. The file version of the process-wide
// state decides which fields a document page carries and how its paper format is numbered.
void ReadPageRecord(StreamReader& in, TEditor& page, bool libraryPage);

// Limits of the sheet values that a page record may carry.
inline constexpr std::int32_t kMinPageSize = 50;   // millimetres
inline constexpr std::int32_t kMaxPageSize = 2000; // millimetres
inline constexpr std::int32_t kMinGrid = 1;        // page units
inline constexpr std::int32_t kMaxGrid = 1000;     // page units
inline constexpr std::uint8_t kLastPaperFormat = 11;
inline constexpr double kMinScale = 0.1;
inline constexpr double kMaxScale = 999;
// Capacity of a page name in a page record.
inline constexpr std::size_t kPageNameCapacity = 30;

} // namespace korvo
