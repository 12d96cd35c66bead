#include "lists/richtext.h"

#include "document/documentfile.h"
#include "objects/binarystream.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace korvo {

// --- Writing -----------------------------------------------------------------------------------------

QByteArray RtfEscaped(const QString& text) {
    // Only printable ASCII passes through as is; backslash and braces are escaped because they are
    // RTF syntax.
    QByteArray out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'\\':
            out += "\\\\";
            break;
        case u'{':
            out += "\\{";
            break;
        case u'}':
            out += "\\}";
            break;
        case u'\t':
            out += "\\tab ";
            break;
        case u'\r':
            // CR LF is one line break.
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            out += "\\line ";
            break;
        case u'\n':
            out += "\\line ";
            break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out += static_cast<char>(c);
            } else {
                // The signed 16-bit unit and, for readers without Unicode, the Windows-1252 byte
                // (or "?"). The group ends the stand-in for readers that skip a whole word after \u.
                out += "{\\u" + QByteArray::number(static_cast<std::int16_t>(c));
                if (const int byte = Cp1252Byte(text[i]); byte >= 0x80) {
                    out += "\\'" + QByteArray::number(byte, 16) + "}";
                } else {
                    out += "?}";
                }
            }
        }
    }
    return out;
}

namespace {

// 20 twips to the point, so 50 gives 1000; widening to qint64 keeps large values from overflowing.
QByteArray Twips(int points) {
    return QByteArray::number(static_cast<qint64>(points) * 20);
}

} // namespace

QByteArray WriteRtf(const std::vector<TRichParagraph>& paragraphs, const QString& fontName) {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                     "{\\fonttbl{\\f0\\fswiss\\fcharset0 " +
                     RtfEscaped(fontName) +
                     ";}}"
                     "{\\colortbl;\\red0\\green0\\blue0;}\r\n";
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const TRichParagraph& p = paragraphs[i];
        out += "\\pard";
        if (p.LeftIndentPoints != 0) {
            out += "\\li" + Twips(p.LeftIndentPoints);
        }
        for (const int tab : p.TabStopsPoints) {
            out += "\\tx" + Twips(tab);
        }
        // \fs counts half-points, so 14 points gives \fs28.
        out += "\\plain\\f0\\cf1\\fs" + QByteArray::number(static_cast<qint64>(p.FontPoints) * 2);
        if (p.Bold) {
            out += "\\b";
        }
        if (p.Italic) {
            out += "\\i";
        }
        if (p.Underline) {
            out += "\\ul";
        }
        // The blank ends the last control word, so text that starts with a letter or digit is not
        // read as part of it.
        out += ' ';
        out += RtfEscaped(p.Text);
        // Every paragraph but the last ends with \par, so that the text reads back line for line.
        if (i + 1 < paragraphs.size()) {
            out += "\\par";
        }
        out += "\r\n";
    }
    out += "}\r\n";
    return out;
}

namespace {

// CR is dropped and LF becomes <br>, so CR LF gives one break.
QString HtmlEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\r':
            break;
        case u'\n':
            out += QStringLiteral("<br>");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString WriteHtml(const std::vector<TRichParagraph>& paragraphs, const QString& fontName) {
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>\n"
                                 "<body style=\"font-family:'%1'; color:#000000\">")
                      .arg(HtmlEscaped(fontName));
    for (const TRichParagraph& p : paragraphs) {
        // white-space:pre keeps TABs and runs of blanks, such as the GroupStart line's single
        // blank.
        QString style = QStringLiteral("margin:0; white-space:pre; font-size:%1pt").arg(p.FontPoints);
        if (p.LeftIndentPoints != 0) {
            style += QStringLiteral("; margin-left:%1pt").arg(p.LeftIndentPoints);
        }
        QString text = HtmlEscaped(p.Text);
        if (text.isEmpty()) {
            // An empty paragraph would have no height, so it gets a line break.
            text = QStringLiteral("<br>");
        }
        if (p.Bold) {
            text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
        }
        if (p.Italic) {
            text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
        }
        if (p.Underline) {
            text = QStringLiteral("<u>") + text + QStringLiteral("</u>");
        }
        out += QStringLiteral("<p style=\"%1\">%2</p>").arg(style, text);
    }
    // No line breaks between or after the paragraphs: Qt counts them into the preformatted text.
    out += QStringLiteral("</body></html>");
    return out;
}

