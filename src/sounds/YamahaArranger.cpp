// Building the voice groups of a Yamaha arranger: the voice tables or the
// user's list files, the effect data beside the Panel and Legacy voices,
// the kits, the Custom voices; and the lines a group's save writes.
#include "sounds/YamahaArranger.h"

#include "core/EffectModelTable.h"
#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/SoundLists.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace vlx {

namespace {

using C = ListColumn;

// The empty result for "panel", "custom" and other tokens tells voiceLayout to leave the remark
// rules alone. Saving compares a name's bracketed word with this same spelling, so both directions
// depend on it.
QString arrangerGroupWord(const QString& token)
{
    if (token == QLatin1String("legacy")) return QStringLiteral("Legacy");
    if (token == QLatin1String("xg")) return QStringLiteral("XG");
    if (token == QLatin1String("gm2")) return QStringLiteral("GM2");
    return {};
}

// The layout of a voice group's lines.
ListLayout voiceLayout(const YamahaArrangerDesc& a, const ArrangerGroup& g)
{
    // Remark is the sixth column but MinFields is 5, so a line without it still counts as
    // complete. Short lines and bad numbers follow different policies: the first is Stop, the
    // second only Skip.
    ListLayout l{.Columns = {C::Category, C::Name, C::Msb, C::Lsb, C::Program, C::Remark},
                 .MinFields = 5,
                 .ProgramBase = a.ProgramBase,
                 .ShortLine = BadLinePolicy::Stop,
                 .BadNumber = BadLinePolicy::Skip,
                 .BadNumberOpensCategory = a.BadNumberOpensCategory,
                 .BlankLineIsShort = a.BlankLineEnds,
                 .CountAfterLeadingBlanks = a.LeadingBlanksDropped,
                 .Tail = " beim Import der " + g.Word + " Sounds für " + a.Word};
    const QString word = arrangerGroupWord(g.Token);
    if (word.isEmpty()) return l;
    // The suffix decides which lines get the group's word: those with an empty sixth field, those
    // without one, both or neither. Tag adds nothing to the layout, and Default covers both cases.
    switch (a.Suffix) {
    case ArrangerSuffix::Tag: break;
    case ArrangerSuffix::Default:
        l.RemarkWhenEmpty = l.RemarkWhenAbsent = word;
        l.AbsentRemarkAlways = true;
        break;
    case ArrangerSuffix::Empty: l.RemarkWhenEmpty = word; break;
    // For Newer, five-column lines get the word in the legacy group alone; in XG and GM2 groups
    // only an empty sixth field is filled.
    case ArrangerSuffix::Newer:
        l.RemarkWhenEmpty = word;
        if (g.Token == QLatin1String("legacy")) l.RemarkWhenAbsent = word;
        break;
    }
    return l;
}

// The text ends in a blank because the line number is put straight after it: 5 gives "Weniger als
// 5 Felder in Zeile ", then for example "12".
QString shortFieldsPrefix(int fields) { return QStringLiteral("Weniger als %1 Felder in Zeile ").arg(fields); }

// Custom lines carry no MSB column. Each voice gets MSB 63 from the layout, so the fields are
// category, name, LSB and program.
ListLayout customLayout(const YamahaArrangerDesc& a)
{
    ListLayout l{.Columns = {C::Category, C::Name, C::Lsb, C::Program},
                 .MinFields = a.CustomMinFields,
                 .FixedMsb = 63,
                 .ShortLine = a.CustomSkipShort ? BadLinePolicy::Skip : BadLinePolicy::Stop,
                 .BadNumber = BadLinePolicy::Skip,
                 .BadNumberOpensCategory = a.BadNumberOpensCategory,
                 .BlankLineIsShort = a.BlankLineEnds,
                 .CountAfterLeadingBlanks = a.LeadingBlanksDropped,
                 .TrimNumbers = a.CustomTrimNumbers,
                 .Tail = " beim Import der Custom Sounds für " + a.Word};
    if (a.ShortFieldsText) l.Short.Prefix = shortFieldsPrefix(a.CustomMinFields);
    // This replaces the whole message and must stay after the prefix set above. A model that skips
    // short lines gets the field-count prefix whether or not ShortFieldsText is set.
    if (a.CustomSkipShort)
        l.Short = LineMessage{.Prefix = shortFieldsPrefix(a.CustomMinFields),
                              .ShowLine = true,
                              .OfTotal = true,
                              .QuoteLine = true};
    return l;
}

// A failed read is reported in messages only; the caller gets whatever lines there are and goes on
// building, so one missing table does not stop the set.
QStringList arrangerTableLines(int code, const QString& list, const QString& shippedDir, bool german,
                               QStringList& messages)
{
    QStringList lines;
    const QString path = builtInListPath(code, list, shippedDir);
    if (!readListFile(path, lines))
        messages << u'"' + path + u'"' +
                        (german ? QStringLiteral(" fehlt oder ist beschädigt!") : QStringLiteral(" is missing or damaged!"));
    return lines;
}

// The bank and program of a voice line (fields 3 to 5), for matching
// Superior and Premium lines.
QString voiceKey(const QString& line)
{
    // A short line gives an empty key, which the caller passes over. Keys are compared as text
    // after trimming, so a bank and program of 0, 112 and 1 give "0/112/1", and a field written
    // "00" would not match "0".
    const QStringList f = splitListFields(line);
    return f.size() < 5 ? QString() : f[2].trimmed() + u'/' + f[3].trimmed() + u'/' + f[4].trimmed();
}

// The Genos Panel tables: each Superior line takes the place of the first
// Premium line of the same bank and program not yet taken.
QStringList withoutReplacedPremium(const std::vector<std::pair<QStringList, int>>& tables)
{
    QStringList out;
    std::vector<bool> dropped;
    // Points into the caller's vector. The loops bind by reference, so the address comparison at
    // the end recognises the Premium table; binding copies there would break it.
    const QStringList* premium = nullptr;
    for (const auto& [lines, cat] : tables)
        if (cat == 1) premium = &lines;
    if (premium) dropped.assign(size_t(premium->size()), false);
    for (const auto& [lines, cat] : tables) {
        // Without a Premium table no line can be dropped, and the result is all tables joined in
        // their order.
        if (cat != 2 || !premium) continue;
        for (const QString& s : lines) {
            const QString key = voiceKey(s);
            if (key.isEmpty()) continue;
            for (qsizetype i = 0; i < premium->size(); ++i)
                if (!dropped[size_t(i)] && voiceKey((*premium)[i]) == key) {
                    // Marking the line makes a second Superior line with the same key take the
                    // next Premium line with it. Two Superior lines on "0/112/1" thus remove two
                    // Premium lines, if there are that many.
                    dropped[size_t(i)] = true;
                    break;
                }
        }
    }
    // Superior lines stay where their own table puts them; they are not moved into the gaps. Only
    // the marked Premium lines are left out.
    for (const auto& [lines, cat] : tables) {
        if (&lines == premium) {
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (!dropped[size_t(i)]) out << lines[i];
        } else {
            out << lines;
        }
    }
    return out;
}

// The kind of a Genos Panel category, by how its name begins (a user's
// "My Premium Pianos" is an ordinary category and takes the ordinary data).
int catTypeOf(const QString& category)
{
    // The values 1 and 2 must agree with the CatType of the tables in the description, since
    // applyEffectTable compares the two directly. The test is case-sensitive.
    if (category.startsWith(QLatin1String("Premium"))) return 1;
    if (category.startsWith(QLatin1String("Superior"))) return 2;
    return 0;
}

// The values a voice or kit keeps where no effect line matches it, or where a matching line ends
// early.
YamahaVoiceData defaultVoiceData(const YamahaArrangerDesc& a, bool kit)
{
    YamahaVoiceData v;
    const EffectModelDesc* m = EffectModel(a.Code);
    // Type falls back to 0 when the model has no effect description or its ThruIndex is negative.
    v.Type = m && m->ThruIndex >= 0 ? m->ThruIndex : 0;
    // The four equalizer values are read by position: bass frequency, bass gain, treble frequency,
    // treble gain.
    const std::array<int, 4>& eq = kit ? a.KitEq : a.Eq;
    v.BassFreq = eq[0];
    v.BassGain = eq[1];
    v.TrebleFreq = eq[2];
    v.TrebleGain = eq[3];
    return v;
}

// A row of a voice list by its bank select MSB, LSB and program.
using KeyRow = std::pair<std::array<int, 3>, size_t>;

// One effect table onto the entries (or kits) of a group: each line to the
// first entry of its bank and program (of the table's kind), later lines
// winning; a line is given up at its first field that is no number.
void applyEffectTable(const YamahaArrangerDesc& a, const ArrangerTable& t, const QStringList& lines,
                      const std::vector<KeyRow>& rowsOf, const std::vector<int>* catTypes,
                      std::vector<YamahaVoiceData>& data, QStringList& messages)
{
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.trimmed().isEmpty()) continue;
        const QStringList f = splitListFields(line);
        if (f.size() < 3) continue;
        const auto m = readListNumber(f[0]), l = readListNumber(f[1]), p = readListNumber(f[2]);
        // Without a complete key the line cannot be assigned, so it is passed over without a
        // message.
        if (!m || !l || !p) continue;
        int target = -1;
        const std::array<int, 3> key{*m, *l, *p};
        // Row number 0 makes the search key sort before or equal to each row of that bank and
        // program, so the search lands on the first one. This needs the order made by sortedRows.
        auto row = std::lower_bound(rowsOf.begin(), rowsOf.end(), KeyRow{key, 0});
        for (; row != rowsOf.end() && row->first == key; ++row) {
            const size_t i = row->second;
            // A negative CatType accepts any kind, and so does a null catTypes, as passed for
            // kits. Otherwise the search moves on to the next row with the same key: a Superior
            // table passes over a Premium voice on that program.
            if (t.CatType >= 0 && catTypes && (i >= catTypes->size() || (*catTypes)[i] != t.CatType)) continue;
            target = int(i);
            break;
        }
        if (target < 0) continue;
        YamahaVoiceData& v = data[size_t(target)];
        // Writes to its target only on success. If field 7 is readable and field 8 is not, Ctrl91
        // has the new value while Ctrl93 and the later fields keep theirs.
        auto number = [&](int field, int& out) {
            if (field >= f.size()) return false;
            const auto x = readListNumber(f[field]);
            if (!x) return false;
            out = *x;
            return true;
        };
        if (!number(7, v.Ctrl91) || !number(8, v.Ctrl93) || !number(9, v.Type)) continue;
        // A line may end after the effect type; parameters and equalizer then keep the values they
        // had.
        if (f.size() <= 10) continue;
        const QString cell = f[10].trimmed();
        if (a.SixteenParams && cell.contains(u';')) {
            const QStringList values = cell.split(u';');
            // The list is read into a copy first, so 15 values or one unreadable value leave the
            // voice's parameters untouched. The equalizer fields after it are still read in that
            // case.
            std::array<int, 16> params{};
            bool ok = values.size() == 16;
            for (int i = 0; ok && i < 16; ++i) {
                const auto x = readListNumber(values[i]);
                ok = bool(x);
                if (ok) params[size_t(i)] = *x;
            }
            if (ok)
                v.Params = params;
            else if (a.ParamsMessage)
                messages << QStringLiteral("Fehler in Zeile %1 beim Import der DSPs bei ").arg(n + 1) + t.Word +
                                QStringLiteral(" für ") + a.Word + u'\r' + listLineForMessage(line);
        } else {
            // A single number sets parameter 9 alone. An unreadable one also gives up the
            // equalizer fields of the line.
            const auto x = readListNumber(cell);
            if (!x) continue;
            // Clears what an earlier line may have set, so a single value is not mixed with the
            // rest of an older list of sixteen.
            if (a.SixteenParams) v.Params.fill(-1);
            v.Params[9] = *x;
        }
        if (!number(11, v.BassFreq) || !number(12, v.BassGain) || !number(13, v.TrebleFreq) ||
            !number(14, v.TrebleGain))
            continue;
    }
}

