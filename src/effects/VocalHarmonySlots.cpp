// The user slots of the vocal harmony editors: the slot text ("name:VH=...
// _VE=..."), its store under the model's settings subkey, the captions of
// the slot menu and the recall through the controllers' own handlers.
#include "effects/VocalHarmonyController.h"

#include "effects/EffectTrack.h"

#include <algorithm>
#include <optional>

namespace vlx {

int VocalHarmonyController::slotCount() const { return m_view ? m_view->UserSlots : 0; }

QString VocalHarmonyController::slotValueName(int slot)
{
    return QStringLiteral("VocalHarmonyUserData") + QString::number(slot).rightJustified(2, u'0');
}

QString VocalHarmonyController::SlotText(const QString& name) const
{
    // A name may hold "_VE=": the recall looks for it only after ":VH=".
    if (m_row < 0 || name.contains(QLatin1String(":VH="))) return QString();
    const TYamahaVocalHarmony& h = m_rec.VocalHarmony;
    auto b = [](PtrMidiEvent e, int i) { return QString::number(std::max(0, TemplateByte(e, i))); };
    QString s = name + QStringLiteral(":VH=") + QString::number(m_row) + u';';
    for (const QString& x : {b(h.PartNumber, 6), b(h.AdditionalParam, 7), b(h.HarmonyChannel, 6), b(h.MelodyChannel, 6),
                             b(h.LeadOutputLevel, 6), b(h.HarmonyOutputLevel, 6), b(h.LeadVEDryLevel, 6),
                             b(h.HarmonyVEDryLevel, 6), b(h.LeadVESendLevel, 6), b(h.HarmonyVESendLevel, 6)})
        s += x + u';';
    QStringList params;
    for (int k = 1; k <= 48; ++k) params << b(param(k), 6);
    s += params.join(u',');
    const TYamahaVocalEffect& ve = m_rec.VocalEffect;
    s += QStringLiteral("_VE=") + QString::number(m_effect.VocalEffectIndex()) + u';' + b(ve.OutputLevel, 6) + u';' +
         b(ve.Switch, 6) + u';';
    QStringList ep;
    for (int n = 1; n <= 16; ++n) {
        const PtrMidiEvent e = ve.Parameter[size_t(n - 1)];
        if (!m_effect.used(n)) ep << QStringLiteral("-");   // parameter 10 too: no type uses it
        else if (n <= 10) ep << QString::number(std::max(0, TemplateByte(e, 6)) * 128 + std::max(0, TemplateByte(e, 7)));
        else ep << b(e, 6);
    }
    s += ep.join(u',') + u';' + b(m_rec.Microphone.ChorusSend, 6) + u';' + b(m_rec.Microphone.ReverbSend, 6);
    return s;
}

bool VocalHarmonyController::SaveSlot(IEffectSlotStore& store, int slot, const QString& name, QString* why) const
{
    auto refuse = [&](const char* de, const char* en) {
        if (why) *why = m_german ? QString::fromUtf8(de) : QString::fromUtf8(en);
        return false;
    };
    if (slot < 1 || slot > slotCount())
        return refuse("Bitte wählen Sie den Speicherplatz wo die VH-Einstellungen gespeichert werden sollen!",
                      "Please select the position to save the VH settings");
    if (name.isEmpty()) return refuse("Bitte geben Sie einen Namen ein!", "Please enter a name");
    // The recall takes the name up to the first ":VH=": a name holding one
    // would leave a slot that can never be set.
    if (name.contains(QLatin1String(":VH=")))
        return refuse("Der Name darf kein \":VH=\" enthalten.", "The name may not contain \":VH=\".");
    if (m_row < 0) return refuse("Es ist kein Vocal-Harmony-Typ gewählt.", "No vocal harmony type is chosen.");
    if (why) why->clear();  // a failed write: the store has told the user
    // Without the model's effect track there are no values to keep: a slot
    // of zeros would switch everything off when recalled.
    if (!hasTrack()) return false;
    return store.WriteStr(slotSubkey(), slotValueName(slot), SlotText(name));
}

QString VocalHarmonyController::SlotCaption(IEffectSlotStore& store, int slot, bool* used) const
{
    const QString v = store.ReadStr(slotSubkey(), slotValueName(slot), QString());
    const int at = v.indexOf(QLatin1String(":VH="));
    if (used) *used = !v.isEmpty();
    if (v.isEmpty()) return QStringLiteral("%1: VocalHarmony User %1").arg(slot);
    return QString::number(slot) + QStringLiteral(": ") + (at >= 0 ? v.left(at) : v);
}

QString VocalHarmonyController::ApplyQuestion(const QString& slotName, const QString& typeName) const
{
    if (m_german)
        return QStringLiteral("Sollen die Werte vom User-Platz \"") + slotName + QStringLiteral("\" gesetzt werden?\r\rVocal Harmony Type: ") + typeName;
    return QStringLiteral("Set the values from user place \"") + slotName + QStringLiteral("\"?\r\rVocal harmony type: ") + typeName;
}

VocalSlotResult VocalHarmonyController::ApplySlot(IEffectSlotStore& store, int slot, bool showMessages,
                                                  const std::function<bool(const QString&)>& ask)
{
    VocalSlotResult r;
    if (slot < 1 || slot > slotCount() || !m_view) return r;
    const QString text = store.ReadStr(slotSubkey(), slotValueName(slot), QString());
    if (text.isEmpty()) return r;
    // A value without ":VH=" is all settings, with no name.
    const int at = text.indexOf(QLatin1String(":VH="));
    const QString name = at >= 0 ? text.left(at) : QString();
    const QString rest = at >= 0 ? text.mid(at + 4) : text;
    // "_VE=" is looked for after ":VH=" only, so a name may hold it.
    const int ve = rest.indexOf(QLatin1String("_VE="));
    const QString vh = ve >= 0 ? rest.left(ve) : rest;
    const QString vePart = ve >= 0 ? rest.mid(ve + 4) : QString();
    // On models whose slots mark a missing value with 999, nothing from 999
    // on is applied (a long delay of the vocal effect is stored but not
    // recalled there); the others recall every number.
    const int missingFrom = m_view->SlotMissingFrom;
    auto num = [missingFrom](const QString& s) -> std::optional<int> {
        bool ok = false;
        const int v = s.trimmed().toInt(&ok);
        return ok && (missingFrom <= 0 || v < missingFrom) ? std::optional<int>(v) : std::nullopt;
    };
    std::array<std::optional<int>, 11> item{};
    std::array<std::optional<int>, 49> prm{};
    const QStringList hi = vh.split(u';');
    if (hi.size() > 10) {
        for (int i = 0; i <= 10; ++i)
            if (i != 4) item[size_t(i)] = num(hi[i]);
        if (hi.size() > 11) {
            const QStringList ps = hi[11].split(u',');
            if (ps.size() > 47)
                for (int k = 1; k <= 48; ++k) prm[size_t(k)] = num(ps[k - 1]);
        }
    }
    std::array<std::optional<int>, 6> vitem{};
    std::array<std::optional<int>, 17> vprm{};
    const QStringList vi = vePart.split(u';');
    if (vi.size() > 5) {
        for (int i : {0, 2, 4, 5}) vitem[size_t(i)] = num(vi[i]);
        const QStringList ps = vi[3].split(u',');
        if (ps.size() > 15)
            for (int n = 1; n <= 16; ++n) vprm[size_t(n)] = num(ps[n - 1]);
    }
    // A type outside the table is no type: the slot is refused as a whole.
    if (!item[0] || !m_view->row(*item[0])) return r;
    if (showMessages && ask && !ask(ApplyQuestion(name, m_view->row(*item[0])->Name))) return r;
    Op op(*this);
    const int type = *item[0];
    if (item[2]) ForceValue(kKeyboardCtrl, *item[2]);
    if (item[3]) ForceValue(kHarmonyChannel, *item[3] == kChannelOff ? 0 : *item[3] + 1);
    if (item[1]) ForceValue(kSwitch, *item[1] == 0x40 ? kSwitchOn : kSwitchOff);
    SetHarmony(type);
    auto setP = [&](int k) {
        if (prm[size_t(k)]) ForceValue(k, *prm[size_t(k)]);
    };
    if (vocoderParams()) {
        // A known carrier pair is chosen as from the menu (for "Thru" too);
        // an unknown one gives a synth vocoder type its own carrier.
        const int item29 = prm[29] && prm[30] ? CarrierItem(*prm[29], *prm[30]) : -1;
        if (item29 >= 0) SetCarrier(item29);
        else if (prm[29] && prm[30]) RestoreOwnCarrier();
        for (int k : {3, 4, 7, 8, 1, 2, 12, 32, 13}) setP(k);
        if (item[7] && item[9]) ForceValue(kSVEffectDepth, TheVocalCatalogue().GetDepthIndex(*item[7], *item[9]));
        if (vitem[4]) ForceValue(kSVEffectChorus, *vitem[4]);
        if (vitem[5]) ForceValue(kSVEffectReverb, *vitem[5]);
        for (int k = 15; k <= 24; ++k) setP(k);
    } else {
        if (prm[1]) SetMode(*prm[1] == 1 || *prm[1] == 2 ? *prm[1] : 0);
        if (vitem[4]) ForceValue(kEffectChorus, *vitem[4]);
        if (vitem[5]) ForceValue(kEffectReverb, *vitem[5]);
        ForceValue(kBalance, item[5] && item[6] ? TheVocalCatalogue().GetBalanceIndex(*item[5], *item[6]) : 64);
        if (item[7] && item[9]) ForceValue(kLeadEffect, TheVocalCatalogue().GetDepthIndex(*item[7], *item[9]));
        if (item[8] && item[10]) ForceValue(kHarmonyEffect, TheVocalCatalogue().GetDepthIndex(*item[8], *item[10]));
        for (int k : {9, 11, 12}) setP(k);
        if (prm[17] && *prm[17] >= 0 && *prm[17] <= 40) SetChordalType(*prm[17]);
        for (int k = 18; k <= 48; ++k) setP(k);
    }
    if (vitem[0] && m_effect.view() && m_effect.view()->row(*vitem[0])) {
        m_effect.SettingValues = SettingValues;
        m_effect.SetEffect(*vitem[0]);
        for (int n = 1; n <= 16; ++n) {
            if (!vprm[size_t(n)]) continue;
            if (n == 10) m_effect.SetValue(n, *vprm[size_t(n)]);
            else m_effect.ForceValue(n, *vprm[size_t(n)]);
        }
        if (vitem[2]) m_effect.ForceValue(VocalEffectController::kSwitch, *vitem[2]);
    }
    r.Applied = true;
    return r;
}

}  // namespace vlx
