#include "editors/drums/DrumBlock.h"

#include "core/EventRemoval.h"
#include "core/Lang.h"
#include "core/LoadPreparation.h"
#include "core/SongChecks.h"
#include "core/SongDocument.h"
#include "core/TempoMap.h"
#include "core/Track.h"
#include "playback/MidiPlayer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vlx {

namespace {

bool validChannel(int channel) { return channel >= 0 && channel <= 15; }

size_t sourceTrackCount(const Song& song)
{
    return std::min(size_t(std::max(song.NumberOfSourceTracks, 0)), song.MidiTrack.size());
}

// Before a block's events go: the channel's current controller values that
// they carry are forgotten with them.
void forgetBlockValues(Song& song, int channel, const std::unordered_set<PtrMidiEvent>& gone)
{
    TMidiChannelData& d = song.MidiData[size_t(channel)];
    for (TCtrlEntry& e : d.CtrlArray)
        if (e.CtrlEvent && gone.count(e.CtrlEvent)) e.CtrlValue = 255;
}

// How a walk takes the events it found out of track `track`.
using BlockRemover = std::function<void(size_t track, const std::vector<PtrMidiEvent>& events)>;

// The load owns the song it builds alone (nothing plays it, no window holds
// its events): every reference the song itself keeps to the events (the
// channel's first and current controllers, the drum records' event fields,
// the tracks' play and loop positions) is cleared before they are freed.
BlockRemover loadRemover(Song& song, int channel)
{
    return [&song, channel](size_t track, const std::vector<PtrMidiEvent>& events) {
        if (events.empty()) return;
        forgetBlockValues(song, channel, {events.begin(), events.end()});
        RemoveSongEvents(song, int(track), events);
    };
}

// A loaded song: the document takes the events out, so that the player, the
// open views and every other holder let go of them first.
BlockRemover documentRemover(SongDocument& doc, int channel)
{
    return [&doc, channel](size_t track, const std::vector<PtrMidiEvent>& events) {
        if (events.empty()) return;
        {
            SongEdit edit(doc, SongEdit::Values, {int(track)});
            forgetBlockValues(edit.song(), channel, {events.begin(), events.end()});
        }
        DeleteEvents(doc, int(track), events);
    };
}

// The walk that reading and removing share: the pending NRPN and RPN
// selections of one track, completed by a data entry.
template <class Store>
void walkBlockEvents(Song& song, int channel, bool lastToo, Store store, const BlockRemover& removeEvents)
{
    const uint8_t status = uint8_t(0xB0 + channel);
    for (size_t t = 0; t < sourceTrackCount(song); ++t) {
        TMyTrack& trk = song.MidiTrack[t];
        std::vector<PtrMidiEvent> remove;
        PtrMidiEvent nMsb = nullptr, nLsb = nullptr, rMsb = nullptr, rLsb = nullptr;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent) {
            if (!lastToo && e == trk.TrkLastEvent) break;
            // A switched-off control change counts too: it belongs to its item.
            if (e->Command != status || e->DType != 1) continue;
            const uint8_t cc = e->Value[0];
            const uint8_t v = e->Value[1] & 0x7F;
            if ((cc == 101 || cc == 100) && v == 127) {
                remove.push_back(e);  // an RPN null, wherever it stands
            } else if (cc == 99) {
                nMsb = e;
                nLsb = nullptr;
            } else if (cc == 98) {
                if (nMsb) nLsb = e;
            } else if (cc == 101) {
                rMsb = e;
                rLsb = nullptr;
            } else if (cc == 100) {
                if (rMsb) rLsb = e;
            } else if (cc == 6) {
                bool taken = false;
                if (nMsb && nLsb) {
                    const uint8_t m = nMsb->Value[1] & 0x7F, l = nLsb->Value[1] & 0x7F;
                    const bool drum = m == kDrumNrpnPitch || m == kDrumNrpnReverb || m == kDrumNrpnLowPass ||
                                      m == kDrumNrpnLevel;
                    // A parameter number 127 has no table entry: such a
                    // setting stays in the song as it is.
                    if (drum || (m < 127 && l < 127)) {
                        store(false, m, l, v);
                        remove.insert(remove.end(), {nMsb, nLsb, e});
                        taken = true;
                    }
                    nMsb = nLsb = nullptr;
                }
                if (rMsb && rLsb) {
                    store(true, rMsb->Value[1] & 0x7F, rLsb->Value[1] & 0x7F, v);
                    remove.insert(remove.end(), {rMsb, rLsb});
                    if (!taken) remove.push_back(e);
                    rMsb = rLsb = nullptr;
                }
            }
        }
        removeEvents(t, remove);
    }
}

