// The browser of the Korg Pa models with search (Pa4X, Pa5X Musikant, Pa700,
// Pa1000): the opener, the group radios with their own drum test, clicks,
// and the search panel.
#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/browser/GroupedBrowser.h"

#include <algorithm>

namespace vlx {

namespace {

bool searchedRow(int row, qsizetype size) { return row >= 0 && row < size; }

bool searchedHas(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

bool GroupedBrowser::DrumChannelChoice() const
{
    // Channel 10 counts as 9 here. On other channels the current choice decides, so this answer
    // can change after a click.
    return MidiChannel == 9 || Set.searchedDrumChoice(CC00, Patch, false);
}

// ---------------------------------------------------------------------------
// Opening

OpenResult GroupedBrowser::prepareSearched(const OpenRequest& r)
{
    const GroupedSetDesc& d = Set.desc();
    // A strip outside 0 to 15 is served as strip 0, so the index into MidiData stays in range.
    const int s = r.Strip < 0 || r.Strip > 15 ? 0 : r.Strip;
    const TMidiChannelData& ch = m_doc.song().MidiData[size_t(s)];
    // Read through int8_t, a stored 255 becomes -1 and so matches none of the bank numbers tested
    // below.
    const int msb = int8_t(ch.CtrlArray[0].CtrlValue), lsb = int8_t(ch.CtrlArray[32].CtrlValue);
    const int program = ch.Patch;
    const int label = m_out.StripChannel(s) + 1;
    openFrame(s, label, r.SoundName);
    m_german = r.German;
    for (size_t i = 0; i < View.Groups.size(); ++i)
        View.Groups[i].Label = r.German ? d.Groups[i].LabelDe : d.Groups[i].LabelEn;
    Caption = (r.German ? d.OpenerDe : d.OpenerEn) + tr2(r.German, " - Midikanal ", " - midi-channel ") +
              QString::number(label);
    // Every opening closes the search panel at once; its text and hits stay.
    Search.Open = false;
    // Both are reset along with Open: at height 0 RadioMouseUp starts no search, and with Sliding
    // off the next tick is Idle.
    Search.Height = 0;
    Search.Sliding = false;

    const int u = Set.userGroup(), gm = Set.gmGroup();
    // Strip index 9 opens on the kit lists whatever sound it holds; other strips depend on the
    // bank and program read from the song, not on the previous choice.
    View.KitMode = s == 9 || Set.searchedDrumChoice(msb, program, true);
    if (View.KitMode) {
        SaveToRevoicerVisible = false;
        Search.ButtonVisible = false;
        View.Heading = QStringLiteral("Drumsets:");
        View.SoundsHeading = false;
        int g = -1, row = -1;
        if (msb == 120 && u >= 0 && searchedHas(d.UserKitLsbs, lsb) && program >= 0) {
            g = u;
            // The user kits form one list of 128 rows per LSB, starting at LSB 64: LSB 65 with
            // program 3 gives 3 + 1 * 128 = row 131.
            row = program + (lsb - 64) * 128;
        } else {
            // The kit list of the first bank that holds the kit; else the GM/XG kits.
            for (size_t i = 0; i < d.Groups.size() && g < 0; ++i) {
                // The GM bank is passed over here because it is the fallback below; a kit also
                // held by another bank is thus shown in that bank.
                if (d.Groups[i].Kits != GroupKits::Rows || int(i) == gm) continue;
                const int k = Set.exactKit(int(i), msb, lsb, program);
                if (k >= 0) {
                    g = int(i);
                    row = k;
                }
            }
            if (g < 0) {
                g = gm;
                row = Set.exactKit(gm, msb, lsb, program);
                // Without the converter the first GM kit stands for the unknown one.
                if (row < 0 && !r.AutoProgChange && !View.Groups[size_t(gm)].View.Kits.isEmpty()) row = 0;
            }
        }
        // current() indexes Groups without a check, so Current must not become -1.
        View.Current = std::max(0, g);
        CategoryView& v = current();
        v.Shown = CategoryView::Mode::Kits;
        // A computed user kit row can lie past the list's end; it then selects nothing. Row 131 in
        // a list of 128 kits becomes -1.
        v.KitRow = searchedRow(row, v.Kits.size()) ? row : -1;
    } else {
        SaveToRevoicerEnabled = false;
        SaveToRevoicerVisible = Policy.HasSaveToRevoicer && r.RevoicerVisible;
        Search.ButtonVisible = true;
        View.Heading = tr2(r.German, "Kategorien:", "Categories:");
        View.SoundsHeading = true;
        int g = -1, entry = -1;
        // These LSBs belong to the user bank even when it has no such sound: entry is then -1 and
        // the other banks are not searched.
        if (msb == 121 && lsb >= 64 && lsb <= 67 && u >= 0) {
            g = u;
            entry = Set.exactSound(u, msb, lsb, program);
        } else {
            for (size_t i = 0; i < d.Groups.size() && g < 0; ++i) {
                if (int(i) == u || int(i) == gm) continue;
                const int e = Set.exactSound(int(i), msb, lsb, program);
                if (e >= 0) {
                    g = int(i);
                    entry = e;
                }
            }
            if (g < 0) {
                // GM is shown even if it lacks the sound too; entry stays negative and selectFound
                // clears the selection.
                g = gm;
                entry = Set.exactSound(gm, msb, lsb, program);
            }
        }
        View.Current = std::max(0, g);
        current().Shown = CategoryView::Mode::Sounds;
        // selectFound turns the entry's index into a category and a row within it, counting the
        // earlier entries of the same category.
        selectFound(View.Current, entry);
    }
    SoloTick = m_doc.song().MidiData[size_t(s)].Solo;
    return {};
}

// ---------------------------------------------------------------------------
// The group radios

void GroupedBrowser::switchSearched(int g)
{
    if (g < 0 || g >= int(View.Groups.size())) return;
    const GroupedSetDesc& d = Set.desc();
    const int u = Set.userGroup();
    View.Current = g;
    // The mode is worked out anew from the current choice, so a radio press can also change
    // between kit and sound lists.
    View.KitMode = DrumChannelChoice();
    CategoryView& v = current();
    if (View.KitMode) {
        v.Shown = CategoryView::Mode::Kits;
        View.Heading = QStringLiteral("Drumsets:");
        View.SoundsHeading = false;
        // The kit list is filled anew without a selection; the user kits keep
        // theirs while the choice is a user kit.
        if (g != u || !searchedHas(d.UserKitLsbs, CC32)) v.KitRow = -1;
        return;
    }
    v.Shown = CategoryView::Mode::Sounds;
    View.Heading = tr2(m_german, "Kategorien:", "Categories:");
    View.SoundsHeading = true;
    const bool userSound = searchedHas(d.UserSoundLsbs, CC32);
    // Carries the category over by name, since its row can differ between banks: a name at row 3
    // in the source and row 0 here selects row 0. If this bank lacks the name, its selection and
    // sound list are cleared.
    auto matchCategory = [&](int from) {
        const CategoryView& src = View.Groups[size_t(from)].View;
        const QString name = searchedRow(src.CategoryRow, src.Categories.size()) ? src.Categories[src.CategoryRow] : QString();
        const int row = src.CategoryRow < 0 ? -1 : int(v.Categories.indexOf(name));
        if (row < 0) {
            v.CategoryRow = v.SoundRow = -1;
            v.Sounds.clear();
        } else {
            showCategory(g, row);
        }
    };
    if (g == u) {
        // The choice already lives in this bank, so its category and sound selection stay as they
        // are.
        if (userSound) return;
        if (Set.Groups[size_t(u)].FromUserFile) matchCategory(0);  // the Factory bank's category
        else showCategory(u, 0);
        return;
    }
    // Only a choice on a user LSB moves the category across; otherwise the bank reappears with the
    // selection it last had.
    if (userSound && u >= 0) matchCategory(u);
}

void GroupedBrowser::RadioMouseUp(std::function<void()> searched)
{
    if (Search.Height <= 1 || !m_hooks.After) return;
    // The callback uses this browser when it runs, so the browser must still exist then. Text and
    // bank are read at that moment, not at the release.
    m_hooks.After(100, [this, searched = std::move(searched)] {
        // With fewer than three characters the old lines stay and the caller is not told to
        // redraw.
        if (Search.Text.size() <= 2) return;
        runSearch();
        if (searched) searched();
    });
}

void GroupedBrowser::ShowKits(int g)
{
    if (g < 0 || g >= int(View.Groups.size())) return;
    View.Current = g;
    // Kit mode is forced here without the drum test; the next switchSearched decides it again from
    // the choice.
    View.KitMode = true;
    current().Shown = CategoryView::Mode::Kits;
}

// ---------------------------------------------------------------------------
// Clicks

void GroupedBrowser::soundsClickSearched(int row)
{
    const int g = View.Current;
    CategoryView& v = current();
    const SoundGroup& group = Set.Groups[size_t(g)];
    const bool byName = Set.desc().Groups[size_t(g)].FindByName;
    const bool selected = v.CategoryRow >= 0 && searchedRow(row, v.Sounds.size());
    if (byName && !selected) return;  // the user list without a selection: nothing at all
    int entry = -1;
    if (selected && byName) {
        // Sounds of the same name in one category all resolve to the first such entry, though the
        // clicked row is the one marked.
        const QString& name = v.Sounds[row];
        for (size_t i = 0; i < group.Sounds.Entries.size() && entry < 0; ++i)
            if (group.Sounds.Entries[i].CatIndex == v.CategoryRow && group.Sounds.Entries[i].Name == name) entry = int(i);
    } else if (selected) {
        entry = group.entryOf(v.CategoryRow, row);
    }
    if (entry < 0) {
        // Nothing to choose: the button follows the unchanged values and a
        // sounding preview note ends now.
        updateSaveButton();
        EndPreview();
        return;
    }
    v.SoundRow = row;
    const SoundEntry& e = group.Sounds.Entries[size_t(entry)];
    Choose(e.CC00, e.CC32, e.Patch, ClickKind::Sound);
}

// ---------------------------------------------------------------------------
// The search panel

void GroupedBrowser::runSearch()
{
    // Cleared before the length test, so shortening the text below three characters also empties
    // the hits.
    Search.Lines.clear();
    Search.Hits.clear();
    Search.Picked = -1;
    const QString s = Search.Text.toLower();
    if (s.size() < 3) return;
    for (const SoundEntry& e : Set.Groups[size_t(View.Current)].Sounds.Entries) {
        if (!e.Name.toLower().contains(s)) continue;
        Search.Lines << e.Name;
        // Lines and Hits must grow together, as a clicked row indexes Hits. The entries are
        // copies, so they outlast a change of bank.
        Search.Hits.push_back(e);
    }
}

void GroupedBrowser::Btn_SearchClick()
{
    // The slide turns round from the height it has reached.
    Search.Sliding = true;
    if (Search.Open) {
        Search.Open = false;  // text and hits stay
        return;
    }
    Search.Open = true;
    // This must come before the placeholder line is set, because its search clears Lines. Hits
    // stays empty, so a click on the placeholder chooses nothing.
    E_SelectSoundNameChange(QString());
    Search.Lines = {QStringLiteral("    ")};
    Search.Picked = -1;
}

GroupedBrowser::SlideTick GroupedBrowser::SearchPanelTimerTimer()
{
    if (!Search.Sliding) return SlideTick::Idle;
    if (Search.Open) {
        // Opening from 0, fifty ticks reach 250; the next finds 250 > 249, sets 251 and reports
        // Opened.
        if (Search.Height > SearchPanel::kOpenHeight - 2) {
            Search.Sliding = false;
            Search.Height = SearchPanel::kOpenHeight;
            return SlideTick::Opened;
        }
        Search.Height += SearchPanel::kStep;
        return SlideTick::Moved;
    }
    // Steps of 5 down from 251 never meet 0 exactly: they pass 1 and then -4, so anything below 1
    // counts as closed.
    if (Search.Height < 1) {
        Search.Sliding = false;
        return SlideTick::Closed;
    }
    Search.Height -= SearchPanel::kStep;
    return SlideTick::Moved;
}

void GroupedBrowser::E_SelectSoundNameChange(const QString& text)
{
    Search.Text = text;
    runSearch();
}

void GroupedBrowser::SelectedSoundsListClick(int row)
{
    if (row < 0 || row >= int(Search.Hits.size())) return;
    // Copied, so the entry stays valid even if Hits is refilled while the choice is carried out.
    const SoundEntry e = Search.Hits[size_t(row)];
    Search.Picked = row;
    Choose(e.CC00, e.CC32, e.Patch, ClickKind::Sound);
}

// ---------------------------------------------------------------------------
// The label menu

int GroupedBrowser::SaveMenuGroup() const
{
    // The constructor adds one view group per group of the set, so an index valid here also fits
    // the set's descriptions in SaveMenuText.
    return View.Current >= 0 && View.Current < int(View.Groups.size()) ? View.Current : -1;
}

QString GroupedBrowser::SaveMenuText(bool german) const
{
    const int g = SaveMenuGroup();
    if (g < 0) return {};
    const SoundGroupDesc& d = Set.desc().Groups[size_t(g)];
    return german ? d.SaveMenuDe : d.SaveMenuEn;
}

}  // namespace vlx
