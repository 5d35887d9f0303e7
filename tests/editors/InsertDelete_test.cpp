// Inserting and deleting events of the list editor, on songs built byte by byte.
#include "editors/ListEditFixture.h"
#include "core/SmfScan.h"
#include "editors/listedit/InsertDelete.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

using namespace listfix;

namespace {

// Track 1, channel 2: a pan at 0, a volume at 480, notes at 957, 960 and 1440, a GM System On at 1920.
QByteArray insertSong()
{
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(3840);
    const QByteArray t1 = ev(0, {0xB1, 10, 20}) + ev(480, {0xB1, 7, 90}) + ev(477, {0x91, 50, 100}) +
                          ev(3, {0x91, 52, 100}) + ev(10, {0x81, 50, 0}) + ev(10, {0x81, 52, 0}) +
                          ev(460, {0x91, 54, 100}) + ev(10, {0x81, 54, 0}) + sysex(470, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})) +
                          eot(1920);
    return header(1, 2, 480) + chunk(t0) + chunk(t1);
}

std::array<int, 16> codes(int code)
{
    std::array<int, 16> out;
    out.fill(code);
    return out;
}

std::vector<PtrMidiEvent> events(Song& song, int track)
{
    std::vector<PtrMidiEvent> out;
    for (PtrMidiEvent e = song.MidiTrack[size_t(track)].TrkFirstEvent->NextEvent; e && e->NextEvent; e = e->NextEvent)
        out.push_back(e);
    return out;
}

std::vector<PtrMidiEvent> ofStatus(Song& song, int track, int status)
{
    std::vector<PtrMidiEvent> out;
    for (PtrMidiEvent e : events(song, track))
        if (e->Command == status) out.push_back(e);
    return out;
}

// Every note-on has a note-off of its channel and key after it, and the list is in tick order.
void expectSoundTrack(Song& song, int track)
{
    std::vector<int32_t> ticks;
    for (PtrMidiEvent e : events(song, track)) {
        ticks.push_back(e->Position);
        if (e->kind() == 0x90 && e->DLength > 0) EXPECT_NE(FindNoteOff(e), nullptr) << e->Position;
    }
    EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()));
}

}  // namespace

TEST(InsertDelete, BankPairsBySoundSet)
{
    struct Case {
        int code;
        bool drum;
        int msb, lsb, program;  // -1: a switched-off template
    };
    for (const Case& c : {Case{0, false, -1, -1, 0}, Case{0, true, -1, -1, 0}, Case{19, false, 0, 0, 0},
                          Case{19, true, 127, 0, 0}, Case{25, true, 86, 64, 0}, Case{25, false, 121, 0, 0},
                          Case{13, true, 15, -1, 88}, Case{13, false, 0, -1, 0}, Case{24, true, -1, 4, 0},
                          Case{24, false, -1, 0, 0}, Case{44, true, 0, 0, 29}, Case{44, false, -1, -1, 0},
                          Case{72, false, 0, 4, 0}, Case{105, true, 0, 0, 0}, Case{106, false, -1, -1, 0}}) {
        const ProgramDefaults d = ProgramChangeDefaults(c.code, c.drum);
        EXPECT_EQ(d.Msb, c.msb) << c.code << " " << c.drum;
        EXPECT_EQ(d.Lsb, c.lsb) << c.code << " " << c.drum;
        EXPECT_EQ(d.Program, c.program) << c.code << " " << c.drum;
    }
}

