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
#include "sounds/YamahaVoiceData.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vlx {

class Song;

// Which values must equal for a list entry to name a sound.
enum class GroupKeys : uint8_t { MsbLsbProgram, LsbProgram, MsbProgram, Program };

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
    Rows,     // "name<TAB>MSB<TAB>LSB<TAB>program" lines: every row its own bank
};

class GroupedSet;
struct YamahaArrangerDesc;

// The three name queries of a set whose names follow rules of their own
// (the Roland synthesizers in RolandNames.cpp, the Yamaha S90 in
// YamahaS90Rows.cpp); a row without them names by its banks' fields.
struct GroupNameRules {
    PatchAnswer (*PatchName)(const GroupedSet& set, const Song& song, int strip, const NameQuerySettings& s);
    QString (*ProgramChangeName)(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program,
                                 const NameQuerySettings& s);
    QString (*DrumsChangeName)(const GroupedSet& set, int8_t msb, int8_t lsb, int8_t program,
                               const NameQuerySettings& s);
};

// A block of user tones whose names come from a user file filled up with
// numbered default names (the Integra-7 user groups).
struct UserToneBlock {
    QString Category;     // its category line
    QString File;         // "_Roland_Integra7_PCMUser.txt"
    QString DefaultName;  // "PCM Synth User Tone " followed by the number
    int Count = 0;
    int Msb = 0;          // LSB = entry div 128, program = entry mod 128
};

struct SoundGroupDesc {
    QString Token{};             // the smftool --group value
    QString LabelDe{}, LabelEn{};  // the radio button
    bool Shown = true;           // false: a bank of names only (no radio button, no lists)
    QString BuiltIn{};           // list name in the set's folder
    QString BuiltIn2015{};       // Kronos: the list of the 2015 generation
    QString UserFile{};          // "_Korg_Pa2Xpro_User.txt"; empty: none
    Acceptance Accept = Acceptance::Exists;
    int Count = 0;
    ListLayout Layout{};
    bool SortUserFile = true;    // false: a user file is read in its own order
    bool SortBySetting = false;  // sorted when "SortSounds MP11" is on
    bool UserBank = false;       // a switch here from another bank with the built-in list shows row 0
    bool FindByName = false;     // a sound row is found by its name, else by its position
    // Which bank selects the bank holds: MSB in Msbs (empty: any) and LSB in
    // LsbLo..LsbHi; a Rest bank takes what no other bank takes.
    std::vector<int> Msbs{};
    int LsbLo = -128, LsbHi = 127;
    bool Rest = false;
    GroupKeys Keys = GroupKeys::MsbLsbProgram;
    GroupKeys OpenerKeys = GroupKeys::MsbLsbProgram;
    GroupFallback QueryFallback = GroupFallback::None;
    GroupFallback PatchFallback = GroupFallback::None;
    int RepairLsb = -1;  // PatchName's fallback writes this LSB (-2: the found sound's own; -1: keeps)
    int RepairMsb = -1;  // ... and this MSB (-1: keeps)
    bool ReadFirst = false;  // its list is read, and its messages told, before the other banks'
    UnknownText Unknown{};
    // Its kits.
    GroupKits Kits = GroupKits::None;
    QString KitLines{};          // "p name" lines (Factory, Gm2)
    QString KitNames{};          // the names shown (empty: the names of KitLines)
    // The names a bank radio lists the kits under on a drum part, one a line
    // in row order (empty: the names the opener shows).
    QString RadioKitNames{};
    int XgFirstRow = -1;         // Factory: the first XG row; -1 none
    int UserKitCount = 0;        // User: the rows (128 per LSB from 64 on)
    // The name the drum editors read the bank's kits under ("FactoryDrums",
    // "DrumsArr"); empty: none.
    QString KitRecordsName{};

