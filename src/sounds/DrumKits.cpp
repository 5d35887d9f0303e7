#include "sounds/DrumKits.h"

#include "core/Lang.h"
#include "core/NoteNames.h"
#include "core/SoundSets.h"
#include "sounds/DrumKitCodes.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace vlx {

const QStringList* KitLists::kitList(const QString& name) const
{
    const auto it = Lists.find(name);
    return it == Lists.end() ? nullptr : &it->second;
}

const std::vector<KitRecord>* KitLists::kitRecords(const QString& name) const
{
    const auto it = Records.find(name);
    return it == Records.end() ? nullptr : &it->second;
}

namespace {

// Kits of one lookup: the arguments, the source and what was found.
class Lookup {
public:
    Lookup(int code, const KitSource& src, int8_t msb, int8_t lsb, int8_t patch, bool te200)
        : Family(soundSetInfo(code).Kits), Row(KitCodeOf(code)), Src(src), Msb(msb), Lsb(lsb), P(patch), TE200(te200),
          Prefix(QString::number(patch) + QLatin1Char(' '))
    {
    }

    KitLines run();

private:
    // Group of a line of a combined Yamaha list: the first " SFX ", " GM2 " or
    // " Custom " starts right after a program number of one to three digits.
    enum Group { Plain, SFX, GM2, Custom };
    static Group groupOf(const QString& line)
    {
        for (auto [text, g] : {std::pair{" SFX ", SFX}, std::pair{" GM2 ", GM2}, std::pair{" Custom ", Custom}}) {
            const qsizetype at = line.indexOf(QLatin1String(text));
            if (at >= 1 && at <= 3) return g;
        }
        return Plain;
    }

    const QStringList* list(const char* name) const { return Src.kitList(QString::fromLatin1(name)); }
    const std::vector<KitRecord>* records(const char* name) const { return Src.kitRecords(QString::fromLatin1(name)); }

    // Line i of a list; empty outside it.
    static QString lineAt(const QStringList* l, qsizetype i) { return l && i >= 0 && i < l->size() ? l->at(i) : QString(); }

    // The first line from `from` to `to` (inclusive, -1: the end) that begins
    // with the prefix and, with `groups` given, belongs to one of them.
    QString search(const QStringList* l, qsizetype from = 0, qsizetype to = -1,
                   std::initializer_list<Group> groups = {}) const
    {
        if (!l) return {};
        const qsizetype last = to < 0 ? l->size() - 1 : std::min<qsizetype>(to, l->size() - 1);
        for (qsizetype i = from; i <= last; ++i) {
            const QString& line = l->at(i);
            if (!line.startsWith(Prefix)) continue;
            if (groups.size() && std::find(groups.begin(), groups.end(), groupOf(line)) == groups.end()) continue;
            return line;
        }
        return {};
    }

    // The base of a marked kit: `bases` holds the line for "+", "++" and "+++"
    // (-1: that marker has no base here); a later marker overrides.
    static QString baseOf(const QString& kit, const QStringList* l, std::array<int, 3> bases)
    {
        QString base;
        const QStringList fields = kit.split(QLatin1Char('\t'));
        for (int m = 0; m < 3; ++m)
            if (bases[size_t(m)] >= 0 && fields.contains(QString(m + 1, QLatin1Char('+'))))
                base = lineAt(l, bases[size_t(m)]);
        return base;
    }

    // Marks "+ 0", "+ 0, ++ 1" or "+ 0, ++ 1, +++ 2" of the list the kit came from.
    static std::array<int, 3> marks(int depth) { return {depth >= 1 ? 0 : -1, depth >= 2 ? 1 : -1, depth >= 3 ? 2 : -1}; }

    KitLines inList(const QStringList* l, QString kit, int depth) const { return {kit, baseOf(kit, l, marks(depth))}; }
    KitLines searchIn(const char* name, int depth) const
    {
        const QStringList* l = list(name);
        return inList(l, search(l), depth);
    }
    KitLines lineIn(const char* name, qsizetype i, int depth) const
    {
        const QStringList* l = list(name);
        return inList(l, lineAt(l, i), depth);
    }