TEST(InsertDelete, InsertKindsAndPlaces)
{
    // (row, kind) -> the new events, their ticks and data
    struct Case {
        int row;   // rows: 1 pan 0, 2 volume 480, 3 note 957, 4 note 960, 5 note 1440, 6 SysEx 1920
        InsertKind kind;
        std::vector<int> ticks;          // of the new events
        std::vector<QByteArray> data;    // status and data bytes (meta/SysEx: status then Meta)
        int added;                       // events linked
    };
    const std::vector<Case> cases = {
        {4, InsertKind::KeyPressure, {959}, {bytes({0xA1, 120, 100})}, 1},                 // predecessor at 957
        {3, InsertKind::ChannelPressure, {955}, {bytes({0xD1, 0})}, 1},                     // predecessor at 480
        {5, InsertKind::PitchBend, {1438}, {bytes({0xE1, 0, 64})}, 1},
        {1, InsertKind::Controller, {0}, {bytes({0xB1, 7, 100})}, 1},                        // at tick 0
        {6, InsertKind::Sysex, {1918}, {bytes({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7})}, 1},
        {6, InsertKind::Lyric, {1918}, {QByteArray("\xFF****\x20")}, 1},
        {5, InsertKind::Note, {1438, 1918}, {bytes({0x91, 120, 100}), bytes({0x81, 120, 17})}, 2},
        {1, InsertKind::ProgramChange, {2, 4, 6}, {bytes({0xB1, 0, 0}), bytes({0xB1, 32, 0}), bytes({0xC1, 0})}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 100 + int(c.kind));
        Editor ed(insertSong());
        ed.song.MidiTrack[1].TrkMidiIndex = 1;
        const std::vector<PtrMidiEvent> before = events(ed.song, 1);
        const int counter = ed.song.MidiTrack[1].TrkEventCounter;
        const InsertOutcome o = InsertListEvent(ed.session, c.kind, c.row, codes(19), {-1, -1, -1});
        ASSERT_TRUE(o.Inserted) << o.Error.toStdString();
        std::vector<PtrMidiEvent> added;
        for (PtrMidiEvent e : events(ed.song, 1))
            if (std::find(before.begin(), before.end(), e) == before.end()) added.push_back(e);
        ASSERT_EQ(int(added.size()), c.added);
        EXPECT_EQ(ed.song.MidiTrack[1].TrkEventCounter, counter + c.added);
        for (size_t i = 0; i < added.size(); ++i) {
            EXPECT_EQ(added[i]->Position, c.ticks[i]) << i;
            QByteArray got(1, char(added[i]->Command));
            if (added[i]->Command >= 0xF0) {
                got += added[i]->Meta;
            } else {
                got += char(added[i]->Value[0]);
                if (added[i]->DLength == 3) got += char(added[i]->Value[1]);
            }
            EXPECT_EQ(got, c.data[i]) << i;
        }
        expectSoundTrack(ed.song, 1);
        EXPECT_EQ(ed.session.tracePosition, ed.rows[size_t(c.row - 1)][1]);
        EXPECT_TRUE(ed.session.refreshWanted);
    }
}

