/*
 * Gives access to the template links of a Motif model's effect records in two ways: a walk that
 * hands each link to a callback, and a lookup that turns a block kind, index, role and parameter
 * number into the address of one link. Both give out the stored pointer itself, not a copy, so
 * whoever receives it can relink the record in place. A third function sets a block's type bytes
 * and name back to unset and leaves its links alone.
 */
#include "effects/MotifEffectState.h"

#include "effects/EffectState.h"

namespace vlx {

namespace {

// Parameter numbers count from 1: in a list of 16, n = 1 gives the first element and 16 the last,
// while 0 and 17 give null. The address points into the record, so it lasts only as long as the
// record does.
template <typename T>
PtrMidiEvent* numbered(T& list, int n)
{
    return n >= 1 && n <= int(list.size()) ? &list[size_t(n - 1)] : nullptr;
}

template <typename T>
void head(T& b)
{
    b.MSB = -1;
    b.LSB = -1;
    b.Name.clear();
}

}  // namespace

// The callback also receives links that are null, so it must test before it dereferences one. Both
// records of a part are visited in full, including the second one's part select and connection,
// which MotifRecordSlot refuses to give out.
void ForEachMotifInsertPointer(TMotifInsertArray& inserts, const std::function<void(PtrMidiEvent&)>& fn)
{
    for (TMotifInsertRecord& r : inserts) {
        fn(r.PartSetControl);
        fn(r.ConnectType);
        fn(r.DSPData.FxType);
        fn(r.DSPData.Preset);
        for (PtrMidiEvent& p : r.DSPData.Parameter) fn(p);
    }
}

void MotifEffectRecords::forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn)
{
    // The list holds addresses of the fields; a list of the links themselves would hand the
    // callback copies, and a relink would be lost.
    for (PtrMidiEvent* p : {&Reverb.FxType, &Reverb.Preset, &Reverb.ReverbPanorama, &Reverb.ReverbReturn}) fn(*p);
    for (PtrMidiEvent& p : Reverb.Parameter) fn(p);
    for (PtrMidiEvent* p :
         {&Chorus.FxType, &Chorus.Preset, &Chorus.ChorusPanorama, &Chorus.ChorusReturn, &Chorus.SendToReverb})
        fn(*p);
    for (PtrMidiEvent& p : Chorus.Parameter) fn(p);
    for (PtrMidiEvent* p : {&MasterFX.FxType, &MasterFX.Preset, &MasterFX.FxOnOff}) fn(*p);
    for (PtrMidiEvent& p : MasterFX.Parameter) fn(p);
    for (PtrMidiEvent& p : MasterEQ.Parameter) fn(p);
    for (TMotifMultiPart& m : MultiPart)
        for (PtrMidiEvent* p : {&m.EQBassFreq, &m.EQBassGain, &m.EQMidFreq, &m.EQMidGain, &m.EQMidQ, &m.EQTrebleFreq,
                                &m.EQTrebleGain, &m.OutputAssign})
            fn(*p);
    ForEachMotifInsertPointer(Inserts, fn);
}

// Null means that the block has no such role, or that the index or number is out of range. A
// non-null result only says that the slot exists: the link in it may still be null. The index is
// read for parts and insertions only, n for parameters only.
PtrMidiEvent* MotifRecordSlot(MotifEffectRecords& r, EffectRecordKind kind, int index, EffectRole role, int n)
{
    using R = EffectRole;
    switch (kind) {
    case EffectRecordKind::MotifReverb: {
        TMotifReverb& b = r.Reverb;
        switch (role) {
        case R::FxType: return &b.FxType;
        case R::Preset: return &b.Preset;
        case R::Parameter: return numbered(b.Parameter, n);
        case R::ReverbPanorama: return &b.ReverbPanorama;
        case R::ReverbReturn: return &b.ReverbReturn;
        default: return nullptr;
        }
    }
    case EffectRecordKind::MotifChorus: {
        TMotifChorus& b = r.Chorus;
        switch (role) {
        case R::FxType: return &b.FxType;
        case R::Preset: return &b.Preset;
        case R::Parameter: return numbered(b.Parameter, n);
        case R::ChorusPanorama: return &b.ChorusPanorama;
        case R::ChorusReturn: return &b.ChorusReturn;
        case R::SendToReverb: return &b.SendToReverb;
        default: return nullptr;
        }
    }
    case EffectRecordKind::MotifMasterFX: {
        TMotifMasterFX& b = r.MasterFX;
        switch (role) {
        case R::FxType: return &b.FxType;
        case R::Preset: return &b.Preset;
        case R::Parameter: return numbered(b.Parameter, n);
        case R::FxOnOff: return &b.FxOnOff;
        default: return nullptr;
        }
    }
    case EffectRecordKind::MotifMasterEQ:
        // The equalizer answers numbers 1 to 17, one more than the 16 of reverb, chorus and master
        // effect.
        return role == R::Parameter ? numbered(r.MasterEQ.Parameter, n) : nullptr;
    case EffectRecordKind::MotifPart: {
        if (index < 0 || index >= int(r.MultiPart.size())) return nullptr;
        TMotifMultiPart& b = r.MultiPart[size_t(index)];
        switch (role) {
        case R::EQBassFreq: return &b.EQBassFreq;
        case R::EQBassGain: return &b.EQBassGain;
        case R::EQMidFreq: return &b.EQMidFreq;
        case R::EQMidGain: return &b.EQMidGain;
        case R::EQMidQ: return &b.EQMidQ;
        case R::EQTrebleFreq: return &b.EQTrebleFreq;
        case R::EQTrebleGain: return &b.EQTrebleGain;
        case R::OutputAssign: return &b.OutputAssign;
        default: return nullptr;
        }
    }
    case EffectRecordKind::MotifInsertion: {
        // Negative indexes must be gone before the parity tests below. Index 6 is insertion A of
        // part 3 and answers each role listed; index 7, its insertion B, gives null for part
        // select and connection.
        if (index < 0 || index >= int(r.Inserts.size())) return nullptr;
        TMotifInsertRecord& b = r.Inserts[size_t(index)];
        switch (role) {
        // One part select and one connection serve both insertions of a part.
        case R::PartSetControl: return index % 2 == 0 ? &b.PartSetControl : nullptr;
        case R::ConnectType: return index % 2 == 0 ? &b.ConnectType : nullptr;
        case R::FxType: return &b.DSPData.FxType;
        case R::Preset: return &b.DSPData.Preset;
        case R::Parameter: return numbered(b.DSPData.Parameter, n);
        default: return nullptr;
        }
    }
    default: return nullptr;
    }
}

// Parts and the master EQ carry no type bytes or name, so they fall through to the default and
// nothing changes. An insertion index out of range is ignored too.
void ResetMotifRecordHead(MotifEffectRecords& r, EffectRecordKind kind, int index)
{
    switch (kind) {
    case EffectRecordKind::MotifReverb: head(r.Reverb); break;
    case EffectRecordKind::MotifChorus: head(r.Chorus); break;
    case EffectRecordKind::MotifMasterFX: head(r.MasterFX); break;
    case EffectRecordKind::MotifInsertion:
        if (index >= 0 && index < int(r.Inserts.size())) head(r.Inserts[size_t(index)].DSPData);
        break;
    default: break;
    }
}

}  // namespace vlx
