// The export table of the parts list (from the list itself and from the lines of its text) and the
// delimited file, read back by Python's csv module with both separators, hostile fields included.
#include "lists/partslistexport.h"
#include "lists_support.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace korvo {
namespace {

using test::Listed;

using Table = TPartsListTable;

// Unsorted, with a comment only on C1, so the rows show both the sorting and the comment column.
std::vector<TPartsListComponent> Resistors() {
    return {Listed("R1", "4k7"), Listed("R10", "1k"), Listed("C1", "100n", "X7R"), Listed("R2", "4k7")};
}

// Plain rows are identifier, value, comment; collected rows are identifier, count, value and drop
// the comment. The export options add a header row and an empty row between groups. R10 sorts
// after R2 in plain rows but before the run R1,R2 in collected ones.
TEST(PartsListTable, RowsOfPlainAndCollectedListsWithTheirOptions) {
    const ScopedValue english(State().LanguageIndex, 1);
    const struct {
        const char* name;
        bool collect;
        TPartsListExportOptions options;
        Table rows;
    } cases[] = {
        {"plain",
         false,
         {false, false},
         {{"C1", "100n", "X7R"}, {"R1", "4k7", ""}, {"R2", "4k7", ""}, {"R10", "1k", ""}}},
        {"plain, names and empty lines",
         false,
         {true, true},
         {{"Identifier", "Value", "Comment"},
          {"C1", "100n", "X7R"},
          {"", "", ""},
          {"R1", "4k7", ""},
          {"R2", "4k7", ""},
          {"R10", "1k", ""}}},
        {"collected", true, {false, false}, {{"C1", "1", "100n"}, {"R10", "1", "1k"}, {"R1,R2", "2", "4k7"}}},
        {"collected with names",
         true,
         {true, false},
         {{"Identifier", "Number", "Value"}, {"C1", "1", "100n"}, {"R10", "1", "1k"}, {"R1,R2", "2", "4k7"}}},
    };
    for (const auto& c : cases) {
        // No file data; only the collect flag varies here, and grouping stays alphabetical.
        const TPartsList list = BuildPartsList(Resistors(), {false, c.collect, false}, {});
        EXPECT_EQ(PartsListTable(list, c.options), c.rows) << c.name;
    }
    // An empty list leaves one empty row, as the preview grid shows it.
    EXPECT_EQ(PartsListTable(BuildPartsList({}, {}, {}), {}), Table(1));
}

// The text path must read the lines of an unedited list as the list's own cells, whatever the
// options.
TEST(PartsListTable, LinesOfAnUneditedListGiveTheListsOwnRows) {
    // Fourteen coils: multiples of 3 get 12V and the rest 24V, so the 24V run of ten designators
    // is long enough to wrap, and "5" adds a group with an empty prefix.
    std::vector<TPartsListComponent> components = Resistors();
    for (int i = 1; i <= 14; ++i) {
        components.push_back(Listed(qPrintable(QStringLiteral("K%1").arg(i)), i % 3 ? "24V" : "12V", "coil"));
    }
    components.push_back(Listed("5", "n/a"));
    TPartsListFileData data{QStringLiteral("1.1.27"),
                            QStringLiteral("10:00:00"),
                            QStringLiteral("/x/y.krv7"),
                            {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}};
    // The three bits cover all eight combinations of the file-data flag, the collect flag and the
    // quantity order.
    for (const int bits : {0, 1, 2, 3, 4, 5, 6, 7}) {
        const TPartsListOptions options{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
        const TPartsList list = BuildPartsList(components, options, data);
        for (const TPartsListExportOptions exportOptions :
             {TPartsListExportOptions{false, false}, TPartsListExportOptions{true, true}}) {
            // The line reader gets the page line count along with the text and the same flags the
            // list was built with.
            EXPECT_EQ(PartsListTableFromLines(list.TextLines(), options.CollectValues, options.FileData,
                                              list.PageLineCount, exportOptions),
                      PartsListTable(list, exportOptions))
                << bits;
        }
    }
}

TEST(PartsListTable, AWrappedRunIsOneIdentifierCell) {
    std::vector<TPartsListComponent> six;
    for (const char* d : {"R1", "R2", "R3", "R4", "R5", "R6"}) {
        six.push_back(Listed(d, "10k"));
    }
    const TPartsList list = BuildPartsList(six, {false, true, false}, {});
    // Four text lines: the title, the blank line and the run wrapped after R5, as in the wrap
    // test.
    ASSERT_EQ(list.TextLines().size(), 4);
    const Table expected = {{"R1,R2,R3,R4,R5,R6", "6", "10k"}};
    EXPECT_EQ(PartsListTable(list, {}), expected);
    // Collected, with no file data and no page lines: the two wrapped text lines join into one
    // identifier cell.
    EXPECT_EQ(PartsListTableFromLines(list.TextLines(), true, false, 0, {}), expected);
}

// The split uses the TAB before "=", so an "=" inside the designator stays there; a line ending in
// a comma continues on the next line; and only the last parenthesised text becomes the comment.
TEST(PartsListTable, LinesOfOtherTextsSplitAtTheirRealBoundaries) {
    const struct {
        const char* name;
        bool collect;
        QStringList lines;
        Table rows;
    } cases[] = {
        {"a value in parentheses is a comment",
         false,
         {"Title", " ", "C1\t= 100n (X7R)"},
         {{"C1", "100n", "X7R"}}},
        {"the comment is the last parenthesised text",
         false,
         {"Title", " ", "C1\t= 100n (X7R) (SMD (0805))"},
         {{"C1", "100n (X7R)", "SMD (0805)"}}},
        {"lines without = are left out; blanks and controls trimmed",
         false,
         {"Title", " ", "note", "\x01 R1 = 1k \t", ""},
         {{"R1", "1k", ""}}},
        {"= in a designator before the TAB", false, {"T", " ", "A=B\t= 1k"}, {{"A=B", "1k", ""}}},
        {"x in designators and values",
         true,
         {"T", " ", "X1,x2\t= 2 x 4x4 mm", "Rx", "\t= 1 x x"},
         {{"X1,x2", "2", "4x4 mm"}, {"Rx", "1", "x"}}},
        {"continuations join", true, {"T", " ", "R1,R2,", "R3\t= 3 x 1k"}, {{"R1,R2,R3", "3", "1k"}}},
        {"no count", true, {"T", " ", "R1\t= 1k"}, {{"R1", "1k", ""}}},
        {"a count without value", true, {"T", " ", "R1\t= 2 x"}, {{"R1", "2", ""}}},
        {"long fields are not cut",
         false,
         {"T", " ", "R1\t= " + QString(600, u'v') + " (" + QString(300, u'c') + ")"},
         {{"R1", QString(600, u'v'), QString(300, u'c')}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PartsListTableFromLines(c.lines, c.collect, false, 0, {}), c.rows) << c.name;
    }
}

// Python's csv module reading delimited bytes: the rows as JSON arrays.
std::optional<Table> ReadWithPythonCsv(const QByteArray& bytes, QChar separator) {
    // The script decodes the bytes as UTF-8 when they open with a byte-order mark and as
    // Windows-1252 otherwise, the two encodings DelimitedText writes; strict=True makes bad
    // quoting raise, so the program exits non-zero and RunProgram gives nullopt. The separator
    // reaches the script as sys.argv[1].
    const std::optional<QByteArray> json = test::RunProgram(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import csv, io, json, sys\n"
             "data = sys.stdin.buffer.read()\n"
             "text = data.decode('utf-8-sig') if data.startswith(b'\\xef\\xbb\\xbf') "
             "else data.decode('cp1252')\n"
             "rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=sys.argv[1], strict=True))\n"
             "sys.stdout.write(json.dumps(rows))\n"),
         QString(separator)},
        bytes);
    if (!json) {
        return std::nullopt;
    }
    Table rows;
    // Each JSON array is one CSV row, copied into the three cells of a table row.
    for (const QJsonValue row : QJsonDocument::fromJson(*json).array()) {
        TPartsListCells cells;
        const QJsonArray fields = row.toArray();
        // A row of any other width counts as a failure but is skipped, so the remaining rows are
        // still compared.
        if (fields.size() != 3) {
            ADD_FAILURE() << "a row of " << fields.size() << " fields";
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            cells[static_cast<std::size_t>(i)] = fields[i].toString();
        }
        rows.push_back(cells);
    }
    return rows;
}

TEST(DelimitedText, PythonsCsvReadsHostileFieldsBackWithBothSeparators) {
    const ScopedValue english(State().LanguageIndex, 1);
    // Fields carry both separators, quotes, tabs, CR and LF, and text shaped like a list line ("=
    // 2 x 3"); the two braced entries set prefix, designator, value and text directly, so a
    // designator can hold a TAB and "=". Ü, µ and ° all fit Windows-1252.
    const std::vector<TPartsListComponent> hostile = {
        Listed("R1", "1k;5%", "say \"hi\""),
        Listed("R2", "a\tb", "x = y"),
        Listed("R3", "line\nbreak", "cr\r\nlf"),
        {QStringLiteral("Rx"), QStringLiteral("Rx=1"), QStringLiteral("= 2 x 3"), QString(), true},
        {QStringLiteral("X"), QStringLiteral("X\t= 9 x 9"), QStringLiteral("x"), QStringLiteral(";"), true},
        Listed("Ü1", "µ 10°C", "größer"),
        Listed("V1", "", ""),
        Listed("W1", "\"", "\"\""),
    };
    for (const bool collect : {false, true}) {
        const TPartsList list = BuildPartsList(hostile, {false, collect, false}, {});
        // Both export options are on, so the header row and the empty separator rows must also
        // survive the round trip.
        const Table rows = PartsListTable(list, {true, true});
        for (const QChar separator : {kSemicolonSeparator, kTabSeparator}) {
            const QByteArray bytes = DelimitedText(rows, separator);
            // Every character fits Windows-1252: no byte-order mark.
            EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
            EXPECT_TRUE(bytes.contains("\xDC"
                                       "1"))
                << "Ü1 in Windows-1252";
            const std::optional<Table> read = ReadWithPythonCsv(bytes, separator);
            if (!read) {
                // GTEST_SKIP ends the test at once, so the remaining separator and collect passes
                // do not run.
                GTEST_SKIP() << "python3 is not installed";
            }
            EXPECT_EQ(*read, rows) << collect << " " << int{separator.unicode()};
        }
    }
}

TEST(DelimitedText, TextOutsideWindows1252IsWrittenAsUtf8WithAByteOrderMark) {
    const Table rows = {{"Ω1", "中", "€"}};
    const QByteArray bytes = DelimitedText(rows, kSemicolonSeparator);
    // Ω and 中 are outside Windows-1252, so the whole text, € included, is written as UTF-8 after
    // the mark; rows end in CR LF.
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + QStringLiteral("Ω1;中;€\r\n").toUtf8());
    const std::optional<Table> read = ReadWithPythonCsv(bytes, kSemicolonSeparator);
    if (!read) {
        GTEST_SKIP() << "python3 is not installed";
    }
    EXPECT_EQ(*read, rows);
}

TEST(DelimitedText, FieldsAreQuotedOnlyWhenTheyMustBe) {
    const Table rows = {{"a", "b c", "d,e"}, {"", "x;y", "q\"r"}, {"t\tu", "", ""}};
    // With ";" only "x;y" and the field holding a quote are quoted, with the quote doubled; comma,
    // space and TAB pass bare, and empty fields stay empty.
    EXPECT_EQ(DelimitedText(rows, kSemicolonSeparator),
              QByteArray("a;b c;d,e\r\n;\"x;y\";\"q\"\"r\"\r\nt\tu;;\r\n"));
    // With TAB the field holding a TAB is quoted instead, while "x;y" now passes bare.
    EXPECT_EQ(DelimitedText(rows, kTabSeparator),
              QByteArray("a\tb c\td,e\r\n\tx;y\t\"q\"\"r\"\r\n\"t\tu\"\t\t\r\n"));
}

} // namespace
} // namespace korvo