// The row the grid shows at once for a new event, before the list is built
// again: track, position and time of the row it goes in front of, the
// channel, the kind's text and the kind's start values.
TEST(InsertDelete, TheNewRowShowsTheKindsStartValues)
{
    struct Case {
        int view;
        InsertKind kind;
        std::array<int, 3> drums;
        ListRow want;  // columns 0-2 are those of row 4 (the note at 960), or of the master view's row 1
    };
    const std::vector<Case> cases = {
        {1, InsertKind::Note, {-1, -1, -1}, {"", "", "", "2", "Note", "C8", "480", "100"}},
        {1, InsertKind::Note, {-1, -1, 1}, {"", "", "", "2", "Note", "120 Tom", "480", "100"}},
        {1, InsertKind::ProgramChange, {-1, -1, -1}, {"", "", "", "2", "Program change", "", "", ""}},
        {1, InsertKind::Controller, {-1, -1, -1}, {"", "", "", "2", "Controller", "7", "Volume", "100"}},
        {1, InsertKind::KeyPressure, {-1, -1, -1}, {"", "", "", "2", "Key after-touch", "", "", "100"}},
        {1, InsertKind::ChannelPressure, {-1, -1, -1}, {"", "", "", "2", "Ch. after-touch", "", "0", ""}},
        {1, InsertKind::PitchBend, {-1, -1, -1}, {"", "", "", "2", "Pitch bend", "", "0", ""}},
        {1, InsertKind::Sysex, {-1, -1, -1}, {"", "", "", "-", "Sysex", "F0", "GM System On", "7E 7F 09 01 F7"}},
        {1, InsertKind::Lyric, {-1, -1, -1}, {"", "", "", "-", "Meta event", "5", "Lyrics", "**** "}},
        {0, InsertKind::Tempo, {-1, -1, -1}, {"", "", "", "-", "Meta event", "81", "Tempo", "120"}},
        {0, InsertKind::Note, {-1, -1, -1}, {"", "", "", "1", "Note", "C8", "480", "100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind) * 10 + c.view);
        Editor ed(insertSong(), c.view);
        ed.song.MidiTrack[1].TrkMidiIndex = 1;
        ed.song.MidiData[1].DrumArray[120].Name = "Tom";
        const int row = c.view == 0 ? 1 : 4;
        const ListRow before = ed.rows[size_t(row - 1)];
        const InsertOutcome o = InsertListEvent(ed.session, c.kind, row, codes(19), c.drums);
        ASSERT_TRUE(o.Inserted) << o.Error.toStdString();
        ListRow want = c.want;
        for (size_t k = 0; k < 3; ++k) want[k] = before[k];
        ASSERT_FALSE(want[1].isEmpty());
        EXPECT_EQ(o.Row, want);
    }
}

TEST(InsertDelete, InsertSpecialCases)
{
    {   // a tempo on the "Master" view: the times follow at once
        Editor ed(insertSong(), 0);
        ed.song.MidiTrack[0].TrkFirstEvent->NextEvent->Meta = bytes({0x0F, 0x42, 0x40});  // 60 a minute
        UpdateTimeZoneData(ed.song);
        PtrMidiEvent sysexEv = ofStatus(ed.song, 1, 0xF0)[0];
        EXPECT_EQ(sysexEv->TimePosition, 4000);
        ASSERT_TRUE(InsertListEvent(ed.session, *InsertKindAt(ed.song, ed.session.request, 7), 1, codes(0), {-1, -1, -1}).Inserted);
        // the new 120 tempo stands at tick 0 after the old one
        EXPECT_EQ(sysexEv->TimePosition, 2000);
        EXPECT_EQ(ed.song.CurrentTempo, 120);
    }
    {   // a drum part's note is 10 ticks long; a second C8 while the first sounds shortens the first
        Editor ed(insertSong());
        ed.song.MidiTrack[1].TrkMidiIndex = 1;
        ed.song.MidiData[1].DrumPart = 1;
        ASSERT_TRUE(InsertListEvent(ed.session, InsertKind::Note, 3, codes(0), {-1, -1, -1}).Inserted);
        std::vector<PtrMidiEvent> c8 = ofStatus(ed.song, 1, 0x91);
        EXPECT_EQ(ofStatus(ed.song, 1, 0x81).size(), 4u);
        PtrMidiEvent first = nullptr;
        for (PtrMidiEvent e : c8)
            if (e->Value[0] == 120) first = e;
        ASSERT_TRUE(first);
        EXPECT_EQ(FindNoteOff(first)->Position, first->Position + 10);
        ed.relist();
        ed.session.message.clear();
        // the new C8 is row 3, 955 .. 965; another one inserted before the 960 note (row 5)
        ASSERT_TRUE(InsertListEvent(ed.session, InsertKind::Note, 5, codes(0), {-1, -1, -1}).Inserted);
        EXPECT_TRUE(ed.session.message.startsWith("There is already a note \"C8\" at a near previous position!"));
        EXPECT_EQ(ofStatus(ed.song, 1, 0x81).size(), 5u);   // one note-off more: the earlier C8's end
        expectSoundTrack(ed.song, 1);
    }
    {   // the drum editor's channel on a code 25 output, into an empty view of a format 0 song: the channel becomes active
        Editor ed(header(1, 2, 480) + chunk(ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + eot(1440)) + chunk(eot(0)), 5);
        ed.format0();
        ASSERT_EQ(ed.session.eventCounter, 0);
        ed.song.MidiData[4].Active = false;
        ASSERT_TRUE(InsertListEvent(ed.session, InsertKind::ProgramChange, 1, codes(25), {-1, 4, -1}).Inserted);
        EXPECT_TRUE(ed.song.MidiData[4].Active);
        const std::vector<PtrMidiEvent> banks = ofStatus(ed.song, 0, 0xB4);
        ASSERT_EQ(banks.size(), 2u);
        EXPECT_EQ(banks[0]->Value[1], 86);
        EXPECT_EQ(banks[1]->Value[1], 64);
        EXPECT_EQ(ed.song.FirstPatches[4], ofStatus(ed.song, 0, 0xC4)[0]);
    }
    {   // the filter shows notes: a controller resets it, a note keeps it; a row past the list is an error
        Editor ed(insertSong());
        ed.session.request.Filter = FilterNotes;
        ed.relist();
        EXPECT_TRUE(InsertListEvent(ed.session, InsertKind::Controller, 1, codes(0), {-1, -1, -1}).ResetFilter);
        ed.relist();
        EXPECT_FALSE(InsertListEvent(ed.session, InsertKind::Note, 1, codes(0), {-1, -1, -1}).ResetFilter);
        const InsertOutcome o = InsertListEvent(ed.session, InsertKind::Note, 99, codes(0), {-1, -1, -1});
        EXPECT_FALSE(o.Inserted);
        EXPECT_EQ(o.Error, "Error finding midi event for Insert");
    }
    // the insert list of each view
    Editor f0(header(1, 2, 480) + chunk(eot(10)) + chunk(eot(0)), 1);
    f0.format0();
    EXPECT_EQ(InsertKindAt(f0.song, f0.session.request, 6), InsertKind::Lyric);
    EXPECT_EQ(InsertKindAt(f0.song, {10, false, 0}, 6), InsertKind::Sysex);
    EXPECT_EQ(InsertKindAt(f0.song, {3, false, 0}, 6), std::nullopt);
    EXPECT_EQ(InsertKindAt(f0.song, {0, false, 0}, 7), InsertKind::Tempo);
    EXPECT_EQ(InsertListItems(f0.song, {3, false, 0}, true).size(), 6);
    EXPECT_EQ(InsertListItems(f0.song, {1, false, 0}, false).last(), "Meta event");
}

TEST(InsertDelete, DeleteRowsAndBlocks)
{
    {   // one note row: its note-on and its note-off; the overlapping notes stay paired
        Editor ed(insertSong());
        EXPECT_EQ(DeleteQuestion(ed.session, 3, 3),
                  "Delete the \"Note D2\" with length \"13\", velocity \"100\",\non midi channel \"2\", at position \"001.02.477\" ?");
        const DeleteOutcome o = DeleteListRows(ed.session, ed.doc, 3, 3);
        EXPECT_EQ(o.Deleted, 2);
        EXPECT_TRUE(o.NotesDeleted);
        EXPECT_EQ(ofStatus(ed.song, 1, 0x91).size(), 2u);
        EXPECT_EQ(ofStatus(ed.song, 1, 0x81).size(), 2u);
        for (PtrMidiEvent on : ofStatus(ed.song, 1, 0x91)) EXPECT_EQ(FindNoteOff(on)->Value[0], on->Value[0]);
        expectSoundTrack(ed.song, 1);
    }
    {   // a protected SysEx: refused on its own row, left in place by a block
        Editor ed(insertSong(), 1, true);
        PtrMidiEvent sx = ofStatus(ed.song, 1, 0xF0)[0];
        ed.session.isProtected = [sx](PtrMidiEvent e) { return e == sx; };
        QString refusal;
        EXPECT_TRUE(DeleteQuestion(ed.session, 6, 6, &refusal).isEmpty());
        EXPECT_EQ(refusal, "Diesen Sysex dürfen Sie nicht löschen!");
        EXPECT_EQ(DeleteQuestion(ed.session, 4, 6),
                  "Sollen die selektierten Events von \"001.03.000\" bis \"002.01.000\" gelöscht werden?");
        EXPECT_EQ(DeleteListRows(ed.session, ed.doc, 4, 6).Deleted, 4);
        EXPECT_EQ(events(ed.song, 1).size(), 5u);
        EXPECT_EQ(ofStatus(ed.song, 1, 0xF0), std::vector<PtrMidiEvent>{sx});
    }
    {   // the only pan event of the active channel, its current one: the pan control back to 64;
        // the only CC94: 0 from a row, 64 from a block
        Editor ed(insertSong());
        ed.session.activeMidiIndex = 1;
        PtrMidiEvent pan = ed.rowEvent(1);
        ed.song.FirstControllers[1][10] = pan;
        ed.song.MidiData[1].CtrlArray[10] = {pan, 20, 255};
        DeleteListRows(ed.session, ed.doc, 1, 1);
        EXPECT_EQ(ed.mixer, QStringList{"1/10=64"});
        EXPECT_TRUE(ed.session.replayWanted);
        EXPECT_EQ(ed.song.MidiData[1].CtrlArray[10].CtrlEvent, nullptr);
        for (bool block : {false, true}) {
            Editor e94(header(1, 2, 480) + chunk(eot(0)) + chunk(ev(0, {0xB1, 94, 30}) + ev(0, {0xB1, 1, 30}) + eot(100)));
            e94.session.activeMidiIndex = 1;
            PtrMidiEvent ev94 = e94.rowEvent(1);
            e94.song.FirstControllers[1][94] = ev94;
            e94.song.MidiData[1].CtrlArray[94] = {ev94, 30, 255};
            DeleteListRows(e94.session, e94.doc, 1, block ? 2 : 1);
            EXPECT_EQ(e94.mixer, QStringList{block ? "1/94=64" : "1/94=0"});
        }
    }
    {   // a key signature: its entry leaves the key table; a tempo: the times follow
        Editor ed(header(1, 2, 480) + chunk(meta(0, 0x51, bytes({0x0F, 0x42, 0x40})) + meta(0, 0x59, bytes({2, 0})) + eot(500)) +
                      chunk(ev(480, {0x90, 60, 1}) + ev(10, {0x80, 60, 0}) + eot(10)),
                  0);
        ASSERT_EQ(ed.song.KeySignArray[0].ValArray.size(), 1u);
        PtrMidiEvent note = ofStatus(ed.song, 1, 0x90)[0];
        EXPECT_EQ(note->TimePosition, 1000);
        const DeleteOutcome o = DeleteListRows(ed.session, ed.doc, 1, 2);
        EXPECT_TRUE(o.TempoChanged);
        EXPECT_EQ(ed.song.KeySignArray[0].Elements, 0);
        EXPECT_TRUE(ed.song.KeySignArray[0].ValArray.empty());
        EXPECT_EQ(note->TimePosition, 500);
    }
}

// smftool listedit runs the same edits on a file and saves it.
TEST(InsertDelete, SmftoolListEdit)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool";
    ASSERT_TRUE(QFile::exists(tool)) << "build smftool first";
    QTemporaryDir dir;
    const QString in = dir.path() + "/in.mid";
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(insertSong());
    }
    const QString out = dir.path() + "/out.mid";
    auto run = [&](const QStringList& args, QString* err = nullptr) {
        QProcess p;
        p.start(tool, QStringList{"listedit", in, "1", out} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        if (err) *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    auto track1 = [&] {
        QFile f(out);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        Song song = loadBytes(f.readAll());
        QStringList got;
        for (PtrMidiEvent e : events(song, 1))
            if (e->Command < 0xF0) got << QString("%1:%2 %3 %4").arg(e->Position).arg(e->Command, 0, 16).arg(e->Value[0]).arg(e->Value[1]);
        return got;
    };
    // the listing as the program opens the song: the rows of track 1 start
    // with the GM System On, brought ahead of the first note at 957, and the
    // pan and the volume behind it
    ASSERT_EQ(run({"set", "3", "7", "55"}), 0);
    EXPECT_TRUE(track1().contains("957:b1 7 55"));
    QString err;
    EXPECT_EQ(run({"set", "2", "7", "128"}, &err), 1);
    EXPECT_TRUE(err.contains("Value not valid: only 0 to 127.")) << err.toStdString();
    EXPECT_EQ(run({"set", "3", "4", "x"}, &err), 1);  // the type cell cannot be edited
    // no room before the volume at its tick: after every event of that tick
    ASSERT_EQ(run({"insert", "3", "controller"}), 0);
    EXPECT_TRUE(track1().contains("957:b1 7 100"));
    // room before the note at 1440: two ticks before it
    ASSERT_EQ(run({"insert", "6", "controller"}), 0);
    EXPECT_TRUE(track1().contains("1438:b1 7 100"));
    ASSERT_EQ(run({"delete", "4", "5"}), 0);  // the notes at 957 and 960
    const QStringList left = track1();
    EXPECT_FALSE(left.contains("957:91 50 100"));
    EXPECT_FALSE(left.contains("960:91 52 100"));
    EXPECT_TRUE(left.contains("1440:91 54 100"));
    EXPECT_EQ(run({"frobnicate", "1"}), 2);

    // A format 0 song stays format 0: one chunk holding every channel.
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header(0, 1, 480) + chunk(meta(0, 0x51, bytes({7, 0xA1, 0x20})) + ev(0, {0xB0, 7, 100}) + ev(0, {0xB1, 7, 90}) +
                                          ev(480, {0x90, 60, 100}) + ev(480, {0x80, 60, 64}) + ev(0, {0x91, 64, 100}) +
                                          ev(480, {0x81, 64, 64}) + eot()));
    }
    ASSERT_EQ(run({"set", "1", "7", "55"}), 0);  // channel 1's volume
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const ScannedFile file = scanSmf(saved.readAll());
    EXPECT_EQ(file.format, 0);
    ASSERT_EQ(file.tracks.size(), 1u);
    int volumes = 0;
    for (const ScannedEvent& e : file.tracks[0])
        if (e.status == 0xB0 && e.data == bytes({7, 55})) ++volumes;
    EXPECT_EQ(volumes, 1);
}

