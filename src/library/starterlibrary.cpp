/*
 * Builds three library pages of stock symbols (passive parts, semiconductors, and switches and
 * relays) and writes each one into a folder as a library page file. TSymbol draws a symbol's
 * objects onto a TEditor page in page units. MakeComponent then selects everything drawn since a
 * remembered object count and turns it into a component with the page's own command, filling in
 * prefix, value and description. AddComponents lays the symbols out 300 units apart on the line
 * kY. The relay page also makes a coil that accepts children, plus two contact components attached
 * to it with SetParent.
 */
#include "library/starterlibrary.h"

#include "editor/page.h"
#include "library/componentcommands.h"
#include "library/componentprops.h"
#include "library/libraryfile.h"
#include "library/librarypages.h"
#include "library/libraryset.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/idallocator.h"
#include "objects/lines.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "objects/text.h"

#include <QDir>

#include <cmath>
#include <functional>
#include <numbers>

namespace korvo {

namespace {

// Symbols are drawn in page units (0.1 mm) on a 2.5 mm raster, with 0.3 mm lines.
constexpr std::int32_t kSymbolLine = 3;

// Draws one symbol's objects onto a page; the component is made from them.
class TSymbol {
public:
    // Only a reference to the page is held, so the page must outlive the TSymbol.
    explicit TSymbol(TEditor& page) : page_(page) {}

    void Line(std::initializer_list<TPointF> points) {
        auto line = std::make_unique<TElemPolyline>();
        for (const TPointF p : points) {
            line->AddPoint(p);
        }
        Style(*line);
        page_.AddObject(std::move(line));
    }
    void Rect(float left, float top, float right, float bottom, bool filled = false) {
        auto rect = std::make_unique<TElemRect>();
        rect->SetRect({left, top, right, bottom});
        Style(*rect);
        Fill(*rect, filled);
        page_.AddObject(std::move(rect));
    }
    void Circle(TPointF centre, float radius, bool filled = false) {
        auto circle = std::make_unique<TElemEllipse>();
        circle->InitFromRect({centre.X - radius, centre.Y - radius, centre.X + radius, centre.Y + radius});
        Style(*circle);
        Fill(*circle, filled);
        page_.AddObject(std::move(circle));
    }
    void Polygon(std::initializer_list<TPointF> points, bool filled) {
        auto polygon = std::make_unique<TElemPolygon>();
        for (const TPointF p : points) {
            polygon->AddPoint(p);
        }
        Style(*polygon);
        Fill(*polygon, filled);
        page_.AddObject(std::move(polygon));
    }
    // An arrow of a light-emitting diode: a short line with a filled head at its end.
    void Arrow(TPointF from, TPointF to) {
        Line({from, to});
        // The head's tip sits on `to`. Its two back corners lie 18 units behind it, at ±0.45 rad
        // either side of the line's direction. For a line pointing straight right, they are at
        // about (to.X − 16.2, to.Y ∓ 7.8).
        const double angle = std::atan2(to.Y - from.Y, to.X - from.X);
        const auto at = [&](double turn, float length) {
            return TPointF{static_cast<float>(to.X - length * std::cos(angle + turn)),
                           static_cast<float>(to.Y - length * std::sin(angle + turn))};
        };
        Polygon({to, at(0.45, 18), at(-0.45, 18)}, true);
    }
    void Label(const QString& text, TPointF at, std::int32_t height) {
        auto label = std::make_unique<TElemText>();
        TTextFont font = label->Font;
        font.Name = QStringLiteral("Arial");
        font.Bold = true;
        // The height is passed to ApplyFormat and is then also written to the label's own font.
        label->ApplyFormat(text, font, 0, height);
        label->Font.Height = height;
        label->SetPosition(at);
        page_.AddObject(std::move(label));
    }
    // A contact name and text beside a connection, in the contact font preset.
    void Contact(const QString& text, TPointF at) {
        auto contact = std::make_unique<TElemContact>();
        // The counter belongs to this TSymbol. AddComponents makes a new one for each symbol, so
        // each component's contacts are named C1, C2 and so on from the start.
        ++contacts_;
        contact->ContactName = QStringLiteral("C") + QString::number(contacts_);
        contact->ContactText = text;
        // Contacts take their font and height from the process-wide ContactDefaults preset rather
        // than from the label settings used in Label.
        const TFontDefault& preset = State().ContactDefaults;
        contact->ApplyFormat(text, TTextFont(preset), 0, preset.Height);
        contact->Font.Height = preset.Height;
        contact->SetPosition(at);
        page_.AddObject(std::move(contact));
    }

private:
    static void Style(TElement& e) {
        e.LineWidth = kSymbolLine;
        e.LineColor = clBlack;
    }
    // An unfilled shape gets NoFill and a white fill colour; a filled one is solid black.
    static void Fill(TElement& e, bool filled) {
        e.NoFill = !filled;
        e.FillColor = filled ? clBlack : clWhite;
    }

