/*
 * Lists the output routes for the popup and the labels, and carries a chosen route into the
 * strips. ChooseRoute stores the route index, rewrites drum banks, drum-part messages and one
 * track delay in the song, and calls RoutesChanged last. The index is kept twice, in RouteIndex
 * and in the player's Realtime record, and setRoute writes both. Later program changes are a
 * separate step: PrepareLaterBanksForNewModels compares the strips' models with those in
 * `prepared` and repairs only the strips that differ.
 */
#include "mixer/StripRouting.h"

#include "core/SoundSets.h"
#include "mixer/MixerContext.h"
#include "playback/LiveOutput.h"
#include "sounds/SoundNameProvider.h"
#include "sysex/SysexBindings.h"
#include "core/EventSwitch.h"
#include "core/Lang.h"
#include "mixer/StripSelect.h"
#include "playback/MidiPlayer.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace vlx {

bool RoutingPopupAvailable(const MixerContext& ctx)
{
    return ctx.song.MidiFileLoaded && ctx.settings.MultiMidi && ctx.MidiRouting.size() >= 2;
}

QString RoutingPopupTitle(bool german, int channel0)
{
    return german ? QStringLiteral("Route Midikanal %1 auf ...").arg(channel0 + 1)
                  : QStringLiteral("Route MIDI channel %1 on ...").arg(channel0 + 1);
}

namespace {
QString routeText(bool german, const TMidiRouting& r)
{
    return u'"' + r.Instrument + u'"' + tr2(german, QStringLiteral(" am MIDI-Ausgang "), QStringLiteral(" on MIDI output ")) +
           u'"' + r.OutputName + u'"';
}
}  // namespace

std::vector<TRouteItem> RoutingPopupItems(const MixerContext& ctx)
{
    std::vector<TRouteItem> items;
    // With no active strip (index -1) StripRoute answers 0, so the first route is shown checked.
    const int active = StripRoute(ctx, ctx.mixer.ActiveMidiIndex);
    const int n = std::min<int>(int(ctx.MidiRouting.size()), kMaxRouteItems);
    for (int i = 0; i < n; ++i) {
        const TMidiRouting& r = ctx.MidiRouting[size_t(i)];
        items.push_back({routeText(ctx.german(), r), i == active, i, r.Delay});
    }
    return items;
}

QString RoutingLabelText(const MixerContext& ctx, int s)
{
    const int r = StripRoute(ctx, s);
    // An index past the routing table, such as 0 in an empty table, gives an empty text.
    if (size_t(r) >= ctx.MidiRouting.size())
        return QString();
    const TMidiRouting& route = ctx.MidiRouting[size_t(r)];
    return route.VSTi ? route.OutputName : route.Instrument;
}

QString RoutingLabelHint(const MixerContext& ctx, int s)
{
    const int r = StripRoute(ctx, s);
    return size_t(r) < ctx.MidiRouting.size() ? routeText(ctx.german(), ctx.MidiRouting[size_t(r)]) : QString();
}

// `Kept` speaks of the event switches only: the bank values 0 and 0 that come with it are still
// written by ApplyDrumBankDefaults. Routing all strips to a Gm2OneStrip model ends there, while
// routing one strip falls through to bank 120.
TDrumBankDefaults DrumBankDefaults(int code, bool allStrips, bool scDefaultMap, int scDefaultMapIdx)
{
    using D = TDrumBankDefaults;
    using B = DrumBankDefault;
    switch (DrumBankDefaultOf(code)) {
    case B::SoundCanvasMap: return {0, scDefaultMap ? (scDefaultMapIdx & 0x7F) : 0, D::On, D::On};
    case B::Xg: return {127, 0, D::On, D::On};
    case B::Gem: return {15, 0, D::On, D::On};
    case B::Gm2OneStrip:
        if (allStrips) break;
        [[fallthrough]];
    case B::Gm2: return {120, 0, D::On, D::On};
    case B::RolandLsb4: return {0, 4, D::On, D::On};
    case B::RolandFantom: return {86, 64, D::On, D::On};
    case B::Zero: return {0, 0, D::On, D::On};
    case B::ZeroLsbOff: return {0, 0, D::On, D::Off};
    case B::Kept: break;
    }
    return {0, 0, D::Kept, D::Kept};
}