// A track that plays several channels (channel index 16): a new channel
// event takes the channel of the selected row; a row without one (a meta or
// System Exclusive event, an empty view) that of the nearest channel event
// above it, else of the track's first one. A one-channel track keeps its own.
TEST(InsertDelete, ANewChannelEventInATrackOfSeveralChannelsTakesTheChannelOfItsRow)
{
    // Track 1: a marker at 0, channel 3's volume at 240, channel 5's note at
    // 480, a GM System On at 960, channel 3's note at 1440.
    const QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(3840);
    const QByteArray t1 = meta(0, 0x06, "Intro") + ev(240, {0xB2, 7, 90}) + ev(240, {0x94, 60, 100}) +
                          ev(240, {0x84, 60, 0}) + sysex(240, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})) +
                          ev(480, {0x92, 62, 100}) + ev(240, {0x82, 62, 0}) + eot(2160);
    const QByteArray song = header(1, 2, 480) + chunk(t0) + chunk(t1);
    struct Case {
        int row;
        int filter;
        int channel;  // 0-based
        const char* what;
    };
    const Case cases[] = {
        {1, FilterAll, 2, "the marker: the track's first channel event"},
        {2, FilterAll, 2, "channel 3's volume"},
        {3, FilterAll, 4, "channel 5's note"},
        {4, FilterAll, 4, "the System Exclusive event: the channel event above it"},
        {5, FilterAll, 2, "channel 3's note"},
        {1, FilterPitchBend, 2, "an empty view: the track's first channel event"},
    };
    const InsertKind kinds[] = {InsertKind::Note,        InsertKind::ProgramChange,   InsertKind::Controller,
                                InsertKind::KeyPressure, InsertKind::ChannelPressure, InsertKind::PitchBend};
    for (const Case& c : cases)
        for (InsertKind kind : kinds) {
            SCOPED_TRACE(std::string(c.what) + ", kind " + std::to_string(int(kind)));
            Editor ed(song);
            ASSERT_EQ(ed.song.MidiTrack[1].TrkMidiIndex, 16);
            ed.session.request.Filter = c.filter;
            ed.relist();
            const std::vector<PtrMidiEvent> before = events(ed.song, 1);
            const InsertOutcome o = InsertListEvent(ed.session, kind, c.row, codes(82), {-1, -1, -1});
            ASSERT_TRUE(o.Inserted) << o.Error.toStdString();
            int made = 0;
            for (PtrMidiEvent e : events(ed.song, 1)) {
                if (std::find(before.begin(), before.end(), e) != before.end()) continue;
                ++made;
                EXPECT_EQ(e->Command & 0x0F, c.channel) << "new event " << int(e->Command);
            }
            // a note with its note-off, a program change with its bank pair
            EXPECT_EQ(made, kind == InsertKind::Note ? 2 : kind == InsertKind::ProgramChange ? 3 : 1);
            EXPECT_EQ(o.Row[3], QString::number(c.channel + 1));
        }
    // A track of one channel keeps it, whatever the row.
    Editor one(insertSong());
    ASSERT_TRUE(InsertListEvent(one.session, InsertKind::Note, 1, codes(0), {-1, -1, -1}).Inserted);
    EXPECT_EQ(ofStatus(one.song, 1, 0x91).size(), 4u);
}

