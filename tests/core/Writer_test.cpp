// The writers against files written out by hand: every expected byte string
// below is built from the file format, event by event.
#include "core/MidiFileWriter.h"
#include "core/MidiFileReader.h"
#include "core/ReaderTestUtil.h"
#include "core/SmfEncoder.h"
#include "core/SmfScan.h"
#include "core/WriterTestUtil.h"

#include <ctime>
#include <QFile>

using namespace vlx;
using namespace testutil;

namespace {

QByteArray gmOn() { return bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7}); }

// Two tracks: a conductor and a piano track with a lyric and a SysEx.
Song& twoTrackSong(HandSong& h)
{
    h.meta(0, 0, 0x03, "Tempo");
    h.meta(0, 0, 0x51, bytes({0x07, 0xA1, 0x20}));
    h.meta(0, 0, 0x01, "old")->DLength = 0;  // inactive: kept in the song, never saved
    h.meta(1, 0, 0x03, "Piano");
    h.ch(1, 0, 0xC0, 5);
    h.ch(1, 0, 0x90, 0x3C, 0x64);
    h.ch(1, 0, 0x90, 0x40, 0x50);
    h.meta(1, 48, 0x05, "a_b");
    h.ch(1, 48, 0x90, 0x43, 0x60);
    h.ch(1, 96, 0x80, 0x3C, 0x40);
    h.ch(1, 96, 0x80, 0x40, 0x40);
    h.ch(1, 96, 0x80, 0x43, 0x40);
    h.sysex(1, 100, gmOn());
    return h.done();
}

QByteArray conductorChunk()
{
    return chunk(port() + meta(0, 0x03, "Tempo") + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(999));
}

QByteArray pianoChunk(bool running, const QByteArray& lyric = "a_b")
{
    QByteArray b = port() + meta(0, 0x03, "Piano") + ev(0, {0xC0, 5}) + ev(0, {0x90, 0x3C, 0x64});
    b += running ? ev(0, {0x40, 0x50}) : ev(0, {0x90, 0x40, 0x50});
    b += meta(48, 0x05, lyric) + ev(0, {0x90, 0x43, 0x60});  // the meta cancels running status
    b += ev(48, {0x80, 0x3C, 0x40});
    b += running ? ev(0, {0x40, 0x40}) + ev(0, {0x43, 0x40}) : ev(0, {0x80, 0x40, 0x40}) + ev(0, {0x80, 0x43, 0x40});
    b += sysex(4, gmOn()) + eot(899);
    return chunk(b);
}

}  // namespace

TEST(Writer, TwoTrackSongAsFormat1WithAndWithoutRunningStatus)
{
    HandSong h(2);
    Song& s = twoTrackSong(h);
    const QByteArray before = fingerprint(s);
    WriterContext ctx;
    EXPECT_EQ(hex(encode1(s, ctx)), hex(header(1, 2, 480) + conductorChunk() + pianoChunk(false)));
    ctx.SaveMidiRunningMode = true;
    EXPECT_EQ(hex(encode1(s, ctx)), hex(header(1, 2, 480) + conductorChunk() + pianoChunk(true)));
    EXPECT_EQ(fingerprint(s), before);
}

TEST(Writer, TwoTrackSongAsFormat0)
{
    HandSong h(2);
    Song& s = twoTrackSong(h);
    const QByteArray before = fingerprint(s);
    WriterContext ctx;
    // Leading names and ports of the tracks stay out; at one tick track 0's
    // events come before track 1's.
    const QByteArray body = meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + ev(0, {0xC0, 5}) + ev(0, {0x90, 0x3C, 0x64}) +
                            ev(0, {0x90, 0x40, 0x50}) + meta(48, 0x05, "a_b") + ev(0, {0x90, 0x43, 0x60}) +
                            ev(48, {0x80, 0x3C, 0x40}) + ev(0, {0x80, 0x40, 0x40}) + ev(0, {0x80, 0x43, 0x40}) +
                            sysex(4, gmOn()) + eot(899);
    EXPECT_EQ(hex(encode0(s, ctx)), hex(header(0, 1, 480) + chunk(port() + body)));
    // The song name comes from the target's file name, less its extension.
    ctx.InsertSongName = true;
    EXPECT_EQ(hex(encode0(s, ctx, "/some/dir/My Song.mid")),
              hex(header(0, 1, 480) + chunk(port() + meta(0, 0x03, "My Song") + body)));
    // Four bytes or fewer leave no name at all; no port meta under DontSaveSMF33.
    ctx.DontSaveSMF33 = true;
    EXPECT_EQ(hex(encode0(s, ctx, "/d/.mid")), hex(header(0, 1, 480) + chunk(body)));
    EXPECT_EQ(fingerprint(s), before);
}

