#pragma once
// Hand-over of a song's effect messages to the effect track of the main
// output's Yamaha or Motif model. The load pass calls it; the effect-track
// engine implements it.
#include "core/EffectModelTable.h"
#include "core/Song.h"

namespace vlx {

// The models whose effect track takes over the song's effect messages: the
// effect-model table's rows with an effect track.
using EffectTrackModel = EffectModelId;

class ISongEffectImport {
public:
    virtual ~ISongEffectImport() = default;
    // Resets the model's effect state records, rebuilds its effect track and
    // moves the song's matching effect messages into its template events,
    // switching the source events off. The pass relies on no result.
    virtual void ImportSongDspSysex(EffectTrackModel model, Song& song) = 0;
    // The same for a Motif model, which also takes the song's insertion-switch
    // message (`switchMessage`, null when there is none) into its track:
    // the link then names the track's copy.
    virtual void ImportMotifSongDspSysex(EffectTrackModel model, Song& song, PtrMidiEvent& switchMessage)
    {
        (void)switchMessage;
        ImportSongDspSysex(model, song);
    }
    // The pass has moved the System Exclusive events of song track `from`
    // into track `to` after the import: the track the import found the
    // song's effect messages in follows them, so that a save writes the
    // effect track where the messages now are.
    virtual void SysexMovedToTrack(int from, int to)
    {
        (void)from;
        (void)to;
    }
    // The tick at which the effect track the last import built sends its
    // reset message; -1 when it built none.
    virtual int32_t BuiltResetTick() const { return -1; }
    // Sends that reset at `tick` instead, the rest of the track as built:
    // for a song whose first note comes before the track's own tick.
    virtual void MoveBuiltReset(int32_t tick) { (void)tick; }
    // The song the last import ran on has replaced the loaded one: its
    // effect track goes live. Nothing happens when no import ran since the
    // last commit or discard.
    virtual void CommitImport() {}
    // The song the last import ran on will not be used: drop its track.
    virtual void DiscardImport() {}
};

}  // namespace vlx
