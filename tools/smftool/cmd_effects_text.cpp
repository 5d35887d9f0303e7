#include "cmd_effects_text.h"

#include "core/EffectModelTable.h"
#include "effects/BlockController.h"
#include "effects/DisplayRules.h"
#include "effects/EffectCatalogue.h"
#include "smftool_args.h"
#include "smftool_err.h"

#include <cstdio>
#include <limits>

using namespace vlx;

namespace {

void effTextOut(const QString& s) { smftoolPrint(stdout, s); }
void effTextErr(const QString& s) { smftoolPrint(stderr, s); }

// Takes "--name value" from args; `found` tells whether the option stood there.
QString effTextOption(QStringList& args, const QString& name, bool& found)
{
    const int i = int(args.indexOf(name));
    found = i >= 0;
    if (i < 0 || i + 1 >= args.size()) return QString();
    const QString v = args[i + 1];
    args.remove(i, 2);
    return v;
}

}  // namespace

int smftoolEffectsText(const QStringList& argsIn)
{
    QStringList args = argsIn;
    bool hasModel = false, hasBlock = false, hasRow = false, hasParam = false, hasControl = false, hasLocale = false;
    const QString model = effTextOption(args, QStringLiteral("--model"), hasModel);
    const QString block = effTextOption(args, QStringLiteral("--block"), hasBlock);
    const QString rowText = effTextOption(args, QStringLiteral("--row"), hasRow);
    const QString paramText = effTextOption(args, QStringLiteral("--param"), hasParam);
    const QString controlText = effTextOption(args, QStringLiteral("--control"), hasControl);
    const QString locale = effTextOption(args, QStringLiteral("--locale"), hasLocale);
    // Any whole number: a row or slot the block lacks gives the plain value.
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    int row = 0, param = 0, control = 0, value = 0;
    const bool rowOk = smftoolNumber(rowText, lo, hi, row);
    const bool paramOk = smftoolNumber(paramText, lo, hi, param);
    const bool controlOk = smftoolNumber(controlText, 17, hi, control);
    const bool valueOk = args.size() == 1 && smftoolNumber(args.front(), lo, hi, value);
    // A type parameter (--row and --param) or a fixed control (--control 17 ..).
    const bool asked = hasControl ? !hasParam && controlOk && (!hasRow || rowOk) : rowOk && paramOk;
    const QString usage = QStringLiteral(
        "usage: smftool effects text --model CODE --block "
        "chorus|reverb|variation|insertionN|master-effect|ve (--row R --param N | --control N) "
        "VALUE [--locale de]\n");
    if (model.isEmpty() || block.isEmpty() || !asked || !valueOk || (hasLocale && locale.isEmpty())) {
        effTextErr(usage);
        return 2;
    }
    const EffectCatalogue& cat = TheEffectCatalogue();
    for (const QString& m : cat.Messages) effTextErr(QStringLiteral("smftool: ") + m + QLatin1Char('\n'));
    const EffectCatalogueView* v = DisplayRules::view(cat, model, block);
    if (!v) {
        effTextErr(QStringLiteral("smftool: no %1 effect types for model %2\n").arg(DisplayRules::blockName(block), model));
        return 1;
    }
    const QChar point = DisplayRules::decimalPoint(locale);
    if (hasControl) {
        // The block editor's own rows below the parameters, as its label reads them.
        EffectBlockId id;
        int dsp = 0;
        const EffectModelDescriptor* d = nullptr;
        for (const EffectModelDesc& m : EffectModels())
            if (m.Prefix == v->Model && !m.Codes.empty()) d = EffectDescriptor(m.Codes.front());
        // "insertionN" names one of the insertion blocks, which share their rows.
        const QString name = DisplayRules::blockName(block);
        const bool known = name == EffectBlockName(EffectBlockId::Insertion) ? (id = EffectBlockId::Insertion, true)
                                                                               : EffectBlockByName(name, id, dsp);
        const QString text = d && known ? BlockFixedControlText(*d, id, control, value, point) : QString();
        if (text.isEmpty()) {
            effTextErr(QStringLiteral("smftool: the %1 editor of model %2 has no control %3\n")
                           .arg(DisplayRules::blockName(block), model)
                           .arg(control));
            return 1;
        }
        effTextOut(text + QLatin1Char('\n'));
        return 0;
    }
    effTextOut(DisplayRules::text(*v, row, param, value, point) + QLatin1Char('\n'));
    return 0;
}
