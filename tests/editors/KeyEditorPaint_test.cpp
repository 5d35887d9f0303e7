#include "core/MidiEvent.h"
#include "editors/keyedit/KeyEditorPaint.h"
#include "editors/keyedit/KeyEditorView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace vlx;

namespace {

// Every character 6 pixels wide at any size.
int sixPerChar(const QString& s, int) { return 6 * int(s.size()); }

std::vector<int> verticalLinesOf(const PaintList& p, Argb color, int from, int to)
{
    std::vector<int> xs;
    for (const PaintLine& l : p.lines)
        if (l.color == color && l.x1 == l.x2 && l.x1 >= from && l.x1 < to) xs.push_back(l.x1 - from);
    std::sort(xs.begin(), xs.end());
    return xs;
}

}  // namespace

TEST(KeyEditorPaint, VelocityColours)
{
    EXPECT_EQ(VelocityColor(0), 0xFF0000FFu);
    EXPECT_EQ(VelocityColor(64), 0xFF80007Fu);
    EXPECT_EQ(VelocityColor(127), 0xFFFE0001u);
}

TEST(KeyEditorPaint, BeatAndSubdivisionLinesOfAThreeFourBar)
{
    KeyEditorView v;
    v.PanelWidth = 1000;
    v.PanelHeight = 400;
    for (int bw : {40, 39}) {
        v.fBarMap = {TBarMapRec{100, 0, 2, 3, bw}, TBarMapRec{100 + 3 * bw, 1440, 2, 3, bw}};
        PaintList p;
        PaintNoteGrid(v, p);
        if (bw == 40) {
            EXPECT_EQ(verticalLinesOf(p, keycolors::Beat, 100, 220), (std::vector<int>{40, 80}));
            EXPECT_EQ(verticalLinesOf(p, keycolors::Subdivision, 100, 220),
                      (std::vector<int>{10, 20, 30, 50, 60, 70, 90, 100, 110}));
        } else {
            EXPECT_EQ(verticalLinesOf(p, keycolors::Beat, 100, 217), (std::vector<int>{39, 78}));
            EXPECT_EQ(verticalLinesOf(p, keycolors::Subdivision, 100, 217), (std::vector<int>{19, 58, 97}));
        }
        // Bar lines for every bar but the first.
        EXPECT_EQ(verticalLinesOf(p, keycolors::Black, 0, 1000), (std::vector<int>{100 + 3 * bw}));
    }
}

TEST(KeyEditorPaint, NotesLabelsAndLane)
{
    KeyEditorView v;
    v.PanelWidth = 1000;
    v.PanelHeight = 400;
    std::unique_ptr<TypMidiEvent, void (*)(PtrMidiEvent)> a(NewChannelEvent(0x90, 60, 64, 0), FreeMidiEvent);
    std::unique_ptr<TypMidiEvent, void (*)(PtrMidiEvent)> b(NewChannelEvent(0x90, 70, 10, 0), FreeMidiEvent);
    v.fNoteMap = {TNoteMapRec{10, 100, 200, a.get(), false, false},  // wide enough for "C3"
                  TNoteMapRec{120, 130, 220, b.get(), true, true},   // captured and selected: white
                  TNoteMapRec{140, 150, 240, a.get(), false, true}}; // selected: grey
    struct Case {
        int height;
        int labels;
        int size;
    };
    for (const Case c : {Case{16, 0, 0}, Case{20, 1, 8}, Case{24, 1, 11}, Case{36, 1, 16}}) {
        v.WhiteNoteHeight = c.height;
        PaintList p;
        PaintNoteRects(v, false, sixPerChar, p);
        ASSERT_EQ(p.rects.size(), 3u);
        EXPECT_EQ(p.rects[0].fill, 0xFF80007Fu);
        EXPECT_EQ(p.rects[1].fill, keycolors::Captured);
        EXPECT_EQ(p.rects[2].fill, keycolors::Selected);
        EXPECT_EQ(p.rects[0].y1, 200 - c.height / 2);
        ASSERT_EQ(int(p.texts.size()), c.labels) << c.height;
        if (c.labels) {
            EXPECT_EQ(p.texts[0].text, QStringLiteral("C3"));
            EXPECT_EQ(p.texts[0].fontSize, c.size);
            EXPECT_EQ(p.texts[0].x, 12);
        }
    }
    // The lane: velocity bars from the bottom edge; none when it is hidden.
    PaintList lane;
    PaintControllerLane(v, lane);
    ASSERT_EQ(lane.rects.size(), 3u);
    EXPECT_EQ(lane.rects[0].y1, 400 - 64);
    EXPECT_EQ(lane.rects[0].x2, 13);
    v.fControllerHeight = 0;
    lane.clear();
    PaintControllerLane(v, lane);
    EXPECT_TRUE(lane.rects.empty());
}

