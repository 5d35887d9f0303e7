// The key editor finds the notes of a view through an index of the track
// instead of walking the list from its start: its maps must be exactly what
// the walk finds, for any view, and stay so after every kind of edit.
#include "core/NotePairing.h"
#include "core/SongBuilder.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "editors/keyedit/KeyEditorView.h"
#include "playback/Recording.h"

#include <gtest/gtest.h>

#include <string>

using namespace vlx;
using namespace songbuilder;

namespace {

constexpr int32_t kIndexBar = 1920;

// Format 1: track 0 conductor, tracks 1 and 2 on strips 0 and 1 (channels 1 and 2).
void buildIndexSong(Song& s)
{
    initTwoStripSong(s, 40, 480000);
    auto note = [&](int command, int key, int32_t on, int32_t off, int velocity = 100) {
        addChannel(s, 1, command, key, velocity, on);
        if (off >= 0) addChannel(s, 1, 0x80 | (command & 0x0F), key, 0, off);
    };
    // Many short notes before the view, a long one and one never let go
    // reaching into it, one ending at its left edge, one of another channel,
    // a note-on of velocity 0, controllers in view, and notes in view.
    for (int i = 0; i < 200; ++i) note(0x90, 70 + i % 8, i * 80, i * 80 + 40);
    note(0x90, 48, 0, 30000);
    note(0x90, 50, 1000, -1);
    note(0x90, 52, 2000, 9 * kIndexBar);
    note(0x91, 55, 500, 20000);
    addChannel(s, 1, 0x90, 57, 0, 3000);
    for (int i = 0; i < 6; ++i) addChannel(s, 1, 0xB0, 7, 20 * i, 9 * kIndexBar + 300 * i);
    note(0x90, 60, 9 * kIndexBar + 20, 9 * kIndexBar + 500);
    note(0x90, 62, 9 * kIndexBar + 700, 11 * kIndexBar);
    // The loader's passes.
    ReloadTempoTimeSign(s);
    SetTimeZones(s);
    SetTimePositions(s);
    for (TMyTrack& t : s.MidiTrack) SetNoteOnOffPointers(t.TrkFirstEvent);
    s.MidiFileLoaded = true;
}

// The maps as text: each note as key, pixels, row and selection, each lane bar.
std::string shownMaps(const KeyEditorView& v)
{
    std::string out;
    for (const TNoteMapRec& n : v.fNoteMap)
        out += std::to_string(n.NoteOnEvent->Value[0]) + "@" + std::to_string(n.X1) + "-" + std::to_string(n.X2) +
               "/" + std::to_string(n.Y) + (n.Selected ? "s " : " ");
    out += "| lane";
    for (const TCtrlMapRec& c : v.fCtrlMap) out += " " + std::to_string(c.X) + ":" + std::to_string(c.DataValue);
    return out + " | most selected " + std::to_string(v.fSelectedNoteIdx);
}

std::string shownKeys(const KeyEditorView& v)
{
    std::string out;
    for (const TNoteMapRec& n : v.fNoteMap) out += std::to_string(n.NoteOnEvent->Value[0]) + " ";
    return out;
}

KeyEditorView indexViewAt(const Song& s, int32_t left, int zoom = 32, int lane = 0)
{
    KeyEditorView v;
    v.PanelWidth = 1000;
    v.PanelHeight = 400;
    v.QNWidth = zoom;
    v.fLeftPosition = left;
    v.fControllerIndex = lane;
    v.fCtrlValue = 7;
    v.BuildBarMap(s);
    return v;
}

// What a view built afresh by walking the list shows.
std::string walkedMaps(const Song& s, const KeyEditorView& like, int track = 1)
{
    KeyEditorView v = indexViewAt(s, like.fLeftPosition, like.QNWidth, like.fControllerIndex);
    v.BuildNoteMaps(s, EditedTrackOf(s, track));
    return shownMaps(v);
}

}  // namespace

TEST(KeyEditorNoteIndex, FindsWhatTheWalkFromTheStartFinds)
{
    Song s;
    buildIndexSong(s);
    const EditedTrack e = EditedTrackOf(s, 1);

    // The notes reaching in from before the view come first, in list order;
    // the one ending at the left edge, the other channel's and the silent
    // note-on are not shown.
    KeyEditorView v = indexViewAt(s, 9 * kIndexBar);
    v.BuildNoteMaps(s, e, 1);
    EXPECT_EQ(shownKeys(v), "48 50 60 62 ");

    // Views over the whole song and past its end, at two zooms, with the
    // velocities and with a controller lane.
    for (int32_t left : {0, 40, 41, kIndexBar, 2000, 9 * kIndexBar, 9 * kIndexBar + 1, 29999, 30000, 40 * kIndexBar, 60 * kIndexBar})
        for (int zoom : {12, 96})
            for (int lane : {0, 3}) {
                KeyEditorView w = indexViewAt(s, left, zoom, lane);
                w.BuildNoteMaps(s, e, 1);
                EXPECT_EQ(shownMaps(w), walkedMaps(s, w)) << "left " << left << ", zoom " << zoom << ", lane " << lane;
            }

    // A list out of order (a note-on moved without being put back in place):
    // the walk stops at it, and so does the index.
    PtrMidiEvent early = s.MidiTrack[1].TrkFirstEvent->NextEvent->NextEvent->NextEvent;
    early->Position = 25000;
    for (int32_t left : {100, 9 * kIndexBar, 26000}) {
        KeyEditorView w = indexViewAt(s, left);
        w.BuildNoteMaps(s, e, 2);
        EXPECT_EQ(shownMaps(w), walkedMaps(s, w)) << "out of order, left " << left;
    }

    // An empty track.
    KeyEditorView empty = indexViewAt(s, kIndexBar);
    empty.BuildNoteMaps(s, EditedTrackOf(s, 2), 1);
    EXPECT_EQ(shownMaps(empty), walkedMaps(s, empty, 2));
}

