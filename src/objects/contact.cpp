#include "objects/contact.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/processstate.h"

namespace korvo {

TElemContact::TElemContact() {
    TypeCode = tcContact;
    Font.Height = kContactFontHeight;
    SetHeight(kContactFontHeight);
    LayoutDirty = true;
}

void TElemContact::ShowNameOrText() {
    const QString& wanted = State().ComponentEditorActive ? ContactName : ContactText;
    if (wanted != Text) {
        ApplyFormat(wanted, Font, Alignment, TextHeight());
    }
}

void TElemContact::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    TElemText::Draw(canvas);
    if (ShowFrame) {
        const TColor colour = Selected ? State().SelectionColor : Font.Color;
        DrawFrameOutline(canvas, Frame, CanvasPen::Cosmetic(colour, 0, PenStyle::Solid));
        if (OnPrepareCanvas) {
            OnPrepareCanvas(nullptr);
        }
    }
}

void TElemContact::SaveToStream(StreamWriter& out) const {
    if (State().ComponentEditorActive && Text != ContactText) {
        // The editor shows the name; the record keeps the contact's text. Write it through a copy
        // formatted with that text, so that writing leaves the contact itself untouched.
        TElemText copy;
        copy.NoLine = NoLine;
        copy.NoFill = NoFill;
        copy.LineWidth = LineWidth;
        copy.LineColor = LineColor;
        copy.LineStyle = LineStyle;
        copy.FillColor = FillColor;
        copy.FillStyle = FillStyle;
        copy.Background = Background;
        copy.Frame = Frame;
        copy.Font = Font;
        copy.Alignment = Alignment;
        copy.IsLinkTarget = IsLinkTarget;
        copy.LinkTarget = LinkTarget;
        copy.ExternalLink = ExternalLink;
        copy.SetText(Text);
        copy.ApplyFormat(ContactText, Font, Alignment, TextHeight());
        copy.SaveToStream(out);
    } else {
        TElemText::SaveToStream(out);
    }
    WriteCountedString(out, ContactName);
}

void TElemContact::LoadFromStream(StreamReader& in) {
    TElemText::LoadFromStream(in);
    ContactText = Text;
    ContactName = ReadCountedString(in);
    if (State().ComponentEditorActive) {
        ShowNameOrText();
    }
}

} // namespace korvo
