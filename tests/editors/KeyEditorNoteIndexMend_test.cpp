// After an edit that says which ticks it touched, the key editor's note index
// mends those places instead of reading the whole track again. The mended
// index must answer every question exactly as one built afresh from the
// list; an edit that does not say (an undo) must not be mended at all.
#include "core/NotePairing.h"
#include "core/SongBuilder.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "editors/keyedit/KeyEditSession.h"
#include "editors/keyedit/KeyEditorView.h"
#include "editors/keyedit/NoteReachIndex.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>

using namespace vlx;
using namespace songbuilder;

namespace {

constexpr int32_t kMendBar = 1920;
constexpr int32_t kMendEnd = 40 * kMendBar;

struct MendFixture {
    SongDocument doc;
    KeyEditSession session{doc};

    MendFixture()
    {
        Song& s = doc.song();
        initTwoStripSong(s, kMendEnd / kMendBar, 500000);
        // A note at the list's start and one ending just before its end,
        // a long note and one never let go reaching over most of the song,
        // overlapping notes of one key (paired first in, first out), notes
        // starting together, a controller run, a note of another channel,
        // and many short notes.
        note(40, 0, 200);
        note(48, 100, 30000);
        note(50, 1000, -1);
        for (int32_t at : {3000, 3200, 3400}) note(60, at, at + 1500);
        note(62, 5000, 5400);
        note(64, 5000, 5400);
        note(67, 5000, 5300);
        note(68, 5000, 5500);
        note(66, 5000, 6000, 0x91);
        for (int i = 0; i < 8; ++i) addChannel(s, 1, 0xB0, 7, 10 * i, 6000 + 200 * i);
        for (int i = 0; i < 120; ++i) note(70 + i % 6, 8000 + i * 240, 8000 + i * 240 + 120);
        note(72, kMendEnd - 600, kMendEnd - 10);
        ReloadTempoTimeSign(s);
        SetTimeZones(s);
        SetTimePositions(s);
        for (TMyTrack& t : s.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
        s.MidiFileLoaded = true;
        session.Open(1);
    }
    void note(int key, int32_t on, int32_t off, int command = 0x90)
    {
        addChannel(doc.song(), 1, command, key, 100, on);
        if (off >= 0) addChannel(doc.song(), 1, 0x80 | (command & 0x0F), key, 0, off);
    }
    TMyTrack& trk() { return doc.song().MidiTrack[1]; }
    // The note-on of `key` at `tick` (any tick when -1).
    PtrMidiEvent on(int key, int32_t tick = -1)
    {
        for (PtrMidiEvent e = trk().TrkFirstEvent; e; e = e->NextEvent)
            if (IsNoteOnEvent(*e) && e->Value[0] == key && (tick < 0 || e->Position == tick)) return e;
        ADD_FAILURE() << "no note " << key << " at " << tick;
        return nullptr;
    }
    // A map in which exactly these notes are selected.
    static std::vector<TNoteMapRec> selecting(std::initializer_list<PtrMidiEvent> notes)
    {
        std::vector<TNoteMapRec> map;
        for (PtrMidiEvent n : notes) {
            TNoteMapRec r;
            r.NoteOnEvent = n;
            r.Selected = true;
            map.push_back(r);
        }
        return map;
    }
};

std::string notesText(const std::vector<PtrMidiEvent>& notes)
{
    std::ostringstream out;
    for (PtrMidiEvent n : notes) out << int(n->Value[0]) << "@" << n->Position << " ";
    return out.str();
}

// Where the two indexes answer differently, at every tick next to an event
// of the track (and its note ends); empty when nowhere.
std::string differences(const NoteReachIndex& kept, const NoteReachIndex& fresh, const TMyTrack& trk)
{
    std::set<int32_t> ticks{0, kMendEnd + 100};
    for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent)
        for (int32_t d : {-1, 0, 1}) ticks.insert(e->Position + d);
    std::string out;
    std::vector<PtrMidiEvent> a, b;
    for (int32_t t : ticks) {
        if (kept.FirstFrom(t) != fresh.FirstFrom(t)) out += "first from " + std::to_string(t) + "; ";
        a.clear();
        b.clear();
        kept.Reaching(t, a);
        fresh.Reaching(t, b);
        if (a != b) out += "reaching " + std::to_string(t) + ": " + notesText(a) + "instead of " + notesText(b) + "; ";
        if (out.size() > 600) break;
    }
    return out;
}

}  // namespace

