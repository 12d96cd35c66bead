// The drawing modes driven by synthetic pointer events: text, solder point, picture (and the
// window's "Import picture..."), special shape, zoom and measure, checked by the page's bytes, its
// undo history, the selection and the view.
#include "editor/specialshape.h"
#include "editor/tools/measuretool.h"
#include "objects/bitmap.h"
#include "objects/processstate.h"
#include "objects/text.h"
#include "support/object_builders.h"
#include "support/pointer_page.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace korvo {
namespace {

using test::PageBytes;

// Each test starts from the page that PointerPage::SetUp builds. The fixture counts OnModified and
// OnModeFinished calls, collects read-error messages, and keeps a temporary directory for picture
// files.
class ClickToolsTest : public test::PointerPage {
protected:
    void SetUp() override {
        PointerPage::SetUp();
        page.OnModified = [this] { ++modified; };
        page.OnModeFinished = [this] { ++modeFinished; };
        page.OnReadError = [this](const QString& message) { errors.push_back(message); };
        // The baseline is taken after the hooks are installed, so ExpectUnchanged compares against
        // the page exactly as SetUp left it.
        before = PageBytes(page);
    }

    // Nothing changed and nothing recorded since SetUp.
    void ExpectUnchanged() {
        EXPECT_EQ(PageBytes(page), before);
        EXPECT_TRUE(page.UndoList.empty());
        // A tool that began an action must not leave a snapshot waiting for a later step, even
        // when the bytes and the history are unchanged.
        EXPECT_TRUE(page.PendingSnapshot.isEmpty());
        // Zero notifications is checked separately, because a page could end up with equal bytes
        // yet still have announced a change.
        EXPECT_EQ(modified, 0);
    }

    // The bytes of a page that holds just these objects.
    static QByteArray BytesOf(std::vector<TElementPtr> objects) {
        // A fresh page is filled with the same objects so the comparison covers the whole page,
        // object order included; the vector's pointers are empty afterwards.
        TEditor expected;
        for (TElementPtr& e : objects) {
            expected.AddObject(std::move(e));
        }
        return PageBytes(expected);
    }

