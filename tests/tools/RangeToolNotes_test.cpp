// Delete and copy range on notes that one open flag per key cannot follow:
// doubled notes (mixer-style doubled parts), a key struck again while it
// still sounds, a note across the range's end copied right behind the range.
// The result is read back by the independent scanner: every note-on keeps
// its note-off and each note is where the tool puts it.
#include "support/TestUtil.h"
#include "tools/CopyRange.h"
#include "tools/DeleteRange.h"
#include "tools/ToolTestUtil.h"

#include <set>

using namespace vlx;
using namespace tooltest;
using testutil::NoteTuple;

namespace {

std::vector<Ev> conductorOnly() { return {tempo(0, 500000), meter(0, 4, 2)}; }

// Mixer-style doubled parts at 384 ticks per quarter (a bar is 1536): key 60
// twice at once, both ends at one tick, the last ones 4 ticks before bar 3;
// then single notes of the same key every quarter.
QByteArray doubledPartsSong()
{
    std::vector<Ev> t;
    for (auto [s, e] : {std::pair{1536, 2108}, {2112, 2684}, {2688, 3068}})
        t.insert(t.end(), {on(s, 0, 60), on(s, 0, 60), off(e, 0, 60), off(e, 0, 60)});
    for (int x = 3072; x < 8 * 1536; x += 384) t.insert(t.end(), {on(x, 0, 60), off(x + 380, 0, 60)});
    return smf(384, {conductorOnly(), t});
}

// Key 64 struck at 3000 and again at 4100 while it sounds; the first note-off
// (4300) ends the older note, the second (8000) the newer one. Ten bars.
QByteArray restrikeSong()
{
    return smf(480, {conductorOnly(),
                     {on(3000, 0, 64), on(4100, 0, 64, 90), off(4300, 0, 64), off(8000, 0, 64), cc(10 * kBar - 10, 0, 121, 0)}});
}

// Key 70 from 5000 to 6500, across bar 4 (5760), with nothing else near it.
QByteArray acrossTheEndSong()
{
    return smf(480, {conductorOnly(),
                     {on(0, 0, 61), off(480, 0, 61), on(kBar, 0, 62), off(kBar + 480, 0, 62), on(5000, 0, 70),
                      off(6500, 0, 70), on(6 * kBar, 0, 67), off(6 * kBar + 480, 0, 67), cc(8 * kBar - 10, 0, 121, 0)}});
}

std::vector<NoteTuple> sorted(std::vector<NoteTuple> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(RangeToolNotes, EveryNoteKeepsItsEndWhereTheToolPutsIt)
{
    std::vector<NoteTuple> doubledAfterDelete = {{0, 60, 1536, 2108}, {0, 60, 2112, 2684}, {0, 60, 2688, 3068}};
    // Bars 3 and 4 (3072 to 6144) go; the quarter notes from 6144 on move back by 3072.
    for (int x = 6144; x < 8 * 1536; x += 384) doubledAfterDelete.emplace_back(0, 60, x - 3072, x + 380 - 3072);
    const int F = 2 * kBar, T = 4 * kBar, Dst = 5 * kBar, L = T - F, S = Dst - F;
    struct Case {
        const char* what;
        QByteArray song;
        std::function<ToolResult(SongDocument&)> run;
        std::vector<NoteTuple> want;
    };
    const std::vector<Case> cases = {
        // Both note-offs just before the range stay; the doubled notes are
        // then one note each, as the overlap repair makes every doubled note.
        {"doubled notes before a deleted range", doubledPartsSong(),
         [](SongDocument& d) { return DeleteRange(d, {"3", "1"}, {"5", "1"}, ToolContext{}); }, doubledAfterDelete},
        // The older note ends at the cut; the newer, struck inside the range
        // and sounding on after it, starts again at the cut.
        {"a re-strike inside a deleted range", restrikeSong(),
         [](SongDocument& d) { return DeleteRange(d, {"3", "1"}, {"5", "1"}, ToolContext{}); },
         {{0, 64, 3000, F - 1}, {0, 64, F, 8000 - L}}},
        // The block gets both notes: the older starts again at the block and
        // keeps its copied end, the newer ends with the block. Where two
        // notes of the key overlap, the older ends one tick before the newer.
        {"a re-strike inside a copied range", restrikeSong(),
         [](SongDocument& d) {
             CopyRangeEntries e{{"3", "1"}, {"5", "1"}, {"6", "1"}};
             return CopyRange(d, e, ToolContext{});
         },
         {{0, 64, 3000, 4099}, {0, 64, 4100, 8000}, {0, 64, Dst, 4100 + S - 1}, {0, 64, 4100 + S, Dst + L - 1}}},
        // Copied right behind the range: the note is cut at the range's end,
        // copied whole into the block and starts again after it; nothing the
        // copy creates at the destination is copied along.
        {"a note across the end of a range copied behind itself", acrossTheEndSong(),
         [](SongDocument& d) {
             CopyRangeEntries e{{"2", "1"}, {"4", "1"}, {"2", "1"}};
             return CopyRange(d, e, ToolContext{});
         },
         {{0, 61, 0, 480},
          {0, 62, kBar, kBar + 480},
          {0, 62, kBar + 3 * kBar - kBar, kBar + 480 + 2 * kBar},
          {0, 67, 6 * kBar + 2 * kBar, 6 * kBar + 480 + 2 * kBar},
          {0, 70, 5000, 3 * kBar - 1},
          {0, 70, 5000 + 2 * kBar, 5 * kBar - 1},
          {0, 70, 5 * kBar, 6500 + 2 * kBar}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SongDocument doc;
        load(doc, c.song);
        const ToolResult r = c.run(doc);
        ASSERT_TRUE(r.Ok) << r.text().toStdString();
        EXPECT_TRUE(r.Messages.isEmpty()) << r.text().toStdString();  // the note check found nothing
        EXPECT_EQ(testutil::scanNotes(save(doc.song())), sorted(c.want));
    }
}

// The overlap repair after a range tool removes the second of two notes
// struck at once. A holder registered with the document (an open key
// editor's selected note, the player's last event) may name exactly that
// note: it lets go of it before it is freed, as with every other removal.
TEST(RangeToolNotes, OverlapRepairClearsEveryRegisteredReference)
{
    SongDocument doc;
    load(doc, doubledPartsSong());
    // Both note-ons of key 60 at 1536 and the note-offs after them.
    std::vector<PtrMidiEvent> held;
    for (PtrMidiEvent p = doc.song().MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
        if (p->DType == 1 && p->Position >= 1536 && p->Position <= 2108) held.push_back(p);
    ASSERT_EQ(held.size(), 4u);
    ReferenceRegistration holder(doc, [&held](const EventPointerVisitor& fn) {
        for (PtrMidiEvent& p : held) fn(p);
    });

    const ToolResult r = DeleteRange(doc, {"3", "1"}, {"5", "1"}, ToolContext{});
    ASSERT_TRUE(r.Ok) << r.text().toStdString();

    std::set<PtrMidiEvent> live;
    for (const TMyTrack& t : doc.song().MidiTrack)
        for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent) live.insert(p);
    int kept = 0;
    for (PtrMidiEvent p : held) {
        if (!p) continue;
        EXPECT_TRUE(live.count(p)) << "a registered reference names a freed event";
        ++kept;
    }
    // One note of the pair stays and is still named; the other went with its note-off.
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(testutil::scanNotes(save(doc.song()))[0], NoteTuple(0, 60, 1536, 2108));
}
