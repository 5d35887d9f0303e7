#include "sounds/NameQueries.h"

#include "core/EventSwitch.h"
#include "core/Lang.h"
#include "core/Song.h"

#include <algorithm>

namespace vlx {

namespace {

bool nameKeysMatch(NameKeys keys, int m, int l, int p, int msb, int lsb, int program)
{
    switch (keys) {
    case NameKeys::MsbLsbProgram: return m == msb && l == lsb && p == program;
    case NameKeys::MsbProgram: return m == msb && p == program;
    case NameKeys::LsbProgram: return l == lsb && p == program;
    case NameKeys::Program: return p == program;
    }
    return false;
}

QString unknownName(const UnknownText& t, bool german) { return tr2(german, t.De, t.En); }

}  // namespace

bool IsDrumStrip(DrumStrip rule, const Song& song, int strip)
{
    if (strip < 0 || strip > 15) return false;
    if (rule == DrumStrip::DrumPart) return song.MidiData[size_t(strip)].DrumPart != 0;
    if (strip == 9) return true;
    return rule == DrumStrip::Strip10OrDrumPart && song.MidiData[size_t(strip)].DrumPart != 0;
}

// A strip on one of the set's kit banks is a drum strip on any row.
static bool isDrumStrip(const NameRules& rules, const Song& song, int strip)
{
    if (IsDrumStrip(rules.Drums, song, strip)) return true;
    const int msb = int8_t(song.MidiData[size_t(strip)].CtrlArray[0].CtrlValue);
    return std::find(rules.KitMsbs.begin(), rules.KitMsbs.end(), msb) != rules.KitMsbs.end();
}

int NameQueries::findKit(int msb, int lsb, int program) const { return findKitBy(Rules.KitKeys, msb, lsb, program); }

int NameQueries::findKitBy(NameKeys keys, int msb, int lsb, int program) const
{
    const int m = int8_t(msb), l = int8_t(lsb), p = int8_t(program);
    const int apart = Rules.KitBankApart;
    for (size_t i = 0; i < Set.DrumsArray.size(); ++i) {
        const KitRecord& k = Set.DrumsArray[i];
        // A kit line that did not read has no name and is passed over.
        if (k.Name.isEmpty()) continue;
        // The apart bank's kits answer only to their bank, the others to any other.
        if (apart >= 0 && ((m == apart) != (int8_t(k.CC00) == apart))) continue;
        if (nameKeysMatch(keys, int8_t(k.CC00), int8_t(k.CC32), int8_t(k.Patch), m, l, p)) return int(i);
    }
    return -1;
}

QString NameQueries::kitName(int kit, int msb, int program, bool patchText) const
{
    for (const NameRules::KitName& n : patchText ? Rules.PatchKitNames : Rules.DrumsChangeKitNames)
        if ((n.Msb < 0 || n.Msb == int8_t(msb)) && n.Program == int8_t(program)) return n.Name;
    return Set.DrumsArray[size_t(kit)].Name;
}

int NameQueries::findSound(int msb, int lsb, int program) const
{
    const int m = int8_t(msb), l = int8_t(lsb), p = int8_t(program);
    const auto& e = Set.Sounds.Entries;
    for (size_t i = 0; i < e.size(); ++i)
        if (nameKeysMatch(Rules.SoundKeys, int8_t(e[i].CC00), int8_t(e[i].CC32), int8_t(e[i].Patch), m, l, p)) return int(i);
    return -1;
}

int NameQueries::namedSound(int msb, int lsb, int program) const
{
    const int i = findSound(msb, lsb, program);
    // Where a list entry without a name counts as no sound at all.
    if (i >= 0 && Rules.UnnamedFindsNothing && Set.Sounds.Entries[size_t(i)].Name.isEmpty()) return -1;
    return i;
}

QString NameQueries::defaultKitName() const
{
    if (!Rules.DefaultKitName.isEmpty()) return Rules.DefaultKitName;
    const int k = findKit(Rules.DefaultMsb, Rules.DefaultLsb, Rules.DefaultProgram);
    return k < 0 ? QString() : Set.DrumsArray[size_t(k)].Name;
}

int NameQueries::findMsbProgram(int msb, int program) const
{
    const auto& e = Set.Sounds.Entries;
    for (size_t i = 0; i < e.size(); ++i)
        if (int(e[i].CC00) == msb && int8_t(e[i].Patch) == program) return int(i);
    return -1;
}

std::optional<QString> NameQueries::specialBankName(int msb, int program, bool patchText,
                                                    const NameQuerySettings& s) const
{
    const bool user = Rules.UserBankMsb2 && msb == 2;
    const bool live = Rules.LiveDrumsMsb4 && msb == 4;
    if (!user && !live) return std::nullopt;
    if (live && !Rules.LiveDrumPatchText.isEmpty())
        return (patchText ? Rules.LiveDrumPatchText : Rules.LiveDrumChangeText) + QString::number(program + 1);
    // The lists hold programs 0..127; any other program names nothing in them.
    if (program < 0 || program > 127) return unknownName(Rules.Sound, s.GermanLanguage);
    return user ? Set.LB_User.value(program) : Set.LiveDrums.value(program);
}

QString NameQueries::bankSearchedProgramName(int msb, int program, bool patchText, const NameQuerySettings& s) const
{
    if (std::optional<QString> special = specialBankName(msb, program, patchText, s)) return *special;
    const auto& banks = Rules.SearchedMsb;
    if (std::find(banks.begin(), banks.end(), msb) != banks.end()) {
        const int i = findMsbProgram(msb, program);
        if (i >= 0) return Set.Sounds.Entries[size_t(i)].Name;
    }
    if (s.AutoProgChange) {
        // The converter's name is bank 0's sound of the program, none when bank 0 lacks it.
        const int i = findMsbProgram(0, program);
        return i >= 0 ? Set.Sounds.Entries[size_t(i)].Name : QString();
    }
    return unknownName(Rules.Sound, s.GermanLanguage);
}

PatchAnswer NameQueries::bankSearchedPatchName(const Song& song, int strip, const NameQuerySettings& s) const
{
    PatchAnswer a;
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    const int msb = d.CtrlArray[0].CtrlValue;  // 0..255: no event (255) is no bank of the set
    const int8_t lsb = int8_t(d.CtrlArray[32].CtrlValue);
    const int program = d.Patch;
    StripRepair rep;
    rep.Strip = strip;
    rep.SetMsb = rep.SetLsb = rep.SetProgram = false;
    rep.Msb = rep.Program = 0;
    // The converter never leaves an LSB event playing on these sets.
    rep.LsbOff = true;
    if (IsDrumStrip(Rules.Drums, song, strip)) {
        const int k = findKit(msb, lsb, program);
        if (k >= 0) {
            a.Name = Set.DrumsArray[size_t(k)].Name;
        } else if (s.AutoProgChange && findKit(0, 0, Rules.DefaultProgram) >= 0) {
            rep.SetProgram = true;
            rep.Program = Rules.DefaultProgram;
            a.Name = defaultKitName();
        } else {
            a.Name = unknownName(Rules.PatchKit, s.GermanLanguage);
        }
        rep.SetMsb = true;
    } else if (std::optional<QString> special = specialBankName(msb, program, true, s)) {
        a.Name = *special;
    } else {
        const auto& banks = Rules.SearchedMsb;
        const int i = std::find(banks.begin(), banks.end(), msb) != banks.end() ? findMsbProgram(msb, program) : -1;
        if (i >= 0) {
            a.Name = Set.Sounds.Entries[size_t(i)].Name;
        } else if (s.AutoProgChange) {
            // The converter moves the strip to bank 0 and names bank 0's
            // sound of the program, which is no name when bank 0 lacks it.
            const int fallback = findMsbProgram(0, program);
            a.Name = fallback >= 0 ? Set.Sounds.Entries[size_t(fallback)].Name : QString();
            rep.SetMsb = true;
        } else {
            a.Name = unknownName(Rules.Sound, s.GermanLanguage);
        }
    }
    if (s.AutoProgChange) a.Repair = rep;
    return a;
}

QString NameQueries::unknown(const UnknownText& t, int msb, int lsb, int program, bool german) const
{
    QString text = unknownName(t, german);
    if (Rules.UnknownShowsValues)
        text += QStringLiteral("MSB=%1,LSB=%2,PC=%3").arg(int8_t(msb)).arg(int8_t(lsb)).arg(int8_t(program));
    return text;
}

// The converter's program fallback: the first sound with the program in the
// bank `msb`/`lsb` (-1: any value; any bank when both are -1); an empty name
// finds nothing unless `unnamedCounts`.
static int fallbackSound(const SoundSet& set, int msb, int lsb, int8_t program, bool anyBank = false,
                         bool unnamedCounts = false, bool firstDecides = false)
{
    const auto& e = set.Sounds.Entries;
    const bool inBank = !anyBank && (msb >= 0 || lsb >= 0);
    for (size_t i = 0; i < e.size(); ++i) {
        if (int8_t(e[i].Patch) != program) continue;
        // Any bank: the first named sound with the program, or the first
        // entry with it whatever its name where that decides.
        if (!inBank) {
            if (e[i].Name.isEmpty() && !firstDecides) continue;
            return e[i].Name.isEmpty() ? -1 : int(i);
        }
        if (msb >= 0 && int8_t(e[i].CC00) != msb) continue;
        if (lsb >= 0 && int8_t(e[i].CC32) != lsb) continue;
        // The first entry with the wanted values decides, named or not.
        return e[i].Name.isEmpty() && !unnamedCounts ? -1 : int(i);
    }
    return -1;
}

static bool soundBankNamed(const NameRules& rules, int8_t msb)
{
    return rules.SoundMsbs.empty() || std::find(rules.SoundMsbs.begin(), rules.SoundMsbs.end(), msb) != rules.SoundMsbs.end();
}

QString NameQueries::ProgramChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s) const
{
    return programName(Ctrl00, Ctrl32, Patch, s, false);
}

