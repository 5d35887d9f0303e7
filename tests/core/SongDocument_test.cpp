// The song document: deleting events clears every reference, snapshots own
// their events and swap back with references moved, edits lock, resync,
// mark and notify; the effect track it owns.
#include "core/NotePairing.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"

#include "SongBuilder.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <functional>
#include <thread>
#include <vector>

using namespace vlx;
using namespace songbuilder;

namespace {

// A player stand-in that records what the document asked of it.
struct FakePlayback : IPlaybackControl {
    bool playing = false;
    int stops = 0;
    std::vector<int32_t> resyncs;
    int forgets = 0;
    int32_t position = 1234;
    bool lockedDuringResync = false;
    Song* song = nullptr;
    bool IsPlaying() const override { return playing; }
    void StopPlayback() override
    {
        ++stops;
        playing = false;
    }
    int starts = 0;
    void StartPlayback() override
    {
        ++starts;
        playing = true;
    }
    int32_t PlayPosition() const override { return position; }
    void Resync(int32_t t) override
    {
        resyncs.push_back(t);
        // The edit still holds the song: another thread could not take it now.
        if (song) {
            std::thread other([&] { lockedDuringResync = !song->Mutex.try_lock() || (song->Mutex.unlock(), false); });
            other.join();
        }
    }
    void ForgetSongEvents() override { ++forgets; }
    TMyTrack* effectTrack = nullptr;
    void SetEffectTrack(TMyTrack* track) override { effectTrack = track; }
};

// Track 1: bank 0, volume 100, program 5, note on 60 / off 60, note 62 pair.
struct SongDocumentFixture {
    SongDocument doc;
    PtrMidiEvent bank, vol, prog, on60, off60, on62, off62;
    SongDocumentFixture()
    {
        Song& s = doc.song();
        initSong(s, 96, 960, 2);
        bank = addChannel(s, 1, 0xB0, 0, 0, 0);
        vol = addChannel(s, 1, 0xB0, 7, 100, 0);
        prog = addChannel(s, 1, 0xC0, 5, 0, 0);
        on60 = addChannel(s, 1, 0x90, 60, 90, 96);
        on62 = addChannel(s, 1, 0x90, 62, 90, 120);
        off60 = addChannel(s, 1, 0x80, 60, 0, 192);
        off62 = addChannel(s, 1, 0x80, 62, 0, 200);
        SetNoteOnOffPointers(s.MidiTrack[1].TrkFirstEvent);
        s.FirstControllers[0][7] = vol;
        s.FirstPatches[0] = prog;
        s.MidiData[0].CtrlArray[7].CtrlEvent = vol;
        s.MidiData[0].PatchEvent = prog;
        s.KarvelRemoteCtrl00 = bank;
        s.HyphenArray.push_back(THyphens{on60, {}, QStringLiteral("la"), 96, 0, 0, 0});
    }
};

// Every event of a track as bytes, for comparing lists.
QByteArray dump(const TMyTrack& t)
{
    QByteArray b;
    for (PtrMidiEvent p = t.TrkFirstEvent; p; p = p->NextEvent) {
        b.append(char(p->Command)).append(char(p->Value[0])).append(char(p->Value[1]));
        b.append(QByteArray::number(p->Position)).append(p->Meta).append('|');
    }
    return b;
}

}  // namespace

TEST(SongDocument, DeleteEventsClearsEveryReferenceAndUnpairsNotes)
{
    SongDocumentFixture f;
    Song& s = f.doc.song();
    PtrMidiEvent held[2] = {f.vol, f.off62};
    ReferenceRegistration reg(f.doc, [&](const EventPointerVisitor& fn) {
        for (PtrMidiEvent& p : held) fn(p);
    });
    s.MidiTrack[1].TrkPlayEvent = f.vol;
    ASSERT_EQ(f.on60->NoteOffEvent, f.off60);

    DeleteEvents(f.doc, 1, {f.vol, f.off60, f.bank});

    EXPECT_EQ(s.FirstControllers[0][7], nullptr);
    EXPECT_EQ(s.MidiData[0].CtrlArray[7].CtrlEvent, nullptr);
    EXPECT_EQ(s.KarvelRemoteCtrl00, nullptr);
    EXPECT_EQ(held[0], nullptr);
    EXPECT_EQ(held[1], f.off62);          // not deleted: stays
    EXPECT_EQ(f.on60->NoteOffEvent, nullptr);  // partner unpaired
    EXPECT_EQ(f.on62->NoteOffEvent, f.off62);
    EXPECT_EQ(s.MidiTrack[1].TrkPlayEvent, f.prog);  // cursor moved on
    EXPECT_EQ(s.MidiTrack[1].TrkEventCounter, 6);
    EXPECT_EQ(s.FirstPatches[0], f.prog);
    EXPECT_EQ(s.HyphenArray[0].MidiEvent, f.on60);
    EXPECT_TRUE(f.doc.SongChanged && f.doc.AutoBackupChanged);
}

