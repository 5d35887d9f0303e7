#pragma once
// The edit rule of an effect block's editor, without any window: the chorus,
// reverb, variation and insertion blocks of the Yamaha arranger models. It holds what the editor
// shows (the type row, the value of every control, the value texts), writes
// every change into the block's template events of the model's effect track
// through its TemplateEdit, sends it through the one live-output rule and
// refreshes the block's button state; each operation ends with the
// document's effectsChanged of the block. There is one controller per
// block, kept with the records (ModelEffectRecords::blockController). The user slot in the settings store and the one-block
// MIDI file are here too, so that a window and smftool run the same code.
//
// Everything it knows of a model it asks the model's descriptor and the
// catalogue view of (model, block); no model is named here.
//
// Controls are numbered as the editors' keys step them: 1..16 the effect
// type's parameters, from 17 the block's fixed controls, each a `control`
// row of its block kind in data/effects/blocks.txt (BlockRows.h): which
// template it writes, its range, default, value text and whether it goes off
// at the default. The shipped rows: 17 the pan, 18 the return, 19 the send to
// reverb (the chorus and the variation), 20 the send to chorus (the
// variation), 21..25 the controller depths MW, pitch bend, aftertouch, AC1,
// AC2 (the variation and the insertion blocks). A block shows only the
// controls it has rows for.
// The part (and the variation's system connection) is no control: it is set
// through SetPartItem / SetDSPPartNumber.
#include "core/SongDocument.h"
#include "effects/BlockFileExport.h"
#include "effects/EffectCatalogue.h"
#include "effects/EffectControl.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"
#include "effects/MotifVoiceInsertion.h"
#include "effects/TemplateEdit.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>

namespace vlx {

struct BlockEditorBehaviour;

// The blocks a BlockController serves: chorus, reverb, variation, insertion
// and the Motif models' master effect. Their names: "chorus", "reverb",
// "variation", "insertion", "master-effect".
QString EffectBlockName(EffectBlockId b);
bool EffectBlockByName(const QString& name, EffectBlockId& b);
// The settings value of a block's user slot: "ChorusUserData", "ReverbUserData", "MasterFXUserData".
QString EffectSlotValueName(EffectBlockId b);
// Also "insertionN" (N the block number, from 1) into `dsp`; 0 for the others.
bool EffectBlockByName(const QString& name, EffectBlockId& b, int& dsp);
// The record block `b` of model `d` keeps its templates in (the Motif
// models keep their chorus, reverb, master effect and insertions in records
// of their own).
EffectRecordKind EffectBlockRecordKind(EffectBlockId b, const EffectModelDescriptor& d);
// Whether a BlockController serves `block` (an insertion block numbered up to 16).
bool IsControllerBlock(const EffectBlockRef& block);
// Where the messages of block `block` (insertion: number `dsp`) of model `d`
// keep their address and data bytes, as the block instance's head gives
// them; the XG layout when the model has no such block.
TemplateLayout EffectBlockLayout(const EffectModelDescriptor& d, EffectBlockId block, int dsp = 0);
// The same for record `kind` number `index` (a part's EQ: the part).
TemplateLayout EffectRecordLayout(const EffectModelDescriptor& d, EffectRecordKind kind, int index);
// The same for the model with sound-set code `code`; the XG layout without a descriptor.
TemplateLayout EffectRecordLayout(int code, EffectRecordKind kind, int index);
// What the editor of `block` of model `d` shows beside fixed control `n`
// (from 17: pan, return, sends, depths) for `value`; empty when the block
// has no such control.
QString BlockFixedControlText(const EffectModelDescriptor& d, EffectBlockId block, int n, int value, QChar decimalPoint);

// The block's button on the main window.
struct BlockButtonState {
    bool On = false;
    QString Tag;           // the name of the type shown
    bool operator==(const BlockButtonState&) const = default;
};

// What a user slot's recall did.
struct BlockSlotResult {
    bool Applied = false;       // the slot's type and values are in the block
    QStringList Messages;       // what the user is told (only when asked to)
};

// What a one-block export did.

class BlockController {
    // First, so that SettingValues below can name its gate.
    TemplateEdit m_edit;

public:
    // The numbers the shipped blocks.txt gives the fixed controls (the
    // controller itself takes them from the rows).
    static constexpr int kPan = 17;
    static constexpr int kReturn = 18;
    static constexpr int kSend = 19;
    static constexpr int kSendChorus = 20;
    static constexpr int kDepthFirst = 21;   // MW, bend, aftertouch, AC1, AC2
    static constexpr int kDepthLast = 25;
    // Controls 1 .. kMaxControl may exist.
    static constexpr int kMaxControl = BlockControlRow::kLast;

