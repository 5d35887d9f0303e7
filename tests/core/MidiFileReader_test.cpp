#include "core/ReaderTestUtil.h"
#include "core/TempoMap.h"
#include "core/WriterTestUtil.h"

using namespace vlx;
using namespace testutil;

namespace {

QByteArray format0Song()
{
    QByteArray b;
    b += meta(0, 0x03, "Song");                     // track name -> track 1
    b += meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));  // 500000 us
    b += meta(0, 0x58, bytes({3, 3, 24, 8}));       // 3/8
    b += meta(0, 0x59, bytes({0xFD, 0x00}));        // three flats
    b += sysex(0, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    b += ev(0, {0xC0, 5});
    b += ev(0, {0xB9, 7, 100});
    b += ev(10, {0x90, 60, 100});
    b += meta(0, 0x05, "la");
    b += ev(0, {0x99, 36, 90});
    b += ev(100, {0x80, 60, 64});
    b += ev(0, {0x99, 36, 0});
    b += eot();
    return header(0, 1, 480) + chunk(b);
}

}  // namespace

TEST(MidiFileReader, Format0IsSplitIntoConductorAndChannelTracks)
{
    Loaded l = decode(format0Song());
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const Song& s = l.song;
    expectWellFormed(s);
    EXPECT_EQ(s.MidiTrack.size(), 17u);
    EXPECT_EQ(s.NumberOfSourceTracks, 17);
    EXPECT_EQ(s.MidiFileFormat, 1);
    EXPECT_EQ(s.MidiFileOrgFormat, 0);
    EXPECT_EQ(s.SourceTimeBase, 480);
    EXPECT_EQ(s.CopyQuantWindow, 96);
    EXPECT_EQ(s.MaxSongPosition, 999);  // 110 + 10, raised to 999

    // conductor: tempo, meter, key signature
    auto t0 = body(s.MidiTrack[0]);
    ASSERT_EQ(t0.size(), 3u);
    EXPECT_TRUE(t0[0]->isMeta(0x51));
    EXPECT_TRUE(t0[1]->isMeta(0x58));
    EXPECT_TRUE(t0[2]->isMeta(0x59));
    EXPECT_EQ(s.MidiTrack[0].TrkMidiIndex, -1);
    ASSERT_EQ(s.KeySignArray[0].Elements, 1);
    EXPECT_EQ(s.KeySignArray[0].ValArray[0].SF, 253);
    EXPECT_EQ(s.KeySignArray[0].ValArray[0].MidiEvent, t0[2]);

    // track 1: name, channel 1 messages and the lyric, in file order
    auto t1 = body(s.MidiTrack[1]);
    ASSERT_EQ(t1.size(), 5u);
    EXPECT_TRUE(t1[0]->isMeta(0x03));
    EXPECT_EQ(s.MidiTrack[1].TrkName, "Song");
    EXPECT_EQ(t1[1]->Command, 0xC0);
    EXPECT_EQ(t1[1]->DLength, 2);
    EXPECT_EQ(t1[2]->Command, 0x90);
    EXPECT_TRUE(t1[3]->isMeta(0x05));
    EXPECT_EQ(t1[4]->Command, 0x80);
    EXPECT_EQ(t1[4]->Position, 110);
    EXPECT_EQ(s.MidiTrack[1].TrkMidiIndex, 0);

    // track 10: the System Exclusive message with channel 10's messages
    auto t10 = body(s.MidiTrack[10]);
    ASSERT_EQ(t10.size(), 4u);
    EXPECT_TRUE(t10[0]->isSysex());
    EXPECT_EQ(t10[0]->Meta, bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_EQ(t10[0]->MType, -1);
    EXPECT_EQ(t10[1]->Command, 0xB9);
    // note-on with velocity 0 reads as note-off with velocity 17
    EXPECT_EQ(t10[3]->Command, 0x89);
    EXPECT_EQ(t10[3]->Value[1], 17);
    EXPECT_EQ(s.MidiTrack[10].TrkMidiIndex, 9);
    EXPECT_EQ(s.SysexFoundOnTrack, 10);

    // an untouched channel track holds just anchor and end of track
    EXPECT_EQ(s.MidiTrack[5].TrkEventCounter, 2);
    EXPECT_EQ(s.MidiTrack[5].TrkMidiIndex, -1);

    EXPECT_EQ(s.FirstPatches[0], t1[1]);
    EXPECT_EQ(s.FirstControllers[9][7], t10[1]);

    // tempo and meter lists with their closing entries
    ASSERT_EQ(s.SourceTempoElements, 2);
    EXPECT_EQ(s.SourceTempo[0].TempoLongInt, 500000);
    EXPECT_EQ(s.SourceTempo[0].Tempo, 120);
    EXPECT_EQ(s.SourceTempo[1].SongPosition, 1000);
    EXPECT_EQ(s.SourceTempo[1].TempoLongInt, 500000);
    ASSERT_EQ(s.TimeSignElements, 2);
    EXPECT_EQ(s.TimeSignature[0].Numerator, 3);
    EXPECT_EQ(s.TimeSignature[0].Denominator, 8);
    EXPECT_EQ(s.TimeSignature[1].Denominator, 8);
    EXPECT_EQ(s.TimeSignature[1].SongPosition, 1000);
}

TEST(MidiFileReader, MultiTrackFormatsKeepOneTrackPerChunk)
{
    for (int format : {1, 2}) {
        QByteArray t0 = meta(0, 0x03, "Conductor") + meta(0, 0x51, bytes({0x0F, 0x42, 0x40})) + eot();
        QByteArray t1 = meta(0, 0x03, "Piano") + ev(0, {0x92, 60, 100}) + ev(1200, {0x82, 60, 0}) + eot();
        QByteArray t2 = QByteArray();  // empty chunk
        Loaded l = decode(header(format, 3, 96) + chunk(t0) + chunk(t1) + chunk(t2));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        expectWellFormed(l.song);
        EXPECT_EQ(l.song.MidiTrack.size(), 3u);
        EXPECT_EQ(l.song.MidiFileFormat, format);
        EXPECT_EQ(l.song.MidiFileOrgFormat, format);
        EXPECT_EQ(l.song.MidiTrack[1].TrkName, "Piano");
        EXPECT_EQ(l.song.MidiTrack[1].TrkMidiIndex, 2);
        EXPECT_EQ(l.song.MidiTrack[2].TrkEventCounter, 2);
        EXPECT_EQ(l.song.MaxSongPosition, 1210);
        EXPECT_EQ(l.song.SourceTempo[0].Tempo, 60);
    }
}

TEST(MidiFileReader, OneTrackFormat1FileIsSplit)
{
    Loaded l = decode(header(1, 1, 480) + chunk(ev(0, {0x93, 60, 1}) + eot()));
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.song.MidiTrack.size(), 17u);
    EXPECT_EQ(l.song.MidiFileFormat, 1);
    EXPECT_EQ(l.song.MidiFileOrgFormat, 0);
    EXPECT_EQ(body(l.song.MidiTrack[4]).size(), 1u);
}

