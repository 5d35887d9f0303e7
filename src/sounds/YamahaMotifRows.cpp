// The Motif-Rack ES, Motif XF and Motif-Rack XS on the multi-bank view:
// Presets, User and GM, each a category list beside a voice list, the
// preset kits (headed by the GM kit) and the user kits. The rows are data
// (data/sounds/grouped-rows.txt); here the banks are built from the Motif
// voice tables and the names follow the Motif rules.
#include "core/Lang.h"
#include "core/Song.h"
#include "sounds/YamahaMotif.h"

namespace vlx {

// The bank `g` from the Motif tables: presets and user voices sorted into
// their categories, the GM voices in program order under the GM families.
SoundTable buildMotifBank(const GroupedSetDesc& set, const SoundGroupDesc& g, const QString& shippedDir,
                          const QString& userDir, bool german, QStringList& messages, QStringList& builtIn,
                          bool& fromUser)
{
    // The set's code must be one motifModelOfCode knows (26, 69 or 51), because the optional is
    // dereferenced as it comes.
    const MotifModel model = *motifModelOfCode(set.Code);
    SoundTable t;
    // Copies the numbers and the name only; the insertion settings of a MotifVoice do not reach
    // the SoundTable. CatIndex has to fit the Categories list that the same branch puts in the
    // table.
    auto add = [&t](const std::vector<MotifVoice>& voices) {
        for (const MotifVoice& v : voices) {
            SoundEntry e;
            e.CatIndex = v.CatIndex;
            e.CC00 = uint8_t(v.CC00);
            e.CC32 = uint8_t(v.CC32);
            e.Patch = uint8_t(v.Patch);
            e.Name = v.Name;
            t.Entries.push_back(e);
        }
    };
    if (g.Token == QLatin1String("presets")) {
        MotifVoiceTables v = buildMotifVoiceTables(model, shippedDir, userDir, german, MotifPresets);
        messages += v.PresetMessages;
        // The lines stay in list order because MotifNames::preset finds a voice by its position
        // there. PresetSounds cannot serve for that: it is sorted and lacks the lines that failed.
        builtIn = v.PresetLines;
        t.Categories = v.PresetCategories;
        add(v.PresetSounds);
    } else if (g.Token == QLatin1String("user")) {
        MotifVoiceTables v = buildMotifVoiceTables(model, shippedDir, userDir, german, MotifUser);
        messages += v.UserMessages;
        // Set in this branch only; for the other groups the caller's value stays as it was.
        fromUser = v.UserFromFile;
        t.Categories = v.UserCategories;
        add(v.UserSounds);
    } else {
        // Every token other than "presets" and "user" ends up here.
        MotifVoiceTables v = buildMotifVoiceTables(model, shippedDir, userDir, german, MotifGm);
        // Sixteen families of eight programs each. Their order must stay that of the GM programs,
        // since the category index is worked out from the program number.
        t.Categories = QStringList{"Piano", "Chromatic Perc.", "Organ", "Guitar", "Bass", "Strings",
                                   "Ensemble", "Brass", "Reed", "Pipe", "Synth lead", "Synth Pad",
                                   "Synth SFX", "Ethnic", "Percussive", "SFX"};
        if (v.GMSounds.size() > 128) v.GMSounds.resize(128);  // the GM kit is the preset kits' row 0
        // Program 40 gives 40 / 8 = 5, which is "Strings"; program 127 gives 15, the last family.
        for (MotifVoice& gm : v.GMSounds) gm.CatIndex = gm.Patch / 8;
        add(v.GMSounds);
    }
    return t;
}

namespace {

// ---------------------------------------------------------------------------
// Names

struct MotifNames {
    // Held by reference, so a MotifNames must not outlive the set; the queries below each build
    // one on the stack.
    const GroupedSet& Set;
    MotifModel Model;
    bool German;
    bool es() const { return Model == MotifModel::ES; }
    // Preset voices lie on LSB 0 to 5 on the ES and on 0 to 7 on the other two.
    int presetBanks() const { return es() ? 6 : 8; }
    // The highest LSB of a user voice. User banks start at 8, which makes three on the ES and four
    // on the others.
    int userHi() const { return es() ? 10 : 11; }

