// Delete range and copy range on every song of the corpus, opened as the
// program opens it: the undo gives back the very bytes, and a copy lengthens
// the song by exactly the range and leaves what lies before it alone.
#include "support/TestUtil.h"
#include "app/SongIO.h"
#include "core/SongTime.h"
#include "tools/CopyRange.h"
#include "tools/DeleteRange.h"
#include "tools/EditUndo.h"
#include "tools/ToolTestUtil.h"

#include <QDir>

using namespace vlx;
using namespace tooltest;

namespace {

using testutil::kCorpus;

QStringList corpus()
{
    return QDir(kCorpus).entryList({"*.mid"}, QDir::Files, QDir::Name);
}

bool open(SongDocument& doc, const QString& name)
{
    HeadlessSong h(0);
    if (!h.open(QString(kCorpus) + "/" + name)) return false;
    doc.song() = std::move(h.song);
    return true;
}

ToolContext quiet()
{
    ToolContext ctx;
    ctx.AskYesNo = [](const QString&) { return false; };
    return ctx;
}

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
        // Notes that end before the destination's window are untouched.
        auto early = [&](const QByteArray& file) {
            std::vector<testutil::NoteTuple> out;
            for (const auto& n : testutil::scanNotes(file))
                if (std::get<3>(n) >= 0 && std::get<3>(n) < limit) out.push_back(n);
            return out;
        };
        const QByteArray after = save(s);
        const auto a = early(after), bf = early(before);
        std::vector<testutil::NoteTuple> gone, added;
        std::set_difference(bf.begin(), bf.end(), a.begin(), a.end(), std::back_inserter(gone));
        std::set_difference(a.begin(), a.end(), bf.begin(), bf.end(), std::back_inserter(added));
        EXPECT_TRUE(gone.empty() && added.empty()) << testing::PrintToString(gone) << " became " << testing::PrintToString(added)
                                                   << " limit " << limit;
        ASSERT_TRUE(UndoSongTool(doc));
        EXPECT_EQ(save(s), before);
        ++run;
    }
    EXPECT_GT(run, 20);
}
