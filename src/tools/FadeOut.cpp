#include "tools/FadeOut.h"

#include "core/Lang.h"
#include "core/NoteKeys.h"
#include "core/TempoMap.h"
#include "tools/EditUndo.h"
#include "tools/RangeBoundary.h"

#include <deque>

namespace vlx {

namespace {

struct Fade {
    int32_t StartMs, StartTicks, LengthMs, EndMs, EndTicks;
    int Steps, Controller;
};

void fadeTrack(SongDocument& doc, int t, const Fade& f)
{
    Song& song = doc.song();
    TMyTrack& trk = song.MidiTrack[size_t(t)];
    if (!trk.TrkFirstEvent || !trk.TrkFirstEvent->NextEvent) return;
    std::array<uint8_t, 16> start;
    start.fill(127);
    std::array<bool, 16> fades{};
    // Note-ons not yet ended, per channel and key: a key struck again before
    // its note-off (parts merged into one track) needs a note-off per strike.
    // Each is kept, oldest first: its note-off at the fade's end takes its keys.
    std::array<std::array<std::deque<PtrMidiEvent>, 128>, 16> sounding{};
    auto count = [&](TypMidiEvent& e) {
        std::deque<PtrMidiEvent>& n = sounding[size_t(e.channel())][e.Value[0] & 0x7F];
        if (IsNoteOnEvent(e)) n.push_back(&e);
        else if (IsNoteOffEvent(e) && !n.empty()) n.pop_front();
    };
    // Before and after the fade are told apart by ticks: an event's time
    // can lie a few milliseconds off its tick, and an event kept past the
    // fade's end would stand behind the note-offs put there.
    PtrMidiEvent a = trk.TrkFirstEvent;
    PtrMidiEvent e = a->NextEvent;
    for (;;) {
        // E (the first event at or after the fade start) is counted by the
        // fade's own walk below.
        if (e->Position < f.StartTicks) count(*e);
        if (e->Position >= f.StartTicks || !e->NextEvent) break;
        a = e;
        e = e->NextEvent;
    }
    // The value in force at the fade start: every controller up to its tick,
    // also one behind other events at that tick. A controller later in the
    // fade (which the fade removes) does not set it.
    for (PtrMidiEvent c = trk.TrkFirstEvent->NextEvent; c && c->Position <= f.StartTicks; c = c->NextEvent)
        if (c->DType == 1 && c->kind() == 0xB0 && c->Value[0] == f.Controller) start[size_t(c->channel())] = c->Value[1];
    if (e == trk.TrkLastEvent) {
        e->Position = f.EndTicks;
        return;
    }
    std::vector<PtrMidiEvent> gone;
    PtrMidiEvent p = a;
    PtrMidiEvent q = e;
    for (; q->NextEvent && q->Position < f.EndTicks; q = q->NextEvent) {
        if (IsNoteOnEvent(*q) || IsNoteOffEvent(*q)) {
            count(*q);
            fades[size_t(q->channel())] = true;
        }
        if (q->DType == 1 && q->kind() == 0xB0 && q->Value[0] == f.Controller && q->Position > f.StartTicks) gone.push_back(q);
        else p = q;
    }
    for (; q && q != trk.TrkLastEvent; q = q->NextEvent) gone.push_back(q);
    DeleteEvents(doc, t, gone);
    PtrMidiEvent at = p;
    for (int ch = 0; ch < 16; ++ch)
        for (int n = 0; n < 128; ++n)
            for (PtrMidiEvent on : sounding[size_t(ch)][size_t(n)]) {
                // The note-off of the note it ends: the same key as played
                // and as loaded, so that the two stay one note whatever the
                // transposition does next.
                PtrMidiEvent off = NewChannelEvent(uint8_t(0x80 | ch), uint8_t(n), 64, f.EndTicks);
                SetNoteKey(*off, nullptr, KeyOf(*on));
                InsertEventAfter(trk, at, off);
                at = off;
                fades[size_t(ch)] = true;
            }
    trk.TrkLastEvent->Position = f.EndTicks + 5;
    if (t == 0) return;
    const std::shared_ptr<const ATimeZone> zones = song.TimeZone;
    for (int n = 0; n < f.Steps; ++n) {
        const int32_t ms = f.StartMs + 3 * t + n * (f.LengthMs / f.Steps);
        const int32_t tick = TickAtTime(*zones, ms);
        PtrMidiEvent place = a;
        while (place->NextEvent && place->NextEvent != trk.TrkLastEvent && place->NextEvent->Position < tick) place = place->NextEvent;
        for (int ch = 0; ch < 16; ++ch) {
            if (!fades[size_t(ch)]) continue;
            const uint8_t v = uint8_t(start[size_t(ch)] * (f.Steps - n - 1) / f.Steps);
            PtrMidiEvent ev = NewChannelEvent(uint8_t(0xB0 | ch), uint8_t(f.Controller), v, tick);
            ev->TimePosition = ms;
            InsertEventAfter(trk, place, ev);
            place = ev;
        }
    }
}

}  // namespace

ToolResult FadeOut(SongDocument& doc, const FadeOutRequest& q, const ToolContext& ctx)
{
    const bool de = ctx.GermanLanguage;
    Song& song = doc.song();
    bool ok = false;
    const int bar = q.Bar.trimmed().toInt(&ok);
    if (!ok || bar < 0)
        return ToolResult::failure(tr2(de, QStringLiteral("Bitte geben Sie einen richtigen Takt ein"), QStringLiteral("Please enter a correct bar.")));
    const auto b = ConvertRangePosition(song, bar, 1);
    if (!b || b->SongEnd)
        return ToolResult::failure(tr2(de, QStringLiteral("Bitte geben Sie einen kleineren Takt ein!"), QStringLiteral("Please enter a smaller bar value!")));
    const int seconds = q.Seconds.trimmed().toInt(&ok);
    if (!ok || seconds < 3 || seconds > 30)
        return ToolResult::failure(tr2(de, QStringLiteral("Bitte geben Sie eine Fade-Out Zeit zwischen 3 und 30 ein!"),
                                       QStringLiteral("Please enter a fade-out time between 3 and 30!")));
    Fade f;
    f.StartMs = b->TimeMs;
    f.StartTicks = b->Ticks;
    f.LengthMs = seconds * 1000;
    f.EndMs = f.StartMs + f.LengthMs;
    if (f.EndMs > song.MaxSongPositionTime)
        return ToolResult::failure(tr2(de, QStringLiteral("Bitte geben Sie einen kleineren Takt ein\roder eine k\u00FCrzere \"Fade-Out Zeit\"!"),
                                       QStringLiteral("Please enter a smaller bar value\ror a shorter Fade length!")));
    f.EndTicks = TickAtTime(*song.TimeZone, f.EndMs);
    f.Steps = (q.Steps == 24 || q.Steps == 32 || q.Steps == 48 || q.Steps == 64) ? q.Steps : 16;
    f.Controller = q.Controller == 7 ? 7 : 11;
    return RunSongTool(doc, kUndoFadeOut, SongUndoLabel(kUndoFadeOut, de), [&] {
        ToolResult r = ToolResult::success();
        r.Touched = true;
        SongEdit edit(doc, SongEdit::StopPlayer);
        for (size_t t = 0; t < song.MidiTrack.size(); ++t) fadeTrack(doc, int(t), f);
        song.MaxSongPosition = f.EndTicks + 5;
        if (const QString check = FinishSongEdit(doc, ctx); !check.isEmpty()) r.Messages << check;
        return r;
    });
}

}  // namespace vlx
