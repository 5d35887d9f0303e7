#pragma once
// The effect catalogue: one master list of XG effect types, and per keyboard
// model and effect block a view of it in that model's own row order, with its
// names, its usable rows, its numbered value display tables and the rules
// that turn a raw parameter value into the text the editor shows. All of it
// is read at run time from data/effects/catalogue/ (README.md there); a file
// of the same name in the user's data folder replaces a shipped one.
#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vlx {

// One parameter of an effect type. The name "-" marks a slot the type does
// not use; its numbers mean nothing then.
struct EffectParamInfo {
    QString Name = QStringLiteral("-");
    int Min = 0;
    int Max = 0;
    int Default = 0;        // the keyboard's own value; it may lie outside Min..Max
    int DisplayTable = 0;   // 0: the plain number
    QString Unit;           // written straight after the value text
    QString Source;         // "specified", "partial" or "generic" (README.md)
    bool used() const { return Name != QLatin1String("-"); }
};

// One preset place of a type: a named set of parameter values. The name
// "-" marks an empty place, which is neither offered nor applied.
struct EffectPreset {
    QString Name = QStringLiteral("-");
    std::array<int, 16> Values{};   // parameters 1 to 16; 0 where the type uses none
    // False for a preset known by its name and number only ("?" in the
    // data): the keyboard sets its values; Values holds stand-ins that judge
    // the parameter events but are never shown as the preset's.
    bool Known = true;
    bool empty() const { return Name == QLatin1String("-"); }
};

// One row of a view: a type as this model's block knows it.
struct YamahaEffectType {
    QString Key;            // the master list's key ("1/0", "115/0#real-rotary")
    QString Name;
    int MSB = 0;
    int LSB = 0;
    bool Usable = false;
    std::array<EffectParamInfo, 16> Params;   // parameters 1 to 16
    QString Source;         // the master entry's source
    std::vector<EffectPreset> Presets;        // this block's preset places of the type (often none)
};

// How GetFxIndex treats rows that the block cannot use.
enum class EffectLookup : uint8_t { AnyRow, UsableRows };

// A numbered list of value texts; a row no source gives holds no text and
// shows the plain number.
struct EffectDisplayTable {
    std::vector<QString> Texts;
    std::vector<bool> Known;
    QString Source;
};

// A value-text rule: how parameter `Slot` of the rows in `Rows` shows its
// value instead of its display table and unit.
struct EffectValueRule {
    enum class Kind : uint8_t {
        TableUnitAbove,   // the table text; the unit only when v > A
        TableUnitBelow,   // the table text; the unit only when v < A
        Offset,           // v - A, "+" when v >= A, then the unit
        Centre,           // v - A, "+" only when v > A ("0" at the centre), then the unit
        SignedScale,      // A x (v - B), "+" when v >= B, then the unit
        Scale,            // A x v, then the unit
        Minus,            // v - A without a plus sign, then the unit
        PointTenth,       // "0." + v below 10, "1.0" from 10
        TenthsTime,       // v tenths of a millisecond: "500.0ms", "1.4860s"
        Decimal,          // (v - B) / A with one decimal, "+" when Plus and v >= B, then the unit
        TextsExact,       // Texts[v]; past the list the plain number
        TextsRest,        // Texts[v]; past the list the last text
        Balance,          // "E=R", "E12>R", "E<R12" with the two letters in Texts
        Pan,              // "C", "L12", "R12"
        TableOffset,      // the text of table B (-1: the descriptor's) for v - A, then the unit; below A or past the table the plain number
        Plain,            // v, then the unit: a parameter whose own text no keyboard list gives
        Table,            // the display table's text, then the unit (none after "Thru")
        Values,           // the text of the named value table Name, then the unit; past it the plain number
    };
    int Slot = 0;
    std::vector<std::pair<int, int>> Rows;   // inclusive ranges
    Kind K = Kind::Offset;
    int A = 0;
    int B = 0;
    bool Plus = false;
    QString Unit = QStringLiteral("*");      // "*": the descriptor's unit; "-": none; else this text
    QStringList Texts;
    QString ZeroText;                        // when set, the text of 0; the rule shows every other value
    QString Name;                            // Values: the named value table
    bool covers(int row) const;
};

// The rule text after "slot | rows |" ("pan", "offset 64 dB", "values
// eq-frequency Hz"); nothing when it does not read.
std::optional<EffectValueRule> ParseEffectValueRule(const QString& text);

// Named value tables ("eq-frequency"): every entry given, counted from 0.
using EffectValueTables = std::map<QString, std::vector<QString>>;

// One entry of a view's effect-type menu: a row (with its caption where the
// menu shows another text than the row's name) or a separator.
struct EffectMenuItem {
    int Row = -1;            // -1: a separator
    QString Caption;
    bool separator() const { return Row < 0; }
};

// A category of the effect-type menu, in menu order. `Path` holds the
// category captions from the top ("Reverb", or "Legacy", "Reverb" for a
// submenu); an empty path holds the items at the top level (Thru, No Effect).
struct EffectMenuCategory {
    QStringList Path;
    std::vector<EffectMenuItem> Items;
};

