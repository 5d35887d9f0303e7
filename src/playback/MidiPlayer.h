#pragma once
// The MIDI player: the program's sound-output module. It owns the list of
// output ports, one output object per active route, the playback clock and
// song position, the player thread, the per-strip values waiting to be sent
// at the next start, and the request fields through which the player thread
// asks the user-interface timers for work.
//
// Threads. The player thread touches no control. Fields it shares with the
// user interface are atomics; song data (events, tracks, zones, channel
// records) is read and written under the song's mutex (SongLock); each output
// port serialises its own sends. The route table and the output objects are
// rebuilt only while the player is stopped and its thread parked.
#include "core/Routing.h"
#include "core/Song.h"
#include "core/SongDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace vlx {

enum TMidiPlayerState : uint8_t { stStopped, stPlaying };

// One MIDI output port as the player uses it. The port layer's TMidiOutput
// sits behind it in the program; tests put a recorder there.
class IMidiOutPort {
public:
    virtual ~IMidiOutPort() = default;
    // Opens the port the object is bound to; true when it is open afterwards
    // (an open port stays open).
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // One channel message; false when it was not sent.
    virtual bool PutShort(uint8_t status, uint8_t data1, uint8_t data2) = 0;
    // One System Exclusive message of any length, F0 first.
    virtual bool PutLong(const uint8_t* bytes, size_t size) = 0;
    virtual QString PortName() const = 0;
};

// A MIDI device or VST instrument entry of the player's device lists.
struct TDeviceList {
    int32_t DeviceID = 0;      // the port's number in the system's list; a VST instrument's slot
    QString Name;              // what the user recognises: client and port name
    bool VSTi = false;
    uint32_t VSTiHandle = 0;
    uint32_t VSTiUniqueID = 0;
};

// The ports of the system, and output objects bound to them.
class IMidiPortSystem {
public:
    virtual ~IMidiPortSystem() = default;
    // The present output ports in the system's order (DeviceID = position).
    virtual std::vector<TDeviceList> OutputPorts() = 0;
    virtual std::vector<TDeviceList> InputPorts() = 0;
    // An output object bound to a port of OutputPorts(); not opened.
    virtual std::unique_ptr<IMidiOutPort> CreateOutput(const TDeviceList& port) = 0;
};

// Marker of a pending value that is not set.
constexpr int kUnset = -1;
// The program change beside the controller numbers, where a key names either.
constexpr int kProgramKey = 128;

// One mixer strip's output settings and the values waiting to be sent when
// playback starts. The player thread reads MidiChannel, MidiOutIndex and
// Velocity while it plays (atomics); the pending values are only touched on
// the user-interface thread.
struct TRealtimeChannel {
    std::atomic<uint8_t> MidiChannel{0};   // channel 0..15 the strip's channel messages leave on
    std::array<int32_t, 128> Ctrl{};       // pending value per controller, -1 unset
    // Pending drum-note values, by the note the keyboard hears (the NRPN's
    // LSB: a remapped note's target), so that a remap kept while stopped
    // sends both the old target's release and the new target's value.
    std::array<int8_t, 128> DrumLevel{};   // level (NRPN MSB 26)
    std::array<int8_t, 128> DrumLowPass{}; // cutoff (NRPN MSB 20)
    std::array<int8_t, 128> DrumPitch{};   // pitch (NRPN MSB 24)
    std::array<int8_t, 128> DrumReverb{};  // reverb send (NRPN MSB 29)
    std::atomic<uint8_t> MidiOutIndex{0};  // the active route the strip plays through
    int8_t Patch = kUnset;                 // pending program
    int8_t SoundOff = kUnset;              // pending All Sound Off request (writers store 1)
    std::atomic<int8_t> Velocity{0};       // offset added to every note-on; stays in force
    int8_t Volume = kUnset;                // pending channel volume (controller 7)

    TRealtimeChannel() { Reset(); }
    // Back to route 0, no pending values, no velocity offset; MidiChannel stays.
    void Reset();
    // Nothing waits for the next start: no controller, program, volume, All
    // Sound Off or drum value. Route, channel and velocity offset stay.
    void ClearPending();
    bool HasPending() const;
};

// One channel's level meter.
struct TMeterValue {
    std::atomic<uint8_t> DisplayLevel{0};  // level the meter shows, 0..127
    std::atomic<int16_t> NotesOn{0};       // notes of the channel now sounding
    std::atomic<uint8_t> MaxVelocity{0};   // highest velocity since the channel last fell silent
};

