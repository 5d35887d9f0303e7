// Edits that put a channel's first note at the song's start, or at the tick
// of the reset, where its set-up and program stood behind it: the key
// editor's move, drawing, paste and quantize, the list editor's insert and
// position, the logical editor's move, a strip's notes moved, a range copied
// ahead of a channel's set-up or deleted up to its first note, the drum
// splitter's new channel. Whatever the edit, the keyboard gets the reset first, then
// each channel's set-up, then its first note with the values it had before
// the edit: in the saved file read in the order a player merges it (tick,
// track, place) and in what PLAY from the start sends on a recorded port.
// Undo gives the song back byte for byte, and the edited song saved, opened
// and saved again gives the same bytes. The songs are built here byte by
// byte; the saved files are read by the tests' own scanner.
#include "app/PlayFromStart.h"
#include "app/SongIO.h"
#include "core/Instruments.h"
#include "core/SmfScan.h"
#include "core/SongDocument.h"
#include "editors/drums/DrumNames.h"
#include "editors/drums/DrumSplit.h"
#include "editors/keyedit/KeyEditSession.h"
#include "editors/listedit/CellEdit.h"
#include "editors/listedit/EventListRows.h"
#include "editors/listedit/InsertDelete.h"
#include "editors/logical/LogicalSession.h"
#include "playback/PlayerTestUtil.h"
#include "support/SmftoolRun.h"
#include "support/TestUtil.h"
#include "tools/CopyRange.h"
#include "tools/DeleteRange.h"
#include "tools/EditUndo.h"
#include "tools/TrackTools.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using namespace vlx;
using namespace testutil;

