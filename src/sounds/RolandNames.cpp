// The name rules of the Roland synthesizer sets: which list names a bank
// select and program, the texts for what no list holds, and what the
// automatic sound converter repairs.
#include "core/ShippedData.h"
#include "core/Song.h"
#include "sounds/RolandGrouped.h"

#include <algorithm>
#include <optional>

namespace vlx {

namespace {

QString tx(bool de, const char* german, const char* english) { return QString::fromUtf8(de ? german : english); }

// The first label comes from the caller's text, the other two are added here: "Unk.tone MSB=" with
// 87, 64 and 5 gives "Unk.tone MSB=87,LSB=64,PC=5". The program is shown as stored, counted from
// 0.
QString numbered(bool de, const char* german, const char* english, int msb, int lsb, int program)
{
    return tx(de, german, english) + QString::number(msb) + QStringLiteral(",LSB=") + QString::number(lsb) +
           QStringLiteral(",PC=") + QString::number(program);
}

bool isOneOf(int v, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}

struct LoadedRolandNames {
    RolandNameTables Tables;
    QString Error;
};

const LoadedRolandNames& loadedRolandNames()
{
    // The static is initialised on the first call, so the file is read once and the reference
    // stays valid afterwards. An error is kept beside the tables; later calls do not try again.
    static const LoadedRolandNames loaded = [] {
        LoadedRolandNames l;
        l.Tables = readRolandNameTables(shippedDataDir() + QStringLiteral("/sounds/roland-names.txt"), &l.Error);
        return l;
    }();
    return loaded;
}

// The GM2 kit of `program` counted in the kits' order; -1 when none.
int gm2KitIndex(int program)
{
    // The result is a position, not a program number. Callers use it as a row offset in other
    // lists (32 + k on the Juno-Stage, 14 + k on the SD-50), so those rows must keep the order of
    // Gm2Kits.
    const auto& kits = rolandNameTables().Gm2Kits;
    for (size_t i = 0; i < kits.size(); ++i)
        if (kits[i].Program == program) return int(i);
    return -1;
}

// The name of GM2 kit `k` (as gm2KitIndex counts); "" when none.
QString gm2KitName(int k)
{
    const auto& kits = rolandNameTables().Gm2Kits;
    return k >= 0 && k < int(kits.size()) ? kits[size_t(k)].Name : QString();
}

// The strip's bank select and program, and the repair being put together.
struct Strip : NamedRepair {
    // These stay as readStrip found them; the setters of the base do not change them, so later
    // tests still see the strip's original bank and program.
    int Msb = 0, Lsb = 0, Program = 0;
    bool DrumPart = false;
    PatchAnswer answer(const QString& name, bool autoOn) const
    {
        PatchAnswer a;
        a.Name = name;
        // The repair is taken at this moment, so the setters have to run before answer is called.
        a.Repair = repair(autoOn);
        return a;
    }
};

Strip readStrip(const Song& song, int strip)
{
    const TMidiChannelData& ch = song.MidiData[size_t(strip)];
    Strip s;
    // Controllers 0 and 32 are the MIDI bank select MSB and LSB. The signed cast turns 255 into
    // -1, which the range checks further down treat as outside the banks.
    s.Msb = int8_t(ch.CtrlArray[0].CtrlValue);
    s.Lsb = int8_t(ch.CtrlArray[32].CtrlValue);
    s.Program = ch.Patch;
    s.DrumPart = ch.DrumPart != 0;
    // The repair starts from the strip's present values, so a bank or program no setter touches is
    // carried on unchanged.
    s.R = StripRepair{strip, s.Msb, s.Lsb, s.Program};
    return s;
}

// The first entry of a bank with these keys; nullptr when none.
const SoundEntry* findIn(const GroupedSet& set, const char* token, int msb, int lsb, int program, GroupKeys keys)
{
    // `keys` decides which of the three numbers are compared. Groups is indexed only after a hit,
    // and the returned pointer leads into the set itself, so it lasts no longer than the set's
    // entries do.
    const int g = set.groupIndex(QString::fromUtf8(token));
    const int e = set.findSound(g, msb, lsb, program, keys);
    return e < 0 ? nullptr : &set.Groups[size_t(g)].Sounds.Entries[size_t(e)];
}

// Returns nullptr when the set has no bank of this token, so callers test the pointer before they
// loop or index.
const std::vector<SoundEntry>* entriesOf(const GroupedSet& set, const char* token)
{
    const int g = set.groupIndex(QString::fromUtf8(token));
    return g < 0 ? nullptr : &set.Groups[size_t(g)].Sounds.Entries;
}

const std::vector<KitRecord>* kitsOf(const GroupedSet& set, const char* token)
{
    const int g = set.groupIndex(QString::fromUtf8(token));
    return g < 0 ? nullptr : &set.Groups[size_t(g)].Kits;
}

// A missing list and a row outside it both give an empty string, which lets callers pass a program
// without checking it first.
QString lineOf(const GroupedSet& set, const QString& list, int i)
{
    const QStringList* l = set.kitList(list);
    return l && i >= 0 && i < l->size() ? (*l)[i] : QString();
}

QString lineOf(const GroupedSet& set, const char* list, int i) { return lineOf(set, QString::fromUtf8(list), i); }

// ---------------------------------------------------------------------------
// Integra-7

struct I7Tone {
    // Set when an entry was found, whatever its name; an entry with an empty name is still known.
    bool Known = false;
    bool User = false;  // a user-tone bank: its name, even an empty one
    QString Name;
};

// The MSB chooses the bank and the LSB ranges choose between user tones and preset lists. An LSB
// outside the ranges comes back as not known, which is what starts the repair in integraPatchName.
I7Tone integraTone(const GroupedSet& set, int msb, int lsb, int program)
{
    I7Tone t;
    auto user = [&](int offset) {
        const auto* e = entriesOf(set, "user");
        // The user list holds three areas one after the other: rows 0 to 255 for MSB 87, 256 to
        // 511 for MSB 89 and 512 to 1023 for MSB 95. MSB 89, LSB 1, program 5 is row 256 + 128 + 5
        // = 389. The check on the program keeps a bad value from reaching into a neighbouring
        // area.
        const int i = offset + lsb * 128 + program;
        t.User = true;
        if (e && program >= 0 && program <= 127 && i >= 0 && i < int(e->size())) {
            t.Known = true;
            t.Name = (*e)[size_t(i)].Name;
        }
        return t;
    };
    auto search = [&](const char* token) {
        if (const SoundEntry* e = findIn(set, token, msb, lsb, program, GroupKeys::MsbLsbProgram)) {
            t.Known = true;
            t.Name = e->Name;
        }
        return t;
    };
    switch (msb) {
    case 87:
        if (lsb == 0 || lsb == 1) return user(0);
        return lsb >= 64 && lsb <= 70 ? search("pcm") : t;
    case 89:
        if (lsb == 0 || lsb == 1) return user(256);
        return isOneOf(lsb, {64, 65, 96, 97, 98, 99, 100}) ? search("supernatural") : t;
    case 93: return search("srx");
    case 95:
        if (lsb >= 0 && lsb <= 3) return user(512);
        return lsb >= 64 && lsb <= 72 ? search("supernatural") : t;
    case 97: return lsb >= 0 && lsb <= 3 ? search("pcm") : t;
    default:
        // The GM2 tones answer by LSB and program; the MSB is not compared.
        if (const SoundEntry* e = findIn(set, "gm2", msb, lsb, program, GroupKeys::LsbProgram)) {
            t.Known = true;
            t.Name = e->Name;
        }
        return t;
    }
}

// No value means that there is no such kit. A kit that exists but has no row in its list still
// returns a string, so callers must not take an empty text for a missing kit.
std::optional<QString> integraKit(const GroupedSet& set, int msb, int lsb, int program)
{
    if (msb == 86 && lsb == 0) {
        // User kits have no name list here; the name is made from the program counted from 1, so
        // program 4 reads "User PCM Drumkit 5".
        if (program >= 0 && program <= 31) return QStringLiteral("User PCM Drumkit %1").arg(program + 1);
        return std::nullopt;
    }
    if (msb == 88 && lsb == 0) {
        if (program >= 0 && program <= 63) return QStringLiteral("User SuperNAT Drumkit %1").arg(program + 1);
        return std::nullopt;
    }
    for (const RolandNameTables::KitBank& b : rolandNameTables().Integra7Kits)
        if (b.Msb == msb && b.Lsb == lsb) {
            // The first entry with this bank select decides. A program beyond its count ends the
            // search here and does not go on to the GM2 kits.
            if (program < 0 || program >= b.Count) return std::nullopt;
            return b.Prefix + lineOf(set, b.List, program);
        }
    // These banks belong to the Integra's own kits. Without this line an LSB that is not in the
    // table would be answered with the GM2 kit of the same program.
    if (isOneOf(msb, {86, 88, 92, 96})) return std::nullopt;
    const int k = gm2KitIndex(program);
    if (k < 0) return std::nullopt;
    return lineOf(set, "GM2_DrumNames", k);
}

PatchAnswer integraPatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& q)
{
    Strip s = readStrip(song, strip);
    const bool de = q.GermanLanguage, autoOn = q.AutoProgChange;
    const int m = s.Msb, l = s.Lsb, p = s.Program;
    // A drum MSB leads to the kits even when the strip is not marked as a drum part, and a drum
    // part gets here with any MSB.
    if (s.DrumPart || isOneOf(m, {86, 88, 92, 96, 120})) {
        if (const std::optional<QString> k = integraKit(set, m, l, p)) {
            // A kit found under an MSB outside the four kit banks is put on MSB 120: a drum part
            // with MSB 0 and the program of a GM2 kit keeps its program and gets the GM2 bank.
            if (autoOn && !isOneOf(m, {86, 88, 92, 96})) s.setMsb(120);
            return s.answer(*k, autoOn);
        }
        // An LSB of -1 means that the strip's LSB is right and stays. Without the converter only
        // the "unknown" text is returned and no setter runs; with it the strip goes to the first
        // kit of `list` and is named after that kit.
        auto repair = [&](int lsb, const char* list, const char* de1, const char* en1) {
            if (!autoOn) return s.answer(tx(de, de1, en1), false);
            if (lsb >= 0) s.setLsb(lsb);
            s.setProgram(0);
            return s.answer(lineOf(set, list, 0), true);
        };
        // From here on integraKit has found nothing. Where the LSB names a bank of this MSB, only
        // the program is reset; an LSB that fits none is replaced as well.
        if (m == 86) {
            if (l == 64) return repair(-1, "PCM_DrumNames", "Unbek. PCM Drumkit", "Unknown PCM drumkit");
            if (l == 0) {
                if (!autoOn) return s.answer(tx(de, "Unbek. User PCM Drumkit", "Unknown user PCM drumkit"), false);
                s.setProgram(0);
                return s.answer(QStringLiteral("User PCM Drumkit 1"), true);
            }
            return repair(64, "PCM_DrumNames", "Unbek. PCM Drumkit", "Unknown PCM drumkit");
        }
        if (m == 88) {
            if (l == 64) return repair(-1, "SuperNATURAL_DrumNames", "Unbek. SuperNAT Drumkit", "Unknown SuperNAT drumkit");
            if (l == 101) return repair(-1, "ExSN6_DrumNames", "Unbek. ExSN6 Drumkit", "Unknown ExSN6 drumkit");
            if (l == 0) {
                if (!autoOn)
                    return s.answer(tx(de, "Unbek. User SuperNAT Drumkit", "Unknown user SuperNAT drumkit"), false);
                s.setProgram(0);
                return s.answer(QStringLiteral("User SuperNAT Drumkit 1"), true);
            }
            return repair(64, "SuperNATURAL_DrumNames", "Unbek. DrumKit", "Unknown drumkit");
        }
        // A known SRX board keeps its bank even when the program is too high. Only an LSB without
        // a board is moved, to the first GM2 kit at 120, 0, 0.
        if (m == 92) {
            for (const RolandNameTables::KitBank& b : rolandNameTables().Integra7Kits)
                if (b.Msb == 92 && b.Lsb == l) {
                    // A board's kit beyond its count: the board's text, no repair.
                    return s.answer(b.Prefix + tx(de, "Unbek. Drumkit", "Unknown Drumkit"), false);
                }
            if (!autoOn) return s.answer(tx(de, "Unbek. SRX-Drumkit", "Unknown SRX-Drumkit"), false);
            s.setMsb(120);
            s.setLsb(0);
            s.setProgram(0);
            return s.answer(lineOf(set, "GM2_DrumNames", 0), true);
        }
        if (m == 96) {
            if (l != 0) return repair(0, "ExPCM_HQ_DrumNames", "Unbek. ExPCM Drumkit", "Unknown ExPCM drumkit");
            return repair(-1, "ExPCM_HQ_DrumNames", "Unbek. ExPCM Drumkit", "Unknown ExPCM drumkit");
        }
        // What remains is MSB 120 or a drum part on a foreign MSB whose program has no GM2 kit, so
        // program 0 replaces it too.
        if (!autoOn) return s.answer(tx(de, "Unbek. GM2 DrumKit", "Unknown GM2 drumkit"), false);
        s.setLsb(0);
        s.setProgram(0);
        s.setMsb(120);
        return s.answer(lineOf(set, "GM2_DrumNames", 0), true);
    }
    const I7Tone t = integraTone(set, m, l, p);
    if (t.User && t.Known) return s.answer(t.Name, false);
    const bool toneBank = isOneOf(m, {87, 89, 93, 95, 97});
    if (toneBank) {
        if (t.Known) return s.answer(t.Name, false);
        if (!autoOn) {
            switch (m) {
            case 87: return s.answer(tx(de, "Unbek. PCM Synth Tone", "Unknown PCM Synth Tone"), false);
            case 89: return s.answer(tx(de, "Unbek. SuperNAT Acoustic Tone", "Unknown SuperNAT Acoustic Tone"), false);
            case 93: return s.answer(tx(de, "Unbek. SRX Tone", "Unknown SRX Tone"), false);
            case 95: return s.answer(tx(de, "Unbek. SuperNAT Synth Tone", "Unknown SuperNAT Synth Tone"), false);
            default: return s.answer(tx(de, "Unbek. ExPCM Synth Tone", "Unknown ExPCM Synth Tone"), false);
            }
        }
        // An unknown tone in one of these five banks is replaced by the first GM2 tone, program
        // included. Its number in an Integra bank says nothing about the GM2 tone with the same
        // program.
        const SoundEntry* e = findIn(set, "gm2", 121, 0, 0, GroupKeys::LsbProgram);
        s.setMsb(121);
        s.setLsb(0);
        s.setProgram(0);
        return s.answer(e ? e->Name : QString(), true);
    }
    QString name = t.Name;
    if (!t.Known) {
        if (!autoOn) return s.answer(tx(de, "Unbek. GM2-Tone", "Unknown GM2 Tone"), false);
        // An unknown GM2 variation falls back to LSB 0 with the same program: LSB 9, program 40
        // becomes LSB 0, program 40.
        const SoundEntry* e = findIn(set, "gm2", 121, 0, p, GroupKeys::LsbProgram);
        name = e ? e->Name : QString();
        s.setLsb(0);
    }
    // The lookup ignored the MSB, so a tone that was found needs this as well: MSB 0, LSB 0,
    // program 5 gets its name and is moved to MSB 121.
    if (autoOn) s.setMsb(121);
    return s.answer(name, autoOn);
}

// ---------------------------------------------------------------------------
// Juno-Stage

// "SRX-05 Sound 312"; board -1: no board on that LSB; empty name: out of range.
QString srxSoundName(int lsb, int program, int& board)
{
    board = -1;
    for (const RolandNameTables::SrxBoard& x : rolandNameTables().SrxBoards) {
        // Last holds the highest valid program of each LSB the board occupies, so its size is also
        // the number of LSBs.
        const int lsbs = int(x.Last.size());
        if (lsb < x.FirstLsb || lsb >= x.FirstLsb + lsbs) continue;
        board = x.Board;
        const int k = lsb - x.FirstLsb;
        // The board is already set here. junoPatchName relies on that to tell a program that is
        // too high from an LSB without a board.
        if (program < 0 || program > x.Last[size_t(k)]) return {};
        // Sounds are counted on across the board's LSBs: the third LSB (k = 2) with program 55
        // gives 55 + 1 + 256 = 312. The board number is padded to two digits.
        return QStringLiteral("SRX-%1 Sound %2").arg(board, 2, 10, QLatin1Char('0')).arg(program + 1 + 128 * k);
    }
    return {};
}

// The callers expect one kit list in three parts: preset kits from row 0, GM2 kits from row 32 and
// user kits from row 41. Adding or removing a row shifts the offsets they use.
QString junoKitRow(const GroupedSet& set, int row)
{
    const auto* k = kitsOf(set, "presets");
    return k && row >= 0 && row < int(k->size()) ? (*k)[size_t(row)].Name : QString();
}

// `sonicCell`: an unknown preset or user sound of MSB 87 reads, with the
// converter, as the first sound of that program in its list, on LSB 0.
PatchAnswer junoPatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& q,
                          bool sonicCell = false)
{
    Strip s = readStrip(song, strip);
    const bool de = q.GermanLanguage, autoOn = q.AutoProgChange;
    const int m = s.Msb, l = s.Lsb, p = s.Program;
    if (s.DrumPart || isOneOf(m, {86, 92, 120})) {
        if (m == 86) {
            if (l == 64 || l == 0) {
                // LSB 64 reads the preset rows and LSB 0 the user rows, so program 3 is row 3 or
                // row 44.
                const int base = l == 64 ? 0 : 41;
                if (p >= 0 && p <= 31) return s.answer(junoKitRow(set, p + base), false);
                if (!autoOn)
                    return s.answer(l == 64 ? tx(de, "Unbek. Preset DrumKit", "Unknown Preset drumkit")
                                            : tx(de, "Unbek. User DrumKit", "Unknown user drumkit"),
                                    false);
                s.setProgram(0);
                // The user bank's fallback has a name of its own; its list
                // row spells the same kit "USER SF Stdl Kit" ("USER SonicCell
                // Kit" on the SonicCell).
                if (l == 64) return s.answer(junoKitRow(set, 0), true);
                return s.answer(sonicCell ? QStringLiteral("User SonicCell Kit") : QStringLiteral("User SF Std Kit"),
                                true);
            }
            if (!autoOn) return s.answer(tx(de, "Unbek. DrumKit", "Unknown drumkit"), false);
            s.setLsb(64);
            s.setProgram(0);
            return s.answer(junoKitRow(set, 0), true);
        }
        // SRX kits are named by number alone; neither the LSB nor the program is checked, and
        // nothing is repaired.
        if (m == 92) return s.answer(QStringLiteral("SRX Drumkit %1").arg(p + 1), false);
        const int k = gm2KitIndex(p);
        // MSB 120 and drum parts on other MSBs both arrive here. The MSB is set before the two
        // answers below because both the found kit and the fallback need it.
        if (autoOn) s.setMsb(120);
        if (k >= 0) return s.answer(junoKitRow(set, 32 + k), autoOn);
        if (!autoOn) return s.answer(tx(de, "Unbek. GM2 DrumKit", "Unknown GM2 drumkit"), false);
        s.setLsb(0);
        s.setProgram(0);
        return s.answer(junoKitRow(set, 32), true);
    }
    // Performances have no list; 64 in each bank are named by number. A program above 63 goes back
    // to the first of the same bank, an unknown LSB to the first preset.
    if (m == 85) {
        if (l == 64 || l == 0) {
            const char* what = l == 64 ? "Preset Performance " : "User Performance ";
            if (p >= 0 && p <= 63) return s.answer(QString::fromUtf8(what) + QString::number(p + 1), false);
            if (!autoOn)
                return s.answer(l == 64 ? tx(de, "Unbek. Preset Performance", "Unknown Preset Performance")
                                        : tx(de, "Unbek. User Performance", "Unknown User Performance"),
                                false);
            s.setProgram(0);
            return s.answer(QString::fromUtf8(what) + QStringLiteral("1"), true);
        }
        if (!autoOn) return s.answer(tx(de, "Unbek. Performance", "Unknown Performance"), false);
        s.setLsb(64);
        s.setProgram(0);
        return s.answer(QStringLiteral("Preset Performance 1"), true);
    }
    if (m == 87) {
        // LSBs from 2 up are presets, lower ones user sounds.
        const bool preset = l >= 2;
        // The SonicCell's user sounds are found by their whole bank select.
        const GroupKeys keys = sonicCell && !preset ? GroupKeys::MsbLsbProgram : GroupKeys::LsbProgram;
        const SoundEntry* e = findIn(set, preset ? "presets" : "user", m, l, p, keys);
        if (e) return s.answer(e->Name, false);
        // Only the SonicCell is repaired on MSB 87. The Juno-Stage goes on to the texts below,
        // which leave the strip as it is.
        if (sonicCell && autoOn) {
            QString name;
            // The first entry in list order with this program wins, whatever its LSB; if there is
            // none, the name stays empty.
            if (const auto* all = entriesOf(set, preset ? "presets" : "user"))
                for (const SoundEntry& x : *all)
                    if (x.Patch == p) {
                        name = x.Name;
                        break;
                    }
            s.setLsb(0);
            return s.answer(name, true);
        }
        if (sonicCell && !preset) return s.answer(tx(de, "Unbek. Usersound", "Unknown user sound"), false);
        return s.answer(preset ? tx(de, "Unbek. Preset", "Unknown preset") : tx(de, "Unbek. Usersound", "Unknown User Sound"),
                        false);
    }
    if (m == 93) {
        int board = -1;
        const QString name = srxSoundName(l, p, board);
        // An empty name has two causes, and the board number separates them: -1 for an LSB without
        // a board, otherwise a program too high for that board.
        if (!name.isEmpty()) return s.answer(name, false);
        // These texts exist in German only.
        if (board < 0) return s.answer(QStringLiteral("Unbek. SRX Sound"), false);
        return s.answer(QStringLiteral("Unbek. SRX-%1 Sound").arg(board, 2, 10, QLatin1Char('0')), false);
    }
    const SoundEntry* e = findIn(set, "gm2", m, l, p, GroupKeys::LsbProgram);
    QString name;
    if (e) {
        name = e->Name;
    } else if (!autoOn) {
        return s.answer(tx(de, "Unbek. GM2-Sound", "Unknown GM2 sound"), false);
    } else {
        // Unlike on the Integra-7, the name is that of the first GM2 entry with this program in
        // list order, not one looked up by LSB 0.
        const auto* all = entriesOf(set, "gm2");
        if (all)
            for (const SoundEntry& x : *all)
                if (x.Patch == p) {
                    name = x.Name;
                    break;
                }
        s.setLsb(0);
    }
    // Both the found tone and the fallback get MSB 121, since the search compared only LSB and
    // program.
    if (autoOn) s.setMsb(121);
    return s.answer(name, autoOn);
}

