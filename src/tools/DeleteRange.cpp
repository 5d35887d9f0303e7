#include "tools/DeleteRange.h"

#include "core/Lang.h"
#include "core/NotePairing.h"
#include "core/SongChecks.h"
#include "playback/XFChords.h"
#include "tools/EditUndo.h"
#include "tools/RangeNotes.h"

#include <algorithm>
#include <array>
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

// A reference of the song's own (a strip's current or first controller or
// program) to an event the cut takes, kept to be carried over to the event
// the cut sets at its place with the value in effect there.
struct CarriedReference {
    enum Kind { Current, First, Program, FirstProgram } kind;
    size_t track, channel, controller;
};

void noteCarried(const Song& song, size_t track, const std::unordered_set<PtrMidiEvent>& doomed,
                 std::vector<CarriedReference>& out)
{
    for (size_t ch = 0; ch < 16; ++ch) {
        const TMidiChannelData& d = song.MidiData[ch];
        for (size_t cc = 0; cc < 128; ++cc) {
            if (d.CtrlArray[cc].CtrlEvent && doomed.count(d.CtrlArray[cc].CtrlEvent))
                out.push_back({CarriedReference::Current, track, ch, cc});
            if (song.FirstControllers[ch][cc] && doomed.count(song.FirstControllers[ch][cc]))
                out.push_back({CarriedReference::First, track, ch, cc});
        }
        if (d.PatchEvent && doomed.count(d.PatchEvent)) out.push_back({CarriedReference::Program, track, ch, 0});
        if (song.FirstPatches[ch] && doomed.count(song.FirstPatches[ch]))
            out.push_back({CarriedReference::FirstProgram, track, ch, 0});
    }
}

// A note of the channel that the cut brings to F, or starts again there,
// would sound ahead of the state it plays with (its program and controllers
// at F and a few ticks behind): those of them at or after the note's tick go
// ahead of it, in their order. They are the state the removed part left, so
// they also go ahead of the channel's own settings that the cut brought to
// the note's tick with it (a section that begins with its own program):
// those still set the note and what follows. The channel's first note may
// also stand up to a window ahead of F (`from`): played a little early, the
// end's quantize window brings it there, and its set-up comes from the cut.
void keepStateAheadOfNote(TMyTrack& trk, uint8_t ch, int32_t from, int32_t F, const std::vector<PtrMidiEvent>& block)
{
    if (block.empty()) return;
    int32_t last = F;
    for (PtrMidiEvent e : block) last = std::max(last, e->Position);
    PtrMidiEvent note = trk.TrkFirstEvent;
    while (note && note->Position < from) note = note->NextEvent;
    while (note && note->Position <= last && !(note->Command == (0x90 | ch) && note->Value[1] > 0 && note->DType == 1))
        note = note->NextEvent;
    if (!note || note->Position > last) return;
    PtrMidiEvent at = trk.TrkFirstEvent;
    while (at != note && at->Position < note->Position) at = at->NextEvent;
    const auto ownSetting = [&](PtrMidiEvent e) {
        const int kind = e->Command & 0xF0;
        return (e->Command & 0x0F) == ch && kind >= 0xB0 && kind <= 0xE0 &&
               std::find(block.begin(), block.end(), e) == block.end();
    };
    while (at != note && !ownSetting(at)) at = at->NextEvent;
    for (PtrMidiEvent e : block) {
        if (e->Position < note->Position) continue;
        DetachEvent(trk, e);
        e->Position = note->Position;
        InsertEventBefore(trk, at, e);
    }
}

}  // namespace

