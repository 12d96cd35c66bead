// korvo-cli: Korvo's documents from the command line, without a display.
// Exit codes: 0 success, 1 a file that cannot be read or written (or is damaged), 2 a usage error.
//
// Input files are recognised by their content: the "KORVO" signature marks the document container,
// which a ".blt" name reads as a page file (the two hold the same signature, and only the name
// tells them apart); a first int32 below -1 marks a form sheet, and a ".sbk" name a form sheet of
// the oldest kind, which has no header. A ".lib" name reads the file as a library page file, whose
// page shows as the document's one page. Messages are in English.
#include "document/document.h"
#include "document/jsondump.h"
#include "document/parentchild.h"
#include "document/placeholders.h"
#include "library/libraryfile.h"
#include "library/numbering.h"
#include "lists/partslistexport.h"
#include "lists/partslistformats.h"
#include "objects/objectpool.h"
#include "objects/processstate.h"
#include "objects/savefile.h"
#include "output/emfexport.h"
#include "output/exportimage.h"
#include "output/pageimage.h"
#include "output/pagepdf.h"
#include "output/svgexport.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <optional>
#include <string_view>
#include <vector>

namespace korvo {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitUsage = 2;

// Resolutions --dpi accepts.
constexpr double kMinDpi = 10;
constexpr double kMaxDpi = 2400;

// Largest input file read (a document of 100 full pages is a few tens of megabytes).
constexpr qint64 kMaxInputSize = qint64{1} << 30;

// Writes the same text for both callers: main sends it to stderr when no command is given (exit 2)
// and to stdout for "help" or "--help" (exit 0).
void PrintUsage(std::FILE* to) {
    std::fputs("usage: korvo-cli COMMAND [ARGS]\n"
               "\n"
               "commands:\n"
               "  help                              show this text\n"
               "  info FILE                         print a document, page file, form sheet or library\n"
               "                                    page (.lib) as JSON\n"
               "  convert IN OUT [--page N | --all-pages] [--dpi D]\n"
               "                                    write IN as OUT, in the format of OUT's extension:\n"
               "                                    .krv7 (document), .blt (page file), .svg, .png,\n"
               "                                    .bmp, .jpg, .gif (the whole page in colour at D dots\n"
               "                                    per inch, 150 by default), .emf (the page's\n"
               "                                    objects), .pdf (one PDF page per page with\n"
               "                                    --all-pages); pages count from\n"
               "                                    1, the current page by default; with --all-pages a\n"
               "                                    one-page format writes OUT-1, OUT-2, ... per page\n"
               "  number FILE OUT --mode none|columns|rows [--grid MM] [--pages LIST]\n"
               "                                    renumber the automatically numbered components\n"
               "                                    of the pages in LIST (1-based, like 1,3-4; all\n"
               "                                    pages by default), walking each page as one\n"
               "                                    window or in windows of a grid of MM millimetres\n"
               "                                    (5 to 50, 10 by default) column by column or row\n"
               "                                    by row, and write the document to OUT (.krv7)\n"
               "  partslist FILE [--csv | --tsv | --rtf] [--collect] [--by-quantity] [--file-data]\n"
               "            [--field-names] [--empty-lines] [OUT]\n"
               "                                    the parts list of every page: plain text (UTF-8),\n"
               "                                    delimited text separated by \";\" (--csv) or TAB\n"
               "                                    (--tsv), or RTF; on stdout without OUT. --collect\n"
               "                                    gathers equal values, --by-quantity sorts the\n"
               "                                    groups by their size, --file-data adds date, file\n"
               "                                    and pages; --field-names and --empty-lines shape\n"
               "                                    the delimited text\n",
               to);
}

// Installed as Qt's message handler: debug, info and warning messages are dropped, and only
// critical and fatal ones reach stderr, with the same "korvo-cli:" prefix as the tool's own
// errors.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "korvo-cli: %s\n", qPrintable(message));
    }
}

// Returns kExitUsage so a command can report a bad argument and end in one statement, as in
// "return UsageError(...)".
int UsageError(const QString& message) {
    std::fprintf(stderr, "korvo-cli: %s\n", qPrintable(message));
    std::fputs("Try 'korvo-cli help'.\n", stderr);
    return kExitUsage;
}

