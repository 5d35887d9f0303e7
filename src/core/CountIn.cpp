/*
 * Finds out for each of the sixteen channels whether its first notes are evenly spaced clicks of
 * one note, and at which tick its music begins. The records must be reset first; they then take up
 * to sixteen notes per channel, and detection runs last over what they hold. It lowers the song's
 * first-note tick to that of the earliest channel and settles on at most one channel's count-in.
 */
#include "core/CountIn.h"

#include <cstdlib>

namespace vlx {

void ResetCountIns(Song& song)
{
    for (TCountInRec& r : song.CountInArray) {
        r = TCountInRec{};
        // The end tick stands for "nothing found", so the later searches for the earliest tick
        // need no special case.
        r.FirstNotePos = song.MaxSongPosition;
        r.FirstClickPos = song.MaxSongPosition;
        r.SecondClickPos = song.MaxSongPosition;
    }
    song.CountInIdx = -1;
    song.TickPositionOfFirstNote = song.MaxSongPosition;
}

void CollectCountInNote(Song& song, int channel, PtrMidiEvent ev, int track)
{
    TCountInRec& r = song.CountInArray[channel & 0x0F];
    // Notes fill slots 1 to 16, slot 0 is not written, and further notes are dropped.
    if (r.NoteCount >= 16) return;
    if (r.ClickTrack == -1) r.ClickTrack = int16_t(track);
    r.NoteCount += 1;
    r.NoteEvents[r.NoteCount] = ev;
}

namespace {

void detectChannel(TCountInRec& r, int64_t tb, int numerator, int denominator)
{
    if (r.NoteCount < 3) {
        if (r.NoteCount > 0) r.FirstNotePos = r.NoteEvents[1]->Position;
        return;
    }
    const uint8_t note = r.NoteEvents[1]->Value[0];
    if (r.NoteEvents[2]->Value[0] != note) {
        r.FirstNotePos = r.NoteEvents[1]->Position;
        return;
    }
    // At 480 ticks per quarter a gap within 14 ticks of 240 or 480 counts as a click, or of 240 or
    // 720 when the denominator is 8.
    const int64_t half = tb / 2;
    const int64_t step = (denominator == 8) ? (3 * tb) / 2 : tb;
    auto matches = [&](int64_t d) { return std::llabs(d - half) < 15 || std::llabs(d - step) < 15; };

    for (int k = 2; k <= r.NoteCount; ++k) {
        PtrMidiEvent cur = r.NoteEvents[k];
        PtrMidiEvent prev = r.NoteEvents[k - 1];
        if (cur->Value[0] != note) {
            r.FirstNotePos = cur->Position;
            return;
        }
        const int64_t d = int64_t(cur->Position) - prev->Position;
        if (!matches(d)) {
            r.FirstNotePos = (r.Clicks == 0) ? r.NoteEvents[1]->Position : cur->Position;
            return;
        }
        if (r.Clicks == 0) {
            r.Clicks = 2;
            r.ClickNote = note;
            r.FirstClickPos = prev->Position;
            r.SecondClickPos = cur->Position;
        } else {
            r.Clicks += 1;
            // With numerator 4 the fifth even note is the first of the music. If the notes run out
            // before that, FirstNotePos keeps the end tick.
            if (r.Clicks > numerator) {
                r.FirstNotePos = cur->Position;
                return;
            }
        }
    }
}

}  // namespace

void DetectCountIns(Song& song)
{
    // The meter is entry 0 as the reader has it now: for a song without a
    // meter event in its first track both values are still 0.
    int numerator = 0, denominator = 0;
    if (!song.TimeSignature.empty() && song.TimeSignature[0].SongPosition != -1) {
        numerator = song.TimeSignature[0].Numerator;
        denominator = song.TimeSignature[0].Denominator;
    }
    for (TCountInRec& r : song.CountInArray) detectChannel(r, song.SourceTimeBase, numerator, denominator);

    for (int c = 0; c < 16; ++c) {
        const PtrMidiEvent fp = song.FirstPatches[c];
        if (fp && fp->Value[0] == 0x77) continue;
        if (song.CountInArray[c].FirstNotePos < song.TickPositionOfFirstNote)
            song.TickPositionOfFirstNote = song.CountInArray[c].FirstNotePos;
    }

    song.CountInIdx = -1;
    int counted = 0;
    for (int c = 0; c < 16; ++c) {
        if (song.CountInArray[c].Clicks >= 2) {
            ++counted;
            song.CountInIdx = c;
        }
    }
    if (counted > 1) {
        int32_t best = song.MaxSongPosition;
        for (int c = 0; c < 16; ++c) {
            const TCountInRec& r = song.CountInArray[c];
            // The strict comparison gives a tie to the lowest channel.
            if (r.Clicks > 0 && r.FirstClickPos < best) {
                best = r.FirstClickPos;
                song.CountInIdx = c;
            }
        }
    }
    // Only channel index 9 may keep a count-in that does not start before the song's first note.
    if (song.CountInIdx != -1 && song.CountInIdx != 9 &&
        song.CountInArray[song.CountInIdx].FirstClickPos >= song.TickPositionOfFirstNote)
        song.CountInIdx = -1;
}

}  // namespace vlx