TEST(KeyEditorPaint, KeyboardHitsAndLabels)
{
    KeysGeometry g;
    g.H = 400;
    g.W = 50;
    g.keyHeight = 24;
    g.baseOctave = 5;  // the lowest key is note 60
    ASSERT_EQ(g.blackHeight(), 15);
    ASSERT_EQ(g.blackWidth(), 28);
    int velocity = 0;
    // The C key: from y 399 (bottom) up 24 pixels.
    EXPECT_EQ(PixToKeyNote(g, 40, 399, true, &velocity), 60);
    EXPECT_EQ(PixToKeyNote(g, 0, 399, true, &velocity), 60);
    EXPECT_EQ(velocity, 40);
    PixToKeyNote(g, 49, 399, true, &velocity);
    EXPECT_EQ(velocity, 49 * 87 / 50 + 40);
    PixToKeyNote(g, 0, 399, false, &velocity);
    EXPECT_EQ(velocity, 127);
    // Upper 8 pixels of the C key inside the black width: C sharp.
    EXPECT_EQ(PixToKeyNote(g, 10, 399 - 16, true, &velocity), 61);
    EXPECT_EQ(PixToKeyNote(g, 10, 399 - 15, true, &velocity), 60);
    // Lowest 7 pixels of the D key above: also C sharp.
    EXPECT_EQ(PixToKeyNote(g, 10, 399 - 24 - 6, true, &velocity), 61);
    EXPECT_EQ(PixToKeyNote(g, 10, 399 - 24 - 7, true, &velocity), 62);
    EXPECT_EQ(PixToKeyNote(g, 40, 399 - 24 - 6, true, &velocity), 62);  // outside the black width
    // E has no black key above it: F sharp sits above F.
    EXPECT_EQ(PixToKeyNote(g, 10, 399 - 48 - 23, true, &velocity), 64);

    PaintList p;
    PaintKeyboard(g, p);
    ASSERT_FALSE(p.texts.empty());
    EXPECT_EQ(p.texts[0].text, QStringLiteral("C3"));
    EXPECT_EQ(p.texts[0].anchor, PaintText::RightBottom);
    g.baseOctave = 0;
    p.clear();
    PaintKeyboard(g, p);
    EXPECT_EQ(p.texts[0].text, QStringLiteral("C-2"));
}

// The recording overlay has a rectangle for each note message before the play
// position: a note-on's from its start to its end (to the play position while
// held), a note-off's from its start, or the view's left edge, to its end.
// Left of the view only a held note-on is drawn.
TEST(KeyEditorPaint, RecordingOverlayOneRectanglePerNoteMessage)
{
    KeyEditorView v;
    v.PanelWidth = 1000;
    v.PanelHeight = 400;
    // 4/4, 480 ticks per quarter, 40 pixels per quarter; the view begins at bar 2.
    v.fBarMap = {TBarMapRec{0, 1920, 2, 4, 40}, TBarMapRec{160, 3840, 2, 4, 40}, TBarMapRec{320, 5760, 2, 4, 40}};
    v.fLeftPosition = 1920;
    for (int n = 0; n < 129; ++n) v.KeyRowMap[size_t(n)].RowY = 400 - 3 * n;
    auto on = [](int32_t at, int32_t off, int note, int velocity) { return RecordedSpan{at, off, note, velocity, false}; };
    auto off = [](int32_t from, int32_t at, int note, int velocity) { return RecordedSpan{from, at, note, velocity, true}; };
    const std::vector<RecordedSpan> take = {
        on(1440, 2400, 60, 100),  off(1440, 2400, 60, 100),  // begun left of the view
        on(2880, 3360, 62, 90),   off(2880, 3360, 62, 90),   // inside the view
        on(1000, -1, 64, 80),                                // held since before the view
        on(1500, 1800, 65, 75),   off(1500, 1800, 65, 75),   // wholly left of the view
        on(4700, 4900, 67, 70),   off(4700, 4900, 67, 70),   // ends after the play position
        on(4000, 4010, 69, 60),   off(4000, 4010, 69, 60),   // shorter than 5 pixels
        on(4800, -1, 71, 50),                                // at the play position
    };
    struct Rect {
        int X1, X2, Note, Velocity;
    };
    const std::vector<Rect> expected = {
        {0, 40, 60, 100}, {80, 120, 62, 90}, {80, 120, 62, 90}, {-76, 240, 64, 80},
        {231, 248, 67, 70}, {173, 178, 69, 60}, {173, 178, 69, 60},
    };
    const std::vector<RecordedNote> got = RecordedNotesInView(v, 480, take, 4800);
    std::vector<Rect> rects;
    for (const RecordedNote& n : got) {
        rects.push_back({n.X1, n.X2, n.Note, n.Velocity});
        EXPECT_EQ(n.Y, 400 - 3 * n.Note);
    }
    ASSERT_EQ(rects.size(), expected.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rects[i].X1, expected[i].X1);
        EXPECT_EQ(rects[i].X2, expected[i].X2);
        EXPECT_EQ(rects[i].Note, expected[i].Note);
        EXPECT_EQ(rects[i].Velocity, expected[i].Velocity);
    }

    // The whole song in view: every message before the play position counts.
    v.fLeftPosition = 0;
    v.fBarMap = {TBarMapRec{0, 0, 2, 4, 40}, TBarMapRec{160, 1920, 2, 4, 40}};
    EXPECT_EQ(RecordedNotesInView(v, 480, {on(0, 480, 60, 100), off(0, 480, 60, 100)}, 960).size(), 2u);
    EXPECT_EQ(RecordedNotesInView(v, 480, {on(0, 480, 60, 100), off(0, 480, 60, 100)}, 480).size(), 1u);
}