// A namespace of its own: the unity build joins this file with others.
namespace startorder {
namespace {

const QByteArray kXgOn = bytes({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
const QByteArray kGmOn = bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7});
const QByteArray kGm2On = bytes({0x7E, 0x7F, 0x09, 0x03, 0xF7});
// A GM, a GM2 and an XG model (the Tyros 5: its reset in the effect track), with the reset each gets.
struct ResetModel {
    int code;
    QByteArray reset;
};
const ResetModel kResetModels[] = {{0, kGmOn}, {82, kGm2On}, {74, kXgOn}};

// 480 ticks per quarter, a quarter of 50 ms, 4/4, eight bars. Track 1
// ("Lead", channel 1) sets volume 100, pan 40, reverb 48 and program 5 at
// tick 0 and plays at `first` and at bar 7 + `again`. Track 2 (channel 2)
// sets volume 90, pan 100 and program 24, at tick 0 or with `lateSetUp` on
// beat 4 of bar 1, and plays from bar 4, or bar 2 with `lateSetUp`. Track 3
// (channel 10) sets volume 110 and pan 70 at tick 0 and plays a kick and a
// hi-hat at `drums`. Channel 2's notes come `early` ticks ahead of their bar.
QByteArray tableSong(uint32_t first, uint32_t again = 0, uint32_t drums = 960, bool lateSetUp = false, uint32_t early = 0)
{
    const uint32_t end = 8 * kBar;
    const QByteArray t0 = meta(0, 0x58, bytes({4, 2, 24, 8})) + meta(0, 0x51, bytes({0x00, 0xC3, 0x50})) + eot(end);
    const uint32_t second = 6 * kBar + again;
    const QByteArray t1 = meta(0, 0x03, "Lead") + ev(0, {0xB0, 7, 100}) + ev(0, {0xB0, 10, 40}) +
                          ev(0, {0xB0, 91, 48}) + ev(0, {0xC0, 5}) + ev(first, {0x90, 60, 100}) +
                          ev(200, {0x80, 60, 0}) + ev(second - first - 200, {0x90, 62, 100}) +
                          ev(200, {0x80, 62, 0}) + eot(end - second - 200);
    const uint32_t setUp = lateSetUp ? 1440 : 0, play = (lateSetUp ? kBar : 3 * kBar) - early;
    const QByteArray t2 = ev(setUp, {0xB1, 7, 90}) + ev(0, {0xB1, 10, 100}) + ev(0, {0xC1, 24}) +
                          ev(play - setUp, {0x91, 64, 100}) + ev(200, {0x81, 64, 0}) + ev(400, {0x91, 65, 100}) +
                          ev(200, {0x81, 65, 0}) + eot(end - play - 1000);
    const QByteArray t3 = ev(0, {0xB9, 7, 110}) + ev(0, {0xB9, 10, 70}) + ev(drums, {0x99, 36, 100}) +
                          ev(0, {0x99, 42, 90}) + ev(60, {0x89, 36, 0}) + ev(0, {0x89, 42, 0}) +
                          eot(end - drums - 60);
    return header(1, 4, 480) + chunk(t0) + chunk(t1) + chunk(t2) + chunk(t3);
}

// The events in the order a player or a one-track writer hands them on: by
// tick, at one tick by track, in a track by place.
std::vector<ScannedEvent> keyboardOrder(const QByteArray& file)
{
    std::vector<ScannedEvent> all;
    for (const std::vector<ScannedEvent>& t : scanSmf(file).tracks) all.insert(all.end(), t.begin(), t.end());
    std::stable_sort(all.begin(), all.end(), [](const ScannedEvent& a, const ScannedEvent& b) { return a.tick < b.tick; });
    return all;
}

bool isChannelMessage(const ScannedEvent& e) { return e.status >= 0x80 && e.status < 0xF0; }
std::string hex(const ScannedEvent& e)
{
    return std::to_string(e.tick) + ": " + (QByteArray(1, char(e.status)) + e.data).toHex(' ').toStdString();
}
std::string listing(const std::vector<ScannedEvent>& order, int64_t upTo)
{
    std::string out;
    for (const ScannedEvent& e : order)
        if (e.tick <= upTo && e.status != 0xFF) out += "\n  " + hex(e);
    return out;
}

// Per channel what it has at its first note: controller numbers, and 128
// for the program. The reset sets every channel back to nothing.
using ChannelState = std::map<int, std::map<int, int>>;
ChannelState atFirstNotes(const std::vector<ScannedEvent>& order, const QByteArray& reset)
{
    ChannelState current, first;
    std::set<int> played;
    for (const ScannedEvent& e : order) {
        if (e.status == 0xF0 && e.data == reset) current.clear();
        if (!isChannelMessage(e)) continue;
        const int ch = e.status & 0x0F, kind = e.status & 0xF0;
        if (kind == 0xB0) current[ch][uint8_t(e.data[0])] = uint8_t(e.data[1]);
        if (kind == 0xC0) current[ch][128] = uint8_t(e.data[0]);
        if (kind == 0x90 && uint8_t(e.data[1]) > 0 && played.insert(ch).second) first[ch] = current[ch];
    }
    return first;
}

// The reset before every channel message, and each channel's
// values at its first note those of `want`.
void expectStartOrder(const std::vector<ScannedEvent>& order, const QByteArray& reset, const ChannelState& want,
                      const char* where)
{
    SCOPED_TRACE(where);
    const auto r = std::find_if(order.begin(), order.end(),
                                [&](const ScannedEvent& e) { return e.status == 0xF0 && e.data == reset; });
    ASSERT_NE(r, order.end()) << "no reset";
    for (auto e = order.begin(); e != r; ++e)
        EXPECT_FALSE(isChannelMessage(*e)) << "before the reset: " << hex(*e) << listing(order, 480);
    const ChannelState got = atFirstNotes(order, reset);
    for (const auto& [ch, values] : want) {
        const auto c = got.find(ch);
        ASSERT_NE(c, got.end()) << "channel " << ch + 1 << " plays no note";
        EXPECT_EQ(c->second, values) << "channel " << ch + 1 << " at its first note" << listing(order, 480);
    }
}

// What PLAY from the start sends as the song's events, up to the first
// notes of `channels`. A quarter note lasts 50 ms: they all fall due soon.
std::vector<ScannedEvent> playFromStart(HeadlessSong& h, int code, const std::set<int>& channels)
{
    return playedFromStart(h.doc, code, h.song.MaxSongPositionTime, channels);
}

QByteArray saved(HeadlessSong& h, const QString& path)
{
    EXPECT_TRUE(h.save(1, path).ok());
    return readFileBytes(path);
}

enum class Edit {
    Move, Draw, DrawElsewhere, Paste, Quantize, ListInsert, ListPosition, Logical, MoveStrip, CopyRange, DeleteRange, Split
};

// The list editor on track `track`, as the window sets it up.
struct ListEditor {
    ListEditor(HeadlessSong& h, int track) : h(h), s(h.song, rows)
    {
        s.doc = &h.doc;
        s.request.View = track;
        s.edit = [&h](bool moves, const std::function<void()>& change) { RunListEdit(h.doc, moves, change); };
        relist();
    }
    void relist()
    {
        const EventListing l = BuildEventListing(h.song, s.request, ExplainContext{});
        rows = l.Rows;
        s.eventCounter = l.Count;
    }
    // The row of the first note.
    int firstNoteRow()
    {
        for (int r = 1; r < s.rowCount(); ++r)
            if (const PtrMidiEvent e = s.rowEvents(r).FoundNoteOn; e && e->Value[1] > 0) return r;
        return -1;
    }
    HeadlessSong& h;
    std::vector<ListRow> rows;
    CellEditSession s;
};

// The drum splitter's OK, as the window runs it on the loaded song.
DrumToolResult splitKick(HeadlessSong& h, int code, const QString& destination)
{
    static std::array<uint8_t, 16> routes{};
    static DeleteTrackServices remove;
    EffectStateDrumTemplates templates{h.EffectRecords};
    templates.MainCode = code;
    DrumToolEnv env;
    env.MainCode = code;
    env.MainInstrument = h.Main.Instrument;
    env.RouteIndex = &routes;
    env.RouteCode = [code](int) { return code; };
    env.Sysex = &h.Bindings;
    env.Yamaha = &templates;
    env.ReadNames = [&h, code](Song& song, int strip) {
        return ReadChannelDrumNames(song, strip, code, h.Names, DrumNameSettings{});
    };
    env.Delete = &remove;
    for (const DrumEditorSetup& part : h.Loaded.DrumEditors)
        if (part.Strip >= 0 && part.Strip <= 15) env.ReadNames(h.song, part.Strip);
    DrumSplitRequest req;
    req.DestLine = destination;
    req.Move[36] = true;
    DrumToolResult r = DrumSplit(h.doc, h.Loaded.DrumEditors, req, env);
    h.Loaded.DrumEditors = r.Parts;
    return r;
}

PtrMidiEvent firstNoteOf(Song& song, int track)
{
    for (PtrMidiEvent e = song.MidiTrack[size_t(track)].TrkFirstEvent; e; e = e->NextEvent)
        if ((e->Command & 0xF0) == 0x90 && e->Value[1] > 0) return e;
    return nullptr;
}

}  // namespace

TEST(StartOrderAfterEdits, AFirstNoteAtTheStartGetsTheResetAndItsSetUpAheadOfItAfterEveryEdit)
{
    struct Model {
        int code;
        QByteArray reset;
        int32_t resetTick;  // where the saved file has the reset (the Tyros 5's effect track: 20)
    };
    const Model models[] = {{0, kGmOn, 2}, {82, kGm2On, 2}, {74, kXgOn, 20}};
    struct Row {
        const char* what;
        Edit edit;
        bool atReset;     // the first note goes to the reset's tick, else to tick `tick`
        int32_t tick = 0;
        uint32_t early = 0;  // channel 2's notes that many ticks ahead of their bar
    };
    const Row rows[] = {
        {"key editor: the first note moved", Edit::Move, false},
        {"key editor: the first note moved to the reset's tick", Edit::Move, true},
        // Ahead of its program's bank selects, well behind the reset: they
        // go 4 and 2 ticks before the program, where the next open keeps them.
        {"key editor: the first note moved to tick 100", Edit::Move, false, 100},
        {"key editor: a note drawn", Edit::Draw, false},
        {"key editor: a note drawn at the reset's tick", Edit::Draw, true},
        // The reset (in track 1 on the GM-reset models) moves, outside the
        // edited track: it goes back with the editor's undo.
        {"key editor: a note drawn in channel 2's track", Edit::DrawElsewhere, false},
        {"key editor: a note pasted", Edit::Paste, false},
        {"key editor: a note pasted at the reset's tick", Edit::Paste, true},
        {"key editor: the first note quantized", Edit::Quantize, false},
        {"key editor: the first note quantized to the reset's tick", Edit::Quantize, true},
        {"list editor: a note inserted", Edit::ListInsert, false},
        {"list editor: the first note's position", Edit::ListPosition, false},
        {"list editor: the first note's position at the reset's tick", Edit::ListPosition, true},
        {"logical editor: the notes moved back a beat", Edit::Logical, false},
        {"a strip's notes moved back a beat", Edit::MoveStrip, false},
        {"range copied ahead of a channel's set-up", Edit::CopyRange, false},
        {"range deleted up to a channel's first note, its set-up with it", Edit::DeleteRange, false},
        // The end's quantize window brings the note just ahead of the cut.
        {"range deleted up to a channel's first note played a little early", Edit::DeleteRange, false, 0, 10},
        {"drum splitter: the kick to channel 11", Edit::Split, false},
    };
    for (const Model& m : models) {
        for (const Row& row : rows) {
            const int32_t target = row.atReset ? m.resetTick : row.tick;
            // No raster of the key editor lands on tick 2 (10 ticks are its finest).
            if (row.edit == Edit::Quantize && row.atReset && m.resetTick % 10 != 0) continue;
            SCOPED_TRACE(std::string("model ") + std::to_string(m.code) + ", " + row.what);
            QByteArray song;
            switch (row.edit) {
            case Edit::Paste: song = tableSong(480, uint32_t(target)); break;
            case Edit::Quantize: song = tableSong(row.atReset ? uint32_t(target + 4) : 60); break;
            case Edit::CopyRange: song = tableSong(480, 0, 960, true); break;
            case Edit::DeleteRange: song = tableSong(480, 0, 2400, true, row.early); break;
            case Edit::Split: song = tableSong(480, 0, 0); break;
            default: song = tableSong(480); break;
            }
            QTemporaryDir dir;
            const QString in = dir.filePath("in.mid");
            ASSERT_TRUE(writeFileBytes(in, song));
            HeadlessSong h(m.code);
            ASSERT_TRUE(h.open(in)) << h.Loaded.Message.toStdString();
            const QByteArray before = saved(h, dir.filePath("before.mid"));
            const ChannelState beforeState = atFirstNotes(keyboardOrder(before), m.reset);
            ChannelState want = beforeState;
            std::set<int> channels{0, 1, 9};

            KeyEditSession keys(h.doc);
            LogicalSession logical(h.doc);
            // The edits whose undo holds the whole song, and those with none.
            const bool songTool = row.edit == Edit::CopyRange || row.edit == Edit::DeleteRange || row.edit == Edit::Split;
            const bool noUndo = row.edit == Edit::ListInsert || row.edit == Edit::ListPosition || row.edit == Edit::MoveStrip;
            // The logical editor on track 1: the notes on beat 2 of their bar a beat earlier.
            auto logicalMoveBack = [&] {
                logical.Open(1, LogicalSource{});
                LogicalEntries e;
                e.typeOp = FilterOp::Equal;
                e.rangeOp = FilterOp::Equal;
                e.rangePosition = 480;
                e.positionChange = ChangeOp::Minus;
                e.positionAmount = QStringLiteral("480");
                return logical.Execute(e, QLocale::c(), false);
            };
            bool undone = false;  // Undo puts the song back
            auto undo = [&] {
                undone = songTool ? UndoSongTool(h.doc) : row.edit == Edit::Logical ? logical.Undo() : keys.Undo();
            };
            switch (row.edit) {
            case Edit::Move:
                keys.Open(1);
                ASSERT_TRUE(keys.NoteMoved(firstNoteOf(h.song, 1), 60, target));
                break;
            case Edit::Draw:
                keys.Open(1);
                ASSERT_TRUE(keys.NoteInserted(target, 72, false, 1));
                break;
            case Edit::DrawElsewhere:
                keys.Open(2);
                ASSERT_TRUE(keys.NoteInserted(target, 72, false, 1));
                break;
            case Edit::Paste: {
                keys.Open(1);
                PtrMidiEvent bar7 = firstNoteOf(h.song, 1)->NextEvent;
                while (bar7 && !((bar7->Command & 0xF0) == 0x90 && bar7->Value[1] > 0)) bar7 = bar7->NextEvent;
                ASSERT_TRUE(bar7);
                keys.SelectNote(bar7, false);
                const std::vector<TNoteMapRec> map = {{0, 10, 0, bar7, false, true}};
                ASSERT_EQ(keys.Copy(map), 2);
                ASSERT_EQ(keys.Paste(0), 2);
                break;
            }
            case Edit::Quantize:
                keys.Open(1);
                keys.SelectNote(firstNoteOf(h.song, 1), false);
                keys.ExtendedSelection = true;
                ASSERT_EQ(keys.QuantizePositionSelected({}, row.atReset ? 10 : 480), 1);
                break;
            case Edit::ListInsert: {
                ListEditor list(h, 1);
                std::array<int, 16> codes;
                codes.fill(m.code);
                const InsertOutcome o = InsertListEvent(list.s, InsertKind::Note, 1, codes, {-1, -1, -1});
                ASSERT_TRUE(o.Inserted) << o.Error.toStdString();
                break;
            }
            case Edit::ListPosition: {
                ListEditor list(h, 1);
                const int r = list.firstNoteRow();
                ASSERT_GT(r, 0);
                const std::optional<EditField> field = CellEditField(h.song, list.rows[size_t(r - 1)], 1, false);
                ASSERT_TRUE(field);
                list.s.begin(*field, r);
                list.rows[size_t(r - 1)][1] = QStringLiteral("001.01.%1").arg(target, 3, 10, QLatin1Char('0'));
                list.s.commitPending();
                ASSERT_EQ(firstNoteOf(h.song, 1)->Position, target) << list.s.message.toStdString();
                break;
            }
            case Edit::Logical: {
                const LogicalSession::Outcome o = logicalMoveBack();
                ASSERT_TRUE(o.ran && o.result.counter > 0) << o.message.toStdString();
                break;
            }
            case Edit::MoveStrip: ASSERT_TRUE(MoveTrackNotes(h.doc, 0, -480)); break;
            case Edit::DeleteRange: {
                // Beats 3 and 4 of bar 1, with channel 2's set-up on beat 4:
                // its first note comes to beat 3, where the cut sets the
                // values it had.
                const ToolResult r = DeleteRange(h.doc, {"1", "3"}, {"2", "1"}, ToolContext{});
                ASSERT_TRUE(r.Ok) << r.text().toStdString();
                break;
            }
            case Edit::CopyRange: {
                // Bar 2, where channel 2 begins, copied to beat 2 of bar 1:
                // its first note comes before its set-up on beat 4.
                CopyRangeEntries e{{"2", "1"}, {"3", "1"}, {"1", "2"}};
                const ToolResult r = CopyRange(h.doc, e, ToolContext{});
                ASSERT_TRUE(r.Ok) << r.text().toStdString();
                break;
            }
            case Edit::Split: {
                const DrumToolResult r = splitKick(h, m.code, QStringLiteral("11"));
                ASSERT_TRUE(r.Changed) << r.Messages.join(' ').toStdString();
                want[10] = beforeState.at(9);
                // The new channel's kit comes with both bank selects, the
                // kit's MSB (0 where channel 10 has none) and LSB 0.
                want[10].try_emplace(0, 0);
                want[10][32] = 0;
                channels.insert(10);
                break;
            }
            }

            const QByteArray edited = saved(h, dir.filePath("edited.mid"));
            const std::vector<ScannedEvent> order = keyboardOrder(edited);
            if (!songTool) {
                const uint8_t on = row.edit == Edit::DrawElsewhere ? 0x91 : 0x90;
                const auto n = std::find_if(order.begin(), order.end(), [on](const ScannedEvent& e) {
                    return e.status == on && uint8_t(e.data[1]) > 0;
                });
                ASSERT_NE(n, order.end());
                EXPECT_EQ(n->tick, target) << "the edited channel's first note";
            }
            expectStartOrder(order, m.reset, want, "the saved file");
            expectStartOrder(playFromStart(h, m.code, channels), m.reset, want, "PLAY from the start");

            // Saved, opened and saved again: the same bytes. (A range copy or
            // delete and a split add program changes whose bank pairs the
            // next open makes anew, whatever the order.)
            if (!songTool) {
                HeadlessSong again(m.code);
                ASSERT_TRUE(again.open(dir.filePath("edited.mid")));
                const QByteArray second = saved(again, dir.filePath("again.mid"));
                if (row.edit == Edit::MoveStrip) {
                    // Every note of the channel moved back leaves the song's
                    // end where it was, and the open ends it behind its last
                    // note: from there on the saves are alike.
                    HeadlessSong third(m.code);
                    ASSERT_TRUE(third.open(dir.filePath("again.mid")));
                    EXPECT_TRUE(saved(third, dir.filePath("third.mid")) == second) << "the third save differs";
                } else {
                    EXPECT_TRUE(second == edited) << "the second save differs";
                }
            }

            if (noUndo) continue;
            undo();
            ASSERT_TRUE(undone);
            EXPECT_TRUE(saved(h, dir.filePath("undone.mid")) == before) << "Undo does not give the song back";
            if (row.edit == Edit::Logical) {
                // A second pass, discarded: the song as the editor opened it.
                ASSERT_TRUE(logicalMoveBack().ran);
                ASSERT_TRUE(logical.DiscardAll());
                EXPECT_TRUE(saved(h, dir.filePath("discarded.mid")) == before) << "discarding does not give the song back";
            }
            if (songTool || row.edit == Edit::Logical) continue;
            // The key editor's second Undo redoes the edit; discarding its
            // changes gives the song back as the editor opened it.
            ASSERT_TRUE(keys.Undo());
            EXPECT_TRUE(saved(h, dir.filePath("redone.mid")) == edited) << "the redo differs from the edit";
            ASSERT_TRUE(keys.RestoreOriginal());
            EXPECT_TRUE(saved(h, dir.filePath("discarded.mid")) == before) << "discarding does not give the song back";
        }
    }
}

}  // namespace startorder

