#include "playback/Recording.h"

#include "core/NoteKeys.h"
#include "playback/LiveTranspose.h"

#include "core/FirstValues.h"
#include "core/SongBuilder.h"
#include "core/TempoMap.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

using namespace vlx;
using testutil::bytes;

namespace {

// Format 1 song at 480 ticks per quarter and 125 BPM: one tick is one ms.
// Track 1 plays channel 0, track 2 channel 5.
struct RecSong {
    SongDocument doc;
    Song& s = doc.song();
    RecSong(int32_t maxPos = 20000)
    {
        songbuilder::initSong(s, 480, maxPos, 3);
        songbuilder::addTempo(s, 0, 0, 480000);
        s.MidiFileFormat = s.MidiFileOrgFormat = 1;
        s.MidiTrack[1].TrkMidiIndex = 0;
        s.MidiTrack[2].TrkMidiIndex = 5;
        ReloadTempoTimeSign(s);
        SetTimeZones(s);
        SetTimePositions(s);
    }
    void note(int track, int ch, int key, int32_t on, int32_t off)
    {
        songbuilder::addChannel(s, track, 0x90 + ch, key, 100, on)->TimePosition = on;
        songbuilder::addChannel(s, track, 0x80 + ch, key, 0, off)->TimePosition = off;
    }
    // (tick, status, data1) of the track's channel messages.
    std::vector<std::array<int, 3>> events(int track) const
    {
        std::vector<std::array<int, 3>> out;
        for (PtrMidiEvent p = s.MidiTrack[size_t(track)].TrkFirstEvent; p; p = p->NextEvent)
            if (p->DType == 1) out.push_back({p->Position, p->Command, p->Value[0]});
        return out;
    }
};

using Msg = TRecorder::Message;

RecordingImportOptions importOptions(int channel = 0, int mode = 1)
{
    RecordingImportOptions o;
    o.RecMidiChannel = channel;
    o.RecMidiIndex = channel;
    o.RecMidiMode = mode;
    return o;
}

void checkLinks(const TMyTrack& t)
{
    int n = 0;
    PtrMidiEvent last = nullptr;
    for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent, ++n) {
        EXPECT_EQ(p->PrevEvent, last);
        last = p;
    }
    EXPECT_EQ(t.TrkLastEvent, last);
    EXPECT_EQ(t.TrkEventCounter, n);
}

}  // namespace

TEST(Recording, InputConversion)
{
    struct Case { QByteArray in; int channel, transpose; QByteArray thru; bool note, on; };
    const Case cases[] = {
        {bytes({0x93, 60, 100}), 5, 0, bytes({0x95, 60, 100}), true, true},
        {bytes({0x93, 60, 0}), 5, 0, bytes({0x85, 60, 0}), true, false},     // velocity 0: a note-off
        {bytes({0x90, 110, 90}), 0, 24, bytes({0x90, 127, 90}), true, true},
        {bytes({0x80, 10, 0}), 0, -24, bytes({0x80, 0, 0}), true, false},
        {bytes({0x90, 60, 90}), 0, 12, bytes({0x90, 72, 90}), true, true},
        {bytes({0xB2, 7, 90}), 1, 12, bytes({0xB1, 7, 90}), false, false},  // controllers are not transposed
        {bytes({0xC2, 5}), 1, 0, bytes({0xC1, 5}), false, false},
        {bytes({0xE0, 0, 64}), 3, 0, bytes({0xE3, 0, 64}), false, false},
        {bytes({0xF0, 0x43, 0x10, 0xF7}), 3, 0, bytes({0xF0, 0x43, 0x10, 0xF7}), false, false},
        {bytes({0xF8}), 3, 0, QByteArray(), false, false},
    };
    for (const Case& c : cases) {
        const ConvertedInput m = ConvertInputMessage(c.in, c.channel, c.transpose);
        EXPECT_TRUE(m.Valid);
        EXPECT_EQ(m.Thru, c.thru) << c.in.toHex().toStdString();
        EXPECT_EQ(m.IsNote, c.note);
        EXPECT_EQ(m.NoteOn, c.on);
    }
    EXPECT_EQ(ConvertInputMessage(bytes({0xF0, 1, 2, 0xF7}), 0, 0).Sysex, bytes({1, 2, 0xF7}));
    EXPECT_FALSE(ConvertInputMessage(QByteArray(), 0, 0).Valid);
    EXPECT_FALSE(ConvertInputMessage(bytes({0x40, 1}), 0, 0).Valid);
}