// --- Reading -----------------------------------------------------------------------------------------

namespace {

// Longest control word and parameter the reader takes.
constexpr int kMaxWordLength = 32;
// Ten digits keep a parameter at most 9999999999, well inside int64.
constexpr int kMaxParameterDigits = 10;

// Destinations whose groups hold no text of the document.
bool IsSkippedDestination(QByteArrayView word) {
    // Matched only when the word is the first token of its group.
    static constexpr const char* kSkipped[] = {
        "fonttbl",      "colortbl",
        "stylesheet",   "info",
        "pict",         "object",
        "header",       "headerl",
        "headerr",      "headerf",
        "footer",       "footerl",
        "footerr",      "footerf",
        "footnote",     "fldinst",
        "themedata",    "datastore",
        "listtable",    "listoverridetable",
        "revtbl",       "rsidtbl",
        "xmlnstbl",     "filetbl",
        "latentstyles", "colorschememapping",
        "generator",    "bkmkstart",
        "bkmkend",      "shppict",
        "nonshppict",   "annotation",
    };
    for (const char* skipped : kSkipped) {
        if (word == QByteArrayView(skipped)) {
            return true;
        }
    }
    return false;
}

// Characters of control words that stand for one.
std::optional<char16_t> SymbolOfWord(QByteArrayView word) {
    struct Entry {
        const char* Word;
        char16_t Char;
    };
    // Breaks of paragraphs, lines, sections, pages and rows become "\n"; tab and cell become TAB.
    static constexpr Entry kSymbols[] = {
        {"par", u'\n'},           {"line", u'\n'},          {"sect", u'\n'},       {"page", u'\n'},
        {"row", u'\n'},           {"tab", u'\t'},           {"cell", u'\t'},       {"emdash", u'\u2014'},
        {"endash", u'\u2013'},    {"bullet", u'\u2022'},    {"lquote", u'\u2018'}, {"rquote", u'\u2019'},
        {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u' '},     {"enspace", u' '},
        {"qmspace", u' '},
    };
    for (const Entry& e : kSymbols) {
        if (word == QByteArrayView(e.Word)) {
            return e.Char;
        }
    }
    return std::nullopt;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The offset is the read position when the fault was detected.
QString DamageMessage(qsizetype offset, const QString& what) {
    return DocText(u8"Die RTF-Datei ist bei Byte %1 beschädigt: %2",
                   u8"The RTF file is damaged at byte %1: %2",
                   u8"Le fichier RTF est endommagé à l´octet %1 : %2")
        .arg(offset)
        .arg(what);
}

class RtfReader {
public:
    explicit RtfReader(QByteArrayView bytes) : in_(bytes) {}

    TRtfReadResult Read() {
        // The file must start with exactly "{\rtf"; a leading blank or byte-order mark fails.
        if (!in_.startsWith(QByteArrayView("{\\rtf"))) {
            result_.Ok = false;
            result_.Message = DocText(u8"Die Datei ist keine RTF-Datei.", u8"The file is not an RTF file.",
                                      u8"Le fichier n´est pas un fichier RTF.");
            return result_;
        }
        while (pos_ < in_.size() && result_.Ok) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                OpenGroup();
            } else if (c == '}') {
                ++pos_;
                if (!CloseGroup()) {
                    // Bytes after the outermost group closes are ignored.
                    return result_; // the document's group is closed: what follows is not read
                }
            } else if (c == '\\') {
                ++pos_;
                ControlSequence();
            } else {
                ++pos_;
                // Raw CR and LF in RTF source are formatting, not text.
                if (c != '\r' && c != '\n') {
                    TextByte(static_cast<std::uint8_t>(c));
                }
            }
        }
        if (result_.Ok && !groups_.empty()) {
            // Text gathered so far stays in result_.Text, but Ok is false.
            Damage(DocText(u8"sie endet vor dem Ende ihrer Gruppen", u8"it ends before its groups are closed",
                           u8"il se termine avant la fin de ses groupes"));
        }
        return result_;
    }

private:
    struct Group {
        bool Skip = false;
        int UnicodeSkip = 1;
    };

