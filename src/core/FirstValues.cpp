#include "core/FirstValues.h"

#include "core/EventSwitch.h"
#include "core/Track.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace vlx {

namespace {

size_t trackCount(const Song& song)
{
    return std::min(size_t(std::max(song.NumberOfSourceTracks, 0)), song.MidiTrack.size());
}

void clearRemote(Song& song)
{
    song.KarvelRemoteCtrl00 = nullptr;
    song.KarvelRemoteCtrl32 = nullptr;
    song.KarvelRemotePatch = nullptr;
}

// The remote-command links are not found afresh here: the load's own search
// set them, and they stay. But this runs after commands that delete events, so
// a link is kept only while it still points at an event of the song of its
// kind; a link to a freed event would be taken for whatever event is later
// allocated there.
void dropStaleRemoteLinks(Song& song)
{
    bool ctrl00 = false, ctrl32 = false, patch = false;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
        for (PtrMidiEvent p = song.MidiTrack[t].TrkFirstEvent; p; p = p->NextEvent) {
            if (p == song.KarvelRemoteCtrl00)
                ctrl00 = p->Command == 0xBF && p->Value[0] == 0 && p->Value[1] == 77;
            else if (p == song.KarvelRemoteCtrl32)
                ctrl32 = p->Command == 0xBF && p->Value[0] == 32;
            else if (p == song.KarvelRemotePatch)
                patch = p->Command == 0xCF;
        }
    }
    if (!ctrl00) song.KarvelRemoteCtrl00 = nullptr;
    if (!ctrl32) song.KarvelRemoteCtrl32 = nullptr;
    if (!patch) song.KarvelRemotePatch = nullptr;
}

// Whether `e` is a control change of channel `ch` and number `cc`, on or
// switched off.
bool isControlOf(const TypMidiEvent& e, size_t ch, size_t cc)
{
    return ChannelStatusOf(e) == 0xB0 + ch && size_t(e.Value[0] & 0x7F) == cc;
}

bool isProgramOf(const TypMidiEvent& e, size_t ch) { return ChannelStatusOf(e) == 0xC0 + ch; }

// The lyrics prompter's remote command is never a strip's value.
bool startsRemote(const TypMidiEvent& p, bool marked)
{
    if (p.Command == 0xBF) return (p.Value[0] == 0 && p.Value[1] == 77 && p.Position < 100) || (p.Value[0] == 32 && marked);
    return p.Command == 0xCF && marked;
}

}  // namespace

