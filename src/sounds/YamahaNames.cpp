// The name queries of the Yamaha arrangers: the rules of
// data/sounds/yamaha-names.txt applied to the voice and kit lists of the
// model's row.
#include "sounds/YamahaNames.h"

#include "core/SectionFile.h"
#include "core/Song.h"
#include "core/SoundSets.h"
#include "sounds/DataPaths.h"
#include "sounds/OrganFlutes.h"
#include "sounds/SoundLists.h"

#include <QFileInfo>

#include <map>
#include <optional>

namespace vlx {

namespace {

// How bank MSB 63 is answered. None leaves it to the voice lists. Strip and Program take the
// Custom row of the program number, but Strip does so for the strip's name only. Program0 does the
// same on LSB 0 alone, and Search compares MSB, LSB and program.
enum class CustomVoices : uint8_t { None, Strip, Program, Program0, Search };
// How bank MSB 62 is answered. Numbered builds the name from the program, Rows and Rows0 take the
// custom kit at that position, Search compares LSB and program. With None the bank gets no
// treatment of its own.
enum class CustomKits : uint8_t { None, Numbered, Rows, Rows0, Search };
// The name of panel voice 0/126/16 on a strip: None keeps the listed one, Event derives it from
// the organ flute event, Plain is a fixed text.
enum class Flutes : uint8_t { None, Event, Plain };

using NameTable = std::map<int, QString>;

// How one kit bank (120, 126, 127) is named.
struct KitBank {
    // Tells a bank that a rule line has filled from one never mentioned; readRules refuses a strip
    // bank without it and fills a row bank from the strip's.
    bool Set = false;
    // True: the name comes from the kits in Groups. False: it comes from Table or Lsb1.
    bool Lists = false;
    NameTable Table;        // by program
    NameTable Lsb1;         // by program on LSB 1 (the Tyros 5's second SFX table)
    bool HasLsb1 = false;
    QStringList Groups;     // Lists: the groups whose kits are searched in turn
    bool Cut = false;       // a kit of the first group loses " - Premium Pack..."
    // The converter's answer for a kit the bank lacks.
    enum class Fallback : uint8_t { None, Text, Entry, Kit } Kind = Fallback::None;
    QString Text;
    // Used by two kinds of fallback: Entry takes the kit at position Index of this group, Kit
    // looks for the one whose MSB, LSB and program are in Keys.
    QString Group;
    int Index = 0;
    int Keys[3] = {0, 0, 0};
};

// One model's section of the rule file. The initial values hold for keys a section leaves out; the
// code, the voices and the three strip kit banks have to be given.
struct Rules {
    int Code = 0;
    // Group tokens in search order; the first group that has the voice gives the name.
    QStringList Voices;
    CustomVoices Custom = CustomVoices::None;
    CustomKits Kits = CustomKits::None;
    // Whether a repair to the GM2 bank writes MSB 121 as well as LSB 0.
    bool Gm2Msb = false;
    Flutes OrganFlutes = Flutes::None;
    QString OtherKit;  // empty: the unknown drum kit text
    KitBank Strip[3];  // 120, 126, 127: the strip's name
    // A bank without a "drums" line of its own becomes a copy of the strip's.
    KitBank Row[3];    // the program change row's kit name
    // The voice texts serve the strip's name, the sound texts below the program change row.
    QString CustomVoiceDe = QStringLiteral("Unbek. Custom-Voice"), CustomVoiceEn = QStringLiteral("Unknown Custom voice");
    QString CustomSoundDe = QStringLiteral("Unbek. Custom-Sound"), CustomSoundEn = QStringLiteral("Unknown Custom-sound");
};

// Either the rules of all sections or an error: when Error is set, ByCode is empty.
struct RuleFile {
    std::map<int, Rules> ByCode;
    QString Error;
};

// -1 says that the MSB is not a kit bank; callers test for it before they index Strip or Row.
int bankIndex(int msb) { return msb == 120 ? 0 : msb == 126 ? 1 : msb == 127 ? 2 : -1; }

// Reads one "kits" or "drums" value of up to three parts, such as "lists a b | entry a 0 | cut":
// the source of the names, the fallback and the cut mark. On failure the bank may be half filled,
// which does no harm because readRules then drops the rules.
bool readBank(const QString& value, const std::map<QString, NameTable>& tables, bool withFallback, KitBank& b,
              QString& error)
{
    QStringList parts = value.split(u'|');
    for (QString& p : parts) p = p.trimmed();
    const QStringList head = parts.value(0).split(u' ', Qt::SkipEmptyParts);
    // The source needs its kind and at least one table or group name.
    if (head.size() < 2) {
        error = value;
        return false;
    }
    // Copies the table into the bank, so that the rules do not depend on the map, which ends with
    // readRules.
    auto table = [&](const QString& name, NameTable& into) {
        const auto t = tables.find(name);
        if (t == tables.end()) return false;
        into = t->second;
        return true;
    };
    // Starts afresh, so a key given twice replaces the earlier line instead of mixing with it.
    b = KitBank{};
    b.Set = true;
    if (head[0] == QLatin1String("table")) {
        if (!table(head[1], b.Table)) {
            error = "no table " + head[1];
            return false;
        }
        if (head.size() >= 4 && head[2] == QLatin1String("lsb1")) {
            if (!table(head[3], b.Lsb1)) {
                error = "no table " + head[3];
                return false;
            }
            b.HasLsb1 = true;
        }
    } else if (head[0] == QLatin1String("lists")) {
        b.Lists = true;
        b.Groups = head.mid(1);
    } else {
        error = value;
        return false;
    }
    // Only strip banks take a fallback; on a "drums" line the second part is ignored. An empty
    // part leaves Kind at None, which lets "lists a || cut" ask for the cut alone.
    if (withFallback && parts.size() > 1 && !parts[1].isEmpty()) {
        const QStringList f = parts[1].split(u' ', Qt::SkipEmptyParts);
        // The first word and the word count decide together. Any other text, even one that begins
        // with "kit", is kept as the literal name.
        if (f.size() == 3 && f[0] == QLatin1String("entry")) {
            b.Kind = KitBank::Fallback::Entry;
            b.Group = f[1];
            b.Index = f[2].toInt();
        } else if (f.size() == 5 && f[0] == QLatin1String("kit")) {
            b.Kind = KitBank::Fallback::Kit;
            b.Group = f[1];
            for (int i = 0; i < 3; ++i) b.Keys[i] = f[2 + i].toInt();
        } else {
            b.Kind = KitBank::Fallback::Text;
            b.Text = parts[1];
        }
    }
    b.Cut = parts.value(2) == QLatin1String("cut");
    return true;
}

// Goes over the sections three times: tables, then a check that every model row has a value, then
// the models. The first fault ends the reading and leaves no rules at all.
RuleFile readRules(const QString& path)
{
    RuleFile out;
    const QString file = QFileInfo(path).fileName();
    QStringList lines;
    if (!readListFile(path, lines)) {
        out.Error = SectionFault(file, 0, QStringLiteral("cannot be read"));
        return out;
    }
    // "[table NAME]" sections hold "program name" lines, the others "key = value".
    SectionFileOptions options;
    // Table lines have no "=", so rows without a value must get through the parser; the second
    // pass refuses them in model sections.
    options.RowsWithoutValue = true;
    const SectionFile parsed = ParseSections(lines, file, options);
    if (!parsed.ok()) {
        out.Error = parsed.Error;
        return out;
    }
    // First the tables, then the models (a model may name a table further down).
    std::map<QString, NameTable> tables;
    for (const Section& sec : parsed.Sections) {
        if (!sec.Name.startsWith(QLatin1String("table "))) continue;
        // The name starts after the six characters of "table ". Two sections with the same name
        // fill one table.
        NameTable& table = tables[sec.Name.mid(6).trimmed()];
        for (const SectionRow& row : sec.Rows) {
            const QString& line = row.Text;
            const qsizetype blank = line.indexOf(u' ');
            bool ok = false;
            const int program = line.left(blank).toInt(&ok);
            // "12 Jazz Kit" gives program 12 and the name "Jazz Kit". A line without a blank is
            // refused, as is a program outside 0 to 127.
            if (blank < 0 || !ok || program < 0 || program > 127) {
                out.Error = SectionFault(file, row.Line, QStringLiteral("bad table line: ") + line);
                return out;
            }
            // A program listed twice keeps the later name.
            table[program] = line.mid(blank + 1).trimmed();
        }
    }
    for (const Section& sec : parsed.Sections) {
        if (sec.Name.startsWith(QLatin1String("table "))) continue;
        for (const SectionRow& row : sec.Rows)
            if (!row.HasValue) {
                out.Error = SectionFault(file, row.Line, QStringLiteral("bad line: ") + row.Text);
                return out;
            }
    }
    for (const Section& sec : parsed.Sections) {
        if (sec.Name.startsWith(QLatin1String("table "))) continue;
        const QString& name = sec.Name;
        Rules r;
        // Holds the first fault of the section; while it is empty the section counts as good.
        QString why;
        for (const SectionRow& row : sec.Rows) {
            const QString &key = row.Key, &value = row.Value;
            // A value that is not a number reads as 0 and is left to the IsKnownSoundSet test
            // after the loop.
            if (key == QLatin1String("code")) r.Code = value.toInt();
            else if (key == QLatin1String("voices")) r.Voices = value.split(u' ', Qt::SkipEmptyParts);
            else if (key == QLatin1String("customvoices")) {
                static const std::map<QString, CustomVoices> kinds = {
                    {"none", CustomVoices::None},         {"strip", CustomVoices::Strip},
                    {"program", CustomVoices::Program},   {"program0", CustomVoices::Program0},
                    {"search", CustomVoices::Search}};
                const auto k = kinds.find(value);
                if (k == kinds.end()) why = key + ' ' + value;
                else r.Custom = k->second;
            } else if (key == QLatin1String("customkits")) {
                static const std::map<QString, CustomKits> kinds = {{"none", CustomKits::None},
                                                                    {"numbered", CustomKits::Numbered},
                                                                    {"rows", CustomKits::Rows},
                                                                    {"rows0", CustomKits::Rows0},
                                                                    {"search", CustomKits::Search}};
                const auto k = kinds.find(value);
                if (k == kinds.end()) why = key + ' ' + value;
                else r.Kits = k->second;
            } else if (key == QLatin1String("gm2msb")) r.Gm2Msb = value == QLatin1String("yes");
            else if (key == QLatin1String("organflutes")) {
                if (value == QLatin1String("event")) r.OrganFlutes = Flutes::Event;
                else if (value == QLatin1String("plain")) r.OrganFlutes = Flutes::Plain;
                else if (value != QLatin1String("none")) why = key + ' ' + value;
            } else if (key == QLatin1String("otherkit")) {
                // Stored as empty so that the text can be chosen by language when the name is
                // asked for; any other value is one fixed text for both languages.
                r.OtherKit = value == QLatin1String("unknown") ? QString() : value;
            } else if (key.startsWith(QLatin1String("kits")) || key.startsWith(QLatin1String("drums"))) {
                const bool strip = key.startsWith(QLatin1String("kits"));
                // "kits126" leaves "126" after four characters and "drums126" after five; both
                // give index 1.
                const int b = bankIndex(key.mid(strip ? 4 : 5).toInt());
                // The index test has to come first: it keeps -1 from being used on the arrays.
                if (b < 0 || !readBank(value, tables, strip, (strip ? r.Strip : r.Row)[b], why))
                    why = key + ' ' + why;
            } else if (key == QLatin1String("customtexts")) {
                QStringList t = value.split(u'|');
                for (QString& x : t) x = x.trimmed();
                // Exactly four texts, in the order voice German, voice English, sound German,
                // sound English.
                if (t.size() != 4) why = key + ' ' + value;
                else {
                    r.CustomVoiceDe = t[0];
                    r.CustomVoiceEn = t[1];
                    r.CustomSoundDe = t[2];
                    r.CustomSoundEn = t[3];
                }
            } else {
                why = QStringLiteral("unknown key ") + key;
            }
            if (!why.isEmpty()) break;
        }
        // Looked at only when the rows were good, so that a row's own message is not overwritten.
        if (why.isEmpty() && (!IsKnownSoundSet(r.Code) || r.Voices.isEmpty())) why = QStringLiteral("incomplete section");
        for (int b = 0; b < 3 && why.isEmpty(); ++b) {
            // The copy needs the strip bank of the same index, which the test before it has just
            // shown to be there.
            if (!r.Strip[b].Set) why = QStringLiteral("a kit bank without rules");
            else if (!r.Row[b].Set) r.Row[b] = r.Strip[b];
        }
        if (!why.isEmpty()) {
            // One bad section takes the models read before it away too, so no model runs on a
            // partly read file.
            out.ByCode.clear();
            out.Error = SectionFault(file, sec.Line, QStringLiteral("[") + name + QStringLiteral("] ") + why);
            return out;
        }
        // If two sections give the same code, the later one stands.
        out.ByCode[r.Code] = r;
    }
    return out;
}

const RuleFile& ruleFile()
{
    // Read at the first query and kept until the program ends, the error included; a changed file
    // takes effect at the next start.
    static const RuleFile file = readRules(shippedDataDir() + QStringLiteral("/sounds/yamaha-names.txt"));
    return file;
}

const Rules* rulesOf(const GroupedSet& set)
{
    // The map does not change after reading, so the returned pointer stays good. Null means no
    // rules for the model or a file that failed.
    const auto& all = ruleFile().ByCode;
    const auto r = all.find(set.desc().Code);
    return r == all.end() ? nullptr : &r->second;
}

QString tx(bool de, const char* german, const char* english) { return QString::fromUtf8(de ? german : english); }

QString gm2SetText(bool de) { return tx(de, "Unbek. GM2 Set", "Unknown GM2 Set"); }
QString gm2VoiceText(bool de) { return tx(de, "Unbek. GM2-Sound", "Unknown GM2-sound"); }
QString sfxText(bool de) { return tx(de, "Unbek. SFX Kit", "Unknown SFX Kit"); }
QString drumKitText(bool de) { return tx(de, "Unbek. Drum Kit", "Unknown Drum Kit"); }
QString customKitText(bool de) { return tx(de, "Unbek. Custom DrumKit", "Unknown Custom DrumKit"); }
QString soundText(bool de) { return tx(de, "Unbek. Sound", "Unknown sound"); }
QString stripText(bool de, int strip)
{
    return strip == 9 ? tx(de, "Unbek. Drumkit", "Unknown drumkit") : tx(de, "Unbek. XG-Sound", "Unknown XG-sound");
}

// The unknown text of a kit bank: a GM2 set, an SFX kit of a table, else a drum kit.
QString kitBankText(const KitBank& b, int msb, bool de)
{
    if (msb == 120) return gm2SetText(de);
    if (msb == 126 && !b.Lists) return sfxText(de);
    return drumKitText(de);
}

// Returns the first match in list order, or null if the group or the voice is not there. The
// pointer leads into the set's own list and holds only while that list is unchanged.
const SoundEntry* findVoice(const GroupedSet& set, const QString& token, int msb, int lsb, int program)
{
    const int g = set.groupIndex(token);
    if (g < 0) return nullptr;
    // The casts bring the entry's bytes to the signed form the callers use, where 255 is -1.
    for (const SoundEntry& e : set.Groups[size_t(g)].Sounds.Entries)
        if (int8_t(e.CC00) == msb && int8_t(e.CC32) == lsb && int8_t(e.Patch) == program) return &e;
    return nullptr;
}

// A kit of the group's list with these numbers and a name.
const KitRecord* findKit(const GroupedSet& set, const QString& token, int msb, int lsb, int program)
{
    const int g = set.groupIndex(token);
    if (g < 0) return nullptr;
    // A kit without a name is passed over, so the search can go on to a later entry or group that
    // names it.
    for (const KitRecord& k : set.Groups[size_t(g)].Kits)
        if (k.CC00 == msb && k.CC32 == lsb && k.Patch == program && !k.Name.isEmpty()) return &k;
    return nullptr;
}

// The custom kits (bank MSB 62) of every group, in list order.
std::vector<const KitRecord*> customKits(const GroupedSet& set)
{
    // The order matters: CustomKits::Rows takes a kit by its position in this list. The pointers
    // lead into the set's groups.
    std::vector<const KitRecord*> out;
    for (const SoundGroup& g : set.Groups)
        for (const KitRecord& k : g.Kits)
            if (k.CC00 == 62) out.push_back(&k);
    return out;
}

// The Custom voice of row `program` (the 128 Custom rows).
std::optional<QString> customRow(const GroupedSet& set, int program)
{
    // Takes the row by position and does not look at the entry's numbers. No value means no such
    // row; a row with an empty name is still an answer.
    const int g = set.groupIndex(QStringLiteral("custom"));
    if (g < 0 || program < 0) return std::nullopt;
    const auto& e = set.Groups[size_t(g)].Sounds.Entries;
    if (program >= int(e.size())) return std::nullopt;
    return e[size_t(program)].Name;
}

QString cutPremium(const QString& name)
{
    // "Oak Kit - Premium Pack 1" becomes "Oak Kit"; a name without the mark is returned whole.
    const qsizetype at = name.indexOf(QLatin1String(" - Premium Pack"));
    return at < 0 ? name : name.left(at);
}

// A kit bank's name for the numbers; nothing when the bank lacks the kit.
std::optional<QString> kitBankName(const GroupedSet& set, const KitBank& b, int msb, int lsb, int program,
                                   bool cut)
{
    if (!b.Lists) {
        // The second table counts for MSB 126 with LSB 1 only. Otherwise a table bank goes by the
        // program alone and ignores the LSB.
        const NameTable& t = msb == 126 && lsb == 1 && b.HasLsb1 ? b.Lsb1 : b.Table;
        const auto n = t.find(program);
        if (n == t.end()) return std::nullopt;
        return n->second;
    }
    // The groups are tried in the order of the rule line. The cut needs the caller's wish, the
    // rule's mark and a hit in the first group.
    for (int i = 0; i < b.Groups.size(); ++i)
        if (const KitRecord* k = findKit(set, b.Groups[i], msb, lsb, program))
            return cut && b.Cut && i == 0 ? cutPremium(k->Name) : k->Name;
    return std::nullopt;
}

std::optional<QString> kitFallbackName(const GroupedSet& set, const KitBank& b)
{
    // A rule may name a kit this set does not have; the empty result then lets the caller fall
    // back to the unknown text.
    switch (b.Kind) {
    case KitBank::Fallback::None: return std::nullopt;
    case KitBank::Fallback::Text: return b.Text;
    case KitBank::Fallback::Kit:
        if (const KitRecord* k = findKit(set, b.Group, b.Keys[0], b.Keys[1], b.Keys[2])) return k->Name;
        return std::nullopt;
    case KitBank::Fallback::Entry: {
        const int g = set.groupIndex(b.Group);
        if (g < 0 || b.Index < 0 || b.Index >= int(set.Groups[size_t(g)].Kits.size())) return std::nullopt;
        return set.Groups[size_t(g)].Kits[size_t(b.Index)].Name;
    }
    }
    return std::nullopt;
}

// The strip's values and the repair being put together.
struct Strip {
    int Index = 0;
    int Msb = 0, Lsb = 0, Program = 0;
    StripRepair R;
    // Raised by repair() alone; without it the answer carries just the name.
    bool Repaired = false;
    PatchAnswer answer(const QString& name) const
    {
        PatchAnswer a;
        a.Name = name;
        if (Repaired) a.Repair = R;
        return a;
    }
    // Only what a rule names is written.
    void repair(std::optional<int> msb, std::optional<int> lsb, std::optional<int> program)
    {
        // Sets all three values anew, so a second call replaces the first instead of adding to it.
        // A value passed as nullopt is marked as not to be written.
        R.SetMsb = bool(msb);
        R.SetLsb = bool(lsb);
        R.SetProgram = bool(program);
        R.Msb = msb.value_or(0);
        R.Lsb = lsb.value_or(0);
        R.Program = program.value_or(0);
        Repaired = true;
    }
};

Strip readStrip(const Song& song, int strip)
{
    const TMidiChannelData& ch = song.MidiData[size_t(strip)];
    Strip s;
    s.Index = strip;
    // A missing controller, byte 255, becomes -1 and so matches no bank number tested below.
    s.Msb = int8_t(ch.CtrlArray[0].CtrlValue);
    s.Lsb = int8_t(ch.CtrlArray[32].CtrlValue);
    s.Program = ch.Patch;
    s.R = StripRepair{strip, s.Msb, s.Lsb, s.Program};
    return s;
}

QString customKitName(const GroupedSet& set, const Rules& r, int lsb, int program, bool strip, bool de)
{
    // Each case that finds no kit leaves the switch for the unknown text at the end.
    switch (r.Kits) {
    case CustomKits::None: break;
    // Program 4 gives "Custom DrumKit 5"; no list is consulted.
    case CustomKits::Numbered: return QStringLiteral("Custom DrumKit ") + QString::number(program + 1);
    case CustomKits::Rows:
    case CustomKits::Rows0: {
        // Only the first 20 positions count. Rows0 asks for LSB 0 on a strip, while the program
        // change row accepts any LSB.
        if (program < 0 || program >= 20 || (strip && r.Kits == CustomKits::Rows0 && lsb != 0)) break;
        const auto kits = customKits(set);
        if (program < int(kits.size())) return kits[size_t(program)]->Name;
        break;
    }
    case CustomKits::Search:
        for (const KitRecord* k : customKits(set))
            if (k->CC32 == lsb && k->Patch == program) return k->Name;
        break;
    }
    return customKitText(de);
}

QString organFluteName(const GroupedSet& set, const Rules& r, const QString& listed, const NameQuerySettings& s)
{
    switch (r.OrganFlutes) {
    case Flutes::None: return listed;
    case Flutes::Plain: return QStringLiteral("OrganFlutes (OrganFlutes)");
    case Flutes::Event:
        // Without an event the name is asked for with empty data.
        return organFluteRegistrationName(set.desc().Code,
                                          s.OrganFluteEvent ? s.OrganFluteEvent->Meta : QByteArray());
    }
    return listed;
}

}  // namespace

// False for every model when the rule file has a fault; yamahaNameRulesError then holds the
// reason.
bool hasYamahaNameRules(int code) { return ruleFile().ByCode.count(code) != 0; }

QString yamahaNameRulesError() { return ruleFile().Error; }

// Tries the special banks in turn (custom kits, Custom voices, kit banks, GM2) and the model's
// voice lists last. A branch that answers ends the search, so the order decides which rule wins.
// Without rules or with a strip outside 0 to 15 the answer is empty.
PatchAnswer yamahaPatchName(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& s)
{
    PatchAnswer none;
    const Rules* r = rulesOf(set);
    if (!r || strip < 0 || strip > 15) return none;
    Strip st = readStrip(song, strip);
    const int m = st.Msb, l = st.Lsb, p = st.Program;
    const bool de = s.GermanLanguage;
    // With CustomKits::None the bank is not special and goes on to the voice lists.
    if (m == 62 && r->Kits != CustomKits::None) return st.answer(customKitName(set, *r, l, p, true, de));
    if (m == 63) {
        switch (r->Custom) {
        // Leaves only the switch: MSB 63 is then looked up in the voice lists like an ordinary
        // bank.
        case CustomVoices::None: break;
        case CustomVoices::Strip:
        case CustomVoices::Program:
            // The LSB plays no part here, unlike in Program0 below.
            if (const auto n = customRow(set, p)) return st.answer(*n);
            return st.answer(de ? r->CustomVoiceDe : r->CustomVoiceEn);
        case CustomVoices::Program0:
            if (l == 0)
                if (const auto n = customRow(set, p)) return st.answer(*n);
            return st.answer(de ? r->CustomVoiceDe : r->CustomVoiceEn);
        case CustomVoices::Search:
            if (const SoundEntry* e = findVoice(set, QStringLiteral("custom"), m, l, p)) return st.answer(e->Name);
            // An unknown Custom voice is told as such, with the converter too:
            // no other Custom voice has a claim to stand for it.
            return st.answer(de ? r->CustomVoiceDe : r->CustomVoiceEn);
        }
    }
    if (const int b = bankIndex(m); b >= 0) {
        const KitBank& bank = r->Strip[b];
        // An exact hit is answered without a repair, whatever AutoProgChange says.
        if (const auto n = kitBankName(set, bank, m, l, p, true)) return st.answer(*n);
        if (s.AutoProgChange)
            if (const auto f = kitFallbackName(set, bank)) {
                // The MSB already names the right kit bank, so only LSB and program are set to 0.
                st.repair(std::nullopt, 0, 0);
                return st.answer(*f);
            }
        return st.answer(kitBankText(bank, m, de));
    }
    if (m == 121) {
        const QString gm2 = QStringLiteral("gm2");
        if (const SoundEntry* e = findVoice(set, gm2, m, l, p)) return st.answer(e->Name);
        if (s.AutoProgChange) {
            // Looks for the same program on LSB 0: 121/5/3 becomes 121/0/3. The program is never
            // rewritten here.
            if (const SoundEntry* e = findVoice(set, gm2, 121, 0, p)) {
                st.repair(r->Gm2Msb ? std::optional<int>(121) : std::nullopt, 0, std::nullopt);
                return st.answer(e->Name);
            }
            // The converter has no voice to take: no name and no repair.
            return st.answer(QString());
        }
        return st.answer(gm2VoiceText(de));
    }
    for (const QString& token : r->Voices)
        if (const SoundEntry* e = findVoice(set, token, m, l, p)) {
            // Tested on the hit, so the voice must be listed in the "panel" group and no group
            // earlier in Voices may have the same numbers.
            if (token == QLatin1String("panel") && m == 0 && l == 126 && p == 16)
                return st.answer(organFluteName(set, *r, e->Name, s));
            return st.answer(e->Name);
        }
    if (s.AutoProgChange) {
        if (const SoundEntry* e = findVoice(set, QStringLiteral("xg"), 0, 0, p)) {
            // The bank goes to 0/0 and the program stays, so the strip gets the XG voice of the
            // same program.
            st.repair(0, 0, std::nullopt);
            return st.answer(e->Name);
        }
        // The list lacks the voice the converter would take: no name and no repair.
        return st.answer(QString());
    }
    return st.answer(stripText(de, strip));
}

// Follows the order of yamahaPatchName but has no kit banks and gives back a plain name, so a
// fallback here changes the text and carries no repair.
QString yamahaProgramChangeName(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program,
                                const NameQuerySettings& s)
{
    const Rules* r = rulesOf(set);
    if (!r) return {};
    const int m = msb, l = lsb, p = program;
    const bool de = s.GermanLanguage;
    if (m == 63) {
        switch (r->Custom) {
        case CustomVoices::None:
        // Strip gives Custom names to strips only; the program change row goes on to the voice
        // lists.
        case CustomVoices::Strip: break;
        case CustomVoices::Program:
            if (const auto n = customRow(set, p)) return *n;
            return soundText(de);
        case CustomVoices::Program0:
            if (l == 0)
                if (const auto n = customRow(set, p)) return *n;
            return de ? r->CustomSoundDe : r->CustomSoundEn;
        case CustomVoices::Search:
            if (const SoundEntry* e = findVoice(set, QStringLiteral("custom"), m, l, p)) return e->Name;
            return de ? r->CustomSoundDe : r->CustomSoundEn;
        }
    }
    if (m == 121) {
        const QString gm2 = QStringLiteral("gm2");
        if (const SoundEntry* e = findVoice(set, gm2, m, l, p)) return e->Name;
        if (s.AutoProgChange) {
            const SoundEntry* e = findVoice(set, gm2, 121, 0, p);
            return e ? e->Name : QString();
        }
        return gm2VoiceText(de);
    }
    for (const QString& token : r->Voices)
        if (const SoundEntry* e = findVoice(set, token, m, l, p)) return e->Name;
    if (s.AutoProgChange) {
        const SoundEntry* e = findVoice(set, QStringLiteral("xg"), 0, 0, p);
        return e ? e->Name : QString();
    }
    return soundText(de);
}

// Names a kit for the program change row. AutoProgChange is not consulted, so a kit the bank lacks
// gets the unknown text and no fallback.
QString yamahaDrumsChangeName(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program,
                              const NameQuerySettings& s)
{
    const Rules* r = rulesOf(set);
    if (!r) return {};
    const int m = msb, l = lsb, p = program;
    const bool de = s.GermanLanguage;
    if (m == 62 && r->Kits != CustomKits::None) return customKitName(set, *r, l, p, false, de);
    if (const int b = bankIndex(m); b >= 0) {
        const KitBank& bank = r->Row[b];
        // The last argument keeps the full name, including a " - Premium Pack" ending that the
        // strip's name may lose.
        if (const auto n = kitBankName(set, bank, m, l, p, false)) return *n;
        return kitBankText(bank, m, de);
    }
    // Reached by every bank that is neither a kit bank nor a handled custom kit bank.
    return r->OtherKit.isEmpty() ? drumKitText(de) : r->OtherKit;
}

}  // namespace vlx