namespace startorder {
namespace {

// 480 ticks per quarter, 4/4: channel 1 sets volume, pan and program at
// tick 0 and plays from bar 2; channel 10 sets its volume at tick 0 and,
// with `clicks`, counts in with four side sticks before its kick at bar 2.
QByteArray countInSong(bool clicks)
{
    const uint32_t end = 8 * kBar;
    const QByteArray t0 = meta(0, 0x58, bytes({4, 2, 24, 8})) + meta(0, 0x51, bytes({0x00, 0xC3, 0x50})) + eot(end);
    const QByteArray t1 = ev(0, {0xB0, 7, 100}) + ev(0, {0xB0, 10, 40}) + ev(0, {0xC0, 5}) + ev(kBar, {0x90, 60, 100}) +
                          ev(480, {0x80, 60, 0}) + ev(4 * kBar, {0x90, 62, 100}) + ev(480, {0x80, 62, 0}) +
                          eot(end - 5 * kBar - 960);
    QByteArray t2 = ev(0, {0xB9, 7, 110});
    uint32_t at = 0;
    if (clicks)
        for (uint32_t k = 0; k < 4; ++k) {
            t2 += ev(480 * k - at, {0x99, 37, 100}) + ev(60, {0x89, 37, 0});
            at = 480 * k + 60;
        }
    t2 += ev(kBar - at, {0x99, 36, 100}) + ev(60, {0x89, 36, 0}) + eot(end - kBar - 60);
    return header(1, 3, 480) + chunk(t0) + chunk(t1) + chunk(t2);
}

}  // namespace

// With "Remove Count In" the load places the reset and the set-up for the
// song without its clicks, where its next open finds them: the second save
// gives the first one's bytes, and the keyboard gets the reset first and
// each channel's values at its first note as in the song without a count-in.
TEST(StartOrderAfterEdits, ACountInRemovedOnOpenLeavesTheResetAndTheSetUpWhereTheNextOpenPutsThem)
{
    for (const auto& m : kResetModels) {
        SCOPED_TRACE("model " + std::to_string(m.code));
        QTemporaryDir dir;
        const QString in = dir.filePath("in.mid"), plain = dir.filePath("plain.mid");
        ASSERT_TRUE(writeFileBytes(in, countInSong(true)));
        ASSERT_TRUE(writeFileBytes(plain, countInSong(false)));
        SettingsValues settings;
        settings.RemoveCountIn = true;
        HeadlessSong h(m.code, settings);
        ASSERT_TRUE(h.open(in)) << h.Loaded.Message.toStdString();
        const QByteArray once = saved(h, dir.filePath("once.mid"));
        int sideSticks = 0;
        for (const ScannedEvent& e : keyboardOrder(once)) sideSticks += e.status == 0x99 && uint8_t(e.data[0]) == 37;
        EXPECT_EQ(sideSticks, 0) << "the count-in stays";
        HeadlessSong again(m.code, settings);
        ASSERT_TRUE(again.open(dir.filePath("once.mid")));
        EXPECT_TRUE(saved(again, dir.filePath("twice.mid")) == once) << "the second save differs";

        HeadlessSong without(m.code);
        ASSERT_TRUE(without.open(plain));
        const ChannelState want = atFirstNotes(keyboardOrder(saved(without, dir.filePath("plain-saved.mid"))), m.reset);
        expectStartOrder(keyboardOrder(once), m.reset, want, "the first save");
    }
}

// A real song on the Tyros 5: channel 4's first note moved by the key editor
// from tick 128 to the downbeat, ahead of its volume, pan and reverb at
// tick 1 and its program at tick 127. The saved file hands the channel its
// set-up before the note; a second save, Undo and the undo's redo give the
// bytes back.
TEST(StartOrderAfterEdits, AFirstNoteMovedToTheDownbeatOfARealSongGetsItsSetUpAheadOfIt)
{
    const QString file = QString::fromLatin1(kCorpus) + "/the_hobo_redfarn.mid";
    ASSERT_TRUE(QFile::exists(file)) << "the openmsx songs are installed by scripts/setup";
    QTemporaryDir dir;
    HeadlessSong h(74);
    ASSERT_TRUE(h.open(file)) << h.Loaded.Message.toStdString();
    const QByteArray before = saved(h, dir.filePath("before.mid"));
    ChannelState want = atFirstNotes(keyboardOrder(before), kXgOn);
    ASSERT_EQ(want.at(3).at(7), 93);
    ASSERT_EQ(want.at(3).at(128), 37);
    KeyEditSession keys(h.doc);
    keys.Open(2);
    PtrMidiEvent first = firstNoteOf(h.song, 2);
    ASSERT_TRUE(first && (first->Command & 0x0F) == 3 && first->Position == 128);
    ASSERT_TRUE(keys.NoteMoved(first, first->Value[0], 0));
    const QByteArray edited = saved(h, dir.filePath("edited.mid"));
    const std::vector<ScannedEvent> order = keyboardOrder(edited);
    expectStartOrder(order, kXgOn, want, "the saved file");
    const auto note = std::find_if(order.begin(), order.end(), [](const ScannedEvent& e) {
        return e.status == 0x93 && uint8_t(e.data[1]) > 0;
    });
    ASSERT_NE(note, order.end());
    EXPECT_EQ(note->tick, 0);

    HeadlessSong again(74);
    ASSERT_TRUE(again.open(dir.filePath("edited.mid")));
    EXPECT_TRUE(saved(again, dir.filePath("again.mid")) == edited) << "the second save differs";
    ASSERT_TRUE(keys.Undo());
    EXPECT_TRUE(saved(h, dir.filePath("undone.mid")) == before) << "Undo does not give the song back";
    ASSERT_TRUE(keys.Undo());
    EXPECT_TRUE(saved(h, dir.filePath("redone.mid")) == edited) << "the redo differs from the edit";
}

}  // namespace startorder

