#pragma once
// The mixer of the main window: the sixteen strips' controls beyond the
// sliders the window creates (meters, names, mute, solo and record LEDs,
// transpose buttons), the controller panel's edits, the routing box, the
// velocity row and editor, the transpose buttons, the popups and the mixer's
// keys. Its handlers are thin: the work is done by the src/mixer functions
// on the mixer's context.
#include "mixer/SoloMute.h"
#include "mixer/StripMenus.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QFrame;
class QKeyEvent;

namespace vlx {

struct MixerContext;
struct TMainSliders;
class TMidiPlayer;
class TCustomTrackBar;
class TRangeSlider;
class TStripButton;
class TLevelMeter;
class TTurnedLabel;
class TClickLabel;
class TControllerForm;
class TAppKeyFilter;

// What the mixer takes from the window it lives in: the panels and controls
// that window lays out for it (the mixer drives them from then on) and the
// few things only that window does.
struct TMixerPanelHost {
    QWidget* Window = nullptr;  // the main window: popups' parent, where named controls are found
    QWidget* DisplayPanel = nullptr;
    QWidget* Panel_Sliders = nullptr;
    QWidget* Panel_Controllers = nullptr;
    QWidget* Panel_Velocities = nullptr;
    QWidget* VelocityEditor = nullptr;
    TMainSliders* Sliders = nullptr;
    std::array<QLabel*, 16> L_VolumeValue{};
    std::array<QLabel*, 16> L_Velocity{};
    std::map<QString, QLabel*>* ControllerValueLabels = nullptr;  // by slider name
    std::function<void(const QString& text)> ShowMessage;
    std::function<bool(const QString& text)> AskYesNo;
    // The controller overview window; `create`: make it when it does not exist yet.
    std::function<QWidget*(bool create)> ControllerWindow;
    // A strip was given another output route (the window re-reads the VST use).
    // After a route was chosen: the drum strips whose editors read their kit again.
    std::function<void(const std::vector<int>& drumStrips)> RouteChosen;
};

class TMixerPanel : public QObject {
    Q_OBJECT
public:
    TMixerPanel(MixerContext& ctx, TMixerPanelHost host);
    ~TMixerPanel() override;

    // The main window's slider changes: true when the mixer handled the slider.
    bool SliderChanged(TCustomTrackBar* sender);
    // After a song has been opened: strips, names, volumes, velocity row,
    // transposition, the first strip in use made active, the overview's rows.
    void ShowSong();
    // After a take was taken into the song or undone: the strips showed the
    // song's change at its notice; the active strip stays (another strip in
    // use only when it went out of use) and the overview reads the strips'
    // values again. The transposition and everything else stand as they are.
    void ShowAfterTake();
    // The strips as before the first song: no sound names, no active-strip
    // marker, channel labels of their own strips, meters at rest.
    void ShowNoSong();
    // Makes strip `s` the active strip and brings every display of it up to date.
    void SetMidiChannel(int s);
    // The routing box, or the model label beside the controller panel, for strip s's output.
    void ShowRouting(int s);
    // The strips' LEDs and meters.
    void UpdateMuteButtons();
    void UpdateSoloButtons(int s);
    // Every strip's solo and mute light; the mute buttons work only while no strip is soloed.
    void ShowSoloAndMute();
    void DisplayVolume(int s, int level);
    // Shows a strip volume or a controller panel value without an edit (the
    // player's slider-update timer uses these).
    void ShowVolume(int s, int v);
    // The controller panel shows strip s's values (shown, not edited).
    void ShowControllerPanel(int s);
    void ShowControllerValue(int controller, int v);
    // The strips' sound names, after a strip's sound changed: through
    // DisplayPatchName when the main window provides it.
    void ShowStripNames();
    std::function<void(int strip)> DisplayPatchName;
    // Strip s's sound name on its label, its tooltips and the volume slider's
    // hover hint; `hint` is the display name (first "&" doubled), the views
    // show a single "&". Empty without a sound.
    void ShowStripName(int s, const QString& hint);

    // The channel exchange the channel popup calls (the main window provides it).
    RedirectMidiChannelFn RedirectMidiChannel;
    // A right click on an active strip's mute button deletes the strip's events (the track tools provide it).
    std::function<void(int s)> DeleteStrip;
    // Strip `s`'s channel label (red while the strip plays on another
    // channel than its own), and the display when it is the active strip.
    void ShowStripChannel(int s);
    // Strip `s` as the song has it now: the volume slider (usable only with a
    // volume event) and its value, the meter of a strip out of use, the sound
    // name and the channel label.
    void ShowStrip(int s);
    // Strip `s`'s volume slider and value label as the song has them (the
    // opening shows them the same way).
    void ShowStripVolume(int s);

