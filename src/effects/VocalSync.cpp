#include "effects/VocalSync.h"

#include "effects/EffectTrack.h"

#include <algorithm>
#include <array>
#include <memory>

namespace vlx {

namespace {

// A data byte of a message, or -1 when the message ends before it (its F7
// or nothing stands there): a short message's missing value is not applied.
int vsByte(const TypMidiEvent* e, int i)
{
    const int b = TemplateByte(e, i);
    return b < 0x80 ? b : -1;
}

// A load copy with `n` bytes to read: on and long enough; a short one is not applied.
bool vsUsable(const TypMidiEvent* copy, int lastByte) { return TemplateOn(copy) && vsByte(copy, lastByte) >= 0; }

class VocalSyncStep {
public:
    VocalSyncStep(SongDocument& doc, ModelEffectRecords& rec, VocalLoadCopies& loads, VocalHarmonyController& vh,
                  VocalEffectController& ve)
        : m_doc(doc), m_rec(rec), m_load(loads.Load), m_vh(vh), m_ve(ve)
    {
    }

    // The template takes the load copy over when the copy holds a message:
    // an edit of the harmony block, or of `block`. The copy itself is sent
    // nowhere; the handler that shows its value afterwards sends and marks.
    bool carry(PtrMidiEvent copy, PtrMidiEvent tmpl) { return carry(copy, tmpl, m_vh.edit().block()); }
    bool carry(PtrMidiEvent copy, PtrMidiEvent tmpl, const EffectBlockRef& block)
    {
        if (!TemplateOn(copy) || !tmpl) return false;
        WriteTemplate(m_doc, block, tmpl, copy->Meta, true, false);
        return true;
    }
    PtrMidiEvent loadParam(int k) const { return m_load.VocalHarmony.Parameter[size_t(k - 1)]; }
    PtrMidiEvent liveParam(int k) const { return m_rec.VocalHarmony.Parameter[size_t(k - 1)]; }
    // A parameter the type's steps read: take-over, counted as read.
    bool carryParam(int k)
    {
        m_paramRead[size_t(k - 1)] = true;
        return carry(loadParam(k), liveParam(k));
    }
    // A parameter: take-over, then its slider takes the byte as a user's
    // move would (the handler runs only when the slider moves, and then
    // writes the value as the slider holds it).
    void takeParam(int k, int control)
    {
        m_paramRead[size_t(k - 1)] = true;
        take(loadParam(k), liveParam(k), control);
    }
    void take(PtrMidiEvent copy, PtrMidiEvent live, int control)
    {
        if (carry(copy, live) && vsByte(live, 6) >= 0) m_vh.SetValue(control, vsByte(live, 6));
    }

    int harmony()
    {
        const TYamahaVocalHarmony& L = m_load.VocalHarmony;
        int msb = 0, lsb = 0;
        if (TemplateOn(L.FxType)) {
            msb = vsByte(L.FxType, 6);
            lsb = vsByte(L.FxType, 7);
        }
        m_rec.VocalHarmony.MSB = std::max(msb, 0);   // a missing byte reads as none
        m_rec.VocalHarmony.LSB = std::max(lsb, 0);
        const bool typed = TemplateOn(L.FxType) && msb >= 0 && lsb >= 0;
        const int idx = typed ? m_vh.GetFxIndex(msb, lsb) : -1;
        using VH = VocalHarmonyController;
        if (idx < 0) {
            // No type, or one the table lacks: the editor's own, and nothing
            // of the song's (its values may mean anything).
            m_vh.SetHarmony(1);
            m_vh.ForceValue(VH::kHarmonyChannel, 16);
            m_vh.ForceValue(VH::kSwitch, VH::kSwitchOff);
            return idx;
        }
        m_vh.ForceValue(VH::kKeyboardCtrl, vsUsable(L.AdditionalParam, 7) ? vsByte(L.AdditionalParam, 7) : 0);
        int channel = 16;
        if (vsUsable(L.HarmonyChannel, 6)) {
            const int b = vsByte(L.HarmonyChannel, 6);
            channel = b == VH::kChannelOff ? 0 : b + 1;
        }
        m_vh.ForceValue(VH::kHarmonyChannel, channel);
        m_vh.ForceValue(VH::kSwitch,
                        vsUsable(L.PartNumber, 6) && vsByte(L.PartNumber, 6) == 0x40 ? VH::kSwitchOn : VH::kSwitchOff);
        m_vh.SetHarmony(idx);
        const VocalHarmonyPreset* p = m_vh.preset();
        if (p && p->K == VocalHarmonyPreset::Kind::Harmony) chordal(L);
        else vocoder(L);
        // The parameters the type's pages neither show nor write (the
        // harmony pages have no row for 2-8, 10 and 13-16, the synth vocoder
        // page none for 5, 6, 9-11, 14, 25-28, 31 and 33-48): the song's own
        // stay, or the song saved after this opening would lose them.
        for (int k = 1; k <= 48; ++k)
            if (!m_paramRead[size_t(k - 1)]) carry(loadParam(k), liveParam(k));
        // The melody channel, which no step reads or writes: the song's own
        // stays, shown (above 15 "Off").
        const PtrMidiEvent melody = m_rec.VocalHarmony.MelodyChannel;
        if (carry(L.MelodyChannel, melody) && vsByte(melody, 6) >= 0)
            m_vh.ShowValue(VH::kMelodyChannel, std::min(vsByte(melody, 6), 16));
        return idx;
    }

