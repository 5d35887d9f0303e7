#pragma once
// The main window: menus, the display panel, the mixer strips with their
// code-made sliders, the controller panel, the hover hints and the shell's
// timers. Its handlers are thin: the work is done by the functions of
// src/app on the AppContext it is given.
#include "app/ConnectionLoss.h"
#include "app/WindowShell.h"
#include "controls/ui/SliderFactory.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QLabel;
class QFrame;
class QProgressBar;
class QMenu;
class QAction;

namespace vlx {

class AppContext;
struct BackupOutcome;
class UpdateChecker;
class TTransportControls;
class TLyricsView;
class TMixerPanel;
class TEffectPanel;
struct TMixerPanelHost;
class IEffectWindowFactory;
class TEditMenu;
struct OpenSongResult;
struct OpenSongHooks;

// Everything the main window asks of the user. Tests replace these; empty
// members get the platform's dialogs.
struct UiPrompts {
    std::function<bool(const QString& text)> AskYesNo;  // Yes is the default
    // 0 save, 1 discard, 2 cancel
    std::function<int(const QString& text)> AskSaveDiscardCancel;
    std::function<void(const QString& text)> ShowMessage;
    // A warning box with its own title: the settings store's "Error".
    std::function<void(const QString& caption, const QString& text)> ShowWarning;
    std::function<QString(const QString& title, const QString& folder, const QString& filter)> ChooseOpenFile;
    std::function<QString(const QString& title, const QString& folder, const QString& fileName, const QString& filter)>
        ChooseSaveFile;
    // The same with several filters, `selected` the one shown first; when
    // only ChooseSaveFile is given, it gets the selected filter alone.
    std::function<QString(const QString& title, const QString& folder, const QString& fileName,
                          const QStringList& filters, int selected)>
        ChooseSaveFileOf;
    std::function<bool(const QUrl& url)> OpenUrl;
    std::function<void(QDialog& dialog)> ShowModal;
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Runs the whole creation of the main window: folders, language, command
    // line, settings, texts, menus, sliders, timers.
    TMainForm(AppContext& ctx, const QStringList& arguments, UiPrompts prompts = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Creates the start-up windows in their order, then builds the output
    // routes: start-up is complete after this.
    void RunStartupWindows();
    // After the routes were built: the effect panel, the controller hints and
    // rows and the routing label show the main output's model.
    void ShowMainOutput();

    AppContext& ctx;
    UiPrompts Prompts;

    // Windows made through the window registry; null until created.
    QWidget* window(const QString& className) const;
    QWidget* ensureWindow(const QString& className);
    // A dialog made elsewhere that keeps the place `stem` (product key): put
    // at its stored place (centred on this window when never stored) the
    // first time, stored at the quit while it exists.
    void KeepWindowPlace(QWidget& dialog, const QString& stem);

    // ---- Menus ----------------------------------------------------------
    QMenu* MM_File;
    QMenu* MM_Edit;
    QMenu* MM_Settings;
    QMenu* MM_View;
    QMenu* MM_Help;
    QMenu* MM_System;
    QAction* MMF_OpenMidifile;
    QMenu* MMF_History;
    std::array<QAction*, 9> MMF_Midifile{};
    QAction* MMF_Properties;
    QAction* MMF_NewMidifile;
    QAction* MMF_SaveMidifile;
    QMenu* MMF_SaveMidifileAs;
    QAction* MMF_SaveFileAsFormat0;
    QAction* MMF_SaveFileAsFormat1;
    QAction* MMF_AudioProduction;
    QMenu* MMF_MP3Export;
    QMenu* MMF_WavExport;
    QAction* MMS_Quit;
    QAction* MMS_About;
    QAction* MMS_ShowSettings;
    QAction* MMS_ExportSettings;
    QAction* MMS_ImportSettings;
    QAction* MMS_ShowVSTSettings;
    QAction* MMS_Hide;
    QAction* MMS_HideOthers;
    QAction* MMH_Manual;
    QAction* MMH_Updates;
    QAction* MMH_AssocWithMID;
    QAction* MME_MidiLonger;
    QAction* MME_MidiShorter;
    std::array<QAction*, kScaleItems> MMS_Scale{};
    QMenu* PopupMenu_RecMode;

    // ---- Panels, labels, sliders ------------------------------------------
    QWidget* DisplayPanel;
    QWidget* Panel_Sliders;
    QWidget* Panel_Controllers;
    QWidget* Panel_Velocities;
    QWidget* VelocityEditor;
    QLabel* L_FileName;
    QLabel* SongPosition;
    // "Equalizer": opens the part EQ of the main output's model; shown when
    // the song open set up that model's effect windows.
    QLabel* L_TrackEqualizer = nullptr;
    TEffectPanel* Effects = nullptr;  // effect-block buttons, Sounds button, delay sliders
    // Shown while a song open makes a model's effect windows for the first time.
    QProgressBar* ProgressBar = nullptr;
    std::array<QLabel*, 16> L_VolumeValue{};
    std::array<QLabel*, 16> L_Velocity{};
    std::map<QString, QLabel*> ControllerValueLabels;  // by slider name
    TMainSliders Sliders;

    // ---- Hints -------------------------------------------------------------
    QFrame* HintCalloutPanel;
    QLabel* L_VoiceNameHint;
    QFrame* CP_ControllerHint;
    QLabel* L_ControllerHint;
    QFrame* CP_VelocityHint;
    QLabel* L_VelocityHint;
    QTimer HintTimer;
    HintTimerLogic Hint;

    // ---- Timers ------------------------------------------------------------
    QTimer AutoBackupTimer;
    QTimer AutoloadTimer;
    QTimer DisplayMessageTimer;
    QTimer CleanHandles;
    QString MessageToBeDisplayed;
    LostConnections Lost;               // gathered for the next message
    bool ConnectionsToRestore = false;  // a loss since the last Settings › OK

    // ---- Handlers ------------------------------------------------------------
    void MMF_OpenMidifileClick();
    void MMF_MidifileClick(int tag);  // the recent-file items, tags 0..8
    void MMF_PropertiesClick();
    void MMF_SaveMidifileClick();
    void MMF_SaveFileAsFormat0Click() { SaveAsFormat(0); }
    void MMF_SaveFileAsFormat1Click() { SaveAsFormat(1); }
    // The mixer's channel popup: the strip on `channel` exchanges channels with the strip on `target`.
    void RedirectStripChannel(uint8_t channel, uint8_t target);
    // Moves the song position to `ms` through the position bar; playback
    // that was running stops for the move and starts again from there.
    void MoveSongPosition(int32_t ms);
    // The title band and the strips' panel in the standard look or back in the program's own.
    void SwitchPanelLook(bool standard);
    // The File menu's WAV and MP3 items (their tags): the file, then the export window.
    void MMF_AudioExportClick(int tag);
    // Before a song is opened: the effect windows of the main output's model.
    void SetUpEffectWindows();
    void L_TrackEqualizerClick();
    // The part EQ window of the main output's model shows the active strip's
    // part again (its templates changed, or another strip became active).
    void ReloadPartEq();
    // The Korg Pa and Integra-7 part EQ windows show the active strip's part.
    void ShowActivePartEq();
    // The Edit menu's "Roland Insert FX": the Sound Canvas insertion editor.
    void ShowScInsertion();
    // After a song was opened: the Sound Canvas insertion editor goes when the main output has no such effect.
    void ScInsertionAfterOpen();
    // The Sound Canvas insertion editor off the screen (the song it edits was taken off).
    void HideScInsertion();
    // An effect or song-event editor made in this run keeps this place.
    bool EffectWindowKeepsPlace(const QString& subkey, const QString& stem) const;
    // At the quit, before windows close: the Sound Canvas insertion editor,
    // which stores its place as it goes, keeps its place and shown state as
    // they are now.
    void KeepEffectWindowPlacesAtQuit();
    // Makes the effect editor windows; null: the program's block editors.
    IEffectWindowFactory* EffectWindowFactory = nullptr;
    void MMS_ExportSettingsClick();
    void MMS_AboutClick();
    void MMS_ScaleClick(int index);
    void MMS_QuitClick() { close(); }
    void MMH_ManualClick();
    void MMH_UpdatesClick();
    void HTTPReqRequestCompleted(const QByteArray& body);
    void MMH_AssocWithMIDClick();
    void AutoBackupTimerTimer();
    // The VST set written with a backup that was written.
    void SaveBackupVstSet(const BackupOutcome& backup);
    void AutoloadTimerTimer();
    void DisplayMessageTimerTimer();
    void CleanHandlesTimer();
    void HintTimerTimer();
    void TB_HintMouseEnter(QWidget* sender);
    bool IsSoloOrMuteButton(const QWidget* w) const;
    void TB_HintMouseLeave();
    void TBCtrl_HintMouseEnter(QWidget* sender);
    void TBCtrl_HintMouseLeave();

    // A menu item whose command does not exist yet: disabled whatever the song allows.
    static void MarkWithoutTool(QAction* item);
    // Enables an item as the song allows, unless it has no command yet.
    static void EnableItem(QAction* item, bool enabled);

    // Unsaved changes of the song: save, discard or cancel, as at the exit.
    // True when the song may go (saved or discarded, or nothing to lose).
    bool AskAboutChangedSong();
    // The window's part of taking the song off: every window of the song and
    // the model hidden, every effect button off, tempo and position from the
    // start, the song's commands disabled as after start-up.
    void SongTakenOff();
    // No strip armed and the recording input closed: the REC label's input
    // lamp out and every record LED dark.
    void ShowRecordingDisarmed();
    // Opens a song chosen by a command (menu, recent files, autoload); true when loaded.
    // With `newSong` the pipeline builds a new song through the hooks it installs instead of reading `path`.
    bool OpenChosenFile(const QString& path, const std::function<void(OpenSongHooks&)>& newSong = {});
    // A message shown after the current event has been handled.
    void DisplayMessageLater(const QString& text);
    // A port (or, with `audio`, the VST instruments' audio output) lost its
    // connection: playback stops as at the song's end, and one message names
    // everything lost so far.
    void ConnectionLost(const QString& name, const QString& reason, bool audio);
    // Settings › OK after a loss: the routes' ports opened again and the audio
    // output started again; the message naming what could not come back.
    QString RestoreLostConnections();
    // The folders of the association (tests point them elsewhere).
    QString AssociationApplicationsDir;
    QString AssociationConfigDir;
    QString ManualFolder;

    UpdateChecker* Updates;
    // Transport, player and the timers that follow it.
    TTransportControls* Transport = nullptr;
    // The lyric memo, the lyrics button and window, and the song transposition.
    TLyricsView* Lyrics = nullptr;

    // The mixer: strips, controller panel, routing, velocity row, transposition.
    std::unique_ptr<TMixerPanel> Mixer;

    // The Edit menu, its launchers and buttons, and the shared shortcut keys.
    TEditMenu* EditMenu = nullptr;

signals:
    // After every open command, loaded or not.
    void songOpened(bool loaded);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void BuildMenus();
    void BuildPanels();
    void CreateSliders();
    TMixerPanelHost MixerHost();
    void ApplyTexts();
    void ApplyShortcuts();
    void FillRecentMenu();
    void ApplyFileMenuState();
    void ShowSongOnWindow();
    void PrepareRoutedBrowsers();
    void SaveAsFormat(int format);
    bool SaveToPath(const QString& path, int format);
    // False, with the message told, for a dialog's name that would name
    // another file; `qtWrites`: the file is written through Qt's own file
    // calls, which lose the bytes of a name that is no UTF-8.
    bool NameUsable(const QString& path, bool qtWrites = false);
    bool FormCloseQuery();
    void FormClose();
    void StoreWindowPlaces();
    void SliderChanged(TCustomTrackBar* sender);
    static void PlaceCallout(QFrame* callout, QLabel* label, const QString& text, QPoint at);
    QAction* addItem(QMenu* menu, const char* name, const QString& germanText);
    QMenu* addMenu(QMenu* parentMenu, const char* name, const QString& germanText);

    std::map<QString, QPointer<QWidget>> fWindows;
    std::map<QString, QPointer<QWidget>> fPlacedDialogs;  // by the stem of their place
    bool fClosing = false;
    bool fDeferredMessageUp = false;  // a deferred message's box waits for its OK
    std::shared_ptr<IEffectWindowFactory> fBlockEditors;   // the program's block editors
};

}  // namespace vlx
