// TEditor: one page of a document. It owns the page's graphic objects in drawing order, its guide
// lines, the selection and the sheet's settings, and reports changes to the main window through
// optional notifications. The content and its queries need no window: the page widget and the
// command-line tool both drive this class.
#pragma once

#include "editor/bitmap_cache.h"
#include "editor/crosshair.h"
#include "editor/displaysettings.h"
#include "editor/guideline.h"
#include "editor/pagehost.h"
#include "editor/pagestream.h"
#include "editor/picturecache.h"
#include "editor/printsettings.h"
#include "editor/sheetsettings.h"
#include "editor/snapsettings.h"
#include "editor/specialshape.h"
#include "editor/tools/pagecursor.h"
#include "editor/tools/pagemode.h"
#include "editor/tools/pointerevent.h"
#include "objects/canvas.h"
#include "objects/element.h"
#include "objects/processstate.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace korvo {

class PageTool;
class TElemText;
class TElemTextBlock;
class TPageChange;

// The page's two pop-up menus.
enum class PagePopup : std::uint8_t { Page, Node };

// The zoom range of a page (device pixels per page unit): every way of zooming stops at these.
inline constexpr float kMinZoom = 0.05f;
inline constexpr float kMaxZoom = 30.0f;

class TEditor : public TElementHost {
public:
    TEditor();
    virtual ~TEditor();
    TEditor(const TEditor&) = delete;
    TEditor& operator=(const TEditor&) = delete;

    // --- Sheet and identity (stored with the page) -----------------------------------------------
    QString PageName;
    QString PageDescription;
    std::int32_t PageWidth = 297;  // millimetres
    std::int32_t PageHeight = 210; // millimetres
    std::uint8_t PaperFormat = 5;  // 0 custom, 1 A0 … 5 A4 … 11 C5
    bool Portrait = false;
    std::int32_t Grid = 10; // page units
    float Zoom = 0.2f;      // device pixels per page unit
    std::int32_t ScrollX = 0;
    std::int32_t ScrollY = 0;
    TPointF ZeroPoint;
    double Scale = 1.0;
    std::int32_t UnitDivisor = 1;

    // --- Content ---------------------------------------------------------------------------------
    TElementList Objects;
    TGuideList VerticalGuides;
    TGuideList HorizontalGuides;
    bool FormSheetMode = false;

    // --- Interaction state ------------------------------------------------------------------------
    bool CreationInProgress = false;
    // The cross-hair of the drawing modes that use one.
    TCrossHair CrossHair;
    bool LeftDown = false;
    // Where the left button went down, in control pixels.
    TPoint PressPoint;
    // Set at every left press; cleared by the first move that changes the drag.
    bool FirstMove = false;
    bool LabelDrag = false;
    bool DuplicatePlacement = false;
    bool FrameShown = false;
    bool NodeMarksShown = false;
    // The selection shows rotate and shear handles instead of resize handles.
    bool RotateMode = false;
    // The node mark under the mouse (NodeMarkAt), drawn enlarged in red; −1 for none. The edit
    // tool's hover sets it.
    int HoverNodeMark = -1;
    // The linked text under the mouse, remembered by the hover for a double click, and its link
    // kind: 1 page link, 2 internal link, 3 external link; null and 0 when none.
    TElement* HoverLink = nullptr;
    int HoverLinkKind = 0;
    // The hint of a page link (kind 1): the target text the window supplies on OnLinkHover.
    QString HoverLinkHint;
    // The main window's parent/child display switch.
    bool ParentChildDisplay = false;
    // One-based number of this page in its document, passed with OnResolveText.
    int PageNumber = 1;
    // Position of the page control in the drawing area: the device position of page point (0, 0).
    TPoint ControlPos;

    // --- Print settings kept with the page in memory only ----------------------------------------
    TPrintSettings Print;

    // --- Numbering settings kept with the page in memory only ------------------------------------
    // The geometric order of the last numbering run: 0 none, 1 columns, 2 rows.
    std::uint8_t NumberingOrder = 0;
    // The grid step of that order in page units.
    std::int32_t NumberingGrid = 100;

