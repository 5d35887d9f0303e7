// Mouse gestures of the note panel on a built view: press, move, release ->
// the action in ticks and keys; the keyboard's command table.
#include "core/NotePairing.h"
#include "core/SongBuilder.h"
#include "core/TempoMap.h"
#include "editors/keyedit/KeyEditGesture.h"
#include "editors/keyedit/KeyEditKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vlx;
using namespace songbuilder;

namespace {

// A small song, the view built on it and the gesture under test. The gesture reads the view's maps
// and reports what a drag means as a GestureAction; it does not edit the song, so a test can run
// many drags on one Panel and find both notes in place each time. A test that changes the events
// or the lane's controller itself must call rebuild() before the next gesture looks at the maps.
struct Panel {
    Song s;
    KeyEditorView v;
    NoteGesture g;
    PtrMidiEvent a = nullptr, b = nullptr;

    Panel()
    {
        // 480 ticks a quarter and 40 measures of 1920 ticks. The view draws a quarter 32 px wide,
        // so one pixel is 15 ticks: the second note, 960 to 2460, lies at 64 to 164 px.
        initSong(s, 480, 40 * 1920, 2);
        addMeter(s, 0, 0, 4, 2);
        s.MidiFileFormat = 1;
        s.MidiTrack[1].TrkMidiIndex = 0;
        a = addChannel(s, 1, 0x90, 60, 100, 0);  // 0..32 px
        addChannel(s, 1, 0x80, 60, 0, 480);
        b = addChannel(s, 1, 0x90, 64, 50, 960);  // 64..164 px
        addChannel(s, 1, 0x80, 64, 0, 960 + 1500);
        // The only controller event, at 128 px; the delete mode test looks for it in the lane.
        addChannel(s, 1, 0xB0, 7, 100, 1920);
        ReloadTempoTimeSign(s);
        SetTimeZones(s);
        SetTimePositions(s);
        // Pairs the notes only after all events are linked. The tests reach a note's end through
        // NoteOffEvent, and have to run this again after linking or unlinking notes.
        SetNoteOnOffPointers(s.MidiTrack[1].TrkFirstEvent);
        s.MidiFileLoaded = true;
        // Bands are cut off at this size: the last pixel inside is 999 across and 399 down.
        v.PanelWidth = 1000;
        v.PanelHeight = 400;
        // With this index positions snap to quarters, 480 ticks or 32 px; the expected ticks of
        // the moves and insertions depend on it.
        v.fRasterIndex = 1;
        v.NoteLengthIndex = 0;
        v.VertScrollValue = 4;  // keys 48 to 77 in view
        rebuild();
    }
    void rebuild()
    {
        v.BuildBarMap(s);
        v.BuildNoteMaps(s, EditedTrackOf(s, 1));
    }
    // RowEdge gives the lower edge of the row and y grows downwards, so two pixels less is still
    // on the key.
    int noteY(int key) { return v.RowEdge(key) - 2; }  // inside the key's row
    // One whole gesture with the left button: hover, press, drag, release. With equal start and
    // end points it is a click. The 480 is the song's ticks per quarter.
    GestureAction drag(double x0, double y0, double x1, double y1, bool shift = false)
    {
        g.Move(v, 480, x0, y0);
        g.Press(v, 480, x0, y0, true, shift);
        g.Move(v, 480, x1, y1);
        return g.Release(v, 480, x1, y1, true);
    }
};

}  // namespace

