#include "tools/TrackTools.h"

#include "core/EventSwitch.h"
#include "core/Lang.h"
#include "core/NotePairing.h"
#include "core/TempoMap.h"
#include "sysex/SysexBindings.h"

#include <unordered_map>
#include <unordered_set>

namespace vlx {

namespace {

// Rewritten in place into a text meta event without text, which sends
// nothing and which the writers leave out.
void makeEmptyMeta(TMyTrack& trk, TypMidiEvent& e)
{
    e.Command = 0xFF;
    e.DType = 2;
    e.MType = 1;
    e.DLength = 0;
    e.Meta.clear();
    e.Value[0] = e.Value[1] = e.ValueOrg[0] = e.ValueOrg[1] = 0;
    if (trk.TrkEventCounter > 0) --trk.TrkEventCounter;
}

}  // namespace

QString DeleteTrackQuestion(int ch, const QString& sound, bool german)
{
    const QString cr = QStringLiteral("\r");
    return tr2(german,
               QStringLiteral("Auf dem Midikanal ") + QString::number(ch) + QStringLiteral(" spielt das Instrument \"") + sound +
                   QStringLiteral("\"") + cr + QStringLiteral("Sollen alle Midibefehle auf diesem Midikanal gel\u00F6scht werden?") + cr,
               QStringLiteral("On midi channel ") + QString::number(ch) + QStringLiteral(" is a \"") + sound +
                   QStringLiteral("\" playing") + cr + QStringLiteral("Delete all events on this midi channel?") + cr);
}

DeleteTrackResult DeleteMidiIndex(SongDocument& doc, int s, int activeStrip, const DeleteTrackServices& sv)
{
    DeleteTrackResult r;
    Song& song = doc.song();
    if (!song.MidiFileLoaded) return r;
    if (s < 0 || s > 15 || song.MidiData[size_t(s)].MidiChannel < 0 || song.MidiData[size_t(s)].MidiChannel > 15) {
        r.Outcome = DeleteTrackOutcome::RangeError;
        r.Message = tr2(sv.GermanLanguage, QStringLiteral("Fehler beim Berechnen des Midikanals!"),
                        QStringLiteral("Error processing midi channel!"));
        return r;
    }
    TMidiChannelData& d = song.MidiData[size_t(s)];
    if (!d.Active) {
        r.Outcome = DeleteTrackOutcome::Inactive;
        return r;
    }
    const int c = d.MidiChannel;
    const QString sound = sv.PatchName ? sv.PatchName(s) : QString();
    if (sv.AskYesNo && !sv.AskYesNo(DeleteTrackQuestion(c + 1, sound, sv.GermanLanguage))) {
        r.Outcome = DeleteTrackOutcome::Declined;
        return r;
    }
    {
        // Events are rewritten in place, under the song lock: the player
        // may go on; it never sees a half-rewritten event.
        SongEdit edit(doc, SongEdit::Values);
        for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
            TMyTrack& trk = song.MidiTrack[t];
            const bool own = trk.TrkMidiIndex == s;
            if (own) {
                trk.TrkMidiIndex = -1;
                trk.TrkName.clear();
            }
            for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != trk.TrkLastEvent; p = p->NextEvent) {
                const bool nameEvent = own && p->Command == 0xFF && p->MType == 3 && p->DLength != 0;
                const bool stripMessage = p->DType == 1 && p->Command >= 0x80 && p->Command < 0xF0 && (p->Command & 0x0F) == s;
                if (nameEvent || stripMessage) {
                    makeEmptyMeta(trk, *p);
                    edit.touch(int(t));
                }
            }
        }
        d.Active = false;
        d.ActiveNotes = 0;
        d.DrumPart = 0;
        d.Mute = d.MuteBeforeFirstSolo = d.Solo = false;
        d.Patch = -1;
        d.PatchEvent = nullptr;
        for (TCtrlEntry& e : d.CtrlArray) e.CtrlValue = 255;
        song.FirstControllers[size_t(s)].fill(nullptr);
        song.FirstPatches[size_t(s)] = nullptr;
    }
    if (doc.isPlaying() && sv.SilenceStrip) sv.SilenceStrip(s);
    if (sv.StripDeleted) sv.StripDeleted(s);
    // The strip is out of use (its transposition and route reset above).
    emit doc.notifier().channelStateChanged(s);
    r.Outcome = DeleteTrackOutcome::Deleted;
    r.NextActiveStrip = activeStrip;
    if (activeStrip == s) {
        r.NextActiveStrip = -1;
        for (int k = 1; k <= 16 && r.NextActiveStrip < 0; ++k)
            if (song.MidiData[size_t((s + k) % 16)].Active) r.NextActiveStrip = (s + k) % 16;
    }
    bool any = false;
    for (const TMidiChannelData& m : song.MidiData) any = any || m.Active;
    if (!any) {
        // Nothing is left to play: the song goes, as when another one is opened.
        r.Outcome = DeleteTrackOutcome::SongEmptied;
        r.NextActiveStrip = -1;
        r.Message = tr2(sv.GermanLanguage,
                        QStringLiteral("Es sind keine Mididaten mehr vorhanden. Bitte \u00F6ffnen Sie das Midifile erneut."),
                        QStringLiteral("There are no more midi events left to process. Please reopen the midifile."));
        doc.beginSongReplace();
        Song old;
        {
            SongLock lock(doc.song());
            doc.song().swap(old);
            doc.song().MidiFileLoaded = false;
        }
        doc.endSongReplace();
    }
    return r;
}