    // ---- Controls ------------------------------------------------------------
    std::array<TLevelMeter*, 16> Vol1Gauge{};
    std::array<QLabel*, 16> L_MChannel{};
    std::array<TTurnedLabel*, 16> L_StripName{};
    std::array<QLabel*, 16> L_MidiChannel{};
    std::array<TStripButton*, 16> Btn_Mute{};
    std::array<TStripButton*, 16> Btn_Solo{};
    std::array<TStripButton*, 16> Btn_Rec{};
    std::array<TStripButton*, 16> TransposePlus{};
    std::array<TStripButton*, 16> TransposeMinus{};
    QLabel* L_MidiChannelBig = nullptr;   // the display's large channel number
    QLabel* L_Rec = nullptr;              // "REC", lit while MIDI arrives at the recording input
    TStripButton* Btn_Reset = nullptr;
    QMenu* PopupMenu_RecTranspose = nullptr;
    QLabel* L3_ActiveMidiIndex = nullptr;
    QLabel* L3_ActiveInstrument = nullptr;
    QFrame* Panel_MidiRouting = nullptr;
    TClickLabel* L_MidiRouting = nullptr;
    TClickLabel* L_ControllerOverview = nullptr;
    TClickLabel* L_MuteLeft = nullptr;
    TClickLabel* L_OctaveRight = nullptr;  // "OCTAVE" at the record row's right end: holds the REC lamp lit
    TStripButton* Transpose_Minus = nullptr;
    TStripButton* Transpose_Null = nullptr;
    TStripButton* Transpose_Plus = nullptr;
    std::array<TStripButton*, 4> IT_Mode{};
    QLabel* TransposeDisplay = nullptr;
    QLineEdit* E_Velocity = nullptr;
    QTimer VelocityTimer;
    QLabel* L_VelocityNewMin = nullptr;
    QLabel* L_VelocityNewMax = nullptr;
    QLabel* L_VelocityEditorMidiCh = nullptr;
    std::array<QFrame*, 3> Sh_Velocity{};  // lowest, mean, highest
    QMenu* PopupMenu_Channels = nullptr;
    std::array<QAction*, 16> PM_MidiChannel{};  // no item for channel 10
    QMenu* MidiOuts = nullptr;
    TChannelPopup ChannelPopup;
    bool SetAllMidiOuts = false;

    TControllerForm* ControllerForm();