// One line on stderr, whatever line breaks the message holds.
int FileError(QString message) {
    // simplified() then collapses any remaining whitespace runs (tabs, carriage returns, repeated
    // spaces) to single spaces and trims both ends, so a reader's multi-line message ends up on
    // one line.
    message.replace(u'\n', u' ');
    std::fprintf(stderr, "korvo-cli: %s\n", qPrintable(message.simplified()));
    return kExitFile;
}

// --- Reading -----------------------------------------------------------------------------------------

struct Input {
    // Points at one of the kJsonFormat constants, which the JSON dump for "info" receives as the
    // kind of file that was read.
    std::string_view Format;
    // The version reported by whichever reader handled the file; it stays 0 only until a reader
    // succeeds.
    int Version = 0;
};

bool HasExtension(const QString& path, QLatin1StringView extension) {
    // QFileInfo::suffix() is the text after the last dot, so "a.tar.krv7" matches "krv7". A name
    // with no dot matches nothing.
    return QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

// Reads the file into the document (with its texts expanded); the error message when it cannot be
// read whole.
std::optional<Input> ReadInput(TDocument& document, const QString& path, QString& error) {
    QFile file(path);
    // Files larger than kMaxInputSize (2^30 bytes, 1 GiB) are refused before any byte is read,
    // with the same message as a file that cannot be opened.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxInputSize) {
        error = QStringLiteral("The file \"%1\" can not be read.").arg(path);
        return std::nullopt;
    }
    bool readWhole = false;
    // readWhole is false after a short read; the file is then refused rather than parsed from
    // truncated bytes.
    const QByteArray bytes = ReadRestOfFile(file, readWhole);
    if (!readWhole) {
        error = QStringLiteral("The file \"%1\" can not be read.").arg(path);
        return std::nullopt;
    }
    // The short name goes into the readers' messages; the absolute path is kept on the document,
    // where PartsList later picks it up as the file name of the parts list.
    const QString displayName = QFileInfo(path).fileName();
    document.DocumentFileName = QFileInfo(path).absoluteFilePath();

    // Default for input that neither the .lib name, the signature nor a form-sheet test claims: it
    // is still read as a whole document.
    Input input{kJsonFormatDocument};
    DocumentLoadMode mode = DocumentLoadMode::Document;
    // The first int32, little-endian: a form sheet's negated version.
    std::int64_t head = 0;
    if (bytes.size() >= 4) {
        // Each byte is widened through uint8_t so a byte of 0x80 or above is not sign-extended
        // into the high bits of the word.
        const auto byte = [&](int i) { return std::uint32_t{static_cast<std::uint8_t>(bytes[i])}; };
        // Example: bytes FE FF FF FF give 0xFFFFFFFE, which as int32 is -2 and marks a form sheet;
        // FF FF FF FF gives -1, which does not.
        head = static_cast<std::int32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    }
    // The name is tested before the signature, so a .lib file is read as a library page even
    // though its bytes start like a document container.
    if (HasExtension(path, QLatin1StringView("lib"))) {
        // A library page file carries the signature of a document but no variables or flags; only
        // the name tells the two apart.
        TEditor& page = document.AddPage(QString());
        // The document holds only the page just added, so index 0 makes it the current page.
        document.CurrentPageIndex = 0;
        const TLibraryFileResult result = ReadLibraryPageBytes(page, bytes, displayName);
        if (!result.Ok) {
            error = result.Message;
            return std::nullopt;
        }
        return Input{kJsonFormatLibrary, result.Version};
    }
    // The signature occupies bytes 1 to 5, which is why at least six bytes are required before
    // comparing.
    if (bytes.size() >= 6 && bytes.mid(1, 5) == "KORVO") {
        const bool pageFile = HasExtension(path, QLatin1StringView("blt"));
        // Append mode reads a .blt file as a page into the document; any other name with the
        // signature loads as a full document.
        mode = pageFile ? DocumentLoadMode::Append : DocumentLoadMode::Document;
        input.Format = pageFile ? kJsonFormatPage : kJsonFormatDocument;
    } else if ((bytes.size() >= 4 && head < -1) || HasExtension(path, QLatin1StringView("sbk"))) {
        mode = DocumentLoadMode::FormSheet;
        input.Format = kJsonFormatFormSheet;
    }
    // Anything else goes to the document reader, which names what is wrong with it.
    const TFileResult result = LoadDocumentBytes(document, bytes, mode, displayName);
    if (!result.Ok) {
        error = result.Message;
        return std::nullopt;
    }
    input.Version = result.Version;
    return input;
}

