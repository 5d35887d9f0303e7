#include "sounds/browser/YamahaExtras.h"

#include "core/Lang.h"
#include "sounds/GroupedSet.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/GroupedBrowser.h"

#include <algorithm>
#include <cstdint>
#include <array>

namespace vlx {

// ---------------------------------------------------------------------------
// The send queue

void QueuedBrowserOutput::Send(int strip, uint8_t status, uint8_t d1, uint8_t d2)
{
    IBrowserOutput* out = &m_out;
    m_queue.Send([out, strip, status, d1, d2] { out->Send(strip, status, d1, d2); });
}

// ---------------------------------------------------------------------------
// What the models differ in

namespace {

enum : int { S900 = 41, S910 = 59, S950 = 70, S970 = 80, SX900 = 97, T2 = 31, T3 = 54, T4 = 62, T5 = 74, Genos = 87 };

// Which of the variation block's values the box's part test reads: the
// entry last chosen in its part menu, or the channel it serves.
enum class BoxPart : uint8_t { Menu, Channel };
constexpr BoxPart Mn = BoxPart::Menu, Ch = BoxPart::Channel;

struct YamahaModelRules {
    int Code;
    bool PressRightIgnored;   // the right button presses nothing, any other does
    bool CarryCaseSensitive;  // the category is carried by its exact text
    bool SourceByKind;        // the source group is the current sound's kind
    bool CustomPressClears;   // a Custom press clears its list; else row Patch when shown already
    bool CustomVoicesLabel;   // a press sets the labels (Custom: "Voices" without L_Sounds)
    std::array<int, 3> VariationTypes;  // the types that let the box on for XG/GM2 (-1: none)
    BoxPart XgReads;          // the XG test reads ...
    int XgPartMin;            // ... and needs at least this
    BoxPart Gm2Reads;         // the GM2 test reads it, needs at least 64
    bool NoXgGm2Box;          // XG and GM2 never enable the box
    bool Previews;            // the preview note and New Voice
    bool OrganFlutes;         // Panel voice clicks run the Organ Flutes step
    bool KitEffects;          // Panel and Legacy kits run the effect step
    bool KitsPerGroup;        // the kit lists belong to the voice groups
    bool CarryFoldsAllLetters;  // a case-ignoring carry folds accented letters too, not only A to Z
};

// clang-format off
constexpr std::array<YamahaModelRules, 10> kRules = {{
    //  code   left  case  kind  clear vlab  types            xg      gm2 noXg  prev  flute kitfx perGroup allLetters
    {S900,  false, false, true,  false, false, {42, 272, 273}, Ch, 64, Ch, false, false, false, false, false, false},
    {S910,  false, false, false, false, true,  {42, 272, 273}, Mn, 16, Ch, false, false, false, false, false, false},
    {S950,  false, false, false, false, true,  {42, 272, 273}, Ch, 16, Ch, false, false, false, false, false, false},
    {S970,  true,  true,  false, true,  true,  {42, 318, 319}, Mn, 16, Mn, false, true,  true,  false, false, false},
    {SX900, true,  true,  false, true,  true,  {-1, -1, -1},   Mn, 16, Mn, true,  true,  false, true,  true, false},
    {T2,    false, false, true,  false, true,  {42, 272, 273}, Mn, 64, Mn, false, false, false, false, false, true},
    {T3,    false, false, false, false, true,  {42, 272, 273}, Mn, 16, Mn, false, true,  true,  false, false, true},
    {T4,    false, false, false, false, true,  {42, 285, 286}, Mn, 16, Mn, false, true,  true,  false, false, true},
    {T5,    true,  false, false, true,  true,  {42, 318, 319}, Mn, 16, Mn, false, true,  true,  false, false, false},
    {Genos, true,  false, false, true,  true,  {-1, -1, -1},   Mn, 16, Mn, true,  true,  false, true,  true, false},
}};
// clang-format on

const YamahaModelRules& rulesOf(int code)
{
    for (const YamahaModelRules& r : kRules)
        if (r.Code == code) return r;
    return kRules[0];
}

YamahaGroup kindOfToken(const QString& t)
{
    if (t == QLatin1String("panel")) return YamahaGroup::Panel;
    if (t == QLatin1String("legacy")) return YamahaGroup::Legacy;
    if (t == QLatin1String("xg")) return YamahaGroup::Xg;
    if (t == QLatin1String("gm2")) return YamahaGroup::Gm2;
    if (t == QLatin1String("custom")) return YamahaGroup::Custom;
    if (t == QLatin1String("drums")) return YamahaGroup::Drums;
    return YamahaGroup::None;
}

bool validRow(int row, qsizetype size) { return row >= 0 && row < size; }

// Equal texts, the letters A to Z in either case; every other character,
// accented letters too, as it stands.
bool equalFoldingAToZ(const QString& a, const QString& b)
{
    if (a.size() != b.size()) return false;
    auto fold = [](QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// The New Voice button's text: the row's text, a kit's cut at its pack
// name, every "&" doubled so that the button shows the name as the list
// does (a single one would be taken as a shortcut mark and vanish).
QString newVoiceText(QString text, bool kit)
{
    if (kit) {
        const qsizetype cut = text.indexOf(QLatin1String(" - Premium"));
        if (cut >= 0) text.truncate(cut);
    }
    return text.replace(u'&', QStringLiteral("&&"));
}

}  // namespace

bool yamahaArrangerPreviews(int code) { return rulesOf(code).Previews; }

// ---------------------------------------------------------------------------

YamahaExtras::YamahaExtras(GroupedBrowser& browser, YamahaSendQueue& queue) : m_browser(browser), m_queue(queue) {}

int YamahaExtras::code() const { return m_browser.Set.desc().Code; }

YamahaGroup YamahaExtras::groupKind(int g) const
{
    const auto& groups = m_browser.Set.desc().Groups;
    if (g < 0 || g >= int(groups.size())) return YamahaGroup::None;
    return kindOfToken(groups[size_t(g)].Token);
}

int YamahaExtras::groupOfKind(YamahaGroup k) const
{
    const auto& groups = m_browser.Set.desc().Groups;
    for (size_t i = 0; i < groups.size(); ++i)
        if (kindOfToken(groups[i].Token) == k) return int(i);
    return -1;
}

bool YamahaExtras::withDspAllowed(int g) const
{
    const YamahaModelRules& m = rulesOf(code());
    if (!AutoSysex || !YamahaDspsEnabled) return false;
    switch (groupKind(g)) {
    case YamahaGroup::Panel:
    case YamahaGroup::Legacy:
        return m_browser.m_out.StripRoute(m_browser.MidiIndex) == 0 && Opening.DspxIndexToUse > 0;
    case YamahaGroup::Xg:
    case YamahaGroup::Gm2: {
        if (m.NoXgGm2Box || !BlockState) return false;
        const YamahaBlockState b = BlockState(1);
        if (!b.Exists) return false;
        if (std::find(m.VariationTypes.begin(), m.VariationTypes.end(), b.FxIndex) == m.VariationTypes.end())
            return false;
        const bool xg = groupKind(g) == YamahaGroup::Xg;
        const int part = (xg ? m.XgReads : m.Gm2Reads) == BoxPart::Channel ? b.Channel : b.Part;
        return part >= (xg ? m.XgPartMin : 64);
    }
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// The group radios

bool YamahaExtras::PressIgnored(PressButton button) const
{
    return rulesOf(code()).PressRightIgnored && button == PressButton::Right;
}

void YamahaExtras::GroupPress(int g, PressButton button)
{
    const YamahaModelRules& m = rulesOf(code());
    if (PressIgnored(button)) return;
    GroupedView& view = m_browser.View;
    if (!view.offered(g)) return;
    const bool german = m_browser.m_german;
    const YamahaGroup target = groupKind(g);
    if (view.KitMode) {
        // A drum strip of the models with kit lists per group: the pressed
        // group's kit list, none selected (an empty Custom list too).
        if (!m.KitsPerGroup) return;
        // The box follows the pressed group as on a voice strip: Panel and
        // Legacy kits may bring their effects, GM2 sets and Custom kits not.
        WithDsp.Enabled = withDspAllowed(g);
        view.Current = ShownGroup = g;
        CategoryView& v = m_browser.current();
        v.Shown = CategoryView::Mode::Kits;
        v.KitRow = -1;
        return;
    }
    // The source: the group shown so far, or the current sound's kind.
    int source = ShownGroup;
    if (m.SourceByKind) {
        const int msb = m_browser.CC00, lsb = m_browser.CC32;
        YamahaGroup kind = YamahaGroup::Panel;
        if (msb == 63) kind = YamahaGroup::Custom;
        else if (msb == 121) kind = YamahaGroup::Gm2;
        else if (msb == 64 || (msb == 0 && lsb < 105)) kind = YamahaGroup::Xg;
        source = groupOfKind(kind);
    }
    const YamahaGroup sourceKind = groupKind(source);
    view.Current = ShownGroup = g;
    CategoryView& v = m_browser.current();
    v.Shown = CategoryView::Mode::Sounds;
    WithDsp.Enabled = withDspAllowed(g);
    if (target == YamahaGroup::Custom) {
        if (m.CustomVoicesLabel) {
            view.Heading = QStringLiteral("Voices");
            SoundsLabelShown = false;
            view.SoundsHeading = false;
        }
        if (m.CustomPressClears) {
            v.CategoryRow = v.SoundRow = -1;
            v.Sounds.clear();
            return;
        }
        // One list of 128 voices: shown whole; row Patch when Custom was shown already.
        m_browser.showCategory(g, 0);
        v.SoundRow = sourceKind == YamahaGroup::Custom && validRow(m_browser.Patch, v.Sounds.size()) ? m_browser.Patch : -1;
        return;
    }
    if (m.CustomVoicesLabel) {
        view.Heading = tr2(german, "Kategorien:", "Categories:");
        SoundsLabelShown = true;
        view.SoundsHeading = true;
    }
    if (source == g) return;
    if (sourceKind == YamahaGroup::Custom) {
        v.CategoryRow = v.SoundRow = -1;
        v.Sounds.clear();
        return;
    }
    if (source < 0) {
        m_browser.showCategory(g, v.CategoryRow);
        return;
    }
    const CategoryView& sv = view.Groups[size_t(source)].View;
    if (!validRow(sv.CategoryRow, sv.Categories.size())) {
        // Nothing to carry: the group keeps its own category, refilled.
        m_browser.showCategory(g, v.CategoryRow);
        return;
    }
    const QString name = sv.Categories[sv.CategoryRow];
    int row = -1;
    for (qsizetype i = 0; i < v.Categories.size() && row < 0; ++i) {
        const bool equal = m.CarryCaseSensitive     ? v.Categories[i] == name
                           : m.CarryFoldsAllLetters ? v.Categories[i].compare(name, Qt::CaseInsensitive) == 0
                                                    : equalFoldingAToZ(v.Categories[i], name);
        if (equal) row = int(i);
    }
    if (row < 0) {
        v.CategoryRow = v.SoundRow = -1;
        v.Sounds.clear();
        return;
    }
    m_browser.showCategory(g, row);
}

void YamahaExtras::WithDspChanged(bool checked)
{
    WithDsp.Checked = checked;
    if (StoreWithDsp) StoreWithDsp(checked);
}

// ---------------------------------------------------------------------------
// Clicks

void YamahaExtras::SoundClick(int row)
{
    const YamahaModelRules& m = rulesOf(code());
    const int g = m_browser.View.Current;
    CategoryView& v = m_browser.current();
    if (m_browser.View.KitMode || !validRow(row, v.Sounds.size())) return;  // no row: nothing
    v.SoundRow = row;
    const YamahaGroup kind = groupKind(g);
    const SoundGroup& group = m_browser.Set.Groups[size_t(g)];
    int entry = -1;
    const bool customRows = kind == YamahaGroup::Custom && m_browser.Set.desc().Arranger &&
                            m_browser.Set.desc().Arranger->Custom == ArrangerCustom::Rows;
    if (kind == YamahaGroup::Panel || kind == YamahaGroup::Legacy || kind == YamahaGroup::Xg) {
        // The first voice of that name in the category, whichever row of that name was clicked.
        const QString& name = v.Sounds[row];
        for (size_t i = 0; i < group.Sounds.Entries.size() && entry < 0; ++i)
            if (group.Sounds.Entries[i].CatIndex == v.CategoryRow && group.Sounds.Entries[i].Name == name) entry = int(i);
    } else {
        entry = group.entryOf(v.CategoryRow, row);
    }
    if (entry < 0 && !customRows) {
        // Nothing to choose: the strip stays; a sounding preview ends.
        m_browser.updateSaveButton();
        m_browser.EndPreview();
        return;
    }
    int msb = 63, lsb = 0, program = row;
    if (!customRows) {
        const SoundEntry& e = group.Sounds.Entries[size_t(entry)];
        msb = e.CC00;
        lsb = e.CC32;
        program = e.Patch;
    }
    // The voice's registration and effects go out before its test note,
    // so that the note sounds with them.
    m_browser.ChooseHead(msb, lsb, program, ClickKind::Sound);
    if (m.OrganFlutes && kind == YamahaGroup::Panel && OrganFlutesStep) OrganFlutesStep(*this, v.Sounds[row]);
    // The numbered Custom rows of the older models carry no effect step: such
    // a voice leaves the strip's blocks, controllers and part EQ as they are.
    if (EffectStep && !customRows) {
        YamahaEffectClick c;
        c.Kind = ClickKind::Sound;
        c.Group = g;
        c.Entry = entry;
        c.Data = entry >= 0 && size_t(entry) < group.VoiceData.size() ? &group.VoiceData[size_t(entry)] : nullptr;
        c.WithDsp = WithDsp.Visible && WithDsp.Enabled && WithDsp.Checked;
        EffectStep(*this, c);
    }
    m_browser.ChooseTail(ClickKind::Sound);
    LastChoice = {g, false, v.CategoryRow, row};
    if (m.Previews) {
        NewVoiceCaption = newVoiceText(v.Sounds[row], false);
        NewVoiceEnabled = m_browser.differsFromBackup();
        NewVoiceMark = int(kind) + 1;
    }
}

void YamahaExtras::SearchHit(int group, int entry)
{
    const YamahaModelRules& m = rulesOf(code());
    const auto& groups = m_browser.Set.Groups;
    if (m_browser.View.KitMode || group < 0 || group >= int(groups.size())) return;
    const SoundGroup& from = groups[size_t(group)];
    if (entry < 0 || entry >= int(from.Sounds.Entries.size())) return;
    const SoundEntry& e = from.Sounds.Entries[size_t(entry)];
    m_browser.ChooseHead(e.CC00, e.CC32, e.Patch, ClickKind::Sound);
    const int g = m_browser.View.Current;
    const YamahaGroup kind = groupKind(g);
    if (EffectStep && kind != YamahaGroup::Custom) {
        YamahaEffectClick c;
        c.Kind = ClickKind::Sound;
        c.Hit = true;
        c.Group = group;
        c.Entry = entry;
        // Panel and Legacy bring the hit's own effect data; XG/GM and GM2 the reset.
        if (kind == YamahaGroup::Panel || kind == YamahaGroup::Legacy)
            c.Data = size_t(entry) < from.VoiceData.size() ? &from.VoiceData[size_t(entry)] : nullptr;
        c.WithDsp = WithDsp.Visible && WithDsp.Enabled && WithDsp.Checked;
        EffectStep(*this, c);
    }
    m_browser.ChooseTail(ClickKind::Sound);
    // New Voice chooses the hit again, the voice its caption names.
    const CategoryView& v = m_browser.current();
    LastChoice = {g, false, v.CategoryRow, v.SoundRow, group, entry};
    if (m.Previews) {
        NewVoiceCaption = newVoiceText(e.Name, false);
        NewVoiceEnabled = m_browser.differsFromBackup();
        NewVoiceMark = int(kind) + 1;
    }
}

bool YamahaExtras::ReplayHit()
{
    const Choice c = LastChoice;
    if (c.Group < 0 || c.HitEntry < 0) return false;
    GroupPress(c.Group);
    SearchHit(c.HitGroup, c.HitEntry);
    return true;
}

void YamahaExtras::NewVoice()
{
    const Choice c = LastChoice;
    if (c.Group < 0 || ReplayHit()) return;
    GroupedView& view = m_browser.View;
    if (c.Group >= int(view.Groups.size())) return;
    // The choice's own lists take it while hidden: no radio is pressed, so
    // the shown group keeps its lists and the remembered one its rows.
    const int shown = view.Current;
    view.Current = c.Group;
    if (c.Kit) {
        KitClick(c.Row);
    } else {
        if (c.Category >= 0) m_browser.LB_CategoriesClick(c.Category);
        SoundClick(c.Row);
    }
    view.Current = shown;
}

void YamahaExtras::KitClick(int row)
{
    const YamahaModelRules& m = rulesOf(code());
    const int g = m_browser.View.Current;
    const SoundGroup& group = m_browser.Set.Groups[size_t(g)];
    if (!m_browser.View.KitMode || !validRow(row, qsizetype(group.Kits.size()))) return;  // no row: nothing changes
    const KitRecord& k = group.Kits[size_t(row)];
    m_browser.current().KitRow = row;
    // A kit with effect data brings them before the drum editors follow and
    // before its test note sounds.
    const auto [msb, lsb, program] = m_browser.Set.kitClick(g, row, m_browser.CC00);
    m_browser.ChooseHead(msb, lsb, program, ClickKind::Kit);
    const YamahaGroup kind = groupKind(g);
    if (m.KitEffects && (kind == YamahaGroup::Panel || kind == YamahaGroup::Legacy) && EffectStep) {
        YamahaEffectClick c;
        c.Kind = ClickKind::Kit;
        c.Group = g;
        c.Entry = row;
        c.Data = size_t(row) < group.KitVoiceData.size() ? &group.KitVoiceData[size_t(row)] : nullptr;
        c.WithDsp = WithDsp.Visible && WithDsp.Enabled && WithDsp.Checked;
        EffectStep(*this, c);
    }
    m_browser.ChooseTail(ClickKind::Kit);
    LastChoice = {g, true, -1, row};
    if (m.Previews) {
        // The caption is the kit's row as the list shows it: the Tyros 5
        // lists its Custom kits with a word before their names.
        NewVoiceCaption = newVoiceText(validRow(row, group.KitNames.size()) ? group.KitNames[row] : k.Name, true);
        NewVoiceEnabled = m_browser.differsFromBackup();
        NewVoiceMark = 6;
    }
}

}  // namespace vlx