    // The word shown after the names of BuiltIn in parentheses; empty: none.
    QString BuiltInWord{};
    // Further built-in lists read after BuiltIn, each with the word shown
    // after its names in parentheses ("ExPCM_HQ", "SRX-02").
    std::vector<std::pair<QString, QString>> MoreLists{};
    std::vector<UserToneBlock> UserBlocks{};  // not empty: the bank is built from these
    // A "list"/"table" file of custom names for the bank's sounds (fantom XR),
    // each shown with CustomSuffix; empty: none.
    QString CustomFile{};
    QString CustomSuffix{};
    int KitProgramBase = 0;      // Rows: programs counted from this
    bool KitLsbSilent = false;   // a kit click sends no bank select LSB (fantom XR GM2 kits)
    bool KitMsbRest = false;     // Rows: takes the kits of an unlisted LSB on one of its MSBs
    bool KitOtherMsb = false;    // Rows: takes the kits of an MSB no bank lists
    // The label menu's save item, writing the bank into its UserFile; empty: none.
    QString SaveMenuDe{}, SaveMenuEn{};
    // The banks it holds as (MSB, lowest LSB, highest LSB); not empty: in
    // place of Msbs and LsbLo..LsbHi.
    std::vector<std::array<int, 3>> Banks{};
    // The bank is a 129-line GM2 source list (capital tone, then "lsb name"
    // variations; line 128 the kits): its categories are the sixteen GM
    // families, its names have "GM2 " in front.
    bool Gm2Source = false;
    // The label over the sound list (empty: "Sounds"); a flat bank shows its
    // sounds as one full-width list under a "Sounds" label, without categories.
    QString SoundsLabel{};
    bool Flat = false;
    // In a window of its own size: the width of the bank's category list
    // (0: the window's).
    int CategoriesWidth = 0;
    // Lists of one line a program, "main<TAB>sub<TAB>name", each a bank of
    // 128 programs on bank MSB SlotMsb and its LSB (the Yamaha S90 lists):
    // the lines are sorted, their categories read as FormatCategoryName of
    // "main_sub". UserFile (Count slots, "list" or "table" form) gives slots
    // custom lines, their names followed by CustomSuffix.
    std::vector<std::pair<QString, int>> SlotLists{};
    int SlotMsb = 0;
    bool SlotFileTold = false;   // a "list" file of another length is told
    bool SlotGmFamilies = false; // in program order under the sixteen GM families, names after "GM "
    bool KitOtherRow0 = false;   // Rows: a kit of an MSB only row 0 or no row has opens on row 0
    bool KitsOnStripOnly = false;  // a kit click is not sent again on a drum part's channel 10
};

enum class GroupDrumTest : uint8_t {
    Strip10OrMsb,    // strip index 9, or the MSB is one of DrumMsbs
    DrumPart,        // the strip has a drum part
    Strip10MsbKit,   // strip index 9, MSB 120, or a Kronos kit
    Strip10PartOrMsb,  // strip index 9, a drum part, or one of DrumMsbs
    PartOrMsb,         // a drum part, or one of DrumMsbs
    Strip10,           // strip index 9 alone
};

enum class GroupSwitchRule : uint8_t { Carry, Integra7, JunoStage, FantomXr, S90, Kronos };

struct GroupedSetDesc {
    int Code = 0;
    QString ClassName{};
    QString CaptionDe{}, CaptionEn{};
    QString OpenerDe{}, OpenerEn{};  // the opener's caption before the channel number
    std::vector<SoundGroupDesc> Groups{};
    // The bank tokens in the order the window reads their lists, and so
    // tells their import messages; the banks it leaves out follow, those
    // read first (ReadFirst) ahead of the others, each in row order.
    QStringList ReadOrder{};
    std::vector<QString> NoteLists{};  // the drum editors' note lists, by name
    // One note list per kit ("Drumset00".."Drumset77"), its keys written as
    // note names ("E0"), which the drum editors read as numbers.
    bool KitNotesByNoteName = false;

