#pragma once
// Events in words: the value and explanation texts of one event as the list
// editor shows them (value 1, length/explanation, value 2). Pure functions:
// an event and the state they need in, texts out.
#include "core/MidiEvent.h"
#include "core/NoteNames.h"
#include "core/OpenSong.h"
#include "core/Routing.h"
#include "core/SoundNames.h"
#include "editors/SysexExplainer.h"
#include "playback/XFChords.h"
#include "sounds/DrumKits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace vlx {

class TChannelRecords;
class Song;
class SoundNameProvider;

// The three value/explanation cells of one row.
struct EventExplanation {
    QString Value1;
    QString Explanation;
    QString Value2;
};

// Bank select values of one channel met while walking a track, 255 = none.
// Controllers 0 and 32 set them; a program change uses them and clears both.
struct BankMemory {
    uint8_t Msb = 255;
    uint8_t Lsb = 255;
};

// Names a program change from the bank select before it (255 = none).
using ProgramNameFn = std::function<QString(uint8_t msb, uint8_t lsb, const TypMidiEvent& ev)>;

struct ExplainContext {
    bool German = false;           // language of the texts
    bool UseGermanChords = false;  // note and chord names with German B and H
    // Output routes (route 0 is the main output) and each channel's route.
    std::span<const TMidiRouting> Routes;
    std::array<uint8_t, 16> RouteOfChannel{};
    // Channels of the three drum editors (-1: none) and the drum-note names:
    // a part's own names where SetListDrumParts gave it some, else the names
    // in MidiData.
    std::array<int, 3> DrumMidiChannel{-1, -1, -1};
    std::array<std::shared_ptr<const std::array<QString, 128>>, 3> DrumNoteNames{};
    const TChannelRecords* MidiData = nullptr;
    // Sound names; null answers "???".
    ISoundNameProvider* SoundNames = nullptr;
    // Replaces the plain sound-name query for program changes when set.
    ProgramNameFn ProgramName;

    int mainSoundSetCode() const;
};

// The drum parts a listing names notes by: each drum editor's channel as
// the load (or a drum tool since) set it, and the names that editor gives
// the notes of its kit. An editor that has not read its kit yet (its window
// was never opened) names them as it does when it opens: the kit that the
// channel's bank select and program choose on the model of its route
// (`ctx`'s routes), a note the kit lacks by its note name in quotes. A part
// the load gave no kit (no bank select or program) keeps what MidiData
// holds. Reads only: the song's records stay as they are.
void SetListDrumParts(ExplainContext& ctx, const std::array<DrumEditorSetup, 3>& parts,
                      const SoundNameProvider& names, const DrumNameSettings& settings);

// Controller name, empty for numbers without one.
QString ControllerName(int number);

// A control change of controller 0 or 32 updates the remembered bank select,
// switched on or off.
void RememberBankSelect(const TypMidiEvent& ev, BankMemory& bank);

// Channel messages 80..EF. Updates `bank` (see BankMemory).
EventExplanation ExplainChannelEvent(const TypMidiEvent& ev, const ExplainContext& ctx, BankMemory& bank);
// Meta events (status FF).
EventExplanation ExplainMetaEvent(const TypMidiEvent& ev, const ExplainContext& ctx);
// System Exclusive rows (status F0 or F7). The edit variant also explains F7 rows.
EventExplanation ExplainSysex(const TypMidiEvent& ev, const ExplainContext& ctx, bool editVariant = false);

// Any event: the explainer of its kind; other statuses give empty cells.
EventExplanation ExplainEvent(const TypMidiEvent& ev, const ExplainContext& ctx, BankMemory& bank);

// What the program-change lookup needs besides the song and the routes.
struct ProgramNameSettings {
    bool AutoSysex = false;
    bool YamahaDSPsEnabled = false;
    // Each channel's organ-flute System Exclusive event, or none.
    std::array<const TypMidiEvent*, 16> OrganFluteSysexs{};
};

// The program-change names of the list editor: each row is named by the
// sound set of its channel's route, a kit name where that model reads the
// program change as a drum kit (channel 10 on every model, and the banks and
// drum parts its rule names), else a sound name. Only sets that exist answer:
// a code whose set was never created names nothing. The result refers to
// `names`, `song` and the routes of `ctx`, which must outlive it.
ProgramNameFn ProgramNamesOfSoundSets(SoundNameProvider& names, const Song& song, const ExplainContext& ctx,
                                      const ProgramNameSettings& settings = {});
// The same after creating the sound sets of every route of `ctx` (a tool
// that has no window to have created them).
ProgramNameFn ProgramNamesBySoundSet(SoundNameProvider& names, const Song& song, const ExplainContext& ctx,
                                     const ProgramNameSettings& settings = {});

// Every event of every track after the list head, one line each:
// track, position, channel ("-" for meta and SysEx), kind, value 1,
// explanation, value 2, separated by tabs.
QStringList ExplainSongLines(const Song& song, const ExplainContext& ctx);

}  // namespace vlx