TEST(MidiFileReader, RunningStatusAfterMetaDependsOnPrevCommandMode)
{
    const QByteArray file = header(1, 2, 480) + chunk(eot()) +
                            chunk(ev(0, {0x90, 60, 100}) + bytes({0x00, 62, 100}) + meta(0, 0x01, "x") +
                                  bytes({0x00, 64, 100}) + eot());
    Loaded strict = decode(file);
    EXPECT_FALSE(strict.ok);
    EXPECT_EQ(strict.error, "Error in midifile: \"PrevCommand < $80\"!");

    DecodeOptions keep;
    keep.PrevCommandMode = 1;
    Loaded l = decode(file, keep);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    auto t = body(l.song.MidiTrack[1]);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1]->Command, 0x90);
    EXPECT_EQ(t[1]->Value[0], 62);
    EXPECT_EQ(t[3]->Command, 0x90);
    EXPECT_EQ(t[3]->Value[0], 64);
}

TEST(MidiFileReader, DataBytesAbove127AreReplaced)
{
    // note-off 200 -> 17, controller 200 -> 127; a note-on with 0 (running) -> note-off 17
    Loaded l = decode(header(0, 1, 480) + chunk(ev(0, {0x80, 60, 200}) + ev(0, {0xB0, 7, 200}) +
                                               ev(0, {0x90, 61, 80}) + bytes({0x00, 61, 0x00}) + eot()));
    ASSERT_TRUE(l.ok);
    auto t = body(l.song.MidiTrack[1]);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0]->Value[1], 17);
    EXPECT_EQ(t[0]->ValueOrg[1], 17);
    EXPECT_EQ(t[1]->Value[1], 127);
    EXPECT_EQ(t[3]->Command, 0x80);
    EXPECT_EQ(t[3]->Value[1], 17);
}

TEST(MidiFileReader, TempoMeterAndKeyLists)
{
    // 192000 us -> 312.5 BPM, rounds to even 312; 320000 -> 187.5 -> 188; 0 -> 500000
    QByteArray t0 = meta(0, 0x51, bytes({0x02, 0xEE, 0x00})) + meta(100, 0x51, bytes({0x04, 0xE2, 0x00})) +
                    meta(100, 0x51, bytes({0, 0, 0})) + meta(0, 0x58, bytes({6, 3, 24, 8})) + eot();
    QByteArray t1 = ev(0, {0x90, 60, 100}) + ev(5000, {0x80, 60, 0}) + meta(0, 0x59, bytes({0x02, 0x01})) + eot();
    Loaded l = decode(header(1, 2, 480) + chunk(t0) + chunk(t1));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const Song& s = l.song;
    ASSERT_EQ(s.SourceTempoElements, 4);
    EXPECT_EQ(s.SourceTempo[0].Tempo, 312);
    EXPECT_EQ(s.SourceTempo[1].Tempo, 188);
    EXPECT_EQ(s.SourceTempo[1].SongPosition, 100);
    EXPECT_EQ(s.SourceTempo[2].TempoLongInt, 500000);
    EXPECT_EQ(s.SourceTempo[2].OriginalTempoLongint, 500000);
    EXPECT_EQ(s.SourceTempo[3].SongPosition, s.MaxSongPosition + 1);
    EXPECT_EQ(s.SourceTempo[3].TempoLongInt, 500000);
    EXPECT_EQ(s.TimeSignature[0].Numerator, 6);
    EXPECT_EQ(s.TimeSignature[0].Denominator, 8);
    EXPECT_EQ(s.TimeSignature[0].SongPosition, 200);
    EXPECT_EQ(s.TimeSignature[0].TicksInMClick, 24);
    ASSERT_EQ(s.KeySignArray[1].Elements, 1);
    EXPECT_EQ(s.KeySignArray[1].ValArray[0].SF, 2);
    EXPECT_EQ(s.KeySignArray[1].ValArray[0].MI, 1);

    // no tempo or meter at all: 120 BPM and 4/4 defaults
    Loaded d = decode(header(1, 2, 480) + chunk(eot()) + chunk(ev(0, {0x90, 60, 1}) + eot()));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.song.SourceTempo[0].Tempo, 120);
    EXPECT_EQ(d.song.SourceTempo[0].TempoLongInt, 500000);
    EXPECT_EQ(d.song.SourceTempo[0].OriginalTempoLongint, 0);
    EXPECT_EQ(d.song.TimeSignature[0].Numerator, 4);
    EXPECT_EQ(d.song.TimeSignature[0].Denominator, 4);
    EXPECT_EQ(d.song.SourceTempo[1].SongPosition, 1000);
}