    void chordal(const TYamahaVocalHarmony& L)
    {
        using VH = VocalHarmonyController;
        if (carryParam(1)) m_vh.ShowMode(vsByte(liveParam(1), 6));
        sends(VH::kEffectChorus, VH::kEffectReverb);
        // The output levels are read, not copied: the balance writes them.
        if (vsUsable(L.LeadOutputLevel, 6) && vsUsable(L.HarmonyOutputLevel, 6))
            m_vh.ForceValue(VH::kBalance, TheVocalCatalogue().GetBalanceIndex(vsByte(L.LeadOutputLevel, 6),
                                                                              vsByte(L.HarmonyOutputLevel, 6)));
        else
            m_vh.ForceValue(VH::kBalance, 64);
        depth(L.LeadVEDryLevel, L.LeadVESendLevel, VH::kLeadEffect);
        depth(L.HarmonyVEDryLevel, L.HarmonyVESendLevel, VH::kHarmonyEffect);
        for (int k : {9, 11, 12}) takeParam(k, k);
        if (carryParam(17)) m_vh.ShowChordalType(vsByte(liveParam(17), 6));
        for (int k = 18; k <= 48; ++k) takeParam(k, k);
    }

    void vocoder(const TYamahaVocalHarmony& L)
    {
        using VH = VocalHarmonyController;
        // The carrier pair. The editor leaves the one that equals the type's
        // own off, so a song it saved may hold only the other: the missing
        // one then reads as the type's own (which the type just wrote), and
        // the carrier chosen survives a save and reopening.
        const bool p29 = carryParam(29);
        const bool p30 = carryParam(30);
        if (p29 || p30) {
            const int item = VH::CarrierItem(vsByte(liveParam(29), 6), vsByte(liveParam(30), 6));
            if (item >= 0) m_vh.ShowCarrier(item);
            else m_vh.RestoreOwnCarrier();   // "Thru" has no carrier: its copies stay then
        }
        for (int k : {3, 4, 7, 8, 1, 2, 12, 32, 13}) takeParam(k, k);
        depth(L.LeadVEDryLevel, L.LeadVESendLevel, VH::kSVEffectDepth);
        sends(VH::kSVEffectChorus, VH::kSVEffectReverb);
        for (int k = 15; k <= 24; ++k) takeParam(k, k);
        // The output levels and the harmony's effect depth, which the synth
        // vocoder pages (and "Thru") neither show nor write: the song's own
        // stay, or the song saved after this opening would lose them.
        const TYamahaVocalHarmony& R = m_rec.VocalHarmony;
        carry(L.LeadOutputLevel, R.LeadOutputLevel);
        carry(L.HarmonyOutputLevel, R.HarmonyOutputLevel);
        carry(L.HarmonyVEDryLevel, R.HarmonyVEDryLevel);
        carry(L.HarmonyVESendLevel, R.HarmonyVESendLevel);
    }

    void depth(PtrMidiEvent dry, PtrMidiEvent send, int control)
    {
        if (!vsUsable(dry, 6) || !vsUsable(send, 6)) return;
        m_vh.ForceValue(control, TheVocalCatalogue().GetDepthIndex(vsByte(dry, 6), vsByte(send, 6)));
    }

