// The bank radios of the Roland synthesizer sets. A radio never changes the
// choice and sends nothing; it decides what the newly shown lists select:
// - Integra-7: a drum part shows the bank's kits (no row selected), any
//   other strip the bank's tones, even where the opener showed kits. A tone
//   bank takes the category of the same name from the bank the choice lives
//   in; the user bank keeps its lists only for a PCM or synth user tone.
// - Juno-Stage: the category comes from the bank the choice lives in; an SRX
//   sound (a bank never shown) leaves no selection.
// - fantom XR: a bank keeps its selection only while the choice is one of
//   its own sounds or kits.
#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/browser/GroupedBrowser.h"

#include <array>

namespace vlx {

namespace {

bool rolandRowOk(int row, qsizetype size) { return row >= 0 && row < size; }

// The Integra-7 tone bank a held choice carries its category from: only the
// banks of the module's listed tones. An LSB no tone list uses (87/5, 95/80)
// belongs to none, even where the opener shows that bank's lists for it.
const char* integraCarryBank(int msb, int lsb)
{
    if ((msb == 87 && lsb >= 64 && lsb <= 70) || (msb == 97 && lsb >= 0 && lsb <= 3)) return "pcm";
    if ((msb == 89 && (lsb == 64 || lsb == 65 || (lsb >= 96 && lsb <= 100))) || (msb == 95 && lsb >= 64 && lsb <= 72))
        return "supernatural";
    if (msb == 93) return "srx";
    if (msb == 121) return "gm2";
    return nullptr;
}

}  // namespace

void GroupedBrowser::clearSounds(int g)
{
    CategoryView& v = View.Groups[size_t(g)].View;
    v.CategoryRow = v.SoundRow = -1;
    v.Sounds.clear();
    if (View.Groups[size_t(g)].Structure) fillGm2Capitals(g, -1);
}

void GroupedBrowser::switchRoland(int g)
{
    const GroupedSetDesc& d = Set.desc();
    if (g < 0 || g >= int(View.Groups.size()) || !View.Groups[size_t(g)].Shown) return;
    const SoundGroupDesc& gd = d.Groups[size_t(g)];
    const int strip = int(MidiIndex) < 16 ? int(MidiIndex) : 0;
    const int msb = CC00, lsb = CC32;

    if (d.SwitchRule == GroupSwitchRule::Integra7) {
        // The radios go by the drum part alone: the tenth strip without one
        // gets the bank's tones.
        const bool drumPart = m_doc.song().MidiData[size_t(strip)].DrumPart != 0;
        if (drumPart) {
            if (View.Groups[size_t(g)].View.Kits.isEmpty()) return;
            const SoundGroup& sg = Set.Groups[size_t(g)];
            View.Groups[size_t(g)].View.Kits = sg.RadioKitNames.isEmpty() ? sg.KitNames : sg.RadioKitNames;
            View.KitMode = true;
            View.Current = g;
            current().Shown = CategoryView::Mode::Kits;
            current().KitRow = -1;
            return;
        }
        if (View.KitMode) {
            View.KitMode = false;
            View.Heading = tr2(m_german, "Kategorien", "Categories");
            View.SoundsHeading = true;
        }
        View.Current = g;
        current().Shown = CategoryView::Mode::Sounds;
        if (!gd.UserBlocks.empty()) {
            // PCM user tones (87/0-1) and synth user tones (95/0-3) keep the user lists.
            static const std::array<std::array<int, 3>, 2> keep{{{87, 0, 1}, {95, 0, 3}}};
            bool kept = false;
            for (const auto& k : keep) kept = kept || (msb == k[0] && lsb >= k[1] && lsb <= k[2]);
            if (!kept) clearSounds(g);
            return;
        }
        const char* bank = integraCarryBank(msb, lsb);
        const int owner = bank ? Set.groupIndex(QString::fromUtf8(bank)) : -1;
        if (owner < 0 || owner == g || !d.Groups[size_t(owner)].UserBlocks.empty()) return;
        const CategoryView& src = View.Groups[size_t(owner)].View;
        if (!rolandRowOk(src.CategoryRow, src.Categories.size())) return;
        const int row = int(current().Categories.indexOf(src.Categories[src.CategoryRow]));
        if (row < 0) clearSounds(g);
        else showCategory(g, row);
        return;
    }

    if (!View.offered(g)) return;
    View.Current = g;
    CategoryView& v = current();
    if (View.KitMode) {
        v.Shown = CategoryView::Mode::Kits;
        bool own = false;
        for (const KitRecord& k : Set.Groups[size_t(g)].Kits)
            own = own || (int8_t(k.CC00) == msb && int8_t(k.CC32) == lsb);
        // A kit of another list is not this list's selection.
        if (d.SwitchRule == GroupSwitchRule::JunoStage ? kitGroupOfChoice() != g : !own) v.KitRow = -1;
        return;
    }
    v.Shown = CategoryView::Mode::Sounds;
    const int owner = Set.groupOf(msb, lsb);

    if (d.SwitchRule == GroupSwitchRule::FantomXr) {
        // A bank with categories retitles their heading; the card list shows its own.
        if (!View.Groups[size_t(g)].Flat) View.Heading = tr2(m_german, "Kategorien", "Categories");
        if (gd.Gm2Source) View.VariationsHeading = tr2(m_german, "Variationen", "Variations");
        View.OpenedSoundsLabel.clear();
        View.SoundsLabelHidden = false;
        if (View.Groups[size_t(g)].Flat && v.CategoryRow < 0) showCategory(g, 0);
        const bool own = gd.Gm2Source ? msb == 121 : owner == g;
        if (own) return;
        // The presets and the GM2 tones lose their category; the user and
        // card lists keep their items without a selected sound.
        if (gd.Gm2Source || gd.Token == QLatin1String("presets")) clearSounds(g);
        else v.SoundRow = -1;
        return;
    }

    // Juno-Stage.
    if (owner == g) return;
    if (owner >= 0 && !View.Groups[size_t(owner)].Shown) {
        clearSounds(g);
        return;
    }
    if (owner < 0) {
        // A choice of no bank: the GM2 list is filled anew for its category.
        if (gd.Token == QLatin1String("gm2")) showCategory(g, v.CategoryRow);
        return;
    }
    const CategoryView& src = View.Groups[size_t(owner)].View;
    int row = -1;
    if (rolandRowOk(src.CategoryRow, src.Categories.size())) {
        const QString& name = src.Categories[src.CategoryRow];
        const Qt::CaseSensitivity cs = d.CarryIgnoresCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (qsizetype i = 0; i < v.Categories.size() && row < 0; ++i)
            if (v.Categories[i].compare(name, cs) == 0) row = int(i);
    }
    if (row < 0) clearSounds(g);
    else showCategory(g, row);
}

// The S90 and S90 ES: a list keeps what it shows while the choice is one of
// its own voices (or kits); otherwise it keeps no selection. The GM list
// keeps its family for a GM voice only; the drum strip has no GM list.
void GroupedBrowser::switchS90(int g)
{
    if (g < 0 || g >= int(View.Groups.size()) || !View.offered(g)) return;
    const int user = Set.groupIndex(QStringLiteral("user"));
    const int gm = Set.groupIndex(QStringLiteral("gm"));
    const int msb = CC00, lsb = CC32;
    if (View.KitMode) {
        if (g == gm) return;
        View.Current = g;
        CategoryView& v = current();
        v.Shown = CategoryView::Mode::Kits;
        if (!(msb == 63 && lsb == (g == user ? 40 : 32))) v.KitRow = -1;
        return;
    }
    View.Current = g;
    CategoryView& v = current();
    v.Shown = CategoryView::Mode::Sounds;
    // A voice of the list's own bank: one of its entries has the choice's bank.
    auto ownBank = [&](int group) {
        if (msb != 63) return false;
        for (const SoundEntry& e : Set.Groups[size_t(group)].Sounds.Entries)
            if (e.CC00 == msb && e.CC32 == lsb) return true;
        return false;
    };
    if (g == gm) {
        if (msb != 0) clearSounds(g);
    } else if (g == user) {
        // The rows stay; only the voice is no longer selected.
        if (!ownBank(user)) v.SoundRow = -1;
    } else {
        // Any of the model's own voices keeps the preset lists.
        bool own = false;
        for (size_t k = 0; k < Set.Groups.size() && !own; ++k)
            own = int(k) != gm && ownBank(int(k));
        if (!own) clearSounds(g);
    }
}

}  // namespace vlx

