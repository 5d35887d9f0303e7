#pragma once
// What the key editor's panels draw, as lists of lines, rectangles and texts
// in panel pixels: the note panel's grid, notes and controller lane, the
// keyboard panel and the time line. The window only replays the lists with a
// painter, so the drawing rules are checked without a window.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace vlx {

class KeyEditorView;

using Argb = uint32_t;

struct PaintLine {
    int x1, y1, x2, y2;
    Argb color;
};
struct PaintRect {
    int x1, y1, x2, y2;  // filled, then outlined in black
    Argb fill;
};
struct PaintText {
    enum Anchor { LeftTop, RightBottom, CentreTop };
    int x, y;  // the anchor point
    QString text;
    int fontSize;
    Argb color;
    bool bold = false;
    Anchor anchor = LeftTop;
};

struct PaintList {
    std::vector<PaintLine> lines;
    std::vector<PaintRect> rects;
    std::vector<PaintText> texts;
    void clear()
    {
        lines.clear();
        rects.clear();
        texts.clear();
    }
};

namespace keycolors {
constexpr Argb Background = 0xFFFFFFFF;
constexpr Argb KeyRow = 0xFFF4F4F4;
constexpr Argb Subdivision = 0xFFE0E0E0;
constexpr Argb Beat = 0xFFB0B0B0;
constexpr Argb Octave = 0xFFD0D0D0;
constexpr Argb Black = 0xFF000000;
constexpr Argb Captured = 0xFFFFFFFF;
constexpr Argb Selected = 0xFF808080;
}  // namespace keycolors

// Red rises and blue falls with the velocity: 0 pure blue, 127 nearly red.
Argb VelocityColor(int velocity);

// Width in pixels of a text at a font size (the window measures with its
// font; tests pass an estimate).
using TextWidth = std::function<int(const QString&, int fontSize)>;

// Note label font size and how far the label is raised for a row height;
// 0 when no labels are drawn at that height.
int NoteLabelFontSize(int whiteNoteHeight, int* raise = nullptr);

// The grid of the note panel: key rows, beat subdivisions and beats, octave
// lines with the top of the keyboard, bar lines and the lane's top line.
void PaintNoteGrid(const KeyEditorView& v, PaintList& out);
// The notes of the note map with their names.
void PaintNoteRects(const KeyEditorView& v, bool germanNames, const TextWidth& width, PaintList& out);

// A note being recorded (drawn over the notes in its velocity colour).
struct RecordedNote {
    int X1, X2, Y, Note, Velocity;
};
// A note message of the take being recorded, in the order the messages came
// in, in ticks: a note-on at On with its note-off at Off (-1 while none came),
// or (NoteOff) a note-off at Off whose note-on came at On. Velocity is the
// note-on's.
struct RecordedSpan {
    int32_t On = 0, Off = -1;
    int Note = 0, Velocity = 0;
    bool NoteOff = false;
};
// The overlay rectangles of the take up to `active` (the play position), one
// for each message that came before it: a note-on reaches to its note-off, a
// held one to `active`; a note-off's reaches back to its note-on, but not
// past the view's left edge. Left of that edge only held notes are drawn. At
// most 20000 rectangles, each at least 5 pixels wide.
std::vector<RecordedNote> RecordedNotesInView(const KeyEditorView& v, int tb, const std::vector<RecordedSpan>& take,
                                              int32_t active);
void PaintRecordedNotes(const KeyEditorView& v, const std::vector<RecordedNote>& notes, bool germanNames,
                        const TextWidth& width, PaintList& out);
// The controller lane's bars: velocities of the shown notes, or the lane's
// controller or pitch-bend values.
void PaintControllerLane(const KeyEditorView& v, PaintList& out);

// The keyboard panel: height H, width W, white-key height, lowest octave.
struct KeysGeometry {
    int H = 0, W = 50, keyHeight = 24, baseOctave = 3;
    int blackHeight() const;
    int blackWidth() const { return W * 3 / 5 - 2; }
};
void PaintKeyboard(const KeysGeometry& g, PaintList& out);
// The note under (x, y) on the keyboard panel and the velocity of a click
// there (40 at the left end up to 127 at the right with velocityMode, else
// 127); -1 outside the keyboard.
int PixToKeyNote(const KeysGeometry& g, int x, int y, bool velocityMode, int* velocity);

// The time line: bar lines, beat numbers and bar numbers of the bar map.
void PaintTimeLine(const KeyEditorView& v, int width, int height, PaintList& out);

}  // namespace vlx