    // --- Notifications to the main window (unset: nothing happens) -------------------------------
    std::function<void(bool horizontal, bool vertical)> OnRulersChanged;
    std::function<void()> OnModeFinished;
    std::function<void(const QString& t1, const QString& t2, const QString& t3, const QString& t4,
                       TPoint cursor, float zoom)>
        OnStatus;
    std::function<void()> OnStateChanged;
    // The page's objects, guide lines or sheet changed: the document counts as changed. Sent by
    // every change that stays (TPageChange), before OnStateChanged.
    std::function<void()> OnModified;
    std::function<void()> OnDrawingBusy;
    std::function<void(const QString& text1, TColor colour, const QString& text2)> OnHintText;
    std::function<void(TElement* text, int pageNumber)> OnResolveText;
    std::function<void()> OnSettingsChanged;
    std::function<void()> OnBeforeDelete;
    // Objects were read into the page (a paste): those from index `first` of Objects on.
    std::function<void(std::size_t first)> OnObjectsInserted;
    // Undo or redo replaced every object of the page with those of a snapshot.
    std::function<void()> OnObjectsRestored;
    std::function<void()> OnSwitchPage;
    std::function<void()> OnFollowLink;
    std::function<void()> OnLinkHover;
    std::function<void()> OnClearParentChild;
    std::function<void()> OnParentChildChanged;
    // The cursor over the page should take this shape.
    std::function<void(PageCursor cursor)> OnCursor;
    // A right click in edit mode asks for the page's pop-up menu or, over a node of a selected
    // polyline or polygon, for the node pop-up, at a device point of the drawing area.
    std::function<void(PagePopup popup, TPoint device)> OnPopup;
    // A double click or the properties command found an object whose dialog should open (a group's
    // innermost object at the point). The window opens the dialog of its kind where it exists.
    std::function<void(TElement* object)> OnProperties;
    // Auto-scroll took a step: the window sends another move after a short pause, so that the drag
    // images are drawn again where the mouse now is.
    std::function<void()> OnAutoScrolled;

    // --- What the drawing tools ask of the window (unset: the tool creates nothing) -------------
    // The text tool's press: the window shows the text dialog for a new text, filled from `text`
    // (the page presets its label, font and alignment), and on OK writes the dialog into it. True
    // when the user confirmed; the page then places the text.
    std::function<bool(TElemText& text)> OnEditNewText;
    // A text block was just drawn: the window opens its properties dialog.
    std::function<void(TElemTextBlock& block)> OnEditTextBlock;
    // The picture tool's press: the picture file the user chose, empty when cancelled.
    std::function<QString()> OnChoosePictureFile;
    // The parameters of the special-shape tool (the window's special-shape dialog).
    std::function<TSpecialShapeParams()> OnGetSpecialShape;
    // The kind of dimension the dimension tool draws: 0 normal, 1 radial, 2 diameter, 3 angle.
    std::function<int()> OnGetDimensionKind;

    // --- View --------------------------------------------------------------------------------------
    // Sets the zoom (clamped to kMinZoom..kMaxZoom) and the process-wide view transform.
    void SetZoom(float z);
    // Installs the page's mapping on a canvas: one logical unit is one page unit at the zoom.
    virtual void PrepareCanvas(Canvas& canvas);
    // The canvas the page measures and hit-tests on outside painting.
    Canvas& SharedCanvas();

    // --- Objects ---------------------------------------------------------------------------------
    // Gives an object (and what it nests) the page's links: canvas preparation, text expansion,
    // unit factor and invalidation.
    void AttachObject(TElement& element);
    // Appends an object the page takes over, attached.
    TElement& AddObject(TElementPtr element);
    // True when the object belongs to the layer being edited.
    [[nodiscard]] bool InCurrentLayer(const TElement& element) const {
        return element.Background == FormSheetMode;
    }

    // --- Selection -------------------------------------------------------------------------------
    void SelectObject(TElement& element, bool state);
    void DeselectAll();
    void SelectAll();
    void SelectNext(bool backwards, bool switchPage);
    [[nodiscard]] TElement* ObjectAt(TPoint devicePoint);
    // Recomputes the frame and handle rectangles from the selection; answers the number selected.
    int UpdateSelectionFrame();
    [[nodiscard]] const TRectF& FrameRect() const { return frameRect_; }
    [[nodiscard]] const TRectF& HandleRect() const { return handleRect_; }
    [[nodiscard]] TRectF SelectionBounds();
    [[nodiscard]] TRectF DrawingBounds();
    [[nodiscard]] TRectF LayerBounds();
    [[nodiscard]] int SelectedCount() const;
    // The only selected object; null when none or several are selected (the object whose node
    // marks show).
    [[nodiscard]] TElement* SingleSelected() const;

