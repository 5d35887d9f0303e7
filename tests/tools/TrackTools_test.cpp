// New song, song longer and shorter, delete track: the saved files are
// scanned without the program's reader.
#include "core/SongTime.h"
#include "tools/NewSong.h"
#include "tools/SongLength.h"
#include "tools/ToolTestUtil.h"
#include "tools/TrackTools.h"

using namespace vlx;
using namespace tooltest;
using testutil::ScannedEvent;

namespace {

// The tick of the volume controller of channel 3 in chunk 1.
int64_t channelOf(const QByteArray& file)
{
    for (const ScannedEvent& e : chunk(file, 1))
        if (e.status == 0xB2) return e.tick;
    return -1;
}

QByteArray newSongFile(const NewSongParams& p, Song& s)
{
    CreateMidiData(s, p);
    UpdateTimeZoneData(s);
    s.MidiFileLoaded = true;
    return save(s);
}

}  // namespace

TEST(NewSong, EveryResolutionAndMeterPutsItsEventsAtTheirTicks)
{
    struct Case {
        int tb;
        const char* meter;
        int M, step, clicks, firstBar;
        QByteArray meterBytes;
    };
    const std::vector<Case> cases = {
        {384, "4/4", 1536, 384, 4, 2, bytes({4, 2, 0x18, 8})}, {480, "4/4", 1920, 480, 4, 2, bytes({4, 2, 0x18, 8})},
        {384, "3/4", 1152, 384, 3, 2, bytes({3, 2, 0x18, 8})}, {480, "6/8", 1440, 240, 6, 2, bytes({6, 3, 0x18, 8})},
        {384, "2/4", 768, 384, 2, 3, bytes({2, 2, 0x18, 8})},  {480, "2/4", 960, 480, 2, 3, bytes({2, 2, 0x18, 8})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tb) + " " + c.meter);
        Song s;
        NewSongParams p;
        p.Resolution = c.tb;
        p.Meter = c.meter;
        p.Tempo = 120;
        const QByteArray file = newSongFile(p, s);
        EXPECT_EQ(s.MaxSongPosition, 999 * c.M - 1);
        EXPECT_EQ(s.CopyQuantWindow, c.tb / 5);
        EXPECT_EQ(s.TickPositionOfFirstNote, (c.firstBar - 1) * c.M);
        const auto scan = testutil::scanSmf(file);
        ASSERT_EQ(scan.tracks.size(), 17u);
        EXPECT_EQ(scan.division, c.tb);
        // Master: port, tempo 500000 us, meter, end.
        const auto& t0 = scan.tracks[0];
        ASSERT_GE(t0.size(), 3u);
        EXPECT_EQ(t0[1].metaType, 0x51);
        EXPECT_EQ(t0[1].data, bytes({0x07, 0xA1, 0x20}));
        EXPECT_EQ(t0[2].metaType, 0x58);
        EXPECT_EQ(t0[2].data, c.meterBytes);
        // Channel 1 and 16: the defaults at their ticks.
        for (int ch : {0, 15}) {
            std::vector<std::pair<int64_t, int>> got;
            for (const ScannedEvent& e : scan.tracks[size_t(ch + 1)])
                if (e.status >= 0x80 && e.status < 0xF0) got.emplace_back(e.tick, e.status);
            const int b = c.tb + 52 * ch;
            const std::vector<std::pair<int64_t, int>> want = {
                {252 + 2 * ch, 0xB0 | ch}, {280 + 6 * ch, 0xB0 | ch}, {282 + 6 * ch, 0xB0 | ch}, {284 + 6 * ch, 0xC0 | ch},
                {b + 4, 0xB0 | ch},        {b + 8, 0xB0 | ch},        {b + 12, 0xB0 | ch},       {b + 16, 0xB0 | ch},
                {b + 20, 0xB0 | ch},       {b + 24, 0xB0 | ch},       {b + 28, 0xB0 | ch},       {b + 32, 0xE0 | ch},
                {b + 36, 0xB0 | ch},       {b + 40, 0xB0 | ch},       {b + 44, 0xB0 | ch},       {b + 48, 0xB0 | ch}};
            EXPECT_EQ(got, want) << "channel " << ch + 1;
        }
        // The click: closed hi-hat on channel 10, accented on the measure.
        std::vector<int64_t> onTicks;
        for (const ScannedEvent& e : scan.tracks[10])
            if (e.status == 0x99) {
                onTicks.push_back(e.tick);
                EXPECT_EQ(uint8_t(e.data[0]), 42);
                EXPECT_EQ(uint8_t(e.data[1]), (e.tick % c.M) == 0 ? 110 : 80);
            }
        ASSERT_EQ(onTicks.size(), size_t((999 - c.firstBar + 1) * c.clicks));
        EXPECT_EQ(onTicks.front(), (c.firstBar - 1) * c.M);
        EXPECT_EQ(onTicks[1] - onTicks[0], c.step);
        EXPECT_EQ(onTicks.back(), 998 * c.M + (c.clicks - 1) * c.step);
    }
}

