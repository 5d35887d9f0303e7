// The opening of the Yamaha arranger browsers: the view (kits or voices),
// the group and selection of the strip's sound, the captions, the
// with-effects box, and the snapshot of the strip's controllers, effect
// block and part EQ that Cancel and Old Voice give back. It sends nothing,
// changes no song or effect data and runs no click handler.
#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/OrganFlutes.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/GroupedBrowser.h"

#include <algorithm>
#include <vector>

namespace vlx {

namespace {

enum : int { S900 = 41, S910 = 59, S950 = 70, S970 = 80, SX900 = 97, T2 = 31, T3 = 54, T4 = 62, T5 = 74, Genos = 87 };

enum class HintRule : uint8_t { None, Always, WhenNoBlock };

struct OpenerRules {
    int Code;
    const char* Name;        // the caption's model name, a leading blank where the window has one
    bool ColonHeadings;      // "Kategorien:", "Drumsets:", "Sounds:"
    int LastInsertion;       // insertion blocks 2..LastInsertion after the variation block
    bool KindGroups;         // the group is the current sound's kind, searched by LSB and program
    bool CustomRows;         // a Custom voice is row = program (else searched by LSB and program)
    bool CustomKeepsLabels;  // the Custom group keeps the categories heading and L_Sounds
    bool OrganFlutes;
    HintRule Hint;
    bool KitRadios;          // the kit view shows the groups' radios (XG hidden) and the box
    bool CustomKitView;      // bank MSB 62 (the Custom kits) opens the kit view
};

// clang-format off
constexpr OpenerRules kOpeners[] = {
    {S900,  "Yamaha PSR-S900",    false, 4, true,  true,  false, false, HintRule::Always,      false, false},
    {S910,  "Yamaha PSR-S910",    false, 4, false, true,  false, false, HintRule::Always,      false, false},
    {S950,  "Yamaha PSR-S950",    false, 4, false, true,  false, false, HintRule::Always,      false, false},
    {S970,  " Yamaha PSRS970",    true,  4, false, false, false, true,  HintRule::None,        false, false},
    {SX900, " Yamaha PSR-SX900",  true,  0, false, false, false, false, HintRule::WhenNoBlock, true,  true},
    {T2,    "Yamaha Tyros2",      false, 6, true,  true,  true,  false, HintRule::Always,      false, true},
    {T3,    "Yamaha Tyros3",      false, 7, false, true,  false, true,  HintRule::Always,      false, true},
    {T4,    "Yamaha Tyros4",      false, 7, false, true,  false, true,  HintRule::Always,      false, true},
    {T5,    "Yamaha Tyros5",      false, 7, false, false, true,  true,  HintRule::None,        false, true},
    {Genos, "Yamaha Genos",       false, 0, false, false, true,  false, HintRule::None,        true,  true},
};
// clang-format on

const OpenerRules& openerOf(int code)
{
    for (const OpenerRules& r : kOpeners)
        if (r.Code == code) return r;
    return kOpeners[0];
}

bool inRange(int row, qsizetype size) { return row >= 0 && row < size; }

// The Tyros 5 opener finds the kits of banks 127, 120 and 126 by the
// keyboard's own position table, which names the first 79 rows of its kit
// list (the MSB 127 kits, the GM2 sets, the MSB 126 kits); the further rows
// (the numbered 126 kits and those on LSB 1) open with no kit selected.
// 0: every row.
int openerKitRows(int code) { return code == T5 ? 79 : 0; }

QString withoutPack(QString name)
{
    const qsizetype cut = name.indexOf(QLatin1String(" - Premium"));
    if (cut >= 0) name.truncate(cut);
    return name;
}

// The value byte (index 6 after F0) of a template; -1 when it is missing.
int templateValue(const TemplateImage& t)
{
    return t.Present && t.Message.size() > 6 ? uint8_t(t.Message[6]) : -1;
}

}  // namespace

OpenResult GroupedBrowser::prepareArranger(const OpenRequest& r)
{
    const GroupedSetDesc& d = Set.desc();
    const OpenerRules& o = openerOf(d.Code);
    YamahaExtras& x = *Yamaha;
    const int s = r.Strip < 0 || r.Strip > 15 ? 0 : r.Strip;
    const Song& song = m_doc.song();
    const TMidiChannelData& ch = song.MidiData[size_t(s)];
    const int label = m_out.StripChannel(s) + 1;
    m_german = r.German;
    openFrame(s, label, r.SoundName);
    const int msb = CC00, lsb = CC32, program = Patch;
    for (size_t i = 0; i < View.Groups.size(); ++i)
        View.Groups[i].Label = r.German ? d.Groups[i].LabelDe : d.Groups[i].LabelEn;
    Caption = QString::fromLatin1(o.Name) + tr2(r.German, " Soundset - Midikanal ", " sound set - midi-channel ") +
              QString::number(label);

    // Each opening starts afresh: no block, no flags, nothing of an earlier
    // strip that Cancel could give back to this one.
    x.Opening = YamahaOpening{};
    for (size_t i = 0; i < YamahaOpening::kControllers.size(); ++i)
        x.Opening.Controllers[i] = int8_t(ch.CtrlArray[size_t(YamahaOpening::kControllers[i])].CtrlValue);
    const bool effects = x.AutoSysex && x.YamahaDspsEnabled && m_out.StripRoute(s) == 0;
    x.Opening.Strip = StripSnapshot::take(song, s, effects ? x.Effects : nullptr);
    // The box's enabled state is set by the view below; where the view does
    // not decide it (a kit view that hides the box, a kit the model's rule
    // leaves alone) it stays as the last opening or effect editor left it.
    x.WithDsp.Visible = false;
    x.WithDsp.Hint.clear();
    if (effects) {
        YamahaOpening& op = x.Opening;
        auto state = [&x](int dsp) { return x.BlockState ? x.BlockState(dsp) : YamahaBlockState{}; };
        // The blocks in the order they are asked whether they serve the channel.
        std::vector<int> order, free;
        if (d.Code == Genos) {
            order.push_back(s + 1);
            for (int b = 1; b <= 16; ++b) order.push_back(b);
            free = order;
        } else if (d.Code == SX900) {
            for (int b = 1; b <= 6; ++b) order.push_back(b);
            free = order;
        } else {
            order.push_back(1);
            for (int b = 2; b <= o.LastInsertion; ++b) {
                order.push_back(b);
                free.push_back(b);
            }
        }
        int found = 0;
        for (int b : order) {
            const YamahaBlockState st = state(b);
            if (st.Exists && st.Part == MidiChannel) {
                found = b;
                op.FxIndex = st.FxIndex;
                break;
            }
        }
        if (found) {
            op.DspIndex = found;
            if (x.Effects) {
                op.Block = x.Effects->readBlock(found);
                for (size_t k = 0; k < 16; ++k) {
                    const TemplateImage& t = op.Block.Parameters[k];
                    // A missing template is not taken (and not restored).
                    op.ParamLengths[k] = t.Present ? (t.On ? int(t.Message.size()) : 0) : -1;
                    op.ParamValues[k] = templateValue(t);
                }
            } else {
                op.ParamLengths.fill(-1);
                op.ParamValues.fill(-1);
            }
            op.DspDataValid = true;
            op.DspxIndexToUse = found;
        } else {
            op.Dsp1ClearOnCancel = d.Code != SX900 && d.Code != Genos;
            op.DspxClearOnCancel = true;
            for (int b : free) {
                const YamahaBlockState st = state(b);
                if (st.Exists && st.Part == 127) {
                    op.DspxIndexToUse = b;
                    break;
                }
            }
        }
        // Read and restored by the strip's MIDI channel alike.
        if (x.Effects) {
            op.PartEqTemplates = x.Effects->readPartEq(MidiChannel);
            for (size_t k = 0; k < 4; ++k) op.PartEq[k] = templateValue(op.PartEqTemplates.Bands[k]);
        }
        if (o.Hint == HintRule::Always || (o.Hint == HintRule::WhenNoBlock && !found))
            x.WithDsp.Hint = tr2(r.German, "benutze DSP", "using DSP") + QString::number(op.DspxIndexToUse);
    }

    Search.Open = false;
    Search.Text.clear();
    Search.Lines.clear();
    Search.Hits.clear();
    Search.Picked = -1;
    x.RadiosVisible = true;
    x.XgRadioVisible = true;
    const bool psrS = d.Code == S900 || d.Code == S910 || d.Code == S950;
    const bool kitBank = msb == 120 || msb == 126 || msb == 127 || (msb == 62 && o.CustomKitView);
    View.KitMode = s == 9 || kitBank;
    const int drums = x.groupOfKind(YamahaGroup::Drums);
    const int panel = std::max(0, x.groupOfKind(YamahaGroup::Panel));
    if (View.KitMode) {
        SaveToRevoicerVisible = false;
        Search.ButtonVisible = false;
        View.Heading = o.ColonHeadings ? QStringLiteral("Drumsets:") : QStringLiteral("Drumsets");
        View.SoundsHeading = false;
        x.SoundsLabelShown = false;
        // The kit: its group's kit list and row; the LSB counts only for the
        // kits on LSB 1 under 126 and for the Custom kits, where the model tells them apart.
        const bool exactCustom = d.Code == S970 || d.Code == T5 || d.Code == Genos || d.Code == SX900;
        auto matches = [&](const KitRecord& k) {
            if (k.CC00 != msb || k.Patch != program) return false;
            if (d.Code == SX900 || (msb == 62 && exactCustom)) return k.CC32 == lsb;
            if (msb == 126 && (d.Code == Genos || d.Code == T5)) return (k.CC32 == 1) == (lsb == 1);
            return true;
        };
        std::vector<int> groups;
        if (drums >= 0) groups.push_back(drums);
        else if (msb == 62) groups.push_back(x.groupOfKind(YamahaGroup::Custom));
        else
            for (YamahaGroup k : {YamahaGroup::Panel, YamahaGroup::Legacy, YamahaGroup::Gm2}) groups.push_back(x.groupOfKind(k));
        int g = -1, row = -1;
        if (kitBank)
            for (int cand : groups) {
                if (cand < 0) continue;
                const auto& kits = Set.Groups[size_t(cand)].Kits;
                const size_t rows = openerKitRows(d.Code) > 0 && msb != 62
                                        ? std::min(kits.size(), size_t(openerKitRows(d.Code)))
                                        : kits.size();
                for (size_t i = 0; i < rows && row < 0; ++i)
                    if (matches(kits[i])) row = int(i);
                if (row >= 0) {
                    g = cand;
                    break;
                }
            }
        // Nothing found: the list of the bank's own group, the Custom kits for
        // bank 62 (with no row), the Genos GM2 sets for bank 120, else the Panel kits.
        const int ownKits = msb == 62                    ? x.groupOfKind(YamahaGroup::Custom)
                            : msb == 120 && d.Code == Genos ? x.groupOfKind(YamahaGroup::Gm2)
                                                            : -1;
        if (g < 0) g = drums >= 0 ? drums : ownKits >= 0 ? ownKits : panel;
        View.Current = g;
        for (GroupedView::Group& vg : View.Groups) vg.View.KitRow = -1;
        current().Shown = CategoryView::Mode::Kits;
        current().KitRow = row;
        x.OldVoiceText = row >= 0 ? withoutPack(Set.Groups[size_t(g)].Kits[size_t(row)].Name) : QStringLiteral("???");
        x.RadiosVisible = o.KitRadios;
        x.XgRadioVisible = false;
        if (o.KitRadios) {
            x.WithDsp.Visible = effects;
            if (msb == 62 || (d.Code == Genos && msb == 120)) x.WithDsp.Enabled = false;
            else if (d.Code == Genos && (msb == 126 || msb == 127)) x.WithDsp.Enabled = true;
        }
    } else {
        SaveToRevoicerEnabled = false;
        SaveToRevoicerVisible = Policy.HasSaveToRevoicer && r.RevoicerVisible;
        Search.ButtonVisible = true;
        View.Heading = o.ColonHeadings ? tr2(r.German, "Kategorien:", "Categories:") : tr2(r.German, "Kategorien", "Categories");
        View.SoundsHeading = true;
        x.SoundsLabelShown = true;
        x.WithDsp.Visible = effects;
        // The group of the strip's sound.
        YamahaGroup kind = YamahaGroup::None;
        GroupKeys keys = GroupKeys::MsbLsbProgram;
        const int custom = x.groupOfKind(YamahaGroup::Custom);
        const bool customShown = custom >= 0 && !d.Arranger->Groups[size_t(custom)].RadioHidden && !psrS;
        if (o.KindGroups) {
            keys = GroupKeys::LsbProgram;
            if (msb == 63 && customShown) kind = YamahaGroup::Custom;
            else if (msb == 121) kind = YamahaGroup::Gm2;
            else if (msb == 64 || (msb == 0 && lsb < 105)) kind = YamahaGroup::Xg;
            else kind = YamahaGroup::Panel;
        } else if (msb == 63 && customShown) {
            kind = YamahaGroup::Custom;
            keys = GroupKeys::LsbProgram;
        } else if (msb == 121) {
            kind = YamahaGroup::Gm2;
            keys = GroupKeys::LsbProgram;
        }
        int g = -1, entry = -1;
        if (kind == YamahaGroup::None) {
            // Panel, then Legacy, then XG by bank and program; XG when none holds it.
            for (YamahaGroup k : {YamahaGroup::Panel, YamahaGroup::Legacy, YamahaGroup::Xg}) {
                const int cand = x.groupOfKind(k);
                if (cand < 0) continue;
                entry = Set.findSound(cand, msb, lsb, program, GroupKeys::MsbLsbProgram);
                if (entry >= 0) {
                    g = cand;
                    break;
                }
            }
            if (g < 0) g = x.groupOfKind(YamahaGroup::Xg);
        } else {
            g = x.groupOfKind(kind);
            if (kind == YamahaGroup::Custom && o.CustomRows)
                entry = inRange(program, qsizetype(Set.Groups[size_t(g)].Sounds.Entries.size())) ? program : -1;
            else
                entry = Set.findSound(g, msb, lsb, program, keys);
        }
        if (g < 0) g = panel;
        View.Current = g;
        current().Shown = CategoryView::Mode::Sounds;
        const YamahaGroup shown = x.groupKind(g);
        if (shown == YamahaGroup::Custom && !o.CustomKeepsLabels) {
            View.Heading = o.ColonHeadings ? QStringLiteral("Sounds:") : QStringLiteral("Sounds");
            View.SoundsHeading = false;
            x.SoundsLabelShown = false;
        }
        // Nothing found: the group's lists are cleared, whatever an earlier opening left.
        selectFound(g, entry);
        const CategoryView& v = current();
        x.OldVoiceText = inRange(v.SoundRow, v.Sounds.size()) ? v.Sounds[v.SoundRow] : QStringLiteral("???");
        if (shown == YamahaGroup::Panel && o.OrganFlutes && entry >= 0 && msb == 0 && lsb == 126 && program == 16 &&
            x.OrganFluteEvent) {
            const QByteArray payload = x.OrganFluteEvent(s);
            if (!payload.isEmpty())
                current().SoundRow = SelectOrganFluteVoice(d.Code, payload, current().Sounds, current().SoundRow);
        }
        // Decided whether or not the box is shown: the variation block's rule
        // for XG and GM2 does not ask for the strip's route.
        switch (shown) {
        case YamahaGroup::Panel:
        case YamahaGroup::Legacy: x.WithDsp.Enabled = x.withDspAllowed(g); break;
        case YamahaGroup::Xg:
        case YamahaGroup::Gm2: x.WithDsp.Enabled = x.withDspAllowed(g); break;
        case YamahaGroup::Custom:
            x.WithDsp.Enabled = d.Code == T5 && x.withDspAllowed(x.groupOfKind(YamahaGroup::Xg));
            break;
        default: x.WithDsp.Enabled = false;
        }
    }
    x.ShownGroup = View.Current;
    // Closing: no New Voice yet, no list acted on since the opening.
    x.NewVoiceCaption = QStringLiteral("---");
    x.NewVoiceEnabled = false;
    x.NewVoiceMark = 0;
    x.LastChoice = {};
    SoloTick = ch.Solo;
    return {};
}

}  // namespace vlx