TEST(SongDocument, DeleteEventsLeavesEventsOfOtherTracksAlone)
{
    SongDocumentFixture f;
    Song& s = f.doc.song();
    PtrMidiEvent stranger = addChannel(s, 0, 0xB0, 10, 64, 0);
    const int before = s.MidiTrack[1].TrkEventCounter;
    DeleteEvents(f.doc, 1, {stranger});
    DeleteEvents(f.doc, 7, {f.vol});  // no such track
    EXPECT_EQ(s.MidiTrack[1].TrkEventCounter, before);
    EXPECT_EQ(s.MidiTrack[0].TrkEventCounter, 3);
    EXPECT_FALSE(f.doc.SongChanged);  // nothing left the song
    DeleteTrackEvents(f.doc, 1);
    EXPECT_EQ(s.MidiTrack[1].TrkFirstEvent, nullptr);
    EXPECT_EQ(s.MidiTrack[1].TrkEventCounter, 0);
    EXPECT_EQ(s.FirstPatches[0], nullptr);
    EXPECT_EQ(s.HyphenArray[0].MidiEvent, nullptr);
}

TEST(SongDocument, TrackSnapshotSwapsBackAndForthWithReferencesMoved)
{
    SongDocumentFixture f;
    Song& s = f.doc.song();
    const QByteArray original = dump(s.MidiTrack[1]);
    PtrMidiEvent held = f.prog;
    ReferenceRegistration reg(f.doc, [&](const EventPointerVisitor& fn) { fn(held); });

    TrackSnapshot undo = TrackSnapshot::Take(s, 1);
    ASSERT_FALSE(undo.empty());
    EXPECT_EQ(dump(undo.data()), original);
    // The copy's notes are paired within the copy.
    PtrMidiEvent copyOn = undo.data().TrkFirstEvent;
    while (copyOn && copyOn->Command != 0x90) copyOn = copyOn->NextEvent;
    ASSERT_TRUE(copyOn && copyOn->NoteOffEvent);
    EXPECT_NE(copyOn->NoteOffEvent, f.off60);

    // The edit: delete the volume, change the program.
    DeleteEvents(f.doc, 1, {f.vol});
    f.prog->Value[0] = 9;
    const QByteArray changed = dump(s.MidiTrack[1]);

    for (int round = 0; round < 10; ++round) {
        undo.SwapInto(f.doc);
        ASSERT_EQ(dump(s.MidiTrack[1]), original) << round;
        EXPECT_EQ(dump(undo.data()), changed);
        // References follow into the restored list.
        ASSERT_NE(s.FirstPatches[0], nullptr);
        EXPECT_EQ(s.FirstPatches[0]->Value[0], 5);
        EXPECT_EQ(held, s.FirstPatches[0]);
        EXPECT_EQ(s.HyphenArray[0].MidiEvent->Command, 0x90);
        EXPECT_EQ(s.MidiTrack[1].TrkPlayEvent, s.MidiTrack[1].TrkFirstEvent);
        undo.SwapInto(f.doc);  // redo
        ASSERT_EQ(dump(s.MidiTrack[1]), changed);
        EXPECT_EQ(held->Value[0], 9);
        EXPECT_EQ(s.FirstControllers[0][7], nullptr);  // it had gone with the volume
    }
    // A moved-from snapshot is empty and frees nothing twice.
    TrackSnapshot moved = std::move(undo);
    EXPECT_TRUE(undo.empty());
    EXPECT_FALSE(moved.empty());
    moved = TrackSnapshot::Take(s, 0);
    EXPECT_EQ(moved.track(), 0);
}

