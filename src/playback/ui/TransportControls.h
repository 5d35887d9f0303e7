#pragma once
// The main window's transport: PLAY, STOP, rewind and forward, the position
// bar, the loop panel, the tempo buttons, the level meters, and the two
// timers that follow the player (the display timer, 30 ms while playing, and
// the request timer, 60 ms always). It owns the player. The handlers are thin:
// the work is done by the player and the transport functions of the core.
#include "playback/ActiveRoutes.h"
#include "playback/MidiPlayer.h"
#include "playback/PlaybackContext.h"
#include "playback/RecordInput.h"
#include "playback/TransportLogic.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vlx {

struct TMainSliders;
class TCustomTrackBar;
class TSkinnedSlider;

// The settings the transport reads, by reference into the program's
// settings. The settings window and the record-mode menu change them while
// the program runs: the player's start takes the outputs' options, the input
// its options before every batch of messages and when a strip is armed, a
// take starts or ends; the input's name and the synthesizer delay whenever
// they are used.
struct TransportSettings {
    const QString& MidiInputName;
    const int32_t& VirtualSynthDelay;
    const bool& MultiMidi;
    const bool& GrabMidiDriver;
    const bool& RecMidiThru;
    const bool& DisplayActive;
    const int32_t& RecMidiMode;
    const int32_t& RecQuantize;
    const int32_t& RecLatency;
};

// The main window's widgets the transport drives as its own (the main window
// fills this once, after its sliders exist), and what only the main window
// can do.
struct TransportWidgets {
    QWidget* Panel = nullptr;           // the display panel the controls are built on
    QLabel* SongPosition = nullptr;     // the position as "measure:beat"
    const TMainSliders* Sliders = nullptr;  // the position bar; the sliders the player's values show on
    const std::array<QLabel*, 16>* VolumeValues = nullptr;             // beside the strips' volume sliders
    const std::map<QString, QLabel*>* ControllerValueLabels = nullptr;  // by slider name
    // The main window's text of the label `name`, in the program's language.
    std::function<QString(const QString& name)> Text;
    // A message box now, and one after the current event has been handled.
    std::function<void(const QString& text)> ShowMessage;
    std::function<void(const QString& text)> ShowMessageLater;
};

class TTransportControls : public QObject {
    Q_OBJECT
public:
    // Builds the controls on the widgets' panel and the player on the
    // system's ports (or on `ports` when given); the player is the context's
    // Player while the transport lives.
    TTransportControls(PlaybackContext ctx, const TransportSettings& settings, const ActiveRoutes& routes,
                       TransportWidgets widgets, QObject* parent, std::unique_ptr<IMidiPortSystem> ports = {});
    ~TTransportControls() override;

    TMidiPlayer& player() { return *m_player; }

    // The active routes from the stored table and the present ports.
    void BuildRoutes();
    // A song was opened: the player takes its length, routes and channels;
    // it comes with no strip armed, as its record lamps show.
    void SongLoaded();