void SetFirstValues(Song& song)
{
    for (int ch = 0; ch < 16; ++ch) {
        TMidiChannelData& d = song.MidiData[size_t(ch)];
        song.FirstPatches[size_t(ch)] = nullptr;
        d.Patch = -1;
        d.PatchEvent = nullptr;
        for (int cc = 0; cc < 128; ++cc) {
            song.FirstControllers[size_t(ch)][size_t(cc)] = nullptr;
            d.CtrlArray[size_t(cc)].CtrlEvent = nullptr;
            d.CtrlArray[size_t(cc)].CtrlValue = 255;
        }
    }
    dropStaleRemoteLinks(song);

    for (size_t t = 0; t < trackCount(song); ++t) {
        const TMyTrack& trk = song.MidiTrack[t];
        if (trk.TrkIgnore) continue;
        // The remote command counts only when its three events share a track.
        bool marked = false;   // a remote command's first event, at tick marker
        int32_t marker = 0;
        // Values of one kind on the tick of the first one reach the keyboard
        // together, in the player's order (track, then place in the track),
        // and the last of them is what it plays: that one is the strip's. The
        // walk meets them in that order, so each one met replaces the one
        // before. A sound (bank selects and program) is taken so only within
        // the first one's track: the load's bank steps pair a track's bank
        // selects with its own program change. A value at a later tick, also
        // in an earlier track, stays a change of the song.
        std::array<bool, 16> soundHere{};
        std::array<std::array<bool, 2>, 16> bankHere{};
        for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != trk.TrkLastEvent; p = p->NextEvent) {
            const size_t ch = p->Command & 0x0F;
            TMidiChannelData& d = song.MidiData[ch];
            if (p->Command >= 0xB0 && p->Command <= 0xBF) {
                const size_t cc = p->Value[0] & 0x7F;
                const bool bank = cc == 0 || cc == 32;
                if (const PtrMidiEvent first = song.FirstControllers[ch][cc]) {
                    if (first->Position != p->Position || (bank && !bankHere[ch][cc == 32]) || startsRemote(*p, marked))
                        continue;
                    song.FirstControllers[ch][cc] = p;
                    d.CtrlArray[cc].CtrlEvent = p;
                    d.CtrlArray[cc].CtrlValue = p->Value[1];
                    continue;
                }
                if (p->Command == 0xBF && p->Position < 100 && cc == 0 && p->Value[1] == 77) {
                    song.KarvelRemoteCtrl00 = p;
                    marker = p->Position;
                    marked = true;
                } else if (p->Command == 0xBF && cc == 32 && marked) {
                    if (int64_t(p->Position) < int64_t(marker) + 20) {
                        song.KarvelRemoteCtrl32 = p;
                    } else {
                        clearRemote(song);
                        marked = false;
                    }
                } else {
                    song.FirstControllers[ch][cc] = p;
                    d.CtrlArray[cc].CtrlEvent = p;
                    d.CtrlArray[cc].CtrlValue = p->Value[1];
                    if (bank) bankHere[ch][cc == 32] = true;
                }
            } else if (p->Command >= 0xC0 && p->Command <= 0xCF) {
                if (const PtrMidiEvent first = song.FirstPatches[ch]) {
                    if (first->Position != p->Position || !soundHere[ch] || startsRemote(*p, marked)) continue;
                    song.FirstPatches[ch] = p;
                    d.Patch = int8_t(p->Value[0]);
                    d.PatchEvent = p;
                    continue;
                }
                if (p->Command == 0xCF && marked) {
                    if (int64_t(p->Position) < int64_t(marker) + 40) song.KarvelRemotePatch = p;
                    else clearRemote(song);
                    marked = false;
                } else {
                    song.FirstPatches[ch] = p;
                    d.Patch = int8_t(p->Value[0]);
                    d.PatchEvent = p;
                    soundHere[ch] = true;
                }
            }
        }
    }
}

namespace {

bool isRemoteEvent(const Song& song, const TypMidiEvent* p)
{
    return p == song.KarvelRemotePatch || p == song.KarvelRemoteCtrl00 || p == song.KarvelRemoteCtrl32;
}

// The bank selects the keyboard holds when `program` (of track
// `programTrack`) arrives: the last ones played before it (by tick, then
// track, then place), in whichever track and wherever the load put them.
// Where none of them plays, the program change's own switched-off ones
// (after its track's program change before it) take a write where it lands
// last. Each becomes the strip's and the channel's first one.
void linkPlayedBanks(Song& song, size_t ch, PtrMidiEvent program, size_t programTrack)
{
    std::array<PtrMidiEvent, 2> played{}, silent{};
    std::array<int32_t, 2> playedTick{-1, -1};
    for (size_t t = 0; t < trackCount(song); ++t) {
        const TMyTrack& trk = song.MidiTrack[t];
        if (trk.TrkIgnore) continue;
        for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != trk.TrkLastEvent && p != program; p = p->NextEvent) {
            if (p->Position > program->Position || (t > programTrack && p->Position == program->Position)) break;
            if (isRemoteEvent(song, p)) continue;
            if (t == programTrack && isProgramOf(*p, ch) && p->isActive()) silent = {};
            const bool msb = isControlOf(*p, ch, 0), lsb = isControlOf(*p, ch, 32);
            if (!msb && !lsb) continue;
            const size_t k = lsb ? 1 : 0;
            if (p->isActive() && (p->Command & 0xF0) == 0xB0) {
                // Tracks are walked in order, so at one tick a later
                // track's event, or a later one of the same track, plays later.
                if (p->Position >= playedTick[k]) {
                    played[k] = p;
                    playedTick[k] = p->Position;
                }
            } else if (t == programTrack) {
                silent[k] = p;
            }
        }
    }
    TMidiChannelData& d = song.MidiData[ch];
    for (size_t k = 0; k < 2; ++k) {
        const PtrMidiEvent e = played[k] ? played[k] : silent[k];
        if (!e) continue;
        const size_t cc = k == 0 ? 0 : 32;
        song.FirstControllers[ch][cc] = e;
        d.CtrlArray[cc].CtrlEvent = e;
        d.CtrlArray[cc].CtrlValue = uint8_t(e->Value[1] & 0x7F);
    }
}

}  // namespace

