#pragma once
// The Motif XF and XS voices' own insertion-effect settings: looked up for a
// voice or kit (GM voice, the first preset voice of that bank and program,
// the GM kit, a preset kit; user voices and kits get the defaults) and
// handed to the part through the rack's effects (IStripEffects): its
// connection, its two insertion slots' type bytes and the slots' editors,
// every insertion template of the part switched off so that the keyboard
// plays the voice as it loads it. Nothing is sent.
#include "sounds/YamahaMotif.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace vlx {

class IStripEffects;
struct MotifVoiceChoice;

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

    // Current as the effect side takes it.
    MotifVoiceChoice partVoice() const;
    // Applies Current to part `part` (0..15) through `fx`, the rack's
    // effects (null, or without templates: the effect track is not built):
    // both connection bytes, the connection template's value, each slot's
    // type bytes, the slots' editors, and every type, preset and parameter
    // template of the part off (IStripEffects::chooseMotifVoice). Returns
    // the part's connection mark ("||", "->", "<-", or empty), or nothing
    // when the switches are off or the rack takes no voice.
    std::optional<QString> UpdateInserts(int part, const MotifInsertSwitches& on, IStripEffects* fx) const;

    // The browsers' insertion step after a choice: the lookup, then UpdateInserts.
    std::optional<QString> Step(int part, int msb, int lsb, int program, bool kit, const MotifInsertSwitches& on,
                                IStripEffects* fx);

    const MotifVoiceTables& tables() const { return m_tables; }

private:
    MotifVoiceTables m_tables;
};

// The mark of a connection code.
QString motifConnectionMark(int connection);

}  // namespace vlx