TEST(Recording, BufferPairsNotesAndKeepsEveryMessage)
{
    RecSong song;
    TRecorder rec;
    rec.RecordMessages({{100, bytes({0x90, 60, 100})}, {150, bytes({0x90, 62, 100})}, {200, bytes({0x90, 60, 0})},
                        {300, bytes({0x80, 62, 0})}, {310, bytes({0x80, 64, 0})}},
                       0, 0, song.s);
    const auto& b = rec.RecordingEventsArray;
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].NoteOffIdx, 2);
    EXPECT_EQ(b[2].NoteOnIdx, 0);
    EXPECT_EQ(b[2].MidiMessage, 0x80);
    EXPECT_EQ(b[1].NoteOffIdx, 3);
    EXPECT_EQ(b[4].NoteOnIdx, -1);  // no note-on waiting
    EXPECT_EQ(b[0].PlayPos, 100);   // one tick per ms

    // More than 10000 messages: all of them are kept and imported.
    TRecorder many;
    std::vector<Msg> msgs;
    for (int i = 0; i < 10005; ++i) msgs.push_back({1000 + i, bytes({0xB0, 1, i % 128})});
    many.RecordMessages(msgs, 0, 0, song.s);
    EXPECT_EQ(many.RecordingEventsArrayElm(), 10005);
    ASSERT_TRUE(ImportRecordedEvents(song.doc, many, importOptions()));
    EXPECT_EQ(song.events(1).size(), 10005u);
    EXPECT_EQ(song.events(1).back()[0], 1000 + 10004);
    EXPECT_EQ(many.RecordingEventsArrayElm(), 0);
}

TEST(Recording, LatencyAndQuantize)
{
    RecSong song;
    TRecorder rec;
    // Latency 50: a message that came at 30 ms lands at time 0.
    rec.RecordMessages({{30, bytes({0xB0, 7, 100})}, {1000, bytes({0xB0, 7, 90})}}, 0, 0, song.s);
    RecordingImportOptions o = importOptions();
    o.RecLatency = 50;
    ASSERT_TRUE(ImportRecordedEvents(song.doc, rec, o));
    EXPECT_EQ(song.events(1), (std::vector<std::array<int, 3>>{{0, 0xB0, 7}, {950, 0xB0, 7}}));

    // Quantize 4 at 480: grid 120; 1959 to 1920, 1980 to 2040, with their note-offs.
    RecSong q;
    TRecorder r2;
    r2.RecordMessages({{1959, bytes({0x90, 60, 100})}, {1980, bytes({0x90, 64, 100})}, {2100, bytes({0x80, 60, 0})},
                       {2101, bytes({0x80, 64, 0})}},
                      0, 0, q.s);
    RecordingImportOptions qo = importOptions();
    qo.RecQuantize = 4;
    ASSERT_TRUE(ImportRecordedEvents(q.doc, r2, qo));
    EXPECT_EQ(q.events(1), (std::vector<std::array<int, 3>>{
                               {1920, 0x90, 60}, {2040, 0x90, 64}, {2061, 0x80, 60}, {2161, 0x80, 64}}));
    const TMyTrack& t = q.s.MidiTrack[1];
    PtrMidiEvent first = t.TrkFirstEvent->NextEvent;
    EXPECT_EQ(first->TimePosition, 1920);
    ASSERT_NE(first->NoteOffEvent, nullptr);
    EXPECT_EQ(first->NoteOffEvent->Position, 2061);
    checkLinks(t);
}