// --- Writers by extension ----------------------------------------------------------------------------

// What convert's options ask of a writer.
struct ConvertOptions {
    // The default of kDefaultImageDpi applies unless --dpi replaces it; only the raster and PNG
    // writers read it.
    double Dpi = kDefaultImageDpi;
    QString Title; // of the document, for formats that keep one: the input file's name
};

// The outcome of a writer that reports a plain message.
TFileResult Written(bool ok, const QString& error) {
    // On success the message is whatever the writer left in its error string, normally empty;
    // callers look only at Ok before using it.
    TFileResult result;
    result.Ok = ok;
    result.Message = error;
    return result;
}

struct OutputWriter {
    // WriterFor compares the output path's last suffix against this, so "OUT.PNG" selects the png
    // writer.
    QLatin1StringView Extension; // without the dot, compared ignoring case
    // Writes every page at once (a document); otherwise one page per file.
    bool WholeDocument = false;
    // With --all-pages every page goes into one file (PDF); otherwise one file per page.
    bool PagesInOneFile = false;
    // Writes the pages of the indexes (for a whole document: the first is the page to show when it
    // is opened).
    std::function<TFileResult(TDocument& document, const std::vector<int>& pages, const QString& path,
                              const ConvertOptions& options)>
        Write;
};

TFileResult SaveAs(TDocument& document, int pageIndex, const QString& path, DocumentFileMode mode) {
    // Changing the current page is what picks the page a .krv7 opens on and the page a .blt holds,
    // since SaveDocumentFile receives only the document.
    document.CurrentPageIndex = pageIndex;
    return SaveDocumentFile(document, path, mode);
}

// The whole page in colour at the resolution, written by a raster saver.
TFileResult WriteRaster(TEditor& page, const QString& path, double dpi,
                        bool (*save)(const QImage&, const QString&, QString*)) {
    QString error;
    const QSize size = PageImageSize(page, dpi);
    // Checked before rendering; a page whose size at this resolution has no width or height fails
    // with this message instead of rendering an empty bitmap.
    if (size.isEmpty()) {
        return Written(false, QStringLiteral("The page has no size at %1 dpi.").arg(dpi));
    }
    const QImage bitmap =
        RenderExportBitmap(page, TPoint{0, 0}, size.width(), size.height(), dpi, false, false, &error);
    // The saver runs only when rendering produced an image; otherwise the renderer's error text is
    // the one reported.
    const bool ok = !bitmap.isNull() && save(bitmap, path, &error);
    return Written(ok, error);
}