// The song name is the target's file name in the ANSI code page less its
// last four bytes, whatever they are; four bytes or fewer give no name. The
// format-0 header and the conductor track of the channel layout both carry it.
TEST(Writer, SongNameIsTheFileNameLessItsLastFourBytes)
{
    struct Case {
        const char* path;
        QByteArray name;  // empty: no name event is written
    } cases[] = {
        {"/d/Song.mid", "Song"},
        {"/d/Song.midi", "Song."},
        {"/d/Ballad", "Ba"},
        {"/d/my.song.kar", "my.song"},
        {"/d/abcd", ""},
        {"/d/x.mi", ""},
        {"/d/\u00dcber.mid", "\xdc" "ber"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        HandSong h(2);
        h.ch(1, 0, 0x90, 60, 100);
        Song& s = h.done();
        WriterContext ctx;
        ctx.InsertSongName = true;
        const QByteArray named = c.name.isEmpty() ? QByteArray() : meta(0, 0x03, c.name);
        EXPECT_EQ(hex(encode0(s, ctx, path)),
                  hex(header(0, 1, 480) + chunk(port() + named + ev(0, {0x90, 60, 100}) + eot(999))));
        s.MidiFileOrgFormat = 0;
        const auto tracks = scanSmf(encode1(s, ctx, path)).tracks;
        ASSERT_FALSE(tracks.empty());
        QByteArray conductorName;
        for (const ScannedEvent& e : tracks[0])
            if (e.metaType == 0x03) conductorName = e.data;
        EXPECT_EQ(conductorName, c.name);
    }
}

TEST(Writer, LyricUnderscoreBecomesBlankOnlyForModelsThatShowIt)
{
    HandSong h(2);
    Song& s = twoTrackSong(h);
    WriterContext ctx;
    ctx.MidiRouting[0].InstrumValue = 9;  // Yamaha Tyros
    EXPECT_EQ(hex(encode1(s, ctx)), hex(header(1, 2, 480) + conductorChunk() + pianoChunk(false, "a b")));
    ctx.MidiRouting[0].InstrumValue = 0;
    EXPECT_EQ(hex(encode1(s, ctx)), hex(header(1, 2, 480) + conductorChunk() + pianoChunk(false, "a_b")));
    EXPECT_EQ(s.MidiTrack[1].TrkFirstEvent->NextEvent->NextEvent->NextEvent->NextEvent->NextEvent->Meta, "a_b");
}

TEST(Writer, RedirectedChannelVelocityOffsetsAndDrumRemaps)
{
    HandSong h(2);
    h.ch(1, 0, 0xB2, 7, 100);
    h.ch(1, 0, 0x92, 0x3C, 100);   // strip 2: offset +20, then saved on channel 4
    h.ch(1, 0, 0x94, 0x3E, 0x50);  // strip 4 keeps its own velocity
    h.ch(1, 5, 0x99, 80, 120);     // drum note 80: transpose +60 is out of range
    h.ch(1, 5, 0x99, 36, 5);       // drum note 36: transpose -5, delta velocity -10
    h.ch(1, 10, 0x82, 0x3C, 0x40);
    h.ch(1, 10, 0x89, 36, 0x40);
    Song& s = h.done();
    s.MidiData[9].DrumArray[80].Transpose = 60;
    s.MidiData[9].DrumArray[36].Transpose = -5;
    s.MidiData[9].DrumArray[36].DeltaVelocity = -10;
    const QByteArray before = fingerprint(s);
    WriterContext ctx;
    ctx.Realtime[2].OutChannel = 4;
    ctx.Realtime[2].VelocityOffset = 20;
    ctx.SaveMidiRunningMode = true;
    const QByteArray notes = ev(0, {0xB4, 7, 100}) + ev(0, {0x94, 0x3C, 120}) + ev(0, {0x3E, 0x50}) +
                             ev(5, {0x99, 80, 120}) + ev(0, {31, 1}) + ev(5, {0x84, 0x3C, 0x40}) +
                             ev(0, {0x89, 31, 0x40});
    EXPECT_EQ(hex(encode0(s, ctx)), hex(header(0, 1, 480) + chunk(port() + notes + eot(989))));
    EXPECT_EQ(hex(encode1(s, ctx)),
              hex(header(1, 2, 480) + chunk(port() + eot(999)) + chunk(port() + notes + eot(989))));
    EXPECT_EQ(fingerprint(s), before);
}

TEST(Writer, VelocityIsClampedAfterTheOffsets)
{
    struct Case {
        int velocity, offset, expected;
    } cases[] = {{120, 20, 127}, {5, -10, 1}, {100, -127, 1}, {64, 0, 64}};
    for (const Case& c : cases) {
        HandSong h(2);
        h.ch(1, 0, 0x90, 60, uint8_t(c.velocity));
        Song& s = h.done();
        WriterContext ctx;
        ctx.Realtime[0].VelocityOffset = int8_t(c.offset);
        const auto evs = scanSmf(encode1(s, ctx)).tracks[1];
        ASSERT_EQ(evs.size(), 3u);
        EXPECT_EQ(uint8_t(evs[1].data[1]), c.expected) << c.velocity << " + " << c.offset;
    }
}

TEST(Writer, DontSaveSMF33DropsEveryOneBytePortMeta)
{
    HandSong h(2);
    h.meta(1, 0, 0x21, bytes({0x01}));  // a port change the song itself holds
    h.ch(1, 0, 0x90, 60, 100);
    Song& s = h.done();
    WriterContext ctx;
    EXPECT_EQ(hex(encode1(s, ctx)), hex(header(1, 2, 480) + chunk(port() + eot(999)) +
                                        chunk(port() + meta(0, 0x21, bytes({1})) + ev(0, {0x90, 60, 100}) + eot(999))));
    ctx.DontSaveSMF33 = true;
    EXPECT_EQ(hex(encode1(s, ctx)),
              hex(header(1, 2, 480) + chunk(eot(999)) + chunk(ev(0, {0x90, 60, 100}) + eot(999))));
}

TEST(Writer, Format0SourceSavedAsFormat1InChannelLayout)
{
    QByteArray b;
    b += meta(0, 0x03, "Song");
    b += meta(0, 0x51, bytes({0x07, 0xA1, 0x20}));
    b += sysex(0, gmOn());
    b += ev(0, {0xC0, 5});
    b += ev(0, {0xB9, 7, 100});
    b += ev(10, {0x90, 60, 100});
    b += meta(0, 0x05, "la");
    b += ev(0, {0x99, 36, 90});
    b += ev(100, {0x80, 60, 64});
    b += ev(0, {0x99, 36, 0});
    b += eot();
    Loaded l = decode(header(0, 1, 480) + chunk(b));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    Song& s = l.song;
    s.MidiData[0].Active = s.MidiData[9].Active = true;

    struct Names : ISoundNameProvider {
        QString PatchName(int code, Song&, int strip) override { return QStringLiteral("Sound %1/%2").arg(code).arg(strip); }
        QString ProgramChangeName(int, int8_t, int8_t, int8_t) override { return {}; }
        QString DrumsChangeName(int, int8_t, int8_t, int8_t) override { return {}; }
    } names;
    WriterContext ctx;
    ctx.MidiRouting[0].InstrumValue = 3;
    const QByteArray before = fingerprint(s);

    // Conductor named after the file; strip 0's track named after its sound
    // (it has a program change); the SysEx goes to strip 9's track, which has
    // no program change and so no name. Empty strips are not written.
    const QByteArray conductor =
        chunk(port() + meta(0, 0x03, "mysong") + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(999));
    const QByteArray strip0 = chunk(port() + meta(0, 0x03, "Sound 3/0") + ev(0, {0xC0, 5}) + ev(10, {0x90, 60, 100}) +
                                    meta(0, 0x05, "la") + ev(100, {0x80, 60, 64}) + eot(889));
    const QByteArray strip9 = chunk(port() + sysex(0, gmOn()) + ev(0, {0xB9, 7, 100}) + ev(10, {0x99, 36, 90}) +
                                    ev(100, {0x89, 36, 0x11}) + eot(889));
    ctx.SoundNames = &names;
    EXPECT_EQ(hex(encode1(s, ctx, "/tmp/mysong.mid")), hex(header(1, 3, 480) + conductor + strip0 + strip9));

    // Without a sound list the name is the unknown sound's.
    ctx.SoundNames = nullptr;
    const QByteArray unnamed = chunk(port() + meta(0, 0x03, "???") + ev(0, {0xC0, 5}) + ev(10, {0x90, 60, 100}) +
                                     meta(0, 0x05, "la") + ev(100, {0x80, 60, 64}) + eot(889));
    EXPECT_EQ(hex(encode1(s, ctx, "/tmp/mysong.mid")), hex(header(1, 3, 480) + conductor + unnamed + strip9));
    EXPECT_EQ(fingerprint(s), before);
}

TEST(Writer, ChannelLayoutWritesEveryTrackThatHoldsSongEvents)
{
    // No strip is marked active: the tracks are written because they carry
    // the song's events, not dropped.
    HandSong h(17, 0);
    h.ch(1, 0, 0x90, 60, 100);
    h.sysex(10, 0, gmOn());
    h.meta(1, 0, 0x04, "ch.7 Strings");  // sends the name to strip 6's track
    Song& s = h.done();
    WriterContext ctx;
    const QByteArray out = encode1(s, ctx);
    EXPECT_EQ(hex(out), hex(header(1, 4, 480) + chunk(port() + meta(0, 0x03, "Song") + eot(999)) +
                            chunk(port() + ev(0, {0x90, 60, 100}) + eot(999)) +
                            chunk(port() + meta(0, 0x04, "ch.7 Strings") + eot(999)) +
                            chunk(port() + sysex(0, gmOn()) + eot(999))));
}

TEST(Writer, ChannelLayoutInstrumentNamesChooseTheirTrack)
{
    struct Case {
        const char* text;
        int channel;  // the channel of the track that must hold it
    } cases[] = {{"CH.3 Piano", 2}, {"ch.16 x", 15}, {"ch.259 x", 2}, {"CH.3", 0}, {"ch.x Piano", 0},
                 {"ch.17 x", 0},     {"VLX_ch.3 Genos///Port 1", 0}, {"Organ", 0}};
    for (const Case& c : cases) {
        HandSong h(17, 0);
        for (int ch = 0; ch < 16; ++ch) h.ch(ch + 1, 0, uint8_t(0x90 + ch), 60, 100);
        h.meta(3, 0, 0x04, c.text);
        Song& s = h.done();
        WriterContext ctx;
        const QByteArray out = encode1(s, ctx);
        const int at = chunkHolding(out, c.text);
        ASSERT_GE(at, 0) << c.text;
        EXPECT_EQ(chunkChannels(out)[size_t(at)], c.channel) << c.text;
    }
}

TEST(Writer, ChannelLayoutSysexTargetFollowsTheRoutes)
{
    HandSong h(17, 0);
    h.ch(1, 0, 0x90, 60, 100);
    h.ch(10, 0, 0x99, 36, 100);
    h.sysex(10, 20, gmOn());
    Song& s = h.done();
    s.MidiData[0].Active = s.MidiData[9].Active = true;
    WriterContext ctx;
    EXPECT_EQ(chunkChannels(encode1(s, ctx))[size_t(chunkHolding(encode1(s, ctx), gmOn()))], 9);
    // Strip 9 on another output: the first active strip on the main output.
    ctx.MidiRouting.push_back(TMidiRouting{});
    ctx.Realtime[9].RouteIndex = 1;
    const QByteArray out = encode1(s, ctx);
    EXPECT_EQ(chunkChannels(out)[size_t(chunkHolding(out, gmOn()))], 0);
    // At its own tick in that track.
    const auto t1 = scanSmf(out).tracks[1];
    EXPECT_EQ(t1[2].status, 0xF0);
    EXPECT_EQ(t1[2].tick, 20);
    // With SysexsOnExtraTrack: the "Sysexs" track, last.
    ctx.SysexsOnExtraTrack = true;
    const QByteArray extra = encode1(s, ctx);
    const auto tracks = scanSmf(extra).tracks;
    EXPECT_EQ(chunkHolding(extra, gmOn()), int(tracks.size()) - 1);
    EXPECT_EQ(tracks.back()[1].data, "Sysexs");
}

// A track with nothing of the song is judged by the place it holds once the
// redirected tracks changed places: the strip of that place must be active.
TEST(Writer, ChannelLayoutJudgesAMovedSetUpTrackByItsNewPlace)
{
    HandSong h(17, 0);
    for (int ch = 0; ch < 16; ++ch)
        if (ch != 5) h.ch(ch + 1, 0, uint8_t(0x90 + ch), 60, 100);
    Song& s = h.done();
    for (int ch = 0; ch < 16; ++ch) s.MidiData[size_t(ch)].Active = ch != 5;
    WriterContext ctx;
    ctx.MultiMidi = true;
    TMidiRouting second;
    second.Instrument = "Yamaha Genos";
    second.OutputName = "Port 2";
    ctx.MidiRouting.push_back(second);
    ctx.Realtime[5].RouteIndex = 1;  // strip 5 plays nothing, but has its tag and reset
    const QByteArray tag = "VLX_ch.6 Yamaha Genos///Port 2";
    // Without redirection its track stands at its own place, strip 5's: not written.
    EXPECT_EQ(chunkHolding(encode1(s, ctx), tag), -1);
    // Strips 1 and 4 exchanged: the tracks go 0, 1, 4, 3, 6, 7, ..., so strip
    // 5's set-up track now stands at place 4, the place of active strip 3.
    ctx.Realtime[1].OutChannel = 4;
    ctx.Realtime[4].OutChannel = 1;
    const QByteArray out = encode1(s, ctx);
    EXPECT_EQ(scanSmf(out).tracks.size(), 17u);
    EXPECT_EQ(chunkHolding(out, tag), 4);
}

TEST(Writer, ChannelLayoutReordersRedirectedTracks)
{
    HandSong h(17, 0);
    for (int ch = 0; ch < 16; ++ch) h.ch(ch + 1, 0, uint8_t(0x90 + ch), 60, 100);
    Song& s = h.done();
    for (auto& d : s.MidiData) d.Active = true;
    WriterContext ctx;
    ctx.Realtime[1].OutChannel = 4;
    ctx.Realtime[4].OutChannel = 1;
    // Tracks in the order 0, 1, 4, 3, 6..15, 5, 2, 16, read by their channels
    // after redirection (track t holds strip t - 1).
    const std::vector<int> expected = {-1, 0, 3, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1, 4, 15};
    EXPECT_EQ(chunkChannels(encode1(s, ctx)), expected);
}

TEST(Writer, ChannelLayoutRoutingTagsAndResetMessages)
{
    HandSong h(17, 0);
    h.ch(1, 0, 0x90, 60, 100);
    h.ch(10, 0, 0x99, 36, 100);
    Song& s = h.done();
    s.MidiData[0].Active = s.MidiData[9].Active = true;
    s.MidiData[9].DrumPart = 1;
    WriterContext ctx;
    ctx.MultiMidi = true;
    ctx.MidiRouting[0].Instrument = "GM Soundset";
    ctx.MidiRouting[0].OutputName = "Port 1";
    TMidiRouting genos;
    genos.Instrument = "Yamaha Genos";
    genos.OutputName = "Port 2";
    genos.InstrumValue = 87;
    ctx.MidiRouting.push_back(genos);
    ctx.Realtime[9].RouteIndex = 1;
    ctx.Realtime[9].OutChannel = 9;
    ctx.DrumsSec.ForceToChannel10 = true;
    const QByteArray xgOn = bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    const QByteArray drumTag = meta(0, 0x04, "VLX_dr.2 10");
    const QByteArray out = encode1(s, ctx);
    // Active strips are written; a strip with only its tags is not.
    EXPECT_EQ(hex(out),
              hex(header(1, 3, 480) + chunk(port() + meta(0, 0x03, "Song") + eot(999)) +
                  chunk(port() + meta(0, 0x04, "VLX_ch.1 GM Soundset///Port 1") + drumTag + ev(0, {0x90, 60, 100}) +
                        eot(999)) +
                  chunk(port() + meta(0, 0x04, "VLX_ch.10 Yamaha Genos///Port 2_Drums") + drumTag + sysex(0, xgOn) +
                        ev(0, {0x99, 36, 100}) + eot(999))));
}

TEST(Writer, CopyLayoutRoutingTagsGoToTheTracksOfTheirStrips)
{
    HandSong h(3);
    h.ch(1, 0, 0x90, 60, 100);
    h.ch(2, 0, 0x99, 36, 100);
    Song& s = h.done();
    s.MidiData[9].DrumPart = 1;
    WriterContext ctx;
    ctx.MultiMidi = true;
    ctx.MidiRouting[0].Instrument = "GM Soundset";
    ctx.MidiRouting[0].OutputName = "P1";
    TMidiRouting tyros;
    tyros.Instrument = "Yamaha Tyros 5";
    tyros.OutputName = "P2";
    tyros.InstrumValue = 74;
    ctx.MidiRouting.push_back(tyros);
    ctx.Realtime[9].RouteIndex = 1;
    ctx.DrumsSec.ForceToChannel10 = true;
    ctx.DrumsSec.DrumMidiChannel = 9;
    const QByteArray before = fingerprint(s);

    // Strips without a track of their own go to track 0, each inserted right
    // after the anchor, so the last strip comes first.
    QByteArray t0 = port();
    for (int strip = 15; strip >= 1; --strip)
        if (strip != 9) t0 += meta(0, 0x04, QByteArray("VLX_ch.") + QByteArray::number(strip + 1) + " GM Soundset///P1");
    t0 += eot(999);
    const QByteArray t1 = port() + meta(0, 0x04, "VLX_ch.1 GM Soundset///P1") + ev(0, {0x90, 60, 100}) + eot(999);
    const QByteArray t2 = port() + meta(0, 0x04, "VLX_dr.2 10") +
                          sysex(0, bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})) +
                          meta(0, 0x04, "VLX_ch.10 Yamaha Tyros 5///P2_Drums") + ev(0, {0x99, 36, 100}) + eot(999);
    EXPECT_EQ(hex(encode1(s, ctx)), hex(header(1, 3, 480) + chunk(t0) + chunk(t1) + chunk(t2)));
    EXPECT_EQ(fingerprint(s), before);

    // Without a routed strip no tag is written.
    ctx.Realtime[9].RouteIndex = 0;
    EXPECT_EQ(scanSmf(encode1(s, ctx)).tracks[0].size(), 2u);
}