    GroupDrumTest DrumTest = GroupDrumTest::Strip10OrMsb;
    std::vector<int> DrumMsbs{120};
    std::vector<int> UserKitLsbs{64};  // the opener's user kits
    int KitMsb = 120;          // the converter's MSB of a kit (-1: keeps)
    bool ClearKitMsbTo0 = false;  // MP11: the converter clears MSB and LSB of a drum part
    // The converter writes every value its rule names, also an equal one,
    // so a bank select event switched off is switched on.
    bool WritesNamedValues = false;
    int SoundMsb = 121;        // the converter's MSB of a sound (-1: keeps)
    int SoundLsb = -1;         // the converter's LSB of a sound (-1: keeps)
    // Clicks: a factory kit keeps the chosen MSB (-1) or sets this one; an XG row sets 127.
    int FactoryKitClickMsb = -1;
    int FactoryKitClickLsb = 0;
    int UserKitClickMsb = -1;  // -1: keeps
    bool UserKitRange = true;  // PatchName/DrumsChangeName name user kits only below their count
    bool UserKitsNamed = true; // PatchName names LSB 64 as a user kit
    // Kits are found in the model's kit table by MSB, LSB and program, the
    // GM2 kits on MSB 120; the converter gives a strip on MSB 0 without a
    // table kit the kit of row 0.
    bool KitsFromKitTable = false;

