#pragma once
// The main window's effect-block buttons: which editor of the main output's
// model each button of the Yamaha and Genos panels shows or hides, what a
// setting that is off answers instead, and the Genos panel's Alt-click that
// switches a block between Off and its part. The clicks themselves, which
// reach the editors, are the window side's (mixer/ui/EffectButtonClicks.h).
#include "core/EffectModelTable.h"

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
// Whether the Genos panel shows the button of insertion block `block`: one
// of the panel's places that the model has a block for. The places of the
// blocks a model lacks stay empty; the other buttons keep theirs.
bool GenosDspButtonShown(int mainCode, int block);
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

// What a button whose setting is off answers: the DSP message without
// AutoSysex, the vocal one, and the message of a gate that is off (empty
// when it is on; gates of whole editing families answer nothing).
QString EffectDspMessage(bool german);
QString EffectVocalAutoSysexMessage(bool german, bool effect);
std::optional<QString> EffectGateClosed(EffectGate gate, const EffectButtonSettings& s, bool vocalEffect = false);

}  // namespace vlx
