/*
 * Gives a strip a playable track in two layers. The inner addChannelTrack picks or appends the
 * track, resets the strip's mixer and player state, and inserts the events of kInitial, noting
 * controllers and program as the strip's first ones. Its refusals all come before the first change
 * to the song. The outer AddChannelTrack sends the notice after the inner function has returned
 * and its SongEdit has ended.
 */
#include "mixer/AddChannelTrack.h"

#include "core/SoundSets.h"
#include "mixer/MixerContext.h"
#include "playback/LiveOutput.h"
#include "sounds/SoundNameProvider.h"
#include "sysex/SysexBindings.h"
#include "core/Lang.h"
#include "core/TempoMap.h"
#include "playback/MidiPlayer.h"

#include <algorithm>
#include <cmath>

namespace vlx {

// Strip index 9 is MIDI channel 10, the drum channel. For it XG gives 127 and GM2 gives 120, the
// drum banks; the other strips get the melody banks 0 and 121. A model of neither family gets 0
// for every strip.
int NewTrackBankMsb(int mainCode, int s)
{
    switch (NewTrackBanks(mainCode)) {
    case BankFamily::Xg: return s == 9 ? 127 : 0;
    case BankFamily::Gm2: return s == 9 ? 120 : 121;
    case BankFamily::None: break;
    }
    return 0;
}

QString ChannelInUseMessage(bool german)
{
    return tr2(german, QStringLiteral("Dieser Midikanal ist bereits vorhanden ..."),
               QStringLiteral("The midi channel is already available"));
}

namespace {

struct InitialEvent {
    int32_t Tick;
    uint8_t Kind;  // 0xB0 control change, 0xC0 program change, 0xE0 pitch bend
    uint8_t Data1;
    int Data2;     // -1: the bank select MSB of the main output's model
};

// The order of the ticks matters: controller 121 resets controllers, so it precedes the values set
// here, and both bank selects precede the program change that makes them take effect. The pitch
// bend's data bytes 0 and 64 give 64 * 128 = 8192, the centre. The second data byte of the program
// change is not used.
constexpr InitialEvent kInitial[] = {
    {250, 0xB0, 121, 0}, {256, 0xB0, 0, -1},   {258, 0xB0, 32, 0},  {260, 0xC0, 0, 0},
    {300, 0xB0, 7, 100}, {310, 0xB0, 10, 64},  {320, 0xB0, 11, 127}, {330, 0xB0, 91, 40},
    {340, 0xB0, 93, 0},  {350, 0xB0, 94, 0},   {360, 0xB0, 1, 0},   {370, 0xE0, 0, 64},
    {380, 0xB0, 71, 64}, {390, 0xB0, 72, 64},  {400, 0xB0, 73, 64}, {410, 0xB0, 74, 64},
};

// The addition itself, inside one edit; `index` and `appended` tell the
// track that got the events and whether it is a new one.
TAddTrackResult addChannelTrack(MixerContext& ctx, int s, int& index, bool& appended)
{
    // Ok starts false and Message empty. A strip outside 0..15 gets this result back before the
    // edit begins, so playback goes on.
    TAddTrackResult res;
    Song& song = ctx.song;
    const bool de = ctx.german();
    if (s < 0 || s > 15)
        return res;

    const QString alloc = tr2(de, QStringLiteral("Speicherzuordnungsfehler: Bitte mehr Speicher!"),
                              QStringLiteral("Error allocating memory!"));
    // The track array and the event chains change: nothing may play meanwhile.
    SongEdit edit(ctx.doc, SongEdit::StopPlayer);
    // Tells the edit that the song is untouched. Playback has been stopped by then all the same.
    auto refuse = [&] {
        edit.noChange();
        return res;
    };
    TMyTrack* track = nullptr;
    if (song.MidiFileOrgFormat == 0) {
        // In a format-0 song strip s owns track s + 1, so strip 15 needs at least 17 tracks. Too
        // short an array is refused without a message.
        if (size_t(s + 1) >= song.MidiTrack.size())
            return refuse();
        index = s + 1;
        track = &song.MidiTrack[size_t(index)];
    } else {
        // The smaller of the two counts keeps both the loops and the insert position inside the
        // array.
        const int n = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
        // An index of 16, one past the last strip, marks a track of several channels. All tracks
        // are checked for it first, so this message wins over the one for a channel in use.
        for (int t = 0; t < n; ++t)
            if (song.MidiTrack[size_t(t)].TrkMidiIndex == 16) {
                res.Message = tr2(de, QStringLiteral("Midifiles im Format 1 mit mehrere Midikanäle pro Spur werden nicht unterstützt!"),
                                  QStringLiteral("Format 1 midifiles with more than 1 midi channel per track are not suported!"));
                return refuse();
            }
        for (int t = 0; t < n; ++t)
            if (song.MidiTrack[size_t(t)].TrkMidiIndex == s) {
                res.Message = ChannelInUseMessage(de);
                return refuse();
            }
        // After the song's own tracks; tracks kept beyond them stay behind it.
        track = &*song.MidiTrack.insert(song.MidiTrack.begin() + n, TMyTrack{});
        // With n = 3 the new track gets index 3, a track kept at 3 moves to 4, and the song's own
        // count becomes 4.
        index = n;
        appended = true;
        song.NumberOfSourceTracks = n + 1;
        track->TrkDelay = ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].Delay;
        track->TrkListIndex = 0;
        track->TrkPatchNumber = -1;
        // Meta event 0x21 names the MIDI port, here port 0. As the first event of the chain it is
        // also where playing and looping start.
        PtrMidiEvent port = NewMidiEvent(alloc);
        port->Command = 0xFF;
        port->DType = 2;
        port->MType = 0x21;
        port->DLength = 1;
        port->Meta = QByteArray(1, '\0');
        AppendEvent(*track, port);
        track->TrkPlayEvent = port;
        track->TrkLoopStart = port;
        // The end of track has to be in the chain before the initial events, which are sorted in
        // ahead of it.
        PtrMidiEvent eot = NewMidiEvent(alloc);
        eot->Command = 0xFF;
        eot->DType = 2;
        eot->MType = 0x2F;
        eot->Position = song.MaxSongPosition;
        eot->TimePosition = ctx.Player ? ctx.Player->SongLength.load() : ctx.SongLength;
        AppendEvent(*track, eot);
    }