QString junoProgramChangeName(const GroupedSet& set, int msb, int lsb, int program, const NameQuerySettings& q)
{
    QString name;
    if (msb == 87) {
        if (const SoundEntry* e = findIn(set, lsb >= 2 ? "presets" : "user", msb, lsb, program, GroupKeys::MsbLsbProgram))
            name = e->Name;
    } else if (msb == 93) {
        int board = -1;
        name = srxSoundName(lsb, program, board);
    } else {
        const SoundEntry* e = findIn(set, "gm2", msb, lsb, program, GroupKeys::MsbLsbProgram);
        // The tries go from strict to loose: the exact bank, then for MSB 0 the LSB and program
        // alone, then with the converter the tone at 121, 0. MSB 0, LSB 0, program 5 can thus
        // still find its GM2 name.
        if (!e && msb == 0) e = findIn(set, "gm2", msb, lsb, program, GroupKeys::LsbProgram);
        if (!e && q.AutoProgChange) e = findIn(set, "gm2", 121, 0, program, GroupKeys::MsbLsbProgram);
        if (e) name = e->Name;
    }
    // An empty name counts as unknown here, so the event shows its numbers rather than a blank
    // text.
    if (!name.isEmpty()) return name;
    return numbered(q.GermanLanguage, "Unb.Preset MSB=", "Unk.preset MSB=", msb, lsb, program);
}

