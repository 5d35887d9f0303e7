/*
 * Gathers the descriptors of the grouped sound sets, builds a set's sounds and drum kits from the
 * lists its descriptor names, and turns a bank select and program into a name, a row or a repaired
 * bank select. The descriptors are collected once, on first use. GroupedSet::create then makes one
 * SoundGroup per descriptor group in the same order, so outside the arranger path one index serves
 * both Groups vectors. A name query goes first to the searched or own-names variant if the
 * descriptor has one; otherwise MSB and LSB choose a group and the entry is looked up in it. With
 * AutoProgChange on, a failed lookup may fall back on another entry and hand back the matching
 * repair.
 */
#include "sounds/GroupedSet.h"
#include "sounds/RolandGrouped.h"
#include "sounds/YamahaMotif.h"
#include "sounds/YamahaS90.h"
#include "sounds/YamahaArranger.h"

#include "core/SectionFile.h"
#include "core/ShippedData.h"
#include "core/Song.h"
#include "sounds/DataPaths.h"
#include "sounds/SoundLists.h"

#include <algorithm>
#include <optional>

namespace vlx {

// Fills just the head fields; the rest of the descriptor keeps its defaults. An Opener of "X"
// becomes "X Soundset" in German and "X sound set" in English.
GroupedSetDesc groupedRowHead(const GroupedRowHead& head)
{
    return GroupedSetDesc{.Code = head.Code,
                          .ClassName = QString::fromUtf8(head.Class),
                          .CaptionDe = QString::fromUtf8(head.CaptionDe),
                          .CaptionEn = QString::fromUtf8(head.CaptionEn),
                          .OpenerDe = head.Opener + QStringLiteral(" Soundset"),
                          .OpenerEn = head.Opener + QStringLiteral(" sound set")};
}

namespace {

constexpr UnknownText kGrpUnknownKit{"Unbek. Drumkit", "Unknown Drumkit"};
constexpr UnknownText kGrpUnknownUserKit{"Unbek. User Drumkit", "Unknown User Drumkit"};
constexpr UnknownText kGrpUnknownXgKit{"Unbek. XG Drumkit", "Unknown XG Drumkit"};
constexpr UnknownText kGrpUnknownGm2Kit{"Unbek. GM2 Drumkit", "Unknown GM2 Drumkit"};
constexpr UnknownText kGrpUnknownVoice{"Unbek. Voice", "Unknown voice"};

QString groupedText(const UnknownText& t, bool german) { return QString::fromUtf8(german ? t.De : t.En); }

}  // namespace

// The Korg Pa models with search (GroupedSearchSet.cpp).
void appendSearchedPaRows(std::vector<GroupedSetDesc>& rows);

namespace {

// A function-local static exists from its first use on, whatever the order in which static objects
// are set up. Each data file has a string of its own, so reading the second file does not
// overwrite the fault of the first.
QString& groupedRowsFault()
{
    static QString fault;
    return fault;
}

QString& rolandRowsFault()
{
    static QString fault;
    return fault;
}

// The order of the rows counts: groupedSetDesc returns the first row with a given code, so a row
// from an earlier source hides a later one with the same code.
std::vector<GroupedSetDesc> makeGroupedRows()
{
    // The Korg Pa models without search, the Miditemp MP11, the Korg Kronos,
    // the Yamaha S90 and the Motif models come from their data file.
    std::vector<GroupedSetDesc> rows =
        readGroupedRows(shippedDataDir() + QStringLiteral("/sounds/grouped-rows.txt"), &groupedRowsFault());
    appendSearchedPaRows(rows);
    // The Roland synthesizers' rows come from their own file.
    std::vector<GroupedSetDesc> roland =
        readGroupedRows(shippedDataDir() + QStringLiteral("/sounds/roland-rows.txt"), &rolandRowsFault());
    // The rows are moved out of the local vector, which is not used again after this.
    rows.insert(rows.end(), std::make_move_iterator(roland.begin()), std::make_move_iterator(roland.end()));
    return rows;
}

// Tells whether a bank belongs to a group. A list of Banks decides alone; each item is an MSB with
// its lowest and highest LSB, so {63, 0, 5} takes 63/5 but not 63/6. Without Banks, an empty Msbs
// list admits every MSB and the LSB range still applies.
bool groupedHolds(const SoundGroupDesc& g, int msb, int lsb)
{
    if (!g.Banks.empty()) {
        for (const auto& b : g.Banks)
            if (b[0] == msb && lsb >= b[1] && lsb <= b[2]) return true;
        return false;
    }
    if (!g.Msbs.empty() && std::find(g.Msbs.begin(), g.Msbs.end(), msb) == g.Msbs.end()) return false;
    return lsb >= g.LsbLo && lsb <= g.LsbHi;
}

// The stored bytes are compared as signed values, so a byte of 255 equals a query value of -1. The
// program has to match in every mode; the keys say which halves of the bank select count as well.
bool groupedKeysMatch(const SoundEntry& e, int msb, int lsb, int program, GroupKeys keys)
{
    if (int8_t(e.Patch) != program) return false;
    switch (keys) {
    case GroupKeys::MsbLsbProgram: return int8_t(e.CC00) == msb && int8_t(e.CC32) == lsb;
    case GroupKeys::LsbProgram: return int8_t(e.CC32) == lsb;
    case GroupKeys::MsbProgram: return int8_t(e.CC00) == msb;
    case GroupKeys::Program: return true;
    }
    // Reached only by a value that is none of the cases above, which then matches nothing.
    return false;
}

// The repair a name query hands back. A set whose converter writes what it
// names sends each named value even when equal, switching its event on;
// the others write the whole bank select and program, and only when a
// value changes.
std::optional<StripRepair> groupedRepair(const NamedRepair& r, int msb, int lsb, int program, bool autoOn, bool named)
{
    if (named) return r.repair(autoOn);
    // The repair carries all three values even if one differs: with only the MSB moved from 0 to
    // 120, the unchanged LSB and program go along.
    if (autoOn && (r.R.Msb != msb || r.R.Lsb != lsb || r.R.Program != program)) return r.R;
    return std::nullopt;
}

// The leading number of a "p name" line; -1 when none.
int groupedLeadingProgram(const QString& line)
{
    // For "25 Analog" the part before the space gives 25. A line without a space is read whole,
    // and a number above 127 counts as none.
    const qsizetype b = line.indexOf(u' ');
    const std::optional<int> v = readListNumber(b < 0 ? line : line.left(b));
    return v && *v >= 0 && *v <= 127 ? *v : -1;
}

}  // namespace

// The static is filled once and never changed afterwards, so references and pointers into it stay
// valid, among them those groupedSetDesc hands out.
const std::vector<GroupedSetDesc>& groupedSetDescs()
{
    // The Yamaha arrangers' rows come from their data file.
    static const std::vector<GroupedSetDesc> rows = [] {
        std::vector<GroupedSetDesc> r = makeGroupedRows();
        const std::vector<GroupedSetDesc>& arrangers = yamahaArrangerDescs();
        // Copied rather than moved, because the arranger rows are borrowed through a const
        // reference.
        r.insert(r.end(), arrangers.begin(), arrangers.end());
        return r;
    }();
    return rows;
}

// The reader gets a subkey, a setting name and a default, and decides where values come from. That
// lets the same code serve stored settings and the plain defaults.
void readGroupedOptions(GroupedOptions& options, const GroupedSettingReader& read)
{
    options.Kronos2015 = read(QString(), QStringLiteral("Korg Kronos 2015"), true);
    options.SortSoundsMp11 = read(QString(), QStringLiteral("SortSounds MP11"), false);
    // Codes are only inserted below, so without this a set whose setting has been switched off
    // would stay in the sorted sets.
    options.SortedSets.clear();
    for (const GroupedSetDesc& d : groupedSetDescs())
        if (!d.SortSetting.isEmpty() && read(d.SortSubkey, d.SortSetting, d.SortDefault))
            options.SortedSets.insert(d.Code);
}

GroupedOptions defaultGroupedOptions()
{
    GroupedOptions options;
    // A reader that hands back the default it is given yields the options as they are when no
    // setting has been stored.
    readGroupedOptions(options, [](const QString&, const QString&, bool def) { return def; });
    return options;
}

QString groupedRowsError()
{
    // Called for its effect: the fault strings are filled while the rows are read, so asking for
    // them before the first use would otherwise find them empty.
    groupedSetDescs();
    return JoinFaults({groupedRowsFault(), rolandRowsFault(), yamahaArrangerRowsError(), rolandNamesError()});
}

// Returns null for a code without a row. The pointer refers to the static rows, so the caller does
// not own it.
const GroupedSetDesc* groupedSetDesc(int code)
{
    for (const GroupedSetDesc& d : groupedSetDescs())
        if (d.Code == code) return &d;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Building

QStringList SoundGroup::soundsOf(int cat) const
{
    // The names keep the order of Entries, so name k of this list belongs to the entry that
    // entryOf(cat, k) finds.
    QStringList out;
    for (const SoundEntry& e : Sounds.Entries)
        if (e.CatIndex == cat) out << e.Name;
    return out;
}

// Turns a row within a category back into an index into Entries. With the categories 0, 1, 0, 1 in
// the table, entryOf(1, 1) is 3. A k that is negative or past the category's last sound gives -1.
int SoundGroup::entryOf(int cat, int k) const
{
    int seen = 0;
    for (size_t i = 0; i < Sounds.Entries.size(); ++i) {
        if (Sounds.Entries[i].CatIndex != cat) continue;
        if (seen++ == k) return int(i);
    }
    return -1;
}

// Parts and tokens run in parallel. The parts whose tokens stand in order come first, the others
// follow by index: tokens A, B, C with the order C, A are told as C, A, B.
void appendMessagesInOrder(QStringList& messages, const std::vector<QStringList>& parts, const QStringList& tokens,
                           const QStringList& order)
{
    // Marks the parts already told, so a token listed twice in order does not repeat its messages
    // and the final pass adds just the rest.
    std::vector<bool> told(parts.size(), false);
    auto tell = [&](size_t i) {
        if (told[i]) return;
        told[i] = true;
        messages += parts[i];
    };
    // The value() call gives an empty string past the end, so a token list shorter than the parts
    // causes no bad access.
    for (const QString& token : order)
        for (size_t i = 0; i < parts.size(); ++i)
            if (tokens.value(qsizetype(i)) == token) tell(i);
    for (size_t i = 0; i < parts.size(); ++i) tell(i);
}

// Builds the whole set in one pass over the descriptor's groups. A list that cannot be read does
// not stop it: the set is still returned, and messages gains what the loaders report. The caller
// owns the result.
std::unique_ptr<GroupedSet> GroupedSet::create(const GroupedSetDesc& desc, const QString& shippedDir,
                                               const QString& userDir, bool german, const GroupedOptions& options,
                                               QStringList& messages)
{
    std::unique_ptr<GroupedSet> set(new GroupedSet(desc));
    // The arrangers have a builder of their own that fills the set, so none of the steps below run
    // for them.
    if (desc.Arranger) {
        buildYamahaArranger(*set, shippedDir, userDir, german, options, messages);
        return set;
    }
    auto path = [&](const QString& list) { return builtInListPath(desc.Code, list, shippedDir); };
    // Each bank's messages, told at the end in the order the window reads the lists.
    std::vector<QStringList> parts;
    // A copy of the descriptor's order, since the tokens of groups marked ReadFirst are added to
    // it in the loop.
    QStringList tokens, order = desc.ReadOrder;
    for (const SoundGroupDesc& g : desc.Groups) {
        // Remembers where this group's messages begin. After the group they are cut off into
        // parts, which leaves the caller's earlier messages untouched.
        const qsizetype told = messages.size();
        SoundGroup group;
        // The first branch that applies wins, so a BankBuilder overrides whatever other sources
        // the group names. A group with none of them keeps an empty sound table and may still hold
        // kits.
        if (desc.BankBuilder) {
            group.Sounds = desc.BankBuilder(desc, g, shippedDir, userDir, german, messages, group.BuiltInLines,
                                            group.FromUserFile);
        } else if (!g.SlotLists.empty()) {
            group.Sounds = buildSlotBanks(g, desc.Code, shippedDir, userDir, german, messages, group.BuiltInLines,
                                          group.FromUserFile);
        } else if (!g.UserBlocks.empty()) {
            group.Sounds = buildUserToneBlocks(g.UserBlocks, userDir, german, messages);
        } else if (g.Gm2Source) {
            readListFile(path(g.BuiltIn), group.BuiltInLines);
            group.Sounds = buildGm2SourceTable(group.BuiltInLines);
        } else if (!g.BuiltIn.isEmpty()) {
            ListSource src;
            // The 2015 list is used only where the option is on and the group names such a list;
            // otherwise the ordinary one stays.
            src.BuiltIn = path(options.Kronos2015 && !g.BuiltIn2015.isEmpty() ? g.BuiltIn2015 : g.BuiltIn);
            src.UserFile = g.UserFile.isEmpty() ? QString() : userListPath(g.UserFile, userDir);
            src.Accept = g.Accept;
            src.Count = g.Count;
            LoadedList loaded = loadListSource(src, german);
            // A table of fixed size falls back silently on a file of another length.
            if (g.Accept != Acceptance::ExactLines) messages += loaded.Messages;
            // A user file stands on its own: the extra word and the further lists belong to the
            // built-in sounds and are not added to it.
            if (!loaded.FromUser) {
                // Each built-in list's word goes after its lines as a last
                // field, before the lines are sorted and read.
                if (!g.BuiltInWord.isEmpty())
                    for (QString& line : loaded.Lines) line += u'\t' + g.BuiltInWord;
                // Further lists go behind the first in their given order, each line with its own
                // list's word as the last field. An unreadable list is reported and the building
                // goes on.
                for (const auto& [list, word] : g.MoreLists) {
                    QStringList more;
                    if (!readListFile(path(list), more))
                        messages << u'"' + path(list) + u'"' + (german ? QStringLiteral(" fehlt oder ist beschädigt!")
                                                                       : QStringLiteral(" is missing or damaged!"));
                    for (const QString& line : more) loaded.Lines << line + u'\t' + word;
                }
            }
            // Custom names go into the text lines, so this has to come before buildSoundTable
            // turns the lines into entries.
            if (!g.CustomFile.isEmpty())
                applyCustomNames(loaded.Lines, userListPath(g.CustomFile, userDir), g.CustomSuffix, german, messages);
            ListLayout layout = g.Layout;
            // Three sort rules run in turn and the last one that applies wins. The set's own
            // setting sorts banks that are not user banks, a user file without SortUserFile is
            // then left in its own order, and the MP11 option finally sorts its groups whatever
            // was decided before.
            if (!desc.SortSetting.isEmpty() && !g.UserBank && options.SortedSets.count(desc.Code)) layout.Sort = true;
            if (loaded.FromUser && !g.SortUserFile) layout.Sort = false;
            if (g.SortBySetting && options.SortSoundsMp11) layout.Sort = true;
            ImportReport report;
            group.Sounds = buildSoundTable(loaded.Lines, layout, report);
            messages += report.Messages;
            group.BadLines = report.BadLines;
            group.FromUserFile = loaded.FromUser;
            // Read again from the built-in file, since loaded.Lines may come from a user file or
            // have been extended and renamed above.
            readListFile(src.BuiltIn, group.BuiltInLines);
        }
        // Both lists stay empty when the descriptor names no file, and the kit loops that run over
        // them then add nothing.
        QStringList lines, names;
        if (!g.KitLines.isEmpty()) readListFile(path(g.KitLines), lines);
        if (!g.KitNames.isEmpty()) readListFile(path(g.KitNames), names);
        switch (g.Kits) {
        case GroupKits::None: break;
        case GroupKits::Factory:
        case GroupKits::Gm2:
            // Every line makes one kit, even an odd one. Kit rows therefore equal line numbers,
            // which XgFirstRow and the separate names list rely on.
            for (int i = 0; i < lines.size(); ++i) {
                KitRecord k;
                const bool xg = g.XgFirstRow >= 0 && i >= g.XgFirstRow;
                // GM2 kits get 120, rows from XgFirstRow on get 127, and the others get the set's
                // KitMsb, or 120 if that is negative.
                k.CC00 = g.Kits == GroupKits::Gm2 ? 120 : xg ? 127 : desc.KitMsb < 0 ? 120 : desc.KitMsb;
                k.CC32 = 0;
                // "p name", optionally followed by the kit's notes after a TAB.
                const QString head = lines[i].section(u'\t', 0, 0);
                // A line without a usable number gets program 0 instead of being dropped, which
                // would shift the rows after it.
                k.Patch = std::max(0, groupedLeadingProgram(head));
                const qsizetype b = head.indexOf(u' ');
                // The names list wins row by row; past its end the text after the number is used,
                // so "25 Analog" gives "Analog".
                k.Name = i < names.size() ? names[i] : (b < 0 ? QString() : head.mid(b + 1).trimmed());
                group.Kits.push_back(k);
            }
            break;
        case GroupKits::User:
            // User kits fill 128 programs per LSB, starting at LSB 64. Index 130 becomes LSB 65,
            // program 2, and without a names list it is called "User Drumkit 131".
            for (int i = 0; i < g.UserKitCount; ++i) {
                KitRecord k;
                k.CC00 = 120;
                k.CC32 = 64 + i / 128;
                k.Patch = i % 128;
                k.Name = i < names.size() ? names[i] : QStringLiteral("User Drumkit %1").arg(i + 1);
                group.Kits.push_back(k);
            }
            break;
        case GroupKits::Rows:
            // A line without its three numbers is passed over.
            for (const QString& line : lines) {
                const QStringList f = splitListFields(line);
                // The fields are name, MSB, LSB and program, so fewer than four cannot describe a
                // kit.
                if (f.size() < 4) continue;
                const std::optional<int> m = readListNumber(f[1]), l = readListNumber(f[2]), p = readListNumber(f[3]);
                if (!m || !l || !p) continue;
                KitRecord k;
                k.Name = f[0];
                k.CC00 = int8_t(*m);
                k.CC32 = int8_t(*l);
                // The list may count programs from a base other than 0: with a base of 1, a listed
                // 5 is stored as 4.
                k.Patch = int8_t(*p - g.KitProgramBase);
                // The kit's own row in Kits. Lines passed over are not counted, so this can be
                // lower than the line number.
                k.CatIndex = int(group.Kits.size());
                group.Kits.push_back(k);
            }
            break;
        case GroupKits::Kronos:
            // The position in the names list is the kit number from which the bank select and
            // program are worked out, so the order of that list matters.
            for (int i = 0; i < names.size(); ++i) {
                KitRecord k;
                int8_t m = 0, l = 0, p = 0;
                kronos::SetDrumKitMLP(i, m, l, p);
                k.CC00 = m;
                k.CC32 = l;
                k.Patch = p;
                k.Name = names[i];
                group.Kits.push_back(k);
            }
            break;
        }
        // Taken from the finished records, so KitNames and Kits have the same length and one row
        // number fits both.
        for (const KitRecord& k : group.Kits) group.KitNames << k.Name;
        if (!g.RadioKitNames.isEmpty()) {
            readListFile(path(g.RadioKitNames), group.RadioKitNames);
            // A list of another length names other rows: the opener's names stay.
            if (group.RadioKitNames.size() != group.KitNames.size()) group.RadioKitNames.clear();
        }
        // The group is moved away here, so everything that fills it has to come before this line.
        set->Groups.push_back(std::move(group));
        parts.push_back(messages.mid(told));
        messages.resize(told);
        tokens << g.Token;
        // ReadFirst groups follow the tokens of ReadOrder, but still come ahead of the groups that
        // neither names.
        if (g.ReadFirst && !desc.ReadOrder.contains(g.Token)) order << g.Token;
    }
    appendMessagesInOrder(messages, parts, tokens, order);
    // Indexing Notes creates the entry even if the file cannot be read, so kitList then gives an
    // empty list instead of null.
    for (const QString& name : desc.NoteLists) readListFile(path(name), set->Notes[name]);
    if (desc.KitNotesByNoteName) {
        // The drum editors read note numbers: "E0<TAB>names" becomes "28 names".
        for (int k = 0; k < kronos::kKitCount; ++k) {
            // The number is padded to two digits: kit 7 is read from "Drumset07".
            const QString name = QStringLiteral("Drumset%1").arg(k, 2, 10, QLatin1Char('0'));
            QStringList lines;
            readListFile(path(name), lines);
            QStringList out;
            for (const QString& line : lines) {
                // A line without a TAB is taken as a bare note name and keeps an empty text. Lines
                // whose first part is no note are dropped.
                const qsizetype tab = line.indexOf(u'\t');
                const int n = noteNameToNumber(tab < 0 ? line : line.left(tab));
                if (n < 0) continue;
                out << QString::number(n) + u' ' + (tab < 0 ? QString() : line.mid(tab + 1));
            }
            // Replaces a list of the same name that NoteLists may have loaded just before.
            set->Notes[name] = out;
        }
    }
    return set;
}

int GroupedSet::groupIndex(const QString& token) const
{
    for (size_t i = 0; i < Desc->Groups.size(); ++i)
        if (Desc->Groups[i].Token == token) return int(i);
    return -1;
}

// The first group that holds the bank wins, so the order decides where groups overlap. A Rest
// group answers only after all the others have refused, wherever it stands in the list; if there
// are several, the last one is taken. Without one the result is -1.
int GroupedSet::groupOf(int msb, int lsb) const
{
    int rest = -1;
    for (size_t i = 0; i < Desc->Groups.size(); ++i) {
        const SoundGroupDesc& g = Desc->Groups[i];
        if (g.Rest) {
            rest = int(i);
            continue;
        }
        if (groupedHolds(g, msb, lsb)) return int(i);
    }
    return rest;
}

// The pointer leads into this set's own map, so it must not outlive the set.
const QStringList* GroupedSet::kitList(const QString& name) const
{
    auto it = Notes.find(name);
    if (it != Notes.end()) return &it->second;
    // The kit lines themselves ("DrumSets", "DrumSetsList").
    return nullptr;
}

QStringList GroupedSet::savedLines(int g) const
{
    if (g < 0 || g >= int(Groups.size())) return {};
    if (Desc->Arranger) return yamahaArrangerSavedLines(*this, g);
    // Lines are written with the descriptor's layout, not with the copy whose sorting create may
    // have changed.
    return soundTableLines(Groups[size_t(g)].Sounds, Desc->Groups[size_t(g)].Layout);
}

const std::vector<KitRecord>* GroupedSet::kitRecords(const QString& name) const
{
    // Groups without a KitRecordsName are left out, so a query with an empty name finds nothing
    // rather than the first unnamed group.
    for (size_t i = 0; i < Desc->Groups.size(); ++i)
        if (!Desc->Groups[i].KitRecordsName.isEmpty() && Desc->Groups[i].KitRecordsName == name) return &Groups[i].Kits;
    return nullptr;
}

int GroupedSet::kitGroup(GroupKits kind) const
{
    for (size_t i = 0; i < Desc->Groups.size(); ++i)
        if (Desc->Groups[i].Kits == kind) return int(i);
    return -1;
}

// Returns the first matching entry, so of two sounds with the same keys the earlier one names the
// program. A group index outside the set gives -1.
int GroupedSet::findSound(int group, int msb, int lsb, int program, GroupKeys keys) const
{
    if (group < 0 || group >= int(Groups.size())) return -1;
    const auto& e = Groups[size_t(group)].Sounds.Entries;
    for (size_t i = 0; i < e.size(); ++i)
        if (groupedKeysMatch(e[i], msb, lsb, program, keys)) return int(i);
    return -1;
}

// Ignores the bank select altogether, which makes it the fallback for a program that findSound
// does not know in the strip's bank.
int GroupedSet::firstWithProgram(int group, int program) const
{
    if (group < 0 || group >= int(Groups.size())) return -1;
    const auto& e = Groups[size_t(group)].Sounds.Entries;
    for (size_t i = 0; i < e.size(); ++i)
        if (int8_t(e[i].Patch) == program) return int(i);
    return -1;
}

// Searches only the rows before the XG kits. If XgFirstRow is 9 and program 0 stands in rows 0 and
// 9, this gives 0 and xgKitRow gives 9. A group of -1, as kitGroup returns it, is accepted; any
// other must be an index of this set.
int GroupedSet::factoryKitRow(int group, int program) const
{
    if (group < 0 || program < 0) return -1;
    const SoundGroupDesc& g = Desc->Groups[size_t(group)];
    const auto& kits = Groups[size_t(group)].Kits;
    // The smaller value is taken because the list read from the file may be shorter than
    // XgFirstRow.
    const int end = g.XgFirstRow >= 0 ? std::min<int>(g.XgFirstRow, int(kits.size())) : int(kits.size());
    for (int i = 0; i < end; ++i)
        if (kits[size_t(i)].Patch == program) return i;
    return -1;
}

// The result counts from the start of the whole kit list, so it can index KitNames directly.
int GroupedSet::xgKitRow(int group, int program) const
{
    if (group < 0 || program < 0) return -1;
    const SoundGroupDesc& g = Desc->Groups[size_t(group)];
    if (g.XgFirstRow < 0) return -1;
    const auto& kits = Groups[size_t(group)].Kits;
    for (size_t i = size_t(g.XgFirstRow); i < kits.size(); ++i)
        if (kits[i].Patch == program) return int(i);
    return -1;
}

int GroupedSet::gm2KitRow(int group, int program) const
{
    if (group < 0 || program < 0) return -1;
    const auto& kits = Groups[size_t(group)].Kits;
    for (size_t i = 0; i < kits.size(); ++i)
        if (kits[i].Patch == program) return int(i);
    return -1;
}

// Strips count from 0, so strip 9 is MIDI channel 10. The descriptor chooses which signs of a drum
// strip count: the channel, the strip's drum part flag, or its bank MSB.
bool GroupedSet::isDrumStrip(const Song& song, int strip) const
{
    if (strip < 0 || strip > 15) return false;
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    // Controllers 0 and 32 are the two halves of the bank select. Read as signed bytes, a stored
    // 255 becomes -1 and lies outside the MIDI range.
    const int msb = int8_t(d.CtrlArray[0].CtrlValue), lsb = int8_t(d.CtrlArray[32].CtrlValue);
    switch (Desc->DrumTest) {
    case GroupDrumTest::DrumPart: return d.DrumPart != 0;
    case GroupDrumTest::Strip10MsbKit:
        return strip == 9 || msb == 120 || kronos::GetDrumKitIndex(int8_t(msb), int8_t(lsb), d.Patch) >= 0;
    case GroupDrumTest::Strip10OrMsb:
        return strip == 9 || std::find(Desc->DrumMsbs.begin(), Desc->DrumMsbs.end(), msb) != Desc->DrumMsbs.end();
    case GroupDrumTest::Strip10PartOrMsb:
        return strip == 9 || d.DrumPart != 0 ||
               std::find(Desc->DrumMsbs.begin(), Desc->DrumMsbs.end(), msb) != Desc->DrumMsbs.end();
    case GroupDrumTest::PartOrMsb:
        return d.DrumPart != 0 || std::find(Desc->DrumMsbs.begin(), Desc->DrumMsbs.end(), msb) != Desc->DrumMsbs.end();
    case GroupDrumTest::Strip10: return strip == 9;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Name queries

namespace {

// The order is tied to the program table in kronosGm2KitName, and entry 0 is also the name that
// kitName falls back on.
const char* const kGm2KitNames[9] = {"GM2 Standard", "GM2 Room", "GM2 Power", "GM2 Electronic", "GM2 Analog",
                                     "GM2 Jazz", "GM2 Brush", "GM2 Orchestra", "GM2 SFX"};

// The Kronos names a GM2 kit by its program, not by its list line: the SFX
// kit, listed as "GM2 SFX", is named "GM2 SFZ" as the keyboard's own
// software names it. Empty for a program that is no GM2 kit.
QString kronosGm2KitName(int program)
{
    // The index leads to the name: program 25 is at position 4, "GM2 Analog", while 26 is not
    // listed and gives an empty string.
    static const int programs[9] = {0, 8, 16, 24, 25, 32, 40, 48, 56};
    for (int i = 0; i < 9; ++i)
        if (programs[i] == program) return i == 8 ? QStringLiteral("GM2 SFZ") : QString::fromUtf8(kGm2KitNames[i]);
    return {};
}

}  // namespace

// Names the kit of a drum strip and works out its repair. The msb, lsb and program arguments keep
// the strip's own values and steer the lookups, while r collects the values to be written.
PatchAnswer GroupedSet::kitName(const Song& song, int strip, int msb, int lsb, int program,
                                const NameQuerySettings& s) const
{
    (void)song;
    const GroupedSetDesc& d = *Desc;
    const bool de = s.GermanLanguage;
    const bool autoOn = s.AutoProgChange;
    PatchAnswer a;
    NamedRepair r{StripRepair{strip, msb, lsb, program}};
    // Has to be called last on a path, because it works out the repair from what r holds at that
    // moment.
    auto repaired = [&](const QString& name) {
        a.Repair = groupedRepair(r, msb, lsb, program, autoOn, d.WritesNamedValues);
        a.Name = name;
        return a;
    };
    if (d.KitsFromKitTable) {
        // A set with KitsFromKitTable needs a group of kind Kronos, since this index is used below
        // to reach its kits.
        const int f = kitGroup(GroupKits::Kronos);
        const int k = kronos::GetDrumKitIndex(int8_t(msb), int8_t(lsb), int8_t(program));
        // Bank 120 is answered by the program alone, before the kit table is consulted. An unknown
        // program such as 26 becomes program 0, "GM2 Standard", when repairs are on.
        if (msb == 120) {
            const QString known = kronosGm2KitName(program);
            if (!known.isEmpty()) return repaired(known);
            if (!autoOn) return repaired(groupedText(kGrpUnknownGm2Kit, de));
            r.setProgram(0);
            return repaired(QString::fromUtf8(kGm2KitNames[0]));
        }
        if (k >= 0) return repaired(Groups[size_t(f)].KitNames.value(k));
        if (msb == 0) {
            // No Kronos kit: the converter writes the kit it names, row 0.
            if (!autoOn || Groups[size_t(f)].Kits.empty()) return repaired(groupedText(kGrpUnknownKit, de));
            const KitRecord& k0 = Groups[size_t(f)].Kits.front();
            r.setMsb(k0.CC00);
            r.setLsb(k0.CC32);
            r.setProgram(k0.Patch);
            return repaired(k0.Name);
        }
        // Neither a GM2 bank nor MSB 0, and no known kit: the strip is sent to MSB 120, program 0,
        // and its LSB stays as it was.
        if (!autoOn) return repaired(groupedText(kGrpUnknownKit, de));
        r.setMsb(120);
        r.setProgram(0);
        return repaired(QString::fromUtf8(kGm2KitNames[0]));
    }

    const int f = kitGroup(GroupKits::Factory);
    const bool xgSet = f >= 0 && d.Groups[size_t(f)].XgFirstRow >= 0;
    // The MSB is noted before the kit is looked up, so a kit that is found also brings the strip
    // to the set's kit bank. With KitMsb 120, a strip on MSB 0 moves to 120, while one on 127 in a
    // set with XG kits stays there.
    if (autoOn) {
        if (d.ClearKitMsbTo0) {
            if (msb != 0) r.setMsb(0);
        } else if (!(xgSet && msb == 127) && d.KitMsb >= 0) r.setMsb(d.KitMsb);
    }
    if (xgSet && msb == 127) {
        const int row = xgKitRow(f, program);
        if (row >= 0) return repaired(Groups[size_t(f)].KitNames.value(row));
        if (!autoOn) return repaired(groupedText(kGrpUnknownXgKit, de));
        r.setProgram(0);
        return repaired(Groups[size_t(f)].KitNames.value(d.Groups[size_t(f)].XgFirstRow));
    }
    const int u = kitGroup(GroupKits::User);
    // Must come before the LSB is cleared, because 64 marks the user bank. The name is made from
    // the number: program 4 is "User Drumkit 5".
    if (d.UserKitsNamed && lsb == 64 && u >= 0) {
        const int count = d.Groups[size_t(u)].UserKitCount;
        if (program >= 0 && program < count) return repaired(QStringLiteral("User Drumkit %1").arg(program + 1));
        if (!autoOn) return repaired(groupedText(kGrpUnknownUserKit, de));
        r.setProgram(0);
        return repaired(QStringLiteral("User Drumkit 1"));
    }
    if (autoOn) r.setLsb(0);
    const int row = factoryKitRow(f, program);
    if (row >= 0) return repaired(Groups[size_t(f)].KitNames.value(row));
    if (!autoOn || f < 0 || Groups[size_t(f)].Kits.empty()) {
        // The answer carries only the text. The MSB and LSB noted in r are dropped, so an unknown
        // kit brings no repair, even in a set that writes its named values.
        a = {};
        a.Name = groupedText(kGrpUnknownKit, de);
        return a;
    }
    r.setProgram(0);
    return repaired(Groups[size_t(f)].KitNames.value(0));
}

// Names the sound of a strip. Searched banks take precedence over own names, and both over the
// common path, where drum strips go to kitName and the others through their group. A strip outside
// 0 to 15 gives an empty answer.
PatchAnswer GroupedSet::PatchName(const Song& song, int strip, const NameQuerySettings& s) const
{
    PatchAnswer a;
    if (strip < 0 || strip > 15) return a;
    if (Desc->SearchedBanks) return searchedPatchName(song, strip, s);
    if (Desc->OwnNames) return Desc->OwnNames->PatchName(*this, song, strip, s);
    const TMidiChannelData& ch = song.MidiData[size_t(strip)];
    const int msb = int8_t(ch.CtrlArray[0].CtrlValue), lsb = int8_t(ch.CtrlArray[32].CtrlValue);
    const int program = ch.Patch;
    if (isDrumStrip(song, strip)) return kitName(song, strip, msb, lsb, program, s);

    const GroupedSetDesc& d = *Desc;
    const bool de = s.GermanLanguage;
    const int g = groupOf(msb, lsb);
    if (g < 0) {
        a.Name = groupedText(kGrpUnknownVoice, de);
        return a;
    }
    const SoundGroupDesc& gd = d.Groups[size_t(g)];
    NamedRepair r{StripRepair{strip, msb, lsb, program}};
    // The set's fixed bank values are noted up front, so they are written even when the sound is
    // found. The lookup itself still uses the bank select the strip has now.
    if (s.AutoProgChange) {
        if (d.SoundMsb >= 0) r.setMsb(d.SoundMsb);
        if (d.SoundLsb >= 0) r.setLsb(d.SoundLsb);
    }
    auto answer = [&](const QString& name) {
        a.Repair = groupedRepair(r, msb, lsb, program, s.AutoProgChange, d.WritesNamedValues);
        a.Name = name;
        return a;
    };
    const int found = findSound(g, msb, lsb, program, gd.Keys);
    if (found >= 0) {
        return answer(Groups[size_t(g)].Sounds.Entries[size_t(found)].Name);
    }
    // Returning without a repair also drops the bank values noted above, so the strip stays as it
    // is.
    if (!s.AutoProgChange || gd.PatchFallback == GroupFallback::None) {
        a.Name = groupedText(gd.Unknown, de);
        return a;
    }
    const int e = firstWithProgram(g, program);
    if (e < 0) {
        // No sound of that program to fall back on: the name is empty; the
        // set's sound MSB and a bank's own LSB are written all the same.
        if (gd.RepairLsb >= 0) r.setLsb(gd.RepairLsb);
        return answer(QString());
    }
    const SoundEntry& entry = Groups[size_t(g)].Sounds.Entries[size_t(e)];
    // A RepairLsb of -2 takes the LSB of the entry found, 0 or more is a fixed value, and another
    // negative number changes nothing. These group values come after the set's SoundMsb and
    // SoundLsb and so replace them.
    if (gd.RepairLsb == -2) r.setLsb(int8_t(entry.CC32));
    else if (gd.RepairLsb >= 0) r.setLsb(gd.RepairLsb);
    if (gd.RepairMsb >= 0) r.setMsb(gd.RepairMsb);
    return answer(entry.Name);
}

// Names a program change by its values alone, with no strip, drum test or repair. It follows the
// group's QueryFallback, which is separate from the PatchFallback used by PatchName.
QString GroupedSet::ProgramChangeName(int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s) const
{
    if (Desc->SearchedBanks) return searchedProgramChangeName(msb, lsb, program, s);
    if (Desc->OwnNames) return Desc->OwnNames->ProgramChangeName(*this, msb, lsb, program, s);
    const bool de = s.GermanLanguage;
    const int g = groupOf(msb, lsb);
    if (g < 0) return groupedText(kGrpUnknownVoice, de);
    const SoundGroupDesc& gd = Desc->Groups[size_t(g)];
    const auto& entries = Groups[size_t(g)].Sounds.Entries;
    const int found = findSound(g, msb, lsb, program, gd.Keys);
    if (found >= 0) return entries[size_t(found)].Name;
    if (s.AutoProgChange) {
        // The fallback of an empty bank, or of a program no sound has, is the empty name.
        if (gd.QueryFallback == GroupFallback::FirstEntry) return entries.empty() ? QString() : entries.front().Name;
        if (gd.QueryFallback == GroupFallback::FirstWithProgram) {
            const int e = firstWithProgram(g, program);
            return e >= 0 ? entries[size_t(e)].Name : QString();
        }
    }
    return groupedText(gd.Unknown, de);
}

// Names a kit by its values alone. The common path does not look at AutoProgChange, so a kit that
// is not found gets the unknown text instead of a fallback.
QString GroupedSet::DrumsChangeName(int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s) const
{
    if (Desc->SearchedBanks) return searchedDrumsChangeName(msb, lsb, program, s);
    if (Desc->OwnNames) return Desc->OwnNames->DrumsChangeName(*this, msb, lsb, program, s);
    const bool de = s.GermanLanguage;
    const GroupedSetDesc& d = *Desc;
    if (d.KitsFromKitTable) {
        if (msb == 120) {
            const QString known = kronosGm2KitName(program);
            return known.isEmpty() ? groupedText(kGrpUnknownGm2Kit, de) : known;
        }
        // Only MSB 0 is looked up in the kit table here, whereas kitName asks the table for other
        // banks as well.
        if (msb != 0) return groupedText(kGrpUnknownKit, de);
        const int k = kronos::GetDrumKitIndex(msb, lsb, program);
        const int f = kitGroup(GroupKits::Kronos);
        return k >= 0 ? Groups[size_t(f)].KitNames.value(k) : groupedText(kGrpUnknownKit, de);
    }
    const int u = kitGroup(GroupKits::User);
    // LSB 64 is tested before the XG bank, so 127/64 counts as a user kit here. Without
    // UserKitRange every program from 0 up gets a number; with it, the program must be below the
    // count, which is 128 if the set has no user group.
    if (lsb == 64) {
        const int count = u >= 0 ? d.Groups[size_t(u)].UserKitCount : 128;
        if (program >= 0 && (program < count || !d.UserKitRange)) return QStringLiteral("User Drumkit %1").arg(program + 1);
        return groupedText(kGrpUnknownUserKit, de);
    }
    const int f = kitGroup(GroupKits::Factory);
    if (f >= 0 && d.Groups[size_t(f)].XgFirstRow >= 0 && msb == 127) {
        const int row = xgKitRow(f, program);
        return row >= 0 ? Groups[size_t(f)].KitNames.value(row) : groupedText(kGrpUnknownXgKit, de);
    }
    const int row = factoryKitRow(f, program);
    return row >= 0 ? Groups[size_t(f)].KitNames.value(row) : groupedText(kGrpUnknownKit, de);
}

// Finds the group whose kit rows stand for a bank. An exact MSB and LSB wins over a group that
// takes the rest of its MSB, and that wins over the group for other MSBs. Banks in KitMsbsNone
// never have one.
int GroupedSet::rowsKitGroup(int msb, int lsb) const
{
    const GroupedSetDesc& d = *Desc;
    if (std::find(d.KitMsbsNone.begin(), d.KitMsbsNone.end(), msb) != d.KitMsbsNone.end()) return -1;
    int rest = -1, other = -1;
    for (size_t i = 0; i < Groups.size(); ++i) {
        if (d.Groups[i].Kits != GroupKits::Rows) continue;
        for (const KitRecord& k : Groups[i].Kits) {
            if (k.CC00 == msb && k.CC32 == lsb) return int(i);
            if (k.CC00 == msb && d.Groups[i].KitMsbRest && rest < 0) rest = int(i);
        }
        if (d.Groups[i].KitOtherMsb && other < 0) other = int(i);
    }
    if (rest >= 0) return rest;
    // This scan covers the kits of all groups, not just those of kind Rows, so the group for other
    // MSBs is used only when no kit has this MSB.
    for (size_t i = 0; i < Groups.size(); ++i)
        for (const KitRecord& k : Groups[i].Kits)
            if (k.CC00 == msb) return -1;  // a bank of this MSB, but no row stands for it
    return other;
}

// Tries the exact bank and program first, then, if the set allows it, MSB and program without the
// LSB. After that either row 0 stands in for foreign banks or the GM2 kits are searched by
// program.
int GroupedSet::rowsKitRow(int group, int msb, int lsb, int program) const
{
    if (group < 0 || group >= int(Groups.size())) return -1;
    const auto& kits = Groups[size_t(group)].Kits;
    // The last row of that bank and program: a list naming a kit twice selects its last.
    int found = -1;
    for (size_t i = 0; i < kits.size(); ++i)
        if (kits[i].CC00 == msb && kits[i].CC32 == lsb && kits[i].Patch == program) found = int(i);
    if (found >= 0) return found;
    if (Desc->KitRowByProgram)
        for (size_t i = 0; i < kits.size(); ++i)
            if (kits[i].CC00 == msb && kits[i].Patch == program) return int(i);
    if (Desc->Groups[size_t(group)].KitOtherRow0) {
        // Row 0 stands for every bank the other rows do not use.
        for (size_t i = 1; i < kits.size(); ++i)
            if (kits[i].CC00 == msb) return -1;
        return kits.empty() ? -1 : 0;
    }
    // The GM2 kits answer by their program whatever the bank select says.
    bool msbListed = false;
    // MSB 120 does not count as listed, so a GM2 kit with an unexpected LSB is still found by its
    // program below.
    for (const KitRecord& k : kits) msbListed = msbListed || (k.CC00 == msb && k.CC00 != 120);
    if (msbListed) return -1;
    for (size_t i = 0; i < kits.size(); ++i)
        if (kits[i].CC00 == 120 && kits[i].Patch == program) return int(i);
    return -1;
}

// Gives the MSB, LSB and program to send when a kit row is chosen. The group and row must be
// valid, as neither is checked. The strip's MSB is the starting value and remains where the
// group's kind sets none.
std::array<int, 3> GroupedSet::kitClick(int g, int row, int stripMsb) const
{
    const GroupedSetDesc& d = *Desc;
    const SoundGroupDesc& gd = d.Groups[size_t(g)];
    const KitRecord& k = Groups[size_t(g)].Kits[size_t(row)];
    // The Yamaha arrangers' kits are their records, a kit without an LSB on 0.
    if (d.Arranger) return {k.CC00, k.CC32 < 0 ? 0 : k.CC32, k.Patch};
    int msb = stripMsb, lsb = k.CC32;
    switch (gd.Kits) {
    case GroupKits::Factory:
        if (gd.XgFirstRow >= 0 && row >= gd.XgFirstRow) msb = 127;
        else if (d.FactoryKitClickMsb >= 0) msb = d.FactoryKitClickMsb;
        // XG rows get this LSB too; they differ from the factory rows in the MSB only.
        lsb = d.FactoryKitClickLsb;
        break;
    case GroupKits::User:
        // A user kit leaves the XG bank; any other bank MSB stays with it
        // (the Pa models with search always set theirs). Row r is LSB 64 +
        // r / 128, program r % 128.
        if (d.UserKitClickMsb >= 0 && (d.SearchedBanks || msb == 127)) msb = d.UserKitClickMsb;
        break;
    case GroupKits::Kronos:
    case GroupKits::Gm2:
    case GroupKits::Rows: msb = k.CC00; break;
    case GroupKits::None: break;
    }
    return {msb, lsb, k.Patch};
}

std::vector<OfferedKit> GroupedSet::offeredKits() const
{
    std::vector<OfferedKit> out;
    for (size_t g = 0; g < Groups.size(); ++g) {
        const SoundGroupDesc& gd = Desc->Groups[g];
        // A bank of names only has no kit list to choose from.
        if (!Desc->Arranger && (!gd.Shown || gd.Kits == GroupKits::None)) continue;
        for (size_t r = 0; r < Groups[g].Kits.size(); ++r) {
            // The kit's own MSB is passed as the strip's, so a kit that would leave the strip's
            // bank alone is offered with its stored one.
            const std::array<int, 3> v = kitClick(int(g), int(r), Groups[g].Kits[r].CC00);
            out.push_back({v[0], v[1], v[2]});
        }
    }
    return out;
}

// Gives the whole lines kept while the set was built, not the names of the entries. A group
// outside the set gives an empty list.
QStringList GroupedSet::builtInNames(int group) const
{
    if (group < 0 || group >= int(Groups.size())) return {};
    return Groups[size_t(group)].BuiltInLines;
}

}  // namespace vlx