TEST(Writer, Format0HeaderTagsAndResetTable)
{
    HandSong h(2);
    h.ch(1, 0, 0x90, 60, 100);
    Song& s = h.done();
    WriterContext ctx;
    ctx.MultiMidi = true;
    ctx.MidiRouting[0].Instrument = "A";
    ctx.MidiRouting[0].OutputName = "1";
    TMidiRouting vst;
    vst.VSTi = true;
    vst.VSTiUniqueID = 3000000000u;
    vst.OutputName = "Synth";
    ctx.MidiRouting.push_back(vst);
    ctx.Realtime[3].RouteIndex = 1;
    ctx.DrumsThird.ForceToChannel10 = true;
    QByteArray b = port();
    for (int strip = 0; strip < 16; ++strip)
        b += meta(0, 0x04, strip == 3 ? QByteArray("VLXvsti_ch.4 3000000000///Synth")
                                       : QByteArray("VLX_ch.") + QByteArray::number(strip + 1) + " A///1");
    b += meta(0, 0x04, "VLX_dr.3 10") + ev(0, {0x90, 60, 100}) + eot(999);
    EXPECT_EQ(hex(encode0(s, ctx)), hex(header(0, 1, 480) + chunk(b)));

    EXPECT_EQ(hex(ResetSysexForSoundSet(3)), hex(bytes({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})));
    EXPECT_EQ(hex(ResetSysexForSoundSet(67)), hex(bytes({0x41, 0x00, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})));
    EXPECT_EQ(hex(ResetSysexForSoundSet(104)), hex(bytes({0x26, 0x7B, 0x0E, 0x00, 0x01, 0xF7})));
    EXPECT_EQ(hex(ResetSysexForSoundSet(100)), hex(bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7})));
    EXPECT_TRUE(ResetSysexForSoundSet(45).isEmpty());
    EXPECT_EQ(hex(ResetSysexForSoundSet(0)), hex(gmOn()));
}

