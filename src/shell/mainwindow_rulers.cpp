// The rulers round the drawing area, the corner that sets the zero point, the status bar's grid,
// scale and zoom labels, and the grid and zoom menus.
#include "dialogs/settingsdialog.h"
#include "dialogs/valueinputdialog.h"
#include "editor/page.h"
#include "editor/snapping.h"
#include "shell/mainwindow.h"
#include "shell/pageview.h"
#include "shell/rulerscale.h"
#include "shell/texts.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <cmath>

namespace korvo {

namespace {

// The spacings of the grid menu, in page units (0.1 to 10 mm).
constexpr std::array<std::int32_t, 8> kGridSpacings = {1, 2, 5, 10, 20, 25, 50, 100};

// The zoom label shows the zoom × 3.33.
constexpr double kZoomFactor = 3.33;

// Watches a widget for the mouse: entering and leaving it, and a click of the left button.
class TMouseWatch : public QObject {
public:
    TMouseWatch(QWidget* watched, std::function<void(bool inside)> hover,
                std::function<void(QPoint globalPos)> click)
        : QObject(watched), hover_(std::move(hover)), click_(std::move(click)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Enter:
            if (hover_) {
                hover_(true);
            }
            break;
        case QEvent::Leave:
            if (hover_) {
                hover_(false);
            }
            break;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (click_ && mouse->button() == Qt::LeftButton) {
                const QPointF global = mouse->globalPosition();
                click_(QPoint(int(std::floor(global.x())), int(std::floor(global.y()))));
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> hover_;
    std::function<void(QPoint)> click_;
};

QLocale LabelLocale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// "dX: " and "dY: " with a length in page units shown in millimetres with one decimal.
QString ZeroPointText(const char* caption, double pageUnits) {
    return QLatin1StringView(caption) + LabelLocale().toString(pageUnits / 10, 'f', 1);
}

} // namespace

// --- Building --------------------------------------------------------------------------------------

void TMainWindow::BuildRulers(QWidget* drawingArea) {
    rulerCorner_ = new TRulerCorner(drawingArea);
    rulerCorner_->setObjectName(QStringLiteral("RulerCorner"));
    horizontalRuler_ = new TRuler(Qt::Horizontal, drawingArea);
    horizontalRuler_->setObjectName(QStringLiteral("HorizontalRuler"));
    verticalRuler_ = new TRuler(Qt::Vertical, drawingArea);
    verticalRuler_->setObjectName(QStringLiteral("VerticalRuler"));
    const auto white = [this] { return settings_.RulersWhite; };
    rulerCorner_->WhiteGround = white;
    for (TRuler* ruler : {horizontalRuler_, verticalRuler_}) {
        ruler->WhiteGround = white;
        // While a document is read, only the page it shows already.
        ruler->Page = [this]() -> const TEditor* {
            return readingPages_ ? pageView_->Page() : CurrentPage();
        };
    }
    // The drawing area's pixel 0 seen from each ruler: the rulers and the page view share the
    // column and the row of the drawing area, the view's frame lies between.
    horizontalRuler_->Origin = [this] {
        return pageView_ == nullptr ? 2
                                    : pageView_->viewport()->mapTo(this, QPoint()).x() -
                                          horizontalRuler_->mapTo(this, QPoint()).x();
    };
    verticalRuler_->Origin = [this] {
        return pageView_ == nullptr ? 2
                                    : pageView_->viewport()->mapTo(this, QPoint()).y() -
                                          verticalRuler_->mapTo(this, QPoint()).y();
    };
    rulerCorner_->Pressed = [this](QMouseEvent* event) { ZeroPointPressed(event); };
    rulerCorner_->Moved = [this](QMouseEvent* event) { ZeroPointMoved(event); };
    rulerCorner_->Released = [this](QMouseEvent* event) { ZeroPointReleased(event); };
    rulerCorner_->MenuRequested = [this](QPoint at) { PopupMenu(*Menu(CommandPlace::OriginPopup), at); };
}

void TMainWindow::RouteRulers() {
    using enum CommandId;
    // The grid menu; the grid button opens the settings dialog on its grid page and drops the
    // menu down.
    gridMenu_ = new QMenu(this);
    gridMenu_->setObjectName(QStringLiteral("GridMenu"));
    for (const std::int32_t spacing : kGridSpacings) {
        QAction* item = gridMenu_->addAction(QString());
        item->setData(spacing);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, spacing] { ChooseGrid(spacing); });
    }
    connect(gridMenu_, &QMenu::aboutToShow, this, [this] {
        const TEditor* page = CurrentPage();
        for (QAction* item : gridMenu_->actions()) {
            const std::int32_t spacing = item->data().toInt();
            item->setChecked(page != nullptr && page->Grid == spacing);
            if (page != nullptr) {
                item->setText(GridMenuCaption(spacing, page->Scale, page->UnitName()));
            }
        }
    });
    Route(Grid, [this] { OpenSettingsDialog(static_cast<int>(SettingsPage::Grid)); });
    if (auto* gridButton = commandToolBar_ != nullptr
                               ? qobject_cast<QToolButton*>(commandToolBar_->widgetForAction(Action(Grid)))
                               : nullptr) {
        gridButton->setMenu(gridMenu_);
        gridButton->setPopupMode(QToolButton::MenuButtonPopup);
    }