TEST(KeyEditGesture, HitsZonesAndLaneValues)
{
    // The zone at a note's end that stretches instead of moving: these widths give a fifth of the
    // width, rounded down, and at most 14 px. 40 gives 8, 100 would give 20 and is held at 14, and
    // a note 4 px wide has no zone, so it can only be moved.
    for (auto [w, z] : {std::pair{40, 8}, {100, 14}, {12, 2}, {4, 0}, {200, 14}}) EXPECT_EQ(NoteGesture::StretchZone(w), z) << w;
    Panel p;
    ASSERT_EQ(p.v.fNoteMap.size(), 2u);
    // A note covers its pixels from the start up to, but not including, the end: 0 to 31 for the
    // first one. The result is the index in fNoteMap, -1 for no hit.
    EXPECT_EQ(NoteGesture::HitNote(p.v, 10, p.noteY(60)), 0);
    EXPECT_EQ(NoteGesture::HitNote(p.v, 32, p.noteY(60)), -1);  // the right edge is outside
    EXPECT_EQ(NoteGesture::HitNote(p.v, 100, p.noteY(64)), 1);
    EXPECT_EQ(NoteGesture::HitNote(p.v, 100, p.noteY(60)), -1);
    EXPECT_EQ(NoteGesture::LaneValue(p.v, p.v.NoteAreaHeight()), 127);  // the lane's top row is 128 high
    EXPECT_EQ(NoteGesture::LaneValue(p.v, 420), 0);                     // below the lane
    // The value is the height above the panel's bottom: 400 - 350 = 50. Results outside 0 to 127
    // are clamped.
    EXPECT_EQ(NoteGesture::LaneValue(p.v, 350), 50);
    EXPECT_EQ(p.g.Cursor(p.v, 10, p.noteY(60)), GestureCursor::HandPoint);
    // The second note ends at 164 px and is 100 px wide, so its stretch zone of 14 px starts at
    // 150 and 160 is inside it.
    EXPECT_EQ(p.g.Cursor(p.v, 160, p.noteY(64)), GestureCursor::SizeWE);
    EXPECT_EQ(p.g.Cursor(p.v, 500, 50), GestureCursor::Arrow);
    // In delete mode (2) the cursors differ for the same two points: a cross over empty space, the
    // "no" sign over a note.
    p.g.fEditMode = 2;
    EXPECT_EQ(p.g.Cursor(p.v, 500, 50), GestureCursor::Cross);
    EXPECT_EQ(p.g.Cursor(p.v, 10, p.noteY(60)), GestureCursor::No);
}