    // ---- Handlers (also driven by the tests) ----------------------------------
    void VolumeMouseDown(int s, Qt::MouseButton button);
    void MasterVolMouseDown();
    void MasterVolMouseUp();
    void MuteMouseDown(int s, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void SoloMouseDown(int s, Qt::KeyboardModifiers shift);
    void RecMouseDown(int s, Qt::MouseButton button);
    void TransposeMouseDown(int s, int dir);
    void TransposeMouseUp(int s);
    void SongTransposeClick(int dir);
    // After the song was transposed (notes and lyric chords).
    std::function<void()> OnSongTransposed;
    // The right button on a strip's volume slider opens the strip's sound browser.
    std::function<void(int strip)> OpenStripBrowser;
    // Before the routing popup moves the active strip (or every strip) to
    // another output: the shown browser of sound set `code`, the active
    // strip's old one, cancels.
    std::function<void(int code)> CancelBrowserBeforeRoute;
    // Hands a solo button's click to a shown sound browser of the strip;
    // false when none shows it and the button solos the strip itself.
    std::function<bool(int strip)> SoloThroughBrowser;
    // Then to the key editor when it is shown on the strip's track.
    std::function<bool(int strip)> SoloThroughKeyEditor;
    // Moves the song position to a time in milliseconds (the main window
    // stops and restarts playback around the move).
    std::function<void(int32_t ms)> MoveSongPosition;
    // The "MUTE" caption's look toggle: true the standard look, false the program's own.
    std::function<void(bool standard)> SwitchPanelLook;
    // A double click on a strip's meter: the song position goes to the
    // first note of the strip's channel (the song's end when it has none).
    void MeterDblClick(int s);
    // The REC label lit (red) or back to its own colour.
    void ShowRecLamp(bool lit);
    // The "OCTAVE" label pressed (true) or released (the recording input decides what the lamp does).
    std::function<void(bool pressed)> OnOctaveRight;
    // The reset button: while playing and while the output is held open, every
    // strip in use gets the pitch bend centre, All Sound Off and All Notes Off.
    // The button stays lit until the passes are done; a click meanwhile does nothing.
    void ResetButtonClick();
    bool ResetRunning() const { return fResetRunning; }
    // The record-transpose popup of strip `s`'s record button, at the button.
    void ShowRecTransposeMenu(int s);
    // The semitones strip `s`'s recording is moved by, read and set (the recording input keeps them).
    std::function<int(int strip)> RecTransposeOf;
    std::function<void(int strip, int semitones)> SetRecTranspose;
    // A strip was made the edited one (its channel is in the mixer state).
    std::function<void(int strip)> OnStripEdited;
    // Another strip became the active one.
    std::function<void(int strip)> OnActiveStripChanged;
    // A recording runs: the strips' record switches wait until it ends.
    std::function<bool()> RecordingRunning;
    // A strip's record switch changed: (strip, song channel, armed).
    std::function<void(int, int, bool)> OnRecArm;
    void ITModeClick(int mode);
    void VelocityMouseDown(int s, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void VelocityMouseUp();
    void VelocityWheel(int s, int delta);
    void VelocityDblClick(int s);
    void VelocityKey(int key);  // Enter or Esc in the offset field
    void VelocityExit();
    void VelocityRangeChanged(bool lower);
    void CloseVelocityEditor();
    void ChannelLabelClick(int s);
    void ChannelItemClick(int target);
    void RoutingBoxMouseDown(Qt::KeyboardModifiers shift);
    void RouteItemClick(int route);
    void ControllerOverviewClick();
    void RecModeClick(int mode);
    // The mixer's keys of the main window; true when the key was used.
    bool KeyDown(int key, Qt::KeyboardModifiers shift);
    void KeyUp(int key);
    // Shift, Ctrl and Alt held (the transport's winding step reads them).
    bool ShiftKeyPressed = false;
    bool CtrlKeyPressed = false;
    bool AltKeyPressed = false;
    std::function<void()> OnKeyState;  // after the Shift or Ctrl flag was set
    // A key event sent to a control: true when the mixer used it.
    bool MainWindowKeyEvent(QObject* receiver, QKeyEvent* event);
    // The flags, and through OnKeyState the transport's, as the keyboard
    // holds the keys now, without what a press does besides (no volume
    // snapshot).
    void FollowHeldKeys(Qt::KeyboardModifiers held);
    // The main window became active again or the program lost the focus: a
    // key let go meanwhile went to another window or program, never to the
    // main window's key handler, so the flags take the keys held now.
    void ActivationEvent(QObject* watched, QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The reset passes run strip by strip on the event loop, spaced by short pauses.
    void startResetPass(bool heldOpenPass);
    void resetStep();
    bool fResetRunning = false;
    bool fResetThenHeldOpen = false;
    std::vector<TResetStep> fResetSteps;
    size_t fResetNext = 0;
    void BuildControls();
    void WireSliders();
    void ShowVelocity(int s);
    void ShowTransposeButtons();
    // The song was edited (by anyone): the strips, the transposition and the
    // active strip's controllers show it.
    void SongEdited();
    void showStripName(int s, TControllerForm* overview);
    void SetVolumeValue(int s, int v);
    void ResetVelocityEditor();
    void ApplyScaled(const std::array<int, 16>& volumes);
    int ControllerOfSlider(const TCustomTrackBar* tb) const;
    TCustomTrackBar* SliderOfController(int c) const;
    TMidiPlayer* player() const;
    // Whether a key event sent to `receiver` is one of the main window's keys.
    bool TakesMainWindowKeys(QObject* receiver) const;

    TMixerPanelHost main;
    MixerContext& ctx;
    bool fShowing = false;        // sliders are set to show values: no edit
    bool fFollowing = false;      // showing an edit (a sound-name query may edit the song again)
    int fVelocityDelta = 0;
    int fActiveVelocityField = 0;  // strip + 1 of the open offset field
    QString fVelocityEditOnEntry;
    QString fVelocityEditBackup;
    bool fEverythingOK = false;
    std::unique_ptr<TMidiPlayer> fOwnPlayer;
    std::unique_ptr<TAppKeyFilter> fAppKeys;  // until the program gives the mixer its player
};

}  // namespace vlx