    // The Korg Pa models with search (Pa4X, Pa5X Musikant, Pa700, Pa1000):
    // every bank answers by its exact entries, the banks searched in the
    // row's order; each bank has a kit table of its own; a search panel.
    bool SearchedBanks = false;
    bool Msb99Kit = false;        // MSB 99 with program 126 is a kit (names, group radios)
    bool Msb99KitOpens = false;   // ... and opens the kit view
    std::vector<int> UserSoundLsbs{};  // the group radios' user-sound test
    const GroupNameRules* OwnNames = nullptr;  // null: the names by the banks' fields
    bool WritesAtOk = false;   // a click only sends or keeps the choice; OK writes it
    bool CancelKitsByMsb = false;  // Cancel refreshes the drum editors only back on a DrumMsbs bank
    // The label menu's save writes a bank's built-in list, not the sounds a
    // user file gave it: saving over that file gives the factory list back.
    bool SavesBuiltIn = false;
    // Bank select MSBs whose sounds the window cannot edit: the opener takes
    // the strip, then hides the window for RefusedDe/En and changes no list.
    std::vector<int> RefusedMsbs{};
    QString RefusedDe{}, RefusedEn{};
    // The sort option in the settings ("SortSounds Roland_Juno-Stage"; under
    // SortSubkey, empty: the main key): sorts the banks' lines but the User
    // bank's (default off).
    QString SortSubkey{}, SortSetting{};
    // The label menu's sort item, and whether its restart message speaks of
    // patches (else of sounds).
    QString SortMenuDe{}, SortMenuEn{};
    bool SortSaysPatches = false;
    // The kit view: a kit row is also found by MSB and program alone (the LSB not compared).
    bool KitRowByProgram = false;
    std::vector<int> KitMsbsNone{};  // kit banks no row stands for (Juno-Stage SRX kits)
    bool KitOpenerFallback = false;  // the converter moves an unlisted kit to row 0's kit
    // The sound view of a bank no group holds leaves the bank radio, the
    // lists and their selections as the last opening left them (else the
    // first group opens with nothing selected).
    bool OtherBankKeepsView = false;
    QString KitCaptionDe{}, KitCaptionEn{};  // not empty: the kit view's whole caption
    // Not empty: the category heading the window is created with. An opening
    // of the sound view keeps the heading the window shows (this one, or the
    // bank radios' "Kategorien" / "Categories"); only the kit view's
    // "Drumsets" gives way to it. Empty: every opening sets the radios' text.
    QString KeptHeadingDe{}, KeptHeadingEn{};
    bool LsbOffAfterOkOn120 = false;     // OK on a GM2 kit (MSB 120) leaves the LSB event inactive
    bool NoRadios = false;               // one bank, shown without a radio button
    bool KitRadiosHidden = false;        // the kit view shows no bank radio
    // The heading before the bank radios (empty: none); it opens the label
    // menu where the set has one. With SecondRadioRow the radios after the
    // third stand in a second row, from under the second.
    QString VoicesLabel{};
    bool SecondRadioRow = false;
    // The window's own client size (0: the shared 500-wide layout) and the
    // left edge of each shown bank radio, in order (empty: side by side).
    int WindowWidth = 0, WindowHeight = 0;
    std::vector<int> RadioX{};
    // With its own size: the sound list's heading at this left edge (-1:
    // 5 right of the list) and the first-note button's left edge and width
    // (empty: 165, 40 wide).
    int SoundsLabelX = -1;
    std::vector<int> FirstNote{};
    // With its own size: the height of the bank radios and the solo box,
    // the solo box's width and the height of the "save to Revoicer" button
    // (0: the window's 20, 55 and 22).
    int RadioHeight = 0, SoloWidth = 0, SaveButtonHeight = 0;
    // With its own size: the width of each shown bank radio, in order
    // (empty, or past its end: each reaches to the next one's place, the
    // last to its label's end).
    std::vector<int> RadioWidths{};
    // The controls that show the hand cursor (HandCursorControl bits); the
    // others keep the arrow.
    enum HandCursorControl : unsigned {
        HandRadios = 1u << 0,
        HandSolo = 1u << 1,
        HandSave = 1u << 2,
        HandFirstNote = 1u << 3,
        HandCancel = 1u << 4,
        HandOk = 1u << 5,
        HandCategoriesLabel = 1u << 6,
        HandSoundsLabel = 1u << 7,
    };
    unsigned HandCursor = HandRadios | HandSolo;
    // How the bank radios line the lists up with the current choice
    // (RolandGroupSwitch.cpp); Carry: the category of the same name.
    GroupSwitchRule SwitchRule = GroupSwitchRule::Carry;
    // The category is carried to a list that spells it in other letter case.
    bool CarryIgnoresCase = false;
    // The sort setting's value when the settings hold none.
    bool SortDefault = false;
    // The label menu on a group without a save item still opens, its save
    // item reading "-" and disabled (else no menu opens there); and the save
    // item stands above the sort item (else below it).
    bool SaveMenuDash = false;
    bool SaveMenuFirst = false;
    // The Yamaha arrangers: how their voice tables, effect data, kits and
    // Custom voices are read (YamahaArranger.h); null for every other set.
    std::shared_ptr<const YamahaArrangerDesc> Arranger{};
    // Builds a bank's sounds in place of its list fields (the Motif voice
    // tables); null: the fields say how.
    SoundTable (*BankBuilder)(const GroupedSetDesc& set, const SoundGroupDesc& g, const QString& shippedDir,
                              const QString& userDir, bool german, QStringList& messages, QStringList& builtIn,
                              bool& fromUser) = nullptr;
    // The Motif opener and radios (MotifGroupedBrowser.cpp).
    bool MotifRules = false;
    // After the strip naming repaired a bank or program, the strip shows the
    // answer that chose the repair (else the repaired sound is asked for its
    // name again). The repair itself is the same either way.
    bool RepairKeepsFirstName = false;
};

const GroupedSetDesc* groupedSetDesc(int code);

// A row's head: code, class, window captions and the opener's caption
// ("<opener> Soundset" / "<opener> sound set").
struct GroupedRowHead {
    int Code = 0;
    const char* Class = "";
    const char* CaptionDe = "";
    const char* CaptionEn = "";
    QString Opener{};
};
GroupedSetDesc groupedRowHead(const GroupedRowHead& head);

class GroupedSet;