    void Damage(const QString& what) {
        // Only the first fault is recorded; later ones keep its message.
        if (result_.Ok) {
            result_.Ok = false;
            result_.Message = DamageMessage(pos_, what);
        }
    }

    [[nodiscard]] bool Skipping() const { return !groups_.empty() && groups_.back().Skip; }

    void OpenGroup() {
        pendingSkip_ = 0;
        // The group is not pushed; Ok turning false ends the loop in Read.
        if (groups_.size() >= static_cast<std::size_t>(kMaxRtfNesting)) {
            Damage(DocText(u8"ihre Gruppen sind zu tief verschachtelt", u8"its groups are nested too deeply",
                           u8"ses groupes sont imbriqués trop profondément"));
            return;
        }
        groups_.push_back(groups_.empty() ? Group{} : groups_.back());
        // Lets the next control word be recognised as a destination.
        groupStart_ = true;
    }

    // False when the document's own group closed.
    bool CloseGroup() {
        pendingSkip_ = 0;
        groupStart_ = false;
        if (groups_.empty()) {
            Damage(DocText(u8"eine Gruppe wird geschlossen, die nicht offen ist",
                           u8"a group is closed that is not open",
                           u8"un groupe est fermé qui n´est pas ouvert"));
            return false;
        }
        groups_.pop_back();
        // False only when the outermost group was popped, which makes Read stop.
        return !groups_.empty();
    }

    void Emit(char16_t c) {
        groupStart_ = false;
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        if (!Skipping()) {
            result_.Text += QChar(c);
        }
    }

    // Bytes of 0x80 and up are decoded as Windows-1252, the code page that WriteRtf declares; a
    // file's own \ansicpg is not read.
    void TextByte(std::uint8_t b) {
        if (b == '\t') {
            Emit(u'\t');
        } else if (b < 0x80) {
            Emit(b);
        } else {
            const char byte = static_cast<char>(b);
            Emit(FromCp1252(QByteArrayView(&byte, 1)).at(0).unicode());
        }
    }