// Names a single event and repairs nothing. The GM2 kits take their names from the shared tables,
// whereas junoPatchName reads them from the set's own rows.
QString junoDrumsChangeName(const GroupedSet& set, int msb, int lsb, int program, const NameQuerySettings& q)
{
    if (msb == 86 && lsb == 64 && program >= 0 && program <= 31) return junoKitRow(set, program);
    if (msb == 86 && lsb == 0 && program >= 0 && program <= 31) return junoKitRow(set, program + 41);
    if (msb == 92) return QStringLiteral("SRX Drumkit %1").arg(program + 1);
    if (msb == 120) {
        const int k = gm2KitIndex(program);
        if (k >= 0) return gm2KitName(k);
    }
    return numbered(q.GermanLanguage, "Unb.Drum MSB=", "Unk.drum MSB=", msb, lsb, program);
}

// ---------------------------------------------------------------------------
// BK-9

const KitRecord* bk9Kit(const GroupedSet& set, int msb, int lsb, int program)
{
    const auto* k = kitsOf(set, "sounds");
    if (!k) return nullptr;
    // Bank select and program must all match. The pointer leads into the set's kit list; nullptr
    // covers both a missing list and a missing kit.
    for (const KitRecord& r : *k)
        if (r.CC00 == msb && r.CC32 == lsb && r.Patch == program) return &r;
    return nullptr;
}

