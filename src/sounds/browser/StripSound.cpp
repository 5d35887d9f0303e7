#include "sounds/browser/StripSound.h"

#include "core/EventSwitch.h"
#include "core/FirstValues.h"
#include "core/SongDocument.h"

#include <array>

namespace vlx {

namespace {

int stripStoredValue(const TCtrlEntry& e)
{
    if (e.CtrlEvent) return e.CtrlEvent->Value[1] & 0x7F;
    return e.CtrlValue == 255 ? -1 : e.CtrlValue & 0x7F;
}

int trackHoldingEvent(const Song& song, const TypMidiEvent* ev)
{
    for (size_t t = 0; t < song.MidiTrack.size(); ++t)
        for (PtrMidiEvent e = song.MidiTrack[t].TrkFirstEvent; e; e = e->NextEvent)
            if (e == ev) return int(t);
    return -1;
}

}  // namespace

StripSound ReadStripSound(const Song& song, int strip)
{
    StripSound s;
    if (strip < 0 || strip > 15) return s;
    const TMidiChannelData& d = song.MidiData[size_t(strip)];
    s.Msb = stripStoredValue(d.CtrlArray[0]);
    s.Lsb = stripStoredValue(d.CtrlArray[32]);
    s.Program = d.Patch;
    return s;
}

void KeepStripProgram(SongDocument& doc, int strip, int program)
{
    if (strip < 0 || strip > 15) return;
    // Under the song's guard, so that the player never reads half a write.
    SongEdit edit(doc, SongEdit::Values);
    edit.keepFlags();
    doc.song().MidiData[size_t(strip)].Patch = int8_t(program & 0x7F);
}

void KeepStripBankMsb(SongDocument& doc, int strip, int msb)
{
    if (strip < 0 || strip > 15) return;
    TCtrlEntry& entry = doc.song().MidiData[size_t(strip)].CtrlArray[0];
    if (!entry.CtrlEvent) return;
    SongEdit edit(doc, SongEdit::Values);
    edit.keepFlags();
    entry.CtrlValue = uint8_t(msb & 0x7F);
}

bool WriteStripSound(SongDocument& doc, int strip, int msb, int lsb, int program, const StripSoundWrite& how)
{
    if (strip < 0 || strip > 15) return false;
    Song& song = doc.song();
    TMidiChannelData& d = song.MidiData[size_t(strip)];
    msb &= 0x7F;
    lsb &= 0x7F;
    program &= 0x7F;
    PtrMidiEvent prog = d.PatchEvent;
    const int progTrack = prog ? trackHoldingEvent(song, prog) : -1;
    if (progTrack < 0) prog = nullptr;  // a stale pointer is never written through
    const bool insertMsb = how.Banks && how.InsertMissing && prog && !d.CtrlArray[0].CtrlEvent;
    const bool insertLsb = how.Banks && how.InsertMissing && prog && !d.CtrlArray[32].CtrlEvent;

    // A note an earlier track plays on the sound's tick, ahead of it, plays
    // the sound its own track sets there: the write reaches those events too.
    // Where none stands ahead of such a note, a copy of the written event
    // goes ahead of it.
    // (The player thread moves the links while it plays: they are read under
    // the song's guard.)
    bool copies = false;
    auto reach = [&](const TypMidiEvent* e) {
        if (!how.EarlierNotes) return FirstNoteReach{};
        FirstNoteReach r = ReachOfFirstValue(song, e);
        // A browser's Cancel gives back bytes, never takes an event out.
        if (!how.Commit) r.Before = {};
        return r;
    };
    {
        SongLock lock(song);
        const std::array<const TypMidiEvent*, 3> links = {prog, how.Banks ? d.CtrlArray[0].CtrlEvent : nullptr,
                                                          how.Banks ? d.CtrlArray[32].CtrlEvent : nullptr};
        for (const TypMidiEvent* e : links) copies = copies || reach(e).Before.Event;
    }

    SongEdit edit(doc, insertMsb || insertLsb || copies ? SongEdit::ListSurgery : SongEdit::Values,
                  progTrack >= 0 ? QList<int>{progTrack} : QList<int>{});
    FirstNoteReach progReach = reach(prog);
    FirstNoteReach msbReach = how.Banks ? reach(d.CtrlArray[0].CtrlEvent) : FirstNoteReach{};
    FirstNoteReach lsbReach = how.Banks ? reach(d.CtrlArray[32].CtrlEvent) : FirstNoteReach{};
    if (!copies) progReach.Before = msbReach.Before = lsbReach.Before = {};
    const std::vector<TrackEvent>& progEchoes = progReach.Settings;
    const std::vector<TrackEvent>& msbEchoes = msbReach.Settings;
    const std::vector<TrackEvent>& lsbEchoes = lsbReach.Settings;
    for (const FirstNoteReach* r : {&progReach, &msbReach, &lsbReach}) {
        for (const TrackEvent& e : r->Settings) edit.touch(e.Track);
        if (r->Before.Event) edit.touch(r->Before.Track);
    }
    bool changed = false;
    auto setByte = [&](uint8_t& b, int v) {
        if (b != uint8_t(v)) {
            b = uint8_t(v);
            changed = true;
        }
    };
    // Played or silent. A silent bank select the loader supplied is kept
    // switched off (a meta event that holds its status byte): it is switched
    // back on as a whole, never given a length as it stands, or the song
    // would carry a meta event that cannot be saved.
    auto setLength = [&](TypMidiEvent& e, int ctrl, int length) {
        if (length >= 0 && SetChannelEventOn(&e, length > 0, ctrl == 0 ? 1 : 0)) changed = true;
    };
    auto bank = [&](int ctrl, int value, int length) {
        TCtrlEntry& entry = d.CtrlArray[size_t(ctrl)];
        if (!entry.CtrlEvent && (ctrl == 0 ? insertMsb : insertLsb)) {
            const int c = ChannelStatusOf(*prog) & 0x0F;  // also of a switched-off program change
            const uint8_t status = uint8_t(0xB0 | c);
            PtrMidiEvent n = NewChannelEvent(status, uint8_t(ctrl), uint8_t(value), prog->Position);
            if (length == 0) SwitchEventOff(n, ctrl == 0 ? 1 : 0);  // in the song, silent
            n->TimePosition = prog->TimePosition;  // plays with the program change, as its tick says
            InsertEventBefore(song.MidiTrack[size_t(progTrack)], prog, n);
            entry.CtrlEvent = n;
            if (!song.FirstControllers[size_t(c)][size_t(ctrl)]) song.FirstControllers[size_t(c)][size_t(ctrl)] = n;
            changed = true;
        }
        // No event: the strip has no such controller, and its record keeps
        // saying so (a value here would claim a bank select the song lacks).
        TypMidiEvent* e = entry.CtrlEvent;
        if (!e) return;
        setByte(entry.CtrlValue, value);
        setLength(*e, ctrl, length);
        setByte(e->Value[1], value);
        if (how.AlsoOriginal) setByte(e->ValueOrg[1], value);
        for (const TrackEvent& echo : ctrl == 0 ? msbEchoes : lsbEchoes) {
            setLength(*echo.Event, ctrl, length);
            setByte(echo.Event->Value[1], value);
            if (how.AlsoOriginal) setByte(echo.Event->ValueOrg[1], value);
        }
    };
    if (how.Banks) {
        bank(0, msb, how.MsbLength);
        bank(32, lsb, how.LsbLength);
    }
    if (d.Patch != int8_t(program)) {
        d.Patch = int8_t(program);
        changed = true;
    }
    if (prog) {
        setByte(prog->Value[0], program);
        if (how.AlsoOriginal) setByte(prog->ValueOrg[0], program);
        for (const TrackEvent& echo : progEchoes) {
            setByte(echo.Event->Value[0], program);
            if (how.AlsoOriginal) setByte(echo.Event->ValueOrg[0], program);
        }
    }
    // The bank selects' copies ahead of the program's: a note's bank comes
    // before its program.
    for (const auto& [r, e] : {std::pair{&msbReach, d.CtrlArray[0].CtrlEvent}, {&lsbReach, d.CtrlArray[32].CtrlEvent}, {&progReach, prog}})
        if (e && CopySettingAhead(song, *r, *e)) changed = true;
    if (!changed && !how.Commit) edit.noChange();
    if (how.KeepFlags) edit.keepFlags();
    return prog != nullptr;
}

int32_t NextNoteOnTime(const Song& song, int channel, int32_t afterMs)
{
    int32_t best = -1;
    const uint8_t status = uint8_t(0x90 | (channel & 0x0F));
    for (const TMyTrack& t : song.MidiTrack)
        for (PtrMidiEvent e = t.TrkFirstEvent; e; e = e->NextEvent) {
            if (e->Command != status || !e->isActive() || e->Value[1] == 0 || e->TimePosition <= afterMs) continue;
            if (best < 0 || e->TimePosition < best) best = e->TimePosition;
            break;  // a track's later notes come later
        }
    return best;
}

}  // namespace vlx
