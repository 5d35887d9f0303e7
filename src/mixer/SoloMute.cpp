#include "mixer/SoloMute.h"

#include "mixer/MixerContext.h"
#include "playback/LiveOutput.h"
#include "sounds/SoundNameProvider.h"
#include "sysex/SysexBindings.h"
#include "mixer/StripOutput.h"
#include "playback/MidiPlayer.h"

namespace vlx {

namespace {
// Every strip whose mute, solo or record switch a click changed gets its
// notice when the click is done.
class ChannelStateNotice {
public:
    explicit ChannelStateNotice(MixerContext& ctx) : m_ctx(ctx), m_before(state()) {}
    ~ChannelStateNotice()
    {
        const auto after = state();
        for (int j = 0; j < 16; ++j)
            if (after[size_t(j)] != m_before[size_t(j)]) emit m_ctx.doc.notifier().channelStateChanged(j);
    }

private:
    std::array<int, 16> state() const
    {
        std::array<int, 16> v{};
        SongLock lock(m_ctx.song);
        for (int j = 0; j < 16; ++j) {
            const TMidiChannelData& d = m_ctx.song.MidiData[size_t(j)];
            v[size_t(j)] = int(d.Mute) | int(d.Solo) << 1 | int(d.Rec) << 2;
        }
        return v;
    }
    MixerContext& m_ctx;
    std::array<int, 16> m_before;
};
}  // namespace

TRecArm ToggleRecordArm(MixerContext& ctx, int s)
{
    TRecArm r;
    if (s < 0 || s > 15) return r;
    ChannelStateNotice notice(ctx);
    MixerState& m = ctx.mixer;
    TMidiChannelData& d = ctx.song.MidiData[size_t(s)];
    d.Rec = !d.Rec;
    if (d.Rec) {
        for (int n = 0; n < 16; ++n)
            if (n != s) ctx.song.MidiData[size_t(n)].Rec = false;
        // The take belongs to the strip: its events carry the strip's song
        // channel, and the strip sends them on whatever channel it is
        // redirected to.
        m.RecMidiIndex = s;
        m.RecMidiChannel = s;
    } else {
        m.RecMidiIndex = m.RecMidiChannel = -1;
    }
    r.Strip = s;
    r.Channel = s;
    r.Armed = d.Rec;
    return r;
}

void DisarmRecordStrips(MixerContext& ctx)
{
    for (TMidiChannelData& d : ctx.song.MidiData) d.Rec = false;
    ctx.mixer.RecMidiIndex = ctx.mixer.RecMidiChannel = -1;
}

bool AnySolo(const MixerContext& ctx)
{
    for (const TMidiChannelData& d : ctx.song.MidiData)
        if (d.Solo)
            return true;
    return false;
}

bool MuteClick(MixerContext& ctx, int s, bool ctrl)
{
    Song& song = ctx.song;
    if (!song.MidiFileLoaded || s < 0 || s > 15 || !song.MidiData[size_t(s)].Active)
        return false;
    ChannelStateNotice notice(ctx);
    if (ctrl) {
        SongLock lock(song);
        for (TMidiChannelData& d : song.MidiData)
            d.Mute = false;
        return true;
    }
    bool muted;
    {
        SongLock lock(song);
        TMidiChannelData& d = song.MidiData[size_t(s)];
        d.Mute = !d.Mute;
        muted = d.Mute;
    }
    if (muted)
        SendMutingPair(ctx, s, TSendRule::Always);
    return true;
}

namespace {
// Strip `j` muted by the solo of strip `s`.
void SilenceSoloMuted(MixerContext& ctx, int j, int s, SoloSilencing how, bool metersFall)
{
    // The meter falls now, also when the strip's silencing waits or cannot go out.
    if (metersFall)
        if (TMidiPlayer* p = ctx.live.Player()) p->RMSValue[size_t(j)].NotesOn = 0;
    if (how == SoloSilencing::AtOnce) {
        SendMutingPair(ctx, j, TSendRule::Always);
        return;
    }
    if (how == SoloSilencing::PortOpens) {
        SendMutingPair(ctx, j, ctx.live.OnVstRoute(j) ? TSendRule::VstAtOnce : TSendRule::PortOpens);
        return;
    }
    // The port test is strip j's own route, the route its pair goes out on.
    const TSendRule rule = how == SoloSilencing::LiveOrAtNextStart ? TSendRule::LiveOrPending : TSendRule::VstAtOnce;
    if (SendMutingPair(ctx, j, rule)) return;
    // A VST instrument has no port to test: it hears the pair now when the
    // clicked strip's port is held open and opens.
    if (how == SoloSilencing::LiveOrAtNextStart && ctx.live.OnVstRoute(j) &&
        ctx.live.CanSendNow(s, TSendRule::LiveOrPending) && SendMutingPair(ctx, j, TSendRule::Always))
        return;
    const bool later = how == SoloSilencing::OrAtNextStart || how == SoloSilencing::LiveOrAtNextStart ||
                       (how == SoloSilencing::OwnAtNextStart && j == s);
    if (!later) return;
    if (TMidiPlayer* p = ctx.live.Player()) p->KeepForNextStart({TLiveKind::SoundOff, j, 0, 0});
}
}  // namespace

bool SoloClick(MixerContext& ctx, int s, bool ctrl, SoloSilencing how, bool metersFall)
{
    Song& song = ctx.song;
    if (!song.MidiFileLoaded || s < 0 || s > 15 || !song.MidiData[size_t(s)].Active)
        return false;
    ChannelStateNotice notice(ctx);
    if (ctrl) {
        SongLock lock(song);
        for (TMidiChannelData& d : song.MidiData)
            d.Mute = d.MuteBeforeFirstSolo = d.Solo = false;
        return true;
    }
    std::array<bool, 16> muted{};
    {
        SongLock lock(song);
        if (!AnySolo(ctx))
            for (TMidiChannelData& d : song.MidiData)
                d.MuteBeforeFirstSolo = d.Mute;
        song.MidiData[size_t(s)].Solo = !song.MidiData[size_t(s)].Solo;
        for (int j = 0; j < 16; ++j) {
            TMidiChannelData& d = song.MidiData[size_t(j)];
            d.Mute = !d.Solo;
            muted[size_t(j)] = d.Mute;
        }
    }
    for (int j = 0; j < 16; ++j)
        if (muted[size_t(j)])
            SilenceSoloMuted(ctx, j, s, how, metersFall);
    if (!AnySolo(ctx)) {
        // The phase ends: the mutes of its start come back.
        {
            SongLock lock(song);
            for (int j = 0; j < 16; ++j) {
                TMidiChannelData& d = song.MidiData[size_t(j)];
                d.Mute = d.MuteBeforeFirstSolo;
                muted[size_t(j)] = d.Mute;
            }
        }
        for (int j = 0; j < 16; ++j)
            if (muted[size_t(j)])
                SilenceSoloMuted(ctx, j, s, how, metersFall);
    }
    return true;
}

TResetPasses ResetPassesNow(const MixerContext& ctx)
{
    TResetPasses p;
    if (!ctx.song.MidiFileLoaded) return p;
    p.WhilePlaying = ctx.Player && ctx.Player->State == stPlaying;
    p.HeldOpen = ctx.Player && ctx.Player->Options.GrabMidiDriver;
    return p;
}

std::vector<TResetStep> ResetPassSteps(const MixerContext& ctx, bool heldOpenPass)
{
    std::vector<TResetStep> steps;
    int pacing = 0;
    for (int s = 0; s < 16; ++s) {
        if (!ctx.song.MidiData[size_t(s)].Active) continue;
        if (heldOpenPass && ctx.Player) {
            bool drums = false;
            for (const TDrumPartOut& d : ctx.Player->DrumParts) drums = drums || d.DrumMidiChannel == s;
            if (drums) continue;
        }
        TResetStep step{s, false};
        if (!ctx.live.OnVstRoute(s)) {
            pacing += 2;
            if (pacing > 10) {
                step.PauseAfter = true;
                pacing -= 10;
            }
        }
        steps.push_back(step);
    }
    return steps;
}

void SendStripReset(MixerContext& ctx, int s)
{
    TLiveOutput& out = ctx.live;
    if (out.OnVstRoute(s)) {
        out.Send(s, 0xB0, 120, 0, TSendRule::Always);
        out.Send(s, 0xB0, 123, 0, TSendRule::Always);
        out.Send(s, 0xE0, 0, 64, TSendRule::Always);
        return;
    }
    // A MIDI port hears the reset while playing, or held open when it opens.
    if (!out.CanSendNow(s, TSendRule::LiveOrPending)) return;
    out.Send(s, 0xE0, 0, 64, TSendRule::Always);
    out.Send(s, 0xB0, 120, 0, TSendRule::Always);
    out.Send(s, 0xB0, 123, 0, TSendRule::Always);
}

}  // namespace vlx
