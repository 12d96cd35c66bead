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
    {"Datei1", {"&Datei", "&File", "&Fichier"}},
    {"Neu1", {"&Neu", "&New", "&Nouveau"}},
    {"Oeffnen", {"Ö&ffnen...", "&Open...", "&Ouvrir..."}},
    {"Speichern", {"&Speichern", "&Save", "&Enregistrer"}},
    {"Speichernunter", {"Speichern &unter...", "Save &as...", "Enregistrer &sous..."}},
    {"Vorlage1", {"Vorlage...", "Template...", "Modèle..."}},
    {"NeuvonVorlage1", {"Neu aus Vorlage...", "New from template...", "Nouveau à partir d'un modèle..."}},
    {"AlsVorlageSpeichern1",
     {"Als Vorlage speichern...", "Save as template...", "Enregistrer comme modèle..."}},
    {"Explorer2", {"Vorlagenordner öffnen", "Open template folder", "Ouvrir le dossier des modèles"}},
    {"Bildeinfgen1", {"Bild einfügen...", "Import picture...", "Importer une image..."}},
    {"BitmapExport1", {"&Exportieren...", "&Export...", "&Exporter..."}},
    {"Zwischenablage1", {"Zwischenablage...", "Clipboard...", "Presse-papiers..."}},
    {"Drucken1", {"&Drucken...", "&Print...", "&Imprimer..."}},
    {"Beenden1", {"&Beenden", "E&xit", "&Quitter"}},
    // Edit menu
    {"Bearbeiten1", {"&Bearbeiten", "&Edit", "É&dition"}},
    {"Undo", {"&Rückgängig", "&Undo", "&Annuler"}},
    {"Redo", {"&Wiederherstellen", "&Redo", "&Rétablir"}},
    {"Ausschneiden1", {"&Ausschneiden", "&Cut", "Co&uper"}},
    {"Kopieren1", {"&Kopieren", "&Copy", "&Copier"}},
    {"Einfuegen1", {"&Einfügen", "&Paste", "C&oller"}},
    {"Duplizieren1", {"D&uplizieren", "Du&plicate", "&Dupliquer"}},
    {"Loeschen1", {"&Löschen", "&Delete", "&Supprimer"}},
    {"Allesmarkieren1", {"&Alles markieren", "Select &all", "&Tout sélectionner"}},
    // Page menu
    {"Blatt1", {"B&latt", "&Page", "&Page"}},
    {"NeuesBlatt1", {"&Neues Blatt erstellen...", "&Create new page..", "&Créer une nouvelle page..."}},
    {"Blatteinrichten1", {"Blatt&eigenschaften...", "Page &properties...", "&Propriétés de la page..."}},
    {"Blattkopieren2", {"Blatt &kopieren...", "Copy &Page...", "Co&pier la page..."}},
    {"Blattlschen1", {"Blatt &löschen...", "&Delete page...", "&Supprimer la page..."}},
    {"Sortieren2", {"Blätter sortieren...", "Sort pages...", "Trier les pages..."}},
    {"GehezuBlatt1", {"Gehe zu Blatt", "Goto Page", "Aller à la page"}},
    {"Blattspeichernunter1",
     {"Blatt in Datei &speichern...", "&Save page to file..", "&Enregistrer la page dans un fichier..."}},
    {"Blattladen1",
     {"Blatt aus Datei l&aden...", "L&oad page from file...", "C&harger une page depuis un fichier..."}},
    // Form-sheet menu
    {"Optionen1", {"Fo&rmblatt", "Fo&rms", "Fo&rmulaires"}},
    {"Hintergrundbearbeiten", {"Formblatt &bearbeiten", "&Edit form", "&Modifier le formulaire"}},
    {"Hintergrundspeichern1",
     {"Formblatt in Datei &speichern...", "&Save form to file...",
      "&Enregistrer le formulaire dans un fichier..."}},
    {"Hintergrundladen1",
     {"Formblatt aus Datei &laden...", "&Load form from file...",
      "&Charger un formulaire depuis un fichier..."}},
    {"Formblattentfernen1", {"Formblatt entfernen...", "Remove form...", "Supprimer le formulaire..."}},
    // Functions menu
    {"Funktionen1", {"F&unktionen", "&Functions", "F&onctions"}},
    {"Nachvornestellen1", {"Nach &vorne stellen", "Set to &front", "Mettre au &premier plan"}},
    {"Nachhintenstellen1", {"Nach &hinten stellen", "Set to &back", "Mettre à l'&arrière-plan"}},
    {"Rotieren1", {"&Drehen...", "&Rotate...", "&Faire pivoter..."}},
    {"Skalieren1", {"Skalieren...", "Scale...", "Mettre à l'échelle..."}},
    {"Horizontalspiegeln1", {"&Horizontal spiegeln", "Mirror &horizontal", "Symétrie &horizontale"}},
    {"Vertikalspiegeln1", {"&Vertikal spiegeln", "Mirror &vertical", "Symétrie &verticale"}},
    {"Gruppebilden1", {"&Gruppe bilden", "B&uild group", "&Grouper"}},
    {"Gruppeauflsen1", {"Gruppe a&uflösen", "S&plit group", "&Dissocier le groupe"}},
    {"Magnetlinien1", {"Magnetlinien", "Magnetic lines", "Lignes magnétiques"}},
    {"NeueHilfslinie1",
     {"Neue Magnetlinie v&ertikal", "New magnetic line v&ertical ", "Nouvelle ligne magnétique v&erticale"}},
    {"NeueHilfslinieHorizontal1",
     {"Neue Magnetlinie h&orizontal", "New magnetic line h&orizontal",
      "Nouvelle ligne magnétique h&orizontale"}},
    {"Magnetlinienfixieren1",
     {"Magnetlinien fixieren", "Fix magnetic lines", "Fixer les lignes magnétiques"}},
    {"Magnetlinienausblenden1",
     {"Magnetlinien ausblenden", "Hide magnetic lines", "Masquer les lignes magnétiques"}},
    {"Bauteilenumerieren1",
     {"Bauteile &neu nummerieren...", "&Renumber components...", "&Renuméroter les composants..."}},
    {"Stcklisteerstellen1",
     {"&Stückliste erstellen...", "Create component &list...", "Créer la &liste des composants..."}},
    {"ParentChildListeerstellen1",
     {"Parent-Child-Liste erstellen...", "Create parent-child list...", "Créer la liste parent-enfant..."}},
    {"Kontaktlisteerstellen1",
     {"Kontaktliste erstellen...", "Create contact list...", "Créer la liste des contacts..."}},
    {"Linklisteerstellen1", {"Linkliste erstellen...", "Create link list...", "Créer la liste des liens..."}},
    {"Einfrben1", {"Elemente &einfärben...", "&Colorize elements...", "&Colorer les éléments..."}},
    {"Strichstaerkeveraendern1",
     {"Strichstärke ändern...", "Adjust pen width...", "Modifier l'épaisseur du trait..."}},
    {"Bauteilesuchen1", {"Bauteile &suchen...", "&Search components...", "&Rechercher des composants..."}},
    {"LinkFolgen1", {"Link folgen", "Follow link", "Suivre le lien"}},
    // Options menu
    {"Optionen2", {"Optionen", "Options", "Options"}},
    {"Grundeinstellungen1", {"Grundeinstellungen...", "General settings...", "Paramètres généraux..."}},
    {"Arbeitsverzeichnisse1",
     {"Arbeitsverzeichnisse...", "Working directories...", "Dossiers de travail..."}},
    {"LinienVoreinstellung1", {"Linien-Voreinstellung...", "Line preset...", "Préréglage des lignes..."}},
    {"FlchenVoreinstellung1", {"Flächen-Voreinstellung...", "Fill preset...", "Préréglage des surfaces..."}},
    // Components menu
    {"Bauteil1", {"Bau&teile", "&Components", "&Composants"}},
    {"Bauteilerstellen1",
     {"Bauteil aus Auswahl &erstellen...", "&Create component from selection...",
      "&Créer un composant à partir de la sélection..."}},
    {"Bauteilauflsen1", {"Bauteil &auflösen", "&Split component", "&Dissocier le composant"}},
    {"BauteilBiboCopy",
     {"Bauteil(e) zur &Bibliothek hinzufügen", "&Add component(s) to library",
      "&Ajouter le(s) composant(s) à la bibliothèque"}},
    {"BauteilBiboCopy2",
     {"Bauteil(e) zur Bibliothek hinzufügen", "Add component(s) to library",
      "Ajouter le(s) composant(s) à la bibliothèque"}},
    {"Beschriftung1", {"Beschriftung...", "Inscription...", "Inscription..."}},
    // Library menu
    {"Einstellungen1", {"Bib&liothek", "&Library", "&Bibliothèque"}},
    {"Verwalten1", {"Bibliotheken...", "Libraries...", "Bibliothèques..."}},
    {"NeuesBauteilerstellen1",
     {"Neues Bauteil &erstellen...", "&Create new component...", "&Créer un nouveau composant..."}},
    {"NeueSeiteerstellen1",
     {"&Neue Bibliotheksseite erstellen...", "Create &new library page...",
      "Créer une &nouvelle page de bibliothèque..."}},
    {"Seiteumbenennen1",
     {"Bibliotheksseite &umbenennen...", "&Rename library page...", "&Renommer la page de bibliothèque..."}},
    {"Seitelschen1",
     {"Bibliotheksseite &löschen...", "&Delete library page...", "&Supprimer la page de bibliothèque..."}},
    {"M_Bearbeiten", {"Bauteil &bearbeiten...", "&Edit component...", "&Modifier le composant..."}},
    {"M_Loeschen", {"Bauteil &entfernen...", "&Remove component...", "Re&tirer le composant..."}},
    {"Information1",
     {"&Informationen zur Bibliotheksseite...", "Library page &information...",
      "&Informations sur la page de bibliothèque..."}},
    {"Explorer1", {"Bibliotheksordner öffnen", "Open library folder", "Ouvrir le dossier des bibliothèques"}},
    // Help menu
    {"Hilfe1", {"&Hilfe", "&Help", "&Aide"}},
    {"Inhalt1", {"&Inhalt...", "&Contents...", "&Sommaire..."}},
    {"Info1", {"Ü&ber...", "&About...", "À &propos..."}},
    // Page pop-up menu
    {"Eigenschaften1", {"Eigenschaften...", "Properties...", "Propriétés..."}},
    {"Lschen1", {"Löschen", "Delete", "Supprimer"}},
    {"Einfgen1", {"Einfügen", "Paste", "Coller"}},
    {"Ausschneiden2", {"Ausschneiden", "Cut", "Couper"}},
    {"Duplizieren2", {"Duplizieren", "Duplicate", "Dupliquer"}},
    {"Kopieren2", {"Kopieren", "Copy", "Copier"}},
    {"Nachvornestellen2", {"Nach vorne stellen", "Set to front", "Mettre au premier plan"}},
    {"Nachhintenstellen2", {"Nach hinten stellen", "Set to back", "Mettre à l'arrière-plan"}},
    {"Rotieren2", {"Drehen...", "Rotate...", "Faire pivoter..."}},
    {"Rotieren3", {"Um 90° drehen", "Rotate 90°", "Faire pivoter de 90°"}},
    {"Skalieren2", {"Skalieren...", "Scale...", "Mettre à l'échelle..."}},
    {"Horizontalspiegeln2", {"Horizontal spiegeln", "Mirror horizontal", "Symétrie horizontale"}},
    {"Vertikalspiegeln2", {"Vertikal spiegeln", "Mirror vertical", "Symétrie verticale"}},
    {"Gruppebilden2", {"Gruppe bilden", "Build group", "Grouper"}},
    {"Gruppeauflsen2", {"Gruppe auflösen", "Split group", "Dissocier le groupe"}},
    {"SetzeParent", {"Parent zuweisen", "Assign Parent", "Attribuer le parent"}},
    {"M_BemFixieren", {"Bemaßung fixieren", "Fix dimension", "Fixer la cote"}},
    {"M_BemFixierenAufheben", {"Bemaßung lösen", "Unfix dimension", "Libérer la cote"}},
    {"Elementeeinfrben1", {"Elemente einfärben...", "Colorize elements...", "Colorer les éléments..."}},
    // Page-tab pop-up menu
    {"NeuesBlatt2", {"&Neues Blatt erstellen...", "Create &new page...", "Créer une &nouvelle page..."}},
    {"Blattlschen2", {"Blatt &löschen...", "&Delete page...", "&Supprimer la page..."}},
    {"Blatteinrichten2", {"Blatt&eigenschaften...", "&Page properties...", "&Propriétés de la page..."}},
    {"Blattkopieren1", {"Blatt &kopieren...", "Copy &Page...", "Co&pier la page..."}},
    {"Sortieren1", {"Blätter sortieren...", "Sort pages...", "Trier les pages..."}},
    {"GehezuBlatt2", {"Gehe zu Blatt", "Goto page", "Aller à la page"}},
    // Library panel pop-up menu
    {"Bearbeiten2", {"Bauteil bearbeiten...", "Edit component...", "Modifier le composant..."}},
    {"Neu2", {"Neues Bauteil erstellen...", "Create new component...", "Créer un nouveau composant..."}},
    {"Bauteilkopieren1", {"Bauteil kopieren", "Copy component", "Copier le composant"}},
    {"Loeschen2", {"Bauteil löschen...", "Delete component...", "Supprimer le composant..."}},
    {"NeueBibliotheksseiteerstellen1",
     {"Neue Bibliotheksseite...", "New library page...", "Nouvelle page de bibliothèque..."}},
    {"BibliothekSeitekopieren1",
     {"Bibliotheksseite kopieren...", "Copy library page...", "Copier la page de bibliothèque..."}},
    {"Bibliotheksseiteumbenennen1",
     {"Bibliotheksseite umbenennen...", "Rename library page...", "Renommer la page de bibliothèque..."}},
    {"Bibliotheksseitelschen1",
     {"Bibliotheksseite löschen...", "Delete library page...", "Supprimer la page de bibliothèque..."}},
    {"BibliothekSeiteInfo1",
     {"Info zur Bibliotheksseite...", "Info library page...", "Infos sur la page de bibliothèque..."}},
    // Angle-snap pop-up menu
    {"Aus1", {"Aus", "Off", "Arrêt"}},
    // Align pop-up menu
    {"Obenausrichten1", {"Oben", "Top", "En haut"}},
    {"Untenausrichten1", {"Unten", "Bottom", "En bas"}},
    {"Linksausrichten1", {"Links", "Left", "À gauche"}},
    {"Rechtsausrichten1", {"Rechts", "Right", "À droite"}},
    {"HorizontalMittigausrichten1", {"Horizontal mittig", "Horizontal center", "Centré horizontalement"}},
    {"VertikalMittigausrichten1", {"Vertikal mittig", "Vertical center", "Centré verticalement"}},
    // Zoom pop-up menu
    {"ZoomBlatt1", {"Auf Blatt zoomen", "Zoom page", "Zoom sur la page"}},
    {"ZoomElemente1", {"Auf Elemente zoomen", "Zoom elements", "Zoom sur les éléments"}},
    {"ZoommarkierteElemente1",
     {"Auf markierte Elemente zoomen", "Zoom selected elements", "Zoom sur les éléments sélectionnés"}},
    // Node pop-up menu
    {"NeuerKnoten1", {"Neuer Knoten", "New node", "Nouveau nœud"}},
    {"Knotenentfernen1", {"Knoten entfernen", "Delete node", "Supprimer le nœud"}},
    {"Trennen1", {"Linie trennen", "Split Line", "Scinder la ligne"}},
    {"AlleKnotenamRasterausrichten1",
     {"Alle Knoten am Raster ausrichten", "Align all nodes to grid", "Aligner tous les nœuds sur la grille"}},
    {"MachGerade1", {"Gerade machen", "Make straight", "Rendre droit"}},
    // Zero-point pop-up menu
    {"Obenlinks1", {"Oben links", "Top-Left", "En haut à gauche"}},
    {"Untenlinks1", {"Unten links", "Bottom-Left", "En bas à gauche"}},
    {"Obenrechts1", {"Oben rechts", "Top-Right", "En haut à droite"}},
    {"Untenrechts1", {"Unten rechts", "Bottom-Right", "En bas à droite"}},
    // Dimension-kind pop-up menu
    {"BEM_Standard", {"Normal", "Normal", "Normale"}},
    {"BEM_Radial", {"Radius", "Radial", "Rayon"}},
    {"BEM_Durchmesser", {"Durchmesser", "Diameter", "Diamètre"}},
    {"BEM_Winkel", {"Winkel", "Angular", "Angulaire"}},
    // Command tool bar hints
    {"TB_Neu", {"Neu", "New", "Nouveau"}},
    {"TB_Save", {"Speichern", "Save", "Enregistrer"}},
    {"TB_Open", {"Öffnen", "Open", "Ouvrir"}},
    {"TB_Print", {"Drucken", "Print", "Imprimer"}},
    {"TB_Undo", {"Rückgängig", "Undo", "Annuler"}},
    {"TB_Redo", {"Wiederherstellen", "Redo", "Rétablir"}},
    {"TB_Cut", {"Ausschneiden", "Cut", "Couper"}},
    {"TB_Copy", {"Kopieren", "Copy", "Copier"}},
    {"TB_Paste", {"Einfügen", "Paste", "Coller"}},
    {"TB_Duplizieren", {"Duplizieren", "Duplicate", "Dupliquer"}},
    {"TB_Delete", {"Löschen", "Delete", "Supprimer"}},
    {"TB_NachVorn", {"Nach vorne", "To front", "Au premier plan"}},
    {"TB_NachHinten", {"Nach hinten", "To back", "À l'arrière-plan"}},
    {"TB_Rotieren", {"Um 90° drehen", "Rotate 90°", "Rotation de 90°"}},
    {"TB_SpiegelnH", {"Horizontal spiegeln", "Mirror horizontal", "Symétrie horizontale"}},
    {"TB_SpiegelnV", {"Vertikal spiegeln", "Mirror vertical", "Symétrie verticale"}},
    {"TB_Ausrichten", {"Ausrichten", "Align", "Aligner"}},
    {"TB_GruppEin", {"Gruppe bilden", "Build group", "Grouper"}},
    {"TB_GruppAus", {"Gruppe auflösen", "Split group", "Dissocier le groupe"}},
    {"TB_ZoomFunction", {"Zoom", "Zoom", "Zoom"}},
    {"TB_Raster", {"Raster", "Grid", "Grille"}},
    {"TB_SList", {"Stückliste", "Component list", "Liste des composants"}},
    {"TB_AutoNum", {"Neu nummerieren", "Renumber", "Renuméroter"}},
    {"TB_Suche", {"Bauteile suchen", "Search components", "Rechercher des composants"}},
    {"TB_ShowParentChild", {"Parent/Child einfärben", "Color parent/child", "Colorer parent/enfant"}},
    {"TB_ShowBemassungen", {"Bemaßungen anzeigen", "Show dimensions", "Afficher les cotes"}},
    // Drawing-mode tool bar hints
    {"TB_Standard", {"Bearbeiten", "Edit", "Édition"}},
    {"TB_Rect", {"Rechteck", "Rectangle", "Rectangle"}},
    {"TB_Circle", {"Kreis", "Circle", "Cercle"}},
    {"TB_Vieleck", {"Sonderform", "Special form", "Forme spéciale"}},
    {"TB_Polygon", {"Polygon", "Polygon", "Polygone"}},
    {"TB_Polyline", {"Linie", "Line", "Ligne"}},
    {"TB_Bezier", {"Bézierkurve", "Bezier", "Courbe de Bézier"}},
    {"TB_Bemassung", {"Bemaßung", "Dimension", "Cotation"}},
    {"TB_Loetpunkt", {"Lötpunkt", "Connection", "Connexion"}},
    {"TB_Text", {"Beschriftung", "Label", "Texte"}},
    {"TB_TextRect", {"Textblock", "TextRect", "Bloc de texte"}},
    {"TB_PixelBitmap", {"Bild", "Bitmap", "Image"}},
    {"TB_Zoom", {"Zoom", "Zoom", "Zoom"}},
    {"TB_Messen", {"Messen", "Measure", "Mesurer"}},
    // Status-bar and library panel hints
    {"SB_Rasterfang", {"Rasterfang ein/aus", "Snap to grid on/off", "Magnétisme de la grille oui/non"}},
    {"SB_Gummiband", {"Gummiband ein/aus", "Rubber band on/off", "Élastique oui/non"}},
    {"SB_AnschlussFang",
     {"Anschlussfang ein/aus", "Snap to connections on/off", "Magnétisme des connexions oui/non"}},
    {"SB_Winkelfang", {"Winkelfang", "Angle snap", "Magnétisme angulaire"}},
    {"SB_Drehwinkelfang", {"Drehwinkelfang", "Rotational angle snap", "Magnétisme de l'angle de rotation"}},
    {"SB_LineDefault", {"Linien-Voreinstellung", "Line preset", "Préréglage des lignes"}},
    {"SB_FillDefault", {"Flächen-Voreinstellung", "Fill preset", "Préréglage des surfaces"}},
    {"SB_BiboSpaltenPlus", {"Spalte hinzufügen", "Add column", "Ajouter une colonne"}},
    {"SB_BiboSpaltenMinus", {"Spalte entfernen", "Delete column", "Supprimer une colonne"}},
    {"SB_Hint", {"Bauteilbeschreibung", "Component description", "Description du composant"}},
    {"SB_BiboSeiteUp", {"Vorherige Bibliothek", "Previous library", "Bibliothèque précédente"}},
    {"SB_BiboSeiteDown", {"Nächste Bibliothek", "Next library", "Bibliothèque suivante"}},
    // Labels
    {"L_Formblatt", {"Formblatt bearbeiten", "Edit form", "Modifier le formulaire"}},
};

