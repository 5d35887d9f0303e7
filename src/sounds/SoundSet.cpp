/*
 * Builds one sound set's lists from its description row and answers lookups on them. Creation
 * loads the sound and kit lines (a user's file or the shipped list), parses kits first and sounds
 * second, then adds what the row names besides: display names, live drums, user voices, note lists
 * and further sounds. Kits stay in DrumsArray at the index of their line, and a separate row table
 * maps kit-list rows to those indexes, so a line that fails to parse never shifts the ones after
 * it. The row is held by pointer and must outlive the set.
 */
#include "sounds/SoundSet.h"

#include "sounds/DataPaths.h"
#include "sounds/SoundLists.h"

#include <algorithm>

namespace vlx {

namespace {

// "n" as the kit heads write it: a whole number 0..127.
std::optional<int> kitHeadNumber(const QString& s)
{
    const std::optional<int> v = readListNumber(s);
    if (!v || *v < 0 || *v > 127) return std::nullopt;
    return v;
}

// The user voice names of the file when it holds exactly 128 lines, else
// nothing (the numbered defaults); a file that exists but cannot be read is
// reported.
QStringList loadUserVoices(const ListSource& src, bool german, QStringList& messages)
{
    const LoadedList l = loadListSource(src, german);
    messages += l.Messages;
    return l.FromUser ? l.Lines : QStringList();
}

}  // namespace

// Problems are added to `messages` and creation goes on, so the caller gets a set even when a list
// file is missing or partly bad. The steps after fromLines depend on the kit rows and line copies
// it leaves behind.
std::unique_ptr<SoundSet> SoundSet::create(const SoundSetDesc& desc, const QString& shippedDir, const QString& userDir,
                                           bool german, QStringList& messages, const Switches& switches)
{
    ListSource sounds;
    sounds.BuiltIn = builtInListPath(desc.Code, desc.SoundList, shippedDir);
    sounds.UserFile = desc.UserFile.isEmpty() ? QString() : userListPath(desc.UserFile, userDir);
    sounds.Accept = desc.UserAccept;
    sounds.Count = desc.UserCount;
    LoadedList loaded = loadListSource(sounds, german);
    messages += loaded.Messages;

    ListSource kitSource;
    kitSource.BuiltIn = builtInListPath(desc.Code, desc.KitList, shippedDir);
    kitSource.UserFile = desc.UserKitFile.isEmpty() ? QString() : userListPath(desc.UserKitFile, userDir);
    kitSource.Accept = desc.KitAccept;
    kitSource.Count = desc.KitCount;
    LoadedList kits = loadListSource(kitSource, german);
    messages += kits.Messages;
    QStringList moreKits;
    // The appended list is read straight from the shipped folder, with no user file in its place.
    // Its kits follow the set's own in DrumsArray: with 40 own lines, the first appended kit has
    // index 40.
    if (!desc.MoreKitList.isEmpty() && (switches.Te200 || !desc.MoreKitsOnlyWithTe200))
        readListFile(builtInListPath(desc.Code, desc.MoreKitList, shippedDir), moreKits);

    // The count of own lines goes along because the joined list no longer shows where the appended
    // part begins, and an empty line may end only the own part.
    auto set = fromLines(desc, loaded.Lines, kits.Lines + moreKits, messages, switches.Sort, int(kits.Lines.size()));
    // fromLines stored the joined list here; kitList must answer the two lists separately, each
    // under its own name.
    set->KitLines = kits.Lines;
    set->MoreKitLines = moreKits;
    set->FromUserFile = loaded.FromUser;
    set->KitsFromUserFile = kits.FromUser;
    // Only a user's kit file gets its whole-name kits resolved, since their programs come from the
    // shipped line at the same index.
    if (kits.FromUser && !set->m_kitWholeNames.empty()) {
        QStringList shipped;
        readListFile(kitSource.BuiltIn, shipped);
        set->takeWholeNameKits(shipped);
    }
    // fromLines put the lines it was given into both sound line lists, so with a user file the
    // shipped lines have to be read separately. LoadedSoundLines keeps the user's.
    if (loaded.FromUser) readListFile(sounds.BuiltIn, set->BuiltInSoundLines);

    // The kit names as the list shows them, where they are spelled otherwise.
    QStringList shown;
    // Names pair with rows by position alone, so a list of another length is ignored: 19 names for
    // 20 rows leave the built names in place.
    if (readListFile(builtInListPath(desc.Code, QStringLiteral("DrumNames"), shippedDir), shown) &&
        shown.size() == set->LB_Drums.size())
        set->LB_Drums = shown;
    QStringList live;
    if (readListFile(builtInListPath(desc.Code, QStringLiteral("LiveDrums"), shippedDir), live))
        set->setLiveDrums(live);
    // There is no shipped voice list to fall back on; without an accepted user file setUserVoices
    // gets an empty list and fills in the numbered names. Sets whose row names no voice file keep
    // LB_User empty.
    if (!desc.UserVoiceFile.isEmpty()) {
        ListSource voices;
        voices.UserFile = userListPath(desc.UserVoiceFile, userDir);
        voices.Accept = Acceptance::ExactLines;
        voices.Count = 128;
        set->setUserVoices(loadUserVoices(voices, german, messages));
    }
    // Indexing the map creates the entry even when the file does not read, so kitList answers a
    // list, not null, for each name in the row.
    for (const QString& name : desc.NoteLists) readListFile(builtInListPath(desc.Code, name, shippedDir), set->NoteLines[name]);
    for (const SoundSetDesc::MoreSounds& more : desc.More) {
        if (more.OnlyWithTe200 && !switches.Te200) continue;
        QStringList lines;
        readListFile(builtInListPath(desc.Code, more.List, shippedDir), lines);
        ImportReport report;
        // These entries join the finished table. SoundBadLines still counts the main list alone;
        // bad lines found here show up only as messages.
        appendSoundTable(set->Sounds, lines, more.Layout, report);
        messages += report.Messages;
    }
    return set;
}

std::unique_ptr<SoundSet> SoundSet::fromLines(const SoundSetDesc& desc, const QStringList& soundLines,
                                              const QStringList& kitLines, QStringList& messages)
{
    return fromLines(desc, soundLines, kitLines, messages, std::nullopt);
}

// The row's own sorting applies unless `sort` holds a value; a given false switches sorting off,
// which is different from giving none.
std::unique_ptr<SoundSet> SoundSet::fromLines(const SoundSetDesc& desc, const QStringList& soundLines,
                                              const QStringList& kitLines, QStringList& messages,
                                              std::optional<bool> sort, int ownKitLines)
{
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SoundSet> set(new SoundSet(desc));
    set->buildKits(kitLines, messages, ownKitLines < 0 ? int(kitLines.size()) : ownKitLines);
    set->KitLines = kitLines;
    ImportReport report;
    ListLayout layout = desc.Sounds;
    // Changes a local copy of the layout; the row is shared and stays as it is.
    if (sort) layout.Sort = *sort;
    set->Sounds = buildSoundTable(soundLines, layout, report);
    messages += report.Messages;
    set->SoundBadLines = report.BadLines;
    set->BuiltInSoundLines = set->LoadedSoundLines = soundLines;
    return set;
}

// Handles the two forms whose head holds at most an LSB and a program, and passes the others to
// buildHeadKits. In these two forms a bad line is reported but still keeps its row.
void SoundSet::buildKits(const QStringList& lines, QStringList& messages, int ownKitLines)
{
    const SoundSetDesc& d = *Desc;
    auto report = [&](int n, const QString& tail, const QString& line) {
        messages << QStringLiteral("Fehler in Zeile ") + QString::number(n) + tail + u'\r' + listLineForMessage(line);
    };
    DrumsArray.assign(size_t(lines.size()), KitRecord{});
    if (d.Kits != KitLineForm::ProgramSharing && d.Kits != KitLineForm::LsbProgram) {
        buildHeadKits(lines, messages, ownKitLines);
        return;
    }
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        KitRecord& k = DrumsArray[size_t(i)];
        k.CC00 = 0;
        k.CC32 = 0;
        k.Patch = 0;
        k.CatIndex = 0;
        const qsizetype tab = line.indexOf(u'\t');
        const QString head = tab < 0 ? line : line.left(tab);
        // A line without a TAB has no note names, but its head is still read, so the kit can get a
        // program and a name. If the head is bad too, the line is reported twice.
        if (tab < 0) {
            report(i + 1, d.KitTailMissing, line);
        } else {
            k.Data = line.mid(tab + 1);
            if (d.Kits == KitLineForm::ProgramSharing) k.Data.replace(u',', u'\t');
        }
        // The head: "[lsb ]program name"; numbers set before a failure stay.
        QString rest = head;
        bool ok = true;
        // Cuts the next blank-delimited number off `rest`. With LbsProgram, "12 5 Jazz Kit" gives
        // LSB 12, then program 5, and leaves "Jazz Kit" as the name; a head of just "5" leaves no
        // name and is reported.
        auto take = [&](int& field) {
            const qsizetype b = rest.indexOf(u' ');
            const std::optional<int> v = kitHeadNumber(b < 0 ? rest : rest.left(b));
            rest = b < 0 ? QString() : rest.mid(b + 1);
            if (!v) return false;
            field = *v;
            return true;
        };
        if (d.Kits == KitLineForm::LsbProgram) ok = take(k.CC32);
        ok = ok && take(k.Patch);
        if (ok) k.Name = rest;
        if (!ok || k.Name.isEmpty()) report(i + 1, d.KitTailBad, line);
    }
    buildKitRows();
    if (d.Kits != KitLineForm::ProgramSharing) return;
    // "##p": the note names of the first kit with program p.
    for (KitRecord& k : DrumsArray) {
        // A reference such as "##5" takes the Data of the first kit with program 5 whose Data is
        // no unresolved reference itself. If there is none, the text "##5" stays.
        if (!k.Data.startsWith(QLatin1String("##"))) continue;
        const std::optional<int> p = readListNumber(k.Data.mid(2));
        if (!p) continue;
        for (const KitRecord& base : DrumsArray) {
            if (base.Patch == *p && !base.Data.startsWith(QLatin1String("##"))) {
                k.Data = base.Data;
                break;
            }
        }
    }
}

