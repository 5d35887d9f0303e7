#include "core/LoadPreparation.h"

#include "core/EventSwitch.h"
#include "core/Lang.h"
#include "core/StartSetUp.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vlx {
namespace {

QString allocMessage(bool german)
{
    return tr2(german, QStringLiteral("Speicherzuordnungsfehler: Bitte mehr Speicher!"),
               QStringLiteral("Error allocating memory!"));
}

// Links `ev` after the last event at or before tick t, walking from `from`.
// Never behind the end of track: an event that would lie there is kept at
// the end tick, in its track.
void linkAfterLastAtOrBefore(TMyTrack& trk, PtrMidiEvent from, PtrMidiEvent ev)
{
    PtrMidiEvent e = from ? from : trk.TrkFirstEvent;
    while (e->NextEvent && e->NextEvent->Position <= ev->Position) e = e->NextEvent;
    if (!e->NextEvent) {  // reached the end of track
        ev->Position = std::min(ev->Position, e->Position);
        InsertEventBefore(trk, e, ev);
        return;
    }
    InsertEventAfter(trk, e, ev);
}

// Links `ev` before the first event at its tick, walking from `from`, never
// passing the program change `served`.
void linkBeforeFirstAt(TMyTrack& trk, PtrMidiEvent from, PtrMidiEvent ev, PtrMidiEvent served)
{
    PtrMidiEvent e = from ? from : trk.TrkFirstEvent;
    while (e->NextEvent && e->NextEvent != served && e->NextEvent->Position < ev->Position) e = e->NextEvent;
    if (!e->NextEvent) {
        ev->Position = std::min(ev->Position, e->Position);
        InsertEventBefore(trk, e, ev);
        return;
    }
    InsertEventAfter(trk, e, ev);
}

bool isActiveCommand(const TypMidiEvent& e, uint8_t command) { return e.DType == 1 && e.Command == command; }

void setCtrlValue(TMidiChannelData& d, int controller, PtrMidiEvent ev, uint8_t value)
{
    d.CtrlArray[controller].CtrlEvent = ev;
    d.CtrlArray[controller].CtrlValue = value;
    if (ev) ev->Value[1] = ev->ValueOrg[1] = value;
}

void moveEvent(TMyTrack& trk, PtrMidiEvent from, PtrMidiEvent ev, int32_t tick)
{
    DetachEvent(trk, ev);
    ev->Position = tick;
    linkAfterLastAtOrBefore(trk, from, ev);
}

// Whether the model lists a sound or kit at this bank and program; such a
// bank LSB is the model's own and is never bent to the model's usual LSB 4.
bool listsBank(const LoadPrepOptions& opt, int code, int msb, int lsb, int program)
{
    return opt.ListsBank && msb >= 0 && msb < 128 && program >= 0 && program < 128 && opt.ListsBank(code, msb, lsb, program);
}

// The tick before which program changes lie at the very start of the song.
int32_t startProgramsEnd(const Song& song) { return int32_t(uint32_t(song.SourceTimeBase) * 300u / 384u); }

// The program changes of a track that lie at the very start of the song,
// apart from the lyrics prompter's when its whole sequence was found.
std::vector<PtrMidiEvent> startProgramChanges(const Song& song, const TMyTrack& trk)
{
    std::vector<PtrMidiEvent> early;
    if (trk.TrkIgnore || !trk.TrkFirstEvent || !trk.TrkLastEvent) return early;
    const bool karvelComplete = song.KarvelRemoteCtrl00 && song.KarvelRemoteCtrl32 && song.KarvelRemotePatch;
    const int32_t L = startProgramsEnd(song);
    for (PtrMidiEvent e = trk.TrkFirstEvent; e && e->Position < L; e = e->NextEvent) {
        if (e->DType != 1 || (e->Command & 0xF0) != 0xC0) continue;
        if (karvelComplete && e == song.KarvelRemotePatch) continue;
        early.push_back(e);
    }
    return early;
}

// Whether `other` lies in the track of `ev`.
bool inTrackOf(PtrMidiEvent ev, PtrMidiEvent other)
{
    for (PtrMidiEvent e = ev; e; e = e->PrevEvent)
        if (e == other) return true;
    for (PtrMidiEvent e = ev->NextEvent; e; e = e->NextEvent)
        if (e == other) return true;
    return false;
}

}  // namespace