// Status-bar hint lines of the drawing modes, by button tag (tag 1 is not used).
struct TModeHintTexts {
    TText hint1;
    TText hint2;
};

constexpr TText kZoomHint2{"<Leertaste> = Zoom", "<Space> = zoom", "<Espace> = zoom"};
constexpr TText kPolyHint2{
    "<Umschalt> schaltet den Winkelfang ab, <Strg> schaltet das Raster ab, <Leertaste> = Zoom",
    "<Shift> disables angle snap, <Ctrl> disables grid, <Space> = zoom",
    "<Maj> désactive le magnétisme angulaire, <Ctrl> désactive la grille, <Espace> = zoom"};
constexpr TText kSnapHint2{"<Strg> schaltet den Rasterfang ab, <Leertaste> = Zoom",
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
     kPolyHint2},
    // 5 lines
    {{"Linien: Klicken, um Eckpunkte zu setzen, Ende mit der RECHTEN Maustaste.",
      "Lines: Click to create line edges, end with RIGHT mouse button.",
      "Lignes : cliquer pour créer les sommets, terminer avec le bouton DROIT de la souris."},
     kPolyHint2},
    // 6 text
    {{"Beschriftung: Textposition anklicken", "Label: Click to select text-position",
      "Texte : cliquer pour choisir la position du texte"},
     kZoomHint2},
    // 7 zoom
    {{"Zoom: Mit linker/rechter Maustaste zoomen oder einen Zoomrahmen aufziehen.",
      "Zoom: Use left/right mouse button to zoom or draw a zoom-frame.",
      "Zoom : zoomer avec le bouton gauche/droit de la souris ou tracer un cadre de zoom."},
     {"", "", ""}},
    // 8 connection
    {{"Lötpunkt: Klicken, um einen Lötpunkt zu setzen.", "Connection: Click to set a connection.",
      "Connexion : cliquer pour placer une connexion."},
     kZoomHint2},
    // 9 picture
    {{"Bild: Ecke des Bildes anklicken", "Bitmap: Click to select bitmap-corner",
      "Image : cliquer pour choisir le coin de l'image"},
     kZoomHint2},
    // 10 text block
    {{" Textblock: Startpunkt anklicken, Textblock aufziehen, Maustaste loslassen",
      " Textrect: Click startpoint, draw textrect, release mousebutton",
      " Bloc de texte : cliquer sur le point de départ, tracer le bloc, relâcher le bouton de la souris"},
     kZoomHint2},
    // 11 special shape
    {{" Sonderform: Startpunkt anklicken, Form aufziehen, Maustaste loslassen",
      " Special form: Click startpoint, draw form, release mousebutton",
      " Forme spéciale : cliquer sur le point de départ, tracer la forme, relâcher le bouton de la souris"},
     kZoomHint2},
    // 12 Bézier curve
    {{"Kurve: Klicken, um die Stützpunkte zu setzen, Ende mit der RECHTEN Maustaste.",
      "Curve: Click to set the control points, finish with RIGHT mouse button.",
      "Courbe : cliquer pour placer les points de contrôle, terminer avec le bouton DROIT de la souris."},
     kSnapHint2},
    // 13 dimension
    {{"Bemaßung: Klicken, um die Stützpunkte zu setzen (2 oder 3), Abbruch mit der RECHTEN Maustaste.",
      "Dimension: Click to set the control points (2 or 3), cancel with RIGHT mouse button.",
      "Cotation : cliquer pour placer les points de contrôle (2 ou 3), annuler avec le bouton DROIT de la "
      "souris."},
     kSnapHint2},
    // 14 measure
    {{"Messen: Startpunkt anklicken, Maustaste gedrückt halten und die Maus bewegen.",
      "Measure: Click to startpoint, hold mousebutton and move mouse.",
      "Mesurer : cliquer sur le point de départ, maintenir le bouton de la souris et déplacer la souris."},
     kSnapHint2},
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
    return {hints.hint1.In(language), hints.hint2.In(language)};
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
