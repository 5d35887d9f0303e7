#include "core/StartSetUp.h"

#include "core/LoadPreparation.h"
#include "core/Track.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace vlx {
namespace {

// An event's place in the order the keyboard gets the song: tick, track,
// place in its track.
struct Place {
    int32_t tick = INT32_MAX;
    int32_t track = INT32_MAX;
    int64_t index = INT64_MAX;
    bool operator<(const Place& o) const
    {
        return std::tie(tick, track, index) < std::tie(o.tick, o.track, o.index);
    }
};

int songTracks(const Song& song)
{
    return std::max(0, std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size())));
}

bool isNoteOn(const TypMidiEvent* e) { return e->DType == 1 && (e->Command & 0xF0) == 0x90 && e->Value[1] > 0; }

// A channel message that sets a channel up: anything switched on but a note.
bool isSetUp(const TypMidiEvent* e)
{
    if (e->DType != 1 || e->DLength <= 0) return false;
    const uint8_t kind = e->Command & 0xF0;
    return kind >= 0xA0 && kind <= 0xE0;
}

std::array<Place, 16> firstNotes(const Song& song)
{
    std::array<Place, 16> first{};
    const int n = songTracks(song);
    for (int t = 0; t < n; ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore) continue;
        int64_t i = 0;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent, ++i) {
            if (!isNoteOn(e)) continue;
            const Place p{e->Position, t, i};
            Place& f = first[size_t(e->Command & 0x0F)];
            if (p < f) f = p;
        }
    }
    return first;
}

}  // namespace

std::array<int32_t, 16> FirstNoteTicks(const Song& song)
{
    std::array<int32_t, 16> ticks{};
    const std::array<Place, 16> first = firstNotes(song);
    for (size_t c = 0; c < 16; ++c) ticks[c] = first[c].track == INT32_MAX ? -1 : first[c].tick;
    return ticks;
}

std::array<FirstNoteEvent, 16> FirstNoteEvents(const Song& song)
{
    std::array<FirstNoteEvent, 16> events{};
    const std::array<Place, 16> first = firstNotes(song);
    for (size_t c = 0; c < 16; ++c) {
        if (first[c].track == INT32_MAX) continue;
        PtrMidiEvent e = song.MidiTrack[size_t(first[c].track)].TrkFirstEvent;
        for (int64_t i = 0; e && i < first[c].index; ++i) e = e->NextEvent;
        events[c] = {e, first[c].track};
    }
    return events;
}

int32_t NextNoteTick(const Song& song, int channel, int32_t from)
{
    int32_t best = -1;
    const int n = songTracks(song);
    const uint8_t status = uint8_t(0x90 + (channel & 0x0F));
    for (int t = 0; t < n; ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore) continue;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
            if (best >= 0 && e->Position >= best) break;
            if (e->Position >= from && isNoteOn(e) && e->Command == status) {
                best = e->Position;
                break;
            }
        }
    }
    return best;
}

int32_t SetUpTickOfTrack(const Song& song, int track)
{
    if (song.StartResetTick < 0) return -1;
    (void)track;
    return song.StartResetTick + 1;
}

int BringResetAheadOfNotes(Song& song, int track, PtrMidiEvent reset, bool acrossTracks)
{
    if (!reset || track < 0 || track >= songTracks(song)) return track;
    TMyTrack& trk = song.MidiTrack[size_t(track)];
    int64_t index = 0;
    for (PtrMidiEvent e = trk.TrkFirstEvent; e && e != reset; e = e->NextEvent) ++index;
    const Place here{reset->Position, track, index};
    Place earliest;
    for (const Place& p : firstNotes(song))
        if (p < earliest) earliest = p;
    if (!(earliest < here)) return track;
    // A note of a lower track at the reset's tick comes first wherever the
    // reset stands in its own track: only the note's track has a place
    // ahead of it. A format-0 file read back puts its System Exclusive
    // messages into the channel-10 track, behind the notes of channels 1 to
    // 9 of the same tick, so every open of such a file finds this again.
    const bool lower = earliest.track < track;
    if (lower && !acrossTracks && earliest.tick == reset->Position) return track;
    const int to = lower && acrossTracks ? earliest.track : track;
    TMyTrack& dest = song.MidiTrack[size_t(to)];
    const int32_t tick = earliest.tick;
    // Directly ahead of that note in its own track; ahead of a note of
    // another track, after its own track's events of that tick, which the
    // set-up's move then puts behind it.
    PtrMidiEvent note = nullptr;
    if (earliest.track == to) {
        note = dest.TrkFirstEvent;
        for (int64_t i = 0; note && i < earliest.index; ++i) note = note->NextEvent;
    }
    DetachEvent(trk, reset);
    reset->Position = tick;
    PtrMidiEvent before = note;
    if (!before) {
        before = dest.TrkFirstEvent ? dest.TrkFirstEvent->NextEvent : nullptr;
        while (before && before->Position <= tick && before->NextEvent) before = before->NextEvent;
    }
    if (before) InsertEventBefore(dest, before, reset);
    else InsertEventAfter(dest, dest.TrkLastEvent, reset);
    return to;
}

