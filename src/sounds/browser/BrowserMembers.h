#pragma once
// How the twenty GM-ordered browsers differ. One browser class serves all of
// them; each member is a row of this table: which messages a choice sends,
// which bank bytes a variation or kit click takes, whether a click writes the
// song at once, how the opener finds the strip's sound or kit, and which
// controls the window carries.
#include "sounds/GmOrderedSet.h"
#include "sounds/browser/BrowserFrame.h"

#include <cstdint>

namespace vlx {


// What a variation click takes from the entry.
enum class VariationTakes : uint8_t {
    Msb,         // CC00 from the entry
    MsbLsb0,     // CC00 from the entry, CC32 := 0
    Lsb121,      // CC32 from the entry, CC00 := 121
    MsbAndLsb,   // both bytes from the entry
};

// How a kit click turns a kit entry into the choice.
enum class KitTakes : uint8_t {
    GmDrums,       // the GM kit list: program only
    MsbLsb0,       // CC00 := entry CC00, CC32 := 0, program := entry CC32
    MsbKeepLsb,    // CC00 := entry CC00, program := entry CC32, CC32 kept
    ProgramInCC00, // program := entry CC00, banks kept
    KorgBanks,     // the checked bank button picks table and LSB
    G70,           // internal kits MSB 0 LSB 4, the card's last six MSB 92 LSB 25
};

// The extra banks a member offers beside its GM-ordered lists.
enum class ExtraBanks : uint8_t { None, KorgUserExb, KorgUser, KorgHidden, G70Card };

enum class GoToNote : uint8_t { None, MouseDown, ClickOnly };

// The opener: when the kit list is shown, and how the strip's kit and
// variation are found.
enum KitViewWhen : uint8_t {
    KitStrip9 = 1,        // the tenth strip
    KitMsb120 = 2,        // stored MSB 120, any strip
    KitMsb126or127 = 4,   // stored MSB 126 or 127, any strip
    KitMsb127 = 8,        // stored MSB 127, any strip
    KitDrumPart = 16,     // the strip carries a drum part
};

enum class KitSearch : uint8_t {
    GmLast,            // GM kits: every match, the last stays
    FirstMatch,        // first to last, first match
    EveryMatch,        // first to last, the last match stays
    ByMsbDirection,    // stored MSB 126: last to first, else first to last; first match
    Psr3000Groups,     // MSB 120 "GM2" kits, 126 "SFX" kits (last to first), else first match
    GemMsbAndProgram,  // first kit with CC00 = stored MSB and CC32 = program
    G70CardOrInternal, // LSB 25: the last six, else all but the last six; every match
    KorgByLsb,         // LSB 64/68/70 pick the bank's kits; every match
};

enum class FallbackResets : uint8_t { Lsb, Msb, Msb0Lsb4 };

struct BrowserMember {
    GmMember Member;
    MessageSet Sounds;
    MessageSet Kits;
    bool WritesAtOnce;         // clicks write the choice into the song at once
    bool VstAtOnce;            // a VST route gets every choice at once, also stopped
    uint8_t CapitalMsb;
    uint8_t CapitalLsb;
    VariationTakes Variation;
    bool VariationSetsProgram; // a variation click recomputes the program
    KitTakes Kit;
    ExtraBanks Banks;
    bool EnterIgnored;         // Enter neither confirms nor reaches the keyboard
    bool DropXgPrefix;         // capital tones listed without a leading "XG "
    bool RevoicerNeedsMainRoute;
    bool HasSaveToRevoicer;
    GoToNote GoTo;
    // A solo silences the strips it mutes at once whatever the player does;
    // else a VST instrument at once, a port while live, and what cannot go
    // now is All Sound Off at the next start.
    bool SoloSendsAtOnce;
    bool LsbSilentAfterOk;     // bank select LSB not in use: OK leaves its event inactive

    // Opener
    const char* ModelDe;       // caption text before " - Midikanal "
    const char* ModelEn;
    const char* KitLabel;      // the category heading in the kit view
    uint8_t KitView;           // KitViewWhen flags
    bool FixedKitCaption;      // the kit view's caption names channel 10
    bool KitCaptionBlank;      // the fixed kit caption begins with a blank
    ListByte KitKey;           // the kit entry byte that holds the program
    KitSearch KitFind;
    ListByte VariationKey;     // CC00: found by the stored MSB, CC32: by the LSB
    bool VariationOnlyMsb0;    // search the variation only when the stored MSB is 0
    FallbackResets Fallback;
    bool KitFallbackResetsMsb; // a missing kit also sets the MSB to 0 (GEM S/XP)
    bool KitFallbackStoresBank04;  // a missing kit sets the strip's stored banks to 0/4 (G-70)
    bool SoliBankLimit;        // sound view only for MSB 0, 20..24
};

const BrowserMember& browserMember(GmMember m);

// "Kategorien"/"Categories" and the sixteen families shown in every member.
QStringList categoryNames();

}  // namespace vlx
