#include "app/FormPlaces.h"

#include "app/ModelSubkeys.h"

#include <initializer_list>

namespace vlx {

namespace {

// The effect windows of one Yamaha model: named windows plus numbered ones
// ("Dsp1" to "DspN"; the Motif inserts "InsertA00"/"InsertB00" to 15).
struct ModelWindows {
    const char* Subkey;
    int DspCount;        // "Dsp1" .. "Dsp" + DspCount
    bool MotifInserts;   // "InsertA" + NN and "InsertB" + NN, NN = 00..15
    std::initializer_list<const char*> Named;
};

std::vector<FormPlaceSpec> buildCatalogue()
{
    std::vector<FormPlaceSpec> c;
    auto plain = [&](const char* stem, bool vis, bool size) {
        c.push_back({QString(), QString::fromLatin1(stem), vis, size});
    };
    plain("MainForm", false, false);
    plain("ControllerForm", true, false);
    plain("DrumsMainForm", true, false);
    plain("DrumsSecForm", true, false);
    plain("DrumsThirdForm", true, false);
    plain("EventListForm", false, true);
    plain("KeyEditorForm", false, true);
    plain("LyricsForm", true, true);
    plain("PatchForm", true, false);
    plain("RevoicerForm", false, false);
    plain("VirtualKeysForm", false, false);
    plain("TransposeForm", false, false);
    plain("KorgPaXXXPartEQForm", true, false);
    plain("RolandIntegra7PartEQForm", true, false);
    plain("SCInsertsForm", true, false);

    const ModelWindows models[] = {
        {ModelSubkey::Genos, 16, false,
         {"Chorus", "MasterEQ", "MultiPart", "Reverb", "Variation", "VocalEffect", "VocalHarmony"}},
        {ModelSubkey::MotifRackES, 0, false, {"Chorus", "MasterEQ", "MasterFX", "MultiPart", "Reverb"}},
        {ModelSubkey::MotifRackXF, 0, true, {"Chorus", "MasterEQ", "MasterFX", "MultiPart", "Reverb"}},
        {ModelSubkey::MotifRackXS, 0, true, {"Chorus", "MasterEQ", "MasterFX", "MultiPart", "Reverb"}},
        {ModelSubkey::PSRS900, 4, false, {"Chorus", "MultiPart", "Reverb"}},
        {ModelSubkey::PSRS910, 4, false, {"Chorus", "MultiPart", "Reverb"}},
        {ModelSubkey::PSRS950, 4, false, {"Chorus", "MultiPart", "Reverb"}},
        {ModelSubkey::PSRS970, 4, false,
         {"Chorus", "MasterEQ", "MultiPart", "Reverb", "VocalEffect", "VocalHarmony"}},
        {ModelSubkey::PSRSX900, 6, false,
         {"Chorus", "MasterEQ", "MultiPart", "Reverb", "Variation", "VocalEffect", "VocalHarmony"}},
        {ModelSubkey::Tyros1Places, 6, false, {"Chorus", "MultiPart", "Reverb"}},
        {ModelSubkey::Tyros2Places, 6, false, {"Chorus", "MultiPart", "Reverb"}},
        {ModelSubkey::Tyros3Places, 7, false, {"Chorus", "MasterEQ", "MultiPart", "Reverb"}},
        {ModelSubkey::Tyros4Places, 7, false,
         {"Chorus", "MasterEQ", "MultiPart", "Reverb", "VocalEffect", "VocalHarmony"}},
        {ModelSubkey::Tyros5Places, 7, false,
         {"Chorus", "MasterEQ", "MultiPart", "Reverb", "VocalEffect", "VocalHarmony"}},
    };
    for (const ModelWindows& m : models) {
        const QString subkey = QString::fromLatin1(m.Subkey);
        auto add = [&](const QString& window) { c.push_back({subkey, window + QLatin1String("Form"), true, false}); };
        for (const char* w : m.Named)
            add(QString::fromLatin1(w));
        for (int n = 1; n <= m.DspCount; ++n)
            add(QStringLiteral("Dsp%1").arg(n));
        if (m.MotifInserts) {
            for (int nn = 0; nn < 16; ++nn) {
                const QString two = QStringLiteral("%1").arg(nn, 2, 10, QLatin1Char('0'));
                add(QLatin1String("InsertA") + two);
                add(QLatin1String("InsertB") + two);
            }
        }
    }
    return c;
}

}  // namespace

const std::vector<FormPlaceSpec>& FormPlaceCatalogue()
{
    static const std::vector<FormPlaceSpec> catalogue = buildCatalogue();
    return catalogue;
}

int FormPlaceIndex(const QString& subkey, const QString& stem)
{
    const std::vector<FormPlaceSpec>& c = FormPlaceCatalogue();
    for (size_t i = 0; i < c.size(); ++i) {
        if (c[i].Subkey.compare(subkey, Qt::CaseInsensitive) == 0 &&
            c[i].Stem.compare(stem, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

std::pair<QString, QString> EffectInsertionPlaceName(EffectModelId model, int dsp)
{
    using Id = EffectModelId;
    const char* subkey = nullptr;
    switch (model) {
    case Id::Tyros1: subkey = ModelSubkey::Tyros1Places; break;
    case Id::Tyros2: subkey = ModelSubkey::Tyros2Places; break;
    case Id::Tyros3: subkey = ModelSubkey::Tyros3Places; break;
    case Id::Tyros4: subkey = ModelSubkey::Tyros4Places; break;
    case Id::Tyros5: subkey = ModelSubkey::Tyros5Places; break;
    case Id::PSRS900: subkey = ModelSubkey::PSRS900; break;
    case Id::PSRS910: subkey = ModelSubkey::PSRS910; break;
    case Id::PSRS950: subkey = ModelSubkey::PSRS950; break;
    case Id::PSRS970: subkey = ModelSubkey::PSRS970; break;
    case Id::PSRSX900: subkey = ModelSubkey::PSRSX900; break;
    case Id::Genos: subkey = ModelSubkey::Genos; break;
    case Id::MotifXS:
    case Id::MotifXF: {
        const QString two = QStringLiteral("%1").arg(dsp / 2, 2, 10, QLatin1Char('0'));
        return {QLatin1String(model == Id::MotifXS ? ModelSubkey::MotifRackXS : ModelSubkey::MotifRackXF),
                (dsp % 2 == 0 ? QLatin1String("InsertA") : QLatin1String("InsertB")) + two + QLatin1String("Form")};
    }
    default: return {};
    }
    return {QLatin1String(subkey), QStringLiteral("Dsp%1Form").arg(dsp)};
}

}  // namespace vlx