    const SoundGroup& group(const char* token) const
    {
        // The token must name a group the set has, since the index is used without a test.
        return Set.Groups[size_t(Set.groupIndex(QString::fromLatin1(token)))];
    }
    QString unknownSound() const { return tr2(German, "Unbek. Sound", "Unknown sound"); }
    QString unknownKit() const { return tr2(German, "Unbek. Drumset", "Unknown drumset"); }
    QString gm(int program) const
    {
        // The program can index the list directly because buildMotifBank adds the GM voices
        // unsorted and stops at 128.
        const auto& e = group("gm").Sounds.Entries;
        return program >= 0 && program < int(e.size()) ? e[size_t(program)].Name : unknownSound();
    }
    // Row `program` of preset bank `lsb`: the line's voice name.
    QString preset(int lsb, int program) const
    {
        const QStringList& lines = group("presets").BuiltInLines;
        const int at = lsb * 128 + program;
        return program >= 0 && at < lines.size() ? lines[at].section(u'\t', 2, 2) : QString();
    }
    // The first user voice of the bank and program; empty when none.
    QString user(int lsb, int program) const
    {
        // These entries are sorted by category, so their position says nothing about the program
        // and the numbers have to be compared.
        for (const SoundEntry& e : group("user").Sounds.Entries)
            if (e.CC00 == 63 && e.CC32 == lsb && e.Patch == program) return e.Name;
        return {};
    }
    const std::vector<KitRecord>& presetKits() const { return group("presets").Kits; }
    const std::vector<KitRecord>& userKits() const { return group("user").Kits; }
    QString userKit(int row, bool prefix) const
    {
        const auto& k = userKits();
        if (row < 0 || row >= int(k.size())) return unknownKit();
        return (prefix && !es() ? QStringLiteral("UDR ") : QString()) + k[size_t(row)].Name;
    }
    QString presetKit(int row) const
    {
        // Row 0 is the GM kit, so callers that hold a program of the preset kit bank pass program
        // + 1.
        const auto& k = presetKits();
        return row >= 0 && row < int(k.size()) ? k[size_t(row)].Name : unknownKit();
    }
};

MotifModel modelOf(const GroupedSet& set) { return *motifModelOfCode(set.desc().Code); }

}  // namespace

QString motifProgramChangeName(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program,
                               const NameQuerySettings& s)
{
    const MotifNames n{set, modelOf(set), s.GermanLanguage};
    // Tested before the fallbacks, so a missing program is never replaced by a GM voice, even with
    // AutoProgChange on.
    if (program < 0) return n.unknownSound();
    if (msb == 0) return lsb == 0 || s.AutoProgChange ? n.gm(program) : n.unknownSound();
    if (msb == 63) {
        // The LSB is signed here: a missing one is negative and must be kept out before it is used
        // as a bank number.
        if (lsb >= 0 && lsb < n.presetBanks()) return n.preset(lsb, program);
        if (lsb >= 8 && lsb <= n.userHi()) {
            const QString name = n.user(lsb, program);
            // An empty name means no such user voice; control then drops to the GM fallback at the
            // end.
            if (!name.isEmpty()) return name;
        }
    }
    return s.AutoProgChange ? n.gm(program) : n.unknownSound();
}

QString motifDrumsChangeName(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program,
                             const NameQuerySettings& s)
{
    const MotifNames n{set, modelOf(set), s.GermanLanguage};
    if (msb == 63 && lsb == 40) {
        if (program >= 0 && program < int(n.userKits().size())) return n.userKit(program, true);
        return s.AutoProgChange ? n.userKit(0, false) : n.unknownKit();
    }
    if (msb == 63) {
        // The shift by one skips the GM kit: program 0 is row 1. The test is on program + 1 so
        // that the last program still has a row.
        if (program >= 0 && program + 1 < int(n.presetKits().size())) return n.presetKit(program + 1);
        return s.AutoProgChange ? n.presetKit(1) : n.unknownKit();
    }
    if ((msb == 127 && lsb == 0) || s.AutoProgChange) return QStringLiteral("Stereo GM");
    return n.unknownKit();
}

// Works out the name together with the bank and program values that would make the strip match it.
// The song is only read; the changes are handed back in Repair.
PatchAnswer motifPatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& s)
{
    PatchAnswer a;
    if (strip < 0 || strip > 15) return a;
    const MotifNames n{set, modelOf(set), s.GermanLanguage};
    const TMidiChannelData& ch = song.MidiData[size_t(strip)];
    // Bank values as bytes: 255 when the strip has no such event.
    const int msb = ch.CtrlArray[0].CtrlValue, lsb = ch.CtrlArray[32].CtrlValue;
    const int program = ch.Patch;
    const bool autoOn = s.AutoProgChange;
    StripRepair r{strip, msb, lsb, program};
    // Starts with nothing to write. Only the three setters below raise a flag, and the last test
    // of the method hands out the repair only if one is up.
    r.SetMsb = r.SetLsb = r.SetProgram = false;
    auto setMsb = [&r](int v) {
        r.Msb = v;
        r.SetMsb = true;
    };
    auto setLsb = [&r](int v) {
        r.Lsb = v;
        r.SetLsb = true;
    };
    auto program0 = [&r] {
        r.Program = 0;
        r.SetProgram = true;
    };
    // On the ES the cast turns a missing LSB, 255, into -1, so that it does not count as a kit
    // bank. LSB 8 to 10 stay user voices there.
    const bool kitBank = n.es() ? int8_t(lsb) > 10 : lsb == 32 || lsb == 40;
    // Strip 9 is a drum strip whatever its bank; other strips become one through their bank
    // values.
    const bool drums = strip == 9 || msb == 127 || (msb == 63 && kitBank);
    if (drums) {
        if (msb == 63 && lsb == 40) {
            if (program >= 0 && program < int(n.userKits().size())) {
                a.Name = n.userKit(program, true);
            } else if (autoOn) {
                // A program without a kit is moved to 0, and the name is that of user kit 0, here
                // without the "UDR " prefix.
                program0();
                a.Name = n.userKit(0, false);
            } else {
                a.Name = n.unknownKit();
            }
        } else if (msb == 63) {
            if (program >= 0 && program + 1 < int(n.presetKits().size())) {
                a.Name = n.presetKit(program + 1);
            } else if (autoOn) {
                program0();
                a.Name = n.presetKit(1);
            } else {
                a.Name = n.unknownKit();
            }
            // Applies to a kit that was found as well: with AutoProgChange on, the bank is written
            // as 63/32 in every case.
            if (autoOn) {
                setMsb(63);
                setLsb(32);
            }
        } else if (msb == 127) {
            // On the XF and XS the MSB is written even when LSB 0 already fits, so a repair comes
            // back for a correct strip too.
            if (!n.es() && autoOn) setMsb(127);
            if (lsb == 0) {
                a.Name = QStringLiteral("Stereo GM");
            } else if (autoOn) {
                setMsb(127);
                setLsb(0);
                program0();
                a.Name = QStringLiteral("Stereo GM");
            } else {
                a.Name = n.es() ? n.unknownKit() : tr2(s.GermanLanguage, "Unbek. GM Drumset", "Unknown GM drumset");
            }
        } else if (autoOn) {
            setMsb(127);
            setLsb(0);
            program0();
            a.Name = QStringLiteral("Stereo GM");
        } else {
            a.Name = n.unknownKit();
        }
    } else {
        // Moves the bank to 0/0 but leaves the program alone, so the name is that of the GM voice
        // with the strip's own program.
        auto gmFallback = [&] {
            if (autoOn) {
                setMsb(0);
                setLsb(0);
                a.Name = n.gm(program);
            } else {
                a.Name = n.unknownSound();
            }
        };
        if (msb == 0) {
            if (lsb == 0) a.Name = n.gm(program);
            else gmFallback();
        } else if (msb == 63 && lsb < n.presetBanks()) {
            // The LSB is an unsigned byte here, so a missing one (255) fails this test and the
            // next and goes to the GM fallback.
            a.Name = n.preset(lsb, program);
        } else if (msb == 63 && lsb >= 8 && lsb <= n.userHi()) {
            a.Name = n.user(lsb, program);
            if (a.Name.isEmpty()) {
                // LSB 8 gives "User1" and LSB 11 "User4".
                if (!n.es()) a.Name = QStringLiteral("User%1").arg(lsb - 7);
                else a.Name = autoOn ? n.gm(program) : n.unknownSound();
            }
        } else {
            gmFallback();
        }
    }
    if (r.SetMsb || r.SetLsb || r.SetProgram) a.Repair = r;
    return a;
}

}  // namespace vlx