PatchAnswer bk9PatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& q)
{
    Strip s = readStrip(song, strip);
    const bool de = q.GermanLanguage, autoOn = q.AutoProgChange;
    // MSB 111 is the drum bank, so it leads to the kits even on a strip that is not a drum part.
    if (s.DrumPart || s.Msb == 111) {
        if (const KitRecord* k = bk9Kit(set, s.Msb, s.Lsb, s.Program)) return s.answer(k->Name, false);
        if (autoOn)
            if (const KitRecord* k = bk9Kit(set, 111, 4, s.Program)) {
                s.setMsb(111);
                s.setLsb(4);
                return s.answer(k->Name, true);
            }
        return s.answer(tx(de, "Unbek. DrumSet", "Unknown drumset"), false);
    }
    if (const SoundEntry* e = findIn(set, "sounds", s.Msb, s.Lsb, s.Program, GroupKeys::MsbLsbProgram))
        return s.answer(e->Name, false);
    if (!autoOn) return s.answer(tx(de, "Unbek. Sound", "Unknown sound"), false);
    // Sounds fall back in the same way to bank 0, 4 with the program unchanged.
    const SoundEntry* e = findIn(set, "sounds", 0, 4, s.Program, GroupKeys::MsbLsbProgram);
    s.setMsb(0);
    s.setLsb(4);
    return s.answer(e ? e->Name : QString(), true);
}

