// The helpers the drum splitter and merger share, and the functions of their
// instrument lists.
#include "editors/drums/DrumToolHelpers.h"

#include "core/Lang.h"
#include "core/LoadFinishing.h"
#include "core/NotePairing.h"
#include "core/SoundSets.h"

namespace vlx {

namespace drumtools {

// Channels count from 0 here, so 0 to 15 stand for the midi channels 1 to 16 a user sees. The
// callers test with this before they index MidiData or the route table.
bool isChannel(int c) { return c >= 0 && c <= 15; }

QString errorCalculatingChannel(bool german)
{
    return tr2(german, QStringLiteral("Fehler beim Berechnen des Midikanals."),
               QStringLiteral("Error calculating midi channel."));
}

// A whole number, -1 for any other text.
int numberOrMinusOne(const QString& text)
{
    // A negative number passes through as it is, so a caller has to check the range itself and
    // must not test for -1 alone.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : -1;
}

bool isEndOfTrack(PtrMidiEvent e) { return e && e->isMeta(0x2F); }

// Puts `ev` into `trk` behind every event at or before its tick, never behind
// the end of track. `hint`, an event of the track at or before the tick,
// spares the walk from the head; it becomes the inserted event.
void insertByTick(TMyTrack& trk, PtrMidiEvent ev, PtrMidiEvent& hint)
{
    // Without an end of track as last event, end stays null and the walk below may run to the very
    // last event.
    const PtrMidiEvent end = isEndOfTrack(trk.TrkLastEvent) ? trk.TrkLastEvent : nullptr;
    // A hint that is null, the end of track or later than the new event is dropped and the walk
    // starts at the head. With events at ticks 0, 10, 10 and 20, a new one at 10 lands behind the
    // second 10, so events inserted one after another at the same tick keep their order.
    PtrMidiEvent p = hint && hint != end && hint->Position <= ev->Position ? hint : trk.TrkFirstEvent;
    if (!p || p == end) {
        InsertEventBefore(trk, end, ev);
    } else if (p->Position > ev->Position) {
        // Only the head can be later than the new event, as a later hint was dropped above; the
        // new event therefore becomes the first of the track.
        InsertEventAfter(trk, nullptr, ev);
    } else {
        while (p->NextEvent && p->NextEvent != end && p->NextEvent->Position <= ev->Position) p = p->NextEvent;
        InsertEventAfter(trk, p, ev);
    }
    // Calls with ascending ticks thus walk the track once in total instead of once per event.
    hint = ev;
}

// A copy of a control or program change of another channel for channel d.
PtrMidiEvent channelCopy(const TypMidiEvent& src, int d)
{
    PtrMidiEvent c = CopyMidiEvent(src);
    // The upper half of the status byte holds the kind of event, the lower half the channel: 0xB9
    // with d = 10 becomes 0xBA. d must lie in 0..15, or the sum would spill into the kind.
    c->Command = uint8_t((src.Command & 0xF0) + d);
    // Editor flags, list position and selection belong to the source event, so the copy starts
    // without them.
    c->KeyEditorFlag = 0;
    c->LogicalEditorFlag = 0;
    c->ListPos = 0;
    c->Selected = c->SelectedCopy = false;
    return c;
}


// Only the per-note records are reset. ActiveNotes, the controllers and the patch of the channel
// stay as they were.
void clearDrumRecords(TMidiChannelData& d)
{
    for (TDrumsRec& r : d.DrumArray) {
        const TDrumsRec fresh;
        r.Active = fresh.Active;
        r.DeltaVelocity = 0;
        r.FirstEvent = r.LevelEvent = r.LowPassEvent = r.PitchEvent = r.ReverbEvent = nullptr;
        // -1 means unset here, because 0 is a value a drum parameter can really have.
        r.Level = r.LowPass = r.Pitch = r.Reverb = -1;
        r.MeanVelocity = 0;
        r.Mute = false;
        r.Name.clear();
        r.NotesCnt = 0;
        r.Transpose = 0;
        r.XValue = 0;
    }
}

// The four drum values of note n go from `from` to `to`; an unset value
// unsets the target's.
void carryDrumValues(TDrumsRec& from, TDrumsRec& to)
{
    // This moves rather than copies: the source ends at -1. Both records must be different ones,
    // otherwise the values would be lost. The event pointers of the four values are not touched.
    for (int8_t TDrumsRec::*v : {&TDrumsRec::Level, &TDrumsRec::LowPass, &TDrumsRec::Pitch, &TDrumsRec::Reverb}) {
        to.*v = from.*v;
        from.*v = -1;
    }
}

// Re-pairs the song's notes; a track that cannot be paired gets its message.
void repairNotes(Song& song, bool german, QStringList& messages)
{
    // A format 0 song has its notes in track 0; in other songs the pairing starts at track 1. With
    // no tracks at all, last is -1 and the loop does not run.
    const int first = song.MidiFileFormat == 0 ? 0 : 1;
    const int last = song.MidiFileFormat == 0 ? std::min<int>(0, int(song.MidiTrack.size()) - 1)
                                               : int(song.MidiTrack.size()) - 1;
    for (int t = first; t <= last; ++t)
        if (!SetNoteOnOffPointers(song.MidiTrack[size_t(t)].TrkFirstEvent))
            messages << tr2(german, QStringLiteral("Fehler beim Berechnen der NoteOnOff-Pointer."),
                            QStringLiteral("Error processing the NoteOnOff pointers."));
}

// Track cursors on events that moved to another track start from the head again.
void fixCursors(Song& song, const std::unordered_map<PtrMidiEvent, int>& movedTo)
{
    // movedTo gives each moved event the index of the track it is in now. A cursor left on an
    // event of another track would go on through that track's list, while an event that stayed in
    // its own track keeps its cursor.
    for (size_t t = 0; t < song.MidiTrack.size(); ++t) {
        TMyTrack& trk = song.MidiTrack[t];
        for (PtrMidiEvent* c : {&trk.TrkPlayEvent, &trk.TrkLoopStart, &trk.TrkCopyRDest, &trk.TrkCopyRFirst,
                                &trk.TrkCopyRLast}) {
            const auto it = movedTo.find(*c);
            if (it != movedTo.end() && it->second != int(t)) *c = trk.TrkFirstEvent;
        }
    }
}

int routeOf(const DrumToolEnv& env, int strip)
{
    return env.RouteIndex && isChannel(strip) ? (*env.RouteIndex)[size_t(strip)] : 0;
}

bool drumBlockModel(const DrumToolEnv& env, int strip)
{
    return HasDrumNrpn(env.RouteCode ? env.RouteCode(routeOf(env, strip)) : env.MainCode);
}

// A kit counts as known only when bank select (controllers 0 and 32) and the program are all set;
// 255 and -1 mark the unset ones.
bool hasKit(const TMidiChannelData& d)
{
    return d.CtrlArray[0].CtrlValue != 255 && d.CtrlArray[32].CtrlValue != 255 && d.Patch != -1;
}

// The drum part `editor` (1..3) on channel c as the load would set it up.
DrumEditorSetup partSetup(Song& song, int editor, int c, int track, const DrumToolEnv& env, bool force10)
{
    // c must be a valid channel, as MidiData is indexed unchecked. ActiveNotes has to be up to
    // date before the call, since the height and the enabled state come from it.
    DrumEditorSetup e;
    e.Strip = c;
    e.Track = track;
    e.Nrpn = drumBlockModel(env, c);
    const TMidiChannelData& d = song.MidiData[size_t(c)];
    e.ClientHeight = DrumEditorClientHeight(d.ActiveNotes);
    e.ForceToChannel10 = force10;
    const QString kit = env.ReadNames ? env.ReadNames(song, c) : QString();
    const int route = routeOf(env, c);
    const QString instrument = env.RouteInstrument ? env.RouteInstrument(route) : env.MainInstrument;
    e.Caption = DrumEditorCaption(editor, env.German, env.MultiMidi && env.RouteCount > 1, instrument, kit, c);
    e.Enabled = d.ActiveNotes > 0;
    return e;
}

// Asking for the name also renames the strip's drum notes, because ReadNames does both.
QString kitNameOf(Song& song, int c, const DrumToolEnv& env)
{
    return env.ReadNames && isChannel(c) ? env.ReadNames(song, c) : QString();
}


namespace {
// The block whose window shows the parts' modes and EQ.
std::vector<EffectBlockRef> partBlocks(const SongDocument& doc)
{
    return {EffectBlockRef{doc.effectTrackModel(), EffectBlockId::MultiPart, 0}};
}
}  // namespace

// The snapshot must have been taken before the first effect change; when the events are still
// equal, nothing is written back.
void restoreEffects(SongDocument& doc, const SongDocument::EffectTrackBytes& before)
{
    const SongDocument::EffectTrackBytes now = doc.effectTrackBytes();
    if (now.Events != before.Events) doc.restoreEffectTrackBytes(before, now, partBlocks(doc));
}

void keepEffectsWithUndo(SongToolRun& run, SongDocument& doc, const SongDocument::EffectTrackBytes& before)
{
    // The state after the edit is captured at this point, so every effect change has to be done
    // before the call. The entry keeps its own copies of both states but only a reference to the
    // document.
    SongDocument::EffectTrackBytes after = doc.effectTrackBytes();
    if (after.Events == before.Events) return;
    run.alsoUndo([&doc, before, after = std::move(after)] {
        doc.restoreEffectTrackBytes(before, after, partBlocks(doc));
    });
}

}  // namespace drumtools

using namespace drumtools;

QString DrumInstrumentLine(int note, const QString& name) { return QString::number(note) + QLatin1Char(' ') + name; }

// "36 Bass Drum 1" is cut at its first blank and gives 36; blanks within the name do no harm. A
// line that starts with a blank gives -1, and so does "128 X".
int DrumInstrumentLineNote(const QString& line)
{
    const int blank = line.indexOf(QLatin1Char(' '));
    const int n = numberOrMinusOne(blank >= 0 ? line.left(blank) : line);
    return n >= 0 && n <= 127 ? n : -1;
}

QStringList DrumKitLines(const TMidiChannelData& d, const std::array<bool, 128>* leaveOut)
{
    QStringList lines;
    for (int n = 0; n < 128; ++n) {
        const TDrumsRec& r = d.DrumArray[size_t(n)];
        if (r.Active && !r.Name.isEmpty() && !(leaveOut && (*leaveOut)[size_t(n)])) lines << DrumInstrumentLine(n, r.Name);
    }
    return lines;
}

void RecountDrumNotes(Song& song, int c, bool skipIgnoredTracks)
{
    if (!isChannel(c)) return;
    TMidiChannelData& d = song.MidiData[size_t(c)];
    std::array<int64_t, 128> sum{};
    for (TDrumsRec& r : d.DrumArray) {
        r.Active = false;
        r.FirstEvent = nullptr;
        r.NotesCnt = 0;
    }
    const uint8_t status = uint8_t(0x90 + c);
    for (const TMyTrack& trk : song.MidiTrack) {
        if (skipIgnoredTracks && trk.TrkIgnore) continue;
        for (PtrMidiEvent e = trk.TrkFirstEvent; e && e != trk.TrkLastEvent; e = e->NextEvent) {
            // A note-on with velocity 0 is a note-off in MIDI. Notes without a length are skipped
            // too, so DLength has to be current before the count.
            if (e->Command != status || e->DLength <= 0 || e->Value[1] == 0) continue;
            TDrumsRec& r = d.DrumArray[size_t(e->Value[0] & 0x7F)];
            r.Active = true;
            // The first in track order wins, which need not be the earliest tick when several
            // tracks play the channel.
            if (!r.FirstEvent) r.FirstEvent = e;
            sum[size_t(e->Value[0] & 0x7F)] += e->Value[1];
            r.NotesCnt += 1;
        }
    }
    d.ActiveNotes = 0;
    for (size_t n = 0; n < 128; ++n) {
        TDrumsRec& r = d.DrumArray[n];
        if (r.Active && sum[n] > 0) {
            // The mean is cut to a whole number: velocities 100 and 101 give 201 / 2 = 100. A sum
            // above 0 implies at least one note, so the division is never by zero.
            r.MeanVelocity = uint8_t(sum[n] / r.NotesCnt);
            d.ActiveNotes += 1;
        }
    }
}

int DrumEditorTrackOf(const Song& song, int c)
{
    if (song.MidiFileFormat == 0) return 0;
    for (size_t t = 0; t < song.MidiTrack.size(); ++t)
        if (song.MidiTrack[t].TrkMidiIndex == c) return int(t);
    return song.MidiTrack.size() > 1 ? 1 : 0;
}

QString SplitterSourceCaption(const QString& kit, int channel, bool german)
{
    return QLatin1Char('"') + kit + QLatin1Char('"') +
           (german ? QStringLiteral(" auf Midikanal ") : QStringLiteral(" on midi channel ")) +
           QString::number(channel + 1);
}

QStringList SplitterDestinationLines(const Song& song, const std::array<DrumEditorSetup, 3>& parts)
{
    QStringList lines;
    for (int c = 0; c < 16; ++c) {
        // A part whose Strip lies outside 0..15 matches no channel and so blocks none.
        bool drum = false;
        for (const DrumEditorSetup& p : parts) drum = drum || p.Strip == c;
        if (!drum && !song.MidiData[size_t(c)].Active) lines << QString::number(c + 1);
    }
    return lines;
}

// ---- Merger lines ----------------------------------------------------------------

QStringList MergerKitLines(const std::array<DrumEditorSetup, 3>& parts, const std::array<QString, 3>& kitNames)
{
    // Part 0 is the main kit and gets no line. The kit name is filled in last, so a percent sign
    // in it is not taken for a placeholder.
    QStringList lines;
    for (size_t k = 1; k < 3; ++k)
        if (isChannel(parts[k].Strip))
            lines << QStringLiteral("Ch.%1 - %2").arg(parts[k].Strip + 1).arg(kitNames[k]);
    return lines;
}

int MergerKitLineChannel(const QString& line)
{
    // "Ch.11 - Standard" becomes "Ch.11", then "11", then channel 10. The kit name goes first so
    // that a dot in it cannot mislead the search below. Text without a number ends at -2, which
    // the range check turns into -1.
    QString t = line;
    const int sep = t.indexOf(QStringLiteral(" - "));
    if (sep >= 0) t = t.left(sep);
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0) t = t.mid(dot + 1);
    const int c = numberOrMinusOne(t) - 1;
    return isChannel(c) ? c : -1;
}

}  // namespace vlx
