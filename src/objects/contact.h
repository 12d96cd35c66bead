// The contact (TElemContact): a pin of a component symbol. It is a text with a contact name, the
// text shown outside the component editor, and an optional frame round it.
#pragma once

#include "objects/text.h"

namespace korvo {

// Height of a new contact's font in page units.
inline constexpr std::int32_t kContactFontHeight = 18;

class TElemContact : public TElemText {
public:
    TElemContact();

    bool ShowFrame = false;
    // The name the component editor shows and numbers ("C1", or "K1" in German).
    QString ContactName;
    // The text shown outside the component editor.
    QString ContactText;

    // Shows ContactName while the component editor is open, else ContactText, keeping font,
    // alignment and height.
    void ShowNameOrText();

    void Draw(Canvas& canvas) override;
    // The text record (with ContactText as the text while the component editor is open), then
    // ContactName as a counted string.
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;
};

} // namespace korvo