void SoundSet::setLiveDrums(const QStringList& lines)
{
    // Starts from 128 empty names, so patterns the list leaves out read as empty and a repeated
    // call keeps nothing of the former one.
    LiveDrums = QStringList(128, QString());
    for (const QString& l : lines) {
        const qsizetype tab = l.indexOf(u'\t');
        const std::optional<int> n = readListNumber(tab < 0 ? l : l.left(tab));
        // A line that does not begin with a pattern number 1..128 is passed over.
        if (!n || *n < 1 || *n > 128) continue;
        // Line "5<TAB>Fill" goes to index 4. A number given twice keeps its last line, and one
        // without a TAB empties its entry.
        LiveDrums[*n - 1] = tab < 0 ? QString() : l.mid(tab + 1);
    }
}

// Both ways LB_User ends with 128 names, so a program 0..127 can index it directly.
void SoundSet::setUserVoices(const QStringList& lines)
{
    if (lines.size() == 128) {
        LB_User = lines;
        return;
    }
    LB_User.clear();
    for (int i = 1; i <= 128; ++i) LB_User << QStringLiteral("User Voice ") + QString::number(i);
}

// A kit's name with the prefixes and suffixes of its bank.
static QString kitShownName(const SoundSetDesc& d, const QString& name, int msb, int lsb)
{
    QString prefix, suffix;
    // Every matching rule adds its text in row order: prefix rules "X" and "Y" that both match put
    // "XY" before the name. An Always rule ignores the bank.
    for (const NameRule& r : d.KitNames) {
        const int key = r.On == NameRule::Key::Msb ? msb : lsb;
        if (r.On != NameRule::Key::Always && std::find(r.Values.begin(), r.Values.end(), key) == r.Values.end()) continue;
        (r.At == NameRule::Place::Prefix ? prefix : suffix) += r.Text;
    }
    return prefix + name + suffix;
}