TEST(SongDocument, SongSnapshotRestoresEveryTrackAndValueButKeepsSwitches)
{
    SongDocumentFixture f;
    Song& s = f.doc.song();
    s.MidiFileName = QStringLiteral("a.mid");
    PtrMidiEvent held = f.on62;
    ReferenceRegistration reg(f.doc, [&](const EventPointerVisitor& fn) { fn(held); });
    const QByteArray t0 = dump(s.MidiTrack[0]), t1 = dump(s.MidiTrack[1]);

    SongSnapshot snap = SongSnapshot::Take(s);
    ASSERT_EQ(snap.song()->FirstPatches[0]->Value[0], 5);
    EXPECT_NE(snap.song()->FirstPatches[0], f.prog);  // its own copy

    DeleteTrackEvents(f.doc, 1);
    s.MaxSongPosition = 5000;
    s.MidiData[3].Mute = true;
    s.MidiFileName = QStringLiteral("b.mid");
    snap.SwapInto(f.doc);

    EXPECT_EQ(dump(s.MidiTrack[0]), t0);
    EXPECT_EQ(dump(s.MidiTrack[1]), t1);
    EXPECT_EQ(s.MaxSongPosition, 960);
    EXPECT_TRUE(s.MidiData[3].Mute);                 // a switch of the session stays
    EXPECT_EQ(s.MidiFileName, QStringLiteral("b.mid"));
    EXPECT_EQ(s.FirstPatches[0]->Value[0], 5);
    EXPECT_EQ(held, nullptr);  // it named an event that was deleted before the swap
    EXPECT_EQ(snap.song()->MaxSongPosition, 5000);   // the snapshot now holds the edited song
}

TEST(SongDocument, SongEditLocksResyncsMarksAndNotifiesOnce)
{
    SongDocumentFixture f;
    FakePlayback player;
    player.song = &f.doc.song();
    f.doc.setPlayback(&player);
    std::vector<QList<int>> notices;
    QObject::connect(&f.doc.notifier(), &SongNotifier::tracksChanged, [&](QList<int> t) { notices.push_back(t); });

    {
        SongEdit values(f.doc, SongEdit::Values, {1});
        f.vol->Value[1] = 90;
    }
    EXPECT_TRUE(player.resyncs.empty());  // a value edit leaves the player alone
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], QList<int>{1});
    EXPECT_TRUE(f.doc.SongChanged);

    f.doc.SongChanged = f.doc.AutoBackupChanged = false;
    {
        SongEdit outer(f.doc, SongEdit::ListSurgery, {1});
        DeleteEvents(f.doc, 1, {f.vol});  // nested: one notice at the end
        outer.touch(0);
    }
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1], (QList<int>{1, 0}));
    ASSERT_FALSE(player.resyncs.empty());
    EXPECT_EQ(player.resyncs.back(), 1234);
    EXPECT_TRUE(player.lockedDuringResync);
    EXPECT_TRUE(f.doc.SongChanged && f.doc.AutoBackupChanged);

    player.playing = true;
    {
        SongEdit stop(f.doc, SongEdit::StopPlayer);
        stop.noChange();
    }
    EXPECT_EQ(player.stops, 1);
    EXPECT_EQ(player.starts, 0);
    EXPECT_EQ(notices.size(), 2u);  // nothing changed: no notice

    // Stop, change, play on: one scope; stopped before, it stays stopped.
    player.playing = true;
    {
        SongEdit transpose(f.doc, SongEdit::StopAndRestart);
        EXPECT_FALSE(player.playing);
    }
    EXPECT_TRUE(player.playing);
    EXPECT_EQ(player.starts, 1);
    player.playing = false;
    {
        SongEdit transpose(f.doc, SongEdit::StopAndRestart);
        transpose.rewind();
    }
    EXPECT_EQ(player.starts, 1);
    EXPECT_EQ(player.resyncs.back(), 0);

    f.doc.SongChanged = false;
    {
        SongEdit undo(f.doc, SongEdit::ListSurgery);
        undo.keepFlags();
    }
    EXPECT_FALSE(f.doc.SongChanged);
    EXPECT_EQ(notices.back(), QList<int>{});  // any track

    f.doc.beginSongReplace();
    f.doc.endSongReplace();
    EXPECT_EQ(player.forgets, 2);
    EXPECT_EQ(player.resyncs.back(), 0);
    f.doc.setPlayback(nullptr);
}

