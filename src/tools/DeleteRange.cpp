#include "tools/DeleteRange.h"

#include "core/Lang.h"
#include "playback/XFChords.h"
#include "tools/EditUndo.h"

#include <unordered_set>

namespace vlx {

namespace {

bool isNote(const TypMidiEvent& e) { return e.DType == 1 && ((e.Command & 0xF0) == 0x80 || (e.Command & 0xF0) == 0x90); }

// The end boundary of the delete layout: notes from the quantize window
// before the end stay after it, other events there belong to the range.
PtrMidiEvent endBoundary(const TMyTrack& trk, int32_t T, int32_t W, NoteTable& open, NoteWarnings& w)
{
    PtrMidiEvent p = WalkToBoundary(trk, T - W, open, w);
    while (p && p->NextEvent && p->Position < T && !isNote(*p)) p = p->NextEvent;
    return p;
}

struct TrackCut {
    NoteTable S{}, E{};
    PtrMidiEvent First = nullptr, Last = nullptr;
    TracedState Traced;
};

}  // namespace

void CutRange(SongDocument& doc, int32_t F, int32_t T, NoteWarnings& warnings)
{
    SongEdit edit(doc, SongEdit::StopPlayer);
    Song& song = edit.song();
    const int32_t W = song.CopyQuantWindow;
    const int32_t D = T - F;
    const size_t n = song.MidiTrack.size();
    std::vector<TrackCut> cuts(n);
    QByteArray tempo, meter;

    for (size_t t = 0; t < n; ++t) {
        TMyTrack& trk = song.MidiTrack[t];
        TrackCut& c = cuts[t];
        if (!trk.TrkFirstEvent) continue;
        c.First = WalkToBoundary(trk, F - W, c.S, warnings);
        c.Last = endBoundary(trk, T, W, c.E, warnings);
        trk.TrkNoteOnCnt = CountOpen(c.E);

        std::vector<PtrMidiEvent> doomed;
        std::unordered_set<PtrMidiEvent> doomedSet;
        auto remove = [&](PtrMidiEvent p) {
            if (p->Command > 0xAF) {
                c.Traced.trace(*p);
                if (p->Command == 0xFF && p->MType == 0x51 && !p->Meta.isEmpty()) tempo = p->Meta;
                if (p->Command == 0xFF && p->MType == 0x58 && !p->Meta.isEmpty()) meter = p->Meta;
            }
            doomed.push_back(p);
            doomedSet.insert(p);
        };
        // The start window [F - W, F + W): note-offs of notes begun before stay.
        // The walk never passes the end boundary (a range shorter than two
        // windows) and never takes the head or the end of the track.
        PtrMidiEvent p = c.First;
        while (p && p != c.Last && p->NextEvent && p->Position < F + W) {
            if (p != trk.TrkFirstEvent) {
                if (IsNoteOffEvent(*p) && c.S[size_t(NoteIndex(*p))].Open) c.S[size_t(NoteIndex(*p))] = OpenNote{};
                else remove(p);
            }
            p = p->NextEvent;
        }
        // Inside: everything up to the end boundary.
        while (p && p != c.Last && p->NextEvent) {
            if (p != trk.TrkFirstEvent) remove(p);
            p = p->NextEvent;
        }
        // The end window: note-offs of notes begun inside the range go.
        for (PtrMidiEvent q = c.Last; q && q->NextEvent && q->Position < T + W; q = q->NextEvent) {
            if (IsNoteOffEvent(*q) && c.E[size_t(NoteIndex(*q))].Open) {
                c.E[size_t(NoteIndex(*q))] = OpenNote{};
                if (q != trk.TrkFirstEvent) remove(q);
            }
        }
        // The first event that moves back by the range's length.
        PtrMidiEvent shiftFrom = c.Last;
        while (shiftFrom && doomedSet.count(shiftFrom)) shiftFrom = shiftFrom->NextEvent;

        // Notes across the boundaries.
        for (int i = 0; i < 16 * 128; ++i) {
            OpenNote& s = c.S[size_t(i)];
            OpenNote& e = c.E[size_t(i)];
            const uint8_t ch = uint8_t(i / 128);
            if (s.Open && e.Open) {
                s = e = OpenNote{};
                continue;
            }
            if (s.Open) {
                PtrMidiEvent off = NewChannelEvent(uint8_t(0x80 | ch), s.Value[0], s.Value[1], F - 1);
                InsertBeforeFirstAtOrAfter(trk, off);
                s = OpenNote{};
            }
            if (e.Open) {
                PtrMidiEvent on = NewChannelEvent(uint8_t(0x90 | ch), e.Value[0], e.Value[1], F);
                // Placed before the first event at or after F, so before
                // the events that move back.
                InsertBeforeFirstAtOrAfter(trk, on);
                e = OpenNote{};
            }
        }
        DeleteEvents(doc, int(t), doomed);
        // Everything from the end boundary on moves back; events of the end's
        // quantize window fall into their place among the events before the cut.
        bool moved = false;
        for (PtrMidiEvent q = shiftFrom; q; q = q->NextEvent) {
            q->Position -= D;
            moved = true;
        }
        if (moved) SortTrackEvents(trk);
    }

    // The traced channel state at the cut, per track and channel.
    for (size_t t = 0; t < n; ++t) {
        TMyTrack& trk = song.MidiTrack[t];
        if (!trk.TrkFirstEvent) continue;
        const TracedState& tr = cuts[t].Traced;
        for (uint8_t ch = 0; ch < 16; ++ch) {
            const uint8_t cc = uint8_t(0xB0 | ch);
            if (tr.controller(ch, 0) != 255) InsertEventSorted(trk, NewChannelEvent(cc, 0, tr.controller(ch, 0), F - 2));
            if (tr.controller(ch, 1) != 255) InsertEventSorted(trk, NewChannelEvent(cc, 32, tr.controller(ch, 1), F - 1));
            if (tr.program(ch) != 255) InsertEventSorted(trk, NewChannelEvent(uint8_t(0xC0 | ch), tr.program(ch), 0, F));
            int32_t k = 1;
            for (size_t slot = 2; slot < kTracedControllers.size(); ++slot)
                if (tr.controller(ch, int(slot)) != 255)
                    InsertEventSorted(trk, NewChannelEvent(cc, kTracedControllers[slot], tr.controller(ch, int(slot)), F + k++));
            if (tr.bendLsb(ch) != 255)
                InsertEventSorted(trk, NewChannelEvent(uint8_t(0xE0 | ch), tr.bendLsb(ch), tr.bendMsb(ch), F + k));
        }
    }
    if (n > 0 && song.MidiTrack[0].TrkFirstEvent) {
        if (!tempo.isEmpty()) InsertBeforeFirstAtOrAfter(song.MidiTrack[0], NewMetaEvent(0x51, tempo, F));
        if (!meter.isEmpty()) InsertBeforeFirstAtOrAfter(song.MidiTrack[0], NewMetaEvent(0x58, meter, F));
    }
    song.MaxSongPosition -= D;
    for (TMyTrack& trk : song.MidiTrack)
        if (trk.TrkLastEvent && trk.TrkLastEvent->isMeta(0x2F)) trk.TrkLastEvent->Position = song.MaxSongPosition;
}

ToolResult DeleteRangeEvents(SongDocument& doc, const RangeEntry& from, const RangeEntry& to, const ToolContext& ctx,
                             bool guardLeadIn)
{
    const bool de = ctx.GermanLanguage;
    Song& song = doc.song();
    const auto f = ConvertRangePosition(song, from.Measure, from.Beat);
    if (!f) return ToolResult::failure({RangeEntryMessage(RangeField::From, false, de), RangeCalcErrorMessage(RangeField::From, de)});
    const auto t = ConvertRangePosition(song, to.Measure, to.Beat);
    if (!t) return ToolResult::failure({RangeEntryMessage(RangeField::To, false, de), RangeCalcErrorMessage(RangeField::To, de)});
    if (f->Ticks >= song.MaxSongPosition)
        return ToolResult::failure(RangeBeyondEndMessage(RangeField::From, song.MaxSongPositionMeasure, de));
    if (t->Ticks >= song.MaxSongPosition)
        return ToolResult::failure(RangeBeyondEndMessage(RangeField::To, song.MaxSongPositionMeasure, de));
    if (f->Ticks >= t->Ticks) return ToolResult::failure(RangeOrderMessage(de));
    if (guardLeadIn && f->Ticks < song.TickPositionOfFirstNote)
        return ToolResult::failure(
            tr2(de, QStringLiteral("Die Vorlauftakte sollten nicht gel\u00F6scht werden!"), QStringLiteral("Do not delete the starting measures!")));

    ToolResult r = ToolResult::success();
    r.Touched = true;
    SongEdit edit(doc, SongEdit::StopPlayer);
    // The range is cut from untransposed chord data.
    if (ctx.TextTranspose != 0) ResetXFChords(song);
    NoteWarnings warnings{&ctx};
    CutRange(doc, f->Ticks, t->Ticks, warnings);
    const QString check = FinishSongEdit(doc, ctx);
    if (!check.isEmpty()) r.Messages << check;
    return r;
}

ToolResult DeleteRange(SongDocument& doc, const RangeEntry& from, const RangeEntry& to, const ToolContext& ctx)
{
    bool m = false, b = false;
    if (from.Measure.trimmed().toInt(&m) == 1 && from.Beat.trimmed().toInt(&b) == 1 && m && b)
        return ToolResult::failure(RangeTooLowMessage(ctx.GermanLanguage));
    return RunSongTool(doc, kUndoDeleteRange, SongUndoLabel(kUndoDeleteRange, ctx.GermanLanguage),
                       [&] { return DeleteRangeEvents(doc, from, to, ctx); });
}

}  // namespace vlx
