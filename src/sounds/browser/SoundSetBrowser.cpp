#include "sounds/browser/SoundSetBrowser.h"

#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/browser/StripSound.h"

#include <algorithm>

namespace vlx {

namespace {

bool setBrowserRow(int row, qsizetype size) { return row >= 0 && row < size; }

}  // namespace

int FindKitLine(const QStringList& lines, int program)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString& l = lines[i];
        const qsizetype b = l.indexOf(u' ');
        const std::optional<int> n = readListNumber(b < 0 ? l : l.left(b));
        if (n && *n == program) return i;
    }
    return -1;
}

CategoryView::Lists ShownLists(const CategoryView& v)
{
    if (v.Kept) return *v.Kept;
    using Mode = CategoryView::Mode;
    CategoryView::Lists l;
    const bool kits = v.Shown == Mode::Kits;
    l.SoundsHeading = v.SoundsHeading && !kits;
    l.Categories = l.Sounds = v.Shown == Mode::Sounds;
    l.Kits = kits;
    l.Flat = v.Shown == Mode::Flat;
    l.User = v.Shown == Mode::User;
    l.Radios = v.Radios && !kits;
    l.Revoicer = !kits;
    return l;
}

SoundSetBrowser::SoundSetBrowser(const SoundSet& set, SongDocument& doc, IBrowserOutput& out, BrowserHooks hooks)
    : BrowserFrame(doc, out, std::move(hooks), set.desc().Policy), Set(set)
{
    View.Categories = set.Sounds.Categories;
    View.Kits = set.LB_Drums;
    View.User = set.LB_User;
    for (const SoundEntry& e : set.Sounds.Entries) View.Flat << e.Name;
}

// ---------------------------------------------------------------------------
// Opening