namespace startorder {

// Stopped ahead of a channel's set-up, an edit brings the channel's first
// note to the start: the set-up goes ahead of it, behind where the song
// stands, where playing on from there never meets it. The values the strip
// shows from it wait for the next start, as a strip control moved while
// stopped; a set-up that stood behind the place already needs nothing.
TEST(StartOrderAfterEdits, ASetUpTheRestoreBringsBehindThePlaceWaitsForTheNextStart)
{
    const struct {
        int32_t at;  // ms; the set-up stands at 150 ms
        bool kept;
    } places[] = {{50, true}, {500, false}};
    for (const auto& w : places) {
        SCOPED_TRACE("stopped at " + std::to_string(w.at) + " ms");
        QTemporaryDir dir;
        const QString in = dir.filePath("in.mid");
        ASSERT_TRUE(writeFileBytes(in, tableSong(960, 0, 960, true)));
        HeadlessSong h(0);
        ASSERT_TRUE(h.open(in)) << h.Loaded.Message.toStdString();
        playertest::Recorder rec;
        std::vector<TMidiRouting> routes;
        std::unique_ptr<TMidiPlayer> player = playertest::attachedFakePlayer(h.doc, routes, rec);
        player->SongLength = h.Loaded.SongLength;
        player->MoveToTimePosition(w.at);
        ASSERT_EQ(player->TimePosition, w.at);
        KeyEditSession keys(h.doc);
        keys.Open(2);
        PtrMidiEvent first = firstNoteOf(h.song, 2);
        ASSERT_TRUE(first && (first->Command & 0x0F) == 1);
        ASSERT_TRUE(keys.NoteMoved(first, first->Value[0], 0));
        const TRealtimeChannel& rt = player->Realtime[1];
        EXPECT_EQ(rt.Ctrl[7], w.kept ? 90 : -1);
        EXPECT_EQ(rt.Ctrl[10], w.kept ? 100 : -1);
        EXPECT_EQ(rt.Patch, w.kept ? 24 : -1);
    }
}

// A channel that changes its sound and volume before its first note: a note
// drawn on the downbeat gets the whole set-up ahead of it, the later values
// last, so they are what the keyboard plays from the start and what the
// strip shows there, stopped at the start or back at it after the edit.
TEST(StartOrderAfterEdits, ALaterValueTheRestoreBringsToTheStartIsTheStrips)
{
    const uint32_t end = 4 * kBar;
    const QByteArray t0 = meta(0, 0x58, bytes({4, 2, 24, 8})) + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + eot(end);
    const QByteArray t1 = ev(0, {0xC0, 5}) + ev(0, {0xB0, 7, 100}) + ev(960, {0xC0, 9}) + ev(0, {0xB0, 7, 80}) +
                          ev(960, {0x90, 60, 100}) + ev(240, {0x80, 60, 0}) + eot(end - 2160);
    const QByteArray song = header(1, 2, 480) + chunk(t0) + chunk(t1);
    for (const auto& m : kResetModels)
        for (const int32_t at : {0, 500}) {
            SCOPED_TRACE("model " + std::to_string(m.code) + ", stopped at " + std::to_string(at) + " ms");
            QTemporaryDir dir;
            const QString in = dir.filePath("in.mid");
            ASSERT_TRUE(writeFileBytes(in, song));
            HeadlessSong h(m.code);
            ASSERT_TRUE(h.open(in)) << h.Loaded.Message.toStdString();
            playertest::Recorder rec;
            std::vector<TMidiRouting> routes;
            std::unique_ptr<TMidiPlayer> player = playertest::attachedFakePlayer(h.doc, routes, rec);
            player->SongLength = h.Loaded.SongLength;
            player->MoveToTimePosition(at);
            KeyEditSession keys(h.doc);
            keys.Open(1);
            ASSERT_TRUE(keys.NoteInserted(0, 72, false, 1));
            const ChannelState played = atFirstNotes(keyboardOrder(saved(h, dir.filePath("edited.mid"))), m.reset);
            ASSERT_TRUE(played.count(0));
            EXPECT_EQ(played.at(0).at(128), 9);
            EXPECT_EQ(played.at(0).at(7), 80);
            if (at > 0) player->MoveToTimePosition(0);  // back at the start
            const TMidiChannelData& d = h.song.MidiData[0];
            EXPECT_EQ(d.Patch, 9) << "the strip's sound";
            EXPECT_EQ(d.CtrlArray[7].CtrlValue, 80) << "the strip's volume";
            // What a reopen shows.
            HeadlessSong again(m.code);
            ASSERT_TRUE(again.open(dir.filePath("edited.mid")));
            EXPECT_EQ(again.song.MidiData[0].Patch, 9);
            EXPECT_EQ(again.song.MidiData[0].CtrlArray[7].CtrlValue, 80);
        }
}

}  // namespace startorder