// The rows sorted by bank and program, each key's rows in list order: a
// user list may be long, and each line of an effect table looks up one key.
std::vector<KeyRow> sortedRows(std::vector<KeyRow> rows)
{
    // Pairs compare by key and then by row number. That second part keeps duplicates in list order
    // without a stable sort.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The row number stored with each key is the entry's index, which is also its index in CatTypes
// and VoiceData. Call this after the sound table is final, as reordering entries would make the
// keys point to other voices.
std::vector<KeyRow> entryKeys(const SoundTable& t)
{
    std::vector<KeyRow> rows;
    rows.reserve(t.Entries.size());
    // The cast to int8_t makes values above 127 negative: 255 becomes -1 and does not match a
    // table line that says 255.
    for (const SoundEntry& e : t.Entries)
        rows.push_back({{int8_t(e.CC00), int8_t(e.CC32), int8_t(e.Patch)}, rows.size()});
    return sortedRows(std::move(rows));
}

// The row number is the kit's index in the group's kit list and in KitVoiceData, so the keys are
// made after the Custom kits have been added.
std::vector<KeyRow> kitKeys(const std::vector<KitRecord>& kits)
{
    std::vector<KeyRow> rows;
    rows.reserve(kits.size());
    for (const KitRecord& k : kits) rows.push_back({{k.CC00, k.CC32, k.Patch}, rows.size()});
    return sortedRows(std::move(rows));
}

// The rows of one kit table.
void readKitTable(const ArrangerKitTable& k, const QStringList& lines, std::vector<KitRecord>& kits)
{
    // r counts every line of the table, also those that give no kit. Ranges, Lsb1From and Lsb1To
    // therefore mean line positions from 0, and removing an unreadable line from a table would
    // shift the banks of those below.
    for (qsizetype r = 0; r < lines.size(); ++r) {
        const auto e = parseKitEntry(lines[r], k.Dashed ? KitHead::Dashed : KitHead::Program);
        if (!e) continue;
        KitRecord rec;
        rec.Name = e->Name + k.Suffix;
        rec.CC00 = e->CC00;
        rec.CC32 = e->CC32;
        rec.Patch = e->Patch;
        // These heads take their bank from the position of the line, replacing what the parser
        // returned.
        if (!k.Dashed) {
            rec.CC00 = -1;
            for (const auto& [msb, from, to] : k.Ranges)
                if (from < 0 || (r >= from && r <= to)) {
                    rec.CC00 = msb;
                    break;
                }
            // A line outside all ranges has no bank and gives no kit.
            if (rec.CC00 < 0) continue;
            rec.CC32 = r >= k.Lsb1From && r <= k.Lsb1To ? 1 : 0;
        }
        const qsizetype tab = lines[r].indexOf(u'\t');
        rec.Data = tab < 0 ? QString() : lines[r].mid(tab + 1);
        // The list is shared by all kit tables of the group, so the index runs on from one table
        // to the next.
        rec.CatIndex = int(kits.size());
        kits.push_back(rec);
    }
}

// The Custom kits: the user's file, else the model's built-in pair.
void readCustomKits(const YamahaArrangerDesc& a, const QStringList& lines, std::vector<KitRecord>& kits,
                    QStringList& messages)
{
    // Reads name, LSB and program from each line. Kits already read stay when a later line fails.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.trimmed().isEmpty()) continue;
        const QStringList f = splitListFields(line);
        // The message after its "... in Zeile ": the line number, the context, the line.
        const QString rest = QString::number(n + 1) + QStringLiteral(" beim Import der Custom Drums für ") + a.Word +
                             u'\r' + listLineForMessage(line);
        // A short line ends the reading, while a bad number further down costs only its own line.
        if (f.size() < 3) {
            messages << (a.ShortFieldsText ? shortFieldsPrefix(3) : QStringLiteral("Fehler in Zeile ")) + rest;
            break;
        }
        auto number = [&](const QString& field) {
            return readListNumber(a.CustomKitNumbersAsWritten ? field : field.trimmed());
        };
        const auto l = number(f[1]), p = number(f[2]);
        // Programs are written 1 to 128 and kept as 0 to 127, so a line with LSB 3 and program 1
        // gives LSB 3 and patch 0. The LSB is kept as written.
        if (!l || !p || *l < 0 || *l > 127 || *p < 1 || *p > 128) {
            messages << QStringLiteral("Fehler in Zeile ") + rest;
            continue;
        }
        KitRecord k;
        k.Name = a.CustomKitPrefix + f[0];
        // Custom kits use MSB 62, Custom voices MSB 63.
        k.CC00 = 62;
        k.CC32 = *l;
        k.Patch = *p - 1;
        k.CatIndex = int(kits.size());
        kits.push_back(k);
    }
}

