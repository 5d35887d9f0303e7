/*
 * Turns the model, block and locale names a user gives into a catalogue view and a decimal sign,
 * and leaves the value text itself to the view.
 */
#include "effects/DisplayRules.h"

#include "core/EffectBlockRef.h"
#include "core/EffectModelTable.h"
#include "effects/EffectCatalogue.h"

#include <QLocale>

namespace vlx::DisplayRules {

QString blockName(const QString& word)
{
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("ve")) return QStringLiteral("vocaleffect");
    EffectBlockId kind = EffectBlockId::Chorus;
    int n = 0;
    // A numbered insertion loses its number here, as all share one view; other words pass on in
    // lower case, unchecked.
    if (EffectBlockFromName(w, kind, n) && kind == EffectBlockId::Insertion) return EffectBlockIdName(kind);
    return w;
}

const EffectCatalogueView* view(const EffectCatalogue& cat, const QString& model, const QString& block)
{
    const QString b = blockName(block);
    bool isCode = false;
    const int code = model.toInt(&isCode);
    // Text that reads as a whole number is taken as a model code, never as a name.
    if (isCode) {
        const EffectModelDesc* m = EffectModel(code);
        return m ? cat.findView(m->Name, b) : nullptr;
    }
    return cat.findView(model.trimmed(), b);
}

QChar decimalPoint(const QString& localeName)
{
    const QLocale loc = localeName.isEmpty() ? QLocale() : QLocale(localeName);
    const QString dp = loc.decimalPoint();
    return dp.isEmpty() ? QChar(u'.') : dp.at(0);
}

QString text(const EffectCatalogueView& v, int row, int slot, int value, QChar point)
{
    return v.ValueText(row, slot, value, point);
}

}  // namespace vlx::DisplayRules
