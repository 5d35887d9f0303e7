/*
 * Finds the stored event pointer for a record kind, block index and role, and walks or empties
 * those pointers for a whole model. Two name tables translate text to roles and kinds and back,
 * and RecordSlot turns the result into the address of a field. Beside its records each model keeps
 * a set of editor controllers, made on first request and bound to one song document; a request for
 * another document drops them and starts anew. EffectState::blockController joins both halves:
 * from a model code to its descriptor, then to that model's records and their controller.
 */
#include "effects/EffectState.h"

#include "effects/BlockController.h"
#include "effects/MasterEqController.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/PartEqController.h"
#include "effects/VocalHarmonyController.h"

#include <map>

#include <utility>
#include <vector>

namespace vlx {

namespace {

// Both directions of the role lookup scan this one table from the top, so a name and a role should
// each stand here once: of two rows with the same role only the first name would come back. A role
// without a row cannot be found by name and has an empty name.
const std::pair<const char*, EffectRole> kRoles[] = {
    {"FxType", EffectRole::FxType},
    {"Parameter", EffectRole::Parameter},
    {"ReverbPanorama", EffectRole::ReverbPanorama},
    {"ReverbReturn", EffectRole::ReverbReturn},
    {"ChorusPanorama", EffectRole::ChorusPanorama},
    {"ChorusReturn", EffectRole::ChorusReturn},
    {"SendToReverb", EffectRole::SendToReverb},
    {"SendToChorus", EffectRole::SendToChorus},
    {"VariationPanorama", EffectRole::VariationPanorama},
    {"VariationReturn", EffectRole::VariationReturn},
    {"VarConnection", EffectRole::VarConnection},
    {"PartNumber", EffectRole::PartNumber},
    {"MWVariation", EffectRole::MWVariation},
    {"BendVariation", EffectRole::BendVariation},
    {"CatVariation", EffectRole::CatVariation},
    {"AC1Variation", EffectRole::AC1Variation},
    {"AC2Variation", EffectRole::AC2Variation},
    {"MWInsertion", EffectRole::MWInsertion},
    {"BendInsertion", EffectRole::BendInsertion},
    {"CatInsertion", EffectRole::CatInsertion},
    {"AC1Insertion", EffectRole::AC1Insertion},
    {"AC2Insertion", EffectRole::AC2Insertion},
    {"EQBassFreq", EffectRole::EQBassFreq},
    {"EQBassGain", EffectRole::EQBassGain},
    {"EQTrebleFreq", EffectRole::EQTrebleFreq},
    {"EQTrebleGain", EffectRole::EQTrebleGain},
    {"PartMode", EffectRole::PartMode},
    {"AdditionalParam", EffectRole::AdditionalParam},
    {"HarmonyChannel", EffectRole::HarmonyChannel},
    {"MelodyChannel", EffectRole::MelodyChannel},
    {"LeadOutputLevel", EffectRole::LeadOutputLevel},
    {"HarmonyOutputLevel", EffectRole::HarmonyOutputLevel},
    {"LeadVEDryLevel", EffectRole::LeadVEDryLevel},
    {"HarmonyVEDryLevel", EffectRole::HarmonyVEDryLevel},
    {"LeadVESendLevel", EffectRole::LeadVESendLevel},
    {"HarmonyVESendLevel", EffectRole::HarmonyVESendLevel},
    {"OutputLevel", EffectRole::OutputLevel},
    {"Switch", EffectRole::Switch},
    {"ChorusSend", EffectRole::ChorusSend},
    {"ReverbSend", EffectRole::ReverbSend},
    {"MicVolume", EffectRole::MicVolume},
    {"Preset", EffectRole::Preset},
    {"FxOnOff", EffectRole::FxOnOff},
    {"EQMidFreq", EffectRole::EQMidFreq},
    {"EQMidGain", EffectRole::EQMidGain},
    {"EQMidQ", EffectRole::EQMidQ},
    {"OutputAssign", EffectRole::OutputAssign},
    {"PartSetControl", EffectRole::PartSetControl},
    {"ConnectType", EffectRole::ConnectType},
};

// The names are compared exactly, case and hyphens included. A row here only makes a kind known by
// name; RecordSlot and ResetRecordHead choose the record in their own switches, so a new kind
// needs its case there too.
const std::pair<const char*, EffectRecordKind> kKinds[] = {
    {"reverb", EffectRecordKind::Reverb},       {"chorus", EffectRecordKind::Chorus},
    {"variation", EffectRecordKind::Variation}, {"insertion", EffectRecordKind::Insertion},
    {"part", EffectRecordKind::Part},
    {"vocal-harmony", EffectRecordKind::VocalHarmony}, {"vocal-effect", EffectRecordKind::VocalEffect},
    {"microphone", EffectRecordKind::Microphone},       {"master-eq", EffectRecordKind::MasterEQ},
    {"motif-reverb", EffectRecordKind::MotifReverb},
    {"motif-chorus", EffectRecordKind::MotifChorus},
    {"motif-master-effect", EffectRecordKind::MotifMasterFX},
    {"motif-master-eq", EffectRecordKind::MotifMasterEQ},
    {"motif-part", EffectRecordKind::MotifPart},
    {"motif-insertion", EffectRecordKind::MotifInsertion},
};

// Parameters are counted from 1: n = 1 gives Parameter[0], and with ten entries n = 10 gives the
// last, while 0 and 11 give null. The array's own size is the limit, so records with different
// parameter counts share this check.
template <typename T>
PtrMidiEvent* parameterOf(T& rec, int n)
{
    return n >= 1 && n <= int(rec.Parameter.size()) ? &rec.Parameter[size_t(n - 1)] : nullptr;
}

}  // namespace

// On an unknown name `role` keeps the value the caller put in, so the return value has to be
// checked before the role is used.
bool EffectRoleByName(const QString& name, EffectRole& role)
{
    for (const auto& [n, r] : kRoles)
        if (name == QLatin1String(n)) {
            role = r;
            return true;
        }
    return false;
}

// The way back from EffectRoleByName; an empty text means that the role has no row in the table.
QString EffectRoleName(EffectRole role)
{
    for (const auto& [n, r] : kRoles)
        if (r == role) return QLatin1String(n);
    return {};
}

// Works like EffectRoleByName: `kind` is written only when the name is found.
bool EffectRecordKindByName(const QString& name, EffectRecordKind& kind)
{
    for (const auto& [n, k] : kKinds)
        if (name == QLatin1String(n)) {
            kind = k;
            return true;
        }
    return false;
}

// Gives the same text that EffectRecordKindByName accepts, so a kind with a row survives the trip
// to text and back.
QString EffectRecordKindName(EffectRecordKind kind)
{
    for (const auto& [n, k] : kKinds)
        if (k == kind) return QLatin1String(n);
    return {};
}

// Returns the address of the slot and not the event in it, so a caller can also fill a slot that
// is still empty. Null means that the kind has no such slot; an empty slot gives an address whose
// pointer is null. `n` matters only for the Parameter role: Chorus with Parameter and n = 3 gives
// &r.Chorus.Parameter[2]. The address points into `r` and must not be used after `r` is gone.
PtrMidiEvent* RecordSlot(ModelEffectRecords& r, EffectRecordKind kind, int index, EffectRole role, int n)
{
    using R = EffectRole;
    switch (kind) {
    case EffectRecordKind::Reverb: {
        TYamahaReverb& b = r.Reverb;
        switch (role) {
        case R::FxType: return &b.FxType;
        case R::Parameter: return parameterOf(b, n);
        case R::ReverbPanorama: return &b.ReverbPanorama;
        case R::ReverbReturn: return &b.ReverbReturn;
        default: return nullptr;
        }
    }
    case EffectRecordKind::Chorus: {
        TYamahaChorus& b = r.Chorus;
        switch (role) {
        case R::FxType: return &b.FxType;
        case R::Parameter: return parameterOf(b, n);
        case R::ChorusPanorama: return &b.ChorusPanorama;
        case R::ChorusReturn: return &b.ChorusReturn;
        case R::SendToReverb: return &b.SendToReverb;
        default: return nullptr;
        }
    }
    case EffectRecordKind::Variation: {
        TYamahaVariation& b = r.Variation;
        switch (role) {
        case R::FxType: return &b.FxType;
        case R::Parameter: return parameterOf(b, n);
        case R::VariationPanorama: return &b.VariationPanorama;
        case R::VariationReturn: return &b.VariationReturn;
        case R::SendToReverb: return &b.SendToReverb;
        case R::SendToChorus: return &b.SendToChorus;
        case R::VarConnection: return &b.VarConnection;
        case R::PartNumber: return &b.PartNumber;
        case R::MWVariation: return &b.MWVariation;
        case R::BendVariation: return &b.BendVariation;
        case R::CatVariation: return &b.CatVariation;
        case R::AC1Variation: return &b.AC1Variation;
        case R::AC2Variation: return &b.AC2Variation;
        default: return nullptr;
        }
    }
    case EffectRecordKind::Insertion: {
        // Insertion blocks are numbered from 0 as in the DSP array, unlike the parameters, which
        // start at 1. The check has to come before the reference is taken, since operator[] does
        // not test the range.
        if (index < 0 || index >= int(r.DSP.size())) return nullptr;
        TYamahaDSPx& b = r.DSP[size_t(index)];
        switch (role) {
        case R::FxType: return &b.FxType;
        case R::Parameter: return parameterOf(b, n);
        case R::PartNumber: return &b.PartNumber;
        case R::MWInsertion: return &b.MWInsertion;
        case R::BendInsertion: return &b.BendInsertion;
        case R::CatInsertion: return &b.CatInsertion;
        case R::AC1Insertion: return &b.AC1Insertion;
        case R::AC2Insertion: return &b.AC2Insertion;
        default: return nullptr;
        }
    }
    case EffectRecordKind::Part: {
        // Here `index` selects the part, also from 0, and a part outside the array has no slot.
        if (index < 0 || index >= int(r.MultiPart.size())) return nullptr;
        TYamahaMultiPart& b = r.MultiPart[size_t(index)];
        switch (role) {
        case R::EQBassFreq: return &b.EQBassFreq;
        case R::EQBassGain: return &b.EQBassGain;
        case R::EQTrebleFreq: return &b.EQTrebleFreq;
        case R::EQTrebleGain: return &b.EQTrebleGain;
        case R::PartMode: return &b.PartMode;
        default: return nullptr;
        }
    }
    case EffectRecordKind::VocalHarmony: {
        TYamahaVocalHarmony& b = r.VocalHarmony;
        switch (role) {
        case R::FxType: return &b.FxType;
        case R::Parameter: return parameterOf(b, n);
        case R::PartNumber: return &b.PartNumber;
        case R::AdditionalParam: return &b.AdditionalParam;
        case R::HarmonyChannel: return &b.HarmonyChannel;
        case R::MelodyChannel: return &b.MelodyChannel;
        case R::LeadOutputLevel: return &b.LeadOutputLevel;
        case R::HarmonyOutputLevel: return &b.HarmonyOutputLevel;
        case R::LeadVEDryLevel: return &b.LeadVEDryLevel;
        case R::HarmonyVEDryLevel: return &b.HarmonyVEDryLevel;
        case R::LeadVESendLevel: return &b.LeadVESendLevel;
        case R::HarmonyVESendLevel: return &b.HarmonyVESendLevel;
        default: return nullptr;
        }
    }
    case EffectRecordKind::VocalEffect: {
        TYamahaVocalEffect& b = r.VocalEffect;
        switch (role) {
        case R::FxType: return &b.FxType;
        case R::Parameter: return parameterOf(b, n);
        case R::OutputLevel: return &b.OutputLevel;
        case R::Switch: return &b.Switch;
        default: return nullptr;
        }
    }
    case EffectRecordKind::Microphone:
        switch (role) {
        case R::ChorusSend: return &r.Microphone.ChorusSend;
        case R::ReverbSend: return &r.Microphone.ReverbSend;
        default: return nullptr;
        }
    case EffectRecordKind::MasterEQ:
        switch (role) {
        case R::FxType: return &r.MasterEQ.FxType;
        case R::Parameter: return parameterOf(r.MasterEQ, n);
        default: return nullptr;
        }
    // The Motif kinds live in a record of their own and are resolved there. A new kind that gets
    // no case above also ends up here, without a warning from the switch.
    default: return MotifRecordSlot(r.Motif, kind, index, role, n);
    }
    return nullptr;
}

// Forgets which effect type a record holds, but leaves its event pointers as they are; clearLinks
// does the opposite and empties the pointers without touching the type. A caller that wants a
// blank record needs both.
void ResetRecordHead(ModelEffectRecords& r, EffectRecordKind kind, int index)
{
    // A generic lambda, because the record types are separate structs that merely have these three
    // fields in common. The value -1 lies outside the MIDI data range 0 to 127, so it cannot be
    // mistaken for a real type, whereas 0 could.
    auto head = [](auto& b) {
        b.MSB = -1;
        b.LSB = -1;
        b.Name.clear();
    };
    switch (kind) {
    case EffectRecordKind::Reverb: head(r.Reverb); break;
    case EffectRecordKind::Chorus: head(r.Chorus); break;
    case EffectRecordKind::Variation: head(r.Variation); break;
    case EffectRecordKind::Insertion:
        // An index outside the array is passed over silently.
        if (index >= 0 && index < int(r.DSP.size())) head(r.DSP[size_t(index)]);
        break;
    case EffectRecordKind::VocalHarmony: head(r.VocalHarmony); break;
    case EffectRecordKind::VocalEffect: head(r.VocalEffect); break;
    case EffectRecordKind::MasterEQ: head(r.MasterEQ); break;
    // Named so that they do not fall into the Motif default; RecordSlot offers no FxType for these
    // two either.
    case EffectRecordKind::Part:
    case EffectRecordKind::Microphone: break;
    default: ResetMotifRecordHead(r.Motif, kind, index); break;
    }
}

// Hands out each slot by reference, so the callback may replace the pointer as well as read it.
// Empty slots are passed too, and the callback has to cope with null. A slot newly added to a
// record must also be added here: clearLinks relies on this walk, and a slot left out would keep
// pointing at an event of the earlier song. The callback must not resize the arrays while they are
// being walked.
void ModelEffectRecords::forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn)
{
    fn(Reverb.FxType);
    for (PtrMidiEvent& p : Reverb.Parameter) fn(p);
    fn(Reverb.ReverbPanorama);
    fn(Reverb.ReverbReturn);
    fn(Chorus.FxType);
    for (PtrMidiEvent& p : Chorus.Parameter) fn(p);
    // The list holds addresses because a braced list of the pointers themselves would hold copies,
    // and an assignment in the callback would then never reach the record.
    for (PtrMidiEvent* p : {&Chorus.ChorusPanorama, &Chorus.ChorusReturn, &Chorus.SendToReverb}) fn(*p);
    TYamahaVariation& v = Variation;
    fn(v.FxType);
    for (PtrMidiEvent& p : v.Parameter) fn(p);
    for (PtrMidiEvent* p : {&v.VariationPanorama, &v.VariationReturn, &v.SendToReverb, &v.SendToChorus, &v.VarConnection,
                            &v.PartNumber, &v.MWVariation, &v.BendVariation, &v.CatVariation, &v.AC1Variation,
                            &v.AC2Variation})
        fn(*p);
    for (TYamahaDSPx& d : DSP) {
        for (PtrMidiEvent* p : {&d.PartNumber, &d.FxType, &d.MWInsertion, &d.BendInsertion, &d.CatInsertion,
                                &d.AC1Insertion, &d.AC2Insertion})
            fn(*p);
        for (PtrMidiEvent& p : d.Parameter) fn(p);
    }
    for (TYamahaMultiPart& m : MultiPart)
        for (PtrMidiEvent* p : {&m.EQBassGain, &m.EQBassFreq, &m.EQTrebleGain, &m.EQTrebleFreq, &m.PartMode}) fn(*p);
    // The Motif record walks its own slots, so additions there belong in its own function.
    Motif.forEachEventPointer(fn);
    TYamahaVocalHarmony& h = VocalHarmony;
    for (PtrMidiEvent* p : {&h.FxType, &h.PartNumber, &h.AdditionalParam, &h.HarmonyChannel, &h.MelodyChannel,
                            &h.LeadOutputLevel, &h.HarmonyOutputLevel, &h.LeadVEDryLevel, &h.HarmonyVEDryLevel,
                            &h.LeadVESendLevel, &h.HarmonyVESendLevel})
        fn(*p);
    for (PtrMidiEvent& p : h.Parameter) fn(p);
    for (PtrMidiEvent* p : {&VocalEffect.FxType, &VocalEffect.OutputLevel, &VocalEffect.Switch}) fn(*p);
    for (PtrMidiEvent& p : VocalEffect.Parameter) fn(p);
    fn(Microphone.ChorusSend);
    fn(Microphone.ReverbSend);
    fn(MasterEQ.FxType);
    for (PtrMidiEvent& p : MasterEQ.Parameter) fn(p);
}

