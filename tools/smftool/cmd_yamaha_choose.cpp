// The Yamaha arranger browsers (PSR-S900 to SX900, Tyros 2 to 5, Genos),
// headless: `smftool sounds choose IN OUT --model CODE --strip S --group
// panel|legacy|xg|gm2|custom|drums (--category C --row R | --row R | --kit K)
// [--click G/C/R | --click G/R | --click kit/K ...] [--cancel]
// [--old-voice | --new-voice | --search TEXT --hit R ...] [--cancel]
// [--auto-prog on|off] [--with-effects on|off [--active S [--part-eq-window]]]`: opens the
// strip's browser as the sound window does, presses the group's radio,
// clicks, runs the further clicks, the Old Voice / New Voice buttons and the
// search panel's hits (the shown group searched for TEXT, hit row R clicked)
// in their order, ends with OK
// (or Cancel) and saves the song as OUT. With the effect box ticked a click
// also runs the effect steps on the song's effect track (System Exclusive
// insertion and the Yamaha effect blocks taken as on); `--active` names the
// mixer's active strip, whose controllers change as its sliders would;
// its part EQ changes only with `--part-eq-window` (the model's part EQ
// window made in the session), as that window's sliders would.
// Without a live output nothing is sent; an Organ Flutes voice writes its
// registration.
// `smftool sounds open FILE --model CODE --strip S [--german]`: prints what
// the browser shows when it opens for the strip (view, group, selections,
// Old Voice, caption, the with-effects box and hint, the opening's
// snapshot); the file is only read.
#include "cmd_choose.h"

#include "core/StripControllerWrite.h"
#include "core/SongDocument.h"
#include "effects/EffectModelDescriptor.h"
#include "effects/RecordStripEffects.h"
#include "mixer/StripEdit.h"
#include "sounds/browser/YamahaEffectLink.h"
#include "sounds/DataPaths.h"
#include "sounds/GroupedSet.h"
#include "sounds/OrganFlutes.h"
#include "sounds/YamahaArranger.h"
#include "sounds/browser/GroupedBrowser.h"
#include "sounds/browser/YamahaSearch.h"