// The mixer's velocity mapping of one channel.
struct TVelocityMap {
    std::atomic<bool> VelocityMapOn{false};
    std::atomic<int32_t> VelocityInMin{0};
    std::atomic<int32_t> VelocityInRange{127};
    std::atomic<int32_t> VelocityOutMin{0};
    std::atomic<int32_t> VelocityOutRange{127};
};

// A drum editor's part as the player sees it.
struct TDrumPartOut {
    std::atomic<int32_t> DrumMidiChannel{16};  // 16 and above: no channel
    std::atomic<bool> ForceToChannel10{false};
};

// A VST instrument slot of the VST window, as the route builder reads it.
struct TVSTiSlot {
    bool isOK = false;
    int32_t MidiRoutingIdx = -1;
    QString Name;
    uint32_t Handle = 0;
    uint32_t uniqueID = 0;
};

// Something the player thread drives once per millisecond of its clock,
// playing or not (the VST instruments' audio feed).
class IAudioPump {
public:
    virtual ~IAudioPump() = default;
    virtual void Pump(int64_t nowMs) = 0;
    // The player ends; it calls the pump no more.
    virtual void PlayerGone() {}
    // Instruments are loaded and their audio output runs: a song start waits
    // for the output's blocks, and a stop keeps the feed going.
    virtual bool Sounding() const { return false; }
    // The output's whole latency in ms (buffer and device).
    virtual uint32_t TotalLatencyMs() const { return 0; }
    // A start drops the audio queued but not yet heard (user-interface thread).
    virtual void EmptyQueue() {}
    // The next push begins with the output's latency as silence (player thread).
    virtual void RestartPush() {}
};

// Settings and main-window values the player reads while it plays; the user
// interface writes them.
struct TPlayerOptions {
    std::atomic<bool> MultiMidi{false};
    std::atomic<bool> GrabMidiDriver{true};
    std::atomic<bool> RecMidiThru{false};
    // While the keyboard's keys come back through the program (thru on, a
    // strip armed and the input open), the keyboard's own sound is switched
    // off while the song plays and on again at the stop.
    std::atomic<bool> RecSendLocalOff{true};
    std::atomic<bool> DisplayActive{true};
    std::atomic<bool> MasterVolume{false};
    std::array<std::atomic<int32_t>, 16> SliderSnapshot{};
    std::atomic<int32_t> ShowingTrack{-1};       // the list editor's track, -1 none
    std::atomic<int32_t> EventListPosition{0};   // row the list editor's timer selects
    std::atomic<int32_t> EventListRowCount{0};
    // The tempo buttons' offset in BPM, -32..32; the song's TempoOffset is the
    // one its tempos stand at (the player takes this one on its next pass).
    std::atomic<int32_t> TempoOffset{0};
};

// The loop points; the user interface writes them, the play loop reads them.
struct TLoopPoints {
    std::atomic<bool> Looping{false};
    std::atomic<int32_t> LoopStart{0};  // ms
    std::atomic<int32_t> LoopEnd{0};    // ms; the jump comes once the time passes LoopEnd - 10
};

// The lyric position the play loop places at a loop jump, for the display
// timer to show (UpdateLyricsView).
struct TLyricPosition {
    int32_t CurrentHyphen = -1;
    int32_t CurrentLine = 0;
    bool FirstLine = true;
    int32_t FirstVisibleLine = 0;
    int32_t StopCol = 0;
    // What the views show: top line, the highlighted line and its length.
    int32_t NotedFirstVisibleLine = 0;
    int32_t NotedLine = 0;
    int32_t NotedStopCol = 0;
};

// The lyric position at `loopStart`: the syllable due there, its line, the
// top line and the highlighted length (syllables up to it on its line).
TLyricPosition LyricPositionAtLoopStart(const AHyphens& h, int32_t count, int32_t loopStart);

// The Roland insertion-effect events of the song, kept by the effect editor.
struct TRolandInsFx {
    bool RolandInsFxAutoWah = false;
    bool RolandInsFxDistorsion = false;
    bool RolandInsFxOverdrive = false;
    bool RolandInsFxRotary = false;
    bool RolandInsFxStereoEQ = false;
    PtrMidiEvent RolandInsFxOnSysex = nullptr;
    PtrMidiEvent RolandInsFxTypeSysex = nullptr;
    std::array<PtrMidiEvent, 21> RolandInsFxParameter{};  // 1..20; index 0 unused
    PtrMidiEvent RolandInsFxSendReverb = nullptr;
    PtrMidiEvent RolandInsFxSendChorus = nullptr;
    PtrMidiEvent RolandInsFxSendDelay = nullptr;
};

