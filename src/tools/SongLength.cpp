#include "tools/SongLength.h"

#include "core/EventRemoval.h"
#include "core/SongTime.h"
#include "core/TempoMap.h"
#include "tools/RangeBoundary.h"

#include <algorithm>
#include <array>
#include <bit>

namespace vlx {

namespace {

// Reset All Controllers, the form of the end marker, on any channel.
bool isReset(const TypMidiEvent& e)
{
    return (e.Command & 0xF0) == 0xB0 && e.DType == 1 && e.DLength == 3 && e.Value[0] == 121 && e.Value[1] == 0;
}

// The reset just before the track's end when it may be an end marker that
// earlier builds wrote: those put it on the channel the track's place names
// (track c + 1, channel c) whatever the track played. Null otherwise.
PtrMidiEvent earlierMarker(const TMyTrack& trk, size_t index)
{
    const PtrMidiEvent p = trk.TrkLastEvent ? trk.TrkLastEvent->PrevEvent : nullptr;
    if (!p || p == trk.TrkFirstEvent || !isReset(*p) || index < 1 || index > 16) return nullptr;
    return p->channel() == int(index) - 1 ? p : nullptr;
}

// Every track's end at the song end, the time map and the lyric end entry.
void settleEnd(Song& song)
{
    for (TMyTrack& t : song.MidiTrack)
        if (t.TrkLastEvent && t.TrkLastEvent->isMeta(0x2F)) t.TrkLastEvent->Position = song.MaxSongPosition;
    const int32_t length = UpdateTimeZoneData(song);
    if (song.HyphenArrayElements > 0 && size_t(song.HyphenArrayElements) < song.HyphenArray.size()) {
        THyphens& end = song.HyphenArray[size_t(song.HyphenArrayElements)];
        end.Text = QStringLiteral("\r");
        end.TickPosition = song.MaxSongPosition + 100000;
        end.TimePosition = length + 100000;
    }
}

}  // namespace

bool SongLonger(SongDocument& doc)
{
    Song& song = doc.song();
    if (!song.MidiFileLoaded || song.MidiTrack.size() < 2) return false;
    const int32_t e = MTCToSongPositionEx(song, song.MaxSongPositionMeasure + 1, song.MaxSongPositionBeat, song.MaxSongPositionTicks);
    if (e <= song.MaxSongPosition) return false;
    // Only the end moves: the player keeps its place, the strips their values
    // (a rebuild at the play position would drop every value the song sets
    // only later on).
    SongEdit edit(doc, SongEdit::EndMoved);
    song.MaxSongPosition = e;
    // The marker track: the drum channel's, else track 1. The marker goes on
    // the channel its track plays, so that it brings no strip into use that
    // the song never played: channel 10 on the drum track; in track 1 the
    // channel it plays (the lowest where it plays several), channel 1 where
    // it plays none. A marker an earlier build left at a track's end is not
    // one of the track's channels: it is the track's marker, moved and given
    // the track's channel, and a second marker elsewhere does not come.
    size_t mt = 1;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
        const TMyTrack& trk = song.MidiTrack[t];
        if (trk.TrkMidiIndex == 9 || TrackChannels(trk, earlierMarker(trk, t)) == 1u << 9) {
            mt = t;
            break;
        }
    }
    TMyTrack& trk = song.MidiTrack[mt];
    const PtrMidiEvent earlier = earlierMarker(trk, mt);
    const uint16_t played = TrackChannels(trk, earlier);
    const int ch = played == 1u << 9 || trk.TrkMidiIndex == 9 ? 9 : played == 0 ? 0 : std::countr_zero(played);
    const uint8_t status = uint8_t(0xB0 | ch);
    PtrMidiEvent last = trk.TrkLastEvent;
    PtrMidiEvent before = last ? last->PrevEvent : nullptr;
    if (before && before != trk.TrkFirstEvent && isReset(*before) && (before->Command == status || before == earlier)) {
        before->Position = e - 1;
        if (before->Command != status) {
            // The strip of its old channel no longer holds it as a value.
            const size_t old = before->Command & 0x0F;
            if (song.FirstControllers[old][121] == before) song.FirstControllers[old][121] = nullptr;
            if (song.MidiData[old].CtrlArray[121].CtrlEvent == before) song.MidiData[old].CtrlArray[121] = TCtrlEntry{};
            before->Command = status;
            trk.TrkMidiIndex = TrackMidiIndexOf(TrackChannels(trk));
        }
    } else if (last) {
        InsertEventBefore(trk, last, NewChannelEvent(status, 121, 0, e - 1));
    }
    settleEnd(song);
    return true;
}

bool SongShorter(SongDocument& doc)
{
    Song& song = doc.song();
    if (!song.MidiFileLoaded || song.MidiTrack.empty()) return false;
    int32_t last = 0;
    for (size_t t = 1; t < song.MidiTrack.size(); ++t) {
        if (t == 10) continue;
        const TMyTrack& trk = song.MidiTrack[t];
        if (trk.TrkLastEvent && trk.TrkLastEvent->PrevEvent) last = std::max(last, trk.TrkLastEvent->PrevEvent->Position);
    }
    int32_t m = 0, b = 0;
    if (!GetMeasureBeatFromSongPos(song, last, m, b)) return false;
    const int32_t c = MTCToSongPosition(song, m + 1, 1, 0);
    if (c < 0 || c >= song.MaxSongPosition) return false;
    // Only what lies at or after the cut goes: the strips keep their values.
    SongEdit edit(doc, SongEdit::EndCut);
    song.MaxSongPosition = c;
    if (song.MidiTrack.size() > 10) {
        // Track 10 loses what lies at or after the cut, but a note struck
        // before the cut keeps its note-off, moved to the cut: without it
        // the note would hang.
        std::vector<PtrMidiEvent> gone;
        std::array<int, 16 * 128> open{};
        const TMyTrack& t10 = song.MidiTrack[10];
        for (PtrMidiEvent p = t10.TrkFirstEvent ? t10.TrkFirstEvent->NextEvent : nullptr; p && p != t10.TrkLastEvent; p = p->NextEvent) {
            const bool on = IsNoteOnEvent(*p), off = IsNoteOffEvent(*p);
            int* count = on || off ? &open[size_t(NoteIndex(*p))] : nullptr;
            if (p->Position < c) {
                if (on) ++*count;
                else if (off && *count > 0) --*count;
            } else if (off && *count > 0) {
                --*count;
                p->Position = c;
            } else {
                gone.push_back(p);
            }
        }
        // A strip value that only a removed event gave is no value any more
        // (the removal lets it go); the walk at the position then gives the
        // strip what the song still sets.
        RemoveEventsFromList(song.MidiTrack[10], gone,
                             [&doc](const EventPointerVisitor& fn) { doc.forEachEventReference(fn); });
    }
    // The master track's late events (markers, lyrics, tempo) stay before its end.
    TMyTrack& t0 = song.MidiTrack[0];
    for (PtrMidiEvent p = t0.TrkFirstEvent; p && p != t0.TrkLastEvent; p = p->NextEvent)
        if (p->Position > c) p->Position = c;
    settleEnd(song);
    return true;
}

}  // namespace vlx
