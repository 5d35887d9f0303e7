#pragma once
// One table of the keyboard models whose effect blocks the program edits:
// which effect windows each model has and in which order they are made, the
// insertion blocks' numbers, titles and part menus, the "Through" index, the
// progress bar of the first set-up, which blocks follow a channel exchange and
// how. The set-up on song open, the channel exchange and the effect editors
// all read this one table.
#include <QString>

#include <cstdint>
#include <vector>

namespace vlx {

// The kinds of effect window a model can have.
enum class EffectWindowKind : uint8_t {
    Chorus,
    Reverb,
    Variation,     // the block the keyboards call DSP1
    Insertion,     // one per insertion block (Dsp names it)
    MultiPart,     // part EQ of the sixteen parts
    MasterEQ,
    MasterEffect,
    VocalHarmony,
    VocalEffect,
    KorgPartEQ,    // shared by every Korg Pa model
    Integra7PartEQ,  // Dsp 0 the plain part EQ, Dsp 1 the one with output routing
};

// The setting that switches a model family's effect editing on.
enum class EffectFamilySwitch : uint8_t { Yamaha, Motif, Korg, None };

// How the progress bar is redrawn while the first set-up makes windows.
enum class EffectBarRefresh : uint8_t { None, Repaint, Events };

// The model families of the table.
enum class EffectModelId : uint8_t {
    Tyros1, MotifES, Tyros2, PSRS900, MotifXS, Tyros3, PSRS910, Tyros4, MotifXF, PSRS950,
    KorgPa, KorgMP10, Integra7, Tyros5, PSRS970, Genos, PSRSX900,
};

// One window of a model's creation order.
struct EffectWindowSlot {
    EffectWindowKind Kind;
    int Dsp = 0;            // insertion: the block number (Motif: 2 x part + 0 for A, 1 for B)
    bool MasterEqOnly = false;   // made only while the master EQ is in use
    bool VocalOnly = false;      // made only while vocal harmony is in use
};

struct EffectModelDesc {
    EffectModelId Id;
    const char* Name;                  // "Tyros 5"
    const char* Prefix;                // window titles and class names: "Tyros5"
    std::vector<uint8_t> Codes;        // sound-set codes of the main output
    EffectFamilySwitch Switch;
    std::vector<EffectWindowSlot> Windows;  // in creation order
    int ThruIndex = -1;                // index of "Through" in the insertion type table; -1 none
    int InsFirst = 0, InsLast = -1;    // insertion blocks made (Motif: 0..31)
    bool Motif = false;                // Motif XS/XF: insertion A and B per part
    // Progress bar: the maximum, and what each copied setting adds; 0 no bar.
    int BarMax = 0, BarPlusMasterEq = 0, BarPlusVocal = 0;
    EffectBarRefresh Refresh = EffectBarRefresh::None;
    bool BarStepsFirst = false;        // the bar moves before each window is made (else after)
    bool PartOffOnReset = false;       // an existing insertion window also gets part Off
    bool CopiesMasterEq = false;       // copies the master EQ setting at each set-up
    bool CopiesVocal = false;          // copies the vocal harmony setting at each set-up
    // Channel exchange: the variation block and insertion blocks FollowFirst..
    // FollowLast follow the two strips; with MovesInsertions an insertion block
    // of a strip moved onto an empty channel moves into that channel's block.
    bool FollowsParts = false;
    int FollowFirst = 0, FollowLast = -1;
    bool MovesInsertions = false;
    // The main-window buttons of the insertion blocks (Genos, PSR-SX900): 0 none.
    int InsertionButtons = 0;
};

// The whole table, in the order the set-up tests the models.
const std::vector<EffectModelDesc>& EffectModels();

// The model of a main output's sound-set code; null when it has no effect windows.
const EffectModelDesc* EffectModelForCode(uint8_t code);

// Title of insertion window `dsp` of `m` ("Genos - DSP5", "Motif XF Insert B").
QString InsertionTitle(const EffectModelDesc& m, int dsp);
// The part label of a Motif insertion window: "Ch. 1" .. "Ch. 16".
QString MotifInsertionPartLabel(int dsp);

// The part menu of insertion window `dsp`: "Mic" offered, the sixteen channel
// items hidden (the microphone's own block of Tyros 1 to 3).
struct PartMenuShape {
    bool MicShown = false;
    bool ChannelsHidden = false;
};
PartMenuShape InsertionPartMenu(const EffectModelDesc& m, int dsp);

// The title of the Korg Pa or Integra-7 part EQ window for a sound-set code.
QString PartEqTitle(uint8_t code, bool german);

// An effect type whose first ten parameters take two bytes (byte 6 x 128 + byte 7).
bool TwoByteEffectType(int msb, int lsb);

}  // namespace vlx