    // The first record whose bank select and program match.
    const KitRecord* match(const std::vector<KitRecord>* r, int* index = nullptr) const
    {
        if (!r) return nullptr;
        for (size_t i = 0; i < r->size(); ++i) {
            const KitRecord& k = (*r)[i];
            if (k.CC00 == Msb && k.CC32 == Lsb && k.Patch == P) {
                if (index) *index = int(i);
                return &k;
            }
        }
        return nullptr;
    }
    // The record kits know the marker "+" only.
    static bool plusMarked(const QString& line) { return line.split(QLatin1Char('\t')).contains(QStringLiteral("+")); }
    static QString recordLine(const KitRecord& k) { return "* " + k.Name + '\t' + k.Data; }
    static QString recordBase(const std::vector<KitRecord>* r, size_t i)
    {
        return r && i < r->size() ? QStringLiteral("*\t") + (*r)[i].Data : QString();
    }

    KitLines oneList() const;
    KitLines twoLists() const;
    KitLines soundCanvas() const;
    KitLines yamahaGroups() const;
    KitLines yamahaDrumSets() const;
    KitLines yamahaKitLists() const;
    KitLines yamahaRecords() const;
    KitLines customKit() const;
    KitLines korgUserBanks() const;
    KitLines korgRecords() const;
    KitLines roland() const;
    KitLines integra7() const;
    KitLines yamahaSynth() const;
    KitLines gemMap() const;
    KitLines drumRecords() const;
    KitLines kronos() const;