// The Korg Pa models' label menu: bank g's list written into its user list
// file, the category on every line; a bank without rows writes nothing.
struct GroupedSaveResult {
    bool Written = false;
    int Lines = 0;
    QString Path;
    QString Message;  // why the file could not be written
    QString Reason;   // the system's reason, for a log or a terminal
    // Nothing was written because the bank's list did not read: its lines
    // were all told as bad (a list damaged at its first line holds none).
    bool Unread = false;
};
GroupedSaveResult saveGroupedList(const GroupedSet& set, int g, const QString& userDir, bool german);
// The message after the sort option was switched; `title` is the program's
// title with its leading blank.
// `patches`: the message speaks of patches, else of sounds.
QString sortSoundsMessage(bool on, bool german, const QString& title, bool patches = false);
const std::vector<GroupedSetDesc>& groupedSetDescs();
// The switches a set reads when it is created (the Kronos 2015 lists, the
// MP11's sort, every set's sort option), each through `read(subkey, key,
// default)`; subkey empty: the main key. A reader that answers the default
// gives the lists as a new user sees them.
using GroupedSettingReader = std::function<bool(const QString& subkey, const QString& key, bool def)>;
void readGroupedOptions(GroupedOptions& options, const GroupedSettingReader& read);
// Every switch at its default (a program without a window: smftool).
GroupedOptions defaultGroupedOptions();
// "" or why data/sounds/grouped-rows.txt was refused (its rows are then
// missing) or data/sounds/roland-names.txt (the Roland names then empty).
QString groupedRowsError();
// The rows of the multi-bank row file at `path` (data/sounds/grouped-rows.txt);
// none and the fault in `error` when the file is damaged.
std::vector<GroupedSetDesc> readGroupedRows(const QString& path, QString* error = nullptr);

// Appends the messages of a build's parts, parts[i] being the part named
// tokens[i]: first the parts `order` names, in that order, then the others
// in their own order.
void appendMessagesInOrder(QStringList& messages, const std::vector<QStringList>& parts, const QStringList& tokens,
                           const QStringList& order);

struct SoundGroup {
    SoundTable Sounds;
    bool FromUserFile = false;
    int BadLines = 0;  // lines of its list the import told as bad
    QStringList BuiltInLines;
    std::vector<KitRecord> Kits;  // Name, CC00, CC32, Patch of each kit row
    QStringList KitNames;
    QStringList RadioKitNames;  // empty: KitNames
    // The Yamaha arrangers: the effect data beside each entry and kit
    // (empty where the group carries none) and each entry's table kind.
    std::vector<YamahaVoiceData> VoiceData;
    std::vector<YamahaVoiceData> KitVoiceData;
    std::vector<int> CatTypes;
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
    const std::vector<KitRecord>* kitRecords(const QString& name) const override;

    // The bank's lines as its save item writes them: its sounds in table
    // order, the category on every line, in the bank's own line form.
    QStringList savedLines(int g) const;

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
    // Rows kits: the bank that shows the kit (msb, lsb) and the row of
    // (msb, lsb, program) in it; -1 when none.
    int rowsKitGroup(int msb, int lsb) const;
    int rowsKitRow(int group, int msb, int lsb, int program) const;
    // The bank select MSB, LSB and program a click on kit row `row` of bank
    // g chooses; some clicks keep the strip's MSB, `stripMsb`.
    std::array<int, 3> kitClick(int g, int row, int stripMsb) const;
    // Every kit the browser's kit lists offer, each at the MSB its row
    // names where the click keeps the strip's.
    std::vector<OfferedKit> offeredKits() const;
    // The built-in lines the bank read before any user file (fantom XR names).
    QStringList builtInNames(int group) const;

    // The Korg Pa models with search (GroupedSearchSet.cpp).
    bool searchedDrumChoice(int msb, int program, bool opener) const;
    int userGroup() const;  // the bank with the user sounds; -1 none
    int gmGroup() const;    // the GM/XG bank; -1 none
    // The first exact entry of bank g's sounds or kits; -1 none.
    int exactSound(int g, int msb, int lsb, int program) const;
    int exactKit(int g, int msb, int lsb, int program) const;

private:
    friend void buildYamahaArranger(GroupedSet& set, const QString& shippedDir, const QString& userDir, bool german,
                                    const GroupedOptions& options, QStringList& messages);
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
