#pragma once
// The lyrics of an exported MP3: in clear in the ID3v1 tag's Lyrics3 block
// (one [mm:ss] stamped line per lyric line) and enciphered in the private
// frame of an ID3v2 tag (the timed lines, one per syllable).
#include "core/Song.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace vlx {

// Written into the Lyrics3 block's "APP" field.
inline constexpr const char* kLyricsAppNote = "Velmora XI by Ostrel";

// The key string's value unless the installation's settings hold another one
// (the "x64_LyricsKeyString" value under the product key); a reader of the
// payload needs the same.
inline constexpr const char* kLyricsKeyStringDefault = "7D3A91C4E0B25F8867A1D4C3E9F0B21A";
QByteArray LyricsKeyStringSetting();

struct Mp3LyricsInput {
    AHyphens* Hyphens = nullptr;  // MTC of each syllable is set
    int32_t Count = 0;            // HyphenArrayElements
    int32_t StartTime = 0;        // ms of song time at the file's start
    int SoundSetCode = 0;         // the main output's model
    QByteArray KeyString;
};

struct Mp3LyricsResult {
    bool Id3v1Written = false;
    bool Id3v2Written = false;
    QStringList Messages;         // failures to show, in order
    QStringList Lines;            // the timed lines put into the payload
};

// Both stages on the finished file `mp3`; a missing file does nothing.
Mp3LyricsResult WriteMp3LyricsTags(const QString& mp3, const Mp3LyricsInput& in, bool german);

}  // namespace vlx