TEST(MidiFileReader, EndOfSongAndEventsAtItsEdge)
{
    // Tempo events do not raise the end; one at or after it stays out of the
    // track but still enters the tempo list. A 0x4B text far behind is kept.
    QByteArray t0 = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(3000, 0x51, bytes({0x03, 0xD0, 0x90})) +
                    meta(0, 0x4B, "tag") + eot() + bytes({0x00, 0x90, 60, 100});  // bytes after EOT are ignored
    QByteArray t1 = ev(0, {0x90, 60, 100}) + ev(1500, {0x80, 60, 0}) + eot(7);
    Loaded l = decode(header(1, 2, 480) + chunk(t0) + chunk(t1));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    expectWellFormed(l.song);
    EXPECT_EQ(l.song.MaxSongPosition, 1510);
    auto t = body(l.song.MidiTrack[0]);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(t[0]->isMeta(0x51));
    EXPECT_TRUE(t[1]->isMeta(0x4B));
    EXPECT_EQ(t[1]->Position, 1510);
    EXPECT_EQ(l.song.SourceTempo[1].SongPosition, 3000);
    EXPECT_EQ(l.song.SourceTempo[1].TempoLongInt, 250000);
}

TEST(MidiFileReader, TrackNamesInConductorAndOtherTracks)
{
    QByteArray t0 = meta(0, 0x03, "First") + meta(0, 0x03, "Second") + eot();
    QByteArray t1 = meta(0, 0x03, "A") + meta(0, 0x03, "B") + eot();
    Loaded l = decode(header(1, 2, 480) + chunk(t0) + chunk(t1));
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.song.MidiTrack[0].TrkName, "First");
    auto c = body(l.song.MidiTrack[0]);
    EXPECT_EQ(c[1]->DLength, 0);        // second name in track 0: inactive
    EXPECT_EQ(c[1]->Meta, "Second");   // but kept
    auto o = body(l.song.MidiTrack[1]);
    EXPECT_EQ(o[1]->DLength, 1);
    EXPECT_EQ(l.song.MidiTrack[1].TrkName, "A");
}

TEST(MidiFileReader, WordBoxXfAndSysexMarks)
{
    QByteArray t = sysex(0, bytes({0x00, 0x20, 0x24, 0x00, 0x01, 0xF7})) + meta(0, 0x01, "Hello") + meta(0, 0x01, "") +
                   meta(0, 0x05, "la") + sysex(0, bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})) +
                   sysex(0, bytes({0x43, 0x10, 0x7F, 0x03, 0x36, 0x00, 0x4D, 0x01, 0xF7})) +
                   sysex(0, bytes({0x43, 0x7E, 0x02, 0x21, 0x00, 0x47, 0x00, 0xF7})) +
                   meta(0, 0x7F, bytes({0x43, 0x7B, 0x01, 0x43, 0x01, 0x24, 0x00})) + ev(0, {0x90, 60, 1}) + eot();
    DecodeOptions opt;
    opt.WordBoxSearch = true;
    Loaded l = decode(header(0, 1, 480) + chunk(t), opt);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_TRUE(l.state.WordBoxFormat);
    auto t1 = body(l.song.MidiTrack[1]);
    ASSERT_EQ(t1.size(), 5u);  // two lines, the lyric, the chord meta event, the note
    EXPECT_TRUE(t1[0]->isMeta(0x05));
    EXPECT_EQ(t1[0]->Meta, "Hello\r");
    EXPECT_EQ(t1[0]->DLength, 6);
    EXPECT_TRUE(t1[1]->isMeta(0x05));
    EXPECT_EQ(t1[1]->Meta, "\r");
    EXPECT_EQ(t1[2]->Meta, "la\r");
    EXPECT_TRUE(l.song.XGSystemOnPresentOnLoad);
    ASSERT_NE(l.song.MotifMartor, nullptr);
    EXPECT_EQ(uint8_t(l.song.MotifMartor->Meta[7]), 0x01);

    auto t10 = body(l.song.MidiTrack[10]);
    ASSERT_EQ(t10.size(), 4u);  // wordbox, XG on, Motif, converted chord
    EXPECT_TRUE(t10[3]->isMeta(0x7F));
    EXPECT_EQ(t10[3]->DLength, 7);
    EXPECT_EQ(t10[3]->Meta, bytes({0x43, 0x7B, 0x01, 0x37, 0x00, 0x31, 0x00}));  // Cb -> B, B# -> C
    auto t1chord = body(l.song.MidiTrack[1])[3];
    EXPECT_EQ(t1chord->Meta, bytes({0x43, 0x7B, 0x01, 0x34, 0x01, 0x33, 0x00}));  // E# -> F, Fb -> E
    EXPECT_TRUE(l.song.XF_Format);
    EXPECT_EQ(l.song.XF_ChordsArrayElements, 2);
    EXPECT_EQ(l.song.XF_Track, 1);

    // without WordBoxSearch the mark changes nothing
    Loaded plain = decode(header(0, 1, 480) + chunk(t));
    ASSERT_TRUE(plain.ok);
    EXPECT_FALSE(plain.state.WordBoxFormat);
    EXPECT_TRUE(body(plain.song.MidiTrack[1])[0]->isMeta(0x01));
}

TEST(MidiFileReader, LyricsPrompterRemoteSequenceIsNotAFirstValue)
{
    QByteArray t = ev(0, {0xBF, 0, 77}) + ev(5, {0xBF, 32, 3}) + ev(10, {0xCF, 9}) + ev(0, {0xBF, 0, 10}) +
                   ev(0, {0xCF, 4}) + ev(0, {0xB0, 0, 1}) + eot();
    Loaded l = decode(header(0, 1, 480) + chunk(t));
    ASSERT_TRUE(l.ok);
    auto t16 = body(l.song.MidiTrack[16]);
    ASSERT_EQ(t16.size(), 5u);
    EXPECT_EQ(l.song.FirstControllers[15][0], t16[3]);
    EXPECT_EQ(l.song.FirstControllers[15][32], nullptr);
    EXPECT_EQ(l.song.FirstPatches[15], t16[4]);
    EXPECT_EQ(l.song.FirstControllers[0][0], body(l.song.MidiTrack[1])[0]);
}

