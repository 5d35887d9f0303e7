#include "core/StartSetUp.h"

#include "core/EventSwitch.h"
#include "core/LoadPreparation.h"
#include "core/TempoMap.h"
#include "core/Track.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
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

std::array<Place, 16> firstNotes(const Song& song, std::array<PtrMidiEvent, 16>* events = nullptr)
{
    std::array<Place, 16> first{};
    if (events) events->fill(nullptr);
    const int n = songTracks(song);
    for (int t = 0; t < n; ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore) continue;
        int64_t i = 0;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent, ++i) {
            if (!isNoteOn(e)) continue;
            const Place p{e->Position, t, i};
            Place& f = first[size_t(e->Command & 0x0F)];
            if (p < f) {
                f = p;
                if (events) (*events)[size_t(e->Command & 0x0F)] = e;
            }
        }
    }
    return first;
}

// A channel message but a note, switched on or off.
bool isChannelSetting(const TypMidiEvent* e)
{
    const uint8_t kind = e->Command & 0xF0;
    return e->DType == 1 && kind >= 0xA0 && kind <= 0xE0;
}

// The status of a channel setting, switched on or off (0 for anything
// else): a switched-off one is a value the mixer or a browser switches on
// where it stands, so it keeps its place ahead of the first note too.
uint8_t settingStatus(const TypMidiEvent* e)
{
    const uint8_t s = ChannelStatusOf(*e);
    const uint8_t kind = s & 0xF0;
    return kind >= 0xA0 && kind <= 0xE0 ? s : 0;
}

bool isRemoteControl(const Song& song, PtrMidiEvent e)
{
    return song.KarvelRemoteCtrl00 && song.KarvelRemoteCtrl32 && song.KarvelRemotePatch &&
           (e == song.KarvelRemoteCtrl00 || e == song.KarvelRemoteCtrl32 || e == song.KarvelRemotePatch);
}

