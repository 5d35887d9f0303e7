#pragma once
// The Motif XF and XS voices' own insertion-effect settings: looked up for a
// voice or kit (GM voice, the first preset voice of that bank and program,
// the GM kit, a preset kit; user voices and kits get the defaults) and
// handed to the part: its connection, its two insertion slots' type bytes
// and the slots' editors, every insertion template of the part switched
// off so that the keyboard plays the voice as it loads it. Nothing is sent.
#include "sounds/YamahaMotif.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace vlx {

class EffectCatalogueView;
struct MotifInsertState;

// One slot's setting: type index (0..53, 53 "Thru"), preset, 16 values (-1: not set).
struct MotifSlotSetting {
    int Type = 53;
    int Preset = 0;
    std::array<int, 16> Values{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool operator==(const MotifSlotSetting&) const = default;
};

// What a voice brings for its part: slots A and B and the connection (0, 1, 2).
struct MotifPartInserts {
    MotifSlotSetting A, B;
    int Connection = 1;
    bool operator==(const MotifPartInserts&) const = default;
};

// The voice's insertion data by bank select and program: what the song's
// after-load effect sync reads for each channel with a program change.
class IMotifVoiceLookup {
public:
    virtual ~IMotifVoiceLookup() = default;
    // `kit`: the channel plays a kit (strip 10 or a kit bank).
    virtual MotifPartInserts voiceInserts(int msb, int lsb, int program, bool kit) const = 0;
};

// Shows a slot's voice setting in the slot's insertion editor (its one
// controller) as the editor's defaults, its sliders set without writing or
// sending anything. `slot` 0 is insertion A, 1 insertion B.
using MotifInsertEntry = std::function<void(int part, int slot, const MotifSlotSetting& setting)>;

// Whether the insertion step runs: automatic System Exclusive insertion and
// Motif effect editing both on.
struct MotifInsertSwitches {
    bool AutoSysex = false;
    bool MotifDSPsEnabled = false;
    bool on() const { return AutoSysex && MotifDSPsEnabled; }
};

class MotifVoiceInserts final : public IMotifVoiceLookup {
public:
    // The tables of the XF or XS (the ES has no insertion data: null).
    static std::unique_ptr<MotifVoiceInserts> create(MotifModel model, const QString& shippedDir,
                                                     const QString& userDir);
    explicit MotifVoiceInserts(MotifVoiceTables tables) : m_tables(std::move(tables)) {}

    // The fields the last lookup filled.
    MotifPartInserts Current;

    // A voice: kits (MSB 127, 63/32, 63/40) go to SetDrumsInsertData; the GM
    // voice, or the first preset entry of that bank and program; any other
    // bank the defaults (thru, preset 0, connection 1).
    void SetPatchInsertData(int msb, int lsb, int program);
    // A kit: MSB 127 the GM kit's data, 63/32 the preset kit's, any other
    // the defaults with connection 0.
    void SetDrumsInsertData(int msb, int lsb, int program);

    MotifPartInserts voiceInserts(int msb, int lsb, int program, bool kit) const override;

    // Applies Current to part `part` (0..15) of `state`, the rack's insertion
    // state (null, or without templates: the effect track is not built): both connection bytes,
    // the connection template's value, each slot's type bytes into its
    // record and type template, the slot's editor through `entry`, and every
    // type, preset and parameter template of the part off. `types` gives the
    // type bytes of a type index (null: the program's catalogue). Returns the
    // part's connection mark ("||", "->", "<-", or empty), or nothing when
    // the switches are off or there is no state.
    std::optional<QString> UpdateInserts(int part, const MotifInsertSwitches& on, MotifInsertState* state,
                                         const MotifInsertEntry& entry,
                                         const EffectCatalogueView* types = nullptr) const;

    // The browsers' insertion step after a choice: the lookup, then UpdateInserts.
    std::optional<QString> Step(int part, int msb, int lsb, int program, bool kit, const MotifInsertSwitches& on,
                                MotifInsertState* state, const MotifInsertEntry& entry,
                                const EffectCatalogueView* types = nullptr);

    const MotifVoiceTables& tables() const { return m_tables; }

private:
    MotifVoiceTables m_tables;
};

// The mark of a connection code.
QString motifConnectionMark(int connection);

}  // namespace vlx