// Every way the events of a track change moves its edit count, so that the
// index kept by the view is built again: edits in place and in the list,
// deletions, undo of a track and of the whole song, a take, a song replaced,
// and an edit that wrongly claims to have changed nothing.
TEST(KeyEditorNoteIndex, EveryWayOfChangingATrackRebuildsItsIndex)
{
    SongDocument doc;
    buildIndexSong(doc.song());
    KeyEditorView v = indexViewAt(doc.song(), 9 * kIndexBar);
    auto check = [&](const std::string& after) {
        const Song& s = doc.song();
        v.BuildBarMap(s);
        v.BuildNoteMaps(s, EditedTrackOf(s, 1), doc.trackEditCount(1));
        EXPECT_EQ(shownMaps(v), walkedMaps(s, v)) << "after " << after;
    };
    auto noteOn = [&](int key) {
        for (PtrMidiEvent p = doc.song().MidiTrack[1].TrkFirstEvent; p; p = p->NextEvent)
            if (p->Command == 0x90 && p->Value[0] == key && p->Value[1] > 0) return p;
        return PtrMidiEvent(nullptr);
    };
    check("opening");
    const uint64_t opened = doc.trackEditCount(1);
    check("nothing");
    EXPECT_EQ(doc.trackEditCount(1), opened);

    {
        // A note inserted before the view, reaching into it.
        SongEdit edit(doc, SongEdit::ListSurgery, {1});
        addChannel(edit.song(), 1, 0x90, 64, 90, 4000);
        addChannel(edit.song(), 1, 0x80, 64, 0, 10 * kIndexBar);
        SetNoteOnOffPointers(edit.song().MidiTrack[1].TrkFirstEvent);
    }
    check("a note inserted");
    EXPECT_NE(shownKeys(v).find("64"), std::string::npos);

    // Changes that leave the list as long as it was, with the same ends.
    {
        // A note-off moved later in place by an edit that names no track:
        // the note ending at the left edge now reaches into the view.
        SongEdit edit(doc, SongEdit::Values);
        noteOn(52)->NoteOffEvent->Position = 10 * kIndexBar;
    }
    check("a note-off moved in place");
    EXPECT_NE(shownKeys(v).find("52"), std::string::npos);
    {
        // A note-on of the view moved to the song's start.
        SongEdit edit(doc, SongEdit::ListSurgery, {1});
        TMyTrack& trk = edit.song().MidiTrack[1];
        PtrMidiEvent on = noteOn(60);
        DetachEvent(trk, on);
        on->Position = 100;
        InsertEventSorted(trk, on);
    }
    check("a note-on moved");
    EXPECT_EQ(shownKeys(v).substr(0, 12), "48 60 50 52 ");

    DeleteEvents(doc, 1, {noteOn(50)});
    check("a note deleted");

    // A track's undo step taken, the track changed, the step used.
    doc.setUndo(kUndoRecording, "Undo", TrackSnapshot::Take(doc.song(), 1));
    DeleteEvents(doc, 1, {noteOn(64), noteOn(64)->NoteOffEvent});
    check("a note deleted again");
    ASSERT_TRUE(doc.undo());
    check("the track's undo");

    // The same with a copy of the whole song.
    doc.setUndo(kUndoRecording, "Undo", SongSnapshot::Take(doc.song()));
    DeleteTrackEvents(doc, 1);
    check("the track emptied");
    ASSERT_TRUE(doc.undo());
    check("the song's undo");

    {
        // An edit that claims it changed nothing but did.
        SongEdit edit(doc, SongEdit::ListSurgery, {1});
        addChannel(edit.song(), 1, 0x90, 66, 90, 3000);
        SetNoteOnOffPointers(edit.song().MidiTrack[1].TrkFirstEvent);
        edit.noChange();
    }
    check("an edit said to change nothing");
    EXPECT_NE(shownKeys(v).find("66"), std::string::npos);

    // A take recorded into the track, its key held into the view, then undone.
    TRecorder rec;
    rec.RecordMessages({{100, QByteArray("\x90\x45\x50", 3)}}, 0, 0, doc.song());
    RecordingImportOptions opt;
    opt.TakeEndTime = TimeAtTick(*doc.song().TimeZone, 10 * kIndexBar);
    ASSERT_TRUE(ImportRecordedEvents(doc, rec, opt));
    check("a take");
    EXPECT_NE(shownKeys(v).find("69"), std::string::npos);
    ASSERT_TRUE(UndoRecording(doc));
    check("the take undone");

    // A new song in place of the old one.
    doc.beginSongReplace();
    {
        Song fresh;
        buildIndexSong(fresh);
        addChannel(fresh, 1, 0x90, 67, 90, 9 * kIndexBar + 100);
        SetNoteOnOffPointers(fresh.MidiTrack[1].TrkFirstEvent);
        doc.song().swap(fresh);
    }
    doc.endSongReplace();
    check("a new song");
    EXPECT_NE(shownKeys(v).find("67"), std::string::npos);
}
