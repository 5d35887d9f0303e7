#pragma once
// The one path by which a song enters the program: read and decode a file (or
// build a new song), handle its count-in, compute the tempo map and event
// times, prepare programs, bank selects and controllers for the mixer, set the
// strips, the drum parts and the drum editors, check the song and put the file
// at the head of the recent-files list.
//
// The song being replaced is kept until the new one has been read: a damaged
// file leaves the loaded song, and its unsaved changes, as they were.
#include "core/LoadFinishing.h"
#include "core/MixerReset.h"
#include "core/Routing.h"
#include "core/Song.h"
#include "core/SoundNames.h"
#include "core/SoundSets.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace vlx {

struct OpenSongSettings {
    bool GermanLanguage = false;
    bool AutoSysex = true;
    bool AutoProgChange = true;
    bool MotifDSPsEnabled = false;
    bool YamahaDSPsEnabled = true;
    bool RemoveCountIn = false;
    bool RemoveCountInRadical = false;
    bool RolandSCDefaultMap = false;
    uint8_t RolandSCDefaultMapIdx = 0;
    bool GeneralMidiCheck = true;
    bool MultiMidi = false;
    int32_t PrevCommandMode = 0;
    bool WordBoxSearch = false;
};

// What the rest of the program does at the points of a load. Every member may
// be left empty; the load then runs headless.
struct OpenSongHooks {
    // Writes the song being replaced to the backup folder; false on failure.
    std::function<bool(const Song&)> BackupSong;
    // The backup failed: may the unsaved changes be discarded?
    std::function<bool()> ConfirmDiscard;
    std::function<void()> StopPlayback;
    // Builds a new, empty song (the new-song dialog).
    std::function<bool(Song&)> BuildNewSong;
    // The System Exclusive pass at the end of decoding.
    std::function<void(Song&)> CheckSysexs;
    // After the count-in step: the channels' start-up set-up behind the
    // reset the pass made present, in the song as that step left it.
    std::function<void(Song&)> PlaceStartSetUp;
    // The new song has replaced the old one (what the pass found now holds).
    std::function<void()> CommitLoad;
    // Sources of drum parts the System Exclusive pass recognised.
    std::function<DrumSysexSources(const Song&)> DrumSysex;
    // A drum editor takes a part of the main output's XG model: switches that
    // strip's part-mode template on with `mode` (1 to 3).
    std::function<void(int strip, uint8_t mode)> SwitchPartMode;
    // The drum editors read their NRPN blocks: (strip, editor 1..3, track).
    std::function<void(Song&, int, int, int)> DrumEditorNrpns;
    // Song checks after the load; return a message for the Edit menu, or empty.
    std::function<QString(Song&)> NoteOnOffCheck;
    // Lengthens short notes; with `keepShort` a short song keeps its end.
    std::function<void(Song&, bool keepShort)> ZeroLengthCheck;
    std::function<bool(Song&, int)> PairNotes;  // false when a track's notes cannot be paired
    std::function<void(Song&)> AfterLoadCheck;
    // The Sound Canvas insertion effect set from the loaded song; run only
    // with AutoSysex and a Sound Canvas main output.
    std::function<void(Song&)> ScInsertionFromSong;
    // A message for the user (a failure of the load).
    std::function<void(const QString&)> ShowMessage;
};

struct DrumEditorSetup {
    int Strip = 16;          // 16: the editor has nothing to show
    int Track = 0;
    int ClientHeight = 0;
    bool Nrpn = false;
    bool ForceToChannel10 = false;
    QString Caption;
    bool Enabled = false;
    // The rule of the editor's last layout: the load's, or that of the split
    // or merge that last refreshed the editor; a later showing keeps it.
    DrumHeaderRule Headers = DrumHeaderRule::SongOpen;
};

struct OpenSongResult {
    bool Loaded = false;
    QString Message;                 // why not, when a message is due
    int32_t SongLength = 0;          // ms
    int32_t LoopEnd = 0;             // ms
    QString LoopEndMTC;              // measure ":" two-digit beat
    QString LoopLengthText;          // measure count for the loop panel
    std::array<QString, 16> VelocityTags;
    TNotesVelocities NotesVelocities;
    std::array<QString, 16> StripNames;
    std::array<DrumEditorSetup, 3> DrumEditors;
    QString RangeMessage;            // empty: the range tools are usable
    QStringList PairingMessages;
    QStringList Warnings;            // the file was read, but the user must know this (one box each)
    QString FileNameLabel;
};

struct OpenSongContext {
    Song& song;
    bool& AutoBackupChanged;
    std::array<uint8_t, 16>& RouteIndex;      // the player's route per strip
    QStringList& RecentFiles;
    std::vector<TMidiRouting> Routes;         // active routes; route 0 the main output
    OpenSongSettings Settings;
    OpenSongHooks Hooks;
    ISoundNameProvider* SoundNames = nullptr;
};

OpenSongResult OpenMidiFile(const QString& FileToOpen, bool CreateNew, OpenSongContext& ctx);

// Frees the song's events and marks it not loaded (shut-down and tests).
void ClearMidiMemory(Song& song);

}  // namespace vlx
