// The tempo buttons' shift and the edits made while the song is shifted:
// songs built byte by byte, shifted and edited through the core functions
// the buttons, the range tools and the list editor run, saved, and the
// saved tempo events read by the independent scanner.
#include "editors/ListEditFixture.h"
#include "core/SmfScan.h"
#include "core/SongLock.h"
#include "editors/keyedit/KeyEditSession.h"
#include "playback/TransportTempo.h"
#include "tools/CopyRange.h"
#include "tools/DeleteRange.h"
#include "tools/ToolTestUtil.h"
#include "tools/TransposeRange.h"

#include <QDir>
#include <QFile>

#include <string>
#include <utility>
#include <vector>

using namespace vlx;

namespace {

using TempoList = std::vector<std::pair<int64_t, QByteArray>>;  // tick, data bytes

// Three data bytes of a tempo event, written out by hand in the table.
QByteArray us3(int a, int b, int c) { return testutil::bytes({a, b, c}); }

// Sixteen 4/4 bars at 480 ticks: the tempo events given in track 0 with a
// 4/4 meter, one note per bar on channel 1 in track 1.
QByteArray shiftSong(const std::vector<std::pair<int, int>>& tempos)
{
    std::vector<tooltest::Ev> t0{tooltest::meter(0, 4, 2)};
    for (const auto& [tick, us] : tempos) t0.push_back(tooltest::tempo(tick, us));
    std::vector<tooltest::Ev> t1;
    for (int b = 0; b < 16; ++b) {
        t1.push_back(tooltest::on(b * testutil::kBar, 0, 60 + b));
        t1.push_back(tooltest::off(b * testutil::kBar + 480, 0, 60 + b));
    }
    t1.push_back(tooltest::cc(16 * testutil::kBar - 10, 0, 121, 0));
    return tooltest::smf(480, {t0, t1});
}

TempoList savedTempos(const QByteArray& file)
{
    TempoList out;
    for (const auto& track : testutil::scanSmf(file).tracks)
        for (const auto& e : track)
            if (e.status == 0xFF && e.metaType == 0x51) out.emplace_back(e.tick, e.data);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// The tempo played at `tick` over the song's map.
int playedTempoAt(const Song& song, int32_t tick)
{
    const ATimeZone& z = *song.TimeZone;
    return z[size_t(std::max(ZoneAtTick(z, tick), 0))].Tempo;
}

// The player stands at this tick while the buttons are used; the display
// shows the tempo played there.
constexpr int32_t kPlayTick = 8000;

// One button: the offset steps as the buttons step it and the player's
// change runs at the tick the player stands at. Returns the tempo shown.
int pressTempo(Song& song, int& offset, char button)
{
    offset = button == '0' ? 0 : offset + (button == '+' ? 1 : -1);
    SongLock lock(song);
    const int32_t at = TimeAtTick(*song.TimeZone, kPlayTick);
    return ApplyTempoOffset(song, offset, at).TempoToShow;
}

// The list editor's row that lists the tempo event at `tick` (view 0: track 0).
int tempoRow(listfix::Editor& ed, int32_t tick)
{
    for (int row = 1; row <= int(ed.rows.size()); ++row)
        if (PtrMidiEvent e = ed.rowEvent(row); e && e->isMeta(0x51) && e->Position == tick) return row;
    ADD_FAILURE() << "no listed tempo at " << tick;
    return 1;
}

}  // namespace

// The buttons' "0" gives every tempo event its own bytes back, and an edit
// made while shifted changes the tempos it edits only: the saved tempos
// after the steps, and the tempo the display shows at the player's tick.
// Steps: + - 0 the buttons; T a range transpose of bars 10-12; E the list
// editor's tempo at bar 5 typed as 140; D a range delete of bar 2; C a range
// copy of bar 2 to bar 6; U the undo of the last range tool.
TEST(TempoShift, ZeroGivesBackTheSongsOwnTemposAlsoAfterAnEditMadeWhileShifted)
{
    const std::vector<std::pair<int, int>> at96 = {{0, 624187}};  // 96.125 BPM
    const std::vector<std::pair<int, int>> at129 = {{0, 465172}};  // 128.98 BPM
    const std::vector<std::pair<int, int>> ritardando = {{0, 558815}, {1920, 567483}, {3840, 576369}, {5760, 585594}};
    const std::vector<std::pair<int, int>> whole = {{0, 500000}, {7680, 666667}};  // 120, 90
    const std::vector<std::pair<int, int>> two = {{0, 624187}, {7680, 465172}};    // 96.125, then 128.98 from bar 5
    // 100.5 BPM inside bar 2, in the way of a delete or copy of that bar
    const std::vector<std::pair<int, int>> three = {{0, 624187}, {2880, 597015}, {7680, 465172}};
    const std::vector<std::pair<int, int>> slow = {{0, 3000000}};  // 20 BPM

    const QByteArray b96 = us3(0x09, 0x86, 0x3B), b129 = us3(0x07, 0x19, 0x14), b100 = us3(0x09, 0x1C, 0x17);
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> tempos;
        std::string steps;
        TempoList saved;
        int display;  // BPM at the player's tick
    };
    const Case cases[] = {
        {"96.125, + 0", at96, "+0", {{0, b96}}, 96},
        {"128.98, - 0", at129, "-0", {{0, b129}}, 129},
        {"96.125, + + - - without 0", at96, "++--", {{0, b96}}, 96},
        {"ritardando, + + 0", ritardando, "++0",
         {{0, us3(0x08, 0x86, 0xDF)}, {1920, us3(0x08, 0xA8, 0xBB)}, {3840, us3(0x08, 0xCB, 0x71)}, {5760, us3(0x08, 0xEF, 0x7A)}},
         102},
        {"whole BPM, - 0", whole, "-0", {{0, us3(0x07, 0xA1, 0x20)}, {7680, us3(0x0A, 0x2C, 0x2B)}}, 90},
        {"+, range transpose, 0", two, "+T0", {{0, b96}, {7680, b129}}, 129},
        {"-, range transpose, 0, -: one BPM down", at96, "-T0-", {{0, us3(0x09, 0xA3, 0x1B)}}, 95},
        {"+, list-editor tempo 140, 0: the typed one less the offset", two, "+E0", {{0, b96}, {7680, us3(0x06, 0x96, 0x27)}}, 139},
        {"+, range delete of bar 2 before a tempo change, 0", three, "+D0", {{0, b96}, {1920, b100}, {5760, b129}}, 129},
        {"+, range copy of bar 2 to bar 6, 0", three, "+C0",
         {{0, b96}, {2880, b100}, {7680, b129}, {9600, b96}, {10560, b100}, {11520, b129}}, 129},
        {"+, range transpose, 0, undo: the song stays at 0", two, "+T0U", {{0, b96}, {7680, b129}}, 129},
        {"range transpose, +, undo: the song stays shifted", two, "T+U", {{0, us3(0x09, 0x70, 0x3D)}, {7680, us3(0x07, 0x0A, 0xE2)}}, 130},
        {"+ alone: a shifted song is saved shifted", at96, "+", {{0, us3(0x09, 0x70, 0x3D)}}, 97},
        {"20 BPM, -: held at 25", slow, "-", {{0, us3(0x24, 0x9F, 0x00)}}, 25},
        {"20 BPM, - 0: back below 25 as loaded", slow, "-0", {{0, us3(0x2D, 0xC6, 0xC0)}}, 20},
        {"no tempo steps", three, "", {{0, b96}, {2880, b100}, {7680, b129}}, 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = shiftSong(c.tempos);
        listfix::Editor ed(file, 0);
        tooltest::load(ed.doc, file);
        ed.relist();
        Song& song = ed.doc.song();
        int offset = 0;
        int shown = -1;
        for (const char step : c.steps) {
            shown = -1;
            switch (step) {
            case '+':
            case '-':
            case '0': shown = pressTempo(song, offset, step); break;
            case 'T': ASSERT_TRUE(TransposeRange(ed.doc, {{"10", "1"}, {"13", "1"}, 2, -1}, {}, ToolContext{}).Ok); break;
            case 'D': ASSERT_TRUE(DeleteRange(ed.doc, {"2", "1"}, {"3", "1"}, ToolContext{}).Ok); break;
            case 'C': {
                CopyRangeEntries e{{"2", "1"}, {"3", "1"}, {"6", "1"}};
                ASSERT_TRUE(CopyRange(ed.doc, e, ToolContext{}).Ok);
                break;
            }
            case 'U': ASSERT_TRUE(ed.doc.undo()); break;
            case 'E':
                ed.relist();
                ed.type(EditField::MetaValue, tempoRow(ed, 7680), 7, "140");
                ASSERT_TRUE(ed.session.message.isEmpty()) << ed.session.message.toStdString();
                break;
            }
        }
        EXPECT_EQ(savedTempos(tooltest::save(song)), c.saved);
        EXPECT_EQ(playedTempoAt(song, kPlayTick), c.display);
        if (shown >= 0) EXPECT_EQ(shown, c.display);
    }
}

// A real song through the same functions: every one of its tempo events
// comes back with the bytes of the file after steps up and down; saved
// shifted and opened again, it opens at 0 with the shifted tempos as its own.
TEST(TempoShift, ARealSongsTemposComeBackByteForByte)
{
    QFile f(QDir(QString::fromLatin1(testutil::kCorpus)).filePath(QStringLiteral("be_sharp_bw_redfarn.mid")));
    if (!f.open(QIODevice::ReadOnly)) GTEST_SKIP() << "the openttd-openmsx songs are not installed";
    const QByteArray file = f.readAll();
    const TempoList loaded = savedTempos(file);
    ASSERT_EQ(loaded.size(), 18u);

    SongDocument doc;
    tooltest::load(doc, file);
    Song& song = doc.song();
    int offset = 0;
    for (const char step : std::string("+++-")) pressTempo(song, offset, step);
    const TempoList shifted = savedTempos(tooltest::save(song));
    ASSERT_EQ(shifted.size(), loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shifted[i].first, loaded[i].first);
        EXPECT_NE(shifted[i].second, loaded[i].second);
    }
    const QByteArray savedShifted = tooltest::save(song);
    pressTempo(song, offset, '0');
    EXPECT_EQ(savedTempos(tooltest::save(song)), loaded);

