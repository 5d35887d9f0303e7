// A block controller's user slot: the block's type, preset and fixed
// controls as one stored text, saved, applied and reset.
#include "effects/BlockController.h"
#include "effects/BlockEditorRules.h"
#include "effects/TemplateEdit.h"

#include <algorithm>

namespace vlx {

namespace {

// A fixed control's place in the user slot text where the block has none.
constexpr int kFixedNeutral = 64;
constexpr int kFirstFixed = BlockControlRow::kFirst;

// A slot text split as the editors split it: at every separator (a line
// break too); a separator at the very end starts no further piece.
QStringList slotPieces(QString text, QChar sep)
{
    text.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(sep, u'\n');
    QStringList p = text.split(u'\n');
    if (!p.isEmpty() && p.last().isEmpty()) p.removeLast();
    return p;
}

bool wholeNumber(const QString& s, int& v)
{
    bool ok = false;
    v = s.trimmed().toInt(&ok);
    return ok;
}


}  // namespace

// ---- User slot ------------------------------------------------------------------------

bool BlockController::hasUserSlot() const { return m_d.Row->hasUserSlot(blockName()); }

QString BlockController::slotValueName() const
{
    return EffectSlotValueName(m_block);
}

QString BlockController::SlotText() const
{
    const YamahaEffectType* t = shownType();
    if (!t) return QString();
    QString s = QString::number(m_row);
    if (hasPresets()) s += u';' + QString::number(m_preset);
    for (int n = kFirstFixed; n <= lastControl(); ++n) {
        const int v = m_controls[size_t(n)].Value;
        const BlockControlRow* r = fixedRow(n);
        s += u';' + QString::number(v != EffectControlState::kUnset ? v : r ? r->Default : kFixedNeutral);
    }
    s += u';';
    for (int n = 1; n <= 16; ++n) {
        const EffectParamInfo& p = t->Params[size_t(n - 1)];
        const bool hidden = n == 10 && !showsParameter10();
        QString piece = QStringLiteral("0");
        if (p.used() && !hidden && m_controls[size_t(n)].Value != EffectControlState::kUnset)
            piece = QString::number(m_controls[size_t(n)].Value);
        // A parameter 10 the block does not show keeps 0, or, where the
        // editor's slot holds it like the others, the value the type lays
        // it out at; a recall passes over it either way.
        else if (p.used() && hidden && m_b->SlotHiddenDryWet)
            piece = QString::number(TemplateEdit::bound(p.Default, p.Min, p.Max));
        if (n > 1) s += u',';
        s += piece;
    }
    return s;
}

bool BlockController::SaveSlot(IEffectSlotStore& store) const
{
    const QString s = SlotText();
    if (!hasUserSlot() || s.isEmpty()) return false;
    return store.WriteStr(slotKey(), slotValueName(), s);
}

QString BlockController::SaveQuestion() const
{
    if (m_b->SlotShortSave)
        return m_german ? QStringLiteral("Sollen die Einstellungen für den %1 gespeichert werden?").arg(blockWord())
                        : QStringLiteral("Save the current settings for the %1 to user place?").arg(blockWord());
    return m_german ? QStringLiteral("Sollen die aktuellen Einstellungen für den %1 auf dem User Fx Platz gespeichert werden?")
                          .arg(blockWord())
                    : QStringLiteral("Save the current settings for the %1 to user place?").arg(blockWord());
}

QString BlockController::ResetQuestion() const
{
    if (m_block == EffectBlockId::MasterEffect)
        return m_german ? QStringLiteral("Sollen die Einstellungen für den Master Fx zurückgesetzt werden?")
                        : QStringLiteral("Reset the settings for the Master Fx to default?");
    if (m_b->ResetDefaultType) {
        const YamahaEffectType* t = m_view ? m_view->row(rowOfType(m_defaultMsb, m_defaultLsb)) : nullptr;
        return m_german ? QStringLiteral("Sollen die Einstellungen für den %1 auf \"%2\" zurückgesetzt werden?")
                              .arg(blockWord(), t ? t->Name : QString())
                        : QStringLiteral("Reset the settings for the %1 to default?").arg(blockWord());
    }
    return m_german ? QStringLiteral("Sollen die Einstellungen für den %1 auf \"Hall 1\" zurückgesetzt werden?").arg(blockWord())
                    : QStringLiteral("Reset the settings for the %1 to default \"Hall 1\"?").arg(blockWord());
}

QString BlockController::ApplyQuestion(const QString& typeName) const
{
    const QString word = m_b->SlotFxQuestion ? blockWord() + QStringLiteral(" Fx") : blockWord();
    if (m_b->SlotQuestionNoType)
        return m_german ? QStringLiteral("Sollen die gespeicherten Einstellungen für den %1 gesetzt werden?").arg(word)
                        : QStringLiteral("Set the saved settings for the %1?").arg(word);
    return m_german ? QStringLiteral("Sollen die gespeicherten Einstellungen für den %1 gesetzt werden?\r\rEffekt Typ: ")
                              .arg(word) + typeName
                    : QStringLiteral("Set the saved settings for the %1?\r\rEffect type: ").arg(word) + typeName;
}

BlockSlotResult BlockController::ApplySlot(IEffectSlotStore& store, bool showMessages,
                                           const std::function<bool(const QString&)>& ask)
{
    BlockSlotResult r;
    auto tell = [&](const QString& m) {
        if (showMessages) r.Messages << m;
    };
    if (!hasUserSlot() || !m_view) return r;
    const QString stored = store.ReadStr(slotKey(), slotValueName(), QString());
    const QString word = m_b->SlotPlainWord ? blockWord() : blockWord() + QStringLiteral(" Fx");
    if (stored.isEmpty()) {
        tell(m_german ? QStringLiteral("Es wurden noch keine Einstellungen für den %1 gespeichert.").arg(word)
                      : QStringLiteral("There are no saved settings for the %1 yet.").arg(word));
        return r;
    }
    const int fixed = std::max(0, lastControl() - kFirstFixed + 1);
    // A block with presets keeps the preset place after the type.
    const int presetField = hasPresets() ? 1 : 0;
    const QStringList fields = slotPieces(stored, u';');
    if (fields.size() != fixed + 2 + presetField) {
        tell(m_german ? QStringLiteral("Die gespeicherten Einstellungen für den %1 sind fehlerhaft!").arg(word)
                      : QStringLiteral("The saved settings for the %1 are invalid!").arg(word));
        return r;
    }
    // A row outside the table (-1 among them) or one the block cannot use
    // is refused before anything changes (some blocks take any row of
    // their table: a song or a slot may hold a type the menu lacks).
    int index = -1;
    const YamahaEffectType* t = wholeNumber(fields[0], index) ? m_view->row(index) : nullptr;
    if (!t || (!t->Usable && !m_b->SlotAnyRow)) {
        tell(text("DSP ungültig!", "DSP not valid!"));
        return r;
    }
    if (showMessages && ask && !ask(ApplyQuestion(t->Name))) return r;
    TemplateEdit::Operation op(m_edit);
    ChooseType(index);
    // On some keyboards a "No Effect" slot holds nothing more to recall.
    if (index == noEffectRow() && m_d.Row->noEffectSlotEnds(blockName())) {
        r.Applied = true;
        return r;
    }
    if (presetField) {
        int place = -1;
        if (!wholeNumber(fields[1], place) || !m_view->preset(index, place) || !ChoosePreset(place))
            tell(text("Preset ungültig!", "Preset not valid!"));
    }
    for (int i = 0; i < fixed; ++i) {
        // A value outside the row's range leaves it as it stands (a switch of 2 is no switch).
        int v = 0;
        const BlockControlRow* row = fixedRow(kFirstFixed + i);
        const int lo = row ? std::max(0, row->Min) : 0, hi = row ? std::min(127, row->Max) : 127;
        if (wholeNumber(fields[1 + presetField + i], v) && v >= lo && v <= hi) SetValue(kFirstFixed + i, v);
    }
    const QStringList values = slotPieces(fields[fixed + 1 + presetField], u',');
    if (values.size() != 16) {
        tell(m_b->SlotCountWord ? text("Parameter Anzahl ungültig!", "Parameter count not valid!")
                                : text("Parameter Anzahl ungültig!", "Parameter number not valid!"));
        return r;
    }
    for (int n = 1; n <= 16; ++n) {
        // A parameter 10 the block does not show is not recalled: a stored
        // value would switch its event on behind the user's back.
        if ((n == 10 && !showsParameter10()) || !t->Params[size_t(n - 1)].used()) continue;
        int v = 0;
        if (!wholeNumber(values[n - 1], v) || v == -1) {
            tell(QStringLiteral("Parameter ") + QString::number(n) + (m_german ? QStringLiteral(" ungültig!")
                                                                              : QStringLiteral(" not valid!")));
            continue;
        }
        SetValue(n, v);
    }
    r.Applied = true;
    return r;
}

void BlockController::ResetSlot()
{
    TemplateEdit::Operation op(m_edit);
    const int defaultRow = rowOfType(m_defaultMsb, m_defaultLsb);
    ChooseType(m_b->ResetDefaultType && defaultRow >= 0 ? defaultRow : 0);
    for (const BlockControlRow& r : fixedRows().Rows) SetValue(r.N, r.Default);
}

}  // namespace vlx