// An edit raises the edit counts of the tracks it names, or of every track
// when it names none; an effect edit or an edit of the effect track's
// templates (no track of the song) only of the tracks edited or touched
// inside it.
TEST(SongDocument, EditCountsRiseForTheTracksAnEditChanges)
{
    SongDocumentFixture f;
    const EffectBlockRef reverb{0, EffectBlockId::Reverb};
    struct Case {
        const char* what;
        std::function<void()> edit;
        bool track1, track2;
    };
    const Case cases[] = {
        {"a value edit of track 2", [&] { SongEdit e(f.doc, SongEdit::Values, {2}); }, false, true},
        {"an edit naming no track", [&] { SongEdit e(f.doc, SongEdit::ListSurgery); }, true, true},
        {"a value edit naming no track", [&] { SongEdit e(f.doc, SongEdit::Values); }, true, true},
        {"an effect edit", [&] { SongEdit e(f.doc, reverb); }, false, false},
        {"an effect edit of no block", [&] { SongEdit e(f.doc, std::vector<EffectBlockRef>{}); }, false, false},
        {"a template of the effect track written",
         [&] { SongEdit e(f.doc, SongEdit::Values, {}, SongEdit::EffectTrackOnly); }, false, false},
        {"a template written in an effect edit",
         [&] {
             SongEdit e(f.doc, reverb);
             SongEdit inner(f.doc, SongEdit::Values, {}, SongEdit::EffectTrackOnly);
         },
         false, false},
        {"a song event of track 1 edited in an effect edit",
         [&] {
             SongEdit e(f.doc, reverb);
             SongEdit inner(f.doc, SongEdit::Values, {1});
         },
         true, false},
        {"an effect edit touching track 2",
         [&] {
             SongEdit e(f.doc, reverb);
             e.touch(2);
         },
         false, true},
    };
    for (const Case& c : cases) {
        const uint64_t one = f.doc.trackEditCount(1), two = f.doc.trackEditCount(2);
        c.edit();
        EXPECT_EQ(f.doc.trackEditCount(1) != one, c.track1) << c.what << ", track 1";
        EXPECT_EQ(f.doc.trackEditCount(2) != two, c.track2) << c.what << ", track 2";
    }
}

// The main output model's effect track belongs to the document: handed to the
// player, timed with the song's time map (again after a tempo edit), left
// alone by a song tool's undo, freed with its references cleared when the
// song is replaced or the track is dropped.
TEST(SongDocument, EffectTrackIsOwnedTimedAndKeptOutOfTheSongUndo)
{
    constexpr int kModel = 87;
    SongDocumentFixture f;
    FakePlayback player;
    f.doc.setPlayback(&player);
    Song& s = f.doc.song();
    addTempo(s, 0, 0, 500000);  // 96 ticks a beat at 120 BPM: 192 ticks are 1000 ms
    UpdateTimeZoneData(s);

    auto effectTrack = [](PtrMidiEvent& tpl) {
        TMyTrack fx;
        AppendEvent(fx, NewAnchorEvent());
        tpl = NewSysexEvent(QByteArray("\x43\x10\x4C\x02\x01\x00\x40\xF7", 8), 192);
        AppendEvent(fx, tpl);
        AppendEvent(fx, NewEndOfTrackEvent(960));
        return fx;
    };
    PtrMidiEvent tpl = nullptr;
    PtrMidiEvent held = nullptr;
    ReferenceRegistration reg(f.doc, [&](const EventPointerVisitor& fn) { fn(held); });

    TMyTrack built = effectTrack(tpl);
    f.doc.setEffectTrack(kModel, std::move(built), 1);
    held = tpl;
    EXPECT_EQ(built.TrkFirstEvent, nullptr);
    ASSERT_NE(f.doc.effectTrack(), nullptr);
    EXPECT_EQ(f.doc.effectTrack()->TrkFirstEvent->NextEvent, tpl);
    EXPECT_EQ(f.doc.effectTrackModel(), kModel);
    EXPECT_EQ(player.effectTrack, f.doc.effectTrack());
    EXPECT_EQ(tpl->TimePosition, 1000);
    const EffectTrackRef w = f.doc.writerEffects();
    EXPECT_EQ(w.Track, f.doc.effectTrack());
    EXPECT_EQ(w.SourceTrkNb, 1);

    // A song tool's step, then an effect edit and a song edit: the undo takes
    // back the song edit only.
    const QByteArray song = dump(s.MidiTrack[1]);
    f.doc.setUndo(kUndoFadeOut, QStringLiteral("Undo - Fade out"), SongSnapshot::Take(s));
    {
        SongEdit edit(f.doc, SongEdit::Values);
        tpl->Meta[6] = char(0x7F);
    }
    DeleteEvents(f.doc, 1, {f.on62, f.off62});
    ASSERT_TRUE(f.doc.undo());
    EXPECT_EQ(dump(s.MidiTrack[1]), song);
    EXPECT_EQ(f.doc.effectTrack()->TrkFirstEvent->NextEvent, tpl);
    EXPECT_EQ(uint8_t(tpl->Meta[6]), 0x7F);
    EXPECT_EQ(held, tpl);
    EXPECT_EQ(player.effectTrack, f.doc.effectTrack());

    // A tempo edit brings a new time map: the track follows it.
    {
        SongEdit edit(f.doc);
        addTempo(s, 0, 96, 250000);
        UpdateTimeZoneData(s);
    }
    EXPECT_EQ(tpl->TimePosition, 750);

    // A new song: the track goes, its references first.
    f.doc.beginSongReplace();
    f.doc.endSongReplace();
    EXPECT_EQ(f.doc.effectTrack(), nullptr);
    EXPECT_EQ(f.doc.effectTrackModel(), 0);
    EXPECT_EQ(player.effectTrack, nullptr);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(f.doc.writerEffects().Track, nullptr);

    // Another track replaces the first; dropping it frees it the same way.
    built = effectTrack(tpl);
    f.doc.setEffectTrack(kModel, std::move(built));
    held = tpl;
    built = effectTrack(tpl);
    f.doc.setEffectTrack(kModel, std::move(built));
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(f.doc.effectTrack()->TrkFirstEvent->NextEvent, tpl);
    held = tpl;
    f.doc.clearEffectTrack();
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(player.effectTrack, nullptr);
    f.doc.setPlayback(nullptr);
}