// What a window changes on a strip, for the live-or-pending rule.
enum class TLiveKind : uint8_t {
    Controller,  // Number = controller, Value = value
    Program,     // Value = program
    Volume,      // Value = controller 7 value
    DrumLevel,   // Number = drum note, Value = value (NRPN MSB 26)
    DrumLowPass, // NRPN MSB 20
    DrumPitch,   // NRPN MSB 24
    DrumReverb,  // NRPN MSB 29
    SoundOff,    // All Sound Off on the strip
};

struct TLiveChange {
    TLiveKind Kind = TLiveKind::Controller;
    int Strip = 0;    // 0..15
    int Number = 0;
    int Value = 0;
};

class TMidiPlayerThread;

// The LSB of a drum NRPN for `note` of `strip`: the note as the drum editor
// remaps it, or the note itself when the remap leaves the note range.
int DrumNrpnLsb(const Song& song, int strip, int note);
// The NRPN MSB of a drum-note value kind (level 26, low-pass 20, pitch 24,
// reverb 29); 0 for the other kinds.
uint8_t DrumNrpnMsb(TLiveKind kind);

// A meter's next shown level from its level and the highest velocity now
// sounding: up at once, down by a sixteenth (at least 2) per call.
uint8_t NextMeterLevel(uint8_t level, uint8_t maxVelocity);

struct TVelocityMap;
// The velocity a melodic note-on of velocity `u` leaves with: the strip's
// offset added, or the mixer's velocity mapping; always 1..127.
int MelodicVelocity(const TVelocityMap& map, int u, int offset, const std::function<int(int)>& random);

class TMidiPlayer : public IPlaybackControl {
public:
    // `song` and `routes` (the active route table, route 0 the main output)
    // outlive the player. `ports` may be null: no port at all.
    TMidiPlayer(Song& song, std::vector<TMidiRouting>& routes, std::unique_ptr<IMidiPortSystem> ports);
    ~TMidiPlayer() override;
    TMidiPlayer(const TMidiPlayer&) = delete;
    TMidiPlayer& operator=(const TMidiPlayer&) = delete;

    // Serves `doc` (whose song must be the player's): edits stop or resync
    // the player through it, and deleting events clears what the player
    // remembers of them. Until Detach or the player's end.
    void Attach(SongDocument& doc);
    void Detach();

    // ---- What the song document asks of the player ------------------------
    bool IsPlaying() const override { return State == stPlaying; }
    void StopPlayback() override;
    void StartPlayback() override { Play(); }
    int32_t PlayPosition() const override { return TimePosition; }
    // After an edit: the play pointers follow the lists at `t`; playing goes
    // on from `t`. At the song start the strips take the song's first values;
    // elsewhere they keep theirs. Sends nothing.
    // The caller holds the song's mutex.
    void Resync(int32_t t) override;
    void WalkTo(int32_t t) override;
    void KeepShownValue(int strip, int controller, int value) override;
    void ForgetSongEvents() override;
    void SetEffectTrack(TMyTrack* track) override { EffectTrack = track; }
    // Every event pointer the player keeps (under the song's mutex).
    void ForEachEventPointer(const EventPointerVisitor& fn);

    // ---- Ports and routes -------------------------------------------------
    std::vector<TDeviceList> MidiInDeviceList;
    std::vector<TDeviceList> MidiOutDeviceList;  // ports sorted by name, then VST instruments
    int32_t MidiInDeviceListElm = 0;
    int32_t MidiOutDeviceListElm = 0;
    int32_t MidiRealOutputDevNum = 0;
    // The message of a computer without output ports, empty when there are some.
    QString NoPortsMessage(bool german) const;
    bool NoOutputPorts = false;

    // Re-reads the system's ports (the VST entries are dropped).
    void EnumeratePorts();
    // One output object per route (null for a VST instrument or a route
    // without a port); replaces the old ones, closing them. Only while stopped.
    void RebuildOutputs();
    IMidiOutPort* Output(int route) const;
    int RouteCount() const;
    // Opens the port of every route without a VST instrument now, as a start
    // of playback would; the names of the routes whose port does not open
    // (or that have none), in route order. Only while stopped.
    QStringList OpenRouteOutputs();

