// Transpose range on a song written byte by byte and on a corpus song: which
// notes move, which stay, the bass and drum rules, XF chords, and the undo.
#include "support/TestUtil.h"
#include "app/SongIO.h"
#include "core/FirstValues.h"
#include "playback/XFChords.h"
#include "tools/EditUndo.h"
#include "tools/ToolTestUtil.h"
#include "tools/TransposeRange.h"

#include <QDir>

#include <set>

using namespace vlx;
using namespace tooltest;
using testutil::NoteTuple;

namespace {

using testutil::kBar;

void transposeRangeActivate(Song& s)
{
    SetFirstValues(s);
    for (const TMyTrack& t : s.MidiTrack)
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent)
            if (IsNoteOnEvent(*p)) s.MidiData[size_t(p->channel())].Active = true;
}

}  // namespace

TEST(TransposeRange, NotesStartingInTheRangeMoveDrumsAndOthersStay)
{
    SongDocument doc;
    load(doc, smf(480, {{tempo(0, 500000), meter(0, 4, 2), xfChord(kBar, 0x31, 0), xfChord(5 * kBar, 0x31, 0)},
                        {program(0, 0, 0),
                         on(0, 0, 60), off(400, 0, 60),                          // before: stays
                         on(kBar - 50, 0, 72), off(kBar + 400, 0, 72),           // starts within the window before: moves
                         on(kBar + 100, 0, 84), off(5 * kBar, 0, 84),            // starts inside, ends after: moves at both ends
                         on(kBar - 500, 0, 65), off(2 * kBar, 0, 65),            // starts before, ends inside: stays
                         on(4 * kBar - 50, 0, 67), off(4 * kBar + 100, 0, 67),   // starts just before the end: stays
                         on(5 * kBar, 0, 69), off(5 * kBar + 100, 0, 69)},       // after: stays
                        {program(0, 1, 33), on(kBar, 1, 30), off(kBar + 100, 1, 30), on(kBar + 200, 1, 90), off(kBar + 300, 1, 90)},
                        {on(kBar, 9, 36), off(kBar + 100, 9, 36), cc(8 * kBar - 10, 9, 121, 0)}}));
    Song& s = doc.song();
    transposeRangeActivate(s);
    s.XF_Format = true;
    s.XF_Track = 0;
    s.XF_ChordsArrayElements = 2;
    ReadXFChords(s, false);
    const QByteArray before = save(s);
    TransposeRangeRequest q{{"2", "1"}, {"5", "1"}, 3, -1};
    TransposeRangeMixer mx;
    ASSERT_TRUE(TransposeRange(doc, q, mx, ToolContext{}).Ok);
    const QByteArray after = save(s);
    const std::vector<NoteTuple> want = {
        {0, 60, 0, 400},           {0, 65, kBar - 500, 2 * kBar}, {0, 67, 4 * kBar - 50, 4 * kBar + 100},
        {0, 69, 5 * kBar, 5 * kBar + 100}, {0, 75, kBar - 50, kBar + 400}, {0, 87, kBar + 100, 5 * kBar},
        // the bass: 30 - ... + 3 = 33 (at or above 28); a high bass note moves too
        {1, 33, kBar, kBar + 100}, {1, 93, kBar + 200, kBar + 300},
        {9, 36, kBar, kBar + 100},
    };
    EXPECT_EQ(testutil::scanNotes(after), want);
    // The XF chord inside the range: C becomes Eb; the one after stays C.
    std::vector<int> roots;
    for (const auto& e : chunk(after, 0))
        if (e.status == 0xFF && e.metaType == 0x7F) roots.push_back(uint8_t(e.data[3]));
    EXPECT_EQ(roots, (std::vector<int>{0x23, 0x31}));
    EXPECT_EQ(doc.Undo.Code, kUndoTransposeRange);
    ASSERT_TRUE(UndoSongTool(doc));
    EXPECT_EQ(save(s), before);
}