bool HasStartProgramChanges(const Song& song)
{
    for (const TMyTrack& trk : song.MidiTrack)
        if (!startProgramChanges(song, trk).empty()) return true;
    return false;
}

void FindKarvelRemoteSequence(Song& song)
{
    song.KarvelRemoteCtrl00 = song.KarvelRemoteCtrl32 = song.KarvelRemotePatch = nullptr;
    auto clear = [&] { song.KarvelRemoteCtrl00 = song.KarvelRemoteCtrl32 = song.KarvelRemotePatch = nullptr; };
    for (TMyTrack& trk : song.MidiTrack) {
        int state = 0;
        PtrMidiEvent e = trk.TrkFirstEvent;
        if (!e) continue;
        if (e->NextEvent) e = e->NextEvent;
        for (; e; e = e->NextEvent) {
            const bool cc16 = e->DType == 1 && e->Command == 0xBF;
            if (state == 0) {
                if (cc16 && e->Value[0] == 0 && e->Value[1] == 77) {
                    song.KarvelRemoteCtrl00 = e;
                    state = 1;
                }
            } else if (state == 1) {
                if (cc16 && e->Value[0] == 32) {
                    song.KarvelRemoteCtrl32 = e;
                    state = 2;
                } else if (cc16) {
                    clear();
                    state = 0;
                }
            } else {
                if (e->DType == 1 && e->Command == 0xCF) {
                    song.KarvelRemotePatch = e;
                    return;
                }
                clear();
                state = 0;
            }
            if (e->Position > 30) break;
        }
    }
}