// ---------------------------------------------------------------------------
// fantom XR

QString fantomCapital(const GroupedSet& set, int program)
{
    // The GM2 tone at LSB 0 for this program, which fantomSound uses in place of a sound it cannot
    // find.
    const SoundEntry* e = findIn(set, "gm2", 121, 0, program, GroupKeys::MsbLsbProgram);
    return e ? e->Name : QString();
}

QString fantomKitItem(const GroupedSet& set, const char* token, int program)
{
    const auto* k = kitsOf(set, token);
    if (!k || k->empty()) return {};
    // A program past the end is named after the first kit, which matches fantomPatchName setting
    // the program to 0 in that case.
    return program >= 0 && program < int(k->size()) ? (*k)[size_t(program)].Name : k->front().Name;
}

// `found` turns false when the name belongs to a GM2 substitute and not to the requested bank; the
// caller then has to move the strip to where that tone is.
QString fantomSound(const GroupedSet& set, int msb, int lsb, int program, bool& found)
{
    found = true;
    if (msb == 87) {
        if (lsb == 0 || lsb == 1) {
            // The built-in user names, whatever the user file calls the sound.
            const int g = set.groupIndex(QStringLiteral("user"));
            const QStringList lines = set.builtInNames(g);
            // LSB 1, program 3 is row 131. The name is the second TAB field of the row, and a row
            // that does not exist gives just the prefix.
            const QString line = lines.value(lsb * 128 + program);
            return QStringLiteral("USER ") + line.section(u'\t', 1, 1);
        }
        // Card sounds are named by number across both LSBs: LSB 33, program 0 is 129.
        if (lsb == 32 || lsb == 33) return QStringLiteral("Card Programm %1").arg(program + 1 + (lsb - 32) * 128);
        if (lsb >= 64 && lsb <= 71) {
            const SoundEntry* e = findIn(set, "presets", msb, lsb, program, GroupKeys::MsbLsbProgram);
            return e ? e->Name : QString();
        }
        found = false;
        return fantomCapital(set, program);
    }
    // The GM2 bank is asked with 121 whatever MSB was passed in, so fantomPatchName sets that MSB
    // even when the tone was found.
    const SoundEntry* e = findIn(set, "gm2", 121, lsb, program, GroupKeys::MsbLsbProgram);
    if (e) return e->Name;
    found = false;
    return fantomCapital(set, program);
}