// Gives 128 rows whatever the length of names; a missing name stays empty. The row number is the
// program, so the order of names must not change.
SoundTable customRows(const QStringList& names)
{
    SoundTable t;
    t.Categories << QStringLiteral("Custom");
    for (int i = 0; i < 128; ++i)
        t.Entries.push_back(SoundEntry{.CatIndex = 0, .CC00 = 63, .CC32 = 0, .Name = names.value(i), .Patch = uint8_t(i)});
    return t;
}

// A missing file is normal and gives no message. With exists true the caller uses the user's lines
// even if there are none, so an empty list does not bring back the built-in one.
QStringList readUserLines(const QString& path, bool& exists, bool german, QStringList& messages)
{
    QStringList lines;
    exists = QFileInfo::exists(path);
    if (exists && !readListFile(path, lines)) {
        messages << u'"' + QFileInfo(path).fileName() + u'"' +
                        (german ? QStringLiteral(" kann nicht gelesen werden!") : QStringLiteral(" cannot be read!"));
        // An unreadable file is treated like a missing one from here on, so the caller falls back
        // to the built-in table after the message.
        exists = false;
    }
    return lines;
}

}  // namespace

// Names count from 1 while programs count from 0: "Custom Voice 1" belongs to program 0.
QStringList yamahaDefaultCustomNames()
{
    QStringList names;
    for (int i = 1; i <= 128; ++i) names << QStringLiteral("Custom Voice %1").arg(i);
    return names;
}