QString NameQueries::programName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s,
                                 bool patchQuery) const
{
    if (!Rules.SearchedMsb.empty()) return bankSearchedProgramName(uint8_t(Ctrl00), Patch, false, s);
    // A program change row names whatever the list holds; only a strip's
    // name keeps to the set's sound banks (PatchName).
    int i = namedSound(Ctrl00, Ctrl32, Patch);
    if (i < 0 && Rules.LsbZeroTries >= 0 && Ctrl32 == 0) i = namedSound(Ctrl00, Rules.LsbZeroTries, Patch);
    if (i < 0 && !s.AutoProgChange && Rules.Msb0Tries >= 0 && Ctrl00 == 0) i = namedSound(Rules.Msb0Tries, Ctrl32, Patch);
    if (i >= 0) return Set.Sounds.Entries[size_t(i)].Name;
    if (s.AutoProgChange && Rules.ProgramFallback) {
        // Some sets name a program change by another bank than the one
        // their strips are moved to.
        const bool own = !patchQuery && Rules.ChangeFallbackMsb.has_value();
        const int fm = own ? *Rules.ChangeFallbackMsb : Rules.FallbackMsb;
        const int fl = own ? Rules.ChangeFallbackLsb.value_or(-1) : Rules.FallbackLsb;
        const bool empty = !patchQuery && Rules.ChangeFallbackAnswersEmpty;
        const int f = fallbackSound(Set, fm, fl, Patch, Rules.ProgramChangeAnyBank, empty, Rules.FirstOfProgramDecides);
        if (f >= 0) return Set.Sounds.Entries[size_t(f)].Name;
        if (empty) return QString();
    }
    return unknown(Rules.Sound, Ctrl00, Ctrl32, Patch, s.GermanLanguage);
}