namespace yamahachoosecmd {

using namespace vlx;

const QString kUsage = QStringLiteral(
    "usage: smftool sounds choose IN OUT --model CODE --strip S --group panel|legacy|xg|gm2|custom|drums "
    "(--category C --row R | --row R | --kit K) [--click G/C/R | --click G/R | --click kit/K | --old-voice | "
    "--new-voice ... | --search TEXT --hit R ...] [--cancel] [--auto-prog on|off] [--with-effects on|off "
    "[--active S [--part-eq-window]]]\n");

struct Click {
    QString Group;  // empty: a kit of the kit list shown
    int Category = -1, Row = -1, Kit = -1;
    enum class Button : uint8_t { None, OldVoice, NewVoice } Press = Button::None;
    QString Search;  // the search panel's text; Row is then the hit row
};

// "G/C/R", "G/R" (a group of one list) or "kit/K"; false when malformed.
bool parseClick(const QString& text, Click& c)
{
    const QStringList p = text.split(u'/');
    bool ok = true;
    auto number = [&ok](const QString& s) {
        const std::optional<int> v = smftoolNumber(s, 0, std::numeric_limits<int>::max());
        ok = ok && v;
        return v.value_or(-1);
    };
    if (p.size() == 2 && p[0] == QLatin1String("kit")) c.Kit = number(p[1]);
    else if (p.size() == 2) {
        c.Group = p[0];
        c.Row = number(p[1]);
    } else if (p.size() == 3) {
        c.Group = p[0];
        c.Category = number(p[1]);
        c.Row = number(p[2]);
    } else {
        return false;
    }
    return ok;
}

// Runs one click as the window does; an error text when it cannot.
QString runClick(GroupedBrowser& b, const Click& c)
{
    const GroupedSet& set = b.Set;
    YamahaExtras& x = *b.Yamaha;
    int g = c.Group.isEmpty() ? b.View.Current : set.groupIndex(c.Group);
    if (g < 0) return QStringLiteral("smftool: code %1 has no group %2\n").arg(set.desc().Code).arg(c.Group);
    if (c.Kit >= 0) {
        // The kits: the model's kit list, or the group's where each group has one.
        const int drums = x.groupOfKind(YamahaGroup::Drums);
        if (drums >= 0) g = drums;
        if (set.Groups[size_t(g)].Kits.empty()) return QStringLiteral("smftool: group %1 has no kits\n").arg(c.Group);
        b.View.KitMode = true;
        if (b.View.Current != g) {
            b.View.Current = x.ShownGroup = g;
            b.current().KitRow = -1;
        }
        b.current().Shown = CategoryView::Mode::Kits;
        if (c.Kit >= int(set.Groups[size_t(g)].Kits.size()))
            return QStringLiteral("smftool: group %1 has %2 kits\n").arg(set.desc().Groups[size_t(g)].Token).arg(set.Groups[size_t(g)].Kits.size());
        b.LB_DrumsClick(c.Kit);
        return {};
    }
    const YamahaGroup kind = x.groupKind(g);
    if (kind == YamahaGroup::Drums || kind == YamahaGroup::None || !set.desc().Groups[size_t(g)].Shown)
        return QStringLiteral("smftool: group %1 has no voices\n").arg(c.Group);
    b.View.KitMode = false;
    b.SwitchGroup(g);
    if (b.View.Current != g) return QStringLiteral("smftool: group %1 cannot be shown\n").arg(c.Group);
    const int category = c.Category < 0 && b.current().Categories.size() == 1 ? 0 : c.Category;
    if (category < 0 || category >= b.current().Categories.size())
        return QStringLiteral("smftool: group %1 has %2 categories\n").arg(c.Group).arg(b.current().Categories.size());
    b.LB_CategoriesClick(category);
    if (c.Row >= b.current().Sounds.size())
        return QStringLiteral("smftool: category %1 has %2 voices\n").arg(category).arg(b.current().Sounds.size());
    b.LB_SoundsClick(c.Row);
    return {};
}

// The effect side of a headless browser: the song's effect track of the
// model, nothing live, the effect settings on; the active strip's sliders
// write their controller as the mixer does (nothing is live to send).
YamahaEffectEnv effectEnv(HeadlessSong& t, int code, int active, bool partEqWindow = false)
{
    YamahaEffectEnv env;
    env.AutoSysex = [] { return true; };
    env.DspsEnabled = [] { return true; };
    // An Organ Flutes voice of the Panel brings the strip's registration.
    env.OrganFlutes = &t.Bindings.TyrosOrganFluteSysexs;
    env.SysexsOnExtraTrack = [&t] { return t.Settings.SysexsOnExtraTrack; };
    env.MakeEffects = [&t, code](IEffectOutput& out) -> std::unique_ptr<IStripEffects> {
        const EffectModelDescriptor* d = EffectDescriptor(code);
        if (!d || !d->Row) return nullptr;
        return std::make_unique<RecordStripEffects>(t.doc, t.EffectRecords.of(d->Row->Id), *d, &out);
    };
    if (active >= 0) {
        env.Mixer.ActiveStrip = [active] { return active; };
        env.Mixer.PartEqWindow = [partEqWindow] { return partEqWindow; };
        // The slider shows the strip's value where it has an event of the
        // controller, else the row's default.
        env.Mixer.Shown = [&t, active](int ctl) {
            const TCtrlEntry& e = t.song.MidiData[size_t(active)].CtrlArray[size_t(ctl)];
            return e.CtrlEvent && e.CtrlValue <= 127 ? int(e.CtrlValue) : ControllerDefault(ctl);
        };
        // The slider's own write of the song (nothing is live to send); a
        // copy ahead of an earlier track's note waits for OK.
        env.Mixer.Edit = [&t, active](int ctl, int v) {
            WriteStripController(t.doc, active, ctl, v, EarlierNoteCopy::AtCommit);
        };
    }
    return env;
}

// OK or Cancel through the effect link, then the song saved.
int finishYamahaChoice(HeadlessSong& t, const SoundChoice& c, GroupedBrowser& b, YamahaEffectLink& link)
{
    const bool chosen = b.differsFromBackup();
    if (c.Cancel) link.cancel();
    else link.ok(false);
    soundChoosePrint(QStringLiteral("strip %1: bank %2/%3 program %4%5\n")
                         .arg(c.Strip + 1)
                         .arg(b.CC00)
                         .arg(b.CC32)
                         .arg(b.Patch)
                         .arg(c.Cancel ? QStringLiteral(" (cancelled)") : chosen ? QString() : QStringLiteral(" (unchanged)")));
    const SaveResult saved = t.save(1, c.Out);
    if (saved.status != SaveResult::Saved) {
        soundChooseFail(saved.message + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

// New Voice: the last click again, in its own lists; the shown group stays.
QString newVoice(GroupedBrowser& b)
{
    const YamahaExtras::Choice& c = b.Yamaha->LastChoice;
    if (c.Group < 0 || !b.Yamaha->NewVoiceEnabled) return {};  // the button is disabled: nothing
    b.Yamaha->NewVoice();
    return {};
}

// `args` after "choose"; -1 when the model is no Yamaha arranger.
int choose(QStringList args)
{
    const int code = soundChooseCode(args);
    const GroupedSetDesc* d = yamahaArrangerSetDesc(code);
    if (args.size() < 2 || !d) return -1;
    std::vector<Click> further;
    bool withEffects = false;
    int active = -1;
    bool partEqWindow = false;
    for (int i = 2; i < args.size();) {
        if (args[i] == QLatin1String("--part-eq-window")) {
            partEqWindow = true;
            args.remove(i);
            continue;
        }
        if (args[i] == QLatin1String("--old-voice") || args[i] == QLatin1String("--new-voice")) {
            Click c;
            c.Press = args[i] == QLatin1String("--old-voice") ? Click::Button::OldVoice : Click::Button::NewVoice;
            further.push_back(c);
            args.remove(i);
            continue;
        }
        if (args[i] == QLatin1String("--with-effects") || args[i] == QLatin1String("--active")) {
            bool ok = i + 1 < args.size();
            if (ok && args[i] == QLatin1String("--active")) {
                ok = smftoolStrip(args[i + 1], active);
            } else if (ok) {
                ok = args[i + 1] == QLatin1String("on") || args[i + 1] == QLatin1String("off");
                withEffects = ok && args[i + 1] == QLatin1String("on");
            }
            if (!ok) {
                soundChooseFail(kUsage);
                return 2;
            }
            args.remove(i, 2);
            continue;
        }
        if (args[i] == QLatin1String("--search")) {
            Click c;
            bool ok = i + 3 < args.size() && args[i + 2] == QLatin1String("--hit");
            if (ok) {
                c.Search = args[i + 1];
                ok = smftoolNumber(args[i + 3], 0, std::numeric_limits<int>::max(), c.Row);
            }
            if (!ok || c.Search.isEmpty() || c.Row < 0) {
                soundChooseFail(kUsage);
                return 2;
            }
            further.push_back(c);
            args.remove(i, 4);
            continue;
        }
        if (args[i] != QLatin1String("--click")) {
            ++i;
            continue;
        }
        Click c;
        if (i + 1 >= args.size() || !parseClick(args[i + 1], c)) {
            soundChooseFail(kUsage);
            return 2;
        }
        further.push_back(c);
        args.remove(i, 2);
    }
    SoundChoice c;
    if (!parseSoundChoice(args, {QStringLiteral("--category"), QStringLiteral("--row"), QStringLiteral("--kit")}, kUsage,
                          c))
        return 2;
    if (c.Group.isEmpty() || (c.Kit < 0) == (c.Row < 0) || (c.Kit >= 0 && c.Category >= 0)) {
        soundChooseFail(kUsage);
        return 2;
    }
    HeadlessSong t(c.Code, soundChoiceSettings(c));
    if (!smftoolOpen(t, c.In)) {
        soundChooseFail(t.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    QStringList messages;
    auto set = GroupedSet::create(*d, shippedDataDir(), userDataDir(), false, smftoolGroupedOptions(), messages);
    for (const QString& m : messages) soundChooseFail(m + QLatin1Char('\n'));
    const TMidiChannelData& strip = t.song.MidiData[size_t(c.Strip)];
    if (!strip.Active || strip.Patch < 0) {
        soundChooseFail(QStringLiteral("smftool: strip %1 has no program change\n").arg(c.Strip + 1));
        return 1;
    }
    if (set->groupIndex(c.Group) < 0) {
        soundChooseFail(QStringLiteral("smftool: code %1 has no group %2\n").arg(code).arg(c.Group));
        return 2;
    }
    NoBrowserOutput output;  // headless: the choice is only written
    GroupedBrowser b(*set, t.doc, output);
    YamahaEffectLink link(b, t.doc, output, effectEnv(t, code, active, partEqWindow));
    link.open(soundChoiceRequest(t, c));
    // The box as the user leaves it: ticked or not (a disabled box keeps its tick).
    b.Yamaha->WithDsp.Checked = withEffects;
    Click first{c.Group, c.Category, c.Row, c.Kit};
    further.insert(further.begin(), first);
    // The search panel, opened at the first search; its slide has no clock to wait for.
    std::unique_ptr<YamahaSearch> search;
    for (const Click& k : further) {
        if (k.Press == Click::Button::OldVoice) {
            link.oldVoice();
            continue;
        }
        if (!k.Search.isEmpty()) {
            if (!search) {
                search = std::make_unique<YamahaSearch>(b, [](int, const std::function<void()>& done) { done(); });
                search->Btn_SearchClick();
            }
            search->TextChanged(k.Search);
            if (!search->HitClick(k.Row)) {
                soundChooseFail(QStringLiteral("smftool: the search finds %1 voices\n").arg(search->HitEntries().size()));
                return 2;
            }
            continue;
        }
        const QString error = k.Press == Click::Button::NewVoice ? newVoice(b) : runClick(b, k);
        if (!error.isEmpty()) {
            soundChooseFail(error);
            return 2;
        }
    }
    return finishYamahaChoice(t, c, b, link);
}

const QString kOpenUsage = QStringLiteral("usage: smftool sounds open FILE --model CODE --strip S [--german]\n");

QString openText(const GroupedBrowser& b)
{
    const YamahaExtras& x = *b.Yamaha;
    const GroupedSetDesc& d = b.Set.desc();
    const int g = b.View.Current;
    const CategoryView& v = b.View.Groups[size_t(g)].View;
    auto yes = [](bool on) { return on ? QStringLiteral("yes") : QStringLiteral("no"); };
    QString out;
    out += QStringLiteral("view %1\n").arg(b.View.KitMode ? QStringLiteral("kits") : QStringLiteral("sounds"));
    out += QStringLiteral("group %1\n").arg(d.Groups[size_t(g)].Token);
    out += QStringLiteral("heading %1\n").arg(b.View.Heading);
    if (b.View.KitMode) {
        out += QStringLiteral("kit %1%2\n").arg(v.KitRow).arg(v.KitRow >= 0 ? QStringLiteral(" ") + v.Kits.value(v.KitRow) : QString());
    } else {
        out += QStringLiteral("category %1%2\n").arg(v.CategoryRow).arg(v.CategoryRow >= 0 ? QStringLiteral(" ") + v.Categories.value(v.CategoryRow) : QString());
        out += QStringLiteral("voice %1%2\n").arg(v.SoundRow).arg(v.SoundRow >= 0 ? QStringLiteral(" ") + v.Sounds.value(v.SoundRow) : QString());
    }
    out += QStringLiteral("old voice %1\n").arg(x.OldVoiceText);
    out += QStringLiteral("caption %1\n").arg(b.Caption);
    out += QStringLiteral("radios %1, xg %2\n").arg(yes(x.RadiosVisible), yes(x.XgRadioVisible));
    out += QStringLiteral("with effects: shown %1, enabled %2, hint \"%3\"\n").arg(yes(x.WithDsp.Visible), yes(x.WithDsp.Enabled), x.WithDsp.Hint);
    const YamahaOpening& o = x.Opening;
    QStringList ctrl;
    for (size_t i = 0; i < o.Controllers.size(); ++i)
        ctrl << QStringLiteral("%1=%2").arg(YamahaOpening::kControllers[i]).arg(o.Controllers[i]);
    out += QStringLiteral("controllers %1\n").arg(ctrl.join(u' '));
    out += QStringLiteral("block %1 valid %2 to use %3, type %4\n").arg(o.DspIndex).arg(yes(o.DspDataValid)).arg(o.DspxIndexToUse).arg(o.FxIndex);
    out += QStringLiteral("part eq %1/%2/%3/%4\n").arg(o.PartEq[0]).arg(o.PartEq[1]).arg(o.PartEq[2]).arg(o.PartEq[3]);
    return out;
}

// `args` after "open".
int open(const QStringList& args)
{
    QString file;
    int code = -1, strip = -1;
    bool german = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& k = args[i];
        bool ok = true;
        if (k == QLatin1String("--german")) german = true;
        else if (k == QLatin1String("--model") && i + 1 < args.size()) ok = smftoolModelCode(args[++i], code);
        else if (k == QLatin1String("--strip") && i + 1 < args.size()) ok = smftoolStrip(args[++i], strip);
        else if (file.isEmpty() && !k.startsWith(QLatin1String("--"))) file = k;
        else ok = false;
        if (!ok) {
            soundChooseFail(kOpenUsage);
            return 2;
        }
    }
    const GroupedSetDesc* d = yamahaArrangerSetDesc(code);
    if (file.isEmpty() || strip < 0 || strip > 15 || !d) {
        soundChooseFail(d || code < 0 ? kOpenUsage : QStringLiteral("smftool: code %1 is no Yamaha arranger\n").arg(code));
        return 2;
    }
    HeadlessSong t(code);
    if (!smftoolOpen(t, file)) {
        soundChooseFail(t.Loaded.Message + QLatin1Char('\n'));
        return 1;
    }
    QStringList messages;
    auto set = GroupedSet::create(*d, shippedDataDir(), userDataDir(), german, smftoolGroupedOptions(), messages);
    for (const QString& m : messages) soundChooseFail(m + QLatin1Char('\n'));
    NoBrowserOutput output;
    GroupedBrowser b(*set, t.doc, output);
    YamahaEffectLink link(b, t.doc, output, effectEnv(t, code, -1));
    OpenRequest r;
    r.Strip = strip;
    r.ChannelLabel = strip + 1;
    r.German = german;
    link.open(r);
    soundChoosePrint(openText(b));
    return 0;
}

}  // namespace yamahachoosecmd

int smftoolYamahaChoose(const QStringList& args) { return yamahachoosecmd::choose(args); }
int smftoolYamahaOpen(const QStringList& args) { return yamahachoosecmd::open(args); }
