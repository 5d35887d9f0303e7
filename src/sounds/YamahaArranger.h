#pragma once
// The voice tables of the Yamaha arrangers (PSR-S900 to SX900, Tyros 2 to
// 5, Genos) on the multi-bank view: one row per model, read from
// data/sounds/yamaha-arrangers.txt, says which tables make which voice
// group, how their lines name the voices, which effect tables give the
// voices their effect data, where the kits and the Custom voices come from
// and what the save item writes. GroupedSet builds such a row's groups
// through buildYamahaArranger.
#include "sounds/GroupedOptions.h"
#include "sounds/YamahaVoiceData.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace vlx {

struct GroupedSetDesc;
class GroupedSet;

// How a voice line's sixth field names the voice.
enum class ArrangerSuffix : uint8_t {
    Tag,      // the tag in brackets, nothing else
    Default,  // the tag, else the group's word (not on Panel)
    Empty,    // the group's word only for an empty sixth field
    Newer,    // XG and GM2 as Empty; Legacy lines of five fields get the word unless the name has "("
};

struct ArrangerTable {
    QString List;
    int CatType = -1;  // the entries it applies to (-1: all)
    QString Word;      // the table in the message of a bad parameter cell
};

struct ArrangerKitTable {
    QString Group;  // the group token that shows the kits
    QString List;
    bool Dashed = false;                       // "MSB-LSB-P name" / "MSB-P name", program from 1
    std::vector<std::array<int, 3>> Ranges{};  // MSB, first row, last row (-1, -1: every row)
    int Lsb1From = -1, Lsb1To = -1;            // rows on LSB 1
    QString Suffix;                            // after each name, with a blank before it
};

struct ArrangerGroup {
    QString Token;
    std::vector<ArrangerTable> Tables;  // the built-in tables, one after the other
    QString Word;                       // "Panel" .. "Custom": file name and messages
    bool Saves = true;
    bool LegacyNameTag = false;  // saves five columns, the name without the read suffix; another tag as sixth field
    bool Superior = false;       // CatType-2 lines replace the first CatType-1 line of equal bank and program
    bool RadioHidden = false;
    bool OneList = false;  // its voices are one list, shown without a category list
    std::vector<ArrangerTable> Effects;
    std::vector<ArrangerTable> KitEffects;
};

enum class ArrangerCustom : uint8_t { None, Rows, List };

// How a chosen voice reaches the effect blocks with the browser's effect
// box ticked (the "voicefx" line of the model).
struct ArrangerVoiceEffects {
    bool Present = false;
    // Block 1 is the variation block, whose "No Effect" is this type row;
    // -1: every block number names an insertion block.
    int VariationNoEffect = -1;
    int SystemType = 42;    // the variation type put on a free variation block as a system effect
    int Thru = -1;          // the insertion blocks' "Through" row
    int FirstBlock = 1, LastBlock = 0;  // the block numbers a strip may use
    bool BlockGate = false;             // without a block to use nothing of the effects is done
    std::array<int, 4> Neutral{12, 64, 54, 64};  // part EQ of a voice without effect data
    // The same for a search hit of such a voice, where the model's hits
    // reset the part EQ to other values than its lists do.
    std::array<int, 4> HitNeutral{12, 64, 54, 64};
    // A voice of type Thru releases its block (part Off); kits keep it.
    bool ThruReleases = false;
    QString ReleasedLabel;  // the label then: "Off"; empty: "Ch n"
    // The label after part and parameters (else after the type); kits always after the type.
    bool LabelLast = false;
    // OK names the block in use (variation or insertion) when the insertion
    // block's changed flag is set; else each block on its own flag.
    bool OkOnInsertionFlag = false;
    // A Legacy voice marks the insertion block's changed flag whichever
    // block it went into, the variation block too (so OK names it there).
    bool LegacyMarksInsertion = false;
    // A search hit's effect reaches its block as a kit's does: a "Through"
    // voice found by name keeps the block on the strip.
    bool HitsAsKits = false;
};

// The Custom kits in a model's BuildOrder.
inline constexpr QLatin1String kArrangerCustomKitsToken{"customkits"};
// A group token followed by this names the group's built-in kits in a
// BuildOrder ("gm2-kits"): a step of their own, with their effect data.
inline constexpr QLatin1String kArrangerKitsTokenEnd{"-kits"};

