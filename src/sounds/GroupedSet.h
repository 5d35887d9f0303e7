#pragma once
// The sound sets whose browsers offer several banks side by side (factory
// and user sounds, or Presets, GM2 and User), each bank a category list
// beside a sound list, with kit lists per bank: one row per code describes
// the banks, their lists, which bank a bank select belongs to, how the
// names are found and what the automatic sound converter repairs. No class
// per set: every difference is a field of the row.
#include "sounds/DrumKits.h"
#include "sounds/GroupedOptions.h"
#include "sounds/GmOrderedSet.h"
#include "sounds/NameQueries.h"
#include "sounds/SoundSetData.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace vlx {

class Song;

// Which values must equal for a list entry to name a sound.
enum class GroupKeys : uint8_t { MsbLsbProgram, LsbProgram, MsbProgram };

// What a bank answers, with the converter on, for a sound it lacks.
enum class GroupFallback : uint8_t {
    None,              // the unknown text
    FirstEntry,        // the bank's first sound (the program change's name only)
    FirstWithProgram,  // the first sound with the program
};

// What a bank's kit list holds.
enum class GroupKits : uint8_t {
    None,
    Factory,  // "p name" lines; rows from XgFirstRow on are XG kits (MSB 127)
    User,     // "User Drumkit n": row n is program n on LSB 64
    Kronos,   // the Kronos kit table, rows 0..77
    Gm2,      // "p name" lines on MSB 120
    Table,    // "name<TAB>MSB<TAB>LSB<TAB>program" lines (the Korg Pa models with search)
};

struct SoundGroupDesc {
    QString Token;               // the smftool --group value
    QString LabelDe, LabelEn;    // the radio button
    bool Shown = true;           // false: a bank of names only (no radio button, no lists)
    QString BuiltIn;             // list name in the set's folder
    QString BuiltIn2015;         // Kronos: the list of the 2015 generation
    QString UserFile;            // "_Korg_Pa2Xpro_User.txt"; empty: none
    Acceptance Accept = Acceptance::Exists;
    int Count = 0;
    ListLayout Layout;
    bool SortUserFile = true;    // false: a user file is read in its own order
    bool SortBySetting = false;  // sorted when "SortSounds MP11" is on
    bool UserBank = false;       // a switch here from another bank with the built-in list shows row 0
    bool FindByName = false;     // a sound row is found by its name, else by its position
    // Which bank selects the bank holds: MSB in Msbs (empty: any) and LSB in
    // LsbLo..LsbHi; a Rest bank takes what no other bank takes.
    std::vector<int> Msbs;
    int LsbLo = -128, LsbHi = 127;
    bool Rest = false;
    GroupKeys Keys = GroupKeys::MsbLsbProgram;
    GroupKeys OpenerKeys = GroupKeys::MsbLsbProgram;
    GroupFallback QueryFallback = GroupFallback::None;
    GroupFallback PatchFallback = GroupFallback::None;
    int RepairLsb = -1;  // PatchName's fallback writes this LSB (-2: the found sound's own; -1: keeps)
    int RepairMsb = -1;  // ... and this MSB (-1: keeps)
    UnknownText Unknown;
    // Its kits.
    GroupKits Kits = GroupKits::None;
    QString KitLines;            // "p name" lines (Factory, Gm2)
    QString KitNames;            // the names shown (empty: the names of KitLines)
    int XgFirstRow = -1;         // Factory: the first XG row; -1 none
    int UserKitCount = 0;        // User: the rows (128 per LSB from 64 on)
    // The Korg Pa models with search: the kits' name for the drum editors
    // ("FactoryDrums"), their drum-name list and the label menu's save item.
    QString KitRecordsName;
    QString SaveDe, SaveEn;
};

enum class GroupDrumTest : uint8_t {
    Strip10OrMsb,    // strip index 9, or the MSB is one of DrumMsbs
    DrumPart,        // the strip has a drum part
    Strip10MsbKit,   // strip index 9, MSB 120, or a Kronos kit
};

struct GroupedSetDesc {
    int Code = 0;
    QString ClassName;
    QString CaptionDe, CaptionEn;
    QString OpenerDe, OpenerEn;  // the opener's caption before the channel number
    std::vector<SoundGroupDesc> Groups;
    std::vector<QString> NoteLists;  // the drum editors' note lists, by name
    bool KronosNotes = false;        // "Drumset00".."Drumset77": note names become numbers

    GroupDrumTest DrumTest = GroupDrumTest::Strip10OrMsb;
    std::vector<int> DrumMsbs{120};
    std::vector<int> UserKitLsbs{64};  // the opener's user kits
    int KitMsb = 120;          // the converter's MSB of a kit (-1: keeps)
    bool ClearKitMsbTo0 = false;  // MP11: the converter clears MSB and LSB of a drum part
    int SoundMsb = 121;        // the converter's MSB of a sound (-1: keeps)
    int SoundLsb = -1;         // the converter's LSB of a sound (-1: keeps)
    // Clicks: a factory kit keeps the chosen MSB (-1) or sets this one; an XG row sets 127.
    int FactoryKitClickMsb = -1;
    int FactoryKitClickLsb = 0;
    int UserKitClickMsb = -1;  // -1: keeps
    bool UserKitRange = true;  // PatchName/DrumsChangeName name user kits only below their count
    bool UserKitsNamed = true; // PatchName names LSB 64 as a user kit
    bool Kronos = false;       // the Kronos kit and voice rules

