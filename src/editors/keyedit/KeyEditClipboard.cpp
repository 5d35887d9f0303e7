// The key editor's own clipboard and its controller lane edits.
#include "editors/keyedit/KeyEditSession.h"

#include "core/NotePairing.h"
#include "core/SongLock.h"
#include "core/TempoMap.h"
#include "core/Track.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace vlx {

namespace {

bool isNoteEvent(const TypMidiEvent& e) { return IsNoteOnEvent(e) || IsNoteOffEvent(e); }

struct LineEnds {
    int32_t from, to;
    int v1, v2;
};
// A line drawn from right to left ends one tick before where it began.
LineEnds orderedLine(int32_t pos1, int val1, int32_t pos2, int val2)
{
    if (pos2 < pos1) return {pos2, pos1 - 1, val2, val1};
    return {pos1, pos2, val1, val2};
}

// For each note-off of the clipboard the index of the note-on it ends
// (first in, first out per channel and key, as the track pairs them), -1 for
// every other event and for a note-off without a note-on in the clipboard.
std::vector<int> clipNotePartners(const std::vector<TypMidiEvent>& clip)
{
    std::vector<int> onOf(clip.size(), -1);
    std::unordered_map<int, std::deque<int>> open;
    for (size_t i = 0; i < clip.size(); ++i) {
        const TypMidiEvent& e = clip[i];
        const int k = (e.Command & 0x0F) * 128 + (e.Value[0] & 0x7F);
        if (IsNoteOnEvent(e)) {
            open[k].push_back(int(i));
        } else if (IsNoteOffEvent(e)) {
            std::deque<int>& q = open[k];
            if (q.empty()) continue;
            onOf[i] = q.front();
            q.pop_front();
        }
    }
    return onOf;
}

}  // namespace

// ---- Clipboard ----------------------------------------------------------------------

int KeyEditSession::Copy(const std::vector<TNoteMapRec>& map)
{
    const TMyTrack* t = trk();
    if (!t) return 0;
    int32_t ref = 0;
    if (ExtendedSelection) {
        if (CountSelectedEvents() < 1) return 0;
    } else {
        const auto notes = SelectedNotes(map);
        if (notes.empty()) return 0;
        // The bar of the first selected note in map order.
        PtrMidiEvent first = nullptr;
        for (const TNoteMapRec& r : map)
            if (r.Selected && std::find(notes.begin(), notes.end(), r.NoteOnEvent) != notes.end()) {
                first = r.NoteOnEvent;
                break;
            }
        ref = barStartOf(first ? first->Position : notes.front()->Position);
        if (ref < 0) return 0;
    }
    ClipboardExtended = ExtendedSelection;
    ClipboardRefTickPos = ref;
    ClipboardMidiChannel = m_edited.channel;
    m_clip.clear();
    SongLock lock(song());
    for (PtrMidiEvent e = t->TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) {
        if (!e->Selected) continue;
        TypMidiEvent c = *e;
        c.NextEvent = c.PrevEvent = c.NoteOnEvent = c.NoteOffEvent = nullptr;
        c.KeyEditorFlag = c.LogicalEditorFlag = 0;
        c.SelectedCopy = false;
        c.Position -= ref;
        m_clip.push_back(std::move(c));
    }
    return int(m_clip.size());
}

int KeyEditSession::Remove(const std::vector<TNoteMapRec>& map)
{
    std::vector<PtrMidiEvent> doomed;
    if (ExtendedSelection) {
        if (const TMyTrack* t = trk()) {
            SongLock lock(song());
            for (PtrMidiEvent e = t->TrkFirstEvent; e && e->NextEvent; e = e->NextEvent)
                if (e->Selected) doomed.push_back(e);
        }
    } else {
        for (PtrMidiEvent on : SelectedNotes(map)) {
            doomed.push_back(on);
            if (on->NoteOffEvent) doomed.push_back(on->NoteOffEvent);
        }
    }
    if (doomed.empty()) return 0;
    return changeTicks(SongEdit::ListSurgery, [&](Song&, TMyTrack&, TickSpan& touched) {
        for (PtrMidiEvent e : doomed) touched.add(e->Position);
        DeleteEvents(m_doc, m_edited.trackIndex, doomed);
        return int(doomed.size());
    });
}

int KeyEditSession::Cut(const std::vector<TNoteMapRec>& map)
{
    if (Copy(map) == 0) {
        // A cut always keeps the track as it was before, so Undo is offered
        // after it whether or not anything was selected.
        keepUndoCopy();
        return 0;
    }
    return Remove(map);
}

