#pragma once
// What the transport and the VST window work on: the song document, the
// output routes and each strip's route, the player, the last open's result,
// the song's length, the strip the controller panel shows and the language.
// The mixer's context hands one out; playback sees nothing else of the mixer.
#include "core/OpenSong.h"
#include "core/Routing.h"
#include "core/SongDocument.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vlx {

class TMidiPlayer;

struct PlaybackContext {
    SongDocument& doc;
    Song& song;
    // Active output routes (route 0 the main output) and each strip's route
    // while no player exists.
    std::vector<TMidiRouting>& MidiRouting;
    std::array<uint8_t, 16>& RouteIndex;
    TMidiPlayer*& Player;
    OpenSongResult& LastLoad;
    int32_t& SongLength;              // ms, of the loaded song
    const int32_t& ActiveMidiIndex;   // the strip the controller panel shows
    const bool& GermanLanguage;

    bool german() const { return GermanLanguage; }
};

}  // namespace vlx
