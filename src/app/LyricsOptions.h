#pragma once
// What the lyrics functions read of the program's settings and state.
#include "playback/ChordNames.h"
#include "playback/LyricsDisplay.h"

namespace vlx {

class AppContext;
struct SettingsValues;

// The chord table in use and the section words (the first ChordTextArrayElm
// of ChordTextArray).
ChordContext ChordContextOf(const SettingsValues& s);
// The options of ReadAndShowLyrics for the loaded song.
LyricsDisplayOptions LyricsDisplayOptionsOf(const AppContext& ctx);

}  // namespace vlx
