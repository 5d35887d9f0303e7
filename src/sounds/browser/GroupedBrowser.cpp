#include "sounds/browser/GroupedBrowser.h"

#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/RolandGrouped.h"
#include "sounds/YamahaArranger.h"
#include "sounds/YamahaMotif.h"
#include "sounds/browser/StripSound.h"

#include <algorithm>

namespace vlx {

namespace {

bool groupedRow(int row, qsizetype size) { return row >= 0 && row < size; }

}  // namespace

bool GroupedView::offered(int g) const
{
    if (g < 0 || g >= int(Groups.size()) || !Groups[size_t(g)].Shown) return false;
    return !KitMode || Groups[size_t(g)].KitListAlways || !Groups[size_t(g)].View.Kits.isEmpty();
}

QString GroupedView::categoriesLabel() const
{
    const bool flat = !KitMode && Current >= 0 && Current < int(Groups.size()) && Groups[size_t(Current)].Flat;
    return flat ? QStringLiteral("Sounds") : Heading;
}

bool GroupedView::soundsLabelShown() const
{
    if (KitMode || structureShown() || SoundsLabelHidden) return false;
    return Current < 0 || Current >= int(Groups.size()) || !Groups[size_t(Current)].Flat;
}

QString GroupedView::soundsLabel() const
{
    if (!OpenedSoundsLabel.isEmpty() || Current < 0 || Current >= int(Groups.size())) return OpenedSoundsLabel;
    return Groups[size_t(Current)].SoundsLabel;
}

QString GroupedView::capitalTonesLabel(bool german)
{
    return tr2(german, "Grund-Sounds", "Capital tones:");
}

QString GroupedView::variationsLabel(bool german) const
{
    return VariationsHeading.isEmpty() ? tr2(german, "Variationen", "Variations:") : VariationsHeading;
}

GroupedSendPath::GroupedSendPath(IBrowserOutput& out, const BrowserHooks& hooks, bool queued)
    : Queue(queued ? std::make_unique<YamahaSendQueue>(hooks.After) : nullptr),
      Queued(queued ? std::make_unique<QueuedBrowserOutput>(out, *Queue) : nullptr),
      Out(queued ? static_cast<IBrowserOutput&>(*Queued) : out)
{
}

GroupedBrowser::GroupedBrowser(const GroupedSet& set, SongDocument& doc, IBrowserOutput& out, BrowserHooks hooks)
    : GroupedSendPath(out, hooks, bool(set.desc().Arranger)),
      BrowserFrame(doc, GroupedSendPath::Out, [this, &set, hooks]() mutable {
          if (!set.desc().Arranger) return hooks;
          // The gap between two preview notes is a step of the send queue, never a sleep.
          YamahaSendQueue* q = Queue.get();
          hooks.Wait = [q](int ms) { q->Gap(ms); };
          // The drum editors follow a kit through the extras; each of the
          // second and third editor forced to channel 10 hears it there.
          // Without the extras' hook the window's own drum editor hooks serve.
          auto auditioned = hooks.KitAuditioned;
          auto forced = hooks.ForcedToChannel10;
          hooks.KitAuditioned = [this, auditioned, forced](int channel, int msb, int lsb, int program) {
              if (Yamaha && Yamaha->DrumEditorsFollow) {
                  m_channel10Copies = Yamaha->DrumEditorsFollow(channel, msb, lsb, program);
              } else {
                  if (auditioned) auditioned(channel, msb, lsb, program);
                  m_channel10Copies = forced ? std::max(0, forced(channel)) : 0;
              }
              if (m_channel10Copies > 1 && m_out.CanSendNow(MidiIndex, Policy.VstAtOnce)) {
                  for (int i = 1; i < m_channel10Copies; ++i) {
                      m_out.Send(MidiIndex, 0xB9, 0, uint8_t(msb & 0x7F));
                      m_out.Send(MidiIndex, 0xB9, 32, uint8_t(lsb & 0x7F));
                      m_out.Send(MidiIndex, 0xC9, uint8_t(program & 0x7F), 0);
                  }
              }
          };
          hooks.ForcedToChannel10 = [this](int) { return m_channel10Copies > 0; };
          return hooks;
      }(), [&set] {
          FramePolicy p;
          p.WritesAtOnce = !set.desc().WritesAtOk;
          p.SoloAtOnce = true;
          p.Sounds = p.Kits = MessageSet::MsbLsbProgram;
          if (set.desc().CancelKitsByMsb) p.CancelKitMsbs = set.desc().DrumMsbs;
          if (set.desc().MotifRules) {
              const std::optional<MotifModel> m = motifModelOfCode(set.desc().Code);
              p.OkThirdKitUnquoted = m && *m != MotifModel::ES;
          }
          if (set.desc().SearchedBanks) {
              // Sounds and hits are heard with one note 48 at a time; a kit
              // is not previewed (the drum editors show its notes instead).
              p.Preview.SoundNote = 48;
              p.Preview.Single = true;
          }
          if (set.desc().Arranger) {
              p.FindByName = false;
              if (yamahaArrangerPreviews(set.desc().Code)) {
                  // One note at a time: 48 for a voice, 38 for a kit.
                  p.Preview.SoundNote = 48;
                  p.Preview.KitNote = 38;
                  p.Preview.Single = true;
              }
          }
          return p;
      }()),
      Set(set)
{
    if (set.desc().Arranger) {
        Yamaha = std::make_unique<YamahaExtras>(*this, *Queue);
        // A voice with effects writes the strip's sound controllers and sends too.
        VisitControllers.assign(YamahaOpening::kControllers.begin(), YamahaOpening::kControllers.end());
    }
    for (size_t i = 0; i < set.Groups.size(); ++i) {
        const SoundGroupDesc& d = set.desc().Groups[i];
        GroupedView::Group g;
        g.Token = d.Token;
        g.Label = d.LabelEn;
        g.Shown = d.Shown;
        g.Structure = d.Gm2Source;
        if (!d.SoundsLabel.isEmpty()) g.SoundsLabel = d.SoundsLabel;
        g.Flat = d.Flat;
        if (const YamahaArrangerDesc* a = set.desc().Arranger.get())
            g.KitListAlways = a->CustomKits && d.Token == a->CustomKitGroup;
        if (g.Structure) View.Gm2.Categories = set.Groups[i].Sounds.Categories;
        g.View.Categories = set.Groups[i].Sounds.Categories;
        g.View.Kits = set.Groups[i].KitNames;
        View.Groups.push_back(std::move(g));
        if (d.Flat) showCategory(int(i), 0);
    }
}

void GroupedBrowser::showCategory(int g, int row)
{
    CategoryView& v = View.Groups[size_t(g)].View;
    v.CategoryRow = groupedRow(row, v.Categories.size()) ? row : -1;
    v.Sounds = v.CategoryRow < 0 ? QStringList() : Set.Groups[size_t(g)].soundsOf(v.CategoryRow);
    v.SoundRow = -1;
}

void GroupedBrowser::selectFound(int g, int entry)
{
    CategoryView& v = View.Groups[size_t(g)].View;
    if (entry < 0) {
        if (View.Groups[size_t(g)].Flat) {
            showCategory(g, 0);  // the whole list stays, nothing selected
            return;
        }
        v.CategoryRow = v.SoundRow = -1;
        v.Sounds.clear();
        return;
    }
    const auto& e = Set.Groups[size_t(g)].Sounds.Entries;
    const int cat = e[size_t(entry)].CatIndex;
    showCategory(g, cat);
    int k = 0;
    for (int i = 0; i < entry; ++i)
        if (e[size_t(i)].CatIndex == cat) ++k;
    v.SoundRow = k;
}

int GroupedBrowser::kitGroupOfChoice() const
{
    if (Set.desc().KitsFromKitTable) return Set.kitGroup(CC00 == 120 ? GroupKits::Gm2 : GroupKits::Kronos);
    if (Set.kitGroup(GroupKits::Rows) >= 0) return Set.rowsKitGroup(CC00, CC32);
    const int u = Set.kitGroup(GroupKits::User);
    return CC32 == 64 && u >= 0 ? u : Set.kitGroup(GroupKits::Factory);
}

// ---------------------------------------------------------------------------
// Opening

OpenResult GroupedBrowser::Prepare(const OpenRequest& r)
{
    if (Set.desc().SearchedBanks) return prepareSearched(r);
    if (Set.desc().MotifRules) return prepareMotif(r);
    if (Yamaha) return prepareArranger(r);
    const GroupedSetDesc& d = Set.desc();
    const int s = r.Strip < 0 || r.Strip > 15 ? 0 : r.Strip;
    const TMidiChannelData& ch = m_doc.song().MidiData[size_t(s)];
    const int msb = int8_t(ch.CtrlArray[0].CtrlValue), lsb = int8_t(ch.CtrlArray[32].CtrlValue);
    const int program = ch.Patch;
    const int label = m_out.StripChannel(s) + 1;
    const bool kits = Set.isDrumStrip(m_doc.song(), s);
    m_german = r.German;
    openFrame(s, label, r.SoundName);
    for (size_t i = 0; i < View.Groups.size(); ++i)
        View.Groups[i].Label = r.German ? d.Groups[i].LabelDe : d.Groups[i].LabelEn;
    Caption = (r.German ? d.OpenerDe : d.OpenerEn) + tr2(r.German, " - Midikanal ", " - midi-channel ") +
              QString::number(label);

    View.KitMode = kits;
    Policy.LsbSilentAfterOk = d.LsbOffAfterOkOn120 && msb == 120;
    if (View.KitMode) {
        SaveToRevoicerVisible = false;
        View.Heading = QStringLiteral("Drumsets");
        View.SoundsHeading = false;
        if (!d.KitCaptionDe.isEmpty()) Caption = r.German ? d.KitCaptionDe : d.KitCaptionEn;
        int g = -1, row = -1;
        if (Set.kitGroup(GroupKits::Rows) >= 0) {
            g = Set.rowsKitGroup(msb, lsb);
            row = Set.rowsKitRow(g, msb, lsb, program);
            // The opener builds the bank's kit list anew, under its own names.
            if (g >= 0) View.Groups[size_t(g)].View.Kits = Set.Groups[size_t(g)].KitNames;
            if (g < 0) g = View.offered(View.Current) && !View.Groups[size_t(View.Current)].View.Kits.isEmpty()
                               ? View.Current
                               : Set.kitGroup(GroupKits::Rows);
            if (row < 0 && d.KitOpenerFallback && r.AutoProgChange && !Set.Groups[size_t(g)].Kits.empty()) {
                // The kit the window selects is the kit the strip plays: the
                // data bytes alone, a switched-off bank select stays off. The
                // current choice stays the kit read at the opening: OK without
                // a click writes it back, the song keeps its kit.
                const KitRecord& k0 = Set.Groups[size_t(g)].Kits.front();
                openerMovesStrip(s, k0.CC00, k0.CC32, k0.Patch);
                row = 0;
            }
        } else if (d.KitsFromKitTable) {
            if (msb == 120) {
                g = Set.kitGroup(GroupKits::Gm2);
                row = Set.gm2KitRow(g, program);
            } else {
                g = Set.kitGroup(GroupKits::Kronos);
                row = kronos::GetDrumKitIndex(int8_t(msb), int8_t(lsb), int8_t(program));
            }
        } else {
            const int u = Set.kitGroup(GroupKits::User);
            const bool userKit = u >= 0 && std::find(d.UserKitLsbs.begin(), d.UserKitLsbs.end(), lsb) != d.UserKitLsbs.end();
            if (userKit) {
                g = u;
                row = groupedRow(program, View.Groups[size_t(u)].View.Kits.size()) ? program : -1;
            } else {
                g = Set.kitGroup(GroupKits::Factory);
                // A set without a factory kit list shows its first bank's, nothing selected.
                const bool xg = g >= 0 && d.Groups[size_t(g)].XgFirstRow >= 0 && msb == 127;
                row = g < 0 ? -1 : xg ? Set.xgKitRow(g, program) : Set.factoryKitRow(g, program);
            }
        }
        View.Current = std::max(0, g);
        CategoryView& v = current();
        v.Shown = CategoryView::Mode::Kits;
        v.KitRow = row;
        const GroupKits kind = d.Groups[size_t(View.Current)].Kits;
        if (row < 0 && r.AutoProgChange && (kind == GroupKits::Factory || kind == GroupKits::Kronos) &&
            !Set.Groups[size_t(View.Current)].Kits.empty()) {
            // The kit the window selects is the kit the strip plays: row 0's
            // bank and program, in the events and the kept values alike; the
            // current choice stays the opening kit.
            const KitRecord& k0 = Set.Groups[size_t(View.Current)].Kits.front();
            openerMovesStrip(s, k0.CC00, k0.CC32, k0.Patch);
            v.KitRow = 0;
        }
    } else {
        SaveToRevoicerEnabled = false;
        SaveToRevoicerVisible = Policy.HasSaveToRevoicer && r.RevoicerVisible;
        if (d.KeptHeadingDe.isEmpty()) View.Heading = tr2(r.German, "Kategorien", "Categories");
        else if (View.Heading.isEmpty() || !View.SoundsHeading)
            // First shown, or after the kit view: the window's own heading.
            View.Heading = r.German ? d.KeptHeadingDe : d.KeptHeadingEn;
        View.SoundsHeading = true;
        if (std::find(d.RefusedMsbs.begin(), d.RefusedMsbs.end(), msb) != d.RefusedMsbs.end()) {
            // A sound the window cannot edit: the browser serves the strip and
            // its caption names it, but the window goes away for the message;
            // the bank radio, lists, selections and solo box stay as they were.
            return OpenResult::notEditable(r, r.German ? d.RefusedDe : d.RefusedEn, true);
        }
        int g = Set.groupOf(msb, lsb);
        const bool search = g >= 0 && d.Groups[size_t(g)].Shown;
        if (!search && d.OtherBankKeepsView) {
            // No group holds the bank: the radio that is on, the lists and
            // their selections stay as the last opening left them.
            SoloTick = ch.Solo;
            return {};
        }
        if (!search) g = 0;
        View.Current = g;
        CategoryView& v = current();
        v.Shown = CategoryView::Mode::Sounds;
        int found = search ? Set.findSound(g, msb, lsb, program, d.Groups[size_t(g)].OpenerKeys) : -1;
        if (found < 0 && search && d.Groups[size_t(g)].Gm2Source && r.AutoProgChange) {
            // A variation the program lacks: the strip moves to the capital tone (LSB 0).
            const int capital = Set.findSound(g, msb, 0, program, GroupKeys::LsbProgram);
            if (capital >= 0) {
                // The current choice stays the variation read at the opening.
                openerMovesStrip(s, msb, 0, program);
                found = capital;
            }
        }
        selectFound(g, found);
        if (View.Groups[size_t(g)].Structure)
            selectGm2(g, program, int8_t(m_doc.song().MidiData[size_t(s)].CtrlArray[32].CtrlValue));
        if (d.SwitchRule == GroupSwitchRule::FantomXr) titleFantomOpening(g);
    }
    SoloTick = m_doc.song().MidiData[size_t(s)].Solo;
    return {};
}

// The fantom XR opening titles its lists by the bank it shows: the GM2
// tones under "Kategorien" and "Variationen", the presets' sounds under
// "Sounds", the user patches without a heading over their sounds. The
// category heading of the other banks stays as the window showed it.
void GroupedBrowser::titleFantomOpening(int g)
{
    const SoundGroupDesc& gd = Set.desc().Groups[size_t(g)];
    View.OpenedSoundsLabel.clear();
    View.SoundsLabelHidden = false;
    if (gd.Gm2Source) {
        View.Heading = tr2(m_german, "Kategorien", "Categories");
        View.VariationsHeading = tr2(m_german, "Variationen", "Variations");
    } else if (gd.Token == QLatin1String("presets")) {
        View.OpenedSoundsLabel = QStringLiteral("Sounds");
    } else {
        View.SoundsLabelHidden = true;
    }
}

// ---------------------------------------------------------------------------
// The radio buttons and the lists

void GroupedBrowser::SwitchGroup(int g)
{
    if (Yamaha) return Yamaha->GroupPress(g);
    if (Set.desc().SearchedBanks) return switchSearched(g);
    if (Set.desc().MotifRules) return switchMotif(g);
    if (Set.desc().SwitchRule == GroupSwitchRule::S90) return switchS90(g);
    if (Set.desc().SwitchRule == GroupSwitchRule::Kronos) return switchKronos(g);
    if (Set.desc().SwitchRule != GroupSwitchRule::Carry) return switchRoland(g);
    if (!View.offered(g)) return;
    const int from = View.Current;
    View.Current = g;
    CategoryView& v = current();
    if (View.KitMode) {
        v.Shown = CategoryView::Mode::Kits;
        // A kit of another list is not this list's selection.
        if (kitGroupOfChoice() != g) v.KitRow = -1;
        return;
    }
    v.Shown = CategoryView::Mode::Sounds;
    int owner = Set.groupOf(CC00, CC32);
    // The radios take the choice for a user sound on LSB 64 alone: one on
    // the user bank's further LSBs is switched as a factory sound.
    if (owner >= 0 && Set.desc().Groups[size_t(owner)].UserBank && CC32 != 64) {
        const auto& gs = Set.desc().Groups;
        const auto rest = std::find_if(gs.begin(), gs.end(), [](const SoundGroupDesc& x) { return x.Rest; });
        if (rest != gs.end()) owner = int(rest - gs.begin());
    }
    if (owner == g) return;
    const SoundGroupDesc& gd = Set.desc().Groups[size_t(g)];
    if (gd.UserBank && !Set.Groups[size_t(g)].FromUserFile) {
        showCategory(g, 0);
        return;
    }
    // The category of the same name as the one selected where the choice lives.
    const int src = owner >= 0 && View.Groups[size_t(owner)].Shown ? owner : from;
    const CategoryView& sv = View.Groups[size_t(src)].View;
    const QString name = groupedRow(sv.CategoryRow, sv.Categories.size()) ? sv.Categories[sv.CategoryRow] : QString();
    const int row = name.isEmpty() ? -1 : int(v.Categories.indexOf(name));
    if (row < 0) {
        v.CategoryRow = v.SoundRow = -1;
        v.Sounds.clear();
    } else {
        showCategory(g, row);
    }
}

void GroupedBrowser::LB_CategoriesClick(int row)
{
    showCategory(View.Current, row);
    if (View.structureShown()) fillGm2Capitals(View.Current, row);
}

void GroupedBrowser::LB_SoundsClick(int row)
{
    if (Set.desc().SearchedBanks) return soundsClickSearched(row);
    if (Yamaha) return Yamaha->SoundClick(row);
    const int g = View.Current;
    CategoryView& v = current();
    if (v.CategoryRow < 0 || !groupedRow(row, v.Sounds.size())) return;
    v.SoundRow = row;
    const SoundGroup& group = Set.Groups[size_t(g)];
    int entry = -1;
    if (Set.desc().Groups[size_t(g)].FindByName) {
        // The first sound of that name in the category, whichever row of that name was clicked.
        const QString& name = v.Sounds[row];
        for (size_t i = 0; i < group.Sounds.Entries.size() && entry < 0; ++i)
            if (group.Sounds.Entries[i].CatIndex == v.CategoryRow && group.Sounds.Entries[i].Name == name) entry = int(i);
    } else {
        entry = group.entryOf(v.CategoryRow, row);
    }
    if (entry < 0) return;
    const SoundEntry& e = group.Sounds.Entries[size_t(entry)];
    Choose(e.CC00, e.CC32, e.Patch, ClickKind::Sound);
    Policy.LsbSilentAfterOk = Set.desc().LsbOffAfterOkOn120 && CC00 == 120;
}

void GroupedBrowser::LB_DrumsClick(int row)
{
    if (Yamaha) return Yamaha->KitClick(row);
    const int g = View.Current;
    const SoundGroup& group = Set.Groups[size_t(g)];
    if (!groupedRow(row, qsizetype(group.Kits.size()))) return;  // no row: nothing happens
    const GroupedSetDesc& d = Set.desc();
    const SoundGroupDesc& gd = d.Groups[size_t(g)];
    if (gd.Kits == GroupKits::None) return;
    const auto [msb, lsb, program] = Set.kitClick(g, row, CC00);
    current().KitRow = row;
    if ((d.SearchedBanks && gd.Kits == GroupKits::User) || gd.KitsOnStripOnly) m_kitOnStripOnly = true;
    const MessageSet kitsSend = Policy.Kits;
    // A GM2 kit of these sets goes out as MSB and program: no bank select LSB.
    if (gd.KitLsbSilent) Policy.Kits = MessageSet::MsbProgram;
    Choose(msb, lsb, program, ClickKind::Kit);
    Policy.Kits = kitsSend;
    Policy.LsbSilentAfterOk = d.LsbOffAfterOkOn120 && CC00 == 120;
}

}  // namespace vlx
