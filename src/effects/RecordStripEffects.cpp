#include "effects/RecordStripEffects.h"

#include "core/SongDocument.h"
#include "effects/BlockController.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"
#include "effects/EffectTrack.h"
#include "effects/PartEqController.h"
#include "effects/TemplateEdit.h"

namespace vlx {

namespace {

// The data byte of an XG block message (43 10 4C hh mm ll dd).
constexpr int kStripValueByte = 6;
constexpr int kStripMicPart = 64;
constexpr size_t kTypeParameters = 16;  // the slots after the type in slotsOf

TemplateImage imageOf(const TypMidiEvent* e)
{
    TemplateImage t;
    if (!e) return t;
    t.Present = true;
    t.On = TemplateOn(e);
    t.Message = e->Meta;
    return t;
}

int imageByte(const TemplateImage& t, int i)
{
    return t.Present && i >= 0 && i < t.Message.size() ? int(uint8_t(t.Message[i])) : -1;
}

}  // namespace

int EffectBlockImage::typeMsb() const { return imageByte(Type, kStripValueByte); }
int EffectBlockImage::typeLsb() const { return imageByte(Type, kStripValueByte + 1); }
int EffectBlockImage::partByte() const { return Part.On ? imageByte(Part, kStripValueByte) : -1; }

RecordStripEffects::RecordStripEffects(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                                       IEffectOutput* out, MotifInsertState* rack)
    : m_doc(doc), m_rec(rec), m_d(d), m_out(out), m_rack(rack)
{
}

bool RecordStripEffects::chooseMotifVoice(int part, const MotifVoiceChoice& voice)
{
    return m_rack && ChooseMotifPartVoice(m_rec, *m_rack, m_doc, m_d, part, voice);
}

bool RecordStripEffects::isInsertion(int dsp) const
{
    return m_d.Row && dsp >= m_d.Row->InsFirst && dsp <= m_d.Row->InsLast && dsp > 0 && dsp < int(m_rec.DSP.size());
}

int RecordStripEffects::partByteOf(int dsp) const
{
    const TypMidiEvent* p = m_rec.DSP[size_t(dsp)].PartNumber;
    return TemplateOn(p) ? TemplateByte(p, kStripValueByte) : -1;
}

int RecordStripEffects::blockServing(int strip) const
{
    if (strip < 0 || strip > 15 || !m_d.Row) return 0;
    const int channel = m_doc.song().MidiData[size_t(strip)].MidiChannel & 0x0F;
    for (int i = m_d.Row->InsFirst; i <= m_d.Row->InsLast; ++i)
        if (isInsertion(i) && m_rec.DSP[size_t(i)].FxType && partByteOf(i) == channel) return i;
    return 0;
}

int RecordStripEffects::freeInsertion() const
{
    if (!m_d.Row) return 0;
    for (int i = m_d.Row->InsFirst; i <= m_d.Row->InsLast; ++i) {
        if (!isInsertion(i) || !m_rec.DSP[size_t(i)].FxType) continue;
        const int p = partByteOf(i);
        if (!((p >= 0 && p <= 15) || p == kStripMicPart)) return i;
    }
    return 0;
}

EffectBlockImage RecordStripEffects::readBlock(int dsp) const
{
    EffectBlockImage b;
    if (!isInsertion(dsp)) return b;
    const TYamahaDSPx& r = m_rec.DSP[size_t(dsp)];
    b.Dsp = dsp;
    b.Type = imageOf(r.FxType);
    b.Part = imageOf(r.PartNumber);
    for (size_t n = 0; n < b.Parameters.size(); ++n) b.Parameters[n] = imageOf(r.Parameter[n]);
    return b;
}

bool RecordStripEffects::write(TemplateEdit& edit, TypMidiEvent* tmpl, const TemplateImage& image,
                               QList<QByteArray>& send, bool sendOff)
{
    if (!tmpl || !image.Present || imageOf(tmpl) == image) return false;
    edit.write(tmpl, image.Message, image.On);
    // A template switched off still tells the keyboard its value, as the
    // editors send it; but a type's parameter switched off holds only a
    // placeholder: the keyboard keeps the default its type message gave it.
    if (image.On || sendOff) send.append(image.Message);
    return true;
}

int RecordStripEffects::sendAll(const QList<QByteArray>& send)
{
    int sent = 0;
    for (const QByteArray& m : send)
        if (m_out && m_out->SendSysexLive(m)) ++sent;
    return sent;
}

int RecordStripEffects::applyBlock(const EffectBlockImage& image)
{
    if (!isInsertion(image.Dsp)) return 0;
    TYamahaDSPx& r = m_rec.DSP[size_t(image.Dsp)];
    // The block's one controller takes the edit: its window and its button
    // show what the strip's voice brought (effectsChanged at the end).
    BlockController& c = m_rec.blockController(m_doc, m_d, EffectBlockId::Insertion, image.Dsp);
    QList<QByteArray> send;
    {
        TemplateEdit::Operation op(c.edit());
        // The part last: the keyboard has the block's type and values before it serves the strip.
        bool wrote = write(c.edit(), r.FxType, image.Type, send);
        for (size_t n = 0; n < image.Parameters.size(); ++n)
            wrote = write(c.edit(), r.Parameter[n], image.Parameters[n], send, false) || wrote;
        wrote = write(c.edit(), r.PartNumber, image.Part, send) || wrote;
        if (wrote) {
            const int msb = image.typeMsb(), lsb = image.typeLsb();
            // The controller reads the block again as it would after a load;
            // a type its list lacks is left as written (a load would switch
            // its values off, and a restore must give back the bytes it took).
            if (c.view() && (c.view()->GetFxIndex(msb, lsb) >= 0 || msb < 0)) {
                ScopedEffectOutput silent(c.edit(), nullptr);
                c.LoadFromTrack();
            }
            if (msb >= 0) r.MSB = msb;
            if (lsb >= 0) r.LSB = lsb;
        }
    }
    // Sent once the song is free again.
    return sendAll(send);
}

PartEqImage RecordStripEffects::readPartEq(int strip) const
{
    PartEqImage q;
    if (strip < 0 || strip > 15) return q;
    const TYamahaMultiPart& m = m_rec.MultiPart[size_t(strip)];
    q.Bands = {imageOf(m.EQBassFreq), imageOf(m.EQBassGain), imageOf(m.EQTrebleFreq), imageOf(m.EQTrebleGain)};
    return q;
}

int RecordStripEffects::applyPartEq(int strip, const PartEqImage& image)
{
    if (strip < 0 || strip > 15) return 0;
    TYamahaMultiPart& m = m_rec.MultiPart[size_t(strip)];
    const std::array<TypMidiEvent*, 4> bands = {m.EQBassFreq, m.EQBassGain, m.EQTrebleFreq, m.EQTrebleGain};
    QList<QByteArray> send;
    {
        // The strip's part EQ templates: one operation of the part EQ block, no track.
        TemplateEdit edit(m_doc, EffectBlockRef{m_d.Row ? m_d.code() : 0, EffectBlockId::MultiPart});
        TemplateEdit::Operation op(edit);
        for (size_t i = 0; i < bands.size(); ++i) write(edit, bands[i], image.Bands[i], send);
    }
    return sendAll(send);
}

BlockController* RecordStripEffects::controllerOf(int dsp) const
{
    if (dsp == 0) {
        if (!m_d.Row || !m_rec.Variation.FxType) return nullptr;
        return &m_rec.blockController(m_doc, m_d, EffectBlockId::Variation);
    }
    if (!isInsertion(dsp) || !m_rec.DSP[size_t(dsp)].FxType) return nullptr;
    return &m_rec.blockController(m_doc, m_d, EffectBlockId::Insertion, dsp);
}

bool RecordStripEffects::hasBlock(int dsp) const
{
    BlockController* c = controllerOf(dsp);
    return c && c->hasTrack();
}

int RecordStripEffects::blockPart(int dsp) const
{
    BlockController* c = controllerOf(dsp);
    return c && c->hasTrack() ? c->part() : -1;
}

int RecordStripEffects::blockChannel(int dsp) const
{
    BlockController* c = controllerOf(dsp);
    return c && c->hasTrack() ? c->partByte() : -1;
}

int RecordStripEffects::blockType(int dsp) const
{
    BlockController* c = controllerOf(dsp);
    return c && c->hasTrack() ? c->row() : -1;
}

int RecordStripEffects::blockOfNotice(const EffectBlockRef& block) const
{
    // A controller names its model by the row's first code; every code of
    // the row means these same blocks.
    const EffectModelDescriptor* d = m_d.Row ? EffectDescriptor(block.model) : nullptr;
    if (!d || d->Row != m_d.Row) return -1;
    if (block.kind == EffectBlockId::Variation) return 0;
    return block.isInsertion() && isInsertion(block.index) ? block.index : -1;
}

// Each call is one operation of the block's controller, sent through this
// object's output (the block's window may have none while it is closed).
void RecordStripEffects::setBlockType(int dsp, int row)
{
    if (BlockController* c = controllerOf(dsp); c && c->hasTrack()) {
        ScopedEffectOutput o(c->edit(), m_out);
        c->SetDSP(row);
    }
}

void RecordStripEffects::setBlockPart(int dsp, int part)
{
    if (BlockController* c = controllerOf(dsp); c && c->hasTrack()) {
        ScopedEffectOutput o(c->edit(), m_out);
        // The browser names the block itself, before or after its part:
        // the text it gave stays with the part it moves.
        TemplateEdit::Operation op(c->edit());
        const QString given = c->givenLabel();
        c->SetDSPPartNumber(part);
        c->SetLabel(given);
    }
}

void RecordStripEffects::setBlockNoEffect(int dsp)
{
    if (BlockController* c = controllerOf(dsp); c && c->hasTrack()) {
        ScopedEffectOutput o(c->edit(), m_out);
        c->NoEffect();
    }
}

void RecordStripEffects::setBlockThru(int dsp)
{
    if (BlockController* c = dsp > 0 ? controllerOf(dsp) : nullptr; c && c->hasTrack()) {
        ScopedEffectOutput o(c->edit(), m_out);
        c->Thru();
    }
}

bool RecordStripEffects::setBlockParameter(int dsp, int n, int value)
{
    BlockController* c = controllerOf(dsp);
    if (!c || !c->hasTrack()) return false;
    ScopedEffectOutput o(c->edit(), m_out);
    return c->SetValue(n, value);
}

void RecordStripEffects::setBlockLabel(int dsp, const QString& text)
{
    if (BlockController* c = controllerOf(dsp); c && c->hasTrack()) c->SetLabel(text);
}

QString RecordStripEffects::blockLabel(int dsp) const
{
    BlockController* c = controllerOf(dsp);
    return c ? c->label() : QString();
}

int RecordStripEffects::setPartEq(int strip, const std::array<int, 4>& values)
{
    if (strip < 0 || strip > 15) return 0;
    PartEqController& eq = m_rec.partEqController(m_doc, m_d);
    if (!eq.hasTrack()) return 0;
    const int channel = m_doc.song().MidiData[size_t(strip)].MidiChannel & 0x0F;
    // The controller's rows: bass gain, bass frequency, treble gain, treble frequency.
    const std::array<int, 4> rows = {values[1], values[0], values[3], values[2]};
    if (channel == eq.channel()) {
        // The part the window edits: through its sliders' rule, in the order
        // the keyboard is given them (its window, if open, follows).
        ScopedEffectOutput o(eq.edit(), m_out);
        TemplateEdit::Operation op(eq.edit());
        eq.SetValue(PartEqController::kBassFreq, values[0]);
        eq.SetValue(PartEqController::kBassGain, values[1]);
        eq.SetValue(PartEqController::kTrebleFreq, values[2]);
        eq.SetValue(PartEqController::kTrebleGain, values[3]);
        return 0;
    }
    // Another part: written by the controller, then its four messages sent in template order.
    eq.SetPartEq(channel, rows);
    QList<QByteArray> send;
    for (int row : {PartEqController::kBassFreq, PartEqController::kBassGain, PartEqController::kTrebleFreq,
                    PartEqController::kTrebleGain})
        if (const TypMidiEvent* e = eq.templateOf(channel, row)) send.append(e->Meta);
    return sendAll(send);
}

std::vector<TypMidiEvent**> RecordStripEffects::slotsOf(int dsp) const
{
    std::vector<TypMidiEvent**> places;
    if (dsp == 0) {
        if (!m_d.Row || !m_rec.Variation.FxType) return places;
        TYamahaVariation& v = m_rec.Variation;
        places.push_back(&v.FxType);
        for (PtrMidiEvent& p : v.Parameter) places.push_back(&p);
        for (PtrMidiEvent* p : {&v.VariationPanorama, &v.VariationReturn, &v.SendToReverb, &v.SendToChorus,
                                &v.VarConnection, &v.PartNumber, &v.MWVariation, &v.BendVariation, &v.CatVariation,
                                &v.AC1Variation, &v.AC2Variation})
            places.push_back(p);
        return places;
    }
    if (!isInsertion(dsp) || !m_rec.DSP[size_t(dsp)].FxType) return places;
    TYamahaDSPx& r = m_rec.DSP[size_t(dsp)];
    places.push_back(&r.FxType);
    for (PtrMidiEvent& p : r.Parameter) places.push_back(&p);
    for (PtrMidiEvent* p : {&r.MWInsertion, &r.BendInsertion, &r.CatInsertion, &r.AC1Insertion, &r.AC2Insertion})
        places.push_back(p);
    places.push_back(&r.PartNumber);
    return places;
}

std::vector<TemplateImage> RecordStripEffects::readBlockTemplates(int dsp) const
{
    std::vector<TemplateImage> out;
    for (TypMidiEvent** slot : slotsOf(dsp)) out.push_back(imageOf(*slot));
    return out;
}

int RecordStripEffects::applyBlockTemplates(int dsp, const std::vector<TemplateImage>& images)
{
    const std::vector<TypMidiEvent**> places = slotsOf(dsp);
    if (places.empty() || places.size() != images.size()) return 0;
    BlockController& c = *controllerOf(dsp);
    QList<QByteArray> send;
    {
        TemplateEdit::Operation op(c.edit());
        bool wrote = false;
        // In the records' order: the type first, its sixteen parameters (sent
        // only where switched on), the part last. The type message gives the
        // keyboard the type's defaults: where it goes out, or where a
        // parameter goes back to switched off (only the type message can
        // give the keyboard that default), the type goes out and after it
        // every parameter switched on, changed or not.
        bool retype = false;
        for (size_t i = 0; i <= kTypeParameters && i < places.size(); ++i)
            if (images[i].Present && *places[i] && imageOf(*places[i]) != images[i] && (i == 0 || !images[i].On))
                retype = true;
        for (size_t i = 0; i < places.size(); ++i) {
            const bool parameter = i >= 1 && i <= kTypeParameters;
            const bool changed = write(c.edit(), *places[i], images[i], send, !parameter);
            wrote = changed || wrote;
            if (!changed && retype && images[i].Present && *places[i] && (i == 0 || (parameter && images[i].On)))
                send.append(images[i].Message);
        }
        if (wrote) {
            ScopedEffectOutput silent(c.edit(), nullptr);
            c.LoadFromTrack();
            // The record keeps the type bytes beside its template.
            const int msb = imageByte(images[0], kStripValueByte), lsb = imageByte(images[0], kStripValueByte + 1);
            int32_t& recMsb = dsp == 0 ? m_rec.Variation.MSB : m_rec.DSP[size_t(dsp)].MSB;
            int32_t& recLsb = dsp == 0 ? m_rec.Variation.LSB : m_rec.DSP[size_t(dsp)].LSB;
            if (msb >= 0) recMsb = msb;
            if (lsb >= 0) recLsb = lsb;
        }
    }
    return sendAll(send);
}

}  // namespace vlx
