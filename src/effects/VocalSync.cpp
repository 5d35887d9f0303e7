#include "effects/VocalSync.h"

#include "effects/EffectImporter.h"
#include "effects/EffectTrack.h"

#include <algorithm>
#include <memory>
#include <vector>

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
        : m_doc(doc), m_rec(rec), m_load(loads.Load), m_loads(loads), m_vh(vh), m_ve(ve)
    {
    }

    // The template takes the load copy over when the copy holds a message:
    // an edit of the harmony block, or of `block`.
    bool carry(PtrMidiEvent copy, PtrMidiEvent tmpl) { return carry(copy, tmpl, m_vh.edit().block()); }
    bool carry(PtrMidiEvent copy, PtrMidiEvent tmpl, const EffectBlockRef& block)
    {
        if (!TemplateOn(copy) || !tmpl) return false;
        WriteTemplate(m_doc, block, tmpl, copy->Meta, true, false);
        return true;
    }
    PtrMidiEvent loadParam(int k) const { return m_load.VocalHarmony.Parameter[size_t(k - 1)]; }
    PtrMidiEvent liveParam(int k) const { return m_rec.VocalHarmony.Parameter[size_t(k - 1)]; }
    // A parameter: take-over, then the slider shows its byte.
    void takeParam(int k, int control)
    {
        if (carry(loadParam(k), liveParam(k)) && vsByte(liveParam(k), 6) >= 0)
            m_vh.ShowValue(control, vsByte(liveParam(k), 6));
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
        // A song without a (complete) type message still holds its switch
        // and parameters: they show on top of the default type. A type the
        // table lacks leaves the rest unread, its values may mean anything.
        m_harmonyUntyped = !TemplateOn(L.FxType) || msb < 0 || lsb < 0;
        const int idx = m_harmonyUntyped ? -1 : m_vh.GetFxIndex(msb, lsb);
        using VH = VocalHarmonyController;
        if (idx < 0) {
            m_vh.SetHarmony(1);
            m_vh.ForceValue(VH::kHarmonyChannel, 16);
            m_vh.ForceValue(VH::kSwitch, m_harmonyUntyped ? songSwitch(L) : VH::kSwitchOff);
            if (m_harmonyUntyped) parameters(L, 1);
            return idx;
        }
        m_vh.ForceValue(VH::kKeyboardCtrl, vsUsable(L.AdditionalParam, 7) ? vsByte(L.AdditionalParam, 7) : 0);
        int channel = 16;
        if (vsUsable(L.HarmonyChannel, 6)) {
            const int b = vsByte(L.HarmonyChannel, 6);
            channel = b == VH::kChannelOff ? 0 : b + 1;
        }
        m_vh.ForceValue(VH::kHarmonyChannel, channel);
        m_vh.ForceValue(VH::kSwitch, songSwitch(L));
        m_vh.SetHarmony(idx);
        parameters(L, idx);
        return idx;
    }

    static int songSwitch(const TYamahaVocalHarmony& L)
    {
        using VH = VocalHarmonyController;
        return vsUsable(L.PartNumber, 6) && vsByte(L.PartNumber, 6) == 0x40 ? VH::kSwitchOn : VH::kSwitchOff;
    }

    // The song's parameters on the type shown.
    void parameters(const TYamahaVocalHarmony& L, int idx)
    {
        const VocalHarmonyPreset* p = m_vh.preset();
        if (p && p->K == VocalHarmonyPreset::Kind::Harmony) chordal(L);
        else vocoder(L, idx);
    }

    void chordal(const TYamahaVocalHarmony& L)
    {
        using VH = VocalHarmonyController;
        if (carry(loadParam(1), liveParam(1))) m_vh.ShowMode(vsByte(liveParam(1), 6));
        sends(VH::kEffectChorus, VH::kEffectReverb);
        if (vsUsable(L.LeadOutputLevel, 6) && vsUsable(L.HarmonyOutputLevel, 6))
            m_vh.ForceValue(VH::kBalance, TheVocalCatalogue().GetBalanceIndex(vsByte(L.LeadOutputLevel, 6),
                                                                              vsByte(L.HarmonyOutputLevel, 6)));
        else
            m_vh.ForceValue(VH::kBalance, 64);
        depth(L.LeadVEDryLevel, L.LeadVESendLevel, VH::kLeadEffect);
        depth(L.HarmonyVEDryLevel, L.HarmonyVESendLevel, VH::kHarmonyEffect);
        for (int k : {9, 11, 12}) takeParam(k, k);
        if (carry(loadParam(17), liveParam(17))) m_vh.ShowChordalType(vsByte(liveParam(17), 6));
        for (int k = 18; k <= 48; ++k) takeParam(k, k);
    }

    void vocoder(const TYamahaVocalHarmony& L, int idx)
    {
        using VH = VocalHarmonyController;
        (void)idx;
        if (TemplateOn(loadParam(29)) && TemplateOn(loadParam(30))) {
            carry(loadParam(29), liveParam(29));
            carry(loadParam(30), liveParam(30));
            const int item = VH::CarrierItem(vsByte(liveParam(29), 6), vsByte(liveParam(30), 6));
            if (item >= 0) m_vh.ShowCarrier(item);
            else m_vh.RestoreOwnCarrier();   // "Thru" has no carrier: nothing is written then
        }
        for (int k : {3, 4, 7, 8, 1, 2, 12, 32, 13}) takeParam(k, k);
        depth(L.LeadVEDryLevel, L.LeadVESendLevel, VH::kSVEffectDepth);
        sends(VH::kSVEffectChorus, VH::kSVEffectReverb);
        for (int k = 15; k <= 24; ++k) takeParam(k, k);
    }

    void depth(PtrMidiEvent dry, PtrMidiEvent send, int control)
    {
        if (!vsUsable(dry, 6) || !vsUsable(send, 6)) return;
        m_vh.ForceValue(control, TheVocalCatalogue().GetDepthIndex(vsByte(dry, 6), vsByte(send, 6)));
    }

    void sends(int chorusControl, int reverbControl)
    {
        if (carry(m_load.Microphone.ChorusSend, m_rec.Microphone.ChorusSend) && vsByte(m_rec.Microphone.ChorusSend, 6) >= 0)
            m_vh.ShowValue(chorusControl, vsByte(m_rec.Microphone.ChorusSend, 6));
        if (carry(m_load.Microphone.ReverbSend, m_rec.Microphone.ReverbSend) && vsByte(m_rec.Microphone.ReverbSend, 6) >= 0)
            m_vh.ShowValue(reverbControl, vsByte(m_rec.Microphone.ReverbSend, 6));
    }

    // `builtRow`: the row of the type the track was built with, read before
    // the harmony step gave the block its companion type.
    int effect(int harmonyIdx, int builtRow)
    {
        const TYamahaVocalEffect& L = m_load.VocalEffect;
        int msb = 0, lsb = 0, idx = -1;
        if (TemplateOn(L.FxType)) {
            msb = vsByte(L.FxType, 6);
            lsb = vsByte(L.FxType, 7);
        }
        const bool untyped = !TemplateOn(L.FxType) || msb < 0 || lsb < 0;
        if (!untyped) idx = m_ve.GetFxIndex(msb, lsb);
        m_rec.VocalEffect.MSB = std::max(msb, 0);   // a missing byte reads as none
        m_rec.VocalEffect.LSB = std::max(lsb, 0);
        // A song without a vocal effect type of its own gets the one the
        // track is built with ("Tempo Delay"), not the harmony type's
        // companion, and its own switch and parameters show on it.
        const bool readable = harmonyIdx >= 0 || m_harmonyUntyped;
        if (idx < 0 && !(untyped && readable)) {
            if (harmonyIdx >= 0) m_ve.SetEffect(builtRow >= 0 ? builtRow : 11);
            return -1;
        }
        m_ve.SetEffect(idx >= 0 ? idx : builtRow >= 0 ? builtRow : 11);
        for (int n = 1; n <= 16; ++n) {
            const PtrMidiEvent live = m_rec.VocalEffect.Parameter[size_t(n - 1)];
            if (!carry(L.Parameter[size_t(n - 1)], live, m_ve.edit().block())) continue;
            const int hi = vsByte(live, 6), lo = vsByte(live, 7);
            if (n <= 10 && hi >= 0 && lo >= 0) m_ve.ShowValue(n, hi * 128 + lo);
            else if (n > 10 && hi >= 0) m_ve.ShowValue(n, hi);
        }
        if (vsUsable(L.Switch, 6)) m_ve.ForceValue(VocalEffectController::kSwitch, vsByte(L.Switch, 6) != 0 ? 1 : 0);
        return idx;
    }