FollowedSounds FollowLaterTracksSounds(Song& song, LaterTrackBanks banks)
{
    FollowedSounds followed{};
    const size_t n = trackCount(song);
    std::unordered_map<const TypMidiEvent*, size_t> trackOf;
    for (size_t ch = 0; ch < 16; ++ch)
        if (song.FirstPatches[ch]) trackOf.emplace(song.FirstPatches[ch], n);
    if (trackOf.empty()) return followed;
    for (size_t t = 0; t < n; ++t)
        for (PtrMidiEvent p = song.MidiTrack[t].TrkFirstEvent; p; p = p->NextEvent)
            if (const auto f = trackOf.find(p); f != trackOf.end()) f->second = t;
    for (size_t ch = 0; ch < 16; ++ch) {
        const PtrMidiEvent first = song.FirstPatches[ch];
        if (!first || !first->isActive() || first == song.KarvelRemotePatch) continue;
        const size_t from = trackOf[first];
        PtrMidiEvent program = nullptr, msb = nullptr, lsb = nullptr;
        size_t programTrack = n;
        for (size_t t = from + 1; t < n; ++t) {
            const TMyTrack& trk = song.MidiTrack[t];
            if (trk.TrkIgnore) continue;
            PtrMidiEvent m = nullptr, l = nullptr;
            for (PtrMidiEvent p = trk.TrkFirstEvent; p && p->Position <= first->Position; p = p->NextEvent) {
                if (p->Position != first->Position || !p->isActive() || size_t(p->Command & 0x0F) != ch) continue;
                if (isRemoteEvent(song, p)) continue;
                if ((p->Command & 0xF0) == 0xB0 && p->Value[0] == 0) m = p;
                else if ((p->Command & 0xF0) == 0xB0 && p->Value[0] == 32) l = p;
                else if ((p->Command & 0xF0) == 0xC0) std::tie(program, msb, lsb, programTrack) = std::tuple(p, m, l, t);
            }
        }
        if (!program) continue;
        followed[ch] = {int(programTrack), program};
        TMidiChannelData& d = song.MidiData[ch];
        song.FirstPatches[ch] = program;
        d.PatchEvent = program;
        d.Patch = int8_t(program->Value[0] & 0x7F);
        if (banks == LaterTrackBanks::Played) {
            linkPlayedBanks(song, ch, program, programTrack);
            continue;
        }
        for (const auto& [cc, e] : {std::pair<size_t, PtrMidiEvent>{0, msb}, {32, lsb}}) {
            if (!e) continue;
            song.FirstControllers[ch][cc] = e;
            d.CtrlArray[cc].CtrlEvent = e;
            d.CtrlArray[cc].CtrlValue = uint8_t(e->Value[1] & 0x7F);
        }
    }
    return followed;
}

