#include "effects/BlockController.h"

#include "effects/BlockEditorRules.h"
#include "effects/BlockFileExport.h"
#include "effects/DisplayRules.h"
#include "effects/EffectModels.h"
#include "effects/EffectTrack.h"

#include <algorithm>

namespace vlx {

namespace {

// What a loaded song shows on a fixed level whose template is off.
constexpr int kLoadedOffLevel = 64;

}  // namespace

BlockController::BlockController(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                                 EffectBlockId block, IEffectOutput* out, bool german, const EffectCatalogueView* view)
    : BlockController(doc, rec, d, block, 0, out, german, view)
{
}

BlockController::BlockController(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                                 EffectBlockId block, int dsp, IEffectOutput* out, bool german,
                                 const EffectCatalogueView* view)
    : m_edit(doc, EffectBlockRef{d.code(), block, block == EffectBlockId::Insertion ? dsp : 0}, out),
      m_doc(doc), m_rec(rec), m_d(d), m_block(block), m_dsp(block == EffectBlockId::Insertion ? dsp : 0),
      m_german(german), m_view(view ? view : TheEffectCatalogue(d.Row->Prefix).findView(d.Row->Prefix, EffectBlockName(block))),
      m_point(DisplayRules::decimalPoint(QString())), m_record(EffectBlockRecordKind(block, d))
{
    m_b = std::make_unique<BlockEditorBehaviour>(BlockEditorBehaviourOf(*this));
    // The block's kind and default type: what its type template holds when built.
    auto hasType = [](const EffectBlockKind* k) {
        for (const EffectTemplateRow& r : k->Rows)
            if (r.Role == EffectRole::FxType) return true;
        return false;
    };
    for (const EffectBlockInstance& b : d.Blocks) {
        if (b.Kind->Record != m_record || b.RecordIndex != m_dsp) continue;
        // A Motif part's record serves its part select and connection too:
        // the block is the kind that holds the type.
        if (m_record == EffectRecordKind::MotifInsertion && !hasType(b.Kind)) continue;
        m_kind = b.Kind;
        // Where the block's messages keep their low address and data bytes.
        m_edit.setLayout(TemplateLayout::ofHead(b.Head));
        for (const EffectTemplateRow& r : b.Kind->Rows)
            if (r.Role == EffectRole::FxType && r.Data.size() >= 2 && !r.ImportOnly) {
                m_defaultMsb = uint8_t(r.Data[0]);
                m_defaultLsb = uint8_t(r.Data[1]);
            }
        break;
    }
    initFixedControls();
    if (partEvent()) m_part = kPartOff;
    if (motifInsertion()) {
        // Every live message of a part's insertion follows the part select
        // that names the part: the message its record keeps at the part's head.
        for (const EffectBlockInstance& b : d.Blocks) {
            if (b.Kind->Record != m_record || b.RecordIndex != 2 * motifPart()) continue;
            for (const EffectTemplateRow& r : b.Kind->Rows)
                if (r.Role == EffectRole::PartSetControl && !r.ImportOnly) {
                    QByteArray select = b.Head;
                    select.append(char(r.Address & 0x7F));
                    select.append(char(motifPart()));
                    select.append(char(0xF7));
                    m_edit.Prefix = select;
                }
        }
        m_reference.fill(-1);
    }
    refreshButton();
}

BlockController::~BlockController() = default;

const BlockControlRows& BlockController::fixedRows() const
{
    static const BlockControlRows none;
    return m_kind ? m_kind->Controls : none;
}

void BlockController::initFixedControls()
{
    // A parameter's template goes off at its reference (reference()).
    for (int n = 1; n <= 16; ++n) m_controls[size_t(n)].OffAtDefault = true;
    for (const BlockControlRow& r : fixedRows().Rows) {
        EffectControlState& c = m_controls[size_t(r.N)];
        c.Shown = true;
        c.describe(r);
    }
}

bool BlockController::offersMic() const
{
    return m_block == EffectBlockId::Insertion && InsertionPartMenu(*m_d.Row, m_dsp).MicShown;
}

int BlockController::thruRow() const
{
    // A Motif insertion's template starts with no type at all; its "Thru" is a row of the table.
    if (motifInsertion()) return m_view && m_view->row(m_d.Row->ThruIndex) ? m_d.Row->ThruIndex : -1;
    // An insertion block's default type is "Through".
    return m_block == EffectBlockId::Insertion ? rowOfType(m_defaultMsb, m_defaultLsb) : -1;
}

bool BlockController::twoByteFor(int msb, int lsb) const
{
    if (!m_kind) return IsTwoByteEffectMsb(msb);
    bool alternative = false;
    for (const EffectTemplateRow& r : m_kind->Rows) {
        if (r.Role != EffectRole::Parameter || r.N != 1) continue;
        // A block whose first parameter always takes two bytes (the variation).
        if (!r.ImportOnly && r.Data.size() >= 2) return true;
        alternative = alternative || r.TwoByteOnly;
    }
    // A block with a second, two-byte address set: the model's two-byte types.
    if (alternative) return m_d.Row->twoByteInsertionType(msb, lsb);
    return IsTwoByteEffectMsb(msb);
}

bool BlockController::twoByteParameters() const
{
    const YamahaEffectType* t = shownType();
    return t && twoByteFor(t->MSB, t->LSB);
}

bool BlockController::twoByteParameter(int n) const
{
    if (n <= 10) return twoByteParameters();
    // A block whose later parameters take two data bytes as well (the Motif blocks).
    if (m_kind)
        for (const EffectTemplateRow& r : m_kind->Rows)
            if (r.Role == EffectRole::Parameter && r.N == n && !r.ImportOnly && !r.TwoByteOnly) return r.Data.size() >= 2;
    return false;
}

int BlockController::paramAddress(int n, bool twoByte) const
{
    if (!m_kind) return -1;
    int base = -1;
    for (const EffectTemplateRow& r : m_kind->Rows) {
        if (r.Role != EffectRole::Parameter || r.N != n) continue;
        if (twoByte && r.TwoByteOnly) return r.Address;
        if (!r.ImportOnly && base < 0) base = r.Address;
    }
    return base;
}

void BlockController::relayoutParameters(int msb, int lsb)
{
    // Only a block with a second address set moves its first ten parameters
    // between the one- and the two-byte layout.
    bool alternative = false;
    if (m_kind)
        for (const EffectTemplateRow& r : m_kind->Rows) alternative = alternative || r.TwoByteOnly;
    if (!alternative) return;
    const bool two = twoByteFor(msb, lsb);
    for (int n = 1; n <= 10; ++n) {
        const PtrMidiEvent e = event(n);
        const int addr = paramAddress(n, two);
        if (!e || addr < 0) continue;
        const QByteArray msg = TemplateMessage(e->Meta, m_edit.layout(), 0, two, addr);
        if (!msg.isEmpty() && (msg != e->Meta || e->DLength != 0)) m_edit.write(e, msg, false);
    }
}

PtrMidiEvent BlockController::partEvent() const
{
    if (m_block != EffectBlockId::Variation && m_block != EffectBlockId::Insertion) return nullptr;
    PtrMidiEvent* slot = RecordSlot(m_rec, m_record, m_dsp, EffectRole::PartNumber);
    return slot ? *slot : nullptr;
}

PtrMidiEvent BlockController::connectionEvent() const
{
    if (m_block != EffectBlockId::Variation) return nullptr;
    PtrMidiEvent* slot = RecordSlot(m_rec, m_record, 0, EffectRole::VarConnection);
    return slot ? *slot : nullptr;
}

bool BlockController::hasTrack() const { return event(0) != nullptr; }

PtrMidiEvent BlockController::event(int n) const
{
    ModelEffectRecords& r = m_rec;
    PtrMidiEvent* slot = nullptr;
    if (n == 0) slot = RecordSlot(r, m_record, m_dsp, EffectRole::FxType);
    else if (n >= 1 && n <= 16) slot = RecordSlot(r, m_record, m_dsp, EffectRole::Parameter, n);
    else if (const BlockControlRow* row = fixedRow(n)) slot = RecordSlot(r, m_record, m_dsp, row->Role);
    return slot ? *slot : nullptr;
}

const EffectControlState& BlockController::control(int n) const
{
    static const EffectControlState none;
    return n >= 1 && (n <= 16 || hasFixedControl(n)) ? m_controls[size_t(n)] : none;
}

const YamahaEffectType* BlockController::shownType() const { return m_view ? m_view->row(m_row) : nullptr; }

QString BlockController::rowName() const
{
    const YamahaEffectType* t = shownType();
    return t ? t->Name : QString();
}

int BlockController::shownRows() const
{
    int n = 0;
    for (int k = 1; k <= 16; ++k) n += m_controls[size_t(k)].Shown;
    return n;
}

int BlockController::noEffectRow() const
{
    if (!m_view) return -1;
    // The table's last entry of type 00 00.
    for (int i = m_view->rowCount() - 1; i >= 0; --i)
        if (m_view->Rows[size_t(i)].MSB == 0 && m_view->Rows[size_t(i)].LSB == 0) return i;
    return -1;
}

int BlockController::rowOfType(int msb, int lsb) const
{
    if (!m_view) return -1;
    for (int i = 0; i < m_view->rowCount(); ++i)
        if (m_view->Rows[size_t(i)].MSB == msb && m_view->Rows[size_t(i)].LSB == lsb) return i;
    return -1;
}

void BlockController::setText(int n)
{
    EffectControlState& c = m_controls[size_t(n)];
    const int v = c.Value;
    if (n > 16) c.Text = fixedRow(n) ? BlockControlText(*fixedRow(n), v, m_view, m_point) : QString::number(v);
    else if (m_row < 0 || !m_view) c.Text = QString::number(v);
    else c.Text = DisplayRules::text(*m_view, m_row, n, v, m_point);
}

bool BlockController::apply(int n, int value)
{
    if (!m_controls[size_t(n)].take(value)) return false;
    change(n);
    return true;
}

void BlockController::change(int n)
{
    // One run per value: the value is snapped to its step before it is
    // written, so a drag step is written and sent once.
    EffectControlState& c = m_controls[size_t(n)];
    setText(n);
    if (n <= 16 && m_row < 0) return;
    if (SettingValues) return;
    // The two-byte layout may live at other addresses (and the event may
    // still hold a one-byte message of the last type).
    const bool two = n <= 16 && twoByteParameter(n);
    // A keyboard that needs time after the part select gets it before a parameter.
    m_edit.PrefixPauseMs = n <= 16 ? m_b->SelectPauseMs : 0;
    const bool wrote = m_edit.writeBounded(event(n), c.Value, two,
                                           c.OffAtDefault ? std::optional<int>(offValue(n)) : std::nullopt,
                                           n <= 10 ? paramAddress(n, two) : -1);
    m_edit.PrefixPauseMs = 0;
    // Some keyboards need a moment after each parameter message.
    if (wrote && n <= 16 && m_b->ParameterPauseMs > 0 && m_edit.lastSent() && m_edit.output())
        m_edit.output()->Pause(m_b->ParameterPauseMs);
    refreshButtonAfterEdit(n);
}

bool BlockController::showsParameter10() const
{
    // Parameter 10, the dry/wet balance: the chorus and reverb blocks always
    // mix it themselves, and so does a variation connected as a system effect.
    switch (m_block) {
    case EffectBlockId::Chorus:
    case EffectBlockId::Reverb: return false;
    case EffectBlockId::Variation: return m_part != kPartSystem;
    case EffectBlockId::Insertion:
    case EffectBlockId::MasterEffect: return true;
    case EffectBlockId::MasterEq:
    case EffectBlockId::MultiPart:
    case EffectBlockId::VocalHarmony:
    case EffectBlockId::VocalEffect:
    case EffectBlockId::SongInsertion:
    case EffectBlockId::SongPartEq: break;  // no block controller serves these
    }
    return false;
}

void BlockController::layoutParameter(int n, const EffectParamInfo& p)
{
    EffectControlState& c = m_controls[size_t(n)];
    c.Shown = true;
    // The slider lands on the new type's default held within the range; a
    // default past it (30000 of a 1..16383 delay) leaves the slider at the
    // end, which is not the default, so its message stays on with what the
    // window shows and the keyboard was sent.
    c.Default = TemplateEdit::bound(p.Default, p.Min, p.Max);
    bool moved = apply(n, c.Min);
    c.Min = p.Min;
    c.Max = p.Max;
    if (c.Value == c.Default) moved = apply(n, c.Default + 1) || moved;
    moved = apply(n, c.Default) || moved;
    // A slider that already stood on the new default (its old minimum, the
    // new range's end): its label still names the value in the new type's
    // terms. Most editors write and send nothing then, since the type
    // message just sent set the keyboard to its defaults and the choice left
    // the message off; where the editor's ways say so, the value goes
    // through the edit rule like every other row's, and where they say so
    // the label keeps the dashes the layout gave it, as no value change
    // reached the row.
    if (!moved) {
        if (m_b->StillRowSends) change(n);
        else if (m_b->StillRowDashes) c.Text = QStringLiteral("-----");
        else setText(n);
    }
}

int BlockController::offValue(int n) const
{
    // A parameter's message goes off only at the type's own default: where
    // that lies past the range, the end the slider reaches (after a type
    // choice or a double click) is saved with the song.
    const YamahaEffectType* t = n <= 16 && !motifInsertion() ? shownType() : nullptr;
    if (!t) return reference(n);
    // While the chorus or reverb keeps a preset's number the keyboard plays
    // the preset's values: only an edit to one of them may leave the song.
    if (const EffectPreset* p = presetInForce()) return p->Values[size_t(n - 1)];
    return t->Params[size_t(n - 1)].Default;
}

void BlockController::ShowRow(int row)
{
    if (!m_view || row < 0 || row >= m_view->rowCount()) return;
    TemplateEdit::Operation op(m_edit);
    m_row = row;
    ++m_layouts;
    // A row laid out starts at preset 0: its sliders are judged against the
    // type's defaults (a Motif insertion's against preset 0 or the voice's
    // values) from the first one on, not against the last row's preset.
    m_preset = 0;
    if (motifInsertion()) setReferences(0);
    const YamahaEffectType& t = m_view->Rows[size_t(row)];
    for (int n = 1; n <= 16; ++n) {
        const EffectParamInfo& p = t.Params[size_t(n - 1)];
        if ((n == 10 && !showsParameter10()) || !p.used()) {
            m_controls[size_t(n)].Shown = false;
            m_edit.switchOff(event(n));
            continue;
        }
        layoutParameter(n, p);
    }
    // A Motif "No Effect" without rows hides the fixed rows too, and may
    // leave them as they stand.
    const bool bare = shownRows() == 0 && m_b->NoEffectSends && !m_b->NoEffectRows;
    m_noRows = bare;
    // Pan, return and sends start at their default with every type; the
    // controller depths keep theirs (Thru sets them back).
    if (!(bare && m_b->NoEffectKeepsSends))
        for (const BlockControlRow& r : fixedRows().Rows)
            if (!r.depth() && !r.Keeps) apply(r.N, r.Default);
    // Depth rows in view start at their defaults with every type in an
    // arranger's insertion editor and where the editor's ways say so; hidden
    // ones keep theirs.
    const bool arrangerInsertion = m_block == EffectBlockId::Insertion && !motifInsertion();
    if ((arrangerInsertion || m_b->DepthsWithLayout) && depthRowsShown()) depthsToDefault();
    refreshButton();
}

bool BlockController::depthRowsWithType() const
{
    // A type without parameters ("Thru") leaves an insertion window to its
    // type and part.
    return m_block != EffectBlockId::Insertion || motifInsertion() || shownRows() > 0;
}

void BlockController::ChooseType(int row) { chooseType(row, false); }

void BlockController::chooseType(int row, bool defaultOn)
{
    if (!m_view || row < 0 || row >= m_view->rowCount()) return;
    TemplateEdit::Operation op(m_edit);
    ActiveParameter = 1;
    m_row = row;
    const YamahaEffectType& t = m_view->Rows[size_t(row)];
    // Keep the record's type head true for the windows and the channel
    // exchange that read it.
    if (motifInsertion()) {
        setRecordType(t.MSB, t.LSB, t.Name);
    } else if (m_block == EffectBlockId::Insertion) {
        m_rec.DSP[size_t(m_dsp)].MSB = t.MSB;
        m_rec.DSP[size_t(m_dsp)].LSB = t.LSB;
        m_rec.DSP[size_t(m_dsp)].Name = t.Name;
    } else if (m_block == EffectBlockId::Variation) {
        m_rec.Variation.MSB = t.MSB;
        m_rec.Variation.LSB = t.LSB;
        m_rec.Variation.Name = t.Name;
    }
    const PtrMidiEvent type = event(0);
    if (!type || type->Meta.size() < 6) {
        // No track: nothing to write; the editor still names the type.
        refreshButton();
        return;
    }
    // The message is built anew behind its address, as a value edit does: a
    // song's type message without its F7 or cut short still takes the type.
    QByteArray typeBytes;
    typeBytes.append(char(t.MSB));
    typeBytes.append(char(t.LSB));
    const QByteArray msg = TemplateMessageBytes(type->Meta, m_edit.layout(), typeBytes);
    // A Motif insertion's type is off while it is the voice's own; the
    // block's default type is off too, unless the caller asks for it on.
    m_edit.write(type, msg, motifInsertion() ? row != m_voice.FxIndex : defaultOn || !isDefaultType(t.MSB, t.LSB));
    m_edit.send(msg);
    for (int n = 1; n <= 16; ++n)
        if (const PtrMidiEvent e = event(n); e && e->DLength != 0) m_edit.write(e, e->Meta, false);
    relayoutParameters(t.MSB, t.LSB);
    ShowRow(row);
    presetOff();
    // The menu's Through puts the depths back; a row chosen by a browser
    // or a step (SetDSP) leaves them to the layout.
    if (row == thruRow() && !defaultOn) depthsToDefault();
    refreshButtonAfterChoice();
}

void BlockController::ChooseThroughOrNoEffect(int row)
{
    const YamahaEffectType* t = m_view ? m_view->row(row) : nullptr;
    if (!t) return;
    TemplateEdit::Operation op(m_edit);
    m_row = row;
    m_throughLayout = row == rowOfType(0x40, 0) ? m_layouts : -1;
    setRecordType(t->MSB, t->LSB, t->Name);
    for (int n = 1; n <= 16; ++n) m_controls[size_t(n)].Shown = false;
    const PtrMidiEvent type = event(0);
    if (type && type->Meta.size() >= 6) {
        QByteArray typeBytes;
        typeBytes.append(char(t->MSB));
        typeBytes.append(char(t->LSB));
        const QByteArray msg = TemplateMessageBytes(type->Meta, m_edit.layout(), typeBytes);
        m_edit.write(type, msg, true);
        m_edit.send(msg);
        for (int n = 1; n <= 16; ++n)
            if (const PtrMidiEvent e = event(n); e && e->DLength != 0) m_edit.write(e, e->Meta, false);
        // The block plays nowhere; the part it served is kept for the next type.
        if (const PtrMidiEvent p = partEvent(); row == noEffectRow() && TemplateOn(p)) m_edit.write(p, p->Meta, false);
    }
    depthsToDefault();
    refreshButtonAfterChoice();
    TellVoiceWithEffects(*this, VariationChoice::ThroughOrNoEffect);
}

void BlockController::SetDSP(int row)
{
    if (!m_view || row < 0 || m_view->rowCount() == 0) return;
    // An insertion block's "Through" named by its row (a browser freeing the
    // block, a type step) is saved with the song, so the keyboard is set
    // through whatever its panel held; only the menu's Through (Thru())
    // leaves the message off. The variation keeps its default type off.
    chooseType(std::min(row, m_view->rowCount() - 1), m_block == EffectBlockId::Insertion);
}

void BlockController::Thru()
{
    {
        TemplateEdit::Operation op(m_edit);
        ChooseType(thruRow());
        // The type field names the menu's item ("Through"), where a type step
        // or a browser onto the same row shows the table's name ("Thru").
        m_throughLayout = m_layouts;
        refreshButton();
    }
    // An insertion block set through is free for the next voice that brings
    // its own effect, whichever part it serves.
    if (m_block == EffectBlockId::Insertion) emit m_doc.notifier().insertionOffered(blockRef(), -1);
}

void BlockController::writePart(int value, bool on)
{
    const PtrMidiEvent e = partEvent();
    if (!e || e->Meta.size() < 8) return;
    const QByteArray msg = TemplateMessage(e->Meta, m_edit.layout(), value, false);
    m_edit.write(e, msg, on);
    // Sent also when the part goes off: the keyboard must drop the block.
    m_edit.send(msg);
}

void BlockController::SetDSPPartNumber(int part)
{
    const bool valid = (part >= 0 && part <= 15) || part == kPartOff || (part == kPartMic && offersMic()) ||
                       (part == kPartSystem && offersSystem());
    if (!valid) return;
    TemplateEdit::Operation op(m_edit);
    // A part set anew is named as the part is, until a browser names it again.
    m_label.clear();
    const PtrMidiEvent e = partEvent();
    if (!e) {
        refreshButton();
        return;
    }
    const bool wasSystem = m_part == kPartSystem;
    m_part = part;
    m_partChannel = -1;
    if (SettingValues) {
        refreshButton();
        return;
    }
    const PtrMidiEvent conn = connectionEvent();
    // Where the editor lays the type out again on a change of the
    // connection byte, it does so after the connection message and before
    // the part message (the new part already decides parameter 10).
    bool laidOut = false;
    const auto layOutOnChange = [&](int wasByte, int nowByte) {
        if (m_b->ConnectionLaysOut && wasByte != nowByte && m_view && m_row >= 0 && m_row < m_view->rowCount()) {
            ShowRow(m_row);
            laidOut = true;
        }
    };
    if (part == kPartSystem) {
        // A system effect: connection 1 on, the part off, parameter 10
        // hidden and off.
        if (conn && conn->Meta.size() >= 8) {
            const int was = TemplateDataByte(conn, m_edit.layout());
            const QByteArray msg = TemplateMessage(conn->Meta, m_edit.layout(), 1, false);
            m_edit.write(conn, msg, true);
            m_edit.send(msg);
            layOutOnChange(was, 1);
        }
        writePart(kPartOff, false);
        m_controls[10].Shown = false;
        m_edit.switchOff(event(10));
    } else {
        // Every choice but System tells the keyboard the block is no system
        // effect, also when the song never said it was: a keyboard left
        // connected by an earlier song would keep it otherwise.
        if (conn && conn->Meta.size() >= 8) {
            const int was = TemplateDataByte(conn, m_edit.layout());
            const QByteArray msg = TemplateMessage(conn->Meta, m_edit.layout(), 0, false);
            m_edit.write(conn, msg, false);
            m_edit.send(msg);
            layOutOnChange(was, 0);
        }
        int value = part;
        if (part <= 15) value = m_doc.song().MidiData[size_t(part)].MidiChannel & 0x0F;
        writePart(value, part != kPartOff);
        m_partByte = value;
        // Back from the system connection: the dry/wet balance is the block's again.
        if (const YamahaEffectType* t = shownType(); !laidOut && wasSystem && t && t->Params[9].used())
            layoutParameter(10, t->Params[9]);
    }
    refreshButtonAfterChoice();
}

void BlockController::SetPartItem(int item)
{
    // Every choice of the part menu puts the keys back on the first row.
    ActiveParameter = 1;
    if (item >= 0 && item <= 15) SetDSPPartNumber(item);
    else if (item == kItemOff) SetDSPPartNumber(kPartOff);
    else if (item == kItemMic && offersMic()) SetDSPPartNumber(kPartMic);
    else if (item == kItemSystem && offersSystem()) SetDSPPartNumber(kPartSystem);
    else return;
    // A menu choice while a song is being shown only names the part.
    if (SettingValues) return;
    TellVoiceWithEffects(*this, VariationChoice::Part, item);
    const int chosen = item <= 15 ? item : item == kItemOff ? kPartOff : item == kItemMic ? kPartMic : kPartSystem;
    if (m_block == EffectBlockId::Insertion) emit m_doc.notifier().insertionOffered(blockRef(), chosen);
}

void BlockController::ChooseNoEffect()
{
    const int row = noEffectRow();
    if (!m_b->NoEffectSends || row < 0) {
        ChooseType(row);
        return;
    }
    // The Motif editors' menu item: 00 00 on, no row shown, and pan, return
    // and send at 64 (a chorus return and send thus go on).
    TemplateEdit::Operation op(m_edit);
    const int active = ActiveParameter;
    ChooseType(row);
    ActiveParameter = active;
    m_noEffectLayout = m_layouts;
    if (!event(0)) {
        m_noRows = true;
        refreshButton();
        return;
    }
    for (const BlockControlRow& r : fixedRows().Rows)
        if (!r.depth()) apply(r.N, 64);
    m_noRows = true;
    refreshButton();
}

QString BlockController::typeText() const
{
    if (m_row >= 0 && m_row == noEffectRow() &&
        (m_b->NoEffectText || (m_b->NoEffectMenuText && m_noEffectLayout == m_layouts)))
        return text("Kein Effekt", "No effect");
    if (m_row >= 0 && m_row == thruRow() && m_throughLayout == m_layouts) return throughCaption();
    // The variation menu's own "Through" names itself so, also where the
    // type table calls the row "Thru"; a layout of the row shows the table's name.
    if (m_row >= 0 && m_block == EffectBlockId::Variation && m_throughLayout == m_layouts && m_row == rowOfType(0x40, 0))
        return QStringLiteral("Through");
    return rowName();
}

QString BlockController::throughCaption() const
{
    const int row = thruRow();
    if (!m_view || row < 0) return QString();
    for (const EffectMenuCategory& c : m_view->Menu)
        for (const EffectMenuItem& i : c.Items)
            if (i.Row == row && !i.Caption.isEmpty()) return i.Caption;
    const YamahaEffectType* t = m_view->row(row);
    return t ? t->Name : QString();
}

void BlockController::depthsToDefault()
{
    for (const BlockControlRow& r : fixedRows().Rows)
        if (r.depth()) apply(r.N, r.Default);
}

bool BlockController::SetValue(int n, int value)
{
    if (n < 1 || n > lastControl() || (n > 16 && !hasFixedControl(n)) || !m_controls[size_t(n)].Shown) return false;
    TemplateEdit::Operation op(m_edit);
    return apply(n, value);
}

bool BlockController::RewriteValue(int n)
{
    if (n < 1 || n > lastControl() || (n > 16 && !hasFixedControl(n)) || !m_controls[size_t(n)].Shown) return false;
    TemplateEdit::Operation op(m_edit);
    change(n);
    return true;
}

bool BlockController::ResetToDefault(int n)
{
    if (n < 1 || n > lastControl() || (n > 16 && !hasFixedControl(n)) || !m_controls[size_t(n)].Shown) return false;
    if (n <= 16 && !shownType()) return false;
    // A Motif insertion's parameter the part's voice gives no value for has
    // nothing to go back to: the slider would land on its minimum, a value
    // nobody chose, and the song would carry it.
    if (motifInsertion() && n <= 16 && reference(n) < 0) return false;
    return SetValue(n, n > 16 ? fixedRow(n)->Default : reference(n));
}

void BlockController::setRecordType(int msb, int lsb, const QString& name)
{
    // The record's type head: what the channel exchange and the windows read.
    if (m_record == EffectRecordKind::MotifChorus) {
        m_rec.Motif.Chorus.MSB = msb;
        m_rec.Motif.Chorus.LSB = lsb;
        m_rec.Motif.Chorus.Name = name;
        return;
    }
    if (m_record == EffectRecordKind::MotifMasterFX) {
        m_rec.Motif.MasterFX.MSB = msb;
        m_rec.Motif.MasterFX.LSB = lsb;
        m_rec.Motif.MasterFX.Name = name;
        return;
    }
    if (m_record == EffectRecordKind::MotifInsertion) {
        if (m_dsp < 0 || m_dsp >= int(m_rec.Motif.Inserts.size())) return;
        TMotifXSInsertData& r = m_rec.Motif.Inserts[size_t(m_dsp)].DSPData;
        r.MSB = msb;
        r.LSB = lsb;
        r.Name = name;
        return;
    }
    if (m_record == EffectRecordKind::MotifReverb) {
        m_rec.Motif.Reverb.MSB = msb;
        m_rec.Motif.Reverb.LSB = lsb;
        m_rec.Motif.Reverb.Name = name;
        return;
    }
    switch (m_block) {
    case EffectBlockId::Chorus: m_rec.Chorus.MSB = msb; m_rec.Chorus.LSB = lsb; m_rec.Chorus.Name = name; break;
    case EffectBlockId::Reverb: m_rec.Reverb.MSB = msb; m_rec.Reverb.LSB = lsb; m_rec.Reverb.Name = name; break;
    case EffectBlockId::Variation: m_rec.Variation.MSB = msb; m_rec.Variation.LSB = lsb; m_rec.Variation.Name = name; break;
    case EffectBlockId::Insertion:
        m_rec.DSP[size_t(m_dsp)].MSB = msb;
        m_rec.DSP[size_t(m_dsp)].LSB = lsb;
        m_rec.DSP[size_t(m_dsp)].Name = name;
        break;
    case EffectBlockId::MasterEffect: break;   // only the Motif models have it (above)
    case EffectBlockId::MasterEq:
    case EffectBlockId::MultiPart:
    case EffectBlockId::VocalHarmony:
    case EffectBlockId::VocalEffect:
    case EffectBlockId::SongInsertion:
    case EffectBlockId::SongPartEq: break;  // no block controller serves these
    }
}

bool BlockController::LoadFromTrack()
{
    if (motifInsertion()) return LoadWithVoice(m_voice);
    const PtrMidiEvent type = event(0);
    if (!type || !m_view) return false;
    TemplateEdit::Operation op(m_edit);
    // The block shows the song anew: its window and button look again.
    m_edit.Wrote = true;
    const bool was = SettingValues;
    SettingValues = true;
    ActiveParameter = 1;
    m_partChannel = -1;
    const int msb = TemplateDataByte(type, layout());
    const int lsb = TemplateDataByte(type, layout(), 1);
    const int defaultRow = rowOfType(m_defaultMsb, m_defaultLsb);
    int row = msb < 0 || lsb < 0 || msb > 0x7F || lsb > 0x7F ? -1 : m_view->GetFxIndex(msb, lsb);
    // An editor that steps over the whole table writes rows its menu does
    // not offer ("Delay LCR1" on a chorus): such an effect is the user's
    // choice and is shown again, its messages kept, rather than dropped.
    // "Thru" (40 00) keeps its reading as no type of the block: its default.
    // (An insertion block's unknown type means a free block to the
    // microphone move and the strip restore: left as it was.)
    if (row < 0 && msb >= 0 && lsb >= 0 && msb <= 0x7F && lsb <= 0x7F && !(msb == 0x40 && lsb == 0) &&
        m_block != EffectBlockId::Insertion && BlockEditorBehaviourOf(*this).TypeSteps)
        row = rowOfType(msb, lsb);
    m_loadedKnown = row >= 0;
    const PtrMidiEvent conn = connectionEvent();
    const bool system = TemplateOn(conn) && TemplateDataByte(conn, layout()) == 1;
    if (row < 0 && !system) {
        // A type the keyboard's table lacks: the block plays its default.
        // Its events go off, the part event keeps what it holds; the window
        // shows the default row, not what an earlier song left in it.
        for (int n = 0; n <= lastControl(); ++n)
            if (const PtrMidiEvent e = event(n); TemplateOn(e)) m_edit.write(e, e->Meta, false, false);
        if (TemplateOn(conn)) m_edit.write(conn, conn->Meta, false, false);
        if (const PtrMidiEvent pe = presetEvent(); TemplateOn(pe)) m_edit.write(pe, pe->Meta, false, false);
        if (partEvent()) m_part = kPartOff;
        setRecordType(m_defaultMsb, m_defaultLsb, m_view->row(defaultRow) ? m_view->row(defaultRow)->Name : QString());
        ShowRow(defaultRow);
        // An insertion block keeps what the open's reset left in its window:
        // the menu's "Through", not the table's name of that row.
        if (m_block == EffectBlockId::Insertion) m_throughLayout = m_layouts;
        depthsToDefault();
        SettingValues = was;
        refreshButton();
        m_button.On = false;
        return true;
    }
    if (row < 0) row = defaultRow;   // a system effect keeps its type event
    // The part first: a system effect hides parameter 10.
    if (const PtrMidiEvent p = partEvent()) {
        const int ch = TemplateDataByte(p, layout());
        if (system) {
            m_part = kPartSystem;
            m_partByte = kPartSystem;
        } else if (!TemplateOn(p) || ch < 0) {
            m_part = kPartOff;
            m_partByte = kPartOff;
        } else if (ch <= 15) {
            m_partByte = ch;
            // The strip that plays on that channel; its number when none does.
            m_part = ch;
            m_partChannel = ch;
            for (int k = 0; k < 16; ++k)
                if ((m_doc.song().MidiData[size_t(k)].MidiChannel & 0x0F) == ch) {
                    m_part = k;
                    break;
                }
        } else if (ch == kPartMic && (offersMic() || (m_block == EffectBlockId::Variation ? m_d.Row->LoadMicVariation
                                                                                           : m_d.Row->LoadMicInsertion))) {
            m_part = kPartMic;
            m_partByte = ch;
        } else if (m_block == EffectBlockId::Insertion && ch > kPartMic &&
                   ch <= kPartMic + int(m_d.Row->LoadKeyboardParts.size())) {
            // A keyboard part of its own ("Right1" .. "Left"): named as the
            // keyboard names it, the byte kept.
            m_part = ch;
            m_partByte = ch;
        } else {
            // Any other part byte plays nowhere: "Off", though the event stays on.
            m_part = kPartOff;
            m_partByte = ch;
        }
    }
    const YamahaEffectType* t = m_view->row(row);
    setRecordType(system && !m_loadedKnown ? m_defaultMsb : msb, system && !m_loadedKnown ? m_defaultLsb : lsb,
                  t ? t->Name : QString());
    ShowRow(row);
    // A preset the song chose moves the sliders first; the values the song
    // keeps on top of it follow.
    if (const PtrMidiEvent pe = presetEvent(); TemplateOn(pe))
        if (const EffectPreset* p = m_view->preset(row, TemplateDataByte(pe, layout()))) {
            m_preset = TemplateDataByte(pe, layout());
            applyPreset(*p);
        }
    for (int n = 1; n <= lastControl(); ++n) {
        if (n > 16 && !hasFixedControl(n)) continue;
        const PtrMidiEvent e = event(n);
        // A message without its data byte holds no value.
        const int d1 = TemplateDataByte(e, layout());
        const bool on = TemplateOn(e) && d1 >= 0 && d1 <= 0x7F;
        if (n > 16) {
            // A level the song leaves to the keyboard (pan, return, send)
            // shows the middle 64, whatever the row's default; a depth and a
            // switch show their defaults.
            const BlockControlRow* r = fixedRow(n);
            apply(n, on ? d1 : r->depth() || r->Keeps ? r->Default : kLoadedOffLevel);
        } else if (on && m_controls[size_t(n)].Shown) {
            // A one-byte message in a two-byte slot reads as its one value.
            const int d2 = TemplateDataByte(e, layout(), 1);
            const bool two = twoByteParameter(n) && d2 >= 0 && d2 <= 0x7F && TemplateDataByte(e, layout(), 2) == 0xF7;
            apply(n, two ? d1 * 128 + d2 : d1);
        }
    }
    SettingValues = was;
    refreshButton();
    return true;
}

}  // namespace vlx