TEST(MidiFileReader, SeveralFormat0ChunksAreMergedInTimeOrder)
{
    QByteArray a = ev(100, {0x90, 60, 100}) + ev(100, {0x80, 60, 0}) + eot();
    QByteArray b = ev(50, {0x90, 62, 100}) + ev(100, {0x80, 62, 0}) + eot();
    Loaded l = decode(header(0, 2, 480) + chunk(a) + chunk(b));
    ASSERT_TRUE(l.ok);
    expectWellFormed(l.song);
    auto t = body(l.song.MidiTrack[1]);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0]->Position, 50);
    EXPECT_EQ(t[1]->Position, 100);
}

TEST(MidiFileReader, FailedReadLeavesTheLoadedSongUntouched)
{
    Song song;
    DecodeState st;
    QString error;
    ASSERT_TRUE(ReadMidiData(format0Song(), song, {}, st, &error));
    const PtrMidiEvent firstNote = body(song.MidiTrack[1])[2];
    QByteArray broken = format0Song();
    broken[0] = 'X';
    EXPECT_FALSE(ReadMidiData(broken, song, {}, st, &error));
    EXPECT_EQ(error, "Error in midi file header - 1!");
    ASSERT_EQ(song.MidiTrack.size(), 17u);
    EXPECT_EQ(body(song.MidiTrack[1])[2], firstNote);
    EXPECT_EQ(firstNote->Value[0], 60);
}

TEST(MidiFileReader, HugeTrackCountCostsNoMemoryUpFront)
{
    QByteArray file = header(1, 65535, 480) + chunk(eot());
    Loaded l = decode(file);
    EXPECT_FALSE(l.ok);
    EXPECT_TRUE(l.error.contains("track 1 of 65535")) << l.error.toStdString();
    EXPECT_EQ(sizeof(TMyTrack) < 512, true);  // copy-range work lists are not inside the track
}

TEST(MidiFileReader, TimeCodeFilesKeepTheTimeOfEveryEvent)
{
    // A file timed in frames per second is read as ticks per quarter note at
    // a fixed tempo: its events keep their times, and the song saves with a
    // resolution every player reads. The file's own tempo events do not apply
    // to time code and are left out.
    struct Case {
        int fps, perFrame;
        int division;     // ticks per quarter the song gets
        int32_t us;       // the tempo it is read with
        int32_t offTick;  // a note-off 3 seconds of nominal frames in
        int32_t offMs;
    };
    const Case cases[] = {
        {25, 40, 500, 500000, 3000, 3000},
        {24, 4, 48, 500000, 288, 3000},
        {30, 80, 1200, 500000, 7200, 3000},
        {29, 80, 1200, 500500, 7200, 3003},  // 30 drop-frame: 29.97 frames per second
        {25, 41, 1025, 1000000, 3075, 3000},  // an odd tick rate: one second per quarter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps * 1000 + c.perFrame);
        const int division = ((256 - c.fps) << 8) | c.perFrame;
        const QByteArray t0 = meta(0, 0x51, bytes({0x03, 0xD0, 0x90})) + meta(100, 0x51, bytes({0x0F, 0x42, 0x40})) + eot();
        const QByteArray t1 = ev(0, {0x90, 60, 100}) + ev(uint32_t(c.offTick), {0x80, 60, 0}) + eot();
        Loaded l = decode(header(1, 2, division) + chunk(t0) + chunk(t1));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        expectWellFormed(l.song);
        EXPECT_EQ(l.song.SourceTimeBase, c.division);
        EXPECT_EQ(l.song.SourceTempo[0].TempoLongInt, c.us);
        const auto conductor = body(l.song.MidiTrack[0]);
        ASSERT_EQ(conductor.size(), 1u);
        EXPECT_TRUE(conductor[0]->isMeta(0x51));
        EXPECT_EQ(conductor[0]->Position, 0);
        EXPECT_EQ(conductor[0]->Meta, bytes({(c.us >> 16) & 0xFF, (c.us >> 8) & 0xFF, c.us & 0xFF}));
        RebuildTimeMap(l.song);
        const auto notes = body(l.song.MidiTrack[1]);
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[1]->TimePosition, c.offMs);
    }

    // A one-track time-code file is split as any other and gets the same tempo.
    Loaded f0 = decode(header(0, 1, 0xE728) + chunk(ev(0, {0x90, 60, 100}) + ev(2000, {0x80, 60, 0}) + eot()));
    ASSERT_TRUE(f0.ok) << f0.error.toStdString();
    EXPECT_EQ(f0.song.SourceTimeBase, 500);
    ASSERT_EQ(body(f0.song.MidiTrack[0]).size(), 1u);
    EXPECT_TRUE(body(f0.song.MidiTrack[0])[0]->isMeta(0x51));
}