    // ---- Handlers --------------------------------------------------------
    void PlayButtonClick();
    void StopButtonClick();
    // Playback ends as it does at the song's end: every strip silenced, then
    // back to the start with the first values. Nothing while stopped.
    void StopAsAtSongEnd();
    // The record button: the left button starts a recording on the armed
    // strip (and playback); the right one opens the recording-mode choice
    // (OnRecModeMenu) once an input can be used.
    void RecButtonMouseDown(Qt::MouseButton button);
    std::function<void()> OnRecModeMenu;
    // A strip's record switch: arms it (opening the chosen input) or disarms.
    void ArmRecording(int strip, int channel, bool armed);
    // No strip armed: the recording's input closed, so that the keys no
    // longer come back through the program and nothing records until a
    // strip is armed again. A take still running is left to its caller.
    void DisarmRecording();
    // The recording's MIDI input, fed while playing.
    std::unique_ptr<TRecordInput> Recording;
    // After a recording was taken into the song or undone (the caller refreshes views).
    std::function<void()> OnRecordingImported;
    void WindPress(int direction);   // -1 rewind, 1 forward
    // A wind button or wind key (Page Up, Page Down, keypad + and -, in any
    // window) released: the winding stops, the strips' controller, sound and
    // drum values are queued for the next start, and playback goes on when
    // the winding stopped it.
    void WindRelease(int direction);
    // The "9" key: while stopped, back to where playback last started; the
    // strips' values are queued as after winding, so the next start sends the
    // sounds of that place. Nothing before any playback or while playing.
    void BackToLastStart();
    void TransportTimerTimer();
    void TrackBarMouseDown(Qt::MouseButton button);
    void TrackBarChange();
    // An editor changed a tempo or meter event: the tempo display shows the
    // tempo of the zone at the slider's time, and with `withPosition` the
    // position display that time's measure and beat in the new meter.
    void TimeMapEdited(bool withPosition);
    void TrackBarMouseUp(Qt::MouseButton button);
    // Sets the bar as a press and release of it do, for the commands that
    // set the bar themselves (a jump to a note, the drum editors' peak, the
    // key editor's time line): while stopped the strips' values are queued
    // for the next start as after the bar's release. While playing the bar
    // does not seek; a caller that seeks then stops playback first.
    void SeekTo(int32_t ms);
    void DisplayTimerTimer();
    void SlidersUpdateTimerTimer();
    void Btn_LoopClick();
    // One step of the loop panel's slide: its cover grows by 2 pixels while
    // closing (the timer's Tag 1) and shrinks by 2 while opening (Tag 0).
    void LoopPanelTimerTimer();
    // The song was taken off the window: the loop is switched off, the
    // position shows the start, and the recording's input port is closed with
    // no strip armed, so that nothing of the old song plays or records into
    // the next one.
    void SongTakenOff();
    void LoopEditChanged(QLineEdit* edit, QString& backup);
    void Btn_ActivateLoopClick();
    void TempoStep(int delta);       // -1, +1, or 0 for the reset button
    void TempoChange();
    // "-" lit while the offset is below 0, "+" while it is above.
    void showTempoOffset();

    // ---- Hooks for the lyrics and vocal-harmony displays -------------------
    // Each display tick while playing, with the player's time.
    std::function<void(int32_t timePosition)> OnKaraokeStep;
    // After a loop jump: the lyric position the player placed.
    std::function<void(const TLyricPosition&)> OnLoopLyrics;
    // After a seek with the bar: the highlight follows the time.
    std::function<void(int32_t ms)> OnSeekLyrics;
    // Back at the song start.
    std::function<void()> OnLyricsReset;
    // Timed vocal-harmony switches: each tick, after a seek, and their reset.
    std::function<void(int32_t timePosition)> OnVocalHarmonyTick;
    std::function<void(int32_t ms)> OnVocalHarmonySeek;
    std::function<void()> OnVocalHarmonyReset;
    // Windows that must show a strip's new sound or controller values;
    // `refill`: a sound window open for the strip is filled again (its sound
    // may be another one now).
    std::function<void(int strip, bool refill)> OnPatchShown;
    // The strip whose open sound browser has chosen a sound of its own (-1
    // for none): after winding or a seek its bank and program are left to
    // that window and not queued again.
    std::function<int()> SoundWindowStrip;
    // Stop while stopped put every strip back on the song's first values
    // (after the strips were shown): views that name what those values
    // choose, such as the drum editors' kits, follow.
    std::function<void()> OnRewound;
    // Show, without editing, a strip's volume on its slider and a strip's
    // controller values on the panel (the return to the song start).
    std::function<void(int strip, int volume)> ShowVolume;
    std::function<void(int strip)> ShowControllerPanel;
    // The controller the controller overview shows while it is open (-1
    // while it is hidden), and its redraw: it follows the controllers played.
    std::function<int()> OverviewController;
    std::function<void()> ShowOverview;
    // Whether the list editor is open on a track: it lists every event's time.
    std::function<bool()> ListShowsTrack;
    // The message naming an open range window, which keeps the loop as it
    // is; empty when none is open.
    std::function<QString()> RangeWindowOpen;
    // A strip's level meter shows a level 0..127 (the mixer's strips).
    std::function<void(int strip, int level)> DisplayVolume;
    // The drum editors' peak marks follow the notes played: each display
    // tick while the display is active, and at a stop (every mark dark).
    std::function<void()> OnPeakMarks;
    // The settings window's routing grid: disabled while playing.
    std::function<void(bool enabled)> OnRoutingGridEnabled;

signals:
    // The song played to its end and the player went back to the start.
    void songEnded();
    // The position bar moved the song position to `ms` (a seek, a wind step,
    // the return to the start).
    void positionSought(int32_t ms);
    // Playback started from the stop (the play button, the end of a wind).
    void playbackStarted();
    // Playback was stopped (the stop button, the start of a wind); the song's
    // end tells songEnded instead.
    void playbackStopped();

public:
    // Keys the application's key handler keeps.
    bool CtrlKeyPressed = false;
    bool ShiftKeyPressed = false;

