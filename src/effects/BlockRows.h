#pragma once
// The fixed controls of an effect block's editor as data: every slider of a
// block that is not one of its effect type's parameters (pan, return, sends,
// the controller depths, and in the coming editors levels, band gains and
// frequencies) is a `control` row of its block kind in data/effects/blocks.txt.
// A row names the control's number in the editor's key order, the template
// it writes, its label, range and default, how its value reads and whether
// its template goes off at the default; the kind also says how tall the
// editor's row panel is. The block controller and its window build their
// fixed rows from these rows alone.
#include "effects/EffectCatalogue.h"
#include "effects/EffectControl.h"
#include "effects/EffectState.h"

#include <QString>

#include <vector>

namespace vlx {

// One fixed control of a block's editor: its description (range, default,
// off at the default) and what the editor needs beyond it.
struct BlockControlRow : EffectControlDescription {
    // Numbers 1 to 16 are the effect type's parameters; fixed controls take
    // kFirst and above, in the order the editor's keys step through them.
    static constexpr int kFirst = 17;
    static constexpr int kLast = 48;
    // level: back to its default whenever a type is shown, makes the block
    // count as in use when its template is on, written before the part in a
    // one-block export. depth: a controller depth, shown only while the
    // editor shows all parameters, keeps its value over type changes (a
    // "Through" or a type the table lacks sets it back), never makes the
    // block count as in use, written after the part.
    enum class Kind : uint8_t { Level, Depth };

    int N = 0;
    EffectRole Role = EffectRole::FxType;   // the template it writes
    QString Name;                           // the row's label
    EffectValueRule Rule;                   // how its value reads (slot and rows unused)
    Kind K = Kind::Level;
    bool Keeps = false;                     // keeps its value when a type is shown (the master effect's switch)
    bool depth() const { return K == Kind::Depth; }
};

// A block kind's fixed controls, in number order, and the height of its
// editor's row panel below the parameter rows (each parameter row adds 23
// pixels): without the depth rows, with them, and with no row shown at all
// (-1: not given; the panel then ends below the last row).
struct BlockControlRows {
    std::vector<BlockControlRow> Rows;
    int Height = -1;
    int HeightAll = -1;
    int HeightEmpty = -1;
    // The depth rows show only below a parameter row (an insertion block
    // "Through" shows none), and each type laid out with them shown puts
    // them back to their defaults.
    bool DepthsNeedParameters = false;

    const BlockControlRow* find(int n) const;
    // The highest control number (16 when there is no fixed row).
    int last() const;
    bool hasDepths() const;
};

// The text of a fixed control's value by its rule. `view` gives the named
// value tables (null: none, a table rule then shows the plain number).
QString BlockControlText(const BlockControlRow& row, int value, const EffectCatalogueView* view, QChar decimalPoint);

// Parses a "control N = Role | label | min-max | default | rule [| flags]"
// line of blocks.txt into `rows` (key "control N", value after "="); a text
// saying what is wrong, empty when it reads. Rows must come in rising number
// order.
QString ParseBlockControlLine(const QString& key, const QString& value, BlockControlRows& rows);
// The kind keys "editor-height", "editor-height-all", "editor-height-empty"
// and "editor-depths" ("with-parameters"); false when `key` is none of them.
bool IsBlockEditorHeightKey(const QString& key);
QString ParseBlockEditorHeight(const QString& key, const QString& value, BlockControlRows& rows);

// The height of a block editor's row panel: `paramRows` parameter rows
// shown, `depthsShown` whether the depth rows show, `fixedShown` how many
// fixed rows show, `firstY` where the first row stands.
int BlockEditorPanelHeight(const BlockControlRows& rows, int paramRows, bool depthsShown, int fixedShown, int firstY);

}  // namespace vlx