// One entry per output format; further formats join here.
const std::vector<OutputWriter>& Writers() {
    // Built once, on the first call, and shared by every later call. Every lambda uses
    // pages.front(), so each is called with a non-empty index list, as Convert always does.
    static const std::vector<OutputWriter> writers = {
        {QLatin1StringView("krv7"), true, false,
         [](TDocument& d, const std::vector<int>& pages, const QString& path, const ConvertOptions&) {
             // The first index becomes the current page of the saved document; the whole document
             // is still written.
             return SaveAs(d, pages.front(), path, DocumentFileMode::Document);
         }},
        {QLatin1StringView("blt"), false, false,
         [](TDocument& d, const std::vector<int>& pages, const QString& path, const ConvertOptions&) {
             return SaveAs(d, pages.front(), path, DocumentFileMode::Page);
         }},
        {QLatin1StringView("svg"), false, false,
         [](TDocument& d, const std::vector<int>& pages, const QString& path, const ConvertOptions&) {
             QString error;
             const bool ok =
                 ExportSvg(*d.Pages[static_cast<std::size_t>(pages.front())], path, false, &error);
             return Written(ok, error);
         }},
        {QLatin1StringView("png"), false, false,
         [](TDocument& d, const std::vector<int>& pages, const QString& path, const ConvertOptions& options) {
             QString error;
             const bool ok =
                 SavePageImage(*d.Pages[static_cast<std::size_t>(pages.front())], path, options.Dpi, &error);
             return Written(ok, error);
         }},
        {QLatin1StringView("bmp"), false, false,
         [](TDocument& d, const std::vector<int>& pages, const QString& path, const ConvertOptions& options) {
             return WriteRaster(*d.Pages[static_cast<std::size_t>(pages.front())], path, options.Dpi,
                                SaveBmp);
         }},
        {QLatin1StringView("jpg"), false, false,
         [](TDocument& d, const std::vector<int>& pages, const QString& path, const ConvertOptions& options) {
             return WriteRaster(*d.Pages[static_cast<std::size_t>(pages.front())], path, options.Dpi,
                                SaveJpeg);
         }},
        {QLatin1StringView("gif"), false, false,
         [](TDocument& d, const std::vector<int>& pages, const QString& path, const ConvertOptions& options) {
             return WriteRaster(*d.Pages[static_cast<std::size_t>(pages.front())], path, options.Dpi,
                                SaveGif);
         }},
        {QLatin1StringView("pdf"), false, true,
         [](TDocument& d, const std::vector<int>& pages, const QString& path, const ConvertOptions& options) {
             // Pages go into the PDF in the order of the indexes; the pointers stay owned by the
             // document, which outlives the call.
             std::vector<TEditor*> chosen;
             for (const int i : pages) {
                 chosen.push_back(d.Pages[static_cast<std::size_t>(i)].get());
             }
             QString error;
             const bool ok = WritePdf(chosen, path, options.Title, &error);
             return Written(ok, error);
         }},
        {QLatin1StringView("emf"), false, false,
         [](TDocument& d, const std::vector<int>& pages, const QString& path, const ConvertOptions&) {
             QString error;
             const bool ok = SaveEmf(*d.Pages[static_cast<std::size_t>(pages.front())], false, path, &error);
             return Written(ok, error);
         }},
    };
    return writers;
}

const OutputWriter* WriterFor(const QString& path) {
    // Extensions in the table are distinct, so at most one writer can match; nullptr means Convert
    // rejects the output name as a usage error before the input is read.
    const QString suffix = QFileInfo(path).suffix();
    for (const OutputWriter& writer : Writers()) {
        if (suffix.compare(writer.Extension, Qt::CaseInsensitive) == 0) {
            return &writer;
        }
    }
    return nullptr;
}

// OUT with "-n" before its extension: the file of page n of --all-pages.
QString NumberedPath(const QString& path, int pageNumber) {
    const QFileInfo info(path);
    // Index of the dot before the suffix. Example: "a/b.png" has size 7 and suffix "png", so dot
    // is 3 and page 2 gives "a/b-2.png".
    const qsizetype dot = path.size() - info.suffix().size() - 1;
    return path.left(dot) + u'-' + QString::number(pageNumber) + path.mid(dot);
}

// --- Commands ----------------------------------------------------------------------------------------

// The document and the resolver that expands its texts while it is read.
struct LoadedDocument {
    // Declared before Resolver, so it is constructed first and already exists when
    // Resolver{Document} binds to it.
    TDocument Document;
    TPlaceholderResolver Resolver{Document};
    LoadedDocument() {
        // Both hooks are set before any file is read: pages the reader adds are attached to the
        // resolver, and after each read the newly added pages, from firstNewPage on, are linked.
        Resolver.AttachNewPages();
        Document.PagesRead = [this](std::size_t firstNewPage) {
            LinkLoadedPages(Document.Pages, firstNewPage);
        };
    }
    // The pages go while the resolver their texts ask is still there.
    ~LoadedDocument() { Document.Pages.clear(); }
    // Not copyable: the PagesRead callback captures this and the resolver is bound to this
    // object's Document, so a copy would still point at the original.
    LoadedDocument(const LoadedDocument&) = delete;
    LoadedDocument& operator=(const LoadedDocument&) = delete;
};