int MoveSetUpBehindReset(Song& song, int track, PtrMidiEvent reset, int32_t tick)
{
    const int32_t R = reset ? reset->Position : tick;
    song.StartResetTick = R;
    song.StartResetTrack = track;
    if (R < 0) {
        song.StartResetTick = song.StartResetTrack = -1;
        return 0;
    }
    const std::array<Place, 16> notes = firstNotes(song);
    // Where a channel's first note comes before the song's reset even so (a
    // lower track's note at the reset's tick), no place lies between them:
    // the channel keeps its set-up where it is.
    Place resetPlace{R, track, INT64_MAX};
    if (reset && track >= 0 && track < songTracks(song)) {
        int64_t i = 0;
        for (PtrMidiEvent e = song.MidiTrack[size_t(track)].TrkFirstEvent; e && e != reset; e = e->NextEvent) ++i;
        resetPlace.index = i;
    }
    // The lyrics prompter's remote-control sequence stays as the song has it:
    // it is looked for by its place near the start, the three in a row.
    FindKarvelRemoteSequence(song);
    const bool remoteFound = song.KarvelRemoteCtrl00 && song.KarvelRemoteCtrl32 && song.KarvelRemotePatch;
    auto remote = [&](PtrMidiEvent e) {
        return remoteFound &&
               (e == song.KarvelRemoteCtrl00 || e == song.KarvelRemoteCtrl32 || e == song.KarvelRemotePatch);
    };
    int moved = 0;
    const int n = songTracks(song);
    for (int t = 0; t < n; ++t) {
        TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore || !trk.TrkFirstEvent) continue;
        std::vector<PtrMidiEvent> setUp;
        int64_t i = 0;
        // The set-up at the reset's own tick behind it goes one tick behind
        // too, unless its channel's first note stands there: a one-track
        // file of the song puts it in its channel's track, ahead of the
        // track that receives the reset.
        bool pastReset = false;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e && e->NextEvent; e = e->NextEvent, ++i) {
            if (reset && e == reset) {
                pastReset = true;
                continue;
            }
            if (e->Position > R) break;
            if (!isSetUp(e) || remote(e)) continue;
            const Place& note = notes[size_t(e->Command & 0x0F)];
            if (reset && note < resetPlace) continue;
            const bool behind = pastReset || (t > track && e->Position == R);
            if (behind && note.tick <= R) continue;
            // A channel played from several tracks: its set-up at the tick of
            // its first note in another track sets it up as well, whichever
            // track the file happens to list first.
            const bool sameTickElsewhere = e->Position == note.tick && t != note.track;
            if (Place{e->Position, t, i} < note || sameTickElsewhere) setUp.push_back(e);
        }
        if (setUp.empty()) continue;
        // One tick behind the reset, where every track's events follow it
        // (also once a one-track file is split into tracks again). At the
        // reset's own tick only for a channel whose first note stands there:
        // directly behind the reset in its own track, else in the tracks
        // after its own, at the earliest place of that tick.
        auto placeAt = [&](int32_t tick) {
            PtrMidiEvent before = trk.TrkFirstEvent->NextEvent;
            while (before && before->Position < tick) before = before->NextEvent;
            return before;
        };
        PtrMidiEvent atReset = placeAt(R), behind = placeAt(R + 1);
        if (!atReset || !behind) continue;
        const bool ownTrack = t == track && reset;
        if (ownTrack) atReset = reset->NextEvent;
        for (PtrMidiEvent e : setUp) {
            const bool here = notes[size_t(e->Command & 0x0F)].tick <= R && (ownTrack || t > track);
            DetachEvent(trk, e);
            e->Position = here ? R : R + 1;
            InsertEventBefore(trk, here ? atReset : behind, e);
        }
        moved += int(setUp.size());
    }
    return moved;
}

}  // namespace vlx