PtrMidiEvent newBlockEvent(const Song& song, uint8_t status, uint8_t controller, uint8_t value, int32_t tick,
                           const QString& allocFail)
{
    PtrMidiEvent ev = NewMidiEvent(allocFail);
    ev->Command = status;
    ev->DLength = 3;
    ev->DType = 1;
    ev->MType = -1;
    ev->Value[0] = controller;
    ev->Value[1] = value;
    ev->Position = tick;
    ev->TimePosition = song.TimeZone ? TickToTime(*song.TimeZone, tick).value_or(0) : 0;
    return ev;
}

}  // namespace

int32_t DrumBlockStartTick(const Song& song, int channel)
{
    const int32_t twoBeats = 2 * int32_t(song.SourceTimeBase);
    if (!validChannel(channel)) return twoBeats;
    const PtrMidiEvent first = song.FirstPatches[size_t(channel)];
    return first && first->Position >= twoBeats ? first->Position + 10 : twoBeats;
}

int DrumBlockTrack(const Song& song, int drumTrackNumber)
{
    if (song.MidiFileFormat == 0 || drumTrackNumber < 0 || size_t(drumTrackNumber) >= song.MidiTrack.size()) return 0;
    return drumTrackNumber;
}

void InsertDrumsNRPNsRPNs(Song& song, int channel, int drumTrackNumber, bool german, bool keepShort)
{
    if (!validChannel(channel) || song.MidiTrack.empty()) return;
    const QString allocFail = tr2(german, QStringLiteral("Speicherzuordnungsfehler: Bitte mehr Speicher!"),
                                  QStringLiteral("Error allocating memory!"));
    TMyTrack& trk = song.MidiTrack[size_t(DrumBlockTrack(song, drumTrackNumber))];
    const uint8_t status = uint8_t(0xB0 + channel);
    const int32_t first = DrumBlockStartTick(song, channel);
    int32_t k = 0;
    PtrMidiEvent cursor = trk.TrkFirstEvent;

    int32_t lastTick = -1;
    // A short song must stay short: were its end to move behind the block,
    // the saved song would read back as a long one, whose load moves the
    // program changes at its start that this load left in place.
    const int32_t latest = keepShort ? std::max(song.MaxSongPosition - 10, 0) : INT32_MAX;
    // Links the event after every event at or before its tick, never after
    // the end of the track; a block that runs past the song's end moves the
    // end (below).
    auto link = [&](uint8_t controller, uint8_t value, int32_t tick) {
        tick = std::min(tick, latest);
        PtrMidiEvent ev = newBlockEvent(song, status, controller, value, tick, allocFail);
        if (!cursor) {
            AppendEvent(trk, ev);
        } else {
            while (cursor->NextEvent && !cursor->NextEvent->isMeta(0x2F) && cursor->NextEvent->Position <= tick)
                cursor = cursor->NextEvent;
            InsertEventAfter(trk, cursor, ev);
        }
        cursor = ev;
        lastTick = tick;
        return ev;
    };
    auto item = [&](uint8_t selMsb, uint8_t msb, uint8_t selLsb, uint8_t lsb, uint8_t value) {
        const int32_t at = first + 6 * k++;
        link(selMsb, msb, at);
        link(selLsb, lsb, at + 2);
        return link(6, value, at + 4);
    };

    TMidiChannelData& d = song.MidiData[size_t(channel)];
    struct Group {
        uint8_t Msb;
        int8_t TDrumsRec::*Value;
        PtrMidiEvent TDrumsRec::*Event;
    };
    static constexpr Group kGroups[] = {
        {kDrumNrpnPitch, &TDrumsRec::Pitch, &TDrumsRec::PitchEvent},
        {kDrumNrpnReverb, &TDrumsRec::Reverb, &TDrumsRec::ReverbEvent},
        {kDrumNrpnLowPass, &TDrumsRec::LowPass, &TDrumsRec::LowPassEvent},
        {kDrumNrpnLevel, &TDrumsRec::Level, &TDrumsRec::LevelEvent},
    };
    for (const Group& g : kGroups)
        for (int n = 0; n < 128; ++n) {
            TDrumsRec& r = d.DrumArray[size_t(n)];
            if (r.*g.Value < 0) continue;
            // The keyboard hears the note the row's note is played as, the
            // same note the player addresses when it sends the value live.
            r.*g.Event = item(99, g.Msb, 98, uint8_t(DrumNrpnLsb(song, channel, n)), uint8_t(r.*g.Value));
        }
    for (bool rpn : {false, true}) {
        const auto& table = (rpn ? *song.RPNArray : *song.NRPNArray)[size_t(channel)];
        for (int m = 0; m < 127; ++m)
            for (int l = 0; l < 127; ++l) {
                const int8_t v = table[size_t(m)][size_t(l)];
                if (v >= 0) item(rpn ? 101 : 99, uint8_t(m), rpn ? 100 : 98, uint8_t(l), uint8_t(v));
            }
    }
    if (k > 0) {
        const int32_t at = first + 6 * k;
        link(101, 127, at);
        link(100, 127, at + 2);
    }
    // A song that ends before its block (a short one) ends behind it, as a
    // reader ends it behind its last event: every track's end moves with
    // the song's, which the writers give every track, so the song stays
    // savable and reads back with the same end.
    if (lastTick >= 0) MakeRoomBehind(song, lastTick);
}