    // The part values of SetDSPPartNumber: 0..15 a mixer strip, Mic, Off and
    // the variation's connection as a system effect.
    static constexpr int kPartMic = 64;
    static constexpr int kPartOff = 127;
    static constexpr int kPartSystem = 128;

    // The block of `d` in `rec` (the records the document keeps true).
    // `out` null: nothing is ever sent. `view` null: the program's catalogue.
    BlockController(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d, EffectBlockId block,
                    IEffectOutput* out, bool german, const EffectCatalogueView* view = nullptr);
    // Insertion block number `dsp` (the record index, from 1).
    BlockController(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d, EffectBlockId block,
                    int dsp, IEffectOutput* out, bool german, const EffectCatalogueView* view = nullptr);
    ~BlockController();

    EffectBlockId block() const { return m_block; }
    int dsp() const { return m_dsp; }
    QString blockName() const { return EffectBlockName(m_block); }
    const EffectModelDescriptor& descriptor() const { return m_d; }
    // The catalogue view; null when the data has none (the controller then does nothing).
    const EffectCatalogueView* view() const { return m_view; }
    // Whether the model's effect track is built (the block has a type event).
    bool hasTrack() const;

    // The edit rule and notice of the block; its output receives the live sends.
    TemplateEdit& edit() { return m_edit; }
    // Where the block's messages keep their address and data bytes.
    const TemplateLayout& layout() const { return m_edit.layout(); }
    // The block its notice names.
    const EffectBlockRef& blockRef() const { return m_edit.block(); }
    SongDocument& document() { return m_doc; }
    // "chorus", "reverb", "variation", "insertion3": the block's button name.
    QString buttonId() const { return m_edit.block().name(); }
    void setGerman(bool german) { m_german = german; }