void ApplyDrumBankDefaults(Song& song, int s, const TDrumBankDefaults& d)
{
    if (s < 0 || s > 15)
        return;
    TMidiChannelData& md = song.MidiData[size_t(s)];
    auto write = [&md](int controller, int value, TDrumBankDefaults::Switch sw) {
        TCtrlEntry& e = md.CtrlArray[size_t(controller)];
        // The strip's own value is set before the event is looked up, so a strip without a bank
        // select event still takes the bank.
        e.CtrlValue = uint8_t(value);
        PtrMidiEvent ev = e.CtrlEvent;
        if (!ev)
            return;
        // Both copies are written, so the event's current and original values agree on the new
        // bank.
        ev->Value[1] = ev->ValueOrg[1] = uint8_t(value);
        if (sw == TDrumBankDefaults::On || sw == TDrumBankDefaults::Off)
            SetChannelEventOn(ev, sw == TDrumBankDefaults::On, controller == 0 ? 1 : 0);
    };
    // One lock spans both writes, so whoever takes the same lock finds the MSB and LSB of one
    // model, not a mixture of two.
    SongLock lock(song);
    write(0, d.Msb, d.MsbSwitch);
    write(32, d.Lsb, d.LsbSwitch);
}

namespace {
void setRoute(MixerContext& ctx, int s, int r)
{
    ctx.RouteIndex[size_t(s)] = uint8_t(r);
    // StripRoute reads the player's record once there is a player; without this line the strip
    // would still report its former route.
    if (ctx.Player)
        ctx.Player->Realtime[size_t(s)].MidiOutIndex = uint8_t(r);
}

// The channel's drum-part message of a part other than the one at address
// 10 hexadecimal, switched on (its whole length) or off.
void switchDrumPartSysex(PtrMidiEvent ev, bool on)
{
    // The sixth byte is compared, so a message needs at least six bytes. With 0x11 there it is
    // switched, with 0x10 or less it stays as it is.
    if (!ev || ev->Meta.size() <= 5 || uint8_t(ev->Meta[5]) <= 0x10)
        return;
    // Off sets only the length to 0. The bytes stay in Meta, from whose size the length is
    // restored when the message is switched on again.
    ev->DLength = on ? int32_t(ev->Meta.size()) : 0;
}
}  // namespace

bool ChooseRoute(MixerContext& ctx, int r, bool allStrips)
{
    if (r < 0 || size_t(r) >= ctx.MidiRouting.size())
        return false;
    Song& song = ctx.song;
    const int a = ctx.mixer.ActiveMidiIndex;
    // Must be read before setRoute: afterwards the same call would return the new route's model.
    const int oldCode = StripRouteCode(ctx, a);
    const int newCode = ctx.MidiRouting[size_t(r)].InstrumValue;
    const bool scMap = ctx.settings.RolandSCDefaultMap;
    const int scIdx = ctx.settings.RolandSCDefaultMapIdx;
    // Drum bank values, part switches and track delays change in place; playing goes on.
    std::optional<SongEdit> edit(std::in_place, ctx.doc, SongEdit::Values);
    if (allStrips) {
        for (int s = 0; s < 16; ++s) {
            setRoute(ctx, s, r);
            if (song.MidiData[size_t(s)].DrumPart != 0)
                ApplyDrumBankDefaults(song, s, DrumBankDefaults(newCode, true, scMap, scIdx));
        }
    } else if (a >= 0 && a <= 15) {
        setRoute(ctx, a, r);
        if (song.MidiData[size_t(a)].DrumPart != 0) {
            // The messages are touched only when the model changes; two routes of one model leave
            // them alone.
            if (oldCode != newCode) {
                // The message arrays are indexed by MIDI channel, not by strip.
                const int ch = ctx.mixer.ActiveMidiChannel & 0x0F;
                // Leaving a Sound Canvas or MP11 model for any route but the first switches off
                // the message belonging to the old model. Moving to route 0 from a model of
                // neither kind switches the Roland message on.
                if (IsSoundCanvasSet(oldCode) && r != 0)
                    switchDrumPartSysex(ctx.sysexBindings.RolandDrumSysexArray[size_t(ch)], false);
                else if (UsesMp11DrumSysex(oldCode) && r != 0)
                    switchDrumPartSysex(ctx.sysexBindings.MP11DrumsSysexArray[size_t(ch)], false);
                else if (!IsSoundCanvasSet(oldCode) && !UsesMp11DrumSysex(oldCode) && r == 0)
                    switchDrumPartSysex(ctx.sysexBindings.RolandDrumSysexArray[size_t(ch)], true);
            }
            // Written even when the model stays the same, so choosing the current route again puts
            // the default bank back.
            ApplyDrumBankDefaults(song, a, DrumBankDefaults(newCode, false, scMap, scIdx));
        }
    }

    // The active strip's first track plays as early as its route asks.
    if (song.MidiFileFormat != 0 && a >= 0) {
        // Only the first matching track gets the delay, and only for the active strip, even when
        // all strips are routed. Format 0 songs are left out.
        for (TMyTrack& t : song.MidiTrack)
            if (t.TrkMidiIndex == a) {
                t.TrkDelay = ctx.MidiRouting[size_t(r)].Delay;
                break;
            }
    }
    edit.reset();  // the windows the application refreshes run outside the song lock
    if (ctx.RoutesChanged) ctx.RoutesChanged();
    return true;
}

