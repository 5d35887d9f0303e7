// The input handler of recording without a MIDI server: messages are handed
// in as the port gives them, with a clock and a thru output of the test's own.
#include "playback/RecordInput.h"

#include "core/SongBuilder.h"
#include "core/TempoMap.h"
#include "playback/PlayerTestUtil.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

using namespace vlx;
using testutil::bytes;

namespace {

// Format 1 at 480 ticks per quarter and 125 BPM (one tick per ms); track 1 plays channel 0.
void recSong(Song& s)
{
    songbuilder::initSong(s, 480, 20000, 3);
    songbuilder::addTempo(s, 0, 0, 480000);
    s.MidiFileFormat = s.MidiFileOrgFormat = 1;
    s.MidiTrack[1].TrkMidiIndex = 0;
    s.MidiTrack[2].TrkMidiIndex = 5;
    ReloadTempoTimeSign(s);
    SetTimeZones(s);
    SetTimePositions(s);
}

TMyMidiEvent in(std::initializer_list<int> b, uint32_t stamp = 0)
{
    TMyMidiEvent e;
    auto it = b.begin();
    e.MidiMessage = uint8_t(*it);
    if (e.MidiMessage == 0xF0) {
        for (int c : b) e.Sysex.append(char(c));
    } else {
        if (++it != b.end()) e.Data1 = uint8_t(*it);
        if (it != b.end() && ++it != b.end()) e.Data2 = uint8_t(*it);
    }
    e.Time = stamp;
    e.Arrival = std::chrono::steady_clock::now();
    return e;
}

struct RecordInputRig {
    SongDocument doc;
    Song& song = doc.song();
    TRecordInput input{doc, TMidiApi::Jack, QStringLiteral("vlx-recinput-test")};
    bool playing = false;
    int32_t now = 0;
    std::vector<std::pair<int, QByteArray>> thru;
    std::vector<bool> activity;

    RecordInputRig()
    {
        recSong(song);
        input.Playing = [this] { return playing; };
        input.SongTimeAt = [this](std::chrono::steady_clock::time_point) { return now; };
        input.Thru = [this](int strip, const QByteArray& m) { thru.push_back({strip, m}); };
        input.OnInputActivity = [this](bool on) { activity.push_back(on); };
    }
};

}  // namespace

TEST(RecordInput, PlayingRecordsConvertsAndPassesThrough)
{
    RecordInputRig r;
    ASSERT_TRUE(r.input.ArmStrip(2, 0));  // strip 2 shows song channel 0
    r.input.Options.RecTranspose[2] = 12;
    ASSERT_TRUE(r.input.StartRecording());
    EXPECT_FALSE(r.input.ArmStrip(3, 3));  // not while recording
    r.playing = true;

    r.now = 1000;
    r.input.HandleMessages({in({0x93, 60, 100}, 7), in({0xB3, 7, 90}, 8)});
    r.now = 1200;
    r.input.HandleMessages({in({0x93, 60, 0}, 9), in({0xF0, 0x43, 0x10, 0xF7}), in({0xFC})});

    const auto& b = r.input.Recorder.RecordingEventsArray;
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].MidiMessage, 0x90);
    EXPECT_EQ(b[0].Data1, 72);
    EXPECT_EQ(b[0].PlayTime, 1000);
    EXPECT_EQ(b[0].PlayPos, 1000);
    EXPECT_EQ(b[0].Time, 7u);
    EXPECT_EQ(b[0].NoteOffIdx, 2);
    EXPECT_EQ(b[1].MidiMessage, 0xB0);
    EXPECT_EQ(b[1].Data1, 7);               // controllers keep their number
    EXPECT_EQ(b[2].MidiMessage, 0x80);      // a note-on of velocity 0 is a note-off
    EXPECT_EQ(b[2].NoteOnIdx, 0);
    EXPECT_EQ(b[3].Sysex, bytes({0x43, 0x10, 0xF7}));
    EXPECT_EQ(b[4].MidiMessage, 0xFC);

    // Thru to the armed strip: what was recorded; system messages without data stay.
    const std::vector<std::pair<int, QByteArray>> want = {{2, bytes({0x90, 72, 100})},
                                                          {2, bytes({0xB0, 7, 90})},
                                                          {2, bytes({0x80, 72, 0})},
                                                          {2, bytes({0xF0, 0x43, 0x10, 0xF7})}};
    EXPECT_EQ(r.thru, want);
    EXPECT_EQ(r.activity, (std::vector<bool>{true, false}));

    // The end of the recording imports it into channel 0's track.
    ASSERT_TRUE(r.input.StopRecording(false));
    EXPECT_FALSE(r.input.RecordingMidi());
    EXPECT_EQ(r.input.Recorder.RecordingEventsArrayElm(), 0);
    EXPECT_EQ(r.doc.Undo.Track.track(), 1);
    int notes = 0;
    for (PtrMidiEvent p = r.song.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
        if (p->Command == 0x90 && p->Value[0] == 72 && p->Position == 1000) ++notes;
    EXPECT_EQ(notes, 1);
    EXPECT_FALSE(r.input.StopRecording(false));  // nothing runs any more

    // Undo restores the track without the take.
    ASSERT_TRUE(r.input.UndoRecording());
    for (PtrMidiEvent p = r.song.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent) EXPECT_NE(p->Command, 0x90);
}

