#include "core/LaterProgramBanks.h"

#include <array>
#include <map>

namespace vlx {
namespace {

bool isOn(const TypMidiEvent* e, uint8_t status) { return e && e->DType == 1 && e->DLength != 0 && e->Command == status; }

bool isOnBank(const TypMidiEvent* e, int channel, uint8_t controller)
{
    return isOn(e, uint8_t(0xB0 + channel)) && e->Value[0] == controller;
}

}  // namespace

bool StandsOnFirstProgram(const Song& song, int strip)
{
    if (strip < 0 || strip > 15) return false;
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    const PtrMidiEvent first = song.FirstPatches[size_t(strip)];
    if (first && d.PatchEvent && d.PatchEvent != first) return false;
    // Back at the first program change after a later one, the strip may
    // still hold the later bank selects (the player passes over the first
    // ones where the converter switched them off).
    for (const size_t cc : {size_t(0), size_t(32)}) {
        const PtrMidiEvent firstBank = song.FirstControllers[size_t(strip)][cc];
        const PtrMidiEvent held = d.CtrlArray[cc].CtrlEvent;
        if (firstBank && held && held != firstBank) return false;
    }
    return true;
}

std::vector<LaterBankWrite> LaterProgramBankWrites(const Song& song, const ServedPrograms& programs,
                                                   const AnswerAsFirst& answer, const std::vector<AnswerAsFirst>& before)
{
    std::vector<LaterBankWrite> writes;
    if (!answer) return writes;
    // Many program changes of a song share a sound: one question each.
    using Asked = std::map<std::array<int, 4>, std::optional<StripSoundAnswer>>;
    Asked askedNow;
    std::vector<Asked> askedBefore(before.size());
    auto ask = [](Asked& asked, const AnswerAsFirst& f, int s, int msb, int lsb, int program) {
        const std::array<int, 4> key{s, msb, lsb, program};
        auto it = asked.find(key);
        if (it == asked.end()) it = asked.emplace(key, f(s, msb, lsb, program)).first;
        return it->second;
    };
    for (const ProgramBanks& p : programs) {
        const PtrMidiEvent pc = p.Program;
        if (!pc || pc->DType != 1 || pc->DLength == 0 || (pc->Command & 0xF0) != 0xC0) continue;
        const int s = pc->Command & 0x0F;
        const TMidiChannelData& d = song.MidiData[size_t(s)];
        // Channel 10 and the drum parts have their own kit rules; the first
        // program change is the name query's own.
        if (s == 9 || d.DrumPart != 0 || pc == song.FirstPatches[size_t(s)] || pc == song.KarvelRemotePatch) continue;
        if (!isOnBank(p.Msb, s, 0) || !isOnBank(p.Lsb, s, 32)) continue;
        if (p.Msb == song.FirstControllers[size_t(s)][0] || p.Lsb == song.FirstControllers[size_t(s)][32]) continue;
        if (p.Msb == song.KarvelRemoteCtrl00 || p.Lsb == song.KarvelRemoteCtrl32) continue;
        const int msb = p.Msb->Value[1], lsb = p.Lsb->Value[1], program = pc->Value[0];
        // A fallback that changes the program (a drum kit for an unknown
        // bank) or only switches bank selects off leaves the program change
        // as the song has it.
        auto usable = [program](const std::optional<StripSoundAnswer>& a) {
            return a && a->Program == program && a->MsbOn && a->LsbOn;
        };
        auto gives = [&](const std::optional<StripSoundAnswer>& a) { return usable(a) && a->Msb == msb && a->Lsb == lsb; };
        // A bank other than 0/0 counts only where it is the one a former
        // model's repair of 0/0 gave, and the new model does not list it:
        // it then goes where 0/0 goes on the new model, or back to 0/0.
        bool formerRepair = false;
        if ((p.OwnMsb && msb != 0) || (p.OwnLsb && lsb != 0)) {
            bool repaired = false;
            for (size_t i = 0; i < before.size() && !repaired; ++i)
                repaired = before[i] && gives(ask(askedBefore[i], before[i], s, 0, 0, program));
            if (!repaired) continue;
            if (gives(ask(askedNow, answer, s, msb, lsb, program))) continue;
            formerRepair = true;
        }
        const std::optional<StripSoundAnswer> a =
            ask(askedNow, answer, s, formerRepair ? 0 : msb, formerRepair ? 0 : lsb, program);
        int toMsb = 0, toLsb = 0;
        if (usable(a)) {
            toMsb = a->Msb;
            toLsb = a->Lsb;
        } else if (!formerRepair) {
            continue;
        }
        if (toMsb == msb && toLsb == lsb) continue;
        writes.push_back({p.Msb, p.Lsb, uint8_t(toMsb & 0x7F), uint8_t(toLsb & 0x7F)});
    }
    return writes;
}

bool ApplyLaterBankWrites(const std::vector<LaterBankWrite>& writes)
{
    bool changed = false;
    for (const LaterBankWrite& w : writes)
        for (auto [ev, v] : {std::pair<PtrMidiEvent, uint8_t>{w.Msb, w.MsbValue}, {w.Lsb, w.LsbValue}})
            if (ev && ev->Value[1] != v) {
                ev->Value[1] = v;
                changed = true;
            }
    return changed;
}

ServedPrograms LaterProgramsOfStrip(const Song& song, int strip)
{
    ServedPrograms out;
    if (strip < 0 || strip > 15) return out;
    const uint8_t pcStatus = uint8_t(0xC0 + strip);
    const PtrMidiEvent first = song.FirstPatches[size_t(strip)];
    for (const TMyTrack& trk : song.MidiTrack) {
        if (trk.TrkIgnore) continue;
        PtrMidiEvent msb = nullptr, lsb = nullptr;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
            if (isOnBank(e, strip, 0)) msb = e;
            else if (isOnBank(e, strip, 32)) lsb = e;
            else if (isOn(e, pcStatus)) {
                if (e != first) out.push_back({e, msb, lsb, true, true});
                msb = lsb = nullptr;
            }
        }
    }
    return out;
}

}  // namespace vlx
