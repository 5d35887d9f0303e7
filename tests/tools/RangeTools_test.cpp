// Delete range, copy range and their undo on songs written byte by byte:
// the saved result is scanned without the program's reader.
#include "support/TestUtil.h"
#include "tools/CopyRange.h"
#include "tools/DeleteRange.h"
#include "tools/EditUndo.h"
#include "tools/ToolTestUtil.h"

using namespace vlx;
using namespace tooltest;
using testutil::NoteTuple;

namespace {

using testutil::kBar;

// Eight bars ending exactly at bar 9 (the reader ends a song 10 ticks after its last event).
std::vector<Ev> conductor(std::vector<Ev> extra = {})
{
    std::vector<Ev> t{tempo(0, 500000), meter(0, 4, 2)};
    t.insert(t.end(), extra.begin(), extra.end());
    return t;
}

std::vector<NoteTuple> notes(const QByteArray& file) { return testutil::scanNotes(file); }

// Channel events of a chunk as (tick, status, first data byte, second).
std::vector<std::tuple<int64_t, int, int, int>> channelEvents(const QByteArray& file, int track)
{
    std::vector<std::tuple<int64_t, int, int, int>> out;
    for (const auto& e : chunk(file, track))
        if (e.status >= 0x80 && e.status < 0xF0 && (e.status & 0xF0) != 0x80 && (e.status & 0xF0) != 0x90)
            out.emplace_back(e.tick, e.status, uint8_t(e.data[0]), e.data.size() > 1 ? uint8_t(e.data[1]) : -1);
    return out;
}

std::vector<std::pair<int64_t, QByteArray>> tempi(const QByteArray& file)
{
    std::vector<std::pair<int64_t, QByteArray>> out;
    for (const auto& e : chunk(file, 0))
        if (e.status == 0xFF && e.metaType == 0x51) out.emplace_back(e.tick, e.data);
    return out;
}

int64_t endOfTrack(const QByteArray& file, int track) { return chunk(file, track).back().tick; }

}  // namespace

TEST(DeleteRange, BarsThreeAndFourGoNotesAcrossTheCutStayWholeAndTheStateIsSetAgain)
{
    SongDocument doc;
    load(doc, smf(480, {conductor({tempo(2 * kBar, 600000)}),
                        {program(0, 0, 5), cc(0, 0, 7, 100), on(0, 0, 60), off(480, 0, 60),
                         // sounds into the range: ends one tick before the cut
                         on(3000, 0, 62), off(4200, 0, 62),
                         // begins inside and sounds out: begins again at the cut
                         on(5000, 0, 64), off(8000, 0, 64),
                         // sounds through the whole range: stays one note
                         on(3500, 0, 65), off(9000, 0, 65),
                         // begins 50 ticks before the end: stays, the same distance before the cut
                         on(4 * kBar - 50, 0, 69), off(4 * kBar + 120, 0, 69),
                         // state changed inside the range
                         program(4000, 0, 9), cc(5500, 0, 7, 80),
                         on(5 * kBar, 0, 67), off(5 * kBar + 400, 0, 67), cc(8 * kBar - 10, 0, 121, 0)}}));
    ASSERT_EQ(doc.song().MaxSongPosition, 8 * kBar);
    const QByteArray before = save(doc.song());
    ToolContext ctx;
    const ToolResult r = DeleteRange(doc, {"3", "1"}, {"5", "1"}, ctx);
    ASSERT_TRUE(r.Ok) << r.text().toStdString();
    const int F = 2 * kBar, D = 2 * kBar;
    const QByteArray after = save(doc.song());

    const std::vector<NoteTuple> want = {
        {0, 60, 0, 480},
        {0, 62, 3000, F - 1},
        {0, 64, F, 8000 - D},
        {0, 65, 3500, 9000 - D},
        {0, 67, 5 * kBar - D, 5 * kBar + 400 - D},
        {0, 69, F - 50, F + 120},
    };
    EXPECT_EQ(notes(after), want);
    // Program and volume of the removed part come back at the cut: program at F,
    // the controllers from F + 1 on, but ahead of a note of the channel that
    // starts there (note 64 begins again at the cut), in their order.
    const auto ev = channelEvents(after, 1);
    const auto track = chunk(after, 1);
    const auto place = [&](int status, int data0, int data1) {
        for (size_t i = 0; i < track.size(); ++i)
            if (track[i].tick == F && track[i].status == status && uint8_t(track[i].data[0]) == data0 &&
                (data1 < 0 || uint8_t(track[i].data[1]) == data1))
                return int(i);
        return -1;
    };
    const int program = place(0xC0, 9, -1), volume = place(0xB0, 7, 80), reopened = place(0x90, 64, -1);
    ASSERT_GE(program, 0);
    ASSERT_GE(volume, 0);
    ASSERT_GE(reopened, 0);
    EXPECT_LT(program, volume);
    EXPECT_LT(volume, reopened);
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](auto& e) { return std::get<1>(e) == 0xC0; }), 2);
    // The tempo change inside the range is set again at the cut.
    const auto t = tempi(after);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].first, F);
    EXPECT_EQ(t[1].second, bytes({0x09, 0x27, 0xC0}));
    EXPECT_EQ(doc.song().MaxSongPosition, 6 * kBar);
    EXPECT_EQ(endOfTrack(after, 0), 6 * kBar);
    EXPECT_EQ(endOfTrack(after, 1), 6 * kBar);

    // The undo entry, and the undo back to the very bytes.
    EXPECT_EQ(doc.Undo.Code, kUndoDeleteRange);
    EXPECT_EQ(doc.Undo.Label, QStringLiteral("Undo - delete range"));
    EXPECT_EQ(SongUndoQuestion(doc.Undo.Label, false), QStringLiteral("Undo the command \"delete range\"?"));
    EXPECT_EQ(SongUndoQuestion(SongUndoLabel(kUndoDeleteRange, true), true),
              QStringLiteral("Soll der Befehl \"Bereich l\u00F6schen\" r\u00FCckg\u00E4ngig gemacht werden?"));
    ASSERT_TRUE(UndoSongTool(doc));
    EXPECT_EQ(save(doc.song()), before);
    EXPECT_FALSE(doc.Undo.present());
    EXPECT_FALSE(UndoSongTool(doc));
}