void CutRange(SongDocument& doc, int32_t F, int32_t T, NoteWarnings& warnings)
{
    SongEdit edit(doc, SongEdit::StopPlayer);
    Song& song = edit.song();
    const int32_t W = song.CopyQuantWindow;
    const int32_t D = T - F;
    const size_t n = song.MidiTrack.size();
    std::vector<TracedState> traced(n);
    CarriedTempo tempo;
    QByteArray meter;
    std::vector<CarriedReference> carried;
    // The events the cut sets per track and channel: the traced controllers' slots, then the program.
    std::vector<std::array<std::array<PtrMidiEvent, kTracedControllers.size() + 1>, 16>> made(n);

    for (size_t t = 0; t < n; ++t) {
        TMyTrack& trk = song.MidiTrack[t];
        if (!trk.TrkFirstEvent) continue;
        NoteTable openAtStart{}, openAtEnd{};
        const PtrMidiEvent first = WalkToBoundary(trk, F - W, openAtStart, warnings);
        const PtrMidiEvent last = endBoundary(trk, T, W, openAtEnd, warnings);
        trk.TrkNoteOnCnt = CountOpen(openAtEnd);
        // Each note is judged by where its note-on and its note-off lie:
        // before the range (before `first`), in it, or after it (from `last` on).
        const TrackNotes notes(trk);
        const auto beforeRange = [&](PtrMidiEvent e) { return notes.before(e, first); };
        const auto inRange = [&](PtrMidiEvent e) { return !notes.before(e, first) && notes.before(e, last); };

        std::vector<PtrMidiEvent> doomed;
        std::unordered_set<PtrMidiEvent> doomedSet;
        // Closing note-offs at F - 1 and reopening note-ons at F, from their note-ons.
        std::vector<PtrMidiEvent> closeFrom, reopenFrom;
        auto remove = [&](PtrMidiEvent p) {
            if (p->Command > 0xAF) {
                traced[t].trace(*p);
                if (p->Command == 0xFF && p->MType == 0x51 && !p->Meta.isEmpty()) tempo = CarriedTempo::Of(*p);
                if (p->Command == 0xFF && p->MType == 0x58 && !p->Meta.isEmpty()) meter = p->Meta;
            }
            doomed.push_back(p);
            doomedSet.insert(p);
        };
        // The range itself. The walk never passes the end boundary (a range
        // shorter than two windows) and never takes the head or the end of the track.
        for (PtrMidiEvent p = first; p && p != last && p->NextEvent; p = p->NextEvent) {
            if (p == trk.TrkFirstEvent) continue;
            const PtrMidiEvent partner = notes.partner(p);
            if (IsNoteOffEvent(*p) && partner && beforeRange(partner)) {
                // A note begun before the range: an end in the start window
                // stays, a later one moves to the cut.
                if (p->Position < F + W) continue;
                closeFrom.push_back(partner);
            } else if (IsNoteOnEvent(*p) && partner && !notes.before(partner, last) && partner->Position >= T + W) {
                // A note begun in the range that sounds on after it starts again at the cut.
                reopenFrom.push_back(p);
            }
            remove(p);
        }
        // The end window: a note that ends there, begun in the range or
        // before it, ends at the cut; its own end goes.
        for (PtrMidiEvent q = last; q && q->NextEvent && q->Position < T + W; q = q->NextEvent) {
            const PtrMidiEvent on = IsNoteOffEvent(*q) ? notes.partner(q) : nullptr;
            if (!on || q == trk.TrkFirstEvent) continue;
            if (beforeRange(on)) closeFrom.push_back(on);
            else if (!inRange(on)) continue;
            remove(q);
        }
        // The first event that moves back by the range's length.
        PtrMidiEvent shiftFrom = last;
        while (shiftFrom && doomedSet.count(shiftFrom)) shiftFrom = shiftFrom->NextEvent;
        // The new notes take their values from note-ons that may go now.
        std::vector<PtrMidiEvent> closing, reopening;
        for (PtrMidiEvent on : closeFrom) closing.push_back(NoteLike(*on, false, F - 1));
        for (PtrMidiEvent on : reopenFrom) reopening.push_back(NoteLike(*on, true, F));
        noteCarried(song, t, doomedSet, carried);
        DeleteEvents(doc, int(t), doomed);
        // Everything from the end boundary on moves back; events of the end's
        // quantize window fall into their place among the events before the cut.
        bool moved = false;
        for (PtrMidiEvent q = shiftFrom; q; q = q->NextEvent) {
            q->Position -= D;
            moved = true;
        }
        if (moved) SortTrackEvents(trk);
        // Before the events at their tick: a closing note-off ahead of
        // whatever starts one tick before the cut, a reopened note ahead of
        // the note-offs that the moved events bring to the cut.
        for (PtrMidiEvent e : closing) InsertBeforeFirstAtOrAfter(trk, e);
        for (PtrMidiEvent e : reopening) InsertBeforeFirstAtOrAfter(trk, e);
    }

    // Where each channel's first note now stands: one the end's quantize
    // window brought ahead of F still takes its set-up from the cut.
    std::array<int32_t, 16> firstNote;
    firstNote.fill(INT32_MAX);
    for (const TMyTrack& trk : song.MidiTrack)
        for (PtrMidiEvent e = trk.TrkFirstEvent; e; e = e->NextEvent)
            if (e->DType == 1 && (e->Command & 0xF0) == 0x90 && e->Value[1] > 0)
                firstNote[e->Command & 0x0F] = std::min(firstNote[e->Command & 0x0F], e->Position);
    // The traced channel state at the cut, per track and channel.
    for (size_t t = 0; t < n; ++t) {
        TMyTrack& trk = song.MidiTrack[t];
        if (!trk.TrkFirstEvent) continue;
        const TracedState& tr = traced[t];
        for (uint8_t ch = 0; ch < 16; ++ch) {
            const uint8_t cc = uint8_t(0xB0 | ch);
            auto& set = made[t][ch];
            std::vector<PtrMidiEvent> block;  // this channel's state at the cut, in order
            const auto insert = [&](size_t slot, PtrMidiEvent e) {
                InsertEventSorted(trk, e);
                set[slot] = e;
                block.push_back(e);
            };
            if (tr.controller(ch, 0) != 255) insert(0, NewChannelEvent(cc, 0, tr.controller(ch, 0), F - 2));
            if (tr.controller(ch, 1) != 255) insert(1, NewChannelEvent(cc, 32, tr.controller(ch, 1), F - 1));
            if (tr.program(ch) != 255) insert(kTracedControllers.size(), NewChannelEvent(uint8_t(0xC0 | ch), tr.program(ch), 0, F));
            int32_t k = 1;
            for (size_t slot = 2; slot < kTracedControllers.size(); ++slot)
                if (tr.controller(ch, int(slot)) != 255)
                    insert(slot, NewChannelEvent(cc, kTracedControllers[slot], tr.controller(ch, int(slot)), F + k++));
            if (tr.bendLsb(ch) != 255) {
                block.push_back(NewChannelEvent(uint8_t(0xE0 | ch), tr.bendLsb(ch), tr.bendMsb(ch), F + k));
                InsertEventSorted(trk, block.back());
            }
            keepStateAheadOfNote(trk, ch, firstNote[ch] >= F - W ? std::min(F, firstNote[ch]) : F, F, block);
        }
    }
    // A strip whose current or first value the cut took keeps a value: the
    // event the cut set in its place, with the value in effect there. Without
    // it the strip would have none and its fader nothing to move, although
    // the song still sets that value.
    for (const CarriedReference& r : carried) {
        const auto& set = made[r.track][r.channel];
        const bool program = r.kind == CarriedReference::Program || r.kind == CarriedReference::FirstProgram;
        size_t slot = kTracedControllers.size();
        if (!program) {
            const auto* at = std::find(kTracedControllers.begin(), kTracedControllers.end(), uint8_t(r.controller));
            if (at == kTracedControllers.end()) continue;
            slot = size_t(at - kTracedControllers.begin());
        }
        const PtrMidiEvent e = set[slot];
        if (!e) continue;
        TMidiChannelData& d = song.MidiData[r.channel];
        switch (r.kind) {
        case CarriedReference::Current: d.CtrlArray[r.controller] = {e, e->Value[1], d.CtrlArray[r.controller].sCtrlValue}; break;
        case CarriedReference::First: song.FirstControllers[r.channel][r.controller] = e; break;
        case CarriedReference::Program:
            d.PatchEvent = e;
            d.Patch = int8_t(e->Value[0] & 0x7F);
            break;
        case CarriedReference::FirstProgram: song.FirstPatches[r.channel] = e; break;
        }
    }
    if (n > 0 && song.MidiTrack[0].TrkFirstEvent) {
        if (!tempo.isEmpty()) InsertBeforeFirstAtOrAfter(song.MidiTrack[0], tempo.newEvent(F));
        if (!meter.isEmpty()) InsertBeforeFirstAtOrAfter(song.MidiTrack[0], NewMetaEvent(0x58, meter, F));
    }
    song.MaxSongPosition -= D;
    for (TMyTrack& trk : song.MidiTrack)
        if (trk.TrkLastEvent && trk.TrkLastEvent->isMeta(0x2F)) trk.TrkLastEvent->Position = song.MaxSongPosition;
}

