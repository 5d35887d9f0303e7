/*
 * Takes a detected count-in out of a song's event lists, or moves the song's first-note tick back
 * to include it. Removal first deletes the click notes from the drum channel's track, then cuts
 * empty measures by shifting all later events of every track forward in time. Each cut also lowers
 * the song's end tick and first-note ticks, and the loop that makes the cuts relies on this to
 * stop. The tempo and meter lists are not shifted here but rebuilt by the caller's function
 * afterwards.
 */
#include "core/CountInRemover.h"

#include "core/EventRemoval.h"

namespace vlx {
namespace {

bool isDrumNote(const TypMidiEvent& e) { return (e.Command == 0x99 || e.Command == 0x89) && e.DLength == 3; }

bool isLyric(const TypMidiEvent& e) { return e.Command == 0xFF && e.MType == 5; }

// Puts a lyric back after the first event at or before its tick whose
// successor lies later; never behind the end of track.
void relinkLyric(TMyTrack& trk, PtrMidiEvent ev)
{
    // The list still has an event here: the run's track had one before the measure, and that one
    // was not detached.
    PtrMidiEvent e = trk.TrkFirstEvent;
    while (e->NextEvent && e->NextEvent->Position <= ev->Position) e = e->NextEvent;
    if (!e->NextEvent) {
        ev->Position = e->Position;
        InsertEventBefore(trk, e, ev);
    } else {
        InsertEventAfter(trk, e, ev);
    }
}

struct LyricRun {
    TMyTrack* track = nullptr;
    std::vector<PtrMidiEvent> events;
};

// True when measure [S, S + M) is empty in every track; a lyric run at its
// start (the last one found) is returned in `run`.
bool measureIsEmpty(Song& song, int64_t S, int64_t M, LyricRun& run)
{
    run = LyricRun{};
    const int64_t E = S + M;
    for (TMyTrack& trk : song.MidiTrack) {
        PtrMidiEvent prev = nullptr;
        PtrMidiEvent cur = trk.TrkFirstEvent;
        while (cur && cur->Position < S) {
            prev = cur;
            cur = cur->NextEvent;
        }
        // A track with nothing before S, or nothing from S on, does not stand in the way of the
        // cut.
        if (!prev || !cur) continue;
        int count = 0;
        if (cur->Position < E && isLyric(*cur)) {
            LyricRun r;
            r.track = &trk;
            while (cur && cur->Position < E && isLyric(*cur) && cur != trk.TrkLastEvent) {
                r.events.push_back(cur);
                cur = cur->NextEvent;
            }
            count = int(r.events.size());
            if (count > 0) run = r;
            if (!cur) return false;
        }
        // The gap counts from the last event before S, so after the cut the next event still lands
        // at or behind that one, with 4 ticks to spare for each lyric moved.
        if (int64_t(cur->Position) - prev->Position < M + 4 * int64_t(count)) return false;
    }
    return true;
}

void cutMeasure(Song& song, int64_t S, int64_t M, LyricRun& run)
{
    const int64_t E = S + M;
    if (run.track) {
        int k = 1;
        // All lyrics leave the list before the first goes back, so each search sees only events in
        // order. Their new ticks are still those before the shift below: with S and M both 1920
        // they get 3844 and 3848, which the shift turns into 1924 and 1928.
        for (PtrMidiEvent ev : run.events) DetachEvent(*run.track, ev);
        for (PtrMidiEvent ev : run.events) {
            ev->Position = int32_t(E + 4 * k++);
            relinkLyric(*run.track, ev);
        }
    }
    for (TMyTrack& trk : song.MidiTrack)
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent)
            if (e->Position >= S) e->Position = int32_t(e->Position - M);
    song.MaxSongPosition = int32_t(song.MaxSongPosition - M);
    for (TCountInRec& r : song.CountInArray)
        if (r.FirstNotePos >= S) r.FirstNotePos = int32_t(r.FirstNotePos - M);
    song.TickPositionOfFirstNote = int32_t(song.TickPositionOfFirstNote - M);
}

}  // namespace