// A range that ends where the song sets the channel anew (a section that
// begins with its own program and volume, then its first note): the cut
// brings them and the note to F, and the note plays what the song sets
// there, not the state the removed part left. Traced from the removed part,
// the state at the cut comes ahead of the song's own values of that tick.
TEST(DeleteRange, TheSongsOwnValuesAtTheRangesEndStillSetTheNoteThere)
{
    struct Case {
        const char* what;
        std::vector<Ev> end;  // the channel's events at T, ahead of its note there
        int program, volume;  // what the note at the cut plays with
    };
    const int T = 2 * kBar;  // bar 3
    const Case cases[] = {
        {"a program and a volume of its own", {program(T, 0, 5), cc(T, 0, 7, 110)}, 5, 110},
        {"a volume of its own", {cc(T, 0, 7, 110)}, 20, 110},
        {"nothing of its own", {}, 20, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Ev> t1 = {program(0, 0, 9), cc(0, 0, 7, 100), on(0, 0, 60), off(400, 0, 60),
                              program(kBar, 0, 20), cc(kBar, 0, 7, 80), on(kBar, 0, 62), off(kBar + 400, 0, 62)};
        t1.insert(t1.end(), c.end.begin(), c.end.end());
        for (const Ev& e : {on(T, 0, 64), off(T + 400, 0, 64), on(3 * kBar, 0, 65), off(3 * kBar + 400, 0, 65),
                            cc(8 * kBar - 10, 0, 121, 0)})
            t1.push_back(e);
        SongDocument doc;
        load(doc, smf(480, {conductor(), t1}));
        const ToolResult r = DeleteRange(doc, {"2", "1"}, {"3", "1"}, ToolContext{});
        ASSERT_TRUE(r.Ok) << r.text().toStdString();
        // The channel's program and volume when note 64 sounds, and after it.
        int program = -1, volume = -1;
        for (const auto& e : chunk(save(doc.song()), 1)) {
            if (e.status == 0x90 && uint8_t(e.data[0]) == 64) {
                EXPECT_EQ(e.tick, kBar);
                EXPECT_EQ(program, c.program);
                EXPECT_EQ(volume, c.volume);
            }
            if (e.status == 0x90 && uint8_t(e.data[0]) == 65) {
                EXPECT_EQ(program, c.program) << "the next note";
                EXPECT_EQ(volume, c.volume) << "the next note";
            }
            if (e.status == 0xC0) program = uint8_t(e.data[0]);
            if (e.status == 0xB0 && uint8_t(e.data[0]) == 7) volume = uint8_t(e.data[1]);
        }
    }
}

TEST(DeleteRange, RefusalsLeaveTheSongAndTheUndoEntryAlone)
{
    SongDocument doc;
    load(doc, smf(480, {conductor(), {on(kBar, 0, 60), off(kBar + 100, 0, 60), cc(8 * kBar - 10, 0, 121, 0)}}));
    const QByteArray before = save(doc.song());
    ToolContext ctx;
    // An earlier tool's undo entry survives every refusal.
    ASSERT_TRUE(DeleteRange(doc, {"3", "1"}, {"4", "1"}, ctx).Ok);
    const QByteArray afterFirst = save(doc.song());
    doc.SongChanged = false;
    // Every refusal but the start at the song's first beat ends the run
    // (its dialog closes as after a cut).
    struct Case {
        RangeEntry from, to;
        QString message;
        bool ended = true;
    };
    const std::vector<Case> cases = {
        {{"1", "1"}, {"3", "1"}, "The \"From\" position is too low!", false},
        {{"x", "1"}, {"3", "1"}, "Please enter measure and beat into the \"From\" field, e.g. \"8:04\", \"16:01\".\n"
                                 "Error calculating the \"from\" position"},
        {{"3", "1"}, {"-", "1"}, "Please enter measure and beat into the \"End\" field, e.g. \"8:04\", \"16:01\".\n"
                                 "Error calculating the \"to\" position"},
        {{"3", "1"}, {"8", "1"}, "\"End-Position\" must be smaller than \"End of song = 8\"!"},
        {{"9", "1"}, {"12", "1"}, "\"Start-Position\" must be smaller than \"End of song = 8\"!"},
        {{"4", "1"}, {"3", "2"}, "\"Start-Position\" must be smaller than \"End-Position\"!"},
        {{"1", "2"}, {"2", "3"}, "Do not delete the starting measures!"},
    };
    for (const Case& c : cases) {
        const ToolResult r = DeleteRange(doc, c.from, c.to, ctx);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Ended, c.ended) << c.message.toStdString();
        EXPECT_EQ(r.text(), c.message);
        EXPECT_EQ(save(doc.song()), afterFirst);
        EXPECT_EQ(doc.Undo.Code, kUndoDeleteRange);
        EXPECT_FALSE(doc.SongChanged);
    }
    ASSERT_TRUE(UndoSongTool(doc));
    EXPECT_EQ(save(doc.song()), before);
}

