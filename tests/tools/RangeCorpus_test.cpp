// Delete range and copy range on every song of the corpus, opened as the
// program opens it: the undo gives back the very bytes, a copy lengthens the
// song by exactly the range and leaves what lies before it alone, and no
// note gets stuck, shorter or lost, in the song and in its format 0 copy.
#include "support/TestUtil.h"
#include "app/SongIO.h"
#include "core/SongTime.h"
#include "tools/CopyRange.h"
#include "tools/DeleteRange.h"
#include "tools/EditUndo.h"
#include "tools/ToolTestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <deque>
#include <map>
#include <set>

using namespace vlx;
using namespace tooltest;

namespace {

using testutil::kCorpus;

QStringList corpus()
{
    return QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
}

bool openPath(SongDocument& doc, const QString& path)
{
    HeadlessSong h(0);
    if (!h.open(path)) return false;
    doc.song() = std::move(h.song);
    return true;
}

bool open(SongDocument& doc, const QString& name) { return openPath(doc, QString(kCorpus) + "/" + name); }

ToolContext quiet()
{
    ToolContext ctx;
    ctx.AskYesNo = [](const QString&) { return false; };
    return ctx;
}

}  // namespace

namespace {

// How a saved file plays, read by the independent scanner: per (track chunk,
// channel, key) the ticks its notes cover, joined where they touch or leave
// one tick free (the tick the overlap repair takes from a note before a
// note-on of its key); every note-on tick (one a tick after another of its
// key is the same start: the overlap repair takes such a doubled note away);
// the note-ons that never end.
using Span = std::pair<int64_t, int64_t>;
using Sounding = std::map<std::tuple<int, int, int>, std::vector<Span>>;
using Start = std::tuple<int, int, int, int64_t>;

struct Played {
    Sounding spans;
    std::set<Start> starts;
    int stuck = 0;
};

Played playedOf(const QByteArray& file)
{
    Played out;
    const auto tracks = testutil::scanSmf(file).tracks;
    for (size_t t = 0; t < tracks.size(); ++t)
        testutil::pairNotes(
            tracks[t], false,
            [&](int ch, int key, int64_t on, int64_t off) {
                if (off < 0) ++out.stuck;
                else out.spans[{int(t), ch, key}].emplace_back(on, off);
            },
            [&](int ch, int key, int64_t tick) { out.starts.emplace(int(t), ch, key, tick); });
    for (auto& [k, spans] : out.spans) {
        std::sort(spans.begin(), spans.end());
        std::vector<Span> joined;
        for (const Span& x : spans) {
            if (!joined.empty() && x.first <= joined.back().second + 1) joined.back().second = std::max(joined.back().second, x.second);
            else joined.push_back(x);
        }
        spans = joined;
    }
    for (auto it = out.starts.begin(); it != out.starts.end();) {
        const auto& [t, ch, key, tick] = *it;
        it = out.starts.count({t, ch, key, tick - 1}) ? out.starts.erase(it) : std::next(it);
    }
    return out;
}

// The spans within [from, to), moved by `shift`.
Sounding window(const Sounding& s, int64_t from, int64_t to, int64_t shift)
{
    Sounding out;
    for (const auto& [k, spans] : s)
        for (const Span& x : spans) {
            const int64_t a = std::max(x.first, from), b = std::min(x.second, to);
            if (a < b) out[k].emplace_back(a + shift, b + shift);
        }
    return out;
}

// The starts within [from, to), moved by `shift`.
std::set<Start> window(const std::set<Start>& s, int64_t from, int64_t to, int64_t shift)
{
    std::set<Start> out;
    for (const auto& [t, ch, key, tick] : s)
        if (tick >= from && tick < to) out.emplace(t, ch, key, tick + shift);
    return out;
}

// One comparison: the song before in [from, to) moved by `shift` sounds as
// the song after does there.
struct Stretch {
    int64_t from, to, shift;
};

}  // namespace

TEST(RangeCorpus, DeleteRangeThenUndoGivesTheSavedBytes)
{
    const QStringList files = corpus();
    ASSERT_FALSE(files.isEmpty()) << "the openttd-openmsx package is missing (scripts/setup installs it)";
    int run = 0;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        SongDocument doc;
        ASSERT_TRUE(open(doc, name));
        Song& s = doc.song();
        int32_t m = 0, b = 0;
        ASSERT_TRUE(GetMeasureBeatFromSongPos(s, s.TickPositionOfFirstNote, m, b));
        const int from = std::max(3, m + 1);
        if (from + 3 > s.MaxSongPositionMeasure) continue;
        const QByteArray before = save(s);
        const int32_t endBefore = s.MaxSongPosition;
        const ToolResult r = DeleteRange(doc, {QString::number(from), "1"}, {QString::number(from + 2), "1"}, quiet());
        ASSERT_TRUE(r.Ok) << r.text().toStdString();
        EXPECT_LT(s.MaxSongPosition, endBefore);
        ASSERT_TRUE(UndoSongTool(doc));
        EXPECT_EQ(save(s), before);
        ++run;
    }
    EXPECT_GT(run, 20);
}