TEST(Recording, ReplaceAndMerge)
{
    auto build = [](RecSong& song) {
        song.note(1, 0, 50, 1889, 1900);  // before the widened span
        song.note(1, 0, 51, 1890, 1950);  // from 1890 ...
        song.note(1, 0, 52, 3000, 3100);
        song.note(1, 0, 53, 3870, 3880);  // ... to 3870
        song.note(1, 0, 54, 3871, 3900);  // after it
        song.note(1, 3, 55, 2500, 2600);  // another channel in the track
    };
    const std::vector<Msg> take = {{1920, bytes({0x90, 70, 100})}, {3840, bytes({0x80, 70, 0})}};
    {
        RecSong song;
        build(song);
        TRecorder rec;
        rec.RecordMessages(take, 0, 0, song.s);
        ASSERT_TRUE(ImportRecordedEvents(song.doc, rec, importOptions(0, 0)));
        std::vector<int> keys;
        for (const auto& e : song.events(1))
            if ((e[1] & 0xF0) == 0x90) keys.push_back(e[2]);
        EXPECT_EQ(keys, (std::vector<int>{50, 70, 55, 54}));
        checkLinks(song.s.MidiTrack[1]);
        EXPECT_EQ(song.events(1).size(), 8u);
    }
    {
        RecSong song;
        build(song);
        TRecorder rec;
        rec.RecordMessages(take, 0, 0, song.s);
        ASSERT_TRUE(ImportRecordedEvents(song.doc, rec, importOptions(0, 1)));
        EXPECT_EQ(song.events(1).size(), 14u);
        checkLinks(song.s.MidiTrack[1]);
    }
}

TEST(Recording, ArmedStripAfterChannelExchange)
{
    // Strip 2 sends on channel 5 after a channel exchange. The take belongs
    // to strip 2: it is recorded on song channel 2 into channel 2's notes;
    // channel 5's notes stay.
    RecSong song;
    song.s.MidiTrack[1].TrkMidiIndex = 2;
    song.s.MidiData[2].MidiChannel = 5;
    song.s.MidiData[5].MidiChannel = 2;
    song.note(1, 2, 41, 1000, 1100);
    song.note(2, 5, 40, 1000, 1100);
    TRecorder rec;
    rec.RecordMessages({{1000, bytes({0x95, 60, 100})}, {1200, bytes({0x85, 60, 0})}}, 2, 0, song.s);
    RecordingImportOptions o = importOptions(2, 0);
    o.RecMidiIndex = 2;
    ASSERT_TRUE(ImportRecordedEvents(song.doc, rec, o));
    EXPECT_EQ(song.events(1), (std::vector<std::array<int, 3>>{{1000, 0x92, 60}, {1200, 0x82, 60}}));
    EXPECT_EQ(song.events(2), (std::vector<std::array<int, 3>>{{1000, 0x95, 40}, {1100, 0x85, 40}}));
    EXPECT_EQ(song.doc.Undo.Track.track(), 1);
    EXPECT_EQ(song.doc.Undo.Code, kUndoRecording);
    EXPECT_EQ(song.doc.Undo.Label, "Undo - Recording on midi channel 3");
}

TEST(Recording, TargetTracks)
{
    RecSong song;
    EXPECT_EQ(RecordingTargetTrack(song.s, 5), 2);
    EXPECT_EQ(RecordingTargetTrack(song.s, 9), 1);   // no track of the channel: track 1
    song.s.MidiFileOrgFormat = 0;                     // made from a format 0 file
    EXPECT_EQ(RecordingTargetTrack(song.s, 1), 2);
    EXPECT_EQ(RecordingTargetTrack(song.s, 15), 2);  // no such track: the last one
    song.s.MidiFileFormat = 0;
    EXPECT_EQ(RecordingTargetTrack(song.s, 5), 0);
    SongDocument emptyDoc;
    Song& empty = emptyDoc.song();
    EXPECT_EQ(RecordingTargetTrack(empty, 0), -1);
    TRecorder rec;
    rec.RecordMessages({{10, bytes({0x90, 1, 1})}}, 0, 0, empty);
    EXPECT_FALSE(ImportRecordedEvents(emptyDoc, rec, importOptions()));
    TRecorder none;
    EXPECT_FALSE(ImportRecordedEvents(song.doc, none, importOptions()));
}