namespace vlx {

// The Korg Kronos radios. The strip is in kit mode while the choice is a GM2
// kit (MSB 120) or the strip plays on MIDI channel 10; Presets and GM2 then
// show their kit list without a selection, User shows none. In sound mode a
// list takes the category of the same name from the bank the choice lives
// in, as each radio says below; the choice itself never changes.
void GroupedBrowser::switchKronos(int g)
{
    if (g < 0 || g >= int(View.Groups.size()) || !View.offered(g)) return;
    const int presets = Set.groupIndex(QStringLiteral("presets"));
    const int gm2 = Set.groupIndex(QStringLiteral("gm2"));
    const int user = Set.groupIndex(QStringLiteral("user"));
    View.KitMode = CC00 == 120 || MidiChannel == 9;
    View.Current = g;
    CategoryView& v = current();
    if (View.KitMode) {
        v.Shown = CategoryView::Mode::Kits;
        v.KitRow = -1;
        return;
    }
    v.Shown = CategoryView::Mode::Sounds;
    auto carryFrom = [&](int from) {
        const CategoryView& src = View.Groups[size_t(from)].View;
        const int row = rolandRowOk(src.CategoryRow, src.Categories.size())
                            ? int(v.Categories.indexOf(src.Categories[src.CategoryRow]))
                            : -1;
        if (row < 0) clearSounds(g);
        else showCategory(g, row);
    };
    const bool userSound = CC00 == 0 && CC32 >= 7;
    const bool presetSound = CC00 == 0 && CC32 < 7;
    const bool gm2Sound = CC00 == 121;
    if (g == presets) {
        if (userSound) carryFrom(user);
        else if (gm2Sound) carryFrom(gm2);
        else if (!presetSound) clearSounds(g);
    } else if (g == gm2) {
        if (userSound) carryFrom(user);
    } else if (g == user) {
        if (presetSound) carryFrom(presets);
        else if (gm2Sound) carryFrom(gm2);
        else showCategory(g, 0);
    }
}

}  // namespace vlx
