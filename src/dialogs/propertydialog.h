// What every object property dialog shares with the page. A dialog is filled from the object the
// user asked about (LoadFromObject), shown, and on OK writes all its values into that object
// (StoreToObject). When several objects of the dialog's family are selected it runs in multi-edit:
// the controls the user changes are marked, and after OK the user is asked whether the marked
// values go to every selected object of the family as well (ApplyChanges). All of it is one step
// of the page: one undo snapshot, one modification of the document; Cancel changes nothing.
#pragma once

#include "dialogs/changemarks.h"
#include "dialogs/dialogtext.h"
#include "objects/element.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

namespace korvo {

class TEditor;

// The families of the property dialogs: type-code masks of the objects one dialog edits.
inline constexpr std::uint32_t KindBit(std::uint8_t code) {
    return 1u << code;
}
inline constexpr std::uint32_t kLineDialogKinds = KindBit(tcPolyline) | KindBit(tcBezier);
inline constexpr std::uint32_t kShapeDialogKinds = KindBit(tcEllipse) | KindBit(tcRect) | KindBit(tcPolygon);
inline constexpr std::uint32_t kTextDialogKinds = KindBit(tcText) | KindBit(tcContact);
inline constexpr std::uint32_t kTextBlockDialogKinds = KindBit(tcTextBlock);
inline constexpr std::uint32_t kDimensionDialogKinds = KindBit(tcDimension);

inline constexpr TDialogText kApplyToAllText{
    "Änderungen für alle markierten Elemente übernehmen?", "Apply changes for all selected elements?",
    "Appliquer les modifications pour tous les éléments sélectionnés?"};

class TPropertyDialog : public QDialog {
    Q_OBJECT

public:
    explicit TPropertyDialog(QWidget* parent = nullptr);

    // Fills the controls and working values from the object.
    virtual void LoadFromObject(TElement& object) = 0;
    // Writes every value of the dialog into the object.
    virtual void StoreToObject(TElement& object) = 0;
    // Writes only the marked values into each object of the list (fields that only some kinds
    // have only into those).
    virtual void ApplyChanges(const std::vector<TElement*>& objects) = 0;
    // At least one control is marked.
    [[nodiscard]] virtual bool HasChanges() const { return Marks.Any(); }
    virtual void ClearChangeMarks() { Marks.Clear(); }
    [[nodiscard]] bool MultiEdit() const { return Marks.MultiEdit; }
    virtual void SetMultiEdit(bool on) { Marks.MultiEdit = on; }

    // The dialog's help topic; 0 for none.
    [[nodiscard]] virtual int HelpTopic() const { return 0; }
    // Called with HelpTopic() when the user asks for help (the title bar's button or F1).
    std::function<void(int topic)> OnHelp;

    [[nodiscard]] const TChangeMarks& ChangeMarks() const { return Marks; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

    TChangeMarks Marks;
};

// How a property dialog meets the user: how it is run (unset: exec()) and how the question
// "Apply changes for all selected elements?" is answered (unset: a message box).
struct TPropertyDialogHooks {
    std::function<int(QDialog& dialog)> Exec;
    std::function<bool(const QString& question)> Confirm;
};

enum class TPropertyResult : std::uint8_t {
    Cancelled, // the user cancelled: nothing changed
    Changed,   // the change was made as one step of the page
    Refused,   // the page refused the change (a gesture owns it): nothing changed
};

// The targets of a dialog of that family: the selected objects of the kinds in the mask, groups
// searched too, in list order.
[[nodiscard]] std::vector<TElement*> PropertyTargets(TEditor& page, std::uint32_t kinds);

// Runs the dialog for the object of the page: fill, mark nothing, multi-edit when the family has
// more than one selected object, show; on OK one change of the page: the object takes every value,
// and when the user agrees the other targets take the marked ones. The marks are cleared and
// multi-edit ends however the dialog closes.
TPropertyResult RunPropertyDialog(TEditor& page, TElement& object, TPropertyDialog& dialog,
                                  std::uint32_t kinds, const TPropertyDialogHooks& hooks = {});

// The confirmed dialog's step inside an open change of the page: the object takes every value and,
// when several targets are selected, something was marked and the user agrees, every target takes
// the marked ones.
void StoreAndApply(TEditor& page, TElement& object, TPropertyDialog& dialog,
                   const std::vector<TElement*>& targets, const TPropertyDialogHooks& hooks);

// Asks "Apply changes for all selected elements?" through the hooks.
[[nodiscard]] bool ConfirmApplyToAll(QWidget* parent, const TPropertyDialogHooks& hooks);

} // namespace korvo