// The time of a tick by the song's time map, where it has one.
void timeAt(const Song& song, PtrMidiEvent e)
{
    const std::shared_ptr<const ATimeZone> zones = std::atomic_load(&song.TimeZone);
    if (zones && !zones->empty()) e->TimePosition = TimeAtTick(*zones, e->Position);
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

int MoveSetUpBehindReset(Song& song, int track, PtrMidiEvent reset, int32_t tick,
                         const std::function<void(int track)>& touching)
{
    const int32_t R = reset ? reset->Position : tick;
    song.StartResetTick = R;
    song.StartResetTrack = track;
    song.StartResetEvent = reset;
    if (R < 0) {
        song.StartResetTick = song.StartResetTrack = -1;
        song.StartResetEvent = nullptr;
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
        if (touching) touching(t);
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

void StartOrderMark::forEachEventPointer(const std::function<void(PtrMidiEvent&)>& fn)
{
    for (Entry& e : FirstNote) fn(e.Event);
    for (std::vector<Entry>& list : SetUp)
        for (Entry& e : list) fn(e.Event);
}

StartOrderMark MarkStartOrder(const Song& song, bool followCopies)
{
    StartOrderMark mark;
    mark.FollowCopies = followCopies;
    auto entry = [](PtrMidiEvent e) {
        return StartOrderMark::Entry{e, e->Position, e->Command, e->Value[0], e->Value[1]};
    };
    std::array<PtrMidiEvent, 16> noteEvents{};
    const std::array<Place, 16> notes = firstNotes(song, &noteEvents);
    int32_t last = -1;
    for (size_t c = 0; c < 16; ++c) {
        if (!noteEvents[c]) continue;
        mark.FirstNote[c] = entry(noteEvents[c]);
        last = std::max(last, notes[c].tick);
    }
    std::array<std::vector<std::pair<Place, StartOrderMark::Entry>>, 16> found;
    const int n = songTracks(song);
    for (int t = 0; t < n; ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (followCopies)
            for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) mark.Before.insert(e);
        if (trk.TrkIgnore) continue;
        int64_t i = 0;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e && e->Position <= last; e = e->NextEvent, ++i) {
            const uint8_t status = settingStatus(e);
            if (!status) continue;
            const size_t c = status & 0x0F;
            const Place p{e->Position, t, i};
            if (noteEvents[c] && p < notes[c]) found[c].push_back({p, entry(e)});
        }
    }
    for (size_t c = 0; c < 16; ++c) {
        std::sort(found[c].begin(), found[c].end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [p, e] : found[c]) mark.SetUp[c].push_back(e);
    }
    return mark;
}

namespace {

// Where each event of the song stands: track and place in it.
struct Where {
    int track = -1;
    int64_t index = -1;
};
std::unordered_map<const TypMidiEvent*, Where> placesOf(const Song& song, const std::unordered_set<const TypMidiEvent*>& wanted)
{
    std::unordered_map<const TypMidiEvent*, Where> out;
    if (wanted.empty()) return out;
    const int n = songTracks(song);
    for (int t = 0; t < n; ++t) {
        int64_t i = 0;
        for (PtrMidiEvent e = song.MidiTrack[size_t(t)].TrkFirstEvent; e; e = e->NextEvent, ++i)
            if (wanted.count(e)) out[e] = {t, i};
    }
    return out;
}

// The channel settings an edit made (events the mark's song did not hold),
// and where every note-on stands: for a set-up event the edit deleted, the
// copy of it that stands as far from a copy of the old first note as the
// event stood from that note.
class Copies {
public:
    struct Found {
        PtrMidiEvent event = nullptr;
        Place place;
    };
    Copies(const Song& song, const StartOrderMark& mark)
    {
        const int n = songTracks(song);
        for (int t = 0; t < n; ++t) {
            if (song.MidiTrack[size_t(t)].TrkIgnore) continue;
            int64_t i = 0;
            for (PtrMidiEvent e = song.MidiTrack[size_t(t)].TrkFirstEvent; e; e = e->NextEvent, ++i) {
                if (isNoteOn(e)) m_notes.insert(noteKey(e->Command & 0x0F, e->Value[0], e->Position));
                else if (isChannelSetting(e) && !mark.Before.count(e)) m_made.push_back({e, {e->Position, t, i}});
            }
        }
        std::sort(m_made.begin(), m_made.end(), [](const Found& a, const Found& b) { return a.place < b.place; });
    }
    // The first unused copy of `m` behind `after` that has a copy of `old`
    // at the same distance.
    Found take(const StartOrderMark::Entry& m, const StartOrderMark::Entry& old, const Place& after)
    {
        for (Found& f : m_made) {
            const PtrMidiEvent e = f.event;
            if (!e || !(after < f.place) || e->Command != m.Command || e->Value[0] != m.Value0) continue;
            if ((m.Command & 0xF0) != 0xC0 && (m.Command & 0xF0) != 0xD0 && e->Value[1] != m.Value1) continue;
            const int64_t shift = int64_t(e->Position) - m.Tick;
            if (!m_notes.count(noteKey(old.Command & 0x0F, old.Value0, int64_t(old.Tick) + shift))) continue;
            Found out = f;
            f.event = nullptr;
            return out;
        }
        return {};
    }

private:
    static uint64_t noteKey(int channel, int key, int64_t tick)
    {
        return (uint64_t(channel & 0x0F) << 56) | (uint64_t(key & 0x7F) << 48) | (uint64_t(tick) & 0xFFFFFFFFFFFFull);
    }
    std::vector<Found> m_made;
    std::unordered_set<uint64_t> m_notes;
};

// What a channel holds from the messages it got: per slot (a controller, a
// data entry of the parameter selected, the program, pressure, bend) the
// last value.
class ChannelHeld {
public:
    // Whether `e` would give the channel nothing new.
    bool holds(const TypMidiEvent* e) const
    {
        const auto v = m_values.find(slot(e));
        return v != m_values.end() && v->second == value(e);
    }
    void take(const TypMidiEvent* e)
    {
        if (e->DLength <= 0) return;
        m_values[slot(e)] = value(e);
        // A program change sounds with the bank selects it finds.
        if ((e->Command & 0xF0) == 0xC0) m_sound = selected(0) << 16 | selected(32) << 8 | e->Value[0];
    }
    bool operator==(const ChannelHeld& o) const { return m_values == o.m_values && m_sound == o.m_sound; }

private:
    int64_t selected(int controller) const
    {
        const auto v = m_values.find(int64_t(0xB0) << 40 | int64_t(controller) << 32);
        return v == m_values.end() ? 0xFF : v->second & 0xFF;
    }
    int64_t slot(const TypMidiEvent* e) const
    {
        const int64_t kind = e->Command & 0xF0;
        if (kind == 0xC0 || kind == 0xD0 || kind == 0xE0) return kind << 40;
        int64_t s = kind << 40 | int64_t(e->Value[0]) << 32;
        // A data entry sets the parameter selected at the time.
        if (kind == 0xB0 && (e->Value[0] == 6 || e->Value[0] == 38 || e->Value[0] == 96 || e->Value[0] == 97))
            s |= selected(101) << 24 | selected(100) << 16 | selected(99) << 8 | selected(98);
        return s;
    }
    static int64_t value(const TypMidiEvent* e)
    {
        const int kind = e->Command & 0xF0;
        if (kind == 0xC0 || kind == 0xD0) return e->Value[0];
        if (kind == 0xE0) return int64_t(e->Value[0]) | int64_t(e->Value[1]) << 7;
        return e->Value[1];
    }
    std::unordered_map<int64_t, int64_t> m_values;
    int64_t m_sound = -1;
};

// What channel `c` holds ahead of `note`, behind the reset at `reset`: its
// messages between the two, in the order the keyboard gets them.
ChannelHeld heldAhead(const Song& song, size_t c, const Place& reset, const Place& note)
{
    std::vector<std::pair<Place, PtrMidiEvent>> got;
    const int n = songTracks(song);
    for (int t = 0; t < n; ++t) {
        if (song.MidiTrack[size_t(t)].TrkIgnore) continue;
        int64_t i = 0;
        for (PtrMidiEvent e = song.MidiTrack[size_t(t)].TrkFirstEvent; e && e->Position <= note.tick; e = e->NextEvent, ++i) {
            if (!isChannelSetting(e) || size_t(e->Command & 0x0F) != c) continue;
            const Place p{e->Position, t, i};
            if (reset < p && p < note) got.push_back({p, e});
        }
    }
    std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ChannelHeld held;
    for (const auto& [p, e] : got) held.take(e);
    return held;
}

// The events channel `c`'s strip shows and writes into: its current and
// first controllers and program changes.
std::unordered_set<const TypMidiEvent*> shownBy(const Song& song, size_t c)
{
    std::unordered_set<const TypMidiEvent*> out;
    const TMidiChannelData& d = song.MidiData[c];
    for (size_t cc = 0; cc < 128; ++cc) {
        if (d.CtrlArray[cc].CtrlEvent) out.insert(d.CtrlArray[cc].CtrlEvent);
        if (song.FirstControllers[c][cc]) out.insert(song.FirstControllers[c][cc]);
    }
    if (d.PatchEvent) out.insert(d.PatchEvent);
    if (song.FirstPatches[c]) out.insert(song.FirstPatches[c]);
    return out;
}

// Channel `c`'s settings on the tick of `note` (of track `noteTrack`) ahead
// of it, in playing order, each with its track.
std::vector<std::pair<PtrMidiEvent, int>> settingsAhead(const Song& song, size_t c, const TypMidiEvent* note,
                                                         int noteTrack)
{
    std::vector<std::pair<PtrMidiEvent, int>> out;
    for (int t = 0; t <= std::min(noteTrack, songTracks(song) - 1); ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore) continue;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e && e != note && e->Position <= note->Position; e = e->NextEvent)
            if (e->Position == note->Position && isChannelSetting(e) && size_t(e->Command & 0x0F) == c)
                out.push_back({e, t});
    }
    return out;
}