    virtual void ShowSelectionFrame();
    virtual void HideSelectionFrame();
    virtual void ShowNodeMarks();
    virtual void HideNodeMarks();

    // --- Content commands ------------------------------------------------------------------------
    void DeleteSelection();
    void BringToFront();
    void SendToBack();
    void GroupSelection();
    void UngroupSelection();
    void DissolveComponents();
    void SetFormSheetMode(bool on);
    void MoveFormSheetToFront();
    void RemoveFormSheet();
    // A form sheet read whole elsewhere (a form-sheet file) takes the place of the page's form
    // sheet as one undo step: the old form-sheet objects go as RemoveFormSheet deletes them, the new
    // ones join the layer in their order at the front of the list, attached, their texts expanded
    // for this page, and nothing selected. The drawing layer is not touched. False, with nothing
    // changed, while a gesture owns the page.
    bool ReplaceFormSheet(TElementList objects);
    // Gives the lines and closed shapes of the selection (groups and components entered) a new line
    // width: `width` when `fixed`, else their own width scaled by `percent` / 100 and rounded.
    void AdjustPenWidth(bool fixed, std::int32_t width, std::int32_t percent);

    // --- Dimensions (page_dimensions.cpp) ----------------------------------------------------------
    // Fixing: every selected dimension (selected groups searched at any depth), in list order, keeps
    // the value it shows now as its manual value and stops measuring; unfixing: they measure again.
    // One change of the page; nothing happens without a selected dimension.
    void FixDimensions(bool fix);
    // Every dimension of the page (groups and components searched at any depth) takes the style:
    // its text font and the whole style record. One change of the page; nothing happens without a
    // dimension. False when nothing changed.
    bool AssignDimensionStyle(const TDimensionStyle& style);

    // --- Pictures and new texts (page_picture.cpp, tools/clicktools.cpp) ---------------------------
    // The window's "Import picture...": everything is deselected and the picture file placed with
    // its corner at the grid-snapped top-left of the visible area, selected, in the layer being
    // edited, as one undo step. False, with nothing changed and nothing recorded, while a gesture
    // owns the page or when the file cannot be read (OnReadError then has the message).
    bool ImportPicture(const QString& path);
    // The text tool presets a new text with DefaultTextLabel() on its first use on the page, later
    // with what the text dialog showed last time (TextToolUsed, NewTextLabel).
    bool TextToolUsed = false;
    QString NewTextLabel;

    // --- Changes ---------------------------------------------------------------------------------
    // True while a gesture owns the page: the left button is held, a creation is under way, a
    // component label is being dragged, or pasted objects float. Commands that change the page are
    // refused meanwhile (TPageChange).
    [[nodiscard]] bool GestureInProgress() const;
    // The sheet as the page-properties dialog shows it.
    [[nodiscard]] TSheetSettings SheetSettings() const;
    // Takes the sheet settings as one change of the page: format, width and height (brought into
    // 50..2000 mm), orientation, the name (cut to 30 characters) and the description. The zoom is
    // applied again, so that the drawing area takes the new sheet size, every object is deselected
    // and the page repainted. No undo step: snapshots do not hold the sheet. False, and nothing
    // changed, while a gesture owns the page.
    bool ApplySheetSettings(const TSheetSettings& settings);

    // --- Queries ---------------------------------------------------------------------------------
    // Every object of the list whose type-code bit is set in the mask, descending into groups.
    [[nodiscard]] static std::vector<TElement*> ObjectsOfKinds(const TElementList& list,
                                                               std::uint32_t kindMask, bool selectedOnly);
    // The list flattened to primitives: groups and components give their parts, recursively.
    [[nodiscard]] static std::vector<TElement*> PrimitivesOf(const TElementList& list, bool selectedOnly);