    // ---- State ------------------------------------------------------------------
    // While set, value changes only update the value texts: nothing is
    // written, sent or marked changed (a loaded song being shown).
    bool& SettingValues = m_edit.SettingValues;
    // The control the editor's keys act on (1..19).
    int ActiveParameter = 1;
    // The editor shows the controller-depth rows (the "show all
    // parameters" setting): where the editor's ways say so, laying out a
    // type then puts them back to their defaults, an insertion block only
    // for a type with a parameter (one without any shows no depth row, see
    // depthRowsShown).
    bool DepthsShown = false;
    // Whether the depth rows stand in the editor now.
    bool depthRowsShown() const { return DepthsShown && depthRowsWithType(); }
    // Whether the shown type has room for depth rows where the editor shows
    // them: an insertion block's stand below its parameters only.
    bool depthRowsWithType() const;
    // The type row shown; -1 before any.
    int row() const { return m_row; }
    // How often a type has been laid out (ShowRow), whoever asked: a window
    // that keeps a shape until the next type is shown compares it.
    int layoutCount() const { return m_layouts; }
    QString rowName() const;
    // The highest control number the block has (16 without fixed controls).
    int lastControl() const { return fixedRows().last(); }
    // Whether control n (from 17) belongs to this block, and its row.
    bool hasFixedControl(int n) const { return fixedRow(n) != nullptr; }
    const BlockControlRow* fixedRow(int n) const { return fixedRows().find(n); }
    // The block's fixed controls as blocks.txt gives them.
    const BlockControlRows& fixedRows() const;
    // Control n as the editor shows it: a parameter goes off at its
    // reference, a fixed control as its row says.
    const EffectControlState& control(int n) const;
    // Whether control n's template event is on (the song sets it).
    bool controlActive(int n) const { return TemplateOn(event(n)); }
    // Parameter controls shown, in order.
    int shownRows() const;
    // The block's default type (the template's default bytes).
    int defaultMsb() const { return m_defaultMsb; }
    int defaultLsb() const { return m_defaultLsb; }
    bool isDefaultType(int msb, int lsb) const { return msb == m_defaultMsb && lsb == m_defaultLsb; }
    // The "No Effect" row of the view (type 00 00); -1 when it has none.
    int noEffectRow() const;
    // The first row of the view with these type bytes; -1 when none.
    int rowOfType(int msb, int lsb) const;
    BlockButtonState button() const { return m_button; }
    // The "Through" row of an insertion block (its default type); -1 else.
    // The effect menu's item of the "Through" row (the table's name where
    // the menu has none): what the type field shows after the menu's
    // Through and in a window no song has set yet.
    QString throughCaption() const;
    int thruRow() const;
    // Parameters 1..10 of the shown type take two data bytes.
    bool twoByteParameters() const;
    // Parameter n (1..16) of the shown type takes two data bytes (the Motif
    // blocks' parameters always do).
    bool twoByteParameter(int n) const;
    // The type field's text: the row's name, or "Kein Effekt" / "No effect"
    // where the editor names "No Effect" so; empty before any row.
    QString typeText() const;
    // Whether the fixed rows (pan, return, send) show: not while the Motif
    // editors show "No Effect" without rows.
    bool fixedRowsShown() const { return !m_noRows; }

    // ---- Presets (the Motif XF and XS chorus and reverb) ------------------------
    // The block keeps a preset number after its type.
    bool hasPresets() const;
    // The preset place shown (0 after every type choice).
    int preset() const { return m_preset; }
    // The preset's name; "-" where the shown type has none there.
    QString presetName() const;
    // The user picks place `place`: its number into the preset event (0 off,
    // else on; sent either way), the sliders to its values, then every
    // parameter event off (the keyboard takes the values from the preset).
    // False for an empty place, no type shown or no track.
    bool ChoosePreset(int place);
    // Only the sliders to the values of place `place` (a loaded song's preset).
    bool SetPreset(int place);
    // The part as the menu shows it: 0..15 the strip, kPartMic, kPartOff,
    // kPartSystem; -1 for the chorus and reverb.
    int part() const { return m_part; }
    // The part byte the block last wrote: a strip's MIDI channel 0..15, or
    // the part itself (127 Off, 64 Mic); a system connection keeps the byte
    // before it, a song read with one gives 128. 127 until a part is written.
    int partByte() const { return m_partByte; }
    // Whether parameter 10 (the dry/wet balance) has a control: on the
    // insertion blocks, and on the variation unless it is a system effect.
    bool showsParameter10() const;
    // Whether the part menu offers "Mic" / "System".
    bool offersMic() const;
    bool offersSystem() const { return m_block == EffectBlockId::Variation; }