    // ---- Output functions -------------------------------------------------
    // One channel message to route `r`. Errors are swallowed, the message lost.
    void SendMidiData(int r, uint8_t Command, uint8_t Data1, uint8_t Data2);
    // One System Exclusive message to route `r`: a port receives F0 and
    // `SysData` (the body after F0, ending with F7) whatever `Command` is; a
    // VST instrument sees `Command` first. Any length.
    void SendSysex(int r, uint8_t Command, const QByteArray& SysData);
    // Sends the body with F0 when route 0 is a VST instrument or its port opens.
    void SendCustomSysex(int MidiOut, const QByteArray& SysexMeta);
    void SendGSResetDev00(int r);
    void SendGMOn(int r);
    void SendGM2On(int r);
    void SendGSReset(int r);
    void SendKetronReset(int r);
    void SendXGOn(int r);
    // The route's reset message by its sound-set code; false when the code gets none.
    bool SendResetForCode(int r, int code);

    // The audio feed the thread drives; null for none. Setting it waits for a
    // running step to end, so the old one is no longer in use afterwards.
    void SetAudioPump(IAudioPump* pump);

    // Hands messages for VST instruments over (the VST window installs them).
    std::function<void(uint32_t handle, uint8_t, uint8_t, uint8_t)> VstSendMidiData;
    std::function<void(uint32_t handle, const QByteArray&)> VstSendSysex;

    // ---- The live-or-pending rule (windows use TLiveOutput) ---------------
    // Keeps a strip value in the strip's Realtime record for the next start.
    void KeepForNextStart(const TLiveChange& change);
    // A strip value went out now: where a value of the same control waits on
    // the strip for the next start (after a wind or a copied track), the new
    // one takes its place, so that the start sends what the strip holds now
    // and never an older value. The volume waits in two places, as controller
    // 7 and as the volume. Where nothing waits, nothing is kept.
    void ReplaceKept(const TLiveChange& change);
    // The same for a channel message that went out now for `strip`: a control
    // change or a program change; other messages change nothing.
    void ReplaceKept(int strip, uint8_t status, uint8_t d1, uint8_t d2);
    // A song was opened: nothing of the song before waits on any strip, and
    // no keyboard counts as holding what a play of this song from its start
    // leaves it before one (KeyboardMayHoldOther).
    void ClearKeptStripValues();
    // The same for a Roland effect System Exclusive body (after F0) to route 0.
    bool SendOrKeepSysex(const QByteArray& body);
    // The Roland insertion effect was switched: sent now or at the next start.
    bool SendOrKeepInsertFx();
    // Keeps a System Exclusive body for the next start: a later body under
    // the same key (its event's address) replaces it, the others go out in
    // the order they were kept.
    void KeepSysex(const QByteArray& key, const QByteArray& body);
    // Whether a change on `strip` is sent at once (opens the port when grabbing).
    bool CanSendNow(int strip);

    void InitializeRealtimeData();

    // ---- Start, stop, seek ------------------------------------------------
    void Play();         // PreparePlay, then StartPlay
    void PreparePlay();
    void StartPlay();
    // Playing: stops and silences every channel. Stopped: back to the song start.
    void Stop();
    // Parks the thread and resyncs at the time (stopped afterwards); at the
    // song start the strips take the song's first values. A time past the
    // song's end is refused.
    void MoveToTimePosition(int32_t NewTimePosition);
    // Parks the thread and waits until no play step runs.
    void ParkThread();

    // ---- What the keyboards hold -------------------------------------------
    // Whether the keyboard strip `strip` plays on (its route's, on the
    // strip's channel) may hold a value of `key` other than the one a play
    // from the song start leaves it where the song sets none: the bank
    // selects (0, 32), the program (kProgramKey) and the strips' controllers
    // (1, 7, 10, 11, 71-74, 91, 93, 94). It may where the player sent it one
    // since the last start from the song start or the last reset it sent
    // there, and where neither came since the song was opened or the
    // outputs were built; always for any other key.
    bool KeyboardMayHoldOther(int strip, int key) const;

