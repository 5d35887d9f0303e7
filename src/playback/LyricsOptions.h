#pragma once
// What the lyrics functions and windows read of the program's settings and
// state.
#include "controls/FormPlace.h"
#include "playback/ChordNames.h"
#include "playback/LyricsDisplay.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace vlx {

class SongDocument;

// The settings the lyrics read, by reference into the program's settings:
// the settings window changes them while the lyrics are shown.
struct LyricsSettings {
    const bool& ShowLyrics;
    const bool& ShowXFChords;
    const bool& LyricsInsertSpaceAtEOL;
    const bool& GermanLanguage;
    const bool& UseGermanChords;
    const int32_t& ChordTextArrayElm;
    const QStringList& ChordTextArray;
    const bool& LyricsExtraWindow;      // the lyrics in their own window
    const bool& SmallerMainFormHeight;  // ... also when this is set
    const int32_t& VirtualSynthDelay;   // ms the highlight waits for the sound
    const QString& LyricsFontName;
    const int32_t& LyricsFontSize;
    const int32_t& LyricsFontColor;
};

// What the lyrics view and window work on.
struct LyricsContext {
    SongDocument& doc;
    LyricsSettings settings;
    const int32_t& SongLength;  // ms, of the loaded song
    // The lyrics window's stored place (its size, position and whether it
    // was open at the last shut-down).
    std::function<FormPlace&()> WindowPlace;
};

// The chord table in use and the section words (the first ChordTextArrayElm
// of ChordTextArray).
ChordContext ChordContextOf(const LyricsSettings& s);
// The options of ReadAndShowLyrics for the song of `fileName`, `songLength` ms long.
LyricsDisplayOptions LyricsDisplayOptionsOf(const LyricsSettings& s, const QString& fileName, int32_t songLength);

}  // namespace vlx