// A chord byte whose letter nibble is none of C..B is read as C in the
// range (live transposition leaves it): 0x38 "C" + 1 gives Db (0x22), 0x48
// "C#" gives D (0x32).
TEST(TransposeRange, XFChordOfAnUnknownLetterMovesAsC)
{
    SongDocument doc;
    // Root, type 0 (major), bass, bass type 0.
    auto chord = [](int tick, int root, int bass) {
        return Ev{tick, testutil::bytes({0xFF, 0x7F, 7, 0x43, 0x7B, 0x01, root, 0, bass, 0})};
    };
    load(doc, smf(480, {{tempo(0, 500000), meter(0, 4, 2), chord(kBar, 0x38, 0x48)},
                        {program(0, 0, 0), on(kBar, 0, 60), off(kBar + 100, 0, 60)}}));
    Song& s = doc.song();
    transposeRangeActivate(s);
    s.XF_Format = true;
    s.XF_Track = 0;
    s.XF_ChordsArrayElements = 1;
    ReadXFChords(s, false);
    TransposeRangeMixer mx;
    ASSERT_TRUE(TransposeRange(doc, {{"2", "1"}, {"4", "1"}, 1, -1}, mx, ToolContext{}).Ok);
    std::vector<std::pair<int, int>> chords;
    for (const auto& e : chunk(save(s), 0))
        if (e.status == 0xFF && e.metaType == 0x7F) chords.emplace_back(uint8_t(e.data[3]), uint8_t(e.data[5]));
    EXPECT_EQ(chords, (std::vector<std::pair<int, int>>{{0x22, 0x32}}));
}

TEST(TransposeRange, BassFoldingKitsAndRefusals)
{
    SongDocument doc;
    load(doc, smf(480, {{tempo(0, 500000), meter(0, 4, 2)},
                        {program(0, 0, 32), on(kBar, 0, 30), off(kBar + 100, 0, 30)},
                        {cc(0, 1, 0, 127), program(0, 1, 0), on(kBar, 1, 60), off(kBar + 100, 1, 60)},
                        {program(0, 2, 0), on(kBar, 2, 120), off(kBar + 100, 2, 120), cc(8 * kBar - 10, 2, 121, 0)}}));
    Song& s = doc.song();
    transposeRangeActivate(s);
    TransposeRangeMixer mx;
    mx.SoundSetCode.fill(54);  // Tyros 3: bank 127 is a kit
    // Lowered by 5: the bass 30 gives 25, played an octave up (37), the kit
    // stays, the piano goes to 115; then the piano alone: +10 gives 125, +12
    // more would be 137 and comes back by an octave to 125.
    ASSERT_TRUE(TransposeRange(doc, {{"2", "1"}, {"3", "1"}, -5, -1}, mx, ToolContext{}).Ok);
    ASSERT_TRUE(TransposeRange(doc, {{"2", "1"}, {"3", "1"}, 10, 2}, mx, ToolContext{}).Ok);
    ASSERT_TRUE(TransposeRange(doc, {{"2", "1"}, {"3", "1"}, 12, 2}, mx, ToolContext{}).Ok);
    const std::vector<NoteTuple> want = {{0, 37, kBar, kBar + 100}, {1, 60, kBar, kBar + 100}, {2, 125, kBar, kBar + 100}};
    EXPECT_EQ(testutil::scanNotes(save(s)), want);
    EXPECT_EQ(TransposeRange(doc, {{"2", "1"}, {"3", "1"}, 0, -1}, mx, ToolContext{}).text(), "Please enter the semitones value");
    EXPECT_EQ(TransposeRange(doc, {{"2", "1"}, {"3", "1"}, 2, 6}, mx, ToolContext{}).text(), "The MIDI channel 7 can't be transposed.");
    EXPECT_EQ(TransposeRange(doc, {{"3", "1"}, {"2", "1"}, 2, -1}, mx, ToolContext{}).text(),
              "\"Start-Position\" must be smaller than \"End-Position\"!");
}