PatchAnswer fantomPatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& q)
{
    Strip s = readStrip(song, strip);
    const bool autoOn = q.AutoProgChange;
    const int m = s.Msb, l = s.Lsb, p = s.Program;
    // The kits belong to strip 9, counted from 0; the drum flag is not asked on this model.
    if (strip == 9) {
        if (m == 86) {
            // User and card kits have LSBs 0 and 32; any other LSB reads the presets, which is why
            // a repaired strip gets LSB 64 in that case only.
            const char* token = l == 0 ? "user" : l == 32 ? "card" : "presets";
            const auto* k = kitsOf(set, token);
            const int count = k ? int(k->size()) : 0;
            if (p >= count && autoOn) {
                s.setProgram(0);
                if (l != 0 && l != 32) s.setLsb(64);
            }
            return s.answer(fantomKitItem(set, token, p), autoOn);
        }
        const int k = gm2KitIndex(p);
        if (autoOn) {
            // The name below is then that of the first GM2 kit, because std::max turns the -1 into
            // 0; the program is reset to go with it.
            if (k < 0) s.setProgram(0);
            s.setMsb(120);
            s.lsbOff();
        }
        return s.answer(gm2KitName(std::max(0, k)), autoOn);
    }
    bool found = true;
    const QString name = fantomSound(set, m, l, p, found);
    if (m == 87) {
        // On MSB 87 the bank changes only when the name is a GM2 substitute. Sounds that exist
        // there must keep their bank select.
        if (!found && autoOn) {
            s.setMsb(121);
            s.lsbOff();
        }
        return s.answer(name, autoOn);
    }
    if (autoOn) {
        if (!found) s.lsbOff();
        s.setMsb(121);
    }
    return s.answer(name, autoOn);
}