// Parses kits whose head form is described by KitHead. Each line ends in one of three states: a
// read kit, an unread line without a row, or a whole-name line that has a row but no program yet.
void SoundSet::buildHeadKits(const QStringList& lines, QStringList& messages, int ownKitLines)
{
    const SoundSetDesc& d = *Desc;
    KitHead head = KitHead::Program;
    if (d.Kits == KitLineForm::MsbProgram) head = KitHead::MsbProgram;
    if (d.Kits == KitLineForm::MsbLsbProgram) head = KitHead::MsbLsbProgram;
    if (d.Kits == KitLineForm::Fields) head = KitHead::Fields;
    m_kitUnread.assign(size_t(lines.size()), false);
    for (int i = 0; i < lines.size(); ++i) {
        KitRecord& k = DrumsArray[size_t(i)];
        // A line that does not read is kept in its place (the note lists
        // count lines) as an empty kit that no query finds and no row shows.
        auto unread = [&] {
            // 255 lies outside the MIDI range 0..127, so no bank or program sent by a strip can
            // equal it.
            k.CC00 = k.CC32 = k.Patch = 255;
            m_kitUnread[size_t(i)] = true;
        };
        const qsizetype tab = lines[i].indexOf(u'\t');
        auto report = [&](const QString& tail, bool withLine = true) {
            QString m = QStringLiteral("Fehler in Zeile ") + QString::number(i + 1) + tail;
            if (withLine) m += d.KitBreak + listLineForMessage(lines[i]);
            messages << m;
        };
        // This test comes before the empty-line rule because an empty line also has fewer than
        // five fields. With KitShortEnds the short line ends the appended list as well, not just
        // the set's own.
        if (head == KitHead::Fields && (d.KitShortEnds || d.KitShortHidesLine) &&
            splitListFields(lines[i]).size() < 5) {
            report(d.KitTailBad, !d.KitShortHidesLine);
            if (!d.KitShortEnds) {
                unread();
                continue;
            }
            // The kits from here on stay unread: no row, no query finds them.
            for (; i < lines.size(); ++i) {
                KitRecord& rest = DrumsArray[size_t(i)];
                rest.CC00 = rest.CC32 = rest.Patch = 255;
                m_kitUnread[size_t(i)] = true;
            }
            break;
        }
        if (lines[i].isEmpty() && i < ownKitLines) {
            // An empty line ends the set's own list; an appended list still follows.
            report(d.KitTailMissing);
            for (; i < ownKitLines; ++i) {
                KitRecord& rest = DrumsArray[size_t(i)];
                rest.CC00 = rest.CC32 = rest.Patch = 255;
                m_kitUnread[size_t(i)] = true;
            }
            --i;
            continue;
        }
        // "Standard" has no blank and is taken as a whole name, while "0 Standard" goes on to the
        // normal parser.
        if (d.KitNameWhole && head == KitHead::Program) {
            const QString column = tab < 0 ? lines[i] : lines[i].left(tab);
            if (!column.isEmpty() && !column.contains(u' ')) {
                // No program to read: the row shows the column; which kit it
                // is comes from the shipped list (takeWholeNameKits).
                k.CC00 = k.CC32 = k.Patch = 255;
                k.Data = tab < 0 ? QString() : lines[i].mid(tab + 1);
                // The line is not marked unread, so buildKitRows gives it a row. k.Name stays
                // empty, which keeps the row from choosing a kit until takeWholeNameKits fills it
                // in.
                m_kitWholeNames[i] = kitShownName(d, column, 0, 0);
                continue;
            }
        }
        // A Fields line's first field (a category) is not the kit's.
        const QString line = head == KitHead::Fields ? lines[i].mid(tab + 1) : lines[i];
        const std::optional<KitEntry> e = parseKitEntry(line, head);
        if (!e) {
            report(tab < 0 ? d.KitTailMissing : d.KitTailBad);
            unread();
            continue;
        }
        // A Program head carries no bank, so the row supplies it; a KitLineProgram of 0 or more
        // likewise replaces the program read from the line.
        k.CC00 = head == KitHead::Program ? d.KitLineMsb : int(e->CC00);
        k.CC32 = head == KitHead::Program ? d.KitLineLsb : int(e->CC32);
        k.Patch = d.KitLineProgram >= 0 ? d.KitLineProgram : e->Patch;
        // The name rules are matched against the bank numbers of the parsed entry, not against
        // KitLineMsb and KitLineLsb.
        k.Name = kitShownName(d, e->Name, int8_t(e->CC00), int8_t(e->CC32));
        k.Data = e->Notes;
        // A positive Base becomes a first column of that many plus signs: Base 2 puts "++" and a
        // TAB before the note names.
        if (e->Base > 0) k.Data = QString(e->Base, u'+') + u'\t' + k.Data;
        k.CatIndex = 0;
    }
    buildKitRows();
}