    // Opened again, the shifted file is the song's own: "-" and "0" give its bytes back.
    SongDocument again;
    tooltest::load(again, savedShifted);
    EXPECT_EQ(again.song().TempoOffset, 0);
    int offset2 = 0;
    pressTempo(again.song(), offset2, '-');
    pressTempo(again.song(), offset2, '0');
    EXPECT_EQ(savedTempos(tooltest::save(again.song())), shifted);
}

// Where the song's first tempo event lies after its start (or it has none),
// the stretch before it plays at 120 BPM: the shift moves it too, and an
// edit made while shifted keeps it moved. Nothing of it is saved.
TEST(TempoShift, TheStretchBeforeTheFirstTempoFollowsTheShiftAlsoAfterAnEdit)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> tempos;
        std::string steps;
        int atStart;  // BPM played at tick 0
    };
    const std::vector<std::pair<int, int>> late = {{7680, 465172}};  // 128.98 BPM from bar 5
    const Case cases[] = {
        {"first tempo in bar 5, +", late, "+", 121},
        {"first tempo in bar 5, +, range transpose", late, "+T", 121},
        {"first tempo in bar 5, -, -, range transpose, 0", late, "--T0", 120},
        {"no tempo event, +, range transpose", {}, "+T", 121},
        {"no tempo event, -, range transpose, -", {}, "-T-", 118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = shiftSong(c.tempos);
        SongDocument doc;
        tooltest::load(doc, file);
        Song& song = doc.song();
        int offset = 0;
        for (const char step : c.steps) {
            if (step == 'T') ASSERT_TRUE(TransposeRange(doc, {{"10", "1"}, {"13", "1"}, 2, -1}, {}, ToolContext{}).Ok);
            else pressTempo(song, offset, step);
        }
        EXPECT_EQ(playedTempoAt(song, 0), c.atStart);
        TempoList saved;
        for (const auto& [tick, us] : c.tempos)
            saved.emplace_back(tick, us3((us >> 16) & 0xFF, (us >> 8) & 0xFF, us & 0xFF));
        if (offset == 0) EXPECT_EQ(savedTempos(tooltest::save(song)), saved);
    }
}