namespace startorder {

// The logical editor moving every event of a channel earlier (its set-up
// too): the set-up that stood just behind the reset lands at tick 0, where
// a moved event goes ahead of the events already there, the reset among
// them. Its first note moves as well, but stays behind the reset. The
// keyboard still gets the reset first, then the set-up, then the note.
TEST(StartOrderAfterEdits, TheLogicalEditorMovingASetUpAheadOfTheResetLeavesItBehindTheReset)
{
    for (const auto& m : kResetModels) {
        SCOPED_TRACE("model " + std::to_string(m.code));
        QTemporaryDir dir;
        const QString in = dir.filePath("in.mid");
        ASSERT_TRUE(writeFileBytes(in, tableSong(480)));
        HeadlessSong h(m.code);
        ASSERT_TRUE(h.open(in)) << h.Loaded.Message.toStdString();
        const QByteArray before = saved(h, dir.filePath("before.mid"));
        const ChannelState want = atFirstNotes(keyboardOrder(before), m.reset);
        LogicalSession logical(h.doc);
        logical.Open(1, LogicalSource{});
        LogicalEntries e;  // every event type, everywhere in the bar
        e.positionChange = ChangeOp::Minus;
        e.positionAmount = QStringLiteral("100");
        const LogicalSession::Outcome o = logical.Execute(e, QLocale::c(), false);
        ASSERT_TRUE(o.ran && o.result.counter > 0) << o.message.toStdString();
        ASSERT_EQ(firstNoteOf(h.song, 1)->Position, 380);
        expectStartOrder(keyboardOrder(saved(h, dir.filePath("edited.mid"))), m.reset, want, "the saved file");
        expectStartOrder(playFromStart(h, m.code, {0, 1, 9}), m.reset, want, "PLAY from the start");
        ASSERT_TRUE(logical.Undo());
        EXPECT_TRUE(saved(h, dir.filePath("undone.mid")) == before) << "Undo does not give the song back";
    }
}

}  // namespace startorder
