#pragma once
// The Motif racks' after-open sync steps as the program and smftool run
// them: the parts' voices from the Motif voice browser's tables, the part
// insertions and the master effect from their editors' controllers. Every
// step only shows: nothing is sent, and only what the editors' own load
// rules write is written.
#include "app/SongIO.h"
#include "effects/MotifSync.h"
#include "sounds/MotifVoiceInserts.h"

#include <memory>

namespace vlx {

class SongDocument;
struct EffectState;

// The voice browser's lookup as the sync's voice source.
class MotifLookupVoices final : public IMotifVoiceSource {
public:
    explicit MotifLookupVoices(const IMotifVoiceLookup& lookup) : m_lookup(lookup) {}
    MotifPartVoice VoiceOf(int part, int msb, int lsb, int program, bool drums) override;

private:
    const IMotifVoiceLookup& m_lookup;
};

// The part insertions A and B of the rack with sound-set code `code`.
class MotifInsertionEditors final : public IMotifInsertionSteps {
public:
    MotifInsertionEditors(EffectState& state, SongDocument& doc, int code) : m_state(state), m_doc(doc), m_code(code) {}
    std::pair<int, int> TypeBytes(int fxIndex) const override;
    MotifInsertionShown Load(int part, bool b, const MotifPartVoice& voice) override;

private:
    EffectState& m_state;
    SongDocument& m_doc;
    int m_code;
};

// The master effect of the model with sound-set code `code` (ES, XF, XS).
class MotifMasterEffectEditor final : public IMotifMasterEffectStep {
public:
    MotifMasterEffectEditor(EffectState& state, SongDocument& doc, int code, bool german)
        : m_state(state), m_doc(doc), m_code(code), m_german(german) {}
    MotifMasterEffectShown Load(bool applySlot, IEffectSlotStore* store) override;

private:
    EffectState& m_state;
    SongDocument& m_doc;
    int m_code;
    bool m_german;
};

// All three for one open of a song on the model with code `code`; the voice
// tables are read from the shipped and user data folders (none for the ES
// or another model: the parts then take the no-program data).
struct MotifSyncSteps {
    MotifSyncSteps(EffectState& state, SongDocument& doc, int code, bool german, const QString& shippedDir,
                   const QString& userDir);
    std::unique_ptr<MotifVoiceInserts> Lookup;
    std::unique_ptr<MotifLookupVoices> Voices;
    MotifInsertionEditors Insertions;
    MotifMasterEffectEditor MasterEffect;
    // The three as the sync takes them (switches and strip left to the caller).
    MotifSyncHooks hooks() { return {Voices.get(), &Insertions, &MasterEffect, nullptr, -1}; }
};

}  // namespace vlx