int KeyEditSession::Paste(int32_t activePosition)
{
    if (m_clip.empty() || !trk()) return 0;
    const int c = m_edited.channel;
    const bool differ = c != ClipboardMidiChannel;
    int32_t offset = 0;
    if (!ClipboardExtended) {
        offset = barStartOf(activePosition);
        if (offset < 0) return 0;
    }
    const bool raise = ClipboardExtended ? !differ : (differ || offset == ClipboardRefTickPos);
    return changeTicks(SongEdit::ListSurgery, [&](Song& s, TMyTrack& t, TickSpan& touched) {
        for (PtrMidiEvent e = t.TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) e->Selected = false;
        const int32_t end = TrackEndTick(s, t);
        // A note goes in whole or not at all: its note-off follows its
        // note-on's fate, so no note is left without an end and no stray
        // note-off ends a note already in the track. A note that starts
        // before the end but would end past it ends at the track's end.
        const std::vector<int> onOf = clipNotePartners(m_clip);
        std::vector<PtrMidiEvent> pasted(m_clip.size(), nullptr);
        int n = 0;
        for (size_t i = 0; i < m_clip.size(); ++i) {
            const TypMidiEvent& src = m_clip[i];
            int32_t at = src.Position + offset;
            if (onOf[i] >= 0) {
                if (!pasted[size_t(onOf[i])]) continue;
                at = std::min(at, end);
            } else if (at < 0 || at >= end) {
                continue;
            }
            const bool note = isNoteEvent(src);
            int key = src.Value[0];
            // The octave applies to notes only: a controller keeps its number.
            if (note && raise) key += 12;
            if (key > 127) continue;  // with its note-off, which has the same key
            PtrMidiEvent e = CopyMidiEvent(src);
            pasted[i] = e;
            if (src.Command < 0xF0 && differ) e->Command = uint8_t((src.Command & 0xF0) | c);
            e->Position = at;
            e->TimePosition = TimeAtTick(*s.TimeZone, at);
            if (!note) {
                e->Value[0] = uint8_t(key);
            } else if (onOf[i] >= 0) {
                // A note-off ends its pasted note-on on the very same key.
                SetNoteKey(*e, nullptr, KeyOf(*pasted[size_t(onOf[i])]));
            } else if (differ) {
                // Another channel plays under another strip octave (and
                // sound): the note plays the key it was copied with.
                SetNoteKey(*e, nullptr, KeyToPlay(m_doc, e->Command & 0x0F, key));
            } else {
                // On its own channel the note keeps its key as loaded and plays
                // what the transposition makes of it now, as its source does.
                SetNoteKey(*e, nullptr, KeyFromLoaded(m_doc, e->Command & 0x0F, src.ValueOrg[0] + (raise ? 12 : 0), key));
            }
            e->Selected = true;
            InsertEventSorted(t, e);
            touched.add(at);
            if (onOf[i] >= 0) {
                e->NoteOnEvent = pasted[size_t(onOf[i])];
                PutNoteOffAhead(t, e);
            }
            ++n;
        }
        if (n > 0) SetNoteOnOffPointers(t.TrkFirstEvent, &touched);
        return n;
    });
}

// ---- Controller lane ---------------------------------------------------------------------

bool KeyEditSession::IsLaneEvent(const TypMidiEvent& e, LaneKind lane) const
{
    if (e.DType != 1) return false;
    if (lane.index == 0) return IsNoteOnEvent(e) && inScope(e);
    if (lane.index == 128) return e.Command == (0xE0 | m_edited.channel);
    return e.Command == (0xB0 | m_edited.channel) && e.Value[0] == lane.controller;
}

int KeyEditSession::SetLaneValues(LaneKind lane, int32_t pos1, int val1, int32_t pos2, int val2, int32_t clickPos)
{
    // Plain variables, not a structured binding: the lambdas below capture
    // them, which not every compiler of C++20 accepts for a binding.
    const LineEnds ends = orderedLine(pos1, val1, pos2, val2);
    int32_t from = ends.from, to = ends.to;
    const int v1 = ends.v1, v2 = ends.v2;
    const int32_t d = to - from;
    // A velocity of 0 would turn a note-on into a note-off.
    const int lo = lane.index == 0 ? 1 : 0;
    auto apply = [&](Song&, TMyTrack& t, bool line) {
        int n = 0;
        for (PtrMidiEvent e = t.TrkFirstEvent; e && e->NextEvent; e = e->NextEvent) {
            if (e->Position < from || e->Position > to || !IsLaneEvent(*e, lane)) continue;
            const int v = line ? v1 + int(int64_t(e->Position - from) * (v2 - v1) / d) : val1;
            e->Value[1] = uint8_t(std::clamp(v, lo, 127));
            ++n;
        }
        return n;
    };
    if (d < 5) {
        // A click: no undo copy, as a click that changes nothing leaves no
        // trace. It sets the events from the click position (a little left
        // of the pointer) up to where the button was released to the value
        // where it was pressed.
        from = clickPos;
        to = pos2;
        TMyTrack* t = trk();
        if (!t) return 0;
        OwnEdit own(*this);
        SongEdit edit(m_doc, SongEdit::Values, {m_edited.trackIndex});
        // Data bytes in place (a velocity never 0): no event moves.
        edit.touchTicks(m_edited.trackIndex, TickSpan{});
        const int n = apply(song(), *t, false);
        if (n == 0) edit.noChange();
        return n;
    }
    // A line counts as an edit for Undo also where it met no event.
    const int n = changeTicks(SongEdit::Values, [&](Song& s, TMyTrack& t, TickSpan&) { return apply(s, t, true); });
    if (n == 0) keepUndoCopy();
    return n;
}