// Reads the file for a command that works on its pages: the exit status when it cannot be read or
// holds no page, none when the pages are there.
std::optional<int> ReadPages(TDocument& document, const QString& path) {
    // An empty optional means "carry on"; callers test it in an if-initialiser and return the
    // contained status otherwise.
    QString error;
    if (!ReadInput(document, path, error)) {
        return FileError(error);
    }
    // A file that reads without error but holds no page still fails with exit 1 here. Info does
    // not call this, so it prints JSON for such a file.
    if (document.Pages.empty()) {
        return FileError(QStringLiteral("%1 holds no page.").arg(path));
    }
    return std::nullopt;
}

int Info(const QStringList& args) {
    if (args.size() != 1) {
        return UsageError(QStringLiteral("info takes one file"));
    }
    // Reads through LoadedDocument like every other command, so texts are expanded and pages
    // linked before the JSON is built.
    LoadedDocument loaded;
    QString error;
    const std::optional<Input> input = ReadInput(loaded.Document, args[0], error);
    if (!input) {
        return FileError(error);
    }
    const std::string json = DocumentJson(loaded.Document, input->Format, input->Version);
    std::fwrite(json.data(), 1, json.size(), stdout);
    // fflush pushes out buffered output, so a failed write (a closed pipe, a full disk) shows up
    // here as exit 1 instead of a silent success.
    return std::fflush(stdout) == 0 && !std::ferror(stdout)
               ? kExitOk
               : FileError(QStringLiteral("cannot write to stdout"));
}

int Convert(const QStringList& args) {
    QStringList files;
    std::optional<int> pageNumber;
    bool allPages = false;
    ConvertOptions options;
    // Options and file names may come in any order; anything that is not an option counts as a
    // file, including a lone "-".
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--page")) {
            // Giving --page twice, or as the last argument, is a usage error.
            if (pageNumber || i + 1 >= args.size()) {
                return UsageError(QStringLiteral("--page takes one page number"));
            }
            bool ok = false;
            const int n = args[++i].toInt(&ok);
            // "0", a negative number and non-numeric text are all rejected here; the upper limit
            // is checked only after the file is read and its page count is known.
            if (!ok || n < 1) {
                return UsageError(QStringLiteral("--page: '%1' is not a page number").arg(args[i]));
            }
            pageNumber = n;
        } else if (arg == QLatin1String("--dpi")) {
            bool ok = false;
            // With no value left, ok stays false, so a trailing --dpi falls into the same error.
            const double dpi = i + 1 < args.size() ? args[++i].toDouble(&ok) : 0;
            // Written as a negated range test so that a NaN value, for which both comparisons are
            // false, is rejected as well.
            if (!ok || !(dpi >= kMinDpi && dpi <= kMaxDpi)) {
                return UsageError(
                    QStringLiteral("--dpi takes a resolution from %1 to %2").arg(kMinDpi).arg(kMaxDpi));
            }
            options.Dpi = dpi;
        } else if (arg == QLatin1String("--all-pages")) {
            allPages = true;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return UsageError(QStringLiteral("unknown option '%1'").arg(arg));
        } else {
            files << arg;
        }
    }
    if (files.size() != 2) {
        return UsageError(QStringLiteral("convert takes an input and an output file"));
    }
    if (pageNumber && allPages) {
        return UsageError(QStringLiteral("--page and --all-pages exclude each other"));
    }
    const QString& out = files[1];
    // The input's file name without directories is the title handed to writers; only the PDF
    // writer uses it.
    options.Title = QFileInfo(files[0]).fileName();
    // The output format is resolved before reading, so an unknown extension fails as a usage error
    // without touching the input file.
    const OutputWriter* writer = WriterFor(out);
    if (writer == nullptr) {
        return UsageError(QStringLiteral("unknown output format '%1'").arg(out));
    }

    LoadedDocument loaded;
    TDocument& document = loaded.Document;
    if (const std::optional<int> failed = ReadPages(document, files[0])) {
        return *failed;
    }
    const int pageCount = static_cast<int>(document.Pages.size());
    // A page number past the end is still reported as a usage error (exit 2), although it can only
    // be checked after reading.
    if (pageNumber && *pageNumber > pageCount) {
        return UsageError(
            QStringLiteral("--page %1: the file has %2 page(s)").arg(*pageNumber).arg(pageCount));
    }
    const int pageIndex =
        pageNumber ? *pageNumber - 1 : std::clamp(document.CurrentPageIndex, 0, pageCount - 1);
    RefreshShownTexts(document);

    // Whole-document writers and single-page requests take one call with one index; for .krv7,
    // --all-pages therefore has no effect beyond saving the clamped current page as the page to
    // show.
    if (writer->WholeDocument || !allPages) {
        const TFileResult result = writer->Write(document, {pageIndex}, out, options);
        return result.Ok ? kExitOk : FileError(result.Message);
    }
    if (writer->PagesInOneFile) {
        // Indexes 0 to pageCount-1 in order, so the PDF holds every page in document order.
        std::vector<int> every(static_cast<std::size_t>(pageCount));
        std::iota(every.begin(), every.end(), 0);
        const TFileResult result = writer->Write(document, every, out, options);
        return result.Ok ? kExitOk : FileError(result.Message);
    }
    // Example: three pages to "out.svg" write out-1.svg, out-2.svg and out-3.svg. The loop stops
    // at the first failure, and files already written stay.
    for (int i = 0; i < pageCount; ++i) {
        const TFileResult result = writer->Write(document, {i}, NumberedPath(out, i + 1), options);
        if (!result.Ok) {
            return FileError(result.Message);
        }
    }
    return kExitOk;
}