// Out-of-range programs are named after the first kit of their list, as in fantomPatchName, but an
// event has no repair, so this gives the text alone.
QString fantomDrumsChangeName(const GroupedSet& set, int msb, int lsb, int program)
{
    if (msb == 86) return fantomKitItem(set, lsb == 0 ? "user" : lsb == 32 ? "card" : "presets", program);
    return gm2KitName(std::max(0, gm2KitIndex(program)));
}

// ---------------------------------------------------------------------------
// SD-50

PatchAnswer sd50PatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& q)
{
    Strip s = readStrip(song, strip);
    const bool de = q.GermanLanguage, autoOn = q.AutoProgChange;
    const int m = s.Msb, p = s.Program;
    const auto* kits = kitsOf(set, "sounds");
    // The kit list starts with 14 user kits, followed by the GM2 kits in the order of gm2KitIndex,
    // hence 14 + k below. Rows outside it give an empty name.
    auto item = [&](int i) { return kits && i >= 0 && i < int(kits->size()) ? (*kits)[size_t(i)].Name : QString(); };
    if (s.DrumPart || m == 86 || m == 120) {
        // The kit goes out with its LSB: 0, and an event switched off is switched on.
        if (autoOn) s.setLsb(0);
        if (m == 86) {
            // A known kit is answered with autoOn and not false, because the LSB set above is a
            // repair of its own.
            if (p >= 0 && p < 14) return s.answer(item(p), autoOn);
            if (!autoOn) return s.answer(tx(de, "Unbek. User DrumKit", "Unknown user drumkit"), false);
            s.setProgram(0);
            return s.answer(item(0), true);
        }
        if (m == 120) {
            const int k = gm2KitIndex(p);
            if (k >= 0) return s.answer(item(14 + k), autoOn);
            if (!autoOn) return s.answer(tx(de, "Unbek. GM2 DrumKit", "Unknown GM2 drumkit"), false);
            s.setProgram(0);
            return s.answer(item(14), true);
        }
        // A drum part on any other MSB is not searched by program; it goes straight to the first
        // GM2 kit at 120, 0, 0.
        if (!autoOn) return s.answer(tx(de, "Unbek. GM2 DrumKit", "Unknown GM2 drumkit"), false);
        s.setMsb(120);
        s.setLsb(0);
        s.setProgram(0);
        return s.answer(item(14), true);
    }
    if (const SoundEntry* e = findIn(set, "sounds", m, s.Lsb, p, GroupKeys::MsbLsbProgram))
        return s.answer(e->Name, false);
    if (!autoOn) return s.answer(tx(de, "Unbek. Preset", "Unknown preset"), false);
    const SoundEntry* e = findIn(set, "sounds", 121, 0, p, GroupKeys::MsbLsbProgram);
    // The fallback is looked up before any setter runs, so without a tone at 121, 0 the strip is
    // left alone.
    if (!e) return s.answer(QString(), false);
    s.setMsb(121);
    s.setLsb(0);
    return s.answer(e->Name, true);
}

QString sd50DrumsChangeName(const GroupedSet& set, int msb, int lsb, int program, bool de)
{
    // The SD-50's kits are on LSB 0, so any other LSB is unknown before the MSB is looked at.
    if (lsb != 0) return tx(de, "Unbek. Drumkit", "Unknown drum kit");
    const auto* kits = kitsOf(set, "sounds");
    if (msb == 86) {
        // Two limits apply: 14 keeps a user program from running into the GM2 rows, and the size
        // check covers a shorter list.
        if (kits && program >= 0 && program < 14 && program < int(kits->size())) return (*kits)[size_t(program)].Name;
        return tx(de, "Unbek. User Drumkit", "Unknown user drum");
    }
    if (msb == 120) {
        const int k = gm2KitIndex(program);
        return k >= 0 ? gm2KitName(k) : tx(de, "Unbek. GM2 Drumkit", "Unknown GM2 drumkit");
    }
    return tx(de, "Unbek. Drumkit", "Unknown drum kit");
}

// The queries of each model, as the rows' name rules call them.

using Byte = int8_t;

QString integraProgramChangeName(const GroupedSet& set, Byte msb, Byte lsb, Byte program, const NameQuerySettings& s)
{
    const I7Tone t = integraTone(set, msb, lsb, program);
    // A known user tone with an empty name is shown by its numbers here, while integraPatchName
    // returns the empty name.
    if (t.Known && !t.Name.isEmpty()) return t.Name;
    return numbered(s.GermanLanguage, "Unb.Tone MSB=", "Unk.tone MSB=", msb, lsb, program);
}

QString integraDrumsChangeName(const GroupedSet& set, Byte msb, Byte lsb, Byte program, const NameQuerySettings& s)
{
    if (const std::optional<QString> k = integraKit(set, msb, lsb, program)) return *k;
    return numbered(s.GermanLanguage, "Unb.Drum MSB=", "Unk.drum MSB=", msb, lsb, program);
}