TEST(DeleteRange, DoubledNoteOnWarnsOnceAndNoSilencesTheRun)
{
    SongDocument doc;
    load(doc, smf(480, {conductor(), {on(100, 0, 60), on(200, 0, 60), on(300, 0, 61), on(400, 0, 61),
                                      off(3 * kBar, 0, 60), off(3 * kBar, 0, 60), off(3 * kBar, 0, 61),
                                      off(3 * kBar, 0, 61), cc(8 * kBar - 10, 0, 121, 0)}}));
    QStringList asked;
    ToolContext ctx;
    ctx.AskYesNo = [&](const QString& q) {
        asked << q;
        return false;
    };
    ASSERT_TRUE(DeleteRange(doc, {"5", "1"}, {"6", "1"}, ctx).Ok);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("Double NoteOn found ...\nContinue to show this error message?"));
}

TEST(RangePosition, MeasureAndBeatGiveTheBarGridOfEachMeter)
{
    SongDocument doc;
    // 6/8 for two bars, then 4/4.
    load(doc, smf(480, {{tempo(0, 500000), meter(0, 6, 3), meter(2 * 1440, 4, 2)}, {on(0, 0, 60), off(100, 0, 60), cc(20000, 0, 121, 0)}}));
    const Song& s = doc.song();
    struct Case {
        QString m, b;
        int ticks;
    };
    for (const Case& c : std::vector<Case>{{"2", "1", 1440}, {"1", "4", 720}, {"3", "1", 2880}, {"4", "1", 2880 + kBar},
                                           {"3", "04", 2880 + 3 * 480}, {"3", "5", 2880 + kBar},
                                           // beat 0: the last beat of the measure before, in that measure's meter
                                           {"2", "0", 5 * 240}, {"3", "00", 11 * 240}, {"4", "0", 2880 + 3 * 480}}) {
        const auto b = ConvertRangePosition(s, c.m, c.b);
        ASSERT_TRUE(b) << c.m.toStdString();
        EXPECT_EQ(b->Ticks, c.ticks) << c.m.toStdString() << "." << c.b.toStdString();
        EXPECT_EQ(b->TimeMs, TimeAtTick(*s.TimeZone, c.ticks));
    }
    EXPECT_TRUE(ConvertRangePosition(s, "1", "1")->SongStart);
    EXPECT_TRUE(ConvertRangePosition(s, "99", "1")->SongEnd);
    EXPECT_EQ(ConvertRangePosition(s, "99", "1")->Ticks, s.MaxSongPosition);
    for (const char* bad : {"-", "x", "0", ""}) EXPECT_FALSE(ConvertRangePosition(s, bad, "1")) << bad;
    // before the song's start, and beats no meter has
    for (const char* bad : {"0", "00", "-1"}) EXPECT_FALSE(ConvertRangePosition(s, "1", bad)) << bad;
    EXPECT_FALSE(ConvertRangePosition(s, "2", "257"));
    EXPECT_FALSE(ConvertRangePosition(s, "2", "-1"));
}

