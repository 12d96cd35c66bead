#include "objects/contact.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/processstate.h"
#include "objects/svg.h"

namespace korvo {

TElemContact::TElemContact() {
    TypeCode = tcContact;
    Font.Height = kContactFontHeight;
    SetHeight(kContactFontHeight);
    LayoutDirty = true;
}

TElemContact::TElemContact(TToRead) : TElemText(kToRead) {
    TypeCode = tcContact;
    Font.Height = kContactFontHeight;
}

void TElemContact::ShowNameOrText() {
    const QString& wanted = State().ComponentEditorActive ? ContactName : ContactText;
    if (wanted == Text) {
        return;
    }
    // Showing the name or the text is no change of format: the font keeps its height even where the
    // frame's height, measured far out on the page, is not exact.
    const TTextFrame before = Frame;
    const std::int32_t fontHeight = Font.Height;
    ApplyFormat(wanted, Font, Alignment, TextHeight());
    Font.Height = fontHeight;
    if (State().ComponentEditorActive) {
        switched_ = SwitchedFrames{before, Frame};
    } else {
        switched_.reset();
    }
}

void TElemContact::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    TElemText::Draw(canvas);
    if (ShowFrame) {
        const TColor colour = DrawnColor(Font.Color);
        DrawFrameOutline(canvas, Frame, CanvasPen::Cosmetic(colour, 0, PenStyle::Solid));
        PrepareHostCanvas(nullptr);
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
        if (switched_ && switched_->name == Frame) {
            copy.Frame = switched_->text;
            copy.SetText(ContactText);
        } else {
            copy.SetText(Text);
            copy.ApplyFormat(ContactText, Font, Alignment, TextHeight());
            copy.Font.Height = Font.Height;
        }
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

// --- SVG -------------------------------------------------------------------------------------------

void TElemContact::WriteSvg(TSVG& svg) {
    if (!Visible) {
        return;
    }
    TElemText::WriteSvg(svg);
    if (ShowFrame) {
        const ScopedValue scale(svg.NumberScale, 100);
        svg.AddPolygon(Frame, std::nullopt, Font.Color, 1, 0);
    }
}

} // namespace korvo
