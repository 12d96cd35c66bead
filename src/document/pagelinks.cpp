/*
 * Turns the links of texts into requests, finds internal names across the page list, and judges
 * external links before the desktop opens them. A selected or clicked text yields a TLinkRequest,
 * and FindLinkTarget looks up the name of an Internal one. ClassifyExternalLink trims an external
 * link, refuses command characters and sorts the link by its scheme. For a file it then checks
 * existence, file type and program endings. The message functions build the user texts in the
 * interface language.
 */
#include "document/pagelinks.h"

#include "editor/page.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>

namespace korvo {

namespace {

// One text in German, English and French.
QString Pick(const std::array<const char*, 3>& texts) {
    return QString::fromUtf8(texts[static_cast<std::size_t>(LanguageIndex())]);
}

// A bit mask of object kinds: plain texts and contacts, both treated as TElemText below.
constexpr std::uint32_t kTextKinds = (1u << tcText) | (1u << tcContact);

// An empty name gives a None request, so callers only need to test Empty().
TLinkRequest Internal(const QString& name, TLinkLookup lookup) {
    if (name.isEmpty()) {
        return {};
    }
    return {TLinkRequest::Internal, name, lookup};
}

TLinkRequest External(const QString& link) {
    if (link.isEmpty()) {
        return {};
    }
    return {TLinkRequest::External, link, TLinkLookup::AmongTargets};
}

// Characters that have a meaning on a command line, and control characters: no address or
// document name of a drawing holds them.
bool HasCommandCharacters(const QString& link) {
    // Control and format characters are caught by their Unicode category, the shell characters by
    // this literal set.
    static const QString kCommand = QStringLiteral(";|`$<>\"");
    for (const QChar c : link) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            kCommand.contains(c)) {
            return true;
        }
    }
    return false;
}

// Endings of files that the desktop would run or that run something when opened.
bool HasProgramSuffix(const QFileInfo& file) {
    static const std::array<const char*, 26> kSuffixes{
        "exe", "com", "bat",  "cmd", "msi", "scr",     "pif", "lnk", "vbs",      "vbe", "js", "jse", "wsf",
        "ps1", "sh",  "bash", "csh", "zsh", "desktop", "run", "bin", "appimage", "jar", "py", "pl",  "rb",
    };
    // QFileInfo::suffix is the part after the last dot, compared in lower case, so "a.tar.SH"
    // gives "sh" and is caught.
    const QString suffix = file.suffix().toLower();
    for (const char* s : kSuffixes) {
        if (suffix == QLatin1String(s)) {
            return true;
        }
    }
    return false;
}

TExternalLink Allowed(const QUrl& url, const QString& path = {}) {
    TExternalLink result;
    result.Allowed = true;
    result.Path = path;
    result.Url = url;
    return result;
}

TExternalLink Refused(TLinkRefusal refusal) {
    TExternalLink result;
    result.Refusal = refusal;
    result.Reason = LinkRefusalText(refusal);
    return result;
}

// Resolves a relative path against the document folder, cleans it and follows symbolic links. It
// then accepts only an existing regular file that has no executable permission and no program
// ending.
TExternalLink ClassifyFile(const QString& path, const QString& documentFolder) {
    QString absolute = path;
    if (QDir::isRelativePath(path)) {
        if (documentFolder.isEmpty()) {
            return Refused(TLinkRefusal::NoFolder);
        }
        absolute = QDir(documentFolder).absoluteFilePath(path);
    }
    const QFileInfo named(QDir::cleanPath(absolute));
    if (!named.exists()) {
        return Refused(TLinkRefusal::Missing);
    }
    // A symbolic link is judged by what it names.
    const QString canonical = named.canonicalFilePath();
    const QFileInfo file(canonical);
    // canonicalFilePath is empty when the path cannot be resolved, for instance a symbolic link
    // whose target is gone.
    if (canonical.isEmpty() || !file.exists()) {
        return Refused(TLinkRefusal::Missing);
    }
    if (!file.isFile()) {
        return Refused(TLinkRefusal::NotRegularFile);
    }
    // Both the link's own name and its resolved target are checked. A link named like a document
    // that points at a script is refused, and so is a script-named link.
    if (file.isExecutable() || HasProgramSuffix(file) || HasProgramSuffix(named)) {
        return Refused(TLinkRefusal::Executable);
    }
    return Allowed(QUrl::fromLocalFile(canonical), canonical);
}

} // namespace