    void sends(int chorusControl, int reverbControl)
    {
        take(m_load.Microphone.ChorusSend, m_rec.Microphone.ChorusSend, chorusControl);
        take(m_load.Microphone.ReverbSend, m_rec.Microphone.ReverbSend, reverbControl);
    }

    int effect(int harmonyIdx)
    {
        const TYamahaVocalEffect& L = m_load.VocalEffect;
        int msb = 0, lsb = 0, idx = -1;
        if (TemplateOn(L.FxType)) {
            msb = vsByte(L.FxType, 6);
            lsb = vsByte(L.FxType, 7);
        }
        if (TemplateOn(L.FxType) && msb >= 0 && lsb >= 0) idx = m_ve.GetFxIndex(msb, lsb);
        m_rec.VocalEffect.MSB = std::max(msb, 0);   // a missing byte reads as none
        m_rec.VocalEffect.LSB = std::max(lsb, 0);
        if (idx < 0) {
            // The song's harmony type shown: the vocal effect the track is
            // built with ("Tempo Delay"), not the type's companion, and none
            // of the song's vocal effect messages. A harmony type the table
            // lacks leaves the companion of the editor's own type.
            if (harmonyIdx >= 0) m_ve.SetEffect(kTempoDelayRow);
            return -1;
        }
        m_ve.SetEffect(idx);
        const EffectBlockRef block = m_ve.edit().block();
        for (int n = 1; n <= 16; ++n) {
            const PtrMidiEvent live = m_rec.VocalEffect.Parameter[size_t(n - 1)];
            if (!carry(L.Parameter[size_t(n - 1)], live, block)) continue;
            const int hi = vsByte(live, 6), lo = vsByte(live, 7);
            if (n <= 10 && hi >= 0 && lo >= 0) value(n, hi * 128 + lo);
            else if (n > 10 && hi >= 0) value(n, hi);
        }
        const PtrMidiEvent level = m_rec.VocalEffect.OutputLevel;
        if (carry(L.OutputLevel, level, block) && vsByte(level, 6) >= 0)
            m_ve.SetValue(VocalEffectController::kOutputLevel, vsByte(level, 6));
        // The switch is not copied: its handler writes 0 or 1.
        if (vsUsable(L.Switch, 6)) m_ve.ForceValue(VocalEffectController::kSwitch, vsByte(L.Switch, 6) != 0 ? 1 : 0);
        return idx;
    }

private:
    static constexpr int kTempoDelayRow = 11;
    // Parameter 10 has no slider handler, and a parameter the type does not
    // use has its row hidden, its slider still bounded by the range of an
    // earlier type: their copies stay as they came.
    void value(int n, int v)
    {
        if (m_ve.used(n)) m_ve.SetValue(n, v);
        else m_ve.ShowValue(n, v);
    }