TEST(NewSong, TempoAndBankSelectRules)
{
    for (int t : {0, 3, 65536, -5}) EXPECT_EQ(NewSongTempoError(t, false), "Please enter a valid tempo.") << t;
    for (int t : {4, 120, 65535}) EXPECT_TRUE(NewSongTempoError(t, false).isEmpty()) << t;
    EXPECT_EQ(ReadNewSongTempo("abc"), -1);
    EXPECT_EQ(ReadNewSongTempo(" 90 "), 90);
    struct Case {
        int code, drums, others;
    };
    for (const Case& c : std::vector<Case>{{87, 127, 0}, {42, 120, 121}, {97, 0, 0}, {0, 0, 0}}) {
        Song s;
        NewSongParams p;
        p.SoundSetCode = c.code;
        const QByteArray file = newSongFile(p, s);
        const auto scan = testutil::scanSmf(file);
        auto msb = [&](int ch) {
            for (const ScannedEvent& e : scan.tracks[size_t(ch + 1)])
                if (e.status == (0xB0 | ch) && e.data[0] == 0) return int(uint8_t(e.data[1]));
            return -1;
        };
        EXPECT_EQ(msb(9), c.drums) << c.code;
        EXPECT_EQ(msb(0), c.others) << c.code;
        EXPECT_EQ(msb(15), c.others) << c.code;
    }
}

TEST(SongLength, LongerAddsAMeasureWithOneMarkerAndShorterCutsANewSongBack)
{
    SongDocument doc;
    load(doc, smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, {on(0, 0, 60), off(100, 0, 60), cc(8 * 1920 - 10, 0, 1, 0)}}));
    Song& s = doc.song();
    ASSERT_EQ(s.MaxSongPosition, 8 * 1920);
    ASSERT_TRUE(SongLonger(doc));
    ASSERT_TRUE(SongLonger(doc));
    EXPECT_EQ(s.MaxSongPosition, 10 * 1920);
    EXPECT_EQ(s.MaxSongPositionMeasure, 11);
    const QByteArray file = save(s);
    // No track of channel 10: the marker is on track 1, channel 1, once.
    int markers = 0;
    for (const ScannedEvent& e : chunk(file, 1))
        if (e.status == 0xB0 && uint8_t(e.data[0]) == 121) {
            ++markers;
            EXPECT_EQ(e.tick, 10 * 1920 - 1);
        }
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(chunk(file, 0).back().tick, 10 * 1920);

    // A new song with notes in measures 1 to 3 of track 2 ends at measure 4.
    SongDocument fresh;
    Song& n = fresh.song();
    CreateMidiData(n, NewSongParams{});
    n.MidiFileLoaded = true;
    UpdateTimeZoneData(n);
    AppendEvent(n.MidiTrack[0], NewMetaEvent(0x06, "late marker", 900000));
    SortTrackEvents(n.MidiTrack[0]);
    InsertEventSorted(n.MidiTrack[2], NewChannelEvent(0x91, 64, 100, 2 * 1536 + 10));
    InsertEventSorted(n.MidiTrack[2], NewChannelEvent(0x81, 64, 64, 2 * 1536 + 300));
    ASSERT_TRUE(SongShorter(fresh));
    EXPECT_EQ(n.MaxSongPosition, 3 * 1536);
    EXPECT_FALSE(SongShorter(fresh));
    const QByteArray cut = save(n);
    int64_t lastClick = -1;
    for (const ScannedEvent& e : chunk(cut, 10))
        if (e.status == 0x99) lastClick = e.tick;
    EXPECT_EQ(lastClick, 2 * 1536 + 3 * 384);
    // The master track's late event stays before its end.
    const auto t0 = chunk(cut, 0);
    EXPECT_EQ(t0.back().metaType, 0x2F);
    EXPECT_EQ(t0[t0.size() - 2].data, QByteArray("late marker"));
    EXPECT_EQ(t0.back().tick, 3 * 1536);
}

