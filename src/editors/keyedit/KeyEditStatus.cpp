#include "editors/keyedit/KeyEditStatus.h"

#include "core/Lang.h"
#include "core/NoteNames.h"
#include "core/Song.h"
#include "core/SongTime.h"

namespace vlx {

namespace {
QString keyName(int key, bool germanChords)
{
    return key >= 0 && key <= 127 ? NoteName(key, germanChords) : QStringLiteral("-");
}
QString keyIndex(int key) { return key >= 0 && key <= 127 ? QStringLiteral("(%1)").arg(key) : QStringLiteral("(-)"); }
}  // namespace

PointerStatusTexts PointerStatus(const Song& song, bool inLane, int key, const TypMidiEvent* focusedOn,
                                 bool showNoteLength, bool germanChords, int bar, int beat0, int tick, int laneValue)
{
    PointerStatusTexts t;
    const QString pointer = QStringLiteral("Pos ") + MeasureBeatTickText(song, bar, beat0 + 1, tick);
    if (inLane) {
        t.Note = keyName(-1, germanChords);
        t.NoteIdx = keyIndex(-1);
        t.Position = pointer;
        t.VeloVal = QString::number(laneValue);
        return t;
    }
    t.Note = keyName(key, germanChords);
    t.NoteIdx = keyIndex(key);
    t.Position = focusedOn ? (showNoteLength ? QStringLiteral("Pos ") : QStringLiteral("On  ")) +
                                 SongPositionToMTC(song, focusedOn->Position)
                           : pointer;
    t.VeloVal = QStringLiteral("-");
    return t;
}

FocusedNoteTexts FocusedNoteStatus(const Song& song, const TypMidiEvent* focusedOn, bool showNoteLength, bool german,
                                   bool germanChords)
{
    FocusedNoteTexts t;
    if (!focusedOn || !focusedOn->NoteOffEvent) {
        t.Note = keyName(-1, germanChords);
        t.NoteIdx = keyIndex(-1);
        t.Focused = showNoteLength ? QStringLiteral("...") : QStringLiteral("---");
        return t;
    }
    const int key = focusedOn->Value[0];
    t.Note = keyName(key, germanChords);
    t.NoteIdx = keyIndex(key);
    const TypMidiEvent& off = *focusedOn->NoteOffEvent;
    t.Focused = showNoteLength ? tr2(german, "Länge ", "Length ") + QString::number(off.Position - focusedOn->Position) +
                                     QStringLiteral(" Ticks")
                               : QStringLiteral("Off ") + SongPositionToMTC(song, off.Position);
    return t;
}

KeyTexts KeyStatus(int key, bool germanChords) { return {keyName(key, germanChords), keyIndex(key)}; }

QString FocusedCtrlStatus(const TypMidiEvent* event, bool german)
{
    if (!event) return QStringLiteral("...");
    return tr2(german, "Wert ", "Value ") + QString::number(event->Value[1]);
}

}  // namespace vlx