    // --- Painting hooks ----------------------------------------------------------------------------
    void InvalidateObject(TElement& element);
    // Invalidates a device rectangle of the window showing the page.
    void InvalidateDeviceRect(const TRect& rect);
    // Repaints the whole page.
    void Repaint();
    // Repaints the whole page when none of its objects changed: only the selection, the handles,
    // the marks, the guide lines, the scroll position or which objects are hidden while they are
    // dragged. The screen rectangles measured for hit tests and culling stay.
    void RepaintView();
    // The drag images changed: the widget draws them anew over its cached scene.
    void OverlayChanged();
    // Draws the current tool's drag images (PageTool::PaintOverlay) on a canvas the page prepares.
    void PaintOverlay(Canvas& canvas);
    [[nodiscard]] bool HasOverlay();
    // The screen rectangle of Objects[index] on the measuring canvas, from the page's cache.
    [[nodiscard]] TRect CachedScreenRect(std::size_t index);

    // --- Undo ------------------------------------------------------------------------------------
    // Records the page's state before a change.
    virtual void PushUndo();

    // --- Drawing mode and tools (page_tools.cpp, tools/) -----------------------------------------
    // The drawing mode: which tool the pointer drives.
    [[nodiscard]] PageMode Mode() const { return mode_; }
    // Chooses the drawing mode (the window's tool bar). The tool of the mode before is left, which
    // drops what it held unfinished (a floating paste goes and leaves no undo step), and the tool of
    // the new mode entered. Floating placement is entered by a paste only: choosing it does nothing.
    void SetMode(PageMode mode);
    // The tool of the current mode.
    [[nodiscard]] PageTool& Tool();
    // A pointer event at a device point of the drawing area, with its page point.
    [[nodiscard]] PointerEvent PointerAt(TPoint device, Qt::MouseButton button = Qt::NoButton,
                                         Qt::MouseButtons buttons = {},
                                         Qt::KeyboardModifiers modifiers = {}) const;
    // The page widget hands pointer events and keys over here; the current tool acts on them.
    void PointerPress(const PointerEvent& event);
    void PointerMove(const PointerEvent& event);
    void PointerRelease(const PointerEvent& event);
    void PointerDoubleClick(const PointerEvent& event);
    // True when the tool used the key, so that nothing else acts on it.
    bool KeyPress(const KeyEvent& event);
    // A right click outside a gesture, or Escape: the current tool ends or cancels what it does. In
    // floating placement the floating objects are removed and no undo step remains; in edit mode
    // the selection is cleared; in a drawing mode outside a creation the window is asked to return
    // to edit mode (OnModeFinished).
    void EndOrCancel();

    // --- What the page's objects ask of it (TElementHost) -----------------------------------------
    // Resolves placeholders through OnResolveText; without a resolver the text shows what it holds.
    void ElementTextChanged(TElement& sender) override;
    double ElementUnitFactor() override { return Scale; }
    // Objects re-establish the mapping of the canvas being painted, or of the measuring canvas.
    void PrepareElementCanvas(TElement* sender) override;
    void InvalidateElementRect(const TRect& deviceRect) override { InvalidateDeviceRect(deviceRect); }
    Canvas* ElementCanvas() override { return &SharedCanvas(); }

protected:
    // A new empty group for GroupSelection; null while the group kind is not available.
    virtual TElementPtr NewGroup();
    // The tool of a drawing mode (tools/tools.h, MakeTool).
    virtual std::unique_ptr<PageTool> NewTool(PageMode mode);

private:
    friend class PageTool;
    friend class TPageChange;

    // Makes the mode's tool the current one; with leave the old tool's Exit runs first, else the
    // old tool just goes (a rollback restores the content itself). A tool replaced while one of its
    // handlers runs is kept alive until the outermost handler has returned.
    void InstallTool(PageMode mode, bool leave);
    // Counts the tool handlers running, and drops replaced tools when the outermost returns.
    class ToolCall;
    // Gives the page a sheet (the fields of the page-properties dialog) and lets the drawing area
    // follow its size.
    void SetSheet(const TSheetSettings& settings);

    PageMode mode_ = PageMode::Edit;
    std::unique_ptr<PageTool> tool_;
    std::vector<std::unique_ptr<PageTool>> retiredTools_;
    int toolCalls_ = 0;
    // The outermost change of the page while one is open.
    TPageChange* openChange_ = nullptr;
    // How many snapshots PushUndo recorded of the state at hand (not a pending one).
    std::uint64_t presentRecords_ = 0;

