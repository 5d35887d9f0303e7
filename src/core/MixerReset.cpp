/*
 * Fits the drum channel's bank and program to the rules of one sound set model, marks the strips
 * that play drums and gathers the note figures behind those decisions. The bank rules work on a
 * small view of one program change, whose setters write the song's events and, for the strip's
 * first program, the strip's record too. Marking by bank select relies on the note counts that
 * ComputeVelocityStatistics leaves in its table. Marking by sysex overrides what the banks gave,
 * and ComputeDrumStatistics clears the mark of strips without sounding notes, so it has to follow
 * both.
 */
#include "core/OneOf.h"
#include "core/MixerReset.h"

#include "core/EffectModelTable.h"
#include "core/EventSwitch.h"
#include "core/LoadPreparation.h"
#include "core/SoundSets.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace vlx {
namespace {

bool between(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The bank and program one program change plays, as the repair rules see
// them: the strip's first one, whose record shows the values, or a later one
// of the channel, whose events alone change.
struct Bank {
    TMidiChannelData* d = nullptr;
    PtrMidiEvent msbE = nullptr, lsbE = nullptr, pcE = nullptr;
    // 255 stands for a bank select without a value and -1 for no program, so neither can match a
    // rule's MIDI value from 0 to 127.
    int msbV = 255, lsbV = 255, progV = -1;
    // A later program change leaves a switched-off bank select as it is: the
    // load made it as a placeholder, and switching it on would send a bank
    // the song never had.
    bool keepOff = false;
    // A kit the model lists keeps its values: no rule changes a value or
    // switches an event off, and what a rule sets is only switched on.
    bool keepValues = false;

    // Values come from the strip's record, not from the events. The final false is keepOff: the
    // strip's own bank selects may be switched on by a rule.
    static Bank ofStrip(TMidiChannelData& d)
    {
        return {&d, d.CtrlArray[0].CtrlEvent, d.CtrlArray[32].CtrlEvent, d.PatchEvent, d.CtrlArray[0].CtrlValue,
                d.CtrlArray[32].CtrlValue, d.Patch, false};
    }
    // p.Program must not be null, since its value is read here; either bank event may be missing.
    // The record pointer stays null, so edits for a later program leave the strip's displayed
    // values alone.
    static Bank ofProgram(const ProgramBanks& p)
    {
        return {nullptr, p.Msb, p.Lsb, p.Program, p.Msb ? p.Msb->Value[1] : 255, p.Lsb ? p.Lsb->Value[1] : 255,
                p.Program->Value[0], true};
    }

    PtrMidiEvent msbEv() const { return msbE; }
    PtrMidiEvent lsbEv() const { return lsbE; }
    PtrMidiEvent pcEv() const { return pcE; }
    int msb() const { return msbV; }
    int lsb() const { return lsbV; }
    int prog() const { return progV; }

    // The bank select event of `controller`, when a rule may change it.
    PtrMidiEvent changeable(int controller) const
    {
        // Any controller other than 0 is taken as the LSB, so callers pass only 0 or 32.
        PtrMidiEvent e = controller == 0 ? msbE : lsbE;
        if (!e || (keepOff && e->DLength == 0)) return nullptr;
        return e;
    }
    // Expects an event that changeable() has returned, as it does no null check. Event, cached
    // value and strip record are written together, because later tests in the same rule read the
    // cached value: after setMsb(127), msb() gives 127.
    void store(int controller, PtrMidiEvent e, uint8_t v)
    {
        e->Value[1] = e->ValueOrg[1] = v;
        (controller == 0 ? msbV : lsbV) = v;
        if (d) d->CtrlArray[controller].CtrlValue = v;
    }
    // Switches the event on even for a listed kit and only then decides about the value. With
    // keepValues, a switched-off bank select of 5 is sent again, still as 5.
    void setCtrl(int controller, uint8_t v)
    {
        PtrMidiEvent e = changeable(controller);
        if (!e) return;
        SwitchEventOn(e);
        if (!keepValues) store(controller, e, v);
    }
    // Unlike setCtrl with 0, this never switches an event on: a switched-off bank select gets the
    // value 0 but stays off.
    void zeroCtrl(int controller)
    {
        if (keepValues) return;
        if (PtrMidiEvent e = changeable(controller)) store(controller, e, 0);
    }
    void offCtrl(int controller)
    {
        PtrMidiEvent e = changeable(controller);
        if (!e || keepValues) return;
        // The value becomes 0 even when the event is already off; the switch below is skipped
        // then, so an event is not switched off twice.
        store(controller, e, 0);
        if (ChannelStatusOf(*e) && e->DLength != 0) SwitchEventOff(e, controller == 32 ? 0 : 1);
    }
    void setMsb(uint8_t v) { setCtrl(0, v); }
    void setLsb(uint8_t v) { setCtrl(32, v); }
    void zeroMsb() { zeroCtrl(0); }
    void zeroLsb() { zeroCtrl(32); }

    // A program rule changes the program, never the event's length.
    void changeProgram(uint8_t v)
    {
        if (!pcE || keepValues) return;
        // ValueOrg follows Value here as it does for the bank selects, so the two copies agree
        // after a rule has run.
        pcE->Value[0] = pcE->ValueOrg[0] = v;
        progV = v;
        if (d) d->Patch = int8_t(v);
    }
    // Setting the program also makes the event a complete program change.
    void setProgram(uint8_t v)
    {
        // For a listed kit the program number survives, because changeProgram returns early, but
        // the event is still switched on and given its full length of 2.
        if (!pcE) return;
        SwitchEventOn(pcE);
        changeProgram(v);
        pcE->DLength = 2;
    }
};

// One step of a kit table: a program inside one of the ranges is replaced by `to`. {{{20, 23}},
// 16} turns 20, 21, 22 and 23 into 16.
struct MapEntry {
    std::initializer_list<std::pair<int, int>> ranges;  // inclusive
    int to;
};

void applyList(Bank& b, std::initializer_list<MapEntry> list)
{
    if (!b.pcEv()) return;
    for (const MapEntry& m : list) {
        // The program is read again for each entry, so an earlier replacement is visible to later
        // ones. No target in the tables lies in a range of a later entry, which means a program is
        // replaced at most once; a new entry has to keep this or kits will chain.
        const int p = b.prog();
        for (auto [lo, hi] : m.ranges)
            if (between(p, lo, hi)) {
                // The break below leaves only the ranges of this entry, and the outer loop goes on
                // with the next one.
                b.changeProgram(uint8_t(m.to));
                break;
            }
    }
}

const std::initializer_list<MapEntry> kListH = {
    {{{75, 87}, {91, 95}, {98, 115}, {118, 127}}, 5}, {{{20, 23}}, 16}, {{{36, 39}}, 32}, {{{43, 47}}, 40},
    {{{49, 49}, {52, 55}}, 48}, {{{116, 116}}, 51}, {{{57, 63}}, 56}, {{{68, 71}}, 64}};
// Order matters for 51, which becomes 116: the first entry's ranges skip 116, so that kit is not
// sent on to 0.
const std::initializer_list<MapEntry> kListI = {
    {{{5, 7}, {72, 115}, {118, 118}, {127, 127}}, 0}, {{{18, 23}}, 16}, {{{30, 31}}, 24}, {{{33, 39}}, 32},
    {{{42, 47}}, 40}, {{{49, 49}, {52, 55}}, 48}, {{{51, 51}}, 116}, {{{57, 63}}, 56}, {{{68, 71}}, 64}};
const std::initializer_list<MapEntry> kListJ = {
    {{{20, 23}}, 16}, {{{29, 29}}, 28}, {{{36, 39}}, 32}, {{{45, 47}}, 40}, {{{49, 49}, {52, 55}}, 48},
    {{{59, 63}}, 56}, {{{69, 71}}, 64},
    {{{77, 88}, {93, 95}, {98, 115}, {124, 124}, {126, 127}}, 1}, {{{91, 91}}, 3}, {{{92, 92}}, 6}, {{{116, 116}}, 51}};
const std::initializer_list<MapEntry> kListL = {
    {{{20, 23}}, 16}, {{{29, 29}}, 28}, {{{38, 39}}, 32}, {{{47, 47}}, 40}, {{{49, 49}, {52, 55}}, 48},
    {{{57, 63}}, 56}, {{{68, 71}}, 64},
    {{{75, 88}, {94, 95}, {98, 115}, {118, 119}, {124, 124}, {126, 127}}, 0}, {{{116, 116}}, 51}};
const std::initializer_list<MapEntry> kListP = {
    {{{29, 29}, {47, 47}, {52, 55}, {61, 63}, {70, 71}, {78, 79}, {83, 87}, {91, 92}, {102, 102}, {111, 116}}, 0}};

// Korg style: LSB other than the user banks is zeroed and the program mapped
// to a factory kit; on a user bank only the first 64 kits exist.
void korgLsbAndList(Bank& b, std::initializer_list<int> userLsbs, std::initializer_list<MapEntry> list)
{
    // Without an LSB event the program stays unmapped, since nothing tells a factory bank from a
    // user bank. With {64} as user bank and kListI, LSB 3 and program 35 become 0 and 32, while
    // LSB 64 keeps program 35 and turns program 70 into 0.
    if (!b.lsbEv()) return;
    if (!OneOf(b.lsb(), userLsbs)) {
        b.zeroLsb();
        applyList(b, list);
    } else if (b.pcEv() && b.prog() > 63) {
        b.changeProgram(0);
    }
}

// Limex and V3Sound: bank select 0/0.
void zeroBanks(Bank& b)
{
    b.setMsb(0);
    b.setLsb(0);
}

}  // namespace

// Refills the whole table, so earlier contents are lost, and returns the mean velocity of each
// channel as text. A channel without notes keeps a fresh record and an empty string.
std::array<QString, 16> ComputeVelocityStatistics(const Song& song, TNotesVelocities& nv)
{
    std::array<QString, 16> tags;
    for (TNotesVelocity& v : nv) v = TNotesVelocity{};
    std::array<int64_t, 16> sum{};
    for (const TMyTrack& trk : song.MidiTrack) {
        if (trk.TrkIgnore) continue;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
            if (e->DType != 1 || (e->Command & 0xF0) != 0x90) continue;
            TNotesVelocity& v = nv[e->Command & 0x0F];
            const int vel = e->Value[1] & 0x7F;
            v.VelocityCount[vel] += 1;
            sum[e->Command & 0x0F] += vel;
            v.NoteCount += 1;
            v.OrgMax = std::max(v.OrgMax, vel);
            v.OrgMin = std::min(v.OrgMin, vel);
        }
    }
    for (int c = 0; c < 16; ++c) {
        TNotesVelocity& v = nv[c];
        if (v.NoteCount == 0) continue;
        v.OrgRange = v.OrgMax - v.OrgMin;
        v.NewRange = v.OrgRange;
        v.NewMax = v.OrgMax;
        v.NewMin = v.OrgMin;
        const int32_t largest = *std::max_element(v.VelocityCount.begin(), v.VelocityCount.end());
        // Scales the histogram so that its tallest bar is 100; smaller histograms stay as counted.
        // With a peak of 250 the factor is 2.5, so a count of 50 becomes 20 and a single note
        // rounds to 0. After this the bars no longer add up to NoteCount.
        if (largest > 100) {
            const float factor = float(largest) / 100.0f;
            for (int32_t& n : v.VelocityCount) n = int32_t(std::nearbyint(double(n) / double(factor)));
        }
        // Uses the running sum, not the scaled bars, so scaling cannot shift the mean. Integer
        // division cuts the fraction: 301 over 4 notes gives 75.
        v.MeanVelocity = int32_t(sum[c] / v.NoteCount);
        tags[c] = QString::number(v.MeanVelocity);
    }
    return tags;
}

