#include "effects/RecordStripEffects.h"

#include "core/SongDocument.h"
#include "effects/BlockController.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/EffectOutput.h"
#include "effects/EffectState.h"
#include "effects/EffectTrack.h"

namespace vlx {

namespace {

// The data byte of an XG block message (43 10 4C hh mm ll dd).
constexpr int kStripValueByte = 6;
constexpr int kStripMicPart = 64;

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
                                       IEffectOutput* out)
    : m_doc(doc), m_rec(rec), m_d(d), m_out(out)
{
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

bool RecordStripEffects::write(TemplateEdit* edit, TypMidiEvent* tmpl, const TemplateImage& image,
                               QList<QByteArray>& send)
{
    if (!tmpl || !image.Present || imageOf(tmpl) == image) return false;
    if (edit)
        edit->write(tmpl, image.Message, image.On);
    else
        WriteTemplate(m_doc, tmpl, image.Message, image.On);
    // A template switched off still tells the keyboard its value, as the editors send it.
    send.append(image.Message);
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
        bool wrote = write(&c.edit(), r.FxType, image.Type, send);
        for (size_t n = 0; n < image.Parameters.size(); ++n)
            wrote = write(&c.edit(), r.Parameter[n], image.Parameters[n], send) || wrote;
        wrote = write(&c.edit(), r.PartNumber, image.Part, send) || wrote;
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
        SongEdit edit(m_doc, SongEdit::Values);
        bool wrote = false;
        for (size_t i = 0; i < bands.size(); ++i) wrote = write(nullptr, bands[i], image.Bands[i], send) || wrote;
        if (!wrote) edit.noChange();
    }
    return sendAll(send);
}

}  // namespace vlx