TEST(Recording, EndOfTrackSysexAndUndo)
{
    RecSong song(5000);
    song.note(1, 0, 60, 100, 200);
    const std::vector<std::array<int, 3>> before = song.events(1);
    const int counterBefore = song.s.MidiTrack[1].TrkEventCounter;
    TRecorder rec;
    rec.RecordMessages({{300, bytes({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7})},
                        {400, bytes({0xF8})},
                        {5000, bytes({0x90, 61, 100})},   // at the end of track: before it
                        {6000, bytes({0x80, 61, 0})}},    // past it: ends the note at the end of track
                       0, 0, song.s);
    ASSERT_TRUE(ImportRecordedEvents(song.doc, rec, importOptions()));
    const TMyTrack& t = song.s.MidiTrack[1];
    checkLinks(t);
    EXPECT_TRUE(t.TrkLastEvent->isMeta(0x2F));
    EXPECT_EQ(t.TrkLastEvent->PrevEvent->Command, 0x80);
    EXPECT_EQ(t.TrkLastEvent->PrevEvent->PrevEvent->Command, 0x90);
    PtrMidiEvent sx = nullptr;
    for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent)
        if (p->Command == 0xF0) sx = p;
    ASSERT_NE(sx, nullptr);
    EXPECT_EQ(sx->Meta, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_EQ(sx->DLength, 5);
    EXPECT_EQ(sx->DType, 2);
    EXPECT_EQ(t.TrkEventCounter, counterBefore + 3);

    // Undo puts the track back as it was.
    ASSERT_TRUE(UndoRecording(song.doc));
    EXPECT_EQ(song.events(1), before);
    EXPECT_EQ(song.s.MidiTrack[1].TrkEventCounter, counterBefore);
    checkLinks(song.s.MidiTrack[1]);
    EXPECT_FALSE(song.doc.Undo.present());
    EXPECT_FALSE(UndoRecording(song.doc));
}

// Past the target track's end of track only the note-offs of notes taken
// in are kept, at the end of track: no note is left without its end.
TEST(Recording, PastTheEndOnlyEndsTheNotesTakenIn)
{
    using Ev = std::array<int, 3>;
    const struct {
        std::vector<Msg> take;
        std::vector<Ev> added;  // (tick, status, note) in track order
    } cases[] = {
        {{{4000, bytes({0x90, 61, 100})}, {6000, bytes({0x80, 61, 0})}}, {{4000, 0x90, 61}, {5000, 0x80, 61}}},
        {{{4000, bytes({0x90, 61, 100})}, {6000, bytes({0x90, 61, 0})}}, {{4000, 0x90, 61}, {5000, 0x80, 61}}},
        {{{5500, bytes({0x90, 62, 100})}, {6000, bytes({0x80, 62, 0})}}, {}},     // the whole note past it
        {{{5500, bytes({0xB0, 7, 90})}}, {}},
        {{{6000, bytes({0x80, 63, 0})}}, {}},                                     // no note of its own
        {{{4000, bytes({0x90, 61, 100})}, {4100, bytes({0x80, 61, 0})}, {6000, bytes({0x80, 61, 0})}},
         {{4000, 0x90, 61}, {4100, 0x80, 61}}},                                   // that note already ended
    };
    for (const auto& c : cases) {
        RecSong song(5000);
        const std::vector<Ev> before = song.events(1);
        TRecorder rec;
        rec.RecordMessages(c.take, 0, 0, song.s);
        ImportRecordedEvents(song.doc, rec, importOptions());
        const TMyTrack& t = song.s.MidiTrack[1];
        checkLinks(t);
        std::vector<Ev> expected = before;
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(song.events(1), expected) << c.take.back().TimeMs;
        ASSERT_TRUE(t.TrkLastEvent->isMeta(0x2F));
        EXPECT_EQ(t.TrkLastEvent->Position, 5000);
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent)
            if (p->Command == 0x90) EXPECT_NE(p->NoteOffEvent, nullptr) << "a note without its end";
    }
}