TEST(MidiFileReader, ATrackChunkShorterThanItsEventsIsReadUpToItsEndWithAWarning)
{
    // Track 1: a note at 0-100, a lyric at 150, a note at 200-300.
    const QByteArray head = ev(0, {0x90, 60, 100}) + ev(100, {0x80, 60, 0});
    const QByteArray lyric = meta(50, 0x05, "la-la");
    const QByteArray rest = ev(50, {0x90, 62, 100}) + ev(100, {0x80, 62, 0}) + eot();
    const QByteArray events = head + lyric + rest;
    auto cut = [&](qsizetype length, const QByteArray& after = QByteArray()) {
        return header(1, 2, 480) + chunk(meta(0, 0x03, "Conductor") + eot()) + QByteArray("MTrk") + be32(uint32_t(length)) +
               events + after;
    };
    struct Case {
        const char* what;
        QByteArray file;
        int kept;           // events kept in track 1
        int64_t upTo;       // the tick the message names
    };
    const qsizetype h = head.size(), hl = head.size() + lyric.size();
    // An event that starts inside the chunk is read whole, also where its
    // bytes run on past the chunk's end.
    const Case cases[] = {
        {"between two events", cut(h), 2, 100},
        {"after the delta of an event", cut(h + 1), 3, 150},
        {"inside the lyric's text", cut(h + 5), 3, 150},
        {"inside a note-on", cut(hl + 2), 4, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded l = decode(c.file);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        expectWellFormed(l.song);
        EXPECT_EQ(int(body(l.song.MidiTrack[1]).size()), c.kept);
        ASSERT_EQ(l.state.Warnings.size(), 1);
        EXPECT_EQ(l.state.Warnings[0],
                  QStringLiteral("The file is damaged: track 1 ends early, inside its events. Its events up to tick %1 "
                                 "were read; the rest are missing.")
                      .arg(c.upTo));
    }
    DecodeOptions de;
    de.GermanLanguage = true;
    Loaded g = decode(cut(h), de);
    ASSERT_EQ(g.state.Warnings.size(), 1);
    EXPECT_EQ(g.state.Warnings[0], "Die Datei ist beschädigt: Spur 1 endet vorzeitig, mitten in ihren Ereignissen. "
                                   "Ihre Ereignisse bis Tick 100 wurden gelesen, die übrigen fehlen.");

    // No word about sound files, nor about a chunk that merely lacks its end
    // of track where the file or the next chunk begins.
    const QByteArray noEnd = head + rest.left(rest.size() - 4);
    const std::pair<QByteArray, size_t> quiet[] = {
        {cut(events.size()), 5},
        {cut(events.size() - 3), 5},  // the end of track read whole behind the chunk's end
        {header(1, 2, 480) + chunk(eot()) + chunk(noEnd), 4},
        {header(1, 3, 480) + chunk(eot()) + chunk(noEnd) + chunk(head + eot()), 4},
    };
    for (const auto& [f, kept] : quiet) {
        Loaded l = decode(f);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_TRUE(l.state.Warnings.isEmpty()) << l.state.Warnings.join("|").toStdString();
        EXPECT_EQ(body(l.song.MidiTrack[1]).size(), kept);
    }
}

// An event that starts inside its chunk but whose bytes run on past the
// chunk's declared end is read whole, and the next chunk is read from where
// that event ended; where a chunk header stands there, nothing was lost.
TEST(MidiFileReader, AnEventThatCrossesItsChunksEndIsReadWhole)
{
    const QByteArray second = ev(0, {0x91, 62, 100}) + ev(480, {0x81, 62, 0}) + eot();
    struct Case {
        const char* what;
        QByteArray body;  // track 1, declared one byte shorter than it is
        size_t kept;      // events of track 1
        int lastCommand;
    } cases[] = {
        {"a note-off", ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}), 2, 0x80},
        {"a lyric", ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + meta(0, 0x05, "la"), 3, 0xFF},
        {"a System Exclusive message", ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + sysex(0, bytes({0x41, 0xF7})), 3, 0xF0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray file = header(1, 3, 480) + chunk(eot()) + QByteArray("MTrk") + be32(uint32_t(c.body.size() - 1)) +
                                c.body + chunk(second);
        Loaded l = decode(file);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        expectWellFormed(l.song);
        const auto b = body(l.song.MidiTrack[1]);
        ASSERT_EQ(b.size(), c.kept);
        EXPECT_EQ(b.back()->Command, c.lastCommand);
        EXPECT_EQ(b.back()->Position, 480);
        EXPECT_EQ(body(l.song.MidiTrack[2]).size(), 2u);
        EXPECT_TRUE(l.state.Warnings.isEmpty()) << l.state.Warnings.join("|").toStdString();
    }
}

TEST(MidiFileReader, ATrackThatEndsEarlyBeforeAnotherTrackKeepsTheTracksAfterIt)
{
    // Track 1 declares fewer bytes than its events take; the rest of its
    // events stand where the next chunk's header should be. The next chunk
    // is found behind them and read whole; the message names track 1.
    const QByteArray head = ev(0, {0x90, 60, 100}) + ev(100, {0x80, 60, 0});
    const QByteArray rest = ev(50, {0x90, 62, 100}) + ev(100, {0x80, 62, 0}) + eot();
    const QByteArray second = ev(0, {0x91, 64, 90}) + ev(480, {0x81, 64, 0}) + ev(10, {0xC1, 5}) + eot();
    const QByteArray file = header(1, 3, 480) + chunk(eot()) + QByteArray("MTrk") + be32(uint32_t(head.size())) + head + rest +
                            chunk(second);
    Loaded l = decode(file);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    expectWellFormed(l.song);
    EXPECT_EQ(body(l.song.MidiTrack[1]).size(), 2u);
    const auto b = body(l.song.MidiTrack[2]);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[1]->Position, 480);
    EXPECT_EQ(b[2]->Command, 0xC1);
    ASSERT_EQ(l.state.Warnings.size(), 1);
    EXPECT_TRUE(l.state.Warnings[0].startsWith("The file is damaged: track 1 ends early")) << l.state.Warnings[0].toStdString();

    // Bytes that start no chunk after a track that ended whole stay an error.
    const QByteArray junk = header(1, 3, 480) + chunk(eot()) + chunk(head + eot()) + QByteArray("junk") + chunk(second);
    Loaded j = decode(junk);
    EXPECT_FALSE(j.ok);
    // And so does a track that ended early with no chunk behind it.
    const QByteArray none = header(1, 3, 480) + chunk(eot()) + QByteArray("MTrk") + be32(uint32_t(head.size())) + head + rest;
    EXPECT_FALSE(decode(none).ok);
}