TEST(KeyEditorNoteIndexMend, AMendedIndexAnswersAsOneBuiltAfresh)
{
    MendFixture f;
    KeyEditSession& k = f.session;
    NoteReachIndex kept;
    kept.Build(f.trk(), f.doc.trackEditCount(1));
    // The view mends its own index the same way, through the document.
    KeyEditorView view;
    view.PanelWidth = 1000;
    view.PanelHeight = 400;
    view.QNWidth = 32;
    auto shown = [&](KeyEditorView& v, bool withIndex) {
        const Song& s = f.doc.song();
        v.BuildBarMap(s);
        if (withIndex) v.BuildNoteMaps(s, EditedTrackOf(s, 1), f.doc.trackEditCount(1), &f.doc);
        else v.BuildNoteMaps(s, EditedTrackOf(s, 1));
        std::string out;
        for (const TNoteMapRec& n : v.fNoteMap)
            out += std::to_string(n.NoteOnEvent->Value[0]) + "@" + std::to_string(n.X1) + "-" + std::to_string(n.X2) + " ";
        return out;
    };
    const int32_t lefts[] = {0, 2 * kMendBar, 4 * kMendBar, 15 * kMendBar, 39 * kMendBar};
    for (int32_t left : lefts) {
        view.fLeftPosition = left;
        shown(view, true);
    }

    struct Edit {
        const char* what;
        std::function<bool()> run;
        bool mended;
    };
    const Edit edits[] = {
        {"a note inserted in the middle", [&] { return k.NoteInserted(4000, 61, false, 3) != nullptr; }, true},
        {"a note inserted at the list's start", [&] { return k.NoteInserted(0, 39, false, 3) != nullptr; }, true},
        {"a note inserted just before the end", [&] { return k.NoteInserted(kMendEnd - 300, 73, false, 4) != nullptr; }, true},
        {"a note of an overlapping key inserted among them",
         [&] { return k.NoteInserted(3300, 60, false, 2) != nullptr; }, true},
        {"a note deleted", [&] { return k.NoteDeleted(f.on(62)); }, true},
        {"the first note deleted", [&] { return k.NoteDeleted(f.on(39)); }, true},
        {"the last note deleted", [&] { return k.NoteDeleted(f.on(72, kMendEnd - 600)); }, true},
        {"notes moved later", [&] { return k.MoveSelected(MendFixture::selecting({f.on(64), f.on(70, 8000)}), 700) == 2; },
         true},
        {"a note moved earlier", [&] { return k.MoveSelected(MendFixture::selecting({f.on(71, 8240)}), -8000) == 1; }, true},
        {"a note of the overlapping key dragged elsewhere", [&] { return k.NoteMoved(f.on(60, 3200), 60, 20000); }, true},
        {"a note dragged onto the overlapping key", [&] { return k.NoteMoved(f.on(64), 60, 3100); }, true},
        {"notes lengthened", [&] { return k.LengthenSelected(MendFixture::selecting({f.on(40), f.on(60, 3000)}), 4000) == 2; },
         true},
        {"a note's end dragged", [&] { return k.NoteEndChanged(f.on(48), 12000, 0); }, true},
        {"notes shortened", [&] { return k.ShortenSelected(MendFixture::selecting({f.on(48), f.on(66)}), 300) == 2; }, true},
        {"notes transposed onto a key starting with them",
         [&] { return k.TransposeSelected(MendFixture::selecting({f.on(67)}), 1) == 1; }, true},
        {"positions quantized (a note never let go among them)", [&] { return k.QuantizePositionSelected(MendFixture::selecting({f.on(50), f.on(73)}), 1920) >= 1; },
         true},
        {"a fixed length", [&] { return k.FixedLengthSelected(MendFixture::selecting({f.on(40)}), 60000) == 1; }, true},
        {"notes cut and pasted",
         [&] {
             const PtrMidiEvent a = f.on(74, 8000 + 4 * 240), b = f.on(75, 8000 + 5 * 240);
             for (PtrMidiEvent e : {a, a->NoteOffEvent, b, b->NoteOffEvent}) e->Selected = true;
             const auto map = MendFixture::selecting({a, b});
             return k.Cut(map) > 0 && k.Paste(20 * kMendBar) > 0;
         },
         true},
        {"a note-off alone deleted (its note never let go now)",
         [&] {
             for (PtrMidiEvent e = f.trk().TrkFirstEvent; e; e = e->NextEvent) e->Selected = false;
             f.on(48)->NoteOffEvent->Selected = true;
             k.ExtendedSelection = true;
             const bool removed = k.Remove({}) == 1;
             k.ExtendedSelection = false;
             return removed;
         },
         true},
        {"a velocity", [&] {
             k.VelocityTB_NoteOnEvent = f.on(48);
             return k.SetNoteVelocity(20);
         }, true},
        {"a controller line inserted",
         [&] { return k.InsertLaneLine(LaneKind{1, 7}, 7000, 10, 9000, 100, 2) > 0; }, true},
        {"controllers deleted", [&] { return k.DeleteLaneRange(LaneKind{1, 7}, 6000, 6500) > 0; }, true},
        {"undone", [&] { return k.Undo(); }, false},
        {"redone", [&] { return k.Undo(); }, false},
        {"two edits before the next paint",
         [&] { return k.NoteInserted(2500, 60, false, 1) != nullptr && k.NoteDeleted(f.on(60, 3000)); }, true},
    };
    for (const Edit& e : edits) {
        const uint64_t before = f.doc.trackEditCount(1);
        ASSERT_TRUE(e.run()) << e.what;
        const uint64_t now = f.doc.trackEditCount(1);
        ASSERT_NE(now, before) << e.what;
        const std::optional<TickSpan> span = f.doc.trackEditSpan(1, before);
        EXPECT_EQ(span.has_value(), e.mended) << e.what;
        if (span && e.mended) {
            EXPECT_TRUE(kept.Mend(f.trk(), now, *span)) << e.what;
        } else {
            kept.Build(f.trk(), now);
        }
        EXPECT_TRUE(kept.CurrentFor(f.trk(), now)) << e.what;
        NoteReachIndex fresh;
        fresh.Build(f.trk(), now);
        EXPECT_EQ(differences(kept, fresh, f.trk()), "") << "after " << e.what;
        for (int32_t left : lefts) {
            view.fLeftPosition = left;
            KeyEditorView walked = view;
            EXPECT_EQ(shown(view, true), shown(walked, false)) << "after " << e.what << ", view at " << left;
        }
    }
}

