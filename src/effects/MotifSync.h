#pragma once
// What the Motif ES, XF and XS effect windows and the main window's effect
// buttons show after a song was opened: one pass over the model's effect
// track in the keyboards' order (ES: chorus, reverb, master EQ and master
// effect, part outputs, drum-part EQ; XF/XS: chorus, the sixteen parts'
// insertions and connections, reverb, master blocks, outputs, drum-part EQ),
// each block shown through its one controller without writing, sending or
// marking anything. An untouched chorus, reverb or master effect takes its
// stored user slot where the user asked for it. Only the automatic part
// outputs and the drum part's treble write templates (the song's
// unsaved-changes flag stays as it is).
//
// The parts' voices come from the Motif voice browser, the insertion and
// master effect windows from their editors: both reach the sync through
// the small interfaces below. Without them the parts take the data of a
// channel without a program and the master effect button follows its events.
//
// Qt-free; the program shows the result, smftool prints it.
#include "core/SongDocument.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"
#include "effects/EffectSync.h"

#include <array>
#include <cstdint>
#include <utility>

namespace vlx {

// A voice's own insertion effects, as the voice browser gives them.
struct MotifPartVoice {
    std::array<int, 2> FxIndex{53, 53};   // rows of the insertion table (53: "Thru"), A and B
    std::array<int, 2> Preset{0, 0};
    std::array<std::array<int, 16>, 2> Values{};   // -1: a parameter the voice leaves alone
    int Connection = 1;                   // 0 "||", 1 "->", 2 "<-"
    bool HasProgram = false;              // false: the no-program data (type bytes 00 00)
    MotifPartVoice() { Values[0].fill(-1), Values[1].fill(-1); }
};

// The voice browser's answer for part `part`: the voice that bank `msb`,
// `lsb` and `program` select (`drums`: from the kits).
class IMotifVoiceSource {
public:
    virtual ~IMotifVoiceSource() = default;
    virtual MotifPartVoice VoiceOf(int part, int msb, int lsb, int program, bool drums) = 0;
};

// The insertion editors of a rack.
struct MotifInsertionShown {
    bool Known = false;   // the type is in the insertion table (else the window keeps what it shows)
    QString Tag;          // the effect name the window shows
};
class IMotifInsertionSteps {
public:
    virtual ~IMotifInsertionSteps() = default;
    // The type bytes (MSB, LSB) of insertion table row `fxIndex`.
    virtual std::pair<int, int> TypeBytes(int fxIndex) const = 0;
    // Part `part`'s insertion A (`b` false) or B shown from its templates,
    // the voice's type, preset and values as its defaults and the song's
    // events on top (nothing written or sent).
    virtual MotifInsertionShown Load(int part, bool b, const MotifPartVoice& voice) = 0;
};

// The master effect editor: shows its templates (an unknown type as the
// model's default row with the switch off, shown only); with `applySlot`
// it then applies the stored user slot silently. The button afterwards.
struct MotifMasterEffectShown {
    bool On = false;
    QString Tag;
    bool SlotApplied = false;
};
class IMotifMasterEffectStep {
public:
    virtual ~IMotifMasterEffectStep() = default;
    virtual MotifMasterEffectShown Load(bool applySlot, IEffectSlotStore* store) = 0;
};

struct MotifSyncOptions {
    // AutoSysex and MotifDSPsEnabled: off, every button off with its default tag.
    bool Enabled = true;
    bool AutoChorus = false, AutoReverb = false, AutoMasterFX = false;
    bool MasterEQFX = true;                    // MotifMasterEQFX
    bool AutoRouting = false;                  // MotifAutoRouting with MotifAudioRouting
    std::array<int32_t, 16> AudioRouting{};
    bool AutoPartEQ = false;                   // MotifAutoPartEQ
    std::array<bool, 16> InsertSwitches{};     // MotifInsertsArray: the parts' insertion switches
    int ActiveMidiIndex = -1;                  // the strip being edited
    bool German = false;
    IEffectSlotStore* Store = nullptr;
    IMotifVoiceSource* Voices = nullptr;
    IMotifInsertionSteps* Insertions = nullptr;
    IMotifMasterEffectStep* MasterEffect = nullptr;
};

// The data of a part whose channel has no program.
MotifPartVoice MotifNoProgramVoice();
// "||", "->", "<-" for 0, 1, 2; empty for any other value.
QString MotifConnectionMark(int connection);

EffectSyncResult SyncMotifEffects(SongDocument& doc, EffectState& state, const EffectModelDescriptor& d,
                                  const MotifSyncOptions& opt);

}  // namespace vlx