    SongDocument& m_doc;
    ModelEffectRecords& m_rec;
    ModelEffectRecords& m_load;
    VocalHarmonyController& m_vh;
    VocalEffectController& m_ve;
    std::array<bool, 48> m_paramRead{};   // the harmony parameters the type's steps took over
};

void vsCollect(const VocalHarmonyController& vh, const VocalEffectController& ve, VocalSyncResult& r)
{
    using VH = VocalHarmonyController;
    static const std::pair<int, const char*> fixed[] = {
        {VH::kSwitch, "Switch"},           {VH::kHarmonyChannel, "Harmony channel"}, {VH::kKeyboardCtrl, "Keyboard control"},
        {VH::kBalance, "Balance"},         {VH::kLeadEffect, "Lead effect"},         {VH::kHarmonyEffect, "Harmony effect"},
        {VH::kEffectReverb, "Reverb"},     {VH::kEffectChorus, "Chorus"},            {VH::kSVEffectDepth, "Effect depth"},
        {VH::kSVEffectReverb, "Reverb"},   {VH::kSVEffectChorus, "Chorus"}};
    r.Values.clear();
    r.HarmonyTag = vh.rowName();
    r.HarmonyOn = vh.switchOn();
    r.EffectTag = ve.rowName();
    r.EffectOn = ve.switchOn();
    for (const auto& [n, name] : fixed) {
        const EffectControlState& c = vh.control(n);
        if (vh.offers(n) && c.Value != EffectControlState::kUnset) r.Values << QString::fromUtf8(name) + QStringLiteral(" = ") + c.Text;
    }
    if (!vh.modeText().isEmpty() && !vh.vocoderShown()) r.Values << QStringLiteral("Mode = ") + vh.modeText();
    if (!vh.chordalText().isEmpty() && !vh.vocoderShown()) r.Values << QStringLiteral("Chordal type = ") + vh.chordalText();
    if (vh.vocoderShown() && !vh.carrierText().isEmpty()) r.Values << QStringLiteral("Carrier = ") + vh.carrierText();
    for (int k = 1; k <= 48; ++k) {
        const EffectControlState& c = vh.control(k);
        if (vh.offers(k) && c.Value != EffectControlState::kUnset)
            r.Values << QStringLiteral("P%1 = ").arg(k) + c.Text;
    }
    for (int n = 1; n <= 16; ++n) {
        const EffectControlState& c = ve.control(n);
        if (ve.used(n) && c.Value != EffectControlState::kUnset) r.Values << QStringLiteral("VE P%1 = ").arg(n) + c.Text;
    }
}

}  // namespace

VocalSyncResult SyncVocalFromTrack(SongDocument& doc, ModelEffectRecords& rec, VocalLoadCopies& loads,
                                   const EffectModelDescriptor& d, const VocalSyncOptions& opt,
                                   VocalHarmonyController* vhIn, VocalEffectController* veIn)
{
    VocalSyncResult r;
    if (!rec.VocalHarmony.FxType) return r;
    // Without controllers of its own the sync drives the model's pair, the
    // one its windows show.
    std::shared_ptr<VocalControllers> kept;
    if (!vhIn || !veIn) kept = rec.vocalControllers(doc, d);
    VocalEffectController* ve = veIn ? veIn : &kept->Effect;
    VocalHarmonyController* vh = vhIn ? vhIn : &kept->Harmony;
    if (kept) kept->setGerman(opt.German);
    if (!vh->view()) return r;
    r.Ran = true;
    // Both blocks show the song anew: one notice each at the end, which the
    // windows read as a song just shown (the harmony window's setup page).
    VocalHarmonyController::Op op(*vh);
    vh->countSongShown();
    r.SongHadVocal = loads.SwitchCount > 0;
    loads.Load.forEachEventPointer([&r](PtrMidiEvent& e) { r.SongHadVocal = r.SongHadVocal || TemplateOn(e); });
    // The editors take the song as a user would: each control set runs its
    // handler, which writes its template, sends it through the output rule
    // (live only while playing or with the output held) and marks the song
    // changed. The templates stay as the steps leave them, so that the song
    // saved next holds what the editors show.
    const bool vhWas = vh->SettingValues, veWas = ve->SettingValues;
    vh->SettingValues = false;
    ve->SettingValues = false;
    VocalSyncStep step(doc, rec, loads, *vh, *ve);
    r.HarmonyIndex = step.harmony();
    r.SwitchLit = loads.SwitchCount >= 2;
    r.EffectIndex = step.effect(r.HarmonyIndex);
    if (opt.AutoVocalHarmony && opt.Store)
        r.SlotApplied = vh->ApplySlot(*opt.Store, opt.AutoVocalHarmonyIdx, false).Applied;
    vsCollect(*vh, *ve, r);
    vh->SettingValues = vhWas;
    ve->SettingValues = veWas;
    vh->edit().Wrote = true;
    ve->edit().Wrote = true;
    return r;
}

QString DescribeVocalSync(const VocalSyncResult& r)
{
    if (!r.Ran) return QString();
    QString s = QStringLiteral("button vocal-harmony: %1 \"%2\"\n").arg(r.HarmonyOn ? QStringLiteral("on") : QStringLiteral("off"), r.HarmonyTag);
    if (r.SlotApplied) s += QStringLiteral("  (user setting)\n");
    if (r.SwitchLit) s += QStringLiteral("  switch list: in use\n");
    for (const QString& v : r.Values)
        if (!v.startsWith(QLatin1String("VE "))) s += QStringLiteral("  ") + v + u'\n';
    s += QStringLiteral("button vocal-effect: %1 \"%2\"\n").arg(r.EffectOn ? QStringLiteral("on") : QStringLiteral("off"), r.EffectTag);
    for (const QString& v : r.Values)
        if (v.startsWith(QLatin1String("VE "))) s += QStringLiteral("  ") + v.mid(3) + u'\n';
    return s;
}

}  // namespace vlx