// The same way out for a song that no document holds yet (a load pass): the
// song's own links and the pass's own holders let go, partners are unpaired,
// events of other tracks stay.
TEST(SongDocument, RemoveSongEventsOnABareSong)
{
    SongDocumentFixture f;
    Song& s = f.doc.song();
    PtrMidiEvent bound = f.prog;
    s.MidiTrack[1].TrkPlayEvent = f.on60;
    EXPECT_EQ(RemoveSongEvents(s, 0, {f.on60}), 0);  // not in track 0
    EXPECT_EQ(RemoveSongEvents(s, 1, {f.on60, f.prog}, {[&](const EventPointerVisitor& fn) { fn(bound); }}), 2);
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(s.FirstPatches[0], nullptr);
    EXPECT_EQ(s.MidiData[0].PatchEvent, nullptr);
    EXPECT_EQ(s.HyphenArray[0].MidiEvent, nullptr);
    EXPECT_EQ(f.off60->NoteOnEvent, nullptr);
    EXPECT_EQ(s.MidiTrack[1].TrkPlayEvent, f.on62);
    EXPECT_EQ(s.FirstControllers[0][7], f.vol);
    EXPECT_EQ(RemoveAllSongTrackEvents(s, 1), 7);  // with the anchor and the end of track
    EXPECT_EQ(s.MidiTrack[1].TrkFirstEvent, nullptr);
    EXPECT_EQ(s.KarvelRemoteCtrl00, nullptr);
}

namespace {

// A transposition that moves every note by the stamp's semitones, and counts
// its recomputations.
struct ShiftTransposition : INoteTransposition {
    mutable std::vector<std::vector<int>> recomputed;
    int LoadedKey(const Song& song, int, int played) const override { return played - song.NotesTransposedAt.Semitones; }
    int PlayedKey(const Song& song, int, int loaded) const override { return loaded + song.NotesTransposedAt.Semitones; }
    void Recompute(Song& song, const std::vector<int>& tracks) const override
    {
        recomputed.push_back(tracks);
        for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
            if (!tracks.empty() && std::find(tracks.begin(), tracks.end(), int(t)) == tracks.end()) continue;
            for (PtrMidiEvent p = song.MidiTrack[t].TrkFirstEvent; p; p = p->NextEvent)
                if ((p->Command & 0xE0) == 0x80) p->Value[0] = uint8_t(p->ValueOrg[0] + song.NotesTransposedAt.Semitones);
        }
    }
};

TranspositionStamp at(int semitones)
{
    TranspositionStamp s;
    s.Applied = true;
    s.Semitones = int8_t(semitones);
    return s;
}

// The played keys of the notes of track 1, in list order.
std::vector<int> playedKeys(const Song& s)
{
    std::vector<int> keys;
    for (PtrMidiEvent p = s.MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
        if ((p->Command & 0xE0) == 0x80) keys.push_back(p->Value[0]);
    return keys;
}

}  // namespace