TEST(KeyEditGesture, EditModeGestures)
{
    // For a note, pos1 and pos2 are its start and end in ticks after the gesture.
    struct Case {
        const char* what;
        double x0, y0, x1, y1;
        GestureAction::Kind kind;
        int note;
        int32_t pos1, pos2;
    };
    Panel p;
    const double y60 = p.noteY(60), y62 = p.noteY(62), y64 = p.noteY(64);
    // In the raster case 40 px are 600 ticks. The start snaps from 600 to 480, while the end is
    // the snapped start plus those 600 ticks of movement, 1080. A stretch moves the end alone:
    // 2460 + 480 = 2940. Dragged to before the start, the end stops 3 px behind it: 960 + 45 =
    // 1005.
    const std::vector<Case> cases = {
        {"click on a note selects it", 10, y60, 10, y60, GestureAction::SelectNote, 60, 0, 480},
        {"two keys up, a beat on", 10, y60, 10 + 32, y62, GestureAction::NoteMoved, 62, 480, 960},
        {"the raster snaps the start", 10, y60, 10 + 40, y60, GestureAction::NoteMoved, 60, 480, 1080},
        {"end stretched a beat", 160, y64, 160 + 32, y64, GestureAction::NoteEndChanged, 64, 960, 2940},
        {"end stretched before the start: 3 px", 160, y64, 0, y64, GestureAction::NoteEndChanged, 64, 960, 1005},
        {"a band from right to left", 300, 40, 20, y64, GestureAction::EndSelection, -1, 4200, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GestureAction a = p.drag(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(a.kind, c.kind);
        if (c.kind == GestureAction::EndSelection) {
            // The ends come in the order of the drag, unsorted: pos1 and note1 belong to the
            // press, pos2 and note to the release. A band drawn to the left has pos1 greater than
            // pos2.
            EXPECT_EQ(a.pos1, p.v.PixToSongPos(300, 480));
            EXPECT_EQ(a.pos2, p.v.PixToSongPos(20, 480));
            EXPECT_EQ(a.note, 64);
            EXPECT_EQ(a.note1, p.v.PixToNote(40));
            continue;
        }
        EXPECT_EQ(a.note, c.note);
        EXPECT_EQ(a.pos1, c.pos1);
        EXPECT_EQ(a.pos2, c.pos2);
        // The release must end the capture, or the next drag on this Panel would start inside the
        // old one.
        EXPECT_EQ(p.g.NoteCapture, CaptureType::ctNone);
    }
    // A line in the velocity lane: from the press value to the release value.
    const GestureAction lane = p.drag(100, 300, 200, 380);
    EXPECT_EQ(lane.kind, GestureAction::LaneValues);
    // The lane counts up from the bottom at y 400, so a press at 300 is 100 and a release at 380
    // is 20.
    EXPECT_EQ(lane.val1, 100);
    EXPECT_EQ(lane.val2, 20);
    EXPECT_EQ(lane.clickPos, p.v.PixToSongPos(200, 480) - 8);
    // The right button changes nothing.
    p.g.Press(p.v, 480, 10, y60, false, false);
    // The false is the button: the same click with the left one selects the note.
    EXPECT_EQ(p.g.Release(p.v, 480, 10, y60, false).kind, GestureAction::None);
}

TEST(KeyEditGesture, DragFollowsItsNoteWhenTheMapIsRebuilt)
{
    // A repaint during a drag (the view following the player, a deletion, an
    // undo) rebuilds the note map: the drop goes to the note that was
    // pressed, or nowhere when that note left the view or the track.
    struct Case {
        const char* what;
        bool pressA;  // else b
        // Runs between the drag and the release, and changes the song or the view; the test
        // rebuilds the maps after it.
        std::function<void(Panel&)> change;
        bool moves;
    };
    // Pairs the notes again, so that the new note-on has its note-off before the maps are rebuilt.
    auto addNote = [](Panel& p, int key, int32_t on, int32_t off) {
        addChannel(p.s, 1, 0x90, key, 70, on);
        addChannel(p.s, 1, 0x80, key, 0, off);
        SetTimePositions(p.s);
        SetNoteOnOffPointers(p.s.MidiTrack[1].TrkFirstEvent);
    };
    // The dragged b has index 1 in the note map at the press. A note put in at tick 200 makes it
    // 2, taking a away makes it 0. An index kept from the press would point to another note in
    // both cases, so the gesture has to hold on to the event.
    const Case cases[] = {
        {"a note comes in ahead of the dragged one", false, [&](Panel& p) { addNote(p, 62, 200, 300); }, true},
        {"the note ahead is gone", false,
         [](Panel& p) {
             // Read before the note-on is freed, because the pointer is stored in it. Both events
             // are unlinked before either is freed.
             PtrMidiEvent off = p.a->NoteOffEvent;
             UnlinkEvent(p.s.MidiTrack[1], p.a);
             UnlinkEvent(p.s.MidiTrack[1], off);
             FreeMidiEvent(p.a);
             FreeMidiEvent(off);
             p.a = nullptr;
             SetNoteOnOffPointers(p.s.MidiTrack[1].TrkFirstEvent);
         },
         true},
        {"the dragged note is gone", true,
         [](Panel& p) {
             // Kept unfreed until the end: the gesture may only compare it.
             UnlinkEvent(p.s.MidiTrack[1], p.a);
             // Still readable here, since a is unlinked but not freed.
             UnlinkEvent(p.s.MidiTrack[1], p.a->NoteOffEvent);
             SetNoteOnOffPointers(p.s.MidiTrack[1].TrkFirstEvent);
         },
         false},
        {"the view turned a page", true,
         [&](Panel& p) {
             // This note takes a's old place: after the page turn it starts at the left edge on
             // the same key, under the pointer. The drop must not fall to it just because it is
             // where a was.
             addNote(p, 60, 4 * 1920, 4 * 1920 + 480);
             ASSERT_TRUE(p.v.SetLeftPosition(p.s, 4 * 1920));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Panel for each case, since the changes edit the song.
        Panel p;
        PtrMidiEvent pressed = c.pressA ? p.a : p.b;
        const int key = pressed->Value[0];
        // Taken before the change, so the expected drop is measured from where the note stood at
        // the press.
        const int32_t start = pressed->Position;
        // Both points lie outside the stretch zones (a's starts at 26 px, b's at 150), so the drag
        // moves the note and does not change its length.
        const double x = c.pressA ? 10 : 100, y = p.noteY(key);
        p.g.Move(p.v, 480, x, y);
        p.g.Press(p.v, 480, x, y, true, false);
        p.g.Move(p.v, 480, x + 32, y);
        c.change(p);
        p.rebuild();
        // A further move on the rebuilt map, at the same point, as the pointer goes on reporting
        // after a repaint.
        p.g.Move(p.v, 480, x + 32, y);
        const GestureAction a = p.g.Release(p.v, 480, x + 32, y, true);
        if (c.moves) {
            EXPECT_EQ(a.kind, GestureAction::NoteMoved);
            EXPECT_EQ(a.event, pressed);
            EXPECT_EQ(a.note, key);
            EXPECT_EQ(a.pos1, start + 480);
        } else {
            EXPECT_EQ(a.kind, GestureAction::None);
            // The action must not carry the event either, or the caller would act on a note that
            // is no longer in the view or the track.
            EXPECT_EQ(a.event, nullptr);
        }
        EXPECT_EQ(p.g.NoteCapture, CaptureType::ctNone);
        // The std::string is needed: == on two char pointers would compare addresses. The note-off
        // is freed first, as it is reached through a.
        if (std::string(c.what) == "the dragged note is gone") {
            FreeMidiEvent(p.a->NoteOffEvent);
            FreeMidiEvent(p.a);
        }
    }
}

TEST(KeyEditGesture, InsertAndDeleteModes)
{
    Panel p;
    // Mode 1 inserts, mode 2 deletes, 0 is the normal edit mode.
    p.g.fEditMode = 1;
    GestureAction a = p.drag(500, p.noteY(67), 500, p.noteY(67), true);
    EXPECT_EQ(a.kind, GestureAction::InsertNote);
    EXPECT_EQ(a.note, 67);
    EXPECT_EQ(a.pos1, 7680);  // 500 px snapped to the quarter at 512 px
    EXPECT_TRUE(a.shift);
    // On a note the insertion still happens at the release point.
    a = p.drag(10, p.noteY(60), 70, p.noteY(65));
    EXPECT_EQ(a.kind, GestureAction::InsertNote);
    EXPECT_EQ(a.note, 65);
    // The release at 70 px is tick 1050, which snaps back to the quarter at 960.
    EXPECT_EQ(a.pos1, 960);
    p.g.fEditMode = 2;
    a = p.drag(100, p.noteY(64), 100, p.noteY(64));
    EXPECT_EQ(a.kind, GestureAction::DeleteNote);
    EXPECT_EQ(a.event, p.b);
    EXPECT_EQ(p.drag(500, 50, 500, 50).kind, GestureAction::None);  // nothing under the pointer
    EXPECT_EQ(p.drag(100, 300, 200, 300).kind, GestureAction::None);  // the velocity lane
    // These two together make the lane show controller 7, and the rebuild fills fCtrlMap with the
    // song's one such event.
    p.v.fControllerIndex = 3;
    p.v.fCtrlValue = 7;
    p.rebuild();
    ASSERT_EQ(p.v.fCtrlMap.size(), 1u);
    // One pixel right of the event at 128 px still counts as a hit.
    a = p.drag(129, 390, 129, 390);
    EXPECT_EQ(a.kind, GestureAction::DeleteLaneEvent);
    EXPECT_EQ(a.event, p.v.fCtrlMap[0].Event);
    a = p.drag(300, 390, 100, 300);
    EXPECT_EQ(a.kind, GestureAction::DeleteLaneRange);
    // As with a selection, the range keeps the order of the drag, so here pos1 is the later
    // position.
    EXPECT_EQ(a.pos1, p.v.PixToSongPos(300, 480));
    EXPECT_EQ(a.pos2, p.v.PixToSongPos(100, 480));
    // While dragged the band stays inside the lane; the release hides it.
    p.g.Press(p.v, 480, 300, 390, true, false);
    p.g.Move(p.v, 480, 100, 500);
    // The pointer is 100 px below the panel, but the band stops at the last row, 399. Its corners
    // are sorted, left before right, although the drag went left.
    EXPECT_EQ(p.g.Band, QRect(QPoint(100, 390), QPoint(300, 399)));
    p.g.Release(p.v, 480, 100, 500, true);
    EXPECT_TRUE(p.g.Band.isNull());
}

TEST(KeyEditGesture, BandPastTheEdgesScrolls)
{
    Panel p;
    // To the right the distance counts from the start of the last bar in the map, not from the
    // panel's edge.
    const double last = p.v.fBarMap.back().PixX;
    struct Case {
        const char* what;
        int leftStartBar;
        double x;
        int dir, interval;
    };
    // Each further 20 px outside halves the interval: 640 ms from the first pixel, then 320, 160
    // and 80. Without a direction the interval is 0. With measure 1 at the left there is nothing
    // to scroll back to, however far out the pointer is.
    const Case cases[] = {
        {"inside the panel", 3, 500, 0, 0},
        {"left of the panel at the song's first measure", 1, -70, 0, 0},
        {"far left", 3, -61, -1, 80},
        {"left", 3, -41, -1, 160},
        {"a little left", 3, -21, -1, 320},
        {"just left", 3, -1, -1, 640},
        {"at the last bar's start", 3, last, 0, 0},
        {"just past it", 3, last + 1, 1, 640},
        {"past it", 3, last + 21, 1, 320},
        {"far past it", 3, last + 41, 1, 160},
        {"farthest", 3, last + 61, 1, 80},
    };
    for (const Case& c : cases) {
        // Set directly, without a rebuild, so the bar map and the value of last stay the same for
        // all cases.
        p.v.fLeftStartBar = c.leftStartBar;
        const NoteGesture::BandScroll s = NoteGesture::BandAutoScroll(p.v, c.x);
        EXPECT_EQ(s.dir, c.dir) << c.what;
        EXPECT_EQ(s.intervalMs, c.interval) << c.what;
    }

    // While the view scrolls under a band, its anchor keeps its place in the
    // song (drawn at the panel's edge once it is out) and the selection still
    // starts at the press.
    p.v.fLeftStartBar = 1;
    // Taken before the scrolling, which moves the pixel that belongs to this tick.
    const int32_t pressed = p.v.PixToSongPos(300, 480);
    p.g.Move(p.v, 480, 300, 40);
    p.g.Press(p.v, 480, 300, 40, true, false);
    EXPECT_TRUE(p.g.Banding());
    p.g.Move(p.v, 480, 1200, 100);
    EXPECT_EQ(p.g.Band, QRect(QPoint(300, 40), QPoint(999, 100)));
    p.g.BandScrolled(p.v, 128);
    // The anchor moves left with the song, 300 - 128 = 172, while the other corner stays with the
    // pointer at the panel's edge.
    EXPECT_EQ(p.g.Band, QRect(QPoint(172, 40), QPoint(999, 100)));
    p.g.BandScrolled(p.v, 256);
    // The argument is the amount of this scroll, not a total: 172 - 256 is -84, drawn at 0.
    EXPECT_EQ(p.g.Band.left(), 0);
    const GestureAction a = p.g.Release(p.v, 480, 1200, 100, true);
    EXPECT_EQ(a.kind, GestureAction::EndSelection);
    // Only the drawing is cut off at the edge; an anchor taken from the band's left side would now
    // give another tick.
    EXPECT_EQ(a.pos1, pressed);
    EXPECT_FALSE(p.g.Banding());
}

TEST(KeyEditKeys, CommandTable)
{
    // consumed tells whether the window keeps the key or passes it on. It does not follow from
    // cmd: Escape closes and is passed on, Ctrl+Up does nothing and is kept.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        KeyCmd cmd;
        int arg;
        bool consumed;
    };
    const Qt::KeyboardModifiers none, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    const Case cases[] = {
        {Qt::Key_2, ctrl, "", KeyCmd::Raster, 2, true},
        {Qt::Key_3, shift, "#", KeyCmd::NoteLength, 3, true},
        {Qt::Key_4, ctrl | shift, "", KeyCmd::RasterAndLength, 4, true},
        {Qt::Key_Left, none, "", KeyCmd::MoveBack, 0, true},
        {Qt::Key_Left, shift, "", KeyCmd::MoveMeasureBack, 0, true},
        {Qt::Key_Right, ctrl, "", KeyCmd::Lengthen, 0, true},
        {Qt::Key_Right, alt, "", KeyCmd::ScrollMeasureForward, 0, true},
        {Qt::Key_Up, shift, "", KeyCmd::TransposeOctaveUp, 0, true},
        {Qt::Key_Up, ctrl, "", KeyCmd::None, 0, true},
        {Qt::Key_Down, alt, "", KeyCmd::OctaveUp, 0, true},
        // End and Home scroll only with Alt, but the window keeps them with any modifier.
        {Qt::Key_End, alt, "", KeyCmd::ScrollEnd, 0, true},
        {Qt::Key_End, none, "", KeyCmd::None, 0, true},
        {Qt::Key_Home, ctrl, "", KeyCmd::None, 0, true},
        {Qt::Key_Escape, none, "", KeyCmd::Close, 0, false},
        {Qt::Key_Delete, none, "", KeyCmd::Delete, 0, true},
        {Qt::Key_Z, ctrl, "", KeyCmd::Undo, 0, true},
        {Qt::Key_L, ctrl, "", KeyCmd::QuantizeLength, 0, false},
        {Qt::Key_U, ctrl, "", KeyCmd::SelectHigher, 0, false},
        {Qt::Key_Q, ctrl, "", KeyCmd::QuantizePosition, 0, true},
        {Qt::Key_S, alt, "", KeyCmd::SoloIfNoDrums, 0, true},
        {Qt::Key_S, none, "s", KeyCmd::Solo, 0, false},
        {Qt::Key_M, shift, "M", KeyCmd::Mute, 0, false},
        {Qt::Key_Space, none, " ", KeyCmd::PlayStop, 0, true},
        {Qt::Key_G, shift, "G", KeyCmd::ZoomVOut, 0, false},
        {Qt::Key_H, none, "h", KeyCmd::ZoomHIn, 0, false},
        {Qt::Key_Plus, Qt::KeypadModifier, "+", KeyCmd::ForwardHold, 0, true},
        // The digits 1 to 4 and the command letters are kept whatever the
        // modifier, also where they do nothing; L and U are passed on.
        {Qt::Key_1, none, "1", KeyCmd::None, 0, true},
        {Qt::Key_3, alt, "", KeyCmd::None, 0, true},
        {Qt::Key_2, alt | shift, "", KeyCmd::None, 0, true},
        {Qt::Key_4, ctrl | alt, "", KeyCmd::None, 0, true},
        {Qt::Key_A, ctrl | alt, "", KeyCmd::None, 0, true},
        {Qt::Key_Z, ctrl | alt, "", KeyCmd::None, 0, true},
        {Qt::Key_V, alt, "", KeyCmd::None, 0, true},
        {Qt::Key_C, none, "c", KeyCmd::None, 0, true},
        {Qt::Key_L, ctrl | alt, "", KeyCmd::None, 0, false},
        {Qt::Key_U, ctrl | alt, "", KeyCmd::None, 0, false},
        {Qt::Key_S, ctrl | alt, "", KeyCmd::SoloIfNoDrums, 0, true},
        {Qt::Key_5, none, "5", KeyCmd::None, 0, false},
        {Qt::Key_B, ctrl, "", KeyCmd::None, 0, false},
    };
    for (const Case& c : cases) {
        // The last argument is true when no list box has the focus, so the character keys are
        // commands too.
        const KeyCommand k = KeyCommandFor(c.key, c.mods, QString::fromLatin1(c.text), true);
        EXPECT_EQ(k.cmd, c.cmd) << c.key;
        EXPECT_EQ(k.arg, c.arg) << c.key;
        EXPECT_EQ(k.consumed, c.consumed) << c.key;
    }
    // A list box with the focus keeps the character keys.
    EXPECT_EQ(KeyCommandFor(Qt::Key_Space, {}, QStringLiteral(" "), false).cmd, KeyCmd::None);
    // There the S key is one of the window's own, though it does not solo.
    const KeyCommand s = KeyCommandFor(Qt::Key_S, {}, QStringLiteral("s"), false);
    EXPECT_EQ(s.cmd, KeyCmd::None);
    // Although it has no command, the key is kept and does not reach the list box.
    EXPECT_TRUE(s.consumed);
}