    // ---- The part insertions of the Motif XF and XS -------------------------------
    // Insertion A or B of a Motif rack's part (block number 2 x part + 0 / 1).
    // Every live message follows the part select of its part; the type and
    // preset events stay off at what the part's voice brings, a parameter at
    // its reference (see reference()).
    bool motifInsertion() const { return m_record == EffectRecordKind::MotifInsertion; }
    // The part (0..15) of a Motif insertion; -1 for any other block.
    int motifPart() const { return motifInsertion() ? m_dsp / 2 : -1; }
    // The voice's own insertion setting (a voice without one: "Thru", -1 values).
    const MotifVoiceInsertion& voice() const { return m_voice; }
    // The value at which parameter n's event goes off: on a Motif insertion
    // the voice's value while the voice's type and preset are shown, else the
    // shown preset's; elsewhere the type's default.
    int reference(int n) const;
    // The value whose edit switches parameter n's event off: the reference,
    // but for a type's parameter its default as the table gives it, also
    // where that lies past the slider's range, or the value of the chorus's
    // or reverb's preset in force.
    int offValue(int n) const;
    // A voice chosen for the part: its setting shown, the type bytes set to
    // the voice's type, the type, preset and parameter events off, nothing
    // sent (see ShowMotifVoiceInsertion). False without a track or view.
    bool ShowVoice(const MotifVoiceInsertion& v);
    // After a load: the voice as the reference and what the song holds shown
    // on top (LoadFromTrack of a Motif insertion uses the voice kept).
    bool LoadWithVoice(const MotifVoiceInsertion& v);

    // ---- Editing ----------------------------------------------------------------
    // Shows `row`: the used parameters (parameter 10 where the block shows
    // it, see showsParameter10) with their range
    // and default, each set as a user would (a slider already at the default
    // passes default + 1 first), the events of the other parameters switched
    // off (also while SettingValues is set), the fixed controls at 64. A row
    // outside the view changes nothing.
    void ShowRow(int row);
    // The user chooses a type: its bytes into the type event (the block's
    // default type leaves it off but is sent all the same), every parameter
    // off, the row shown. "No Effect" is a type like any other: 00 00 on.
    // A row outside the view changes nothing.
    void ChooseType(int row);
    void ChooseNoEffect();
    // "Through" or "No Effect" as a menu that sets them apart from the types
    // chooses them (the Genos variation): the type written on and sent,
    // every parameter off and none shown, the depths back to their
    // defaults, pan, return and sends kept, no row laid out; "No Effect" also
    // switches the part event off (its byte and the part shown stay). A row
    // outside the view changes nothing.
    void ChooseThroughOrNoEffect(int row);