void ReadAndRemoveDrumsNRPNsRPNs(Song& song, int channel)
{
    if (!validChannel(channel)) return;
    TMidiChannelData& d = song.MidiData[size_t(channel)];
    auto& nrpn = (*song.NRPNArray)[size_t(channel)];
    auto& rpn = (*song.RPNArray)[size_t(channel)];
    walkBlockEvents(song, channel, false, [&](bool isRpn, uint8_t m, uint8_t l, uint8_t v) {
        if (isRpn) {
            if (m < 127 && l < 127) rpn[m][l] = int8_t(v);
            return;
        }
        TDrumsRec& r = d.DrumArray[l];
        switch (m) {
        case kDrumNrpnPitch: r.Pitch = int8_t(v); break;
        case kDrumNrpnReverb: r.Reverb = int8_t(v); break;
        case kDrumNrpnLowPass: r.LowPass = int8_t(v); break;
        case kDrumNrpnLevel: r.Level = int8_t(v); break;
        default: nrpn[m][l] = int8_t(v); break;
        }
    }, loadRemover(song, channel));
}

void RemoveDrumsAllNRPNsRPNs(Song& song, int channel)
{
    if (!validChannel(channel)) return;
    walkBlockEvents(song, channel, true, [](bool, uint8_t, uint8_t, uint8_t) {}, loadRemover(song, channel));
}

void InsertDrumsNRPNsRPNs(SongDocument& doc, int channel, int drumTrackNumber, bool german)
{
    if (!validChannel(channel)) return;
    SongEdit edit(doc, SongEdit::ListSurgery, {DrumBlockTrack(doc.song(), drumTrackNumber)});
    InsertDrumsNRPNsRPNs(edit.song(), channel, drumTrackNumber, german);
}

void RemoveDrumsAllNRPNsRPNs(SongDocument& doc, int channel)
{
    if (!validChannel(channel)) return;
    // One edit around the walk: the lists stay as they are while it reads them.
    SongEdit edit(doc, SongEdit::ListSurgery);
    walkBlockEvents(edit.song(), channel, true, [](bool, uint8_t, uint8_t, uint8_t) {}, documentRemover(doc, channel));
}

void RewriteDrumBlock(SongDocument& doc, int channel, int drumTrackNumber, bool german)
{
    if (!validChannel(channel)) return;
    SongEdit edit(doc, SongEdit::ListSurgery);
    RemoveDrumsAllNRPNsRPNs(doc, channel);
    InsertDrumsNRPNsRPNs(doc, channel, drumTrackNumber, german);
}

void LoadDrumBlock(Song& song, int channel, int drumTrackNumber, bool resetBassDrumReverb, bool german, bool keepShort)
{
    if (!validChannel(channel)) return;
    ReadAndRemoveDrumsNRPNsRPNs(song, channel);
    if (resetBassDrumReverb)
        for (int n : {35, 36}) {
            TDrumsRec& r = song.MidiData[size_t(channel)].DrumArray[size_t(n)];
            if (r.Active) r.Reverb = 0;
        }
    InsertDrumsNRPNsRPNs(song, channel, drumTrackNumber, german, keepShort);
}

std::function<void(Song&, int, int, int)> DrumBlockLoadHook(bool resetBassDrumReverb, bool german, bool autoProgChange)
{
    return [resetBassDrumReverb, german, autoProgChange](Song& song, int channel, int, int track) {
        const bool keepShort =
            autoProgChange && song.MaxSongPosition <= kShortestSongEnd && HasStartProgramChanges(song);
        LoadDrumBlock(song, channel, track, resetBassDrumReverb, german, keepShort);
    };
}

}  // namespace vlx
