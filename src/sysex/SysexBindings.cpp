/*
 * Lists and looks up the event pointers of the record, by reference where a caller may point them
 * at another event and as copies where it only reads them.
 */
#include "sysex/SysexBindings.h"

namespace vlx {

// Null entries are passed too, so `fn` must test for them. A pointer field added to the record
// belongs here as well, or it keeps naming the old event after MoveSysexToExtraTrack.
void SysexBindings::forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn)
{
    for (auto* table : {&RolandDrumSysexArray, &MBMusicDrumSysexArray, &MP11DrumsSysexArray, &LimexDrumsSysexArray,
                        &KetronDrumsSysexArray, &KorgPaXXXPartEQ, &TyrosOrganFluteSysexs})
        for (PtrMidiEvent& p : *table) fn(p);
    for (auto& part : RolandIntegra7PartEQ)
        for (PtrMidiEvent& p : part) fn(p);
    for (PtrMidiEvent& p : RolandInsFxParameter) fn(p);
    for (PtrMidiEvent* p : {&RolandDelayTimeSysexEvent, &RolandDelayFeedbackSysexEvent, &RolandInsFxOnSysex,
                            &RolandInsFxTypeSysex, &RolandInsFxSendReverb, &RolandInsFxSendChorus, &RolandInsFxSendDelay,
                            &RolandInsFxSendEqOn, &RolandIntegra7ChorusEvent, &RolandIntegra7ReverbEvent, &MotifSysex})
        fn(*p);
}

std::vector<PtrMidiEvent> SysexBindings::partEqLinks() const
{
    std::vector<PtrMidiEvent> links;
    for (PtrMidiEvent p : KorgPaXXXPartEQ)
        if (p) links.push_back(p);
    for (const auto& part : RolandIntegra7PartEQ)
        for (PtrMidiEvent p : part)
            if (p) links.push_back(p);
    return links;
}

PtrMidiEvent& SysexBindings::scField(ScInsFxField f)
{
    switch (f) {
    case ScInsFxField::SendReverb: return RolandInsFxSendReverb;
    case ScInsFxField::SendChorus: return RolandInsFxSendChorus;
    case ScInsFxField::SendDelay: return RolandInsFxSendDelay;
    // Values 0..19 index the array directly; the modulo keeps others inside it, so 25 would give
    // index 5.
    default: return RolandInsFxParameter[size_t(f) % 20];
    }
}

}  // namespace vlx
