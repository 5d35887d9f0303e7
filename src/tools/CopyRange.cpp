#include "tools/CopyRange.h"

#include "core/EventRemoval.h"
#include "core/Lang.h"
#include "core/NoteKeys.h"
#include "playback/XFChords.h"
#include "tools/EditUndo.h"
#include "tools/RangeNotes.h"

namespace vlx {

namespace {

// The work copy of one track's block; frees what it still holds.
struct WorkTrack : ScratchTrack {
    WorkTrack() { AppendEvent(trk, NewAnchorEvent()); }
};

struct TrackBounds {
    NoteTable SF{}, SL{}, SD{};
    PtrMidiEvent First = nullptr, Last = nullptr, Dest = nullptr;
    TracedState Prev, Middle, After;
};

// A copy for the merge: Value also as ValueOrg, data only for non-channel
// events. A note stays on its channel and keeps its key as loaded, so that
// the copy moves with its source at the next change of the transposition.
PtrMidiEvent mergeCopy(const TypMidiEvent& w)
{
    PtrMidiEvent e = CopyMidiEvent(w);
    e->ValueOrg[0] = w.Value[0];
    e->ValueOrg[1] = w.Value[1];
    if (IsNoteOnEvent(w) || IsNoteOffEvent(w)) SetNoteKey(*e, nullptr, KeyOf(w));
    if (w.DType == 1 || w.DLength == 0) e->Meta.clear();
    e->KeyEditorFlag = e->LogicalEditorFlag = 0;
    e->Selected = e->SelectedCopy = false;
    return e;
}

bool headMeta(const TypMidiEvent& e)
{
    return e.Command == 0xFF && e.DType == 2 && (e.MType == 3 || e.MType == 4 || e.MType == 0x20 || e.MType == 0x21);
}

void merge(TMyTrack& song, const TMyTrack& work)
{
    PtrMidiEvent w = work.TrkFirstEvent;
    if (!w) return;
    w = w->NextEvent;
    while (w && w->NextEvent && headMeta(*w)) w = w->NextEvent;
    PtrMidiEvent y = song.TrkFirstEvent;
    while (y && y->NextEvent && y->isMeta(0x21)) y = y->NextEvent;
    while (y && w && w != work.TrkLastEvent) {
        if (w->Position < y->Position || (y == song.TrkLastEvent && y->Position == w->Position) ||
            (y == song.TrkLastEvent && w->Position > y->Position)) {
            const bool emptyText = w->Command == 0xFF && w->MType >= 0 && w->MType <= 9 && w->DLength == 0;
            if (!emptyText) InsertEventBefore(song, y, mergeCopy(*w));
            w = w->NextEvent;
        } else {
            y = y->NextEvent;
        }
    }
}

void insertStateEvents(TMyTrack& trk, const TrackBounds& b, int32_t D, int32_t L)
{
    for (int ch = 0; ch < 16; ++ch) {
        const uint8_t cc = uint8_t(0xB0 | ch);
        auto setIn = [](uint8_t v) { return v <= 127; };
        auto both = [&](int slot) { return setIn(b.Prev.Ch[size_t(ch)][size_t(slot)]) && setIn(b.Middle.Ch[size_t(ch)][size_t(slot)]); };
        auto after = [&](int slot) { return setIn(b.After.Ch[size_t(ch)][size_t(slot)]); };
        auto pv = [&](int slot) { return b.Prev.Ch[size_t(ch)][size_t(slot)]; };
        auto av = [&](int slot) { return b.After.Ch[size_t(ch)][size_t(slot)]; };
        if (both(0)) {
            InsertEventSorted(trk, NewChannelEvent(cc, 0, pv(0), D - 2));
            if (after(0)) InsertEventSorted(trk, NewChannelEvent(cc, 0, av(0), D + L - 2));
        }
        if (both(1)) {
            InsertEventSorted(trk, NewChannelEvent(cc, 32, pv(1), D - 1));
            if (after(1)) InsertEventSorted(trk, NewChannelEvent(cc, 32, av(1), D + L - 1));
        }
        if (both(14)) {
            InsertEventSorted(trk, NewChannelEvent(uint8_t(0xC0 | ch), pv(14), 0, D));
            if (after(14)) InsertEventSorted(trk, NewChannelEvent(uint8_t(0xC0 | ch), av(14), 0, D + L));
        }
        int32_t k = 1, j = 1;
        for (int slot = 2; slot < int(kTracedControllers.size()); ++slot) {
            if (!both(slot)) continue;
            InsertEventSorted(trk, NewChannelEvent(cc, kTracedControllers[size_t(slot)], pv(slot), D + k++));
            if (after(slot)) InsertEventSorted(trk, NewChannelEvent(cc, kTracedControllers[size_t(slot)], av(slot), D + L + j++));
        }
        if (both(15)) {
            InsertEventSorted(trk, NewChannelEvent(uint8_t(0xE0 | ch), pv(15), pv(16), D + k));
            if (after(15)) InsertEventSorted(trk, NewChannelEvent(uint8_t(0xE0 | ch), av(15), av(16), D + L + j));
        }
    }
}

}  // namespace

void CopyRangeOnce(SongDocument& doc, int32_t F, int32_t T, int32_t Dst, NoteWarnings& warnings)
{
    SongEdit edit(doc, SongEdit::StopPlayer);
    Song& song = edit.song();
    const int32_t W = song.CopyQuantWindow;
    const int32_t L = T - F;
    const int32_t S = Dst - F;
    const size_t n = song.MidiTrack.size();
    std::vector<TrackBounds> bounds(n);
    CarriedTempo prevTempo, midTempo, afterTempo;
    QByteArray prevMeter, midMeter, afterMeter;

    // Boundaries and the three traced states, from the song as it stands.
    for (size_t t = 0; t < n; ++t) {
        const TMyTrack& trk = song.MidiTrack[t];
        TrackBounds& b = bounds[t];
        if (!trk.TrkFirstEvent) continue;
        b.First = WalkToBoundary(trk, F - W, b.SF, warnings);
        b.Last = WalkToBoundary(trk, T - W, b.SL, warnings);
        b.Dest = WalkToBoundary(trk, Dst - W, b.SD, warnings);
        TracedState* part = &b.Prev;
        for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != b.Dest; p = p->NextEvent) {
            if (p == b.First) part = &b.Middle;
            if (p == b.Last) part = &b.After;
            if (p->Command >= 0xB0) part->trace(*p);
        }
    }
    for (const TrackBounds& b : bounds) {
        auto take = [](auto& to, const auto& from) {
            if (!from.isEmpty()) to = from;
        };
        take(prevTempo, b.Prev.Tempo), take(midTempo, b.Middle.Tempo), take(afterTempo, b.After.Tempo);
        take(prevMeter, b.Prev.TimeSign), take(midMeter, b.Middle.TimeSign), take(afterMeter, b.After.TimeSign);
    }