TEST(Writer, Format0MixdownRules)
{
    HandSong h(4, 1, 480, 500);
    h.meta(0, 0, 0x02, "(c) A");
    h.meta(0, 0, 0x51, bytes({0x07, 0xA1, 0x20}));
    h.meta(1, 0, 0x03, "One");
    h.meta(1, 0, 0x02, "(c) B");       // a later track's leading copyright stays out
    h.ch(1, 0, 0x90, 60, 100);
    h.meta(1, 10, 0x03, "Mid");        // a name inside the track is written
    h.meta(1, 10, 0x04, "ch.1 Piano"); // channel names stay out
    h.ch(1, 500, 0x80, 60, 64);        // at the song's end: before the end of track
    h.ch(2, 0, 0x91, 1, 1);
    h.ch(3, 0, 0x92, 62, 100);
    Song& s = h.done();
    s.MidiTrack[3].TrkIgnore = true;   // ignored tracks are written
    // Track 2 with fewer than three events contributes nothing.
    DeleteEvent(s.MidiTrack[2], s.MidiTrack[2].TrkFirstEvent->NextEvent);
    // An event after the song's end is left out.
    TMyTrack& t1 = s.MidiTrack[1];
    InsertEventBefore(t1, t1.TrkLastEvent, NewChannelEvent(0x80, 62, 0, 600));
    t1.TrkLastEvent->Position = 600;
    WriterContext ctx;
    // At one tick track 0's events keep their list order: the copyright
    // before the tempo.
    const QByteArray body = meta(0, 0x02, "(c) A") + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) +
                            ev(0, {0x90, 60, 100}) + ev(0, {0x92, 62, 100}) + meta(10, 0x03, "Mid") +
                            ev(490, {0x80, 60, 64}) + eot(0);
    EXPECT_EQ(hex(encode0(s, ctx)), hex(header(0, 1, 480) + chunk(port() + body)));
}