namespace {

// A tempo track, then one track per entry: a note and a volume near the end
// of bar 8 on each of its channels (none: an empty track), 4/4 at 480.
std::vector<std::vector<Ev>> tracksPlaying(const std::vector<std::vector<int>>& channels)
{
    std::vector<std::vector<Ev>> tracks{{tempo(0, 500000), meter(0, 4, 2)}};
    for (const std::vector<int>& chs : channels) {
        std::vector<Ev> t;
        for (int c : chs) {
            t.push_back(on(0, c, 60));
            t.push_back(off(100, c, 60));
            t.push_back(cc(8 * 1920 - 10, c, 7, 90));
        }
        tracks.push_back(t);
    }
    return tracks;
}

// Every Reset All Controllers of the saved file, read from its bytes.
std::vector<testutil::ScannedReset> resetsOf(const QByteArray& file) { return testutil::resetsOf(testutil::scanSmf(file)); }

// The channels (bit c: channel c) a chunk of the saved file plays.
int channelsIn(const QByteArray& file, int track)
{
    int set = 0;
    for (const ScannedEvent& e : chunk(file, track))
        if (e.status >= 0x80 && e.status < 0xF0) set |= 1 << (e.status & 0x0F);
    return set;
}

}  // namespace

TEST(SongLength, TheEndMarkerGoesOnTheChannelItsTrackPlays)
{
    // The marker goes to the first track of channel 10, else track 1, on the
    // channel that track plays: it brings no strip into use, and a second
    // run on the reopened song finds it again.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> channels;
        int markerTrack;
        uint8_t status;
        int readBack;  // the marker track's channel once reopened (16: several)
    };
    const std::vector<Case> cases{
        {"drums on track 2", {{0}, {9}}, 2, 0xB9, 9},
        {"track c on channel c, drums on track 10", {{0}, {1}, {2}, {}, {}, {}, {}, {}, {}, {9}}, 10, 0xB9, 9},
        {"drums on track 1", {{9}, {0}}, 1, 0xB9, 9},
        {"no drums, track 1 on channel 3", {{2}, {4}}, 1, 0xB2, 2},
        {"no drums, track 1 on channels 4 and 2", {{3, 1}, {4}}, 1, 0xB1, 16},
        {"no drums, track 1 plays nothing", {{}, {4}}, 1, 0xB0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SongDocument doc;
        load(doc, smf(480, tracksPlaying(c.channels)));
        ASSERT_TRUE(SongLonger(doc));
        ASSERT_TRUE(SongLonger(doc));
        const QByteArray file = save(doc.song());
        std::vector<testutil::ScannedReset> resets = resetsOf(file);
        ASSERT_EQ(resets.size(), 1u);
        EXPECT_EQ(resets[0].track, c.markerTrack);
        EXPECT_EQ(resets[0].status, c.status);
        EXPECT_EQ(resets[0].tick, 10 * 1920 - 1);
        // Every track plays the channels it played, the empty marker track
        // channel 1 besides.
        for (int t = 1; t <= int(c.channels.size()); ++t) {
            int played = 0;
            for (int ch : c.channels[size_t(t - 1)]) played |= 1 << ch;
            if (t == c.markerTrack && played == 0) played = 1;
            EXPECT_EQ(channelsIn(file, t), played) << "track " << t;
        }

        // Reopened, the marker track reads back as the channel it played;
        // once more longer and saved, the marker is still the only one.
        SongDocument again;
        load(again, file);
        EXPECT_EQ(again.song().MidiTrack[size_t(c.markerTrack)].TrkMidiIndex, c.readBack);
        ASSERT_TRUE(SongLonger(again));
        const QByteArray twice = save(again.song());
        resets = resetsOf(twice);
        ASSERT_EQ(resets.size(), 1u);
        EXPECT_EQ(resets[0].track, c.markerTrack);
        EXPECT_EQ(resets[0].status, c.status);
        EXPECT_EQ(resets[0].tick, again.song().MaxSongPosition - 1);
        EXPECT_EQ(chunk(twice, c.markerTrack).back().tick, again.song().MaxSongPosition);
    }
}