    void NotifyStateChanged();
    // Only the selection changed: OnStateChanged is sent; the measured screen rectangles stay
    // (an object's screen rectangle does not depend on its selection).
    void NotifySelectionChanged();
    // Invalidates the object's screen rectangle after its selection changed.
    void InvalidateSelectionOf(TElement& element);
    void DeselectTree(TElement& element);
    // The selected objects of the kind that nest others (groups, components).
    [[nodiscard]] std::vector<TElement*> SelectedNests(std::uint8_t kind) const;
    // Appends the parts the object nests to the page, selected, and removes the emptied object.
    void ReleaseParts(TElement& nest);
    void ClearGuideHighlights();
    // Index just past the leading run of form-sheet objects.
    [[nodiscard]] std::size_t FormSheetRunEnd() const;
    // A command outside any open change would be refused now (GestureInProgress).
    [[nodiscard]] bool ChangeRefused() const { return openChange_ == nullptr && GestureInProgress(); }
    TRectF BoundsOf(bool currentLayerOnly);

    // Screen rectangles of the objects relative to ControlPos, measured at one zoom, so that hit
    // tests and culling do not measure every object for every query. Whatever changes an object
    // invalidates its area of the screen or reports the change, and either drops the cache.
    struct ScreenRectEntry {
        const TElement* element;
        TRect rect;
    };
    void DropScreenRects() { screenRectScale_ = 0; }
    // Measures every object again when the cache is not valid for the canvas's zoom; the canvas
    // is prepared afterwards.
    void EnsureScreenRects(Canvas& canvas);
    // Objects[index]'s screen rectangle, once the cache is ensured.
    TRect ScreenRectAt(std::size_t index, Canvas& canvas);
    TRect MeasureScreenRect(TElement& element, Canvas& canvas);
    std::vector<ScreenRectEntry> screenRects_;
    double screenRectScale_ = 0; // 0 while the cache is not valid

    QImage measureImage_;
    std::unique_ptr<Canvas> canvas_;
    TRectF frameRect_;
    TRectF handleRect_;

    // ==== View and painting (page_view.cpp, page_paint.cpp) ======================================
    // The page is shown as a virtual control of round(Zoom × 10 × PageWidth) by
    // round(Zoom × 10 × PageHeight) pixels whose top-left corner lies at ControlPos = minus the
    // scroll position in the client of the drawing area (the PageHost). Device pixels are the
    // client's pixels; control pixels are relative to the control: device = control + ControlPos.
public:
    // Client size assumed by a page without a window.
    static constexpr int kDefaultClientWidth = 1024;
    static constexpr int kDefaultClientHeight = 768;

    // The display settings the page paints with (owned by the main window); never null.
    const DisplaySettings* Display = &DefaultDisplaySettings();
    // The snap switches the page's gestures follow (owned by the main window); never null.
    const SnapSettings* Snap = &DefaultSnapSettings();
    // Set by the main window while the page setup changes the sheet: Paint paints nothing.
    bool NoPaint = false;
    // The selection (or the floating objects) follows the mouse; selected objects are not painted.
    bool Moving = false;
    // The component editor's anchor marker is shown on the page.
    bool AnchorMarkerShown = false;
    // Where the anchor marker stands, in page units.
    TPointF AnchorMarkerPosition;
    // Set while the marker is dragged: the scene leaves it out and the drag image shows it.
    bool AnchorMarkerDragging = false;
    // A drag put the anchor marker at a new position.
    std::function<void()> OnAnchorMarkerMoved;

    // The drawing area that shows the page (null: none). While it is set, the client size and the
    // scroll position are the host's.
    void SetHost(PageHost* host);
    [[nodiscard]] PageHost* Host() const { return host_; }

    // --- Coordinates -----------------------------------------------------------------------------
    [[nodiscard]] QSize ControlSize() const;
    // The page control in device pixels.
    [[nodiscard]] TRect ControlRect() const;
    [[nodiscard]] QSize ClientSize() const;
    [[nodiscard]] TPoint ScrollPosition() const;
    // Scrolls the drawing area (limited to the scroll range) and keeps ControlPos, ScrollX and
    // ScrollY with it. Sends no notification.
    void SetScrollPosition(TPoint position);
    // The host scrolled by itself (scroll bar, resize): take over its scroll position.
    void SyncScrollFromHost();
    // Control pixel to page units, not rounded.
    [[nodiscard]] TPointF ScreenToPage(TPoint control) const;
    // Page units to control pixels, rounded half to even.
    [[nodiscard]] TPoint PageToScreen(TPointF p) const;
    [[nodiscard]] TPointF DeviceToPage(TPoint device) const;
    [[nodiscard]] TPoint PageToDevice(TPointF p) const;
    // The page point at the centre of the visible part of the sheet.
    [[nodiscard]] TPointF VisibleCentre() const;