QString NameQueries::DrumsChangeName(int8_t Ctrl00, int8_t Ctrl32, int8_t Patch, const NameQuerySettings& s) const
{
    const int k = findKitBy(Rules.DrumsChangeKeys.value_or(Rules.KitKeys), Ctrl00, Ctrl32, Patch);
    if (k >= 0) return kitName(k, Ctrl00, Patch, false);
    if (Rules.NamedKitProgram >= 0 && Patch == Rules.NamedKitProgram) return Rules.NamedKitName;
    if (s.AutoProgChange && Rules.DrumsChangeFallback) {
        const QString d = Rules.DrumsChangeDefault.isEmpty() ? defaultKitName() : Rules.DrumsChangeDefault;
        if (!d.isEmpty()) return d;
    }
    if (Rules.ApartKit.De && Ctrl00 == Rules.KitBankApart) return unknownName(Rules.ApartKit, s.GermanLanguage);
    return unknownName(Rules.DrumsChangeKit, s.GermanLanguage);
}

PatchAnswer NameQueries::PatchName(const Song& song, int strip, const NameQuerySettings& s) const
{
    PatchAnswer a;
    if (strip < 0 || strip > 15) return a;
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    const int8_t msb = int8_t(d.CtrlArray[0].CtrlValue);
    const int8_t lsb = int8_t(d.CtrlArray[32].CtrlValue);
    const int8_t program = int8_t(d.Patch);
    if (!Rules.SearchedMsb.empty()) return bankSearchedPatchName(song, strip, s);
    // What the converter writes, gathered over the steps below.
    StripRepair r{strip, msb, lsb, program};
    r.SetMsb = r.SetLsb = r.SetProgram = false;
    const auto answer = [&](QString name) {
        a.Name = std::move(name);
        if (r.SetMsb || r.SetLsb || r.SetProgram) a.Repair = r;
        return a;
    };
    if (!isDrumStrip(Rules, song, strip)) {
        if (s.AutoProgChange && Rules.SoundMsb >= 0) {
            r.Msb = Rules.SoundMsb;
            r.SetMsb = true;
        }
        // A strip on a bank the set has no sounds on is unknown, whatever the list holds there.
        if (!soundBankNamed(Rules, msb)) return answer(unknown(Rules.Sound, msb, lsb, program, s.GermanLanguage));
        // The converter moves a strip whose sound is not listed to the
        // fallback's sound and bank, but only onto a sound the list holds.
        if (Rules.FallbackWritesBank && s.AutoProgChange && namedSound(msb, lsb, program) < 0 &&
            !(Rules.LsbZeroTries >= 0 && lsb == 0 && namedSound(msb, Rules.LsbZeroTries, program) >= 0)) {
            const int f = fallbackSound(Set, Rules.FallbackMsb, Rules.FallbackLsb, program, false, false,
                                        Rules.FirstOfProgramDecides);
            if (f >= 0) {
                const SoundEntry& e = Set.Sounds.Entries[size_t(f)];
                r.Msb = int8_t(e.CC00);
                r.Lsb = int8_t(e.CC32);
                r.SetMsb = r.SetLsb = true;
                return answer(e.Name);
            }
        }
        if (!s.AutoProgChange && Rules.Msb0Tries >= 0 && namedSound(msb, lsb, program) < 0) {
            // Bank MSB 0 names the first sound of the LSB and program on any bank.
            const auto& e = Set.Sounds.Entries;
            for (size_t i = 0; msb == 0 && i < e.size(); ++i)
                if (int8_t(e[i].CC32) == lsb && int8_t(e[i].Patch) == program) return answer(e[i].Name);
            return answer(unknownName(Rules.PatchSound.De ? Rules.PatchSound : Rules.Sound, s.GermanLanguage));
        }
        return answer(programName(msb, lsb, program, s, true));
    }
    const bool apart = Rules.KitBankApart >= 0 && msb == Rules.KitBankApart;
    // Bank bytes the converter writes on every drum strip, the kit found or not.
    if (s.AutoProgChange) {
        if (Rules.KitMsb >= 0 && !apart) {
            r.Msb = Rules.KitMsb;
            r.SetMsb = true;
        }
        if (Rules.KitLsb >= 0) {
            r.Lsb = Rules.KitLsb;
            r.SetLsb = true;
        }
    }
    const int k = findKit(msb, lsb, program);
    if (k >= 0) return answer(kitName(k, msb, program, true));
    if (Rules.NamedKitProgram >= 0 && program == Rules.NamedKitProgram) return answer(Rules.NamedKitName);
    // The converter turns an unknown kit into the default kit (of the apart
    // bank on that bank), but only one the list holds: a strip is never set
    // to a kit the set does not have.
    const int defMsb = apart ? Rules.KitBankApart : Rules.DefaultMsb;
    const int def = findKit(defMsb, Rules.DefaultLsb, Rules.DefaultProgram);
    if (s.AutoProgChange && def >= 0) {
        r.Program = Rules.DefaultProgram;
        r.SetProgram = true;
        if (!Rules.KitRepairProgramOnly) {
            r.Msb = defMsb;
            r.Lsb = Rules.DefaultLsb;
            r.SetMsb = r.SetLsb = true;
        }
        return answer(apart ? kitName(def, defMsb, Rules.DefaultProgram, true) : defaultKitName());
    }
    if (apart && Rules.ApartKit.De) return answer(unknownName(Rules.ApartKit, s.GermanLanguage));
    return answer(unknown(Rules.PatchKit, msb, lsb, program, s.GermanLanguage));
}