TEST(Writer, EncoderNumbersDeltasAndTrackCount)
{
    auto oneTrack = [](std::initializer_list<std::pair<int32_t, PtrMidiEvent>> evs) {
        TMyTrack t;
        for (auto [pos, e] : evs) {
            e->Position = pos;
            AppendEvent(t, e);
        }
        return t;
    };
    EncodeOptions opt;
    // 2^28 - 1 still fits in four bytes.
    TMyTrack a = oneTrack({{0, NewChannelEvent(0x90, 1, 2, 0)}, {(1 << 28) - 1, NewEndOfTrackEvent(0)}});
    EXPECT_EQ(hex(EncodeSmf({a.TrkFirstEvent}, opt)),
              hex(header(1, 1, 480) + chunk(ev(0, {0x90, 1, 2}) + bytes({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00}))));
    // 2^28 would need five bytes: refused, with a message.
    a.TrkLastEvent->Position = 1 << 28;
    try {
        EncodeSmf({a.TrkFirstEvent}, opt);
        ADD_FAILURE() << "no error";
    } catch (const EMidiError& e) {
        EXPECT_TRUE(e.Message.contains("268435456")) << e.Message.toStdString();
    }
    // An inactive event is not written, so its tick does not count.
    TMyTrack b = oneTrack({{100, NewChannelEvent(0x90, 1, 2, 0)},
                           {60, NewSysexEvent(bytes({0x01, 0xF7}), 0)},
                           {120, NewChannelEvent(0x90, 3, 4, 0)},
                           {125, NewEndOfTrackEvent(0)}});
    b.TrkFirstEvent->NextEvent->DLength = 0;
    EXPECT_EQ(hex(EncodeSmf({b.TrkFirstEvent}, opt)),
              hex(header(1, 1, 480) + chunk(ev(100, {0x90, 1, 2}) + ev(20, {0x90, 3, 4}) + eot(5))));
    // A written event before the one ahead of it is an error that names the
    // track and both ticks: no delta of 0 that would move every later event.
    TMyTrack back = oneTrack({{100, NewChannelEvent(0x90, 1, 2, 0)}, {50, NewChannelEvent(0x90, 3, 4, 0)},
                              {120, NewEndOfTrackEvent(0)}});
    try {
        EncodeSmf({b.TrkFirstEvent, back.TrkFirstEvent}, opt);
        ADD_FAILURE() << "no error";
    } catch (const EEventOrderError& e) {
        EXPECT_EQ(e.Message, "Error coding the midifile: in track 2 an event at tick 50 follows one at tick 100!");
    }
    FreeTrackEvents(back);
    // The 16-bit track count holds more than 255 tracks.
    std::vector<PtrMidiEvent> many(300, b.TrkLastEvent);
    const QByteArray big = EncodeSmf(many, opt);
    EXPECT_EQ(uint8_t(big[10]), 0x01);
    EXPECT_EQ(uint8_t(big[11]), 0x2C);
    EXPECT_EQ(big.size(), 14 + 300 * (8 + 4));
    FreeTrackEvents(a);
    FreeTrackEvents(b);
}

