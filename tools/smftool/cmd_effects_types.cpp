#include "cmd_effects_types.h"

#include "core/EffectModelTable.h"
#include "effects/DisplayRules.h"
#include "effects/EffectCatalogue.h"
#include "effects/VocalCatalogue.h"
#include "smftool_args.h"
#include "smftool_err.h"

#include <cstdio>
#include <limits>

using namespace vlx;

// Helper names are the file's own: tests compile this file beside others.
namespace {

void effTypesOut(const QString& s) { smftoolPrint(stdout, s); }
void effTypesErr(const QString& s) { smftoolPrint(stderr, s); }

QString effTypesOption(QStringList& args, const QString& name)
{
    const int i = int(args.indexOf(name));
    if (i < 0 || i + 1 >= args.size()) return QString();
    const QString v = args[i + 1];
    args.remove(i, 2);
    return v;
}

// The vocal harmony types of a model, a line each, then their 48 defaults.
int effTypesVocalHarmony(const QString& model)
{
    const VocalCatalogue& cat = TheVocalCatalogue();
    for (const QString& m : cat.Messages) effTypesErr(QStringLiteral("smftool: ") + m + QLatin1Char('\n'));
    QString name = model;
    if (const std::optional<int> code = smftoolNumber(model, 0, std::numeric_limits<int>::max())) {
        const EffectModelDesc* m = EffectModel(*code);
        name = m ? m->Name : QString();
    }
    const VocalHarmonyView* v = name.isEmpty() ? nullptr : cat.findView(name);
    if (!v) {
        effTypesErr(QStringLiteral("smftool: no vocal harmony types for model %1\n").arg(model));
        return 1;
    }
    effTypesOut(QStringLiteral("%1 vocal harmony: %2 rows\n").arg(v->Title).arg(v->rowCount()));
    effTypesOut(QStringLiteral("row\tname\tMSB\tLSB\tkind\tmode\tchordal\tvocal effect\ton\tharmony depth\tlead depth\tchorus\treverb\tsource\n"));
    for (int i = 0; i < v->rowCount(); ++i) {
        const VocalHarmonyPreset& p = *v->row(i);
        const QString kind = p.K == VocalHarmonyPreset::Kind::Harmony ? QStringLiteral("harmony")
                             : p.K == VocalHarmonyPreset::Kind::Vocoder ? QStringLiteral("vocoder")
                                                                        : QStringLiteral("thru");
        effTypesOut(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t")
                .arg(i).arg(p.Name).arg(p.MSB).arg(p.LSB).arg(kind).arg(p.Mode).arg(p.ChordalType).arg(p.VocalEffectType)
                .arg(p.VocalEffectOn ? QStringLiteral("on") : QStringLiteral("off")));
        effTypesOut(QStringLiteral("%1\t%2\t%3\t%4\t%5\n").arg(p.HarmonyEffectDepth).arg(p.LeadEffectDepth).arg(p.ChorusSend).arg(p.ReverbSend).arg(p.Source));
        QStringList d;
        for (int x : p.ParamDefault) d << QString::number(x);
        effTypesOut(QStringLiteral("\tdefaults\t%1\n").arg(d.join(u' ')));
    }
    return 0;
}

}  // namespace

int smftoolEffectsTypes(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString model = effTypesOption(args, QStringLiteral("--model"));
    const QString block = DisplayRules::blockName(effTypesOption(args, QStringLiteral("--block")));
    if (model.isEmpty() || block.isEmpty() || !args.isEmpty()) {
        effTypesErr(QStringLiteral("usage: smftool effects types --model CODE --block chorus|reverb|variation|insertionN|master-effect|vh|ve\n"));
        return 2;
    }
    if (block == QLatin1String("vh")) return effTypesVocalHarmony(model);
    const EffectCatalogue& cat = TheEffectCatalogue();
    for (const QString& m : cat.Messages) effTypesErr(QStringLiteral("smftool: ") + m + QLatin1Char('\n'));
    const EffectCatalogueView* v = DisplayRules::view(cat, model, block);
    if (!v) {
        effTypesErr(QStringLiteral("smftool: no %1 effect types for model %2\n").arg(block, model));
        return 1;
    }
    effTypesOut(QStringLiteral("%1 %2: %3 rows, %4 usable, lookup %5\n")
            .arg(v->Title, v->Block)
            .arg(v->rowCount())
            .arg(v->usableCount())
            .arg(v->Lookup == EffectLookup::AnyRow ? QStringLiteral("any row") : QStringLiteral("usable rows")));
    effTypesOut(QStringLiteral("row\tname\tMSB\tLSB\tusable\n\tslot\tname\tmin\tmax\tdefault\ttable\tunit\n"));
    for (int i = 0; i < v->rowCount(); ++i) {
        const YamahaEffectType& t = *v->row(i);
        effTypesOut(QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                .arg(i)
                .arg(t.Name)
                .arg(t.MSB)
                .arg(t.LSB)
                .arg(t.Usable ? QStringLiteral("yes") : QStringLiteral("no")));
        for (int s = 0; s < 16; ++s) {
            const EffectParamInfo& p = t.Params[size_t(s)];
            if (!p.used()) continue;
            effTypesOut(QStringLiteral("\t%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                    .arg(s + 1)
                    .arg(p.Name)
                    .arg(p.Min)
                    .arg(p.Max)
                    .arg(p.Default)
                    .arg(p.DisplayTable)
                    .arg(p.Unit));
        }
        // The row's named preset places: number, name and the sixteen values.
        for (size_t k = 0; k < t.Presets.size(); ++k) {
            const EffectPreset& pr = t.Presets[k];
            if (pr.empty()) continue;
            QStringList values;
            for (int x : pr.Values) values << QString::number(x);
            // A preset known by name and number only: its values are stand-ins.
            if (!pr.Known) values.prepend(QStringLiteral("?"));
            effTypesOut(QStringLiteral("\tplace\t%1\t%2\t%3\n").arg(k).arg(pr.Name, values.join(u' ')));
        }
    }
    // The effect-type menu: a line per category path, then its items.
    for (const EffectMenuCategory& c : v->Menu) {
        effTypesOut(QStringLiteral("menu\t%1\n").arg(c.Path.isEmpty() ? QStringLiteral("*") : c.Path.join(QStringLiteral(" > "))));
        for (const EffectMenuItem& i : c.Items)
            effTypesOut(i.separator() ? QStringLiteral("\t-\n") : QStringLiteral("\t%1\t%2\n").arg(i.Row).arg(i.Caption));
    }
    return 0;
}
