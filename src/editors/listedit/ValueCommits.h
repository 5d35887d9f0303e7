#pragma once
// The value commits of the list editor's cells: controller number, program,
// meta type, note, note length, pitch bend, controller value, meta value,
// velocity and System Exclusive bytes. Each reads its cell, checks the text,
// changes the song through the session's edit runner and writes back what
// the row is to show; a refused text goes back to what it was, with the
// reason as a deferred message.
#include "editors/listedit/CellEdit.h"

#include <optional>

namespace vlx {

CommitFlow CommitController(CellEditSession& s, int row);
CommitFlow CommitProgChange(CellEditSession& s, int row);
CommitFlow CommitMetaEvent(CellEditSession& s, int row);
CommitFlow CommitNote(CellEditSession& s, int row);
CommitFlow CommitNoteLength(CellEditSession& s, int row);
CommitFlow CommitPitchBend(CellEditSession& s, int row);
CommitFlow CommitCtrlValue(CellEditSession& s, int row);
CommitFlow CommitMetaValue(CellEditSession& s, int row);
CommitFlow CommitNoteValue(CellEditSession& s, int row);
CommitFlow CommitSysexValue(CellEditSession& s, int row);

// The default data and row texts a meta event gets when it is turned into type `type`.
struct MetaDefault {
    const char* Name;      // column 6 (type 127: the English name)
    const char* Value;     // column 7
    QByteArray Data;
};
std::optional<MetaDefault> MetaTypeDefault(int type);

// Cell texts to meta data. Empty when the text is refused.
// Tempo in beats per minute: 4..350 (the three bytes hold no slower tempo).
std::optional<QByteArray> TempoBytes(int64_t bpm);
// "num/den": num 1..64, den 1, 2, 4 .. 64.
std::optional<QByteArray> MeterBytes(const QString& text);
// "Bb min", "F# mol", "C": never refused (an unknown name is C).
QByteArray KeyBytes(const QString& text);
// An XF chord ("F#m7/E"; German spelling B and H when `germanChords`).
std::optional<QByteArray> XFChordBytes(const QString& text, bool germanChords);
// A lyric text's line marks turned back into their characters: the first
// paragraph mark (else the first line mark), and every mark among the
// separators before and after the word.
QString LyricMarksToText(const QString& text);

// The controller numbers whose channel references the commits keep (first
// event and current entry of the channel) and the value a mixer control
// shows when no event of that number is left (-1: no control).
bool IsCoveredController(int number);
int MixerDefaultValue(int number);

// The channel's first event and current entry of controller `number` after
// `e` stopped being one (`e`'s channel; the shown track `trk` is searched),
// and after `e` became one. The play position is the session's.
void RemoveControllerFromFirstValues(CellEditSession& s, TMyTrack& trk, PtrMidiEvent e, int number);
void AddControllerToFirstValues(CellEditSession& s, PtrMidiEvent e, int number);
PtrMidiEvent FindCurrentControllerEvent(CellEditSession& s, TMyTrack& trk, int channel, int number);

}  // namespace vlx