void FollowPlayedBankSelects(Song& song, const FollowedSounds& followed)
{
    for (size_t ch = 0; ch < 16; ++ch) {
        const TrackEvent& f = followed[ch];
        if (!f.Event || f.Event != song.FirstPatches[ch] || f.Track < 0 || size_t(f.Track) >= trackCount(song)) continue;
        linkPlayedBanks(song, ch, f.Event, size_t(f.Track));
    }
}

FirstNoteReach ReachOfFirstValue(const Song& song, const TypMidiEvent* setting)
{
    FirstNoteReach out;
    if (!setting) return out;
    const uint8_t status = ChannelStatusOf(*setting);
    const uint8_t kind = status & 0xF0;
    if (kind != 0xB0 && kind != 0xC0) return out;
    const size_t ch = status & 0x0F;
    const size_t cc = setting->Value[0] & 0x7F;
    if (kind == 0xC0 ? song.FirstPatches[ch] != setting : song.FirstControllers[ch][cc] != setting) return out;
    const bool bank = kind == 0xB0 && (cc == 0 || cc == 32);
    // A switched-off event of the kind is the note's own place for the value
    // too: written and switched on, it plays ahead of the note
    // (Not so a switched-off program change: the load switches off one that
    // another follows closely.)
    const auto sameKind = [&](const TypMidiEvent& e) {
        if (ChannelStatusOf(e) != status) return false;
        return kind == 0xC0 ? e.isActive() : size_t(e.Value[0] & 0x7F) == cc;
    };
    const uint8_t noteOn = uint8_t(0x90 + ch);
    const uint8_t program = uint8_t(0xC0 + ch);
    const auto playingNote = [noteOn](const TypMidiEvent& e) {
        return e.Command == noteOn && e.isActive() && e.Value[1] > 0;
    };
    // The strip's controller is the first one in track order, but a later
    // track may set it at an earlier tick: the channel's notes ahead of the
    // strip's tick play with that one. Those values take the write too. A
    // note with none ahead of it plays as in a song of one track, which sets
    // the controller after its first note. (A sound keeps to its own tick:
    // its bank selects go with their own track's program change.)
    if (kind == 0xB0 && !bank) {
        struct Placed {
            int32_t Tick;
            size_t Track, Place;
            PtrMidiEvent Event;
        };
        std::vector<Placed> earlier;
        for (size_t t = 0; t < trackCount(song); ++t) {
            const TMyTrack& trk = song.MidiTrack[t];
            if (trk.TrkIgnore) continue;
            size_t place = 0;
            for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != trk.TrkLastEvent && p->Position < setting->Position;
                 p = p->NextEvent, ++place)
                if (!isRemoteEvent(song, p) && ((sameKind(*p) && p->isActive()) || playingNote(*p)))
                    earlier.push_back({p->Position, t, place, p});
        }
        std::sort(earlier.begin(), earlier.end(), [](const Placed& a, const Placed& b) {
            return std::tie(a.Tick, a.Track, a.Place) < std::tie(b.Tick, b.Track, b.Place);
        });
        TrackEvent playing;
        for (const Placed& e : earlier) {
            if (!playingNote(*e.Event)) playing = {int(e.Track), e.Event};
            else if (playing.Event && (out.Settings.empty() || out.Settings.back().Event != playing.Event))
                out.Settings.push_back(playing);
        }
    }
    // In playing order over the setting's tick: each note of the channel
    // ahead of the setting plays with the last setting of the kind before it.
    TrackEvent last, lastProgram;
    bool noteMet = false;
    for (size_t t = 0; t < trackCount(song); ++t) {
        const TMyTrack& trk = song.MidiTrack[t];
        if (trk.TrkIgnore) continue;
        bool reached = false;
        // The setting's own track orders its note and its setting itself
        // (an edit may put a note ahead of the setting there): only earlier
        // tracks' notes are reached.
        const FirstNoteReach beforeTrack = out;
        const bool noteMetBefore = noteMet;
        for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != trk.TrkLastEvent && p->Position <= setting->Position;
             p = p->NextEvent) {
            if (p == setting) {
                reached = true;
                out = beforeTrack;
                noteMet = noteMetBefore;
                break;
            }
            if (p->Position != setting->Position || isRemoteEvent(song, p)) continue;
            if (sameKind(*p)) {
                last = {int(t), p};
            } else if (p->Command == program && p->isActive()) {
                lastProgram = {int(t), p};
            } else if (p->Command == noteOn && p->isActive() && p->Value[1] > 0) {
                if (last.Event) {
                    if (out.Settings.empty() || out.Settings.back().Event != last.Event) out.Settings.push_back(last);
                } else if (!noteMet) {
                    // A bank select only counts ahead of the program change
                    // the note plays with.
                    out.Before = bank && lastProgram.Event ? lastProgram : TrackEvent{int(t), p};
                }
                noteMet = true;
            }
        }
        if (reached) break;
    }
    return out;
}

