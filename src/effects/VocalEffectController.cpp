#include "effects/VocalEffectController.h"

#include "effects/BlockController.h"

#include "effects/DisplayRules.h"
#include "effects/EffectTrack.h"
#include "effects/VocalEditorRules.h"

#include <algorithm>

namespace vlx {

VocalEffectController::VocalEffectController(SongDocument& doc, ModelEffectRecords& rec, const EffectModelDescriptor& d,
                                             IEffectOutput* out, bool german, const EffectCatalogueView* view)
    : m_edit(doc, EffectBlockRef{d.code(), EffectBlockId::VocalEffect}, out), m_doc(doc), m_rec(rec), m_d(d), m_german(german),
      m_view(view ? view : TheEffectCatalogue(d.Row->Prefix).findView(d.Row->Prefix, QStringLiteral("vocaleffect"))),
      m_point(DisplayRules::decimalPoint(QString()))
{
    // Where the block's messages keep their data bytes.
    m_edit.setLayout(EffectRecordLayout(d, EffectRecordKind::VocalEffect, 0));
    for (int n = 1; n <= 16; ++n) m_controls[size_t(n)].Max = 127;
    m_controls[kSwitch].Max = 1;
    m_controls[kOutputLevel].Max = 127;
    m_controls[kSwitch].Shown = true;
    m_controls[kOutputLevel].Shown = true;
    if (const VocalEditorBehaviour* b = VocalEditorOf(d.Row->Prefix, VocalEditor::Effect)) {
        m_levelBeforeSwitch = b->LevelBeforeSwitch;
        m_keepUnmoved = b->KeepUnmoved;
    }
}

int VocalEffectController::keyControl(int row) const
{
    if (!m_levelBeforeSwitch) return row;
    if (row == kSwitch) return kOutputLevel;
    if (row == kOutputLevel) return kSwitch;
    return row;
}

QString VocalEffectController::rowName() const
{
    const YamahaEffectType* t = m_view ? m_view->row(m_row) : nullptr;
    return t ? t->Name : QString();
}

int VocalEffectController::noEffectRow() const
{
    if (!m_view) return -1;
    for (int i = 0; i < m_view->rowCount(); ++i)
        if (m_view->Rows[size_t(i)].MSB == 0 && m_view->Rows[size_t(i)].LSB == 0) return i;
    return -1;
}

const EffectControlState& VocalEffectController::control(int n) const
{
    static const EffectControlState none;
    return n >= 1 && n <= kOutputLevel ? m_controls[size_t(n)] : none;
}

bool VocalEffectController::used(int n) const
{
    const YamahaEffectType* t = m_view ? m_view->row(m_row) : nullptr;
    return t && n >= 1 && n <= 16 && n != 10 && t->Params[size_t(n - 1)].used();
}

QString VocalEffectController::GetParamName(int n) const
{
    const YamahaEffectType* t = m_view ? m_view->row(m_row) : nullptr;
    return used(n) ? t->Params[size_t(n - 1)].Name : QStringLiteral("-");
}

PtrMidiEvent VocalEffectController::event(int n) const
{
    const TYamahaVocalEffect& r = m_rec.VocalEffect;
    if (n == 0) return r.FxType;
    if (n >= 1 && n <= 16) return r.Parameter[size_t(n - 1)];
    if (n == kSwitch) return r.Switch;
    if (n == kOutputLevel) return r.OutputLevel;
    return nullptr;
}

void VocalEffectController::write(PtrMidiEvent e, const QByteArray& msg, bool on)
{
    if (!e) return;
    // While a loaded song is shown the template takes the value unsent and unmarked.
    m_edit.write(e, msg, on, !SettingValues);
    if (!SettingValues) m_edit.send(msg);
}

void VocalEffectController::switchOff(PtrMidiEvent e) { m_edit.switchOff(e); }

void VocalEffectController::setText(int n)
{
    EffectControlState& c = m_controls[size_t(n)];
    const int v = c.Value;
    if (n == kSwitch) c.Text = v == 0 ? QStringLiteral("Off") : QStringLiteral("On");
    else if (n == kOutputLevel || m_row < 0 || !m_view) c.Text = QString::number(v);
    else if (used(n)) c.Text = DisplayRules::text(*m_view, m_row, n, v, m_point);
}

void VocalEffectController::handler(int n)
{
    setText(n);
    if (n >= 1 && n <= 16 && m_row < 0) return;
    const PtrMidiEvent e = event(n);
    const int at = m_edit.layout().DataFirst;
    if (!e || e->Meta.size() < at + 2) return;
    const int v = m_controls[size_t(n)].Value;
    QByteArray msg = e->Meta;
    if (n <= 9) {
        if (msg.size() < at + 3) return;   // a one-byte message cannot take a two-byte value
        msg[at] = char((v >> 7) & 0x7F);
        msg[at + 1] = char(v & 0x7F);
    } else {
        msg[at] = char(v & 0x7F);
    }
    bool on = true;
    if (n <= 16) {
        const YamahaEffectType* t = m_view ? m_view->row(m_row) : nullptr;
        on = !(t && v == t->Params[size_t(n - 1)].Default);
    }
    write(e, msg, on);
}

bool VocalEffectController::SetValue(int n, int value)
{
    if (n < 1 || n > kOutputLevel || n == 10) return false;
    EffectControlState& c = m_controls[size_t(n)];
    if (c.bounded(value) == c.Value) return false;
    Op op(*this);
    c.take(value);
    handler(n);
    return true;
}

void VocalEffectController::ForceValue(int n, int value)
{
    if (n < 1 || n > kOutputLevel || n == 10) return;
    EffectControlState& c = m_controls[size_t(n)];
    // Only the value the slider shows runs the handler again; a value that
    // the range bounds to the shown one changes nothing.
    if (value != c.Value) {
        SetValue(n, value);
        return;
    }
    Op op(*this);
    handler(n);
}

void VocalEffectController::ShowValue(int n, int value)
{
    if (n < 1 || n > kOutputLevel) return;
    EffectControlState& c = m_controls[size_t(n)];
    c.Value = c.bounded(value);
    setText(n);
}

bool VocalEffectController::ResetToDefault(int n)
{
    if (n == kSwitch) return SetValue(n, 1);
    if (n == kOutputLevel) return SetValue(n, kDefaultOutputLevel);
    const YamahaEffectType* t = m_view ? m_view->row(m_row) : nullptr;
    if (!t || !used(n)) return false;
    return SetValue(n, t->Params[size_t(n - 1)].Default);
}

void VocalEffectController::SetEffect(int row)
{
    const YamahaEffectType* t = m_view ? m_view->row(row) : nullptr;
    const PtrMidiEvent type = event(0);
    const int at = m_edit.layout().DataFirst;
    if (!t || !type || type->Meta.size() < at + 3) return;
    Op op(*this);
    m_row = row;
    m_collapsed = false;
    QByteArray msg = type->Meta;
    msg[at] = char(t->MSB & 0x7F);
    msg[at + 1] = char(t->LSB & 0x7F);
    write(type, msg, true);
    for (int n = 1; n <= 16; ++n)
        switchOff(event(n));
    for (int n = 1; n <= 16; ++n) {
        EffectControlState& c = m_controls[size_t(n)];
        const EffectParamInfo& p = t->Params[size_t(n - 1)];
        if (n == 10 || !p.used()) {
            c.Shown = false;
            switchOff(event(n));
            continue;
        }
        c.Shown = true;
        // The slider moves as a hand would move it: first to its old minimum
        // (still the previous type's range; the new type is already
        // current), then it takes the new range and goes to the default,
        // one step past it first when it already stands there. The keyboard
        // hears each value it passes; the handler runs last with the
        // default, also when the default is the new maximum. Where the
        // model's editor keeps unmoved rows, only a move that changes the
        // value runs the handler: a slider that none of them changes keeps
        // its value label empty ("-----") and sends nothing.
        if (m_keepUnmoved) c.Text.clear();
        SetValue(n, c.Min);
        c.Min = std::min(p.Min, p.Max);
        c.Max = std::max(p.Min, p.Max);
        if (c.Value == p.Default && p.Default < c.Max) SetValue(n, p.Default + 1);
        if (c.Value != p.Default) SetValue(n, p.Default);
        else if (!m_keepUnmoved) handler(n);
    }
}

void VocalEffectController::ChooseType(int row)
{
    if (!m_view || !m_view->row(row)) return;
    ActiveParameter = 1;
    SetEffect(row);
}

void VocalEffectController::ChooseNoEffect()
{
    const int row = noEffectRow();
    if (row < 0) return;
    Op op(*this);
    m_row = row;
    m_collapsed = true;
    if (const PtrMidiEvent type = event(0); type && type->Meta.size() >= m_edit.layout().DataFirst + 3) {
        const int at = m_edit.layout().DataFirst;
        QByteArray msg = type->Meta;
        msg[at] = 0;
        msg[at + 1] = 0;
        write(type, msg, true);
        for (int n = 1; n <= 16; ++n)
            switchOff(event(n));
    }
    for (int n = 1; n <= 16; ++n) m_controls[size_t(n)].Shown = false;
    ForceValue(kSwitch, 0);
}

void VocalEffectController::StepActive(int delta)
{
    const int n = keyControl(ActiveParameter);
    if (n < 1 || n > kOutputLevel) return;
    if (delta == 0) return;
    if (const std::optional<int> target = m_controls[size_t(n)].stepped(delta > 0)) SetValue(n, *target);
}

void VocalEffectController::MoveActive(bool down)
{
    const int r = ActiveParameter;
    // Before a type is shown there are no rows to move between.
    if (m_row < 0) return;
    if (down) {
        if (r >= kOutputLevel) return;
        if (r == 16 || r == kSwitch) {
            ActiveParameter = r + 1;
            return;
        }
        int c = r + 1;
        while (c < 16 && !used(c)) ++c;
        ActiveParameter = used(c) ? c : kSwitch;
        return;
    }
    if (r == kOutputLevel) {
        ActiveParameter = kSwitch;
        return;
    }
    if (r <= 1) return;
    int c = r - 1;
    while (c > 1 && !used(c)) --c;
    if (used(c)) ActiveParameter = c;
}



}  // namespace vlx
