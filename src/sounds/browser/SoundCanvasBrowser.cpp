#include "sounds/browser/SoundCanvasBrowser.h"

#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/browser/StripSound.h"

#include <algorithm>

namespace vlx {

namespace {

bool scListRow(int row, qsizetype size) { return row >= 0 && row < size; }

}  // namespace

SoundCanvasBrowser::SoundCanvasBrowser(const SoundCanvasSet& set, SongDocument& doc, IBrowserOutput& out,
                                       BrowserHooks hooks)
    : GmViewBrowser(doc, out, std::move(hooks), set.desc().Policy), Set(set)
{
    View.SwitchVisible = false;
    View.Categories = SoundCanvasSet::categories();
    for (const ScMapButton& b : set.desc().Buttons) View.Maps.Captions << b.Caption;
    View.Maps.Checked = set.mapCount();
}

bool SoundCanvasBrowser::drumStrip() const { return m_doc.song().MidiData[MidiIndex].DrumPart != 0; }

// ---------------------------------------------------------------------------
// Lists

void SoundCanvasBrowser::fillCapitalTones(int category)
{
    View.CapitalTones.clear();
    View.Variations.clear();
    View.CapitalRow = View.VariationRow = -1;
    View.CategoryRow = scListRow(category, View.Categories.size()) ? category : -1;
    if (View.CategoryRow < 0) return;
    for (int p = 8 * category; p < 8 * category + 8; ++p) {
        const ScVariations& e = current()[size_t(p)];
        View.CapitalTones << (e.empty() ? QString() : e[0].Name);
    }
}

void SoundCanvasBrowser::fillVariations(int program)
{
    View.Variations.clear();
    View.VariationRow = -1;
    if (program < 0 || program > 127) return;
    for (const ScPatch& e : current()[size_t(program)]) View.Variations << e.Name;
}

void SoundCanvasBrowser::fillKits(KitTexts texts)
{
    if (texts == KitTexts::ListTexts) {
        View.Kits = Set.SourceDrums[size_t(View.Maps.Checked - 1)];
    } else {
        // The kits' own names, row for row the same kits as the list texts.
        View.Kits.clear();
        for (const ScPatch& k : current()[128]) View.Kits << k.Name;
    }
    View.KitRow = -1;
}

void SoundCanvasBrowser::LB_CategoriesClick(int row) { fillCapitalTones(row); }

void SoundCanvasBrowser::LB_CapitalTonesClick(int row)
{
    if (View.CategoryRow < 0 || !scListRow(row, View.CapitalTones.size())) {
        // Nothing chosen: the sound the browser holds is heard again.
        if (Set.desc().EmptyCapitalClickWrites) UpdateMSB_LSB_PC();
        SendMSB_LSB_PC(CC00, CC32, Patch, Policy.Sounds);
        return;
    }
    View.CapitalRow = row;
    CC00 = 0;
    Patch = int8_t(8 * View.CategoryRow + row);
    CC32 = int8_t(View.Maps.Checked);
    fillVariations(Patch);
    View.VariationRow = 0;
    // Heard at once; the revoicer button keeps its state.
    UpdateMSB_LSB_PC();
    SendMSB_LSB_PC(CC00, CC32, Patch, Policy.Sounds);
}

void SoundCanvasBrowser::LB_VariationsClick(int row)
{
    if (View.CategoryRow < 0 || View.CapitalRow < 0 || !scListRow(row, View.Variations.size())) {
        Choose(CC00, CC32, Patch, ClickKind::Sound);
        return;
    }
    View.VariationRow = row;
    const int program = 8 * View.CategoryRow + View.CapitalRow;
    const ScPatch& e = current()[size_t(program)][size_t(row)];
    Choose(e.CC00, View.Maps.Checked, program, ClickKind::Sound);
}

void SoundCanvasBrowser::LB_DrumsClick(int row)
{
    const ScVariations& kits = current()[128];
    if (!scListRow(row, qsizetype(kits.size()))) {
        Choose(CC00, CC32, Patch, ClickKind::Kit);
        return;
    }
    View.KitRow = row;
    // A kit is its map's LSB and its program; the MSB stays as it is.
    Choose(CC00, View.Maps.Checked, kits[size_t(row)].CC00, ClickKind::Kit);
}

// ---------------------------------------------------------------------------
// Map buttons

void SoundCanvasBrowser::MapButtonClick(int map)
{
    if (map < 1 || map > Set.mapCount()) return;
    if (drumStrip()) {
        View.Maps.Checked = map;
        // A map button lists the kits by their names in the map's kit row;
        // the opener shows the kit list's own spellings.
        fillKits(KitTexts::KitNames);
        const int k = Set.findKit(map, Patch);
        View.KitRow = k;
        if (k < 0) {
            View.KitRow = View.Kits.isEmpty() ? -1 : 0;
            Patch = 0;
        }
        CC32 = int8_t(map);
        UpdateMSB_LSB_PC();
        // The drum editors on the channel name the new map's kit; unlike a kit
        // click this holds none of their page switches.
        if (m_hooks.KitListed) m_hooks.KitListed(m_out.StripChannel(MidiIndex), CC00, CC32, Patch);
        SendMSB_LSB_PC(CC00, CC32, Patch, MessageSet::LsbProgram);
        return;
    }
    // A sound strip follows the map only with a capital tone chosen.
    if (View.CapitalRow < 0) return;
    View.Maps.Checked = map;
    CC32 = int8_t(map);
    fillVariations(Patch);
    View.VariationRow = Set.findVariation(map, Patch, CC00);
    if (View.VariationRow < 0) {
        // The map lacks the variation: its capital tone.
        View.VariationRow = View.Variations.isEmpty() ? -1 : 0;
        CC00 = 0;
    }
    UpdateMSB_LSB_PC();
    SendMSB_LSB_PC(CC00, CC32, Patch, MessageSet::MsbLsbProgram);
}

QString SoundCanvasBrowser::AllChannelsQuestion(int map) const
{
    const auto& b = Set.desc().Buttons;
    const QString name = map >= 1 && map <= int(b.size()) ? b[size_t(map - 1)].Question : QString();
    return tr2(German,
               QStringLiteral("Soll die Umstellung auf \"%1\" auf allen Midikanälen erfolgen?").arg(name),
               QStringLiteral("Should all channels be changed to \"%1\"?").arg(name));
}

ScAllChannelsResult SoundCanvasBrowser::MapButtonAllChannels(int map)
{
    if (map < 1 || map > Set.mapCount()) return {};
    ScAllChannelsResult r = SwitchAllChannelsToMap(m_doc, m_out, map, Policy.VstAtOnce, OnSoundCanvas, MidiIndex,
                                                   Set.desc().AllChannelsSend);
    if (std::find(r.Changed.begin(), r.Changed.end(), int(MidiIndex)) == r.Changed.end()) return r;
    // The browser's own strip moved too: the window shows and OK keeps what
    // the strip now plays (nothing more is written or sent).
    View.Maps.Checked = map;
    CC32 = int8_t(map);
    if (drumStrip() || View.Shown == GmStructureView::Mode::Kits) {
        fillKits();
        View.KitRow = Set.findKit(map, Patch);
    } else {
        CC00 = 0;
        fillVariations(Patch);
        View.VariationRow = View.Variations.isEmpty() ? -1 : 0;
    }
    return r;
}

ScAllChannelsResult SwitchAllChannelsToMap(SongDocument& doc, IBrowserOutput& out, int map, bool vstAtOnce,
                                           const std::function<bool(int strip)>& onSoundCanvas, int browserStrip,
                                           ScAllChannelsSend form)
{
    ScAllChannelsResult r;
    auto live = [&] {
        switch (form) {
        case ScAllChannelsSend::PortTest: return out.OpensPortNow(browserStrip);
        case ScAllChannelsSend::LiveOrPending: return out.CanSendNow(browserStrip, vstAtOnce);
        case ScAllChannelsSend::Always: break;
        }
        return true;
    };
    for (int i = 0; i < 16; ++i) {
        const TMidiChannelData& d = doc.song().MidiData[size_t(i)];
        if (!d.Active || d.Patch < 0) continue;
        // Strips on other models keep their sounds: the same bytes mean other sounds there.
        if (onSoundCanvas && !onSoundCanvas(i)) continue;
        r.Refreshed.push_back(i);
        if (d.CtrlArray[32].CtrlValue == uint8_t(map)) continue;
        const bool drum = d.DrumPart != 0;
        const StripSound now = ReadStripSound(doc.song(), i);
        StripSoundWrite how;
        how.Commit = true;
        how.LsbLength = 3;
        // A drum part plays its kit by LSB and program: its MSB is silenced, its value kept.
        how.MsbLength = drum ? 0 : 3;
        const int msb = drum ? (now.Msb < 0 ? 0 : now.Msb) : 0;
        WriteStripSound(doc, i, msb, map, d.Patch, how);
        r.Changed.push_back(i);
        const uint8_t c = uint8_t(out.StripChannel(i) & 0x0F);
        const uint8_t program = uint8_t(doc.song().MidiData[size_t(i)].Patch & 0x7F);
        if (live()) {
            out.Send(i, uint8_t(0xB0 | c), 0, 0);
            out.Send(i, uint8_t(0xB0 | c), 32, uint8_t(map));
            out.Send(i, uint8_t(0xC0 | c), program, 0);
        } else if (form == ScAllChannelsSend::LiveOrPending) {
            out.KeepController(i, 0, 0);
            out.KeepController(i, 32, map);
            out.KeepProgram(i, program);
        }
    }
    return r;
}

// ---------------------------------------------------------------------------
// Opening

OpenResult SoundCanvasBrowser::Prepare(const OpenRequest& r)
{
    const SoundCanvasDesc& d = Set.desc();
    const int s = r.Strip < 0 || r.Strip > 15 ? 0 : r.Strip;
    const TMidiChannelData& md = m_doc.song().MidiData[size_t(s)];
    const int msb = int8_t(md.CtrlArray[0].CtrlValue);
    const int lsb = int8_t(md.CtrlArray[32].CtrlValue);
    const int program = md.Patch;
    German = r.German;
    const int label = m_out.StripChannel(s) + 1;
    openFrame(s, label, r.SoundName);
    const ScText& cap = r.VstRoute && !d.VstOpenerCaption.En.isEmpty() ? d.VstOpenerCaption : d.OpenerCaption;
    Caption = cap.pick(r.German) + QString::number(label);
    const bool colon = !d.VstOpenerCaption.En.isEmpty();
    View.Maps.Checked = Set.mapForLsb(lsb);

    if (s == 9 || md.DrumPart != 0) {
        View.Shown = GmStructureView::Mode::Kits;
        View.Heading = QStringLiteral("Drumsets") + (colon ? QStringLiteral(":") : QString());
        SaveToRevoicerVisible = false;
        fillKits();
        View.KitRow = Set.findKit(View.Maps.Checked, program);
        if (View.KitRow < 0 && r.AutoProgChange && !View.Kits.isEmpty()) {
            // The strip's record moves to the first kit; its program change
            // keeps the song's program until a choice or OK writes one.
            {
                SongEdit edit(m_doc, SongEdit::Values);
                edit.keepFlags();
                TMidiChannelData& strip = m_doc.song().MidiData[size_t(s)];
                if (strip.Patch == 0) edit.noChange();
                strip.Patch = 0;
            }
            // Only the SC-880 makes that kit its own choice too, so that OK
            // writes it; the others write the song's program back.
            if (d.KitFallbackIsChoice) Patch = 0;
            openerMovedStrip(false);
            View.KitRow = 0;
        }
    } else {
        View.Shown = GmStructureView::Mode::Structure;
        View.Heading = tr2(r.German, QStringLiteral("Kategorien"), QStringLiteral("Categories")) +
                       (colon ? QStringLiteral(":") : QString());
        SaveToRevoicerEnabled = false;
        SaveToRevoicerVisible = Policy.HasSaveToRevoicer && r.RevoicerVisible;
        if (program >= 0 && program <= 127) {
            fillCapitalTones(program / 8);
            View.CapitalRow = program % 8;
            fillVariations(program);
            View.VariationRow = Set.findVariation(View.Maps.Checked, program, msb);
            if (View.VariationRow < 0 && r.AutoProgChange) {
                // The MSB the list shows, in event and record; the LSB and program stay.
                const StripSound now = ReadStripSound(m_doc.song(), s);
                // The current choice stays the variation read at the opening.
                openerMovesStrip(s, 0, now.Lsb < 0 ? 0 : now.Lsb, program);
                View.VariationRow = 0;
            }
        } else {
            fillCapitalTones(-1);
        }
    }
    SoloTick = md.Solo;
    return {};
}

}  // namespace vlx
