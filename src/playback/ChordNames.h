#pragma once
// Chord names as lyric files write them, and the tests that tell a chord
// name, a section label ("Intro:") and a chord line from ordinary lyric text.
//
// Two name tables of 3264 names, English and German, built by one rule:
// index = half x 1632 + type x 12 + root, half 0 spelled with flats, half 1
// with sharps, 136 chord types, 12 roots from C. Names match case-sensitively.
#include <QString>
#include <QStringList>

#include <vector>

namespace vlx {

constexpr int kChordRoots = 12;
constexpr int kChordTypes = 136;
constexpr int kChordHalf = kChordRoots * kChordTypes;  // 1632
constexpr int kChordNames = 2 * kChordHalf;            // 3264

// What the chord tests read of the settings: the German table in use, and the
// section words (ChordTextArray).
struct ChordContext {
    bool UseGermanChords = false;
    QStringList SectionWords;
};

// The table's name at `index` (0 .. 3263); empty outside.
QString ChordNameAt(int index, bool german);
// The first index at which the table holds `word`, -1 when it holds none.
int ChordNameIndex(const QString& word, bool german);

bool IsChordName(const QString& word, bool german);
// 1 chord name, 0 section word or "/" or "-", -1 anything else.
int ClassifyChordText(const QString& word, const ChordContext& ctx);
// Empty or blanks (character 32) only.
bool IsBlankText(const QString& text);
// The text is a section label on its own (case-insensitive, blanks around ignored).
bool IsChordLineText(const QString& text, const QStringList& sectionWords);
// The number of chord names in the line; 0 when any word is neither a chord
// nor a section word, or the line is blank.
int IsExtChordLine(const QString& text, const ChordContext& ctx);

// Tokens of a chord line: separators blank, "|" and ":" are skipped before a
// token; a token ends before a blank, a "|", or a ":" followed by "||". Finds
// the next token at or after `from`; false at the end of the text.
bool NextChordToken(const QString& text, int from, int& start, int& length);

}  // namespace vlx
