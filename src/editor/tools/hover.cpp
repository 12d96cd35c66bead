/*
 * Follows the mouse over an edit-mode page while no button is held. EditHover::Update picks a
 * cursor from guide lines, node marks and frame handles, then lets a link or an Alt-marked segment
 * override it, sends hint texts for a component or polyline, and updates the link box. The free
 * functions find the innermost hit object inside groups and classify its link; the result is
 * stored on the page in HoverLink and HoverLinkKind, and the box text is built from it. SetCursor,
 * SetHint and UpdateLink remember what they last sent or drew and pass on only changes, so
 * OverlayChanged runs only when the box must be redrawn.
 */
#include "editor/tools/hover.h"

#include "editor/page.h"
#include "editor/tools/gestures.h"
#include "editor/tools/nodemarks.h"
#include "objects/canvas.h"
#include "objects/component.h"
#include "objects/lines.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <array>

namespace korvo {

namespace {

constexpr TColor clNavy = 0x800000;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor kExternalLinkColour = 0xCCCCF6;
// Where the link box sits from the mouse, and its inner margins.
constexpr int kBoxOffsetX = 30;
constexpr int kBoxOffsetY = -3;
constexpr int kBoxTextLeft = 4;
constexpr int kBoxTextTop = 3;

// The index is clamped, so a language index outside 0..kLanguageCount-1 picks the first or last
// text instead of reading past the array.
QString InLanguage(const std::array<const char*, kLanguageCount>& texts) {
    return QString::fromUtf8(
        texts[static_cast<std::size_t>(std::clamp(LanguageIndex(), 0, kLanguageCount - 1))]);
}

QString LengthLabel() {
    return InLanguage({"Länge:", "Length:", "Longueur:"});
}

QString ExternalLinkLabel() {
    return InLanguage({"Externer Link: ", "External link: ", "Lien externe: "});
}

// A shown text that is itself a web address: it starts with "www." or "http".
bool LooksLikeAddress(const QString& text) {
    const QString head = text.left(4).toLower();
    return head == QLatin1String("www.") || head == QLatin1String("http");
}

// Sums the straight distances between consecutive points; fewer than two points give 0.
double PolylineLength(const TElemPolyline& line) {
    double length = 0;
    for (std::size_t i = 1; i < line.Points.size(); ++i) {
        length += Distance(*line.Points[i - 1], *line.Points[i]);
    }
    return length;
}

// Odd handles are edges and even ones corners. In rotate mode corners turn, edges 1 and 5 shear
// horizontally and 3 and 7 vertically; in resize mode handles 0 and 4 fall to the default
// falling-diagonal cursor.
PageCursor HandleCursor(int handle, bool rotateMode) {
    const bool edge = handle % 2 == 1;
    if (rotateMode) {
        if (!edge) {
            return PageCursor::Rotate;
        }
        return handle == 1 || handle == 5 ? PageCursor::ShearHorizontal : PageCursor::ShearVertical;
    }
    switch (handle) {
    case 1:
    case 5:
        return PageCursor::SizeVertical;
    case 2:
    case 6:
        return PageCursor::SizeRising;
    case 3:
    case 7:
        return PageCursor::SizeHorizontal;
    default:
        return PageCursor::SizeFalling;
    }
}

} // namespace

// The order of the tests decides between several links: a text with both a link target and an
// external link counts as internal, and a jump target counts only when neither is set.
int LinkKindOf(const TElemText& text) {
    if (!text.LinkTarget.isEmpty()) {
        return lmInternalLink;
    }
    if (!text.ExternalLink.isEmpty() || LooksLikeAddress(text.ShownText)) {
        return lmExternalLink;
    }
    return text.IsLinkTarget ? lmJumpTarget : 0;
}

// Descends through groups: at each level the children are tried from the last to the first, and
// the first hit becomes the next level. The descent stops at a non-group, or at a group none of
// whose children is hit, and that object is returned. PrepareCanvas runs before each HitTest and
// again before returning, so every test and the caller find the canvas prepared, whatever the
// previous test left on it.
TElement* InnermostObjectIn(TEditor& page, TElement& object, TPoint device) {
    Canvas& canvas = page.SharedCanvas();
    TElement* e = &object;
    while (e->TypeCode == tcGroup) {
        const TElementList& children = *e->ChildList();
        TElement* inner = nullptr;
        // The i-- > 0 form counts down without unsigned underflow and runs no pass for an empty
        // group.
        for (std::size_t i = children.size(); i-- > 0;) {
            page.PrepareCanvas(canvas);
            if (children[i]->HitTest(canvas, device.X, device.Y)) {
                inner = children[i].get();
                break;
            }
        }
        if (inner == nullptr) {
            break;
        }
        e = inner;
    }
    page.PrepareCanvas(canvas);
    return e;
}

TElement* InnermostObjectAt(TEditor& page, TPoint device) {
    TElement* e = page.ObjectAt(device);
    return e != nullptr ? InnermostObjectIn(page, *e, device) : nullptr;
}

LinkHit LinkIn(TEditor& page, TElement* object, TPoint device) {
    TElement* e = object != nullptr ? InnermostObjectIn(page, *object, device) : nullptr;
    // Only plain texts and contacts carry links, and the cast below treats both type codes as
    // TElemText.
    if (e == nullptr || (e->TypeCode != tcText && e->TypeCode != tcContact)) {
        return {};
    }
    auto* text = static_cast<TElemText*>(e);
    const int kind = LinkKindOf(*text);
    return kind != 0 ? LinkHit{text, kind} : LinkHit{};
}

LinkHit LinkAt(TEditor& page, TPoint device) {
    return LinkIn(page, page.ObjectAt(device), device);
}

// For an external link without an explicit address, the shown text that LooksLikeAddress accepted
// is used. A jump target shows HoverLinkHint, which stays empty until OnLinkHover fills it.
QString LinkBoxText(const TEditor& page, const TElemText& text, int kind) {
    switch (kind) {
    case lmJumpTarget:
        return page.HoverLinkHint;
    case lmInternalLink:
        return text.LinkTarget;
    case lmExternalLink:
        return ExternalLinkLabel() + (text.ExternalLink.isEmpty() ? text.ShownText : text.ExternalLink);
    default:
        return {};
    }
}

// --- EditHover ---------------------------------------------------------------------------------------

void EditHover::SetCursor(PageCursor cursor) {
    // cursorSent_ starts false, so the first call always reaches the window; after that only a
    // different cursor does.
    if (cursorSent_ && cursor == cursor_) {
        return;
    }
    cursor_ = cursor;
    cursorSent_ = true;
    if (page_.OnCursor) {
        page_.OnCursor(cursor);
    }
}

void EditHover::SetHint(const QString& text1, TColor colour, const QString& text2) {
    // The hint is sent again only when either text or the colour differs from the last one sent.
    if (hintSent_ && text1 == hint1_ && text2 == hint2_ && colour == hintColour_) {
        return;
    }
    hint1_ = text1;
    hint2_ = text2;
    hintColour_ = colour;
    hintSent_ = true;
    if (page_.OnHintText) {
        page_.OnHintText(text1, colour, text2);
    }
}

// Priority: a guide line first (a vertical guide gives the horizontal split cursor), then a node
// mark, then a frame handle, the last only while the frame is shown.
PageCursor EditHover::CursorAt(TPoint device, int nodeMark) const {
    if (const GuideHit guide = GuideAt(page_, device); guide.Index >= 0) {
        return guide.Vertical ? PageCursor::SplitHorizontal : PageCursor::SplitVertical;
    }
    if (nodeMark >= 0) {
        return PageCursor::Node;
    }
    if (page_.FrameShown) {
        if (const int handle = HandleAt(page_, device); handle >= 0) {
            return HandleCursor(handle, page_.RotateMode);
        }
    }
    return PageCursor::Default;
}

void EditHover::Update(const PointerEvent& event) {
    const TPoint device = event.Device;
    // The mark a press here would grab is drawn enlarged.
    const int nodeMark = NodeMarkAt(page_, device);
    SetHoverNodeMark(page_, nodeMark);
    PageCursor cursor = CursorAt(device, nodeMark);

    // The hints use the top-level object; the link lookup below descends into groups.
    TElement* e = page_.ObjectAt(device);
    if (e != nullptr && e->TypeCode == tcComponent) {
        const auto& component = static_cast<const TElemComponent&>(*e);
        SetHint(component.DesignatorText->ShownText, clNavy, component.ValueText->ShownText);
    } else if (e != nullptr && e->TypeCode == tcPolyline) {
        const double length = PolylineLength(static_cast<const TElemPolyline&>(*e));
        // The length is divided by 10 and multiplied by the page scale before formatting: 250
        // units at Scale 1 are formatted as 25, followed by the unit name.
        SetHint(LengthLabel(), clNavy,
                page_.FormatLength(length / 10.0 * page_.Scale, false) + QLatin1Char(' ') + page_.UnitName());
    } else {
        // An empty hint clears it; SetHint's comparison sends the clearing only once.
        SetHint({}, 0, {});
    }

    UpdateLink(e, device);
    // A link outranks the guide, node and handle cursors.
    if (page_.HoverLinkKind != 0) {
        cursor = PageCursor::Link;
    }
    // With Alt held over a segment of a selected object that has midpoint marks, the cross cursor
    // wins even over a link.
    if (event.Modifiers.testFlag(Qt::AltModifier) && e != nullptr && e->Selected && HasMidpointMarks(*e)) {
        Canvas& canvas = page_.SharedCanvas();
        page_.PrepareCanvas(canvas);
        if (e->SegmentAt(canvas, device) >= 0) {
            cursor = PageCursor::Cross;
        }
        page_.PrepareCanvas(canvas);
    }
    SetCursor(cursor);
}

void EditHover::UpdateLink(TElement* object, TPoint device) {
    const LinkHit hit = LinkIn(page_, object, device);
    // HoverLinkHint is cleared only when the link changes, so the hint fetched by OnLinkHover
    // stays while the mouse moves over the same text.
    if (hit.Text != page_.HoverLink || hit.Kind != page_.HoverLinkKind) {
        page_.HoverLink = hit.Text;
        page_.HoverLinkKind = hit.Kind;
        page_.HoverLinkHint.clear();
        if (hit.Kind == lmJumpTarget && page_.OnLinkHover) {
            // The window looks the target text up and puts it into HoverLinkHint.
            page_.OnLinkHover();
        }
    }
    if (hit.Text == nullptr) {
        if (boxShown_) {
            boxShown_ = false;
            page_.OverlayChanged();
        }
        return;
    }
    // The box sits 30 pixels right of the mouse and 3 above it. Because the anchor follows the
    // mouse, each move over a link changes it and causes a redraw.
    const TPoint anchor{device.X + kBoxOffsetX, device.Y + kBoxOffsetY};
    QString text = LinkBoxText(page_, *hit.Text, hit.Kind);
    const bool external = hit.Kind == lmExternalLink;
    if (boxShown_ && anchor == boxAnchor_ && text == boxText_ && external == boxExternal_) {
        return;
    }
    boxShown_ = true;
    boxAnchor_ = anchor;
    boxText_ = std::move(text);
    boxExternal_ = external;
    page_.OverlayChanged();
}

// Cursor and hint texts are left as they were; only the node mark, the page's link fields and the
// box are reset.
void EditHover::Clear() {
    SetHoverNodeMark(page_, -1);
    page_.HoverLink = nullptr;
    page_.HoverLinkKind = 0;
    page_.HoverLinkHint.clear();
    if (boxShown_) {
        boxShown_ = false;
        page_.OverlayChanged();
    }
}

void EditHover::PaintOverlay(Canvas& canvas) const {
    if (!boxShown_) {
        return;
    }
    QPainter& painter = canvas.Painter();
    painter.save();
    // SourceOver makes the box paint normally whatever composition mode the canvas held; save and
    // restore bring that mode back.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QFont font = QGuiApplication::font();
    const QFontMetrics metrics(font);
    // The box fits the text plus margins: a text 100 pixels wide gives a box 108 wide.
    const int width = metrics.horizontalAdvance(boxText_) + 2 * kBoxTextLeft;
    const int height = metrics.height() + 2 * kBoxTextTop;
    const QRect box(boxAnchor_.X, boxAnchor_.Y, width, height);
    painter.fillRect(box, ToQColor(boxExternal_ ? kExternalLinkColour : clSkyBlue));
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(QPoint(box.left() + kBoxTextLeft, box.top() + kBoxTextTop + metrics.ascent()), boxText_);
    painter.restore();
}

} // namespace korvo