// Builds one group at a time: voices first, then kits, Custom kits and effect data, because the
// effect tables look up the finished rows. The set's description and its Arranger part must be
// present.
void buildYamahaArranger(GroupedSet& set, const QString& shippedDir, const QString& userDir, bool german,
                         const GroupedOptions& options, QStringList& messages)
{
    const GroupedSetDesc& d = *set.Desc;
    const YamahaArrangerDesc& a = *d.Arranger;
    const bool sorted = !d.SortSetting.isEmpty() && options.SortedSets.count(d.Code);
    // Each group's messages, and the Custom kits' apart, told at the end in
    // the order the window reads the lists.
    std::vector<QStringList> parts;
    QStringList tokens;
    for (size_t gi = 0; gi < d.Groups.size(); ++gi) {
        // The two group lists run in parallel, so index gi must mean the same group in both.
        const ArrangerGroup& ag = a.Groups[gi];
        // Everything added to messages after this mark belongs to the group and is cut off into
        // parts at the end of the loop; earlier messages stay in front.
        const qsizetype from = messages.size();
        SoundGroup group;
        const bool custom = ag.Token == QLatin1String("custom");
        const QString userPath = ag.Word.isEmpty() ? QString() : userListPath(a.Files + ag.Word + ".txt", userDir);
        if (custom && a.Custom == ArrangerCustom::Rows) {
            QStringList names = arrangerTableLines(d.Code, a.CustomTable, shippedDir, german, messages);
            // Kept before the user's names are laid over it, because yamahaCustomSettingsToStore
            // compares against this list to find changes.
            group.BuiltInLines = names;
            const auto stored = options.CustomVoiceNames.find(d.Code);
            // Stored settings count only if at least one name is not empty. They then take
            // precedence, and the user's file is not read at all.
            const bool fromSettings = a.CustomSettings && stored != options.CustomVoiceNames.end() &&
                                      std::any_of(stored->second.begin(), stored->second.end(),
                                                  [](const QString& s) { return !s.isEmpty(); });
            if (fromSettings) {
                for (int i = 0; i < 128 && i < stored->second.size(); ++i)
                    if (!stored->second[i].isEmpty()) names[i] = stored->second[i];
            } else {
                bool exists = false;
                const QStringList lines = readUserLines(userPath, exists, german, messages);
                group.FromUserFile = exists;
                for (int i = 0; i < 128 && i < lines.size(); ++i) names[i] = lines[i];
            }
            while (names.size() < 128) names << QStringLiteral("Custom Voice %1").arg(names.size() + 1);
            group.Sounds = customRows(names);
        } else if (!ag.Tables.empty()) {
            std::vector<std::pair<QStringList, int>> tables;
            QStringList builtIn;
            for (const ArrangerTable& t : ag.Tables) {
                tables.push_back({arrangerTableLines(d.Code, t.List, shippedDir, german, messages), t.CatType});
                builtIn << tables.back().first;
            }
            // For a group with Superior tables the reduced list is the built-in one, so a save
            // without held entries writes that same list.
            group.BuiltInLines = ag.Superior ? withoutReplacedPremium(tables) : builtIn;
            bool exists = false;
            QStringList lines = readUserLines(userPath, exists, german, messages);
            group.FromUserFile = exists;
            if (!exists) lines = group.BuiltInLines;
            ListLayout layout = custom ? customLayout(a) : voiceLayout(a, ag);
            layout.Sort = sorted;
            ImportReport report;
            group.Sounds = buildSoundTable(lines, layout, report);
            messages += report.Messages;
            group.BadLines = report.BadLines;
        }
        // One kind per entry, taken after the table is built so that it follows the order of the
        // entries, sorted or not.
        for (const SoundEntry& e : group.Sounds.Entries)
            group.CatTypes.push_back(catTypeOf(group.Sounds.Categories.value(e.CatIndex)));

        // The kits the group shows; where the order names them apart, the
        // window reads them (and their effect data) as a step of their own.
        const QString kitsToken = ag.Token + kArrangerKitsTokenEnd;
        const bool kitsApart = a.BuildOrder.contains(kitsToken);
        QStringList kitMessages;
        // Moves the messages since the mark into the kits' own part. When the order does not name
        // the kits apart, they stay among the group's messages.
        auto setKitMessagesApart = [&](qsizetype since) {
            if (!kitsApart) return;
            kitMessages += messages.mid(since);
            messages.resize(since);
        };
        const qsizetype kitsFrom = messages.size();
        for (const ArrangerKitTable& k : a.Kits) {
            if (k.Group != ag.Token) continue;
            QStringList lines = arrangerTableLines(d.Code, k.List, shippedDir, german, messages);
            QStringList user;
            if (!a.CustomKitFileTable.isEmpty() && k.List == a.CustomKitFileTable) {
                bool exists = false;
                user = readUserLines(userListPath(a.Files + "CustomDrums.txt", userDir), exists, german, messages);
            }
            // The user's file gives the drum editors its note names; its lines
            // name the table's kits in turn, each by its first field without
            // the program in front, and the kits keep their numbers.
            set.Notes[k.List] = user.isEmpty() ? lines : user;
            const size_t before = group.Kits.size();
            readKitTable(k, lines, group.Kits);
            // User lines are matched to the kits actually read, not to table lines. Surplus kits
            // keep their built-in names, and surplus user lines have no effect here.
            for (size_t i = before; i < group.Kits.size() && qsizetype(i - before) < user.size(); ++i) {
                const QString& line = user[qsizetype(i - before)];
                const qsizetype tab = line.indexOf(u'\t');
                QString name = tab < 0 ? line : line.left(tab);
                const qsizetype blank = name.indexOf(u' ');
                // Drops everything up to the first blank: "001 Standard Kit" becomes "Standard
                // Kit". A field without a blank is used whole.
                if (blank >= 0) name = name.mid(blank + 1);
                group.Kits[i].Name = name + k.Suffix;
                group.Kits[i].Data = tab < 0 ? QString() : line.mid(tab + 1);
            }
        }
        setKitMessagesApart(kitsFrom);
        // Kits from this index on are Custom kits; their displayed names get the row prefix, while
        // the Name in the record stays without it.
        size_t customKitsFrom = group.Kits.size();
        const bool customKits = a.CustomKits && a.CustomKitGroup == ag.Token;
        QStringList customKitMessages;
        if (customKits) {
            const qsizetype kitsFrom = messages.size();
            bool exists = false;
            QStringList lines = readUserLines(userListPath(a.Files + "CustomDrums.txt", userDir), exists, german, messages);
            if (!exists && !a.CustomKitSrc.isEmpty())
                lines = arrangerTableLines(d.Code, a.CustomKitSrc, shippedDir, german, messages);
            const size_t before = group.Kits.size();
            readCustomKits(a, lines, group.Kits, messages);
            // The note names are looked up only if at least one Custom kit was read, so a set
            // without them gets no message about a missing names file.
            if (group.Kits.size() > before) {
                bool namesExist = false;
                QStringList names =
                    readUserLines(userListPath(a.Files + "CustomDrumNames.txt", userDir), namesExist, german, messages);
                if (!namesExist && !a.CustomKitNamesSrc.isEmpty())
                    names = arrangerTableLines(d.Code, a.CustomKitNamesSrc, shippedDir, german, messages);
                set.Notes[QStringLiteral("CustomDrumNames")] = names;
            }
            // Cut out here so that the Custom kits' messages can be placed by their own token and
            // do not appear a second time in the group's part.
            customKitMessages = messages.mid(kitsFrom);
            messages.resize(kitsFrom);
        }
        for (size_t i = 0; i < group.Kits.size(); ++i)
            group.KitNames << (i >= customKitsFrom ? a.CustomKitRowPrefix : QString()) + group.Kits[i].Name;

        // Effect data beside the Panel and Legacy voices (and their kits).
        if (!ag.Effects.empty()) {
            // Every entry starts with the defaults, so VoiceData has the same length and order as
            // the entries. Tables are applied in turn, and a later one overrides an earlier one.
            group.VoiceData.assign(group.Sounds.Entries.size(), defaultVoiceData(a, false));
            const auto keys = entryKeys(group.Sounds);
            for (const ArrangerTable& t : ag.Effects)
                applyEffectTable(a, t, arrangerTableLines(d.Code, t.List, shippedDir, german, messages), keys,
                                 &group.CatTypes, group.VoiceData, messages);
        }
        if (a.KitVoiceData && !group.Kits.empty()) {
            if (ag.Token == QLatin1String("gm2")) {
                YamahaVoiceData zero;
                zero.Ctrl71 = zero.Ctrl72 = zero.Ctrl73 = zero.Ctrl74 = zero.Ctrl91 = 0;
                zero.Params.fill(0);
                zero.BassFreq = zero.BassGain = zero.TrebleFreq = zero.TrebleGain = 0;
                group.KitVoiceData.assign(group.Kits.size(), zero);
            } else if (ag.Token == QLatin1String("panel") || ag.Token == QLatin1String("legacy")) {
                const qsizetype kitEffectsFrom = messages.size();
                // Covers the Custom kits as well if they belong to this group, since they are
                // already in the list.
                group.KitVoiceData.assign(group.Kits.size(), defaultVoiceData(a, true));
                const auto keys = kitKeys(group.Kits);
                for (const ArrangerTable& t : ag.KitEffects)
                    applyEffectTable(a, t, arrangerTableLines(d.Code, t.List, shippedDir, german, messages), keys,
                                     nullptr, group.KitVoiceData, messages);
                setKitMessagesApart(kitEffectsFrom);
            }
        }
        set.Groups.push_back(std::move(group));
        // Each part needs exactly one token at the same position, as appendMessagesInOrder gets
        // the two lists side by side.
        parts.push_back(messages.mid(from));
        messages.resize(from);
        tokens << ag.Token;
        if (kitsApart) {
            parts.push_back(kitMessages);
            tokens << kitsToken;
        }
        if (customKits) {
            parts.push_back(customKitMessages);
            tokens << QString(kArrangerCustomKitsToken);
        }
    }
    appendMessagesInOrder(messages, parts, tokens, a.BuildOrder);
    // Read after the messages have been ordered, so messages about these lists come last.
    for (const QString& list : a.KitLists) set.Notes[list] = arrangerTableLines(d.Code, list, shippedDir, german, messages);
}

