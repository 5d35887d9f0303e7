#pragma once
// What the mixer's functions work on: the song document, the mixer's own
// state, the live output and the routes, and the few settings the mixer reads
// and writes. The application builds one at start-up; the mixer never sees
// the application itself.
#include "core/OpenSong.h"
#include "core/Routing.h"
#include "core/SongDocument.h"
#include "mixer/MixerState.h"
#include "playback/PlaybackContext.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vlx {

class SoundNameProvider;
class TLiveOutput;
class TMidiPlayer;
struct SysexBindings;

// The settings the mixer reads, by reference into the settings object.
struct MixerSettings {
    bool& GermanLanguage;
    bool& MultiMidi;
    bool& RolandSCDefaultMap;
    int32_t& RolandSCDefaultMapIdx;
    bool& IntelligentTranspose;
    int32_t& IntelligentTransp_M;
    bool& UseGermanChords;
    int32_t& RecMidiMode;
    bool& AutoSysex;
    const QString& MidiInputName;  // the recording input; empty: none chosen
    // Stores one number setting of the user (the transposition mode).
    std::function<void(const QString& key, int32_t value)> WriteIntToUserRegistry;
};

struct MixerContext {
    SongDocument& doc;
    Song& song;
    MixerState& mixer;
    TLiveOutput& live;
    // Active output routes (route 0 the main output) and each strip's route
    // while no player exists.
    std::vector<TMidiRouting>& MidiRouting;
    std::array<uint8_t, 16>& RouteIndex;
    TMidiPlayer*& Player;
    SysexBindings& sysexBindings;
    std::unique_ptr<SoundNameProvider>& soundNames;
    OpenSongResult& LastLoad;
    int32_t& SongLength;  // ms, of the loaded song
    MixerSettings settings;
    // Called after strips changed routes (the application recounts its VST use).
    std::function<void()> RoutesChanged;

    bool german() const { return settings.GermanLanguage; }
    // The part of it the transport and the VST window see.
    PlaybackContext playback()
    {
        return {doc, song, MidiRouting, RouteIndex, Player, LastLoad, SongLength, mixer.ActiveMidiIndex,
                settings.GermanLanguage};
    }
};

}  // namespace vlx