// The 0-based page indexes of a list like "1,3-4" of page numbers from 1 to pageCount; none when
// the list is not of that form.
std::optional<std::vector<int>> ParsePageList(const QString& list, int pageCount) {
    std::vector<int> pages;
    // Example: "1,3-4" with 4 pages gives indexes 0, 2, 3. Repeated or overlapping items are kept
    // as given, so "2,1-2" gives 1, 0, 1.
    for (const QString& item : list.split(u',')) {
        const qsizetype dash = item.indexOf(u'-');
        bool okFirst = false;
        bool okLast = false;
        // With no dash the whole item is the first number; with one, the text before it. So "-2"
        // leaves an empty first number and is rejected.
        const int first = item.left(dash < 0 ? item.size() : dash).toInt(&okFirst);
        // A single number is a range of one page; text after the dash that is not a whole number,
        // as in "1-" or "1-2-3", fails okLast.
        const int last = dash < 0 ? first : item.mid(dash + 1).toInt(&okLast);
        // Rejects a zero or negative start, a reversed range such as "4-3" and any page above
        // pageCount. An empty list splits into one empty item and is rejected too.
        if (!okFirst || (dash >= 0 && !okLast) || first < 1 || last < first || last > pageCount) {
            return std::nullopt;
        }
        for (int n = first; n <= last; ++n) {
            pages.push_back(n - 1);
        }
    }
    return pages;
}

