// What the mouse shows over a page in edit mode while no button is held: the cursor shape for what
// lies under it (guide lines, node marks, handles, links, segments), the hint texts of the object
// under it (a component's designator and value, a polyline's length) and, over a text with a link,
// a floating box with the link's target. The linked text is remembered on the page for the window
// (TEditor::HoverLink), so that a double click can follow it.
#pragma once

#include "editor/tools/pagecursor.h"
#include "editor/tools/pointerevent.h"
#include "objects/geometry.h"

#include <QString>

namespace korvo {

class Canvas;
class TEditor;
class TElement;
class TElemText;

// The link of a text: 2 internal link (a link name), 3 external link (an address, or a shown text
// that is one), 1 jump target; 0 for none. A text with several counts as the first of these.
[[nodiscard]] int LinkKindOf(const TElemText& text);

// The object at a device point; inside a group the innermost one that is hit.
[[nodiscard]] TElement* InnermostObjectAt(TEditor& page, TPoint device);
// The same below an object already found at the point (itself when it is no group).
[[nodiscard]] TElement* InnermostObjectIn(TEditor& page, TElement& object, TPoint device);

struct LinkHit {
    TElemText* Text = nullptr;
    int Kind = 0;
};
// The text with a link at a device point (inside groups too), with its link kind.
[[nodiscard]] LinkHit LinkAt(TEditor& page, TPoint device);
// The same for the object already found at the point (null: none).
[[nodiscard]] LinkHit LinkIn(TEditor& page, TElement* object, TPoint device);

// The texts of the hint box of a link: for kind 1 the target text the window supplied, for kind 2
// the link name, for kind 3 "External link: " and the address.
[[nodiscard]] QString LinkBoxText(const TEditor& page, const TElemText& text, int kind);

class EditHover {
public:
    explicit EditHover(TEditor& page) : page_(page) {}

    // A move without button and gesture: cursor, hint texts, link and its box follow the mouse.
    void Update(const PointerEvent& event);
    // The mouse left the hover (a press, another mode): the link is forgotten and its box goes.
    void Clear();
    // Asks the window for a cursor shape unless it shows it already.
    void SetCursor(PageCursor cursor);

    [[nodiscard]] bool HasOverlay() const { return boxShown_; }
    // The link's box, drawn over the scene.
    void PaintOverlay(Canvas& canvas) const;

private:
    // The cursor over a device point, with the node mark under it (−1 for none).
    [[nodiscard]] PageCursor CursorAt(TPoint device, int nodeMark) const;
    void SetHint(const QString& text1, TColor colour, const QString& text2);
    void UpdateLink(TElement* object, TPoint device);

    TEditor& page_;
    PageCursor cursor_ = PageCursor::Default;
    bool cursorSent_ = false;
    QString hint1_;
    QString hint2_;
    TColor hintColour_ = 0;
    bool hintSent_ = false;
    bool boxShown_ = false;
    TPoint boxAnchor_;
    QString boxText_;
    bool boxExternal_ = false;
};

} // namespace korvo