void ApplyDefaultVolumes(Song& song)
{
    // Only the record changes; no volume event is added or edited. 255 marks a volume that was not
    // set, so a real volume of 0 is kept.
    for (TMidiChannelData& d : song.MidiData)
        if (d.Active && d.CtrlArray[7].CtrlValue == 255) d.CtrlArray[7].CtrlValue = 100;
}

namespace {

// The drum-channel rules of the model `code` on one program change's bank.
void repairDrumBank(Bank& b, int code, bool xgOn, const ListedKit& listed)
{
    const auto none = [](int v) { return v == 255 ? -1 : v; };
    // Must come before the rules, as it looks up the bank the song asked for and not the repaired
    // one. The lookup gets -1 for a missing bank select; with no lookup given, every rule may
    // change values.
    b.keepValues = listed && listed(b.msbEv() ? none(b.msb()) : -1, b.lsbEv() ? none(b.lsb()) : -1, b.prog());
    // These tell whether the event exists, not whether it is switched on, so a rule can also act
    // on a bank select of length 0.
    const bool hasMsb = b.msbEv() != nullptr;
    const bool hasLsb = b.lsbEv() != nullptr;

    switch (DrumChannelRepairOf(code)) {
    case DrumChannelRepair::None: break;
    case DrumChannelRepair::XgModule: {
        if (hasMsb && b.msb() != 126) b.setMsb(127);
        b.zeroLsb();
        break;
    }
    case DrumChannelRepair::Motif: {
        if (hasMsb && b.msb() != 63) b.setMsb(127);
        // Tests the MSB after the line above may have changed it. Bank 0/5 becomes 127/0, 63/5
        // becomes 63/32 and 63/40 stays.
        if (hasLsb) {
            if (!hasMsb || b.msb() != 63) b.zeroLsb();
            else if (b.lsb() != 40) b.setLsb(32);
        }
        break;
    }
    case DrumChannelRepair::Tyros: {
        if (hasMsb && !OneOf(b.msb(), {62, 120, 126})) b.setMsb(127);
        b.zeroLsb();
        break;
    }
    case DrumChannelRepair::YamahaS90: {
        if (hasMsb && b.msb() != 63) b.setMsb(127);
        // LSB 40 survives only under MSB 63. Otherwise the LSB is set, not just zeroed, so a
        // switched-off event is sent again.
        if (hasLsb && !(hasMsb && b.msb() == 63 && b.lsb() == 40)) b.setLsb(0);
        break;
    }
    case DrumChannelRepair::YamahaPsr: {
        if (hasMsb && !OneOf(b.msb(), {120, 126})) b.setMsb(127);
        b.zeroLsb();
        break;
    }
    case DrumChannelRepair::KorgI30: {
        if (hasMsb && b.msb() != 0) b.zeroMsb();
        b.setLsb(4);
        break;
    }
    case DrumChannelRepair::Gem: {
        if (hasMsb && b.msb() == 0) {
            // A later program change's switched-off placeholder stays off:
            // the keyboard keeps the kit bank the first one sent, so the
            // program is mapped all the same.
            b.setMsb(15);
            // The kit's position in this list gives its new number, counted from 88: program 25 is
            // at index 4 and becomes 92. A program not listed here is kept.
            static constexpr int from[] = {0, 8, 16, 24, 25, 32, 40, 48};
            if (b.pcEv())
                for (int i = 0; i < 8; ++i)
                    if (b.prog() == from[i]) {
                        b.setProgram(uint8_t(88 + i));
                        break;
                    }
        }
        break;
    }
    case DrumChannelRepair::KorgPa1X: {
        if (hasMsb && b.msb() != 120) b.setMsb(120);
        korgLsbAndList(b, {64, 68, 70}, kListH);
        break;
    }
    case DrumChannelRepair::KorgPa80: {
        if (hasMsb && b.msb() != 120) b.setMsb(120);
        korgLsbAndList(b, {64}, kListI);
        break;
    }
    case DrumChannelRepair::KorgPa800: {
        if (hasMsb && b.msb() != 120) b.setMsb(120);
        korgLsbAndList(b, {64}, kListJ);
        break;
    }
    case DrumChannelRepair::RolandSonicCell: {
        if (hasMsb && !OneOf(b.msb(), {86, 92, 120})) b.setMsb(120);
        break;
    }
    case DrumChannelRepair::KorgPa500: {
        if (hasMsb && b.msb() != 120) b.setMsb(120);
        korgLsbAndList(b, {64}, kListL);
        break;
    }
    case DrumChannelRepair::TechnicsKn6000: {
        if (hasMsb && b.msb() != 38) b.setMsb(120);
        b.zeroLsb();
        break;
    }
    case DrumChannelRepair::RolandSd50: {
        if (hasMsb && b.msb() != 86) b.setMsb(120);
        b.zeroLsb();
        break;
    }
    case DrumChannelRepair::KorgMp10: {
        if (hasMsb && b.msb() != 120) b.setMsb(120);
        b.setLsb(0);
        break;
    }
    case DrumChannelRepair::KorgPa3X: {
        if (hasMsb) {
            // With XG on, the MSB becomes 127 whatever it was; otherwise anything but 120 becomes
            // 120.
            if (xgOn) b.setMsb(127);
            else if (b.msb() != 120) b.setMsb(120);
        }
        if (hasLsb && !between(b.lsb(), 64, 67)) {
            // The program is mapped only when the LSB is outside 64 to 67, so programs on those
            // banks keep their number.
            b.zeroLsb();
            applyList(b, kListP);
        }
        break;
    }
    case DrumChannelRepair::LimexV3:
        zeroBanks(b);
        break;
    case DrumChannelRepair::RolandIntegra7: {
        if (hasMsb && !OneOf(b.msb(), {86, 88, 92, 96, 120})) b.setMsb(120);
        break;
    }
    case DrumChannelRepair::RolandBk9: {
        if (hasMsb && b.msb() != 111) b.setMsb(111);
        break;
    }
    case DrumChannelRepair::Tyros5: {
        if (hasMsb && !OneOf(b.msb(), {62, 120, 126})) b.setMsb(127);
        // MSB 62 is the one bank that keeps its LSB; without an MSB event the LSB is zeroed as
        // well.
        if (!hasMsb || OneOf(b.msb(), {120, 126, 127})) b.zeroLsb();
        break;
    }
    case DrumChannelRepair::KorgPa4X: {
        if (hasMsb) {
            if (xgOn) b.setMsb(127);
            else if (!OneOf(b.msb(), {99, 100, 120})) b.setMsb(120);
            else if (b.msb() == 99 && b.prog() != 126) b.setMsb(120);
        }
        if (hasLsb && !between(b.lsb(), 64, 67) && !(hasMsb && b.msb() == 99 && b.prog() == 126)) b.zeroLsb();
        break;
    }
    case DrumChannelRepair::Genos: {
        if (hasMsb && !OneOf(b.msb(), {62, 120, 126})) b.setMsb(127);
        if (hasMsb && OneOf(b.msb(), {120, 126})) b.zeroLsb();
        // Sees the MSB as just repaired: 0/8 becomes 127/8 and keeps its LSB, 0/3 becomes 127/0.
        // MSB 62 passes all these tests with its LSB intact.
        if (hasMsb && b.msb() == 127 && b.lsb() != 8) b.zeroLsb();
        if (!hasMsb) b.zeroLsb();
        break;
    }
    case DrumChannelRepair::KorgPa700: {
        if (hasMsb) {
            if (xgOn) b.setMsb(127);
            // Accepts 127 as well, which keeps the XG value set just above from being replaced by
            // 120.
            if (!OneOf(b.msb(), {120, 127})) b.setMsb(120);
        }
        if (hasLsb && !between(b.lsb(), 64, 67)) b.zeroLsb();
        break;
    }
    case DrumChannelRepair::V3MmEdition:  // the V3Sound sets' rule first
        // Switches both bank selects on with 0, after which the MSB is raised to 63; a program
        // other than 79, 80 or 81 becomes 79.
        zeroBanks(b);
        if (hasMsb && b.msb() != 63) b.setMsb(63);
        if (hasLsb && b.lsb() == 0) b.setLsb(0);
        if (b.pcEv() && !OneOf(b.prog(), {79, 80, 81})) b.setProgram(79);
        break;
    case DrumChannelRepair::MLive: {
        // A nonzero MSB is zeroed and switched off, while one that is already 0 stays as it is.
        if (hasMsb && b.msb() != 0) b.offCtrl(0);
        if (hasLsb && !between(b.lsb(), 0, 7)) b.setLsb(0);
        if (b.pcEv()) {
            const int p = b.prog();
            // Programs outside these ranges fall back to 0: 17 is kept, 15 and 19 become 0.
            const bool keep = between(p, 0, 14) || between(p, 16, 18) || between(p, 24, 34) || OneOf(p, {40, 41}) ||
                              between(p, 48, 50) || OneOf(p, {53, 56, 127});
            if (!keep) b.setProgram(0);
        }
        break;
    }
    case DrumChannelRepair::MbMusic: {
        if (hasMsb && OneOf(b.msb(), {0, 1})) b.setMsb(0);
        // The LSB is zeroed and switched off whatever the MSB; an MSB above 1 is left alone.
        if (hasLsb) b.offCtrl(32);
        break;
    }
    }
}

}  // namespace

