#pragma once
// Chord recognition: a table of pitch patterns (four octaves from a C) with
// the chord each one sounds, built once from the source rows in
// data/chords/ChordTable.txt, and the key editor's reading of the notes that
// sound at a tick.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vlx {

struct TMyTrack;

// One source row, written on C: a pattern of '0'/'1' whose character k is the
// pitch k semitones above the row's C.
struct T_StringChords {
    QString Name;
    uint8_t Code = 0;  // XF chord type
    uint8_t Bass = 0;  // semitones from the bass note up to the root, 0 = none
    QByteArray Value;
};

struct T_ChordsRec {
    uint8_t Bass = 0;
    uint8_t ChordRoot = 0;  // XF chord-root byte: accidental << 4 | letter
    uint8_t ChordType = 0;
    QString Name;           // spelled on the entry's root
    QByteArray Topology;    // 48 characters '0'/'1'
};

// Reads the two source tables ("[1]" and "[2]" sections). False with a
// message when the file cannot be read or a row is malformed.
bool ReadChordSourceRows(const QString& path, std::vector<T_StringChords>& rows1,
                         std::vector<T_StringChords>& rows2, QString* error);

// Expands the source rows into the lookup array: voicings derived from each
// group's base (tones moved up an octave, an upper C added), bass
// combinations, every pattern transposed to the twelve roots.
std::vector<T_ChordsRec> BuildChordTable(const std::vector<T_StringChords>& rows1,
                                         const std::vector<T_StringChords>& rows2);

class ChordTable {
public:
    ChordTable() = default;
    explicit ChordTable(std::vector<T_ChordsRec> entries);

    // The first entry in array order whose topology equals `pattern`; when
    // none does and the top octave of the pattern is empty, the pattern is
    // tried once more an octave higher. Null when nothing matches.
    const T_ChordsRec* FindChordPattern(const QByteArray& pattern) const;
    int count() const { return int(m_entries.size()); }
    const std::vector<T_ChordsRec>& entries() const { return m_entries; }

private:
    const T_ChordsRec* findExact(const QByteArray& pattern) const;
    std::vector<T_ChordsRec> m_entries;
    std::unordered_map<std::string, int> m_first;  // topology -> first index
};

// The table of the shipped data, built at first use. Empty when the data file
// is missing (then no chord is ever recognised).
const ChordTable& SharedChordTable();

// The chord that the notes of MIDI channel `channel` in `track` sound at
// `tick`, as the key editor's time line names it; empty when fewer than three
// notes sound or nothing matches. A note-on at the tick sounds, a note-off at
// the tick has ended. `pressed` is the press reading (sus2 shown as its sus4
// inversion; no slash bass repeated when the name starts with it); a drag
// reads without.
QString DetectChord(const ChordTable& table, const TMyTrack& track, int channel, int32_t tick,
                    bool pressed, bool germanChords);

// The same reading from a 128-character pattern of sounding notes.
QString DetectChordFromNotes(const ChordTable& table, QByteArray notes, bool pressed,
                             bool germanChords);

}  // namespace vlx