int KeyEditSession::InsertLaneLine(LaneKind lane, int32_t pos1, int val1, int32_t pos2, int val2, int rasterIndex)
{
    if (lane.index == 0) return 0;  // the velocity lane has no events of its own to insert
    const LineEnds ends = orderedLine(pos1, val1, pos2, val2);  // captured below: no structured binding
    const int32_t from = ends.from, to = ends.to;
    const int v1 = ends.v1, v2 = ends.v2;
    const int ch = m_edited.channel;
    auto make = [&](int32_t at, int value) {
        value = std::clamp(value, 0, 127);
        return lane.index == 128 ? NewChannelEvent(uint8_t(0xE0 | ch), 0, uint8_t(value), at)
                                 : NewChannelEvent(uint8_t(0xB0 | ch), uint8_t(lane.controller), uint8_t(value), at);
    };
    const int32_t d = to - from;
    const int tb = TimeBaseOf(song());
    auto insert = [&](Song& s, TMyTrack& t, TickSpan& touched) {
        const int32_t end = TrackEndTick(s, t);
        std::vector<std::pair<int32_t, int>> points;
        if (d > 4) {
            const int32_t step = NoteStepTicks(rasterIndex, tb, tb / 2);
            const int32_t count = d / step + 1;
            int32_t at = std::max(from, 0) + step - std::max(from, 0) % step;
            for (int32_t i = 0; i < count; ++i, at += step)
                points.push_back({at, int(int64_t(v2 - v1) * (at - from) / d) + v1});
        } else {
            // A click puts one event where the mouse was released (on the raster).
            points.push_back({std::max(pos2, 0), val1});
        }
        int n = 0;
        for (const auto& [at, value] : points) {
            if (at >= end) break;
            PtrMidiEvent e = make(at, value);
            e->TimePosition = TimeAtTick(*s.TimeZone, at);
            InsertEventSorted(t, e);
            touched.add(at);
            ++n;
        }
        return n;
    };
    if (d <= 4) {
        // A click takes no undo copy.
        TMyTrack* t = trk();
        if (!t || !song().MidiFileLoaded) return 0;
        OwnEdit own(*this);
        SongEdit edit(m_doc, SongEdit::ListSurgery, {m_edited.trackIndex});
        TickSpan touched;
        const int n = insert(song(), *t, touched);
        edit.touchTicks(m_edited.trackIndex, touched);
        if (n == 0) edit.noChange();
        return n;
    }
    // A line counts as an edit for Undo also where no point fitted.
    const int n = changeTicks(SongEdit::ListSurgery, insert);
    if (n == 0) keepUndoCopy();
    return n;
}

int KeyEditSession::DeleteLaneRange(LaneKind lane, int32_t pos1, int32_t pos2)
{
    if (lane.index == 0) return 0;
    const int32_t from = std::min(pos1, pos2), to = std::max(pos1, pos2);
    const int n = changeTicks(SongEdit::ListSurgery, [&](Song&, TMyTrack& t, TickSpan& touched) {
        std::vector<PtrMidiEvent> doomed;
        for (PtrMidiEvent e = t.TrkFirstEvent; e && e->NextEvent; e = e->NextEvent)
            if (e->Position >= from && e->Position <= to && IsLaneEvent(*e, lane)) {
                doomed.push_back(e);
                touched.add(e->Position);
            }
        if (!doomed.empty()) DeleteEvents(m_doc, m_edited.trackIndex, doomed);
        return int(doomed.size());
    });
    // Deleting a range counts as an edit for Undo also where it met no event.
    if (n == 0) keepUndoCopy();
    return n;
}

}  // namespace vlx
