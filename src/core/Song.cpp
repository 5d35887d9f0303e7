/*
 * Manages the life of a song's events and the pointers to them that other parts of the song hold.
 * The tracks own the events and free them; the other pointers only refer to them.
 * ForEachSongEventPointer walks those references, and CopySong uses it to point a copy at its own
 * events. A new event pointer in SongValues must join that walk, or a copy would keep pointing
 * into the source song.
 */
#include "core/Song.h"

#include <cstring>

#include <unordered_map>
#include <utility>

namespace vlx {

void ClearParamTable(TParamTable& t)
{
    // All bits set: -1 in every entry, written in one pass.
    static_assert(sizeof(TParamTable) == 16 * 127 * 127);
    std::memset(t.data(), 0xFF, sizeof(TParamTable));
}

void ResetChannelData(TMidiChannelData& d, int channel)
{
    d = TMidiChannelData{};
    d.MidiChannel = int8_t(channel);
}

void InitChannelRecords(TChannelRecordArray& a)
{
    for (int c = 0; c < 16; ++c) a[size_t(c)].MidiChannel = int8_t(c);
}

// While this song has no records made, the answer comes from one shared table of defaults, so
// reading makes none.
const TMidiChannelData& TChannelRecords::Peek(size_t c) const
{
    if (const TChannelRecordArray* a = made()) return (*a)[c];
    // Made once and kept for the life of the process (never written).
    static const TChannelRecordArray* const fresh = [] {
        auto* a = new TChannelRecordArray;
        InitChannelRecords(*a);
        return a;
    }();
    return (*fresh)[c];
}

Song::~Song() { FreeAllTracks(); }

Song::Song(Song&& other) noexcept : SongData(std::move(other))
{
    // Keeps the source's destructor from freeing the events this song has taken over.
    other.MidiTrack.clear();
}

Song& Song::operator=(Song&& other) noexcept
{
    // Assigning a song to itself would otherwise free its events. The old ones go first, as the
    // assignment replaces the list that leads to them.
    if (this != &other) {
        FreeAllTracks();
        SongData::operator=(std::move(other));
        other.MidiTrack.clear();
    }
    return *this;
}

void Song::swap(Song& other) noexcept
{
    // Works on the SongData part alone, so that no step frees any events.
    SongData tmp(std::move(static_cast<SongData&>(other)));
    static_cast<SongData&>(other) = std::move(static_cast<SongData&>(*this));
    static_cast<SongData&>(*this) = std::move(tmp);
}

void Song::FreeAllTracks()
{
    for (TMyTrack& t : MidiTrack) FreeTrackEvents(t);
    MidiTrack.clear();
}

// Passes the pointers by reference, null ones included, so fn can redirect or clear them.
void ForEachSongEventPointer(SongValues& s, const std::function<void(PtrMidiEvent&)>& fn)
{
    for (PtrMidiEvent* p : {&s.SongNameEvent, &s.XGResetEvent, &s.GM2ResetEvent, &s.MotifMartor,
                            &s.KarvelRemoteCtrl00, &s.KarvelRemoteCtrl32, &s.KarvelRemotePatch, &s.StartResetEvent})
        fn(*p);
    for (PtrMidiEvent& p : s.FirstPatches) fn(p);
    for (auto& ch : s.FirstControllers)
        for (PtrMidiEvent& p : ch) fn(p);
    for (TMidiChannelData& d : s.MidiData) {
        // A strip's current value lives in its event: when a visitor lets the
        // event go (it leaves the song), the value goes with it.
        for (TCtrlEntry& c : d.CtrlArray) {
            const bool held = c.CtrlEvent;
            fn(c.CtrlEvent);
            if (held && !c.CtrlEvent) c.CtrlValue = 255;
        }
        const bool program = d.PatchEvent;
        fn(d.PatchEvent);
        if (program && !d.PatchEvent) d.Patch = -1;
        for (TDrumsRec& r : d.DrumArray)
            for (PtrMidiEvent* p : {&r.FirstEvent, &r.LevelEvent, &r.LowPassEvent, &r.PitchEvent, &r.ReverbEvent}) fn(*p);
    }
    for (TCountInRec& c : s.CountInArray)
        for (PtrMidiEvent& p : c.NoteEvents) fn(p);
    for (TKeySignArray& k : s.KeySignArray)
        for (TKeySigns& v : k.ValArray) fn(v.MidiEvent);
    for (AHyphens* a : {&s.HyphenArray, &s.BackupHyphenArray, &s.KaraokeArray})
        for (THyphens& h : *a) fn(h.MidiEvent);
}

Song CopySong(const Song& src)
{
    Song dst;
    static_cast<SongValues&>(dst) = static_cast<const SongValues&>(src);
    dst.NRPNArray = src.NRPNArray;
    dst.RPNArray = src.RPNArray;
    std::unordered_map<const TypMidiEvent*, PtrMidiEvent> map;
    dst.MidiTrack.reserve(src.MidiTrack.size());
    for (const TMyTrack& t : src.MidiTrack) {
        dst.MidiTrack.push_back(CopyTrack(t));
        PtrMidiEvent c = dst.MidiTrack.back().TrkFirstEvent;
        // Walks the track and its copy in step, pairing each source event with its twin.
        for (PtrMidiEvent p = t.TrkFirstEvent; p && c; p = p->NextEvent, c = c->NextEvent) map.emplace(p, c);
    }
    // The copied values still point at the source's events. A pointer to an event in no track
    // becomes null, and the walk then resets a controller's value to 255 or a strip's program to
    // -1.
    ForEachSongEventPointer(dst, [&](PtrMidiEvent& p) {
        if (!p) return;
        auto it = map.find(p);
        p = it == map.end() ? nullptr : it->second;
    });
    return dst;
}

}  // namespace vlx
