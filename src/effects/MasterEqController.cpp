#include "effects/MasterEqController.h"

#include "core/Lang.h"
#include "effects/DisplayRules.h"
#include "effects/EffectCatalogue.h"
#include "effects/EffectTrack.h"

namespace vlx {

namespace {

// The band frequencies of the EQ editors; null when the catalogue lacks them.
const std::vector<QString>* frequencyTexts(const QString& model)
{
    const EffectValueTables& t = TheEffectCatalogue(model).valueTables();
    const auto it = t.find(QStringLiteral("eq-frequency"));
    return it == t.end() ? nullptr : &it->second;
}

// The lines of `text` as the slot reader splits it: a line ends at CR, LF or
// CR LF; a break at the very end adds no empty line.
QStringList slotLines(const QString& text)
{
    QStringList lines;
    QString cur;
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << cur;
            cur.clear();
            open = false;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            cur += c;
            open = true;
        }
    }
    if (open) lines << cur;
    return lines;
}

}  // namespace

QString MasterEqValueText(const MasterEqEditor& e, int n, int value, QChar decimalPoint)
{
    const MasterEqSlider* s = e.slider(n);
    if (!s) return QString::number(value);
    switch (s->Kind) {
    case MasterEqKind::Gain:
        if (e.Motif && value == 64) return QStringLiteral("0dB");
        return (value >= 64 ? QStringLiteral("+") : QString()) + QString::number(qint64(value) - 64) + QStringLiteral("dB");
    case MasterEqKind::Frequency: {
        const std::vector<QString>* t = frequencyTexts(e.Model);
        if (value < 0 || value > 60 || !t || size_t(value) >= t->size())
            return QString::number(value) + (e.Motif ? QStringLiteral("Hz") : QString());
        return (*t)[size_t(value)] + (e.Hz ? QStringLiteral("Hz") : QString());
    }
    case MasterEqKind::Q: {
        if (e.Motif && value == 0) return QStringLiteral("----");
        QString q = QString::number(value / 10.0, 'f', 1);
        return q.replace(u'.', decimalPoint);
    }
    case MasterEqKind::Shape: break;
    }
    return value == 0 ? QStringLiteral("shelv") : QStringLiteral("peak");
}

MasterEqController::MasterEqController(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                                       IEffectOutput* out, bool german)
    : m_edit(doc, EffectBlockRef{d.code(), EffectBlockId::MasterEq}, out),
      m_doc(doc),
      m_rec(rec),
      m_d(d),
      m_e(d.Row ? MasterEqEditorOf(d.Row->Prefix) : nullptr),
      m_german(german),
      m_point(DisplayRules::decimalPoint(QString()))
{
    if (!m_e) return;
    m_sliders.resize(size_t(m_e->sliderCount()));
    for (const MasterEqSlider& s : m_e->Sliders) {
        MasterEqSliderState& st = m_sliders[size_t(s.Number - 1)];
        st.Min = s.Min;
        st.Max = s.Max;
        st.Text = s.Text;
    }
    if (m_e->Motif) {
        // Motif messages: 43 10 7F mm 36 10 | aa vv F7.
        m_edit.setLayout(TemplateLayout::ofHead(QByteArray::fromHex("43107F003610")));
        m_buttonHint = QStringLiteral("Master EQ");
        // The defaults shown without an edit operation: the controller is
        // still being made, and nobody may hear of it yet.
        for (int n = 1; n <= sliderCount(); ++n) {
            MasterEqSliderState& st = state(n);
            st.Value = m_e->Defaults[size_t(n - 1)];
            st.Text = MasterEqValueText(*m_e, n, st.Value, m_point);
        }
        // A shelving band's Q stands disabled at 7 and reads "0.7": the first
        // reset moves it there from no value, after dashing it.
        for (int n = 1; n <= sliderCount(); ++n)
            if (const int q = m_e->qPartner(n); q && state(n).Value == 0) state(q).Enabled = false;
    }
}

