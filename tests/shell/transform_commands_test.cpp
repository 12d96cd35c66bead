// The transform commands driven through the main window: the value dialogs with the values kept
// for the run, recolouring with the custom colours file, the align drop-down and the node pop-up.
#include "dialogs/customcolors.h"
#include "dialogs/valueinputdialog.h"
#include "editor/page.h"
#include "objects/binarystream.h"
#include "shell/mainwindow.h"
#include "shell_support.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>

namespace korvo::test {
namespace {

QByteArray ObjectBytes(const TEditor& page) {
    StreamWriter out;
    page.WriteObjects(out, false);
    return out.TakeData();
}

class TransformCommands : public MainWindowTest {
protected:
    // A window whose dialogs are answered with the texts in turn (OK after each); the titles and
    // the texts offered are recorded.
    TMainWindow& Start() {
        TMainWindow& w = StartWindow(1);
        w.ExecDialog = [this](QDialog& dialog) {
            auto* input = qobject_cast<ValueInputDialog*>(&dialog);
            if (input == nullptr || answers_.empty()) {
                return int(QDialog::Rejected);
            }
            titles_ << input->windowTitle();
            offered_ << input->ValueField()->text();
            while (!answers_.isEmpty() && input->result() != QDialog::Accepted) {
                input->ValueField()->setText(answers_.takeFirst());
                input->accept();
            }
            return input->result();
        };
        TEditor& page = Page();
        page.AddObject(Rect(100, 100, 300, 200));
        page.AddObject(Polyline({{400, 100}, {500, 300}}));
        page.SelectAll();
        return w;
    }

    QStringList answers_;
    QStringList titles_;
    QStringList offered_;
};

TEST_F(TransformCommands, TheRotateDialogTurnsTheSelectionAndKeepsTheAngle) {
    TMainWindow& w = Start();
    TEditor expected;
    expected.AddObject(Rect(100, 100, 300, 200));
    expected.AddObject(Polyline({{400, 100}, {500, 300}}));
    expected.SelectAll();
    expected.RotateSelection(180);

    answers_ = {"400", "180"}; // out of range first: a message, and the dialog stays
    ASSERT_TRUE(w.RunCommand(CommandId::Rotate));
    EXPECT_EQ(titles_, QStringList{"Rotate ... °"});
    EXPECT_EQ(offered_, QStringList{"90"});
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].second, "Please enter a number between -360 and 360.");
    EXPECT_EQ(ObjectBytes(Page()), ObjectBytes(expected));
    EXPECT_EQ(w.LastRotationAngle, 180);
    EXPECT_TRUE(w.DocumentModified);
    EXPECT_EQ(Page().UndoList.size(), 1u);

    // Offered again; cancelled, nothing changes.
    const QByteArray turned = ObjectBytes(Page());
    ASSERT_TRUE(w.RunCommand(CommandId::Rotate));
    EXPECT_EQ(offered_.size(), 1); // no answer: the dialog was cancelled before it was filled
    EXPECT_EQ(ObjectBytes(Page()), turned);
    answers_ = {"-90"};
    ASSERT_TRUE(w.RunCommand(CommandId::Rotate));
    EXPECT_EQ(offered_.last(), "180");

    // The tool button turns by 90° about the same centre: back where the dialog's 180° left it.
    w.Action(CommandId::Rotate90)->setEnabled(true);
    w.Action(CommandId::Rotate90)->trigger();
    EXPECT_EQ(ObjectBytes(Page()), turned);
}

TEST_F(TransformCommands, TheScaleDialogKeepsTheFrameTopLeft) {
    TMainWindow& w = Start();
    answers_ = {"50"};
    ASSERT_TRUE(w.RunCommand(CommandId::Scale));
    EXPECT_EQ(titles_, QStringList{"Scale ... %"});
    EXPECT_EQ(offered_, QStringList{"100"});
    EXPECT_EQ(w.LastScalePercent, 50);
    const TRectF frame = Page().SelectionBounds();
    EXPECT_FLOAT_EQ(frame.Left, 100);
    EXPECT_FLOAT_EQ(frame.Top, 100);
    EXPECT_FLOAT_EQ(frame.Right, 300);
    EXPECT_FLOAT_EQ(frame.Bottom, 200);
}

TEST_F(TransformCommands, RecolouringUsesTheCustomColoursFile) {
    TMainWindow& w = Start();
    const QString file = TCustomColorFile(w.Folders().DataFolder).Path();
    QFile::remove(file);
    std::optional<TColor> answer;
    w.ChooseRecolour = [&] { return answer; };

    ASSERT_TRUE(w.RunCommand(CommandId::ColorizeElements)); // cancelled
    EXPECT_TRUE(Page().UndoList.empty());
    EXPECT_FALSE(QFile::exists(file));

    answer = -2147483640; // a system colour
    ASSERT_TRUE(w.RunCommand(CommandId::ColorizeElements));
    EXPECT_EQ(Page().Objects[0]->LineColor, clBlack);
    answer = 0x00FF00;
    ASSERT_TRUE(w.RunCommand(CommandId::ColorizeElements));
    EXPECT_EQ(Page().Objects[1]->LineColor, 0x00FF00);
    EXPECT_EQ(Page().UndoList.size(), 2u);
    EXPECT_TRUE(QFile::exists(file));
    QFile::remove(file);
}

TEST_F(TransformCommands, TheAlignDropDownAndItsItems) {
    TMainWindow& w = Start();
    std::vector<QMenu*> popups;
    w.ShowPopupMenu = [&](QMenu& menu, QPoint) { popups.push_back(&menu); };
    ASSERT_TRUE(w.RunCommand(CommandId::Align));
    EXPECT_EQ(popups, std::vector<QMenu*>{w.Menu(CommandPlace::AlignPopup)});

    // The first in the list is the reference: the line moves to the rectangle's left edge.
    w.Action(CommandId::AlignLeft)->trigger();
    EXPECT_FLOAT_EQ(Page().Objects[1]->GetBounds(nullptr).Left, 100);
    EXPECT_TRUE(w.DocumentModified);
    EXPECT_EQ(Page().UndoList.size(), 1u);
}

TEST_F(TransformCommands, NodeCommandsActOnTheRememberedNode) {
    TMainWindow& w = Start();
    TEditor& page = Page();
    page.DeselectAll();
    TElement& line = page.AddObject(Polyline({{0, 0}, {100, 0}, {100, 100}, {200, 100}}));
    page.SelectObject(line, true);
    page.SetNodeCommandTarget(&line, 2);
    ASSERT_TRUE(w.RunCommand(CommandId::SplitLine));
    ASSERT_EQ(page.Objects.size(), 4u);
    EXPECT_EQ(static_cast<TElemPolyline&>(line).Points.size(), 3u);
    EXPECT_EQ(static_cast<TElemPolyline&>(*page.Objects[3]).Points.size(), 2u);
    // The node was forgotten: a second command does nothing.
    ASSERT_TRUE(w.RunCommand(CommandId::DeleteNode));
    EXPECT_EQ(static_cast<TElemPolyline&>(line).Points.size(), 3u);
    EXPECT_EQ(page.UndoList.size(), 1u);
}

} // namespace
} // namespace korvo::test