    // The Korg Pa models with search (Pa4X, Pa5X Musikant, Pa700, Pa1000):
    // every bank answers by its exact entries, the banks searched in the
    // row's order; each bank has a kit table of its own; a search panel.
    bool SearchedBanks = false;
    bool Msb99Kit = false;        // MSB 99 with program 126 is a kit (names, group radios)
    bool Msb99KitOpens = false;   // ... and opens the kit view
    std::vector<int> UserSoundLsbs;  // the group radios' user-sound test
    QString SortSubkey, SortKey;  // the sort option in the settings (no subkey: the main key)
};

const GroupedSetDesc* groupedSetDesc(int code);

class GroupedSet;

// The Korg Pa models' label menu: bank g's list written into its user list
// file, the category on every line; a bank without rows writes nothing.
struct GroupedSaveResult {
    bool Written = false;
    int Lines = 0;
    QString Path;
    QString Message;  // why the file could not be written
};
GroupedSaveResult saveGroupedList(const GroupedSet& set, int g, const QString& userDir, bool german);
// The message after the sort option was switched; `title` is the program's
// title with its leading blank.
QString sortSoundsMessage(bool on, bool german, const QString& title);
const std::vector<GroupedSetDesc>& groupedSetDescs();

struct SoundGroup {
    SoundTable Sounds;
    bool FromUserFile = false;
    QStringList BuiltInLines;
    std::vector<KitRecord> Kits;  // Name, CC00, CC32, Patch of each kit row
    QStringList KitNames;
    QStringList soundsOf(int cat) const;
    int entryOf(int cat, int k) const;
};

class GroupedSet final : public KitSource {
public:
    static std::unique_ptr<GroupedSet> create(const GroupedSetDesc& desc, const QString& shippedDir,
                                              const QString& userDir, bool german, const GroupedOptions& options,
                                              QStringList& messages);
    const GroupedSetDesc& desc() const { return *Desc; }
    QString caption(bool german) const { return german ? Desc->CaptionDe : Desc->CaptionEn; }

    std::vector<SoundGroup> Groups;  // in the row's order
    int groupIndex(const QString& token) const;
    // The bank a bank select belongs to; -1: none.
    int groupOf(int msb, int lsb) const;

    const QStringList* kitList(const QString& name) const override;

    // Name queries.
    PatchAnswer PatchName(const Song& song, int strip, const NameQuerySettings& s) const;
    QString ProgramChangeName(int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s) const;
    QString DrumsChangeName(int8_t msb, int8_t lsb, int8_t program, const NameQuerySettings& s) const;

    // Lookups the browser shares.
    int findSound(int group, int msb, int lsb, int program, GroupKeys keys) const;
    int firstWithProgram(int group, int program) const;
    // The row of a factory kit program (rows before the XG rows); -1 none.
    int factoryKitRow(int group, int program) const;
    int xgKitRow(int group, int program) const;
    int gm2KitRow(int group, int program) const;
    int kitGroup(GroupKits kind) const;
    bool isDrumStrip(const Song& song, int strip) const;

    const std::vector<KitRecord>* kitRecords(const QString& name) const override;

    // The Korg Pa models with search (GroupedSearchSet.cpp).
    bool searchedDrumChoice(int msb, int program, bool opener) const;
    int userGroup() const;  // the bank with the user sounds; -1 none
    int gmGroup() const;    // the GM/XG bank; -1 none
    // The first exact entry of bank g's sounds or kits; -1 none.
    int exactSound(int g, int msb, int lsb, int program) const;
    int exactKit(int g, int msb, int lsb, int program) const;
    // The bank's lines as its save item writes them: the category on every line.
    QStringList savedLines(int g) const;

private:
    explicit GroupedSet(const GroupedSetDesc& d) : Desc(&d) {}
    PatchAnswer searchedPatchName(const Song& song, int strip, const NameQuerySettings& s) const;
    QString searchedProgramChangeName(int msb, int lsb, int program, const NameQuerySettings& s) const;
    QString searchedDrumsChangeName(int msb, int lsb, int program, const NameQuerySettings& s) const;
    QString searchedKitName(int msb, int lsb, int program, int& kitGroup, int& row) const;
    PatchAnswer kitName(const Song& song, int strip, int msb, int lsb, int program, const NameQuerySettings& s) const;
    const GroupedSetDesc* Desc;
    std::map<QString, QStringList> Notes;
};

}  // namespace vlx