    // --- Zoom and scroll commands ----------------------------------------------------------------
    void CentreOn(TPointF p);
    void ZoomToRect(const TRectF& r);
    // Sets the zoom, lets the scroll ranges follow, centres the view on a page point, repaints.
    void ZoomAndCentre(float zoom, TPointF centre);
    void ZoomIn();
    void ZoomOut();
    void ZoomPage();
    void ZoomDrawing();
    void ZoomSelection();
    void CentreSelection();

    // --- Displayed lengths -----------------------------------------------------------------------
    // Decimals of displayed lengths at the page's Scale.
    [[nodiscard]] int LengthDecimals() const;
    // A displayed length (millimetres × Scale): fixed-point with LengthDecimals() decimals, or
    // rounded to them in the shortest form; the locale's decimal separator.
    [[nodiscard]] QString FormatLength(double x, bool fixed) const;
    // The unit symbol of UnitDivisor in the user-interface language.
    [[nodiscard]] QString UnitName() const;

    // --- Painting --------------------------------------------------------------------------------
    // Paints the part of the page that lies in the clip rectangle (device pixels): ground, grid,
    // objects, selection handles, node marks, guide lines. Nothing outside the control is touched.
    void Paint(Canvas& canvas, const TRect& clipDevice);
    // Draws the objects for printing or the print preview at the printer's scales, with the page
    // point (0, 0) at offset − margins; no grid, guide lines or editing aids. With clip only the
    // objects that meet the canvas's clip box are drawn; with `only`, only the objects it accepts.
    void RenderForPrint(Canvas& canvas, TPoint offset, int marginX, int marginY, float scaleX, float scaleY,
                        bool clip, bool preview, const std::function<bool(const TElement&)>& only = {});
    [[nodiscard]] bool PrintRendering() const { return printRendering_; }
    // The eight handles round the handle rectangle in device pixels, numbered 0 top-left, 1 top,
    // 2 top-right, 3 right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left: 8 × 8 resize handles,
    // or in rotate mode the 16 × 16 turn (corners) and shear (edges) handles.
    [[nodiscard]] std::array<TRect, 8> SelectionHandleRects();

private:
    void ApplyScrollPosition(TPoint scroll);
    void NotifyRulers();
    // Draws the objects in list order; with a cull rectangle only those whose screen rectangle
    // meets it, and with `only` only those it accepts. On screen the layer, creation and moving
    // rules apply.
    void DrawObjects(Canvas& canvas, const TRect* cull, bool screen,
                     const std::function<bool(const TElement&)>& only = {});
    void PaintGrid(Canvas& canvas, const TRect& clip);
    void PaintSelectionHandles(Canvas& canvas);
    void PaintNodeMarks(Canvas& canvas);
    void PaintGuides(Canvas& canvas, const TRect& clip);
    void PaintAnchorMarker(Canvas& canvas);
    void PaintCrossHair(Canvas& canvas);

    PageHost* host_ = nullptr;
    // The canvas being painted or printed on, while Paint or RenderForPrint runs.
    Canvas* activeCanvas_ = nullptr;
    bool printRendering_ = false;
    double printScaleX_ = 1.0;
    double printScaleY_ = 1.0;
    // Scratch storage reused by every repaint: grid positions (device pixel and marked flag), dots
    // and crosses of the grid.
    std::vector<std::pair<std::int32_t, bool>> gridColumns_;
    std::vector<std::pair<std::int32_t, bool>> gridRows_;
    std::vector<QPoint> gridDots_;
    std::vector<QRect> gridRects_;
    // ==== End of view and painting ================================================================