namespace {

// The channel (0..15) of a channel message, also of one the load keeps
// switched off (a default controller, a bank select placeholder, a leftover
// program change); -1 for every other event.
int channelOf(const TypMidiEvent& e)
{
    const uint8_t status = ChannelStatusOf(e);
    return status ? status & 0x0F : -1;
}

bool skippedMeta(const TypMidiEvent& e)
{
    // A switched-off channel message is stored as a text event of its own
    // kind, yet it is the channel's, not a text.
    if (e.Command != 0xFF || channelOf(e) >= 0) return false;
    return (e.MType >= 1 && e.MType <= 9 && e.MType != 3 && e.MType != 4) || e.MType == 0x4B || e.MType == 0x7F;
}

}  // namespace

CopyTrackResult CopyTrackToStrip(SongDocument& doc, int s, int d, int32_t delay, bool german,
                                 const SysexBindings* partEqLinks)
{
    CopyTrackResult r;
    Song& song = doc.song();
    if (s < 0 || s > 15 || d < 0 || d > 15 || s == d) {
        r.Message = tr2(german, QStringLiteral("Fehler beim Berechnen des Midikanals!"), QStringLiteral("Error processing midi channel!"));
        return r;
    }
    for (const TMyTrack& t : song.MidiTrack)
        if (t.TrkMidiIndex == 16) {
            r.Message = tr2(german, QStringLiteral("Midifiles im Format 1 mit mehrere Midikan\u00E4le pro Spur werden nicht unterst\u00FCtzt!"),
                            QStringLiteral("Format 1 midifiles with more than 1 midi channel per track are not suported!"));
            return r;
        }
    SongEdit edit(doc, SongEdit::StopPlayer);
    int src = -1;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t)
        if (song.MidiTrack[t].TrkMidiIndex == s) {
            src = int(t);
            break;
        }
    TMidiChannelData& to = song.MidiData[size_t(d)];
    const TMidiChannelData& from = song.MidiData[size_t(s)];
    to.Active = true;
    to.DrumPart = from.DrumPart;
    to.Patch = from.Patch;
    to.Mute = to.MuteBeforeFirstSolo = to.Solo = false;
    to.PatchEvent = nullptr;
    for (TCtrlEntry& e : to.CtrlArray) e = TCtrlEntry{};
    // The destination's first values name only events copied now.
    song.FirstControllers[size_t(d)].fill(nullptr);
    song.FirstPatches[size_t(d)] = nullptr;
    // Each copied event of the source, by the source event: the destination's
    // first values follow the source's below.
    std::unordered_map<const TypMidiEvent*, PtrMidiEvent> copies;
    auto copyOf = [&](const TypMidiEvent& e) {
        PtrMidiEvent c = CopyMidiEvent(e);
        copies.emplace(&e, c);
        if (c->Command < 0xF0) c->Command = uint8_t((c->Command & 0xF0) | d);
        // A switched-off message keeps its status byte in its data: switched
        // on, it must be the destination's.
        else if (channelOf(*c) >= 0) c->Meta[0] = char((uint8_t(c->Meta[0]) & 0xF0) | d);
        if (c->kind() == 0xB0 && c->DType == 1 && !song.FirstControllers[size_t(d)][c->Value[0] & 0x7F])
            song.FirstControllers[size_t(d)][c->Value[0] & 0x7F] = c;
        if (c->kind() == 0xC0 && c->DType == 1 && !song.FirstPatches[size_t(d)]) song.FirstPatches[size_t(d)] = c;
        return c;
    };
    if (src >= 0) {
        const TMyTrack& T = song.MidiTrack[size_t(src)];
        const bool split = song.MidiFileOrgFormat == 0 && size_t(d + 1) < song.MidiTrack.size();
        int dt;
        if (!split || song.MidiTrack[size_t(d + 1)].TrkEventCounter <= 5) {
            if (!split) {
                song.MidiTrack.emplace_back();
                song.NumberOfSourceTracks = int32_t(song.MidiTrack.size());
                dt = int(song.MidiTrack.size()) - 1;
                AppendEvent(song.MidiTrack.back(), NewAnchorEvent());
            } else {
                dt = d + 1;
                TMyTrack& D = song.MidiTrack[size_t(dt)];
                std::vector<PtrMidiEvent> old;
                for (PtrMidiEvent p = D.TrkFirstEvent ? D.TrkFirstEvent->NextEvent : nullptr; p; p = p->NextEvent) old.push_back(p);
                DeleteEvents(doc, dt, old);
            }
            TMyTrack& D = song.MidiTrack[size_t(dt)];
            const TMyTrack& Src = song.MidiTrack[size_t(src)];
            D.TrkDelay = delay;
            D.TrkMidiIndex = int8_t(d);
            D.TrkNoteOnCnt = 0;
            D.TrkName = Src.TrkName;
            D.TrkPatchNumber = Src.TrkPatchNumber;
            // Each part keeps its one EQ message where the song holds it; the
            // destination's part takes the source's EQ from its own message.
            std::unordered_set<const TypMidiEvent*> partEqs;
            if (partEqLinks)
                for (PtrMidiEvent e : partEqLinks->partEqLinks()) partEqs.insert(e);
            for (PtrMidiEvent p = Src.TrkFirstEvent ? Src.TrkFirstEvent->NextEvent : nullptr; p; p = p->NextEvent)
                if (!skippedMeta(*p) && !partEqs.count(p)) AppendEvent(D, copyOf(*p));
            D.TrkPlayEvent = D.TrkFirstEvent;
        } else {
            dt = d + 1;
            TMyTrack& X = song.MidiTrack[size_t(dt)];
            for (PtrMidiEvent p = T.TrkFirstEvent ? T.TrkFirstEvent->NextEvent : nullptr; p; p = p->NextEvent)
                if ((p->Command < 0xF0 && (p->Command & 0x0F) == s) || (p->Command == 0xFF && channelOf(*p) == s)) {
                    // After the destination's events of the same tick, before its end.
                    PtrMidiEvent c = copyOf(*p);
                    PtrMidiEvent y = X.TrkFirstEvent->NextEvent;
                    while (y && y != X.TrkLastEvent && y->Position <= c->Position) y = y->NextEvent;
                    InsertEventBefore(X, y ? y : X.TrkLastEvent, c);
                }
            X.TrkMidiIndex = int8_t(d);
        }
        r.DestTrack = dt;
        TMyTrack& D = song.MidiTrack[size_t(dt)];
        for (PtrMidiEvent p = D.TrkFirstEvent; p; p = p->NextEvent)
            if (p->Command == (0x90 | d)) {
                song.CountInArray[size_t(d)].FirstNotePos = p->Position;
                song.CountInArray[size_t(d)].FirstNoteTime = p->TimePosition;
                break;
            }
        SetNoteOnOffPointers(D.TrkFirstEvent);
        // The source's first values as the load left them, a switched-off
        // default controller or bank select placeholder among them (a
        // channel without a volume event of its own has its fader through
        // that default), are the copy's first values: the destination strip
        // is set up as the load sets up a channel with these events.
        for (size_t c = 0; c < 128; ++c)
            if (const auto it = copies.find(song.FirstControllers[size_t(s)][c]); it != copies.end())
                song.FirstControllers[size_t(d)][c] = it->second;
        if (const auto it = copies.find(song.FirstPatches[size_t(s)]); it != copies.end()) song.FirstPatches[size_t(d)] = it->second;
    }
    to.PatchEvent = song.FirstPatches[size_t(d)];
    to.Patch = to.PatchEvent ? int8_t(to.PatchEvent->Value[0]) : int8_t(-1);
    for (int c = 0; c < 128; ++c) {
        PtrMidiEvent e = song.FirstControllers[size_t(d)][size_t(c)];
        to.CtrlArray[size_t(c)].CtrlEvent = e;
        to.CtrlArray[size_t(c)].CtrlValue = e ? e->Value[1] : 255;
    }
    // The copied notes keep their keys as loaded, as the source's do, and
    // play what the song transposition makes of them on their new channel
    // (another strip, another limit), as they will at its next change.
    for (const auto& [source, copy] : copies)
        if (copy->DType == 1 && (copy->Command & 0xE0) == 0x80)
            SetNoteKey(*copy, nullptr, KeyFromLoaded(doc, d, copy->ValueOrg[0], copy->Value[0]));
    UpdateTimeZoneData(song);
    r.Ok = true;
    return r;
}