// The switches lie outside the loaded records, so a walk over Load alone would miss them.
void VocalLoadCopies::forEachEvent(const std::function<void(PtrMidiEvent&)>& fn)
{
    Load.forEachEventPointer(fn);
    for (PtrMidiEvent& e : Switches) fn(e);
}


// The insert racks of Motif XS and XF are held beside Models and not inside it, hence the second
// loop.
void EffectState::forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn)
{
    for (ModelEffectRecords& m : Models) m.forEachEventPointer(fn);
    for (MotifInsertState* m : {&MotifXS, &MotifXF}) ForEachMotifInsertPointer(m->Inserts, fn);
}

// Returns the rack that the model's table row names, or null for a model without one, so callers
// have to test the result.
MotifInsertState* EffectState::motifRack(EffectModelId id)
{
    const EffectModelDesc* m = EffectModelOf(id);
    // An id without a table row is treated like a row with no rack, which avoids reading through a
    // null row.
    switch (m ? m->Rack : MotifRack::None) {
    case MotifRack::XS: return &MotifXS;
    case MotifRack::XF: return &MotifXF;
    case MotifRack::None: break;
    }
    return nullptr;
}

// ---- The block controllers -------------------------------------------------------------

struct BlockControllerSet {
    // The document the current controllers were made for; controllerSet compares its address with
    // that of each request.
    SongDocument* Doc = nullptr;
    // For blocks other than insertions the second number is 0, so they have one entry each.
    std::map<std::pair<int, int>, std::unique_ptr<BlockController>> Blocks;   // (block, dsp)
    std::shared_ptr<VocalControllers> Vocal;
    std::unique_ptr<PartEqController> PartEq;
    std::unique_ptr<MasterEqController> MasterEq;
    // Controllers of a block description given up for another one (a data
    // folder's blocks read anew): kept, so that nobody who holds one is left
    // pointing nowhere.
    std::vector<std::unique_ptr<BlockController>> Retired;
    std::vector<std::unique_ptr<PartEqController>> RetiredPartEq;
    std::vector<std::unique_ptr<MasterEqController>> RetiredMasterEq;
};

