#pragma once
// The key editor: one track of the song as a piano roll with a keyboard
// panel, a time line naming the chord that sounds, a controller lane, zoom
// and scrolling. It reads the song through the document, refreshes on its
// change notices and follows the player.
#include "editors/keyedit/KeyEditGesture.h"
#include "editors/keyedit/KeyEditKeys.h"
#include "editors/keyedit/KeyEditSession.h"
#include "editors/keyedit/KeyEditorPaint.h"
#include "editors/keyedit/KeyEditorView.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;
class QMenu;
class QAction;
class QActionGroup;
class QSlider;
class QFrame;

namespace vlx {

class SongDocument;
class TPaintListPanel;
class TRangeSlider;

// What the key editor needs from the rest of the program.
struct KeyEditorServices {
    bool German = false;
    bool UseGermanChords = false;
    // The stored view: pixels per quarter, white-key height, raster and note length.
    int QNWidth = 32;
    int WhiteNoteHeight = 24;
    int RasterIndex = 1;
    int NoteLengthIndex = 3;
    std::function<void(int qnWidth, int whiteNoteHeight, int raster, int noteLength)> StoreView;
    std::function<bool()> IsPlaying;
    std::function<int32_t()> PlayTimeMs;  // the player's song time
    std::function<void()> Play;
    std::function<void(int32_t ms)> MoveTo;  // moves the song position
    // A preview note on a strip through the live output (status 0x90 or
    // 0x80 with the strip's index in its low bits, as its events have it),
    // sent on the MIDI channel the strip plays on.
    std::function<void(uint8_t status, int note, int velocity)> SendNote;
    // Shows a message to the user.
    std::function<void(const QString&)> Message;
    // A question with Yes (the default) and No; without it nothing is discarded.
    std::function<bool(const QString&)> Confirm;
    std::function<void()> Stop;
    // Winding while Page Up / Page Down is held (1 forward, -1 back): pressed, then released.
    std::function<void(int direction, bool pressed)> Wind;
    // Where playback last started (ms), for "9".
    std::function<int32_t()> LastPlayTimeMs;
    // "9": back to where playback last started, the strips' values queued
    // for the next start as after winding.
    std::function<void()> BackToLastStart;
    // The mute/solo service on a strip; IsDrumStrip: a drum editor shows it.
    std::function<void(int strip)> Mute;
    std::function<void(int strip)> Solo;
    std::function<bool(int strip)> IsDrumStrip;
    // The take being recorded on the editor's channel (empty when none).
    std::function<std::vector<RecordedSpan>(int channel)> RecordedNotes;
    // The sound name a strip shows (the track list names tracks by it).
    std::function<QString(int strip)> PatchName;
    // The main window's Logical Editor command (it works on this editor's notes while it is shown).
    std::function<void()> OpenLogicalEditor;
};

class TKeyEditorForm : public QWidget {
    Q_OBJECT
public:
    TKeyEditorForm(SongDocument& doc, KeyEditorServices services, QWidget* parent = nullptr);
    ~TKeyEditorForm() override;

    // Opens the window on a track (format 1: its index; format 0: strip + 1).
    void OpenOnTrack(int track);
    // Rebuilds the maps and repaints after another window changed the song.
    void UpdateDisplayedEvents();

    // State and controls a test or the Edit menu reaches.
    KeyEditorView View;
    int Track = 1;
    int ShowingTrack = -1;
    int fMidiChannel = 0;
    bool Showing = false;
    int EndBar = 1;
    int ActivePosition = -1;
    int CurrentNote = -1;
    bool VelocityMode = true;
    // The velocity of the preview notes of a drag and of a transpose; 0 plays none.
    int DragNoteVelocity = 100;

    QComboBox* CB_TrackList = nullptr;
    QComboBox* CB_Raster = nullptr;
    QComboBox* CB_NoteLength = nullptr;
    QLabel* L_Track = nullptr;
    QLabel* L_MidiChannel = nullptr;
    QLabel* stNote = nullptr;
    QLabel* stNoteIdx = nullptr;
    QLabel* stPosition = nullptr;
    QLabel* stFocusedNote = nullptr;
    QScrollBar* HorizScrollBar = nullptr;
    QScrollBar* VertScrollBar = nullptr;
    QPushButton* ZoomHPlus = nullptr;
    QPushButton* ZoomHMinus = nullptr;
    QPushButton* ZoomVPlus = nullptr;
    QPushButton* ZoomVMinus = nullptr;
    QLabel* ZoomHProgress = nullptr;
    QLabel* ZoomVProgress = nullptr;
    QPushButton* Btn_Ctrls = nullptr;
    QPushButton* Btn_CtrlSelect = nullptr;
    QLabel* E_VeloVal = nullptr;
    TPaintListPanel* PanelNotes = nullptr;
    TPaintListPanel* PanelKeys = nullptr;
    TPaintListPanel* TimeLine = nullptr;
    QTimer* PositionTimer = nullptr;
    QTimer* TimeLineTimer = nullptr;
    QTimer* ZoomHTimer = nullptr;

