#include "mixer/InsertPatch.h"

#include "core/StartSetUp.h"
#include "core/TempoMap.h"
#include "sounds/ProgramNames.h"

#include <algorithm>

namespace vlx {

namespace {

int StripTrack(const Song& song, int strip)
{
    if (song.MidiFileFormat == 0) return song.MidiTrack.empty() ? -1 : 0;
    const int n = std::min(int(song.NumberOfSourceTracks), int(song.MidiTrack.size()));
    for (int t = 0; t < n; ++t)
        if (song.MidiTrack[size_t(t)].TrkMidiIndex == strip) return t;
    return -1;
}

// Puts `ev` behind the last event on or before its tick, never before the
// track's head nor behind its end: an end of track before the tick moves to it.
void PlaceInTrack(Song& song, TMyTrack& trk, PtrMidiEvent ev)
{
    PtrMidiEvent head = trk.TrkFirstEvent;
    if (head && ev->Position < head->Position) ev->Position = head->Position;
    PtrMidiEvent last = trk.TrkLastEvent;
    if (last && last->isMeta(0x2F) && last->Position < ev->Position) {
        last->Position = ev->Position;
        last->TimePosition = TimeAtTick(*song.TimeZone, last->Position);
    }
    ev->TimePosition = TimeAtTick(*song.TimeZone, ev->Position);
    InsertEventSorted(trk, ev);
}

}  // namespace

InsertPatchResult InsertPatchEvents(SongDocument& doc, int strip, int patchPosition);

InsertPatchResult InsertPatch(SongDocument& doc, int strip, int patchPosition)
{
    InsertPatchResult r = InsertPatchEvents(doc, strip, patchPosition);
    // The strip has a sound now: every view naming it follows.
    if (r.Track >= 0) emit doc.notifier().channelStateChanged(strip);
    return r;
}

InsertPatchResult InsertStripPatch(SongDocument& doc, ISoundNameProvider& names, int strip, int patchPosition,
                                   int soundSetCode)
{
    const InsertPatchResult r = InsertPatch(doc, strip, patchPosition);
    // In the window the views' own name queries have run already; asking
    // again writes nothing more.
    if (r.Track >= 0) StripPatchName(names, doc.song(), strip, soundSetCode);
    return r;
}

InsertPatchResult InsertPatchEvents(SongDocument& doc, int strip, int patchPosition)
{
    InsertPatchResult r;
    if (strip < 0 || strip > 15) return r;
    const int track = StripTrack(doc.song(), strip);
    if (track < 0 || !doc.song().MidiTrack[size_t(track)].TrkFirstEvent) return r;

    const int32_t p = std::max(0, patchPosition) + 4 * strip;
    const uint8_t c = uint8_t(strip);
    // The program must reach the keyboard before the channel's first note,
    // or every player plays that note on the old sound. A note at the
    // program's tick or earlier takes the three events directly ahead of
    // it, in its track, where the load puts a channel's set-up: behind the
    // reset and whatever else the channel sets up there.
    const FirstNoteEvent first = FirstNoteEvents(doc.song())[size_t(strip)];
    const bool aheadOfNote = first.note && first.track >= 0 && first.note->Position <= p;
    const int into = aheadOfNote ? first.track : track;

    SongEdit edit(doc, SongEdit::ListSurgery, {into});
    Song& song = edit.song();
    TMyTrack& trk = song.MidiTrack[size_t(into)];
    PtrMidiEvent msb, lsb, pc;
    if (aheadOfNote) {
        const int32_t at = first.note->Position;
        msb = NewChannelEvent(uint8_t(0xB0 | c), 0, 0, at);
        lsb = NewChannelEvent(uint8_t(0xB0 | c), 32, 0, at);
        pc = NewChannelEvent(uint8_t(0xC0 | c), 0, 0, at);
        for (PtrMidiEvent e : {msb, lsb, pc}) {
            e->TimePosition = TimeAtTick(*song.TimeZone, at);
            InsertEventBefore(trk, first.note, e);
        }
    } else {
        // Bank selects before the program: each follows what its tick
        // holds, and ticks clamped together keep the order MSB, LSB, program.
        msb = NewChannelEvent(uint8_t(0xB0 | c), 0, 0, std::max(0, p - 4));
        PlaceInTrack(song, trk, msb);
        lsb = NewChannelEvent(uint8_t(0xB0 | c), 32, 0, std::max(0, p - 2));
        PlaceInTrack(song, trk, lsb);
        pc = NewChannelEvent(uint8_t(0xC0 | c), 0, 0, p);
        PlaceInTrack(song, trk, pc);
    }

    TMidiChannelData& d = song.MidiData[size_t(strip)];
    if (!song.FirstPatches[size_t(strip)]) song.FirstPatches[size_t(strip)] = pc;
    d.Patch = 0;
    d.PatchEvent = pc;
    for (auto [controller, ev] : {std::pair<int, PtrMidiEvent>{32, lsb}, std::pair<int, PtrMidiEvent>{0, msb}}) {
        PtrMidiEvent& first = song.FirstControllers[size_t(strip)][size_t(controller)];
        if (!first) first = ev;
        d.CtrlArray[size_t(controller)].CtrlEvent = ev;
        d.CtrlArray[size_t(controller)].CtrlValue = 0;
    }
    r.Track = into;
    r.Events = {msb, lsb, pc};
    return r;
}

}  // namespace vlx