    // The strip starts afresh.
    TMidiChannelData& d = song.MidiData[size_t(s)];
    d.Active = true;
    d.DrumPart = s == 9 ? 1 : 0;
    d.Mute = d.MuteBeforeFirstSolo = d.Solo = false;
    d.Patch = 0;
    d.PatchEvent = nullptr;
    // 255 lies above the MIDI maximum of 127 and means no value; resendStripSetup sends no such
    // controller. The table below then fills in the controllers it sets.
    for (TCtrlEntry& e : d.CtrlArray) {
        e.CtrlEvent = nullptr;
        e.CtrlValue = 255;
    }
    ctx.RouteIndex[size_t(s)] = 0;
    if (TMidiPlayer* p = ctx.Player) {
        TRealtimeChannel& rt = p->Realtime[size_t(s)];
        rt.MidiOutIndex = 0;
        rt.Patch = kUnset;
        rt.SoundOff = kUnset;
        rt.Velocity = 0;
        rt.Volume = kUnset;
    }
    // This index is what makes a second call for the same strip in a song of another format than 0
    // end with ChannelInUseMessage.
    track->TrkMidiIndex = int8_t(s);
    track->TrkName = QStringLiteral("Piano");
    track->TrkPatchNumber = 0;

    // Output 0 decides the bank, matching the route the strip was just given.
    const int mainCode = ctx.MidiRouting.empty() ? 0 : ctx.MidiRouting[0].InstrumValue;
    for (const InitialEvent& i : kInitial) {
        const uint8_t v2 = uint8_t(i.Data2 < 0 ? NewTrackBankMsb(mainCode, s) : i.Data2);
        PtrMidiEvent e = NewMidiEvent(alloc);
        // The strip number becomes the channel in the status byte: a control change for strip 9 is
        // 0xB0 + 9 = 0xB9.
        e->Command = uint8_t(i.Kind + s);
        e->DType = 1;
        e->MType = 0;
        e->DLength = i.Kind == 0xC0 ? 2 : 3;
        e->Value[0] = e->ValueOrg[0] = i.Data1;
        e->Value[1] = e->ValueOrg[1] = i.Kind == 0xC0 ? 0 : v2;
        e->Position = i.Tick;
        // Derived from the song's tempo map, so that the event's time agrees with its tick.
        e->TimePosition = TimeAtTick(*song.TimeZone, i.Tick);
        // Among events of the same tick the new one comes last; never after the end of track.
        InsertEventSorted(*track, e);
        // Data1 is the controller number and so the index: the volume event puts 100 into entry 7.
        // The pitch bend goes into the track only.
        if (i.Kind == 0xB0) {
            song.FirstControllers[size_t(s)][i.Data1] = e;
            d.CtrlArray[i.Data1].CtrlEvent = e;
            d.CtrlArray[i.Data1].CtrlValue = v2;
        } else if (i.Kind == 0xC0) {
            song.FirstPatches[size_t(s)] = e;
            d.PatchEvent = e;
        }
    }
    res.Ok = true;
    return res;
}

}  // namespace

TAddTrackResult AddChannelTrack(MixerContext& ctx, int s)
{
    // Both are filled in before Ok can become true; after a refusal they are not read.
    int index = -1;
    bool appended = false;
    const TAddTrackResult res = addChannelTrack(ctx, s, index, appended);
    // Told once the edit is over: the open editors list the track.
    if (res.Ok)
        emit ctx.doc.notifier().trackEntryChanged(index, appended);
    return res;
}

}  // namespace vlx