bool MasterEqController::hasTrack() const
{
    if (m_e && m_e->Motif) return m_rec.Motif.MasterEQ.Parameter[0] != nullptr;
    return m_rec.MasterEQ.FxType != nullptr;
}

const MasterEqSliderState& MasterEqController::slider(int n) const
{
    static const MasterEqSliderState none;
    return n >= 1 && n <= int(m_sliders.size()) ? m_sliders[size_t(n - 1)] : none;
}

MasterEqSliderState& MasterEqController::state(int n) { return m_sliders[size_t(n - 1)]; }

QString MasterEqController::typeLabel() const
{
    return tr2(m_german, QStringLiteral("EQ Typ"), QStringLiteral("Effect type"));
}

PtrMidiEvent MasterEqController::band(int n) const
{
    if (m_e && m_e->Motif) return n >= 1 && n <= 17 ? m_rec.Motif.MasterEQ.Parameter[size_t(n - 1)] : nullptr;
    return n >= 1 && n <= 32 ? m_rec.MasterEQ.Parameter[size_t(n - 1)] : nullptr;
}

int MasterEqController::offValue(int n) const
{
    if (!m_e || n < 1 || n > sliderCount()) return -1;
    if (m_e->Motif) return m_e->Defaults[size_t(n - 1)];
    // Before any preset the first one's defaults decide.
    const int row = m_e->FlatOff || MultiEQIndex < 0 ? 0 : MultiEQIndex;
    return m_e->Presets[size_t(row)].Defaults[size_t(n - 1)];
}

bool MasterEqController::SetValue(int n, int value)
{
    if (n < 1 || n > sliderCount()) return false;
    MasterEqSliderState& s = state(n);
    value = TemplateEdit::bound(value, s.Min, s.Max);
    if (value == s.Value) return false;
    Op op(*this);
    s.Value = value;
    handler(n);
    return true;
}

void MasterEqController::handler(int n)
{
    MasterEqSliderState& s = state(n);
    const int v = s.Value;
    if (m_e->slider(n)->Kind == MasterEqKind::Shape) {
        const int q = m_e->qPartner(n);
        if (v != 0) {
            s.Text = QStringLiteral("peak");
            if (q) {
                MasterEqSliderState& qs = state(q);
                if (qs.Value != MasterEqSliderState::kUnset) qs.Text = MasterEqValueText(*m_e, q, qs.Value, m_point);
                qs.Enabled = true;
            }
        } else {
            s.Text = QStringLiteral("shelv");
            if (q && m_e->Motif) {
                // The Motif racks dash the Q first: a Q that moves to 7 then shows its value.
                state(q).Text = QStringLiteral("----");
                SetValue(q, 7);
                state(q).Enabled = false;
            } else if (q) {
                // A shelving band has no Q of its own: 7, written like any change.
                SetValue(q, 7);
                MasterEqSliderState& qs = state(q);
                qs.Text = QStringLiteral("----");
                qs.Enabled = false;
            }
        }
    } else {
        s.Text = MasterEqValueText(*m_e, n, v, m_point);
    }
    if (SettingValues) return;
    if (const PtrMidiEvent e = band(n)) m_edit.writeBounded(e, v, false, offValue(n));
    UpdateButton();
}

int MasterEqController::GetFxIndex(int type) const
{
    if (!m_e) return -1;
    for (size_t i = 0; i < m_e->Presets.size(); ++i)
        if (m_e->Presets[i].Type == type) return int(i);
    return -1;
}