    for (size_t t = 0; t < n; ++t) {
        TMyTrack& trk = song.MidiTrack[t];
        TrackBounds& b = bounds[t];
        if (!trk.TrkFirstEvent || !b.Dest) continue;
        // Every note is judged by where its note-on and its note-off lie,
        // in the song as it stands before the gap opens.
        const TrackNotes notes(trk);
        const auto beforeRange = [&](PtrMidiEvent e) { return notes.before(e, b.First); };
        const auto beforeEnd = [&](PtrMidiEvent e) { return notes.before(e, b.Last); };
        // Notes sounding into the range start again with the block (at Dst);
        // notes sounding on past the range's end (not ending in the window
        // after it) end with the block (at Dst + L - 1).
        std::vector<PtrMidiEvent> blockStarts, blockEnds;
        for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != b.Last && p->NextEvent; p = p->NextEvent) {
            const PtrMidiEvent off = IsNoteOnEvent(*p) ? notes.partner(p) : nullptr;
            if (!off || beforeRange(off)) continue;
            const bool onBefore = beforeRange(p);
            if (!beforeEnd(off)) {
                if (off->Position >= T + W) blockEnds.push_back(p);
                if (onBefore) blockStarts.push_back(p);
            } else if (onBefore && off->Position >= F + W) {
                blockStarts.push_back(p);
            }
        }
        // Notes across the destination: those ending soon after it keep
        // their end before the block; the others are interrupted by it.
        std::vector<PtrMidiEvent> keepEnd, interrupted;
        for (PtrMidiEvent p = trk.TrkFirstEvent; p && p != b.Dest && p->NextEvent; p = p->NextEvent) {
            const PtrMidiEvent off = IsNoteOnEvent(*p) ? notes.partner(p) : nullptr;
            if (!off || notes.before(off, b.Dest)) continue;
            if (off->Position < Dst + W) keepEnd.push_back(off);
            else interrupted.push_back(p);
        }