void PrepareProgramsAndBanks(Song& song, const LoadPrepOptions& opt, ServedPrograms* served)
{
    const QString alloc = allocMessage(opt.GermanLanguage);

    // 1. Program changes at the very start move behind their bank selects.
    if (opt.AutoProgChange && song.MaxSongPosition > kShortestSongEnd) {
        const int32_t L = startProgramsEnd(song);
        for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
            TMyTrack& trk = song.MidiTrack[t];
            // Taken first, moved after: a program change that cannot move
            // stays where it is and is not met again.
            for (PtrMidiEvent e : startProgramChanges(song, trk)) {
                // Behind the reset message the load puts at the start, with
                // room for this channel's bank selects 4 and 2 ticks before
                // it; notes stay where they are, also one at the same tick.
                int32_t target = L + 4 * (e->Command & 0x0F) + 2;
                // Never behind a note of its channel: that note would play
                // the sound the reset left, or without a reset whatever the
                // keyboard played before. Closer to the note there must still
                // be room for the bank selects behind the channel's set-up
                // (without a reset, from the song's start on); where there is
                // none it stays where it is.
                const int32_t note = NextNoteTick(song, e->Command & 0x0F, e->Position);
                if (note >= 0 && note <= target) target = note - 1;
                if (target < SetUpTickOfTrack(song, int(t)) + 5 || target <= e->Position) continue;
                // Nothing may follow the end of track: a short song keeps
                // the program change where the file has it.
                if (target >= trk.TrkLastEvent->Position) continue;
                DetachEvent(trk, e);
                e->Position = target;
                linkAfterLastAtOrBefore(trk, trk.TrkFirstEvent, e);
            }
        }
    }

    // 2. Active strips.
    for (TMyTrack& trk : song.MidiTrack) {
        if (trk.TrkIgnore) continue;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
            if (e->DType != 1) continue;
            const uint8_t kind = e->Command & 0xF0;
            if (kind == 0x90 || kind == 0xB0 || kind == 0xC0) song.MidiData[e->Command & 0x0F].Active = true;
        }
    }

    // 3. A drum kit for an active channel 10 without program change.
    if (song.MidiData[9].Active && !song.FirstPatches[9]) {
        int32_t T = int32_t(uint32_t(song.SourceTimeBase) * 338u / 384u);
        for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
            TMyTrack& trk = song.MidiTrack[t];
            if (trk.TrkMidiIndex != 9) continue;
            // Before the first drum note, behind the reset and the set-up
            // (from the song's start without a reset), as the first step
            // places a program change found there; ahead of a first note at
            // the reset's own tick, where the set-up of its channel stands.
            const int32_t setUp = SetUpTickOfTrack(song, int(t));
            const int32_t note = NextNoteTick(song, 9, 0);
            if (note >= 0 && note <= T) T = note - 1 >= setUp + 5 ? note - 1 : std::min(note, std::max(setUp, 0));
            if (trk.TrkLastEvent && trk.TrkLastEvent->Position > T) {
                PtrMidiEvent pc = NewMidiEvent(alloc);
                pc->Command = 0xC9;
                pc->DLength = 2;
                pc->DType = 1;
                pc->MType = -1;
                pc->Position = T;
                // After the set-up at that tick, ahead of a drum note there.
                PtrMidiEvent e = trk.TrkFirstEvent;
                while (e->NextEvent && e->NextEvent->Position <= T &&
                       !(e->NextEvent->Position == T && isActiveCommand(*e->NextEvent, 0x99) && e->NextEvent->Value[1] > 0))
                    e = e->NextEvent;
                InsertEventAfter(trk, e, pc);
                song.FirstPatches[9] = pc;
            }
            break;
        }
    }

    // 4. Bank selects for every program change.
    auto noteStruckBetween = [](PtrMidiEvent from, PtrMidiEvent to, int channel) {
        const uint8_t noteOn = uint8_t(0x90 + channel);
        for (PtrMidiEvent e = from->NextEvent; e && e != to; e = e->NextEvent)
            if (isActiveCommand(*e, noteOn) && e->Value[1] > 0) return true;
        return false;
    };
    ServedPrograms own;
    if (!served) served = &own;
    for (int c = 0; c < 16; ++c) {
        TMidiChannelData& d = song.MidiData[c];
        const int code = opt.StripCode[c];
        const uint8_t pcStatus = uint8_t(0xC0 + c);
        const uint8_t ccStatus = uint8_t(0xB0 + c);
        for (TMyTrack& trk : song.MidiTrack) {
            if (trk.TrkIgnore || !trk.TrkFirstEvent) continue;
            // Bank selects a few ticks before a program change close behind
            // the reset would lie before it, or before the set-up behind it.
            const int32_t setUp = SetUpTickOfTrack(song, int(&trk - song.MidiTrack.data()));
            PtrMidiEvent anchor = trk.TrkFirstEvent;
            PtrMidiEvent S = anchor, S1 = anchor;
            for (PtrMidiEvent P = anchor; P; P = P->NextEvent) {
                if (!isActiveCommand(*P, pcStatus)) continue;
                d.Patch = int8_t(P->Value[0]);
                d.PatchEvent = P;
                // A program change a few ticks before the next one is a
                // leftover and goes off, unless a note of the channel is
                // struck between them: that note plays the earlier sound.
                bool besideProgram = false;
                if (S != anchor && P->Position - S->Position < 5) {
                    if (noteStruckBetween(S, P, c)) {
                        besideProgram = true;
                    } else {
                        SwitchEventOff(S, 1);
                        S = S1;
                    }
                }
                if (setUp >= 0 && P->Position <= setUp + 4) besideProgram = true;
                // The bank selects go a few ticks before their program change;
                // after one kept on for a note struck with it, there is no room
                // for that: they go at their own program change's tick, in
                // order, right before it.
                auto bankTick = [&](int32_t tick) { return besideProgram ? P->Position : tick; };
                auto linkBank = [&](PtrMidiEvent n) {
                    if (besideProgram) {
                        n->Position = P->Position;
                        InsertEventBefore(trk, P, n);
                    } else {
                        linkBeforeFirstAt(trk, S, n, P);
                    }
                };
                auto moveBank = [&](PtrMidiEvent e, int32_t tick) {
                    if (besideProgram) {
                        DetachEvent(trk, e);
                        e->Position = P->Position;
                        InsertEventBefore(trk, P, e);
                    } else {
                        moveEvent(trk, S, e, tick);
                    }
                };

                auto findBank = [&](uint8_t controller, int8_t offType) {
                    PtrMidiEvent found = nullptr;
                    for (PtrMidiEvent e = S->NextEvent; e && e != P; e = e->NextEvent) {
                        if (isActiveCommand(*e, ccStatus) && e->Value[0] == controller) {
                            found = e;
                            if (opt.AutoProgChange) SwitchEventOff(e, offType);
                        }
                    }
                    return found;
                };

                // bank select MSB
                d.CtrlArray[0] = TCtrlEntry{};
                PtrMidiEvent msb = findBank(0, 1);
                if (!msb) {
                    const bool yamahaDrums = c == 9 && IsYamahaSet(code);
                    const uint8_t value = yamahaDrums ? 127 : 0;
                    const bool active = yamahaDrums || (c != 9 && opt.AutoProgChange);
                    PtrMidiEvent n = active ? NewChannelEvent(ccStatus, 0, value, 0)
                                            : NewInactiveControlChange(c, 0, value, 0, 1, alloc);
                    if (P->Position <= 1) {
                        n->Position = P->Position;
                        InsertEventBefore(trk, P, n);
                    } else {
                        n->Position = P->Position < 4 ? 1 : P->Position - 4;
                        linkBank(n);
                    }
                    setCtrlValue(d, 0, n, value);
                    if (!song.FirstControllers[c][0]) song.FirstControllers[c][0] = n;
                } else {
                    d.CtrlArray[0].CtrlEvent = msb;
                    d.CtrlArray[0].CtrlValue = msb->Value[1];
                    if (opt.AutoProgChange) {
                        SwitchEventOn(msb);
                        if (P->Position > 8 && msb->Position != bankTick(P->Position - 4))
                            moveBank(msb, P->Position - 4);
                    }
                }

                // bank select LSB
                d.CtrlArray[32] = TCtrlEntry{};
                PtrMidiEvent lsb = findBank(32, 0);
                if (!lsb) {
                    const bool active = c != 9 && opt.AutoProgChange;
                    PtrMidiEvent n = active ? NewChannelEvent(ccStatus, 32, 0, 0)
                                            : NewInactiveControlChange(c, 32, 0, 0, 0, alloc);
                    if (P->Position <= 1) {
                        n->Position = P->Position;
                        InsertEventBefore(trk, P, n);
                    } else {
                        n->Position = P->Position < 4 ? P->Position - 1 : P->Position - 2;
                        linkBank(n);
                    }
                    setCtrlValue(d, 32, n, 0);
                    if (!song.FirstControllers[c][32]) song.FirstControllers[c][32] = n;
                    if (opt.AutoProgChange) {
                        if (IsSoundCanvasSet(code) && opt.RolandSCDefaultMap) {
                            setCtrlValue(d, 32, n, opt.RolandSCDefaultMapIdx);
                            SwitchEventOn(n);
                        } else if (UsesLsb4(code) && !listsBank(opt, code, d.CtrlArray[0].CtrlValue, 0, P->Value[0])) {
                            setCtrlValue(d, 32, n, 4);
                            SwitchEventOn(n);
                        } else if (UsesLsb4(code) || UsesLsb0(code)) {
                            SwitchEventOn(n);
                        }
                    }
                } else {
                    d.CtrlArray[32].CtrlEvent = lsb;
                    d.CtrlArray[32].CtrlValue = lsb->Value[1];
                    if (opt.AutoProgChange) {
                        SwitchEventOn(lsb);
                        if (lsb->Value[1] == 0 && lsb != song.KarvelRemoteCtrl32) {
                            if (IsSoundCanvasSet(code) && opt.RolandSCDefaultMap)
                                setCtrlValue(d, 32, lsb, opt.RolandSCDefaultMapIdx);
                            else if (UsesLsb4(code) && !listsBank(opt, code, d.CtrlArray[0].CtrlValue, 0, P->Value[0]))
                                setCtrlValue(d, 32, lsb, 4);
                        }
                        if (P->Position > 8 && lsb->Position != bankTick(P->Position - 2))
                            moveBank(lsb, P->Position - 2);
                    }
                }
                served->push_back({P, d.CtrlArray[0].CtrlEvent, d.CtrlArray[32].CtrlEvent, msb != nullptr, lsb != nullptr});
                S1 = S;
                S = P;
            }
        }
    }

    // 5. Bank LSB by the main output's model.
    if (opt.AutoProgChange) {
        for (int s = 0; s < 16; ++s) {
            TMidiChannelData& d = song.MidiData[s];
            PtrMidiEvent lsb = d.CtrlArray[32].CtrlEvent;
            if (!lsb || lsb == song.KarvelRemoteCtrl32) continue;
            const uint8_t v = d.CtrlArray[32].CtrlValue;
            int newValue = -1;
            if (IsSoundCanvasSet(opt.MainCode) && opt.RolandSCDefaultMap && v == 0) newValue = opt.RolandSCDefaultMapIdx;
            else if (UsesLsb4(opt.MainCode) && v != 4 && !(HasCardBank(opt.MainCode) && v == 25) &&
                     !listsBank(opt, opt.MainCode, d.CtrlArray[0].CtrlValue, v, d.Patch))
                newValue = 4;
            if (newValue >= 0) {
                setCtrlValue(d, 32, lsb, uint8_t(newValue));
                SwitchEventOn(lsb);
            }
        }
    }
}

