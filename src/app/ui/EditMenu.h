#pragma once
// The main window's Edit menu, its list-editor and drum buttons, and the
// binding of the shared shortcut keys. Every entry goes through one launcher
// table: the entry's check (EditLaunchers) runs first and shows its message,
// then the entry's open function. An entry whose tool is not part of the
// program yet has no open function: it stays disabled with its reason as
// tooltip until Connect gives it one.
#include "app/EditLaunchers.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace vlx {

class TMainForm;
class TEventListForm;
class TStripButton;
class TVirtualKeysForm;
class TAppShortcuts;

class TEditMenu : public QObject {
    Q_OBJECT
public:
    // Fills the main window's Edit menu and places the buttons.
    explicit TEditMenu(TMainForm& form);

    struct Launcher {
        EditTool Tool;
        const char* Name;  // the menu entry's object name
        QAction* Item = nullptr;
        std::function<void()> Open;
    };

    // Gives a tool its open function (the entry becomes usable).
    void Connect(EditTool tool, std::function<void()> open);
    bool Connected(EditTool tool) const;
    // Runs the tool's check, then opens it; true when it opened.
    bool Launch(EditTool tool);
    QAction* Item(EditTool tool) const;
    const Launcher& launcher(EditTool tool) const { return fLaunchers[size_t(tool)]; }

    // What the checks read now.
    LaunchState State() const;

    // The undo entry's text while there is something to undo (empty: nothing);
    // UndoChanged() makes the entry follow it.
    std::function<QString()> UndoLabel;
    void UndoChanged();

    // After a song was opened or not: the menu follows the song.
    void SongOpened(bool loaded);
    // The texts of the entries' reasons follow the language.
    void ApplyLanguage();
    // The drum editors' entries (menu and drum popup) name the kit and the
    // channel of their part; an editor without a part is offered by its plain
    // name, disabled. Follows the song, the drum tools and the strips' sounds.
    void ShowDrumEditorCaptions();
    // A sound browser's OK or a new route wrote the entries of the drum
    // editors on `channel` (-1: every channel): the third editor's kit
    // stands without quotation marks when `thirdKitUnquoted` and one output
    // plays, until its entry is written again or a song is opened.
    void DrumEntriesWritten(int channel, bool thirdKitUnquoted);
    // The main menu's and the drum popup's entries of drum editor `part` (0..2) read `caption`.
    void SetDrumEditorCaption(int part, const QString& caption);
    // The kit a drum part (0..2) plays, empty when none.
    std::function<QString(int part)> DrumKitName;

    // Binds the keyboard's shared shortcut keys to the main window's commands
    // and to the launchers.
    void BindShortcuts(TVirtualKeysForm& keyboard);

    // ---- The launchers that exist now -----------------------------------
    void MME_KeyEditorClick();
    void MME_ListEditorClick();
    // The list editor on the song's master track, to edit tempo and meter
    // changes (closes it when it is open, as the list editor's entry does).
    void MME_TempoEditorClick();
    void MME_LogicalEditorClick();
    void MME_VirtualKeyboardClick();
    // Left: list editor; right: key editor.
    void Btn_ListEditorMouseDown(Qt::MouseButton button);
    void Btn_DrumsMouseDown(Qt::MouseButton button);

    QMenu* MME_Track = nullptr;
    QMenu* MME_Range = nullptr;
    QMenu* MME_Drums = nullptr;
    QMenu* PM_Drums = nullptr;
    QAction* MME_RangeMessage = nullptr;
    QWidget* Panel_Buttons = nullptr;
    TStripButton* Btn_ListEditor = nullptr;
    TStripButton* Btn_Drums = nullptr;

private:
    std::vector<QAction*> drumEntries(EditTool tool) const;
    void addLauncher(QMenu* menu, EditTool tool, const char* name);
    void enableItems();
    void showListButton(bool on);
    TEventListForm* listEditor();
    void followDrumEditor();
    bool severalOutputs() const;  // the entries name the output's model

    TMainForm& main;
    std::array<Launcher, size_t(EditTool::Count)> fLaunchers;
    bool fLoaded = false;
    bool fDrumSplitterOffered = true;
    int fThirdKitUnquotedOn = 16;  // the third editor's channel while its kit stands unquoted; 16: quoted
    TAppShortcuts* fShortcuts = nullptr;  // the keyboard's, once bound
};

}  // namespace vlx