// The same through `smftool listedit` on a real song whose first track plays
// channels 1 and 2.
TEST(InsertDelete, SmftoolListEditInsertsOnTheChannelOfTheRowInATrackOfTwoChannels)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/../tools/smftool/smftool";
    const QString song = QString::fromLatin1(kCorpus) + "/coconut_run2.mid";
    ASSERT_TRUE(QFile::exists(tool)) << "build smftool first";
    ASSERT_TRUE(QFile::exists(song)) << "the openmsx songs are installed by scripts/setup";
    QTemporaryDir dir;
    const QString out = dir.path() + "/out.mid";
    // The rows as `smftool list` shows the track on GM: row 20 is channel 2's
    // volume, row 26 channel 1's second note, row 1 the track's name.
    const struct {
        int row;
        int status;
    } cases[] = {{20, 0x91}, {26, 0x90}, {1, 0x90}};
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        QProcess p;
        p.start(tool, {"listedit", song, "1", out, "insert", QString::number(c.row), "note"});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const ScannedFile file = scanSmf(f.readAll());
        // The new note is key 120, which the song never plays.
        std::vector<int> statuses;
        for (const ScannedEvent& e : file.tracks[1])
            if ((e.status & 0xE0) == 0x80 && uint8_t(e.data[0]) == 120) statuses.push_back(e.status & 0x9F);
        EXPECT_EQ(statuses, (std::vector<int>{c.status, c.status - 0x10})) << "the note and its note-off";
    }
}
