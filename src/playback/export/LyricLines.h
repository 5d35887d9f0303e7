#pragma once
// Timed lyric lines of an exported song: one line per syllable with its time
// in the exported audio as mm:ss.mmm, saved beside a WAV as the ".oke" timing
// file and enciphered into an MP3's ID3v2 tag; and the clear lyrics text with
// [mm:ss] line stamps for the Lyrics3 block.
#include "core/Song.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace vlx {

// mm:ss.mmm of `t` milliseconds (minutes taken modulo 256).
QString LyricTimeText(int32_t t);

// The time in the exported audio of syllable `index` at song time
// `timePosition` for an export starting at `startTime`: syllables before the
// start are spread 10 ms apart, and none lies earlier than 10 ms x index.
int32_t SyllableExportTime(int index, int32_t timePosition, int32_t startTime);

// The timed lines of the first `count` syllables; stores each syllable's time
// text in its MTC. An empty syllable gives no line.
QStringList BuildTimedLyricLines(AHyphens& h, int count, int32_t startTime);

// The audio file's name with its last four characters replaced by ".oke".
QString LyricsTimingFileName(const QString& audioFile);

// Writes the lines (ANSI code page, CR LF after each) as the timing file
// beside `audioFile`, through a temporary file. Nothing is written for no
// lines. False with a reason when the file cannot be written.
bool WriteLyricsTimingFile(const QString& audioFile, const QStringList& lines, QString* error);

// Whether some syllable of the first `count` ends a line.
bool HasLineEnd(const AHyphens& h, int count);

// The clear lyrics text: one "[mm:ss]" stamped CR LF line per lyric line,
// stamped with the export times of SyllableExportTime so that it agrees with
// the enciphered lines. On the Korg models whose lyric display skips a
// [00:00] stamp (sound-set codes 42, 43, 52, 64) such a line reads [00:01].
QByteArray ClearLyricsText(const AHyphens& h, int count, int32_t startTime, int soundSetCode);

}  // namespace vlx