    // ---- The calls other parts of the program make (sound browsers,
    // channel exchange, track delete) -------------------------------------------
    // A type row, chosen as ChooseType does; an index past the table takes
    // the last row ("Through" on an insertion block, "No Effect" on the
    // variation); a negative one does nothing. An insertion block's
    // "Through" is written switched on here (Thru() leaves it off).
    void SetDSP(int row);
    // The part: 0..15 strip k (its MIDI channel into the part byte), 64 Mic,
    // 127 Off (event off), 128 the variation as a system effect (connection
    // on, part off, parameter 10 off). Anything else does nothing.
    void SetDSPPartNumber(int part);
    // The insertion block through: the type event off holding the default
    // (sent all the same), every parameter off, the depths back to 64.
    void Thru();
    // The variation's "No Effect": 00 00, switched on.
    void NoEffect() { ChooseNoEffect(); }
    // A part-menu item: 0..15 "Ch 1".."Ch 16" (strip k), 16 Off, 17 Mic,
    // 18 System; items the block does not offer do nothing.
    static constexpr int kItemOff = 16;
    static constexpr int kItemMic = 17;
    static constexpr int kItemSystem = 18;
    void SetPartItem(int item);
    // Puts `value` on control `n` as its slider would: clamped to the range,
    // and the edit rule runs only when the value changes. False when nothing
    // ran (no such control, hidden, or the same value).
    bool SetValue(int n, int value);
    // Runs the edit rule of control `n` on the value it holds, as a move
    // onto that value would (written, sent, off at its default). False when
    // there is no such control or it is hidden.
    bool RewriteValue(int n);
    // The double click on a value: back to the default (64 for 17..19).
    bool ResetToDefault(int n);
    // Shows what the block's template events hold, as a song is opened,
    // without writing, sending or marking anything changed beyond the
    // switch-offs the load rule asks for (SettingValues is set throughout):
    //  - the type bytes of the type event, on or off, looked up in the view;
    //  - a type the view lacks: the block's default row is shown, the type,
    //    parameter, pan, return, send, connection and depth events go off
    //    (the part event keeps its bytes and state), the part reads "Off",
    //    the button is off; a variation connected as a system effect keeps
    //    its type event and shows the default row with the part "System";
    //  - a known type: the part first (the layout depends on "System"), then
    //    the row (unused parameters off), the values of the events that are
    //    on (two-byte parameters as d1 x 128 + d2, a one-byte message in a
    //    two-byte slot as its one byte), pan, return and sends 64 where
    //    their event is off, whatever their rows' defaults, the depths and
    //    a switch that keeps its value at their defaults where theirs is.
    //    The block counts as in use when its type is not
    //    the default or a parameter, pan, return, send, part or connection
    //    event is on; the depths never count.
    // False without a track or view.
    bool LoadFromTrack();
    // After LoadFromTrack: whether the song's type was in the view, and
    // whether the block counts as untouched (its button off).
    bool loadedKnownType() const { return m_loadedKnown; }
    bool loadedUntouched() const { return !m_button.On; }
    // The part label: "Ch n" (the part's channel + 1), "Mic", "Off",
    // "System"; empty for the chorus and reverb.
    QString partText() const;
    // The part label the editor and the block's panel button show: the text
    // a sound browser gave the block (SetLabel), else partText(). The text
    // belongs to the effect state, not to the song: a part set through
    // SetDSPPartNumber or SetPartItem (the editor's part menu) and a new
    // effect track go back to the part's own label.
    QString label() const { return m_label.isEmpty() ? partText() : m_label; }
    // The text given, empty when the label follows the part.
    const QString& givenLabel() const { return m_label; }
    // Gives the block `text` as its label (empty: the part's own); one
    // operation whose notice shows it (`notify` false: none, for a window
    // that shows it already), the song's flags untouched. Nothing for the
    // chorus and reverb, which have no part.
    void SetLabel(const QString& text, bool notify = true);
    // The label back to the part's own, without a notice.
    void ClearLabel()
    {
        m_label.clear();
        m_labelUntold = false;
    }
    // The name of a keyboard part after the microphone (part byte 65 ..) that
    // the model's load names; empty for any other part.
    QString keyboardPartName(int part) const;
    // The button's tag as the main window keeps it: the type name, and for
    // the variation and insertion blocks a carriage return and label().
    QString buttonTag() const;

    // ---- User slot ----------------------------------------------------------------
    bool hasUserSlot() const;
    QString slotKey() const { return m_d.Row->UserSlotKey; }
    QString slotValueName() const;
    // The slot text of what is shown; empty while no type is shown.
    QString SlotText() const;
    // Stores SlotText(); false when there is no slot or nothing to store.
    bool SaveSlot(IEffectSlotStore& store) const;
    // Recalls the slot. With `showMessages` the faults are told in
    // Messages, and `ask` (when given) is asked the question first; without
    // it nothing is asked or told.
    BlockSlotResult ApplySlot(IEffectSlotStore& store, bool showMessages,
                              const std::function<bool(const QString& question)>& ask = {});
    // The block back to the table's first row with the fixed controls at 64.
    void ResetSlot();
    // The confirmation texts of the slot menu.
    QString SaveQuestion() const;
    QString ResetQuestion() const;
    QString ApplyQuestion(const QString& typeName) const;

    // ---- One-block export ----------------------------------------------------------
    bool canExport() const;
    // The file's bytes; false with `why` when there is nothing to write (no
    // track, no type shown, "No Effect").
    bool ExportBytes(QByteArray& out, QString* why = nullptr) const;
    // The file beside `songPath` (or in `dir` when given): "_" + type name +
    // "_Chorus.mid"; separators in the name become "_".
    QString ExportPath(const QString& songPath, const QString& dir = QString()) const;
    BlockExportResult Export(const QString& songPath, const QString& dir = QString()) const;