        // The block: the range's events, each note whole. A note-off or
        // note-on without its partner is left out (it would add a stuck or a
        // stray note); so is the end of a note begun before the range that
        // ends in the window after the range's start.
        WorkTrack work;
        auto copyToBlock = [&](const TypMidiEvent& e) {
            PtrMidiEvent c = CopyMidiEvent(e);
            c->Position += S;
            AppendEvent(work.trk, c);
        };
        for (PtrMidiEvent p = b.First; p && p != b.Last && p != trk.TrkLastEvent; p = p->NextEvent) {
            if (IsNoteOnEvent(*p) || IsNoteOffEvent(*p)) {
                const PtrMidiEvent partner = notes.partner(p);
                if (!partner) continue;
                if (IsNoteOffEvent(*p) && beforeRange(partner) && p->Position < F + W) continue;
            }
            copyToBlock(*p);
        }
        // Notes that began before the range's end keep an end that lies just after it.
        for (PtrMidiEvent p = b.Last; p && p != trk.TrkLastEvent && p->Position < T + W; p = p->NextEvent)
            if (IsNoteOffEvent(*p))
                if (const PtrMidiEvent on = notes.partner(p); on && beforeEnd(on)) copyToBlock(*p);
        AppendEvent(work.trk, NewEndOfTrackEvent(song.MaxSongPosition + L));
        for (PtrMidiEvent on : blockEnds) InsertBeforeFirstAtOrAfter(work.trk, NoteLike(*on, false, Dst + L - 1));
        for (PtrMidiEvent on : blockStarts) InsertEventSorted(work.trk, NoteLike(*on, true, Dst));

        // Open the gap at the destination.
        for (PtrMidiEvent p = b.Dest; p; p = p->NextEvent) p->Position += L;
        for (PtrMidiEvent p : keepEnd) {
            DetachEvent(trk, p);
            p->Position -= L;
            InsertBeforeFirstAtOrAfter(trk, p);
        }
        for (PtrMidiEvent on : interrupted) {
            InsertBeforeFirstAtOrAfter(trk, NoteLike(*on, false, Dst - 1));
            InsertEventSorted(trk, NoteLike(*on, true, Dst + L));
        }
        merge(trk, work.trk);
        insertStateEvents(trk, b, Dst, L);
    }
    if (n > 0 && song.MidiTrack[0].TrkFirstEvent) {
        TMyTrack& t0 = song.MidiTrack[0];
        if (!prevTempo.isEmpty() && !midTempo.isEmpty()) {
            InsertBeforeFirstAtOrAfter(t0, prevTempo.newEvent(Dst));
            if (!afterTempo.isEmpty()) InsertBeforeFirstAtOrAfter(t0, afterTempo.newEvent(Dst + L));
        }
        if (!prevMeter.isEmpty() && !midMeter.isEmpty()) {
            InsertBeforeFirstAtOrAfter(t0, NewMetaEvent(0x58, prevMeter, Dst));
            if (!afterMeter.isEmpty()) InsertBeforeFirstAtOrAfter(t0, NewMetaEvent(0x58, afterMeter, Dst + L));
        }
    }
    song.MaxSongPosition += L;
    for (TMyTrack& trk : song.MidiTrack)
        if (trk.TrkLastEvent && trk.TrkLastEvent->isMeta(0x2F)) trk.TrkLastEvent->Position = song.MaxSongPosition;
}

