// The Korg Pa models with search (Pa4X Musikant, Pa5X Musikant, Pa700,
// Pa1000): their rows of the multi-bank table and their name queries. Every
// bank answers only by an exact entry (MSB, LSB and program), the banks
// searched in the row's order; each bank has its own kit table.
#include "core/Song.h"
#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/SoundLists.h"

#include <algorithm>

namespace vlx {

namespace {

using C = ListColumn;

constexpr UnknownText kPaUnknownKit{"Unbek.Drumkit", "Unknown drums"};
constexpr UnknownText kPaUnknownUserSound{"Unbek. User-Sound", "Unknown User-sound"};
constexpr UnknownText kPaUnknownSound{"Unbek. Sound", "Unknown sound"};

// The texts are stored as char pointers and decoded as UTF-8 on each call, with German and English
// chosen by the caller's flag.
QString paText(const UnknownText& t, bool german) { return QString::fromUtf8(german ? t.De : t.En); }

// One model's row of the table in appendSearchedPaRows. The rows are filled by position, and five
// bools stand side by side, so a new field or a changed order here must be repeated in every row;
// swapped flags would still build.
struct PaModel {
    int Code;
    const char* Class;
    const char* CaptionDe;
    const char* CaptionEn;
    const char* Opener;     // "Korg Pa4Xm"
    const char* FilePart;   // "_Korg_Pa4Xm_"
    const char* ModelWord;  // in the import messages
    bool Musikant;
    bool TwoUserBanks;      // 256 user kits on LSB 64 and 65; user sounds tested on LSB 64-67
    // Both concern MSB 99 with program 126. searchedDrumChoice reads the second flag when asked
    // for the opener and the first one otherwise, so a model can treat that pair as drums in one
    // place and not in the other.
    bool Msb99Kit, Msb99KitOpens;
    // Adds MSB 100 to the drum MSBs 120 and 127.
    bool Drum100;
    const char* SortSubkey;
    const char* SortKey;
};

// One bank of a searched Pa model: its radio, the list that names its
// built-in sounds, kits and user file, the word of its import messages and
// its save item.
struct PaBank {
    const char* Token = "";
    const char* Label = "";
    const char* List = "";  // "<List>_Sounds", "<model file part><List>.txt"
    const char* Word = "";  // " beim Import der <Word>-Sounds für ..."
    const char* SaveDe = "";
    const char* SaveEn = "";
};

// Builds one bank's description from the model and the bank. Settings shared by all banks come
// first, then the list name decides between the user bank and a built-in one, which may overwrite
// them.
SoundGroupDesc paGroup(const PaModel& m, const PaBank& b)
{
    const char* token = b.Token;
    const char* label = b.Label;
    const char* list = b.List;
    const char* word = b.Word;
    const char* saveDe = b.SaveDe;
    const char* saveEn = b.SaveEn;
    SoundGroupDesc g;
    g.Token = QString::fromUtf8(token);
    g.LabelDe = g.LabelEn = QString::fromUtf8(label);
    g.BuiltIn = QString::fromUtf8(list) + QStringLiteral("_Sounds");
    // Model part and list name joined: Pa700 with "GMXG" gives "_Korg_Pa700_GMXG.txt".
    g.UserFile = QString::fromUtf8(m.FilePart) + QString::fromUtf8(list) + QStringLiteral(".txt");
    // A reference into g, so everything set through l, including the later change for the user
    // bank, ends up in the returned description.
    ListLayout& l = g.Layout;
    l.Columns = {C::Category, C::Name, C::Msb, C::Lsb, C::Program};
    // Equals the number of columns above; a line must supply all five to be complete.
    l.MinFields = 5;
    l.ShortLine = BadLinePolicy::Stop;
    l.BlankLineIsShort = true;  // passed over all the same where the group is sorted
    l.BadNumber = BadLinePolicy::Skip;
    l.BadNumberOpensCategory = true;  // a line passed over still opens its category
    l.Short.Prefix = QStringLiteral("Fehler 1 in Zeile ");
    l.Short.ShowLine = false;
    l.Bad.Prefix = QStringLiteral("Fehler 2 in Zeile ");
    // With Word "Legacy" and the Pa700 this reads " beim Import der Legacy-Sounds für Korg Pa700".
    // The leading blank separates it from whatever precedes it in the message.
    l.Tail = QStringLiteral(" beim Import der ") + QString::fromUtf8(word) + QStringLiteral("-Sounds für ") +
             QString::fromUtf8(m.ModelWord);
    g.Unknown = kPaUnknownSound;
    g.SaveMenuDe = QString::fromUtf8(saveDe);
    g.SaveMenuEn = QString::fromUtf8(saveEn);
    // The QByteArray makes this a comparison of the text; two plain char pointers would be
    // compared by address.
    if (QByteArray(list) == "User") {
        g.UserBank = true;
        g.FindByName = true;
        g.Msbs = {121};
        g.LsbLo = 64;
        g.LsbHi = 67;
        // Replaces the general text set above, so a miss in the user bank is worded differently
        // from a miss in the built-in banks.
        g.Unknown = kPaUnknownUserSound;
        g.Kits = GroupKits::User;
        // 256 matches the numbering in searchedKitName: LSB 64 covers kits 1 to 128, LSB 65 covers
        // 129 to 256.
        g.UserKitCount = m.TwoUserBanks ? 256 : 128;
        l.Bad.ShowLine = false;
    } else {
        g.Rest = QByteArray(list) == "Factory";
        // searchedKitName looks only into groups marked Rows; user kits have no such rows and are
        // named by number instead.
        g.Kits = GroupKits::Rows;
        g.KitLines = QString::fromUtf8(list) + QStringLiteral("_Drums");
        g.KitRecordsName = QString::fromUtf8(list) + QStringLiteral("Drums");
    }
    return g;
}

// Builds a model's whole row. The order of the bank calls below is the search order of the name
// queries, so when two built-in banks hold the same MSB, LSB and program, the earlier one supplies
// the name.
GroupedSetDesc paRow(const PaModel& m)
{
    // The opener's caption begins with a blank on these models.
    GroupedSetDesc d = groupedRowHead({.Code = m.Code,
                                       .Class = m.Class,
                                       .CaptionDe = m.CaptionDe,
                                       .CaptionEn = m.CaptionEn,
                                       .Opener = u' ' + QString::fromUtf8(m.Opener)});
    const auto bank = [&](const PaBank& b) { d.Groups.push_back(paGroup(m, b)); };
    bank({.Token = "factory",
          .Label = "Factory",
          .List = "Factory",
          .Word = "Factory",
          .SaveDe = "Factory-Sounds speichern",
          .SaveEn = "save Factory sounds"});
    // Musikant comes second in the search, ahead of Legacy and GM. On a model without it the later
    // groups move down by one index, so groups have to be found by token or flag and not by a
    // fixed number.
    if (m.Musikant)
        bank({.Token = "musikant",
              .Label = "Musikant",
              .List = "Musikant",
              .Word = "Musikant",
              .SaveDe = "Musikant-Sounds speichern",
              .SaveEn = "save Musikant sounds"});
    bank({.Token = "legacy",
          .Label = "Legacy",
          .List = "Legacy",
          .Word = "Legacy",
          .SaveDe = "Legacy-Sounds speichern",
          .SaveEn = "save Legacy sounds"});
    // gmGroup finds this bank by the token "gm", while its files and tables go by "GMXG". Changing
    // the token would cut the name queries off from their General MIDI fallback.
    bank({.Token = "gm",
          .Label = "GM",
          .List = "GMXG",
          .Word = "GMXG",
          .SaveDe = "GM/XG-Sounds speichern",
          .SaveEn = "save GM/XG sounds"});
    bank({.Token = "user",
          .Label = "User",
          .List = "User",
          .Word = "User",
          .SaveDe = "User-Sounds speichern",
          .SaveEn = "save User sounds"});
    d.NoteLists = {QStringLiteral("Factory_DrumNames"), QStringLiteral("Legacy_DrumNames"),
                   QStringLiteral("GMXG_DrumNames"), QStringLiteral("User_DrumNames")};
    // Appended last, although the Musikant bank is the second group. With it present, group 1 is
    // Musikant but note list 1 is still Legacy, so the two lists must not share an index.
    if (m.Musikant) d.NoteLists.push_back(QStringLiteral("Musikant_DrumNames"));
    d.DrumTest = GroupDrumTest::Strip10OrMsb;
    d.DrumMsbs = m.Drum100 ? std::vector<int>{100, 120, 127} : std::vector<int>{120, 127};
    // searchedKitName numbers user kits only on these LSBs. With a single user bank, MSB 120 with
    // LSB 65 is not a user kit and goes on to the kit tables.
    d.UserKitLsbs = m.TwoUserBanks ? std::vector<int>{64, 65} : std::vector<int>{64};
    d.UserSoundLsbs = m.TwoUserBanks ? std::vector<int>{64, 65, 66, 67} : std::vector<int>{64};
    d.SearchedBanks = true;
    // The same MSB that searchedKitName tests for user kits; the two have to agree for a chosen
    // user kit to get its name back.
    d.UserKitClickMsb = 120;
    d.Msb99Kit = m.Msb99Kit;
    d.Msb99KitOpens = m.Msb99KitOpens;
    d.SortSubkey = QString::fromUtf8(m.SortSubkey);
    d.SortSetting = QString::fromUtf8(m.SortKey);
    d.SortMenuDe = QStringLiteral("Sounds sortieren");
    d.SortMenuEn = QStringLiteral("Sort sounds");
    return d;
}

bool paHasLsb(const std::vector<int>& v, int lsb) { return std::find(v.begin(), v.end(), lsb) != v.end(); }

}  // namespace

// Appends to the rows already present and leaves them alone. In the last row the flags true,
// false, true, false, true mean: a Musikant bank, one user kit bank, MSB 99 program 126 as drums
// except for the opener, and MSB 100 as a drum MSB.
void appendSearchedPaRows(std::vector<GroupedSetDesc>& rows)
{
    const PaModel models[] = {
        {82, "TPa4XmPatches", "Korg Pa4X Musikant", "Korg Pa4X Musikant sound set", "Korg Pa4Xm", "_Korg_Pa4Xm_",
         "Korg Pa4Xm", false, true, true, true, true, "Korg Pa4Xm", "SortSounds"},
        {103, "TPa5XmPatches", "Korg Pa5X Musikant", "Korg Pa5X Musikant sound set", "Korg Pa5Xm", "_Korg_Pa5Xm_",
         "Korg Pa5Xm", false, true, true, true, true, "Korg Pa5Xm", "SortSounds"},
        {90, "TPa700Patches", "Korg Pa700 Musikant", "Korg Pa700 sound set", "Korg Pa700", "_Korg_Pa700_",
         "Korg Pa700", false, false, false, false, false, "Korg Pa700", "SortSounds"},
        {91, "TPa1000Patches", "Korg Pa1000 Musikant", "Korg Pa1000 sound set", "Korg Pa1000", "_Korg_Pa1000_",
         "Korg Pa1000", true, false, true, false, true, "", "SortSounds Korg_Pa1000"},
    };
    for (const PaModel& m : models) rows.push_back(paRow(m));
}

// ---------------------------------------------------------------------------
// Lookups

bool GroupedSet::searchedDrumChoice(int msb, int program, bool opener) const
{
    const GroupedSetDesc& d = *Desc;
    if (std::find(d.DrumMsbs.begin(), d.DrumMsbs.end(), msb) != d.DrumMsbs.end()) return true;
    return msb == 99 && program == 126 && (opener ? d.Msb99KitOpens : d.Msb99Kit);
}

// Index of the first group flagged as user bank, or -1. The index is used on Desc->Groups and on
// Groups alike, so both must keep the same order.
int GroupedSet::userGroup() const
{
    for (size_t i = 0; i < Desc->Groups.size(); ++i)
        if (Desc->Groups[i].UserBank) return int(i);
    return -1;
}

int GroupedSet::gmGroup() const { return groupIndex(QStringLiteral("gm")); }

int GroupedSet::exactSound(int g, int msb, int lsb, int program) const
{
    return findSound(g, msb, lsb, program, GroupKeys::MsbLsbProgram);
}

// Position of the first kit row matching all three values, or -1. A group index out of range also
// gives -1, which lets callers pass the result of gmGroup unchecked. The stored bytes are read as
// signed, as searchedPatchName does with the strip's controllers, so a stored 255 equals -1 and
// not 255.
int GroupedSet::exactKit(int g, int msb, int lsb, int program) const
{
    if (g < 0 || g >= int(Groups.size())) return -1;
    const auto& kits = Groups[size_t(g)].Kits;
    for (size_t i = 0; i < kits.size(); ++i)
        if (int8_t(kits[i].CC00) == msb && int8_t(kits[i].CC32) == lsb && int8_t(kits[i].Patch) == program)
            return int(i);
    return -1;
}

GroupedSaveResult saveGroupedList(const GroupedSet& set, int g, const QString& userDir, bool german)
{
    GroupedSaveResult r;
    if (g < 0 || g >= int(set.Groups.size())) return r;
    // The path is set before anything can fail, so the caller has it even when nothing is written.
    r.Path = userListPath(set.desc().Groups[size_t(g)].UserFile, userDir);
    const QStringList lines = set.desc().SavesBuiltIn ? set.builtInNames(g) : set.savedLines(g);
    // An empty list is never written, so a file already at the path stays as it is. Unread tells a
    // list that is empty because of bad lines from one that simply has no entries.
    if (lines.isEmpty()) {
        r.Unread = set.Groups[size_t(g)].BadLines > 0;
        return r;
    }
    const WriteResult w = writeSoundList(r.Path, lines, german);
    r.Written = w.Ok;
    r.Lines = w.Ok ? int(lines.size()) : 0;
    r.Message = w.Message;
    r.Reason = w.Reason;
    return r;
}

// The title is joined directly to "des" or "the" and must bring its own leading blank, as the
// opener caption built in paRow does. With " Korg Pa700", on and English, the result is "After
// restarting the Korg Pa700 the sounds will be sorted".
QString sortSoundsMessage(bool on, bool german, const QString& title, bool patches)
{
    const QString what = german ? (patches ? QStringLiteral("Patches") : QStringLiteral("Sounds"))
                                : (patches ? QStringLiteral("patches") : QStringLiteral("sounds"));
    if (german)
        return QStringLiteral("Nach dem Neustart des") + title + QStringLiteral(" werden die ") + what +
               (on ? QStringLiteral(" sortiert angezeigt") : QStringLiteral(" nicht mehr sortiert angezeigt"));
    return QStringLiteral("After restarting the") + title + QStringLiteral(" the ") + what +
           (on ? QStringLiteral(" will be sorted") : QStringLiteral(" will not be sorted anymore"));
}

// ---------------------------------------------------------------------------
// Name queries

// The kit's name by the user-kit rule or the kit tables (not the GM/XG
// fallback); empty when neither knows it.
QString GroupedSet::searchedKitName(int msb, int lsb, int program, int& kitGroupOut, int& row) const
{
    const GroupedSetDesc& d = *Desc;
    // Both stay -1 for a user kit, which has a name but no table row, so a caller must test the
    // returned name and not the row.
    kitGroupOut = row = -1;
    // The user rule comes before the tables and wins over a row with the same numbers. LSB 65 with
    // program 0 gives 0 + 1 + 128, "User Drumkit 129". A negative program, meaning none is set, is
    // kept out of the numbering.
    if (msb == 120 && paHasLsb(d.UserKitLsbs, lsb) && program >= 0)
        return QStringLiteral("User Drumkit %1").arg(program + 1 + (lsb - 64) * 128);
    for (size_t g = 0; g < d.Groups.size(); ++g) {
        if (d.Groups[g].Kits != GroupKits::Rows) continue;
        const int i = exactKit(int(g), msb, lsb, program);
        if (i >= 0) {
            kitGroupOut = int(g);
            row = i;
            return Groups[g].Kits[size_t(i)].Name;
        }
    }
    return {};
}

// Names the strip's sound and, when AutoProgChange is on and the exact search fails, may also
// return a Repair with the bank and program to move to. Nothing is changed here; the song is
// const. Drums are decided first, then the user bank, then the built-in banks, and each branch
// returns on its own.
PatchAnswer GroupedSet::searchedPatchName(const Song& song, int strip, const NameQuerySettings& s) const
{
    PatchAnswer a;
    const TMidiChannelData& ch = song.MidiData[size_t(strip)];
    const int msb = int8_t(ch.CtrlArray[0].CtrlValue), lsb = int8_t(ch.CtrlArray[32].CtrlValue);
    const int program = ch.Patch;
    const bool de = s.GermanLanguage;
    const int gm = gmGroup();
    // Strip 9, counted from zero, is the tenth and is drums whatever its bank; other strips need a
    // drum MSB.
    if (strip == 9 || searchedDrumChoice(msb, program, false)) {
        int kg = -1, row = -1;
        const QString known = searchedKitName(msb, lsb, program, kg, row);
        if (!known.isEmpty()) {
            a.Name = known;
            return a;
        }
        // A General MIDI kit with the strip's program.
        const int gmKit = exactKit(gm, 120, 0, program);
        if (!s.AutoProgChange) {
            a.Name = gmKit >= 0 ? Groups[size_t(gm)].Kits[size_t(gmKit)].Name : paText(kPaUnknownKit, de);
            return a;
        }
        // Must come before the fallback below, which takes the first kit of the list and would
        // fail on an empty one.
        if (gm < 0 || Groups[size_t(gm)].Kits.empty()) {
            a.Name = paText(kPaUnknownKit, de);
            return a;
        }
        StripRepair r{strip, 120, 0, program};
        if (gmKit >= 0) {
            a.Name = Groups[size_t(gm)].Kits[size_t(gmKit)].Name;
        } else {
            r.Program = 0;
            a.Name = Groups[size_t(gm)].Kits.front().Name;
        }
        // No repair when the strip already stands on the target. This happens with 120, 0, 0 if
        // the GM list has no kit for program 0: the first kit's name is given and nothing is
        // moved.
        if (r.Msb != msb || r.Lsb != lsb || r.Program != program) a.Repair = r;
        return a;
    }
    const int u = userGroup();
    // These LSBs belong to the user bank alone: a miss is settled here and never reaches the
    // built-in banks.
    if (msb == 121 && lsb >= 64 && lsb <= 67 && u >= 0) {
        const int e = exactSound(u, msb, lsb, program);
        if (e >= 0) {
            a.Name = Groups[size_t(u)].Sounds.Entries[size_t(e)].Name;
            return a;
        }
        if (!s.AutoProgChange) {
            a.Name = paText(kPaUnknownUserSound, de);
            return a;
        }
        // The converter moves the strip to the first user bank, also when a
        // short user list has no sound of the program to name (empty name).
        // Only the LSB is written (and its event switched on): the bank MSB
        // event and the program stay as they are.
        const int first = firstWithProgram(u, program);
        if (first >= 0) a.Name = Groups[size_t(u)].Sounds.Entries[size_t(first)].Name;
        StripRepair r{strip, msb, 64, program};
        r.SetMsb = r.SetProgram = false;
        a.Repair = r;
        return a;
    }
    for (size_t g = 0; g < Desc->Groups.size(); ++g) {
        // User sounds were answered above, so an entry of the user list outside LSB 64 to 67 is
        // not matched at all.
        if (Desc->Groups[g].UserBank) continue;
        const int e = exactSound(int(g), msb, lsb, program);
        if (e >= 0) {
            a.Name = Groups[g].Sounds.Entries[size_t(e)].Name;
            return a;
        }
    }
    if (!s.AutoProgChange) {
        a.Name = paText(kPaUnknownSound, de);
        return a;
    }
    // A GM/XG list without the program's General MIDI sound: an empty name
    // and nothing to move the strip to.
    const int gmSound = exactSound(gm, 121, 0, program);
    if (gmSound < 0) return a;
    a.Name = Groups[size_t(gm)].Sounds.Entries[size_t(gmSound)].Name;
    // Only the bank moves; the program is kept. A strip on 121, 5, 30 found in no bank goes to
    // 121, 0, 30 if the GM list has that sound.
    if (msb != 121 || lsb != 0) a.Repair = StripRepair{strip, 121, 0, program};
    return a;
}

// The same search for a program change, but it returns only a name and no repair. A user sound
// that is missing under AutoProgChange gets the name of the list's first entry, where
// searchedPatchName looks for the first one with the same program.
QString GroupedSet::searchedProgramChangeName(int msb, int lsb, int program, const NameQuerySettings& s) const
{
    const bool de = s.GermanLanguage;
    const int u = userGroup();
    if (msb == 121 && lsb >= 64 && lsb <= 67 && u >= 0) {
        const int e = exactSound(u, msb, lsb, program);
        const auto& entries = Groups[size_t(u)].Sounds.Entries;
        if (e >= 0) return entries[size_t(e)].Name;
        // An empty user list has no first sound to name.
        if (s.AutoProgChange && !entries.empty()) return entries.front().Name;
        return paText(kPaUnknownUserSound, de);
    }
    for (size_t g = 0; g < Desc->Groups.size(); ++g) {
        if (Desc->Groups[g].UserBank) continue;
        const int e = exactSound(int(g), msb, lsb, program);
        if (e >= 0) return Groups[g].Sounds.Entries[size_t(e)].Name;
    }
    if (!s.AutoProgChange) return paText(kPaUnknownSound, de);
    const int gm = gmGroup();
    const int e = exactSound(gm, 121, 0, program);
    // Empty when the GM list lacks the program too, so callers must expect a blank name under
    // AutoProgChange.
    return e >= 0 ? Groups[size_t(gm)].Sounds.Entries[size_t(e)].Name : QString();
}

// Uses only the user-kit rule and the kit tables. AutoProgChange plays no part, and an unmatched
// kit gets the unknown text with no General MIDI substitute. The group and row are required by the
// call but not needed here.
QString GroupedSet::searchedDrumsChangeName(int msb, int lsb, int program, const NameQuerySettings& s) const
{
    int kg = -1, row = -1;
    const QString known = searchedKitName(msb, lsb, program, kg, row);
    return known.isEmpty() ? paText(kPaUnknownKit, s.GermanLanguage) : known;
}

}  // namespace vlx