    const KitFamily Family;
    const KitCode& Row;
    const KitSource& Src;
    const int Msb, Lsb, P;
    const bool TE200;
    const QString Prefix;
};

KitLines Lookup::run()
{
    switch (Family) {
    case KitFamily::OneList: return oneList();
    case KitFamily::TwoLists: return twoLists();
    case KitFamily::SoundCanvas: return soundCanvas();
    case KitFamily::YamahaGroups:
    case KitFamily::YamahaGroupsGm2Apart: return yamahaGroups();
    case KitFamily::YamahaDrumSetsTyros2:
    case KitFamily::YamahaDrumSetsS900: return yamahaDrumSets();
    case KitFamily::YamahaKitLists: return yamahaKitLists();
    case KitFamily::YamahaRecords: return yamahaRecords();
    case KitFamily::KorgUserBanks:
    case KitFamily::KorgUserBank:
    case KitFamily::KorgExpansionBanks:
    case KitFamily::KorgXmsBanks:
    case KitFamily::KorgXgBanks: return korgUserBanks();
    case KitFamily::KorgRecords: return korgRecords();
    case KitFamily::RolandFantom:
    case KitFamily::RolandSonicCell:
    case KitFamily::RolandJunoStage:
    case KitFamily::RolandSd50:
    case KitFamily::RolandBk9: return roland();
    case KitFamily::RolandIntegra7: return integra7();
    case KitFamily::YamahaSynth: return yamahaSynth();
    case KitFamily::GemMap: return gemMap();
    case KitFamily::FixedKit: return P == 29 ? lineIn("DrumSets", 0, 0) : KitLines{};
    case KitFamily::DrumRecords: return drumRecords();
    case KitFamily::Kronos: return kronos();
    }
    return {};
}

KitLines Lookup::oneList() const
{
    KitLines k = searchIn(Row.List, Row.Depth);
    // The Limex HQ sets fall back to the Tradition Exclusiv 200 kit when the
    // setting asks for it; the TR521 always does.
    if (k.Kit.isEmpty() && (Row.Te200 == Te200Use::Always || (TE200 && Row.Te200 == Te200Use::WhenAsked)))
        k.Kit = lineAt(list("TE200DrumSets"), 0);
    return k;
}

KitLines Lookup::twoLists() const
{
    const bool selected = (Row.Select == 'L' ? Lsb : Msb) == Row.SelectValue;
    return selected ? searchIn(Row.List, Row.Depth) : searchIn(Row.Other, Row.OtherDepth);
}

KitLines Lookup::soundCanvas() const
{
    // Bank select LSB 1 .. Maps - 1 picks its map, every other value the last one.
    static constexpr const char* kMaps[] = {"DrumSet1", "DrumSet2", "DrumSet3", "DrumSet4"};
    static constexpr int kDepth[] = {1, 1, 2, 3};
    const int map = Lsb >= 1 && Lsb < Row.Maps ? Lsb : Row.Maps;
    return searchIn(kMaps[map - 1], kDepth[map - 1]);
}

KitLines Lookup::yamahaDrumSets() const
{
    const bool tyros2 = Family == KitFamily::YamahaDrumSetsTyros2;
    const QStringList* l = list("DrumSets");
    if (tyros2 && Msb == 62) return inList(l, search(l, 0, -1, {Custom}), 1);
    if (Msb == 120) {
        const QString kit = search(l, 0, -1, {GM2});
        // the list's GM2 standard kit is the base
        return {kit, tyros2 ? baseOf(kit, l, {14, -1, -1}) : baseOf(kit, l, {-1, 19, -1})};
    }
    if (Msb == 126) return {search(l, 0, -1, {SFX}), {}};
    return inList(l, tyros2 ? search(l, 0, -1, {Plain}) : search(l, 0, -1, {Plain, Custom}), 1);
}

KitLines Lookup::yamahaGroups() const
{
    const QStringList* l = list("DrumSet");
    if (Msb == 126) return inList(l, search(l, 0, -1, {SFX}), 1);
    if (Family == KitFamily::YamahaGroupsGm2Apart) {
        if (Msb == 120) return inList(l, search(l, 0, -1, {GM2}), 1);
        return inList(l, search(l, 0, -1, {Plain, Custom}), 1);
    }
    return inList(l, search(l, 0, -1, {Plain, GM2, Custom}), 1);
}

KitLines Lookup::yamahaKitLists() const
{
    if (Msb == 62) {
        if (Row.CustomKits) return customKit();
        if (Row.CustomKitList) return P <= 19 ? searchIn("CustomDrumKits", 1) : KitLines{};
    }
    if (Msb == 120) return searchIn("GM2DrumSets", 1);
    if (Msb == 126) return searchIn("SFXDrumKits", 0);
    return searchIn("DrumKits", 1);
}

KitLines Lookup::yamahaRecords() const
{
    if (Msb == 62) return customKit();
    const auto* gm2 = records("GM2Drums");
    if (Msb == 120) {
        if (!gm2) return {};
        for (const KitRecord& k : *gm2)
            if (k.Patch == P) return {recordLine(k), plusMarked(recordLine(k)) ? recordBase(gm2, 0) : QString()};
        return {};
    }
    const auto* panel = records("PanelDrums");
    const auto* legacy = records("LegacyDrums");
    const KitRecord* k = match(panel);
    if (!k) k = match(legacy);
    if (!k) return {};
    const QString line = recordLine(*k);
    return {line, plusMarked(line) ? recordBase(records(Row.RecordBase), size_t(Row.RecordBaseLine)) : QString()};
}

KitLines Lookup::customKit() const
{
    const auto* custom = records("CustomDrums");
    const KitRecord* rec = match(custom);
    if (!rec) return {};
    const QString name = rec->Name;
    const QStringList* names = list("CustomDrumNames");
    if (!names || names->isEmpty()) return {"x " + name, {}};
    for (const QString& line : *names) {
        if (!line.startsWith(name)) continue;
        const qsizetype ref = line.indexOf(QLatin1String("\t##"));
        if (ref < 0) return {"x " + line, {}};
        const QString number = line.mid(ref + 3);
        if (!Row.CustomKits) {  // the number is a panel kit's program
            bool ok = false;
            const int p = number.trimmed().toInt(&ok);
            const auto* panel = records("PanelDrums");
            if (!panel) return {};
            for (const KitRecord& k : *panel)
                if (k.CC00 == 127 && k.CC32 == 0 && k.Patch == (ok ? p : 0)) {
                    const QString kit = "* " + name + '\t' + k.Data;
                    return {kit, plusMarked(kit) ? recordBase(records("LegacyDrums"), 2) : QString()};
                }
            return {};
        }
        const QStringList* kits = list(Row.CustomKits);
        if (!kits) return {};
        const QString key = number + QLatin1Char(' ');
        for (const QString& k : *kits) {
            if (!k.startsWith(key)) continue;
            const qsizetype tab = k.indexOf(QLatin1Char('\t'));
            const QString kit = "x " + name + '\t' + (tab < 0 ? QString() : k.mid(tab + 1));
            return {kit, baseOf(kit, kits, {0, -1, -1})};
        }
        return {};
    }
    return {};
}

KitLines Lookup::korgUserBanks() const
{
    if (Family == KitFamily::KorgXmsBanks) {
        const char* bank = Lsb == 64 ? "User_DrumSets" : Lsb == 68 ? "XMS1_DrumSets" : Lsb == 70 ? "XMS2_DrumSets" : nullptr;
        if (!bank) return searchIn("DrumSets", 3);
        // every matching line becomes the kit in turn; a marked one makes
        // line 0 the base, and the base stays once set
        const QStringList* l = list(bank);
        KitLines k;
        if (!l) return k;
        for (const QString& line : *l) {
            if (!line.startsWith(Prefix)) continue;
            k.Kit = line;
            if (!baseOf(line, l, {0, 0, 0}).isEmpty()) k.Base = lineAt(l, 0);
        }
        return k;
    }
    if (Family == KitFamily::KorgExpansionBanks) {
        if (Lsb == 64) return lineIn("DrumSetUser", P, 1);
        if (Lsb == 68) return lineIn("DrumSetEXB1", P, 1);
        if (Lsb == 70) return lineIn("DrumSetEXB2", P, 1);
        return searchIn("DrumSet", 3);
    }
    if (Family == KitFamily::KorgUserBank) return Lsb == 64 ? lineIn("DrumSetUser", P, 1) : searchIn("DrumSet", 3);
    if (Family == KitFamily::KorgXgBanks) {
        if (Msb == 127) return searchIn("XG_DrumSets", 3);
        if (Lsb == 64) return lineIn("User_DrumSets", P, 1);
        return searchIn(P >= 64 ? "Extra_DrumSets" : "GM2_DrumSets", 3);
    }
    // KitFamily::KorgUserBanks
    if (Lsb == 64) return lineIn("User_DrumSets", P <= 63 ? P : 0, 1);
    return searchIn("GM2_DrumSets", 3);
}

KitLines Lookup::korgRecords() const
{
    const QStringList* user = list("User_DrumNames");
    const bool twoBanks = Row.SecondUserBank;
    if (Lsb == 64 || (twoBanks && Lsb == 65)) {
        const QString kit = lineAt(user, P + (Lsb == 65 ? 128 : 0));
        return {kit, baseOf(kit, user, {0, -1, -1})};
    }
    std::vector<std::pair<const char*, const char*>> order = {{"FactoryDrums", "Factory_DrumNames"}};
    if (Row.Musikant) order.push_back({"MusikantDrums", "Musikant_DrumNames"});
    order.push_back({"LegacyDrums", "Legacy_DrumNames"});
    order.push_back({"GMXGDrums", "GMXG_DrumNames"});
    for (auto [recs, names] : order) {
        int i = -1;
        if (!match(records(recs), &i)) continue;
        const QString kit = lineAt(list(names), i);
        return {kit, baseOf(kit, list("GMXG_DrumNames"), {0, 1, 6})};
    }
    return {};
}

KitLines Lookup::roland() const
{
    switch (Family) {
    case KitFamily::RolandFantom: {
        if (Msb != 86) return searchIn("GM2_DrumSets", 0);
        return searchIn(Lsb == 0 ? "User_DrumSets" : Lsb == 32 ? "Card_DrumSets" : Lsb == 64 ? "Presets_DrumSets" : "GM2_DrumSets", 0);
    }
    case KitFamily::RolandSonicCell:
    case KitFamily::RolandJunoStage: {
        if (Msb == 86) {
            if (P > 31) return {};
            QString kit = lineAt(list("DrumSets"), P);
            if (Family == KitFamily::RolandJunoStage && Lsb == 0 && !kit.isEmpty()) {
                const qsizetype blank = kit.indexOf(QLatin1Char(' '));
                kit.insert(blank < 0 ? kit.size() : blank + 1, QStringLiteral("User "));
            }
            return {kit, {}};
        }
        if (Msb == 92) return {QStringLiteral("SRX Rhythm ") + QString::number(P + 1), {}};
        const QStringList* l = list("DrumSets");
        return {search(l, 0, -1, {GM2}), {}};
    }
    case KitFamily::RolandSd50: {
        const QStringList* l = list("DrumSets");
        if (Msb == 86) return {search(l, 0, 13), {}};
        if (Msb == 120) return {search(l, 14), {}};
        return {};
    }
    case KitFamily::RolandBk9: {
        const KitRecord* k = match(records("DrumsArr"));
        if (!k) return {};
        if (Lsb == 5) return {lineAt(list("DrumSets5"), P), {}};
        return {k->CatIndex < 32 ? lineAt(list("DrumSets"), k->CatIndex) : lineAt(list("DrumSets2"), k->CatIndex - 32), {}};
    }
    default: return {};
    }
}

KitLines Lookup::integra7() const
{
    struct Bank {
        int Msb, Lsb, Last, Offset;
        const char* List;
        bool Base;
    };
    static constexpr Bank kBanks[] = {
        {86, 0, 31, 64, "UserDrumSets", true},       {86, 64, 13, 0, "PCM_DrumSets", false},
        {88, 0, 63, 0, "UserDrumSets", true},        {88, 64, 31, 0, "SuperNATURAL_DrumSets", false},
        {88, 101, 6, 0, "ExSN6_DrumSets", false},    {92, 0, 78, 0, "SRX01_DrumSets", true},
        {92, 2, 11, 0, "SRX03_DrumSets", false},     {92, 4, 33, 0, "SRX05_DrumSets", false},
        {92, 7, 4, 0, "SRX06_DrumSets", false},      {92, 11, 10, 0, "SRX07_DrumSets", false},
        {92, 15, 20, 0, "SRX08_DrumSets", false},    {92, 19, 11, 0, "SRX09_DrumSets", false},
        {96, 0, 18, 0, "ExPCM_HQ_DrumSets", false},
    };
    if (Msb != 86 && Msb != 88 && Msb != 92 && Msb != 96) return searchIn("GM2_DrumSets", 0);
    for (const Bank& b : kBanks)
        if (b.Msb == Msb && b.Lsb == Lsb)
            return P >= 0 && P <= b.Last ? lineIn(b.List, P + b.Offset, b.Base ? 1 : 0) : KitLines{};
    return {};
}

KitLines Lookup::yamahaSynth() const
{
    if (Lsb == 32) {
        if (P >= Row.FirstGmKit) return {search(list("GM_DrumSets"), 1), {}};
        return searchIn("Presets_DrumSets", 0);
    }
    if (Lsb == 40) return searchIn("User_DrumSets", 0);
    return lineIn("GM_DrumSets", 0, 0);
}

KitLines Lookup::gemMap() const
{
    const QStringList* l = list("DrumSet");
    const auto* map = records("Map1");
    qsizetype line = 104;  // the GM2 standard kit of the built-in list
    if (map)
        for (size_t j = 0; j < map->size(); ++j)
            if ((*map)[j].CC00 == Msb && (*map)[j].CC32 == P) {
                line = qsizetype(j);
                break;
            }
    return inList(l, lineAt(l, line), 1);
}

KitLines Lookup::drumRecords() const
{
    const KitRecord* k = match(records("DrumsArray"));
    return k ? KitLines{recordLine(*k), {}} : KitLines{};
}

constexpr const char* kKronosKits[78] = {
    "Trance Kit", "House Kit", "Hard House Kit", "Psycho/Chill Kit", "Hip Hop Kit", "Mashed Kit", "Tricki Kit",
    "Electro Rock Kit", "Nu Style Kit", "Insane FX Kit", "Drum'n'Bass Kit", "Studio Standard Kit (Mono)",
    "Acoustic Pop Kit (Mono)", "Wild Rock Kit (Mono)", "New Processed Kit (Mono)", "Jazz/Brush Kit (Mono)",
    "Funk Kit (Mono)", "Orch./Ethnic Kit (Mono)", "Original Perc Kit (Mono)", "Brazilian Perc Kit (Mono)",
    "Cuban Perc Kit (Mono)", "Studio Standard Kit", "Acoustic Pop Kit", "Wild Rock Kit", "New Processed Kit",
    "Jazz/Brush Kit", "Funk Kit", "Orch./Ethnic Kit", "Original Perc. Kit", "Brazilian Perc. Kit",
    "Cuban Perc. Kit", "Conga Variation Kit", "Misc. Perc. Kit", "Rap/Gospel Hits", "DJ Set",
    "Industry/Vocoder Set", "Vinyl Loop Kit", "BD/SD/Cym Kit 1", "BD/SD/Cym Kit 2", "Cymbal Kit",
    "JazzAmbi Kit Dry", "JazzAmbi Kit Amb1", "JazzAmbi Kit Amb2", "JazzAmbi Kit Amb3", "RockAmbi Kit SnOn Dry",
    "RockAmbi Kit SnOn Amb1", "RockAmbi Kit SnOn Amb2", "RockAmbi Kit SnOn Amb3", "RockAmbi Kit SnOff Dry",
    "RockAmbi Kit SnOff Amb1", "RockAmbi Kit SnOff Amb2", "RockAmbi Kit SnOff Amb3", "Human Beat Box Kit",
    "Urban Hip Hop Kit", "R&B Kit", "NuHop Kit", "Granular Acid Kit", "Granular 80008 Kit",
    "Granular 90009 Kit", "Tekno Klub Kit", "Mad Analog Kit", "Acoustik Freak Kit", "Middle East Perc. Kit",
    "Cajon Kit", "Djembe Kit", "Darabukka 9\" Kit", "Darabukka 10\" Kit", "Darabukka Perc. Kit",
    "Tar Perc. Kit", "Daf 21\" Perc. Kit", "Daf 16\" Perc. Kit", "Bendir 14\" Perc. Kit",
    "Doyra 15\" Perc. Kit", "Tabil Perc. Kit", "Rek Perc. Kit 1", "Rek Perc. Kit 2", "Sagat Perc. Kit 1",
    "Sagat Perc. Kit 2",
};

KitLines Lookup::kronos() const
{
    if (Msb == 120) return searchIn("GM2_DrumSets", 0);
    const int k = Src.kronosKitIndex(Msb, Lsb, P);
    if (k < 0 || k > 77) return {};
    const QStringList* notes = list(qPrintable(QStringLiteral("Drumset%1").arg(k, 2, 10, QLatin1Char('0'))));
    return {QStringLiteral("x ") + QString::fromUtf8(kKronosKits[k]) + '\t' + (notes ? notes->join('\n') : QString()), {}};
}

// The note rule: "note name" sets the note's name unless the name is "-";
// a line without a blank, with no number or one outside 0..127 is skipped.
void applyNotes(const QStringList& lines, std::array<QString, 128>& names)
{
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0) continue;
        bool ok = false;
        const int note = line.left(blank).toInt(&ok);
        if (!ok || note < 0 || note > 127) continue;
        const QString name = line.mid(blank + 1);
        if (name != QLatin1String("-")) names[size_t(note)] = name;
    }
}