PtrMidiEvent CopySettingAhead(Song& song, const FirstNoteReach& reach, const TypMidiEvent& setting)
{
    if (!reach.Before.Event || reach.Before.Track < 0 || size_t(reach.Before.Track) >= song.MidiTrack.size() ||
        !setting.isActive() || setting.DType != 1)
        return nullptr;
    PtrMidiEvent copy = NewChannelEvent(setting.Command, setting.Value[0], setting.Value[1], reach.Before.Event->Position);
    copy->TimePosition = reach.Before.Event->TimePosition;
    InsertEventBefore(song.MidiTrack[size_t(reach.Before.Track)], reach.Before.Event, copy);
    return copy;
}

void FindFirstValues(Song& song)
{
    struct Current {
        std::array<TCtrlEntry, 128> Ctrl;
        int8_t Patch;
        PtrMidiEvent PatchEvent;
    };
    std::array<Current, 16> kept;
    for (size_t ch = 0; ch < 16; ++ch) {
        const TMidiChannelData& d = song.MidiData[ch];
        kept[ch] = {d.CtrlArray, d.Patch, d.PatchEvent};
    }
    RecollectFirstValues(song);
    for (size_t ch = 0; ch < 16; ++ch) {
        TMidiChannelData& d = song.MidiData[ch];
        d.CtrlArray = kept[ch].Ctrl;
        d.Patch = kept[ch].Patch;
        d.PatchEvent = kept[ch].PatchEvent;
    }
}

void ReadFirstValues(Song& song)
{
    for (size_t ch = 0; ch < 16; ++ch) {
        TMidiChannelData& d = song.MidiData[ch];
        const PtrMidiEvent patch = song.FirstPatches[ch];
        d.PatchEvent = patch;
        d.Patch = patch ? int8_t(patch->Value[0]) : int8_t(-1);
        for (size_t cc = 0; cc < 128; ++cc) {
            const PtrMidiEvent ctrl = song.FirstControllers[ch][cc];
            d.CtrlArray[cc].CtrlEvent = ctrl;
            d.CtrlArray[cc].CtrlValue = ctrl ? ctrl->Value[1] : uint8_t(255);
        }
    }
}

void DropStaleChannelEntries(Song& song)
{
    // An event that left the song was let go by its removal already; what is
    // left to find is an event turned into another kind in place.
    for (size_t ch = 0; ch < 16; ++ch) {
        TMidiChannelData& d = song.MidiData[ch];
        for (size_t cc = 0; cc < 128; ++cc) {
            TCtrlEntry& c = d.CtrlArray[cc];
            if (c.CtrlEvent && !isControlOf(*c.CtrlEvent, ch, cc)) {
                c.CtrlEvent = nullptr;
                c.CtrlValue = 255;
            }
            PtrMidiEvent& first = song.FirstControllers[ch][cc];
            if (first && !isControlOf(*first, ch, cc)) first = nullptr;
        }
        if (d.PatchEvent && !isProgramOf(*d.PatchEvent, ch)) {
            d.PatchEvent = nullptr;
            d.Patch = -1;
        }
        if (song.FirstPatches[ch] && !isProgramOf(*song.FirstPatches[ch], ch)) song.FirstPatches[ch] = nullptr;
    }
}

