// The contact (TElemContact): a pin of a component symbol. It is a text with a contact name, the
// text shown outside the component editor, and an optional frame round it.
#pragma once

#include "objects/text.h"

#include <optional>

namespace korvo {

// Height of a new contact's font in page units.
inline constexpr std::int32_t kContactFontHeight = 18;

class TElemContact : public TElemText {
public:
    TElemContact();
    explicit TElemContact(TToRead);

    bool ShowFrame = false;
    // The name the component editor shows and numbers ("C1", or "K1" in German).
    QString ContactName;
    // The text shown outside the component editor.
    QString ContactText;

    // Shows ContactName while the component editor is open, else ContactText, keeping font,
    // alignment and height.
    void ShowNameOrText();

    void Draw(Canvas& canvas) override;
    // The text, and its frame when shown.
    void WriteSvg(TSVG& svg) override;
    // The text record (with ContactText as the text while the component editor is open), then
    // ContactName as a counted string.
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;

private:
    // The frames of the contact showing ContactText and showing ContactName, taken when
    // ShowNameOrText switched to the name: while the frame is untouched, the record gets the text's
    // frame exactly as it was, so that reading and writing in the editor keeps the bytes.
    struct SwitchedFrames {
        TTextFrame text{};
        TTextFrame name{};
    };
    std::optional<SwitchedFrames> switched_;
};

} // namespace korvo