void TieFirstBanksToFirstPrograms(Song& song, const ServedPrograms& served)
{
    for (const ProgramBanks& b : served) {
        const PtrMidiEvent p = b.Program;
        if (!p || p->DType != 1) continue;
        const int c = p->Command & 0x0F;
        if (song.FirstPatches[size_t(c)] != p) continue;
        for (auto [controller, own] : {std::pair<int, PtrMidiEvent>{0, b.Msb}, {32, b.Lsb}}) {
            PtrMidiEvent& first = song.FirstControllers[size_t(c)][size_t(controller)];
            // A bank select in another track is not this program change's,
            // even at the same tick: its own one, switched off or not, is the
            // strip's.
            if (own && (!first || (first != own && (first->Position > p->Position || !inTrackOf(p, first)))))
                first = own;
        }
    }
}

void InsertDefaultControllers(Song& song, const LoadPrepOptions& opt)
{
    // Each with the value the keyboard's reset gives it.
    static constexpr uint8_t kDefaults[] = {7, 10, 11, 71, 72, 73, 74, 91, 93, 94, 1};
    const QString alloc = allocMessage(opt.GermanLanguage);
    int32_t k = int32_t(song.SourceTimeBase) + 20;
    // A value the strip shows from the song's start must reach the keyboard
    // before the channel's first note: where that note stands at tick k or
    // earlier, the event goes directly ahead of it, in its track, behind the
    // reset, the set-up and the program the load put before it.
    const std::array<FirstNoteEvent, 16> firstNotes = FirstNoteEvents(song);
    for (int s = 0; s < 16; ++s) {
        TMidiChannelData& d = song.MidiData[s];
        if (!d.Active) continue;
        TMyTrack* target = nullptr;
        for (TMyTrack& trk : song.MidiTrack)
            if (!trk.TrkIgnore && trk.TrkMidiIndex == s) target = &trk;
        if (!target)
            for (TMyTrack& trk : song.MidiTrack)
                if (!trk.TrkIgnore && trk.TrkMidiIndex == 16) target = &trk;
        if (!target || !target->TrkFirstEvent) continue;
        const FirstNoteEvent& first = firstNotes[size_t(s)];
        for (const uint8_t controller : kDefaults) {
            if (d.CtrlArray[controller].CtrlValue != 255) continue;
            const uint8_t value = uint8_t(ResetControllerValue(controller));
            const bool atK = target->TrkLastEvent && target->TrkLastEvent->Position > k;
            const bool aheadOfNote = first.note && first.note->Position <= k;
            if (!atK && !aheadOfNote) continue;
            PtrMidiEvent n = NewInactiveControlChange(s, controller, value, k, 1, alloc);
            if (aheadOfNote) {
                n->Position = first.note->Position;
                InsertEventBefore(song.MidiTrack[size_t(first.track)], first.note, n);
            } else {
                linkAfterLastAtOrBefore(*target, target->TrkFirstEvent, n);
            }
            song.FirstControllers[s][controller] = n;
            d.CtrlArray[controller].CtrlEvent = n;
            d.CtrlArray[controller].CtrlValue = value;
            // The strips whose first note comes later keep the ticks they
            // had, counted as before.
            if (atK) ++k;
        }
    }
}

}  // namespace vlx