TEST(SongLength, AMarkerOnTheChannelOfTheTracksPlaceIsMovedOntoTheTracksChannel)
{
    // Songs saved with the marker on the channel the track's place names
    // (track c + 1, channel c): "longer" takes it as the track's marker, so
    // the song keeps one, on the track's own channel. A reset of any other
    // channel at a track's end is the song's own and stays.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> channels;
        int resetTrack, resetChannel;
        std::vector<testutil::ScannedReset> after;  // ticks: 0 is the new end less one
    };
    const std::vector<Case> cases{
        {"drums on track 2, the marker on channel 2", {{0}, {9}}, 2, 1, {{2, 0xB9, 0}}},
        {"no drums, track 1 on channel 3, the marker on channel 1", {{2}, {4}}, 1, 0, {{1, 0xB2, 0}}},
        {"drums on track 10, the marker on channel 10", {{0}, {}, {}, {}, {}, {}, {}, {}, {}, {9}}, 10, 9, {{10, 0xB9, 0}}},
        {"drums on track 2 ending in a reset of channel 5", {{0}, {9}}, 2, 4, {{1, 0xB0, 0}, {2, 0xB4, 8 * 1920 - 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<Ev>> tracks = tracksPlaying(c.channels);
        tracks[size_t(c.resetTrack)].push_back(cc(8 * 1920 - 1, c.resetChannel, 121, 0));
        SongDocument doc;
        load(doc, smf(480, tracks));
        ASSERT_TRUE(SongLonger(doc));
        // No strip keeps a marker that now plays another channel as its value.
        for (size_t strip = 0; strip < 16; ++strip)
            for (const PtrMidiEvent held : {doc.song().FirstControllers[strip][121], doc.song().MidiData[strip].CtrlArray[121].CtrlEvent})
                if (held) EXPECT_EQ(size_t(held->Command & 0x0F), strip) << strip;
        const int32_t end = doc.song().MaxSongPosition;
        const QByteArray file = save(doc.song());
        const std::vector<testutil::ScannedReset> resets = resetsOf(file);
        ASSERT_EQ(resets.size(), c.after.size());
        for (size_t k = 0; k < resets.size(); ++k) {
            EXPECT_EQ(resets[k].track, c.after[k].track) << k;
            EXPECT_EQ(resets[k].status, c.after[k].status) << k;
            EXPECT_EQ(resets[k].tick, c.after[k].tick ? c.after[k].tick : end - 1) << k;
        }
        // The marker track plays its own channel only, in the song as it is
        // and reopened.
        const int mt = c.after[0].track, ch = c.after[0].status & 0x0F;
        if (c.after.size() == 1) {
            EXPECT_EQ(doc.song().MidiTrack[size_t(mt)].TrkMidiIndex, ch);
            EXPECT_EQ(channelsIn(file, mt), 1 << ch);
            SongDocument again;
            load(again, file);
            EXPECT_EQ(again.song().MidiTrack[size_t(mt)].TrkMidiIndex, ch);
        }
    }
}

TEST(DeleteTrack, StripEventsVanishTheTrackLosesItsNameAndTheLastStripClearsTheSong)
{
    SongDocument doc;
    load(doc, smf(480, {{tempo(0, 500000)},
                        {{0, bytes({0xFF, 0x03, 5, 'P', 'i', 'a', 'n', 'o'})}, program(0, 0, 1), on(0, 0, 60), off(480, 0, 60),
                         on(0, 1, 62), off(480, 1, 62)},
                        {program(0, 1, 33), on(960, 1, 40), off(1200, 1, 40)}}));
    Song& s = doc.song();
    s.MidiTrack[1].TrkMidiIndex = 0;
    s.MidiTrack[1].TrkName = "Piano";
    s.MidiData[0].Active = s.MidiData[1].Active = true;
    for (int i = 0; i < 16; ++i) s.MidiData[size_t(i)].MidiChannel = int8_t(i);
    DeleteTrackServices sv;
    QStringList asked;
    bool answer = false;
    sv.AskYesNo = [&](const QString& q) {
        asked << q;
        return answer;
    };
    sv.PatchName = [](int) { return QStringLiteral("Grand Piano"); };
    const QByteArray before = save(s);
    EXPECT_EQ(DeleteMidiIndex(doc, 0, 0, sv).Outcome, DeleteTrackOutcome::Declined);
    EXPECT_EQ(save(s), before);
    EXPECT_EQ(asked, QStringList{"On midi channel 1 is a \"Grand Piano\" playing\rDelete all events on this midi channel?\r"});
    EXPECT_EQ(DeleteMidiIndex(doc, 16, 0, sv).Outcome, DeleteTrackOutcome::RangeError);
    EXPECT_EQ(DeleteMidiIndex(doc, 5, 0, sv).Outcome, DeleteTrackOutcome::Inactive);

    answer = true;
    const DeleteTrackResult r = DeleteMidiIndex(doc, 0, 0, sv);
    EXPECT_EQ(r.Outcome, DeleteTrackOutcome::Deleted);
    EXPECT_EQ(r.NextActiveStrip, 1);
    EXPECT_EQ(s.MidiTrack[1].TrkMidiIndex, -1);
    EXPECT_TRUE(s.MidiTrack[1].TrkName.isEmpty());
    EXPECT_FALSE(s.MidiData[0].Active);
    EXPECT_EQ(s.FirstPatches[0], nullptr);
    const QByteArray after = save(s);
    // Channel 1's messages and the name are gone; channel 2's in the same track stay.
    std::vector<int> statuses;
    for (const ScannedEvent& e : chunk(after, 1))
        if (e.status != 0xFF || e.metaType == 3) statuses.push_back(e.status == 0xFF ? 3 : e.status);
    EXPECT_EQ(statuses, (std::vector<int>{0x91, 0x81}));

    const DeleteTrackResult last = DeleteMidiIndex(doc, 1, 1, sv);
    EXPECT_EQ(last.Outcome, DeleteTrackOutcome::SongEmptied);
    EXPECT_EQ(last.Message, "There are no more midi events left to process. Please reopen the midifile.");
    EXPECT_FALSE(doc.song().MidiFileLoaded);
    EXPECT_TRUE(doc.song().MidiTrack.empty());
}

TEST(CopyTrack, FormatOneGetsANewTrackAndMixedTracksAreRefused)
{
    // Format 1: strip 1 (track 1, named) copied to strip 4 in a new track.
    SongDocument doc;
    load(doc, smf(480, {{tempo(0, 500000)},
                        {{0, bytes({0xFF, 0x03, 3, 'O', 'r', 'g'})}, {0, bytes({0xFF, 0x01, 2, 'h', 'i'})}, program(0, 0, 19),
                         cc(0, 0, 7, 90), on(480, 0, 60), off(960, 0, 60)}}));
    Song& s = doc.song();
    s.MidiTrack[1].TrkMidiIndex = 0;
    s.MidiTrack[1].TrkName = "Org";
    s.MidiData[0].Active = true;
    const CopyTrackResult r = CopyTrackToStrip(doc, 0, 3, 7, false, nullptr);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    ASSERT_EQ(r.DestTrack, 2);
    ASSERT_EQ(s.MidiTrack.size(), 3u);
    EXPECT_EQ(s.MidiTrack[2].TrkMidiIndex, 3);
    EXPECT_EQ(s.MidiTrack[2].TrkName, "Org");
    EXPECT_TRUE(s.MidiData[3].Active);
    ASSERT_NE(s.FirstPatches[3], nullptr);
    EXPECT_EQ(s.FirstPatches[3]->Command, 0xC3);
    EXPECT_EQ(s.MidiData[3].Patch, 19);
    EXPECT_EQ(s.MidiData[3].CtrlArray[7].CtrlValue, 90);
    const QByteArray file = save(s);
    std::vector<std::pair<int64_t, int>> got;
    for (const ScannedEvent& e : chunk(file, 2)) got.emplace_back(e.tick, e.status == 0xFF ? 0x100 + e.metaType : e.status);
    // The text event stays behind; the name comes along.
    const std::vector<std::pair<int64_t, int>> want = {{0, 0x121}, {0, 0x103}, {0, 0xC3}, {0, 0xB3}, {480, 0x93}, {960, 0x83}, {999, 0x12F}};
    EXPECT_EQ(got, want);

    // Several channels in one track: refused, nothing changes.
    SongDocument mixed;
    load(mixed, smf(480, {{tempo(0, 500000)}, {on(0, 0, 60), off(10, 0, 60), on(0, 1, 60), off(10, 1, 60)}}));
    mixed.song().MidiTrack[1].TrkMidiIndex = 16;
    const QByteArray mixedBefore = save(mixed.song());
    EXPECT_EQ(CopyTrackToStrip(mixed, 0, 3, 0, false, nullptr).Message,
              "Format 1 midifiles with more than 1 midi channel per track are not suported!");
    EXPECT_EQ(save(mixed.song()), mixedBefore);
}

TEST(MoveTrack, NotesOfTheStripMoveOtherEventsStay)
{
    SongDocument doc;
    load(doc, smf(480, {{tempo(0, 500000)},
                        {cc(480, 2, 7, 100), on(480, 2, 60), off(960, 2, 60), on(0, 2, 62), off(480, 2, 62), on(50, 1, 40),
                         off(300, 1, 40), cc(1990, 1, 1, 0)}}));
    Song& s = doc.song();
    ASSERT_TRUE(MoveTrackNotes(doc, 2, 10));
    ASSERT_TRUE(MoveTrackNotes(doc, 1, -100));
    ASSERT_TRUE(MoveTrackNotes(doc, 2, -20));
    const std::vector<testutil::NoteTuple> want = {{1, 40, 0, 200}, {2, 60, 470, 950}, {2, 62, 0, 470}};
    EXPECT_EQ(testutil::scanNotes(save(s)), want);
    // The controller stayed; a note moved past the end lengthens the song.
    EXPECT_EQ(channelOf(save(s)), 480);
    ASSERT_TRUE(MoveTrackNotes(doc, 2, 2000));
    EXPECT_EQ(s.MaxSongPosition, 950 + 2000);
    EXPECT_EQ(chunk(save(s), 1).back().tick, 2950);
    EXPECT_FALSE(MoveTrackNotes(doc, 5, 10));
    // A move past what a song can hold is refused and changes nothing.
    const QByteArray kept = save(s);
    EXPECT_FALSE(MoveTrackNotes(doc, 2, std::numeric_limits<int>::max()));
    EXPECT_FALSE(MoveTrackNotes(doc, 2, 0x0FFFFFFF));
    EXPECT_EQ(save(s), kept);
    ASSERT_TRUE(MoveTrackNotes(doc, 2, std::numeric_limits<int>::min()));
    EXPECT_EQ(testutil::scanNotes(save(s)), (std::vector<testutil::NoteTuple>{{1, 40, 0, 200}, {2, 60, 0, 0}, {2, 62, 0, 0}}));
}

TEST(SongLength, ShorterEndsADrumNoteThatSoundsAcrossTheCut)
{
    // A cymbal struck just before the cut keeps its note-off, at the cut;
    // a note struck at the cut goes whole.
    SongDocument doc;
    Song& n = doc.song();
    CreateMidiData(n, NewSongParams{});
    n.MidiFileLoaded = true;
    UpdateTimeZoneData(n);
    const int cut = 3 * 1536;
    InsertEventSorted(n.MidiTrack[2], NewChannelEvent(0x91, 64, 100, 2 * 1536 + 10));
    InsertEventSorted(n.MidiTrack[2], NewChannelEvent(0x81, 64, 64, 2 * 1536 + 300));
    InsertEventSorted(n.MidiTrack[10], NewChannelEvent(0x99, 49, 100, cut - 5));
    InsertEventSorted(n.MidiTrack[10], NewChannelEvent(0x89, 49, 64, cut + 700));
    InsertEventSorted(n.MidiTrack[10], NewChannelEvent(0x99, 57, 100, cut));
    InsertEventSorted(n.MidiTrack[10], NewChannelEvent(0x89, 57, 64, cut + 700));
    ASSERT_TRUE(SongShorter(doc));
    ASSERT_EQ(n.MaxSongPosition, cut);
    const QByteArray file = save(n);
    for (const testutil::NoteTuple& t : testutil::scanNotes(file)) {
        EXPECT_NE(std::get<3>(t), -1) << "note " << std::get<1>(t) << " at " << std::get<2>(t) << " has no note-off";
        EXPECT_LE(std::get<3>(t), cut);
        EXPECT_NE(std::get<1>(t), 57);
    }
    const auto t10 = chunk(file, 10);
    ASSERT_GE(t10.size(), 2u);
    EXPECT_EQ(t10[t10.size() - 2].status, 0x89);
    EXPECT_EQ(t10[t10.size() - 2].tick, cut);
    EXPECT_EQ(t10.back().metaType, 0x2F);
    EXPECT_EQ(t10.back().tick, cut);
}

TEST(MoveTrack, EventsAtOneTickKeepTheirOrderAndAMoveBackGivesTheSongBack)
{
    // Channel 3: a note repeated on one key (its note-off and the next
    // note-on at one tick), a chord struck and released together, a
    // controller at the start, where the move back by 480 brings the first
    // note, and a zero-length note; channel 2 plays at the ticks the notes
    // land on and ends the song after them. (A controller between the start
    // and the first note would go ahead of a note moved before it, and stay
    // there when it moves back.)
    const QByteArray file =
        smf(480, {{tempo(0, 500000)},
                  {cc(0, 2, 7, 100), on(480, 2, 60), off(960, 2, 60), on(960, 2, 60), off(1440, 2, 60), on(1440, 2, 64),
                   on(1440, 2, 67), on(1440, 2, 71), off(1920, 2, 71), off(1920, 2, 64), off(1920, 2, 67), on(2400, 2, 50),
                   off(2400, 2, 50), on(970, 1, 40), off(1450, 1, 40), cc(4000, 1, 1, 0)}});
    auto strip = [](const QByteArray& saved, int shift) {
        std::vector<std::tuple<int64_t, int, int>> out;
        for (const ScannedEvent& e : chunk(saved, 1))
            if ((e.status & 0x0F) == 2 && (e.status & 0xE0) == 0x80) out.emplace_back(e.tick + shift, e.status, uint8_t(e.data[0]));
        return out;
    };
    for (const int d : {10, 1, 480, -10, -480}) {
        SongDocument doc;
        load(doc, file);
        Song& s = doc.song();
        const QByteArray before = save(s);
        ASSERT_TRUE(MoveTrackNotes(doc, 2, d)) << d;
        const QByteArray moved = save(s);
        EXPECT_EQ(strip(moved, 0), strip(before, d)) << d;
        // The moved notes land after channel 2's events already at the tick.
        if (d == 10) {
            const auto c = chunk(moved, 1);
            const auto at = [&](int tick, int status, int key) {
                for (size_t i = 0; i < c.size(); ++i)
                    if (c[i].tick == tick && c[i].status == status && uint8_t(c[i].data[0]) == key) return int(i);
                return -1;
            };
            EXPECT_LT(at(970, 0x91, 40), at(970, 0x82, 60));
            EXPECT_LT(at(970, 0x82, 60), at(970, 0x92, 60));
            EXPECT_LT(at(2410, 0x92, 50), at(2410, 0x82, 50));
        }
        ASSERT_TRUE(MoveTrackNotes(doc, 2, -d)) << d;
        EXPECT_EQ(save(s), before) << d;
    }
}