    // Writes a 4 × 2 red BMP and returns its path even if saving failed. EXPECT is used rather
    // than ASSERT because gtest's fatal assertions only work in functions returning void.
    QString WritePicture(const QString& name) {
        const QString path = dir.filePath(name);
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    QByteArray before;
    int modified = 0;
    int modeFinished = 0;
    std::vector<QString> errors;
    // QTemporaryDir removes itself and the files written into it when the fixture is destroyed.
    QTemporaryDir dir;
};

// --- Text ------------------------------------------------------------------------------------------

TEST_F(ClickToolsTest, TextWithoutConfirmedDialogCreatesAndRecordsNothing) {
    page.SetMode(PageMode::Text);
    Click({103, 47}); // no dialog at all
    int asked = 0;
    // Returning false stands for a dialog the user cancelled; the counter shows the hook was
    // reached exactly once.
    page.OnEditNewText = [&asked](TElemText&) {
        ++asked;
        return false;
    };
    Click({103, 47});
    EXPECT_EQ(asked, 1);
    ExpectUnchanged();
    // The press was closed by its release even though nothing was created.
    EXPECT_FALSE(page.LeftDown);
}

TEST_F(ClickToolsTest, ConfirmedTextIsPlacedAtTheSnappedPressAsOneStep) {
    page.SetMode(PageMode::Text);
    std::vector<QString> shown;
    // The new text must arrive with the defaults: the font from State().TextDefaults, alignment 0
    // and no link of either kind. Only then does the hook set the text.
    page.OnEditNewText = [&shown](TElemText& text) {
        shown.push_back(text.Text);
        EXPECT_EQ(text.Font, TTextFont(State().TextDefaults));
        EXPECT_EQ(text.Alignment, 0);
        EXPECT_TRUE(text.LinkTarget.isEmpty() && text.ExternalLink.isEmpty() && !text.IsLinkTarget);
        text.SetText(QStringLiteral("Pump"));
        return true;
    };
    // (103, 47) snaps on the grid of 10 to (100, 50), the position the expected object is given
    // below.
    Click({103, 47});

    auto expected = std::make_unique<TElemText>();
    expected->SetText(QStringLiteral("Pump"));
    expected->SetPosition({100, 50});
    std::vector<TElementPtr> objects;
    objects.push_back(std::move(expected));
    EXPECT_EQ(PageBytes(page), BytesOf(std::move(objects)));
    // Creating and placing the text is one undo step and one modification notice.
    ASSERT_EQ(page.UndoList.size(), 1u);
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(page.Objects[0]->Selected);
    EXPECT_TRUE(page.FrameShown);

    // The first use on the page shows the default label, later ones what the dialog had last.
    Click({200, 200});
    EXPECT_EQ(shown, (std::vector<QString>{DefaultTextLabel(), QStringLiteral("Pump")}));
    EXPECT_EQ(page.UndoList.size(), 2u);
    // Two undos take back both texts and return the page to its baseline bytes.
    page.Undo();
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
}

// --- Solder point ----------------------------------------------------------------------------------

TEST_F(ClickToolsTest, EachConnectionPressIsOneStepWithASolderPoint) {
    page.SetMode(PageMode::Connection);
    // Hovering first draws the crosshair; the second click checks that a press works without a
    // preceding move.
    Hover({103, 47});
    Click({103, 47});
    Click({198, 204}); // pressed without a move before it
    std::vector<TElementPtr> objects;
    objects.push_back(test::Dot({100, 50}));
    objects.push_back(test::Dot({200, 200}));
    // Each press snaps: (103, 47) to (100, 50) and (198, 204) to (200, 200). Each press gives one
    // dot and one undo step.
    EXPECT_EQ(PageBytes(page), BytesOf(std::move(objects)));
    EXPECT_EQ(page.UndoList.size(), 2u);
    EXPECT_EQ(page.Mode(), PageMode::Connection);
    // The tool stays in Connection mode after each press and redraws its crosshair.
    EXPECT_TRUE(page.CrossHair.Drawn);
}

// --- Picture ---------------------------------------------------------------------------------------

TEST_F(ClickToolsTest, PictureLoadsTheChosenFileAtTheSnappedPress) {
    ASSERT_TRUE(dir.isValid());
    const QString good = WritePicture(QStringLiteral("pic.bmp"));
    // The file starts like a BMP but holds no image, so loading it fails.
    const QString bad = dir.filePath(QStringLiteral("bad.bmp"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BM not a bitmap");
    }
    QString chosen;
    // An empty string from the chooser acts as a cancel; the first click below gets it.
    page.OnChoosePictureFile = [&chosen] { return chosen; };
    page.SetMode(PageMode::Picture);

    // Cancelled, then a file that cannot be read: nothing stays, nothing is recorded.
    Click({103, 47});
    chosen = bad;
    Click({103, 47});
    ExpectUnchanged();
    // The cancel reports nothing, and the unreadable file reports the load error text once.
    EXPECT_EQ(errors, std::vector<QString>{TElemBitmap::LoadErrorText()});

    chosen = good;
    Click({103, 47});
    ASSERT_EQ(page.Objects.size(), 1u);
    auto& picture = dynamic_cast<TElemBitmap&>(*page.Objects[0]);
    // The picture's first frame corner is the snapped press, and it keeps its 4 × 2 pixel size.
    EXPECT_EQ(picture.Frame[0], (TPointF{100, 50}));
    EXPECT_EQ(picture.Image.size(), QSize(4, 2));
    EXPECT_TRUE(picture.Selected);
    EXPECT_EQ(page.UndoList.size(), 1u);
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
}

TEST_F(ClickToolsTest, ImportPictureGoesToTheVisibleTopLeftInTheEditedLayer) {
    ASSERT_TRUE(dir.isValid());
    page.SetScrollPosition({233, 117});
    page.SetFormSheetMode(true);
    // Steps and notices are counted from here, so only what ImportPicture itself does is checked.
    const std::size_t steps = page.UndoList.size();
    modified = 0;

    // A missing file returns false and leaves no object, no step and no notice.
    EXPECT_FALSE(page.ImportPicture(dir.filePath(QStringLiteral("missing.bmp"))));
    EXPECT_EQ(page.UndoList.size(), steps);
    EXPECT_TRUE(page.Objects.empty());
    EXPECT_EQ(modified, 0);

    ASSERT_TRUE(page.ImportPicture(WritePicture(QStringLiteral("pic.bmp"))));
    ASSERT_EQ(page.Objects.size(), 1u);
    auto& picture = dynamic_cast<TElemBitmap&>(*page.Objects[0]);
    // The visible top-left (233, 117) snaps on the grid of 10 to (230, 120).
    EXPECT_EQ(picture.Frame[0], (TPointF{230, 120}));
    // The page is in form-sheet mode, so the picture joins that layer as a background object.
    EXPECT_TRUE(picture.Background);
    EXPECT_TRUE(picture.Selected);
    EXPECT_EQ(page.UndoList.size(), steps + 1);
}

// --- Special shape ---------------------------------------------------------------------------------

TEST_F(ClickToolsTest, SpecialShapesFitTheBandOrAreDroppedBelowFiveUnits) {
    // Star and polygon bands are squared by their larger side: (160, 140) gives (160, 160), and
    // (163, 220) gives (220, 220). Tables follow the band unless Shift squares them. A sine band
    // is kept as spanned. A band under five units wide or tall is dropped.
    const struct {
        const char* name;
        int shapePage;
        bool shift;
        TPointF to;
        bool kept;
        TPointF end; // the band's second corner when kept
    } cases[] = {
        {"star squared", sspStar, false, {160, 140}, true, {160, 160}},
        {"polygon squared", sspPolygon, false, {163, 220}, true, {220, 220}},
        {"table as spanned", sspTable, false, {160, 140}, true, {160, 140}},
        {"table with Shift", sspTable, true, {160, 140}, true, {160, 160}},
        {"sine", sspSine, false, {400, 60}, true, {400, 60}},
        {"narrow table", sspTable, false, {103, 200}, false, {}},
        {"small polygon", sspPolygon, false, {103, 104}, false, {}},
    };
    // The page asks OnGetSpecialShape for its parameters on each drag, so changing params.Page
    // between cases changes the shape drawn.
    TSpecialShapeParams params;
    params.TableText = true;
    params.SineWaves = 2;
    page.OnGetSpecialShape = [&params] { return params; };
    page.SetMode(PageMode::SpecialShape);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on an empty page with an empty history.
        page.Objects.clear();
        page.UndoList.clear();
        params.Page = c.shapePage;
        const QByteArray empty = PageBytes(page);
        const Qt::KeyboardModifiers mods = c.shift ? Qt::ShiftModifier : Qt::NoModifier;
        DragAlong({100, 100}, {{130, 130}, c.to}, mods);
        // No snapshot may be left pending, whether the shape was kept or dropped.
        EXPECT_TRUE(page.PendingSnapshot.isEmpty());
        if (!c.kept) {
            EXPECT_EQ(PageBytes(page), empty);
            EXPECT_TRUE(page.UndoList.empty());
            continue;
        }
        // The expected shape is built and fitted with the same functions the page uses, so this
        // compares the band's corners rather than the shape geometry.
        TElementPtr shape = BuildSpecialShape(params);
        FitSpecialShape(*shape, params, {100, 100, c.end.X, c.end.Y});
        std::vector<TElementPtr> objects;
        objects.push_back(std::move(shape));
        EXPECT_EQ(PageBytes(page), BytesOf(std::move(objects)));
        ASSERT_EQ(page.Objects.size(), 1u);
        EXPECT_TRUE(page.Objects[0]->Selected);
        ASSERT_EQ(page.UndoList.size(), 1u);
        page.Undo();
        EXPECT_EQ(PageBytes(page), empty);
    }
    // Dropping or keeping a shape does not end the mode.
    EXPECT_EQ(page.Mode(), PageMode::SpecialShape);
}

// --- Zoom ------------------------------------------------------------------------------------------

TEST_F(ClickToolsTest, ZoomClickBandAndRightClick) {
    page.SetMode(PageMode::Zoom);
    // The tolerance is one device pixel in page units, 1 / Zoom, plus a small margin; at zoom 5.12
    // that is about 0.21.
    auto expectCentre = [this](TPointF p) {
        const TPointF c = page.VisibleCentre();
        EXPECT_NEAR(c.X, p.X, 1 / page.Zoom + 0.01);
        EXPECT_NEAR(c.Y, p.Y, 1 / page.Zoom + 0.01);
    };

    // A click (a band under 9 pixels) zooms in by 1.4 about the release point.
    DragAlong({600, 400}, {{605, 405}});
    EXPECT_FLOAT_EQ(page.Zoom, 1.4f);
    expectCentre({605, 405});

    // A band zooms to its rectangle: 200 × 150 units into a client of 1024 × 768.
    page.SetZoom(1);
    page.SetScrollPosition({0, 0});
    DragAlong({100, 100}, {{300, 250}});
    // 1024 / 200 and 768 / 150 both give 5.12, and the view centres on the band's centre (200,
    // 175).
    EXPECT_NEAR(page.Zoom, 5.12, 1e-4);
    expectCentre({200, 175});

    // A right click zooms out about the point and does not end the mode.
    page.SetZoom(1);
    page.SetScrollPosition({0, 0});
    Press({1500, 1000}, {}, Qt::RightButton);
    Release({1500, 1000}, {}, Qt::RightButton);
    // One right click divides the zoom by 1.4, giving about 0.714.
    EXPECT_FLOAT_EQ(page.Zoom, float(1 / 1.4));
    expectCentre({1500, 1000});
    EXPECT_EQ(modeFinished, 0);
    EXPECT_EQ(page.Mode(), PageMode::Zoom);

    // The limits hold.
    page.SetZoom(kMinZoom);
    Press({600, 400}, {}, Qt::RightButton);
    Release({600, 400}, {}, Qt::RightButton);
    EXPECT_FLOAT_EQ(page.Zoom, kMinZoom);
    // Zooming in from 29 by 1.4 would give 40.6; the zoom is held at kMaxZoom instead.
    page.SetZoom(29);
    page.SetScrollPosition({0, 0});
    // DeviceToPage makes the click land on device pixel (100, 100) at the current zoom.
    Click(page.DeviceToPage({100, 100}));
    EXPECT_FLOAT_EQ(page.Zoom, kMaxZoom);
    // Zooming changes only the view: no bytes, no history, no notice.
    ExpectUnchanged();
}

// --- Measure ---------------------------------------------------------------------------------------

TEST(MeasureTest, ValuesRoundToUnitsAndTheAngleIsTakenFromTheHorizontal) {
    // A 30 × 40 move gives distance 50 and atan(40 / 30) = 53.13°. A negative dx gives the same
    // angle. A move straight along -Y gives 90, not -90. A zero-length move gives angle 0.
    const struct {
        TPointF a;
        TPointF b;
        double dx, dy, distance, angle;
    } cases[] = {
        {{0, 0}, {30, 40}, 30, 40, 50, 53.130102},
        {{100, 50}, {70, 90}, -30, 40, 50, 53.130102},
        {{0, 0}, {1, 1}, 1, 1, 1, 45}, // the angle from the exact distance, not the rounded one
        {{5, 5}, {5, 5}, 0, 0, 0, 0},
        {{0, 0}, {0, -20}, 0, -20, 20, 90},
    };
    for (const auto& c : cases) {
        // DX, DY and Distance are compared exactly because they are rounded to units; the angle is
        // compared within 1e-5.
        const TMeasurement m = Measure(c.a, c.b);
        EXPECT_EQ(m.DX, c.dx);
        EXPECT_EQ(m.DY, c.dy);
        EXPECT_EQ(m.Distance, c.distance);
        EXPECT_NEAR(m.Angle, c.angle, 1e-5);
    }
}

TEST_F(ClickToolsTest, MeasureLabelsInEveryLanguage) {
    // Language 0 has German labels; languages 1 and 2 both read in English.
    const char* labels[kLanguageCount][2] = {
        {"Abstand:", "Winkel:"}, {"Distance:", "Angle:"}, {"Distance:", "Angle:"}};
    for (int language = 0; language < kLanguageCount; ++language) {
        // Each loop pass sets the language index for that pass only.
        const ScopedValue guard(State().LanguageIndex, language);
        // A horizontal measurement gives an angle of 0, so the angle row reads "0 °" in every
        // language. The dX row's label is the same in all of them.
        const auto rows = MeasureRows(page, Measure({0, 0}, {10, 0}));
        EXPECT_EQ(rows[0].Label, QStringLiteral("dX:"));
        EXPECT_EQ(rows[2].Label, QString::fromLatin1(labels[language][0]));
        EXPECT_EQ(rows[3].Label, QString::fromLatin1(labels[language][1]));
        EXPECT_EQ(rows[3].Value, QStringLiteral("0 °"));
    }
}

TEST_F(ClickToolsTest, MeasureShowsTheBoxWhileDraggingAndCreatesNothing) {
    const ScopedValue language(State().LanguageIndex, 1);
    page.SetMode(PageMode::Measure);
    // In Measure mode the page's tool is a MeasureTool.
    auto& tool = dynamic_cast<MeasureTool&>(page.Tool());
    Hover({203, 147});
    EXPECT_TRUE(page.CrossHair.Drawn);
    Press({203, 147});
    // The press at (203, 147) snaps to (200, 150); the press alone does not show the box.
    EXPECT_EQ(tool.MeasureStart(), (TPointF{200, 150}));
    EXPECT_FALSE(tool.Shown());
    Drag({171, 192}); // the grid snap of the position as an offset: (170, 190)
    EXPECT_TRUE(tool.Shown());
    EXPECT_TRUE(page.HasOverlay());
    EXPECT_EQ(tool.MeasureEnd(), (TPointF{170, 190}));
    // While the box is shown, the crosshair is taken away.
    EXPECT_FALSE(page.CrossHair.Drawn);
    // The box lies up-left of the mouse, 20 pixels away.
    EXPECT_EQ(tool.BoxRect(), (TRect{171 - 120, 192 - 82, 171 - 20, 192 - 20}));

    // Offsets of 30 and 40 units show as 3 mm and 4 mm. The distance shows as 5 mm and the angle
    // as 53.1° to one decimal.
    const auto rows = MeasureRows(page, Measure(tool.MeasureStart(), tool.MeasureEnd()));
    const QString expected[4][2] = {
        {"dX:", "3 mm"}, {"dY:", "4 mm"}, {"Distance:", "5 mm"}, {"Angle:", "53.1 °"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Label, expected[i][0]);
        EXPECT_EQ(rows[i].Value, expected[i][1]);
    }
    Release({171, 192});
    // Releasing hides the box, and measuring leaves the page, its history and its notices
    // untouched.
    EXPECT_FALSE(tool.Shown());
    ExpectUnchanged();

    // Near the top-left corner the box turns to the other side.
    Press({30, 30});
    // Up-left of (41, 52) the 100 × 62 box would start at (-79, -30), so it is placed 20 pixels
    // down-right at (61, 72) instead.
    Drag({41, 52});
    EXPECT_EQ(tool.BoxRect(), (TRect{61, 72, 161, 134}));
    Release({41, 52});
}

} // namespace
} // namespace korvo