namespace {

// The bars' notes in order as (bar start tick, note).
std::vector<std::pair<int64_t, int>> barNotes(const QByteArray& file)
{
    std::vector<std::pair<int64_t, int>> out;
    for (const auto& [ch, key, onTick, offTick] : notes(file)) {
        EXPECT_EQ(offTick - onTick, 480) << key << " at " << onTick;
        out.emplace_back(onTick, key);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::pair<int64_t, int>> expectBars(std::initializer_list<int> bars)
{
    std::vector<std::pair<int64_t, int>> out;
    int64_t at = 0;
    for (int b : bars) {
        out.emplace_back(at, 60 + b);
        at += kBar;
    }
    return out;
}

}  // namespace

TEST(CopyRange, DestinationAfterBeforeAndInsideTheRangeInsertsTheRangeThere)
{
    struct Case {
        const char *from, *to, *dest;
        std::vector<std::pair<int64_t, int>> bars;
    };
    const std::vector<Case> cases = {
        // after: bars 2-3 inserted at bar 6
        {"2", "4", "6", expectBars({1, 2, 3, 4, 5, 2, 3, 6, 7, 8})},
        // directly after the range (the destination left at the start measure)
        {"2", "4", "2", expectBars({1, 2, 3, 2, 3, 4, 5, 6, 7, 8})},
        // before: bars 4-5 inserted at bar 2
        {"4", "6", "2", expectBars({1, 4, 5, 2, 3, 4, 5, 6, 7, 8})},
        // inside: bars 2-4 inserted at bar 3
        {"2", "5", "3", expectBars({1, 2, 2, 3, 4, 3, 4, 5, 6, 7, 8})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to + " to " + c.dest);
        SongDocument doc;
        load(doc, barSong8());
        const QByteArray before = save(doc.song());
        CopyRangeEntries e{{c.from, "1"}, {c.to, "1"}, {c.dest, "1"}};
        const ToolResult r = CopyRange(doc, e, ToolContext{});
        ASSERT_TRUE(r.Ok) << r.text().toStdString();
        const QByteArray after = save(doc.song());
        EXPECT_EQ(barNotes(after), c.bars);
        const int added = int(c.bars.size()) - 8;
        EXPECT_EQ(doc.song().MaxSongPosition, (8 + added) * kBar);
        EXPECT_EQ(endOfTrack(after, 1), (8 + added) * kBar);
        EXPECT_EQ(doc.Undo.Code, kUndoCopyRange);
        ASSERT_TRUE(UndoSongTool(doc));
        EXPECT_EQ(save(doc.song()), before);
    }
}

TEST(CopyRange, NotesAndStateAcrossTheBlockStayWhole)
{
    SongDocument doc;
    load(doc, smf(480, {conductor({tempo(2 * kBar, 400000)}),
                        {cc(0, 0, 7, 80), program(0, 0, 5),
                         // sounds into the range (bar 1 to bar 3): begins again with the block
                         on(100, 0, 50), off(2 * kBar + 300, 0, 50),
                         // begins in the range, ends 50 ticks after it: its end is copied
                         on(2 * kBar, 0, 51), off(3 * kBar + 50, 0, 51),
                         // begins in the range, ends 200 ticks after it: ended with the block
                         on(2 * kBar + 10, 0, 52), off(3 * kBar + 200, 0, 52),
                         // sounds across the destination and ends long after it: interrupted by the block
                         on(4 * kBar + 100, 0, 53), off(5 * kBar + 500, 0, 53),
                         cc(2 * kBar, 0, 7, 100), program(2 * kBar, 0, 9), cc(4 * kBar + 600, 0, 7, 90),
                         cc(8 * kBar - 10, 0, 121, 0)}}));
    // Bars 2-3 to bar 6: F = 1920, T = 5760, D = 9600, L = 3840.
    const int F = kBar, T = 3 * kBar, Dst = 5 * kBar, L = T - F;
    CopyRangeEntries e{{"2", "1"}, {"4", "1"}, {"6", "1"}};
    ASSERT_TRUE(CopyRange(doc, e, ToolContext{}).Ok);
    const QByteArray after = save(doc.song());
    const int S = Dst - F;
    const std::vector<NoteTuple> want = {
        {0, 50, 100, 2 * kBar + 300},
        {0, 50, Dst, 2 * kBar + 300 + S},
        {0, 51, 2 * kBar, 3 * kBar + 50},
        {0, 51, 2 * kBar + S, 3 * kBar + 50 + S},
        {0, 52, 2 * kBar + 10, 3 * kBar + 200},
        {0, 52, 2 * kBar + 10 + S, Dst + L - 1},
        {0, 53, 4 * kBar + 100, Dst - 1},
        {0, 53, Dst + L, 5 * kBar + 500 + L},
    };
    EXPECT_EQ(notes(after), want);
    // Volume 80 before, 100 inside, 90 between range and destination: 80 at
    // the block's start, 90 after it; program 5 at the start.
    const auto ev = channelEvents(after, 1);
    EXPECT_NE(std::find(ev.begin(), ev.end(), std::make_tuple(int64_t(Dst + 1), 0xB0, 7, 80)), ev.end());
    EXPECT_NE(std::find(ev.begin(), ev.end(), std::make_tuple(int64_t(Dst + L + 1), 0xB0, 7, 90)), ev.end());
    EXPECT_NE(std::find(ev.begin(), ev.end(), std::make_tuple(int64_t(Dst), 0xC0, 5, -1)), ev.end());
    // The tempo before the range at the block's start.
    const auto t = tempi(after);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[2].first, Dst);
    EXPECT_EQ(t[2].second, bytes({0x07, 0xA1, 0x20}));
}

TEST(CopyRange, RefusalsNameTheirField)
{
    SongDocument doc;
    load(doc, barSong8());
    struct Case {
        const char *from, *to, *dest;
        QString message;
        bool german = false;
    };
    const std::vector<Case> cases = {
        {"1", "3", "5", "The \"From\" position is too low!"},
        {"1", "3", "5", "Die \"Von\"-Position ist zu klein!", true},
        // A block cannot go before the song's first beat: the message names the destination.
        {"3", "5", "1", "The \"To\" position is too low!"},
        {"3", "5", "1", "Die \"Nach\"-Position ist zu klein!", true},
        {"2", "3", "x", "Please enter measure and beat into the \"To\" field."},
        {"x", "3", "5", "Please enter measure and beat into the \"From\" field.\nError calculating the \"from\" position"},
        {"2", "9", "5", "\"End-Position\" must be smaller than \"End of song = 9\"!"},
        {"3", "2", "5", "\"Start-Position\" must be smaller than \"End-Position\"!"},
        {"2", "3", "9", "\"To-Position\" must be smaller than \"End of song = 9\"!"},
        // The range is checked before the destination is read.
        {"9", "10", "x", "\"Start-Position\" must be smaller than \"End of song = 9\"!"},
        {"3", "2", "x", "\"Start-Position\" must be smaller than \"End-Position\"!"},
    };
    const QByteArray before = save(doc.song());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        CopyRangeEntries e{{c.from, "1"}, {c.to, "1"}, {c.dest, "1"}};
        ToolContext ctx;
        ctx.GermanLanguage = c.german;
        const ToolResult r = CopyRange(doc, e, ctx);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.text(), c.message);
        EXPECT_EQ(save(doc.song()), before);
        EXPECT_FALSE(doc.Undo.present());
    }
}