QString FinishRangeEdit(SongDocument& doc, const ToolContext& ctx)
{
    const QString check = FinishSongEdit(doc, ctx);
    if (!check.isEmpty()) return check;
    // Pairs the notes of every track it repairs again; what it removes, every
    // holder registered with the document lets go of first.
    RemoveNoteOverlaps(doc.song(), ctx.Checks,
                       [&doc](const EventPointerVisitor& fn) { doc.forEachEventReference(fn); });
    return {};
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
    const QString check = FinishRangeEdit(doc, ctx);
    if (!check.isEmpty()) r.Messages << check;
    return r;
}

namespace {

// The end of a refused run with the song as it was: every track's notes
// paired again and one change notice, so that the views look again. The
// song is marked only when the pairing had to change a list.
void settleRefusedRange(SongDocument& doc)
{
    SongEdit edit(doc, SongEdit::Values);
    Song& song = edit.song();
    TickSpan relinked;
    for (size_t t = 1; t < song.MidiTrack.size(); ++t) SetNoteOnOffPointers(song.MidiTrack[t].TrkFirstEvent, &relinked);
    // Pairs that stood already change nothing: the song is not marked.
    if (relinked.empty()) edit.keepFlags();
}

}  // namespace

ToolResult DeleteRange(SongDocument& doc, const RangeEntry& from, const RangeEntry& to, const ToolContext& ctx)
{
    bool m = false, b = false;
    if (from.Measure.trimmed().toInt(&m) == 1 && from.Beat.trimmed().toInt(&b) == 1 && m && b)
        return ToolResult::failure(RangeTooLowMessage(RangeField::From, ctx.GermanLanguage));
    // A refusal leaves the undo step as it was: a backup of the unchanged
    // song would put an undo that does nothing in place of the user's last one.
    return RunSongTool(doc, kUndoDeleteRange, SongUndoLabel(kUndoDeleteRange, ctx.GermanLanguage), [&] {
        ToolResult r = DeleteRangeEvents(doc, from, to, ctx);
        if (!r.Ok && !r.Touched) {
            settleRefusedRange(doc);
            r.Ended = true;
        }
        return r;
    });
}

}  // namespace vlx