// Track chunks behind the number the header counts are read too, and the
// user learns that the header counted fewer; chunks of other kinds there are
// skipped, and a chunk there that holds nothing changes nothing.
TEST(MidiFileReader, TrackChunksBehindTheHeadersCountAreReadWithANotice)
{
    const QByteArray conductor = chunk(meta(0, 0x03, "Conductor") + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot());
    const QByteArray piano = chunk(ev(0, {0x90, 60, 100}) + ev(1920, {0x80, 60, 0}) + eot());  // ends at 1920
    const QByteArray bass = chunk(ev(480, {0x91, 40, 100}) + ev(1920, {0x81, 40, 0}) + eot());  // ends at 2400
    const QByteArray other = QByteArray("XFKM") + be32(6) + QByteArray("abcdef");  // a chunk of another kind
    const QString notice = "The file is damaged: its header counts only %1 of its %2 tracks. All %2 tracks were read.";
    struct Case {
        const char* what;
        QByteArray file;
        size_t tracks;          // tracks of the song
        int orgFormat;          // the format the song saves in
        int notes;              // note-ons in the song
        int32_t end;            // MaxSongPosition
        QString warning;        // empty: none
    };
    const Case cases[] = {
        {"format 1 counting 1 of 2", header(1, 1, 480) + conductor + piano, 2, 1, 1, 1930, notice.arg(1).arg(2)},
        {"format 1 counting 2 of 3", header(1, 2, 480) + conductor + piano + bass, 3, 1, 2, 2410, notice.arg(2).arg(3)},
        {"format 2 counting 1 of 3", header(2, 1, 480) + conductor + piano + bass, 3, 2, 2, 2410, notice.arg(1).arg(3)},
        {"counting none of 2", header(1, 0, 480) + conductor + piano, 2, 1, 1, 1930, notice.arg(0).arg(2)},
        // format 0 stays format 0: both chunks are merged into the channel tracks
        {"format 0 counting 1 of 2", header(0, 1, 480) + piano + bass, 17, 0, 2, 2410, notice.arg(1).arg(2)},
        {"behind a chunk of another kind", header(1, 2, 480) + conductor + piano + other + bass, 3, 1, 2, 2410,
         notice.arg(2).arg(3)},
        // nothing lost, nothing said
        {"counted right", header(1, 2, 480) + conductor + piano, 2, 1, 1, 1930, ""},
        {"a chunk of another kind behind", header(1, 2, 480) + conductor + piano + other, 2, 1, 1, 1930, ""},
        {"an empty chunk behind", header(1, 2, 480) + conductor + piano + chunk(eot()), 2, 1, 1, 1930, ""},
        {"a chunk of only a port behind", header(1, 1, 480) + piano + chunk(meta(0, 0x21, bytes({0})) + eot()), 17, 0,
         1, 1930, ""},
        // events the song never keeps: a meta event of an unknown type, an
        // empty text, a sequence number of one byte, a continuation packet
        // and a clock
        {"a chunk of only events the song does not keep behind",
         header(1, 2, 480) + conductor + piano +
             chunk(meta(0, 0x0A, "x") + meta(0, 0x01, "") + meta(0, 0x00, bytes({1})) + ev(0, {0xF7, 2, 1, 2}) +
                   ev(5000, {0xF8}) + eot()),
         2, 1, 1, 1930, ""},
        {"bytes that start no chunk behind", header(1, 2, 480) + conductor + piano + bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         2, 1, 1, 1930, ""},
        {"a chunk of another kind longer than the file", header(1, 2, 480) + conductor + piano + QByteArray("XFKM") +
                                                               be32(100) + bass,
         2, 1, 1, 1930, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded l = decode(c.file);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        expectWellFormed(l.song);
        EXPECT_EQ(l.song.MidiTrack.size(), c.tracks);
        EXPECT_EQ(l.song.NumberOfSourceTracks, int(c.tracks));
        EXPECT_EQ(l.song.MidiFileOrgFormat, c.orgFormat);
        int notes = 0;
        for (const TMyTrack& t : l.song.MidiTrack)
            for (PtrMidiEvent p : body(t)) notes += (p->Command & 0xF0) == 0x90;
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(l.song.MaxSongPosition, c.end);
        EXPECT_EQ(l.state.Warnings.join("|"), c.warning);
    }

    // In German, and a format-1 song read this way saves every track with
    // the right count.
    DecodeOptions de;
    de.GermanLanguage = true;
    Loaded g = decode(header(1, 1, 480) + conductor + piano, de);
    ASSERT_TRUE(g.ok) << g.error.toStdString();
    EXPECT_EQ(g.state.Warnings.join("|"),
              "Die Datei ist beschädigt: ihr Kopf zählt nur 1 ihrer 2 Spuren. Alle 2 Spuren wurden gelesen.");
    WriterContext ctx;
    EXPECT_EQ(hex(encode1(g.song, ctx)),
              hex(header(1, 2, 480) +
                  chunk(port() + meta(0, 0x03, "Conductor") + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(1930)) +
                  chunk(port() + ev(0, {0x90, 60, 100}) + ev(1920, {0x80, 60, 0}) + eot(10))));
}

// A track chunk behind the header's count that cannot be read is left out
// with everything behind it, and the user is told why; the tracks before it
// stay, and so does a song that opened before.
TEST(MidiFileReader, ADamagedTrackChunkBehindTheHeadersCountIsLeftOutWithANotice)
{
    const QByteArray conductor = chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot());
    const QByteArray piano = chunk(ev(0, {0x90, 60, 100}) + ev(1920, {0x80, 60, 0}) + eot());  // ends at 1920
    const QByteArray bass = chunk(ev(480, {0x91, 40, 100}) + ev(1920, {0x81, 40, 0}) + eot());
    struct Case {
        const char* what;
        QByteArray damaged;
        QString reason;
        bool last = false;  // the file ends with it
    };
    const Case cases[] = {
        {"a command F3", chunk(ev(2000, {0x90, 62, 100}) + ev(0, {0xF3, 1}) + eot()),
         "Error in midifile - Command is $F1 to $F6!"},
        {"a key above 127", chunk(ev(2000, {0x90, 0x90, 100}) + eot()),
         "Error in Midifile at position: %1\rValue1 = 144\rshouldn't be greater than 127!"},
        {"longer than the file", QByteArray("MTrk") + be32(50) + ev(2000, {0x90, 62, 100}),
         "Error in midifile: track %2 runs past the end of the file!"},
        {"a chunk header cut short", QByteArray("MTrk") + bytes({0, 0}), "The file is incomplete: it ends inside its data",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool before : {false, true}) {  // a good chunk behind the count before the damaged one
            const QByteArray head = header(1, 2, 480) + conductor + piano + (before ? bass : QByteArray());
            const int track = before ? 3 : 2;
            Loaded l = decode(head + c.damaged + (c.last ? QByteArray() : bass));
            ASSERT_TRUE(l.ok) << l.error.toStdString();
            expectWellFormed(l.song);
            EXPECT_EQ(l.song.MidiTrack.size(), size_t(track));
            EXPECT_EQ(l.song.MaxSongPosition, before ? 2410 : 1930);  // nothing of the damaged chunk is left
            QString reason = c.reason;
            if (reason.contains("%1")) reason = reason.arg(head.size() + 8 + 5);
            if (reason.contains("%2")) reason = reason.arg(track);
            ASSERT_EQ(l.state.Warnings.size(), before ? 2 : 1) << l.state.Warnings.join("|").toStdString();
            const QString& told = l.state.Warnings.back();
            EXPECT_TRUE(told.startsWith(
                QStringLiteral("The file is damaged: its header counts only 2 of its tracks. Track %1 behind them cannot "
                               "be read and is missing, with all that follows it: ")
                    .arg(track)))
                << told.toStdString();
            EXPECT_TRUE(told.contains(reason)) << told.toStdString();
            if (before) EXPECT_EQ(l.state.Warnings[0], "The file is damaged: its header counts only 2 of its 3 tracks. "
                                                       "All 3 tracks were read.");
        }
    }
    DecodeOptions de;
    de.GermanLanguage = true;
    Loaded g = decode(header(1, 2, 480) + conductor + piano + cases[0].damaged, de);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.state.Warnings.join("|"), "Die Datei ist beschädigt: ihr Kopf zählt nur 2 ihrer Spuren. Spur 2 dahinter "
                                          "ist nicht lesbar und fehlt mit allem, was ihr folgt: Error in midifile - "
                                          "Command is $F1 to $F6!");
}