PatchAnswer junoStagePatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& s)
{
    return junoPatchName(set, song, strip, s);
}

PatchAnswer sonicCellPatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& s)
{
    // The flag is the whole difference from the Juno-Stage. The wrapper is needed because a
    // default argument does not apply when a function is called through the rule table.
    return junoPatchName(set, song, strip, s, true);
}

QString junoStageProgramChangeName(const GroupedSet& set, Byte msb, Byte lsb, Byte program, const NameQuerySettings& s)
{
    return junoProgramChangeName(set, msb, lsb, program, s);
}

QString junoStageDrumsChangeName(const GroupedSet& set, Byte msb, Byte lsb, Byte program, const NameQuerySettings& s)
{
    return junoDrumsChangeName(set, msb, lsb, program, s);
}

QString bk9ProgramChangeName(const GroupedSet& set, Byte msb, Byte lsb, Byte program, const NameQuerySettings& s)
{
    const SoundEntry* e = findIn(set, "sounds", msb, lsb, program, GroupKeys::MsbLsbProgram);
    // The same fallback as in bk9PatchName, so with the converter on an event reads like the strip
    // after its repair.
    if (!e && s.AutoProgChange) e = findIn(set, "sounds", 0, 4, program, GroupKeys::MsbLsbProgram);
    if (e && !e->Name.isEmpty()) return e->Name;
    return numbered(s.GermanLanguage, "Unb.Preset MSB=", "Unk.preset MSB=", msb, lsb, program);
}

QString bk9DrumsChangeName(const GroupedSet& set, Byte msb, Byte lsb, Byte program, const NameQuerySettings& s)
{
    const KitRecord* k = bk9Kit(set, msb, lsb, program);
    // Bank 111, 4 stands in here as it does for the strip's kit.
    if (!k && s.AutoProgChange) k = bk9Kit(set, 111, 4, program);
    if (k && !k->Name.isEmpty()) return k->Name;
    return numbered(s.GermanLanguage, "Unb.Drum MSB=", "Unk.drum MSB=", msb, lsb, program);
}

QString fantomProgramChangeName(const GroupedSet& set, Byte msb, Byte lsb, Byte program, const NameQuerySettings&)
{
    // The flag is dropped: a GM2 substitute is shown as an ordinary name, whether or not the
    // converter is on.
    bool found = true;
    return fantomSound(set, msb, lsb, program, found);
}

QString fantomDrumsName(const GroupedSet& set, Byte msb, Byte lsb, Byte program, const NameQuerySettings&)
{
    return fantomDrumsChangeName(set, msb, lsb, program);
}

QString sd50ProgramChangeName(const GroupedSet& set, Byte msb, Byte lsb, Byte program, const NameQuerySettings& s)
{
    const SoundEntry* e = findIn(set, "sounds", msb, lsb, program, GroupKeys::MsbLsbProgram);
    if (e) return e->Name;
    if (!s.AutoProgChange) return tx(s.GermanLanguage, "Unbek. Sound", "Unknown sound");
    // With the converter on, the tone at 121, 0 lends its name; if the list lacks it, the result
    // is empty and not the "unknown" text.
    e = findIn(set, "sounds", 121, 0, program, GroupKeys::MsbLsbProgram);
    return e ? e->Name : QString();
}

QString sd50DrumsName(const GroupedSet& set, Byte msb, Byte lsb, Byte program, const NameQuerySettings& s)
{
    return sd50DrumsChangeName(set, msb, lsb, program, s.GermanLanguage);
}

}  // namespace

// This and rolandNamesError share one load, so whichever is called first reads the file, and the
// error always belongs to the tables returned here.
const RolandNameTables& rolandNameTables() { return loadedRolandNames().Tables; }

QString rolandNamesError() { return loadedRolandNames().Error; }

const GroupNameRules kIntegra7Names{.PatchName = integraPatchName,
                                    .ProgramChangeName = integraProgramChangeName,
                                    .DrumsChangeName = integraDrumsChangeName};
const GroupNameRules kJunoStageNames{.PatchName = junoStagePatchName,
                                     .ProgramChangeName = junoStageProgramChangeName,
                                     .DrumsChangeName = junoStageDrumsChangeName};
// The SonicCell shares both event functions with the Juno-Stage, so a change to either of them
// affects both models; only the strip's name rule is separate.
const GroupNameRules kSonicCellNames{.PatchName = sonicCellPatchName,
                                     .ProgramChangeName = junoStageProgramChangeName,
                                     .DrumsChangeName = junoStageDrumsChangeName};
const GroupNameRules kBk9Names{.PatchName = bk9PatchName,
                               .ProgramChangeName = bk9ProgramChangeName,
                               .DrumsChangeName = bk9DrumsChangeName};
const GroupNameRules kFantomXrNames{.PatchName = fantomPatchName,
                                    .ProgramChangeName = fantomProgramChangeName,
                                    .DrumsChangeName = fantomDrumsName};
const GroupNameRules kSd50Names{.PatchName = sd50PatchName,
                                .ProgramChangeName = sd50ProgramChangeName,
                                .DrumsChangeName = sd50DrumsName};

}  // namespace vlx