void MasterEqController::SetDefaultValues(int index)
{
    if (!m_e || index < 0 || index >= int(m_e->Presets.size())) return;
    Op op(*this);
    const MasterEqPreset& p = m_e->Presets[size_t(index)];
    MultiEQIndex = m_e->FlatOff ? 0 : index;
    m_dspName = p.Name;
    if (m_e->RowHints) {
        m_typeHint = QString::number(index);
        m_buttonHint = m_dspName;
    }
    for (int n = 1; n <= sliderCount(); ++n) {
        MasterEqSliderState& s = state(n);
        // Through the old minimum (and default + 1), so that the default
        // always reaches the handler, also where the slider held it.
        SetValue(n, s.Min);
        s.Min = m_e->Ranges[size_t(n - 1)].first;
        s.Max = m_e->Ranges[size_t(n - 1)].second;
        const int def = p.Defaults[size_t(n - 1)];
        if (s.Value == def) SetValue(n, def + 1);
        SetValue(n, def);
    }
}

void MasterEqController::writeType(int value)
{
    const PtrMidiEvent e = m_rec.MasterEQ.FxType;
    const QByteArray msg = TemplateMessage(e->Meta, m_edit.layout(), value, false);
    if (msg.isEmpty()) return;
    m_edit.write(e, msg, true);
    m_edit.send(msg);
}

void MasterEqController::switchBandsOff()
{
    for (int n = 1; n <= sliderCount(); ++n) m_edit.switchOff(band(n));
}

void MasterEqController::ChoosePreset(int k)
{
    if (!m_e || k < 0 || k >= int(m_e->Presets.size())) return;
    Op op(*this);
    if (hasTrack()) {
        if (m_e->MenuType9) {
            // The preset's curve goes to the keyboard as band settings of type 9.
            writeType(9);
        } else {
            writeType(k);
            switchBandsOff();
        }
        SetDefaultValues(k);
        UpdateButton();
    }
    m_dspName = m_e->Presets[size_t(k)].Name;
    if (m_e->MenuHint) m_buttonHint = m_dspName;
}

void MasterEqController::SelectPreset(int k)
{
    if (!m_e || k < 0 || k >= int(m_e->Presets.size())) return;
    MultiEQIndex = k;
    if (!hasTrack()) return;
    Op op(*this);
    writeType(m_e->Presets[size_t(k)].Type);
    if (!m_e->BandsOffAfter) switchBandsOff();
    SetDefaultValues(MultiEQIndex);
    if (m_e->BandsOffAfter) switchBandsOff();
    UpdateButton();
}

bool MasterEqController::ResetToDefault(int n)
{
    if (!m_e || n < 1 || n > sliderCount()) return false;
    if (m_e->Motif) return SetValue(n, m_e->Defaults[size_t(n - 1)]);
    if (MultiEQIndex < 0) return false;
    return SetValue(n, m_e->Presets[size_t(MultiEQIndex)].Defaults[size_t(n - 1)]);
}

bool MasterEqController::Wheel(int n, int wheelDelta, bool shift, bool leftButton)
{
    if (shift || leftButton || n < 1 || n > sliderCount()) return false;
    const MasterEqSliderState& s = slider(n);
    if (s.Value == MasterEqSliderState::kUnset) return false;
    const bool lower = m_e->WheelAwayLowers ? wheelDelta > 0 : wheelDelta < 0;
    if (lower) return s.Value > s.Min && SetValue(n, s.Value - 1);
    return s.Value < s.Max && SetValue(n, s.Value + 1);
}

void MasterEqController::MoveActive(bool down)
{
    if (down && ActiveParameter < sliderCount()) ++ActiveParameter;
    if (!down && ActiveParameter > 1) --ActiveParameter;
}

bool MasterEqController::StepActive(int delta)
{
    const int n = ActiveParameter;
    if (n < 1 || n > sliderCount()) return false;
    // A slider shown disabled (a shelving band's Q, which has no value of
    // its own) takes no step, as no mouse can move it either; the Motif
    // racks' keys step the active slider all the same.
    if (!offers(n) && !m_e->KeysStepDisabled) return false;
    const MasterEqSliderState& s = slider(n);
    if (s.Value == MasterEqSliderState::kUnset) return false;
    if (delta < 0) return s.Value > s.Min && SetValue(n, s.Value - 1);
    return s.Value < s.Max && SetValue(n, s.Value + 1);
}