// Index 9 is MIDI channel 10. Works on the strip's record and first events whether or not the
// strip is marked as a drum part.
void RepairDrumChannel(Song& song, int code, bool xgOn, const ListedKit& listed)
{
    Bank b = Bank::ofStrip(song.MidiData[9]);
    repairDrumBank(b, code, xgOn, listed);
}

void RepairLaterDrumPrograms(Song& song, const ServedPrograms& served, int code, bool xgOn, const ListedKit& listed)
{
    if (song.MidiData[9].DrumPart == 0) return;
    const PtrMidiEvent first = song.MidiData[9].PatchEvent;
    for (const ProgramBanks& p : served) {
        const PtrMidiEvent pc = p.Program;
        // The strip's first program is skipped because RepairDrumChannel handles it. The null test
        // has to come first, as ofProgram reads the program event. 0xC9 is a program change on
        // channel 10; switched-off ones and those with neither bank flag set are passed over.
        if (!pc || pc == first || pc->Command != 0xC9 || pc->DLength == 0 || !(p.OwnMsb || p.OwnLsb)) continue;
        Bank b = Bank::ofProgram(p);
        repairDrumBank(b, code, xgOn, listed);
    }
}

// Only ever sets DrumPart, so a strip whose bank matches nothing keeps the value it had. Each
// strip is judged by its own sound set code.
void SetDrumPartsFromBanks(Song& song, const std::array<uint8_t, 16>& stripCode, const TNotesVelocities& nv)
{
    for (int s = 0; s < 16; ++s) {
        TMidiChannelData& d = song.MidiData[s];
        if (!d.Active) continue;
        const PtrMidiEvent msbEv = d.CtrlArray[0].CtrlEvent;
        const PtrMidiEvent lsbEv = d.CtrlArray[32].CtrlEvent;
        // -1 for a missing event matches no bank test below. The value is read from the event even
        // when its length is 0.
        const int msb = msbEv ? msbEv->Value[1] : -1;
        const int lsb = lsbEv ? lsbEv->Value[1] : -1;
        const int prog = d.Patch;
        auto set = [&](bool cond, uint8_t part) {
            if (cond) d.DrumPart = part;
        };
        // These banks count as drums only on a strip that has notes, so nv must be filled before
        // this runs.
        const bool korgUserBanks = OneOf(msb, {64, 120, 127}) && nv[s].NoteCount > 0;
        using B = DrumPartBanks;
        switch (DrumPartBanksOf(stripCode[s])) {
        case B::None: break;
        case B::XgModule: set(OneOf(msb, {126, 127}), 2); break;
        case B::YamahaArranger: set(OneOf(msb, {120, 126, 127}), 2); break;
        case B::YamahaCustomKits: set(OneOf(msb, {62, 120, 126, 127}), 2); break;
        case B::Msb120: set(msb == 120, 1); break;
        case B::Msb120OrKorgUserBanks: set(msb == 120 || korgUserBanks, 1); break;
        case B::KorgUserBanks: set(korgUserBanks, 1); break;
        case B::Msb4: set(msb == 4, 1); break;
        case B::Lsb4: set(lsb == 4, 1); break;
        case B::Motif: set(msb == 127 || (msb == 63 && OneOf(lsb, {32, 40})), 2); break;
        case B::RolandSonicCell: set(OneOf(msb, {86, 92, 120}), 1); break;
        case B::TechnicsKn6000: set(OneOf(msb, {32, 120}), 1); break;
        case B::RolandSd50: set(OneOf(msb, {86, 120}), 1); break;
        case B::KorgPa3X: set(between(msb, 64, 67) || OneOf(msb, {120, 127}), 1); break;
        case B::RolandIntegra7: set(OneOf(msb, {86, 88, 92, 96, 120}), 1); break;
        case B::RolandBk9: set(msb == 111, 1); break;
        case B::KorgKronos: set(msb == 62, 1); break;
        // MSB 99 needs program 126 here too, the same pair that the drum channel rule leaves in
        // place.
        case B::KorgPa4X: set(between(msb, 64, 67) || OneOf(msb, {96, 120, 127}) || (msb == 99 && prog == 126), 1); break;
        case B::DeebachMax: set(OneOf(msb, {110, 120}) || (msb == 111 && lsb == 112), 1); break;
        }
    }
}

