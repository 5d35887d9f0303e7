#pragma once
// The list editor: the events of one track (or of a format 0 song's "Master"
// or channel view) as a grid of eight columns, a filter by kind, the row of
// the play position followed while the song plays, and editing of the
// position and channel cells. The rows come from the core listing; the
// commits are the core cell-edit functions.
#include "core/SongDocument.h"
#include "editors/listedit/CellEdit.h"
#include "editors/listedit/NotePreview.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace vlx {

struct MixerContext;
class TEventListModel;

// What the list window reads and calls beyond the song and mixer: three
// settings (by reference, so a change in the settings window counts at
// once) and the main window's transport and shortcut keys.
struct ListEditorServices {
    bool& AutoSysex;
    bool& YamahaDSPsEnabled;
    bool& AutoProgChange;
    std::function<bool()> IsPlaying;
    std::function<void()> StartPlayback;
    std::function<void()> StopPlayback;
    // Keys the window does not use itself (function keys, keypad winding,
    // Ctrl and Shift), pressed or released, go on to the program's
    // shortcuts; true: used up.
    std::function<bool(QKeyEvent* key)> PassKey;
    // The Edit menu's logical editor command (it decides which events it works on).
    std::function<void()> OpenLogicalEditor;
    // A tempo or meter edit changed the time map: the tempo display shows the
    // tempo at the position slider, after a meter edit also the position text.
    std::function<void(bool withPosition)> TimeMapEdited;
};

class TEventListForm : public QWidget {
    Q_OBJECT
public:
    TEventListForm(MixerContext& ctx, ListEditorServices services, QWidget* parent = nullptr);
    ~TEventListForm() override;

    // Shows the window with the track list entry `track` (-1: the entry
    // shown before, the first track after a song was opened) listed from the
    // song as it stands, whatever changed it while the window was closed;
    // then selects the row of the song position. The first opening after a
    // song was opened fills the track list.
    void OpenList(int track = -1);
    // Shows the window on the "Master" entry (the tempo and meter events)
    // with all its events; only meta events can be inserted there. Another
    // entry chosen afterwards lists as usual.
    void OpenOnMaster();
    // Refreshes the listing after a change of the song (keeps the selected row number).
    void UpdateDisplayedEvents();
    // A song was opened (or not): the window hides and forgets its track.
    void SongOpened(bool loaded);
    // Scrolls row EventListPosition to about mid-window and selects it.
    void DisplayEventListPosition();
    // Selects the row of the player's position on the listed track.
    void SyncDisplayToMidiPosition();
    void Btn_EditClick();
    // The cell-edit mode (the edit button's state).
    bool EditMode() const;

    // The listed view; -1 none.
    int ShowingTrack = -1;
    bool Showing = false;
    int EventListPosition = 0;
    int PrevFilterIndex = 0;
    QString TracePosition;

    QLabel* L_Track = nullptr;
    QComboBox* CB_TrackList = nullptr;
    QLabel* L_MidiChannel = nullptr;
    QPushButton* Btn_Edit = nullptr;
    QLabel* L_Insert = nullptr;
    QComboBox* CB_Insert = nullptr;
    QLabel* L_Show = nullptr;
    QComboBox* CB_Filter = nullptr;
    QLabel* L_EventCounter = nullptr;
    QWidget* Panel = nullptr;
    QProgressBar* ProgressBar = nullptr;  // below the panel's normal height: seen while a long listing runs
    QTableView* ASG_EventList = nullptr;

    QTimer EventListTimer;     // 30 ms: follows the player
    QTimer UpdateTimer;        // 100 ms: the deferred refresh
    QTimer MessageTimer;       // 100 ms: the deferred message
    QTimer UpdateFadersTimer;  // 100 ms: the channel-state replay

    // Messages: deferred ones and search failures (a message box unless replaced, e.g. by tests).
    std::function<void(const QString&)> ShowMessage;
    // Asks before deleting (Yes/No, Yes the default; replaced by tests).
    std::function<bool(const QString&)> Confirm;
    // The grid's popup items and keys (Insert, Delete).
    QAction* PM_InsertMidiEvent = nullptr;
    QAction* PM_DeleteMidiEvent = nullptr;
    QAction* PM_LogicalEditor = nullptr;
    void PM_InsertMidiEventClick();
    void PM_DeleteMidiEventClick();
    // Hearing a note row: the note of row `row` (1-based) starts or stops.
    void PreviewNoteOn(int row);
    void PreviewNoteOff(int row);
    // The one way a preview reaches a strip's output (true: sent).
    TNotePreview::SendFn PreviewSend;
    // Runs after a commit changed the song (the song-wide change notice).
    std::function<void()> OnSongEdited;

    TEventListModel* model() const { return fModel; }
    CellEditSession& session() { return *fSession; }
    int SelectedRow() const;   // 1-based, 0 none
    int RowCount() const;      // rows with the heading row, as the grid counts

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fOwnEdit = false;  // a commit of this window is running
    int fOwnNotices = 0;    // change notices of its commits still on their way
    void ApplyTexts();
    void SetEditMode(bool on);
    void FillTrackList();
    QStringList TrackListLines(bool namesOnly) const;
    void RefillTrackList(TrackListRefill how);
    void ShowTrackEntry(int track, bool added);
    void CB_TrackListChange(int index);
    void CB_FilterChange(int index);
    void ShowEventsOnTrack();
    void EventListTimerTimer();
    void UpdateTimerTimer();
    void UpdateFadersTimerTimer();
    void CellEditDone();
    void PrepareSession();
    void AfterEdit(const QString& messageBefore);
    void FillInsertList();
    bool GridKeyDown(QKeyEvent* key);
    // The keys the grid runs commands with, while it has the focus and no
    // cell is being edited.
    bool GridKeepsKey(const QKeyEvent& key) const;
    std::optional<PreviewNote> PreviewOfRow(int row, bool withVelocity) const;
    void SelectRow(int row);
    bool CellEditable(int row, int column) const;
    void BeginEdit(int row, int column);
    ListRequest CurrentRequest() const;
    TMyTrack* EffectTrack() const;
    ExplainContext MakeExplainContext() const;

    friend class TEventListDelegate;
    MixerContext& ctx;
    ListEditorServices svc;
    TEventListModel* fModel;
    std::unique_ptr<CellEditSession> fSession;
    TNotePreview fPreview;
    bool fGerman = false;
    bool fFilling = false;
    bool fEditing = false;  // a cell editor is open: the list does not move under it
    int fLastPlayerRow = 0;
};

}  // namespace vlx