TEST(RangeCorpus, CopyBarsTwoAndThreeAfterBarFiveLengthensByTheRange)
{
    int run = 0;
    for (const QString& name : corpus()) {
        SCOPED_TRACE(name.toStdString());
        SongDocument doc;
        ASSERT_TRUE(open(doc, name));
        Song& s = doc.song();
        if (s.MaxSongPositionMeasure < 8) continue;
        const auto F = ConvertRangePosition(s, 2, 1), T = ConvertRangePosition(s, 4, 1), D = ConvertRangePosition(s, 6, 1);
        ASSERT_TRUE(F && T && D);
        const int32_t limit = D->Ticks - s.CopyQuantWindow;
        const QByteArray before = save(s);
        const int32_t endBefore = s.MaxSongPosition;
        CopyRangeEntries e{{"2", "1"}, {"4", "1"}, {"6", "1"}};
        const ToolResult r = CopyRange(doc, e, quiet());
        ASSERT_TRUE(r.Ok) << r.text().toStdString();
        EXPECT_EQ(s.MaxSongPosition, endBefore + (T->Ticks - F->Ticks));
        // Before the destination's window every key sounds and starts as
        // before (the overlap repair may free the one tick before a re-strike).
        const QByteArray after = save(s);
        const Played a = playedOf(before), b = playedOf(after);
        EXPECT_EQ(window(a.spans, 0, limit, 0), window(b.spans, 0, limit, 0)) << " limit " << limit;
        EXPECT_EQ(window(a.starts, 0, limit, 0), window(b.starts, 0, limit, 0)) << " limit " << limit;
        ASSERT_TRUE(UndoSongTool(doc));
        EXPECT_EQ(save(s), before);
        ++run;
    }
    EXPECT_GT(run, 20);
}

// Delete and copy range on every song of the corpus and on its format 0 copy:
// no note-on loses its note-off, and away from the edges of the edit every
// key sounds as before, at its new place (a note is never shorter than
// before, a note-on never lost), read back by the independent scanner.
TEST(RangeCorpus, NoStuckShortOrLostNotesInEitherFormat)
{
    const QStringList files = corpus();
    ASSERT_FALSE(files.isEmpty());
    QTemporaryDir dir;
    struct Op {
        const char* what;
        RangeEntry from, to, dest;  // no destination: delete
    };
    const Op ops[] = {
        {"delete 3.1-5.1", {"3", "1"}, {"5", "1"}, {}},
        {"delete 4.3-6.2", {"4", "3"}, {"6", "2"}, {}},
        {"copy 2.1-4.1 behind itself", {"2", "1"}, {"4", "1"}, {"2", "1"}},
        {"copy 2.1-3.3 to 6.1", {"2", "1"}, {"3", "3"}, {"6", "1"}},
    };
    int runs = 0;
    for (const QString& name : files) {
        for (const int format : {1, 0}) {
            SCOPED_TRACE(name.toStdString() + " format " + std::to_string(format));
            QString path = QString(kCorpus) + "/" + name;
            if (format == 0) {
                HeadlessSong h(0);
                ASSERT_TRUE(h.open(path));
                path = dir.path() + "/f0_" + name;
                ASSERT_TRUE(h.save(0, path).ok());
            }
            SongDocument doc;
            ASSERT_TRUE(openPath(doc, path));
            Song& s = doc.song();
            if (s.MaxSongPositionMeasure < 9) continue;
            const QByteArray before = save(s);
            const Played a = playedOf(before);
            for (const Op& op : ops) {
                SCOPED_TRACE(op.what);
                const auto F = ConvertRangePosition(s, op.from.Measure, op.from.Beat);
                const auto T = ConvertRangePosition(s, op.to.Measure, op.to.Beat);
                const auto D = ConvertRangePosition(s, op.dest.Measure == op.from.Measure ? op.to.Measure : op.dest.Measure,
                                                    op.dest.Beat);
                ASSERT_TRUE(F && T);
                // (the delete refuses to cut before the first note)
                if (op.dest.Measure.isEmpty() && F->Ticks < s.TickPositionOfFirstNote) continue;
                const int64_t W = s.CopyQuantWindow, L = T->Ticks - F->Ticks;
                ToolResult r;
                std::vector<Stretch> same;
                if (op.dest.Measure.isEmpty()) {
                    r = DeleteRange(doc, op.from, op.to, quiet());
                    same = {{0, F->Ticks - W, 0}, {T->Ticks + W, INT64_MAX / 2, -L}};
                } else {
                    ASSERT_TRUE(D);
                    CopyRangeEntries e{op.from, op.to, op.dest};
                    r = CopyRange(doc, e, quiet());
                    const int64_t Dst = D->Ticks, S = Dst - F->Ticks;
                    same = {{0, Dst - W, 0}, {F->Ticks + W, T->Ticks - W, S}, {Dst + W, INT64_MAX / 2, L}};
                }
                ASSERT_TRUE(r.Ok) << r.text().toStdString();
                // The note check finds nothing in a song that had no stuck note.
                if (a.stuck == 0) EXPECT_TRUE(r.Messages.isEmpty()) << r.text().toStdString();
                const Played b = playedOf(save(s));
                EXPECT_LE(b.stuck, a.stuck);
                for (const Stretch& x : same) {
                    EXPECT_EQ(window(a.spans, x.from, x.to, x.shift), window(b.spans, x.from + x.shift, x.to + x.shift, 0))
                        << "ticks " << x.from << " to " << x.to << " moved by " << x.shift;
                    const auto was = window(a.starts, x.from, x.to, x.shift), is = window(b.starts, x.from + x.shift, x.to + x.shift, 0);
                    std::vector<Start> lost, gained;
                    std::set_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(lost));
                    std::set_difference(is.begin(), is.end(), was.begin(), was.end(), std::back_inserter(gained));
                    EXPECT_TRUE(lost.empty() && gained.empty()) << "note-ons from " << x.from << " to " << x.to << ": lost "
                                                                << testing::PrintToString(lost) << ", gained "
                                                                << testing::PrintToString(gained);
                }
                ASSERT_TRUE(UndoSongTool(doc));  // the next edit starts from the song as opened
                ++runs;
            }
        }
    }
    EXPECT_GT(runs, 150);
}