    // The corner menu.
    int corner = 0;
    for (const CommandId id : {OriginTopLeft, OriginBottomLeft, OriginTopRight, OriginBottomRight}) {
        Route(id, [this, corner] { SetZeroPointCorner(corner); });
        ++corner;
    }

    // The zoom menu offers the zooms to objects only when the page has some.
    connect(Menu(CommandPlace::ZoomPopup), &QMenu::aboutToShow, this, [this] {
        const TEditor* page = CurrentPage();
        SetCommandEnabled({ZoomElements, ZoomSelection}, page != nullptr && !page->Objects.empty());
    });

    // The labels turn red under the mouse; a click opens what they stand for.
    const auto scaleHover = [this](bool inside) {
        SetLabelHighlighted(status_.Scale, inside);
        SetLabelHighlighted(status_.Unit, inside);
    };
    for (QLabel* label : {status_.Scale, status_.Unit}) {
        new TMouseWatch(label, scaleHover,
                        [this](QPoint) { OpenSettingsDialog(static_cast<int>(SettingsPage::Scale)); });
    }
    new TMouseWatch(
        status_.Grid, [this](bool inside) { SetLabelHighlighted(status_.Grid, inside); },
        [this](QPoint at) { OpenGridMenu(at); });
    new TMouseWatch(
        status_.Zoom, [this](bool inside) { SetLabelHighlighted(status_.Zoom, inside); },
        [this](QPoint) { AskZoomFactor(); });
    // The cursor marks go when the mouse leaves the drawing area.
    new TMouseWatch(pageView_->viewport(),
                    [this](bool inside) {
                        if (!inside) {
                            ShowCursorMarks(std::nullopt);
                        }
                    },
                    {});
}

// --- Rulers ------------------------------------------------------------------------------------------

void TMainWindow::RepaintRulers() {
    horizontalRuler_->update();
    verticalRuler_->update();
    rulerCorner_->update();
}

void TMainWindow::ShowCursorMarks(std::optional<TPoint> device) {
    horizontalRuler_->SetCursorMark(device ? std::optional<int>(device->X) : std::nullopt);
    verticalRuler_->SetCursorMark(device ? std::optional<int>(device->Y) : std::nullopt);
}

// --- Labels ------------------------------------------------------------------------------------------

void TMainWindow::SetLabelHighlighted(QLabel* label, bool highlighted) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, highlighted ? QColor(Qt::red) : QColor(Qt::black));
    label->setPalette(palette);
}

void TMainWindow::UpdateGridLabel() {
    const TEditor* page = CurrentPage();
    if (page == nullptr) {
        return;
    }
    status_.Grid->setText(GridLabelText(page->Grid, page->Scale, page->UnitName(), language_));
}

void TMainWindow::UpdateScaleLabels() {
    const TEditor* page = CurrentPage();
    if (page == nullptr) {
        return;
    }
    status_.Scale->setText(ScaleLabelText(page->Scale));
    status_.Unit->setText(page->UnitName());
}

// --- Grid ------------------------------------------------------------------------------------------------

void TMainWindow::OpenGridMenu(QPoint globalPos) {
    PopupMenu(*gridMenu_, globalPos);
}

void TMainWindow::ChooseGrid(std::int32_t spacing) {
    TEditor* page = CurrentPage();
    if (page == nullptr) {
        return;
    }
    page->SetGrid(spacing);
    // A grid chosen while the grid is switched off is shown.
    if (page->Grid == spacing && display_.GridContrast == 0) {
        display_.GridContrast = 1;
        page->Repaint();
    }
    UpdateGridLabel();
}

// --- Zoom --------------------------------------------------------------------------------------------