bool MoveTrackNotes(SongDocument& doc, int s, int ticks)
{
    Song& song = doc.song();
    if (ticks == 0 || s < 0 || s > 15) return false;
    // A move that would carry a note past the furthest tick a song can keep
    // (a file's delta times, the millisecond map) is refused whole.
    constexpr int64_t kLastTick = 0x0FFFFFFF;
    if (ticks > 0) {
        int64_t last = song.MaxSongPosition;
        for (const TMyTrack& trk : song.MidiTrack)
            if (trk.TrkLastEvent) last = std::max<int64_t>(last, trk.TrkLastEvent->Position);
        if (last + ticks > kLastTick) return false;
    }
    SongEdit edit(doc, SongEdit::StopAndRestart);
    // Notes moved back before their channel's set-up, or before the reset,
    // get them ahead of them again when the move ends.
    edit.keepStartOrder();
    int32_t end = song.MaxSongPosition;
    bool moved = false;
    for (TMyTrack& trk : song.MidiTrack) {
        std::vector<PtrMidiEvent> notes;
        for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != trk.TrkLastEvent; p = p->NextEvent)
            if (p->DType == 1 && (p->Command == (0x80 | s) || p->Command == (0x90 | s)) && !(ticks < 0 && p->Position == 0))
                notes.push_back(p);
        // Each note lands after the events already at its new tick. Taken
        // from the front in either direction, notes that share a tick keep
        // their order there: a note-off and the next note-on of one key at
        // one tick must not swap, or the repeated note is cut off at once.
        for (PtrMidiEvent p : notes) {
            DetachEvent(trk, p);
            p->Position = std::max(0, p->Position + ticks);
            end = std::max(end, p->Position);
            InsertEventSorted(trk, p);
            moved = true;
        }
    }
    if (!moved) {
        edit.noChange();
        return false;
    }
    if (end > song.MaxSongPosition) {
        song.MaxSongPosition = end;
        for (TMyTrack& trk : song.MidiTrack)
            if (trk.TrkLastEvent && trk.TrkLastEvent->isMeta(0x2F)) trk.TrkLastEvent->Position = end;
    }
    UpdateTimeZoneData(song);
    return true;
}

}  // namespace vlx
