/*
 * Maps each effect button to the editor window it stands for on the main output's model, and words
 * the answer given when a required setting is off. The target functions look the model up by its
 * code and return no target when there is none or it lacks the block; otherwise the target carries
 * the model, window kind, block and gate. EffectGateClosed turns such a gate and the current
 * settings into a message or an open result. Nothing here keeps state or opens a window itself.
 */
#include "mixer/EffectButtons.h"

#include "core/Lang.h"
#include "mixer/PatchNameDisplay.h"

#include <algorithm>

namespace vlx {

namespace {

using K = EffectWindowKind;

bool HasWindow(const EffectModelDesc& m, K kind)
{
    return std::any_of(m.Windows.begin(), m.Windows.end(), [kind](const EffectWindowSlot& s) { return s.Kind == kind; });
}

// The family switch decides this, so a Motif model does not count, although its buttons sit on the
// same panel.
bool IsArranger(const EffectModelDesc& m) { return m.Switch == EffectFamilySwitch::Yamaha; }

}  // namespace

QString EffectDspMessage(bool german)
{
    return tr2(german,
               QStringLiteral("Bitte aktivieren Sie \"Sysex automatisch anpassen\" um Zugang zu den DSPs zu bekommen."),
               QStringLiteral("Please enabled \"Automatic sysex insert\", to gain access to the DSPs."));
}

namespace {

// "Please enable <setting>, to gain access to the Vocal Harmony/Effect." in either language.
QString VocalMessage(bool german, bool effect, const QString& settingDe, const QString& settingEn)
{
    // The German and English texts share this term untranslated; only the setting's name comes in
    // per language.
    const QString what = effect ? QStringLiteral("Vocal Effect") : QStringLiteral("Vocal Harmony");
    return tr2(german,
               QStringLiteral("Bitte aktivieren Sie \"") + settingDe + QStringLiteral("\" um Zugang zum ") + what +
                   QStringLiteral(" zu bekommen."),
               QStringLiteral("Please enabled \"") + settingEn + QStringLiteral("\", to gain access to the ") + what +
                   QStringLiteral("."));
}

QString VocalGateMessage(bool german, bool effect)
{
    return VocalMessage(german, effect, QStringLiteral("Vocal Harmony"), QStringLiteral("Vocal Harmony"));
}

}  // namespace

QString EffectVocalAutoSysexMessage(bool german, bool effect)
{
    return VocalMessage(german, effect, QStringLiteral("Sysex automatisch anpassen"),
                        QStringLiteral("Automatic sysex insert"));
}

// No value means the gate is open. An empty string is still a closed gate, one that gives no
// message, so callers must test for a value and not for text.
std::optional<QString> EffectGateClosed(EffectGate gate, const EffectButtonSettings& s, bool vocalEffect)
{
    switch (gate) {
    case EffectGate::None: return std::nullopt;
    case EffectGate::YamahaMasterEQ:
        if (s.UseYamahaMasterEQ) return std::nullopt;
        return tr2(s.German, QStringLiteral("Bitte aktivieren Sie \"Master Equalizer\" um Zugang zu den Master EQ zu bekommen."),
                   QStringLiteral("Please enabled \"Master Equalizer\", to gain access to the Master EQ."));
    case EffectGate::MotifMasterEQFX:
        if (s.MotifMasterEQFX) return std::nullopt;
        return tr2(s.German, QStringLiteral("Bitte den Schalter \"Master EQ/FX benutzen\" in den Einstellungen aktivieren."),
                   QStringLiteral("Please activate \"Use Master EQ/FX\"."));
    case EffectGate::VocalHarmony:
        // Both vocal windows hang on this one setting; vocalEffect changes only the wording.
        if (s.UseYamahaVocalHarmony) return std::nullopt;
        return VocalGateMessage(s.German, vocalEffect);
    case EffectGate::YamahaEditing: return s.YamahaDSPsEnabled ? std::nullopt : std::optional<QString>(QString());
    case EffectGate::MotifEditing: return s.MotifDSPsEnabled ? std::nullopt : std::optional<QString>(QString());
    case EffectGate::KorgEditing: return s.KorgDSPsEnabled ? std::nullopt : std::optional<QString>(QString());
    }
    return std::nullopt;
}


QString YamahaButtonCaption(int mainCode, int tag)
{
    const EffectModelDesc* m = EffectModel(mainCode);
    // Tags 1, 3 and 5 are settled first for Motif models; other tags fall through to the common
    // captions, so tag 99 reads R and tag 2 reads 2 on either family.
    if (m && m->Switch == EffectFamilySwitch::Motif) {
        if (tag == 1) return QStringLiteral("C");
        if (tag == 3) return QStringLiteral("Eq");
        if (tag == 5) return QStringLiteral("Fx");
    }
    if (tag == kYamahaReverbTag) return QStringLiteral("R");
    if (tag == kYamahaChorusTag) return QStringLiteral("C");
    if (tag == kYamahaMasterEqTag) return QStringLiteral("Eq");
    return QString::number(tag);
}

std::optional<EffectButtonTarget> YamahaButtonTarget(int mainCode, int tag)
{
    const EffectModelDesc* m = EffectModel(mainCode);
    // Models with Genos insertion buttons are turned away here and served by GenosButtonTarget,
    // which refuses the rest, so no model gets a target from both functions.
    if (!m || m->InsertionButtons > 0) return std::nullopt;
    if (m->Switch == EffectFamilySwitch::Motif) {
        switch (tag) {
        case kYamahaReverbTag: return EffectButtonTarget{m->Id, K::Reverb};
        case 1: return EffectButtonTarget{m->Id, K::Chorus};
        // The last argument clears FirstParameter, so the arrow keys do not start on this editor's
        // first slider; the master effect below does the same.
        case 3: return EffectButtonTarget{m->Id, K::MasterEQ, 0, EffectGate::MotifMasterEQFX, false};
        case 5: return EffectButtonTarget{m->Id, K::MasterEffect, 0, EffectGate::MotifMasterEQFX, false};
        default: return std::nullopt;
        }
    }
    if (!IsArranger(*m)) return std::nullopt;
    if (tag == kYamahaReverbTag) return EffectButtonTarget{m->Id, K::Reverb};
    if (tag == kYamahaChorusTag) return EffectButtonTarget{m->Id, K::Chorus};
    // Tag 1 goes to the variation before the insertion range is tried, so even a model whose
    // blocks begin at 1 gets no insertion window from it.
    if (tag == 1) return EffectButtonTarget{m->Id, K::Variation};
    if (tag == kYamahaMasterEqTag) {
        if (!HasWindow(*m, K::MasterEQ)) return std::nullopt;
        return EffectButtonTarget{m->Id, K::MasterEQ, 0, EffectGate::YamahaMasterEQ};
    }
    // The tag must lie both in the model's block range and in the panel's 2 to 7: with blocks 1 to
    // 5, tag 5 has a window and tag 6 none.
    if (tag >= m->InsFirst && tag <= m->InsLast && tag >= 2 && tag <= 7)
        return EffectButtonTarget{m->Id, K::Insertion, tag};
    return std::nullopt;
}

std::optional<EffectButtonTarget> YamahaVocalTarget(int mainCode, bool effect)
{
    const EffectModelDesc* m = EffectModel(mainCode);
    if (!m || !IsArranger(*m) || !HasWindow(*m, K::VocalHarmony)) return std::nullopt;
    // A model may have its vocal buttons on the Genos panel only.
    if (!m->YamahaPanelVocal) return std::nullopt;
    return EffectButtonTarget{m->Id, effect ? K::VocalEffect : K::VocalHarmony, 0, EffectGate::VocalHarmony};
}

std::optional<EffectButtonTarget> GenosButtonTarget(int mainCode, GenosButton button, int block)
{
    const EffectModelDesc* m = EffectModel(mainCode);
    if (!m || m->InsertionButtons == 0) return std::nullopt;
    switch (button) {
    case GenosButton::Reverb: return EffectButtonTarget{m->Id, K::Reverb};
    case GenosButton::Chorus: return EffectButtonTarget{m->Id, K::Chorus};
    case GenosButton::Variation: return EffectButtonTarget{m->Id, K::Variation};
    case GenosButton::MasterEQ: return EffectButtonTarget{m->Id, K::MasterEQ, 0, EffectGate::YamahaMasterEQ};
    case GenosButton::VocalHarmony: return EffectButtonTarget{m->Id, K::VocalHarmony, 0, EffectGate::VocalHarmony};
    case GenosButton::VocalEffect: return EffectButtonTarget{m->Id, K::VocalEffect, 0, EffectGate::VocalHarmony};
    case GenosButton::Dsp:
        // The block is checked against the model's own range, not against the panel's number of
        // places; GenosDspButtonShown adds that second check.
        if (block < m->InsFirst || block > m->InsLast) return std::nullopt;
        return EffectButtonTarget{m->Id, K::Insertion, block};
    }
    return std::nullopt;
}

bool GenosDspButtonShown(int mainCode, int block)
{
    const EffectModelDesc* m = EffectModel(mainCode);
    // A button without a block would open nothing and say nothing.
    return m && block >= 1 && block <= m->InsertionButtons && GenosButtonTarget(mainCode, GenosButton::Dsp, block);
}

std::optional<EffectButtonTarget> TrackEqualizerTarget(int mainCode, bool integra7OutputAssign)
{
    const EffectModelDesc* m = EffectModel(mainCode);
    if (!m) return std::nullopt;
    switch (m->Switch) {
    case EffectFamilySwitch::Yamaha: return EffectButtonTarget{m->Id, K::MultiPart, 0, EffectGate::YamahaEditing};
    case EffectFamilySwitch::Motif: return EffectButtonTarget{m->Id, K::MultiPart, 0, EffectGate::MotifEditing};
    case EffectFamilySwitch::Korg:
        if (!HasWindow(*m, K::KorgPartEQ)) return std::nullopt;
        return EffectButtonTarget{m->Id, K::KorgPartEQ, 0, EffectGate::KorgEditing};
    case EffectFamilySwitch::None:
        // Models without a family switch reach the Integra-7 part EQ with no gate in the target,
        // so no editing setting closes it.
        if (!HasWindow(*m, K::Integra7PartEQ)) return std::nullopt;
        // The output-assign variant of the Integra-7 part EQ is its block 1.
        return EffectButtonTarget{m->Id, K::Integra7PartEQ, integra7OutputAssign ? 1 : 0};
    }
    return std::nullopt;
}


}  // namespace vlx