// A note key set under a transposition gets the key as loaded that plays
// it, both bytes on the note-on and its note-off; without a transposition,
// or before the song was first transposed, the key as set is both.
TEST(SongDocument, NoteKeysFollowTheTranspositionTheNotesStandAt)
{
    SongDocumentFixture f;
    Song& s = f.doc.song();
    EXPECT_EQ(KeyToPlay(f.doc, 0, 65), (NoteKey{65, 65}));
    ShiftTransposition shift;
    f.doc.setNoteTransposition(&shift);
    EXPECT_EQ(KeyToPlay(f.doc, 0, 65), (NoteKey{65, 65}));  // never transposed
    s.NotesTransposedAt = at(2);
    EXPECT_EQ(KeyToPlay(f.doc, 0, 65), (NoteKey{65, 63}));
    EXPECT_EQ(KeyToPlay(f.doc, 0, 200), (NoteKey{127, 125}));
    EXPECT_EQ(KeyFromLoaded(f.doc, 0, 60, 61), (NoteKey{62, 60}));
    SetNoteKey(*f.on60, f.off60, KeyToPlay(f.doc, 0, 65));
    EXPECT_EQ(KeyOf(*f.on60), (NoteKey{65, 63}));
    EXPECT_EQ(KeyOf(*f.off60), (NoteKey{65, 63}));
    f.doc.setNoteTransposition(nullptr);
}

// Notes put back from a copy taken under another transposition stand at the
// one the song stands at now; the copy of what they replace keeps the one it
// was taken under, so a redo changes nothing more. At the same transposition
// nothing is recomputed.
TEST(SongDocument, SnapshotsPutBackFollowTheTranspositionShown)
{
    SongDocumentFixture f;
    Song& s = f.doc.song();
    ShiftTransposition shift;
    f.doc.setNoteTransposition(&shift);
    s.NotesTransposedAt = at(2);
    shift.Recompute(s, {});
    ASSERT_EQ(playedKeys(s), (std::vector<int>{62, 64, 62, 64}));
    TrackSnapshot undo = TrackSnapshot::Take(s, 1);

    // "0", then an edit of the first note.
    s.NotesTransposedAt = at(0);
    shift.Recompute(s, {});
    SetNoteKey(*f.on60, f.off60, KeyToPlay(f.doc, 0, 65));
    shift.recomputed.clear();

    undo.SwapInto(f.doc);
    EXPECT_EQ(playedKeys(s), (std::vector<int>{60, 62, 60, 62}));
    EXPECT_EQ(shift.recomputed, (std::vector<std::vector<int>>{{1}}));
    EXPECT_EQ(s.NotesTransposedAt, at(0));
    undo.SwapInto(f.doc);  // redo: taken under the transposition shown
    EXPECT_EQ(playedKeys(s), (std::vector<int>{65, 62, 65, 62}));
    EXPECT_EQ(shift.recomputed.size(), 1u);

    // "+": the undo brings the notes as they were before the edit, at +1.
    s.NotesTransposedAt = at(1);
    shift.Recompute(s, {});
    undo.SwapInto(f.doc);
    EXPECT_EQ(playedKeys(s), (std::vector<int>{61, 63, 61, 63}));

    // A whole-song step, through the document's undo.
    f.doc.setUndo(kUndoFadeOut, QStringLiteral("Undo - Fade out"), SongSnapshot::Take(s));
    s.NotesTransposedAt = at(-3);
    shift.Recompute(s, {});
    shift.recomputed.clear();
    ASSERT_TRUE(f.doc.undo());
    EXPECT_EQ(playedKeys(s), (std::vector<int>{57, 59, 57, 59}));
    EXPECT_EQ(s.NotesTransposedAt, at(-3));
    EXPECT_EQ(shift.recomputed, (std::vector<std::vector<int>>{{}}));

    // The same transposition: played keys as they were, even where a
    // recomputation would move them (a low bass at 0 after a change).
    PtrMidiEvent on62 = s.MidiTrack[1].TrkFirstEvent;  // the song's own now, not the fixture's
    while (on62 && !(on62->Command == 0x90 && on62->Position == 120)) on62 = on62->NextEvent;
    ASSERT_NE(on62, nullptr);
    on62->Value[0] = 30;
    on62->ValueOrg[0] = 20;
    f.doc.setUndo(kUndoFadeOut, QStringLiteral("Undo - Fade out"), SongSnapshot::Take(s));
    shift.recomputed.clear();
    ASSERT_TRUE(f.doc.undo());
    EXPECT_TRUE(shift.recomputed.empty());
    EXPECT_EQ(playedKeys(s)[1], 30);
    f.doc.setNoteTransposition(nullptr);
}