OpenResult SoundSetBrowser::Prepare(const OpenRequest& r)
{
    const OpenerSpec& opener = Set.desc().Opener;
    const int s = r.Strip < 0 || r.Strip > 15 ? 0 : r.Strip;
    const TMidiChannelData& d = m_doc.song().MidiData[size_t(s)];
    const int storedMsb = int8_t(d.CtrlArray[0].CtrlValue);
    const int storedLsb = int8_t(d.CtrlArray[32].CtrlValue);
    // A strip on one of the set's kit banks shows the kits on any row, as
    // the names take it for a drum strip.
    const std::vector<int>& kitMsbs = Set.desc().Names.KitMsbs;
    const bool kits = IsDrumStrip(opener.Drums, m_doc.song(), s) ||
                      std::find(kitMsbs.begin(), kitMsbs.end(), storedMsb) != kitMsbs.end();
    const bool userBank = !Set.desc().UserVoiceFile.isEmpty();
    const bool refused = !kits && !opener.AcceptedMsb.empty() &&
                         std::find(opener.AcceptedMsb.begin(), opener.AcceptedMsb.end(), storedMsb) ==
                             opener.AcceptedMsb.end();

    // Steps 1 to 5: the channel comes from the strip's routing, not from a label text.
    m_german = r.German;
    const int label = m_out.StripChannel(s) + 1;
    const bool revoicerEnabled = SaveToRevoicerEnabled;
    openFrame(s, label, r.SoundName);
    const QString prefix = r.German ? opener.CaptionDe : opener.CaptionEn;
    const QString midi = tr2(r.German, " - Midikanal ", " - midi-channel ");

    if (refused) {
        // A bank the set cannot edit: the browser already serves the new
        // strip (channel, index, opening sound and name), so it is shown for
        // it, but its lists, selections and solo box stay as the last opening
        // left them. A set with a user bank tests the bank only after its
        // caption, headings, radios and revoicer button follow the strip.
        if (userBank) {
            CategoryView::Lists lists = ShownLists(View);
            SaveToRevoicerVisible = Policy.HasSaveToRevoicer && r.RevoicerVisible;
            Caption = prefix + midi + QString::number(label);
            View.Heading = r.German ? opener.SoundHeadingDe : opener.SoundHeadingEn;
            View.SoundsHeading = true;
            View.Radios = true;
            // The heading, the radios and the revoicer button follow the new
            // strip; of the lists only those the set's sound view sets before
            // its bank test do, the rest stay as they were shown.
            lists.SoundsHeading = lists.Radios = lists.Revoicer = true;
            if (opener.Refused != RefusedLists::Keep) lists.Kits = false;
            if (opener.Refused == RefusedLists::ShowCategories) lists.Categories = true;
            View.Kept = lists;
        } else {
            SaveToRevoicerEnabled = revoicerEnabled;
        }
        return OpenResult::editNotAllowed(r);
    }
    View.Radios = userBank && !kits;
    View.Kept.reset();

    // Steps 6 to 9.
    const NameQueries names(Set);
    if (kits) {
        Caption = prefix + midi + QString::number(opener.KitChannel10 ? 10 : label);
        SaveToRevoicerVisible = false;
        View.Shown = CategoryView::Mode::Kits;
        View.Heading = r.German ? opener.KitHeadingDe : opener.KitHeadingEn;
        View.SoundsHeading = false;
        const NameKeys kitKeys = opener.KitKeys.value_or(Set.desc().Names.KitKeys);
        View.KitRow = Set.rowOfKit(names.findKitBy(kitKeys, storedMsb, storedLsb, d.Patch));
        if (View.KitRow < 0 && r.AutoProgChange && opener.Kits != KitFallback::None && !View.Kits.isEmpty()) {
            // The event and the kept value alike; opening is no edit of the song,
            // so the unsaved-changes flags stay.
            StripSoundWrite how;
            how.KeepFlags = true;
            const bool msbOnly = opener.Kits == KitFallback::Msb;
            how.Banks = opener.Kits == KitFallback::All0 || msbOnly;
            how.MsbLength = how.LsbLength = -1;
            // A kit of the bank whose kits stand apart stays on that bank.
            const int apart = Set.desc().Names.KitBankApart;
            const int fm = apart >= 0 && storedMsb == apart && !msbOnly ? apart : opener.KitFallbackMsb;
            const int fl = opener.KitFallbackLsb, fp = opener.KitFallbackProgram;
            // The MSB alone: the LSB and the program stay as they are. The
            // program alone goes into the channel record only: the song's
            // program change keeps what it plays until a kit is chosen.
            if (msbOnly) WriteStripSound(m_doc, s, fm, storedLsb, d.Patch, how);
            else if (opener.Kits == KitFallback::Program0) KeepStripProgram(m_doc, s, fp);
            else WriteStripSound(m_doc, s, fm, fl, fp, how);
            // The row of the kit the strip plays now (row 0 when the list lacks it).
            const int msb = how.Banks ? fm : storedMsb, lsb = how.Banks ? fl : storedLsb;
            View.KitRow = std::max(0, Set.rowOfKit(names.findKit(msb, lsb, fp)));
            // The current choice stays the kit read at the opening: OK
            // without a click writes it back, the song keeps its kit.
            openerMovedStrip(how.Banks);
        }
    } else if (userBank && storedMsb == 2) {
        Caption = prefix + midi + QString::number(label);
        SaveToRevoicerEnabled = false;
        SaveToRevoicerVisible = Policy.HasSaveToRevoicer && r.RevoicerVisible;
        View.Shown = CategoryView::Mode::User;
        View.UserChecked = true;
        View.Heading = r.German ? opener.SoundHeadingDe : opener.SoundHeadingEn;
        View.SoundsHeading = true;
        View.Sounds.clear();
        View.CategoryRow = View.SoundRow = View.FlatRow = -1;
        View.UserRow = d.Patch >= 0 && d.Patch < View.User.size() ? d.Patch : -1;
    } else {
        Caption = prefix + midi + QString::number(label);
        SaveToRevoicerEnabled = false;
        SaveToRevoicerVisible = Policy.HasSaveToRevoicer && r.RevoicerVisible;
        View.Shown = CategoryView::Mode::Sounds;
        View.UserChecked = false;
        View.Heading = r.German ? opener.SoundHeadingDe : opener.SoundHeadingEn;
        View.SoundsHeading = true;
        View.UserRow = -1;
        const int found = names.findSound(storedMsb, storedLsb, d.Patch);
        View.Sounds.clear();
        View.CategoryRow = View.SoundRow = View.FlatRow = -1;
        if (found >= 0) {
            const int cat = Set.Sounds.Entries[size_t(found)].CatIndex;
            showCategory(cat);
            int k = 0;
            for (int i = 0; i < found; ++i)
                if (Set.Sounds.Entries[size_t(i)].CatIndex == cat) ++k;
            View.SoundRow = k;
            View.FlatRow = found;
        } else if (r.AutoProgChange && opener.SoundFallbackMsb0) {
            const StripSound now = ReadStripSound(m_doc.song(), s);
            const bool lsb0 = opener.SoundFallbackLsb0;
            // The window shows no sound chosen: the current choice stays the
            // sound read at the opening, so OK without a click writes it back.
            openerMovesStrip(s, 0, now.Lsb < 0 || lsb0 ? 0 : now.Lsb, d.Patch);
        }
    }
    // Step 10.
    SoloTick = m_doc.song().MidiData[size_t(s)].Solo;
    return {};
}