void MasterEqController::UpdateButton()
{
    const int type = TemplateDataByte(m_rec.MasterEQ.FxType, m_edit.layout());
    bool on = type > 0 && type < 0x80;
    for (int n = 1; n <= sliderCount() && !on; ++n) on = TemplateOn(band(n));
    m_buttonOn = on;
}

// ---- The user slot ------------------------------------------------------------------

bool MasterEqController::hasUserSlot(IEffectSlotStore& store) const
{
    return m_e && !m_e->Motif && !store.ReadStr(m_e->Subkey, QLatin1String(kSlotKey), QString()).isEmpty();
}

QString MasterEqController::SlotText() const
{
    if (!m_e || MultiEQIndex < 0) return QString();
    QString t = QString::number(MultiEQIndex) + u';';
    for (int n = 1; n <= sliderCount(); ++n) {
        // A slider never given a value (no master EQ templates to show)
        // has nothing to keep: the stored slot stays as it is.
        if (slider(n).Value == MasterEqSliderState::kUnset) return QString();
        if (n > 1) t += u',';
        t += QString::number(slider(n).Value);
    }
    return t;
}

bool MasterEqController::SaveSlot(IEffectSlotStore& store)
{
    const QString t = SlotText();
    if (t.isEmpty()) return false;
    return store.WriteStr(m_e->Subkey, QLatin1String(kSlotKey), t);
}

QString MasterEqController::saveQuestion() const
{
    return tr2(m_german,
               QStringLiteral("Sollen die aktuellen Einstellungen für den Master EQ auf dem User Fx Platz gespeichert werden?"),
               QStringLiteral("Save the current settings for the Master EQ to user place?"));
}

QString MasterEqController::resetQuestion() const
{
    return tr2(m_german, QStringLiteral("Sollen die Einstellungen für den Master EQ auf \"Flat\" zurückgesetzt werden?"),
               QStringLiteral("Reset the settings for the Master EQ to \"flat\"?"));
}

MasterEqSlotResult MasterEqController::ApplySlot(IEffectSlotStore& store, bool showMessages,
                                                 const std::function<bool(const QString&)>& ask)
{
    MasterEqSlotResult r;
    if (!m_e || m_e->Motif) return r;
    const QString text = store.ReadStr(m_e->Subkey, QLatin1String(kSlotKey), QString());
    if (text.isEmpty()) {
        r.Messages << tr2(m_german, QStringLiteral("Es wurden noch keine Einstellungen für den Master EQ gespeichert."),
                          QStringLiteral("There are no saved settings for the Master EQ yet."));
        return r;
    }
    const QStringList parts = slotLines(QString(text).replace(u';', u'\r'));
    if (parts.size() != 2) {
        r.Messages << tr2(m_german, QStringLiteral("Die gespeicherten Einstellungen für den Master EQ sind fehlerhaft!"),
                          QStringLiteral("The saved settings for the Master EQ are invalid!"));
        return r;
    }
    bool ok = false;
    const int index = parts[0].toInt(&ok);
    if (!ok || index < 0 || index >= int(m_e->Presets.size())) {
        r.Messages << tr2(m_german, QStringLiteral("DSP ungültig!"), QStringLiteral("DSP not valid!"));
        return r;
    }
    if (showMessages && ask) {
        const QString q = tr2(m_german, QStringLiteral("Sollen die gespeicherten Einstellungen für den Master EQ gesetzt werden?"),
                              QStringLiteral("Set the saved settings for the Master EQ?")) +
                          QStringLiteral("\r\r") + tr2(m_german, QStringLiteral("Effekt Typ: "), QStringLiteral("Effect type: ")) +
                          m_e->Presets[size_t(index)].Name;
        if (!ask(q)) return r;
    }
    Op op(*this);
    SelectPreset(index);
    const QStringList values = slotLines(QString(parts[1]).replace(u',', u'\r'));
    if (values.size() != sliderCount()) {
        r.Messages << tr2(m_german, QStringLiteral("Parameter Anzahl ungültig!"), QStringLiteral("Parameter number not valid!"));
        return r;
    }
    for (int n = 1; n <= sliderCount(); ++n) {
        const int v = values[n - 1].toInt(&ok);
        if (!ok || v == -1) {
            r.Messages << tr2(m_german, QStringLiteral("Parameter %1 ungültig!"), QStringLiteral("Parameter %1 not valid!")).arg(n);
            continue;
        }
        SetValue(n, v);
    }
    r.Applied = true;
    return r;
}

