// The opening of the Yamaha arranger browsers.
#include "core/Lang.h"
#include "core/SongDocument.h"
#include "sounds/browser/GroupedBrowser.h"

#include <algorithm>

namespace vlx {

OpenResult GroupedBrowser::prepareArranger(const OpenRequest& r)
{
    const GroupedSetDesc& d = Set.desc();
    YamahaExtras& x = *Yamaha;
    const int s = r.Strip < 0 || r.Strip > 15 ? 0 : r.Strip;
    const TMidiChannelData& ch = m_doc.song().MidiData[size_t(s)];
    const int msb = int8_t(ch.CtrlArray[0].CtrlValue);
    const int label = m_out.StripChannel(s) + 1;
    m_german = r.German;
    openFrame(s, label, r.SoundName);
    for (size_t i = 0; i < View.Groups.size(); ++i)
        View.Groups[i].Label = r.German ? d.Groups[i].LabelDe : d.Groups[i].LabelEn;
    Caption = (r.German ? d.OpenerDe : d.OpenerEn) + tr2(r.German, " - Midikanal ", " - midi-channel ") +
              QString::number(label);
    // Each opening starts afresh: nothing of an earlier strip's effects is kept.
    x.Opening = YamahaOpening{};
    x.WithDsp.Visible = x.WithDsp.Enabled = false;
    x.WithDsp.Hint.clear();
    x.NewVoiceCaption = QStringLiteral("---");
    x.NewVoiceEnabled = false;
    x.NewVoiceMark = 0;
    x.LastChoice = {};
    // The PSR-S900 to S950 keep their Custom kits (MSB 62) out of the kit view.
    enum : int { S900 = 41, S910 = 59, S950 = 70 };
    const bool psrS = d.Code == S900 || d.Code == S910 || d.Code == S950;
    const bool kitBank = msb == 120 || msb == 126 || msb == 127 || (msb == 62 && !psrS);
    View.KitMode = s == 9 || kitBank;
    const int drums = x.groupOfKind(YamahaGroup::Drums);
    if (View.KitMode) {
        SaveToRevoicerVisible = false;
        View.Heading = QStringLiteral("Drumsets");
        View.SoundsHeading = false;
        View.Current = drums >= 0 ? drums : std::max(0, x.groupOfKind(YamahaGroup::Panel));
        current().Shown = CategoryView::Mode::Kits;
        current().KitRow = -1;
    } else {
        SaveToRevoicerEnabled = false;
        SaveToRevoicerVisible = Policy.HasSaveToRevoicer && r.RevoicerVisible;
        View.Heading = tr2(r.German, "Kategorien", "Categories");
        View.SoundsHeading = true;
        x.SoundsLabelShown = true;
        View.Current = std::max(0, x.groupOfKind(YamahaGroup::Panel));
        current().Shown = CategoryView::Mode::Sounds;
    }
    x.ShownGroup = View.Current;
    SoloTick = ch.Solo;
    return {};
}

}  // namespace vlx
