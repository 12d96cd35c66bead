/*
 * Holds the tables of texts in three languages and looks them up. Mode hints sit in a fixed array
 * indexed directly by button tag, while the other messages are pairs of an id and its text, found
 * by a linear search. Every lookup ends in TText::In, which normalises the language and turns the
 * chosen UTF-8 literal into a QString. A tag out of range or an id without an entry gives empty
 * text. Two helpers adapt text for Qt: one doubles ampersands for menu captions, the other turns
 * "name|pattern" filters into Qt's ";;" form.
 */
#include "shell/texts.h"

#include <QStringList>

#include <array>

namespace korvo {

namespace {

// Status-bar hint lines of the drawing modes, by button tag (tag 1 is not used).
struct TModeHintTexts {
    // The first line tells the mouse steps of the mode; keys names the modifier keys that change
    // it.
    TText description;
    TText keys;
};

// These key lines are shared by several modes, so editing one changes them all. kZoomKeys serves
// tags 6 and 8 to 11, kPolyKeys serves 4 and 5, and kSnapKeys serves 12 to 14.
constexpr TText kZoomKeys{"<Leertaste> = Zoom", "<Space> = zoom", "<Espace> = zoom"};
constexpr TText kPolyKeys{
    "<Umschalt> schaltet den Winkelfang ab, <Strg> schaltet das Raster ab, <Leertaste> = Zoom",
    "<Shift> disables angle snap, <Ctrl> disables grid, <Space> = zoom",
    "<Maj> désactive le magnétisme angulaire, <Ctrl> désactive la grille, <Espace> = zoom"};
constexpr TText kSnapKeys{"<Strg> schaltet den Rasterfang ab, <Leertaste> = Zoom",
                          "<Ctrl> disables snap to grid, <Space> = zoom",
                          "<Ctrl> désactive le magnétisme de la grille, <Espace> = zoom"};

// ModeHints indexes this array by tag, so entry order must follow the tags and the size fixes the
// valid range at 0..14. The empty entry for tag 1 keeps the later entries at their tags. The zoom
// mode (7) has no keys line.
constexpr std::array<TModeHintTexts, 15> kModeHints = {{
    // 0 edit
    {{"Bearbeiten: Elemente markieren, verschieben, drehen, löschen ...",
      "Edit: Select, move, rotate, delete elements ...",
      "Édition : sélectionner, déplacer, faire pivoter, supprimer des éléments ..."},
     {"<Strg> schaltet das Raster ab, <Leertaste> = Zoom", "<Ctrl> disables grid, <Space> = zoom",
      "<Ctrl> désactive la grille, <Espace> = zoom"}},
    // 1 (no button)
    {{"", "", ""}, {"", "", ""}},
    // 2 rectangle
    {{"Rechteck: Startpunkt anklicken, Rechteck aufziehen, Maustaste loslassen",
      "Rectangle: Click startpoint, draw rectangle, release mousebutton",
      "Rectangle : cliquer sur le point de départ, tracer le rectangle, relâcher le bouton de la souris"},
     {"<Umschalt> erzwingt ein Quadrat, <Strg> schaltet das Raster ab, <Leertaste> = Zoom",
      "<Shift> forces square, <Ctrl> disables grid, <Space> = zoom",
      "<Maj> force un carré, <Ctrl> désactive la grille, <Espace> = zoom"}},
    // 3 circle
    {{"Kreise: Startpunkt anklicken, Kreis/Ellipse aufziehen, Maustaste loslassen",
      "Circles: Click startpoint, draw circle/ellipse, release mousebutton",
      "Cercles : cliquer sur le point de départ, tracer le cercle/l'ellipse, relâcher le bouton de la "
      "souris"},
     {"<Umschalt> erzwingt einen Kreis, <Strg> schaltet das Raster ab, <Leertaste> = Zoom",
      "<Shift> forces circle, <Ctrl> disables grid, <Space> = zoom",
      "<Maj> force un cercle, <Ctrl> désactive la grille, <Espace> = zoom"}},
    // 4 polygon
    {{"Polygon: Klicken, um Eckpunkte zu setzen, Ende mit der RECHTEN Maustaste",
      "Polygon: Click to create polygon edges, end with RIGHT mouse button",
      "Polygone : cliquer pour créer les sommets, terminer avec le bouton DROIT de la souris"},
     kPolyKeys},
    // 5 lines
    {{"Linien: Klicken, um Eckpunkte zu setzen, Ende mit der RECHTEN Maustaste.",
      "Lines: Click to create line edges, end with RIGHT mouse button.",
      "Lignes : cliquer pour créer les sommets, terminer avec le bouton DROIT de la souris."},
     kPolyKeys},
    // 6 text
    {{"Beschriftung: Textposition anklicken", "Label: Click to select text-position",
      "Texte : cliquer pour choisir la position du texte"},
     kZoomKeys},
    // 7 zoom
    {{"Zoom: Mit linker/rechter Maustaste zoomen oder einen Zoomrahmen aufziehen.",
      "Zoom: Use left/right mouse button to zoom or draw a zoom-frame.",
      "Zoom : zoomer avec le bouton gauche/droit de la souris ou tracer un cadre de zoom."},
     {"", "", ""}},
    // 8 connection
    {{"Lötpunkt: Klicken, um einen Lötpunkt zu setzen.", "Connection: Click to set a connection.",
      "Connexion : cliquer pour placer une connexion."},
     kZoomKeys},
    // 9 picture
    {{"Bild: Ecke des Bildes anklicken", "Bitmap: Click to select bitmap-corner",
      "Image : cliquer pour choisir le coin de l'image"},
     kZoomKeys},
    // 10 text block
    {{" Textblock: Startpunkt anklicken, Textblock aufziehen, Maustaste loslassen",
      " Textrect: Click startpoint, draw textrect, release mousebutton",
      " Bloc de texte : cliquer sur le point de départ, tracer le bloc, relâcher le bouton de la souris"},
     kZoomKeys},
    // 11 special shape
    {{" Sonderform: Startpunkt anklicken, Form aufziehen, Maustaste loslassen",
      " Special form: Click startpoint, draw form, release mousebutton",
      " Forme spéciale : cliquer sur le point de départ, tracer la forme, relâcher le bouton de la souris"},
     kZoomKeys},
    // 12 Bézier curve
    {{"Kurve: Klicken, um die Stützpunkte zu setzen, Ende mit der RECHTEN Maustaste.",
      "Curve: Click to set the control points, finish with RIGHT mouse button.",
      "Courbe : cliquer pour placer les points de contrôle, terminer avec le bouton DROIT de la souris."},
     kSnapKeys},
    // 13 dimension
    {{"Bemaßung: Klicken, um die Stützpunkte zu setzen (2 oder 3), Abbruch mit der RECHTEN Maustaste.",
      "Dimension: Click to set the control points (2 or 3), cancel with RIGHT mouse button.",
      "Cotation : cliquer pour placer les points de contrôle (2 ou 3), annuler avec le bouton DROIT de la "
      "souris."},
     kSnapKeys},
    // 14 measure
    {{"Messen: Startpunkt anklicken, Maustaste gedrückt halten und die Maus bewegen.",
      "Measure: Click to startpoint, hold mousebutton and move mouse.",
      "Mesurer : cliquer sur le point de départ, maintenir le bouton de la souris et déplacer la souris."},
     kSnapKeys},
}};

// Pairs an id with its text so that kMessages can list entries in any order.
struct TMessageText {
    TextId id;
    TText text;
};

// Looked up by a linear search, so order does not matter, but a duplicated id would only ever
// return its first entry. Different ids may share the same words, as NewPageName and
// NewPageDefaultName do.
constexpr TMessageText kMessages[] = {
    {TextId::NewPageName, {"Neues Blatt", "New page", "Nouvelle page"}},
    {TextId::PageOneName, {"Blatt 1", "Page 1", "Page 1"}},
    {TextId::HelpPageMissing,
     {"Die Hilfeseite wurde nicht gefunden:\n%1", "The help page was not found:\n%1",
      "La page d'aide est introuvable :\n%1"}},
    {TextId::HelpOpenFailed,
     {"Die Hilfeseite konnte nicht geöffnet werden:\n%1", "The help page could not be opened:\n%1",
      "Impossible d'ouvrir la page d'aide :\n%1"}},
    {TextId::FolderOpenFailed,
     {"Der Ordner konnte nicht geöffnet werden:\n%1", "The folder could not be opened:\n%1",
      "Impossible d'ouvrir le dossier :\n%1"}},
    {TextId::ColourDepthWarning,
     {"Sie sollten die Farbtiefe Ihres Bildschirms erhöhen,\rum Probleme bei der Farbdarstellung zu "
      "vermeiden.",
      "You should increase your color resolution,\rto prevend problems with the displayed colors.",
      "Vous pouvez augmenter la résolution de votre écran\rpour éviter les problèmes d´affichage de vos "
      "couleurs."}},
    {TextId::ZoomCaption, {"Zoom:   ", "Zoom:   ", "Zoom:   "}},
    {TextId::TemplateFolderName, {"Vorlagen/", "Templates/", "Templates/"}},
    {TextId::FilterOpenDocument,
     {"Alle Schaltpläne (*.krv*)|*.krv*|Nur 7.0-Schaltpläne (*.krv7)|*.krv7|Nur alte Schaltpläne "
      "(*.krv)|*.krv",
      "All circuit diagrams (*.krv*)|*.krv*|Only 7.0 circuit diagrams (*.krv7)|*.krv7|Only old circuit "
      "diagrams (*.krv)|*.krv",
      "Tout schémas (*.krv*)|*.krv*|Seuls les 7.0 schémas (*.krv7)|*.krv7|Seuls les anciens schémas "
      "(*.krv)|*.krv"}},
    {TextId::FilterSaveDocument,
     {"Schaltpläne (*.krv7)|*.krv7", "Circuit diagrams (*.krv7)|*.krv7", "Schémas (*.krv7)|*.krv7"}},
    {TextId::FilterFormSheets,
     {"Formblätter (*.sbk)|*.sbk", "Forms (*.sbk)|*.sbk", "Formulaires (*.sbk)|*.sbk"}},
    {TextId::FilterPages, {"Blätter (*.blt)|*.blt", "Pages (*.blt)|*.blt", "Pages (*.blt)|*.blt"}},
    {TextId::NewPageDefaultName, {"Neues Blatt", "New page", "Nouvelle page"}},
    {TextId::CopyOfPagePrefix, {"Kopie von ", "Copy of ", "Copie de "}},
    {TextId::LastPageNotDeleted,
     {"Sie können das letzte Blatt nicht löschen.", "You can not delete the last page.",
      "Vous ne pouvez pas effacer la dernière page."}},
    {TextId::DeletePageQuestion, {"Blatt \"%1\" löschen ?", "Delete page \"%1\" ?", "Effacer page \"%1\" ?"}},
    {TextId::FormSheetBanner, {"Formblatt bearbeiten", "Edit form", "Modifier le formulaire"}},
    {TextId::AngleSnapQuestion, {"Winkelfang ... °", "Angle snap ... °", "Magnétisme angulaire ... °"}},
    {TextId::RotationSnapQuestion,
     {"Drehwinkelfang ... °", "Rotational angle snap ... °", "Magnétisme de l'angle de rotation ... °"}},
};

// A string_view need not end in a null, so the length is passed explicitly. The literals are
// UTF-8, so accented letters such as é or ö decode correctly.
QString FromLiteral(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// Values 1 and 2 stay as they are; 0, -1, 3 or any other value gives 0, which is German.
int NormalizeLanguageIndex(int value) {
    return value == lgEnglish || value == lgFrench ? value : lgGerman;
}

// Normalising first means the default branch covers both German and every unknown index. For
// example, language 7 returns the de text.
QString TText::In(int language) const {
    switch (NormalizeLanguageIndex(language)) {
    case lgEnglish:
        return FromLiteral(en);
    case lgFrench:
        return FromLiteral(fr);
    default:
        return FromLiteral(de);
    }
}

// A tag of -1 or 15 gives two empty strings. Tag 1 also gives empty strings, through its empty
// table entry.
TModeHints ModeHints(int tag, int language) {
    if (tag < 0 || tag >= static_cast<int>(kModeHints.size())) {
        return {};
    }
    // The range check above makes the cast to an index valid.
    const TModeHintTexts& hints = kModeHints[static_cast<std::size_t>(tag)];
    return {hints.description.In(language), hints.keys.In(language)};
}

// Scans every entry until the id matches; the table is short, so no map is kept.
QString Text(TextId id, int language) {
    for (const TMessageText& entry : kMessages) {
        if (entry.id == id) {
            return entry.text.In(language);
        }
    }
    // An id with no entry in kMessages ends here as an empty string.
    return {};
}

// For example, "R&D" becomes "R&&D", which a menu shows as "R&D" with no shortcut letter.
QString MenuCaptionFromUserText(const QString& text) {
    QString caption = text;
    // Every ampersand is doubled, including ones that are already next to each other: "&&" becomes
    // "&&&&".
    caption.replace(u'&', QStringLiteral("&&"));
    return caption;
}

// Splitting on '|' puts the names at even positions and the patterns at odd ones. Only the names
// are kept, because each name already carries its pattern in parentheses. For example, "Forms
// (*.sbk)|*.sbk" splits into "Forms (*.sbk)" and "*.sbk" and gives "Forms (*.sbk)". Three pairs
// give "A;;B;;C". An empty filter splits into one empty part and gives an empty string.
QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList names;
    // Stepping by two skips the patterns. With an odd number of parts, the last part is still
    // taken as a name.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        names.push_back(parts[i]);
    }
    return names.join(QStringLiteral(";;"));
}

} // namespace korvo