void TMainWindow::AskZoomFactor() {
    TEditor* page = CurrentPage();
    if (page == nullptr) {
        return;
    }
    ValueInputDialog dialog(TValueInput::ZoomFactor, std::nearbyint(double(page->Zoom) * 333) / 100, this);
    dialog.ShowRefusal = [this](const QString& message) { ShowMessage(QMessageBox::Information, message); };
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    page->ZoomAndCentre(float(dialog.Value() / kZoomFactor), page->VisibleCentre());
    ShowZoom(page->Zoom);
    RepaintRulers();
}

// --- Zero point --------------------------------------------------------------------------------------

void TMainWindow::ShowZeroPointLabels(const TEditor& page) {
    status_.DeltaX->setText(ZeroPointText("dX: ", page.ZeroPoint.X));
    status_.DeltaY->setText(ZeroPointText("dY: ", page.ZeroPoint.Y));
}

void TMainWindow::ZeroPointPressed(QMouseEvent* event) {
    TEditor* page = CurrentPage();
    if (page == nullptr || event->button() != Qt::LeftButton) {
        return;
    }
    rulerCorner_->setCursor(Qt::SizeAllCursor);
    // The page's cross-hair shows the zero point while it moves; the tool's own comes back after.
    // (A press while a drag seems to run means its release went astray: the drag starts again.)
    if (!zeroPointDrag_.Active) {
        zeroPointDrag_.CrossHairDrawn = page->CrossHair.Drawn;
        zeroPointDrag_.CrossHairPosition = page->CrossHair.Position;
    }
    zeroPointDrag_.Active = true;
    zeroPointDrag_.EnteredPage = false;
    page->CrossHair.Position = page->ZeroPoint;
    page->CrossHair.Drawn = true;
    page->RepaintView();
    ShowZeroPointLabels(*page);
}

void TMainWindow::ZeroPointMoved(QMouseEvent* event) {
    TEditor* page = CurrentPage();
    if (page == nullptr || !zeroPointDrag_.Active) {
        return;
    }
    const QPointF global = event->globalPosition();
    const QPoint at = pageView_->viewport()->mapFromGlobal(
        QPoint(int(std::floor(global.x())), int(std::floor(global.y()))));
    const TRect control = page->ControlRect();
    const QRect visible = pageView_->viewport()->rect().intersected(
        QRect(QPoint(control.Left, control.Top), QPoint(control.Right - 1, control.Bottom - 1)));
    // Nothing happens until the mouse reached the visible part of the sheet once.
    if (!zeroPointDrag_.EnteredPage) {
        if (!visible.contains(at)) {
            return;
        }
        zeroPointDrag_.EnteredPage = true;
    }
    TPointF p = SnapPoint(*page, page->DeviceToPage({at.x(), at.y()}),
                          event->modifiers().testFlag(Qt::ControlModifier));
    // Left of or above the visible sheet counts as its edge at 0.
    if (at.x() < visible.left() || p.X < 0) {
        p.X = 0;
    }
    if (at.y() < visible.top() || p.Y < 0) {
        p.Y = 0;
    }
    TPointF& zero = page->ZeroPoint;
    bool changed = false;
    if (std::abs(double(p.X) - zero.X) > 0.05) {
        zero.X = float(std::nearbyint(p.X));
        changed = true;
    }
    if (std::abs(double(p.Y) - zero.Y) > 0.05) {
        zero.Y = float(std::nearbyint(p.Y));
        changed = true;
    }
    if (changed) {
        page->CrossHair.Position = zero;
        page->RepaintView();
        ShowZeroPointLabels(*page);
    }
}

void TMainWindow::ZeroPointReleased(QMouseEvent* event) {
    if (!zeroPointDrag_.Active || event->button() != Qt::LeftButton) {
        return;
    }
    zeroPointDrag_.Active = false;
    rulerCorner_->unsetCursor();
    if (TEditor* page = CurrentPage()) {
        page->CrossHair.Drawn = zeroPointDrag_.CrossHairDrawn;
        page->CrossHair.Position = zeroPointDrag_.CrossHairPosition;
        // The grid is anchored at the zero point.
        page->Repaint();
    }
    RepaintRulers();
    status_.DeltaX->clear();
    status_.DeltaY->clear();
}

void TMainWindow::SetZeroPointCorner(int corner) {
    TEditor* page = CurrentPage();
    if (page == nullptr) {
        return;
    }
    const bool right = corner >= 2;
    const bool bottom = corner % 2 == 1;
    page->ZeroPoint =
        TPointF{right ? float(page->PageWidth) * 10 : 0.0f, bottom ? float(page->PageHeight) * 10 : 0.0f};
    page->Repaint();
    RepaintRulers();
    status_.DeltaX->clear();
    status_.DeltaY->clear();
}

} // namespace korvo
