#include "effects/EffectState.h"

namespace vlx {

void ModelEffectRecords::forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn)
{
    fn(Variation.VarConnection);
    fn(Variation.PartNumber);
    for (TYamahaDSPx& d : DSP) {
        for (PtrMidiEvent* p : {&d.PartNumber, &d.FxType, &d.MWInsertion, &d.BendInsertion, &d.CatInsertion,
                                &d.AC1Insertion, &d.AC2Insertion})
            fn(*p);
        for (PtrMidiEvent& p : d.Parameter) fn(p);
    }
    for (TYamahaMultiPart& m : MultiPart)
        for (PtrMidiEvent* p : {&m.EQBassGain, &m.EQBassFreq, &m.EQTrebleGain, &m.EQTrebleFreq}) fn(*p);
}

void EffectState::forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn)
{
    for (ModelEffectRecords& m : Models) m.forEachEventPointer(fn);
    for (MotifInsertState* m : {&MotifXS, &MotifXF})
        for (TMotifInsertRecord& r : m->Inserts) {
            fn(r.PartSetControl);
            fn(r.ConnectType);
            fn(r.DSPData.FxType);
            fn(r.DSPData.Preset);
            for (PtrMidiEvent& p : r.DSPData.Parameter) fn(p);
        }
}

}  // namespace vlx