TEST(Writer, ASongThatEndsAtTheLargestTickASaveCanWriteIsSavedInBothFormats)
{
    // A note that ends at tick T. The song ends 10 ticks later, but never
    // past 2^28 - 1, the largest delta four bytes hold: the conductor track,
    // which has no event, reaches its end from tick 0 in one delta.
    constexpr uint32_t kLimit = (1u << 28) - 1;
    struct Case {
        uint32_t last;  // tick of the note-off
        uint32_t end;   // where the song ends
    };
    const Case cases[] = {{1500, 1510}, {kLimit - 10, kLimit}, {kLimit - 9, kLimit}, {kLimit - 1, kLimit}, {kLimit, kLimit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        const QByteArray notes = ev(0, {0x90, 60, 100}) + ev(c.last, {0x80, 60, 0});
        Loaded l = decode(header(1, 2, 480) + chunk(eot()) + chunk(notes + eot()));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(uint32_t(l.song.MaxSongPosition), c.end);
        WriterContext ctx;
        EXPECT_EQ(hex(encode1(l.song, ctx)).toStdString(),
                  hex(header(1, 2, 480) + chunk(port() + eot(c.end)) + chunk(port() + notes + eot(c.end - c.last))).toStdString());
        EXPECT_EQ(hex(encode0(l.song, ctx)).toStdString(),
                  hex(header(0, 1, 480) + chunk(port() + notes + eot(c.end - c.last))).toStdString());
    }
}

TEST(Writer, AnEventThatCannotBeEncodedFailsTheSaveWithTheWritersText)
{
    HandSong h(2);
    PtrMidiEvent bad = h.meta(1, 0, 0x01, "x");
    bad->Command = 0xF1;
    Song& s = h.done();
    WriterContext ctx;
    QByteArray out;
    SaveResult r = EncodeMidiFileFormat1(s, "/x/a.mid", ctx, out);
    EXPECT_EQ(r.status, SaveResult::EncodeFault);
    EXPECT_EQ(r.message, "Error coding midifile!");
    ctx.GermanLanguage = true;
    r = EncodeMidiFileFormat1(s, "/x/a.mid", ctx, out);
    EXPECT_EQ(r.message, "Fehler bei der kodierung der MidiDatei: 241");
    r = EncodeMidiFileFormat0(s, "/x/a.mid", ctx, out);
    EXPECT_EQ(r.message, "Fehler bei der Kodierung der MidiDatei!");
    ctx.GermanLanguage = false;
    r = EncodeMidiFileFormat0(s, "/x/a.mid", ctx, out);
    EXPECT_EQ(r.message, "Error coding the midi file!");
    // The channel layout does not copy system statuses at all; an unknown
    // kind of event is its fault.
    s.MidiFileOrgFormat = 0;
    r = EncodeMidiFileFormat1(s, "/x/a.mid", ctx, out);
    EXPECT_TRUE(r.ok());
    bad->Command = 0xFF;
    bad->DType = 7;
    r = EncodeMidiFileFormat1(s, "/x/a.mid", ctx, out);
    EXPECT_EQ(r.status, SaveResult::EncodeFault);
    EXPECT_EQ(r.message, "Error coding the midifile!");

    // Saving such a song leaves the old file as it was.
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mid");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old bytes");
    f.close();
    EXPECT_FALSE(SaveMidiFileFormat0(s, path, ctx).ok());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old bytes");
}

