#pragma once
// What the block editor windows do with keys and the wheel, without a
// window: which rows are shown, the active row stepping up and down over
// them, the active slider stepping left and right, the type stepper (the
// previous or next row of the whole table, chosen as a menu choice), the
// wheel step; and the few ways the editors of the models differ (the
// caption, whether Esc closes, the wheel's sense, whether Ctrl steps the
// type), read from data/effects/editors.txt.
//
// Each operation works on the BlockController and runs its edit rule, so a
// window and a test (or smftool) get the same writes.
#include "effects/BlockController.h"

#include <QString>

#include <map>

namespace vlx {

// The editor of one (model, block).
struct BlockEditorBehaviour {
    QString Caption;          // the chorus, reverb and variation caption ("PSR-S900 - Chorus")
    bool EscCloses = false;   // Esc hides the window (else it goes to the keyboard)
    bool WheelRaises = false; // a wheel turned away from the user raises the value (else lowers it)
    bool TypeSteps = false;   // Ctrl+Up / Ctrl+Down step through the whole type table
    bool EnglishNoEffect = false;   // the menu's "No Effect" item reads "No effect" in English
    bool GermanUserMenu = false;    // the "User Fx" menu keeps its German items in English too
    // The menu's "No Effect" shrinks the window to its type field until a
    // type is shown again (any other way to "No Effect" lays it out as a type).
    bool NoEffectCollapses = false;
    // The menu's "Through" and "No Effect" write the type alone (the
    // variation): see BlockController::ChooseThroughOrNoEffect.
    bool ThroughNoEffectApart = false;
    // The middle panel while the depth rows show: 23 x rows + this (-1: the block kind's).
    int HeightAll = -1;
    // No row is active until a type is chosen or a song is shown.
    bool NoRowAtStart = false;
    // Until a type is shown the window keeps its designed rows: all sixteen
    // parameter rows, the preset row and the fixed rows, with their designed
    // names and texts (else it shows no parameter row).
    bool DesignedRows = false;
    // The designed places: how far the second parameter row stands below
    // the first, and the middle panel's height (-1: 22 below the last row).
    int DesignedSecondRow = 29;
    int DesignedMiddle = -1;
    // The client height the window was drawn with (-1: the panels' sum).
    // A form may be drawn a pixel short of its bottom panel, which then
    // shows one line less.
    int DesignedClient = -1;
    // Where the send row's slider stands in that state (-1: 3 pixels above
    // its name, as every other row's).
    int DesignedSendSlider = -1;
    // The variation's choices rule the model's sound browser's with-effects
    // box (see VoiceWithEffectsEnabled): the type row that allows it after a
    // type choice and the one that allows it (with "Through" and "No
    // Effect") after a part choice; -1: the editor rules no box.
    int VoiceBoxTypeRow = -1;
    int VoiceBoxPartRow = -1;
    // After a part choice the part chosen counts (Off and System allow the
    // box); else the part byte last written (System keeps the one before).
    bool VoiceBoxByPart = false;
    // The block button after a value edit (chorus and reverb): the
    // editor's own rule tests the type and parameter events; with
    // ButtonWithoutType its rule tests the parameters alone (a type other
    // than the block's default still counts, so that a song carrying one
    // does not show off); with PanButton the pan edit runs the rule too.
    // Other fixed rows (and every value edit of a variation or insertion
    // block) leave the button as it was.
    bool ButtonWithoutType = false;
    bool PanButton = false;
    // (variation, insertion) After a type, part, "Through" or "No Effect"
    // choice the button is off only while the block shows its home row (the
    // variation's default type, the insertion's "Through") with the part
    // Off; else the one rule of a loaded song.
    bool ButtonByTypeAndPart = false;
    // The effect menu carries no check marks at all (else the shown type's
    // category and the top-level "Through" / "No Effect" item have one).
    bool NoMenuMarks = false;
    // A parameter slider that already stands on the new type's default
    // when a type is laid out runs the edit rule once all the same: its
    // message is written off and sent when live (else only its value text
    // is set anew).
    bool StillRowSends = false;
    // Such a slider, when it does not run the edit rule, keeps "-----" as
    // its value text: no value change named it (else the text names its value).
    bool StillRowDashes = false;
    // The part menu carries no check marks (else the chosen part's item has one).
    bool NoPartMarks = false;
    // The preset menu carries no check marks (else the shown preset's item has one).
    bool NoPresetMarks = false;
    // (variation) A part choice that changes the connection byte (System to
    // a part or Off, or back) lays the shown type out again: its parameters,
    // pan, return and sends go back to their defaults.
    bool ConnectionLaysOut = false;
    // (variation) While the editor shows the depth rows, every type layout
    // sets them back to their defaults (else they keep their values; an
    // arranger's insertion editor always sets them back).
    bool DepthsWithLayout = false;
    // The captions beside the type field and the part field stand at x 25,
    // 115 wide (else at x 21, 120 wide).
    bool NarrowCaptions = false;
    // The type caption shows the hand cursor, though a press on it does nothing.
    bool TypeCaptionHand = false;
    // The part field shows the arrow cursor (its part name still the hand).
    bool PartFieldArrow = false;
    // The active row stays where a type choice (the first row) or the
    // menu's "No Effect" (the row it had) leaves it, also on a row the type
    // does not show: the arrows then edit nothing there until Up or Down
    // moves on. Else the first shown row becomes the active one.
    bool ActiveRowStays = false;
    // The items at the effect menu's top level ("Through", "No Effect")
    // follow the categories without a separator line (the XG insertion
    // menus always do so).
    bool NoTopSeparator = false;
    // The Motif editors' ways (editors.txt names each flag):
    bool UsableSteps = false;       // the Ctrl steps pass over rows the block cannot use
    bool TypeDownOnly = false;      // only Ctrl+Down steps the type; Ctrl+Up moves the active row
    int PresetKeys = -1;            // Shift+Up/Down step the preset up to this place; -1: no preset keys
    bool PresetDownOnly = false;    // only Shift+Down steps the preset; Shift+Up moves the active row
    bool NoEffectSends = false;     // the menu's "No Effect" sets the fixed rows to 64 and shows no row
    bool NoEffectRows = false;      // "No Effect" chosen as a type still shows (and resets) the fixed rows
    bool NoEffectKeepsSends = false;   // "No Effect" chosen as a type leaves the fixed rows as they are
    bool NoEffectText = false;      // the type field and the button read "Kein Effekt" / "No effect" on it
    bool NoEffectMenuText = false;  // the same, only after the menu's "No Effect" (a type layout names the row)
    int ParameterPauseMs = 0;       // a pause after each parameter message that went out live
    int SelectPauseMs = 0;          // a pause after the part select that went out ahead of a parameter message
    int PresetPauseMs = 0;          // a pause after a chosen preset's message that went out live
    bool SlotAnyRow = false;        // a user slot may name a row the menu does not offer
    bool SlotShortSave = false;     // "Sollen die Einstellungen für den Chorus gespeichert werden?"
    bool SlotPlainWord = false;     // the missing and invalid slot texts name the block without " Fx"
    bool SlotFxQuestion = false;    // the apply question names the block with " Fx"
    bool ResetDefaultType = false;  // the slot reset chooses the block's default type and names it
    bool SlotQuestionNoType = false;   // the apply question names no type
    bool SlotCountWord = false;     // a slot's wrong count of values reads "Parameter count not valid!" in English
    bool SlotHiddenDryWet = false;  // the slot stores a hidden parameter 10 at the type's default (else 0)
    bool FixedNoSteps = false;      // Left and Right step parameter rows only, not the fixed rows
    int FirstRowY = -1;             // y of the first parameter row's name (its slider 3 higher); -1: the window's own
    int FieldWidth = -1;            // width of the type and preset fields; -1: the window's own
};

struct BlockEditorTable {
    // Key: model id ("PSRS900"), block name ("chorus" .. "insertion").
    std::map<std::pair<QString, QString>, BlockEditorBehaviour> Rows;
    QString Error;   // file and line of the first fault; the rows are then empty
    const BlockEditorBehaviour* find(const QString& model, const QString& block) const;
};
BlockEditorTable ParseBlockEditorTable(const QByteArray& text, const QString& fileName);
// The shipped table, read at first use.
const BlockEditorTable& BlockEditors();
// The first fault of each damaged editor file (editors.txt for the block and
// part EQ editors, vocal-editors.txt, song-editors.txt), one a line; empty
// when every file was read. A damaged file gives its editors no rows at all.
QString EffectEditorTablesError();
QString BlockEditorsPath();

// The behaviour of the editor of `c`'s block; an all-off one when the table lacks it.
BlockEditorBehaviour BlockEditorBehaviourOf(const BlockController& c);
// The caption of the editor: the table's for the chorus, reverb and
// variation, the insertion block's title for an insertion block.
QString BlockEditorCaption(const BlockController& c);

// A row chosen as the effect menu chooses it: the "Through" row of an
// insertion block sets the block through (BlockController::Thru, its type
// message off), any other row is a type choice (usable or not); row 1
// becomes the active row. False for a row outside the table (nothing
// happens then).
bool ChooseMenuRow(BlockController& c, int row);
// The same as a type stepper chooses it: "No Effect" too is then a type
// (the menu's "No Effect" item may do more, see BlockController::ChooseNoEffect),
// and an insertion block takes every row as BlockController::SetDSP does,
// its "Through" written switched on.
bool ChooseTypeRow(BlockController& c, int row);
// The row of the effect menu's own "Through" (`through`) or "No Effect"
// item where the editor sets them apart from the types
// (BlockEditorBehaviour::ThroughNoEffectApart), for BlockController::
// ChooseThroughOrNoEffect; -1 where the editor has no such item.
int ApartMenuRow(const BlockController& c, bool through);

// The sound browser's "with effects" box after a variation choice: a
// voice's own effect may come along only while the variation block serves
// no part and holds an effect such a voice can take over. Enabled or not,
// from the part byte the block last wrote (`midiChannel`: 0..15, 127 off,
// 128 system), the part item chosen (0..15 a strip, from 16 Off, Mic,
// System) and the type row shown.
enum class VariationChoice : uint8_t { Type, Part, ThroughOrNoEffect };
struct VoiceBoxRule {
    int TypeRow = -1;       // allows the box after a type choice
    int PartRow = -1;       // allows it after a part choice, with the two below
    bool ByPart = false;    // a part choice goes by the item chosen, else by the part byte
    int ThroughRow = -1;
    int NoEffectRow = -1;
};
bool VoiceWithEffectsEnabled(const VoiceBoxRule& rule, VariationChoice choice, int midiChannel, int partItem, int row);
// The rule of `c`'s editor; TypeRow -1 where the editor rules no box.
VoiceBoxRule VoiceBoxRuleOf(const BlockController& c);
// After a choice in `c`'s editor (`partItem` for a part choice): the
// document's voiceEffectsAllowed with the box's new state, where the
// editor rules the box.
void TellVoiceWithEffects(BlockController& c, VariationChoice choice, int partItem = -1);

// An insertion block's editor put back to "Through" with the part label
// "Off" while the block's records are empty (before the next song's effect
// track is built): the block's button on the main window is off when the
// editor counts no part chosen (`part` Off or none), else on; its hint is
// the type and the part label, one line each.
struct ResetButtonState {
    bool On = false;
    QString Hint;
};
ResetButtonState InsertionResetButton(const BlockController& c, int part);
// The same editor frees the block for a sound browser on screen that has
// none yet (the document's insertionOffered, for any part).
void OfferResetInsertion(BlockController& c);

// Key and wheel handling of an editor. `depths`: the depth rows are shown
// (YamahaDSPShowAllParams).
class BlockEditorKeys {
public:
    BlockEditorKeys(BlockController& c, bool depths) : m_c(c), m_depths(depths) {}

