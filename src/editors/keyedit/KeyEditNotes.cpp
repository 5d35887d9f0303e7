/*
 * Edits notes in a track's linked event list, where a note is a note-on joined to its note-off.
 * The editing functions check the new ticks against TrackEndTick, then mostly hand each event to
 * RelocateEvent, which relinks it at its new tick and lets PutNoteOffAhead settle the order within
 * that tick. MoveNotes and TransposeNotes change the whole selection or nothing; the other
 * functions for several notes skip those that do not fit and return how many changed. MoveOneNote
 * and InsertNewNote finish by rebuilding the note links from the track's first event.
 */
#include "editors/keyedit/KeyEditNotes.h"

#include "core/NotePairing.h"
#include "core/Song.h"
#include "core/TempoMap.h"
#include "core/Track.h"

#include <algorithm>

namespace vlx {

namespace {

int32_t lengthOf(PtrMidiEvent on) { return on->NoteOffEvent ? on->NoteOffEvent->Position - on->Position : 0; }

// The note-off of a note-on, when it is a note-off of that track.
PtrMidiEvent offOf(PtrMidiEvent on) { return on->NoteOffEvent && IsNoteOffEvent(*on->NoteOffEvent) ? on->NoteOffEvent : nullptr; }

}  // namespace

// Index 0 takes zeroStep, 1 to 11 divide tb, and any other index gives tb itself. With tb 480,
// index 3 gives 120 and index 8 gives 80. The result is at least 1, so callers can divide by it.
int NoteStepTicks(int index, int tb, int zeroStep)
{
    static const int divisors[12] = {1, 1, 2, 4, 8, 16, 32, 3, 6, 12, 24, 48};
    if (index == 0) return std::max(zeroStep, 1);
    if (index < 0 || index > 11) return std::max(tb, 1);
    return std::max(tb / divisors[index], 1);
}

int32_t TrackEndTick(const Song& song, const TMyTrack& trk)
{
    // Meta type 0x2F is the MIDI end-of-track event; a track that does not close with one is
    // bounded by the song's length.
    if (trk.TrkLastEvent && trk.TrkLastEvent->isMeta(0x2F)) return trk.TrkLastEvent->Position;
    return song.MaxSongPosition;
}

// Within one tick, moves a note-off before the earliest note-on of the same channel and key that
// stands ahead of it. With key 60 starting and an older 60 ending at tick 480, the end then comes
// first and the new note goes on sounding.
void PutNoteOffAhead(TMyTrack& trk, PtrMidiEvent off)
{
    if (!off || !IsNoteOffEvent(*off)) return;
    PtrMidiEvent first = nullptr;
    for (PtrMidiEvent q = off->PrevEvent; q && q->Position == off->Position; q = q->PrevEvent) {
        // The walk stops at the note's own note-on, as a note-off placed before that would no
        // longer end its note.
        if (q == off->NoteOnEvent) break;
        if (IsNoteOnEvent(*q) && (q->Command & 0x0F) == (off->Command & 0x0F) && q->Value[0] == off->Value[0]) first = q;
    }
    if (!first) return;
    DetachEvent(trk, off);
    InsertEventBefore(trk, first, off);
}

void RelocateEvent(const Song& song, TMyTrack& trk, PtrMidiEvent ev, int32_t tick)
{
    // Detached while the old tick still holds, since the list is ordered by Position. TimePosition
    // is derived from the tick and must be renewed with it.
    DetachEvent(trk, ev);
    ev->Position = std::clamp<int32_t>(tick, 0, std::max<int32_t>(TrackEndTick(song, trk), 0));
    ev->TimePosition = TimeAtTick(*song.TimeZone, ev->Position);
    InsertEventSorted(trk, ev);
    PutNoteOffAhead(trk, ev);
}

int MoveNotes(const Song& song, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int32_t delta)
{
    if (notes.empty() || delta == 0) return 0;
    const int32_t end = TrackEndTick(song, trk);
    // The first pass only checks, so a single note that would leave the track stops the move
    // before anything has changed. With the end at 1920, a note-off at 1900 moved by 20 is
    // refused.
    for (PtrMidiEvent on : notes) {
        PtrMidiEvent off = offOf(on);
        // In 64 bits: a delta no song could take must be refused, not wrap.
        const int64_t start = int64_t(on->Position) + delta;
        if (start < 0) return 0;
        if (off ? int64_t(off->Position) + delta >= end : start >= end) return 0;
    }
    int n = 0;
    for (PtrMidiEvent on : notes) {
        PtrMidiEvent off = offOf(on);
        RelocateEvent(song, trk, on, on->Position + delta);
        if (off) RelocateEvent(song, trk, off, off->Position + delta);
        ++n;
    }
    return n;
}

int LengthenNotes(const Song& song, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int32_t step)
{
    const int32_t end = TrackEndTick(song, trk);
    int n = 0;
    for (PtrMidiEvent on : notes) {
        PtrMidiEvent off = offOf(on);
        if (!off || off->Position + step >= end) continue;
        RelocateEvent(song, trk, off, off->Position + step);
        ++n;
    }
    return n;
}

int ShortenNotes(const Song& song, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int32_t step)
{
    int n = 0;
    for (PtrMidiEvent on : notes) {
        PtrMidiEvent off = offOf(on);
        // A step as long as the note or longer leaves it alone. Otherwise at least 10 ticks
        // remain: length 30 less step 25 would be 5 and becomes 10.
        if (!off || step >= lengthOf(on)) continue;
        int32_t t = off->Position - step;
        if (t - on->Position < 10) t = on->Position + 10;
        RelocateEvent(song, trk, off, t);
        ++n;
    }
    return n;
}

int TransposeNotes(const SongDocument& doc, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int delta)
{
    if (notes.empty() || delta == 0) return 0;
    int lo = 127, hi = 0;
    for (PtrMidiEvent on : notes) {
        lo = std::min<int>(lo, on->Value[0]);
        hi = std::max<int>(hi, on->Value[0]);
        if (PtrMidiEvent off = offOf(on)) {
            lo = std::min<int>(lo, off->Value[0]);
            hi = std::max<int>(hi, off->Value[0]);
        }
    }
    // The lowest and highest keys decide for all notes: keys 60 and 120 raised by 12 would reach
    // 132, so neither changes and the chord keeps its intervals.
    if (int64_t(lo) + delta < 0 || int64_t(hi) + delta > 127) return 0;
    for (PtrMidiEvent on : notes)
        SetNoteKey(*on, offOf(on), KeyToPlay(doc, on->Command & 0x0F, on->Value[0] + delta));
    // The new key may meet notes of that key at the same tick: a note-off of
    // it behind the transposed note-on, or the transposed note-off behind a
    // note-on of it, would end a note the moment it starts.
    std::vector<PtrMidiEvent> offs;
    // Runs after all keys are set, because PutNoteOffAhead compares keys and would otherwise match
    // notes not yet transposed.
    for (PtrMidiEvent on : notes) {
        // The note-offs are gathered first and moved afterwards, as moving one relinks the list
        // this walk follows.
        offs.clear();
        for (PtrMidiEvent q = on->NextEvent; q && q->Position == on->Position; q = q->NextEvent)
            if (IsNoteOffEvent(*q)) offs.push_back(q);
        if (PtrMidiEvent off = offOf(on)) offs.push_back(off);
        for (PtrMidiEvent off : offs) PutNoteOffAhead(trk, off);
    }
    return int(notes.size());
}

int FixedLength(const Song& song, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int32_t step)
{
    const int32_t end = TrackEndTick(song, trk);
    int n = 0;
    for (PtrMidiEvent on : notes) {
        PtrMidiEvent off = offOf(on);
        if (!off || lengthOf(on) == step) continue;
        // A note too near the track's end is cut to end there instead of being skipped.
        const int32_t t = std::min(on->Position + step, end);
        if (t == off->Position) continue;
        RelocateEvent(song, trk, off, t);
        ++n;
    }
    return n;
}

int QuantizeLength(const Song& song, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int32_t step)
{
    if (step <= 0) return 0;
    const int32_t end = TrackEndTick(song, trk);
    int n = 0;
    for (PtrMidiEvent on : notes) {
        PtrMidiEvent off = offOf(on);
        if (!off) continue;
        const int32_t len = std::max(lengthOf(on), 0);
        const int32_t r = len % step;
        if (r == 0) continue;
        // Rounds to the nearest multiple, half a step going up: with step 120, length 130 becomes
        // 120 and 180 becomes 240.
        int32_t nl = r < step / 2 ? len - r : len + step - r;
        // A short note would round to nothing, so it gets one full step: 40 with step 120 first
        // gives 0, then 120.
        if (nl < step / 2) nl += step;
        const int32_t t = std::min(on->Position + nl, end);
        if (t == off->Position) continue;
        RelocateEvent(song, trk, off, t);
        ++n;
    }
    return n;
}

int QuantizePosition(const Song& song, TMyTrack& trk, const std::vector<PtrMidiEvent>& notes, int32_t step)
{
    if (step <= 0) return 0;
    const int32_t end = TrackEndTick(song, trk);
    int n = 0;
    for (PtrMidiEvent on : notes) {
        PtrMidiEvent off = offOf(on);
        const int32_t r = on->Position % step;
        if (r == 0) continue;
        // With step 120, a start at 500 goes back to 480 and one at 560 on to 600. The note-off
        // moves by the same distance, which keeps the length.
        const int32_t d = r < step / 2 ? -r : step - r;
        // A note pushed past the track's end stays where it is.
        if (off ? off->Position + d > end : on->Position + d >= end) continue;
        RelocateEvent(song, trk, on, on->Position + d);
        if (off) RelocateEvent(song, trk, off, off->Position + d);
        ++n;
    }
    return n;
}

bool MoveOneNote(const Song& song, TMyTrack& trk, PtrMidiEvent on, NoteKey key, int32_t startPos, TickSpan* relinked)
{
    if (!on || !IsNoteOnEvent(*on)) return false;
    PtrMidiEvent off = offOf(on);
    const int32_t end = TrackEndTick(song, trk);
    startPos = std::max(startPos, 0);
    SetNoteKey(*on, off, key);
    if (off) {
        // The length is read before either event moves, since it comes from their two positions.
        const int32_t len = std::min(lengthOf(on), std::max(end - 5, 0));
        // A note that would reach the end is pushed back whole: with the end at 1920 and length
        // 480, a start of 1500 becomes 1435 and the note-off lands on 1915.
        if (startPos + len >= end) startPos = std::max(end - len - 5, 0);
        RelocateEvent(song, trk, on, startPos);
        RelocateEvent(song, trk, off, startPos + len);
    } else {
        RelocateEvent(song, trk, on, std::min(startPos, std::max(end - 1, 0)));
    }
    SetNoteOnOffPointers(trk.TrkFirstEvent, relinked);
    return true;
}

bool StretchNoteEnd(const Song& song, TMyTrack& trk, PtrMidiEvent on, int32_t endPos, int32_t gridStep)
{
    PtrMidiEvent off = on ? offOf(on) : nullptr;
    if (!off) return false;
    const int32_t end = TrackEndTick(song, trk);
    // An end exactly on the grid is drawn in by one tick, 480 to 479 with step 120, so the note
    // stops before one starting on that line.
    if (gridStep > 0 && endPos % gridStep == 0) endPos -= 1;
    if (endPos >= end) endPos = end - 5;
    int32_t t = endPos - on->Position >= 10 ? endPos : on->Position + 10;
    // The 10 tick minimum can pass the track's end when the note starts close to it: from 1915 it
    // gives 1925, cut to 1920.
    t = std::min(t, end);
    if (t == off->Position) return false;
    RelocateEvent(song, trk, off, t);
    return true;
}

PtrMidiEvent InsertNewNote(const Song& song, TMyTrack& trk, int channel, int32_t pos, NoteKey key, bool shift,
                           int32_t length, TickSpan* relinked)
{
    if (key.Played > 127) return nullptr;
    // Leaves a one tick gap before the next grid line: 120 becomes 119. Lengths up to 10 stay
    // whole.
    if (length > 10) length -= 1;
    length = std::max(length, 1);
    const int32_t end = TrackEndTick(song, trk);
    pos = std::max(pos, 0);
    // Refused before any event is created, so the track is untouched when null is returned.
    if (pos + length > end) return nullptr;
    PtrMidiEvent on = NewChannelEvent(uint8_t(0x90 | (channel & 0x0F)), key.Played, shift ? 120 : 90, pos);
    PtrMidiEvent off = NewChannelEvent(uint8_t(0x80 | (channel & 0x0F)), key.Played, 64, pos + length);
    SetNoteKey(*on, off, key);
    on->TimePosition = TimeAtTick(*song.TimeZone, pos);
    off->TimePosition = TimeAtTick(*song.TimeZone, pos + length);
    InsertEventSorted(trk, on);
    InsertEventSorted(trk, off);
    // Linked by hand before the call below, which needs the note's own note-on to know where to
    // stop.
    off->NoteOnEvent = on;
    PutNoteOffAhead(trk, off);
    SetNoteOnOffPointers(trk.TrkFirstEvent, relinked);
    return on;
}

}  // namespace vlx
