// A document, page file or form sheet as JSON, the form `korvo-cli info` prints: the file's format
// and version, the variables and flags, and every page with its sheet settings, guide lines and
// objects, each object with its stored fields under their names, its bounds and its points in
// record order.
//
// The JSON is strict: strings are UTF-8 with control characters escaped, and numbers are written
// so that they read back exactly (32-bit floats in their shortest round-trip form, doubles too).
// A non-finite number, which no reader lets into a document, would be written as null.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvo {

class TDocument;
class TEditor;
class TElement;

// A small streaming JSON writer. Objects are written one member a line; arrays on one line unless
// begun as multi-line (arrays of objects).
class JsonWriter {
public:
    void BeginObject(bool multiLine = true);
    void EndObject();
    void BeginArray(bool multiLine = false);
    void EndArray();
    // The key of the next member of the object being written.
    void Key(std::string_view key);

    void Value(bool b);
    void Value(std::int64_t n);
    void Value(std::int32_t n) { Value(std::int64_t{n}); }
    void Value(std::uint32_t n) { Value(std::int64_t{n}); }
    void Value(std::uint8_t n) { Value(std::int64_t{n}); }
    void Value(float f);
    void Value(double d);
    void Value(const QString& s);
    void Value(std::string_view utf8);
    void Value(const char* utf8) { Value(std::string_view(utf8)); }
    void Null();
    // A member of the object being written: its key, then its value.
    template <typename T>
    void Member(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }

    // The text written; complete once every object and array is ended.
    [[nodiscard]] const std::string& Text() const { return out_; }

private:
    struct Level {
        bool multiLine;
        bool empty = true;
    };
    void BeforeValue();
    void NewLine();
    void Close(char bracket);

    std::string out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

// The shortest decimal form that reads back as the same float (as the same double); "null" when
// the number is not finite.
[[nodiscard]] std::string FormatJsonNumber(float f);
[[nodiscard]] std::string FormatJsonNumber(double d);
// The text as a JSON string literal (quotes included), UTF-8.
[[nodiscard]] std::string JsonString(const QString& s);

// The formats of files as the JSON names them.
inline constexpr std::string_view kJsonFormatDocument = "document";
inline constexpr std::string_view kJsonFormatPage = "page";
inline constexpr std::string_view kJsonFormatFormSheet = "formsheet";
inline constexpr std::string_view kJsonFormatLibrary = "library";

// The whole JSON of a document read from a file of the format and version given. Pages are not
// const because text kinds measure their bounds on the page's canvas.
[[nodiscard]] std::string DocumentJson(TDocument& document, std::string_view format, int version);

// One page and one object as JSON objects.
void WritePageJson(JsonWriter& json, TEditor& page);
void WriteObjectJson(JsonWriter& json, TElement& element, TEditor& page);

} // namespace korvo