private:
    SongDocument& m_doc;
    ModelEffectRecords& m_rec;
    ModelEffectRecords& m_load;
    VocalLoadCopies& m_loads;
    VocalHarmonyController& m_vh;
    VocalEffectController& m_ve;
    bool m_harmonyUntyped = false;   // the song has no complete vocal harmony type message
};

// A song without any vocal message opens on the editor's "Standard Trio"
// with harmony channel 16 and the harmony off, and keeps it: the type, the
// switch and the channel templates go on, so that the song saved next tells
// the keyboard what the editor shows, and the song counts as changed.
void vsHarmonyDefaultsOn(SongDocument& doc, const EffectBlockRef& block, const TYamahaVocalHarmony& vh)
{
    const auto on = [&doc, &block](PtrMidiEvent e, int value) {
        if (!e || e->Meta.size() < 8) return;
        QByteArray m = e->Meta;
        if (value >= 0) m[6] = char(value);
        WriteTemplate(doc, block, e, m, true);
    };
    on(vh.FxType, -1);                          // the type the harmony step wrote (0C 01)
    on(vh.HarmonyChannel, 15);                  // channel 16
    on(vh.PartNumber, 0);                       // the harmony off
}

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
    // The step leaves the templates on or off as the build made them, plus
    // the song's own messages: the song keeps only what it had (a song
    // without vocal messages saves none). An unused template keeps the value
    // its control shows (the type's default), so that a user slot saved now
    // stores what the editors show and the export names the type it writes.
    struct Built {
        PtrMidiEvent Event;
        bool On;
        EffectBlockRef Block;   // the vocal effect's, else the harmony's (the microphone's sends are its)
    };
    std::vector<Built> built;
    for (const EffectBlockInstance& b : d.Blocks) {
        if (!b.Kind->IntoLoadCopies) continue;
        const EffectBlockRef block = (b.Kind->Record == EffectRecordKind::VocalEffect ? ve->edit() : vh->edit()).block();
        for (const EffectTemplateRow& row : b.Kind->Rows)
            if (PtrMidiEvent* t = RecordSlot(rec, b.Kind->Record, b.RecordIndex, row.Role, row.N); t && *t)
                built.push_back({*t, TemplateOn(*t), block});
    }
    const PtrMidiEvent veType = rec.VocalEffect.FxType;
    const int builtEffect = ve->GetFxIndex(TemplateByte(veType, 6), TemplateByte(veType, 7));
    const bool vhWas = vh->SettingValues, veWas = ve->SettingValues;
    vh->SettingValues = true;
    ve->SettingValues = true;
    VocalSyncStep step(doc, rec, loads, *vh, *ve);
    r.HarmonyIndex = step.harmony();
    r.SwitchLit = loads.SwitchCount >= 2;
    r.EffectIndex = step.effect(r.HarmonyIndex, builtEffect);
    for (const Built& b : built)
        if (TemplateOn(b.Event) != b.On) WriteTemplate(doc, b.Block, b.Event, b.Event->Meta, b.On, false);
    if (!r.SongHadVocal && r.HarmonyIndex < 0) vsHarmonyDefaultsOn(doc, vh->edit().block(), rec.VocalHarmony);
    // Whatever the rows above did not read (the melody channel, the vocal
    // effect's level, parameters a type does not use) still goes into its
    // template as the song had it.
    CarryLoadCopiesIntoTemplates(d, rec, loads);
    // Those the editors show: the melody channel (above 15 "Off") and the
    // vocal effect's output level, as the song holds them.
    if (const PtrMidiEvent m = rec.VocalHarmony.MelodyChannel; TemplateOn(m) && vsByte(m, 6) >= 0)
        vh->ShowValue(VocalHarmonyController::kMelodyChannel, std::min(vsByte(m, 6), 16));
    if (const PtrMidiEvent o = rec.VocalEffect.OutputLevel; TemplateOn(o) && vsByte(o, 6) >= 0)
        ve->ShowValue(VocalEffectController::kOutputLevel, vsByte(o, 6));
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
