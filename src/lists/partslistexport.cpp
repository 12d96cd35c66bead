#include "lists/partslistexport.h"

#include "objects/binarystream.h"

namespace korvo {

namespace {

// The preview grid as the export fills it: there is always a current row at the end, which an
// entry fills before a new empty one follows.
class TableBuilder {
public:
    explicit TableBuilder(const TPartsListExportOptions& options, bool collectValues) : options_(options) {
        rows_.emplace_back();
        if (options.FieldNames) {
            rows_.back() = PartsListColumnNames(collectValues);
            rows_.emplace_back();
        }
    }
    void EmptyLine() {
        if (options_.EmptyLines) {
            rows_.emplace_back();
        }
    }
    void Entry(const TPartsListCells& cells) {
        rows_.back() = cells;
        rows_.emplace_back();
    }
    // The table without the current row, when it stayed empty and is not the only one.
    TPartsListTable Finish() && {
        if (rows_.size() > 1 && rows_.back()[0].isEmpty()) {
            rows_.pop_back();
        }
        return std::move(rows_);
    }

private:
    const TPartsListExportOptions& options_;
    TPartsListTable rows_;
};

bool IsBlankOrControl(QChar c) {
    return c.unicode() <= u' ';
}

QString TrimBlanksAndControls(const QString& s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && IsBlankOrControl(s[begin])) {
        ++begin;
    }
    while (end > begin && IsBlankOrControl(s[end - 1])) {
        --end;
    }
    return s.mid(begin, end - begin);
}

// Where the designators of an entry line end and its "=" stands: the "=" after the first TAB that
// is followed by one, else the first "=". -1 when the line has no "=".
qsizetype EqualsSign(const QString& line) {
    const qsizetype tab = line.indexOf(QStringLiteral("\t="));
    return tab >= 0 ? tab + 1 : line.indexOf(u'=');
}

// A plain entry's value and comment: the comment is the parenthesised text that ends the line
// (nested parentheses inside it kept), the value what stands before it.
std::pair<QString, QString> SplitValueAndComment(const QString& rest) {
    if (!rest.endsWith(u')')) {
        return {rest, QString()};
    }
    int depth = 0;
    for (qsizetype i = rest.size() - 1; i >= 0; --i) {
        if (rest[i] == u')') {
            ++depth;
        } else if (rest[i] == u'(' && --depth == 0) {
            return {rest.left(i).trimmed(), rest.mid(i + 1, rest.size() - i - 2).trimmed()};
        }
    }
    return {rest, QString()};
}

// A collected entry's count and value from what follows its "=": the digits before " x ".
std::pair<QString, QString> SplitCountAndValue(const QString& rest) {
    qsizetype digits = 0;
    while (digits < rest.size() && rest[digits].isDigit()) {
        ++digits;
    }
    if (digits > 0 && rest.mid(digits, 2) == QStringLiteral(" x") &&
        (rest.size() == digits + 2 || rest[digits + 2] == u' ')) {
        return {rest.left(digits), rest.mid(digits + 3)};
    }
    // Not a count as the list writes it: the first " x " separates, if any.
    const qsizetype x = rest.indexOf(QStringLiteral(" x "));
    if (x < 0) {
        return {rest, QString()};
    }
    return {rest.left(x).trimmed(), rest.mid(x + 3)};
}

} // namespace

TPartsListTable PartsListTable(const TPartsList& list, const TPartsListExportOptions& options) {
    TableBuilder table(options, list.Options.CollectValues);
    bool firstGroup = true;
    for (const TPartsListLine& line : list.Lines) {
        switch (line.Kind) {
        case TPartsListLineKind::GroupStart:
            if (!firstGroup) {
                table.EmptyLine();
            }
            firstGroup = false;
            break;
        case TPartsListLineKind::Entry:
            table.Entry(line.Cells);
            break;
        default:
            break;
        }
    }
    return std::move(table).Finish();
}

TPartsListTable PartsListTableFromLines(const QStringList& lines, bool collectValues, bool fileData,
                                        int pageLines, const TPartsListExportOptions& options) {
    TableBuilder table(options, collectValues);
    // The title, the file data and the first group's blank line.
    const qsizetype skipped = 1 + (fileData ? 3 + std::max(pageLines, 0) : 0) + 1;
    QString pending;
    for (qsizetype i = skipped; i < lines.size(); ++i) {
        const QString line = TrimBlanksAndControls(lines[i]);
        if (line.isEmpty()) {
            table.EmptyLine();
            continue;
        }
        const qsizetype equals = EqualsSign(line);
        if (equals < 0) {
            if (collectValues) {
                pending += line;
            }
            continue;
        }
        const QString designators = line.left(equals).trimmed();
        const QString rest = line.mid(equals + 1).trimmed();
        if (collectValues) {
            const auto [count, value] = SplitCountAndValue(rest);
            table.Entry({(pending + designators).trimmed(), count, value});
            pending.clear();
        } else {
            const auto [value, comment] = SplitValueAndComment(rest);
            table.Entry({designators, value, comment});
        }
    }
    return std::move(table).Finish();
}

QByteArray DelimitedText(const TPartsListTable& rows, QChar separator) {
    QString text;
    for (const TPartsListCells& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                text += separator;
            }
            const QString& field = row[i];
            const bool quoted = field.contains(separator) || field.contains(u'"') || field.contains(u'\r') ||
                                field.contains(u'\n');
            if (quoted) {
                text += u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"';
            } else {
                text += field;
            }
        }
        text += QStringLiteral("\r\n");
    }
    if (IsCp1252Encodable(text)) {
        return ToCp1252(text);
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace korvo