    // ---- The keyboard's own sound (local control) --------------------------
    // Whether the keyboard's keys come back through the program now: a strip
    // is armed and the input port is open. Asked on the user-interface thread
    // only; unset, they never do.
    std::function<bool()> InputPassedThru;
    // A strip was armed or disarmed, or the input opened or closed: while the
    // song plays, local control goes off or on again as the new state needs,
    // so that the keys neither sound twice nor go silent. Stopped, nothing.
    void InputThruChanged();
    // The audio output mixed one block (its callback's thread): a start that
    // waits for the output comes one block closer.
    void AudioBlockMixed();

    // Insertion-effect messages of the selected type to the main output.
    void SendInsertSysexs();

    // The meters' falling levels; the display timer calls it every 30 ms.
    void UpdateRMS();

    // Applies the tempo offset to the song at once (the song is stopped) or
    // asks the thread to (playing). Returns the tempo to show.
    void TempoChange();

    // ---- Clock ------------------------------------------------------------
    int64_t ElapsedMs() const;   // milliseconds of the player's steady clock
    // The moment song time `ms` falls due while playing.
    std::chrono::steady_clock::time_point TimeOfSongMs(int32_t ms) const
    {
        return m_clockOrigin + std::chrono::milliseconds(StartTime.load() + ms);
    }

    // ---- State shared with the user interface -----------------------------
    std::atomic<TMidiPlayerState> State{stStopped};
    std::atomic<int64_t> StartTime{0};
    std::atomic<int32_t> TimePosition{0};
    std::atomic<int32_t> SongLength{0};
    std::atomic<int32_t> LastPlayTimePosition{0};
    std::atomic<int64_t> StopTime{0};
    std::atomic<bool> TempoChanged{false};
    std::atomic<int32_t> DelayStart{0};
    std::atomic<bool> SwitchToMidiPlayThread{false};
    std::atomic<bool> SwitchToVSTiTimer{false};

    std::array<TRealtimeChannel, 17> Realtime;
    QByteArray RealtimeSysex;     // one Roland effect body (after F0) for the next start
    bool RealtimeInsertFx = false;
    // The song-event editors' kept messages: key and body, in edit order.
    std::vector<std::pair<QByteArray, QByteArray>> PendingSysex;
    TRolandInsFx RolandInsFx;

    std::array<PtrMidiEvent, 16> LastCtrl00{};
    std::array<PtrMidiEvent, 16> LastCtrl32{};
    std::array<std::array<std::atomic<int8_t>, 128>, 16> LastCtrl;
    std::array<std::atomic<int8_t>, 16> LastPatch;
    // Per strip: the player itself sent the program change the strip stands
    // on, so the keyboard plays the song's sound there. A seek's walk and the
    // return to the start clear it: they move the strip without sending.
    std::array<std::atomic<bool>, 16> SentSongSound{};
    // Per strip: playback sent the program change the strip already stands
    // on (PLAY from before it, a loop back over it), or a start from the
    // song start sent the song's reset. The keyboard plays the song's sound
    // (or the reset's) there again, over any sound a browser was trying.
    std::array<std::atomic<bool>, 16> SoundRenewed{};
    // Per strip: a window gave the keyboard a program change of its own (sent
    // at once or kept for the next start), and no start from the song start
    // has sent the song's reset since. Only then may the keyboard still play
    // a sound a browser tries; the user-interface thread alone uses it.
    std::array<bool, 16> WindowGaveSound{};
    std::atomic<bool> UpdatePatches{false};
    std::atomic<bool> UpdateSliders{false};
    std::atomic<bool> UpdateTempoDisplay{false};
    std::atomic<bool> UpdateLyricsView{false};
    std::atomic<int32_t> TempoToShow{120};   // the tempo the display shows after a tempo change
    std::atomic<int8_t> TransposeNew{0};
    std::array<TMeterValue, 16> RMSValue;

    TPlayerOptions Options;
    TLoopPoints Loop;
    std::array<TVelocityMap, 16> NotesVelocities;
    std::array<TDrumPartOut, 3> DrumParts;  // first, second and third drum editor
    // The model effect track that plays with route 0, null when none. The
    // song document owns it and alone sets it (SetEffectTrack).
    std::atomic<TMyTrack*> EffectTrack{nullptr};
    // The lyric position at the last loop jump (under the song mutex).
    TLyricPosition LoopLyrics;