// The key editor's Cancel and Undo put back a copy of the track taken
// before: where the song's tempo events share a track with the notes the
// editor edits, that copy holds them. Taken at
// another offset than the song stands at now, its tempos follow the offset
// shown, and "0" then gives back the loaded bytes.
TEST(TempoShift, AKeyEditorCopyPutBackFollowsTheOffsetShown)
{
    struct Case {
        const char* name;
        std::string before;  // tempo steps before the editor opens
        bool undo;           // the editor's Undo, else its Cancel
        std::string after;   // tempo steps after the editor's edit
    };
    const Case cases[] = {
        {"open, transpose, +, cancel", "", false, "+"},
        {"+, open, transpose, 0, cancel", "+", false, "0"},
        {"open, transpose, -, -, undo", "", true, "--"},
        {"+, open, transpose, +, undo", "+", true, "+"},
    };
    // The first track holds the tempos, a meter and the notes of channel 1.
    std::vector<tooltest::Ev> t0{tooltest::meter(0, 4, 2), tooltest::tempo(0, 624187), tooltest::tempo(7680, 465172)};
    for (int b = 0; b < 8; ++b) {
        t0.push_back(tooltest::on(b * testutil::kBar, 0, 60 + b));
        t0.push_back(tooltest::off(b * testutil::kBar + 480, 0, 60 + b));
    }
    const QByteArray file = tooltest::smf(480, {t0, {tooltest::on(0, 1, 50), tooltest::off(480, 1, 50)}});
    const TempoList loaded = {{0, us3(0x09, 0x86, 0x3B)}, {7680, us3(0x07, 0x19, 0x14)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongDocument doc;
        tooltest::load(doc, file);
        Song& song = doc.song();
        song.MidiTrack[0].TrkMidiIndex = 0;  // as the open's preparation gives it
        int offset = 0;
        for (const char step : c.before) pressTempo(song, offset, step);
        const int shownBefore = playedTempoAt(song, kPlayTick);
        KeyEditSession session{doc};
        session.Open(0);
        ASSERT_GT(session.SelectByRule(KeyEditSession::Rule::All, {}), 0);
        ASSERT_GT(session.TransposeSelected({}, 2), 0);
        for (const char step : c.after) pressTempo(song, offset, step);
        const int shown = playedTempoAt(song, kPlayTick);
        EXPECT_NE(shown, shownBefore);
        ASSERT_TRUE(c.undo ? session.Undo() : session.RestoreOriginal());
        EXPECT_EQ(playedTempoAt(song, kPlayTick), shown);
        if (offset != 0) pressTempo(song, offset, '0');
        EXPECT_EQ(savedTempos(tooltest::save(song)), loaded);
        EXPECT_EQ(playedTempoAt(song, kPlayTick), 129);
    }
}