TEST(Recording, TakeAcrossALoopJumpIsMergedInTickOrder)
{
    // Played at 1000-1100 ms, then after the jump back at 200-300 ms and 1050 ms.
    RecSong song;
    song.note(1, 0, 40, 500, 600);
    TRecorder rec;
    rec.RecordMessages({{1000, bytes({0x90, 60, 100})},
                        {1100, bytes({0x80, 60, 0})},
                        {200, bytes({0x90, 62, 100})},
                        {300, bytes({0x80, 62, 0})},
                        {1050, bytes({0x90, 64, 100})},
                        {1150, bytes({0x80, 64, 0})}},
                       0, 0, song.s);
    ASSERT_TRUE(ImportRecordedEvents(song.doc, rec, importOptions(0, 1)));
    const auto ev = song.events(1);
    ASSERT_EQ(ev.size(), 8u);
    for (size_t i = 1; i < ev.size(); ++i) EXPECT_LE(ev[i - 1][0], ev[i][0]) << i;
    std::vector<int> notes;
    for (const auto& e : ev)
        if ((e[1] & 0xF0) == 0x90) notes.push_back(e[2]);
    EXPECT_EQ(notes, (std::vector<int>{62, 40, 60, 64}));
    // Every recorded note-on is paired with its note-off.
    for (PtrMidiEvent p = song.s.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
        if (p->Command == 0x90) EXPECT_TRUE(p->NoteOffEvent && p->NoteOffEvent->Value[0] == p->Value[0]);
}

TEST(Recording, TheBufferIsBoundedAndCountsWhatItDrops)
{
    RecSong song;
    TRecorder rec;
    // Room for exactly a note-on and one large message (its bytes after F0).
    rec.MaxBytes = 2 * sizeof(TRecordingEventsRec) + 1501;
    const QByteArray big = QByteArray(1, char(0xF0)) + QByteArray(1500, 0x11) + QByteArray(1, char(0xF7));
    rec.RecordMessages({{100, bytes({0x90, 60, 100})}, {110, big}, {120, big}, {130, bytes({0x80, 60, 0})},
                        {140, bytes({0x90, 61, 100})}},
                       0, 0, song.s);
    // The note-off of the kept note-on is kept past the bound: no note without its end.
    ASSERT_EQ(rec.RecordingEventsArrayElm(), 3);
    EXPECT_EQ(rec.RecordingEventsArray[2].MidiMessage, 0x80);
    EXPECT_EQ(rec.RecordingEventsArray[0].NoteOffIdx, 2);
    EXPECT_EQ(rec.Dropped, 2);
    EXPECT_EQ(rec.OverflowMessage(false), "The recording memory is full: 2 MIDI messages were not recorded.");
    EXPECT_EQ(RecordingOverflowMessage(5, true), "Der Aufnahmespeicher ist voll: 5 MIDI-Meldungen wurden nicht aufgenommen.");
    rec.Start();
    EXPECT_FALSE(rec.Overflowed());
    EXPECT_TRUE(rec.OverflowMessage(true).isEmpty());
}

TEST(Recording, ImportAndUndoAreEditsOfTheSongDocument)
{
    // The track starts at volume 100 (tick 500); the take sets volume 30
    // earlier, at tick 100, and replaces the note at 1000.
    RecSong song;
    songbuilder::addChannel(song.s, 1, 0xB0, 7, 100, 500)->TimePosition = 500;
    song.note(1, 0, 50, 1000, 1100);
    SetFirstValues(song.s);
    ReadFirstValues(song.s);
    ASSERT_EQ(song.s.MidiData[0].CtrlArray[7].CtrlValue, 100);
    const auto before = song.events(1);

    // A view holds the old note and, later, a recorded one.
    PtrMidiEvent held = nullptr;
    for (PtrMidiEvent p = song.s.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
        if (p->Command == 0x90) held = p;
    ReferenceRegistration reg(song.doc, [&](const EventPointerVisitor& fn) { fn(held); });
    QList<QList<int>> notices;
    QObject::connect(&song.doc.notifier(), &SongNotifier::tracksChanged, [&](QList<int> t) { notices << t; });

    TRecorder rec;
    rec.RecordMessages({{100, bytes({0xB0, 7, 30})}, {990, bytes({0x90, 70, 100})}, {1200, bytes({0x80, 70, 0})}}, 0,
                       0, song.s);
    ASSERT_TRUE(ImportRecordedEvents(song.doc, rec, importOptions(0, 0)));
    EXPECT_EQ(held, nullptr);  // the replaced note let go of its holders
    EXPECT_TRUE(song.doc.SongChanged);
    EXPECT_EQ(notices, (QList<QList<int>>{{1}}));
    // The song's first volume is the recorded one now; the strip keeps what
    // it had, as the keyboard does, until the song goes back to its start.
    ASSERT_NE(song.s.FirstControllers[0][7], nullptr);
    EXPECT_EQ(song.s.FirstControllers[0][7]->Position, 100);
    EXPECT_EQ(song.s.MidiData[0].CtrlArray[7].CtrlValue, 100);
    EXPECT_EQ(song.s.MidiData[0].CtrlArray[7].CtrlEvent->Position, 500);
    EXPECT_EQ(song.doc.Undo.Track.track(), 1);
    EXPECT_TRUE(song.doc.Undo.present());

    for (PtrMidiEvent p = song.s.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
        if (p->Command == 0x90) held = p;  // the recorded note 70
    ASSERT_NE(held, nullptr);
    song.doc.SongChanged = false;
    ASSERT_TRUE(UndoRecording(song.doc));
    EXPECT_EQ(song.events(1), before);
    checkLinks(song.s.MidiTrack[1]);
    // No reference is left on a freed event: the holder moved to the restored note or let go.
    EXPECT_TRUE(held == nullptr || held->Value[0] == 50);
    // The first values are read again from the restored track.
    EXPECT_EQ(song.s.MidiData[0].CtrlArray[7].CtrlValue, 100);
    ASSERT_NE(song.s.FirstControllers[0][7], nullptr);
    EXPECT_EQ(song.s.FirstControllers[0][7]->Position, 500);
    EXPECT_TRUE(song.doc.SongChanged);
    EXPECT_EQ(notices.size(), 2);
    EXPECT_FALSE(song.doc.Undo.present());
    EXPECT_FALSE(UndoRecording(song.doc));  // one step only
}

// A key still down when the take ends (STOP, PLAY, the record key, the
// song's end) ends its note where the take ended: never before its own
// note-on, never past the track's end, with its note-on's keys.
TEST(Recording, AKeyHeldAtTheTakesEndEndsItsNoteThere)
{
    using Ev = std::array<int, 3>;
    const struct {
        const char* name;
        std::vector<Msg> take;
        int32_t end;  // the take's end in ms, -1 for none given
        int quantize, latency;
        int32_t songEnd;
        std::vector<Ev> added;  // (tick, status, note) in track order
    } cases[] = {
        {"held at the end", {{1000, bytes({0x90, 60, 100})}}, 1500, 0, 0, 20000, {{1000, 0x90, 60}, {1500, 0x80, 60}}},
        {"one of two let go",
         {{1000, bytes({0x90, 60, 100})}, {1100, bytes({0x90, 64, 100})}, {1200, bytes({0x80, 60, 0})}},
         1500, 0, 0, 20000,
         {{1000, 0x90, 60}, {1100, 0x90, 64}, {1200, 0x80, 60}, {1500, 0x80, 64}}},
        {"struck twice, let go once",
         {{1000, bytes({0x90, 60, 100})}, {1100, bytes({0x90, 60, 90})}, {1200, bytes({0x80, 60, 0})}},
         1500, 0, 0, 20000,
         {{1000, 0x90, 60}, {1100, 0x90, 60}, {1200, 0x80, 60}, {1500, 0x80, 60}}},
        // Grid 120: 1990 goes to 2040, past the end at 2000; 1959 goes to 1920
        // and its end stays where the take ended.
        {"quantized past the end", {{1990, bytes({0x90, 60, 100})}}, 2000, 4, 0, 20000,
         {{2040, 0x90, 60}, {2040, 0x80, 60}}},
        {"quantized before the end", {{1959, bytes({0x90, 60, 100})}}, 2000, 4, 0, 20000,
         {{1920, 0x90, 60}, {2000, 0x80, 60}}},
        // Struck at 1000, the loop jumps back, the take ends at 400.
        {"across a loop jump",
         {{1000, bytes({0x90, 60, 100})}, {200, bytes({0x90, 62, 100})}, {300, bytes({0x80, 62, 0})}},
         400, 0, 0, 20000,
         {{200, 0x90, 62}, {300, 0x80, 62}, {1000, 0x90, 60}, {1000, 0x80, 60}}},
        {"let go after a loop jump", {{1000, bytes({0x90, 60, 100})}, {250, bytes({0x80, 60, 0})}}, 400, 0, 0, 20000,
         {{1000, 0x90, 60}, {1000, 0x80, 60}}},
        // The song ended (the player stops 3.3 s after it): at the end of track.
        {"the song's end", {{4000, bytes({0x90, 61, 100})}}, 8300, 0, 0, 5000, {{4000, 0x90, 61}, {5000, 0x80, 61}}},
        {"no end given: the latest message", {{1000, bytes({0x90, 60, 100})}, {1300, bytes({0xB0, 7, 90})}}, -1, 0, 0,
         20000, {{1000, 0x90, 60}, {1300, 0xB0, 7}, {1300, 0x80, 60}}},
        // The input latency moves what came in, not where the transport stopped.
        {"with latency", {{1000, bytes({0x90, 60, 100})}}, 1500, 0, 50, 20000, {{950, 0x90, 60}, {1500, 0x80, 60}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecSong song(c.songEnd);
        const std::vector<Ev> before = song.events(1);
        TRecorder rec;
        rec.RecordMessages(c.take, 0, 0, song.s);
        RecordingImportOptions o = importOptions();
        o.TakeEndTime = c.end;
        o.RecQuantize = c.quantize;
        o.RecLatency = c.latency;
        ASSERT_TRUE(ImportRecordedEvents(song.doc, rec, o));
        std::vector<Ev> expected = before;
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(song.events(1), expected);
        const TMyTrack& t = song.s.MidiTrack[1];
        checkLinks(t);
        ASSERT_TRUE(t.TrkLastEvent->isMeta(0x2F));
        EXPECT_EQ(t.TrkLastEvent->Position, c.songEnd);
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent) {
            if (p->Command != 0x90) continue;
            PtrMidiEvent off = p->NoteOffEvent;
            if (!off) {
                ADD_FAILURE() << "a note without its end at " << p->Position;
                continue;
            }
            EXPECT_EQ(off->Command, 0x80);
            EXPECT_GE(off->Position, p->Position);
            EXPECT_EQ(off->Value[0], p->Value[0]);
            EXPECT_EQ(off->ValueOrg[0], p->ValueOrg[0]);
        }
    }
}

// The held note belongs to the take: a replace take clears the song's notes
// up to where the take ended (widened as every span is), a merge keeps them.
TEST(Recording, ReplaceClearsWhatAHeldNotePlayedOver)
{
    auto build = [](RecSong& song) {
        song.note(1, 0, 50, 960, 990);    // before the widened span (from 970)
        song.note(1, 0, 51, 1200, 1300);  // after the last note let go, under the held one
        song.note(1, 0, 52, 1520, 1540);  // inside the widening after the end (to 1530)
        song.note(1, 0, 53, 1531, 1600);  // after it
    };
    // 70 played and let go, 72 still down when the take ends at 1500.
    const std::vector<Msg> take = {
        {1000, bytes({0x90, 70, 100})}, {1100, bytes({0x80, 70, 0})}, {1150, bytes({0x90, 72, 100})}};
    const struct {
        int mode;
        std::vector<int> keys;  // the note-ons left in the track
    } cases[] = {{0, {50, 70, 72, 53}}, {1, {50, 70, 72, 51, 52, 53}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        RecSong song;
        build(song);
        TRecorder rec;
        rec.RecordMessages(take, 0, 0, song.s);
        RecordingImportOptions o = importOptions(0, c.mode);
        o.TakeEndTime = 1500;
        ASSERT_TRUE(ImportRecordedEvents(song.doc, rec, o));
        std::vector<int> keys;
        for (const auto& e : song.events(1))
            if (e[1] == 0x90) keys.push_back(e[2]);
        EXPECT_EQ(keys, c.keys);
        checkLinks(song.s.MidiTrack[1]);
        for (PtrMidiEvent p = song.s.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
            if (p->Command == 0x90 && p->Value[0] == 72) {
                ASSERT_NE(p->NoteOffEvent, nullptr);
                EXPECT_EQ(p->NoteOffEvent->Position, 1500);
            }
    }
}

// A take recorded while the song stands 2 semitones up: each note plays the
// key it was played with, and its key as loaded is the one the song
// transposition turns into it, so that it goes back with the song at "0"
// (channel 1: limit 6; channel 2 a fingered bass, where 25 is raised).
TEST(Recording, ATakeWhileTransposedGoesBackWithTheSong)
{
    struct SongTransposition : INoteTransposition {
        LiveTransposeInput in(const Song& s) const
        {
            LiveTransposeInput i;
            i.TransposeNew = s.NotesTransposedAt.Semitones;
            i.IntelligentTranspose = s.NotesTransposedAt.Intelligent;
            i.IntelligentTransp_M = s.NotesTransposedAt.Mode;
            return i;
        }
        int LoadedKey(const Song& s, int ch, int played) const override
        {
            return LoadedKeyFor(ChannelTranspositionOf(s, in(s), ch), played);
        }
        int PlayedKey(const Song& s, int ch, int loaded) const override
        {
            return vlx::PlayedKey(ChannelTranspositionOf(s, in(s), ch), loaded);
        }
        void Recompute(Song& s, const std::vector<int>& tracks) const override { Transpose(s, in(s), tracks); }
    } transposition;
    for (const int ch : {0, 1}) {
        SCOPED_TRACE(ch);
        RecSong song;
        song.doc.setNoteTransposition(&transposition);
        song.s.MidiTrack[1].TrkMidiIndex = int8_t(ch);
        song.s.MidiData[size_t(ch)].Active = true;
        if (ch == 1) song.s.MidiData[1].Patch = 33;
        song.note(1, ch, 40, 100, 200);  // as loaded
        TranspositionStamp up;
        up.Applied = up.Intelligent = true;
        up.Semitones = 2;
        song.s.NotesTransposedAt = up;
        transposition.Recompute(song.s, {});
        ASSERT_EQ(song.events(1)[0][2], 42);

        TRecorder rec;
        rec.RecordMessages({{1000, bytes({0x90 | ch, 62, 100})}, {1200, bytes({0x80 | ch, 62, 0})}}, ch, 0, song.s);
        ASSERT_TRUE(ImportRecordedEvents(song.doc, rec, importOptions(ch, 1)));
        std::vector<std::array<int, 3>> keys;  // (tick, played, as loaded) of the notes
        for (PtrMidiEvent p = song.s.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
            if ((p->Command & 0xE0) == 0x80) keys.push_back({p->Position, p->Value[0], p->ValueOrg[0]});
        EXPECT_EQ(keys, (std::vector<std::array<int, 3>>{{100, 42, 40}, {200, 42, 40}, {1000, 62, 60}, {1200, 62, 60}}));

        // "0": the take goes back with the song's own notes.
        song.s.NotesTransposedAt.Semitones = 0;
        transposition.Recompute(song.s, {});
        keys.clear();
        for (PtrMidiEvent p = song.s.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
            if ((p->Command & 0xE0) == 0x80) keys.push_back({p->Position, p->Value[0], p->ValueOrg[0]});
        EXPECT_EQ(keys, (std::vector<std::array<int, 3>>{{100, 40, 40}, {200, 40, 40}, {1000, 60, 60}, {1200, 60, 60}}));
        song.doc.setNoteTransposition(nullptr);
    }
}