bool IsExternalReference(const QString& shownText) {
    const QString head = shownText.left(4).toLower();
    return head == QLatin1String("www.") || head == QLatin1String("http");
}

std::vector<TElemText*> TextsInListOrder(const TEditor& page) {
    std::vector<TElemText*> texts;
    for (TElement* e : TEditor::ObjectsOfKinds(page.Objects, kTextKinds, false)) {
        if (auto* text = dynamic_cast<TElemText*>(e)) {
            texts.push_back(text);
        }
    }
    return texts;
}

TLinkRequest SelectedObjectLink(const TEditor& page) {
    for (TElement* e : TEditor::ObjectsOfKinds(page.Objects, kTextKinds, true)) {
        const auto* text = dynamic_cast<const TElemText*>(e);
        if (text == nullptr) {
            continue;
        }
        // The order for each text is: external link, then a shown web address, then the link name.
        // A selected text with none of these is passed over, so a later selected text can still
        // supply the link.
        if (!text->ExternalLink.isEmpty()) {
            return External(text->ExternalLink);
        }
        if (IsExternalReference(text->ShownText)) {
            return External(text->ShownText);
        }
        if (!text->LinkTarget.isEmpty()) {
            return Internal(text->LinkTarget, TLinkLookup::AmongTargets);
        }
    }
    return {};
}

// Any other kind number, such as 0, gives a None request.
TLinkRequest ClickedTextLink(const TElemText& text, int kind) {
    switch (kind) {
    case 1:
        // A jump target looks up its own raw text among the link names, which finds a text that
        // jumps to it. FindLinkTarget's skip parameter keeps the clicked text itself out of such a
        // search.
        return Internal(text.Text, TLinkLookup::ByLinkName);
    case 2:
        return Internal(text.LinkTarget, TLinkLookup::AmongTargets);
    case 3:
        // Unlike SelectedObjectLink, this uses the shown text without testing whether it looks
        // like an address.
        return External(!text.ExternalLink.isEmpty() ? text.ExternalLink : text.ShownText);
    default:
        return {};
    }
}

TLinkTargetFound FindLinkTarget(const std::vector<std::unique_ptr<TEditor>>& pages, const QString& name,
                                TLinkLookup lookup, const TElement* skip) {
    if (name.isEmpty()) {
        return {};
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Null slots are passed over, but PageIndex still counts them, so it indexes the given
        // vector directly.
        if (pages[p] == nullptr) {
            continue;
        }
        for (TElemText* text : TextsInListOrder(*pages[p])) {
            if (text == skip) {
                continue;
            }
            // ByLinkName matches on LinkTarget whatever IsLinkTarget says. AmongTargets needs both
            // the mark and an exact raw-text match. The first match in page order, then list
            // order, wins.
            const bool matches = lookup == TLinkLookup::ByLinkName ? text->LinkTarget == name
                                                                   : text->IsLinkTarget && text->Text == name;
            if (matches) {
                return {static_cast<int>(p), text};
            }
        }
    }
    return {};
}

QString LinkNotFoundMessage(TLinkLookup lookup, const QString& name) {
    if (lookup == TLinkLookup::ByLinkName) {
        return Pick({"Nicht verknüpft    ", "Not linked    ", "Pas de lien    "});
    }
    return Pick({"Verknüpfung nicht gefunden: ", "Link not found: ", "Lien non trouvé: "}) + name;
}

QString ExternalLinkQuestionCaption() {
    return Pick({"Externe Verknüpfung ausführen", "Execute external link", "Exécuter le lien externe"});
}

QString ExternalLinkQuestionText(const QString& link) {
    return link + u'\n';
}

QString ExternalLinkFailedMessage(const QString& link, const QString& reason) {
    QString message = Pick({"Die externe Verknüpfung kann nicht ausgeführt werden:",
                            "Can not execute the external link:", "Impossible d'exécuter le lien externe:"}) +
                      QStringLiteral("\r\r\"") + link + u'"';
    if (!reason.isEmpty()) {
        message += u'\r' + reason;
    }
    return message;
}

