// A bank of a multi-bank set whose sounds keep the General MIDI order (the
// fantom XR's GM2 bank): the sixteen families, the eight capital tones of
// the family and the variations of the chosen capital tone, as the
// GM-structure sets show them.
#include "sounds/browser/GroupedBrowser.h"

namespace vlx {

namespace {

bool gm2ListRow(int row, qsizetype size) { return row >= 0 && row < size; }

}  // namespace

std::vector<int> GroupedBrowser::gm2Row(int g, int program) const
{
    std::vector<int> rows;
    const auto& e = Set.Groups[size_t(g)].Sounds.Entries;
    for (size_t i = 0; i < e.size(); ++i)
        if (int(e[i].Patch) == program) rows.push_back(int(i));
    return rows;
}

void GroupedBrowser::fillGm2Capitals(int g, int category)
{
    GmStructureView& v = View.Gm2;
    v.CapitalTones.clear();
    v.Variations.clear();
    v.CapitalRow = v.VariationRow = -1;
    v.CategoryRow = gm2ListRow(category, v.Categories.size()) ? category : -1;
    if (v.CategoryRow < 0) return;
    const auto& e = Set.Groups[size_t(g)].Sounds.Entries;
    for (int p = 8 * category; p < 8 * category + 8; ++p) {
        const std::vector<int> rows = gm2Row(g, p);
        v.CapitalTones << (rows.empty() ? QString() : e[size_t(rows.front())].Name);
    }
}

void GroupedBrowser::selectGm2(int g, int program, int lsb)
{
    if (program < 0 || program > 127) {
        fillGm2Capitals(g, -1);
        return;
    }
    fillGm2Capitals(g, program / 8);
    GmStructureView& v = View.Gm2;
    v.CapitalRow = program % 8;
    const auto& e = Set.Groups[size_t(g)].Sounds.Entries;
    for (int i : gm2Row(g, program)) {
        if (v.VariationRow < 0 && int(int8_t(e[size_t(i)].CC32)) == int(int8_t(lsb))) v.VariationRow = int(v.Variations.size());
        v.Variations << e[size_t(i)].Name;
    }
}

void GroupedBrowser::LB_CapitalTonesClick(int row)
{
    if (!View.structureShown()) return;
    const int g = View.Current;
    GmStructureView& v = View.Gm2;
    if (v.CategoryRow < 0 || !gm2ListRow(row, v.CapitalTones.size())) return;
    const int program = 8 * v.CategoryRow + row;
    const std::vector<int> rows = gm2Row(g, program);
    if (rows.empty()) return;
    const SoundEntry& capital = Set.Groups[size_t(g)].Sounds.Entries[size_t(rows.front())];
    selectGm2(g, program, capital.CC32);
    v.VariationRow = 0;
    // The capital tone is heard (or kept for playback) at once; the revoicer
    // button waits for a variation.
    CC00 = int8_t(capital.CC00);
    CC32 = int8_t(capital.CC32);
    Patch = int8_t(program);
    if (Policy.WritesAtOnce) UpdateMSB_LSB_PC();
    SendMSB_LSB_PC(CC00, CC32, Patch, Policy.Sounds);
}

void GroupedBrowser::LB_VariationsClick(int row)
{
    if (!View.structureShown()) return;
    const int g = View.Current;
    GmStructureView& v = View.Gm2;
    if (v.CategoryRow < 0 || v.CapitalRow < 0) return;
    const std::vector<int> rows = gm2Row(g, 8 * v.CategoryRow + v.CapitalRow);
    if (!gm2ListRow(row, qsizetype(rows.size()))) return;
    v.VariationRow = row;
    const SoundEntry& e = Set.Groups[size_t(g)].Sounds.Entries[size_t(rows[size_t(row)])];
    Choose(e.CC00, e.CC32, e.Patch, ClickKind::Sound);
    Policy.LsbSilentAfterOk = Set.desc().LsbOffAfterOkOn120 && CC00 == 120;
}

}  // namespace vlx