TEST(Writer, ASongWithoutAUsableResolutionIsNeverWritten)
{
    // 0 ticks per quarter cannot be timed, and a value with its top bit set
    // would be read back as time code: neither is saved, and an old file
    // stays as it was.
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mid");
    for (int division : {0, 0x8000, 0xE728}) {
        SCOPED_TRACE(division);
        HandSong h(2, 1, division);
        h.ch(1, 0, 0x90, 60, 100);
        h.ch(1, 100, 0x80, 60, 64);
        Song& s = h.done();
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old bytes");
        }
        WriterContext ctx;
        for (bool format0 : {false, true}) {
            const SaveResult r = format0 ? SaveMidiFileFormat0(s, path, ctx) : SaveMidiFileFormat1(s, path, ctx);
            EXPECT_EQ(r.status, SaveResult::EncodeFault);
            EXPECT_EQ(r.message, QStringLiteral("Error coding the midifile: a resolution of %1 ticks per quarter note "
                                                "cannot be saved.")
                                     .arg(division));
        }
        ctx.GermanLanguage = true;
        QByteArray out;
        EXPECT_TRUE(EncodeMidiFileFormat1(s, "/x/a.mid", ctx, out).message.startsWith(
            "Fehler bei der Kodierung der MidiDatei: eine Auflösung von"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "old bytes");
    }
}

TEST(Writer, Format0OrderFaultWritesNothing)
{
    HandSong h(2);
    h.ch(1, 50, 0x90, 60, 100);
    h.ch(1, 40, 0x80, 60, 64);  // runs backwards
    Song& s = h.done();
    WriterContext ctx;
    QTemporaryDir dir;
    const QString path = dir.filePath("new.mid");
    const SaveResult r = SaveMidiFileFormat0(s, path, ctx);
    EXPECT_EQ(r.status, SaveResult::OrderFault);
    EXPECT_EQ(r.message, "F0-Mixdown: Falsches Event bei Position 50\rEventCmd 144\rEventtyp -1");
    EXPECT_FALSE(QFile::exists(path));
}

// A song track out of tick order (an editor's fault) fails the save of the
// layout that writes it in list order, in both languages; the old file stays.
TEST(Writer, CopyLayoutOrderFaultKeepsTheOldFile)
{
    HandSong h(2);
    h.ch(1, 0, 0x90, 60, 100);
    h.ch(1, 480, 0xB0, 10, 30);
    h.ch(1, 479, 0x80, 60, 64);  // behind an event of a later tick
    h.ch(1, 960, 0x90, 62, 100);
    Song& s = h.done();
    WriterContext ctx;
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mid");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old bytes");
    f.close();
    SaveResult r = SaveMidiFileFormat1(s, path, ctx);
    EXPECT_EQ(r.status, SaveResult::OrderFault);
    EXPECT_EQ(r.message, "Error coding the midifile: in track 2 an event at tick 479 follows one at tick 480!");
    ctx.GermanLanguage = true;
    r = SaveMidiFileFormat1(s, path, ctx);
    EXPECT_EQ(r.message,
              "Fehler bei der Kodierung der MidiDatei: in Spur 2 steht ein Ereignis bei Position 479 hinter einem bei Position 480!");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old bytes");
}

// The file carries the target's name; the song's own event keeps its text
// (the song in memory is named only after a successful save, by its caller).
TEST(Writer, CopyLayoutNamesTheSongAfterTheTargetInTheFileOnly)
{
    HandSong h(2);
    PtrMidiEvent name = h.meta(0, 0, 0x03, "Old name");
    h.ch(1, 0, 0x90, 60, 100);
    Song& s = h.done();
    s.SongNameEvent = name;
    WriterContext ctx;
    EXPECT_EQ(hex(encode1(s, ctx, "/a/b/Grüße.mid")),
              hex(header(1, 2, 480) + chunk(port() + meta(0, 0x03, bytes({'G', 'r', 0xFC, 0xDF, 'e'})) + eot(999)) +
                  chunk(port() + ev(0, {0x90, 60, 100}) + eot(999))));
    EXPECT_EQ(name->Meta, "Old name");
    EXPECT_EQ(name->DLength, 8);
}

TEST(Writer, EventsWhoseDataDoNotMatchTheirLengthAreRefused)
{
    struct Case {
        uint8_t command, dtype;
        int32_t length;
        QByteArray meta;
    } cases[] = {{0xF0, 2, 9, bytes({0x01, 0xF7})},   // SysEx longer than its bytes
                 {0xFF, 2, 4, "ab"},                   // meta longer than its text
                 {0x40, 1, 3, QByteArray()}};          // a data byte as status
    for (const Case& c : cases) {
        HandSong h(2);
        PtrMidiEvent e = h.meta(1, 0, 0x01, c.meta);
        e->Command = c.command;
        e->DType = c.dtype;
        e->DLength = c.length;
        Song& s = h.done();
        WriterContext ctx;
        QByteArray out;
        const SaveResult r = EncodeMidiFileFormat1(s, "/x/a.mid", ctx, out);
        EXPECT_EQ(r.status, SaveResult::EncodeFault) << int(c.command);
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(Writer, Format0MergesTheTracksByTickAndThenByTrackWhateverTheKind)
{
    // At one tick: every event of track 0 in its list order, then track 1's,
    // then track 2's. Notes, texts, tempo, meter and System Exclusive are not
    // sorted against each other: a tempo of track 2 comes after a note of
    // track 1, a note of channel 4 in track 0 before one of channel 1.
    HandSong h(3, 1, 480, 1000);
    h.ch(0, 0, 0x93, 60, 100);
    h.meta(0, 0, 0x05, "la");
    h.meta(0, 0, 0x51, bytes({0x07, 0xA1, 0x20}));
    h.sysex(0, 0, gmOn());
    h.meta(1, 0, 0x01, "one");
    h.ch(1, 0, 0x90, 62, 90);
    h.meta(1, 0, 0x58, bytes({0x03, 0x02, 0x18, 0x08}));
    h.ch(1, 10, 0x80, 62, 0);
    h.ch(2, 0, 0xC1, 7);
    h.meta(2, 10, 0x51, bytes({0x06, 0x1A, 0x80}));
    h.ch(2, 10, 0x91, 64, 80);
    h.ch(2, 20, 0x81, 64, 0);
    h.ch(2, 20, 0x83, 60, 0);
    Song& s = h.done();
    WriterContext ctx;
    const QByteArray body = ev(0, {0x93, 60, 100}) + meta(0, 0x05, "la") + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) +
                            sysex(0, gmOn()) + meta(0, 0x01, "one") + ev(0, {0x90, 62, 90}) +
                            meta(0, 0x58, bytes({0x03, 0x02, 0x18, 0x08})) + ev(0, {0xC1, 7}) + ev(10, {0x80, 62, 0}) +
                            meta(0, 0x51, bytes({0x06, 0x1A, 0x80})) + ev(0, {0x91, 64, 80}) + ev(10, {0x81, 64, 0}) +
                            ev(0, {0x83, 60, 0}) + eot(980);
    EXPECT_EQ(hex(encode0(s, ctx)).toStdString(), hex(header(0, 1, 480) + chunk(port() + body)).toStdString());

    // A song read from a one-track file keeps the names that lead it: they
    // are the file's own title and instrument, not a track's set-up.
    const QByteArray names = meta(0, 0x03, "My Title") + meta(0, 0x04, "Piano");
    Loaded one = decode(header(0, 1, 480) + chunk(names + ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + eot()));
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(hex(encode0(one.song, ctx)).toStdString(),
              hex(header(0, 1, 480) + chunk(port() + names + ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0}) + eot(519)))
                  .toStdString());
}

