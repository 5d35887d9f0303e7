/*
 * Carries MIDI input from the port's queue to the recorder, the thru output and the activity
 * indicator, and hands a finished take to the song import. The timer calls Poll, which drains the
 * queue into HandleMessages; handle then converts each message, records it while a take runs
 * during playback, and passes it on to the armed strip. Player access goes through callbacks that
 * BindPlayer fills. ArmStrip has to come before StartRecording, and StopRecording drains the queue
 * once more before importing. Options is shared by arming, handling and import.
 */
#include "playback/RecordInput.h"

#include "core/Lang.h"
#include "core/SongLock.h"
#include "playback/MidiPlayer.h"

#include <algorithm>
#include <exception>

namespace vlx {

// The first reason that applies wins, so a missing port is reported before an unarmed strip.
QString RecordingBlockedMessage(int inputPortCount, const QString& chosenInput, bool needArmedStrip,
                                int recMidiIndex, bool german)
{
    // A chosen input is taken at its word: whether it is there shows when the
    // arming opens it.
    if (chosenInput.isEmpty() && inputPortCount <= 0)
        return tr2(german, QStringLiteral("Sie haben kein MIDI-Interface mit Eing\u00E4nge f\u00FCr Aufnahmen."),
                   QStringLiteral("You have no MIDI interface with inputs for the recording."));
    if (chosenInput.isEmpty())
        return tr2(german,
                   QStringLiteral("Bitte w\u00E4hlen Sie in den Einstellungen \u00FCber welchem MIDI Anschlu\u00DF "
                                  "aufgenommen werden soll."),
                   QStringLiteral("In the settigns please select the MIDI input to be used for recording."));
    if (needArmedStrip && (recMidiIndex < 0 || recMidiIndex > 15))
        return tr2(german, QStringLiteral("Bitte schalten Sie einen Midikanal scharf f\u00FCr die Aufnahme."),
                   QStringLiteral("Please activate the recording on the desired midi channel."));
    return {};
}

QString RecordInputOpenFailedMessage(const QString& name, const QString& error, bool german)
{
    return tr2(german, QStringLiteral("FEHLER beim \u00D6ffnen von "), QStringLiteral("ERROR while opening ")) + name +
           u'\r' + error;
}

TRecordInput::TRecordInput(SongDocument& doc, TMidiApi api, const QString& clientName)
    : m_doc(doc), m_song(doc.song()), m_input(std::make_unique<TMidiInput>(api, clientName))
{
    // The lambda holds a bare `this`; the connection ends with m_timer, a member, so it cannot
    // fire after this object is gone.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
}

TRecordInput::~TRecordInput()
{
    m_timer.stop();
    m_input->Close();
}

// An empty name fails before the port is touched, so a port already open stays as it is.
bool TRecordInput::OpenPort(const QString& name) { return !name.isEmpty() && m_input->Open(name); }

bool TRecordInput::OpenVirtualPort(const QString& portName) { return m_input->OpenVirtual(portName); }

void TRecordInput::ClosePort() { m_input->Close(); }

bool TRecordInput::PortOpen() const { return m_input->IsOpen(); }

QString TRecordInput::PortName() const { return m_input->Name(); }

void TRecordInput::StartInputTimer(int intervalMs)
{
    // At least 1 ms: a zero interval would make the timer fire on every pass of the event loop.
    m_timer.setInterval(std::max(1, intervalMs));
    m_timer.start();
}

void TRecordInput::StopInputTimer() { m_timer.stop(); }

void TRecordInput::BindPlayer(TMidiPlayer& player)
{
    // The three callbacks keep this pointer, so the player must outlive them or they must be
    // replaced first.
    TMidiPlayer* p = &player;
    Playing = [p] { return p->State == stPlaying; };
    SongTimeAt = [p](std::chrono::steady_clock::time_point arrival) -> int32_t {
        const int32_t now = p->TimePosition;
        if (now <= 0) return 0;
        // The message waited in the port's queue since it arrived.
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - arrival)
                                .count();
        // With the player at 1000 ms and a message that waited 12 ms, the result is 988. Both
        // clamps keep it between the song start and the present time.
        return int32_t(std::max<int64_t>(0, int64_t(now) - std::max<int64_t>(0, waited)));
    };
    Thru = [p](int strip, const QByteArray& msg) {
        if (strip < 0 || strip > 15 || msg.isEmpty()) return;
        // While stopped, only a port that may be held open takes it.
        if (p->State != stPlaying && !p->CanSendNow(strip)) return;
        const int route = p->Realtime[size_t(strip)].MidiOutIndex;
        const uint8_t status = uint8_t(msg[0]);
        // SendSysex gets the status byte separately, so the data passed on starts after it.
        if (status == 0xF0 || status == 0xF7)
            p->SendSysex(route, status, msg.mid(1));
        else
            p->SendMidiData(route, status, msg.size() > 1 ? uint8_t(msg[1]) : 0, msg.size() > 2 ? uint8_t(msg[2]) : 0);
    };
}

bool TRecordInput::ArmStrip(int strip, int channel)
{
    // The import takes strip and channel from Options when the take ends; changing them midway
    // would send earlier events to the wrong track.
    if (m_recording || strip < 0 || strip > 15 || channel < 0 || channel > 15) return false;
    Options.RecMidiIndex = strip;
    Options.RecMidiChannel = channel;
    return true;
}

bool TRecordInput::StartRecording()
{
    if (Options.RecMidiIndex < 0 || Options.RecMidiIndex > 15 || Options.RecMidiChannel < 0 ||
        Options.RecMidiChannel > 15)
        return false;
    Recorder.Start();
    m_inputDroppedAtStart = m_input->Dropped();
    m_recording = true;
    return true;
}

