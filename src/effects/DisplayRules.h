#pragma once
// The value texts of the effect editors' parameter sliders: which view of the
// catalogue a (model, block) names, and the text of a raw value there. The
// rules themselves are data, the `[rules]` sections of the views in
// data/effects/catalogue/ (README.md there); the editors' value labels and
// `smftool effects text` both ask here.
#include <QChar>
#include <QString>

namespace vlx {

class EffectCatalogue;
class EffectCatalogueView;

namespace DisplayRules {

// The block as the user names it: "chorus", "reverb", "variation",
// "insertion" or "insertionN" (every insertion block of a model shares one
// view), "vocaleffect" or "ve".
QString blockName(const QString& word);

// The view of `model` (a sound-set code, a model id "PSRS900" or a title
// "PSR-S900") and `block`; null when the model has no such block.
const EffectCatalogueView* view(const EffectCatalogue& cat, const QString& model, const QString& block);

// The decimal separator of a locale name ("de", "en_GB"); an empty name
// takes the user's own number format.
QChar decimalPoint(const QString& localeName);

// What the editor shows for `value` of parameter `slot` (1..16) of `row`:
// a row outside the view (-1 while no type is chosen) or a slot outside
// 1..16 shows the plain value.
QString text(const EffectCatalogueView& v, int row, int slot, int value, QChar point);

}  // namespace DisplayRules
}  // namespace vlx
