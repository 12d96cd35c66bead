// The settings dialog of the main window: opened on one of its pages, filled from the settings, the
// document, the page shown and the backup timer, and its values applied on OK.
#include "dialogs/managelibrariesdialog.h"
#include "dialogs/settingsdialog.h"
#include "document/textconstants.h"
#include "editor/page.h"
#include "objects/component.h"
#include "shell/mainwindow.h"
#include "shell/pageview.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace korvo {

namespace {

std::vector<TSettingsLibrary> DialogLibraries(const std::vector<TLibraryEntry>& entries) {
    std::vector<TSettingsLibrary> libraries;
    for (const TLibraryEntry& e : entries) {
        libraries.push_back({e.Name, e.Folder});
    }
    return libraries;
}

std::vector<TLibraryEntry> SettingsLibraries(const std::vector<TSettingsLibrary>& libraries) {
    std::vector<TLibraryEntry> entries;
    for (const TSettingsLibrary& l : libraries) {
        entries.push_back({l.Name.left(kMaxLibraryNameLength), l.Folder});
    }
    return entries;
}

bool IsFolder(const QString& path) {
    return !path.trimmed().isEmpty() && QFileInfo(path).isDir();
}

} // namespace

void TMainWindow::RouteSettingsDialog() {
    Route(CommandId::GeneralSettings, [this] { OpenSettingsDialog(-1); });
    Route(CommandId::ManageLibraries,
          [this] { OpenSettingsDialog(static_cast<int>(SettingsPage::Libraries)); });
    Route(CommandId::WorkingFolders, [this] { OpenSettingsDialog(static_cast<int>(SettingsPage::Folders)); });
}