// Fills m_kitRows and LB_Drums together so that they have equal length and order; row lookups rely
// on that.
void SoundSet::buildKitRows()
{
    m_kitRows.clear();
    LB_Drums.clear();
    const int n = int(DrumsArray.size());
    // m_kitUnread is filled by buildHeadKits alone and is empty for the other forms, hence the
    // size test.
    const auto unread = [this](int line) { return size_t(line) < m_kitUnread.size() && m_kitUnread[size_t(line)]; };
    if (Desc->KitRows.empty()) {
        for (int i = 0; i < n; ++i)
            if (!unread(i)) m_kitRows.push_back(i);
    } else {
        // The row's table sets both the choice and the order of lines; numbers beyond a shorter
        // list are passed over.
        for (int line : Desc->KitRows)
            if (line >= 0 && line < n && !unread(line)) m_kitRows.push_back(line);
    }
    for (int line : m_kitRows) {
        const QString& name = DrumsArray[size_t(line)].Name;
        const auto whole = m_kitWholeNames.find(line);
        LB_Drums << (name.isEmpty() && whole != m_kitWholeNames.end() ? whole->second : name);
    }
    // Changes the shown text only; the kit's Name in DrumsArray stays.
    for (const auto& [row, text] : Desc->KitRowTexts)
        if (row < LB_Drums.size()) LB_Drums[row] = text;
}