// A second header begins another song (a file written twice, or two songs
// joined): the song ends before it and nothing behind it is read, while track
// chunks beyond the header's count before it are still read and told.
TEST(MidiFileReader, ASecondHeaderEndsTheSongWithANotice)
{
    const QByteArray small = header(0, 1, 480) + chunk(meta(0, 0x03, "Song") + ev(0, {0xC0, 5}) + ev(0, {0x90, 60, 100}) +
                                                       ev(480, {0x80, 60, 0}) + eot());
    const QByteArray conductor = chunk(meta(0, 0x03, "Conductor") + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot());
    const QByteArray piano = chunk(ev(0, {0x90, 60, 100}) + ev(1920, {0x80, 60, 0}) + eot());   // ends at 1920
    const QByteArray bass = chunk(ev(480, {0x91, 40, 100}) + ev(1920, {0x81, 40, 0}) + eot());  // ends at 2400
    const QByteArray multi = header(1, 2, 480) + conductor + piano;
    const QByteArray other = QByteArray("XFKM") + be32(6) + QByteArray("abcdef");
    // a track whose length ends before its last events, and one without its end of track
    const QByteArray head = ev(0, {0x90, 60, 100}) + ev(100, {0x80, 60, 0});
    const QByteArray cut = QByteArray("MTrk") + be32(uint32_t(head.size())) + head + ev(50, {0x90, 62, 100}) + eot();
    const QByteArray open = chunk(head);
    const QString second = "The file holds a second header after its song (position %1). What follows it was not read.";
    const QString counts = "The file is damaged: its header counts only %1 of its %2 tracks. All %2 tracks were read.";
    const QString early = "The file is damaged: track 0 ends early, inside its events. Its events up to tick 100 were "
                          "read; the rest are missing.";
    struct Case {
        const char* what;
        QByteArray file;
        QByteArray alone;  // the song it holds, as a file of its own
        size_t tracks;
        int notes;
        QStringList warnings;
    };
    const qsizetype s = small.size(), m = multi.size();
    const Case cases[] = {
        {"a small song twice", small + small, small, 17, 1, {second.arg(s)}},
        {"a format-1 song twice", multi + multi, multi, 2, 1, {second.arg(m)}},
        {"a song and another", multi + header(1, 3, 480) + conductor + piano + bass, multi, 2, 1, {second.arg(m)}},
        {"a song, a chunk of another kind, the song", multi + other + multi, multi, 2, 1, {second.arg(m + 14)}},
        {"a song and a header alone", multi + header(1, 1, 96), multi, 2, 1, {second.arg(m)}},
        {"a song and an empty track, then the song", multi + chunk(eot()) + multi, multi, 2, 1, {second.arg(m + 12)}},
        {"a song whose track ends early, then the song", header(0, 1, 480) + cut + small,
         header(0, 1, 480) + chunk(head + eot()), 17, 1, {early, second.arg(14 + cut.size())}},
        {"a song whose track has no end of track, then the song", header(0, 1, 480) + open + small,
         header(0, 1, 480) + chunk(head + eot()), 17, 1, {second.arg(14 + open.size())}},
        // side by side: track chunks beyond the count are read as before
        {"a song followed by track chunks beyond its count", multi + bass, header(1, 3, 480) + conductor + piano + bass,
         3, 2, {counts.arg(2).arg(3)}},
        {"chunks beyond the count, then a second song", multi + bass + small, header(1, 3, 480) + conductor + piano + bass,
         3, 2, {counts.arg(2).arg(3), second.arg(m + bass.size())}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded l = decode(c.file);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        expectWellFormed(l.song);
        EXPECT_EQ(l.song.MidiTrack.size(), c.tracks);
        int notes = 0;
        for (const TMyTrack& t : l.song.MidiTrack)
            for (PtrMidiEvent p : body(t)) notes += (p->Command & 0xF0) == 0x90;
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(l.state.Warnings, c.warnings);
        // It saves as the song alone does, and that save opens and saves the same bytes.
        Loaded a = decode(c.alone);
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        WriterContext ctx;
        const QByteArray saved = encode1(l.song, ctx);
        EXPECT_EQ(hex(saved).toStdString(), hex(encode1(a.song, ctx)).toStdString());
        Loaded again = decode(saved);
        ASSERT_TRUE(again.ok) << again.error.toStdString();
        EXPECT_TRUE(again.state.Warnings.isEmpty()) << again.state.Warnings.join("|").toStdString();
        EXPECT_EQ(hex(encode1(again.song, ctx)).toStdString(), hex(saved).toStdString());
    }

    // Among the tracks the header counts, a header is no track: the reading
    // fails as for any chunk there that is not a track.
    Loaded short1 = decode(header(1, 3, 480) + conductor + piano + small);
    EXPECT_FALSE(short1.ok);
    EXPECT_EQ(short1.error, QStringLiteral("Error in track header 2 at %1!").arg(m + 3));

    DecodeOptions de;
    de.GermanLanguage = true;
    Loaded g = decode(small + small, de);
    ASSERT_TRUE(g.ok) << g.error.toStdString();
    EXPECT_EQ(g.state.Warnings.join("|"), QStringLiteral("Die Datei enthält hinter ihrem Song einen zweiten Kopf (Position "
                                                         "%1). Was ihm folgt, wurde nicht gelesen.")
                                              .arg(s));
}

// A byte of 128 or more where a channel message's data byte belongs is read
// as before (a second data byte is replaced), and the user learns where,
// once per track; bytes of 128 or more in System Exclusive and meta data are
// no damage.
TEST(MidiFileReader, AStatusByteWhereADataByteBelongsIsReadWithANotice)
{
    const QByteArray name = meta(0, 0x03, "Song");  // 00 FF 03 04 'S' 'o' 'n' 'g'
    const QByteArray notes = ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0});
    const QString notice = "The file is damaged: in track %1 a byte of 128 or more stands where a data byte belongs "
                           "(position %2). The events from there on may be misread.";
    // Positions: the first track's events start at 22 (header 14, chunk
    // header 8); behind a first track of only its end of track, the second
    // track's start at 34.
    struct Case {
        const char* what;
        QByteArray file;
        QStringList warnings;
        int value;  // the last data byte of the song's first channel message, as read; -1: the reading fails
    };
    const Case cases[] = {
        // 00 90, then the name's 00 FF as its data bytes
        {"a stray 00 90 at a track start", header(0, 1, 480) + chunk(ev(0, {0x90}) + name + notes + eot()),
         {notice.arg(0).arg(25)}, 127},
        {"two in one track, told once",
         header(0, 1, 480) + chunk(ev(0, {0x90}) + name + ev(0, {0xB0, 7, 0xC0}) + notes + eot()),
         {notice.arg(0).arg(25)}, 127},
        {"a program change's value", header(0, 1, 480) + chunk(ev(0, {0xC0, 0xF7}) + notes + eot()),
         {}, -1},  // a first data byte above 127 stays an error
        {"a running status's second byte, in two tracks",
         header(1, 3, 480) + chunk(eot()) + chunk(notes + ev(0, {62, 0x80}) + eot()) +
             chunk(ev(0, {0x91, 40, 0xE0}) + eot()),
         {notice.arg(1).arg(45), notice.arg(2).arg(61)}, 100},
        {"a note-off's velocity", header(1, 2, 480) + chunk(eot()) + chunk(ev(0, {0x80, 60, 0x90}) + eot()),
         {notice.arg(1).arg(37)}, 17},
        // clean: tempo A1, key signature FD, a System Exclusive message with a byte of 128 or more
        {"a clean file", format0Song(), {}, 5},
        {"high bytes in meta and System Exclusive data",
         header(0, 1, 480) + chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x7F, bytes({0x43, 0x7B, 0x0C, 0x90})) +
                                   sysex(0, bytes({0x43, 0x10, 0x4C, 0x90, 0xF7})) + ev(0, {0xC0, 5}) + notes + eot()),
         {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded l = decode(c.file);
        if (c.value == -1) {
            EXPECT_FALSE(l.ok);
            EXPECT_TRUE(l.error.startsWith("Error in Midifile at position: ")) << l.error.toStdString();
            continue;
        }
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        expectWellFormed(l.song);
        EXPECT_EQ(l.state.Warnings, c.warnings);
        // the first channel message of the song, as it was read
        PtrMidiEvent first = nullptr;
        for (const TMyTrack& t : l.song.MidiTrack)
            for (PtrMidiEvent p : body(t))
                if (!first && p->DType == 1) first = p;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Value[first->DLength == 2 ? 0 : 1], c.value);
    }

    DecodeOptions de;
    de.GermanLanguage = true;
    Loaded g = decode(cases[0].file, de);
    ASSERT_TRUE(g.ok) << g.error.toStdString();
    EXPECT_EQ(g.state.Warnings.join("|"), QStringLiteral("Die Datei ist beschädigt: in Spur 0 steht ein Byte von 128 oder "
                                                         "mehr, wo ein Datenbyte stehen muss (Position %1). Die Ereignisse "
                                                         "ab dort sind womöglich falsch gelesen.")
                                              .arg(25));
}