// Empties the slots but keeps the controllers, so open editors still have a valid object to talk
// to. The type numbers and names in the records stay as well; ResetRecordHead clears those.
void ModelEffectRecords::clearLinks()
{
    forEachEventPointer([](PtrMidiEvent& p) { p = nullptr; });
    // The labels a browser gave named the blocks of the track that went.
    if (m_controllers.Set)
        for (auto& [key, c] : m_controllers.Set->Blocks)
            if (c) c->ClearLabel();
}

namespace {

// The common entry of the controller getters: it makes the set on first use and ensures that the
// controllers in it belong to `doc`. Because a change of document destroys the block and EQ
// controllers, references obtained earlier must not be used after a request with another document.
BlockControllerSet& controllerSet(std::shared_ptr<BlockControllerSet>& set, SongDocument& doc)
{
    if (!set) set = std::make_shared<BlockControllerSet>();
    if (set->Doc != &doc) {
        // Records given to another document: its blocks start afresh.
        set->Blocks.clear();
        set->Vocal.reset();
        set->PartEq.reset();
        set->MasterEq.reset();
        set->Doc = &doc;
    }
    return *set;
}

// A model-wide editor's one controller; one made for another description of
// the model is kept aside, so that nobody who holds it is left pointing nowhere.
template <class Controller>
Controller& keptController(std::unique_ptr<Controller>& c, std::vector<std::unique_ptr<Controller>>& retired,
                           SongDocument& doc, ModelEffectRecords& records, const EffectModelDescriptor& d)
{
    // Descriptions are told apart by address, so one read anew counts as different even with equal
    // contents. Moving from `c` leaves it null, and that is what makes the next line build the
    // replacement; the order of the two lines matters.
    if (c && &c->descriptor() != &d) retired.push_back(std::move(c));
    if (!c) c = std::make_unique<Controller>(doc, records, d, nullptr, false);
    return *c;
}

}  // namespace