// A user line "Standard" at index 3 over a shipped "24 Electronic" becomes program 24 named
// "Standard". Without a readable shipped line at that index the kit keeps its empty name and
// cannot be chosen. LB_Drums needs no rebuild, as it already shows the same text.
void SoundSet::takeWholeNameKits(const QStringList& shippedKitLines)
{
    for (const auto& [line, name] : m_kitWholeNames) {
        if (line >= shippedKitLines.size()) continue;
        const std::optional<KitEntry> e = parseKitEntry(shippedKitLines[line], KitHead::Program);
        if (!e) continue;
        KitRecord& k = DrumsArray[size_t(line)];
        k.Name = name;
        k.CC00 = Desc->KitLineMsb;
        k.CC32 = Desc->KitLineLsb;
        k.Patch = e->Patch;
    }
}

int SoundSet::kitOfRow(int row) const { return row >= 0 && row < int(m_kitRows.size()) ? m_kitRows[size_t(row)] : -1; }

bool SoundSet::kitRowSelectable(int row) const
{
    const int line = kitOfRow(row);
    if (line < 0) return false;
    const std::vector<int>& programs = Desc->KitPrograms;
    // An empty KitPrograms means no restriction.
    return programs.empty() || std::find(programs.begin(), programs.end(), int(DrumsArray[size_t(line)].Patch)) != programs.end();
}

const KitRecord* SoundSet::kitChosenAt(int row) const
{
    if (!kitRowSelectable(row)) return nullptr;
    const KitRecord& k = DrumsArray[size_t(kitOfRow(row))];
    // An empty name marks a kit that was not fully read, even though its row is shown.
    return k.Name.isEmpty() ? nullptr : &k;
}

std::vector<OfferedKit> SoundSet::offeredKits() const
{
    std::vector<OfferedKit> out;
    const bool programOnly = Desc->Policy.KitProgramOnly;
    // Goes through kitChosenAt so that the offered kits are exactly those a click can choose; -1
    // stands for a bank byte left as it is.
    for (int row = 0; row < int(m_kitRows.size()); ++row)
        if (const KitRecord* k = kitChosenAt(row))
            out.push_back({programOnly ? -1 : k->CC00, programOnly ? -1 : k->CC32, k->Patch});
    return out;
}

int SoundSet::rowOfKit(int kit) const
{
    const auto it = std::find(m_kitRows.begin(), m_kitRows.end(), kit);
    return it == m_kitRows.end() ? -1 : int(it - m_kitRows.begin());
}

// The pointers lead into this set's own members and are valid only while it lives. An appended
// list that is empty is not answered under its name.
const QStringList* SoundSet::kitList(const QString& name) const
{
    if (name == Desc->KitList) return &KitLines;
    if (!Desc->MoreKitList.isEmpty() && name == Desc->MoreKitList && !MoreKitLines.isEmpty()) return &MoreKitLines;
    const auto note = NoteLines.find(name);
    if (note != NoteLines.end()) return &note->second;
    return nullptr;
}

QStringList SoundSet::voicesToSave() const
{
    // This switch wins over the two below; without any of them the shipped lines are written.
    if (Desc->SaveWritesLoadedList) return LoadedSoundLines;
    return Desc->SaveOnLabelClick || Desc->SaveWritesTable ? soundTableLines(Sounds, Desc->Sounds) : BuiltInSoundLines;
}

QStringList SoundSet::soundsOf(int row) const
{
    QStringList out;
    for (const SoundEntry& e : Sounds.Entries)
        if (e.CatIndex == row) out << e.Name;
    return out;
}

// Counts matches the way soundsOf lists them, so position `k` there is position `k` here. With
// categories 0, 1, 0, 1 the call entryOf(1, 1) gives index 3; a negative `k` gives -1.
int SoundSet::entryOf(int row, int k) const
{
    int seen = 0;
    for (size_t i = 0; i < Sounds.Entries.size(); ++i) {
        if (Sounds.Entries[i].CatIndex != row) continue;
        if (seen++ == k) return int(i);
    }
    return -1;
}

const std::vector<KitRecord>* SoundSet::kitRecords(const QString& name) const
{
    return name == QLatin1String("DrumsArray") ? &DrumsArray : nullptr;
}

}  // namespace vlx