    void ControlSequence() {
        if (pos_ >= in_.size()) {
            Damage(DocText(u8"sie endet mitten in einem Steuerwort", u8"it ends inside a control word",
                           u8"il se termine au milieu d´un mot de contrôle"));
            return;
        }
        const char c = in_[pos_];
        if (!IsLetter(c)) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < in_.size() && IsLetter(in_[pos_])) {
            // A word may have at most 32 letters; the 33rd letter is a fault.
            if (pos_ - start >= kMaxWordLength) {
                Damage(DocText(u8"ein Steuerwort ist zu lang", u8"a control word is too long",
                               u8"un mot de contrôle est trop long"));
                return;
            }
            ++pos_;
        }
        const QByteArrayView word = in_.sliced(start, pos_ - start);
        std::optional<std::int64_t> parameter;
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        const qsizetype digitsStart = pos_;
        while (pos_ < in_.size() && IsDigit(in_[pos_])) {
            if (pos_ - digitsStart >= kMaxParameterDigits) {
                Damage(DocText(u8"eine Zahl ist zu lang", u8"a number is too long",
                               u8"un nombre est trop long"));
                return;
            }
            ++pos_;
        }
        if (pos_ > digitsStart) {
            const std::int64_t value = in_.sliced(digitsStart, pos_ - digitsStart).toLongLong();
            parameter = negative ? -value : value;
        } else if (negative) {
            Damage(DocText(u8"nach \"-\" fehlt die Zahl", u8"a number is missing after \"-\"",
                           u8"un nombre manque après « - »"));
            return;
        }
        // One blank ends the control word and belongs to it.
        if (pos_ < in_.size() && in_[pos_] == ' ') {
            ++pos_;
        }
        ControlWord(word, parameter);
    }

    void ControlWord(QByteArrayView word, std::optional<std::int64_t> parameter) {
        const bool firstInGroup = groupStart_;
        groupStart_ = false;
        if (word == QByteArrayView("bin")) {
            // Binary data: counted bytes, whatever they hold.
            const std::int64_t n = parameter.value_or(0);
            if (n < 0 || n > in_.size() - pos_) {
                Damage(DocText(u8"\\bin zählt mehr Bytes, als die Datei enthält",
                               u8"\\bin counts more bytes than the file holds",
                               u8"\\bin compte plus d´octets que le fichier n´en contient"));
                return;
            }
            pos_ += static_cast<qsizetype>(n);
            if (pendingSkip_ > 0) {
                --pendingSkip_;
            }
            return;
        }
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        if (word == QByteArrayView("u") && parameter) {
            std::int64_t unit = *parameter;
            if (unit < 0) {
                // Maps the negative form back to its unit: -3 gives 65533, the same unit
                // RtfEscaped wrote as -3.
                unit += 65536;
            }
            if (unit >= 0 && unit <= 0xFFFF) {
                Emit(static_cast<char16_t>(unit));
            }
            pendingSkip_ = groups_.empty() ? 1 : groups_.back().UnicodeSkip;
            return;
        }
        if (word == QByteArrayView("uc") && parameter && !groups_.empty()) {
            groups_.back().UnicodeSkip = static_cast<int>(std::clamp<std::int64_t>(*parameter, 0, 16));
            return;
        }
        if (firstInGroup && IsSkippedDestination(word) && !groups_.empty()) {
            groups_.back().Skip = true;
            return;
        }
        if (const std::optional<char16_t> symbol = SymbolOfWord(word)) {
            Emit(*symbol);
        }
        // Any other control word only formats, or is unknown: ignored.
    }

    void ControlSymbol(char c) {
        const bool firstInGroup = groupStart_;
        groupStart_ = false;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // Escaped backslash and braces are literal characters.
            Emit(static_cast<char16_t>(c));
            return;
        case '~':
            Emit(u'\u00A0');
            return;
        case '_':
            Emit(u'\u2011');
            return;
        case '-':
            return; // an optional hyphen
        case '*':
            // An ignorable destination: a reader that does not know it skips the group.
            if (firstInGroup && !groups_.empty()) {
                groups_.back().Skip = true;
            }
            return;
        // A backslash before a line break is read as a paragraph break.
        case '\r':
        case '\n':
            Emit(u'\n');
            return;
        case '\'': {
            // Two hex digits must follow.
            if (in_.size() - pos_ < 2) {
                Damage(DocText(u8"sie endet mitten in \\'", u8"it ends inside \\'",
                               u8"il se termine au milieu de \\'"));
                return;
            }
            const int high = HexValue(in_[pos_]);
            const int low = HexValue(in_[pos_ + 1]);
            if (high < 0 || low < 0) {
                Damage(DocText(u8"nach \\' stehen keine zwei Hexadezimalziffern",
                               u8"\\' is not followed by two hexadecimal digits",
                               u8"\\' n´est pas suivi de deux chiffres hexadécimaux"));
                return;
            }
            pos_ += 2;
            // Goes through TextByte, so bytes of 0x80 and up are decoded as Windows-1252.
            TextByte(static_cast<std::uint8_t>(high * 16 + low));
            return;
        }
        default:
            // Unknown control symbols are ignored.
            if (pendingSkip_ > 0) {
                --pendingSkip_;
            }
            return;
        }
    }

    QByteArrayView in_;
    qsizetype pos_ = 0;
    std::vector<Group> groups_;
    // The next token is the first of its group (a destination's control word stands there).
    bool groupStart_ = false;
    // Characters still to skip after \u (the stand-ins for readers without Unicode).
    int pendingSkip_ = 0;
    TRtfReadResult result_;
};

} // namespace

TRtfReadResult ReadRtf(QByteArrayView bytes) {
    return RtfReader(bytes).Read();
}

} // namespace korvo
