#include "shell/texts.h"

#include <QStringList>

#include <array>

namespace korvo {

namespace {

struct TControlText {
    std::string_view name;
    TText text;
};

// Menu captions ('&' marks the shortcut letter) and hints, in German, English and French.
constexpr TControlText kControlTexts[] = {
    // File menu
    {"FileMenu", {"&Datei", "&File", "&Fichier"}},
    {"NewDocument", {"&Neu", "&New", "&Nouveau"}},
    {"OpenDocument", {"Ö&ffnen...", "&Open...", "&Ouvrir..."}},
    {"SaveDocument", {"&Speichern", "&Save", "&Enregistrer"}},
    {"SaveDocumentAs", {"Speichern &unter...", "Save &as...", "Enregistrer &sous..."}},
    {"TemplateMenu", {"Vorlage...", "Template...", "Modèle..."}},
    {"NewFromTemplate", {"Neu aus Vorlage...", "New from template...", "Nouveau à partir d'un modèle..."}},
    {"SaveAsTemplate", {"Als Vorlage speichern...", "Save as template...", "Enregistrer comme modèle..."}},
    {"OpenTemplateFolder",
     {"Vorlagenordner öffnen", "Open template folder", "Ouvrir le dossier des modèles"}},
    {"ImportPicture", {"Bild einfügen...", "Import picture...", "Importer une image..."}},
    {"ExportImage", {"&Exportieren...", "&Export...", "&Exporter..."}},
    {"ClipboardExport", {"Zwischenablage...", "Clipboard...", "Presse-papiers..."}},
    {"Print", {"&Drucken...", "&Print...", "&Imprimer..."}},
    {"Exit", {"&Beenden", "E&xit", "&Quitter"}},
    // Edit menu
    {"EditMenu", {"&Bearbeiten", "&Edit", "É&dition"}},
    {"Undo", {"&Rückgängig", "&Undo", "&Annuler"}},
    {"Redo", {"&Wiederherstellen", "&Redo", "&Rétablir"}},
    {"Cut", {"&Ausschneiden", "&Cut", "Co&uper"}},
    {"Copy", {"&Kopieren", "&Copy", "&Copier"}},
    {"Paste", {"&Einfügen", "&Paste", "C&oller"}},
    {"Duplicate", {"D&uplizieren", "Du&plicate", "&Dupliquer"}},
    {"Delete", {"&Löschen", "&Delete", "&Supprimer"}},
    {"SelectAll", {"&Alles markieren", "Select &all", "&Tout sélectionner"}},
    // Page menu
    {"PageMenu", {"B&latt", "&Page", "&Page"}},
    {"NewPage", {"&Neues Blatt erstellen...", "&Create new page..", "&Créer une nouvelle page..."}},
    {"PageProperties", {"Blatt&eigenschaften...", "Page &properties...", "&Propriétés de la page..."}},
    {"CopyPage", {"Blatt &kopieren...", "Copy &Page...", "Co&pier la page..."}},
    {"DeletePage", {"Blatt &löschen...", "&Delete page...", "&Supprimer la page..."}},
    {"SortPages", {"Blätter sortieren...", "Sort pages...", "Trier les pages..."}},
    {"GotoPageMenu", {"Gehe zu Blatt", "Goto Page", "Aller à la page"}},
    {"SavePageToFile",
     {"Blatt in Datei &speichern...", "&Save page to file..", "&Enregistrer la page dans un fichier..."}},
    {"LoadPageFromFile",
     {"Blatt aus Datei l&aden...", "L&oad page from file...", "C&harger une page depuis un fichier..."}},
    // Form-sheet menu
    {"FormsMenu", {"Fo&rmblatt", "Fo&rms", "Fo&rmulaires"}},
    {"EditFormSheet", {"Formblatt &bearbeiten", "&Edit form", "&Modifier le formulaire"}},
    {"SaveFormSheet",
     {"Formblatt in Datei &speichern...", "&Save form to file...",
      "&Enregistrer le formulaire dans un fichier..."}},
    {"LoadFormSheet",
     {"Formblatt aus Datei &laden...", "&Load form from file...",
      "&Charger un formulaire depuis un fichier..."}},
    {"RemoveFormSheet", {"Formblatt entfernen...", "Remove form...", "Supprimer le formulaire..."}},
    // Functions menu
    {"FunctionsMenu", {"F&unktionen", "&Functions", "F&onctions"}},
    {"BringToFront", {"Nach &vorne stellen", "Set to &front", "Mettre au &premier plan"}},
    {"SendToBack", {"Nach &hinten stellen", "Set to &back", "Mettre à l'&arrière-plan"}},
    {"Rotate", {"&Drehen...", "&Rotate...", "&Faire pivoter..."}},
    {"Scale", {"Skalieren...", "Scale...", "Mettre à l'échelle..."}},
    {"MirrorHorizontal", {"&Horizontal spiegeln", "Mirror &horizontal", "Symétrie &horizontale"}},
    {"MirrorVertical", {"&Vertikal spiegeln", "Mirror &vertical", "Symétrie &verticale"}},
    {"Group", {"&Gruppe bilden", "B&uild group", "&Grouper"}},
    {"Ungroup", {"Gruppe a&uflösen", "S&plit group", "&Dissocier le groupe"}},
    {"GuidesMenu", {"Magnetlinien", "Magnetic lines", "Lignes magnétiques"}},
    {"NewVerticalGuide",
     {"Neue Magnetlinie v&ertikal", "New magnetic line v&ertical ", "Nouvelle ligne magnétique v&erticale"}},
    {"NewHorizontalGuide",
     {"Neue Magnetlinie h&orizontal", "New magnetic line h&orizontal",
      "Nouvelle ligne magnétique h&orizontale"}},
    {"FixGuides", {"Magnetlinien fixieren", "Fix magnetic lines", "Fixer les lignes magnétiques"}},
    {"HideGuides", {"Magnetlinien ausblenden", "Hide magnetic lines", "Masquer les lignes magnétiques"}},
    {"RenumberComponents",
     {"Bauteile &neu nummerieren...", "&Renumber components...", "&Renuméroter les composants..."}},
    {"PartsList",
     {"&Stückliste erstellen...", "Create component &list...", "Créer la &liste des composants..."}},
    {"ParentChildList",
     {"Parent-Child-Liste erstellen...", "Create parent-child list...", "Créer la liste parent-enfant..."}},
    {"ContactList",
     {"Kontaktliste erstellen...", "Create contact list...", "Créer la liste des contacts..."}},
    {"LinkList", {"Linkliste erstellen...", "Create link list...", "Créer la liste des liens..."}},
    {"ColorizeElements", {"Elemente &einfärben...", "&Colorize elements...", "&Colorer les éléments..."}},
    {"AdjustPenWidth", {"Strichstärke ändern...", "Adjust pen width...", "Modifier l'épaisseur du trait..."}},
    {"SearchComponents", {"Bauteile &suchen...", "&Search components...", "&Rechercher des composants..."}},
    {"FollowLink", {"Link folgen", "Follow link", "Suivre le lien"}},
    // Options menu
    {"OptionsMenu", {"Optionen", "Options", "Options"}},
    {"GeneralSettings", {"Grundeinstellungen...", "General settings...", "Paramètres généraux..."}},
    {"WorkingFolders", {"Arbeitsverzeichnisse...", "Working directories...", "Dossiers de travail..."}},
    {"LinePreset", {"Linien-Voreinstellung...", "Line preset...", "Préréglage des lignes..."}},
    {"FillPreset", {"Flächen-Voreinstellung...", "Fill preset...", "Préréglage des surfaces..."}},
    // Components menu
    {"ComponentsMenu", {"Bau&teile", "&Components", "&Composants"}},
    {"CreateComponent",
     {"Bauteil aus Auswahl &erstellen...", "&Create component from selection...",
      "&Créer un composant à partir de la sélection..."}},
    {"SplitComponent", {"Bauteil &auflösen", "&Split component", "&Dissocier le composant"}},
    {"AddComponentsToLibrary",
     {"Bauteil(e) zur &Bibliothek hinzufügen", "&Add component(s) to library",
      "&Ajouter le(s) composant(s) à la bibliothèque"}},
    {"PopupAddComponentsToLibrary",
     {"Bauteil(e) zur Bibliothek hinzufügen", "Add component(s) to library",
      "Ajouter le(s) composant(s) à la bibliothèque"}},
    {"Inscription", {"Beschriftung...", "Inscription...", "Inscription..."}},
    // Library menu
    {"LibraryMenu", {"Bib&liothek", "&Library", "&Bibliothèque"}},
    {"ManageLibraries", {"Bibliotheken...", "Libraries...", "Bibliothèques..."}},
    {"NewComponent",
     {"Neues Bauteil &erstellen...", "&Create new component...", "&Créer un nouveau composant..."}},
    {"NewLibraryPage",
     {"&Neue Bibliotheksseite erstellen...", "Create &new library page...",
      "Créer une &nouvelle page de bibliothèque..."}},
    {"RenameLibraryPage",
     {"Bibliotheksseite &umbenennen...", "&Rename library page...", "&Renommer la page de bibliothèque..."}},
    {"DeleteLibraryPage",
     {"Bibliotheksseite &löschen...", "&Delete library page...", "&Supprimer la page de bibliothèque..."}},
    {"EditComponent", {"Bauteil &bearbeiten...", "&Edit component...", "&Modifier le composant..."}},
    {"RemoveComponent", {"Bauteil &entfernen...", "&Remove component...", "Re&tirer le composant..."}},
    {"LibraryPageInfo",
     {"&Informationen zur Bibliotheksseite...", "Library page &information...",
      "&Informations sur la page de bibliothèque..."}},
    {"OpenLibraryFolder",
     {"Bibliotheksordner öffnen", "Open library folder", "Ouvrir le dossier des bibliothèques"}},
    // Help menu
    {"HelpMenu", {"&Hilfe", "&Help", "&Aide"}},
    {"HelpContents", {"&Inhalt...", "&Contents...", "&Sommaire..."}},
    {"About", {"Ü&ber...", "&About...", "À &propos..."}},
    // Page pop-up menu
    {"Properties", {"Eigenschaften...", "Properties...", "Propriétés..."}},
    {"PopupDelete", {"Löschen", "Delete", "Supprimer"}},
    {"PopupPaste", {"Einfügen", "Paste", "Coller"}},
    {"PopupCut", {"Ausschneiden", "Cut", "Couper"}},
    {"PopupDuplicate", {"Duplizieren", "Duplicate", "Dupliquer"}},
    {"PopupCopy", {"Kopieren", "Copy", "Copier"}},
    {"PopupBringToFront", {"Nach vorne stellen", "Set to front", "Mettre au premier plan"}},
    {"PopupSendToBack", {"Nach hinten stellen", "Set to back", "Mettre à l'arrière-plan"}},
    {"PopupRotate", {"Drehen...", "Rotate...", "Faire pivoter..."}},
    {"Rotate90", {"Um 90° drehen", "Rotate 90°", "Faire pivoter de 90°"}},
    {"PopupScale", {"Skalieren...", "Scale...", "Mettre à l'échelle..."}},
    {"PopupMirrorHorizontal", {"Horizontal spiegeln", "Mirror horizontal", "Symétrie horizontale"}},
    {"PopupMirrorVertical", {"Vertikal spiegeln", "Mirror vertical", "Symétrie verticale"}},
    {"PopupGroup", {"Gruppe bilden", "Build group", "Grouper"}},
    {"PopupUngroup", {"Gruppe auflösen", "Split group", "Dissocier le groupe"}},
    {"AssignParent", {"Parent zuweisen", "Assign Parent", "Attribuer le parent"}},
    {"FixDimension", {"Bemaßung fixieren", "Fix dimension", "Fixer la cote"}},
    {"UnfixDimension", {"Bemaßung lösen", "Unfix dimension", "Libérer la cote"}},
    {"PopupColorizeElements", {"Elemente einfärben...", "Colorize elements...", "Colorer les éléments..."}},
    // Page-tab pop-up menu
    {"TabNewPage", {"&Neues Blatt erstellen...", "Create &new page...", "Créer une &nouvelle page..."}},
    {"TabDeletePage", {"Blatt &löschen...", "&Delete page...", "&Supprimer la page..."}},
    {"TabPageProperties", {"Blatt&eigenschaften...", "&Page properties...", "&Propriétés de la page..."}},
    {"TabCopyPage", {"Blatt &kopieren...", "Copy &Page...", "Co&pier la page..."}},
    {"TabSortPages", {"Blätter sortieren...", "Sort pages...", "Trier les pages..."}},
    {"TabGotoPageMenu", {"Gehe zu Blatt", "Goto page", "Aller à la page"}},
    // Library panel pop-up menu
    {"PopupEditComponent", {"Bauteil bearbeiten...", "Edit component...", "Modifier le composant..."}},
    {"PopupNewComponent",
     {"Neues Bauteil erstellen...", "Create new component...", "Créer un nouveau composant..."}},
    {"PopupCopyComponent", {"Bauteil kopieren", "Copy component", "Copier le composant"}},
    {"PopupDeleteComponent", {"Bauteil löschen...", "Delete component...", "Supprimer le composant..."}},
    {"PopupNewLibraryPage",
     {"Neue Bibliotheksseite...", "New library page...", "Nouvelle page de bibliothèque..."}},
    {"PopupCopyLibraryPage",
     {"Bibliotheksseite kopieren...", "Copy library page...", "Copier la page de bibliothèque..."}},
    {"PopupRenameLibraryPage",
     {"Bibliotheksseite umbenennen...", "Rename library page...", "Renommer la page de bibliothèque..."}},
    {"PopupDeleteLibraryPage",
     {"Bibliotheksseite löschen...", "Delete library page...", "Supprimer la page de bibliothèque..."}},
    {"PopupLibraryPageInfo",
     {"Info zur Bibliotheksseite...", "Info library page...", "Infos sur la page de bibliothèque..."}},
    // Angle-snap pop-up menu
    {"AngleSnapOff", {"Aus", "Off", "Arrêt"}},
    // Align pop-up menu
    {"AlignTop", {"Oben", "Top", "En haut"}},
    {"AlignBottom", {"Unten", "Bottom", "En bas"}},
    {"AlignLeft", {"Links", "Left", "À gauche"}},
    {"AlignRight", {"Rechts", "Right", "À droite"}},
    {"AlignHorizontalCentre", {"Horizontal mittig", "Horizontal center", "Centré horizontalement"}},
    {"AlignVerticalCentre", {"Vertikal mittig", "Vertical center", "Centré verticalement"}},
    // Zoom pop-up menu
    {"ZoomPage", {"Auf Blatt zoomen", "Zoom page", "Zoom sur la page"}},
    {"ZoomElements", {"Auf Elemente zoomen", "Zoom elements", "Zoom sur les éléments"}},
    {"ZoomSelection",
     {"Auf markierte Elemente zoomen", "Zoom selected elements", "Zoom sur les éléments sélectionnés"}},
    // Node pop-up menu
    {"NewNode", {"Neuer Knoten", "New node", "Nouveau nœud"}},
    {"DeleteNode", {"Knoten entfernen", "Delete node", "Supprimer le nœud"}},
    {"SplitLine", {"Linie trennen", "Split Line", "Scinder la ligne"}},
    {"AlignNodesToGrid",
     {"Alle Knoten am Raster ausrichten", "Align all nodes to grid", "Aligner tous les nœuds sur la grille"}},
    {"MakeStraight", {"Gerade machen", "Make straight", "Rendre droit"}},
    // Zero-point pop-up menu
    {"OriginTopLeft", {"Oben links", "Top-Left", "En haut à gauche"}},
    {"OriginBottomLeft", {"Unten links", "Bottom-Left", "En bas à gauche"}},
    {"OriginTopRight", {"Oben rechts", "Top-Right", "En haut à droite"}},
    {"OriginBottomRight", {"Unten rechts", "Bottom-Right", "En bas à droite"}},
    // Dimension-kind pop-up menu
    {"DimensionNormal", {"Normal", "Normal", "Normale"}},
    {"DimensionRadial", {"Radius", "Radial", "Rayon"}},
    {"DimensionDiameter", {"Durchmesser", "Diameter", "Diamètre"}},
    {"DimensionAngular", {"Winkel", "Angular", "Angulaire"}},
    // Command tool bar hints
    {"NewDocumentTool", {"Neu", "New", "Nouveau"}},
    {"SaveDocumentTool", {"Speichern", "Save", "Enregistrer"}},
    {"OpenDocumentTool", {"Öffnen", "Open", "Ouvrir"}},
    {"PrintTool", {"Drucken", "Print", "Imprimer"}},
    {"UndoTool", {"Rückgängig", "Undo", "Annuler"}},
    {"RedoTool", {"Wiederherstellen", "Redo", "Rétablir"}},
    {"CutTool", {"Ausschneiden", "Cut", "Couper"}},
    {"CopyTool", {"Kopieren", "Copy", "Copier"}},
    {"PasteTool", {"Einfügen", "Paste", "Coller"}},
    {"DuplicateTool", {"Duplizieren", "Duplicate", "Dupliquer"}},
    {"DeleteTool", {"Löschen", "Delete", "Supprimer"}},
    {"BringToFrontTool", {"Nach vorne", "To front", "Au premier plan"}},
    {"SendToBackTool", {"Nach hinten", "To back", "À l'arrière-plan"}},
    {"Rotate90Tool", {"Um 90° drehen", "Rotate 90°", "Rotation de 90°"}},
    {"MirrorHorizontalTool", {"Horizontal spiegeln", "Mirror horizontal", "Symétrie horizontale"}},
    {"MirrorVerticalTool", {"Vertikal spiegeln", "Mirror vertical", "Symétrie verticale"}},
    {"AlignTool", {"Ausrichten", "Align", "Aligner"}},
    {"GroupTool", {"Gruppe bilden", "Build group", "Grouper"}},
    {"UngroupTool", {"Gruppe auflösen", "Split group", "Dissocier le groupe"}},
    {"ZoomTool", {"Zoom", "Zoom", "Zoom"}},
    {"GridTool", {"Raster", "Grid", "Grille"}},
    {"PartsListTool", {"Stückliste", "Component list", "Liste des composants"}},
    {"RenumberTool", {"Neu nummerieren", "Renumber", "Renuméroter"}},
    {"SearchComponentsTool", {"Bauteile suchen", "Search components", "Rechercher des composants"}},
    {"ShowParentChildTool", {"Parent/Child einfärben", "Color parent/child", "Colorer parent/enfant"}},
    {"ShowDimensionsTool", {"Bemaßungen anzeigen", "Show dimensions", "Afficher les cotes"}},
    // Drawing-mode tool bar hints
    {"EditModeTool", {"Bearbeiten", "Edit", "Édition"}},
    {"RectangleModeTool", {"Rechteck", "Rectangle", "Rectangle"}},
    {"CircleModeTool", {"Kreis", "Circle", "Cercle"}},
    {"SpecialShapeModeTool", {"Sonderform", "Special form", "Forme spéciale"}},
    {"PolygonModeTool", {"Polygon", "Polygon", "Polygone"}},
    {"LineModeTool", {"Linie", "Line", "Ligne"}},
    {"BezierModeTool", {"Bézierkurve", "Bezier", "Courbe de Bézier"}},
    {"DimensionModeTool", {"Bemaßung", "Dimension", "Cotation"}},
    {"SolderPointModeTool", {"Lötpunkt", "Connection", "Connexion"}},
    {"TextModeTool", {"Beschriftung", "Label", "Texte"}},
    {"TextBlockModeTool", {"Textblock", "TextRect", "Bloc de texte"}},
    {"PictureModeTool", {"Bild", "Bitmap", "Image"}},
    {"ZoomModeTool", {"Zoom", "Zoom", "Zoom"}},
    {"MeasureModeTool", {"Messen", "Measure", "Mesurer"}},
    // Status-bar and library panel hints
    {"SnapToGridButton", {"Rasterfang ein/aus", "Snap to grid on/off", "Magnétisme de la grille oui/non"}},
    {"RubberBandButton", {"Gummiband ein/aus", "Rubber band on/off", "Élastique oui/non"}},
    {"SnapToConnectionsButton",
     {"Anschlussfang ein/aus", "Snap to connections on/off", "Magnétisme des connexions oui/non"}},
    {"AngleSnapButton", {"Winkelfang", "Angle snap", "Magnétisme angulaire"}},
    {"RotationSnapButton", {"Drehwinkelfang", "Rotational angle snap", "Magnétisme de l'angle de rotation"}},
    {"LinePresetButton", {"Linien-Voreinstellung", "Line preset", "Préréglage des lignes"}},
    {"FillPresetButton", {"Flächen-Voreinstellung", "Fill preset", "Préréglage des surfaces"}},
    {"AddLibraryColumnButton", {"Spalte hinzufügen", "Add column", "Ajouter une colonne"}},
    {"RemoveLibraryColumnButton", {"Spalte entfernen", "Delete column", "Supprimer une colonne"}},
    {"ComponentHintButton", {"Bauteilbeschreibung", "Component description", "Description du composant"}},
    {"PreviousLibraryButton", {"Vorherige Bibliothek", "Previous library", "Bibliothèque précédente"}},
    {"NextLibraryButton", {"Nächste Bibliothek", "Next library", "Bibliothèque suivante"}},
    // Labels
    {"FormSheetBanner", {"Formblatt bearbeiten", "Edit form", "Modifier le formulaire"}},
};

// Status-bar hint lines of the drawing modes, by button tag (tag 1 is not used).
struct TModeHintTexts {
    TText description;
    TText keys;
};

constexpr TText kZoomKeys{"<Leertaste> = Zoom", "<Space> = zoom", "<Espace> = zoom"};
constexpr TText kPolyKeys{
    "<Umschalt> schaltet den Winkelfang ab, <Strg> schaltet das Raster ab, <Leertaste> = Zoom",
    "<Shift> disables angle snap, <Ctrl> disables grid, <Space> = zoom",
    "<Maj> désactive le magnétisme angulaire, <Ctrl> désactive la grille, <Espace> = zoom"};
constexpr TText kSnapKeys{"<Strg> schaltet den Rasterfang ab, <Leertaste> = Zoom",
                          "<Ctrl> disables snap to grid, <Space> = zoom",
                          "<Ctrl> désactive le magnétisme de la grille, <Espace> = zoom"};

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

struct TMessageText {
    TextId id;
    TText text;
};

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
    {TextId::OverwriteKrv7,
     {"Die Datei \"%1\" gibt es schon.\nSoll sie ersetzt werden ?",
      "The file \"%1\" already exists.\nReplace it ?", "Le fichier \"%1\" existe déjà.\nLe remplacer ?"}},
};

QString FromLiteral(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

int NormalizeLanguageIndex(int value) {
    return value == lgEnglish || value == lgFrench ? value : lgGerman;
}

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

QString ControlText(QStringView controlName, int language) {
    for (const TControlText& entry : kControlTexts) {
        if (QLatin1StringView(entry.name.data(), static_cast<qsizetype>(entry.name.size())) == controlName) {
            return entry.text.In(language);
        }
    }
    return {};
}

std::vector<QString> ControlNames() {
    std::vector<QString> names;
    for (const TControlText& entry : kControlTexts) {
        names.push_back(FromLiteral(entry.name));
    }
    return names;
}

TModeHints ModeHints(int tag, int language) {
    if (tag < 0 || tag >= static_cast<int>(kModeHints.size())) {
        return {};
    }
    const TModeHintTexts& hints = kModeHints[static_cast<std::size_t>(tag)];
    return {hints.description.In(language), hints.keys.In(language)};
}

QString Text(TextId id, int language) {
    for (const TMessageText& entry : kMessages) {
        if (entry.id == id) {
            return entry.text.In(language);
        }
    }
    return {};
}

QString MenuCaptionFromUserText(const QString& text) {
    QString caption = text;
    caption.replace(u'&', QStringLiteral("&&"));
    return caption;
}

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList names;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        names.push_back(parts[i]);
    }
    return names.join(QStringLiteral(";;"));
}

} // namespace korvo