    // Editing.
    KeyEditSession Session;
    NoteGesture Gesture;
    QMenu* MyPopupMenu = nullptr;
    QAction* PM_Undo = nullptr;
    QAction* PM_LogicalEditor = nullptr;
    QAction* PM_SelectionPaste = nullptr;
    QPushButton* Btn_Mute = nullptr;
    QPushButton* Btn_Solo = nullptr;
    QLabel* L_VelocityValue = nullptr;
    QSlider* VelocityTrackBar = nullptr;
    // The velocity range editor: the two-thumb slider, the thumbs' values and
    // the markers of the lowest, mean and highest loaded velocity.
    QWidget* VelocityEditor = nullptr;
    TRangeSlider* VelocityRangeSlider = nullptr;
    QLabel* L_VelocityNewMin = nullptr;
    QLabel* L_VelocityNewMax = nullptr;
    QFrame* Sh_VelocityOrgMin = nullptr;
    QFrame* Sh_VelocityOrgMean = nullptr;
    QFrame* Sh_VelocityOrgMax = nullptr;
    // Scrolls while a band is dragged past the note panel's edges.
    QTimer* AutoScrollTimer = nullptr;
    // The focused note's status: its length (else its end).
    bool ShowNoteLength = true;
    std::vector<RecordedNote> rNoteMap;
    // The commands of the popup menu and the keys.
    void RunKeyCommand(const KeyCommand& k);
    // The main window's solo button of `strip`: while the window is shown on
    // that strip's track its own solo switches it (false: not shown on it).
    bool SoloFromMixer(int strip);
    void SetEditMode(int mode);
    void UndoClick();
    // The velocity displays for the selection: one note's slider (`single`)
    // or the range editor, its markers at the offsets a (highest) and b.
    void ShowVelocity(bool single, int markerA = 22, int markerB = 12);
    // Recounts the selection after another window selected notes all over
    // the track (the logical editor): they become the extended selection.
    void CheckForSelection();

    void ZoomHStep(bool in);
    void ZoomVStep(bool larger);
    void SetActivePosition(int tick);
    // The song played to its end: the view and the position go back to its start.
    void SongEnded();
    // The song position was moved to `ms` (the position bar, a wind, the
    // return to the start): the position line follows.
    void FollowSeek(int32_t ms);
    // Playback started or stopped: the position is followed only while the
    // song plays and the window shows a track.
    void PlaybackStarted();
    void PlaybackStopped();
    void ChooseLane(int index, int controller);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // What a key press means here; the window keeps every key that means
    // something, also one it leaves unconsumed.
    KeyCommand keyCommandOf(const QKeyEvent& e) const;
    void buildControls();
    // The lane shows the velocities: the range editor and the single-note
    // slider go, and neither acts on the selection any more.
    void dropVelocityTools();
    void fillTrackList();
    // The line of track k (from 1): its name, else "Track k" and its strip's sound.
    QString trackLine(int k) const;
    void CB_TrackListChange(int index);
    void setEdited(int track);
    // The note area scrolled to the edited track's notes (a bass track lies low).
    void updateOctaves(bool force);
    void layoutPanels();
    void repaintAll();
    void horizScrollChanged(int value);
    void vertScrollChanged(int value);
    void setEndBar(int bars);
    int tb() const;
    void keysDown(QMouseEvent* e);
    void keysMove(QMouseEvent* e);
    void keysUp(QMouseEvent* e);
    void timeLineDown(QMouseEvent* e);
    void timeLineMove(QMouseEvent* e);
    void timeLineScroll();
    void timeLineAt(int x, bool pressed);
    void followPlayer();
    void notesMove(QMouseEvent* e);
    void notesLeave();
    void showFocused(bool inLane);
    PtrMidiEvent focusedNoteOn() const;
    void bandAutoScroll(double x);
    void autoScrollStep();
    void placeThumbLabels();
    void playPreview(int note, int velocity);
    void stopPreview(int note);
    KeysGeometry keysGeometry() const;
    void buildEditControls();
    void layoutEditControls();
    void notesDown(QMouseEvent* e);
    void notesUp(QMouseEvent* e);
    void applyAction(const GestureAction& a);
    void afterEdit();
    void refreshStripButtons();
    void popupMenu(const QPoint& global);
    void changeSwitchTrack(int track);
    bool discardChanges();
    int TransposerNotePlaying = -1;
    int MovingNotePlaying = -1;
    bool m_settingVelocity = false;

    SongDocument& doc;
    KeyEditorServices svc;
    EditedTrack edited;
    int fOctaveCnt = -1;
    int TimeLineTimerDir = 0;
    int AutoScrollTimerDir = 0;
    bool TimeLineMouseIsDown = false;
    bool ZoomHIn = true;
    bool m_settingScroll = false;
    std::vector<int> noteMap;  // preview notes sounding
    // The bars the note panel was last built on, for moving its pixels on a scroll.
    std::vector<TBarMapRec> m_shownBars;
    QMenu* VeloPopupMenu = nullptr;
    QActionGroup* VeloLanes = nullptr;
};

}  // namespace vlx