TEST(TransposeRange, CorpusSongBarsTwoToFourAndUndo)
{
    const QString dir = "/usr/share/games/openttd/baseset/openmsx";
    const QStringList files = QDir(dir).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    HeadlessSong h(0);
    ASSERT_TRUE(h.open(dir + "/" + files.first()));
    SongDocument doc;
    doc.song() = std::move(h.song);
    Song& s = doc.song();
    const QByteArray before = save(s);
    const auto F = ConvertRangePosition(s, 2, 1), T = ConvertRangePosition(s, 5, 1);
    ASSERT_TRUE(F && T);
    const int32_t W = s.CopyQuantWindow;
    ToolContext ctx;
    ctx.AskYesNo = [](const QString&) { return false; };
    ASSERT_TRUE(TransposeRange(doc, {{"2", "1"}, {"5", "1"}, 3, -1}, TransposeRangeMixer{}, ctx).Ok);
    const auto was = testutil::scanNotes(before), now = testutil::scanNotes(save(s));
    ASSERT_EQ(was.size(), now.size());
    // Same notes in the same order of channel and time: inside the range moved by 3, drums and outside not.
    std::multiset<std::tuple<int, int64_t, int64_t, int>> a, b;
    for (const auto& [ch, key, on, off] : was) {
        const bool inside = on >= F->Ticks - W && on < T->Ticks - W && ch != 9;
        a.emplace(ch, on, off, inside ? key + 3 : key);
    }
    for (const auto& [ch, key, on, off] : now) b.emplace(ch, on, off, key);
    EXPECT_EQ(a, b);
    ASSERT_TRUE(UndoSongTool(doc));
    EXPECT_EQ(save(s), before);
}

TEST(TransposeRange, ALastNoteStartingExactlyAWindowBeforeTheStartMoves)
{
    // kBar - 96 is the first tick of the range at 480 ticks per quarter;
    // the note there is the last of its track.
    SongDocument doc;
    load(doc, smf(480, {{tempo(0, 500000), meter(0, 4, 2)},
                        {program(0, 0, 0), on(0, 0, 60), off(100, 0, 60), on(kBar - 96, 0, 62), off(kBar + 200, 0, 62),
                         cc(4 * kBar - 10, 0, 121, 0)}}));
    Song& s = doc.song();
    transposeRangeActivate(s);
    ASSERT_EQ(s.CopyQuantWindow, 96);
    TransposeRangeRequest q{{"2", "1"}, {"3", "1"}, 2, -1};
    ASSERT_TRUE(TransposeRange(doc, q, TransposeRangeMixer{}, ToolContext{}).Ok);
    EXPECT_EQ(testutil::scanNotes(save(s)), (std::vector<NoteTuple>{{0, 60, 0, 100}, {0, 64, kBar - 96, kBar + 200}}));
}