    // Whether control n shows in the editor.
    bool shown(int n) const;
    // The first shown control in row order; 0 when none is shown.
    int firstShown() const;
    // After a type choice, Thru, a load or a change of the depth rows: an
    // active row that is not shown moves to the first shown row.
    void KeepActiveShown();
    // Left (-1) and Right (+1): the active control by one within its range.
    // False when nothing was written (a bound, a hidden row, no row).
    bool StepActive(int delta);
    // Up (-1) and Down (+1): the previous / next shown row. Nothing while
    // no type is shown. False when the active row stayed.
    bool MoveActive(int delta);
    // Ctrl+Up (-1) and Ctrl+Down (+1): the previous / next row of the whole
    // table, usable or not, chosen as the menu chooses it; nothing at either
    // end. With no row shown, +1 chooses row 0. False when nothing was chosen.
    bool StepType(int delta);
    // The same, passing over rows the block cannot use (`usableOnly`).
    bool StepType(int delta, bool usableOnly);
    // Shift+Up (-1) and Shift+Down (+1): the previous / next preset place,
    // chosen as the preset menu chooses it, onto named places only and never
    // past place `last`. False when nothing was chosen.
    bool StepPreset(int delta, int last);
    // The wheel over control n: one step in the editor's sense. `wheelDelta`
    // positive: turned away from the user.
    bool Wheel(int n, int wheelDelta, bool raisesOnPositive);

private:
    BlockController& m_c;
    bool m_depths;
};

}  // namespace vlx
