/*
 * Lists the windows whose places are kept and finds a window's position in that list by subkey and
 * stem. The list is built on first use and then stays unchanged, so an index remains valid while
 * the program runs. EffectInsertionPlaceName turns a model and an insertion number into the subkey
 * and stem pair that FormPlaceIndex takes; names built in either place must therefore follow the
 * same pattern.
 */
#include "app/FormPlaces.h"

#include <initializer_list>

namespace vlx {

namespace {

// The effect windows of one Yamaha model under the model's places key
// (data/effects/models.txt): named windows plus numbered ones
// ("Dsp1" to "DspN"; the Motif inserts "InsertA00"/"InsertB00" to 15).
struct ModelWindows {
    const char* Subkey;
    int DspCount;        // "Dsp1" .. "Dsp" + DspCount
    bool MotifInserts;   // "InsertA" + NN and "InsertB" + NN, NN = 00..15
    // Holds no copy of the names: they live as long as the models array they are written in. A
    // ModelWindows copied out of buildCatalogue would be left with a list pointing at nothing.
    std::initializer_list<const char*> Named;
};

std::vector<FormPlaceSpec> buildCatalogue()
{
    std::vector<FormPlaceSpec> c;
    // General windows have an empty subkey, and their stem is given complete, with "Form" at its
    // end.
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
        {"Yamaha Genos", 16, false,
         {"Chorus", "MasterEQ", "MultiPart", "Reverb", "Variation", "VocalEffect", "VocalHarmony"}},
        {"Yamaha Motif-Rack ES", 0, false, {"Chorus", "MasterEQ", "MasterFX", "MultiPart", "Reverb"}},
        {"Yamaha Motif-Rack XF", 0, true, {"Chorus", "MasterEQ", "MasterFX", "MultiPart", "Reverb"}},
        {"Yamaha Motif-Rack XS", 0, true, {"Chorus", "MasterEQ", "MasterFX", "MultiPart", "Reverb"}},
        {"Yamaha PSR-S900", 4, false, {"Chorus", "MultiPart", "Reverb"}},
        {"Yamaha PSR-S910", 4, false, {"Chorus", "MultiPart", "Reverb"}},
        {"Yamaha PSR-S950", 4, false, {"Chorus", "MultiPart", "Reverb"}},
        {"Yamaha PSR-S970", 4, false,
         {"Chorus", "MasterEQ", "MultiPart", "Reverb", "VocalEffect", "VocalHarmony"}},
        {"Yamaha PSR-SX900", 6, false,
         {"Chorus", "MasterEQ", "MultiPart", "Reverb", "Variation", "VocalEffect", "VocalHarmony"}},
        {"Yamaha Tyros", 6, false, {"Chorus", "MultiPart", "Reverb"}},
        {"Yamaha Tyros2", 6, false, {"Chorus", "MultiPart", "Reverb"}},
        {"Yamaha Tyros3", 7, false, {"Chorus", "MasterEQ", "MultiPart", "Reverb"}},
        {"Yamaha Tyros4", 7, false,
         {"Chorus", "MasterEQ", "MultiPart", "Reverb", "VocalEffect", "VocalHarmony"}},
        {"Yamaha Tyros5", 7, false,
         {"Chorus", "MasterEQ", "MultiPart", "Reverb", "VocalEffect", "VocalHarmony"}},
    };
    // The order of the rows and of the names within them fixes the indexes FormPlaceIndex returns;
    // a row added in the middle moves the later ones.
    for (const ModelWindows& m : models) {
        const QString subkey = QString::fromLatin1(m.Subkey);
        // Adds the "Form" ending itself, so the names in the table go without it: "Reverb" becomes
        // "ReverbForm". The model windows all get the same two flags.
        auto add = [&](const QString& window) { c.push_back({subkey, window + QLatin1String("Form"), true, false}); };
        for (const char* w : m.Named)
            add(QString::fromLatin1(w));
        // Written with "DSP" in capitals; read under any spelling.
        for (int n = 1; n <= m.DspCount; ++n)
            add(QStringLiteral("DSP%1").arg(n));
        if (m.MotifInserts) {
            for (int nn = 0; nn < 16; ++nn) {
                // Padded to two digits with a zero, so 7 gives "07" and the window
                // "InsertA07Form". EffectInsertionPlaceName pads the same way, and a lookup would
                // fail if one of them changed.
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
    // Built once, on the first call; C++ makes this initialization safe between threads. Callers
    // may keep the reference.
    static const std::vector<FormPlaceSpec> catalogue = buildCatalogue();
    return catalogue;
}

int FormPlaceIndex(const QString& subkey, const QString& stem)
{
    const std::vector<FormPlaceSpec>& c = FormPlaceCatalogue();
    for (size_t i = 0; i < c.size(); ++i) {
        // Both parts must match, since a stem such as "ReverbForm" occurs under many models.
        // Letter case is ignored, so "Dsp1Form" finds the entry written as "DSP1Form".
        if (c[i].Subkey.compare(subkey, Qt::CaseInsensitive) == 0 &&
            c[i].Stem.compare(stem, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

std::pair<QString, QString> EffectInsertionPlaceName(EffectModelId model, int dsp)
{
    const EffectModelDesc* m = EffectModelOf(model);
    // An unknown model or one without a places key gives two empty strings. No catalogue entry has
    // an empty stem, so looking that pair up yields -1.
    if (!m || m->PlacesKey.isEmpty()) return {};
    if (m->Motif) {
        // Motif insertions count from 0 and alternate between A and B: dsp 0 is "InsertA00Form", 1
        // is "InsertB00Form" and 7 is "InsertB03Form". The catalogue's 16 pairs cover dsp 0 to 31.
        const QString two = QStringLiteral("%1").arg(dsp / 2, 2, 10, QLatin1Char('0'));
        return {m->PlacesKey, (dsp % 2 == 0 ? QLatin1String("InsertA") : QLatin1String("InsertB")) + two + QLatin1String("Form")};
    }
    // Here the number is used as it is, and the catalogue starts at 1, so dsp 0 would name a
    // window that is not listed.
    return {m->PlacesKey, QStringLiteral("DSP%1Form").arg(dsp)};
}

}  // namespace vlx
