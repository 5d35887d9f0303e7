// The Motif browsers' opener and radios. The opener shows the kit lists for
// the tenth strip, MSB 127 and the kit banks 63/32 and 63/40, else the group
// the bank belongs to with the strip's voice selected. A radio never changes
// the choice; it decides what the lists it shows keep selected, by what the
// current choice is (a kit, a Motif voice, a user voice, a GM voice).
#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/YamahaMotif.h"
#include "sounds/browser/GroupedBrowser.h"

namespace vlx {

namespace {

struct MotifBanks {
    bool Es;
    bool kitBank(int lsb) const { return Es ? lsb > 10 : lsb == 32 || lsb == 40; }
    bool userBank(int lsb) const { return lsb >= 8 && lsb <= (Es ? 10 : 11); }
    bool voiceBank(int lsb) const { return Es ? (lsb >= 0 && lsb <= 5) || userBank(lsb) : lsb >= 0 && lsb <= 11; }
};

}  // namespace

OpenResult GroupedBrowser::prepareMotif(const OpenRequest& r)
{
    const GroupedSetDesc& d = Set.desc();
    const bool es = motifModelOfCode(d.Code) == MotifModel::ES;
    const int s = r.Strip < 0 || r.Strip > 15 ? 0 : r.Strip;
    const TMidiChannelData& ch = m_doc.song().MidiData[size_t(s)];
    // The kept bytes: 255 where the strip has no bank select.
    const int msb = ch.CtrlArray[0].CtrlValue, lsb = ch.CtrlArray[32].CtrlValue;
    const int program = ch.Patch;
    const int label = m_out.StripChannel(s) + 1;
    m_german = r.German;
    openFrame(s, label, r.SoundName);
    for (size_t i = 0; i < View.Groups.size(); ++i)
        View.Groups[i].Label = r.German ? d.Groups[i].LabelDe : d.Groups[i].LabelEn;
    const int presets = Set.groupIndex(QStringLiteral("presets"));
    const int user = Set.groupIndex(QStringLiteral("user"));
    const int gm = Set.groupIndex(QStringLiteral("gm"));
    Caption = (r.German ? d.OpenerDe : d.OpenerEn) + QString::number(label);

    View.KitMode = s == 9 || msb == 127 || (msb == 63 && (lsb == 32 || lsb == 40));
    if (View.KitMode) {
        SaveToRevoicerVisible = false;
        View.Heading = QStringLiteral("Drumsets");
        View.SoundsHeading = false;
        View.Groups[size_t(gm)].Shown = false;
        if (!es) Caption = r.German ? d.KitCaptionDe : d.KitCaptionEn;
        int row = -1;
        if (msb == 63 && lsb == 40) {
            View.Current = user;
            // A program past the list names no row.
            row = program >= 0 && program < current().Kits.size() ? program : -1;
        } else {
            View.Current = presets;
            if (msb == 63) row = program >= 0 && program + 1 < current().Kits.size() ? program + 1 : -1;
            else if (msb == 127) row = 0;
            else row = es ? -1 : 0;
        }
        current().Shown = CategoryView::Mode::Kits;
        current().KitRow = row;
    } else {
        SaveToRevoicerEnabled = false;
        SaveToRevoicerVisible = Policy.HasSaveToRevoicer && r.RevoicerVisible;
        View.Heading = tr2(r.German, "Kategorien", "Categories");
        View.SoundsHeading = true;
        View.Groups[size_t(gm)].Shown = true;
        const MotifBanks banks{es};
        if (msb == 63) {
            View.Current = banks.userBank(lsb) ? user : presets;
            current().Shown = CategoryView::Mode::Sounds;
            selectFound(View.Current, Set.findSound(View.Current, msb, int8_t(lsb), program, GroupKeys::LsbProgram));
        } else {
            View.Current = gm;
            CategoryView& v = current();
            v.Shown = CategoryView::Mode::Sounds;
            // Division and remainder toward zero: program -1 shows the first
            // family with no voice selected.
            showCategory(gm, program / 8);
            v.SoundRow = program % 8 >= 0 && program % 8 < v.Sounds.size() ? program % 8 : -1;
        }
    }
    SoloTick = m_doc.song().MidiData[size_t(s)].Solo;
    return {};
}

void GroupedBrowser::switchMotif(int g)
{
    if (g < 0 || g >= int(View.Groups.size())) return;
    const bool es = motifModelOfCode(Set.desc().Code) == MotifModel::ES;
    const MotifBanks banks{es};
    const int presets = Set.groupIndex(QStringLiteral("presets"));
    const int user = Set.groupIndex(QStringLiteral("user"));
    const int gm = Set.groupIndex(QStringLiteral("gm"));
    const int msb = CC00, lsb = CC32;
    if (g == gm) {
        if (MidiIndex == 9) return;
        View.KitMode = false;
        View.SoundsHeading = true;
        View.Heading = tr2(m_german, "Kategorien", "Categories");
        View.Current = gm;
        CategoryView& v = current();
        v.Shown = CategoryView::Mode::Sounds;
        if (msb != 0) {
            v.CategoryRow = v.SoundRow = -1;
            v.Sounds.clear();
        }
        return;
    }
    const bool kitView = MidiIndex == 9 || msb == 127 || (msb == 63 && banks.kitBank(lsb));
    View.KitMode = kitView;
    View.Current = g;
    CategoryView& v = current();
    if (kitView) {
        View.Heading = QStringLiteral("Drumsets");
        View.SoundsHeading = false;
        v.Shown = CategoryView::Mode::Kits;
        // A kit of the other list is not this list's selection.
        const bool own = msb == 63 && lsb == (g == user ? 40 : 32);
        if (!own) v.KitRow = -1;
        return;
    }
    View.Heading = tr2(m_german, "Kategorien", "Categories");
    View.SoundsHeading = true;
    v.Shown = CategoryView::Mode::Sounds;
    if (g == presets) {
        if (!(msb == 63 && banks.voiceBank(lsb))) {
            v.CategoryRow = v.SoundRow = -1;
            v.Sounds.clear();
        }
    } else if (g == user) {
        // The rows stay; only the voice is no longer selected.
        if (!(msb == 63 && banks.userBank(lsb))) v.SoundRow = -1;
    }
}

}  // namespace vlx
