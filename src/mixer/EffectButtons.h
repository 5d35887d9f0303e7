#pragma once
// The main window's effect-block buttons: which editor of the main output's
// model each button of the Yamaha and Genos panels shows or hides, what a
// setting that is off answers instead, and the Genos panel's Alt-click that
// switches a block between Off and its part. The editors are reached through
// the effect windows made when a song is opened; a missing one is passed over.
#include "effects/EffectEditorParts.h"
#include "effects/EffectWindowSetup.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vlx {

// The Yamaha panel's button tags: reverb 99, chorus 0, blocks 1..7, master EQ 8.
constexpr int kYamahaReverbTag = 99, kYamahaChorusTag = 0, kYamahaMasterEqTag = 8;
// The caption of a Yamaha panel button (the Motif racks name 1, 3 and 5 after
// their chorus, master EQ and master effect).
QString YamahaButtonCaption(int mainCode, int tag);

enum class GenosButton : uint8_t { Dsp, Reverb, Chorus, Variation, MasterEQ, VocalHarmony, VocalEffect };

// The setting a button needs besides AutoSysex.
enum class EffectGate : uint8_t { None, YamahaMasterEQ, MotifMasterEQFX, VocalHarmony, YamahaEditing, MotifEditing,
                                  KorgEditing };

struct EffectButtonTarget {
    EffectModelId Model;
    EffectWindowKind Kind;
    int Dsp = 0;
    EffectGate Gate = EffectGate::None;
    bool FirstParameter = true;  // the editor's arrow keys start on its first slider
};

// The window of a Yamaha panel button; none when the model has no such block.
std::optional<EffectButtonTarget> YamahaButtonTarget(int mainCode, int tag);
// The vocal harmony (false) or vocal effect (true) window of the Yamaha panel's VH/VE.
std::optional<EffectButtonTarget> YamahaVocalTarget(int mainCode, bool effect);
// The window of a Genos panel button (`block` 1..16 for GenosButton::Dsp).
std::optional<EffectButtonTarget> GenosButtonTarget(int mainCode, GenosButton button, int block = 0);
// The part EQ behind the "Equalizer" label.
std::optional<EffectButtonTarget> TrackEqualizerTarget(int mainCode, bool integra7OutputAssign);

struct EffectButtonSettings {
    bool SongLoaded = false;
    bool AutoSysex = true;
    bool UseYamahaMasterEQ = false;
    bool MotifMasterEQFX = true;
    bool UseYamahaVocalHarmony = false;
    bool YamahaDSPsEnabled = true;
    bool MotifDSPsEnabled = false;
    bool KorgDSPsEnabled = false;
    bool RolandIntegra7OutputAssign = true;
    bool German = false;
};

struct EffectButtonOutcome {
    QString Message;                // shown instead; nothing else happened
    IEffectWindow* Window = nullptr;  // the editor shown or hidden
    bool ButtonOff = false;         // an Alt-click switched the block off
};

// A block's button is lit by the block's state alone (a type or values of
// its own in the song, as the load sync and the block's editor report it),
// never by its window being shown: after a click it keeps `blockLit`,
// unless the click switched the block's part off.
bool EffectButtonLit(const EffectButtonOutcome& click, bool blockLit);

// Clicks, as the buttons' handlers run them.
EffectButtonOutcome YamahaButtonClick(EffectWindows& windows, int mainCode, int tag, const EffectButtonSettings& s);
EffectButtonOutcome YamahaVocalClick(EffectWindows& windows, int mainCode, bool effect, const EffectButtonSettings& s);
// `alt`: the Alt key was held (the variation and block buttons switch the part).
EffectButtonOutcome GenosButtonClick(EffectWindows& windows, int mainCode, GenosButton button, int block, bool alt,
                                     const EffectButtonSettings& s);
EffectButtonOutcome TrackEqualizerClick(EffectWindows& windows, int mainCode, const EffectButtonSettings& s);

}  // namespace vlx
