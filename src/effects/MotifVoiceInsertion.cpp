#include "effects/MotifVoiceInsertion.h"

#include "effects/BlockController.h"
#include "effects/EffectState.h"

namespace vlx {

namespace {

BlockController* partInsertion(EffectState& state, SongDocument& doc, int code, int part, int slot)
{
    if (part < 0 || part > 15 || slot < 0 || slot > 1) return nullptr;
    const EffectModelDescriptor* d = EffectDescriptor(code);
    if (!d || !d->Row || !d->Row->Motif) return nullptr;
    BlockController* c = state.blockController(doc, code, EffectBlockId::Insertion, 2 * part + slot);
    return c && c->motifInsertion() ? c : nullptr;
}

}  // namespace

bool ShowMotifVoiceInsertion(EffectState& state, SongDocument& doc, int code, int part, int slot,
                             const MotifVoiceInsertion& voice)
{
    BlockController* c = partInsertion(state, doc, code, part, slot);
    return c && c->ShowVoice(voice);
}

bool ChooseMotifPartVoice(ModelEffectRecords& rec, MotifInsertState& rack, SongDocument& doc,
                          const EffectModelDescriptor& d, int part, const MotifVoiceChoice& voice)
{
    if (part < 0 || part > 15 || !d.Row || !d.Row->Motif) return false;
    TMotifInsertRecord& first = rack.Inserts[size_t(2 * part)];
    // Before the rack's effect track is built its templates are not there.
    if (!first.DSPData.FxType) return false;
    BlockController& a = rec.blockController(doc, d, EffectBlockId::Insertion, 2 * part);
    BlockController& b = rec.blockController(doc, d, EffectBlockId::Insertion, 2 * part + 1);
    if (!a.motifInsertion() || !b.motifInsertion()) return false;
    TemplateEdit::Operation op(a.edit());
    const uint8_t c = uint8_t(voice.Connection);
    rack.Connection[size_t(2 * part)] = c;
    rack.Connection[size_t(2 * part + 1)] = c;
    // The part plays the voice's connection: its event goes off with the value kept.
    if (const PtrMidiEvent conn = first.ConnectType) {
        const QByteArray msg = TemplateMessage(conn->Meta, a.edit().layout(), c, false);
        if (!msg.isEmpty()) a.edit().write(conn, msg, false, TemplateOn(conn));
    }
    for (int slot = 0; slot < 2; ++slot) {
        BlockController& ctl = slot == 0 ? a : b;
        const MotifVoiceInsertion& v = slot == 0 ? voice.A : voice.B;
        TMotifXSInsertData& data = rack.Inserts[size_t(2 * part + slot)].DSPData;
        const EffectCatalogueView* types = ctl.view();
        const bool known = v.FxIndex >= 0 && v.FxIndex <= MotifVoiceInsertion::kThru && types;
        data.MSB = known ? types->GetFxMSB(v.FxIndex) : 0;
        data.LSB = known ? types->GetFxLSB(v.FxIndex) : 0;
        ctl.ShowVoice(v);
    }
    return true;
}

bool LoadMotifInsertionWithVoice(EffectState& state, SongDocument& doc, int code, int part, int slot,
                                 const MotifVoiceInsertion& voice)
{
    BlockController* c = partInsertion(state, doc, code, part, slot);
    return c && c->LoadWithVoice(voice);
}

// ---- The Motif part insertions ---------------------------------------------------------

namespace {

// One showing of a voice in a Motif insertion: one operation, whose end tells
// the block's window and button; meanwhile the sliders move without writing
// or sending anything.
class VoiceShowing {
public:
    explicit VoiceShowing(BlockController& c) : m_c(c), m_op(c.edit()), m_was(c.SettingValues)
    {
        c.edit().Wrote = true;
        c.SettingValues = true;
    }
    ~VoiceShowing() { m_c.SettingValues = m_was; }
    VoiceShowing(const VoiceShowing&) = delete;
    VoiceShowing& operator=(const VoiceShowing&) = delete;

private:
    BlockController& m_c;
    TemplateEdit::Operation m_op;
    bool m_was;
};

// The type template's message naming type `t`.
QByteArray typeMessage(const TypMidiEvent* type, const TemplateLayout& l, const YamahaEffectType& t)
{
    QByteArray bytes;
    bytes.append(char(t.MSB));
    bytes.append(char(t.LSB));
    return TemplateMessageBytes(type->Meta, l, bytes);
}

}  // namespace

bool BlockController::LoadWithVoice(const MotifVoiceInsertion& v)
{
    const PtrMidiEvent type = event(0);
    if (!motifInsertion() || !type || !m_view) return false;
    const VoiceShowing showing(*this);
    takeVoice(v);
    const YamahaEffectType* own = m_view->row(m_voice.FxIndex);
    int msb = TemplateDataByte(type, layout());
    int lsb = TemplateDataByte(type, layout(), 1);
    if (msb == 0xFF && lsb == 0xFF && own) {
        // The song chose no type: the template takes the voice's, as it stands (off).
        m_edit.write(type, typeMessage(type, layout(), *own), TemplateOn(type), false);
        msb = own->MSB;
        lsb = own->LSB;
    }
    const int row = msb < 0 || lsb < 0 || msb > 0x7F || lsb > 0x7F ? -1 : m_view->GetFxIndex(msb, lsb);
    m_loadedKnown = row >= 0;
    if (row < 0) {
        // A type the table lacks: the window keeps what the open's reset
        // left in it, "Thru" without rows, not an earlier song's effect. Only
        // the view changes: the song's events stay as they are.
        if (const int thru = thruRow(); thru >= 0) {
            m_row = thru;
            for (int n = 1; n <= 16; ++n) m_controls[size_t(n)].Shown = false;
        }
        refreshButton();
        return true;
    }
    ActiveParameter = 1;
    setRecordType(msb, lsb, m_view->Rows[size_t(row)].Name);
    ShowRow(row);
    // The voice's preset, then the song's; the voice's values while its own
    // type and preset are shown; the song's values on top.
    SetPreset(heldPreset());
    if (const PtrMidiEvent pe = presetEvent(); TemplateOn(pe)) {
        const int place = TemplateDataByte(pe, layout());
        if (place >= 0 && place < 20) SetPreset(place);
    }
    if (row == m_voice.FxIndex && m_preset == m_voice.Preset)
        applyVoiceValues();
    for (int n = 1; n <= 16; ++n) {
        const PtrMidiEvent e = event(n);
        const int d1 = TemplateDataByte(e, layout());
        const int d2 = TemplateDataByte(e, layout(), 1);
        if (TemplateOn(e) && m_controls[size_t(n)].Shown && d1 >= 0 && d1 <= 0x7F && d2 >= 0 && d2 <= 0x7F)
            apply(n, d1 * 128 + d2);
    }
    refreshButton();
    return true;
}

bool BlockController::ShowVoice(const MotifVoiceInsertion& v)
{
    const PtrMidiEvent type = event(0);
    if (!motifInsertion() || !type || !m_view) return false;
    const VoiceShowing showing(*this);
    takeVoice(v);
    const YamahaEffectType& own = m_view->Rows[size_t(m_voice.FxIndex)];
    // The song leaves the insertion to the voice: the type bytes name the
    // voice's type and every event of the insertion goes off. Only a song
    // that had its own setting here counts as changed.
    m_edit.write(type, typeMessage(type, layout(), own), false, TemplateOn(type));
    ActiveParameter = 1;
    setRecordType(own.MSB, own.LSB, own.Name);
    ShowRow(m_voice.FxIndex);
    SetPreset(m_voice.Preset);
    applyVoiceValues();
    if (const PtrMidiEvent pe = presetEvent(); TemplateOn(pe)) m_edit.write(pe, pe->Meta, false, true);
    for (int n = 1; n <= 16; ++n)
        if (const PtrMidiEvent e = event(n); TemplateOn(e)) m_edit.write(e, e->Meta, false, true);
    refreshButton();
    return true;
}

// The voice as the reference; a type the view lacks counts as "Thru".
void BlockController::takeVoice(const MotifVoiceInsertion& v)
{
    m_voice = v;
    if (!m_view->row(m_voice.FxIndex)) m_voice.FxIndex = MotifVoiceInsertion::kThru;
}

// The voice's own values onto the shown sliders (-1: the voice gives none).
void BlockController::applyVoiceValues()
{
    for (int n = 1; n <= 16; ++n)
        if (m_voice.Values[size_t(n - 1)] >= 0 && m_controls[size_t(n)].Shown) apply(n, m_voice.Values[size_t(n - 1)]);
}

}  // namespace vlx