    // ==== Stream, undo and clipboard (pagestream.cpp, page_undo.cpp, page_clipboard.cpp) =========
public:
    // --- Stream ----------------------------------------------------------------------------------
    // Writes the object list of every object, or of the selected ones.
    void WriteObjects(StreamWriter& out, bool selectedOnly) const;
    // Writes the object list of the form-sheet objects.
    void WriteFormSheetObjects(StreamWriter& out) const;
    // Reads an object list and appends its objects, attached to the page. Throws EStreamError at
    // damage; the objects read whole before it stay.
    void ReadObjects(StreamReader& in);
    // ReadObjects; every object it appended joins the form-sheet layer (also when it throws).
    void ReadFormSheetObjects(StreamReader& in);
    void WriteGuides(StreamWriter& out) const;
    // Reads a guide-line block and appends its lines to the page's lists.
    void ReadGuides(StreamReader& in);
    // An object list read whole from a clipboard block or the library transfer at the newest
    // version: its objects attached to the page but not added, or nothing and the reason.
    [[nodiscard]] ObjectBlock ReadInsertedObjects(QByteArrayView bytes);

    // A clipboard block or transfer could not be read (the page is unchanged); the window tells
    // the user.
    std::function<void(const QString& message)> OnReadError;

    // --- Undo and redo ---------------------------------------------------------------------------
    // Snapshots, oldest first: the document option byte, the object list of every object written
    // in snapshot mode, the guide-line block.
    std::vector<QByteArray> UndoList;
    // States undone, newest last, in the same form.
    std::vector<QByteArray> RedoList;
    // PushUndo drops the oldest snapshot while the list holds more than this many.
    std::int32_t UndoDepth = 30;
    // The state captured at the start of a creation or paste (objects and guide lines, without the
    // option byte); the next PushUndo records it instead of the present state. Empty: none.
    QByteArray PendingSnapshot;
    // Pixels of the pictures that snapshots refer to, once per key.
    TBitmapCache BitmapCache;
    // How snapshots reach the pixels of pictures (tests may set null when no object is a picture).
    const TPictureAccess* Pictures = &BitmapPictureAccess();

    // Captures the present objects and guide lines as the pending snapshot.
    void PreparePending();
    // The creation that prepared the pending snapshot was discarded: no snapshot remains.
    void DiscardPending();
    // Restores the newest snapshot and keeps the present state for redo. Refused while a gesture
    // owns the page (GestureInProgress).
    void Undo();
    void Redo();
    // Drops every snapshot of both lists and the picture cache (after the document was saved).
    void ClearHistory();
    [[nodiscard]] bool CanUndo() const { return !UndoList.empty(); }
    [[nodiscard]] bool CanRedo() const { return !RedoList.empty(); }

    // --- Clipboard -------------------------------------------------------------------------------
    // Puts the selected objects on the clipboard in the program's own format; with nothing selected
    // the clipboard keeps what it holds.
    void CopySelection();
    void CutSelection();
    // Pastes the program's own format, else plain text as a text or text block, else an image as a
    // picture; the pasted objects are selected and float with the mouse (floating placement).
    void PasteClipboard();
    void DuplicateSelection();
    // Objects made elsewhere (the component editor's new contact) join the page as a paste does:
    // everything else deselected, they float with the mouse, and the placing click records the
    // state before them. The clipboard is not touched.
    void FloatNewObjects(TElementList objects);
    // The moving reference of floating placement: the centre of the pasted objects.
    TPointF PlacementReference;