TEST(Writer, Format0SaveReadBackKeepsItsNamesAndItsBytesFromTheFirstReloadOn)
{
    // Track 0: tempo, then a name (not leading, so written), a GM reset; track
    // 1 on channel 2, track 2 on channel 1, all at tick 0.
    const QByteArray file =
        header(1, 3, 480) +
        chunk(meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x03, "Title") + sysex(0, gmOn()) + eot(960)) +
        chunk(meta(0, 0x03, "Bass") + ev(0, {0xC2, 33}) + ev(0, {0x92, 40, 90}) + ev(480, {0x82, 40, 0}) + eot(480)) +
        chunk(ev(0, {0xC1, 5}) + ev(0, {0x91, 60, 100}) + ev(480, {0x81, 60, 0}) + eot(480));
    // At one tick track 0's events, then track 1's, then track 2's, each in
    // list order; the leading name "Bass" stays out.
    const QByteArray once =
        header(0, 1, 480) +
        chunk(port() + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x03, "Title") + sysex(0, gmOn()) +
              ev(0, {0xC2, 33}) + ev(0, {0x92, 40, 90}) + ev(0, {0xC1, 5}) + ev(0, {0x91, 60, 100}) +
              ev(480, {0x82, 40, 0}) + ev(0, {0x81, 60, 0}) + eot(519));  // the song ends at tick 999 at least
    Loaded a = decode(file);
    ASSERT_TRUE(a.ok);
    WriterContext ctx;
    const QByteArray first = encode0(a.song, ctx);
    EXPECT_EQ(hex(first).toStdString(), hex(once).toStdString());
    // Read back, the one track is split: tempo in the conductor track, the
    // name with channel 1, each channel in its own track, the reset with
    // channel 10. Merged by track again, the split's order is the file's from
    // then on; the name that now leads a track is the song's own and stays.
    const QByteArray twice =
        header(0, 1, 480) +
        chunk(port() + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + meta(0, 0x03, "Title") + ev(0, {0xC1, 5}) +
              ev(0, {0x91, 60, 100}) + ev(0, {0xC2, 33}) + ev(0, {0x92, 40, 90}) + sysex(0, gmOn()) +
              ev(480, {0x81, 60, 0}) + ev(0, {0x82, 40, 0}) + eot(519));
    Loaded b = decode(first);
    ASSERT_TRUE(b.ok);
    ASSERT_EQ(b.song.MidiFileOrgFormat, 0);
    const QByteArray second = encode0(b.song, ctx);
    EXPECT_EQ(hex(second).toStdString(), hex(twice).toStdString());
    Loaded c = decode(second);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(hex(encode0(c.song, ctx)).toStdString(), hex(twice).toStdString());
}

// Processor seconds the calling thread has used.
static double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

TEST(Writer, SavingTakesTimeInProportionToTheNumberOfTracks)
{
    // 40,000 one-note tracks near the song's end (the channel layout of a
    // song read from a one-track file, and the format-0 mixdown). A merge that
    // walks what it has built once per song track needed 45 s per layout here
    // with the sanitizers; the writers take a few seconds. The bound is on
    // the processor time of this thread: a busy machine stretches the wall
    // time of a save, not the work it does.
    constexpr int kTracks = 40000;
    for (int org : {0, 1}) {
        HandSong h(kTracks, org, 480, 4000);
        for (int t = 1; t < kTracks; ++t) {
            const uint8_t c = uint8_t(t % 16);
            h.ch(t, 3900 + t % 50, uint8_t(0x90 | c), 60, 100);
            h.ch(t, 3960 + t % 30, uint8_t(0x80 | c), 60, 0);
        }
        Song& s = h.done();
        WriterContext ctx;
        const double before = threadCpuSeconds();
        const QByteArray zero = encode0(s, ctx);
        const QByteArray one = encode1(s, ctx);
        EXPECT_LT(threadCpuSeconds() - before, 25.0) << "layout of a format " << org << " file";
        EXPECT_EQ(scanNotes(zero).size(), size_t(kTracks - 1));
        EXPECT_EQ(scanNotes(one).size(), size_t(kTracks - 1));
    }
}
