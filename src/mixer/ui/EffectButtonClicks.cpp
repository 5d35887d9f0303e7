/*
 * Answers clicks on the effect buttons with a message, an editor shown or hidden, or an effect
 * part switched. The Yamaha and equalizer handlers check for a song and then for AutoSysex, so the
 * first condition that fails decides the answer, and pass the button's target to Toggle. The Genos
 * handler makes neither check itself and leaves that path for an Alt-click that switches the part.
 */
#include "mixer/ui/EffectButtonClicks.h"

#include "core/Lang.h"

namespace vlx {

namespace {

// Shows a hidden editor and hides a shown one; a missing one is passed over.
EffectButtonOutcome Toggle(EffectWindows& windows, const std::optional<EffectButtonTarget>& t,
                           const EffectButtonSettings& s, bool vocalEffect = false)
{
    EffectButtonOutcome r;
    if (!t) return r;
    // The gate comes before the window lookup: a closed one answers with its message even when
    // there is no editor, and a window already shown stays as it is.
    if (const std::optional<QString> closed = EffectGateClosed(t->Gate, s, vocalEffect)) {
        r.Message = *closed;
        return r;
    }
    IEffectWindow* w = windows.Find(t->Model, t->Kind, t->Dsp);
    if (!w) return r;
    // The first parameter is selected before the visibility flips, on hiding as well as on
    // showing. An editor without that interface is just toggled.
    if (t->FirstParameter)
        if (auto* f = dynamic_cast<IEffectParameterFocus*>(w)) f->SetActiveParameter(1);
    w->SetShown(!w->IsShown());
    r.Window = w;
    return r;
}

}  // namespace

EffectButtonOutcome YamahaButtonClick(EffectWindows& windows, int mainCode, int tag, const EffectButtonSettings& s)
{
    if (!s.SongLoaded) return {};
    if (!s.AutoSysex) return {EffectDspMessage(s.German)};
    return Toggle(windows, YamahaButtonTarget(mainCode, tag), s);
}

EffectButtonOutcome YamahaVocalClick(EffectWindows& windows, int mainCode, bool effect, const EffectButtonSettings& s)
{
    if (!s.SongLoaded) return {};
    if (!s.AutoSysex) return {EffectVocalAutoSysexMessage(s.German, effect)};
    return Toggle(windows, YamahaVocalTarget(mainCode, effect), s, effect);
}

EffectButtonOutcome GenosButtonClick(EffectWindows& windows, int mainCode, GenosButton button, int block, bool alt,
                                     const EffectButtonSettings& s)
{
    const std::optional<EffectButtonTarget> t = GenosButtonTarget(mainCode, button, block);
    const bool switchesPart = button == GenosButton::Dsp || button == GenosButton::Variation;
    if (!alt || !switchesPart || !t) return Toggle(windows, t, s, button == GenosButton::VocalEffect);

    EffectButtonOutcome r;
    IEffectWindow* w = windows.Find(t->Model, t->Kind, t->Dsp);
    // The cast of a null pointer gives null, so a missing window and one without a part menu both
    // end with an empty outcome.
    auto* menu = dynamic_cast<IEffectPartMenu*>(w);
    if (!menu) return r;
    r.Window = w;
    // Part 127 is the off state. From part 5, one Alt-click stores 5 and picks 127, and the next
    // picks 5 again. A stored 64 is taken back for the DSP button alone and 128 for the variation
    // button alone; with any other value the part stays off.
    if (menu->PartMidiIndex() == 127) {
        const int back = menu->BackupMidiIndex;
        const bool valid = (back >= 0 && back <= 15) || back == 127 ||
                           (back == 64 && button == GenosButton::Dsp) ||
                           (back == 128 && button == GenosButton::Variation);
        if (valid) menu->PickPart(back);
        return r;
    }
    // Stored before the switch, because after PickPart(127) the old part could no longer be read.
    menu->BackupMidiIndex = menu->PartMidiIndex();
    menu->PickPart(127);
    r.ButtonOff = true;
    return r;
}

EffectButtonOutcome TrackEqualizerClick(EffectWindows& windows, int mainCode, const EffectButtonSettings& s)
{
    if (!s.SongLoaded)
        return {tr2(s.German, QStringLiteral("Bitte öffnen Sie ein Midifile."), QStringLiteral("Please open a midi file."))};
    if (!s.AutoSysex) return {EffectDspMessage(s.German)};
    EffectButtonOutcome r = Toggle(windows, TrackEqualizerTarget(mainCode, s.RolandIntegra7OutputAssign), s);
    r.Message.clear();  // an editing family switched off answers nothing
    return r;
}

bool EffectButtonLit(const EffectButtonOutcome& click, bool blockLit) { return !click.ButtonOff && blockLit; }

}  // namespace vlx