bool RemoveCountInMeasures(Song& song, int numerator, bool removeEmptyMeasure, bool radical)
{
    if (song.CountInIdx < 0 || song.CountInIdx > 15 || song.TimeSignature.empty()) return false;
    const uint32_t tb = song.SourceTimeBase;
    // At 480 ticks per quarter the limit is 185 for numerator 6 and 365 otherwise, so clicks an
    // eighth (240) apart pass only in the first case.
    const int64_t minDistance = (numerator == 6) ? (3 * tb) / 8 + 5 : (3 * tb) / 4 + 5;
    const TCountInRec& rec = song.CountInArray[song.CountInIdx];
    if (int64_t(rec.SecondClickPos) - rec.FirstClickPos < minDistance) return false;

    const TCountInRec& drums = song.CountInArray[9];
    const int n0 = song.TimeSignature[0].Numerator;
    const int d0 = song.TimeSignature[0].Denominator;
    // 4/4 at 480 ticks gives 1920, and 6/8 gives 1440; a zero denominator gives 0, which turns off
    // both the radical pass and the cutting.
    const int64_t measure = d0 ? (4 * int64_t(tb) * n0) / d0 : 0;
    // Not 2 x measure: where a measure is not a whole number of ticks the
    // two together are one tick longer.
    const int64_t twoMeasures = d0 ? (8 * int64_t(tb) * n0) / d0 : 0;

    if (drums.ClickTrack >= 0 && drums.ClickTrack < int(song.MidiTrack.size())) {
        const int clickTrack = drums.ClickTrack;
        TMyTrack& trk = song.MidiTrack[size_t(clickTrack)];
        // A click goes with every link to it (the count-in records name them).
        const auto removeClick = [&](PtrMidiEvent e) { RemoveSongEvents(song, clickTrack, {e}); };
        const uint8_t click = drums.ClickNote;
        int balance = 0;
        PtrMidiEvent e = trk.TrkFirstEvent;
        while (e && e != trk.TrkLastEvent && e->Position < song.TickPositionOfFirstNote) {
            // The successor is read first, because the event may be removed.
            PtrMidiEvent next = e->NextEvent;
            if (e != trk.TrkFirstEvent && isDrumNote(*e)) {
                if (e->Value[0] != click) break;
                balance += (e->Command == 0x99) ? 1 : -1;
                removeClick(e);
            }
            e = next;
        }
        // A positive balance means that a click's note-off lies at or behind the point where the
        // loop stopped, so the next matching one goes too.
        if (balance > 0) {
            for (; e && e != trk.TrkLastEvent; e = e->NextEvent) {
                if (e->Command == 0x89 && e->DLength == 3 && e->Value[0] == click) {
                    removeClick(e);
                    break;
                }
            }
        }
        if (radical) {
            PtrMidiEvent r = trk.TrkFirstEvent ? trk.TrkFirstEvent->NextEvent : nullptr;
            while (r && r != trk.TrkLastEvent && r->Position < twoMeasures) {
                PtrMidiEvent next = r->NextEvent;
                if (isDrumNote(*r)) {
                    if (r->Value[0] != 37 && r->Value[0] != 42) break;
                    removeClick(r);
                }
                r = next;
            }
        }
    }

    // With a length of 0 a cut would change nothing and the loop below could run forever.
    if (!removeEmptyMeasure || measure <= 0) return true;
    for (int kind = 1; kind <= 2; ++kind) {
        for (;;) {
            const int64_t S = kind * measure;
            // The first measure is never cut. With measures of 1920 and the first note at 5760,
            // two cuts at S = 1920 bring it to 1920, and the loop ends.
            if (song.TickPositionOfFirstNote <= S) return true;
            LyricRun run;
            if (!measureIsEmpty(song, S, measure, run)) break;
            cutMeasure(song, S, measure, run);
        }
    }
    return true;
}

void HandleCountInOnLoad(Song& song, const CountInOptions& opt)
{
    song.TickOrgPosOfFirstNote = song.TickPositionOfFirstNote;
    if (song.CountInIdx < 0 || song.CountInIdx > 15) return;
    if (opt.RemoveCountIn) {
        const TCountInRec& drums = song.CountInArray[9];
        if (drums.FirstNotePos < song.TickPositionOfFirstNote) song.TickPositionOfFirstNote = drums.FirstNotePos;
        if (drums.ClickTrack == -1) return;
        const int numerator = song.TimeSignature.empty() ? 0 : song.TimeSignature[0].Numerator;
        if (numerator == 2 || numerator == 3 || numerator == 4 || numerator == 6)
            RemoveCountInMeasures(song, numerator, true, opt.RemoveCountInRadical);
        if (opt.ReloadTempoTimeSign) opt.ReloadTempoTimeSign(song);
    } else {
        const TCountInRec& rec = song.CountInArray[song.CountInIdx];
        // The count-in stays, so it counts as the start of the song.
        if (song.TickPositionOfFirstNote > rec.FirstClickPos) song.TickPositionOfFirstNote = rec.FirstClickPos;
    }
}

}  // namespace vlx