int Number(const QStringList& args) {
    QStringList files;
    std::optional<TNumberingOrder> order;
    int gridMm = 10;
    std::optional<QString> pageList;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--mode")) {
            // A trailing --mode reads as an empty value and so gets the mode error.
            const QString mode = hasValue ? args[++i] : QString();
            if (mode == QLatin1String("none")) {
                order = TNumberingOrder::None;
            } else if (mode == QLatin1String("columns")) {
                order = TNumberingOrder::Columns;
            } else if (mode == QLatin1String("rows")) {
                order = TNumberingOrder::Rows;
            } else {
                return UsageError(QStringLiteral("--mode takes none, columns or rows"));
            }
        } else if (arg == QLatin1String("--grid")) {
            bool ok = false;
            gridMm = hasValue ? args[++i].toInt(&ok) : 0;
            // The bounds come from kMinNumberingGridMm and kMaxNumberingGridMm; the grid is
            // validated even with --mode none, which the usage describes as walking each page as
            // one window.
            if (!ok || gridMm < kMinNumberingGridMm || gridMm > kMaxNumberingGridMm) {
                return UsageError(QStringLiteral("--grid takes a whole number of millimetres from %1 to %2")
                                      .arg(kMinNumberingGridMm)
                                      .arg(kMaxNumberingGridMm));
            }
        } else if (arg == QLatin1String("--pages")) {
            if (!hasValue) {
                return UsageError(QStringLiteral("--pages takes a list of page numbers like 1,3-4"));
            }
            pageList = args[++i];
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return UsageError(QStringLiteral("unknown option '%1'").arg(arg));
        } else {
            files << arg;
        }
    }
    // Files, mode and output extension are all checked before the input is read, so these usage
    // errors never open a file.
    if (files.size() != 2) {
        return UsageError(QStringLiteral("number takes an input and an output file"));
    }
    if (!order) {
        return UsageError(QStringLiteral("number needs --mode none, columns or rows"));
    }
    if (!HasExtension(files[1], QLatin1StringView("krv7"))) {
        return UsageError(QStringLiteral("number writes a document (.krv7)"));
    }

    LoadedDocument loaded;
    TDocument& document = loaded.Document;
    if (const std::optional<int> failed = ReadPages(document, files[0])) {
        return *failed;
    }
    const int pageCount = static_cast<int>(document.Pages.size());
    std::vector<int> chosen(static_cast<std::size_t>(pageCount));
    std::iota(chosen.begin(), chosen.end(), 0);
    if (pageList) {
        // Parsed only now, because the range it accepts depends on the page count of the file just
        // read.
        const std::optional<std::vector<int>> parsed = ParsePageList(*pageList, pageCount);
        if (!parsed) {
            return UsageError(QStringLiteral("--pages %1: not a list of page numbers from 1 to %2 like 1,3-4")
                                  .arg(*pageList)
                                  .arg(pageCount));
        }
        chosen = *parsed;
    }
    // The grid is passed as ten times the millimetre count, so the default 10 mm passes 100.
    NumberPages(document.Pages, chosen, *order, gridMm * 10);
    RefreshShownTexts(document);
    // The current page is clamped for the same reason as in Convert, and the renumbered document
    // is saved whole.
    const TFileResult result = SaveAs(document, std::clamp(document.CurrentPageIndex, 0, pageCount - 1),
                                      files[1], DocumentFileMode::Document);
    return result.Ok ? kExitOk : FileError(result.Message);
}

// Writes the bytes to the file (through a temporary file) or, for an empty path, to stdout.
int WriteOutput(const QString& path, const QByteArray& bytes) {
    // Reached with an empty path when no output file was named. An empty string given as the
    // output argument also counts as a file name and lands here, on stdout.
    if (path.isEmpty()) {
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout)
                   ? kExitOk
                   : FileError(QStringLiteral("cannot write to stdout"));
    }
    // Any failure reports CannotWriteMessage for the path as exit 1.
    return WriteFileWhole(path, bytes) ? kExitOk : FileError(CannotWriteMessage(path));
}