// Whether channel `c` gets a bank select of `bank`'s kind other than `bank`
// from tick `from` on and ahead of `note` (of track `noteTrack`).
bool bankSelectBetween(const Song& song, size_t c, const TypMidiEvent* bank, int32_t from, const TypMidiEvent* note,
                       int noteTrack)
{
    const int n = songTracks(song);
    for (int t = 0; t < n; ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore) continue;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e && e != note; e = e->NextEvent) {
            if (e->Position > note->Position || (t > noteTrack && e->Position == note->Position)) break;
            if (e != bank && e->Position >= from && isChannelSetting(e) && e->DLength > 0 &&
                (e->Command & 0xF0) == 0xB0 && size_t(e->Command & 0x0F) == c && e->Value[0] == bank->Value[0])
                return true;
        }
    }
    return false;
}

// Whether a channel's set-up stands ahead of the reset at `reset` while the
// channel's first note comes behind it (the remote control aside).
bool setUpAheadOf(const Song& song, const Place& reset)
{
    const std::array<Place, 16> notes = firstNotes(song);
    const int n = songTracks(song);
    for (int t = 0; t < n; ++t) {
        const TMyTrack& trk = song.MidiTrack[size_t(t)];
        if (trk.TrkIgnore) continue;
        int64_t i = 0;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e && Place{e->Position, t, i} < reset; e = e->NextEvent, ++i)
            if (isSetUp(e) && !isRemoteControl(song, e) && reset < notes[size_t(e->Command & 0x0F)]) return true;
    }
    return false;
}

}  // namespace