    // --- Floating placement (tools/placementtool.cpp) ---------------------------------------------
    // The floating objects follow the mouse: their reference moves to the device point. Nothing
    // happens outside floating placement; the same as a pointer move.
    void PlacingMoveTo(TPoint device);
    // A left click puts the floating objects down at the device point and records the undo step
    // of the paste; with DuplicatePlacement the next copy floats at once. Nothing happens outside
    // floating placement; the same as a left press.
    void PlacingClick(TPoint device);

protected:
    // Makes the objects of every object list read into the page; CreateElement.
    virtual TElementPtr NewElement(std::uint8_t code);
    // The object pasted for plain text: a text block when the text has more than one line, else a
    // text, at (0, 0) with the default fonts; null while the kind is not available.
    virtual TElementPtr NewPastedText(const QString& text);
    // The picture pasted for an image of the clipboard; null while the kind is not available.
    virtual TElementPtr NewPastedPicture(const QImage& image);
    // A pasted component with automatic numbering takes the next free number of its designator
    // prefix on this page.
    virtual void NumberPastedComponent(TElement& component);

private:
    // Present state as a snapshot: the objects in snapshot mode and the guide lines.
    void WriteSnapshotContent(StreamWriter& out) const;
    [[nodiscard]] QByteArray CurrentSnapshot() const;
    // Adds the pixels of every picture of the page (nested ones too) whose key is not cached yet.
    void UpdateBitmapCache();
    // Replaces the page's objects, guide lines and option by a snapshot; false (and nothing
    // changed) when the snapshot does not read whole.
    bool RestoreSnapshot(const QByteArray& snapshot);
    // Undo and redo: restores the newest snapshot of `from` and keeps the present state in `to`.
    void StepHistory(std::vector<QByteArray>& from, std::vector<QByteArray>& to);
    // The objects from index `first` on were pasted: they join the current layer selected, and
    // floating placement starts with them.
    void FinishPaste(std::size_t first);
    // While FinishPaste numbers pasted components: the next number of each designator prefix and
    // the labels that components with fixed designators show.
    struct TPasteNumbers {
        QHash<QString, std::int64_t> Next;
        QSet<QString> FixedLabels;
    };
    TPasteNumbers pasteNumbers_;
    // ==== End of stream, undo and clipboard =======================================================

    // ==== Transform and node commands (page_transform.cpp) ========================================
public:
    // The centre the rotate and mirror commands turn about: the snapped centre of the selection
    // frame, taken when it is not valid. It stays valid across repeated commands and becomes
    // invalid when the selection frame is shown anew (ShowSelectionFrame) or the selection cleared.
    TPointF RotationCentre;
    bool RotationCentreValid = false;

    // Each command is one change of the page; with nothing selected nothing happens.
    // Turns the selection about the rotation centre; positive degrees turn clockwise on screen.
    void RotateSelection(double degrees);
    // Scales the selection by percent / 100 about the top-left corner of the selection frame; the
    // percentage is brought into 20..500.
    void ScaleSelection(double percent);
    void MirrorSelectionHorizontal();
    void MirrorSelectionVertical();
    // Moves every selected object but the first in list order onto an edge or centre line of the
    // first: 1 top, 2 bottom, 3 left, 4 right, 5 horizontal centres, 6 vertical centres.
    void AlignSelection(int code);
    // Gives the selection a colour (SetColor: white parts stay white); a system colour (negative)
    // becomes black.
    void RecolourSelection(TColor colour);
    // A new grid spacing in page units (above 0). Snapshots do not hold it: no undo step, the
    // document counts as changed. The window makes a hidden grid visible.
    void SetGrid(std::int32_t spacing);

    // The node pop-up's target: the object and node under the right click that opened it. The node
    // commands act on it and forget it; they do nothing when it is no longer the only selected
    // object or the node is gone.
    void SetNodeCommandTarget(TElement* object, int node);
    [[nodiscard]] TElement* NodeCommandObject() const { return nodeTarget_; }
    [[nodiscard]] int NodeCommandNode() const { return nodeTargetIndex_; }
    // A new node in the segment that ends at the node (a polyline's first node: the segment that
    // starts there; a polygon's first node: the closing segment), at its midpoint.
    bool InsertNode();
    // Removes the node while a polyline keeps 2 points and a polygon 3.
    bool RemoveNode();
    // Splits a polyline at an inner node into two polylines sharing that node; the second one is
    // appended and takes the end arrow.
    bool DivideCurve();
    // Snaps every node of the object to the grid.
    bool AllNodesToGrid();
    // Makes every segment of a polyline of 3 or more points run horizontally or vertically.
    bool MakeStraight();

private:
    // The rotation centre, taken from the selection frame when it is not valid.
    TPointF CommandCentre();
    // Runs a transform of every selected object as one change about the rotation centre; the
    // centre stays valid afterwards.
    void TransformAboutCentre(const std::function<void(TElement&, TPointF)>& transform);
    // The remembered target while it still is the page's only selected object, with a valid node.
    [[nodiscard]] TElement* LiveNodeTarget() const;
    TElement* nodeTarget_ = nullptr;
    int nodeTargetIndex_ = -1;
    // ==== End of transform and node commands ======================================================
};

} // namespace korvo
