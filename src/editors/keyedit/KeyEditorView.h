#pragma once
// The key editor's view of one track: which events it edits, the coordinate
// system of the piano roll (bar map for ticks <-> pixels, key rows for note
// numbers <-> pixels), the note and controller maps of what is on screen,
// snapping, zoom steps and the octave rule of the vertical scroll bar.
// Everything here is plain data and arithmetic, so a window paints and hit-
// tests from it and tests check it without a window.
#include "core/MidiEvent.h"
#include "editors/keyedit/NoteReachIndex.h"

#include <QString>

#include <array>
#include <utility>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vlx {

class Song;
struct TMyTrack;

struct TBarMapRec {
    int PixX = 0;
    int SongPos = 0;
    int BeatKind = 2;  // 1 half-note, 2 quarter-note, 3 eighth-note beats
    int Beats = 4;
    int BeatWidth = 0;
};

struct TKeyRowRec {
    int RowY = -20;  // -20: row not shown
    int RowAdjust = 0;
};

struct TNoteMapRec {
    int X1 = 0;
    int X2 = 0;
    int Y = 0;  // lower edge of the note's key row
    PtrMidiEvent NoteOnEvent = nullptr;
    bool Captured = false;
    bool Selected = false;
};

struct TCtrlMapRec {
    int X = 0;
    int DataValue = 0;
    PtrMidiEvent Event = nullptr;
    bool Captured = false;
    bool Selected = false;
};

// Vertical scroll bar parameters for a note area holding `octaveTenths`
// tenths of octaves: the value to start at and the maximum (minimum 0).
struct OctaveRange {
    int value = 1;
    int max = 1;
};
OctaveRange OctaveRangeFor(int octaveTenths);

// One step of the horizontal zoom (pixels per quarter note, 12..384).
int ZoomInStep(int qnWidth);
int ZoomOutStep(int qnWidth);
// One step of the vertical zoom (white-key height, 12..36 in steps of 4).
int ZoomVerticalStep(int whiteNoteHeight, bool larger);

// Raster and note-length list: the items shown and the step in ticks of an
// item index for a resolution of `tb` ticks per quarter.
const std::array<const char*, 12>& RasterItems();
int RasterStepTicks(int index, int tb);

// Black-key shift in pixels above a white key (C, D, F, G, A; 0 for E and B).
int BlackKeyOffset(int whiteKeyIndex);
// Row correction by pitch class and white-key height.
int RowAdjustFor(int pitchClass, int whiteNoteHeight);

// Which events the editor works on for a view index `track`: in a format 1
// song the track of that index and its strip; in a format 0 song track 0 and
// strip `track` - 1. The song's events of a strip carry the strip's index as
// their channel whatever MIDI channel the strip plays on (a channel exchange
// changes only the latter), so the events are found and made by the strip.
struct EditedTrack {
    int trackIndex = -1;  // into MidiTrack, -1 when none
    int channel = 0;      // the channel of the strip's events: the strip's index
    int strip = -1;       // 0..15, -1 when the track has no channel of its own
    int midiChannel = 0;  // the MIDI channel the strip plays on, as the strips show it
};
EditedTrack EditedTrackOf(const Song& song, int track);

// The lowest and highest key of the edited track's notes; {-1, -1} without notes.
std::pair<int, int> NoteSpanOf(const Song& song, const EditedTrack& e);
// The vertical scroll value (the lowest octave shown, notes from 12 x value)
// the editor opens at for notes from `lowest` to `highest`: the middle of
// the notes in the middle of the `shownOctaves` octaves the note area holds;
// `fallback` without notes; within 0..max.
int OpeningOctave(int lowest, int highest, int shownOctaves, int max, int fallback);

class KeyEditorView {
public:
    // View state (the window's fields of the same names).
    int QNWidth = 32;
    int WhiteNoteHeight = 24;
    int fLeftPosition = 0;
    int fLeftStartBar = 1;
    int fControllerHeight = 128;
    int fControllerIndex = 0;  // 0 velocities, 128 pitch bend, else a controller lane
    int fCtrlValue = 0;        // the lane's controller number
    int VertScrollValue = 3;   // lowest shown octave
    int HorizScrollValue = 0;  // index of the first shown measure
    int fRasterIndex = 1;
    int NoteLengthIndex = 3;
    double PanelWidth = 1000;  // note panel size in pixels
    double PanelHeight = 400;

    // Maps of the last build.
    std::vector<TBarMapRec> fBarMap;
    int fEndPosition = 0;
    int fLastFullBarPosition = 0;
    std::array<TKeyRowRec, 129> KeyRowMap{};
    std::vector<TNoteMapRec> fNoteMap;
    std::vector<TCtrlMapRec> fCtrlMap;
    int fSelectedNoteIdx = -1;
    int fSelectedNoteOrg = -1;

    KeyEditorView();

    int CtrlLaneBottom() const { return int(PanelHeight); }
    int NoteAreaHeight() const { return CtrlLaneBottom() - fControllerHeight; }
    int OctaveTenths() const;

    void BuildBarMap(const Song& song);
    void BuildKeyRowMap();
    // Rebuilds the note and controller maps of `edited` for the current view
    // (the bar map must be built). The maps grow to whatever is in view, so no
    // note is ever left undrawn; once grown they are reused without allocating.
    // With the track's edit count (SongDocument::trackEditCount) the notes
    // before the view are found through an index of the track kept here and
    // rebuilt when the count moved (mended where `doc` tells which ticks the
    // edits since touched); without it the list is walked from its start.
    void BuildNoteMaps(const Song& song, const EditedTrack& edited, std::optional<uint64_t> edits = std::nullopt,
                       const SongDocument* doc = nullptr);

    int PixToSongPos(int x, int tb) const;
    int SongPosToPix(int tick, int tb) const;
    // Bar (from 1, with the scroll position), beat (from 0) and tick of a
    // pixel; false when the bar has no width.
    bool PixToBarBeatTick(int x, int tb, int& bar, int& beat, int& tick) const;
    int RowEdge(int note) const { return KeyRowMap[size_t(note)].RowY + KeyRowMap[size_t(note)].RowAdjust; }
    bool RowShown(int note) const { return KeyRowMap[size_t(note)].RowY > -20; }
    int PixToNote(int y) const;
    void SnapToRaster(int& x, int tb) const { snap(x, tb, fRasterIndex); }
    void SnapToNoteLength(int& x, int tb) const { snap(x, tb, NoteLengthIndex); }
    void SnapToNoteRow(int& y) const;

    // The start of the measure holding `value` (the new left edge) and its
    // number, as the position texts count measures also where a tempo zone
    // begins inside a bar; sets fLeftPosition, fLeftStartBar and
    // HorizScrollValue. False when nothing changed.
    bool SetLeftPosition(const Song& song, int value);

private:
    void snap(int& x, int tb, int index) const;
    int barIndexForPix(int x) const;
    std::vector<int> m_selectedCounts;
    // Per track shown, by track index.
    std::unordered_map<int, NoteReachIndex> m_indexes;
    std::vector<PtrMidiEvent> m_reaching;
};

}  // namespace vlx