namespace {

struct Bounds3 {
    RangeBoundary F, T, D;
    int Place = 0;  // 1 before the range (or the song start), 2 inside, 3 at or after its end
};

// The start and end conversions; the messages of an unreadable field on failure.
std::optional<Bounds3> convert(const Song& song, const CopyRangeEntries& e, bool de, QStringList& messages)
{
    Bounds3 b;
    const auto f = ConvertRangePosition(song, e.From.Measure, e.From.Beat);
    if (!f) {
        messages << RangeEntryMessage(RangeField::From, true, de) << RangeCalcErrorMessage(RangeField::From, de);
        return std::nullopt;
    }
    const auto t = ConvertRangePosition(song, e.To.Measure, e.To.Beat);
    if (!t) {
        messages << RangeEntryMessage(RangeField::To, true, de) << RangeCalcErrorMessage(RangeField::To, de);
        return std::nullopt;
    }
    b.F = *f, b.T = *t;
    return b;
}

// The destination and its place relative to the range; false (with the
// message of an unreadable field) when it cannot be read.
bool convertDest(const Song& song, const CopyRangeEntries& e, bool de, Bounds3& b, QStringList& messages)
{
    const auto d = ConvertRangePosition(song, e.Dest.Measure, e.Dest.Beat);
    if (!d) {
        messages << RangeEntryMessage(RangeField::Dest, true, de);
        return false;
    }
    b.D = *d;
    b.Place = (d->SongStart || d->Ticks < b.F.Ticks) ? 1 : d->Ticks < b.T.Ticks ? 2 : 3;
    return true;
}

// The three conversions at once, as a preparation repeats them.
std::optional<Bounds3> convertAll(const Song& song, const CopyRangeEntries& e, bool de, QStringList& messages)
{
    auto b = convert(song, e, de, messages);
    if (!b || !convertDest(song, e, de, *b, messages)) return std::nullopt;
    return b;
}

ToolResult copyRangeRun(SongDocument& doc, CopyRangeEntries& e, const ToolContext& ctx)
{
    const bool de = ctx.GermanLanguage;
    Song& song = doc.song();
    if (e.Dest.Measure.trimmed() == e.From.Measure.trimmed()) e.Dest.Measure = e.To.Measure;
    QStringList messages;
    auto b = convert(song, e, de, messages);
    if (!b) return ToolResult::failure(messages);
    if (b->F.Ticks >= song.MaxSongPosition)
        return ToolResult::failure(RangeBeyondEndMessage(RangeField::From, song.MaxSongPositionMeasure, de));
    if (b->T.Ticks >= song.MaxSongPosition)
        return ToolResult::failure(RangeBeyondEndMessage(RangeField::To, song.MaxSongPositionMeasure, de));
    if (b->F.Ticks >= b->T.Ticks) return ToolResult::failure(RangeOrderMessage(de));
    // The destination is read only once the range itself is sound.
    if (!convertDest(song, e, de, *b, messages)) return ToolResult::failure(messages);

    const int place = b->Place;
    // A block cannot go before the song's first beat: the cut that follows
    // would need events before tick 0.
    if (b->D.SongStart) return ToolResult::failure(RangeTooLowMessage(RangeField::Dest, de));
    const CopyRangeEntries asEntered = e;
    if (place == 1) {
        // The range widened to begin at the destination, copied to its end.
        e.From.Measure = asEntered.Dest.Measure;
        e.Dest.Measure = asEntered.To.Measure;
    } else if (place == 2) {
        e.Dest.Measure = asEntered.To.Measure;
    }
    if (place != 3) {
        b = convertAll(song, e, de, messages);
        if (!b || b->Place != 3 || b->F.Ticks >= b->T.Ticks) return ToolResult::failure(messages);
    }
    if (b->D.Ticks >= song.MaxSongPosition)
        return ToolResult::failure(RangeBeyondEndMessage(RangeField::Dest, song.MaxSongPositionMeasure, de));

    ToolResult r = ToolResult::success();
    r.Touched = true;
    SongEdit edit(doc, SongEdit::StopPlayer);
    // A block copied ahead of a channel's first note gets the set-up of that
    // note, and the reset, ahead of it; the whole-song undo copy holds what
    // this moves. A copy to an earlier place copies the stretch it skips and
    // deletes the originals: the set-up is found in its copy.
    edit.keepStartOrder(nullptr, true);
    if (ctx.TextTranspose != 0) ResetXFChords(song);
    NoteWarnings warnings{&ctx};
    CopyRangeOnce(doc, b->F.Ticks, b->T.Ticks, b->D.Ticks, warnings);
    if (const QString check = FinishRangeEdit(doc, ctx); !check.isEmpty()) r.Messages << check;

    auto del = [&](const RangeEntry& from, const RangeEntry& to) {
        const ToolResult d = DeleteRangeEvents(doc, from, to, ctx, false);
        r.Messages << d.Messages;
        return d.Ok;
    };
    if (place == 1) {
        // Removes the stretch from the destination to the range's start as entered.
        if (!del({asEntered.Dest.Measure, asEntered.Dest.Beat}, {asEntered.From.Measure, asEntered.From.Beat})) {
            r.Ok = false;
            return r;
        }
    } else if (place == 2) {
        const int fm = asEntered.From.Measure.trimmed().toInt(), tm = asEntered.To.Measure.trimmed().toInt();
        const int dm = asEntered.Dest.Measure.trimmed().toInt();
        const int m = tm - fm;
        e.Dest.Measure = QString::number(tm + m);
        b = convertAll(song, e, de, messages);
        if (!b || b->Place != 3 || b->D.Ticks >= song.MaxSongPosition) {
            r.Ok = false;
            r.Messages << messages;
            return r;
        }
        CopyRangeOnce(doc, b->F.Ticks, b->T.Ticks, b->D.Ticks, warnings);
        if (const QString check = FinishRangeEdit(doc, ctx); !check.isEmpty()) r.Messages << check;
        const RangeEntry secondFrom{QString::number(tm + m), asEntered.Dest.Beat};
        const RangeEntry secondTo{QString::number(dm + 2 * m), asEntered.From.Beat};
        if ((secondFrom.Measure != secondTo.Measure || secondFrom.Beat.trimmed() != secondTo.Beat.trimmed()) &&
            !del(secondFrom, secondTo)) {
            r.Ok = false;
            return r;
        }
        if (!del({asEntered.Dest.Measure, asEntered.Dest.Beat}, {asEntered.To.Measure, asEntered.From.Beat})) {
            r.Ok = false;
            return r;
        }
    }
    return r;
}

}  // namespace

ToolResult CopyRange(SongDocument& doc, CopyRangeEntries& entries, const ToolContext& ctx)
{
    bool m = false, b = false;
    if (entries.From.Measure.trimmed().toInt(&m) == 1 && entries.From.Beat.trimmed().toInt(&b) == 1 && m && b)
        return ToolResult::failure(RangeTooLowMessage(RangeField::From, ctx.GermanLanguage));
    return RunSongTool(doc, kUndoCopyRange, SongUndoLabel(kUndoCopyRange, ctx.GermanLanguage),
                       [&] { return copyRangeRun(doc, entries, ctx); });
}

}  // namespace vlx
