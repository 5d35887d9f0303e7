#include "effects/EffectModels.h"

namespace vlx {

namespace {

using K = EffectWindowKind;
using S = EffectWindowSlot;

void addInsertions(std::vector<S>& w, int first, int last)
{
    for (int n = first; n <= last; ++n) w.push_back({K::Insertion, n});
}

// Chorus, variation, insertions, [master EQ], part EQ, reverb, [vocal harmony, vocal effect].
std::vector<S> arranger(int first, int last, bool masterEq, bool vocal, K variation = K::Variation)
{
    std::vector<S> w{{K::Chorus}, {variation}};
    addInsertions(w, first, last);
    if (masterEq) w.push_back({K::MasterEQ, 0, true});
    w.push_back({K::MultiPart});
    w.push_back({K::Reverb});
    if (vocal) {
        w.push_back({K::VocalHarmony, 0, false, true});
        w.push_back({K::VocalEffect, 0, false, true});
    }
    return w;
}

std::vector<S> motifRack()
{
    std::vector<S> w{{K::Chorus}};
    addInsertions(w, 0, 31);
    for (K k : {K::MasterEQ, K::MasterEffect, K::MultiPart, K::Reverb}) w.push_back({k});
    return w;
}

std::vector<EffectModelDesc> build()
{
    using Id = EffectModelId;
    using Sw = EffectFamilySwitch;
    using R = EffectBarRefresh;
    std::vector<EffectModelDesc> t;
    auto yamaha = [&](Id id, const char* name, const char* prefix, uint8_t code, int first, int last, bool me,
                      bool vh, int thru) -> EffectModelDesc& {
        EffectModelDesc d{id, name, prefix, {code}, Sw::Yamaha, arranger(first, last, me, vh)};
        d.ThruIndex = thru;
        d.InsFirst = first;
        d.InsLast = last;
        d.CopiesMasterEq = me;
        d.CopiesVocal = vh;
        d.FollowsParts = true;
        d.FollowFirst = first;
        d.FollowLast = last;
        t.push_back(std::move(d));
        return t.back();
    };
    auto motif = [&](Id id, const char* name, const char* prefix, uint8_t code) -> EffectModelDesc& {
        EffectModelDesc d{id, name, prefix, {code}, Sw::Motif, motifRack()};
        d.ThruIndex = 53;
        d.InsFirst = 0;
        d.InsLast = 31;
        d.Motif = true;
        d.BarMax = 37;
        d.Refresh = R::Events;
        t.push_back(std::move(d));
        return t.back();
    };

    EffectModelDesc& t1 = yamaha(Id::Tyros1, "Tyros 1", "Tyros1", 9, 2, 6, false, false, 272);
    t1.BarMax = 8;
    t1.Refresh = R::Repaint;
    t.push_back({Id::MotifES, "Motif ES", "MotifES", {26}, Sw::Motif,
                 {{K::Chorus}, {K::MasterEQ}, {K::MasterEffect}, {K::MultiPart}, {K::Reverb}}});
    EffectModelDesc& t2 = yamaha(Id::Tyros2, "Tyros 2", "Tyros2", 31, 2, 6, false, false, 272);
    t2.BarMax = 8;
    t2.Refresh = R::Events;
    yamaha(Id::PSRS900, "PSR-S900", "PSRS900", 41, 2, 4, false, false, 272);
    motif(Id::MotifXS, "Motif XS", "MotifXS", 51);
    // The Tyros 3's seventh block is the microphone's; it follows an exchange
    // like its siblings (its part can only be Off or Mic, so nothing moves).
    EffectModelDesc& t3 = yamaha(Id::Tyros3, "Tyros 3", "Tyros3", 54, 2, 7, true, false, 272);
    t3.BarMax = 10;
    t3.BarPlusMasterEq = 1;
    t3.Refresh = R::Events;
    yamaha(Id::PSRS910, "PSR-S910", "PSRS910", 59, 2, 4, false, false, 272);
    EffectModelDesc& t4 = yamaha(Id::Tyros4, "Tyros 4", "Tyros4", 62, 2, 7, true, true, 285);
    t4.BarMax = 10;
    t4.BarPlusMasterEq = 1;
    t4.BarPlusVocal = 2;
    t4.Refresh = R::Repaint;
    // The Motif XF moves its bar to a window's place before making it.
    motif(Id::MotifXF, "Motif XF", "MotifXF", 69).BarStepsFirst = true;
    yamaha(Id::PSRS950, "PSR-S950", "PSRS950", 70, 2, 4, false, false, 272);
    // Every Korg Pa model whose part EQ messages the load prepares shares one window.
    t.push_back({Id::KorgPa, "Korg Pa", "KorgPaXXX", {42, 43, 52, 63, 64, 75, 82, 90, 91, 103}, Sw::Korg,
                 {{K::KorgPartEQ}}});
    t.push_back({Id::Integra7, "Roland Integra-7", "RolandIntegra7", {71}, Sw::None, {{K::Integra7PartEQ, 1}}});
    yamaha(Id::Tyros5, "Tyros 5", "Tyros5", 74, 2, 7, true, true, 318).PartOffOnReset = true;
    yamaha(Id::PSRS970, "PSR-S970", "PSRS970", 80, 2, 4, true, true, 318);
    EffectModelDesc& g = yamaha(Id::Genos, "Genos", "Genos", 87, 1, 16, true, true, 358);
    g.PartOffOnReset = true;
    g.MovesInsertions = true;
    g.InsertionButtons = 16;
    EffectModelDesc& sx = yamaha(Id::PSRSX900, "PSR-SX900", "PSRSX900", 97, 1, 6, true, true, 358);
    sx.PartOffOnReset = true;
    sx.MovesInsertions = true;
    sx.InsertionButtons = 8;
    return t;
}

}  // namespace

const std::vector<EffectModelDesc>& EffectModels()
{
    static const std::vector<EffectModelDesc> table = build();
    return table;
}

const EffectModelDesc* EffectModelForCode(uint8_t code)
{
    for (const EffectModelDesc& m : EffectModels())
        for (uint8_t c : m.Codes)
            if (c == code) return &m;
    return nullptr;
}

QString InsertionTitle(const EffectModelDesc& m, int dsp)
{
    using Id = EffectModelId;
    switch (m.Id) {
    case Id::MotifXS:
    case Id::MotifXF:
        return QLatin1String(m.Id == Id::MotifXS ? "Motif-Rack XS Insert " : "Motif XF Insert ") +
               QLatin1Char(dsp % 2 == 0 ? 'A' : 'B');
    case Id::Tyros1: return QStringLiteral("Tyros - DSP") + QString::number(dsp);
    default: break;
    }
    return QString::fromLatin1(m.Name).remove(QLatin1Char(' ')) + QStringLiteral(" - DSP") + QString::number(dsp);
}

QString MotifInsertionPartLabel(int dsp) { return QStringLiteral("Ch. ") + QString::number(dsp / 2 + 1); }

PartMenuShape InsertionPartMenu(const EffectModelDesc& m, int dsp)
{
    using Id = EffectModelId;
    switch (m.Id) {
    case Id::Tyros1:
    case Id::Tyros2: return dsp == 6 ? PartMenuShape{true, true} : PartMenuShape{};
    case Id::Tyros3: return dsp == 7 ? PartMenuShape{true, true} : PartMenuShape{};
    case Id::Tyros4:
    case Id::Tyros5: return PartMenuShape{dsp == 7, false};
    case Id::PSRS970: return PartMenuShape{dsp == 4, false};
    case Id::Genos:
    case Id::PSRSX900: return PartMenuShape{true, false};
    default: return {};
    }
}

QString PartEqTitle(uint8_t code, bool german)
{
    static const struct {
        uint8_t code;
        const char* name;
    } kNames[] = {
        {42, "Korg Pa800"},          {43, "Korg Pa2Xpro"},       {52, "Korg Pa500 Musikant"},
        {63, "Korg MP10 Pro"},       {64, "Korg Pa3X Musikant"}, {75, "Korg Pa900 (Musikant)"},
        {82, "Korg Pa4X Musikant"},  {90, "Korg Pa700"},         {91, "Korg Pa1000 (Musikant)"},
        {103, "Korg Pa5X Musikant"}, {71, "Roland Integra-7"},
    };
    for (const auto& n : kNames)
        if (n.code == code)
            return QLatin1String(n.name) + (german ? QStringLiteral(" - Spuren EQ") : QStringLiteral(" - Part EQ"));
    return {};
}

bool TwoByteEffectType(int msb, int lsb)
{
    switch (msb) {
    case 5: case 6: case 7: case 8: case 98: case 124: return true;
    case 95: case 96: case 97: case 104: return lsb < 32;
    default: return false;
    }
}

}  // namespace vlx