QStringList splitKit(const QString& line)
{
    static const QRegularExpression breaks(QStringLiteral("[\t\r\n]"));
    return line.split(breaks);
}

}  // namespace

KitLines FindDrumKit(int code, const KitSource* source, int8_t msb, int8_t lsb, int8_t patch, bool limexTE200)
{
    if (!source || !IsKnownSoundSet(code)) return {};
    return Lookup(code, *source, msb, lsb, patch, limexTE200).run();
}

DrumKitNames DrumNamesFromKit(const KitLines& kit, const DrumNameSettings& s)
{
    DrumKitNames out;
    for (int n = 0; n < 128; ++n) out.Names[size_t(n)] = '"' + NoteName(n, s.UseGermanChords) + '"';
    if (kit.Kit.isEmpty()) {
        out.KitName = tr2(s.GermanLanguage, QStringLiteral("Unbekanntes Drum Kit"), QStringLiteral("Unknown drum set"));
        return out;
    }
    out.Found = true;
    if (!kit.Base.isEmpty()) applyNotes(splitKit(kit.Base), out.Names);
    const QStringList lines = splitKit(kit.Kit);
    const QString& head = lines.front();
    const qsizetype blank = head.indexOf(QLatin1Char(' '));
    out.KitName = blank < 0 ? head : head.mid(blank + 1);
    // the marker has no blank, so the note rule passes over it
    applyNotes(lines, out.Names);
    return out;
}

DrumKitNames ReadDrumNames(int code, const KitSource* source, int8_t msb, int8_t lsb, int8_t patch,
                           const DrumNameSettings& s)
{
    return DrumNamesFromKit(FindDrumKit(code, source, msb, lsb, patch, s.LimexTE200), s);
}

}  // namespace vlx
