#pragma once
// The 106 sound-set codes: which opener prepares a strip's browser, which
// browser class serves the code, to which browser family it belongs and how a
// program change on it is told to be a drum kit. Every per-code dispatch goes
// through this one table.
#include "core/Routing.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vlx {

enum class BrowserFamily : uint8_t {
    GmOrdered,        // the twenty GM-ordered sets (General MIDI, GM2, XG, ...)
    SimpleCategory,   // simple category lists (Tyros, Limex, Deebach)
    ListFile,         // sets read from list files (Korg XMS, KN6000, V3Sound, M-Live, ...)
    Ketron,           // Ketron arrangers
    GmBanks,          // GM-ordered sets with banks (Limex Alpin Master, i30, Alpha)
    KorgMultiBank,    // Korg multi-bank sets
    KorgSearch,       // newer Korg Pa models with search
    Synthesizer,      // Roland and Yamaha synthesizers
    SoundCanvas,      // Roland Sound Canvas
    Motif,            // Motif ES, XS, XF
    PsrS900,          // PSR-S900, S910, S950
    PsrS970,          // PSR-S970, SX900
    Tyros2to4,
    Tyros5Genos,
};

// How the drum kit of a program change is found in the model's lists.
enum class KitFamily : uint8_t {
    OneList,          // a prefix search in one list
    TwoLists,         // one of two lists by bank select
    SoundCanvas,      // drum maps chosen by bank select LSB
    YamahaGroups,     // one list with GM2, SFX and Custom groups
    YamahaKitLists,   // separate kit lists by bank select MSB
    YamahaRecords,    // kit records (Genos, PSR-SX900)
    KorgUserBanks,    // Korg lists with user and expansion banks
    KorgRecords,      // Korg kit records with parallel name lists
    Roland,           // Roland synthesizers and arrangers
    YamahaSynth,      // Motif and S90 kit lists by bank select LSB
    GemMap,           // GEM kit map
    FixedKit,         // one fixed kit for program 29
    DrumRecords,      // kit records with their note text
    Kronos,           // Korg Kronos kit index
};

enum class OpenerFamily : uint8_t { GmOrdered, YamahaArranger, ListFileKetron, Banked };

struct SoundSetInfo {
    uint8_t Code;
    const char* Opener;        // the opener method of the sound window
    const char* BrowserClass;  // the browser that serves the code
    BrowserFamily Family;
    OpenerFamily Openers;
    char DrumRule;             // 'A'..'M': when a program change selects a drum kit
    KitFamily Kits;
};

constexpr int kSoundSetCount = 106;

// Code 0 and every code outside 1..105 stand for the General MIDI set.
int browserCodeFor(int code);
const SoundSetInfo& soundSetInfo(int code);
QString soundSetModelName(int code);

// The browser is brought to the front and given the focus when shown; the
// Limex G5 browser is shown without taking the focus.
bool browserTakesFocus(int code);

// The sound-set code of a strip: the code of the output route it plays
// through. A route index outside the list counts as the main output.
int routeSoundSetCode(const std::vector<TMidiRouting>& routes, int routeIndex);

// Whether a program change on channel `c` (0..15) with the bank select MSB
// `m` and LSB `l` (255: none seen) selects a drum kit on the code's model.
bool programChangeSelectsKit(int code, int c, uint8_t m, uint8_t l, uint8_t drumPart);

}  // namespace vlx
