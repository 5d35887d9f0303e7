#include "mixer/SoloMute.h"

#include "app/AppContext.h"
#include "mixer/StripOutput.h"

namespace vlx {

bool AnySolo(const AppContext& ctx)
{
    for (const TMidiChannelData& d : ctx.song.MidiData)
        if (d.Solo)
            return true;
    return false;
}

bool MuteClick(AppContext& ctx, int s, bool ctrl)
{
    Song& song = ctx.song;
    if (!song.MidiFileLoaded || s < 0 || s > 15 || !song.MidiData[size_t(s)].Active)
        return false;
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

bool SoloClick(AppContext& ctx, int s, bool ctrl)
{
    Song& song = ctx.song;
    if (!song.MidiFileLoaded || s < 0 || s > 15 || !song.MidiData[size_t(s)].Active)
        return false;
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
            SendMutingPair(ctx, j, TSendRule::VstAtOnce);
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
                SendMutingPair(ctx, j, TSendRule::VstAtOnce);
    }
    return true;
}

}  // namespace vlx