bool TRecordInput::StopRecording(bool german)
{
    // Must still be set during the Poll below, since handle records only while it is. Playing must
    // also still answer true then: with the player stopped first, the last queued messages miss
    // the take.
    if (!m_recording) return false;
    // Messages that arrived up to now still belong to the take.
    Poll();
    m_recording = false;
    // Losses at both stages add up: if the port's count went from 3 to 5 and the recorder dropped
    // 4, 6 are reported.
    const int64_t lost = Recorder.Dropped + std::max(0, m_input->Dropped() - m_inputDroppedAtStart);
    if (lost > 0 && OnOverflow) OnOverflow(RecordingOverflowMessage(lost, german));
    // An empty take ends here, before the import could replace the song's undo step.
    if (Recorder.RecordingEventsArrayElm() == 0) return false;
    RecordingImportOptions o;
    o.RecMidiChannel = Options.RecMidiChannel;
    o.RecMidiIndex = Options.RecMidiIndex;
    o.RecMidiMode = Options.RecMidiMode;
    o.RecQuantize = Options.RecQuantize;
    o.RecLatency = Options.RecLatency;
    // Where the player stands now is where the take ended: a key still down
    // ends its note there.
    if (SongTimeAt) o.TakeEndTime = std::max<int32_t>(0, SongTimeAt(std::chrono::steady_clock::now()));
    o.GermanLanguage = german;
    return ImportRecordedEvents(m_doc, Recorder, o);
}

// The `vlx::` is needed: inside the class the plain name finds this method, not the free function.
bool TRecordInput::UndoRecording() { return !m_recording && vlx::UndoRecording(m_doc); }

QString TRecordInput::UndoCaption() const
{
    return m_doc.Undo.present() && m_doc.Undo.Code == kUndoRecording ? m_doc.Undo.Label : QString();
}

void TRecordInput::Poll()
{
    // A closed port is still drained while messages are pending. With an open port the handler
    // runs even for an empty queue, so BeforeMessages is called at every timer tick.
    if (!m_input->IsOpen() && m_input->Pending() == 0) return;
    HandleMessages(m_input->Drain());
}

void TRecordInput::HandleMessages(const QList<TMyMidiEvent>& messages)
{
    if (BeforeMessages) BeforeMessages();
    // handle moves this marker on as it works, so the catch can tell which step failed. An
    // exception also abandons the rest of the batch.
    const char* stage = "0";
    try {
        for (const TMyMidiEvent& m : messages) handle(m, stage);
    } catch (const std::exception&) {
        if (OnError) OnError(QStringLiteral("MIDI-IN: Error Level ") + QLatin1String(stage));
    }
}

void TRecordInput::handle(const TMyMidiEvent& m, const char*& stage)
{
    const bool playing = Playing && Playing();
    stage = playing ? "0" : "4";
    const int strip = Options.RecMidiIndex;
    const bool armed = strip >= 0 && strip <= 15;
    // During playback messages go on even with no strip armed, so the indicator still lights;
    // while stopped, thru is the only reason to continue.
    if (!playing && !(Options.GrabMidiDriver && Options.RecMidiThru && armed)) return;

    QByteArray bytes;
    if (!m.Sysex.isEmpty()) {
        bytes = m.Sysex;
    } else {
        // Always three bytes; ConvertInputMessage leaves the unused third one out of Thru for
        // program changes and channel pressure.
        bytes.append(char(m.MidiMessage)).append(char(m.Data1)).append(char(m.Data2));
    }
    if (!playing && uint8_t(bytes[0]) >= 0xF0) return;  // system messages pass only while playing

    stage = "1";
    const ConvertedInput c = ConvertInputMessage(bytes, Options.RecMidiChannel, armed ? Options.RecTranspose[size_t(strip)] : 0);
    if (!c.Valid) return;
    // A note-on with velocity 0 has already become a note-off here, so it counts as a release.
    if (c.IsNote) {
        InputMonitorTag = c.NoteOn ? 10 : 1;
        MidiInputMonitor = true;
        if (OnInputActivity) OnInputActivity(c.NoteOn);
    }

    if (playing && m_recording) {
        stage = "2";
        const int32_t playTime = SongTimeAt ? std::max<int32_t>(0, SongTimeAt(m.Arrival)) : 0;
        // The lock ends with this block, so the thru send below does not hold up the song.
        SongLock lock(m_song);  // the tempo map may change while the song plays
        Recorder.Record(c, playTime, m.Time, m_song);
    }

    if (Options.RecMidiThru && armed && !c.Thru.isEmpty() && Thru) {
        stage = playing ? "3" : "5";
        Thru(strip, c.Thru);
    }
    stage = "9";
}

bool TRecordInput::InputLost()
{
    if (PortOpen() || !MidiInputMonitor) return false;
    MidiInputMonitor = false;
    InputMonitorTag = 0;
    return true;
}

bool TRecordInput::MonitorTick()
{
    if (!MidiInputMonitor) return false;
    // 10 is never counted down, so a held note stays lit; 1 goes out at the next tick, while 3
    // passes through 2 and 1 first.
    if (InputMonitorTag < 10) --InputMonitorTag;
    if (InputMonitorTag <= 0) {
        InputMonitorTag = 0;
        MidiInputMonitor = false;
    }
    return MidiInputMonitor;
}

bool TRecordInput::OctaveLabelPressed(bool pressed)
{
    if (!PortOpen()) return false;
    InputMonitorTag = pressed ? 10 : 3;
    MidiInputMonitor = true;
    return true;
}

}  // namespace vlx