QStringList yamahaArrangerSavedLines(const GroupedSet& set, int g)
{
    const GroupedSetDesc& d = set.desc();
    const YamahaArrangerDesc& a = *d.Arranger;
    if (g < 0 || g >= int(set.Groups.size())) return {};
    const ArrangerGroup& ag = a.Groups[size_t(g)];
    const SoundGroup& group = set.Groups[size_t(g)];
    // An empty result stands for a group that is not saved, one without voice tables or an index
    // outside the set.
    if (!ag.Saves || ag.Tables.empty()) return {};
    const ListLayout layout = voiceLayout(a, ag);
    if (!a.SaveHeld && !ag.LegacyNameTag) {
        // The built-in table, whatever the window loaded: saving over a user
        // file gives the user the factory list back.
        QStringList out;
        for (const QString& l : group.BuiltInLines)
            if (!l.trimmed().isEmpty()) out << l;
        return out;
    }
    QStringList out;
    // Writes the entries as held now. ProgramBase is added to the program again, so patch 0 is
    // written as 1 where the base is 1.
    for (const SoundEntry& e : group.Sounds.Entries) {
        QStringList f{group.Sounds.Categories.value(e.CatIndex), e.Name, QString::number(e.CC00),
                      QString::number(e.CC32), QString::number(int(e.Patch) + a.ProgramBase)};
        if (ag.LegacyNameTag) {
            // The name as the line gave it, without the bracketed word reading
            // added. A five-column row reads back with " (Legacy)", so only
            // another word needs the sixth field to read back as it was.
            const qsizetype open = e.Name.lastIndexOf(QLatin1String(" ("));
            if (open > 0 && e.Name.endsWith(u')')) {
                // The 3 counts the blank and both brackets. In "Strings (Legacy)" open is 7 and
                // the length 16, which leaves 6 characters: "Legacy". In a legacy group that word
                // is dropped, whereas "Strings (Warm)" is written as "Strings" with "Warm" in the
                // sixth field.
                const QString word = e.Name.mid(open + 2, e.Name.size() - open - 3);
                f[1] = e.Name.left(open);
                if (word != arrangerGroupWord(ag.Token)) f << word;
            }
        }
        out << f.join(u'\t');
    }
    Q_UNUSED(layout);
    return out;
}