std::vector<int> RestoreStartOrder(Song& song, const StartOrderMark& before, const StartOrderAccess& access)
{
    std::vector<int> changed;
    auto touch = [&](int t) {
        if (t < 0 || std::find(changed.begin(), changed.end(), t) != changed.end()) return;
        if (access.Touching) access.Touching(t);
        changed.push_back(t);
    };
    const int n = songTracks(song);

    // 1. The reset ahead of the earliest first note.
    Place earliest;
    std::array<PtrMidiEvent, 16> noteEvents{};
    for (const Place& p : firstNotes(song, &noteEvents))
        if (p < earliest) earliest = p;
    if (earliest.track != INT32_MAX) {
        PtrMidiEvent reset = song.StartResetEvent;
        const int rt = song.StartResetTrack;
        if (reset && rt >= 0 && rt < n) {
            const auto at = placesOf(song, {reset});
            const auto r = at.find(reset);
            if (r != at.end() && earliest < Place{reset->Position, r->second.track, r->second.index}) {
                touch(r->second.track);
                touch(earliest.track);
                const int to = BringResetAheadOfNotes(song, r->second.track, reset, true);
                timeAt(song, reset);
                MoveSetUpBehindReset(song, to, reset, -1, touch);
            }
        } else if (access.EffectReset && song.StartResetTick >= 0 &&
                   (rt == kResetAfterSongTracks || rt == kResetBeforeSongTracks)) {
            // Sent after the song's events of its tick, the reset would follow
            // a first note there too.
            const bool after = rt == kResetAfterSongTracks;
            if (earliest.tick < song.StartResetTick || (after && earliest.tick == song.StartResetTick)) {
                access.EffectReset->Position = earliest.tick;
                timeAt(song, access.EffectReset);
                MoveSetUpBehindReset(song, kResetBeforeSongTracks, nullptr, earliest.tick, touch);
            }
        }
    }

    // Where the reset now stands; the start of the song without one.
    auto placeOfReset = [&] {
        Place p{-1, -1, -1};
        if (song.StartResetEvent && song.StartResetTrack >= 0) {
            const auto at = placesOf(song, {song.StartResetEvent});
            if (const auto r = at.find(song.StartResetEvent); r != at.end())
                p = {song.StartResetEvent->Position, r->second.track, r->second.index};
        } else if (song.StartResetTick >= 0) {
            p = {song.StartResetTick, song.StartResetTrack, song.StartResetTrack == kResetBeforeSongTracks ? -1 : INT64_MAX};
        }
        return p;
    };
    Place resetPlace = placeOfReset();

    // A set-up the edit put ahead of the reset (a logical pass that moves
    // events earlier) would be wiped by it: it goes behind the reset, as the
    // load puts it.
    if (resetPlace.tick >= 0 && setUpAheadOf(song, resetPlace)) {
        const bool inTrack = song.StartResetEvent && song.StartResetTrack >= 0;
        MoveSetUpBehindReset(song, song.StartResetTrack, inTrack ? song.StartResetEvent : nullptr,
                             inTrack ? -1 : song.StartResetTick, touch);
        resetPlace = placeOfReset();
    }

    // 2. Each channel's set-up ahead of its first note.
    std::unordered_set<const TypMidiEvent*> wanted;
    const std::array<Place, 16> notesBefore = firstNotes(song, &noteEvents);
    for (size_t c = 0; c < 16; ++c) {
        if (!noteEvents[c]) continue;
        wanted.insert(noteEvents[c]);
        if (before.FirstNote[c].Event) wanted.insert(before.FirstNote[c].Event);
        for (const StartOrderMark::Entry& e : before.SetUp[c])
            if (e.Event) wanted.insert(e.Event);
    }
    const auto where = placesOf(song, wanted);
    std::unique_ptr<Copies> copies;
    auto placeOf = [&](PtrMidiEvent e) {
        const auto w = where.find(e);
        return w == where.end() ? Place{} : Place{e->Position, w->second.track, w->second.index};
    };
    for (size_t c = 0; c < 16; ++c) {
        const PtrMidiEvent note = noteEvents[c];
        if (!note) continue;
        const Place N = notesBefore[c];
        std::vector<std::pair<PtrMidiEvent, int>> carry;  // the event and its track
        const StartOrderMark::Entry& old = before.FirstNote[c];
        if (old.Tick >= 0) {
            const bool oldThere = old.Event && where.count(old.Event) > 0;
            for (const StartOrderMark::Entry& m : before.SetUp[c]) {
                PtrMidiEvent e = m.Event && where.count(m.Event) ? m.Event : nullptr;
                Place p;
                if (!e) {
                    if (!before.FollowCopies) continue;
                    if (!copies) copies = std::make_unique<Copies>(song, before);
                    const Copies::Found f = copies->take(m, old, N);
                    e = f.event;
                    p = f.place;
                    if (!e) continue;
                } else {
                    if (const uint8_t status = settingStatus(e); !status || size_t(status & 0x0F) != c) continue;
                    // An event the edit moved away from the old first note is
                    // where the edit wanted it.
                    const int64_t moved = int64_t(e->Position) - m.Tick;
                    if (moved != 0 && !(oldThere && moved == int64_t(old.Event->Position) - old.Tick)) continue;
                    p = placeOf(e);
                }
                if (isRemoteControl(song, e)) continue;
                if (N < p) carry.push_back({e, p.track});
            }
        } else {
            // A channel's first note ever: what its tick holds for it behind
            // the note sets it up.
            for (int t = N.track; t < n; ++t) {
                const TMyTrack& trk = song.MidiTrack[size_t(t)];
                if (trk.TrkIgnore) continue;
                PtrMidiEvent e = t == N.track ? note->NextEvent : trk.TrkFirstEvent;
                for (; e && e->NextEvent && e->Position <= N.tick; e = e->NextEvent)
                    if (e->Position == N.tick && isChannelSetting(e) && size_t(e->Command & 0x0F) == c &&
                        !isRemoteControl(song, e))
                        carry.push_back({e, t});
            }
        }
        if (carry.empty()) continue;
        // What the channel already holds ahead of the note stays where it
        // is (a channel played from several tracks sets itself up in each).
        // A track brings its set-up whole, a value it repeats too, and an
        // event a strip shows always comes along: of several values on one
        // tick the strip shows the last, and one left behind the note would
        // take back what the strip sets.
        // A value left behind is sent again where it stood, after all that
        // was carried: it may stay only where it is the value the carried
        // set-up ends on, or a later track's other value (a sound a strip
        // wrote there) would be taken back for the rest of the song.
        ChannelHeld held = heldAhead(song, c, resetPlace, N);
        ChannelHeld endsOn = held;
        for (const auto& k : carry) endsOn.take(k.first);
        const std::unordered_set<const TypMidiEvent*> shown = shownBy(song, c);
        std::map<int, ChannelHeld> carried;  // per track, what it already brings
        std::vector<std::pair<PtrMidiEvent, int>> needed;
        for (const auto& k : carry) {
            ChannelHeld& own = carried[k.second];
            if (held.holds(k.first) && !own.holds(k.first) && !shown.count(k.first) && endsOn.holds(k.first)) continue;
            held.take(k.first);
            own.take(k.first);
            needed.push_back(k);
        }
        carry = std::move(needed);
        if (carry.empty()) continue;
        // A place of the event's own track at the note's tick follows the
        // reset there unless the reset stands in a later track at that tick.
        const bool resetHere = song.StartResetTick == N.tick;
        auto ownPlace = [&](int t) {
            const TMyTrack& trk = song.MidiTrack[size_t(t)];
            return t < N.track && !(resetHere && song.StartResetTrack > t) && trk.TrkLastEvent &&
                   trk.TrkLastEvent->Position > N.tick;
        };
        // Each in its own track, the tracks play their parts of the set-up
        // one after the other; where that ends the channel on other values
        // than the order it got them in (a later track's volume set a few
        // ticks before an earlier track's), the whole set-up goes to the
        // note's track, in that order.
        bool inOwnTracks = false;
        {
            const ChannelHeld start = heldAhead(song, c, resetPlace, Place{N.tick, -1, -1});
            const std::vector<std::pair<PtrMidiEvent, int>> ahead = settingsAhead(song, c, note, N.track);
            auto endsWith = [&](bool own) {
                std::vector<std::pair<int, const TypMidiEvent*>> order;
                for (const auto& [e, t] : ahead) order.push_back({t, e});
                for (const auto& [e, t] : carry) order.push_back({own && ownPlace(t) ? t : N.track, e});
                std::stable_sort(order.begin(), order.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                ChannelHeld h = start;
                for (const auto& o : order) h.take(o.second);
                return h;
            };
            inOwnTracks = endsWith(true) == endsWith(false);
        }
        std::vector<int> placedIn;
        for (const auto& [e, t] : carry) {
            const bool own = inOwnTracks && ownPlace(t);
            touch(t);
            touch(own ? t : N.track);
            DetachEvent(song.MidiTrack[size_t(t)], e);
            e->Position = N.tick;
            e->TimePosition = note->TimePosition;
            TMyTrack& dest = song.MidiTrack[size_t(t)];
            PtrMidiEvent p = own ? dest.TrkFirstEvent : nullptr;
            while (p && p->NextEvent && p->NextEvent->Position <= N.tick) p = p->NextEvent;
            if (p && p->NextEvent) {
                InsertEventAfter(dest, p, e);
                placedIn.push_back(t);
            } else {
                touch(N.track);
                InsertEventBefore(song.MidiTrack[size_t(N.track)], note, e);
                placedIn.push_back(N.track);
            }
        }
        // A program change that now stands well behind the reset's set-up
        // has its bank selects 4 and 2 ticks before it, where the load puts
        // (and at the next open leaves) them; close behind the reset they
        // stay right before it.
        const int32_t setUp = song.StartResetTick >= 0 ? song.StartResetTick + 1 : -1;
        if (N.tick <= 8 || (setUp >= 0 && N.tick <= setUp + 4)) continue;
        std::array<std::pair<PtrMidiEvent, int>, 2> banks{};  // the MSB and LSB since the last program change
        for (size_t k = 0; k < carry.size(); ++k) {
            const PtrMidiEvent e = carry[k].first;
            const uint8_t kind = e->Command & 0xF0;
            if (kind == 0xB0 && (e->Value[0] == 0 || e->Value[0] == 32)) {
                banks[e->Value[0] == 0 ? 0 : 1] = {e, placedIn[k]};
                continue;
            }
            if (kind != 0xC0 || e->DLength <= 0) continue;
            for (size_t b = 0; b < 2; ++b) {
                const auto [bank, track] = banks[b];
                if (!bank || track != placedIn[k]) continue;
                // Not past another bank select of the channel there: that
                // one would come after it and choose the sound instead.
                const int32_t tick = N.tick - (b == 0 ? 4 : 2);
                if (bankSelectBetween(song, c, bank, tick, note, N.track)) continue;
                TMyTrack& trk = song.MidiTrack[size_t(track)];
                DetachEvent(trk, bank);
                bank->Position = tick;
                timeAt(song, bank);
                PtrMidiEvent p = trk.TrkFirstEvent;
                while (p->NextEvent && p->NextEvent->Position <= bank->Position) p = p->NextEvent;
                InsertEventAfter(trk, p, bank);
            }
            banks = {};
        }
    }
    return changed;
}

}  // namespace vlx