QString LinkRefusalText(TLinkRefusal refusal) {
    switch (refusal) {
    case TLinkRefusal::None:
        return {};
    case TLinkRefusal::Empty:
        return Pick({"Die Verknüpfung ist leer.", "The link is empty.", "Le lien est vide."});
    case TLinkRefusal::CommandCharacters:
        return Pick({"Die Verknüpfung enthält Steuer- oder Befehlszeichen.",
                     "The link contains control or command characters.",
                     "Le lien contient des caractères de contrôle ou de commande."});
    case TLinkRefusal::Scheme:
        return Pick({"Nur Web-Adressen (http, https), E-Mail-Adressen (mailto) und Dateien werden geöffnet.",
                     "Only web addresses (http, https), mail addresses (mailto) and files are opened.",
                     "Seules les adresses web (http, https), les adresses e-mail (mailto) et les fichiers "
                     "sont ouverts."});
    case TLinkRefusal::BadAddress:
        return Pick(
            {"Die Adresse ist ungültig.", "The address is not valid.", "L'adresse n'est pas valide."});
    case TLinkRefusal::NoFolder:
        return Pick(
            {"Das Dokument ist noch nicht gespeichert, der relative Pfad kann nicht aufgelöst werden.",
             "The document has not been saved yet, so the relative path cannot be resolved.",
             "Le document n'est pas encore enregistré, le chemin relatif ne peut pas être résolu."});
    case TLinkRefusal::Missing:
        return Pick({"Die Datei existiert nicht.", "The file does not exist.", "Le fichier n'existe pas."});
    case TLinkRefusal::NotRegularFile:
        return Pick({"Das Ziel ist keine gewöhnliche Datei.", "The target is not a regular file.",
                     "La cible n'est pas un fichier ordinaire."});
    case TLinkRefusal::Executable:
        return Pick({"Programme und Skripte werden nicht ausgeführt.", "Programs and scripts are not run.",
                     "Les programmes et les scripts ne sont pas exécutés."});
    }
    return {};
}

TExternalLink ClassifyExternalLink(const QString& link, const QString& documentFolder) {
    // Surrounding blanks are dropped first, so a link of blanks only counts as Empty.
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty()) {
        return Refused(TLinkRefusal::Empty);
    }
    // This runs before any scheme is read, so the character rule holds for addresses and paths
    // alike.
    if (HasCommandCharacters(trimmed)) {
        return Refused(TLinkRefusal::CommandCharacters);
    }
    // A scheme is letters, digits, "+", "-" and "." after a letter, ended by ":".
    static const QRegularExpression kScheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch scheme = kScheme.match(trimmed);
    const QString schemeName = scheme.hasMatch() ? scheme.captured(1).toLower() : QString();

    if (schemeName.isEmpty() && trimmed.left(4).compare(QLatin1String("www."), Qt::CaseInsensitive) == 0) {
        return ClassifyExternalLink(QStringLiteral("http://") + trimmed, documentFolder);
    }
    const bool web = schemeName == QLatin1String("http") || schemeName == QLatin1String("https");
    if (web || schemeName == QLatin1String("mailto")) {
        // A web address names a host, a mail address a recipient.
        const QUrl url(trimmed, QUrl::StrictMode);
        // StrictMode rejects malformed addresses. A web URL must also have a host, and a mailto
        // URL a non-empty path, which holds the recipient.
        if (!url.isValid() || (web ? url.host() : url.path()).isEmpty()) {
            return Refused(TLinkRefusal::BadAddress);
        }
        return Allowed(url);
    }
    if (schemeName == QLatin1String("file")) {
        const QUrl url(trimmed, QUrl::StrictMode);
        // A file URL may name no host, or localhost only; a URL naming another machine is refused
        // as a bad address.
        if (!url.isValid() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost"))) {
            return Refused(TLinkRefusal::BadAddress);
        }
        // The path is fully decoded, so that escapes such as %20 become the real file name's
        // characters before the checks.
        const QString path = url.path(QUrl::FullyDecoded);
        if (path.isEmpty()) {
            return Refused(TLinkRefusal::BadAddress);
        }
        return ClassifyFile(path, documentFolder);
    }
    // A one-letter scheme comes from a drive prefix, as in "C:" followed by a path. It is refused
    // as Missing rather than as an unknown scheme.
    if (schemeName.size() == 1) {
        // A drive letter: a path of another system, which names no file here.
        return Refused(TLinkRefusal::Missing);
    }
    if (!schemeName.isEmpty()) {
        return Refused(TLinkRefusal::Scheme);
    }
    // Documents made on Windows separate folders with backslashes.
    QString path = trimmed;
    // For example, "sub\doc.pdf" becomes the relative path sub/doc.pdf, resolved against the
    // document folder.
    path.replace(u'\\', u'/');
    return ClassifyFile(path, documentFolder);
}

} // namespace korvo