// Takes the part from a byte of the strip's sysex message. Where several sources apply, the last
// one wins: Limex, then Ketron, then the XG templates.
void SetDrumPartsFromSysex(Song& song, int mainCode, bool yamahaDSPsEnabled, const DrumSysexSources& src)
{
    auto take = [&](const std::array<PtrMidiEvent, 16>& arr, int byte) {
        for (int s = 0; s < 16; ++s) {
            const PtrMidiEvent e = arr[s];
            // The size test guards the read: with byte 7 the message needs at least 8 bytes. A
            // strip without a usable message keeps its part, but a byte of 0 in a usable one
            // clears it.
            if (!song.MidiData[s].Active || !e || e->DLength <= 0 || e->Meta.size() <= byte) continue;
            song.MidiData[s].DrumPart = uint8_t(e->Meta[byte]);
        }
    };
    if (HasLimexDrumSysex(mainCode)) take(src.LimexDrumsSysexArray, 7);
    if (HasKetronDrumSysex(mainCode)) take(src.KetronDrumsSysexArray, 5);
    if (yamahaDSPsEnabled && HasXgEffectTrack(mainCode)) {
        for (int s = 0; s < 16; ++s) {
            const PtrMidiEvent e = src.PartModeTemplates[s];
            TMidiChannelData& d = song.MidiData[s];
            // Unlike the two sources above, this refines strips already marked as drums and never
            // marks a new one, so the bank pass has to run first.
            if (!d.Active || d.DrumPart == 0 || !e || e->DLength <= 0 || e->Meta.size() <= 6) continue;
            d.DrumPart = uint8_t(e->Meta[6]);
        }
    }
}