int PartsList(const QStringList& args) {
    enum class Format { Text, Csv, Tsv, Rtf };
    std::optional<Format> format;
    TPartsListOptions options;
    TPartsListExportOptions exportOptions;
    QStringList files;
    for (const QString& arg : args) {
        // Returns false when a format was already chosen, so even "--csv --csv" is rejected, not
        // only two different formats.
        const auto setFormat = [&format](Format f) {
            if (format) {
                return false;
            }
            format = f;
            return true;
        };
        bool ok = true;
        if (arg == QLatin1String("--csv")) {
            ok = setFormat(Format::Csv);
        } else if (arg == QLatin1String("--tsv")) {
            ok = setFormat(Format::Tsv);
        } else if (arg == QLatin1String("--rtf")) {
            ok = setFormat(Format::Rtf);
        } else if (arg == QLatin1String("--collect")) {
            options.CollectValues = true;
        } else if (arg == QLatin1String("--by-quantity")) {
            options.SortByQuantity = true;
        } else if (arg == QLatin1String("--file-data")) {
            options.FileData = true;
        } else if (arg == QLatin1String("--field-names")) {
            exportOptions.FieldNames = true;
        } else if (arg == QLatin1String("--empty-lines")) {
            exportOptions.EmptyLines = true;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return UsageError(QStringLiteral("unknown option '%1'").arg(arg));
        } else {
            files << arg;
        }
        if (!ok) {
            return UsageError(QStringLiteral("--csv, --tsv and --rtf exclude each other"));
        }
    }
    // The first file is the input and the optional second one the output; without it the list goes
    // to stdout.
    if (files.isEmpty() || files.size() > 2) {
        return UsageError(QStringLiteral("partslist takes a file and an optional output file"));
    }

    LoadedDocument loaded;
    TDocument& document = loaded.Document;
    QString error;
    // Unlike convert and number, a file that reads but holds no page is not an error here; the
    // list is then built from no pages.
    if (!ReadInput(document, files[0], error)) {
        return FileError(error);
    }
    RefreshShownTexts(document);
    std::vector<TEditor*> pages;
    TPartsListFileData fileData;
    fileData.FileName = document.DocumentFileName;
    for (const auto& page : document.Pages) {
        pages.push_back(page.get());
        // One name per page, in page order, for the file data that --file-data adds.
        fileData.PageNames << page->PageName;
    }
    // The time of this run is stamped on the file data.
    SetPartsListTimeToNow(fileData);
    const TPartsList list = BuildPartsList(GatherPartsListComponents(pages), options, fileData);

    QByteArray bytes;
    // Plain text is the default when none of --csv, --tsv or --rtf was given; --field-names and
    // --empty-lines shape only the two delimited formats.
    switch (format.value_or(Format::Text)) {
    case Format::Text:
        bytes = PartsListPlainText(list).toUtf8();
        break;
    case Format::Csv:
        bytes = DelimitedText(PartsListTable(list, exportOptions), kSemicolonSeparator);
        break;
    case Format::Tsv:
        bytes = DelimitedText(PartsListTable(list, exportOptions), kTabSeparator);
        break;
    case Format::Rtf:
        bytes = PartsListRtf(list);
        break;
    }
    return WriteOutput(files.size() == 2 ? files[1] : QString(), bytes);
}

} // namespace
} // namespace korvo

int main(int argc, char** argv) {
    // Called first, before the application object exists; the GUI editor's main does the same.
    korvo::TuneHeapForDrawings();
    // The last argument 0 keeps a QT_QPA_PLATFORM the user already set; it must be set before
    // QGuiApplication is built, since the platform plugin is chosen then.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt's notices about the platform (a missing runtime folder and the like) are no message of
    // ours: stderr carries only the tool's own lines.
    qInstallMessageHandler(korvo::QtMessage);
    QGuiApplication app(argc, argv);
    korvo::SetLanguageIndex(1);
    // arguments() holds what is left after Qt takes its own options; mid(1) drops the program
    // name.
    QStringList args = QGuiApplication::arguments().mid(1);
    if (args.isEmpty()) {
        korvo::PrintUsage(stderr);
        return korvo::kExitUsage;
    }
    const QString command = args.takeFirst();
    // "--help" is accepted as a command word alongside "help", with the same output and exit
    // status.
    if (command == QLatin1String("help") || command == QLatin1String("--help")) {
        korvo::PrintUsage(stdout);
        return korvo::kExitOk;
    }
    if (command == QLatin1String("info")) {
        return korvo::Info(args);
    }
    if (command == QLatin1String("convert")) {
        return korvo::Convert(args);
    }
    if (command == QLatin1String("partslist")) {
        return korvo::PartsList(args);
    }
    if (command == QLatin1String("number")) {
        return korvo::Number(args);
    }
    // An unknown command is a usage error, exit 2, like any bad option.
    return korvo::UsageError(QStringLiteral("unknown command '%1'").arg(command));
}