namespace {

void recollectInTracks(Song& song)
{
    // The switched-off first events (the load's default controllers and its
    // bank placeholders) that are still what they were; one that left the
    // song was let go by its removal.
    std::array<std::array<PtrMidiEvent, 128>, 16> offControls{};
    std::array<PtrMidiEvent, 16> offPrograms{};
    bool any = false;
    for (size_t ch = 0; ch < 16; ++ch) {
        for (size_t cc = 0; cc < 128; ++cc) {
            const PtrMidiEvent f = song.FirstControllers[ch][cc];
            if (f && f->DLength == 0 && isControlOf(*f, ch, cc)) offControls[ch][cc] = f;
            any = any || offControls[ch][cc];
        }
        const PtrMidiEvent p = song.FirstPatches[ch];
        if (p && p->DLength == 0 && isProgramOf(*p, ch)) offPrograms[ch] = p;
        any = any || offPrograms[ch];
    }
    SetFirstValues(song);
    if (!any) return;
    // Where in the walk (track order, then list order) each event stands: a
    // switched-off first value stays first while no event the walk took
    // comes before it. The first program change's bank placeholder thus
    // stays its channel's first bank select, also where a later program
    // change brings bank selects of its own.
    std::unordered_map<const TypMidiEvent*, size_t> order;
    size_t n = 0;
    for (size_t t = 0; t < trackCount(song); ++t) {
        const TMyTrack& trk = song.MidiTrack[t];
        if (trk.TrkIgnore) continue;
        for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != trk.TrkLastEvent; p = p->NextEvent) order.emplace(p, n++);
    }
    const auto staysFirst = [&order](PtrMidiEvent off, PtrMidiEvent found) {
        const auto o = order.find(off);
        if (o == order.end()) return false;
        const auto f = found ? order.find(found) : order.end();
        return f == order.end() || o->second < f->second;
    };
    for (size_t ch = 0; ch < 16; ++ch) {
        TMidiChannelData& d = song.MidiData[ch];
        for (size_t cc = 0; cc < 128; ++cc) {
            const PtrMidiEvent f = offControls[ch][cc];
            if (!f || !staysFirst(f, song.FirstControllers[ch][cc])) continue;
            song.FirstControllers[ch][cc] = f;
            d.CtrlArray[cc].CtrlEvent = f;
            d.CtrlArray[cc].CtrlValue = uint8_t(f->Value[1] & 0x7F);
        }
        if (const PtrMidiEvent p = offPrograms[ch]; p && staysFirst(p, song.FirstPatches[ch])) {
            song.FirstPatches[ch] = p;
            d.Patch = int8_t(p->Value[0] & 0x7F);
            d.PatchEvent = p;
        }
    }
}

}  // namespace

void RecollectFirstValues(Song& song)
{
    recollectInTracks(song);
    FollowLaterTracksSounds(song);
}

int32_t GetNextNoteOnChannel(const Song& song, int midiChannel, int32_t now, int32_t songLength)
{
    int32_t next = songLength;
    if (midiChannel < 0 || midiChannel > 15) return next;
    const uint8_t noteOn = uint8_t(0x90 + midiChannel);
    for (size_t t = 0; t < trackCount(song); ++t) {
        const TMyTrack& trk = song.MidiTrack[t];
        for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != trk.TrkLastEvent; p = p->NextEvent) {
            if (p->Command == noteOn && p->TimePosition > now) {
                next = std::min(next, p->TimePosition);
                break;
            }
        }
    }
    return next;
}

}  // namespace vlx