// Covers all 16 strips, drums or not. Counts are added to the DrumArray records while the sums
// start at 0, so the means are right only if the records are fresh on entry.
void ComputeDrumStatistics(Song& song)
{
    for (int s = 0; s < 16; ++s) {
        TMidiChannelData& d = song.MidiData[s];
        std::array<int64_t, 128> sum{};
        const uint8_t status = uint8_t(0x90 + s);
        for (const TMyTrack& trk : song.MidiTrack) {
            if (trk.TrkIgnore) continue;
            for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
                // A note-on with velocity 0 is a note-off in MIDI, so it must not count as a hit
                // or pull the mean down.
                if (e->Command != status || e->DLength <= 0 || e->Value[1] == 0) continue;
                TDrumsRec& r = d.DrumArray[e->Value[0] & 0x7F];
                r.Active = true;
                if (!r.FirstEvent) r.FirstEvent = e;
                sum[e->Value[0] & 0x7F] += e->Value[1];
                r.NotesCnt += 1;
            }
        }
        d.ActiveNotes = 0;
        for (int n = 0; n < 128; ++n) {
            TDrumsRec& r = d.DrumArray[n];
            // A positive sum means at least one counted note, so the division below cannot be by
            // zero. Velocities 100, 101 and 101 give 302 / 3 = 100.
            if (r.Active && sum[n] > 0) {
                d.ActiveNotes += 1;
                r.MeanVelocity = uint8_t(sum[n] / r.NotesCnt);
            }
        }
    }
    // A strip without sounding notes loses its drum mark, whichever step set it.
    for (TMidiChannelData& d : song.MidiData)
        if (d.ActiveNotes == 0) d.DrumPart = 0;
}

int ControllerDefault(int c)
{
    switch (c) {
    case 11: return 127;
    case 91: return 40;
    case 93:
    case 94:
    case 1: return 0;
    // 64 is the centre of the 0 to 127 range, which for pan (controller 10) means the middle.
    default: return 64;
    }
}

int ControllerShownOf(const Song& song, int s, int c)
{
    // A strip or controller out of range gets the default before the lock is taken and before any
    // array is indexed.
    if (s < 0 || s > 15 || c < 0 || c > 127) return ControllerDefault(c);
    SongLock lock(song);
    const TCtrlEntry& e = song.MidiData[size_t(s)].CtrlArray[size_t(c)];
    // A value above 127 is the unset mark 255. A stored value also counts for nothing while the
    // strip has no event for the controller.
    if (!e.CtrlEvent || e.CtrlValue > 127) return ControllerDefault(c);
    return e.CtrlValue;
}

// Pan is shown around its centre: 0 becomes -64, 64 becomes 0 and 127 becomes 63.
int ControllerShownValue(int c, int v) { return c == 10 ? v - 64 : v; }

}  // namespace vlx