// ---------------------------------------------------------------------------
// List clicks

void SoundSetBrowser::showCategory(int row)
{
    View.CategoryRow = setBrowserRow(row, View.Categories.size()) ? row : -1;
    View.Sounds = View.CategoryRow < 0 ? QStringList() : Set.soundsOf(View.CategoryRow);
    if (Set.desc().DoubleAmpersand) {
        // The list shows "Rock&&Roll" for "Rock&Roll"; the table keeps the name.
        for (QString& n : View.Sounds) {
            const qsizetype amp = n.indexOf(u'&');
            if (amp >= 0) n.insert(amp, u'&');
        }
    }
    View.SoundRow = -1;
}

void SoundSetBrowser::LB_CategoriesClick(int row) { showCategory(row); }

void SoundSetBrowser::LB_SoundsClick(int row)
{
    if (View.CategoryRow < 0 || !setBrowserRow(row, View.Sounds.size())) return;
    View.SoundRow = row;
    int entry = -1;
    if (Policy.FindByName) {
        // The first sound of that name in the category, whichever row of that name was clicked.
        const QString& name = View.Sounds[row];
        const auto& e = Set.Sounds.Entries;
        for (size_t i = 0; i < e.size() && entry < 0; ++i)
            if (e[i].CatIndex == View.CategoryRow && e[i].Name == name) entry = int(i);
    } else {
        entry = Set.entryOf(View.CategoryRow, row);
    }
    if (entry < 0) return;
    const SoundEntry& e = Set.Sounds.Entries[size_t(entry)];
    Choose(e.CC00, e.CC32, e.Patch, ClickKind::Sound);
}

void SoundSetBrowser::LB_DrumsClick(int row)
{
    // A kit outside the set's kit programs is no choice at all.
    if (!Set.kitRowSelectable(row)) return;
    View.KitRow = row;
    // A kit line that did not read names no kit: the click does nothing.
    const KitRecord* k = Set.kitChosenAt(row);
    if (!k) return;
    Choose(k->CC00, k->CC32, k->Patch, ClickKind::Kit);
}

void SoundSetBrowser::LB_UserClick(int row)
{
    if (!setBrowserRow(row, View.User.size())) return;
    View.UserRow = row;
    // The keyboards' user bank click plays the voice but leaves the
    // save-to-revoicer button as the last factory click set it.
    const bool revoicer = SaveToRevoicerEnabled;
    Choose(2, 0, row, ClickKind::Sound);
    SaveToRevoicerEnabled = revoicer;
}

void SoundSetBrowser::RB_GM2MouseDown()
{
    if (View.User.isEmpty()) return;
    View.Shown = CategoryView::Mode::Sounds;
    View.UserChecked = false;
    View.Kept.reset();
    // A user voice is current: no factory sound is.
    if (CC00 == 2) {
        View.CategoryRow = View.SoundRow = -1;
        View.Sounds.clear();
    }
}

void SoundSetBrowser::RB_UserMouseDown()
{
    if (View.User.isEmpty()) return;
    if (CC00 != 2) View.UserRow = -1;
    View.Shown = CategoryView::Mode::User;
    View.UserChecked = true;
    View.Kept.reset();
}

void SoundSetBrowser::LB_FlatClick(int row)
{
    if (!setBrowserRow(row, qsizetype(Set.Sounds.Entries.size()))) return;
    View.FlatRow = row;
    const SoundEntry& e = Set.Sounds.Entries[size_t(row)];
    Choose(e.CC00, e.CC32, e.Patch, ClickKind::Sound);
}

void SoundSetBrowser::ListKeyUp(BrowserList list, int row)
{
    if (!Policy.KeyReleaseChooses) return;
    switch (list) {
    case BrowserList::Categories: LB_CategoriesClick(row); break;
    case BrowserList::Sounds: LB_SoundsClick(row); break;
    case BrowserList::Kits: LB_DrumsClick(row); break;
    case BrowserList::Flat: LB_FlatClick(row); break;
    case BrowserList::User: LB_UserClick(row); break;
    }
}

}  // namespace vlx
