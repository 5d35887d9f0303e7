#include "playback/Recording.h"

#include "core/FirstValues.h"
#include "core/NotePairing.h"

#include "core/Lang.h"
#include "core/TempoMap.h"

#include <algorithm>
#include <deque>
#include <map>

namespace vlx {

namespace {

bool isNoteOn(uint8_t s) { return (s & 0xF0) == 0x90; }
bool isNoteOff(uint8_t s) { return (s & 0xF0) == 0x80; }

// Every note-on still without its note-off (its key was down when the take
// ended; a second note-on of a key that was not let go counts too) gets one
// at `endTime`, the tick `endPos`, or at its own note-on when that lies later
// (a take across a loop jump).
void endHeldNotes(std::vector<TRecordingEventsRec>& buf, int32_t endTime, int32_t endPos)
{
    const size_t n = buf.size();
    for (size_t i = 0; i < n; ++i) {
        if (!isNoteOn(buf[i].MidiMessage) || buf[i].NoteOffIdx >= 0) continue;
        TRecordingEventsRec off;
        off.MidiMessage = uint8_t(buf[i].MidiMessage - 0x10);
        off.Data1 = buf[i].Data1;
        off.Data2 = 0;
        off.PlayTime = endTime;
        off.PlayPos = endPos;
        off.NoteOnIdx = int32_t(i);
        off.HeldNote = buf[i].HeldNote = int32_t(i);
        buf[i].NoteOffIdx = int32_t(buf.size());
        buf.push_back(std::move(off));
    }
}

// A note-off never comes before its own note-on: the note-off the take's end
// made stays where the take ended unless its note-on (quantized, or played
// before a loop jump) lies later; a key let go after a loop jump ends its
// note at the note-on. Before the position sort, while the pairing indexes
// still name the entries.
void keepNoteOffsAfterTheirNotes(std::vector<TRecordingEventsRec>& buf, int32_t endTime, int32_t endPos)
{
    for (TRecordingEventsRec& off : buf) {
        if (!isNoteOff(off.MidiMessage) || off.NoteOnIdx < 0 || size_t(off.NoteOnIdx) >= buf.size()) continue;
        const TRecordingEventsRec& on = buf[size_t(off.NoteOnIdx)];
        if (off.HeldNote >= 0) {
            off.PlayPos = endPos;
            off.PlayTime = endTime;
        }
        if (off.PlayPos < on.PlayPos) {
            off.PlayPos = on.PlayPos;
            off.PlayTime = on.PlayTime;
        }
    }
}

}  // namespace

ConvertedInput ConvertInputMessage(const QByteArray& bytes, int recChannel, int recTranspose)
{
    ConvertedInput c;
    if (bytes.isEmpty() || !(uint8_t(bytes[0]) & 0x80)) return c;
    const uint8_t status = uint8_t(bytes[0]);
    const uint8_t d1 = bytes.size() > 1 ? uint8_t(bytes[1]) & 0x7F : 0;
    const uint8_t d2 = bytes.size() > 2 ? uint8_t(bytes[2]) & 0x7F : 0;
    c.Valid = true;
    c.Data2 = d2;
    if (status >= 0xF0) {
        c.Status = status;
        c.Data1 = d1;
        if (status == 0xF0 || status == 0xF7) {
            c.Sysex = bytes.mid(1);
            c.Thru = bytes;
        }
        return c;
    }
    if (recChannel < 0 || recChannel > 15) recChannel = status & 0x0F;
    c.Status = uint8_t((status & 0xF0) | recChannel);
    c.Data1 = d1;
    if (c.Status < 0xA0) {
        c.IsNote = true;
        if (isNoteOn(c.Status) && d2 == 0) c.Status = uint8_t(c.Status - 0x10);
        c.NoteOn = isNoteOn(c.Status);
        c.Data1 = uint8_t(std::clamp(int(d1) + recTranspose, 0, 127));
    }
    c.Thru.append(char(c.Status)).append(char(c.Data1));
    if (c.Status < 0xC0 || c.Status >= 0xE0) c.Thru.append(char(c.Data2));
    return c;
}

void TRecorder::Start()
{
    RecordingEventsArray.clear();
    RecordingNotesArray.fill(-1);
    UsedBytes = 0;
    Dropped = 0;
}

QString RecordingOverflowMessage(int64_t dropped, bool german)
{
    if (dropped <= 0) return {};
    return tr2(german,
               QStringLiteral("Der Aufnahmespeicher ist voll: %1 MIDI-Meldungen wurden nicht aufgenommen.").arg(dropped),
               QStringLiteral("The recording memory is full: %1 MIDI messages were not recorded.").arg(dropped));
}

QString TRecorder::OverflowMessage(bool german) const { return RecordingOverflowMessage(Dropped, german); }

void TRecorder::Record(const ConvertedInput& m, int32_t playTime, uint32_t stamp, const Song& song)
{
    if (!m.Valid) return;
    const size_t cost = sizeof(TRecordingEventsRec) + size_t(m.Sysex.size());
    // A note-off whose note-on was kept is kept too, past the bound: the song
    // gets no note without its end. At most one per note number is waiting.
    const bool endsKeptNote = m.IsNote && !m.NoteOn && RecordingNotesArray[m.Data1] >= 0;
    if (UsedBytes + cost > MaxBytes && !endsKeptNote) {
        ++Dropped;
        return;
    }
    UsedBytes += cost;
    TRecordingEventsRec e;
    e.MidiMessage = m.Status;
    e.Data1 = m.Data1;
    e.Data2 = m.Data2;
    e.Time = stamp;
    e.Sysex = m.Sysex;
    e.SysexLength = int32_t(m.Sysex.size());
    e.PlayTime = playTime;
    e.PlayPos = playTime == 0 ? 0 : TickAtTime(*song.TimeZone, playTime);
    const int32_t idx = RecordingEventsArrayElm();
    if (m.IsNote && m.NoteOn) {
        RecordingNotesArray[e.Data1] = idx;
    } else if (m.IsNote) {
        const int32_t k = RecordingNotesArray[e.Data1];
        if (k >= 0 && size_t(k) < RecordingEventsArray.size() &&
            RecordingEventsArray[size_t(k)].MidiMessage == uint8_t(e.MidiMessage + 0x10)) {
            e.NoteOnIdx = k;
            RecordingEventsArray[size_t(k)].NoteOffIdx = idx;
        }
        RecordingNotesArray[e.Data1] = -1;
    }
    RecordingEventsArray.push_back(std::move(e));
}

void TRecorder::RecordMessages(const std::vector<Message>& messages, int recChannel, int recTranspose, const Song& song)
{
    for (const Message& msg : messages)
        Record(ConvertInputMessage(msg.Bytes, recChannel, recTranspose), msg.TimeMs, uint32_t(std::max(0, msg.TimeMs)),
               song);
}

int RecordingTargetTrack(const Song& song, int channel)
{
    const int tracks = std::min<int>(song.NumberOfSourceTracks, int(song.MidiTrack.size()));
    if (tracks <= 0) return -1;
    int t;
    if (song.MidiFileFormat == 0) {
        t = 0;
    } else if (song.MidiFileOrgFormat != 0) {
        t = 1;
        for (int i = 0; i < tracks; ++i)
            if (song.MidiTrack[size_t(i)].TrkMidiIndex == channel) {
                t = i;
                break;
            }
    } else {
        t = channel + 1;  // one track per channel after the conductor track
    }
    return std::clamp(t, 0, tracks - 1);
}

bool ImportRecordedEvents(SongDocument& doc, TRecorder& rec, const RecordingImportOptions& opt)
{
    std::vector<TRecordingEventsRec>& buf = rec.RecordingEventsArray;
    if (buf.empty()) return false;
    const int channel = std::clamp(opt.RecMidiChannel, 0, 15);
    // Tracks are added and removed only on this thread: the target stays.
    const int t = RecordingTargetTrack(doc.song(), channel);
    if (t < 0) return false;
    SongEdit edit(doc, SongEdit::ListSurgery, {t});
    Song& song = edit.song();
    TMyTrack& trk = song.MidiTrack[size_t(t)];

    // The track as it was becomes the song's undo step; an earlier one is released.
    doc.setUndo(kUndoRecording, SongUndoLabel(kUndoRecording, opt.GermanLanguage, channel + 1),
                TrackSnapshot::Take(song, t));

    // Latency, then ticks.
    int32_t latest = 0;
    for (TRecordingEventsRec& e : buf) {
        if (opt.RecLatency != 0) e.PlayTime = e.PlayTime < opt.RecLatency ? 0 : e.PlayTime - opt.RecLatency;
        e.PlayPos = TickAtTime(*song.TimeZone, e.PlayTime);
        latest = std::max(latest, e.PlayTime);
    }
    // The notes still held end where the take ended (the transport's time,
    // which no input latency delays). They join the take before its span is
    // found: a replace take clears what the held note played over.
    const int32_t endTime = opt.TakeEndTime >= 0 ? opt.TakeEndTime : latest;
    const int32_t endPos = endTime > 0 ? TickAtTime(*song.TimeZone, endTime) : 0;
    endHeldNotes(buf, endTime, endPos);
    keepNoteOffsAfterTheirNotes(buf, endTime, endPos);

    // The span from the first note-on to the last note-off.
    int32_t spanStart = 0, spanEnd = 0;
    for (const TRecordingEventsRec& e : buf) {
        if (isNoteOn(e.MidiMessage) && e.PlayPos > 0 && spanStart == 0) spanStart = e.PlayPos;
        else if (isNoteOff(e.MidiMessage) && spanStart > 0) spanEnd = e.PlayPos;
    }

    // Quantizing: each note-on to the nearest grid step, its note-off along.
    const int tb = TimeBaseOf(song);
    const int grid = opt.RecQuantize > 0 ? tb / opt.RecQuantize : 0;
    if (grid > 0) {
        for (size_t i = 0; i < buf.size(); ++i) {
            TRecordingEventsRec& on = buf[i];
            if (!isNoteOn(on.MidiMessage)) continue;
            const int32_t r = on.PlayPos % grid;
            if (r == 0) continue;
            const int32_t shift = r < grid / 2 ? -r : grid - r;
            on.PlayPos += shift;
            on.PlayTime = TimeAtTick(*song.TimeZone, on.PlayPos);
            for (size_t j = i; j < buf.size(); ++j) {
                TRecordingEventsRec& off = buf[j];
                if (off.MidiMessage == uint8_t(on.MidiMessage - 0x10) && off.Data1 == on.Data1) {
                    off.PlayPos += shift;
                    off.PlayTime = TimeAtTick(*song.TimeZone, off.PlayPos);
                    break;
                }
            }
        }
    }
    keepNoteOffsAfterTheirNotes(buf, endTime, endPos);  // a quantized note-on may have passed its end
    // Position order, equal positions keeping their order (a take across a
    // loop jump comes back to earlier positions); the pairing indexes stay
    // where they are.
    {
        std::vector<TRecordingEventsRec> sorted = buf;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const TRecordingEventsRec& a, const TRecordingEventsRec& b) { return a.PlayPos < b.PlayPos; });
        for (size_t i = 0; i < buf.size(); ++i) {
            const int32_t onIdx = buf[i].NoteOnIdx, offIdx = buf[i].NoteOffIdx;
            buf[i] = std::move(sorted[i]);
            buf[i].NoteOnIdx = onIdx;
            buf[i].NoteOffIdx = offIdx;
        }
    }

    // Replace: the recording channel's old notes in the recorded span go.
    if (opt.RecMidiMode == 0 && spanStart > 0 && spanEnd > 0) {
        const int64_t from = int64_t(spanStart) - tb / 16, to = int64_t(spanEnd) + tb / 16;
        RepairNoteLinks(trk.TrkFirstEvent);
        std::vector<PtrMidiEvent> old;
        for (PtrMidiEvent p = trk.TrkFirstEvent ? trk.TrkFirstEvent->NextEvent : nullptr; p && p->NextEvent;
             p = p->NextEvent) {
            if (p->DType == 1 && p->Command == 0x90 + channel && p->Position >= from && p->Position <= to) {
                old.push_back(p);
                if (PtrMidiEvent off = p->NoteOffEvent; off && off->NextEvent) old.push_back(off);  // the end of track stays
            }
        }
        // Through the document: whatever still points at these notes lets go first.
        DeleteEvents(doc, t, old);
    }

    // Merge in buffer order, each before the first event after its position
    // (or before an end of track at that position); nothing past the end,
    // except the note-off of a note taken in, which ends it at the track's
    // end: the song gets no note without its end.
    std::map<std::pair<int, int>, int> sounding;  // (channel, note) -> note-ons taken in, not yet ended
    std::map<int32_t, PtrMidiEvent> held;          // HeldNote -> its note-on in the track
    PtrMidiEvent cursor = trk.TrkFirstEvent;
    if (cursor && !cursor->isMeta(0x2F)) cursor = cursor->NextEvent;
    for (const TRecordingEventsRec& e : buf) {
        while (cursor && !(cursor->Position > e.PlayPos || (cursor->isMeta(0x2F) && cursor->Position == e.PlayPos))) {
            if (cursor->isMeta(0x2F)) break;
            cursor = cursor->NextEvent;
        }
        int32_t pos = e.PlayPos, time = e.PlayTime;
        const std::pair<int, int> key{e.MidiMessage & 0x0F, e.Data1};
        if (cursor && cursor->isMeta(0x2F) && cursor->Position < e.PlayPos) {  // past the end
            const auto it = sounding.find(key);
            if (!isNoteOff(e.MidiMessage) || it == sounding.end() || it->second == 0) continue;
            pos = cursor->Position;
            time = cursor->TimePosition;
        }
        if (isNoteOn(e.MidiMessage)) ++sounding[key];
        else if (isNoteOff(e.MidiMessage) && sounding[key] > 0) --sounding[key];
        PtrMidiEvent ev;
        if (e.MidiMessage == 0xF0 || e.MidiMessage == 0xF7) {
            ev = NewMidiEvent(tr2(opt.GermanLanguage, QStringLiteral("Speicherzuordnungsfehler: Bitte mehr Speicher!"),
                                  QStringLiteral("Error allocating memory!")));
            ev->DType = 2;
            ev->DLength = e.SysexLength;
            ev->Meta = e.Sysex;
        } else if (e.MidiMessage >= 0x80 && e.MidiMessage < 0xF0) {
            ev = NewMidiEvent(tr2(opt.GermanLanguage, QStringLiteral("Speicherzuordnungsfehler: Bitte mehr Speicher!"),
                                  QStringLiteral("Error allocating memory!")));
            ev->DType = 1;
            ev->DLength = (e.MidiMessage >= 0xC0 && e.MidiMessage < 0xE0) ? 2 : 3;
            ev->Value[0] = ev->ValueOrg[0] = e.Data1;
            ev->Value[1] = ev->ValueOrg[1] = e.Data2;
            // A note plays the key it was played with, at whatever
            // transposition the song stands; it goes back with the song.
            if ((e.MidiMessage & 0xE0) == 0x80) SetNoteKey(*ev, nullptr, KeyToPlay(doc, e.MidiMessage & 0x0F, e.Data1));
        } else {
            continue;  // clock, start, stop and the like are not song events
        }
        ev->Command = e.MidiMessage;
        ev->Position = pos;
        ev->TimePosition = time;
        ev->MType = -1;
        if (e.HeldNote >= 0 && isNoteOn(e.MidiMessage)) {
            held[e.HeldNote] = ev;
        } else if (e.HeldNote >= 0 && isNoteOff(e.MidiMessage)) {
            // The note-off made for a held note ends it on its very keys.
            if (const auto it = held.find(e.HeldNote); it != held.end()) SetNoteKey(*ev, nullptr, KeyOf(*it->second));
        }
        InsertEventBefore(trk, cursor, ev);
    }

    rec.Start();
    SetNoteOnOffPointers(trk.TrkFirstEvent);
    // The strips keep what the take played them (the keyboard has those
    // values); the song's first values are found again for the song start.
    FindFirstValues(song);
    return true;
}

bool UndoRecording(SongDocument& doc)
{
    if (doc.Undo.Code != kUndoRecording || !doc.Undo.present()) return false;
    return doc.undo();
}

}  // namespace vlx