// Returns the one controller of a block, so every caller with the same document and description
// works on the same object. The reference outlives a change of description, as the old controller
// is retired, but not a change of document.
BlockController& ModelEffectRecords::blockController(SongDocument& doc, const EffectModelDescriptor& d,
                                                     EffectBlockId block, int dsp)
{
    BlockControllerSet& set = controllerSet(m_controllers.Set, doc);
    // Only insertions come in numbers. Without this, asking for the reverb with dsp 0 and with dsp
    // 3 would make two controllers for one block; now both use the key with 0, while insertion 3
    // keeps its own.
    if (block != EffectBlockId::Insertion) dsp = 0;
    // operator[] adds a null entry for a new key, to be filled below. The name must stay a
    // reference, so that the new controller is stored in the map.
    std::unique_ptr<BlockController>& c = set.Blocks[{int(block), dsp}];
    // Another description of the model's blocks: the block starts afresh with it.
    if (c && &c->descriptor() != &d) set.Retired.push_back(std::move(c));
    if (!c) c = std::make_unique<BlockController>(doc, *this, d, block, dsp, nullptr, false);
    return *c;
}

// Shared ownership lets a holder keep the vocal controllers alive after a change of document has
// reset the set's own pointer.
std::shared_ptr<VocalControllers> ModelEffectRecords::vocalControllers(SongDocument& doc, const EffectModelDescriptor& d)
{
    BlockControllerSet& set = controllerSet(m_controllers.Set, doc);
    if (!set.Vocal) set.Vocal = std::make_shared<VocalControllers>(doc, *this, d, nullptr, false);
    return set.Vocal;
}

// One controller serves the part EQ of the whole model, so there is no block number in the
// request.
PartEqController& ModelEffectRecords::partEqController(SongDocument& doc, const EffectModelDescriptor& d)
{
    BlockControllerSet& set = controllerSet(m_controllers.Set, doc);
    return keptController(set.PartEq, set.RetiredPartEq, doc, *this, d);
}

// Follows the same rule as the part EQ, with a retired list of its own because the lists are typed
// by controller.
MasterEqController& ModelEffectRecords::masterEqController(SongDocument& doc, const EffectModelDescriptor& d)
{
    BlockControllerSet& set = controllerSet(m_controllers.Set, doc);
    return keptController(set.MasterEq, set.RetiredMasterEq, doc, *this, d);
}

// Null when the code has no descriptor or the descriptor has no table row, since the row's Id is
// what selects the records. This is more than a lookup: the first request for a block creates its
// controller.
BlockController* EffectState::blockController(SongDocument& doc, int code, EffectBlockId block, int dsp)
{
    const EffectModelDescriptor* d = EffectDescriptor(code);
    return d && d->Row ? &of(d->Row->Id).blockController(doc, *d, block, dsp) : nullptr;
}

}  // namespace vlx