// What an edit names and what it does not: the ticks of nested edits inside
// one that names them, none for an edit that does not say, and an index kept
// from too many edits ago read afresh.
TEST(KeyEditorNoteIndexMend, TheDocumentTellsOnlyWhatEveryEditSinceSaid)
{
    MendFixture f;
    SongDocument& doc = f.doc;
    const uint64_t start = doc.trackEditCount(1);
    EXPECT_EQ(doc.trackEditSpan(1, start), TickSpan{});
    {
        SongEdit edit(doc, SongEdit::ListSurgery, {1});
        // Nested edits (a deletion) are covered by the enclosing edit's ticks.
        DeleteEvents(doc, 1, {f.on(62)});
        edit.touchTicks(1, TickSpan{5000, 5000});
        edit.touchTicks(1, TickSpan{4000, 4100});
    }
    EXPECT_EQ(doc.trackEditSpan(1, start), (TickSpan{4000, 5000}));
    // Another track's edit says nothing about this one.
    { SongEdit other(doc, SongEdit::ListSurgery, {2}); }
    EXPECT_EQ(doc.trackEditSpan(1, start), (TickSpan{4000, 5000}));
    const uint64_t named = doc.trackEditCount(1);
    { SongEdit silent(doc, SongEdit::ListSurgery, {1}); }
    EXPECT_EQ(doc.trackEditSpan(1, start), std::nullopt);
    EXPECT_EQ(doc.trackEditSpan(1, named), std::nullopt);
    const uint64_t afterSilent = doc.trackEditCount(1);
    {
        // Ticks told for a track the edit does not name, or by an edit of every track, narrow nothing.
        SongEdit all(doc, SongEdit::ListSurgery);
        all.touchTicks(1, TickSpan{0, 10});
    }
    EXPECT_EQ(doc.trackEditSpan(1, afterSilent), std::nullopt);
    const uint64_t afterAll = doc.trackEditCount(1);
    for (int i = 0; i < 100; ++i) {
        SongEdit edit(doc, SongEdit::Values, {1});
        edit.touchTicks(1, TickSpan{});
    }
    EXPECT_EQ(doc.trackEditSpan(1, doc.trackEditCount(1) - 2), TickSpan{});
    EXPECT_EQ(doc.trackEditSpan(1, afterAll), std::nullopt) << "too many edits ago";
}