SettingsDialog& TMainWindow::SettingsDialogWindow() {
    if (settingsDialog_ != nullptr) {
        return *settingsDialog_;
    }
    settingsDialog_ = new SettingsDialog(this);
    SettingsDialog& dialog = *settingsDialog_;
    dialog.OnHelp = [this](int topic) { ShowHelpTopic(topic); };
    dialog.ShowMessage = [this](const QString& text) { ShowMessage(QMessageBox::Information, text); };
    dialog.Confirm = [this](const QString& text) {
        return Ask(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    dialog.OnSelectLibrary = [this](const std::vector<TSettingsLibrary>& libraries, int index) {
        // The library panel that shows the active entry's pages follows the settings.
        settings_.Libraries = SettingsLibraries(libraries);
        ActivateLibrary(index);
    };
    dialog.OnManageLibraries = [this](std::vector<TSettingsLibrary>& libraries, int) {
        ManageLibrariesDialog manager(libraries, settingsDialog_);
        manager.OnHelp = [this](int topic) { ShowHelpTopic(topic); };
        manager.ShowMessage = [this](const QString& text) { ShowMessage(QMessageBox::Information, text); };
        manager.Confirm = [this](const QString& text) {
            return Ask(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        };
        RunDialog(manager);
    };
    dialog.OnAssignDimensionStyle = [this](const TDimensionStyle& style) {
        AssignDimensionStyleToAll(style);
    };
    dialog.SetPageTreeEnabled(!IsComponentEditor);
    // The working copies the dialog keeps between openings start from the settings and the file.
    TSettingsDialogValues values = dialog.Values();
    values.Fonts = settings_.Fonts;
    values.TextConstants = TTextConstantsFile(folders_.DataFolder).Load();
    dialog.SetValues(values);
    return dialog;
}

void TMainWindow::OpenSettingsDialog(int pageIndex) {
    SettingsDialog& dialog = SettingsDialogWindow();
    const SettingsPage shown = dialog.CurrentPage();

    // The dialog keeps its fonts and text constants; everything else comes from where it lives now.
    const TSettingsDialogValues kept = dialog.Values();
    const ProcessState& state = State();
    TSettingsDialogValues v;
    v.TabPageNumbers = Document.TabPageNumbers;
    v.DesignatorPageNumbers = TDocument::DesignatorPageNumbers();
    v.TextAntiAliasing = state.TextAntiAliasing;
    v.RulersShown = rulersShown_;
    v.RulersWhite = settings_.RulersWhite;
    v.GridSnap = snapSettings_.GridSnap;
    v.RubberBand = snapSettings_.RubberBand;
    v.ConnectionSnap = snapSettings_.ConnectionSnap;
    v.CompressPictures = state.CompressPictures;
    v.KeepFileInfo = settings_.KeepFileInfo;
    v.DocumentFolderPreset = settings_.DocumentFolderPreset;
    v.FormSheetFolderPreset = settings_.FormSheetFolderPreset;
    v.ExportFolderPreset = settings_.ExportFolderPreset;
    v.Libraries = DialogLibraries(settings_.Libraries);
    v.ActiveLibrary = settings_.ActiveLibrary;
    v.Fonts = kept.Fonts;
    v.RememberFonts = settings_.RememberFonts;
    v.TextConstants = kept.TextConstants;
    v.Variables = Document.DocumentVariables;
    v.GridContrast = display_.GridContrast;
    v.GridMarking = display_.GridMarking;
    v.DottedGrid = display_.DottedGrid;
    v.DimensionDefaults = state.DimensionDefaults;
    if (const TEditor* page = CurrentPage()) {
        v.Grid = page->Grid;
        v.ScaleText = SettingsScaleText(page->Scale);
        v.UnitIndex = SettingsUnitIndex(page->UnitDivisor);
    }
    v.AutoSave = autoSaveTimer_.isActive();
    v.AutoSaveMinutes = AutoSaveMinutesOf(autoSaveTimer_.interval());
    dialog.SetValues(v);
    dialog.ShowPage(pageIndex >= 0 ? static_cast<SettingsPage>(std::min(pageIndex, kSettingsPageCount - 1))
                                   : shown);

    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    ApplySettingsDialog(v, dialog.Values());
}

void TMainWindow::ApplySettingsDialog(const TSettingsDialogValues& before, const TSettingsDialogValues& v) {
    // The dialog checked the values before it closed; a scale that is still no number applies
    // nothing.
    const std::optional<double> scale = ParseSettingsScale(v.ScaleText);
    if (!scale) {
        return;
    }
    ProcessState& state = State();
    TEditor* page = CurrentPage();
    bool repaint = false;

    // Page numbers in the tabs and before the designators.
    if (v.TabPageNumbers != Document.TabPageNumbers) {
        Document.TabPageNumbers = v.TabPageNumbers;
        DocumentModified = true;
        RebuildTabCaptions();
    }
    if (v.DesignatorPageNumbers != TDocument::DesignatorPageNumbers()) {
        TDocument::SetDesignatorPageNumbers(v.DesignatorPageNumbers);
        DocumentModified = true;
        // Every designator is expanded anew, with or without its page number.
        for (const auto& p : Pages) {
            for (TElement* e : TEditor::ObjectsOfKinds(p->Objects, 1u << tcComponent, false)) {
                if (auto* component = dynamic_cast<TElemComponent*>(e)) {
                    component->DesignatorText->SetText(component->DesignatorText->Text);
                }
            }
        }
        repaint = true;
    }

    // Text, rulers and snap switches.
    if (v.TextAntiAliasing != state.TextAntiAliasing) {
        state.TextAntiAliasing = v.TextAntiAliasing;
        repaint = true;
    }
    if (v.RulersShown != rulersShown_) {
        ShowRulers(v.RulersShown);
    }
    settings_.RulersWhite = v.RulersWhite;
    snapSettings_.GridSnap = v.GridSnap;
    snapSettings_.RubberBand = v.RubberBand;
    snapSettings_.ConnectionSnap = v.ConnectionSnap;
    ShowSnapSettings();

    // Saving and folders: a preset that names an existing folder is where the next dialog starts.
    settings_.KeepFileInfo = v.KeepFileInfo;
    state.CompressPictures = v.CompressPictures;
    settings_.DocumentFolderPreset = v.DocumentFolderPreset;
    settings_.FormSheetFolderPreset = v.FormSheetFolderPreset;
    settings_.ExportFolderPreset = v.ExportFolderPreset;
    if (IsFolder(v.DocumentFolderPreset)) {
        Document.DocumentFolder = v.DocumentFolderPreset;
    }
    if (IsFolder(v.FormSheetFolderPreset)) {
        Document.FormSheetFolder = v.FormSheetFolderPreset;
    }
    if (IsFolder(v.ExportFolderPreset)) {
        settings_.ExportFolder = v.ExportFolderPreset;
    }
    settings_.Libraries = SettingsLibraries(v.Libraries);
    settings_.ActiveLibrary =
        std::clamp(v.ActiveLibrary, 0, std::max(static_cast<int>(settings_.Libraries.size()) - 1, 0));

    // Fonts: new objects start with them; without "Remember" they are what the next start begins
    // with, so the settings file gets them now.
    settings_.Fonts = v.Fonts;
    settings_.RememberFonts = v.RememberFonts;
    state.TextDefaults = v.Fonts[static_cast<std::size_t>(FontSlot::Text)];
    state.TextBlockDefaults = v.Fonts[static_cast<std::size_t>(FontSlot::TextBlock)];
    state.ContactDefaults = v.Fonts[static_cast<std::size_t>(FontSlot::Contact)];
    state.ValueDefaults = v.Fonts[static_cast<std::size_t>(FontSlot::Value)];
    state.DesignatorDefaults = v.Fonts[static_cast<std::size_t>(FontSlot::Designator)];
    if (!v.RememberFonts && !IsComponentEditor) {
        // Only the fonts (and the choice) change in the file; the rest of the window's state is
        // written at close as always.
        TSettings onDisk = korvo::ReadSettingsFile(SettingsFilePath(), SettingsContext());
        onDisk.Fonts = settings_.Fonts;
        onDisk.RememberFonts = false;
        if (!korvo::WriteSettingsFile(SettingsFilePath(), onDisk)) {
            ShowMessage(QMessageBox::Information, CannotWriteMessage(SettingsFilePath()));
        }
    }

    // Text constants.
    const TTextConstantsFile constants(folders_.DataFolder);
    if (!constants.Save(v.TextConstants)) {
        ShowMessage(QMessageBox::Information, CannotWriteMessage(constants.Path()));
    }
    if (settingsDialog_ != nullptr) {
        TSettingsDialogValues shown = settingsDialog_->Values();
        shown.TextConstants = CleanTextConstants(v.TextConstants);
        settingsDialog_->SetValues(shown);
    }

    // User variables.
    if (v.Variables != before.Variables) {
        std::vector<TDocumentVariable> variables = CompactVariables(v.Variables);
        if (variables != Document.DocumentVariables) {
            Document.DocumentVariables = std::move(variables);
            DocumentModified = true;
        }
        repaint = true;
    }

    // Grid and its look.
    if (page != nullptr && v.Grid != page->Grid) {
        // The page refuses while a gesture owns it; a grid it took counts as a change of the document.
        page->SetGrid(v.Grid);
        if (page->Grid == v.Grid) {
            DocumentModified = true;
            repaint = true;
        }
    }
    if (v.GridContrast != display_.GridContrast || v.GridMarking != display_.GridMarking ||
        v.DottedGrid != display_.DottedGrid) {
        display_.GridContrast = v.GridContrast;
        display_.GridMarking = v.GridMarking;
        display_.DottedGrid = v.DottedGrid;
        repaint = true;
    }

    // Defaults of new dimensions.
    state.DimensionDefaults = v.DimensionDefaults;
    settings_.DimensionDefaults = v.DimensionDefaults;

    // Scale and unit of the page shown.
    if (page != nullptr) {
        const std::int32_t divisor = SettingsUnitDivisor(v.UnitIndex);
        if (*scale != page->Scale || divisor != page->UnitDivisor) {
            page->Scale = *scale;
            page->UnitDivisor = divisor;
            DocumentModified = true;
            repaint = true;
        }
    }

    // Backup.
    SetAutoSave(v.AutoSave, v.AutoSaveMinutes);

    if (repaint && page != nullptr) {
        page->Repaint();
    }
    pageView_->update();
    UpdateGridLabel();
    UpdateScaleLabels();
    RepaintRulers();
}

void TMainWindow::AssignDimensionStyleToAll(const TDimensionStyle& style) {
    // The style becomes the default of new dimensions at once, whether the dialog ends with OK or not.
    State().DimensionDefaults = style;
    settings_.DimensionDefaults = style;
    if (TEditor* page = CurrentPage(); page != nullptr && page->AssignDimensionStyle(style)) {
        page->Repaint();
    }
}

} // namespace korvo