TEST(TransposeRange, ANoteRaisedPastTheTopComesBackWhenLoweredAgain)
{
    // 120 raised by 12 is played an octave down (120) but keeps 132 as its
    // original; lowered by 12 again it is the 120 it was, not 108.
    SongDocument doc;
    load(doc, smf(480, {{tempo(0, 500000), meter(0, 4, 2)},
                        {program(0, 0, 0), on(kBar, 0, 120), off(kBar + 100, 0, 120), cc(4 * kBar - 10, 0, 121, 0)}}));
    Song& s = doc.song();
    transposeRangeActivate(s);
    auto notes = [&s] {
        std::vector<std::pair<int, int>> v;  // (played, original) of the note-on and the note-off
        for (PtrMidiEvent p = s.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
            if (IsNoteOnEvent(*p) || IsNoteOffEvent(*p)) v.emplace_back(p->Value[0], p->ValueOrg[0]);
        return v;
    };
    const TransposeRangeRequest up{{"2", "1"}, {"3", "1"}, 12, 0}, down{{"2", "1"}, {"3", "1"}, -12, 0};
    ASSERT_TRUE(TransposeRange(doc, up, TransposeRangeMixer{}, ToolContext{}).Ok);
    EXPECT_EQ(notes(), (std::vector<std::pair<int, int>>{{120, 132}, {120, 132}}));
    EXPECT_EQ(testutil::scanNotes(save(s)), (std::vector<NoteTuple>{{0, 120, kBar, kBar + 100}}));
    ASSERT_TRUE(TransposeRange(doc, down, TransposeRangeMixer{}, ToolContext{}).Ok);
    EXPECT_EQ(notes(), (std::vector<std::pair<int, int>>{{120, 120}, {120, 120}}));
    ASSERT_TRUE(TransposeRange(doc, down, TransposeRangeMixer{}, ToolContext{}).Ok);
    EXPECT_EQ(testutil::scanNotes(save(s)), (std::vector<NoteTuple>{{0, 108, kBar, kBar + 100}}));
}

// Which sounds a model's channel plays decides how its notes move: kits stay,
// bass voices stay at or above note 28, a MegaVoice bass keeps its keys above
// 95 (judged before the move: every other note is played from its new number).
TEST(TransposeRange, KitBassAndMegaVoiceRulesPerModel)
{
    struct Case {
        const char* what;
        int code;
        bool all;       // every channel, else only channel 1
        int msb, lsb;   // bank select of the channel, -1 none
        int program;
        const char* sound;
        int note, semitones, played;
    };
    const Case cases[] = {
        {"Tyros MegaVoice bass below its upper keys", 9, true, 8, 0, 16, "MegaVoice Gtr", 90, 10, 100},
        {"Tyros MegaVoice bass upper key", 9, true, 8, 0, 16, "MegaVoice Gtr", 100, -10, 100},
        {"Tyros MegaVoice that is no bass", 9, true, 0, 0, 24, "MegaVoice Gtr", 100, 2, 102},
        {"Tyros 4 bass list, one channel", 62, false, 8, 0, 16, "Bass", 20, -5, 15},
        {"Tyros 4 bass list, every channel", 62, true, 8, 0, 16, "Bass", 20, -5, 39},
        {"Tyros 4 MegaVoice, one channel", 62, false, 8, 0, 19, "MegaVoice Bass", 100, 2, 102},
        {"Tyros 4 MegaVoice, every channel", 62, true, 8, 0, 19, "MegaVoice Bass", 100, 2, 100},
        {"Tyros 3 bass in bank 63", 54, true, 63, 0, 32, "Bass", 20, -5, 39},
        {"PSR-S950: the General MIDI basses only", 70, true, 8, 0, 16, "Bass", 20, -5, 15},
        {"Genos: the General MIDI basses only", 87, true, 8, 0, 18, "MegaVoice Bass", 100, 2, 102},
        {"Korg Pa1X bank 120 is a kit", 14, true, 120, 0, 0, "Kit", 60, 2, 60},
        {"Korg Pa1X bank 127 is no kit", 14, true, 127, 0, 0, "Piano", 60, 2, 62},
        {"Tyros 5 bank 127 is a kit", 74, true, 127, 0, 0, "Kit", 60, 2, 60},
        {"Korg i30 LSB 4 is a kit", 24, true, 0, 4, 0, "Kit", 60, 2, 60},
        {"Korg i30 without bank selects", 24, true, -1, -1, 0, "Piano", 60, 2, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SongDocument doc;
        std::vector<Ev> track;
        if (c.msb >= 0) track.push_back(cc(0, 0, 0, c.msb));
        if (c.lsb >= 0) track.push_back(cc(0, 0, 32, c.lsb));
        for (const Ev& e : {program(0, 0, c.program), on(kBar, 0, c.note), off(kBar + 100, 0, c.note), cc(4 * kBar - 10, 0, 121, 0)})
            track.push_back(e);
        load(doc, smf(480, {{tempo(0, 500000), meter(0, 4, 2)}, track}));
        Song& s = doc.song();
        transposeRangeActivate(s);
        TransposeRangeMixer mx;
        mx.SoundSetCode.fill(uint8_t(c.code));
        mx.PatchName = [&c](int) { return QString::fromLatin1(c.sound); };
        ASSERT_TRUE(TransposeRange(doc, {{"2", "1"}, {"3", "1"}, c.semitones, c.all ? -1 : 0}, mx, ToolContext{}).Ok);
        EXPECT_EQ(testutil::scanNotes(save(s)), (std::vector<NoteTuple>{{0, c.played, kBar, kBar + 100}}));
    }
}