    TEditor& page_;
    int contacts_ = 0;
};

struct TStarterComponent {
    const char* Prefix;
    const char* Value;
    const char* Description;
    // Draw receives the symbol's left x. The coil and relay contacts pass an empty Draw, because
    // they are handed straight to MakeComponent, which never calls it.
    std::function<void(TSymbol&, float x)> Draw;
};

// Makes a component of everything drawn since `first` with the page's own command, as a user would.
TElemComponent* MakeComponent(TEditor& page, std::size_t first, const TStarterComponent& entry) {
    // Everything from index `first` to the end of the object list is selected. This includes the
    // contacts, so all of them go into the one component.
    page.DeselectAll();
    for (std::size_t i = first; i < page.Objects.size(); ++i) {
        page.SelectObject(*page.Objects[i], true);
    }
    TElemComponent* c = MakeComponentFromSelection(page);
    // When the command makes no component, nothing is filled in and the caller just moves on to
    // the next symbol.
    if (c == nullptr) {
        return nullptr;
    }
    TComponentFields f = FieldsOf(*c);
    f.Designator = QString::fromUtf8(entry.Prefix);
    // An empty prefix, as for Ground, gives a component that is not numbered automatically, shows
    // no designator and stays out of the parts list.
    f.AutoNumber = f.Designator.size() > 0;
    f.ShowDesignator = f.AutoNumber;
    f.Value = QString::fromUtf8(entry.Value);
    f.Description = QString::fromUtf8(entry.Description);
    f.InPartsList = f.AutoNumber;
    ApplyComponentFields(*c, f, kAllComponentFields, false, {});
    c->SetNumber(0);
    page.DeselectAll();
    return c;
}

void AddComponents(TEditor& page, std::initializer_list<TStarterComponent> entries) {
    // Symbols are at most 200 units wide, so a step of 300 leaves a gap of at least 100. The third
    // symbol, for example, starts at x = 700.
    float x = 100;
    for (const TStarterComponent& entry : entries) {
        TSymbol symbol(page);
        const std::size_t first = page.Objects.size();
        entry.Draw(symbol, x);
        MakeComponent(page, first, entry);
        x += 300;
    }
}

// Symbols reach at most 150 above and below this line, so the first row stays within y 50 to 350.
constexpr float kY = 200; // the symbols' middle line

void Passive(TEditor& page) {
    page.PageName = QStringLiteral("Passive");
    AddComponents(page, {
                            {"R", "1k", "Resistor",
                             [](TSymbol& s, float x) {
                                 s.Line({{x, kY}, {x + 50, kY}});
                                 s.Rect(x + 50, kY - 20, x + 150, kY + 20);
                                 s.Line({{x + 150, kY}, {x + 200, kY}});
                             }},
                            {"C", "100n", "Capacitor",
                             [](TSymbol& s, float x) {
                                 s.Line({{x, kY}, {x + 90, kY}});
                                 s.Line({{x + 90, kY - 50}, {x + 90, kY + 50}});
                                 s.Line({{x + 110, kY - 50}, {x + 110, kY + 50}});
                                 s.Line({{x + 110, kY}, {x + 200, kY}});
                             }},
                            {"L", "10m", "Inductor",
                             [](TSymbol& s, float x) {
                                 s.Line({{x, kY}, {x + 50, kY}});
                                 s.Rect(x + 50, kY - 20, x + 150, kY + 20, true);
                                 s.Line({{x + 150, kY}, {x + 200, kY}});
                             }},
                            {"F", "1A", "Fuse",
                             [](TSymbol& s, float x) {
                                 s.Rect(x + 50, kY - 20, x + 150, kY + 20);
                                 s.Line({{x, kY}, {x + 200, kY}});
                             }},
                            {"H", "24V", "Lamp",
                             [](TSymbol& s, float x) {
                                 s.Line({{x, kY}, {x + 50, kY}});
                                 s.Circle({x + 100, kY}, 50);
                                 // d = 50·√2/2 ≈ 35.36, so both diagonals of the cross end on the
                                 // lamp's circle at 45°.
                                 const float d = 50 * std::numbers::sqrt2_v<float> / 2;
                                 s.Line({{x + 100 - d, kY - d}, {x + 100 + d, kY + d}});
                                 s.Line({{x + 100 - d, kY + d}, {x + 100 + d, kY - d}});
                                 s.Line({{x + 150, kY}, {x + 200, kY}});
                             }},
                            {"X", "", "Terminal",
                             [](TSymbol& s, float x) {
                                 s.Line({{x, kY}, {x + 35, kY}});
                                 s.Circle({x + 50, kY}, 15);
                                 s.Line({{x + 65, kY}, {x + 100, kY}});
                             }},
                            {"", "", "Ground",
                             [](TSymbol& s, float x) {
                                 s.Line({{x + 50, kY - 100}, {x + 50, kY}});
                                 s.Line({{x, kY}, {x + 100, kY}});
                                 s.Line({{x + 15, kY + 20}, {x + 85, kY + 20}});
                                 s.Line({{x + 30, kY + 40}, {x + 70, kY + 40}});
                             }},
                        });
}

void Semiconductors(TEditor& page) {
    page.PageName = QStringLiteral("Semiconductors");
    const auto diode = [](TSymbol& s, float x) {
        s.Line({{x, kY}, {x + 70, kY}});
        s.Polygon({{x + 70, kY - 40}, {x + 70, kY + 40}, {x + 130, kY}}, true);
        s.Line({{x + 130, kY - 40}, {x + 130, kY + 40}});
        s.Line({{x + 130, kY}, {x + 200, kY}});
    };
    // The ring has its centre at x + 100 with radius 70. The base bar is at x + 70, and the
    // collector and emitter leave it at ±20 and bend out to the top and bottom.
    const auto transistor = [](TSymbol& s, float x, bool npn) {
        s.Circle({x + 100, kY}, 70);
        s.Line({{x, kY}, {x + 70, kY}});
        s.Line({{x + 70, kY - 40}, {x + 70, kY + 40}});
        s.Line({{x + 70, kY - 20}, {x + 130, kY - 60}, {x + 130, kY - 100}});
        s.Line({{x + 70, kY + 20}, {x + 130, kY + 60}, {x + 130, kY + 100}});
        // The emitter's arrow points out of an NPN transistor and into a PNP one.
        if (npn) {
            s.Polygon({{x + 130, kY + 60}, {x + 104, kY + 58}, {x + 116, kY + 40}}, true);
        } else {
            s.Polygon({{x + 72, kY + 20}, {x + 98, kY + 22}, {x + 86, kY + 40}}, true);
        }
    };
    AddComponents(
        page,
        {
            {"D", "1N4148", "Diode", diode},
            {"D", "red", "LED",
             [diode](TSymbol& s, float x) {
                 // The LED is the diode with two arrows added above its bar, both pointing up and
                 // to the right, away from the symbol.
                 diode(s, x);
                 s.Arrow({x + 110, kY - 50}, {x + 140, kY - 90});
                 s.Arrow({x + 135, kY - 40}, {x + 165, kY - 80});
             }},
            {"Q", "BC547", "NPN transistor", [transistor](TSymbol& s, float x) { transistor(s, x, true); }},
            {"Q", "BC557", "PNP transistor", [transistor](TSymbol& s, float x) { transistor(s, x, false); }},
        });
}

// A make contact (normally open) from (x, top) down to (x, top + 200).
void MakeContact(TSymbol& s, float x, float top) {
    // The gap between top + 70 and top + 130 is bridged by a blade that slants left and does not
    // reach the lower lead.
    s.Line({{x, top}, {x, top + 70}});
    s.Line({{x, top + 70}, {x - 40, top + 130}});
    s.Line({{x, top + 130}, {x, top + 200}});
}

// A break contact (normally closed).
void BreakContact(TSymbol& s, float x, float top) {
    // The short hook at top + 70 lets the slanted blade cross the line, which draws the contact as
    // closed.
    s.Line({{x, top}, {x, top + 70}});
    s.Line({{x, top + 70}, {x + 20, top + 70}});
    s.Line({{x + 20, top + 70}, {x - 20, top + 130}});
    s.Line({{x, top + 130}, {x, top + 200}});
}

void SwitchesAndRelays(TEditor& page) {
    page.PageName = QStringLiteral("Switches and relays");
    AddComponents(page, {
                            {"S", "", "Switch",
                             [](TSymbol& s, float x) {
                                 // The contact texts 13 and 14 sit beside the upper and lower ends
                                 // of the contact.
                                 MakeContact(s, x + 100, kY - 100);
                                 s.Contact(QStringLiteral("13"), {x + 110, kY - 100});
                                 s.Contact(QStringLiteral("14"), {x + 110, kY + 70});
                             }},
                            {"S", "", "Push button",
                             [](TSymbol& s, float x) {
                                 MakeContact(s, x + 100, kY - 100);
                                 s.Line({{x + 80, kY}, {x + 20, kY}});
                                 s.Line({{x + 20, kY - 20}, {x + 20, kY + 20}});
                                 s.Contact(QStringLiteral("13"), {x + 110, kY - 100});
                                 s.Contact(QStringLiteral("14"), {x + 110, kY + 70});
                             }},
                            {"M", "0.37kW", "Motor",
                             [](TSymbol& s, float x) {
                                 s.Line({{x + 100, kY - 150}, {x + 100, kY - 70}});
                                 s.Circle({x + 100, kY}, 70);
                                 s.Label(QStringLiteral("M"), {x + 78, kY - 30}, 60);
                             }},
                        });

    // A relay coil that accepts its contacts as children: a make and a break contact.
    const float x = 100;
    const float y = 600;
    TSymbol coil(page);
    // `first` is also captured by reference and reassigned in `child`, so each MakeComponent
    // collects only the objects drawn since its own start.
    std::size_t first = page.Objects.size();
    coil.Line({{x + 100, y - 100}, {x + 100, y - 40}});
    coil.Rect(x + 60, y - 40, x + 140, y + 40);
    coil.Line({{x + 100, y + 40}, {x + 100, y + 100}});
    coil.Contact(QStringLiteral("A1"), {x + 110, y - 100});
    coil.Contact(QStringLiteral("A2"), {x + 110, y + 70});
    TElemComponent* parent = MakeComponent(page, first, {"K", "24V DC", "Relay coil", {}});
    if (parent == nullptr) {
        return;
    }
    // Both settings are applied before the children are made, so the parent already has them when
    // SetParent links each contact to it.
    parent->AcceptsChildren = true;
    parent->UniqueId = NewUniqueId();
    // The contacts share the coil's y and have their own TSymbol, so their contact names also
    // start again at C1.
    const auto child = [&](float left, const char* a, const char* b, bool make, const char* description) {
        TSymbol s(page);
        first = page.Objects.size();
        (make ? MakeContact : BreakContact)(s, left + 100, y - 100);
        s.Contact(QString::fromLatin1(a), {left + 110, y - 100});
        s.Contact(QString::fromLatin1(b), {left + 110, y + 70});
        // The empty prefix already turns off numbering in MakeComponent. The fields below then
        // replace the designator and both label texts with the placeholders, and switch the
        // designator on again.
        if (TElemComponent* c = MakeComponent(page, first, {"", "", description, {}})) {
            c->SetParent(parent);
            c->Designator = QStringLiteral("<PARENT_ID>");
            SetLabelText(*c->DesignatorText, QStringLiteral("<PARENT_ID>"));
            SetLabelText(*c->ValueText, QStringLiteral("<PARENT_VALUE>"));
            c->ShowDesignator = true;
            c->AutoNumber = false;
            c->InPartsList = false;
        }
    };
    // The make contact is placed at x + 400 with terminals 13/14, and the break contact at x + 700
    // with 21/22.
    child(x + 300, "13", "14", true, "Relay make contact");
    child(x + 600, "21", "22", false, "Relay break contact");
}

} // namespace

bool HasNoLibraryPages(const QString& folder) {
    // True when listing the folder finds no library pages, which includes a folder that holds no
    // files at all.
    return ListLibraryPages(folder).empty();
}

QStringList WriteStarterLibrary(const QString& folder) {
    QStringList written;
    // If the folder cannot be created, nothing is built and the list comes back empty.
    if (!QDir().mkpath(folder)) {
        return written;
    }
    // ComponentEditorActive is held false through a ScopedValue while the pages are built and
    // written.
    const ScopedValue editorOff(State().ComponentEditorActive, false);
    // The three builders run in a fixed order, each on a new, empty page.
    for (const auto& build : {Passive, Semiconductors, SwitchesAndRelays}) {
        TEditor page;
        build(page);
        // The separator is added here so that FreeLibraryFileName gets a folder ending in '/' even
        // when the caller's folder lacks it.
        const QString path = FreeLibraryFileName(WithTrailingSeparator(folder));
        // Only pages whose write reports Ok are listed; a failed write is skipped, so fewer than
        // three paths can come back.
        if (WriteLibraryPageFile(page, path).Ok) {
            written << path;
        }
    }
    return written;
}

} // namespace korvo
