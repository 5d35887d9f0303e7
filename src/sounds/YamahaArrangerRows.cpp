// The rows of the Yamaha arrangers, read from data/sounds/yamaha-arrangers.txt.
#include "sounds/GroupedSet.h"
#include "sounds/YamahaArranger.h"
#include "sounds/YamahaNames.h"

#include "core/SectionFile.h"
#include "core/SoundSets.h"
#include "sounds/DataPaths.h"
#include "sounds/SoundLists.h"

#include <QFileInfo>

#include <algorithm>

namespace vlx {

namespace {

// Empty parts are kept, so a part's position always has the same meaning: "a || b" gives "a", "",
// "b". An empty value still gives one empty part, so index 0 exists in every result.
QStringList arrangerParts(const QString& value)
{
    QStringList parts = value.split(u'|');
    for (QString& p : parts) p = p.trimmed();
    return parts;
}

// "table[:cattype[:word]]"
ArrangerTable arrangerTable(const QString& text)
{
    // For example "tab:2:Panel" gives List "tab", CatType 2 and Word "Panel", while "tab" alone
    // keeps CatType -1 and an empty Word.
    ArrangerTable t;
    const QStringList f = text.split(u':');
    t.List = f.value(0).trimmed();
    bool ok = false;
    const int c = f.value(1).trimmed().toInt(&ok);
    // CatType changes only for a real number, so "tab::Panel" sets a word and still applies to all
    // entries.
    if (ok) t.CatType = c;
    // Joining the rest again lets the word itself hold colons.
    t.Word = f.mid(2).join(u':').trimmed();
    return t;
}

// Reads "group | list | words | suffix", the suffix being optional. On false, k may be half
// filled; the caller then refuses the section and does not store it.
bool arrangerKits(const QStringList& p, ArrangerKitTable& k)
{
    if (p.size() < 3) return false;
    k.Group = p[0];
    k.List = p[1];
    // The blank is stored with the suffix, so it can be put straight after a name and an absent
    // suffix adds nothing.
    if (p.size() > 3 && !p[3].isEmpty()) k.Suffix = u' ' + p[3];
    // The words may come in any order. "dashed 127:0-8 126 lsb1=9-12" sets Dashed, adds the ranges
    // {127, 0, 8} and {126, -1, -1}, and puts rows 9 to 12 on LSB 1.
    for (const QString& w : p[2].split(u' ', Qt::SkipEmptyParts)) {
        if (w == QLatin1String("dashed")) {
            k.Dashed = true;
            continue;
        }
        // This has to be tested before the MSB is read, because "lsb1=9-12" is no number and would
        // fail there. The 5 below is the length of "lsb1=".
        if (w.startsWith(QLatin1String("lsb1="))) {
            const QStringList r = w.mid(5).split(u'-');
            if (r.size() != 2) return false;
            k.Lsb1From = r[0].toInt();
            k.Lsb1To = r[1].toInt();
            continue;
        }
        const QStringList mr = w.split(u':');
        bool ok = false;
        const int msb = mr[0].toInt(&ok);
        if (!ok) return false;
        if (mr.size() == 1) {
            k.Ranges.push_back({msb, -1, -1});
            continue;
        }
        const QStringList r = mr[1].split(u'-');
        if (r.size() != 2) return false;
        k.Ranges.push_back({msb, r[0].toInt(), r[1].toInt()});
    }
    return true;
}

// Missing numbers stay 0 and those after the fourth are ignored: "12 64 54" gives {12, 64, 54, 0}.
// A caller that needs exactly four has to count them itself.
std::array<int, 4> arrangerFour(const QString& v)
{
    std::array<int, 4> out{};
    const QStringList f = v.split(u' ', Qt::SkipEmptyParts);
    for (int i = 0; i < 4 && i < f.size(); ++i) out[size_t(i)] = f[i].toInt();
    return out;
}

// "variation 273 | thru 272 | blocks 1-4 | neutral 16 64 47 64 | hit-neutral 12 64 54 64 | thru-releases [label] |
// label-last | ok-insertion-flag"
bool arrangerVoiceEffects(const QStringList& parts, ArrangerVoiceEffects& v)
{
    // Set before anything is checked; a false result makes the caller refuse the section, so a
    // half-read record is not used.
    v.Present = true;
    bool hitNeutral = false;
    for (const QString& part : parts) {
        const QStringList w = part.split(u' ', Qt::SkipEmptyParts);
        const QString key = w.value(0);
        bool ok = true;
        // A missing number arrives as empty text, which toInt reports through ok, so a key without
        // its value fails like a wrong one.
        if (key == QLatin1String("variation")) v.VariationNoEffect = w.value(1).toInt(&ok);
        else if (key == QLatin1String("system")) v.SystemType = w.value(1).toInt(&ok);
        else if (key == QLatin1String("thru")) v.Thru = w.value(1).toInt(&ok);
        else if (key == QLatin1String("blocks")) {
            // "1-4" gives blocks 1 to 4. "3" fails because the second number is missing, and "4-1"
            // fails the order test.
            const QStringList r = w.value(1).split(u'-');
            bool ok2 = false;
            v.FirstBlock = r.value(0).toInt(&ok);
            v.LastBlock = r.value(1).toInt(&ok2);
            ok = ok && ok2 && v.FirstBlock <= v.LastBlock;
        } else if (key == QLatin1String("gate")) v.BlockGate = true;
        else if (key == QLatin1String("neutral") || key == QLatin1String("hit-neutral")) {
            // The key and its four numbers make five words. The count is checked here because
            // arrangerFour would fill a short list with zeros.
            ok = w.size() == 5;
            // Remembered until after the loop, so "hit-neutral" may stand before or after
            // "neutral" without being overwritten by it.
            hitNeutral = hitNeutral || key == QLatin1String("hit-neutral");
            (key == QLatin1String("neutral") ? v.Neutral : v.HitNeutral) = arrangerFour(w.mid(1).join(u' '));
        } else if (key == QLatin1String("thru-releases")) {
            v.ThruReleases = true;
            // The label may be several words; they are joined again with single blanks. Without
            // any, it stays empty.
            v.ReleasedLabel = w.mid(1).join(u' ');
        } else if (key == QLatin1String("label-last")) v.LabelLast = true;
        else if (key == QLatin1String("ok-insertion-flag")) v.OkOnInsertionFlag = true;
        else if (key == QLatin1String("hits-as-kits")) v.HitsAsKits = true;
        else if (key == QLatin1String("legacy-insertion-flag")) v.LegacyMarksInsertion = true;
        else ok = false;
        if (!ok) return false;
    }
    // Without a value of their own the hits reset as the lists do.
    if (!hitNeutral) v.HitNeutral = v.Neutral;
    // "thru" and "blocks" are the two required parts: left out, Thru is still -1 and LastBlock
    // still 0, and the record is refused.
    return v.Thru >= 0 && v.LastBlock > 0;
}

UnknownText arrangerNoText() { return UnknownText{"", ""}; }

// A section of the file into a row.
bool arrangerRow(const Section& section, GroupedSetDesc& d, QString& error)
{
    // Two descriptions grow together: d for the general grouped set, a for what only the arrangers
    // have. Most keys may come in any order, but "files" has to precede the groups, whose file
    // names are built from it at once, and "effects" and "kiteffects" have to follow the group
    // they name.
    auto a = std::make_shared<YamahaArrangerDesc>();
    QString captionDe, captionEn, subkey;
    bool sort = false;
    std::vector<std::pair<QString, QString>> records;
    for (const SectionRow& row : section.Rows) {
        const QString &key = row.Key, &value = row.Value;
        const QStringList p = arrangerParts(value);
        if (key == QLatin1String("code")) a->Code = value.toInt();
        else if (key == QLatin1String("class")) d.ClassName = value;
        else if (key == QLatin1String("caption")) {
            captionDe = p.value(0);
            captionEn = p.value(1);
        } else if (key == QLatin1String("subkey")) subkey = value;
        else if (key == QLatin1String("word")) a->Word = value;
        else if (key == QLatin1String("files")) a->Files = value;
        else if (key == QLatin1String("programs")) a->ProgramBase = value.toInt();
        else if (key == QLatin1String("suffix")) {
            if (value == QLatin1String("tag")) a->Suffix = ArrangerSuffix::Tag;
            else if (value == QLatin1String("default")) a->Suffix = ArrangerSuffix::Default;
            else if (value == QLatin1String("empty")) a->Suffix = ArrangerSuffix::Empty;
            else if (value == QLatin1String("newer")) a->Suffix = ArrangerSuffix::Newer;
            else {
                // An unknown word is refused here, unlike the yes/no keys below, where any other
                // word simply means off.
                error = "suffix " + value;
                return false;
            }
        } else if (key == QLatin1String("sort")) sort = value == QLatin1String("yes");
        else if (key == QLatin1String("params")) a->SixteenParams = value == QLatin1String("sixteen");
        else if (key == QLatin1String("paramsmessage")) a->ParamsMessage = value == QLatin1String("yes");
        else if (key == QLatin1String("eq")) a->Eq = arrangerFour(value);
        else if (key == QLatin1String("kiteq")) {
            a->KitEq = arrangerFour(value);
            // The presence of a "kiteq" row is itself the switch for kit effect data; there is no
            // separate key for it.
            a->KitVoiceData = true;
        } else if (key == QLatin1String("save")) a->SaveHeld = value == QLatin1String("held");
        else if (key == QLatin1String("savemenu")) {
            const QStringList w = value.split(u' ', Qt::SkipEmptyParts);
            d.SaveMenuDash = w.contains(QLatin1String("dash"));
            d.SaveMenuFirst = w.contains(QLatin1String("first"));
        } else if (key == QLatin1String("customsettings")) a->CustomSettings = value == QLatin1String("yes");
        else if (key == QLatin1String("badnumber")) a->BadNumberOpensCategory = value == QLatin1String("category");
        else if (key == QLatin1String("blanklines")) {
            a->BlankLineEnds = value == QLatin1String("end");
            a->LeadingBlanksDropped = value == QLatin1String("drop-leading");
            // "pass" is the accepted word for neither treatment and leaves both flags false.
            if (!a->BlankLineEnds && !a->LeadingBlanksDropped && value != QLatin1String("pass")) {
                error = "blanklines " + value;
                return false;
            }
        }
        else if (key == QLatin1String("shortlines")) a->ShortFieldsText = value == QLatin1String("fields");
        else if (key == QLatin1String("buildorder")) a->BuildOrder = value.split(u' ', Qt::SkipEmptyParts);
        else if (key == QLatin1String("voicefx")) {
            if (!arrangerVoiceEffects(p, a->VoiceEffects)) {
                error = "voicefx " + value;
                return false;
            }
        }
        else if (key == QLatin1String("group")) {
            // The parts are token, label, tables, word and options. The word has to have its place
            // but may be empty, which leaves the group without a user file and a save item; the
            // options may be missing.
            if (p.size() < 4) {
                error = "group " + value;
                return false;
            }
            ArrangerGroup g;
            g.Token = p[0];
            // "a:1+b:2" gives two tables in this order, the first limited to category type 1 and
            // the second to 2.
            for (const QString& t : p[2].split(u'+', Qt::SkipEmptyParts)) g.Tables.push_back(arrangerTable(t));
            g.Word = p[3];
            const QStringList opts = p.value(4).split(u' ', Qt::SkipEmptyParts);
            g.Saves = !opts.contains(QLatin1String("nosave"));
            g.LegacyNameTag = opts.contains(QLatin1String("legacy-nametag"));
            g.Superior = opts.contains(QLatin1String("superior"));
            g.RadioHidden = opts.contains(QLatin1String("hidden"));
            g.OneList = opts.contains(QLatin1String("onelist"));
            SoundGroupDesc sg;
            sg.Token = g.Token;
            sg.LabelDe = sg.LabelEn = p[1];
            sg.BuiltIn = g.Tables.empty() ? QString() : g.Tables.front().List;
            // With Files "_Yamaha_PSR-S900_" and the word "Panel" the name is
            // "_Yamaha_PSR-S900_Panel.txt".
            if (!g.Word.isEmpty()) sg.UserFile = a->Files + g.Word + QStringLiteral(".txt");
            sg.Unknown = arrangerNoText();
            // A bank select belongs to no group by its numbers here: the
            // name queries decide by their own search orders.
            sg.LsbLo = 1;
            // The range 1 to 0 is empty, so no LSB can fall into it.
            sg.LsbHi = 0;
            // Both lists are extended in the same step because index i has to mean the same group
            // in each; the save texts below rely on it.
            d.Groups.push_back(sg);
            a->Groups.push_back(g);
        } else if (key == QLatin1String("effects") || key == QLatin1String("kiteffects")) {
            ArrangerGroup* g = nullptr;
            for (ArrangerGroup& x : a->Groups)
                if (x.Token == p.value(0)) g = &x;
            // The group has to be read already; a token that matches none refuses the section.
            if (!g) {
                error = key + ' ' + value;
                return false;
            }
            // Part 0 is the group token, so the tables start at 1. Further rows for the same group
            // add to its list.
            for (int i = 1; i < p.size(); ++i)
                (key == QLatin1String("effects") ? g->Effects : g->KitEffects).push_back(arrangerTable(p[i]));
        } else if (key == QLatin1String("custom")) {
            if (p.value(0) == QLatin1String("rows")) {
                a->Custom = ArrangerCustom::Rows;
                a->CustomTable = p.value(1);
            } else {
                a->Custom = ArrangerCustom::List;
                a->CustomMinFields = p.value(1).toInt();
                a->CustomSkipShort = p.value(2) == QLatin1String("skip");
                a->CustomTrimNumbers = p.value(3) == QLatin1String("trim");
            }
        } else if (key == QLatin1String("kits")) {
            ArrangerKitTable k;
            if (!arrangerKits(p, k)) {
                error = "kits " + value;
                return false;
            }
            a->Kits.push_back(k);
        } else if (key == QLatin1String("kitlists")) a->KitLists << p;
        else if (key == QLatin1String("customkits")) {
            a->CustomKits = true;
            a->CustomKitGroup = p.value(0);
            // The prefix carries its own blank, so it can stand directly before a name; an empty
            // one stays empty and leaves no stray blank.
            a->CustomKitPrefix = p.value(1).isEmpty() ? QString() : p.value(1) + u' ';
            a->CustomKitSrc = p.value(2);
            a->CustomKitNamesSrc = p.value(3);
            a->CustomKitRowPrefix = p.value(4).isEmpty() ? QString() : p.value(4) + u' ';
        } else if (key == QLatin1String("repairname")) {
            if (value != QLatin1String("first") && value != QLatin1String("repaired")) {
                error = "repairname " + value;
                return false;
            }
            d.RepairKeepsFirstName = value == QLatin1String("first");
        } else if (key == QLatin1String("customkitnumbers")) {
            a->CustomKitNumbersAsWritten = value == QLatin1String("as-written");
        } else if (key == QLatin1String("customkitfile")) {
            a->CustomKitFileTable = value;
        } else if (key == QLatin1String("records")) {
            for (const QString& r : p) {
                const QStringList f = r.split(u' ', Qt::SkipEmptyParts);
                // The pairs "token name" wait here until all groups are known, so this row may
                // stand before them. A part that is not exactly two words is passed over.
                if (f.size() == 2) records.push_back({f[0], f[1]});
            }
        } else {
            // A misspelt key refuses the section, so a setting is not lost silently.
            error = "unknown key " + key;
            return false;
        }
    }
    if (!IsKnownSoundSet(a->Code) || IsGeneralMidiSet(a->Code) || d.ClassName.isEmpty() || a->Groups.empty()) {
        error = "incomplete section " + section.Name;
        return false;
    }
    // Checked after the loop, so the order may be written before the groups and kits it names. A
    // token has to be a group, the Custom kits if the row has them, or a kit table's group with
    // the ending: a "kits" row for "gm2" allows "gm2-kits".
    for (const QString& token : a->BuildOrder)
        if (!(a->CustomKits && token == kArrangerCustomKitsToken) &&
            std::none_of(a->Groups.begin(), a->Groups.end(), [&](const ArrangerGroup& g) { return g.Token == token; }) &&
            std::none_of(a->Kits.begin(), a->Kits.end(),
                         [&](const ArrangerKitTable& k) { return k.Group + kArrangerKitsTokenEnd == token; })) {
            error = "buildorder " + token;
            return false;
        }
    d.Code = a->Code;
    a->Subkey = subkey;
    d.CaptionDe = captionDe;
    d.CaptionEn = captionEn;
    d.OpenerDe = captionDe + QStringLiteral(" Soundset");
    d.OpenerEn = captionDe + QStringLiteral(" sound set");
    d.DrumMsbs = {62, 120, 126, 127};
    for (size_t i = 0; i < d.Groups.size(); ++i) {
        SoundGroupDesc& g = d.Groups[i];
        const ArrangerGroup& ag = a->Groups[i];
        // Groups that do not save, or have no word, keep their save texts unset. So does a saving
        // group whose token is none of the four below.
        if (ag.Saves && !ag.Word.isEmpty()) {
            // The label menu's item.
            const bool newer = a->SaveHeld;
            // The German text is the same for all models; the English one writes "Panel" and
            // "Legacy" with a capital where the entries are saved as held.
            if (ag.Token == QLatin1String("panel")) {
                g.SaveMenuDe = QStringLiteral("Panel-Voices speichern");
                g.SaveMenuEn = newer ? QStringLiteral("save Panel voices") : QStringLiteral("save panel voices");
            } else if (ag.Token == QLatin1String("legacy")) {
                g.SaveMenuDe = QStringLiteral("Legacy-Voices speichern");
                g.SaveMenuEn = newer ? QStringLiteral("save Legacy voices") : QStringLiteral("save legacy voices");
            } else if (ag.Token == QLatin1String("xg")) {
                g.SaveMenuDe = QStringLiteral("XG/GM-Voices speichern");
                g.SaveMenuEn = QStringLiteral("save XG/GM voices");
            } else if (ag.Token == QLatin1String("gm2")) {
                g.SaveMenuDe = QStringLiteral("GM2-Voices speichern");
                g.SaveMenuEn = QStringLiteral("save GM2 voices");
            }
        }
        // If a token is named twice, the later pair wins.
        for (const auto& [token, name] : records)
            if (token == g.Token) g.KitRecordsName = name;
    }
    if (sort) {
        d.SortSubkey = subkey;
        d.SortSetting = QStringLiteral("SortSounds");
        d.SortMenuDe = QStringLiteral("Sounds sortieren");
        d.SortMenuEn = QStringLiteral("Sort sounds");
        d.SortDefault = true;
    }
    // Held by shared pointer, so copies of the row refer to one arranger description instead of
    // duplicating it.
    d.Arranger = a;
    d.OwnNames = &kYamahaArrangerNames;
    return true;
}

}  // namespace

// All or nothing: one bad section empties the whole result. `error` is written only on failure, so
// the caller should pass an empty string to tell the cases apart.
std::vector<GroupedSetDesc> readYamahaArrangerRows(const QString& path, QString* error)
{
    std::vector<GroupedSetDesc> rows;
    const QString name = QFileInfo(path).fileName();
    QStringList lines;
    QString why;
    if (!readListFile(path, lines)) why = SectionFault(name, 0, QStringLiteral("cannot be read"));
    const SectionFile file = ParseSections(lines, name);
    // A read failure is kept in preference to the parser's error, as the parser then had no proper
    // lines to work on.
    if (why.isEmpty()) why = file.Error;
    if (why.isEmpty()) {
        for (const Section& s : file.Sections) {
            GroupedSetDesc d;
            if (!arrangerRow(s, d, why)) {
                // arrangerRow leaves the bare reason in `why`; here it gains the file name and the
                // section's line.
                why = SectionFault(name, s.Line, why);
                break;
            }
            rows.push_back(std::move(d));
        }
    }
    if (!why.isEmpty()) {
        rows.clear();
        if (error) *error = why;
    }
    return rows;
}

namespace {

// Rows and error of one reading are kept together, so the accessors below cannot answer from
// different states of the file.
struct ShippedArrangerRows {
    std::vector<GroupedSetDesc> Rows;
    QString Error;
};

const ShippedArrangerRows& shippedArrangerRows()
{
    // The file is read once, at the first call of any accessor, and the result lives until the
    // program ends. References and pointers to its rows therefore stay valid, and a changed file
    // is seen only after a restart.
    static const ShippedArrangerRows loaded = [] {
        ShippedArrangerRows r;
        r.Rows = readYamahaArrangerRows(shippedDataDir() + QStringLiteral("/sounds/yamaha-arrangers.txt"), &r.Error);
        return r;
    }();
    return loaded;
}

}  // namespace

const std::vector<GroupedSetDesc>& yamahaArrangerDescs() { return shippedArrangerRows().Rows; }

QString yamahaArrangerRowsError() { return shippedArrangerRows().Error; }

// Gives nullptr for a code without a row, and for every code when the file was refused. If two
// rows share a code, the first is found.
const GroupedSetDesc* yamahaArrangerSetDesc(int code)
{
    for (const GroupedSetDesc& d : yamahaArrangerDescs())
        if (d.Code == code) return &d;
    return nullptr;
}

}  // namespace vlx