// One (model, block) view of the master list.
class EffectCatalogueView {
public:
    QString Model;      // the effect model's id ("PSRS900")
    QString Title;      // "PSR-S900"
    QString Block;      // "chorus", "reverb", "variation", "insertion", "vocaleffect"
    QString FileName;   // the file it was read from
    // A view that holds another model's data of the same block ("MotifXF"):
    // read as its head only, then filled from that view.
    QString SameAs;
    bool SameAsLookup = false;   // its head gives its own lookup
    EffectLookup Lookup = EffectLookup::UsableRows;
    // The display table's text "Thru" (a cutoff switched off) takes the unit
    // like any other text where the value text is the table's text and the
    // unit ("ThruHz"); else it stands alone. The rules that add the unit
    // only above or below a value decide for themselves.
    bool ThruTakesUnit = false;
    std::vector<YamahaEffectType> Rows;
    std::map<int, EffectDisplayTable> Tables;
    std::vector<EffectValueRule> Rules;
    // [control-rules]: the view's own texts of the block editor's fixed rows.
    std::vector<EffectValueRule> ControlRules;
    // The catalogue's named value tables (shared by every view; may be null).
    std::shared_ptr<const EffectValueTables> Values;
    // The effect-type menu in menu order; empty for blocks chosen otherwise.
    // Every row it offers is found by GetFxIndex, so a choice survives a save.
    std::vector<EffectMenuCategory> Menu;

    int rowCount() const { return int(Rows.size()); }
    // The row at `index`; null for any index outside the view.
    const YamahaEffectType* row(int index) const;
    int usableCount() const;
    // The first row with these type bytes (usable, where the view requires
    // it); -1 when there is none.
    int GetFxIndex(int MSBx, int LSBx) const;
    // The view's own rule for a block editor's fixed row (17 and up: pan,
    // return, sends, depths), whatever type is shown; null: the row's rule.
    const EffectValueRule* fixedRule(int control) const;
    // The type bytes of row `index`; 0 for an index outside the view.
    int GetFxMSB(int index) const;
    int GetFxLSB(int index) const;
    // The number of named preset places of `row` (they come first).
    int presetCount(int row) const;
    // The text of `value` in this view's display table `table`: the plain
    // decimal number for table 0, a negative value, a table the view lacks,
    // a value past the table's end or a row no source gives.
    QString ParamValueText(int table, int value) const;
    // What the editor shows for `value` of parameter `slot` (1..16) of `row`:
    // a rule's text where one applies, else the display table's text and the
    // unit. Number pictures use `decimalPoint`; table texts keep their ".".
    QString ValueText(int row, int slot, int value, QChar decimalPoint) const;
    QString ValueText(int row, int slot, int value) const;   // the locale's separator
    // The rule that decides how `slot` of `row` is shown; null: table and unit.
    const EffectValueRule* rule(int row, int slot) const;
    // The rows the menu offers, in menu order.
    std::vector<int> menuRows() const;
    // Preset place `place` of `row`; null for an empty place or one outside the row's places.
    const EffectPreset* preset(int row, int place) const;
    // The text of entry `index` of the named value table `name`; null when
    // there is no such table or entry.
    const QString* valueText(const QString& name, int index) const;
};

// What rule `r` shows for `value` of a parameter described by `p`: `view`
// gives the display and named value tables (null: none, their texts then
// read as plain numbers).
QString EffectRuleText(const EffectValueRule& r, int value, const EffectParamInfo& p, const EffectCatalogueView* view,
                       QChar decimalPoint);

// The types whose parameters 1 to 10 travel in two data bytes in the chorus
// block: MSB 5 to 8, 95 to 98 and 104.
bool IsTwoByteEffectMsb(int msb);
// The two data bytes of a two-byte value: value / 128 and value % 128.
std::array<uint8_t, 2> SplitTwoByteValue(int value);

class EffectCatalogue {
public:
    // Reads the shipped catalogue from `shippedDir` (the folder holding
    // EffectTypes.txt) and lets files of the same names in `userDir` replace
    // shipped ones. A file that cannot be read or is damaged is named in
    // Messages; a damaged user file leaves the shipped one in force. With
    // `model` ("Tyros5") only that model's views are read
    // ("Effects_<model>_<block>.txt"): opening a song needs one model's.
    static EffectCatalogue load(const QString& shippedDir, const QString& userDir, const QString& model = QString());

    const EffectCatalogueView* view(const QString& model, const QString& block) const;
    // By model id ("PSRS900") or title ("PSR-S900"), case-insensitively.
    const EffectCatalogueView* findView(const QString& model, const QString& block) const;
    const std::vector<EffectCatalogueView>& views() const { return Views; }
    // The named value tables of EffectTables.txt.
    const EffectValueTables& valueTables() const;
    QStringList Messages;

private:
    std::vector<EffectCatalogueView> Views;
    std::shared_ptr<const EffectValueTables> Values;
};

// The program's catalogue: <shipped data>/effects/catalogue/ and the user's
// data folder, read at first use; with `model` ("Tyros5") only that model's
// views, each model read once.
const EffectCatalogue& TheEffectCatalogue(const QString& model = QString());
QString EffectCatalogueShippedDir();

}  // namespace vlx