    BlockController(const BlockController&) = delete;
    BlockController& operator=(const BlockController&) = delete;

private:
    PtrMidiEvent event(int n) const;     // the template of control n (0: the type)
    PtrMidiEvent partEvent() const;
    PtrMidiEvent connectionEvent() const;
    // The low address of parameter n's message in the one- or two-byte layout.
    int paramAddress(int n, bool twoByte) const;
    bool twoByteFor(int msb, int lsb) const;
    void relayoutParameters(int msb, int lsb);
    void layoutParameter(int n, const EffectParamInfo& p);   // one row of ShowRow
    // ChooseType; `defaultOn` writes the block's default type switched on.
    void chooseType(int row, bool defaultOn);
    void writePart(int value, bool on);
    void setRecordType(int msb, int lsb, const QString& name);
    const YamahaEffectType* shownType() const;
    bool apply(int n, int value);        // ApplyValue
    void change(int n);                  // the edit rule of one value
    void setText(int n);
    void refreshButton();
    // After an edit of value n: the editor's own button rule (see
    // BlockEditorBehaviour::ButtonWithoutType); the load keeps refreshButton's.
    void refreshButtonAfterEdit(int n);
    // After a type, part, "Through" or "No Effect" choice (see
    // BlockEditorBehaviour::ButtonByTypeAndPart).
    void refreshButtonAfterChoice();
    void initFixedControls();            // the fixed controls' ranges and defaults from their rows
    void depthsToDefault();              // the depth rows back to their defaults
    QString text(const char* german, const char* english) const;
    QString blockWord() const;

    SongDocument& m_doc;
    ModelEffectRecords& m_rec;
    const EffectModelDescriptor& m_d;
    EffectBlockId m_block;
    int m_dsp = 0;
    int m_part = -1;
    const EffectBlockKind* m_kind = nullptr;   // the block's kind of the track layout
    bool m_german;
    const EffectCatalogueView* m_view;
    QChar m_point;
    int m_row = -1;
    int m_layouts = 0;
    int m_throughLayout = -1;   // the layout the menu's Through made (its caption names the type)
    int m_noEffectLayout = -1;  // the layout the menu's "No Effect" made
    int m_defaultMsb = 0;
    int m_defaultLsb = 0;
    std::array<EffectControlState, kMaxControl + 1> m_controls{};   // 1.. used
    BlockButtonState m_button;
    bool m_loadedKnown = false;
    int m_partChannel = -1;   // the part event's channel byte behind a strip part
    int m_partByte = kPartOff;   // see partByte()
    EffectRecordKind m_record = EffectRecordKind::Chorus;   // the record the block's templates live in
    std::unique_ptr<BlockEditorBehaviour> m_b;   // the editor's ways (data/effects/editors.txt)
    int m_preset = 0;
    bool m_noRows = false;    // "No Effect" shown without any row
    QString m_label;          // the label a browser gave; empty: the part's own
    bool m_labelUntold = false;   // set without a notice: the button has not heard it yet

    MotifVoiceInsertion m_voice;
    void applyVoiceValues();
    void takeVoice(const MotifVoiceInsertion& v);
    std::array<int, 17> m_reference{};   // 1..16: a Motif insertion's references

    PtrMidiEvent presetEvent() const;
    // The chorus's or reverb's chosen preset whose values the keyboard plays
    // (a place other than 0); null when the type's own defaults are in force.
    const EffectPreset* presetInForce() const;
    void presetOff();         // a type choice: the preset back to 0, off, not sent
    void applyPreset(const EffectPreset& p);
    void setReferences(int place);   // a Motif insertion's references for the shown row and preset `place`
    int heldPreset() const;          // the preset place the keyboard holds for the shown type without a message
};

}  // namespace vlx