StripModels StripModelsNow(const MixerContext& ctx)
{
    StripModels m{};
    for (int s = 0; s < 16; ++s) m[size_t(s)] = StripRouteCode(ctx, s);
    return m;
}

// Works in two passes: the lists of all new models are created first, then the strips are
// repaired, so each repair finds its lists ready. `prepared.Now` keeps the old models through both
// passes, because both compare against it.
void PrepareLaterBanksForNewModels(MixerContext& ctx, LaterBanksModels& prepared,
                                   const std::function<void(const QString&)>& showMessage)
{
    const StripModels now = StripModelsNow(ctx);
    const bool repair = ctx.song.MidiFileLoaded && ctx.soundNames;
    if (repair) {
        // A route's model chosen in the settings has no lists yet until a
        // browser of it opens: the strips are named, and their banks are
        // asked, through them. The lists are read in the order of the
        // routes, as an open reads them, and their faults are told before
        // the strips change.
        std::array<int, 16> strips{};
        std::iota(strips.begin(), strips.end(), 0);
        // The stable sort keeps strips that share a route in ascending strip order.
        std::stable_sort(strips.begin(), strips.end(),
                         [&ctx](int a, int b) { return StripRoute(ctx, a) < StripRoute(ctx, b); });
        for (const int s : strips)
            if (prepared.Now[size_t(s)] != now[size_t(s)]) ctx.soundNames->createSoundSet(now[size_t(s)]);
        ctx.soundNames->showMessages(showMessage);
    }
    for (int s = 0; s < 16; ++s) {
        const int was = prepared.Now[size_t(s)], is = now[size_t(s)];
        if (was == is) continue;
        // Former holds no duplicates and not the current model. A strip going from model 5 to 7
        // gets {5}; going back to 5 it adds 7 and drops 5, which leaves {7}.
        std::vector<int>& former = prepared.Former[size_t(s)];
        if (std::find(former.begin(), former.end(), was) == former.end()) former.push_back(was);
        std::erase(former, is);
        // Comes after Former is brought up to date, since the repair is given that list. Without a
        // loaded song or sound names the models are still recorded, but no bank is repaired.
        if (repair) ctx.soundNames->RepairLaterProgramBanks(is, former, ctx.song, s);
    }
    // Replaced last: earlier, no strip would be seen as changed.
    prepared.Now = now;
}

// The strips come in ascending order. For all strips a slot must be in use; the active strip is
// tested only for its drum part. With no active strip the result is empty.
std::vector<int> RoutedDrumStrips(const MixerContext& ctx, bool allStrips)
{
    std::vector<int> strips;
    const auto& md = ctx.song.MidiData;
    if (allStrips) {
        for (int s = 0; s < 16; ++s)
            if (md[size_t(s)].Active && md[size_t(s)].DrumPart != 0) strips.push_back(s);
    } else if (const int a = ctx.mixer.ActiveMidiIndex; a >= 0 && a <= 15 && md[size_t(a)].DrumPart != 0) {
        strips.push_back(a);
    }
    return strips;
}

}  // namespace vlx
