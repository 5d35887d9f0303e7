#pragma once
// The MIDI input side of recording: the input port, the handler that takes
// every arrived message (forced onto the recording channel, notes moved by
// the armed strip's recording transpose), the recording buffer while a
// recording runs, MIDI thru to the armed strip's output, the input activity
// indicator, and the import into the song when the recording ends.
//
// Everything here runs on the user-interface thread: the port layer's thread
// only queues messages, and Poll() (from the input timer) takes them.
#include "core/Song.h"
#include "platform/midi/MidiInput.h"
#include "playback/Recording.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace vlx {

class TMidiPlayer;

// The recording settings and the armed strip (the main window's fields).
struct TRecordOptions {
    int RecMidiChannel = -1;             // the song channel given to every channel message; -1 none armed
    int RecMidiIndex = -1;               // the armed strip; -1 none
    std::array<int, 16> RecTranspose{};  // per strip, semitones (-24, -12, 0, 12, 24)
    bool RecMidiThru = true;
    bool GrabMidiDriver = true;          // the output is held open: thru works while stopped
    int RecMidiMode = 1;                 // 0 replace, else merge
    int RecQuantize = 0;                 // grid steps per quarter note, 0 none
    int RecLatency = 0;                  // ms
};

// Why a recording cannot start (the record button and the strips' record
// switches show it); empty when it can. Without a `chosenInput` (the port
// chosen in the settings) it tells the user to choose one, or, when the
// player found no input port (`inputPortCount`, TMidiPlayer's
// MidiInDeviceListElm), that there is none to choose. `needArmedStrip`: the
// record button, which needs an armed strip (a strip's switch does not). The
// record button also needs an open port, without a message (CanRecord).
QString RecordingBlockedMessage(int inputPortCount, const QString& chosenInput, bool needArmedStrip,
                                int recMidiIndex, bool german);
// The chosen input `name` did not open when a strip was armed; `error` is
// what the system said.
QString RecordInputOpenFailedMessage(const QString& name, const QString& error, bool german);

class TRecordInput {
public:
    // `doc` outlives the object. The port is made on the given layer with the
    // given client name.
    explicit TRecordInput(SongDocument& doc, TMidiApi api = TMidiApi::Auto,
                          const QString& clientName = QStringLiteral("Velmora XI"));
    ~TRecordInput();
    TRecordInput(const TRecordInput&) = delete;
    TRecordInput& operator=(const TRecordInput&) = delete;

    // ---- The port ---------------------------------------------------------
    // Opens the input port of that name (the chosen input of the settings);
    // false when it is not there.
    bool OpenPort(const QString& name);
    // A port of the program's own that keyboards or other programs connect to.
    bool OpenVirtualPort(const QString& portName = QString());
    void ClosePort();
    bool PortOpen() const;
    QString PortName() const;
    TMidiInput& Input() { return *m_input; }

    // Takes the arrived messages every `intervalMs` while the port is open.
    void StartInputTimer(int intervalMs = 5);
    void StopInputTimer();

    // ---- Where the player comes in -----------------------------------------
    // The player plays.
    std::function<bool()> Playing;
    // The song time (ms) at the moment a message arrived; 0 at the song start.
    std::function<int32_t(std::chrono::steady_clock::time_point arrival)> SongTimeAt;
    // Sends one message (a channel message of 2 or 3 bytes, or a whole System
    // Exclusive message) to the output route of `strip`.
    std::function<void(int strip, const QByteArray& message)> Thru;
    // Runs before every batch of input messages: the owner brings Options up
    // to the settings as they stand, since the settings window may switch
    // thru on or off while a strip is armed, playing or not.
    std::function<void()> BeforeMessages;
    // The input indicator lights: for a note-on (true) or a note-off.
    std::function<void(bool noteOn)> OnInputActivity;
    // A failure of the handler, with its text ("MIDI-IN: Error Level ...").
    std::function<void(const QString& message)> OnError;
    // A take ended that lost messages (full input queue or recording buffer).
    std::function<void(const QString& message)> OnOverflow;

    // Player, thru and clock from the player's state and output routes.
    void BindPlayer(TMidiPlayer& player);

    // ---- Recording ------------------------------------------------------------
    TRecordOptions Options;
    // Arms `strip` (0..15) for recording on song channel `channel`; not while a
    // recording runs. False when refused.
    bool ArmStrip(int strip, int channel);
    // What the record button needs: an armed strip and an open input port.
    bool CanRecord() const { return Options.RecMidiIndex >= 0 && Options.RecMidiIndex <= 15 && PortOpen(); }
    // Empties the buffer and starts recording (the caller starts playback).
    // False when no strip is armed.
    bool StartRecording();
    // Ends the recording and imports what was recorded into the song (one edit
    // of the song document); a key still down ends its note at the song time
    // SongTimeAt gives now. True when the song changed: the caller then
    // refreshes the strips and lyrics. Messages lost to a full input queue or
    // a full recording buffer are told through OnOverflow.
    bool StopRecording(bool german);
    // Puts the track of the last import back as it was while the take is the
    // song's undo step; true when it did.
    bool UndoRecording();
    // The undo menu items' text while the take is the song's undo step; empty when not.
    QString UndoCaption() const;
    bool RecordingMidi() const { return m_recording; }

    TRecorder Recorder;

    // ---- The handler -----------------------------------------------------------
    // Takes every queued message from the port.
    void Poll();
    // Handles messages as the port gives them.
    void HandleMessages(const QList<TMyMidiEvent>& messages);

    // The input indicator, faded by MonitorTick every 100 ms: 10 after a
    // note-on, 1 after a note-off, then down to 0 (normal colour).
    bool MidiInputMonitor = false;
    int InputMonitorTag = 0;
    // One fade step; true while the indicator stays lit.
    bool MonitorTick();
    // A port connection was lost: when it was the input's, nothing can arrive
    // any more and the indicator goes out at once (true when it was lit); the
    // strip stays armed.
    bool InputLost();
    // The right-hand "OCTAVE" label pressed (true) or released while the input
    // port is open: held, the indicator lights at the next step and stays lit;
    // released, it goes out at the third step. False without an open port:
    // nothing changes.
    bool OctaveLabelPressed(bool pressed);

private:
    void handle(const TMyMidiEvent& m, const char*& stage);

    SongDocument& m_doc;
    Song& m_song;
    std::unique_ptr<TMidiInput> m_input;
    QTimer m_timer;
    bool m_recording = false;
    int m_inputDroppedAtStart = 0;
};

}  // namespace vlx