// ---- After a load -------------------------------------------------------------------

void MasterEqController::ResetSliders()
{
    if (!m_e || !m_e->Motif) return;
    Op op(*this);
    m_edit.Wrote = true;
    const bool was = SettingValues;
    SettingValues = true;
    // Each shape before its Q (rows 1, 2, 4, 3, ... 17, 16): a band going
    // back to shelving dashes its Q, which then shows "0.7" where it moves
    // back to 7 and keeps "----" where it stood at 7 already.
    std::vector<bool> isQ(size_t(sliderCount()) + 1, false);
    for (int n = 1; n <= sliderCount(); ++n)
        if (const int q = m_e->qPartner(n)) isQ[size_t(q)] = true;
    for (int n = 1; n <= sliderCount(); ++n) {
        if (isQ[size_t(n)]) continue;
        SetValue(n, m_e->Defaults[size_t(n - 1)]);
        if (const int q = m_e->qPartner(n)) SetValue(q, m_e->Defaults[size_t(q - 1)]);
    }
    SettingValues = was;
}

void MasterEqController::loadMotif()
{
    Op op(*this);
    m_edit.Wrote = true;
    // From the defaults the build's reset shows, each song value is set as
    // an edit: a value the slider takes as it is leaves its event as the
    // song brought it only where it is the default; any other is written
    // back as the slider holds it (a value outside the row's range
    // clamped), its event on, sent where the output is live, the song
    // marked changed. Otherwise the keyboard would receive a value the
    // editor does not show.
    ResetSliders();
    const bool was = SettingValues;
    SettingValues = false;
    for (int n : m_e->LoadOrder) {
        const int v = TemplateDataByte(band(n), m_edit.layout());
        if (v >= 0 && v < 0x80) SetValue(n, v);
    }
    SettingValues = was;
    UpdateButton();
}

void MasterEqController::LoadFromTrack()
{
    if (!m_e) return;
    if (m_e->Motif) return loadMotif();
    Op op(*this);
    // The editor shows the song anew: its window and button look again
    // (nothing is written, the song stays unchanged).
    m_edit.Wrote = true;
    const bool was = SettingValues;
    SettingValues = true;
    const int type = TemplateDataByte(m_rec.MasterEQ.FxType, m_edit.layout());
    const int found = type >= 0 && type < 0x80 ? GetFxIndex(type) : -1;
    // A type the table lacks (9 from the PSR-SX900's preset menu) is shown
    // as preset 0, whose ranges and defaults then apply; the template keeps
    // its byte, and the button stays on for it.
    SetDefaultValues(found < 0 ? 0 : found);
    for (int n = 1; n <= sliderCount(); ++n) {
        const PtrMidiEvent e = band(n);
        const int v = TemplateDataByte(e, m_edit.layout());
        if (TemplateOn(e) && v >= 0 && v < 0x80) SetValue(n, v);
    }
    SettingValues = was;
    m_buttonHint = m_dspName;
    UpdateButton();
}

QStringList MasterEqController::rows() const
{
    QStringList out;
    if (!m_e) return out;
    for (const MasterEqSlider& s : m_e->Sliders) {
        const MasterEqSliderState& st = slider(s.Number);
        out << QStringLiteral("%1 = %2%3").arg(s.Name, st.Text, st.Enabled ? QString() : QStringLiteral(" (disabled)"));
    }
    return out;
}

}  // namespace vlx