bool ApplyStripRepair(Song& song, const StripRepair& r)
{
    if (r.Strip < 0 || r.Strip > 15) return false;
    TMidiChannelData& d = song.MidiData[size_t(r.Strip)];
    bool changed = false;
    auto store = [&changed](auto& field, auto v) {
        if (field != v) {
            field = v;
            changed = true;
        }
    };
    auto bank = [&](int cc, int v) {
        TCtrlEntry& e = d.CtrlArray[size_t(cc)];
        store(e.CtrlValue, uint8_t(v));
        if (PtrMidiEvent ev = e.CtrlEvent) {
            store(ev->Value[1], uint8_t(v));
            if (SetChannelEventOn(ev, true, cc == 32 ? 0 : 1)) changed = true;
        }
    };
    if (r.SetMsb) bank(0, r.Msb);
    if (r.LsbOff) {
        // Only a strip with an LSB event has an LSB to switch off.
        TCtrlEntry& e = d.CtrlArray[32];
        if (PtrMidiEvent ev = e.CtrlEvent) {
            store(e.CtrlValue, uint8_t(0));
            store(ev->Value[1], uint8_t(0));
            if (SetChannelEventOn(ev, false, 0)) changed = true;
        }
    } else if (r.SetLsb) {
        bank(32, r.Lsb);
    }
    if (r.SetProgram) {
        store(d.Patch, int8_t(r.Program));
        if (PtrMidiEvent ev = d.PatchEvent) store(ev->Value[0], uint8_t(r.Program));
    }
    return changed;
}

}  // namespace vlx