// The end of a take while a key is down: its note ends where the player
// stands then, not at the last message that came in.
TEST(RecordInput, AKeyDownAtTheEndEndsItsNoteWhereThePlayerStands)
{
    RecordInputRig r;
    ASSERT_TRUE(r.input.ArmStrip(0, 0));
    ASSERT_TRUE(r.input.StartRecording());
    r.playing = true;
    r.now = 1000;
    r.input.HandleMessages({in({0x90, 60, 100}), in({0x90, 64, 100})});
    r.now = 1200;
    r.input.HandleMessages({in({0x80, 64, 0})});
    r.now = 1700;  // the take ends with 60 still down
    ASSERT_TRUE(r.input.StopRecording(false));
    std::vector<std::array<int, 3>> got;
    for (PtrMidiEvent p = r.song.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
        if (p->DType == 1) got.push_back({p->Position, p->Command, p->Value[0]});
    EXPECT_EQ(got, (std::vector<std::array<int, 3>>{{1000, 0x90, 60}, {1000, 0x90, 64}, {1200, 0x80, 64},
                                                    {1700, 0x80, 60}}));
}

TEST(RecordInput, LostMessagesAreToldAndTheUndoBelongsToItsSong)
{
    RecordInputRig r;
    QStringList told;
    int undoChanges = 0;
    r.input.OnOverflow = [&](const QString& m) { told << m; };
    QObject::connect(&r.doc.notifier(), &SongNotifier::undoChanged, [&] { ++undoChanges; });
    r.input.Recorder.MaxBytes = 2 * sizeof(TRecordingEventsRec);
    ASSERT_TRUE(r.input.ArmStrip(0, 0));
    ASSERT_TRUE(r.input.StartRecording());
    r.playing = true;
    r.now = 1000;
    r.input.HandleMessages({in({0x90, 60, 100}), in({0x90, 61, 100}), in({0x90, 62, 100})});
    r.now = 1100;
    r.input.HandleMessages({in({0x80, 61, 0}), in({0x80, 62, 0}), in({0x80, 60, 0})});
    EXPECT_TRUE(r.input.UndoCaption().isEmpty());
    ASSERT_TRUE(r.input.StopRecording(false));
    // Note 62 and its note-off were lost; the kept notes keep their ends.
    EXPECT_EQ(told, QStringList{"The recording memory is full: 2 MIDI messages were not recorded."});
    EXPECT_EQ(r.input.UndoCaption(), "Undo - Recording on midi channel 1");
    EXPECT_EQ(undoChanges, 1);

    // A new song: the take's backup goes with the old one.
    r.doc.beginSongReplace();
    r.doc.endSongReplace();
    EXPECT_TRUE(r.input.UndoCaption().isEmpty());
    EXPECT_EQ(undoChanges, 2);
    EXPECT_FALSE(r.input.UndoRecording());
}

TEST(RecordInput, StoppedPlaysThroughOnlyWithAHeldOutput)
{
    RecordInputRig r;
    r.input.ArmStrip(4, 9);
    r.input.Options.RecTranspose[4] = -24;
    ASSERT_TRUE(r.input.StartRecording());  // armed, but the player is stopped: nothing is recorded

    r.input.HandleMessages({in({0x90, 10, 100}), in({0xF0, 1, 0xF7}), in({0xC0, 5})});
    EXPECT_EQ(r.input.Recorder.RecordingEventsArrayElm(), 0);
    const std::vector<std::pair<int, QByteArray>> want = {{4, bytes({0x99, 0, 100})}, {4, bytes({0xC9, 5})}};
    EXPECT_EQ(r.thru, want);

    // Without the held output, or without thru, or without an armed strip: nothing.
    for (int variant = 0; variant < 3; ++variant) {
        RecordInputRig q;
        q.input.ArmStrip(4, 9);
        if (variant == 0) q.input.Options.GrabMidiDriver = false;
        if (variant == 1) q.input.Options.RecMidiThru = false;
        if (variant == 2) q.input.Options.RecMidiIndex = -1;
        q.input.HandleMessages({in({0x90, 60, 100})});
        EXPECT_TRUE(q.thru.empty()) << variant;
    }

    // While playing without thru, messages are still recorded.
    RecordInputRig p;
    p.input.ArmStrip(0, 0);
    p.input.Options.RecMidiThru = false;
    p.input.StartRecording();
    p.playing = true;
    p.input.HandleMessages({in({0x90, 60, 100})});
    EXPECT_TRUE(p.thru.empty());
    EXPECT_EQ(p.input.Recorder.RecordingEventsArrayElm(), 1);
    EXPECT_FALSE(RecordInputRig().input.StartRecording());  // no strip armed
}

TEST(RecordInput, InputIndicatorFades)
{
    RecordInputRig r;
    r.input.ArmStrip(0, 0);
    r.input.HandleMessages({in({0x90, 60, 100})});
    EXPECT_TRUE(r.input.MidiInputMonitor);
    EXPECT_EQ(r.input.InputMonitorTag, 10);
    // A held note keeps it lit.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(r.input.MonitorTick());
    r.input.HandleMessages({in({0x80, 60, 0})});
    EXPECT_EQ(r.input.InputMonitorTag, 1);
    EXPECT_FALSE(r.input.MonitorTick());
    EXPECT_FALSE(r.input.MidiInputMonitor);
    EXPECT_FALSE(r.input.MonitorTick());
}

// The "OCTAVE" label without an open input port: nothing changes.
TEST(RecordInput, OctaveLabelNeedsAnOpenInput)
{
    RecordInputRig r;
    ASSERT_FALSE(r.input.PortOpen());
    for (const bool pressed : {true, false}) {
        EXPECT_FALSE(r.input.OctaveLabelPressed(pressed));
        EXPECT_FALSE(r.input.MidiInputMonitor);
        EXPECT_EQ(r.input.InputMonitorTag, 0);
    }
}

TEST(RecordInput, PlayerBindingSendsToTheStripsRoute)
{
    using namespace playertest;
    playertest::Recorder sent;
    SongDocument doc;
    Song& song = doc.song();
    recSong(song);
    std::vector<TMidiRouting> routes;
    TMidiPlayer player(song, routes, std::make_unique<FakePorts>(sent, QStringList{"Main", "Second"}));
    for (const TDeviceList& d : player.MidiOutDeviceList) {
        TMidiRouting rt;
        rt.OutputName = d.Name;
        rt.OutputDevID = uint8_t(d.DeviceID);
        routes.push_back(rt);
    }
    player.RebuildOutputs();
    player.Realtime[3].MidiOutIndex = 1;

    TRecordInput input(doc, TMidiApi::Jack, QStringLiteral("vlx-recinput-bind"));
    input.BindPlayer(player);
    input.ArmStrip(3, 3);
    EXPECT_FALSE(input.Playing());
    EXPECT_EQ(input.SongTimeAt(std::chrono::steady_clock::now()), 0);
    // Stopped with the held output: thru on the second route, which opens.
    input.HandleMessages({in({0x90, 60, 100}), in({0xF0, 0x7E, 0x7F, 0xF7})});
    std::vector<Sent> got = sent.take();
    ASSERT_EQ(got.size(), 1u);  // no System Exclusive while stopped
    EXPECT_EQ(got[0].Port, "Second");
    EXPECT_EQ(got[0].Bytes, msg({0x93, 60, 100}));

    player.Options.GrabMidiDriver = false;
    player.Realtime[3].MidiOutIndex = 0;
    input.HandleMessages({in({0x90, 61, 100})});
    EXPECT_TRUE(sent.take().empty());  // route 0 was never opened and may not be
}

TEST(RecordInput, BlockedMessages)
{
    struct Case {
        int ports;  // input ports the player found
        QString chosen;
        bool needArmed;
        int index;
        const char* text;
    };
    const char* none = "You have no MIDI interface with inputs for the recording.";
    const char* choose = "In the settigns please select the MIDI input to be used for recording.";
    const Case cases[] = {
        {0, "", false, 0, none},
        {0, "", true, 3, none},
        {2, "", false, 0, choose},
        {1, "", true, -1, choose},
        // A chosen input passes, whatever the player found: the arming tells
        // whether it is there.
        {0, "Keys", true, 0, ""},
        {0, "Keys", false, -1, ""},
        {2, "Keys", true, -1, "Please activate the recording on the desired midi channel."},
        {2, "Keys", false, -1, ""},
        {2, "Keys", true, 15, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingBlockedMessage(c.ports, c.chosen, c.needArmed, c.index, false), QString(c.text))
            << c.ports << " '" << c.chosen.toStdString() << "' " << c.needArmed << " " << c.index;
    EXPECT_EQ(RecordingBlockedMessage(2, "Keys", true, -1, true),
              QString::fromUtf8("Bitte schalten Sie einen Midikanal scharf für die Aufnahme."));
    EXPECT_EQ(RecordingBlockedMessage(0, "", false, 0, true),
              QString::fromUtf8("Sie haben kein MIDI-Interface mit Eingänge für Aufnahmen."));
    EXPECT_EQ(RecordingBlockedMessage(3, "", true, 0, true),
              QString::fromUtf8("Bitte wählen Sie in den Einstellungen über welchem MIDI Anschluß aufgenommen werden soll."));
}