ArrangerLabelMenu yamahaLabelMenu(const GroupedSet& set, int g, bool german)
{
    ArrangerLabelMenu m;
    const GroupedSetDesc& d = set.desc();
    if (g < 0 || g >= int(d.Groups.size()) || !d.Arranger) return m;
    const SoundGroupDesc& gd = d.Groups[size_t(g)];
    m.Save = german ? gd.SaveMenuDe : gd.SaveMenuEn;
    // Must be set before the "-" is filled in, or the placeholder would count as a real menu text
    // and be enabled.
    m.SaveEnabled = !m.Save.isEmpty();
    if (m.Save.isEmpty()) m.Save = QStringLiteral("-");
    if (!d.SortSetting.isEmpty()) m.Sort = german ? d.SortMenuDe : d.SortMenuEn;
    if (d.Arranger->CustomSettings) {
        m.Reset = QStringLiteral("Custom Voices zurücksetzen");  // in both languages
        // The reset item appears in every group of such a model but can be used only in the Custom
        // group.
        m.ResetEnabled = gd.Token == QLatin1String("custom");
    }
    return m;
}

// Changes only the names held in the set; banks and programs stay. A set without a "custom" group
// is left as it is.
void yamahaResetCustomVoices(GroupedSet& set)
{
    const int g = set.groupIndex(QStringLiteral("custom"));
    if (g < 0) return;
    const QStringList names = yamahaDefaultCustomNames();
    auto& entries = set.Groups[size_t(g)].Sounds.Entries;
    for (size_t i = 0; i < entries.size() && i < 128; ++i) entries[i].Name = names[int(i)];
}

// Gives either all names or nothing: one changed name is enough to return the whole list, and an
// unchanged list returns an empty map.
std::map<QString, QString> yamahaCustomSettingsToStore(const GroupedSet& set)
{
    std::map<QString, QString> out;
    const int g = set.groupIndex(QStringLiteral("custom"));
    if (g < 0 || !set.desc().Arranger || !set.desc().Arranger->CustomSettings) return out;
    const SoundGroup& group = set.Groups[size_t(g)];
    bool changed = false;
    for (int i = 0; i < 128 && i < int(group.Sounds.Entries.size()); ++i) {
        const QString& name = group.Sounds.Entries[size_t(i)].Name;
        changed = changed || name != group.BuiltInLines.value(i);
        // The index is padded to three digits from 0, so the keys run from "CustomVoice000" to
        // "CustomVoice127" and the map's order is the program order.
        out[QStringLiteral("CustomVoice%1").arg(i, 3, 10, QLatin1Char('0'))] = name;
    }
    if (!changed) out.clear();
    return out;
}

}  // namespace vlx