    QPushButton* PlayButton;
    QPushButton* StopButton;
    QPushButton* RewButton;
    QPushButton* ForwButton;
    QPushButton* RecButton;
    QLabel* Tempo;
    QPushButton* Tempo_Minus;
    QPushButton* Tempo_Null;
    QPushButton* Tempo_Plus;
    QPushButton* Btn_Loop;
    QWidget* Panel_Loop;
    QWidget* Panel_LoopCover;  // 128 high when closed, 0 when open
    QLineEdit* E_LoopStart;
    QLineEdit* E_LoopLength;
    QPushButton* Btn_ActivateLoop;
    QLabel* L_SoloRight;

    QTimer DisplayTimer;
    QTimer TransportTimer;
    QTimer SlidersUpdateTimer;
    QTimer LoopPanelTimer;

    int TransportDirection = 0;
    bool PlayingBeforeSeek = false;
    bool LoopDataChanged = true;
    // A tempo change the player thread has not taken yet: the loop times
    // follow once it has (the display timer looks), and a loop switched on
    // meanwhile goes on then.
    bool LoopPointsAfterTempo = false;
    bool ActivateLoopAfterTempo = false;
    QString LoopStartBackup = QStringLiteral("1");
    QString LoopEndBackup = QStringLiteral("4");
    DisplayState Display;

private:
    // Switches a set loop off and hides its panel; false when none was set.
    bool loopOff();
    // The loop's song times from the two edits; LoopDataChanged is cleared
    // once they are set. A refused or failed computation leaves the loop
    // points and Looping as they were.
    void CalculateLoopPoints();
    // The strips' values into the player's pending values, for the next start.
    void queueStripValues();
    // The same after a seek that saved the values at its start: before the
    // song was played from its start every value the strips show, after it
    // what the song's switched-on events carry.
    void queueValuesAfterSeek();
    void endRecording();
    bool openRecordingInput();
    // The settings as they stand now, into the player's start options and
    // into the recording's options.
    void takePlaySettings();
    void takeRecordingSettings();
    bool songLoaded() const;
    TCustomTrackBar* bar() const;
    void setBarQuietly(int32_t value, int32_t max);
    void endOfSongReset();
    // The strips, the panel and the sound names show the song's first values (the return to the start).
    // The strips standing on another program change than their first one:
    // the return to the start changes their sound.
    std::array<bool, 16> stripsOffTheirFirstPatch();
    void showFirstValues(const std::array<bool, 16>& soundChanges);
    void clearMeters();  // every strip's meter to 0, the drum editors' peak marks dark
    void showMessage(const QString& text);
    // After an edit of the song: the song's end as the player and the bar know it.
    void songEdited();

    PlaybackContext m_ctx;
    TransportSettings m_settings;
    ActiveRoutes m_routes;
    TransportWidgets m_w;
    std::unique_ptr<TMidiPlayer> m_player;
    bool m_barSeeks = true;     // the bar's change seeks (detached while playing)
    bool m_middleSeek = false;  // a middle-button drag of the bar that seeks (begun while stopped)
    bool m_displayBusy = false;
    bool m_windBusy = false;
    int32_t m_songEnd = 0;      // the song's end (ms) the player's length was last taken from
    // Played from position 0 since the song was opened: the keyboard then had
    // the song's start (its reset among it), and a seek passes on only what
    // the song's switched-on events carry; until then every value the strips
    // show.
    bool m_playedFromStart = false;
};

}  // namespace vlx
