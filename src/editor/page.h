// TEditor: one page of a document. It owns the page's graphic objects in drawing order, its guide
// lines, the selection and the sheet's settings, and reports changes to the main window through
// optional notifications. The content and its queries need no window: the page widget and the
// command-line tool both drive this class.
#pragma once

#include "editor/guideline.h"
#include "objects/canvas.h"
#include "objects/element.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korvo {

// Drawing modes of a page; only the values the page itself tests are named here.
enum PageMode : std::uint8_t {
    pmEdit = 0,
    pmFloatingPlacement = 10,
};

class TEditor {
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

    // --- Mode and interaction state --------------------------------------------------------------
    std::uint8_t Mode = pmEdit;
    bool CreationInProgress = false;
    bool LeftDown = false;
    bool LabelDrag = false;
    bool DuplicatePlacement = false;
    bool FrameShown = false;
    bool NodeMarksShown = false;
    // The main window's parent/child display switch.
    bool ParentChildDisplay = false;
    // One-based number of this page in its document, passed with OnResolveText.
    int PageNumber = 1;
    // Position of the page control in the drawing area: the device position of page point (0, 0).
    TPoint ControlPos;

    // --- Print settings kept with the page in memory only ----------------------------------------
    std::int32_t PrintMargins[4] = {0, 0, 0, 0};
    std::int32_t PrintScalePercent = 100;
    bool PrintPortrait = false;
    bool PrintLayout = true;
    std::int32_t PagesAcross = 1;
    std::int32_t PagesDown = 1;
    std::int32_t PrintOverlap = 0;

    // --- Notifications to the main window (unset: nothing happens) -------------------------------
    std::function<void(bool horizontal, bool vertical)> OnRulersChanged;
    std::function<void()> OnModeFinished;
    std::function<void(const QString& t1, const QString& t2, const QString& t3, const QString& t4,
                       TPoint cursor, float zoom)>
        OnStatus;
    std::function<void()> OnStateChanged;
    std::function<void()> OnDrawingBusy;
    std::function<void(const QString& text1, TColor colour, const QString& text2)> OnHintText;
    std::function<void(TElement* text, int pageNumber)> OnResolveText;
    std::function<void()> OnSettingsChanged;
    std::function<void()> OnBeforeDelete;
    std::function<void()> OnObjectsInserted;
    std::function<void()> OnSwitchPage;
    std::function<void()> OnFollowLink;
    std::function<void()> OnLinkHover;
    std::function<void()> OnClearParentChild;
    std::function<void()> OnParentChildChanged;

    // --- View --------------------------------------------------------------------------------------
    // Sets the zoom (clamped to 0.05..30) and the process-wide view transform.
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

    // --- Queries ---------------------------------------------------------------------------------
    // Every object of the list whose type-code bit is set in the mask, descending into groups.
    [[nodiscard]] static std::vector<TElement*> ObjectsOfKinds(const TElementList& list,
                                                               std::uint32_t kindMask, bool selectedOnly);
    // The list flattened to primitives: groups and components give their parts, recursively.
    [[nodiscard]] static std::vector<TElement*> PrimitivesOf(const TElementList& list, bool selectedOnly);

    // --- Painting hooks ----------------------------------------------------------------------------
    void InvalidateObject(TElement& element);
    // Invalidates a device rectangle of the window showing the page (the window overrides).
    virtual void InvalidateDeviceRect(const TRect& rect);
    // Repaints the whole page (the window overrides).
    virtual void Repaint();

    // --- Undo ------------------------------------------------------------------------------------
    // Records the page's state before a change.
    virtual void PushUndo();

protected:
    // A new empty group for GroupSelection; null while the group kind is not available.
    virtual TElementPtr NewGroup();

private:
    void NotifyStateChanged();
    void DeselectTree(TElement& element);
    void ClearGuideHighlights();
    // Index just past the leading run of form-sheet objects.
    [[nodiscard]] std::size_t FormSheetRunEnd() const;
    void MoveObject(std::size_t from, std::size_t to);
    TRectF BoundsOf(bool currentLayerOnly);

    QImage measureImage_;
    std::unique_ptr<Canvas> canvas_;
    TRectF frameRect_;
    TRectF handleRect_;
};

} // namespace korvo