    // A random velocity 0..range-1 for the velocity mapping (replaceable in tests).
    std::function<int(int range)> RandomVelocity;
    // Pauses of the start's pacing (replaceable in tests).
    std::function<void(int ms)> Pause;

    Song& song() { return m_song; }
    std::vector<TMidiRouting>& routes() { return m_routes; }

    // One step of the play loop; only the player thread calls it (tests may
    // call it with the thread parked). `now` is the clock's elapsed ms.
    void PlayMidiData();
    int32_t ThreadTag() const;

private:
    // The slot a change waits in: the controller, or the note a drum value
    // addresses now (a drum editor's remap).
    size_t keptNumber(const TLiveChange& c);
    friend class TMidiPlayerThread;
    void playStep();
    void applyTempoChangeLocked();
    void loopJumpLocked();
    void stopSending(bool fromThread);
    void handleEvent(PtrMidiEvent e, int track);
    // A program change the player sends: into the channel state, and a
    // request for the request timer to show it.
    void takeProgramLocked(PtrMidiEvent e, int ch);
    // The channel state part alone (with the bank selects held for it);
    // false when the event is not taken (already in force, or the remote
    // control's).
    bool adoptProgramLocked(PtrMidiEvent e, int ch);
    void resetPlayPositionsLocked();
    // The tracks' play pointers, list rows and the effect track's pointer at
    // `t`; with `takeState` the walk also takes every controller and program
    // it meets into the channel state, as a seek does.
    void placeTracksLocked(int32_t t, bool takeState);
    // A seek to the song start: the tracks from their first events, the
    // strips on the song's first values, and the request timer asked to
    // show what changed.
    void seekToStartLocked();
    void sendOnStrip(int ch, uint8_t cmd, uint8_t d1, uint8_t d2);
    int drumPartOf(int ch) const;
    void resetMeters();
    void pumpStep(IAudioPump* pump);
    // Some strip plays through a VST instrument and the instruments sound.
    bool vstSounding() const;
    // The keys come back through the program and the keyboard's own sound
    // is to go off meanwhile (user-interface thread).
    bool localOffWanted() const;
    // Local control off (`off`) or on again on every strip's channel of its
    // MIDI route, where it is not already so by this program's doing.
    // The caller holds m_localMutex.
    void setLocalOffLocked(bool off);

    // What went out to each route's keyboard, channel by channel, since the
    // last start from the song start or the route's last reset: a bit per
    // key (keyboardKeyBit); every bit set while neither came since the song
    // was opened. Both threads send.
    std::array<std::array<std::atomic<uint32_t>, 16>, kMaxMidiRoutes> m_sentSinceReset;
    void keyboardsNotKnown();
    // Nothing went out to route `r` since (its reset, or a start from the song start).
    void keyboardReset(int r);
    void noteSent(int r, uint8_t status, uint8_t d1);

    Song& m_song;
    std::vector<TMidiRouting>& m_routes;
    std::unique_ptr<IMidiPortSystem> m_ports;
    // Guards m_outputs and the route table against a rebuild while a send runs.
    mutable std::shared_mutex m_outputsMutex;
    std::vector<std::unique_ptr<IMidiOutPort>> m_outputs;
    std::chrono::steady_clock::time_point m_clockOrigin;
    std::unique_ptr<TMidiPlayerThread> m_thread;
    // Per track the last event once it has been handled (it stays the play event).
    std::vector<PtrMidiEvent> m_finished;
    PtrMidiEvent m_fxFinished = nullptr;
    // While playing: every event due at or before this time (ms) has gone
    // out since the tracks were last placed; -1 none. Except the song's
    // events from m_heldFromTick on: they wait for the effect track's reset.
    int32_t m_sentThrough = -1;
    int32_t m_heldFromTick = INT32_MAX;
    void forgetSent()
    {
        m_sentThrough = -1;
        m_heldFromTick = INT32_MAX;
    }
    std::vector<PtrMidiEvent> m_stepCursor;  // a play step's place in each track, the effect track last
    std::atomic<IAudioPump*> m_audioPump{nullptr};
    SongDocument* m_doc = nullptr;
    ReferenceRegistration m_registration;
    // The start's local control and the stop's (from either thread) exclude
    // each other and an arming in between.
    std::mutex m_localMutex;
    // From a start's local-control step to the stop: arming follows it.
    bool m_localFollows = false;
    // This program switched local control off and has not switched it on since.
    bool m_localOff = false;
};

}  // namespace vlx
