#pragma once
// The catalogue of stored window places: every window reopens where the user
// left it. The values are named after the window ("DrumsMainFormLeft", and
// under a model subkey "Dsp3FormLeft").
#include "controls/FormPlace.h"
#include "effects/EffectModels.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace vlx {

// One window's stored group of values.
struct FormPlaceSpec {
    QString Subkey;  // "" for the product key itself, else a model subkey
    QString Stem;    // value names are Stem + "Left", "Top", "Vis", "Width", "Height"
    bool HasVis;
    bool HasSize;    // also Width and Height; such windows are fitted by the layout check
};

// Every stored window place: the windows without a model, then the effect
// windows of the Yamaha models by subkey.
const std::vector<FormPlaceSpec>& FormPlaceCatalogue();
// Index into FormPlaceCatalogue(); -1 when there is no such window. Names match without case.
int FormPlaceIndex(const QString& subkey, const QString& stem);

// Where insertion window `dsp` of an effect model keeps its place: the model
// subkey and the stem ("Dsp3Form"; the Motif racks "InsertB07Form" for dsp
// 2 x 7 + 1). An empty stem when the model has no insertion windows.
std::pair<QString, QString> EffectInsertionPlaceName(EffectModelId model, int dsp);

}  // namespace vlx