struct YamahaArrangerDesc {
    int Code = 0;
    QString Subkey; // the model's settings key ("Yamaha Tyros4")
    QString Word;   // "PSR-S900"
    QString Files;  // "_Yamaha_PSR-S900_"
    int ProgramBase = 0;
    ArrangerSuffix Suffix = ArrangerSuffix::Tag;
    bool SixteenParams = false;  // field 11 may hold 16 values separated by ";"
    bool ParamsMessage = false;  // a cell of another count is told
    std::array<int, 4> Eq{12, 64, 54, 64};
    std::array<int, 4> KitEq{16, 64, 47, 64};
    bool KitVoiceData = false;  // Panel and Legacy kits carry effect data
    bool SaveHeld = false;      // a save writes the entries as held, else the built-in table
    bool CustomSettings = false;  // Custom names are first read from the settings
    std::vector<ArrangerGroup> Groups;  // parallel to the row's groups
    // The group tokens in the order the window reads their lists, and so
    // tells their import messages, kArrangerCustomKitsToken standing for the
    // Custom kits and a group token with kArrangerKitsTokenEnd for the
    // group's built-in kits (not named: read with the group); groups it
    // leaves out follow in row order, Custom kits it leaves out after the
    // group that shows them.
    QStringList BuildOrder;
    ArrangerCustom Custom = ArrangerCustom::None;
    QString CustomTable;
    int CustomMinFields = 4;
    bool CustomSkipShort = false;
    bool CustomTrimNumbers = false;  // blanks around a Custom line's numbers do not count
    // A voice line passed over for a bad number still opens its category.
    bool BadNumberOpensCategory = false;
    // A blank voice line is told as too short and ends its list.
    bool BlankLineEnds = false;
    // Blank voice lines are passed over, and the messages count the lines
    // from the first that is not blank.
    bool LeadingBlanksDropped = false;
    // The Custom voices' and kits' too short lines are told as "Weniger als
    // N Felder in Zeile " (else "Fehler in Zeile ").
    bool ShortFieldsText = false;
    std::vector<ArrangerKitTable> Kits;
    QStringList KitLists;  // further tables the drum editors read
    bool CustomKits = false;
    QString CustomKitGroup, CustomKitPrefix, CustomKitSrc, CustomKitNamesSrc;
    // Before a Custom kit's name in the kit list only; its name stays plain.
    QString CustomKitRowPrefix;
    // The Custom kits' LSB and program read as written: a blank after a
    // number fails the line (else blanks around them do not count).
    bool CustomKitNumbersAsWritten = false;
    // The kit table whose rows the user's "CustomDrums.txt" names and replaces.
    QString CustomKitFileTable;
    ArrangerVoiceEffects VoiceEffects;
};

// The rows of the data file; `error` says what was wrong with it.
std::vector<GroupedSetDesc> readYamahaArrangerRows(const QString& path, QString* error = nullptr);
// The shipped rows; groupedSetDescs() lists them after the other sets.
const std::vector<GroupedSetDesc>& yamahaArrangerDescs();
// "" or why data/sounds/yamaha-arrangers.txt was refused (its rows are then
// left out).
QString yamahaArrangerRowsError();
const GroupedSetDesc* yamahaArrangerSetDesc(int code);

// Builds the groups of an arranger row (called by GroupedSet::create).
void buildYamahaArranger(GroupedSet& set, const QString& shippedDir, const QString& userDir, bool german,
                         const GroupedOptions& options, QStringList& messages);
// The lines the save item writes for group g.
QStringList yamahaArrangerSavedLines(const GroupedSet& set, int g);

// The 128 Custom names as "Custom Voices zurücksetzen" leaves them.
QStringList yamahaDefaultCustomNames();
// The menu of the label over the voice groups while group g is shown: its
// save item (for a group without a save the text "-", disabled), the sort
// item where the model has the sort option, and on the Tyros 4 the reset
// of the Custom names; it opens under every group, Custom too.
struct ArrangerLabelMenu {
    QString Save;
    bool SaveEnabled = false;
    QString Sort;  // empty: none
    QString Reset; // empty: none
    bool ResetEnabled = false;  // while the Custom group is shown
};
ArrangerLabelMenu yamahaLabelMenu(const GroupedSet& set, int g, bool german);

// "Custom Voices zurücksetzen": the Custom rows take their numbered names.
void yamahaResetCustomVoices(GroupedSet& set);
// The settings values the program stores at exit for the Custom names:
// once any name differs from the designed rows, every row's text
// ("CustomVoice000".."127"); nothing while all are as designed, so that
// names stored by an earlier run stay.
std::map<QString, QString> yamahaCustomSettingsToStore(const GroupedSet& set);

}  // namespace vlx
